#!/usr/bin/env bash
# Installs the Debian packages the panel, the simulated station and the tests need,
# when any of them is missing. Runs apt-get as root, or through sudo.
#
#   scripts/deps.sh          what building and testing need
#   scripts/deps.sh --fuzz   and clang with libFuzzer, for scripts/fuzz
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libjpeg62-turbo-dev libx11-dev
  libgtest-dev libgmock-dev
  xvfb xauth fonts-dejavu-core fonts-dejavu-extra
  locales librsvg2-bin
)
for arg in "$@"; do
  case "$arg" in
    # clang, libFuzzer and the sanitizer run-times (libclang-rt-dev), and
    # llvm-symbolizer for the stacks in a fuzzer's report (llvm).
    --fuzz) packages+=(clang libclang-rt-dev llvm) ;;
    *) echo "scripts/deps.sh: unknown argument $arg" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
