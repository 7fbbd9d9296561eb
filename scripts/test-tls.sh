#!/usr/bin/env bash
# The multi-user suites once more, against a throwaway server that offers TLS (the suites then
# check that their connections are encrypted). Usage: test-tls.sh BUILD_FOLDER [ctest arguments]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
export TEVO_PG_SSL=1
source "$here/scripts/pg-throwaway.sh"
pg_throwaway_start
trap pg_throwaway_stop EXIT
export QT_QPA_PLATFORM=offscreen
cd "$build" && ctest --output-on-failure -R 'tst_ServidorMultiusuario|tst_PrincipalServidor' "$@"
