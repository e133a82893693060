#!/usr/bin/env bash
# The README's first command as written, from the clone under test: bash scripts/run, on
# a virtual display of this test's own and with a private TMPDIR. Once the panel has
# polled the station (the station has been asked "SS?", which only the status poll
# asks), the panel gets SIGTERM, as the end of an operator's session sends it. Then:
# - the script has ended with status 0;
# - the station was asked for its identity first, its answer named MODEL, and it was
#   told "EN 0" last;
# - no process of the run is left (the script runs in a session of its own, and every
#   process of that session counts), nor anything in TMPDIR;
# - nothing the run wrote holds a sanitizer report.
#
#   run-script.sh SOURCE-ROOT BUILD-DIR BUILD-TYPE MODEL [scripts/run arguments]
#       the script's own simulated station, which keeps a transcript
#       (TARVIX_SIM_OPTIONS=--transcript)
#   run-script.sh SOURCE-ROOT BUILD-DIR BUILD-TYPE MODEL --config STATION
#       TARVIX_CONFIG=FILE bash scripts/run, FILE naming as COM1 a station this test
#       starts (STATION, a tarvix-sim of MODEL)
#
# The script builds before it runs. A build folder other than the clone's build/ (the
# sanitizer pass's build-asan/, say) is handed to it as BUILD_DIR, and the folder's build
# type as BUILD_TYPE, so that it runs the programs of the tree under test and its build
# step finds that tree up to date; CXX_CONFIG_FLAGS is left out of its environment for
# the same reason (the tree keeps the flags it was configured with).
# Every wait has a deadline: a run that blocks fails within seconds, naming what it
# waited for.
set -euo pipefail
root=$1 build_dir=$2 build_type=$3 model=$4
shift 4
station_program=
if [ "${1:-}" = --config ]; then
  station_program=$2
  shift 2
fi
run_args=("$@")
shown="bash scripts/run${run_args[*]:+ ${run_args[*]}}"
[ -z "$station_program" ] || shown="TARVIX_CONFIG=FILE $shown"

# Deadlines, in seconds. The build step of an up-to-date tree takes a few seconds.
build_seconds=60
poll_seconds=20
end_seconds=10

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvix-run-script.XXXXXX")
run_pid= xvfb_pid= own_station=
transcript=$work/transcript.txt

