#!/usr/bin/env bash
# The package's sources agree with the README and with the desktop's rules: the sample
# configuration is the README's example byte for byte, the desktop entry passes
# desktop-file-validate (when installed) and names the icon that is there; the AppStream
# metadata passes appstreamcli validate (when installed) without a single note, launches
# that desktop entry, and each of its screenshots is a picture of the tree, of the size
# it gives, under the address of its newest release.
#
#   check-sources.sh SOURCE-ROOT
set -euo pipefail
root=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvix-check-sources.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
awk '/^```ini$/ { inside = 1; next } /^```$/ { if (inside) exit } inside' "$root/README.md" >"$work/readme.ini"
if [ ! -s "$work/readme.ini" ]; then
  echo "The README has no configuration example (an ini block)" >&2
  status=1
elif ! diff -u "$work/readme.ini" "$root/packaging/tarvix-panel.ini"; then
  echo "packaging/tarvix-panel.ini differs from the README's example (above)" >&2
  status=1
fi
desktop=$root/packaging/com.tarvix.panel.desktop
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || { echo "desktop-file-validate refuses $desktop" >&2; status=1; }
else
  echo "desktop-file-validate is not installed: the desktop entry's rules go unchecked"
fi
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/packaging/$icon.svg" ] || { echo "The desktop entry's icon $icon.svg is missing" >&2; status=1; }

metainfo=$root/packaging/com.tarvix.panel.metainfo.xml
if command -v appstreamcli >/dev/null; then
  if ! appstreamcli validate --no-net --explain "$metainfo" >"$work/appstream.txt" 2>&1 ||
     grep -qE '^[EWI]: ' "$work/appstream.txt"; then
    cat "$work/appstream.txt" >&2
    echo "appstreamcli validate reports on $metainfo (above)" >&2
    status=1
  fi
else
  echo "appstreamcli is not installed: the AppStream metadata's rules go unchecked"
fi
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ "$launchable" = "$(basename "$desktop")" ] ||
  { echo "The metadata launches \"$launchable\", not $(basename "$desktop")" >&2; status=1; }
# A PNG's width and height: the first two numbers of its IHDR, big-endian.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }'; }
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | sed 's/.*"\(.*\)"/\1/')
shots=0
while read -r width height url; do
  shots=$((shots + 1))
  case "$url" in
    https://*/"$release"/*) picture=$root/${url#*/"$release"/} ;;
    *) echo "Screenshot $url is not an https address of release $release" >&2; status=1; continue ;;
  esac
  if [ ! -f "$picture" ]; then
    echo "Screenshot $url: the tree has no ${picture#"$root"/}" >&2
    status=1
  elif [ "$(png_size "$picture")" != "${width}x$height" ]; then
    echo "Screenshot $url: the metadata says ${width}x$height, ${picture#"$root"/} is $(png_size "$picture")" >&2
    status=1
  fi
done < <(sed -n 's:.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*:\1 \2 \3:p' "$metainfo")
[ "$shots" -gt 0 ] || { echo "The metadata shows no screenshot" >&2; status=1; }
exit "$status"
