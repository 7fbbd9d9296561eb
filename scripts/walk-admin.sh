#!/usr/bin/env bash
# Walks the administration program as a newcomer would, on a server made the way the README says,
# and leaves a screenshot of every step to look at. Not a test: the pictures are for a person.
#   scripts/walk-admin.sh [SHOTS_FOLDER]
# Needs root, a build (./scripts/build.sh), and Debian's postgresql-15 (postgresql-common),
# xvfb, openbox, xdotool and imagemagick. It makes its own PostgreSQL 15 cluster "walkadmin"
# (pg_createcluster) on a free port with a random superuser password kept in a private folder,
# prepares it with scripts/setup-server.sh, lays a program folder out in a temporary folder, and
# removes the cluster and the folders again at the end (also after a failure).
# The walk: first start (the first administrator offered, no password shown), connect with the
# setup's password and choose a new one, add "staff1" (create, modify, auxiliary tables) and a
# user bound to a computer, the two refusals (taking the administrator right from yourself,
# deleting the last administrator), the about box, a refused delete through staff1's own
# connection, the status page, deactivate and activate, the session time-out and a blocked
# address saved, a restart, the local server settings on the walk's cluster, a backup, a change,
# the restore, a damaged options file and a damaged backup archive.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "Run as root (it makes a PostgreSQL cluster)" >&2; exit 1; }
for t in pg_createcluster Xvfb openbox xdotool import psql; do
  command -v "$t" >/dev/null || { echo "Missing: $t" >&2; exit 1; }
done
shots=${1:-$here/build/walk-admin}
mkdir -p "$shots"
work=$(mktemp -d /tmp/walk-admin.XXXXXX)
chmod 700 "$work"
cluster=walkadmin
xvfb_pid= openbox_pid=
acabar() {
  local s=$?
  [ -f "$work/admin.pid" ] && kill "$(cat "$work/admin.pid")" 2>/dev/null || true
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  pg_dropcluster --stop 15 "$cluster" 2>/dev/null || true
  rm -rf "$work"
  exit $s
}
trap acabar EXIT

# The server, as a user would make it.
puerto=
for p in $(seq 5540 5599); do
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null && ! pg_lsclusters --no-header | awk '{print $3}' | grep -qx "$p"; then
    puerto=$p; break
  fi
done
[ -n "$puerto" ] || { echo "No free port" >&2; exit 1; }
pg_createcluster 15 "$cluster" -p "$puerto" -- --auth-local=peer --auth-host=scram-sha-256 >/dev/null
pg_ctlcluster 15 "$cluster" start
su_clave=$(openssl rand -hex 16)
printf "ALTER ROLE postgres PASSWORD '%s';\n" "$su_clave" | runuser -u postgres -- psql -q -p "$puerto" -h /var/run/postgresql
printf '127.0.0.1:%s:*:postgres:%s\n' "$puerto" "$su_clave" >"$work/pgpass"
chmod 600 "$work/pgpass"
prog=$work/programa
"$here/scripts/lay-out-program.sh" "$here/build/bin" "$prog"
PGPASSFILE=$work/pgpass "$here/scripts/setup-server.sh" 127.0.0.1 "$puerto" postgres "$prog" >"$work/setup.out"
grep -v "password" "$work/setup.out" || true
clave1=$(grep -o 'password [A-Za-z0-9]* (shown' "$work/setup.out" | awk '{print $2}')
[ -n "$clave1" ] || { echo "The setup printed no first password" >&2; exit 1; }
clave_admin=Walk-$(openssl rand -hex 5)
# User passwords are 8 to 15 characters.
clave_staff=Staff-$(openssl rand -hex 4)

# The display.
export DISPLAY=:$((90 + RANDOM % 9)) XDG_RUNTIME_DIR=$work/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"
Xvfb "$DISPLAY" -screen 0 1600x1000x24 >/dev/null 2>&1 & xvfb_pid=$!
sleep 1
openbox >/dev/null 2>&1 & openbox_pid=$!
sleep 1

