#!/usr/bin/env bash
# The Windows panel end to end under Wine, driven as an operator would, against a
# simulated RV-20 on COM1 (Wine's COM1 is the station's pseudo-terminal):
#
#   panel-under-wine.sh WINDOWS-PANEL.exe LINUX-PANEL TARVIX-SIM OUT-DIR
#
# It proves, on the station's own record:
# - the laser safe first: the station starts with its laser enabled and firing ("EN 1",
#   "FL 2" from a client of its own), and after the unit's identity the panel reads its
#   state ("SS?") and sends "FL 0" and "EN 0" before the settings load's next line;
# - discovery on COM1, that stop and the whole settings load, line for line the Linux
#   panel's against the same station (the Linux panel runs first, for the reference);
# - the first status polls;
# - the port kept: from the first poll to the unplug below, through every poll, nothing
#   opens the station's device again (inotifywait watches it). What holds the device
#   against other programs is read off Linux (flock in /proc/locks, TIOCEXCL through
#   TIOCGEXCL): the Linux panel must hold both (which proves the probe); what Wine holds
#   for the Windows panel is reported;
# - an operator's command from the window: a click on the pulse mode selector and the
#   next mode from its list (Down, Return), and "PM 1" goes out once;
# - a stop ahead of a poll that waits on a silent unit, twice (a click on Stop, then
#   Escape): back to continuous pulses, Laser Enable ticked ("EN 1"), Fire clicked
#   ("FL 2"); the station goes silent (SIGUSR1) and leaves the next poll's first line
#   unanswered, on which the poll then waits; the stop is pressed, and its "FL 0"
#   reaches the station within WINE_STOP_BOUND_MS (default 2000) of the press and
#   before that poll's 5 s response time has run out: the station's arrival times
#   (--timestamps) against the press's, on the machine's clock. Once the station answers
#   again and still reports the laser firing, the panel sends "FL 0" again;
# - a lost link taken back: with the laser firing again, the station is unplugged
#   (SIGUSR2: its device goes away); the panel stays up and its communication log (-log)
#   tells "COM1 (\\.\COM1): link lost at hh:mm:ss"; plugged back in (SIGUSR2 again: a new
#   device at the same link), the unit is identified ("ID?"), its state read ("SS?"),
#   its laser stopped ("FL 0", "EN 0"), its settings loaded afresh ("ID?", "SEC?", ...)
#   and polled again, the log says "link back at", the new device is not opened again
#   either, and the window still takes the operator's command ("PM 1" once more: no box
#   holds it);
# - a clean exit when the window is closed (Alt+F4): "TOP 2", then "EN 0", last.
# It writes both records, the Windows panel's communication log (windows-panel-log.txt)
# and a picture of the Windows panel (windows-panel.png) into OUT-DIR. Needs WINEPREFIX,
# a display (xvfb-run -a), xdotool, xwd, netpbm, inotifywait and perl.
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
station=(--model RV-20 --steady --timestamps)
# A panel that died, or a unit that kept firing through an unplug: each station starts
# with its laser enabled and firing, told so by a client of its own before any panel.
firing() {
  local replies
  replies=$(station_client "$1" ";LC:EN 1" ";LC:FL 2" ";LC:FL?" | tr '\n' ' ')
  [ "$replies" = "OK OK 2 " ] || fail "the station's laser did not start firing (replies: $replies)"
}

echo "== The Linux panel against a simulated RV-20 (the reference)"
start_station "$sim" "$work/COM1" "$out/linux-unit.log" "${station[@]}"
firing "$work/COM1"
printf '[General]\nSerialPortPattern=%s/COM{n}\n' "$work" >"$work/linux.ini"
(cd "$work" && TARVIX_CONFIG=$work/linux.ini exec "$linux_panel" >"$work/linux-panel.txt" 2>&1) &
linux=$!
wine_pids+=($linux)
wait_for_line "$out/linux-unit.log" ";LC:SS?" 2 60 "$linux"
# The probe of what holds a device, on a panel known to hold it.
linux_locks=$(device_locks "$work/COM1")
[ "$linux_locks" = "flock exclusive" ] ||
  fail "the Linux panel's device shows \"$linux_locks\", not its flock and TIOCEXCL"
