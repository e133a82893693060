#!/usr/bin/env bash
# Makes, once, the base of the throw-away Debian systems that check-deb.sh installs the
# package into with apt: a minimal Debian (debootstrap's minbase variant) of this
# machine's release and architecture, from the Debian mirror this machine's apt uses,
# with the same Debian sources (the release, its updates and its security archive) and
# apt's proxy, if it has one. Nothing is installed into it beyond minbase: what the
# package needs comes with the package, as on an operator's machine.
#
#   debian-root.sh
#
# The base goes to a cache outside the clone, ${TARVIX_DEBIAN_ROOT_CACHE} (default
# ~/.cache/tarvix-debian-root), as root/ beside a stamp of what it was made from
# (release, architecture, variant, sources). A base whose stamp says anything else is
# made anew; one that is complete is used as it is. The last line printed is always
#
#   DEBIAN_ROOT=<cache>/root
#
# Nothing changes the base after it is made: each check copies it and works on the
# copy. Making it takes about half a minute; debootstrap (Debian's package) must be
# installed (scripts/package-deb installs it).
set -euo pipefail
cache=${TARVIX_DEBIAN_ROOT_CACHE:-$HOME/.cache/tarvix-debian-root}
base=$cache/root

# shellcheck source=/dev/null
. /etc/os-release
suite=${VERSION_CODENAME:?this machine names no Debian release in /etc/os-release}
arch=$(dpkg --print-architecture)
variant=minbase
# This machine's Debian archives for its release, as apt reads them (one-line and
# deb822 sources alike): "SITE SUITE" for the main component of each.
sources=$(apt-get indextargets --format '$(SITE) $(RELEASE) $(COMPONENT) $(IDENTIFIER)' |
  awk -v s="$suite" '$3 == "main" && $4 == "Packages" && ($2 == s || $2 == s "-updates" || $2 == s "-security") { print $1, $2 }' |
  sort -u)
mirror=$(awk -v s="$suite" '$2 == s { print $1; exit }' <<<"$sources")
mirror=${TARVIX_DEBIAN_MIRROR:-${mirror:-http://deb.debian.org/debian}}
[ -n "$sources" ] || sources="$mirror $suite"
# apt's proxy settings, for the root's apt and for debootstrap's downloads.
proxy_conf=$(apt-config dump | grep -iE '^Acquire::(https?|ftp)::Proxy ' || true)
http_proxy_value=$(sed -n 's/^Acquire::http::Proxy "\(.*\)";$/\1/ip' <<<"$proxy_conf" | head -n 1)
# (As a command's output: no trailing line break, as $(cat stamp) reads it back.)
stamp=$(printf '%s\n' "$suite $arch $variant" "$sources" "$proxy_conf")

mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
if [ -d "$base" ] && [ -f "$cache/stamp" ] && [ "$(cat "$cache/stamp")" = "$stamp" ]; then
  echo "DEBIAN_ROOT=$base"
  exit 0
fi

started=$(date +%s)
echo "== A minimal Debian $suite ($arch) for the package's install checks, from $mirror"
rm -rf --one-file-system "$base" "$cache/root.new" "$cache/stamp"
include=()
[[ "$sources" == *https:* ]] && include=(--include=ca-certificates)
if ! http_proxy=${http_proxy:-$http_proxy_value} \
     debootstrap --variant="$variant" --arch="$arch" "${include[@]}" \
       "$suite" "$cache/root.new" "$mirror" >"$cache/debootstrap.log" 2>&1; then
  tail -n 30 "$cache/debootstrap.log" >&2
  echo "debootstrap failed (the whole log: $cache/debootstrap.log)" >&2
  exit 1
fi
awk '{ print "deb", $1, $2, "main" }' <<<"$sources" >"$cache/root.new/etc/apt/sources.list"
[ -z "$proxy_conf" ] || printf '%s\n' "$proxy_conf" >"$cache/root.new/etc/apt/apt.conf.d/01proxy"
# The downloaded archives are not kept: each copy starts as small as the base.
rm -f "$cache/root.new/var/cache/apt/archives/"*.deb
mv "$cache/root.new" "$base"
printf '%s' "$stamp" >"$cache/stamp"
echo "== Made in $(( $(date +%s) - started )) s"
echo "DEBIAN_ROOT=$base"
