#!/usr/bin/env bash
# The program folder that ./run.sh uses survives a rebuild and a clean of the build folder:
# executables are updated, the user's data is never overwritten or removed.
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
built="$work/build/bin"
folder="$work/program"
mkdir -p "$built/Datos"
printf 'exe 1' > "$built/ColeccionesTevo"; chmod +x "$built/ColeccionesTevo"
printf 'table 1' > "$built/ColeccionesTevo_eng.dat"
printf 'lib 1' > "$built/libtevo_data.so"
printf 'keys 1' > "$built/ColeccionesTevo_claves.ini"; chmod 644 "$built/ColeccionesTevo_claves.ini"
printf 'sample' > "$built/Datos/Colecciones.db"

"$script" "$built" "$folder"
[ "$(cat "$folder/Datos/Colecciones.db")" = sample ] || { echo "first lay-out lacks the sample data"; exit 1; }
[ "$(stat -c %a "$folder/ColeccionesTevo_claves.ini")" = 600 ] || { echo "the keys file is readable by others"; exit 1; }
printf 'my collection' > "$folder/Datos/Colecciones.db"

# A rebuild: new executables and sample data.
printf 'exe 2' > "$built/ColeccionesTevo"
printf 'table 2' > "$built/ColeccionesTevo_eng.dat"
printf 'lib 2' > "$built/libtevo_data.so"
printf 'new sample' > "$built/Datos/Colecciones.db"
"$script" "$built" "$folder"
[ "$(cat "$folder/ColeccionesTevo")" = "exe 2" ] || { echo "executable not updated"; exit 1; }
[ "$(cat "$folder/ColeccionesTevo_eng.dat")" = "table 2" ] || { echo "companion file not updated"; exit 1; }
[ "$(cat "$folder/libtevo_data.so")" = "lib 2" ] || { echo "library not updated"; exit 1; }
[ "$(cat "$folder/Datos/Colecciones.db")" = "my collection" ] || { echo "the collection was overwritten"; exit 1; }

# A clean of the build folder.
rm -rf "$work/build"
[ "$(cat "$folder/Datos/Colecciones.db")" = "my collection" ] || { echo "the collection went with the build"; exit 1; }
# And ./run.sh keeps its program folder outside build/.
root=$(cd "$(dirname "$script")/.." && pwd)
grep -q 'lay-out-program.sh" "$built" "$folder"' "$root/run.sh" || { echo "run.sh does not lay out its own folder"; exit 1; }
if grep -q 'exec "$here/build' "$root/run.sh"; then echo "run.sh runs the program inside build/"; exit 1; fi
echo ok
