#!/usr/bin/env bash
# The Windows installer under Wine, as an administrator would use it unattended:
#
#   installer-under-wine.sh SETUP.exe TARVIX-SIM
#
# - installs silently (/S) into the default folder, Program Files\Tarvix Panel;
# - the installed folder holds the panel, the Qt platform plugin, the sample
#   configuration and the uninstaller, the Start menu an entry for the panel;
# - the uninstall entry, as the list of installed programs reads it (HKLM, the 64-bit
#   view, and only there): its name, publisher and version, its icon the installed
#   panel's exact path and its uninstall command the installed uninstaller's, both
#   files there, and no control character in any of its values;
# - the installed panel, started as the Start-menu entry starts it, finds a simulated
#   station on COM1, polls it, and closes cleanly ("TOP 2", "EN 0");
# - uninstalls silently with the entry's uninstall command, and then nothing is left
#   of it: the folder, the Start-menu entries and the uninstall entry are gone, the Wine
#   prefix's drive holds exactly the files it held before the install (Windows'
#   temporary folders aside), and HKLM\Software and HKCU\Software hold exactly the keys
#   and values they held before it (each one left, changed or removed is named);
# - installs and uninstalls once more beside another program's key under the vendor's
#   Software\Tarvix, and then that key is kept, and all else is as before.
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
has_key() { wine reg query "$uninstall_key" /reg:64 >/dev/null 2>&1; }

# registry_snapshot NAME: HKLM\Software and HKCU\Software, both views (a 64-bit
# regedit sees the 32-bit one as Wow6432Node), as regedit exports them, into
# $work/NAME.reg.txt one entry a line:
#   K<TAB>key
#   V<TAB>key<TAB>value name (@ for the default)<TAB>data as regedit writes it
registry_snapshot() {
  local name=$1 hive
  : >"$work/$name.reg.txt"
  for hive in HKEY_LOCAL_MACHINE HKEY_CURRENT_USER; do
    rm -f "$work/$name.$hive.reg"
    timeout 120 wine regedit /E "$(winepath -w "$work/$name.$hive.reg")" "$hive\Software" ||
      fail "regedit exported no $hive\Software"
    [ -s "$work/$name.$hive.reg" ] || fail "regedit exported no $hive\Software"
    iconv -f UTF-16 -t UTF-8 "$work/$name.$hive.reg" | tr -d '\r' | awk '
      # Binary data goes on over lines that end in a backslash.
      { part = $0; if (held != "") sub(/^ +/, "", part); line = held part; held = "" }
      line ~ /\\$/ && line !~ /^\[/ { held = substr(line, 1, length(line) - 1); next }
      line ~ /^\[.*\]$/ {
        key = substr(line, 2, length(line) - 2)
        sub(/^HKEY_LOCAL_MACHINE/, "HKLM", key); sub(/^HKEY_CURRENT_USER/, "HKCU", key)
        print "K\t" key; next
      }
      line ~ /^@=/ { print "V\t" key "\t@\t" substr(line, 3); next }
      line ~ /^"/ {
        # The name ends at the first quote no backslash escapes.
        for (i = 2; i <= length(line); i++) {
          c = substr(line, i, 1)
          if (c == "\\") i++
          else if (c == "\"") break
        }
        print "V\t" key "\t" substr(line, 2, i - 2) "\t" substr(line, i + 2)
      }' >>"$work/$name.reg.txt"
  done
  grep -qxF "$(printf 'K\tHKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall')" \
       "$work/$name.reg.txt" ||
    fail "the registry's export holds no Uninstall key ($work/$name.reg.txt)"
}

