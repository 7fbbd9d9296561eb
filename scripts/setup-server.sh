#!/usr/bin/env bash
# Prepares a PostgreSQL 15 server for the collection manager's multi-user mode.
#   scripts/setup-server.sh HOST PORT SUPERUSER [PROGRAM_FOLDER]
# The superuser's password, when the server asks for one, comes from PGPASSWORD or ~/.pgpass.
# What it does (tools/PrepararServidor): creates the database "ColeccionesTEVOMU" and its tables,
# the control record, the group roles that carry the table grants, every right taken from
# PUBLIC, SCRAM password storage, and the first administrator "user1" with the keys file's
# password. Each user becomes a login role; the server's access rules (pg_hba.conf) get one
# block per database, kept by the program, that asks every user for the password and binds a
# user to its computer when the administrator says so. The rest of pg_hba.conf is yours: let
# the clients' network in (listen_addresses, and a general rule that is not "trust"), and
# offer TLS (ssl = on) so that the clients' default "prefer" encrypts the connection.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 3 ] || { sed -n 2,3p "$0" >&2; exit 2; }
programa=${4:-$here/build/bin}
herramienta=$here/build/tools/PrepararServidor
[ -x "$herramienta" ] || { echo "Build first (./scripts/build.sh): $herramienta is missing" >&2; exit 1; }
exec "$herramienta" --servidor "$1" --puerto "$2" --superusuario "$3" --programa "$programa"
