#!/usr/bin/env bash
# The package's sources agree with the README and with the desktop's rules: the sample
# configuration is the README's example byte for byte, the desktop entry passes
# desktop-file-validate (when installed) and names the icon that is there.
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
desktop=$root/packaging/tarvix-panel.desktop
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || { echo "desktop-file-validate refuses $desktop" >&2; status=1; }
else
  echo "desktop-file-validate is not installed: the desktop entry's rules go unchecked"
fi
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/packaging/$icon.svg" ] || { echo "The desktop entry's icon $icon.svg is missing" >&2; status=1; }
exit "$status"
