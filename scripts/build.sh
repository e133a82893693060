#!/usr/bin/env bash
# Configures and builds the project into ./build (override with BUILD_DIR).
# JOBS sets the parallel compiles (default: one per core). Arguments go to cmake --build.
# BUILD_TYPE sets the build type (default RelWithDebInfo); CXX_CONFIG_FLAGS, when set,
# replaces that type's own compiler flags (CI leaves out the debug information, which
# costs a quarter of the compile time and is read by nobody there).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
type=${BUILD_TYPE:-RelWithDebInfo}
config_flags=()
if [ -n "${CXX_CONFIG_FLAGS:-}" ]; then
  config_flags=("-DCMAKE_CXX_FLAGS_${type^^}=${CXX_CONFIG_FLAGS}")
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="$type" "${config_flags[@]}" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" "$@"
