# Sourced by the scripts that build or run the checking build (build-san): how the sanitizers
# behave. Any report ends the program with a failing exit code, so a test, a fuzz run or a
# build-time tool that reaches one fails. Leaks are checked; the suppressions file lists only
# what the system libraries below us keep for the life of the process.
here_san=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:exitcode=23:check_initialization_order=1"
# A machine that only checks (TEVO_SOLO_COMPROBAR=1) keeps 16 MB of freed memory poisoned instead
# of 256: each suite then spends about a third less processor time (page faults on the kept memory
# were most of its system time), and a use after free is still caught within the last 16 MB freed.
if [ "${TEVO_SOLO_COMPROBAR:-0}" = 1 ]; then
  ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=16"
fi
export LSAN_OPTIONS="suppressions=$here_san/lsan.supp:print_suppressions=0:exitcode=23"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=23"
