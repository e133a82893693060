#!/usr/bin/env bash
# Configures and builds the project into ./build (override with BUILD_DIR).
# JOBS sets the parallel compiles (default: one per core). Arguments go to cmake --build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" "$@"
