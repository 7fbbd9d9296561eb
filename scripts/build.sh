#!/usr/bin/env bash
# Configures (once) and builds everything into ./build with Ninja. TEVO_SUITES=OFF leaves the
# test suites out (the programs, tools and benchmarks only), ON brings them in; unset, a new build
# has them and an existing one keeps what it had.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build"
suites=${TEVO_SUITES:-}
if [ ! -f "$build/build.ninja" ]; then
  suites=${suites:-ON}
  # Line tables only: a crash or a hung test still shows its stack with files and lines, at a
  # tenth of the disk that full debug information takes in some two hundred test programs.
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DTEVO_SUITES="$suites"
elif [ -n "$suites" ] && ! grep -q "^TEVO_SUITES:BOOL=$suites\$" "$build/CMakeCache.txt"; then
  cmake -S "$here" -B "$build" -DTEVO_SUITES="$suites"
fi
cmake --build "$build" --parallel "${TEVO_JOBS:-$(nproc)}"
