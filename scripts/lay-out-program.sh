#!/usr/bin/env bash
# Lays out (or updates) a program folder from the built one: the executables, the shared
# libraries of the program's layers and the companion files are replaced by the built ones; the data folder is copied only when there is none, so
# the user's collection in it is never overwritten.
# Usage: lay-out-program.sh BUILT_FOLDER PROGRAM_FOLDER
set -euo pipefail
built=$1
folder=$2
[ -x "$built/ColeccionesTevo" ] || { echo "No built program in $built" >&2; exit 1; }
mkdir -p "$folder"
for f in "$built"/ColeccionesTevo "$built"/AdminColeccionesTevo "$built"/ColeccionesTevo_* "$built"/AdminColeccionesTevo_* \
    "$built"/libtevo_*.so "$built"/tevo_paginas_sqlite.so; do
  [ -f "$f" ] || continue
  name=$(basename "$f")
  # Through a temporary name, so a running copy never meets half a file.
  cp -f "$f" "$folder/.$name.new"
  # The keys file is for its owner's eyes only.
  case $name in *_claves.ini) chmod 600 "$folder/.$name.new" ;; esac
  mv -f "$folder/.$name.new" "$folder/$name"
done
if [ ! -e "$folder/Datos" ]; then
  cp -r "$built/Datos" "$folder/.Datos.new"
  mv "$folder/.Datos.new" "$folder/Datos"
fi
