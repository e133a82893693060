#!/usr/bin/env bash
# Checks a Debian package of the panel as an operator's machine would take it:
#
#   check-deb.sh PACKAGE.deb
#
# - its contents: the two executables, the desktop entry and its icons, the AppStream
#   metadata, the manual pages, the sample configuration (the README's example, byte
#   for byte), README.Debian, the copyright file and the changelog, all under /usr;
# - lintian reports nothing on it, and appstreamcli validate nothing on its metadata
#   (alone, and with the desktop entry it launches);
# - one version and one date throughout: the package's, the changelog's newest entry,
#   the metadata's newest release, the manual pages;
# - each manual page names every option its program's --help lists (and the station's
#   names no other);
# - its dependencies: the package of every library the executables link is named, and
#   the package of Qt's X11 platform plugin, which Qt loads at run time;
# - the desktop entry passes desktop-file-validate and names what the package holds;
# - it tells how to reach serial ports (the dialout group);
# - the packaged panel, under a virtual display, opens its window, finds the packaged
#   station, polls it, and on SIGTERM sends "TOP 2" and "EN 0" last;
# - dpkg installs it into a throw-away root and removes it again, leaving nothing;
# - apt installs it without recommended packages into a throw-away minimal Debian
#   (debian-root.sh makes its base once, in a cache outside the clone; in-root.sh), the
#   installed panel does the same against the installed station there, and apt's purge
#   leaves nothing of it.
# Every fault found is named; the status is 1 when there is any.
set -euo pipefail
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvix-check-deb.XXXXXX")
pids=()
# The minimal Debian is made, copied, entered and removed as root: through sudo for
# anyone else.
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
in_root=""
cleanup() {
  # unshare waits out SIGTERM: SIGKILL ends it, and so everything in the root.
  if [ -n "$in_root" ]; then
    if [ ${#as_root[@]} -eq 0 ]; then
      kill -KILL "$in_root" 2>/dev/null || true
    else
      sudo pkill -KILL -P "$in_root" 2>/dev/null || true
    fi
  fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  # The Debian root holds no mounts once its namespace is gone; --one-file-system in
  # case one outlived it all the same.
  [ ! -d "$work/debian" ] || "${as_root[@]}" rm -rf --one-file-system "$work/debian"
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
# A signal ends the check through the clean-up too.
trap 'exit 143' TERM INT HUP
faults=0
fault() { echo "check-deb: $*" >&2; faults=$((faults + 1)); }
# shellcheck source=panel-session.sh
. "$here/panel-session.sh"
seconds() { echo $(( $(date +%s) - $1 )); }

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
  ./usr/share/applications/com.tarvix.panel.desktop
  ./usr/share/metainfo/com.tarvix.panel.metainfo.xml
  ./usr/share/icons/hicolor/scalable/apps/tarvix-panel.svg
  ./usr/share/icons/hicolor/48x48/apps/tarvix-panel.png
  ./usr/share/icons/hicolor/256x256/apps/tarvix-panel.png
  ./usr/share/man/man1/tarvix-panel.1.gz
  ./usr/share/man/man1/tarvix-sim.1.gz
  ./usr/share/doc/tarvix-panel/examples/tarvix-panel.ini
  ./usr/share/doc/tarvix-panel/README.Debian
  ./usr/share/doc/tarvix-panel/copyright
  ./usr/share/doc/tarvix-panel/changelog.gz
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
version=$(dpkg-deb -f "$deb" Version)

# --- lintian and AppStream -----------------------------------------------------------
# Whatever lintian shows (errors and warnings) is a fault; so is any error, warning or
# note of appstreamcli's. lintian names its tags' reasons with --info.
step=$(date +%s)
lintian_status=0
# (Its temporary files, which it leaves behind, go with the work folder.)
mkdir "$work/lintian-tmp"
TMPDIR=$work/lintian-tmp lintian "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" || lintian_status=$?
if [ "$lintian_status" -ne 0 ] || [ -s "$work/lintian.txt" ]; then
  sed 's/^/  lintian: /' "$work/lintian.txt" "$work/lintian.err" >&2
  fault "lintian reports on the package (status $lintian_status; above; lintian --info explains)"
else
  echo "== lintian: nothing to report ($(seconds "$step") s)"
fi
metainfo=$x/usr/share/metainfo/com.tarvix.panel.metainfo.xml
for run in "validate --no-net --explain $metainfo" "validate-tree --no-net --explain $x"; do
  # shellcheck disable=SC2086
  if ! appstreamcli $run >"$work/appstream.txt" 2>&1 || grep -qE '^[EWI]: ' "$work/appstream.txt"; then
    sed 's/^/  appstreamcli: /' "$work/appstream.txt" >&2
    fault "appstreamcli ${run%% *} reports (above)"
  fi
done
# The metadata names the desktop entry it launches by the entry's file name, its own
# id and that name without ".desktop".
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo" 2>/dev/null | head -n 1 || true)
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo" 2>/dev/null || true)
[ "$launchable" = "$id.desktop" ] && [ -f "$x/usr/share/applications/$launchable" ] ||
  fault "the metadata's id $id and launchable $launchable name no desktop entry of the package"

# --- one version, one date -------------------------------------------------------------
changelog=$x/usr/share/doc/tarvix-panel/changelog.gz
if [ -f "$changelog" ]; then
  zcat "$changelog" >"$work/changelog"
  [ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
    fault "the changelog's newest entry is not $version"
  changelog_date=$(date -u -d "$(dpkg-parsechangelog -l "$work/changelog" -S Date)" +%F || true)
  release=$(grep -o '<release [^>]*>' "$metainfo" 2>/dev/null | head -n 1 || true)
  [[ "$release" == *"version=\"$version\""* && "$release" == *"date=\"$changelog_date\""* ]] ||
    fault "the metadata's newest release ($release) is not $version of $changelog_date, as the changelog's"
fi
for page in tarvix-panel tarvix-sim; do
  file=$x/usr/share/man/man1/$page.1.gz
  [ -f "$file" ] || continue
  [ "$(zcat "$file" | sed -n 's/^\.TH .*"Tarvix Panel \([^"]*\)".*/\1/p')" = "$version" ] ||
    fault "the manual page $page(1) is not of version $version"
done

# --- the manual pages and the programs' own usage --------------------------------------
# Each option that --help lists has an entry of its own in the program's manual page
# (it is in the tag line of a .TP paragraph), and each long option that has an entry
# in the station's page is one that the station takes.
options() { grep -oE -- '(^|[ ,[])--?[a-z][a-z-]*' | sed 's/^[ ,[]//' | sort -u; }
for exe in tarvix-panel tarvix-sim; do
  file=$x/usr/share/man/man1/$exe.1.gz
  [ -f "$file" ] && [ -x "$x/usr/bin/$exe" ] || continue
  zcat "$file" | sed 's/\\-/-/g' | awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' >"$work/$exe.entries"
  "$x/usr/bin/$exe" --help | options >"$work/$exe.options" || true
  [ -s "$work/$exe.options" ] || fault "$exe --help names no option"
  while read -r option; do
    grep -qE -- "(^|[^a-zA-Z0-9-])$option([^a-zA-Z0-9-]|\$)" "$work/$exe.entries" ||
      fault "$exe(1) has no entry for $option, which $exe --help lists"
  done <"$work/$exe.options"
done
if [ -f "$work/tarvix-sim.entries" ]; then
  for option in $(grep -oE -- '--[a-z][a-z-]*' "$work/tarvix-sim.entries" | sort -u || true); do
    grep -qxF -- "$option" "$work/tarvix-sim.options" ||
      fault "tarvix-sim(1) has an entry for $option, which tarvix-sim --help does not list"
  done
fi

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
# Qt loads its platform plugin at run time, unseen by the two above: the package that
# holds the X11 one (xcb) on this machine must be named, recommended is not enough.
plugin=$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' 2>/dev/null | head -n 1 || true)
plugin_package=${plugin%%:*}
if [ -z "$plugin_package" ]; then
  fault "no package of this machine holds Qt's X11 platform plugin (libqxcb.so)"
else
  grep -qxF "$plugin_package" "$work/depends" ||
    fault "Qt's X11 platform plugin comes with $plugin_package, which Depends does not name"
fi

# --- serial port access ----------------------------------------------------------------
grep -q 'adduser <user> dialout' <<<"$(dpkg-deb -f "$deb" Description)" ||
  fault "the description does not tell how to join the dialout group"
grep -q 'adduser <user> dialout' "$x/usr/share/doc/tarvix-panel/README.Debian" 2>/dev/null ||
  fault "README.Debian does not tell how to join the dialout group"

# --- desktop entry and sample ------------------------------------------------------------
desktop=$x/usr/share/applications/com.tarvix.panel.desktop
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
step=$(date +%s)
mkdir "$work/run"
panel_session "$work/run" "$work/run" "$x/usr/bin"
echo "== The packaged panel against the packaged station, with this machine's libraries ($(seconds "$step") s)"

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

# --- apt in a throw-away Debian --------------------------------------------------------
step=$(date +%s)
if [ ${#as_root[@]} -gt 0 ] && ! command -v sudo >/dev/null; then
  fault "installing into a minimal Debian needs root or sudo"
elif "${as_root[@]}" env ${TARVIX_DEBIAN_ROOT_CACHE:+TARVIX_DEBIAN_ROOT_CACHE="$TARVIX_DEBIAN_ROOT_CACHE"} \
       bash "$here/debian-root.sh" >"$work/debian-root.txt" 2>&1; then
  grep -v '^DEBIAN_ROOT=' "$work/debian-root.txt" || true
  base=$(sed -n 's/^DEBIAN_ROOT=//p' "$work/debian-root.txt" | tail -n 1)
  "${as_root[@]}" cp -a "$base" "$work/debian"
  echo "== A fresh copy of the minimal Debian ($(seconds "$step") s in all so far)"
  # Mounts and processes of their own: whatever ends the check, the end of unshare ends
  # every process in the root (--kill-child, the first of a process namespace), and
  # with the last of them the mounts go.
  "${as_root[@]}" unshare --mount --propagation private --pid --fork --kill-child \
    bash "$here/in-root.sh" "$work/debian" "$deb" &
  in_root=$!
  pids+=("$in_root")
  wait "$in_root" || fault "the package failed as apt installs it into a minimal Debian (above)"
  in_root=""
  echo "== apt in a throw-away Debian: $(seconds "$step") s"
else
  cat "$work/debian-root.txt" >&2
  fault "no minimal Debian to install the package into (debian-root.sh failed)"
fi

if [ "$faults" -gt 0 ]; then
  echo "check-deb: $faults fault(s) in $(basename "$deb")" >&2
  exit 1
fi
echo "== The package passed every check"
