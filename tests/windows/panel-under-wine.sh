#!/usr/bin/env bash
# The Windows panel end to end under Wine, driven as an operator would, against a
# simulated RV-20 on COM1 (Wine's COM1 is the station's pseudo-terminal):
#
#   panel-under-wine.sh WINDOWS-PANEL.exe LINUX-PANEL TARVIX-SIM OUT-DIR
#
# It proves, on the station's own record:
# - discovery on COM1 and the whole settings load, line for line the Linux panel's
#   against the same station (the Linux panel runs first, for the reference);
# - the first status polls;
# - an operator's command from the window: a click on the pulse mode selector and the
#   next mode from its list (Down, Return), and "PM 1" goes out once;
# - a clean exit when the window is closed (Alt+F4): "TOP 2", then "EN 0", last.
# It writes both records and a picture of the Windows panel (windows-panel.png) into
# OUT-DIR. Needs WINEPREFIX, a display (xvfb-run -a), xdotool, xwd and netpbm.
set -euo pipefail
exe=$(realpath "$1") linux_panel=$(realpath "$2") sim=$(realpath "$3") out=$4
: "${WINEPREFIX:?WINEPREFIX names the Wine prefix}"
: "${DISPLAY:?a display is needed: run under xvfb-run -a}"
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
out=$(realpath "$out")
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvix-wine-panel.XXXXXX")
# shellcheck source=wine-panel-lib.sh
source "$here/wine-panel-lib.sh"
trap 'wine_panel_cleanup; rm -rf "$work"' EXIT
station=(--model RV-20 --steady)

echo "== The Linux panel against a simulated RV-20 (the reference)"
start_station "$sim" "$work/COM1" "$out/linux-unit.log" "${station[@]}"
printf '[General]\nSerialPortPattern=%s/COM{n}\n' "$work" >"$work/linux.ini"
(cd "$work" && TARVIX_CONFIG=$work/linux.ini exec "$linux_panel" >"$work/linux-panel.txt" 2>&1) &
linux=$!
wine_pids+=($linux)
wait_for_line "$out/linux-unit.log" ";LC:SS?" 2 60 "$linux"
kill -TERM "$linux"
wait_for_exit "$linux" 30
kill "${wine_pids[0]}"; wait "${wine_pids[0]}" 2>/dev/null || true
settings_load "$out/linux-unit.log" >"$out/linux-settings.txt"

echo "== The Windows panel under Wine against a simulated RV-20 on COM1"
wine_prefix
station_on_com1 "$sim" "$out/windows-unit.log" "${station[@]}"
# Without a configuration file the panel scans \\.\COM1 onwards. A virtual desktop
# draws the window's frame and caption as Windows does.
windows_exe=$(winepath -w "$exe")
(cd "$work" && exec wine explorer /desktop=tarvix,1024x768 "$windows_exe" >"$work/wine.txt" 2>&1) &
panel=$!
wine_pids+=($panel)
wait_for_line "$out/windows-unit.log" ";LC:SS?" 2 120 "$panel"
settings_load "$out/windows-unit.log" >"$out/windows-settings.txt"
grep -qxF '<< ;LC:ID?' "$out/windows-settings.txt" || fail "the Windows panel asked COM1 for no identity"
if ! diff -u "$out/linux-settings.txt" "$out/windows-settings.txt"; then
  fail "the Windows panel's discovery and settings load differ from the Linux panel's (above)"
fi
echo "   the settings load: $(grep -c '^<< ' "$out/windows-settings.txt") lines, as the Linux panel's"
echo "   status polls: $(count_lines "$out/windows-unit.log" ";LC:SS?")"

echo "== The operator changes the pulse mode"
desktop=$(wine_desktop tarvix)
[ "$(count_lines "$out/windows-unit.log" ";LC:PM 1")" -eq 0 ] || fail "\"PM 1\" went out before any key"
# The selector sits at 75,85 of the window under Wine's frame and menu bar (the
# panel's layout is fixed in pixels): a click opens its list, Down and Return take
# the next mode.
operator_click "$desktop" 75 85
operator_keys "$desktop" Down Return
wait_for_line "$out/windows-unit.log" ";LC:PM 1" 1 10 "$panel"
# Two polls more, so that the picture shows the window settled after the command.
polls=$(count_lines "$out/windows-unit.log" ";LC:SS?")
wait_for_line "$out/windows-unit.log" ";LC:SS?" $((polls + 2)) 10 "$panel"
[ "$(count_lines "$out/windows-unit.log" ";LC:PM 1")" -eq 1 ] || fail "\"PM 1\" went out more than once"
picture "$desktop" "$out/windows-panel.png"
echo "   \"PM 1\" sent once; picture: $out/windows-panel.png"

echo "== The operator closes the window"
operator_keys "$desktop" alt+F4
wait_for_exit "$panel" 30
last=$(last_commands "$out/windows-unit.log" 2 | tr '\n' '|')
[ "$last" = ";LC:TOP 2|;LC:EN 0|" ] || fail "the panel did not end with \"TOP 2\" and \"EN 0\" (last: $last)"
echo "   the last lines: TOP 2, EN 0"
echo "windows panel under Wine: passed"
