#!/usr/bin/env bash
# Runs every fuzz harness of the readers for SECONDS seconds each (default 60) in the checking
# build (build-san, made by scripts/build-san.sh when missing), starting from its seed corpus
# in fuzz/semillas/<reader>/. Names after SECONDS pick harnesses (rtf, lzw, backup, ...).
# FUZZ_SEED fixes the random seed. A failure keeps the input (fallo-*) and the log in
# build-san/fuzz/ and makes the exit code non-zero.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
segundos=${1:-60}
shift || true
source "$here/scripts/sanitizer-env.sh"
if [ ! -d "$here/build-san/fuzz" ]; then
  "$here/scripts/build-san.sh"
fi
cd "$here/build-san/fuzz"
if [ $# -eq 0 ]; then
  set -- $(ls "$here/fuzz/semillas")
fi
export QT_QPA_PLATFORM=offscreen
# One harness per core at a time (TEVO_JOBS, default every core): each fuzzes on one thread, so
# on two cores the whole run takes half as long. Results are reported in the harnesses' order.
trabajos=${TEVO_JOBS:-$(nproc)}
# TEVO_FUZZ_CEDER_A=PID: while that process runs (test-san.sh's TLS pass beside this run), one of
# the cores is left to it.
trabajos_ahora() {
  if [ "$trabajos" -gt 1 ] && [ -n "${TEVO_FUZZ_CEDER_A:-}" ] && kill -0 "$TEVO_FUZZ_CEDER_A" 2>/dev/null; then
    echo $((trabajos - 1))
  else
    echo "$trabajos"
  fi
}
fallos=0
lanzados=()
for nombre in "$@"; do
  programa="./fuzz_$nombre"
  semillas="$here/fuzz/semillas/$nombre"
  if [ ! -x "$programa" ] || [ ! -d "$semillas" ]; then
    echo "fuzz: no harness or seeds for '$nombre'" >&2
    fallos=$((fallos + 1))
    continue
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$(trabajos_ahora)" ]; do wait -n || true; done
  opciones=(-max_total_time="$segundos")
  [ -n "${FUZZ_SEED:-}" ] && opciones+=(-seed="$FUZZ_SEED")
  rm -f "fuzz_$nombre.rc"
  ( "$programa" "${opciones[@]}" "$semillas" > "fuzz_$nombre.log" 2>&1; echo $? > "fuzz_$nombre.rc" ) &
  lanzados+=("$nombre")
done
wait
for nombre in "${lanzados[@]}"; do
  if [ "$(cat "fuzz_$nombre.rc" 2>/dev/null)" = 0 ]; then
    tail -n 1 "fuzz_$nombre.log"
  else
    echo "fuzz: $nombre FAILED (log: build-san/fuzz/fuzz_$nombre.log)" >&2
    grep -v '^ *$' "fuzz_$nombre.log" | grep -A 40 -m 1 -E 'ERROR: |runtime error|check failed|time-out|longer than' >&2 ||
      tail -n 40 "fuzz_$nombre.log" >&2
    fallos=$((fallos + 1))
  fi
done
exit $((fallos > 0))
