#!/usr/bin/env bash
# The real program started on a large collection: how soon after the splash goes the books list
# shows its rows. Lays out a program folder from the build, puts the given database in its data
# folder, starts the program three times (the first run answers its first-run notice unattended,
# as the program's own tests do) and reads the start-up timing the program logs under
# "tevo.shell.start": the splash hidden, and the start module's list painted with its rows; and
# the program's memory once the list is shown: its peak resident memory (VmHWM) and its resident
# anonymous memory (RssAnon, what is neither a mapped file nor shared).
# Prints each run and the best of three.
# Usage: bench/arranque_libros.sh DATABASE [BUILT_FOLDER] [PLATFORM]
#   DATABASE      a Colecciones.db to start on (copied, never changed), e.g. one with 1,000,000 books
#   BUILT_FOLDER  the built program folder (default build/bin)
#   PLATFORM      xvfb (default: a real X server, as a user has) or offscreen
set -euo pipefail
bd=${1:?Usage: $0 DATABASE [BUILT_FOLDER] [PLATFORM]}
built=${2:-build/bin}
plataforma=${3:-xvfb}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/scripts/lay-out-program.sh" "$built" "$work/prog" >/dev/null
cp "$bd" "$work/prog/Datos/Colecciones.db"
chmod u+w "$work/prog/Datos/Colecciones.db"
mkdir -m 700 "$work/run"

run_once() {
  local log=$1
  local cmd=("$work/prog/ColeccionesTevo")
  if [ "$plataforma" = xvfb ]; then
    cmd=(xvfb-run -a -s '-screen 0 1600x1000x24' "${cmd[@]}")
    export QT_QPA_PLATFORM=xcb
  else
    export QT_QPA_PLATFORM=offscreen
  fi
  XDG_RUNTIME_DIR="$work/run" TEVO_AVISOS_DESATENDIDOS=1 \
    QT_LOGGING_RULES="tevo.shell.start.info=true;tevo.shell.main.info=true" \
    QT_MESSAGE_PATTERN='%{time process} %{time boot} %{category} %{message}' \
    setsid "${cmd[@]}" >"$log" 2>&1 &
  local pid=$!
  # Until the list has shown its rows after the splash (or a minute has gone).
  for _ in $(seq 300); do
    grep -q "list shown with" "$log" && break
    # Offscreen windows are never uncovered: the program being ready is the end there.
    [ "$plataforma" = offscreen ] && grep -q "Program ready" "$log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.5
  # The program's memory (under xvfb-run it is a grandchild of the group's leader).
  local prog
  prog=$(pgrep -f -x "$work/prog/ColeccionesTevo" | head -1 || true)
  if [ -n "$prog" ] && [ -r "/proc/$prog/status" ]; then
    awk '/^(VmHWM|RssAnon):/ {printf "%s %s\n", $1, $2}' "/proc/$prog/status" >"$log.mem" || true
    # When the process was made, in seconds since boot (the log's "time boot" clock): the log's
    # own "time process" starts at the program's first message, after its libraries are loaded.
    awk -v hz="$(getconf CLK_TCK)" '{ sub(/.*\) /, ""); printf "Start %.3f\n", $20 / hz }' "/proc/$prog/stat" >>"$log.mem" || true
  fi
  # The whole process group this run started (xvfb-run, its X server and the program).
  kill -- -"$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

best=""
best_launch=""
best_painted=""
best_hwm=""
best_anon=""
for i in 1 2 3; do
  log="$work/run$i.log"
  run_once "$log"
  shown=$(awk '/Splash shown/ {print $1; exit}' "$log")
  hidden=$(awk '/Splash hidden/ {print $1; exit}' "$log")
  behind=$(awk '/painted behind the splash/ {print $1; exit}' "$log")
  list=$(awk '/list shown with/ {print $1; exit}' "$log")
  # Offscreen, rows painted behind the splash are what the window holds once it has gone.
  if [ -z "$list" ] && [ "$plataforma" = offscreen ] && [ -n "$behind" ]; then list=$hidden; fi
  if [ -z "$hidden" ] || [ -z "$list" ]; then
    echo "run $i: no timing in the program's log:" >&2
    cat "$log" >&2
    exit 1
  fi
  after=$(awk -v a="$hidden" -v b="$list" 'BEGIN { d = b - a; if (d < 0) d = 0; printf "%.3f", d }')
  started=$(awk '/^Start/ {print $2}' "$log.mem" 2>/dev/null || true)
  list_boot=$(awk '/list shown with/ {print $2; exit}' "$log")
  if [ -z "$list_boot" ] && [ "$plataforma" = offscreen ]; then list_boot=$(awk '/Splash hidden/ {print $2; exit}' "$log"); fi
  # The rows first painted: behind the splash (which keeps its few seconds whatever the start
  # does), or when shown.
  painted_boot=$(awk '/painted behind the splash/ {print $2; exit}' "$log")
  painted_boot=${painted_boot:-$list_boot}
  launch=""
  painted=""
  if [ -n "$started" ] && [ -n "$list_boot" ]; then
    launch=$(awk -v a="$started" -v b="$list_boot" 'BEGIN { printf "%.3f", b - a }')
    painted=$(awk -v a="$started" -v b="$painted_boot" 'BEGIN { printf "%.3f", b - a }')
  fi
  hwm=$(awk '/^VmHWM:/ {printf "%.0f", $2 / 1024}' "$log.mem" 2>/dev/null || true)
  anon=$(awk '/^RssAnon:/ {printf "%.0f", $2 / 1024}' "$log.mem" 2>/dev/null || true)
  printf 'run %d: splash shown %ss, list painted behind it %ss, splash hidden %ss, list shown %ss: %s s after the splash; from the process made to the rows painted %s s, to the list shown %s s; peak resident %s MiB, anonymous %s MiB\n' \
    "$i" "${shown:-?}" "${behind:-never}" "$hidden" "$list" "$after" "${painted:-?}" "${launch:-?}" "${hwm:-?}" "${anon:-?}"
  if [ -z "$best" ] || awk -v a="$after" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$after; fi
  if [ -n "$launch" ] && { [ -z "$best_launch" ] || awk -v a="$launch" -v b="$best_launch" 'BEGIN { exit !(a < b) }'; }; then
    best_launch=$launch
  fi
  if [ -n "$painted" ] && { [ -z "$best_painted" ] || awk -v a="$painted" -v b="$best_painted" 'BEGIN { exit !(a < b) }'; }; then
    best_painted=$painted
  fi
  if [ -n "$hwm" ] && { [ -z "$best_hwm" ] || [ "$hwm" -lt "$best_hwm" ]; }; then best_hwm=$hwm; fi
  if [ -n "$anon" ] && { [ -z "$best_anon" ] || [ "$anon" -lt "$best_anon" ]; }; then best_anon=$anon; fi
done
echo "best of 3: the books list shows its rows $best s after the splash goes (times in seconds from the splash appearing)"
echo "best of 3: from the process made to the rows painted $best_painted s, to the list shown $best_launch s; peak resident memory $best_hwm MiB, resident anonymous memory $best_anon MiB"