kill -TERM "$linux"
wait_for_exit "$linux" 30
kill "${wine_pids[0]}"; wait "${wine_pids[0]}" 2>/dev/null || true
settings_load "$out/linux-unit.log" >"$out/linux-settings.txt"

echo "== The Windows panel under Wine against a simulated RV-20 on COM1"
wine_prefix
record=$out/windows-unit.log
station_on_com1 "$sim" "$record" "${station[@]}"
firing "$work/wine-com1"
# Without a configuration file the panel scans \\.\COM1 onwards. A virtual desktop
# draws the window's frame and caption as Windows does. The communication log (-log)
# goes into the working folder.
windows_exe=$(winepath -w "$exe")
(cd "$work" && exec wine explorer /desktop=tarvix,1024x768 "$windows_exe" -log >"$work/wine.txt" 2>&1) &
panel=$!
wine_pids+=($panel)
wait_for_line "$record" ";LC:SS?" 2 120 "$panel"
settings_load "$record" >"$out/windows-settings.txt"
grep -qxF '<< ;LC:ID?' "$out/windows-settings.txt" || fail "the Windows panel asked COM1 for no identity"
# The panel's first lines, after the client's three: the identity (discovery's, then the
# connection's), the state, the stop, and only then the load, which begins with "ID?".
connect=$(grep '^<< ' "$record" | sed -n '4,9p' | sed 's/^<< ;LC://' | tr '\n' '|')
[ "$connect" = "ID?|ID?|SS?|FL 0|EN 0|ID?|" ] ||
  fail "the firing laser was not stopped first: the panel's first lines were $connect"
echo "   the firing laser stopped first: ID?, ID?, SS?, FL 0, EN 0, then the load"
if ! diff -u "$out/linux-settings.txt" "$out/windows-settings.txt"; then
  fail "the Windows panel's discovery and settings load differ from the Linux panel's (above)"
fi
echo "   the settings load: $(grep -c '^<< ' "$out/windows-settings.txt") lines, as the Linux panel's"
echo "   status polls: $(count_lines "$record" ";LC:SS?")"

# The port is kept from here on: its device is watched for opens until the unplug.
device=$(readlink -f "$work/wine-com1")
watch_opens "$device" "$work/opens.txt"
polls_watched=$(count_lines "$record" ";LC:SS?")

echo "== The operator changes the pulse mode"
desktop=$(wine_desktop tarvix)
[ "$(count_lines "$record" ";LC:PM 1")" -eq 0 ] || fail "\"PM 1\" went out before any key"
# The selector sits at 75,85 of the window under Wine's frame and menu bar (the
# panel's layout is fixed in pixels): a click opens its list, Down and Return take
# the next mode.
operator_click "$desktop" 75 85
operator_keys "$desktop" Down Return
wait_for_line "$record" ";LC:PM 1" 1 10 "$panel"
# Two polls more, so that the picture shows the window settled after the command.
polls=$(count_lines "$record" ";LC:SS?")
wait_for_line "$record" ";LC:SS?" $((polls + 2)) 10 "$panel"
[ "$(count_lines "$record" ";LC:PM 1")" -eq 1 ] || fail "\"PM 1\" went out more than once"
picture "$desktop" "$out/windows-panel.png"
echo "   \"PM 1\" sent once; picture: $out/windows-panel.png"

echo "== The operator fires the laser and stops it while a poll waits on a silent unit"
stop_bound_ms=${WINE_STOP_BOUND_MS:-2000}
response_ms=5000  # how long the panel waits for a poll's reply
fire=(75 207)     # the Fire button, Stop while the laser fires
# Continuous pulses (a single shot leaves no Stop to press): the mode above "Single Shot".
pm0=$(count_lines "$record" ";LC:PM 0")
operator_click "$desktop" 75 85
operator_keys "$desktop" Up Return
wait_for_line "$record" ";LC:PM 0" $((pm0 + 1)) 10 "$panel"
en1=$(count_lines "$record" ";LC:EN 1")
operator_click "$desktop" 60 171  # Laser Enable
wait_for_line "$record" ";LC:EN 1" $((en1 + 1)) 10 "$panel"

