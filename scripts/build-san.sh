#!/usr/bin/env bash
# Configures (once) and builds the checking build into ./build-san: every target with
# AddressSanitizer and UndefinedBehaviorSanitizer, plus the fuzz harnesses of the readers; the
# benchmarks are left to the plain build, where their figures mean something.
# Light optimisation and line tables only: the checks stay exact and the build stays quick.
# TEVO_JOBS limits the parallel jobs (default: every core).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-san"
# The build runs its own tools (the default database, the translation table) under the checks.
source "$here/scripts/sanitizer-env.sh"
# Clang when the machine has it: it builds the sanitized program about twice as fast as g++
# (TEVO_SAN_CXX chooses another compiler).
san_cxx=${TEVO_SAN_CXX:-}
san_cc=${TEVO_SAN_CC:-}
if [ -z "$san_cxx" ] && command -v clang++ >/dev/null; then
  san_cxx=clang++
  san_cc=clang
fi
# A machine that only checks (TEVO_SOLO_COMPROBAR=1, continuous integration) builds without line
# tables: a sixth less compiling, which a two-core machine needs; its reports still name the
# functions. Rerun a failure with ./test.sh for file and line.
# It also compiles the suites' own code with the address checks only (the program's code keeps
# both checkers; tests/CMakeLists.txt says why).
lineas=-g1
solo_direcciones=OFF
if [ "${TEVO_SOLO_COMPROBAR:-0}" = 1 ]; then
  lineas=-g0
  solo_direcciones=ON
fi
if [ ! -f "$build/build.ninja" ]; then
  CXX=${san_cxx:-${CXX:-c++}} CC=${san_cc:-${CC:-cc}} \
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 $lineas -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 $lineas -DNDEBUG" \
    -DTEVO_SANITIZE=ON -DTEVO_BENCHES=OFF -DTEVO_PRUEBAS_SOLO_DIRECCIONES=$solo_direcciones
fi
cmake --build "$build" --parallel "${TEVO_JOBS:-$(nproc)}"
