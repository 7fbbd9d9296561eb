#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite headless; then runs them all a
# second time in the sanitizer build, with the fuzz harnesses of the readers (scripts/test-san.sh).
# TEVO_SANITIZADORES=0 skips that second pass. Arguments go to ctest in both passes.
# A throwaway PostgreSQL 15 cluster on a free loopback port serves the multi-user suites;
# its address reaches them as TEVO_PG_HOST, TEVO_PG_PORT, TEVO_PG_USER.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
inicio=$SECONDS
"$here/scripts/build.sh"
echo "Build: $((SECONDS - inicio)) s"

source "$here/scripts/pg-throwaway.sh"
pg_throwaway_start
trap pg_throwaway_stop EXIT

export QT_QPA_PLATFORM=offscreen
inicio=$SECONDS
resultado=0
(cd "$here/build" && ctest --output-on-failure --parallel "$(nproc)" "$@") || resultado=1
echo "Test suites: $((SECONDS - inicio)) s"

# The multi-user suites once more, against a server that offers TLS.
(
  export TEVO_PG_SSL=1
  pg_throwaway_start
  trap pg_throwaway_stop EXIT
  cd "$here/build" && ctest --output-on-failure -R 'tst_ServidorMultiusuario|tst_PrincipalServidor' "$@"
) || resultado=1

if [ "${TEVO_SANITIZADORES:-1}" != 0 ]; then
  # On a machine that only checks (TEVO_SOLO_COMPROBAR=1, set by .ci/run) the normal build is not
  # needed any more: its disk goes to the checking build.
  if [ "${TEVO_SOLO_COMPROBAR:-0}" = 1 ]; then
    rm -rf "$here/build"
  fi
  "$here/scripts/test-san.sh" "$@" || resultado=1
fi
exit $resultado
