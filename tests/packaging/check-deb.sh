#!/usr/bin/env bash
# Checks a Debian package of the panel as an operator's machine would take it:
#
#   check-deb.sh PACKAGE.deb
#
# - its contents: the two executables, the desktop entry and its icons, the sample
#   configuration (the README's example, byte for byte) and README.Debian, all under
#   /usr;
# - its dependencies: the package of every library the executables link is named;
# - the desktop entry passes desktop-file-validate and names what the package holds;
# - it tells how to reach serial ports (the dialout group);
# - the packaged panel, under a virtual display, finds the packaged station, polls it,
#   and on SIGTERM sends "TOP 2" and "EN 0" last;
# - dpkg installs it into a throw-away root and removes it again, leaving nothing.
# Every fault found is named; the status is 1 when there is any.
set -euo pipefail
deb=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvix-check-deb.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
faults=0
fault() { echo "check-deb: $*" >&2; faults=$((faults + 1)); }

echo "== Package: $(basename "$deb")"
dpkg-deb --field "$deb"
echo "== Contents"
dpkg-deb --contents "$deb" | awk '{ print $6 }' | tee "$work/contents" >/dev/null
sed 's/^/  /' "$work/contents"

[ "$(dpkg-deb -f "$deb" Package)" = tarvix-panel ] || fault "the package is not named tarvix-panel"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
  fault "architecture $(dpkg-deb -f "$deb" Architecture), not this machine's"

# --- contents ------------------------------------------------------------------------
expected=(
  ./usr/bin/tarvix-panel
  ./usr/bin/tarvix-sim
  ./usr/share/applications/tarvix-panel.desktop
  ./usr/share/icons/hicolor/scalable/apps/tarvix-panel.svg
  ./usr/share/icons/hicolor/48x48/apps/tarvix-panel.png
  ./usr/share/icons/hicolor/256x256/apps/tarvix-panel.png
  ./usr/share/doc/tarvix-panel/examples/tarvix-panel.ini
  ./usr/share/doc/tarvix-panel/README.Debian
)
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/contents" || fault "missing $path"
done
# Only /usr, and nothing of the build machine's own folders.
if grep -v -e '^\./$' -e '^\./usr/' "$work/contents"; then fault "files outside /usr (above)"; fi
if grep -e '/local/' -e '/build' "$work/contents"; then fault "build or local paths (above)"; fi

mkdir "$work/x"
dpkg-deb -x "$deb" "$work/x"
x=$work/x

# --- dependencies ----------------------------------------------------------------------
depends=$(dpkg-deb -f "$deb" Depends)
# The package names alone, one a line.
sed 's/ *([^)]*)//g; s/ *|[^,]*//g; s/, */\n/g' <<<"$depends" >"$work/depends"
# The package of every library an executable needs must be named: found from the
# libraries this machine loads for it.
for exe in "$x/usr/bin/tarvix-panel" "$x/usr/bin/tarvix-sim"; do
  [ -x "$exe" ] || { fault "$exe is not executable"; continue; }
  for lib in $(objdump -p "$exe" | awk '$1 == "NEEDED" { print $2 }'); do
    path=$(ldd "$exe" | awk -v lib="$lib" '$1 == lib { print $3 }')
    [ -n "$path" ] || { fault "$(basename "$exe") needs $lib, which this machine lacks"; continue; }
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null || true)
    owner=${owner%%:*}
    [ -n "$owner" ] || { fault "no package owns $path ($lib)"; continue; }
    grep -qxF "$owner" "$work/depends" ||
      fault "$(basename "$exe") needs $lib from $owner, which Depends does not name"
  done
done
# Versions come from the libraries' symbols files, as dpkg-shlibdeps gives them.
grep -qE '(^|, )libc6 \(>= ' <<<"$depends" || fault "Depends names libc6 without a version"

# --- serial port access ----------------------------------------------------------------
grep -q 'adduser <user> dialout' <<<"$(dpkg-deb -f "$deb" Description)" ||
  fault "the description does not tell how to join the dialout group"
grep -q 'adduser <user> dialout' "$x/usr/share/doc/tarvix-panel/README.Debian" 2>/dev/null ||
  fault "README.Debian does not tell how to join the dialout group"