# stop_while_silent click|escape: fires, lets the unit go silent with a poll waiting on
# it, presses Stop (a click, or Escape) and measures on the station's record.
stop_while_silent() {
  local how=$1 polls fl2 fl0 waiting poll_at pressed stop_at took waited point _
  # The first poll after "EN 1" or a stop opens Fire.
  polls=$(count_lines "$record" ";LC:SS?")
  wait_for_line "$record" ";LC:SS?" $((polls + 2)) 10 "$panel"
  fl2=$(count_lines "$record" ";LC:FL 2")
  operator_click "$desktop" "${fire[@]}"
  wait_for_line "$record" ";LC:FL 2" $((fl2 + 1)) 10 "$panel"
  fl0=$(count_lines "$record" ";LC:FL 0")
  station_silence "$record" on
  # A poll's first line is the one it waits on: a line unanswered ends the poll.
  waiting=()
  for _ in $(seq 100); do
    read -r -a waiting <<<"$(unanswered "$record")"
    [ ${#waiting[@]} -eq 2 ] && break
    sleep 0.05
  done
  [ ${#waiting[@]} -eq 2 ] || fail "no poll reached the silent station within 5 s"
  poll_at=${waiting[0]}
  [[ ${waiting[1]} == *"?" ]] || fail "the silent station heard \"${waiting[1]}\", not a poll's query"
  # Everything but the press itself is done before the time is taken.
  if [ "$how" = click ]; then
    read -r -a point <<<"$(window_point "$desktop" "${fire[@]}")"
  else
    xdotool windowfocus --sync "$desktop"
  fi
  pressed=$(date +%s.%N)
  if [ "$how" = click ]; then
    xdotool mousemove --window "$desktop" "${point[0]}" "${point[1]}" click 1
  else
    xdotool key Escape
  fi
  # Longer than the poll's wait, so that a stop held up behind it is measured too.
  wait_for_line "$record" ";LC:FL 0" $((fl0 + 1)) 10 "$panel"
  stop_at=$(arrivals "$record" ";LC:FL 0" | sed -n "$((fl0 + 1))p")
  [ -n "$stop_at" ] || fail "the station's record gives \"FL 0\" no arrival time"
  took=$(ms_between "$pressed" "$stop_at")
  waited=$(ms_between "$poll_at" "$stop_at")
  echo "   $how: \"FL 0\" reached the station $took ms after the press (bound $stop_bound_ms ms)," \
    "$waited ms after the poll's \"${waiting[1]}\" that the station left unanswered (the poll waits $response_ms ms)"
  [ "$took" -ge 0 ] || fail "\"FL 0\" arrived before the press ($took ms)"
  [ "$took" -lt "$stop_bound_ms" ] ||
    fail "\"FL 0\" ($how) reached the station $took ms after the press, not within $stop_bound_ms ms"
  [ "$waited" -lt "$response_ms" ] ||
    fail "\"FL 0\" ($how) waited out the silent poll's response time ($waited ms)"

  # The silent unit took no "FL 0" and still fires: answering again, it is sent again.
  station_silence "$record" off
  wait_for_line "$record" ";LC:FL 0" $((fl0 + 2)) 20 "$panel"
}
stop_while_silent click
stop_while_silent escape
[ "$(grep -A1 -xF '<< ;LC:FL 0' "$record" | tail -n 1)" = ">> OK<CR>" ] ||
  fail "the last \"FL 0\" got no OK"
echo "   each stop sent again once the station answered, and taken"

echo "== The port was kept"
polls=$(( $(count_lines "$record" ";LC:SS?") - polls_watched ))
opens=$(opens_seen "$work/opens.txt")
[ "$opens" -eq 0 ] || fail "the station's device was opened $opens times more over $polls polls"
echo "   $polls polls, and the device was not opened again"
# Wine holds the device through the one descriptor it opened, but against no other
# program: it takes no flock and sets no TIOCEXCL (and a second Windows handle opens the
# port too, see SerialAgainstSimTest.cpp). What Wine shows is reported, not required.
wine_locks=$(device_locks "$device")
echo "   held under Wine by: ${wine_locks:-neither flock nor TIOCEXCL} (the Linux panel: $linux_locks)"

echo "== The station is unplugged while its laser fires, and plugged back in"
log=$(find "$work" -maxdepth 1 -name 'TarvixLogFile_*.txt' | head -n 1)
[ -n "$log" ] || fail "the Windows panel wrote no communication log"
told() { tr -d '\r' <"$log" | grep -E "^COM1 \(.*\): link $1 at [0-9]{2}:[0-9]{2}:[0-9]{2}\$" | tail -n 1 || true; }
polls=$(count_lines "$record" ";LC:SS?")
wait_for_line "$record" ";LC:SS?" $((polls + 2)) 10 "$panel"
fl2=$(count_lines "$record" ";LC:FL 2")
operator_click "$desktop" "${fire[@]}"
wait_for_line "$record" ";LC:FL 2" $((fl2 + 1)) 10 "$panel"
polls=$(count_lines "$record" ";LC:SS?")
wait_for_line "$record" ";LC:SS?" $((polls + 1)) 10 "$panel"
station_plug "$record" out
lost=
for _ in $(seq 50); do
  lost=$(told lost)
  [ -n "$lost" ] && break
  sleep 0.1
done
[ -n "$lost" ] || fail "the panel's log told no lost link within 5 s of the unplug"
echo "   the log: $lost"
sleep 2  # a poll or two more that try the link again
kill -0 "$panel" 2>/dev/null || fail "the panel ended while the station was unplugged"
station_plug "$record" in
back_mark="-- plugged back in"
for _ in $(seq 200); do
  lines_after "$record" "$back_mark" 100 | sed -n '/^;LC:SEC?$/,$p' | grep -qxF ';LC:SS?' && break
  kill -0 "$panel" 2>/dev/null || fail "the panel ended after the station was plugged back in"
  sleep 0.1
done
back=$(lines_after "$record" "$back_mark" 6 | sed 's/^;LC://' | tr '\n' '|')
[ -n "$back" ] || fail "the panel sent nothing to the unit back within 20 s (does a box hold it?)"
[ "$back" = "ID?|SS?|FL 0|EN 0|ID?|SEC?|" ] ||
  fail "the unit back was not identified, made safe and loaded afresh: its first lines were $back"
lines_after "$record" "$back_mark" 100 | sed -n '/^;LC:SEC?$/,$p' | grep -qxF ';LC:SS?' ||
  fail "the unit back was not polled again within 20 s of its settings load"
echo "   back: ID?, SS?, FL 0, EN 0, then the settings load afresh (ID?, SEC?, ...), and polled again"
[ -n "$(told back)" ] || fail "the panel's log did not tell the link back"
echo "   the log: $(told back)"
device=$(readlink -f "$work/wine-com1")
watch_opens "$device" "$work/opens-back.txt"
polls=$(count_lines "$record" ";LC:SS?")
wait_for_line "$record" ";LC:SS?" $((polls + 2)) 10 "$panel"
opens=$(opens_seen "$work/opens-back.txt")
[ "$opens" -eq 0 ] || fail "the unit back's device was opened $opens times more over 2 polls"
pm1=$(count_lines "$record" ";LC:PM 1")
operator_click "$desktop" 75 85
operator_keys "$desktop" Down Return
wait_for_line "$record" ";LC:PM 1" $((pm1 + 1)) 10 "$panel"
echo "   the new device kept over 2 polls; the window takes the operator's \"PM 1\" again"

echo "== The operator closes the window"
operator_keys "$desktop" alt+F4
wait_for_exit "$panel" 30
tr -d '\r' <"$log" >"$out/windows-panel-log.txt"
last=$(last_commands "$record" 2 | tr '\n' '|')
[ "$last" = ";LC:TOP 2|;LC:EN 0|" ] || fail "the panel did not end with \"TOP 2\" and \"EN 0\" (last: $last)"
echo "   the last lines: TOP 2, EN 0"
echo "windows panel under Wine: passed"