# registry_changes BEFORE AFTER: each key and value added, changed or removed from one
# snapshot to the other, one a line, sorted.
registry_changes() {
  awk -F'\t' '
    # The data: all after the third TAB, TABs in it too.
    function data(l, f) { split(l, f, "\t"); return substr(l, length(f[1] f[2] f[3]) + 4) }
    NR == FNR { before[$0] = 1; if ($1 == "V") was[$2 FS $3] = data($0); next }
    { after[$0] = 1; if ($1 == "V") now[$2 FS $3] = data($0) }
    END {
      for (l in after) if (!(l in before)) {
        split(l, f, "\t")
        if (f[1] == "K") print "key added: " f[2]
        else if ((f[2] FS f[3]) in was)
          print "value changed: " f[2] " : " f[3] " = " was[f[2] FS f[3]] " -> " data(l)
        else print "value added: " f[2] " : " f[3] " = " data(l)
      }
      for (l in before) if (!(l in after)) {
        split(l, f, "\t")
        if (f[1] == "K") print "key removed: " f[2]
        else if (!((f[2] FS f[3]) in now)) print "value removed: " f[2] " : " f[3] " = " data(l)
      }
    }' "$work/$1.reg.txt" "$work/$2.reg.txt" | LC_ALL=C sort
}

# entry_value NAME: the data of the uninstall entry's value NAME, as read in the 64-bit
# view (reg query's lines: four spaces, name, type, data).
entry_value() {
  wine reg query "$uninstall_key" /reg:64 /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v name="$1" 'index($0, "    " name "    REG_") == 1 {
      rest = substr($0, length(name) + 9); sub(/^[A-Z_0-9]+    /, "", rest); print rest; exit }'
}

# silent_install: the installer, unattended; sets installed (the folder, on the drive).
silent_install() {
  timeout 300 wine "$(winepath -w "$setup")" /S >"$work/setup.txt" 2>&1 || {
    cat "$work/setup.txt" >&2; fail "the silent install failed"; }
  timeout 120 wineserver -w || true
  installed=$(find "$drive" -maxdepth 2 -type d -name 'Tarvix Panel' -path '*/Program Files/*' | head -n 1)
}

