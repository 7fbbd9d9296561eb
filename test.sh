#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite headless.
# A throwaway PostgreSQL 15 cluster on a free loopback port serves the multi-user suites;
# its address reaches them as TEVO_PG_HOST, TEVO_PG_PORT, TEVO_PG_USER.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"

source "$here/scripts/pg-throwaway.sh"
pg_throwaway_start
trap pg_throwaway_stop EXIT

export QT_QPA_PLATFORM=offscreen
cd "$here/build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
