#!/usr/bin/env bash
# Installs what is missing, builds, and starts the collection manager on its program folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
program="$here/build/bin/ColeccionesTevo"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "There is no display to show the program on." >&2
  echo "Run it on a virtual display instead:  xvfb-run -a -s '-screen 0 1600x1000x24' ./run.sh" >&2
  exit 1
fi
exec "$program" "$@"
