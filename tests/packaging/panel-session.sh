# shellcheck shell=bash
# The packaged panel at work against the packaged station, under a virtual display:
# the panel must open its window for the model the station names, find the station on
# COM1, poll it, and on SIGTERM send "TOP 2" and "EN 0" last. Sourced by check-deb.sh
# and in-root.sh; the caller defines fault() and the array pids (killed when it ends).
#
#   panel_session DIR SEEN BIN [PREFIX...]
#
# DIR is an empty folder for the run (the station's link, the configuration, the
# display's key, the logs) and SEEN the same folder as the programs see it; BIN is the
# folder of the two executables as they see it, and PREFIX what runs them (nothing, or
# "chroot ROOT" for a package installed in another root).
panel_session() {
  local dir=$1 seen=$2 bin=$3
  shift 3
  local prefix=("$@")
  local sim xvfb panel polls=0 last window=""

  "${prefix[@]}" "$bin/tarvix-sim" --model RV-20 --link "$seen/COM1" --verbose \
    >/dev/null 2>"$dir/unit.log" &
  sim=$!
  pids+=("$sim")
  for _ in $(seq 100); do [ -L "$dir/COM1" ] && break; sleep 0.1; done
  [ -L "$dir/COM1" ] || fault "the station made no link $seen/COM1"
  printf '[General]\nSerialPortPattern=%s/COM{n}\n' "$seen" >"$dir/panel.ini"

  # The panel's own process id, for the signal (xvfb-run would not pass one on), and
  # the display with its key, for the window's check and for a panel in another root,
  # which sees neither the host's /tmp nor xvfb-run's key file. chroot and env exec, so
  # the shell's process id becomes the panel's.
  xvfb-run -a sh -c '
    dir=$1 seen=$2; shift 2
    echo "$DISPLAY" >"$dir/display"
    cp "$XAUTHORITY" "$dir/xauth"
    echo $$ >"$dir/panel.pid"
    exec env XAUTHORITY="$seen/xauth" TARVIX_CONFIG="$seen/panel.ini" "$@"' \
    sh "$dir" "$seen" "${prefix[@]}" "$bin/tarvix-panel" >"$dir/panel.txt" 2>&1 &
  xvfb=$!
  pids+=("$xvfb")
  for _ in $(seq 100); do [ -s "$dir/panel.pid" ] && break; sleep 0.1; done
  panel=$(cat "$dir/panel.pid" 2>/dev/null || echo "$xvfb")
  pids+=("$panel")

  for _ in $(seq 300); do
    polls=$(grep -c '^<< ;LC:SS?$' "$dir/unit.log" || true)
    [ "$polls" -ge 2 ] && break
    kill -0 "$panel" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$polls" -ge 2 ]; then
    # The main window: the panel's window class, the model in its caption, mapped.
    window=$(DISPLAY=$(cat "$dir/display") XAUTHORITY=$dir/xauth xwininfo -root -tree 2>/dev/null |
             awk '/\("tarvix-panel" "tarvix-panel"\)/ && /RV-20/ { print $1; exit }' || true)
    if [ -z "$window" ]; then
      fault "the panel polls, but shows no window captioned for the RV-20"
    elif ! DISPLAY=$(cat "$dir/display") XAUTHORITY=$dir/xauth xwininfo -id "$window" |
           grep -q 'Map State: IsViewable'; then
      fault "the panel's window $window is not shown"
    fi
    kill -TERM "$panel"
    for _ in $(seq 100); do kill -0 "$panel" 2>/dev/null || break; sleep 0.1; done
    wait "$xvfb" 2>/dev/null || true
    last=$(grep '^<< ' "$dir/unit.log" | tail -n 2 | tr '\n' '|' || true)
    [ "$last" = "<< ;LC:TOP 2|<< ;LC:EN 0|" ] ||
      fault "the panel did not end with TOP 2 and EN 0 (last: $last)"
  else
    fault "the panel did not poll the station"
    sed 's/^/  panel: /' "$dir/panel.txt" >&2
    tail -n 20 "$dir/unit.log" | sed 's/^/  station: /' >&2
  fi
  kill "$sim" 2>/dev/null || true
  wait "$sim" 2>/dev/null || true
}