n=0
foto() { sleep "${2:-1}"; n=$((n + 1)); import -window root "$shots/$(printf %02d "$n")_$1.png"; echo "$shots/$(printf %02d "$n")_$1.png"; }
k() { xdotool key --clearmodifiers --delay 120 "$@"; sleep 0.7; }
escribir() { xdotool type --delay 40 -- "$1"; sleep 0.4; }
activar() { local w; w=$(xdotool search --onlyvisible --name "$1" | head -1); [ -n "$w" ] && xdotool windowactivate --sync "$w"; sleep 0.5; }
# A point of the main window, from its top left corner.
clic() {
  local w x y
  w=$(xdotool search --onlyvisible --name "Administrator of Tevo Collections" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.7
}
admin() {
  (cd "$prog" && exec ./AdminColeccionesTevo >>"$work/admin.log" 2>&1) & echo $! >"$work/admin.pid"
  sleep 5; activar "Administrator of Tevo"
}
# What the server answers is shown; a refusal is what some steps expect.
psql_staff() { PGPASSWORD=$clave_staff psql -h 127.0.0.1 -p "$puerto" -U staff1 -d ColeccionesTEVOMU -tA "$@" 2>&1 || true; }
psql_su() { PGPASSFILE=$work/pgpass psql -h 127.0.0.1 -p "$puerto" -U postgres -tA "$@" 2>&1 || true; }

# Issue of the users: first start, connection, users, refusals, about box.
admin
foto first_start
k alt+s; k Return; foto first_connection_notice
k Return; foto connection_dialog
escribir "$clave1"; k alt+o; k ctrl+a; escribir "$puerto"; k Return; foto choose_password 3
escribir "$clave_admin"; k Return; escribir "$clave_admin"; k Return; foto password_changed
k Return; foto connected 4
clic 322 77; foto users_page            # "User management"
clic 300 250; k Insert; foto new_user
escribir staff1; k Tab; escribir "$clave_staff"; k alt+n; escribir "Staff member one"; k alt+e; k alt+m; k alt+a
foto staff1_rights; k Return; foto staff1_added 2
k Insert; escribir bound1; k Tab; escribir "Bound-$(openssl rand -hex 4)"; k alt+n; escribir "Bound to one computer"; k alt+e; k alt+y; escribir 192168001020
foto bound_user; k Return; foto bound_added 2
grep -n "staff1\|bound1" "/etc/postgresql/15/$cluster/pg_hba.conf" || true
k ctrl+End; k Return; k alt+d; k Return; foto refused_own_admin_right
k Return; k Escape; k alt+y
k Delete; k Return; foto refused_last_admin
k Return; k Escape
activar "Administrator of Tevo"; k alt+h; k Up; k Return; foto about_box
k Escape
psql_staff -c "INSERT INTO BdLibros (sTitulo) VALUES ('Walk Book One')"
echo "staff1 deleting through its own connection:"; psql_staff -c "DELETE FROM BdLibros"

# Issue of the server pages: status, deactivate, settings, local port, backup and restore.
clic 54 77; foto status_page
PGPASSWORD=$clave_staff psql -h 127.0.0.1 -p "$puerto" -U staff1 -d ColeccionesTEVOMU -c "SELECT pg_sleep(30)" >/dev/null 2>&1 &
sleep 2; clic 179 77; clic 54 77; foto status_lists_staff1 2
clic 485 109; foto deactivate_question; k alt+y; foto deactivated 3
echo "staff1 logging in while deactivated:"; psql_staff -c "SELECT 1"
clic 310 109; foto activated 3
echo "staff1 logging in again:"; psql_staff -c "SELECT 1"
clic 179 77; clic 82 109; k alt+m; k ctrl+a; escribir 300; k alt+p; escribir 10.1.2.3; foto settings_edited
clic 200 109; foto settings_saved 3
psql_su -c "SELECT setting FROM pg_settings WHERE name = 'idle_session_timeout'"
grep -n "10.1.2.3" "/etc/postgresql/15/$cluster/pg_hba.conf" || true
k alt+s; k Return; k Return; foto exit_question      # Disconnect, then Exit asks
k Return; sleep 2
admin; foto restarted
k F1; foto f1_help; k Return
# The other clusters of this computer are not the walk's to change: their settings are kept
# aside and put back should the window have written to one of them.
otros=$(pg_lsclusters --no-header | awk -v c="$cluster" '$1 == 15 && $2 != c {print $2}')
for o in $otros; do cp -p "/etc/postgresql/15/$o/postgresql.conf" "$work/$o.conf"; done
k alt+t; k Return; foto local_server_settings 2
k alt+p; k ctrl+a; escribir $((puerto + 100)); k Return; foto local_port_warning; k Return; foto local_port_changed
grep -n "^port" "/etc/postgresql/15/$cluster/postgresql.conf" || true
for o in $otros; do
  if ! cmp -s "$work/$o.conf" "/etc/postgresql/15/$o/postgresql.conf"; then
    echo "FAULT: the local server settings wrote to cluster $o; put back" >&2
    cat "$work/$o.conf" >"/etc/postgresql/15/$o/postgresql.conf"
    rm -f "/etc/postgresql/15/$o/postgresql.conf.bak"
  fi
done
sed -i "s/^port = $((puerto + 100))/port = $puerto/" "/etc/postgresql/15/$cluster/postgresql.conf"
k alt+s; k Return; escribir "$clave_admin"; k alt+f; k alt+o; k ctrl+a; escribir "$puerto"; k Return; foto connected_again 4
k alt+t; k Down; k Down; k Return; foto backup_dialog 2
k Return; foto backup_done 6; k Return
psql_staff -c "UPDATE BdLibros SET sTitulo = 'Changed after backup'"
activar "Administrator of Tevo"; k alt+t; k Up; k Return; foto restore_question 2
k alt+y; foto restore_dialog 2; k Return; k alt+y; foto restored 10; k Return; foto after_restore 3
echo "The book after the restore:"; psql_staff -c "SELECT sTitulo FROM BdLibros"

# Damaged files: a backup archive and the options file.
archivo=$(ls "$prog"/Backup*.bck 2>/dev/null | head -1)
[ -n "$archivo" ] && head -c 300 "$archivo" >"$prog/Damaged.bck"
k alt+t; k Up; k Return; k alt+y; sleep 1; k alt+b; foto restore_pick_damaged 2; k Escape
k Escape; k alt+s; k Down; k Return; k alt+y; k Return; sleep 2
head -c 100 /dev/urandom >"$prog/Admincoleccionestevo.opc"
admin; foto damaged_options 2
k Return; foto after_damaged_options
echo "Screenshots in $shots"