# silent_uninstall: the uninstall entry's uninstall command, unattended, as the list of
# installed programs runs it; then the folder and the entry are gone.
silent_uninstall() {
  local command
  command=$(entry_value UninstallString)
  command=${command#\"} command=${command%\"}
  timeout 300 wine "$command" /S >"$work/uninstall.txt" 2>&1 || {
    cat "$work/uninstall.txt" >&2; fail "the silent uninstall failed"; }
  # The uninstaller runs on from a copy of itself in the temporary folder: its end is
  # the end of Wine's last process.
  timeout 120 wineserver -w || true
  [ ! -e "$installed" ] || fail "the folder ${installed#"$drive"/} is left: $(cd "$installed" && find . | head)"
  has_key && fail "the uninstall entry is left in the registry"
  return 0
}

# as_before WHAT: the drive and the registry as they were before the install, or fails
# naming each file, key and value that differs.
as_before() {
  snapshot >"$work/after.txt"
  if ! diff -u "$work/before.txt" "$work/after.txt"; then
    fail "$1 left the drive other than it was (above: before, after)"
  fi
  registry_snapshot after
  registry_changes before after |
    sed 's/^key added/key left behind/; s/^value added/value left behind/' >"$work/registry-changes.txt"
  if [ -s "$work/registry-changes.txt" ]; then
    sed 's/^/   /' "$work/registry-changes.txt" >&2
    fail "$1 left the registry other than it was before the install (above)"
  fi
}

has_key && fail "Tarvix Panel is installed in $WINEPREFIX already"
snapshot >"$work/before.txt"
registry_snapshot before

echo "== Silent install"
silent_install
[ -n "$installed" ] || fail "no Program Files\\Tarvix Panel after the install"
for file in bin/tarvix-panel.exe bin/platforms/qwindows.dll bin/Qt6Widgets.dll \
            tarvix-panel-sample.ini Uninstall.exe; do
  [ -f "$installed/$file" ] || fail "the install lacks $file"
done
shortcut=$(find "$drive" -ipath '*/start menu/programs/tarvix panel/tarvix panel.lnk' | head -n 1)
[ -n "$shortcut" ] || fail "no Start-menu entry Tarvix Panel\\Tarvix Panel"
echo "   $(cd "$drive" && find "${installed#"$drive"/}" -type f | wc -l) files; Start menu: ${shortcut#"$drive"/}"

echo "== The uninstall entry"
has_key || fail "no uninstall entry $uninstall_key in the 64-bit view"
wine reg query "$uninstall_key" /reg:32 >/dev/null 2>&1 &&
  fail "the uninstall entry is in the 32-bit view (Wow6432Node) too"
wine reg query "$uninstall_key" /reg:64 | tr -d '\r' >"$work/entry.txt"
if LC_ALL=C grep -q '[[:cntrl:]]' "$work/entry.txt"; then
  LC_ALL=C grep '[[:cntrl:]]' "$work/entry.txt" | cat -A >&2
  fail "the uninstall entry holds a control character (above; ^I is a TAB)"
fi
install_dir=$(winepath -w "$installed")
version=$(basename "$setup" | sed -n 's/^tarvix-panel-\(.*\)-win64-setup\.exe$/\1/p')
expected=(
  "DisplayName=Tarvix Panel"
  "Publisher=Tarvix"
  "DisplayIcon=$install_dir\bin\tarvix-panel.exe"
  "UninstallString=\"$install_dir\Uninstall.exe\""
)
[ -n "$version" ] && expected+=("DisplayVersion=$version")
for pair in "${expected[@]}"; do
  name=${pair%%=*} want=${pair#*=}
  got=$(entry_value "$name")
  [ "$got" = "$want" ] || fail "the uninstall entry's $name is $(printf '%q' "$got"), not $want"
done
# What the list of programs takes from the entry, on the drive.
icon=$(entry_value DisplayIcon)
uninstaller=$(entry_value UninstallString)
uninstaller=${uninstaller#\"} uninstaller=${uninstaller%\"}
for file in "$icon" "$uninstaller"; do
  [ -f "$(winepath -u "$file")" ] || fail "the uninstall entry names $file, which is no file"
done
echo "   $icon; $(entry_value UninstallString)"
# The snapshot sees what the installer writes, or its check after the uninstall would
# prove nothing.
registry_snapshot installed
registry_changes before installed >"$work/installed-changes.txt"
for key in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvix Panel' \
           'HKLM\Software\Tarvix' 'HKLM\Software\Tarvix\Tarvix Panel'; do
  grep -qxF "key added: $key" "$work/installed-changes.txt" || {
    cat "$work/installed-changes.txt" >&2
    fail "the registry's snapshot does not see the install's key $key (above: what it saw)"; }
done
echo "   the install added $(grep -c '^value' "$work/installed-changes.txt") values in the keys" \
     "$(sed -n 's/^key added: //p' "$work/installed-changes.txt" | paste -sd ',' | sed 's/,/, /g')"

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

# The station's COM1 is the test's own entry in the registry, not the installer's.
wine_com1_release

echo "== Silent uninstall (the entry's uninstall command)"
silent_uninstall
as_before "the uninstall"
echo "   the drive and the registry (HKLM\Software, HKCU\Software) as before the install"

# The vendor's key is the uninstaller's to delete only when nothing else is in it.
echo "== Again, beside another program's key under Software\Tarvix"
wine reg add 'HKLM\Software\Tarvix\Other' /v Folder /d 'C:\Other' /reg:64 /f >/dev/null 2>&1 ||
  fail "the registry took no Software\Tarvix\Other"
snapshot >"$work/before.txt"
registry_snapshot before
silent_install
[ -n "$installed" ] || fail "no Program Files\\Tarvix Panel after the second install"
silent_uninstall
as_before "the uninstall beside Software\Tarvix\Other"
echo "   Software\Tarvix\Other kept, and all else as before the install"
echo "windows installer under Wine: passed"
