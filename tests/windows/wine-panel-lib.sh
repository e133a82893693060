# Helpers of the Windows panel's tests under Wine (sourced): simulated stations and their
# records, the panel on a Wine virtual desktop, the operator's keys through xdotool.
# Every wait is bounded; every process started here is ended by wine_panel_cleanup.
#
# The caller sets WINEPREFIX and DISPLAY (a virtual display: xvfb-run -a) and `work`
# (a private folder), and calls wine_panel_cleanup on exit.

wine_pids=()

wine_panel_cleanup() {
  local pid
  for pid in "${wine_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${wine_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  wineserver -k >/dev/null 2>&1 || true
  wine_com1_release
  wineserver -k >/dev/null 2>&1 || true
}

# wine_com1_release: Wine's COM1 back to what it was before station_on_com1.
wine_com1_release() {
  rm -f "$WINEPREFIX/dosdevices/com1"
  wine reg delete 'HKLM\Software\Wine\Ports' /v COM1 /f >/dev/null 2>&1 || true
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# wine_prefix: makes the Wine prefix once.
wine_prefix() {
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  echo "== Wine prefix ($WINEPREFIX)"
  # Without 32-bit Wine, wineboot fails on the prefix's 32-bit parts, which nothing here
  # uses: the prefix is the measure, not its status.
  timeout 300 wine wineboot -i >"$work/wineboot.log" 2>&1 || true
  timeout 120 wineserver -w || true
  [ -f "$WINEPREFIX/system.reg" ] || { cat "$work/wineboot.log" >&2; fail "no Wine prefix in $WINEPREFIX"; }
}

# start_station SIM LINK RECORD [options...]: a simulated station with its record of
# every exchange, its device linked at LINK; its process in station_pid.
station_pid=
start_station() {
  local sim=$1 link=$2 record=$3
  shift 3
  rm -f "$link"
  "$sim" --link "$link" --verbose "$@" >/dev/null 2>"$record" &
  station_pid=$!
  wine_pids+=($!)
  local _
  for _ in $(seq 100); do [ -L "$link" ] && return 0; sleep 0.1; done
  fail "the simulated station made no link at $link"
}

# station_on_com1 SIM RECORD [options...]: a simulated station as Wine's COM1. Wine maps
# COM1 to the machine's /dev/ttyS0 by itself and replaces a plain link in dosdevices;
# its registry's Ports key names the device it must take instead.
station_on_com1() {
  local sim=$1 record=$2
  shift 2
  start_station "$sim" "$work/wine-com1" "$record" "$@"
  wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /t REG_SZ /d "$work/wine-com1" /f >/dev/null 2>&1 ||
    fail "Wine's registry took no COM1"
  ln -sfn "$work/wine-com1" "$WINEPREFIX/dosdevices/com1"
}

# count_lines RECORD LINE: how often the station received LINE.
count_lines() { grep -cxF "<< $2" "$1" || true; }

# wait_for_line RECORD LINE COUNT SECONDS [PID]: until the station has received LINE
# COUNT times; fails after SECONDS or when PID ends first.
wait_for_line() {
  local record=$1 line=$2 count=$3 seconds=$4 pid=${5:-} _
  for _ in $(seq $((seconds * 10))); do
    [ "$(count_lines "$record" "$line")" -ge "$count" ] && return 0
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      fail "the panel ended before the station received \"$line\" $count times"
    fi
    sleep 0.1
  done
  fail "the station did not receive \"$line\" $count times within $seconds s"
}

# wait_for_exit PID SECONDS: until PID has ended; fails after SECONDS.
wait_for_exit() {
  local pid=$1 seconds=$2 _
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  fail "the panel did not end within $seconds s"
}

# settings_load RECORD: the exchanges from the first line up to the first status poll's
# "SS?": discovery, identity, the unit's state (the first "SS?") and what makes its
# laser safe, the whole settings load, and the poll's queries before its "SS?"; without
# the times of a station's --timestamps.
settings_load() { awk '/^@ / { next } $0 == "<< ;LC:SS?" && ++polls == 2 { exit } { print }' "$1"; }

# station_silence RECORD on|off: the station last started goes silent, or answers again
# (its SIGUSR1 turns silence on and off); returns once its record says so.
station_silence() {
  local record=$1 note="-- answering" marks _
  [ "$2" = on ] && note="-- silent"
  marks=$(grep -cxF -- "$note" "$record" || true)
  kill -USR1 "$station_pid"
  for _ in $(seq 50); do
    [ "$(grep -cxF -- "$note" "$record" || true)" -gt "$marks" ] && return 0
    sleep 0.1
  done
  fail "the station's record did not say \"$note\" within 5 s"
}

# arrivals RECORD LINE: when the station received each LINE (the times of its
# --timestamps, seconds since 1970), one a line, in order.
arrivals() { awk -v line="<< $2" '/^@ / { at = $2 } $0 == line { print at }' "$1"; }

# unanswered RECORD: the first line the station said nothing to since it last went
# silent, as "TIME LINE" (TIME when it arrived); nothing when there is none yet. Such a
# line is one the panel waits on.
unanswered() {
  awk '
    $0 == "-- silent" { armed = 1; found = "" }
    /^@ / { at = $2 }
    armed && found == "" && heard != "" && $0 == ">> (nothing)" { found = heard }
    { heard = /^<< / ? at " " substr($0, 4) : "" }
    END { if (found != "") print found }' "$1"
}

# ms_between T1 T2: milliseconds from T1 to T2 (seconds since 1970), rounded.
ms_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f\n", (b - a) * 1000 }'; }

# last_commands RECORD N: the last N lines the station received, one a line.
last_commands() { grep '^<< ' "$1" | tail -n "$2" | sed 's/^<< //'; }

# wine_desktop TITLE: the X window of the Wine virtual desktop named TITLE.
wine_desktop() {
  local id _
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1 - Wine desktop\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no Wine desktop named $1 appeared"
}

# operator_keys WINDOW KEY...: the operator's key presses, to the focused window.
operator_keys() {
  local window=$1
  shift
  xdotool windowfocus --sync "$window"
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.2
  done
}

# window_origin DESKTOP: "x y" of the panel's window on the Wine desktop: where the
# desktop's background colour ends at the top left.
window_origin() {
  xwd -id "$1" -silent >"$work/origin.xwd"
  xwdtopnm "$work/origin.xwd" 2>/dev/null | pnmcrop -verbose 2>&1 >/dev/null |
    awk '/from the left/ { x = $3 } /from the top/ { y = $3 } END { print x + 0, y + 0 }'
}

# window_point DESKTOP X Y: "x y" on the desktop of X,Y of the panel's window.
window_point() {
  local origin
  read -r -a origin <<<"$(window_origin "$1")"
  echo $((origin[0] + $2)) $((origin[1] + $3))
}

# operator_click DESKTOP X Y: a click of the left button at X,Y of the panel's window.
operator_click() {
  local point
  read -r -a point <<<"$(window_point "$1" "$2" "$3")"
  xdotool mousemove --window "$1" "${point[0]}" "${point[1]}" click 1
  sleep 0.5
}

# picture WINDOW FILE.png: the window as it is on the display, cropped to what differs
# from the desktop's background.
picture() {
  xwd -id "$1" -silent >"$work/picture.xwd"
  xwdtopnm "$work/picture.xwd" 2>/dev/null | pnmcrop 2>/dev/null | pnmtopng >"$2"
  [ -s "$2" ] || fail "no picture written to $2"
}

# station_client LINK LINE...: a client of the station's own, on its device before any
# panel: sends each LINE and prints the reply to it, one a line (without its CR). (Not
# bash's read: on a terminal it sets the line's modes for itself.)
station_client() {
  perl -MFcntl -e '
    my $device = shift;
    sysopen(my $f, $device, O_RDWR | O_NOCTTY) or die "cannot open $device: $!\n";
    for my $line (@ARGV) {
      syswrite($f, "$line\r\n") or die "cannot write to $device: $!\n";
      my $reply = "";
      while ($reply !~ /\r/) {
        my $ready = "";
        vec($ready, fileno($f), 1) = 1;
        select($ready, undef, undef, 5) or die "no reply to \"$line\"\n";
        sysread($f, my $got, 256) or die "cannot read $device: $!\n";
        $reply .= $got;
      }
      $reply =~ s/\r.*//s;
      print "$reply\n";
    }' "$@" || fail "the station's client failed"
}

# lines_after RECORD MARK N: the first N lines the station received after the record's
# first line MARK (a note such as "-- plugged back in"), one a line.
lines_after() {
  awk -v mark="$2" '$0 == mark { on = 1; next } on && /^<< / { print substr($0, 4) }' "$1" | head -n "$3"
}

# station_plug RECORD out|in: the station last started is unplugged, or plugged back in
# (its SIGUSR2: the device goes away, or a new one comes at the same link); returns once
# its record says so.
station_plug() {
  local record=$1 note="-- plugged back in" marks _
  [ "$2" = out ] && note="-- unplugged"
  marks=$(grep -cxF -- "$note" "$record" || true)
  kill -USR2 "$station_pid"
  for _ in $(seq 50); do
    [ "$(grep -cxF -- "$note" "$record" || true)" -gt "$marks" ] && return 0
    sleep 0.1
  done
  fail "the station's record did not say \"$note\" within 5 s"
}

# watch_opens DEVICE FILE: from now on, every open of DEVICE (by any process) is a line
# of FILE; the watcher's process in watcher_pid.
watcher_pid=""
watched_before=0
watch_opens() {
  local device=$1 file=$2 probe _
  : >"$file"
  inotifywait -m -q -e open --format '%e' "$device" >>"$file" 2>"$file.err" &
  watcher_pid=$!
  wine_pids+=($!)
  # inotifywait says when its watch is set only without -q: it is set once an open of
  # our own shows, which is then not counted.
  for _ in $(seq 50); do
    exec {probe}<"$device"
    exec {probe}<&-
    sleep 0.1
    watched_before=$(grep -c OPEN "$file" || true)
    [ "$watched_before" -gt 0 ] && return 0
  done
  fail "no watch on the opens of $device ($(cat "$file.err"))"
}

# opens_seen FILE: how many opens of the device watch_opens has seen since it began;
# stops the watcher.
opens_seen() {
  local all
  kill "$watcher_pid" 2>/dev/null || true
  wait "$watcher_pid" 2>/dev/null || true
  all=$(grep -c OPEN "$1" || true)
  echo $((all - watched_before))
}

# device_locks DEVICE: how DEVICE is held, a word each: "flock" for a flock(2) or a POSIX
# lock some process holds on it (/proc/locks), "exclusive" when its terminal is in
# exclusive mode (TIOCEXCL, read back with TIOCGEXCL; an exclusive terminal refuses our
# open unless we are root), on one line; nothing when neither.
device_locks() {
  local device dev id held=()
  device=$(readlink -f "$1")
  dev=$(stat -c %d "$device")
  id=$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) \
    "$(stat -c %i "$device")")
  awk -v id="$id" '($2 == "FLOCK" || $2 == "POSIX") && $6 == id { found = 1 } END { exit !found }' \
    /proc/locks && held+=(flock)
  perl -MFcntl -e '
    sysopen(my $f, $ARGV[0], O_RDWR | O_NOCTTY | O_NONBLOCK) or exit($!{EBUSY} ? 0 : 2);
    my $v = pack("i", 0);
    ioctl($f, 0x80045440, $v) or exit 2;  # TIOCGEXCL
    exit(unpack("i", $v) ? 0 : 1)' "$device" && held+=(exclusive)
  echo "${held[*]}"
}
