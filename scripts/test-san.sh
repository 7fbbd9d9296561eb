#!/usr/bin/env bash
# The sanitizer pass: builds the checking build (build-san: AddressSanitizer and
# UndefinedBehaviorSanitizer, see scripts/build-san.sh), runs every test suite in it (the
# multi-user ones once more against a server that offers TLS, beside each fuzz harness of the
# readers for a few seconds (TEVO_FUZZ_SECONDS, default 5) from its seeds).
# Any sanitizer report fails the test or the fuzz run that made it, and so this script.
# Arguments go to ctest. Uses the PostgreSQL server in TEVO_PG_* when one is given (test.sh
# passes its own), else starts a throwaway one.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/sanitizer-env.sh"

inicio=$SECONDS
"$here/scripts/build-san.sh"
echo "Sanitizer build: $((SECONDS - inicio)) s"

if [ -z "${TEVO_PG_HOST:-}" ]; then
  source "$here/scripts/pg-throwaway.sh"
  pg_throwaway_start
  trap pg_throwaway_stop EXIT
fi

export QT_QPA_PLATFORM=offscreen
inicio=$SECONDS
resultado=0
(cd "$here/build-san" && ctest --output-on-failure --parallel "$(nproc)" "$@") || resultado=1
echo "Sanitizer test suites: $((SECONDS - inicio)) s"

# The multi-user suites against a server that offers TLS run beside the fuzz harnesses: the pass
# runs one suite at a time and keeps about one core busy with it and its server, so the harnesses
# leave it one core while it runs (fuzz.sh, TEVO_FUZZ_CEDER_A) and take every core after. Each
# harness still fuzzes for its seconds on a core of its own. The pass's output follows the
# harnesses'.
inicio=$SECONDS
salida_tls=$(mktemp)
"$here/scripts/test-tls.sh" "$here/build-san" "$@" >"$salida_tls" 2>&1 &
pid_tls=$!
TEVO_FUZZ_CEDER_A=$pid_tls FUZZ_SEED=${FUZZ_SEED:-$RANDOM} "$here/scripts/fuzz.sh" "${TEVO_FUZZ_SECONDS:-5}" ||
  resultado=1
echo "Fuzz harnesses: $((SECONDS - inicio)) s"
wait "$pid_tls" || resultado=1
cat "$salida_tls"
rm -f "$salida_tls"
echo "TLS pass and fuzz harnesses: $((SECONDS - inicio)) s"
exit $resultado
