# Sourced by the scripts that run the suites. The suites keep their databases and program folders
# in temporary folders, and a SQLite database flushes each commit to the disk: a suite that writes
# a few hundred rows one by one waits seconds for the disk, many times more on a machine whose
# disk others are busy with, and those waits are most of what some suites take. On a memory file
# system the flushes cost nothing, and what the suites check is the same.
#
# con_tmp_en_memoria COMMAND...: runs COMMAND with TMPDIR in a folder of its own under /dev/shm
# when that is a writable memory file system with room to spare (at least 2 GiB free), and
# removes the folder afterwards; otherwise runs COMMAND as it is. TEVO_TMP_EN_DISCO=1 keeps the
# temporary folders where they are.
con_tmp_en_memoria() {
  local base=/dev/shm carpeta estado=0 libre
  if [ "${TEVO_TMP_EN_DISCO:-0}" != 1 ] && [ -d "$base" ] && [ -w "$base" ] &&
     [ "$(stat -f -c %T "$base" 2>/dev/null)" = tmpfs ]; then
    libre=$(df -Pk "$base" | awk 'NR == 2 { print $4 }')
    if [ "${libre:-0}" -ge 2097152 ] && carpeta=$(mktemp -d "$base/tevo-suites.XXXXXX"); then
      TMPDIR=$carpeta "$@" || estado=$?
      rm -rf "$carpeta"
      return $estado
    fi
  fi
  "$@"
}
