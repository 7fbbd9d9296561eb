#!/usr/bin/env bash
# Configures (once) and builds everything into ./build with Ninja.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build"
if [ ! -f "$build/build.ninja" ]; then
  # Line tables only: a crash or a hung test still shows its stack with files and lines, at a
  # tenth of the disk that full debug information takes in some two hundred test programs.
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
fi
cmake --build "$build" --parallel "$(nproc)"