# The processes of session $1 that have not ended, one "pid parent name" a line.
session_members() {
  local stat line rest state ppid pgrp sid
  for stat in /proc/[0-9]*/stat; do
    { read -r line <"$stat"; } 2>/dev/null || continue
    rest=${line##*) }
    read -r state ppid pgrp sid _ <<<"$rest"
    if [ "$sid" = "$1" ] && [ "$state" != Z ]; then
      line=${line%) *}
      echo "${line%% *} $ppid ${line#*(}"
    fi
  done
}
# True while process $1 exists and has not ended (a zombie has ended).
alive() {
  local line
  { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 1
  line=${line##*) }
  [ "${line%% *}" != Z ]
}

cleanup() {
  local pid
  if [ -n "$run_pid" ]; then
    for pid in $(session_members "$run_pid" | cut -d' ' -f1); do kill -KILL "$pid" 2>/dev/null || true; done
    wait "$run_pid" 2>/dev/null || true
  fi
  for pid in $own_station $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($shown): $*" >&2
  if [ -z "${display:-}" ] && [ -s "$work/xvfb.log" ]; then
    echo "---- what Xvfb wrote" >&2
    cat "$work/xvfb.log" >&2
  fi
  if [ -s "$work/run.log" ]; then
    echo "---- what scripts/run wrote (the end)" >&2
    tail -n 40 "$work/run.log" >&2
  fi
  if [ -s "$transcript" ]; then
    echo "---- what the station saw (the end)" >&2
    tail -n 16 "$transcript" >&2
  fi
  if [ -n "$run_pid" ] && [ -n "$(session_members "$run_pid")" ]; then
    echo "---- processes of the run (pid, parent, name)" >&2
    session_members "$run_pid" >&2
  fi
  exit 1
}

# wait_for SECONDS WHAT COMMAND...: until COMMAND succeeds; fails after SECONDS, and at
# once when scripts/run has ended while the run is expected to go on (WHAT names the
# wait in either message).
run_must_live=0
wait_for() {
  local seconds=$1 what=$2 status=0
  shift 2
  local until=$((SECONDS + seconds))
  until "$@"; do
    if [ "$run_must_live" = 1 ] && ! alive "$run_pid"; then
      wait "$run_pid" || status=$?
      fail "scripts/run ended with status $status while waiting for $what"
    fi
    [ "$SECONDS" -lt "$until" ] || fail "no $what within $seconds s"
    sleep 0.1
  done
}
transcript_has() { [ -f "$transcript" ] && grep -qxF -- "<< $1" "$transcript"; }
nonempty() { [ -s "$1" ]; }

# A virtual display that picks a free display number itself.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 10 "display from Xvfb" nonempty "$work/display"
display=$(tr -d '\n' <"$work/display")

mkdir "$work/tmp"
mkdir -m 700 "$work/runtime"
# The environment of a desktop session on that display, and nothing of this test's own
# that would change what the script does.
run_env=(env -u BUILD_DIR -u CXX_CONFIG_FLAGS -u TARVIX_CONFIG -u TARVIX_SIM_OPTIONS -u WAYLAND_DISPLAY
         -u QT_QPA_PLATFORM DISPLAY=":$display" XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp"
         BUILD_TYPE="$build_type")
if [ "$(cd "$build_dir" && pwd -P)" != "$(cd "$root" && pwd -P)/build" ]; then
  run_env+=(BUILD_DIR="$build_dir")
fi
if [ -n "$station_program" ]; then
  mkdir "$work/ports"
  "$station_program" --model "$model" --link "$work/ports/COM1" --transcript "$transcript" \
    >/dev/null 2>"$work/station.log" &
  own_station=$!
  wait_for 5 "station of this test on COM1" test -e "$work/ports/COM1"
  printf '[General]\nSerialPortPattern=%s/ports/COM{n}\n' "$work" >"$work/tarvix-panel.ini"
  run_env+=(TARVIX_CONFIG="$work/tarvix-panel.ini")
else
  run_env+=(TARVIX_SIM_OPTIONS="--transcript $transcript")
fi

# In a session of its own, so that every process it starts is found afterwards.
cd "$root"
"${run_env[@]}" setsid bash scripts/run "${run_args[@]}" >"$work/run.log" 2>&1 &
run_pid=$!
session_of_run() { [ -n "$(session_members "$run_pid" | awk -v p="$run_pid" '$1 == p')" ]; }
wait_for 5 "session of its own for scripts/run" session_of_run
run_must_live=1

wait_for "$build_seconds" "identity query from the panel (scripts/run's build step and start)" \
  transcript_has ";LC:ID?"
wait_for "$poll_seconds" "status poll (\"SS?\") from the panel" transcript_has ";LC:SS?"

# The panel: the script's child, or the script itself once it has exec'd the panel.
panel_pid=$(session_members "$run_pid" | awk -v p="$run_pid" \
  '$3 == "tarvix-panel" && ($2 == p || $1 == p) { print $1 }')
[ -n "$panel_pid" ] || fail "no tarvix-panel among the run's processes while the station is being polled"
[ "$(wc -w <<<"$panel_pid")" = 1 ] || fail "more than one panel in the run: $panel_pid"
run_must_live=0
kill -TERM "$panel_pid"
wait_for "$end_seconds" "end of the panel after SIGTERM" eval '! alive "$panel_pid"'
wait_for "$end_seconds" "end of scripts/run after the panel ended" eval '! alive "$run_pid"'
status=0
wait "$run_pid" || status=$?
left=$(session_members "$run_pid")
[ "$status" = 0 ] || fail "scripts/run ended with status $status"
[ -z "$left" ] || fail "processes of the run outlived it: $(tr '\n' ';' <<<"$left")"
run_pid=

if [ -n "$own_station" ]; then
  kill -TERM "$own_station"
  station_status=0
  wait "$own_station" || station_status=$?
  own_station=
  [ "$station_status" = 0 ] || fail "this test's station ended with status $station_status: $(cat "$work/station.log")"
fi

sent=$(sed -n 's/^<< //p' "$transcript")
first=$(head -n 1 <<<"$sent")
last=$(tail -n 1 <<<"$sent")
[ "$first" = ";LC:ID?" ] || fail "the first line the station saw was \"$first\", not the identity query"
[ "$last" = ";LC:EN 0" ] || fail "the last line the station saw was \"$last\", not \"EN 0\""
named=$(sed -n '2s/^>> [^,]*,\([^,]*\),.*/\1/p' "$transcript")
[ "$named" = "$model" ] || fail "the station answered the identity query as \"$named\", not as $model"

leftovers=$(cd "$work/tmp" && find . -mindepth 1 -maxdepth 2)
[ -z "$leftovers" ] || fail "the run left in TMPDIR: $(tr '\n' ' ' <<<"$leftovers")"
for header in "runtime error:" "ERROR: AddressSanitizer" "ERROR: LeakSanitizer" "SUMMARY: AddressSanitizer" \
  "SUMMARY: UndefinedBehaviorSanitizer"; do
  ! grep -qF -- "$header" "$work/run.log" "$work/station.log" 2>/dev/null ||
    fail "the run wrote a sanitizer report: $(cat "$work/run.log" "$work/station.log" 2>/dev/null)"
done
echo "$shown: the station saw $(wc -l <<<"$sent") lines from the panel," \
  "identity first and EN 0 last; status 0, no process and nothing in TMPDIR left"
