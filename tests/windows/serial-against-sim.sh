#!/usr/bin/env bash
# The Win32 serial test under Wine against simulated stations on pseudo-terminals.
#
#   serial-against-sim.sh WINE TEST.exe TARVIX-SIM
#
# Wine opens \\.\COMn through the link dosdevices/comn in its prefix ($WINEPREFIX),
# and tarvix-sim --link makes that link to its pseudo-terminal. Then the test runs, and
# the answering unit's own record of the exchange is compared with what the panel must
# send: exactly three identity queries, ";LC:ID?" CR LF each, and the replies. A COM
# port that leads to a regular file must leave the file as it was.
set -euo pipefail
wine=$1 exe=$2 sim=$3
: "${WINEPREFIX:?WINEPREFIX names the Wine prefix}"
export WINEDEBUG=${WINEDEBUG:--all}
if [ ! -d "$WINEPREFIX/dosdevices" ]; then
  "$wine" wineboot -i >/dev/null 2>&1
fi
devices=$WINEPREFIX/dosdevices
work=$(mktemp -d)
unit=5 silent=6 hangup=7 none=8 file=9
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -f "$devices/com$unit" "$devices/com$silent" "$devices/com$hangup" "$devices/com$file"
  rm -rf "$work"
}
trap cleanup EXIT
rm -f "$devices/com$unit" "$devices/com$silent" "$devices/com$hangup" "$devices/com$none"
printf 'not a port\n' >"$work/not-a-port.txt"
ln -sfn "$work/not-a-port.txt" "$devices/com$file"

identity=(--model RV-30 --serial 4711 --firmware 1.09 --fpga 2.20 --wavelengths IR/GRN/UV --slit 3.0)
"$sim" --link "$devices/com$unit" "${identity[@]}" --verbose >/dev/null 2>"$work/unit.log" &
pids+=($!)
"$sim" --link "$devices/com$silent" "${identity[@]}" --silent >/dev/null &
pids+=($!)
"$sim" --link "$devices/com$hangup" "${identity[@]}" --hang-up-on ID >/dev/null &
pids+=($!)
for _ in $(seq 100); do
  [ -L "$devices/com$unit" ] && [ -L "$devices/com$silent" ] && [ -L "$devices/com$hangup" ] && break
  sleep 0.1
done

status=0
TARVIX_COM_UNIT=$unit TARVIX_COM_SILENT=$silent TARVIX_COM_HANGUP=$hangup TARVIX_COM_NONE=$none \
  TARVIX_COM_FILE=$file \
  "$wine" "$exe" || status=$?

kill "${pids[0]}"
wait "${pids[0]}" 2>/dev/null || true
exchange='<< ;LC:ID?
>> CV,RV-30,4711,1.09,2.20,IR/GRN/UV,3.0<CR>'
printf '%s\n%s\n%s\n' "$exchange" "$exchange" "$exchange" >"$work/expected.log"
if ! diff -u "$work/expected.log" "$work/unit.log"; then
  echo "The unit did not receive exactly the three identity queries (above: expected, received)" >&2
  status=1
fi
if [ "$(cat "$work/not-a-port.txt")" != "not a port" ]; then
  echo "The file behind COM$file was changed" >&2
  status=1
fi
exit "$status"
