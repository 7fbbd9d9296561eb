#!/usr/bin/env bash
# Prepares a PostgreSQL 15 server for the collection manager's multi-user mode.
#   scripts/setup-server.sh HOST PORT SUPERUSER [PROGRAM_FOLDER] [--tls si|no] [--password-inicial]
# The superuser's password, when the server asks for one, comes from PGPASSWORD or ~/.pgpass.
# What it does (tools/PrepararServidor): creates the database "ColeccionesTEVOMU" and its tables,
# the control record, the fixed lists, the rights profiles, the group roles that carry the table
# grants, every right taken from PUBLIC, SCRAM password storage, an index of the users in the
# order the administration program lists them, and the first administrator "user1" (user1_2...
# when user1 is already another database's) with a random password that it prints once (with
# --password-inicial it reads one from standard input instead). That password is provisional: user1 logs in with it only from the server's own
# computer, and the program makes it choose its own password at its first connection.
# Run again on a server it prepared, it upgrades that server to this program's structure (the
# administration program cannot: the tables belong to the superuser), keeping the users, their
# rights and the data.
# The administration program (AdminColeccionesTevo) never logs in as a superuser: its
# administrators (members of tevo_admin) make and change users through a few functions this
# script installs, which check every name, group and password verifier they are given.
# Its restores load a backup into a new database, a copy of the collection database that a
# routine of the superuser's in the maintenance database "postgres" (schema tevo_sistema) makes,
# owns, swaps in and drops; the routine reaches the server through dblink (installed there), as
# the superuser that ran this script or else the server's first superuser, over the local socket
# without a password (peer). The administrators must be able to connect to "postgres" (its
# default CONNECT right and a general access rule). No role the administrators can act as may
# make a database, and run again, this script drops whatever someone else put in the program's
# schemas and prints what it put right.
# Each user becomes a login role; the server's access rules (pg_hba.conf) get one block per
# database, kept by the program where it first put it (the top of the file), that names the
# program's users only (never "all": the superuser and every other role meet your rules alone).
# It refuses what the program refuses (blocked addresses, a deactivated database, a user bound
# to one computer anywhere else, clear connections when users must use TLS) and lets in only a
# bound user from its computer, the authorised addresses and a provisional password from this
# computer. --tls si requires TLS of every user (the server must offer it: ssl = on), --tls no
# lets them connect without; by default TLS is required exactly when the server offers it, and the
# setup records it (TlsObligatorio) in the program folder's ColeccionesTevo_fabricante.ini, so
# that its programs never ask for less than TLS. The rest of pg_hba.conf is yours: let the
# clients' network in (listen_addresses, and a rule below the block that asks the users for
# their password: scram-sha-256, never "trust").
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 3 ] || { sed -n 2,3p "$0" >&2; exit 2; }
servidor=$1 puerto=$2 superusuario=$3
shift 3
programa=$here/build/bin
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then programa=$1; shift; fi
herramienta=$here/build/tools/PrepararServidor
[ -x "$herramienta" ] || { echo "Build first (./scripts/build.sh): $herramienta is missing" >&2; exit 1; }
exec "$herramienta" --servidor "$servidor" --puerto "$puerto" --superusuario "$superusuario" --programa "$programa" "$@"
