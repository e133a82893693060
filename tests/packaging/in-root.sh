#!/usr/bin/env bash
# The package as an operator installs it on a bare Debian: apt, without recommended
# packages, resolving the real dependencies from the Debian archive
# (apt install --no-install-recommends ./tarvix-panel_*.deb), into a copy of a minimal
# Debian (debian-root.sh); then the installed panel at work against the installed
# station, both run inside that root (panel-session.sh); then apt's purge, which must
# leave none of the package's files.
#
#   unshare --mount --propagation private --pid --fork --kill-child in-root.sh ROOT PACKAGE.deb
#
# ROOT is a copy that may be changed at will. check-deb.sh runs this in a mount and a
# process namespace of its own, so that what it mounts into the copy (a
# pseudo-terminal instance, /proc) and what it starts there are gone with them,
# whatever ends the run. Every fault found is named; the status is 1 when there is
# any.
set -euo pipefail
r=$(realpath "$1")
deb=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
faults=0
fault() { echo "check-deb (apt in a Debian root): $*" >&2; faults=$((faults + 1)); }
# shellcheck source=panel-session.sh
. "$here/panel-session.sh"
in_root() { chroot "$r" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"; }
seconds() { echo $(( $(date +%s) - $1 )); }

# Mounts made here must not reach the host: refuse to run outside a namespace of our own.
[ "$(readlink /proc/self/ns/mnt)" != "$(readlink /proc/1/ns/mnt)" ] ||
  { echo "in-root.sh: run it under unshare --mount" >&2; exit 1; }
# The station's pseudo-terminals come from an instance of devpts of the root's own,
# which its /dev/ptmx opens; apt, Qt and the panel read /proc.
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$r/dev/pts"
rm -f "$r/dev/ptmx"
ln -s pts/ptmx "$r/dev/ptmx"
mount -t tmpfs -o mode=1777 tmpfs "$r/dev/shm"
mount --rbind /proc "$r/proc"
cp /etc/resolv.conf "$r/etc/resolv.conf"

step=$(date +%s)
name=$(basename "$deb")
cp "$deb" "$r/tmp/$name"
if ! in_root apt-get update -q >"$r/tmp/apt.log" 2>&1 ||
   ! in_root apt-get install -y -q --no-install-recommends "/tmp/$name" >>"$r/tmp/apt.log" 2>&1; then
  sed 's/^/  apt: /' "$r/tmp/apt.log" >&2
  fault "apt install --no-install-recommends ./$name failed"
  exit 1
fi
installed=$(in_root dpkg-query -W -f='${Status}\n' | grep -c ' ok installed$' || true)
echo "== apt installed $name: $installed packages in the root now ($(seconds "$step") s)"
[ "$(in_root dpkg-query -W -f='${Status}' tarvix-panel 2>/dev/null)" = "install ok installed" ] ||
  fault "apt did not leave tarvix-panel installed"

step=$(date +%s)
mkdir "$r/tmp/run"
panel_session "$r/tmp/run" /tmp/run /usr/bin chroot "$r"
echo "== The installed panel against the installed station, in the root ($(seconds "$step") s)"

in_root dpkg-query -L tarvix-panel >"$r/tmp/files"
if in_root apt-get purge -y -q tarvix-panel >"$r/tmp/purge.log" 2>&1; then
  while read -r path; do
    [ -d "$r$path" ] && continue  # the folders Debian's own packages share
    [ ! -e "$r$path" ] || fault "left behind after apt purge: $path"
  done <"$r/tmp/files"
  if in_root dpkg-query -W -f='${Status}\n' tarvix-panel 2>/dev/null | grep -qv ' not-installed$'; then
    fault "dpkg still records tarvix-panel after apt purge"
  fi
else
  sed 's/^/  apt: /' "$r/tmp/purge.log" >&2
  fault "apt purge tarvix-panel failed"
fi

[ "$faults" -eq 0 ] || exit 1
