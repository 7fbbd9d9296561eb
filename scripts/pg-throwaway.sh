# Sourced by test.sh: a PostgreSQL 15 cluster in a temporary folder, on a free loopback port,
# owned by the postgres user, removed again at exit (also after a failure).
# With TEVO_PG_SSL=1 the server also offers TLS, with a self-signed certificate made at start
# (the multi-user suites then check that their connections are encrypted); otherwise it runs as
# it always did. TEVO_PG_OPTS adds server settings ("-c max_connections=600" for the status
# page's benchmark with 500 sessions).
PG_BIN=/usr/lib/postgresql/15/bin

pg_throwaway_start() {
  PG_DIR=$(mktemp -d /tmp/tevo-pg.XXXXXX)
  chmod 755 "$PG_DIR"
  local run_as=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$PG_DIR"
    run_as=(runuser -u postgres --)
  fi
  "${run_as[@]}" "$PG_BIN/initdb" -D "$PG_DIR/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$PG_DIR/initdb.log" 2>&1 \
    || { cat "$PG_DIR/initdb.log" >&2; return 1; }
  # The server administrator's own rules, as on a server prepared for the program: the tests'
  # superuser logs in without a password, every other role with its password. The program's
  # block, written above these, lets nobody in on its own, so a user it does not refuse meets
  # these rules.
  cat >"$PG_DIR/data/pg_hba.conf" <<'REGLAS'
local   all           postgres                 trust
host    all           postgres  127.0.0.1/32   trust
host    all           postgres  ::1/128        trust
local   all           all                      scram-sha-256
host    all           all       127.0.0.1/32   scram-sha-256
host    all           all       ::1/128        scram-sha-256
local   replication   postgres                 trust
host    replication   postgres  127.0.0.1/32   trust
REGLAS
  local ssl_opts=""
  if [ "${TEVO_PG_SSL:-0}" = 1 ]; then
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" \
      -keyout "$PG_DIR/server.key" -out "$PG_DIR/server.crt" >"$PG_DIR/openssl.log" 2>&1 \
      || { cat "$PG_DIR/openssl.log" >&2; return 1; }
    chmod 600 "$PG_DIR/server.key"
    [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$PG_DIR/server.key" "$PG_DIR/server.crt"
    ssl_opts="-c ssl=on -c ssl_cert_file=$PG_DIR/server.crt -c ssl_key_file=$PG_DIR/server.key"
  fi
  # A random port that nothing answers on; another one when the server still cannot bind it.
  local try started=0
  for try in 1 2 3 4 5 6 7 8; do
    TEVO_PG_PORT=$((20000 + RANDOM % 40000))
    if (exec 3<>"/dev/tcp/127.0.0.1/$TEVO_PG_PORT") 2>/dev/null; then continue; fi
    if "${run_as[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 60 \
         -o "-c listen_addresses=127.0.0.1 -c port=$TEVO_PG_PORT -c unix_socket_directories=$PG_DIR -c fsync=off $ssl_opts ${TEVO_PG_OPTS:-}" \
         start >/dev/null; then
      started=1; break
    fi
  done
  [ $started -eq 1 ] || { cat "$PG_DIR/server.log" >&2; return 1; }
  export TEVO_PG_HOST=127.0.0.1 TEVO_PG_PORT TEVO_PG_USER=postgres
  PG_RUN_AS=("${run_as[@]}")
  echo "Test PostgreSQL server on $TEVO_PG_HOST:$TEVO_PG_PORT${ssl_opts:+ (TLS on)}"
}

pg_throwaway_stop() {
  local status=$?
  if [ -n "${PG_DIR:-}" ] && [ -d "$PG_DIR" ]; then
    "${PG_RUN_AS[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$PG_DIR"
  fi
  return $status
}
