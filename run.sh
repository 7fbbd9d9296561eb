#!/usr/bin/env bash
# Installs what is missing, builds, and starts the collection manager on its program folder.
# The program folder lives outside build/ (your collection is in its Datos folder), so a
# rebuild or a clean of build/ never touches it; each run updates its executables and
# companion files, and lays out the sample data only when there is no data folder yet.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
# The program alone: a first build leaves the test suites to ./test.sh.
[ -f "$here/build/build.ninja" ] || export TEVO_SUITES=OFF
"$here/scripts/build.sh"
built="$here/build/bin"
folder="${TEVO_PROGRAM_FOLDER:-${XDG_DATA_HOME:-$HOME/.local/share}/TevoSoft/ColeccionesTevo}"
"$here/scripts/lay-out-program.sh" "$built" "$folder"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "There is no display to show the program on." >&2
  echo "Run it on a virtual display instead:  xvfb-run -a -s '-screen 0 1600x1000x24' ./run.sh" >&2
  exit 1
fi
exec "$folder/ColeccionesTevo" "$@"