# --- desktop entry and sample ------------------------------------------------------------
desktop=$x/usr/share/applications/tarvix-panel.desktop
if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" || fault "desktop-file-validate refuses the desktop entry"
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [ -x "$x/usr/bin/$exec_name" ] || fault "the desktop entry starts $exec_name, which is not in /usr/bin"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -f "$x/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fault "the desktop entry's icon $icon is not in the package"
fi
awk '/^```ini$/ { inside = 1; next } /^```$/ { if (inside) exit } inside' "$root/README.md" >"$work/readme.ini"
[ -s "$work/readme.ini" ] || fault "the README has no configuration example"
cmp -s "$work/readme.ini" "$x/usr/share/doc/tarvix-panel/examples/tarvix-panel.ini" ||
  fault "the sample configuration differs from the README's example"
for size in 48 256; do
  png=$x/usr/share/icons/hicolor/${size}x${size}/apps/tarvix-panel.png
  [ -f "$png" ] || continue
  [[ "$(file "$png")" == *"PNG image data, $size x $size"* ]] || fault "$png is not a ${size}x$size PNG"
done

# --- the packaged programs at work -------------------------------------------------------
"$x/usr/bin/tarvix-sim" --help >/dev/null || fault "tarvix-sim --help fails"
"$x/usr/bin/tarvix-panel" --help >/dev/null || fault "tarvix-panel --help fails"
"$x/usr/bin/tarvix-sim" --model RV-20 --link "$work/COM1" --verbose >/dev/null 2>"$work/unit.log" &
pids+=($!)
for _ in $(seq 100); do [ -L "$work/COM1" ] && break; sleep 0.1; done
printf '[General]\nSerialPortPattern=%s/COM{n}\n' "$work" >"$work/panel.ini"
# The panel's own process id, for the signal: xvfb-run would not pass one on.
TARVIX_CONFIG=$work/panel.ini xvfb-run -a sh -c 'echo $$ >"$0"; exec "$1"' \
  "$work/panel.pid" "$x/usr/bin/tarvix-panel" >"$work/panel.txt" 2>&1 &
xvfb=$!
pids+=($xvfb)
for _ in $(seq 100); do [ -s "$work/panel.pid" ] && break; sleep 0.1; done
panel=$(cat "$work/panel.pid" 2>/dev/null || echo "$xvfb")
pids+=($panel)
polls=0
for _ in $(seq 300); do
  polls=$(grep -c '^<< ;LC:SS?$' "$work/unit.log" || true)
  [ "$polls" -ge 2 ] && break
  kill -0 "$panel" 2>/dev/null || break
  sleep 0.1
done
if [ "$polls" -ge 2 ]; then
  kill -TERM "$panel"
  for _ in $(seq 100); do kill -0 "$panel" 2>/dev/null || break; sleep 0.1; done
  wait "$xvfb" 2>/dev/null || true
  last=$(grep '^<< ' "$work/unit.log" | tail -n 2 | tr '\n' '|')
  [ "$last" = "<< ;LC:TOP 2|<< ;LC:EN 0|" ] ||
    fault "the packaged panel did not end with TOP 2 and EN 0 (last: $last)"
else
  fault "the packaged panel did not poll the packaged station"
  cat "$work/panel.txt" >&2
  tail -n 20 "$work/unit.log" >&2
fi

# --- dpkg in a throw-away root -----------------------------------------------------------
r=$work/root
mkdir -p "$r/var/lib/dpkg/info" "$r/var/lib/dpkg/updates"
: >"$r/var/lib/dpkg/status"
# The libraries are this machine's; the throw-away root holds only this package.
dpkg_root=(dpkg --root="$r" --log=/dev/null --force-depends --force-script-chrootless)
if "${dpkg_root[@]}" -i "$deb" >"$work/dpkg.log" 2>&1; then
  for path in "${expected[@]}"; do
    [ -e "$r/${path#./}" ] || fault "dpkg did not install ${path#.}"
  done
  "${dpkg_root[@]}" --purge tarvix-panel >>"$work/dpkg.log" 2>&1 || fault "dpkg --purge failed"
  left=$(cd "$r" && find . -mindepth 1 ! -path './var' ! -path './var/lib' ! -path './var/lib/dpkg' \
           ! -path './var/lib/dpkg/*' | sort)
  [ -z "$left" ] || fault "left behind after removal: $left"
  grep -q '^Package: tarvix-panel$' "$r/var/lib/dpkg/status" &&
    fault "dpkg still records tarvix-panel after the purge"
else
  fault "dpkg -i failed"
fi
sed 's/^/  dpkg: /' "$work/dpkg.log"

if [ "$faults" -gt 0 ]; then
  echo "check-deb: $faults fault(s) in $(basename "$deb")" >&2
  exit 1
fi
echo "== The package passed every check"
