#!/usr/bin/env bash
# The real program started on a large collection: how soon after the splash goes the books list
# shows its rows. Lays out a program folder from the build, puts the given database in its data
# folder, starts the program three times (the first run answers its first-run notice unattended,
# as the program's own tests do) and reads the start-up timing the program logs under
# "tevo.shell.start": the splash hidden, and the start module's list painted with its rows.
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
    QT_MESSAGE_PATTERN='%{time process} %{category} %{message}' \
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
  # The whole process group this run started (xvfb-run, its X server and the program).
  kill -- -"$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

best=""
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
  printf 'run %d: splash shown %ss, list painted behind it %ss, splash hidden %ss, list shown %ss: %s s after the splash\n' \
    "$i" "${shown:-?}" "${behind:-never}" "$hidden" "$list" "$after"
  if [ -z "$best" ] || awk -v a="$after" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$after; fi
done
echo "best of 3: the books list shows its rows $best s after the splash goes (times in seconds from the splash appearing)"
