#!/usr/bin/env bash
# The Windows installer under Wine, as an administrator would use it unattended:
#
#   installer-under-wine.sh SETUP.exe TARVIX-SIM
#
# - installs silently (/S) into the default folder, Program Files\Tarvix Panel;
# - the installed folder holds the panel, the Qt platform plugin, the sample
#   configuration and the uninstaller, the Start menu an entry for the panel, and the
#   registry the uninstall entry;
# - the installed panel, started as the Start-menu entry starts it, finds a simulated
#   station on COM1, polls it, and closes cleanly ("TOP 2", "EN 0");
# - uninstalls silently, and then nothing is left of it: the folder, the Start-menu
#   entries and the uninstall entry are gone, and the Wine prefix's drive holds exactly
#   the files it held before the install (Windows' temporary folders aside).
# Needs WINEPREFIX and a display (xvfb-run -a).
set -euo pipefail
setup=$(realpath "$1") sim=$(realpath "$2")
: "${WINEPREFIX:?WINEPREFIX names the Wine prefix}"
: "${DISPLAY:?a display is needed: run under xvfb-run -a}"
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvix-wine-installer.XXXXXX")
# shellcheck source=wine-panel-lib.sh
source "$here/wine-panel-lib.sh"
trap 'wine_panel_cleanup; rm -rf "$work"' EXIT
wine_prefix

drive=$WINEPREFIX/drive_c
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvix Panel'
# Every file and folder of the drive but Windows' temporary folders and Wine's own
# system folder, which Wine itself keeps changing.
snapshot() {
  (cd "$drive" && find . -mindepth 1 \( -ipath './windows' -o -ipath './users/*/temp' \
     -o -ipath './users/*/appdata/local/temp' \) -prune -o -print | sort)
}
has_key() { wine reg query "$uninstall_key" >/dev/null 2>&1; }
has_key && fail "Tarvix Panel is installed in $WINEPREFIX already"
snapshot >"$work/before.txt"

echo "== Silent install"
timeout 300 wine "$(winepath -w "$setup")" /S >"$work/setup.txt" 2>&1 || {
  cat "$work/setup.txt" >&2; fail "the silent install failed"; }
timeout 120 wineserver -w || true
installed=$(find "$drive" -maxdepth 2 -type d -name 'Tarvix Panel' -path '*/Program Files/*' | head -n 1)
[ -n "$installed" ] || fail "no Program Files\\Tarvix Panel after the install"
for file in bin/tarvix-panel.exe bin/platforms/qwindows.dll bin/Qt6Widgets.dll \
            tarvix-panel-sample.ini Uninstall.exe; do
  [ -f "$installed/$file" ] || fail "the install lacks $file"
done
shortcut=$(find "$drive" -ipath '*/start menu/programs/tarvix panel/tarvix panel.lnk' | head -n 1)
[ -n "$shortcut" ] || fail "no Start-menu entry Tarvix Panel\\Tarvix Panel"
has_key || fail "no uninstall entry in the registry"
echo "   $(cd "$drive" && find "${installed#"$drive"/}" -type f | wc -l) files; Start menu: ${shortcut#"$drive"/}"

echo "== The installed panel against a simulated RV-20 on COM1"
station_on_com1 "$sim" "$work/unit.log" --model RV-20 --steady
panel_exe=$(winepath -w "$installed/bin/tarvix-panel.exe")
(cd "$work" && exec wine explorer /desktop=setup,1024x768 "$panel_exe" >"$work/wine.txt" 2>&1) &
panel=$!
wine_pids+=($panel)
wait_for_line "$work/unit.log" ";LC:SS?" 1 120 "$panel"
operator_keys "$(wine_desktop setup)" alt+F4
wait_for_exit "$panel" 30
last=$(last_commands "$work/unit.log" 2 | tr '\n' '|')
[ "$last" = ";LC:TOP 2|;LC:EN 0|" ] || fail "the installed panel did not end with \"TOP 2\" and \"EN 0\" (last: $last)"
timeout 120 wineserver -w || true
echo "   found the unit, polled, ended with TOP 2 and EN 0"

echo "== Silent uninstall"
timeout 300 wine "$(winepath -w "$installed/Uninstall.exe")" /S >"$work/uninstall.txt" 2>&1 || {
  cat "$work/uninstall.txt" >&2; fail "the silent uninstall failed"; }
# The uninstaller runs on from a copy of itself in the temporary folder: its end is
# the end of Wine's last process.
timeout 120 wineserver -w || true
[ ! -e "$installed" ] || fail "the folder ${installed#"$drive"/} is left: $(cd "$installed" && find . | head)"
has_key && fail "the uninstall entry is left in the registry"
snapshot >"$work/after.txt"
if ! diff -u "$work/before.txt" "$work/after.txt"; then
  fail "the uninstall left the drive other than it was (above: before, after)"
fi
echo "windows installer under Wine: passed"
