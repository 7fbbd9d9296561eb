#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite headless; then runs them all a
# second time in the sanitizer build, with the fuzz harnesses of the readers (scripts/test-san.sh).
# TEVO_SANITIZADORES=0 skips that second pass. Arguments go to ctest in both passes.
# A throwaway PostgreSQL 15 cluster on a free loopback port serves the multi-user suites;
# its address reaches them as TEVO_PG_HOST, TEVO_PG_PORT, TEVO_PG_USER.
#
# On a machine that only checks (TEVO_SOLO_COMPROBAR=1, set by .ci/run) everything is built and
# run once, in the sanitizer build (programs, tools, suites, fuzz harnesses; the benchmarks belong
# to the plain build): two builds of the whole program do not fit a two-core machine's time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
solo_comprobar=${TEVO_SOLO_COMPROBAR:-0}
if [ "$solo_comprobar" = 1 ] && [ "${TEVO_SANITIZADORES:-1}" = 0 ]; then
  echo "TEVO_SOLO_COMPROBAR=1 runs the suites in the sanitizer build; TEVO_SANITIZADORES=0 would run none." >&2
  exit 2
fi

resultado=0
if [ "$solo_comprobar" != 1 ]; then
  inicio=$SECONDS
  TEVO_SUITES=ON "$here/scripts/build.sh"
  echo "Build: $((SECONDS - inicio)) s"
  source "$here/scripts/pg-throwaway.sh"
  pg_throwaway_start
  trap pg_throwaway_stop EXIT
  export QT_QPA_PLATFORM=offscreen
  inicio=$SECONDS
  (cd "$here/build" && ctest --output-on-failure --parallel "$(nproc)" "$@") || resultado=1
  echo "Test suites: $((SECONDS - inicio)) s"
  # The multi-user suites once more, against a server that offers TLS.
  "$here/scripts/test-tls.sh" "$here/build" "$@" || resultado=1
fi

if [ "${TEVO_SANITIZADORES:-1}" != 0 ]; then
  "$here/scripts/test-san.sh" "$@" || resultado=1
fi
exit $resultado
