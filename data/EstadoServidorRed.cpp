// The multi-user server's state and the changes made from the administration program's status
// and configuration pages.
#include "data/EstadoServidorRed.h"

#include "data/GestionUsuariosRed.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/TransaccionBd.h"

#include <QLoggingCategory>

// Installs and calls the PostgreSQL functions through which administrators watch and steer the
// collection's server. The SQL text holds the rules: the functions that change or reveal something
// first call tevo_comprobar_administrador and run with their owner's rights, so administrators
// need no rights on the tables and catalogs behind them. Instalar_Funciones_Estado_Servidor has to
// run before the calls below can work. State is kept in the server, not here: the inactive mark is
// a setting of the database, and the address lists are rows of tevo_privado.direcciones_servidor.
// Reopening a closed database is the exception, as it goes through another database and another
// schema.
Q_LOGGING_CATEGORY(lcEstadoServidor, "tevo.data.serverstate", QtWarningMsg)


namespace {

// %1 the schema of the program's tables (quoted).
const char* const kFunciones = R"SQL(
CREATE TABLE IF NOT EXISTS tevo_privado.direcciones_servidor (
  bloqueada boolean NOT NULL,
  direccion inet NOT NULL CHECK (family(direccion) = 4 AND masklen(direccion) = 32),
  PRIMARY KEY (bloqueada, direccion)
)$f$;

CREATE OR REPLACE FUNCTION %1.tevo_servidor_activo() RETURNS boolean
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $f$
  SELECT d.datallowconn AND d.datconnlimit <> 0
     AND NOT EXISTS (SELECT 1 FROM pg_db_role_setting s, unnest(s.setconfig) c
                     WHERE s.setrole = 0 AND s.setdatabase = d.oid AND c LIKE 'tevo.inactivo=%')
    FROM pg_database d WHERE d.datname = current_database()
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_sesiones_servidor()
RETURNS TABLE (pid integer, usuario text, direccion text, inicio timestamptz, cambio timestamptz, tls boolean,
               total integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM %1.tevo_comprobar_administrador();
  -- the sessions of the collection database only, and of those what the page shows (never the
  -- statements); of the rest of the server only how many there are
  RETURN QUERY
    SELECT a.pid, a.usename::text, host(a.client_addr), a.backend_start, a.state_change, coalesce(s.ssl, false),
           (SELECT count(*)::integer FROM pg_stat_activity t WHERE t.backend_type = 'client backend')
      FROM pg_stat_activity a LEFT JOIN pg_stat_ssl s ON s.pid = a.pid
     WHERE a.backend_type = 'client backend' AND a.datname = current_database();
END
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_terminar_sesion(p_pid integer) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM %1.tevo_comprobar_administrador();
  IF p_pid = pg_backend_pid() THEN
    RAISE EXCEPTION 'The session of this program cannot be ended from here: disconnect instead.'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = p_pid AND a.datname = current_database()
                 AND %1.tevo_rol_del_programa(a.usename::text)) THEN
    RAISE EXCEPTION 'The session % is not a session of a user of the program.', p_pid
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  RETURN pg_terminate_backend(p_pid);
END
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_activar_servidor(p_activo boolean) RETURNS text[]
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  r text[];
BEGIN
  PERFORM %1.tevo_comprobar_administrador();
  IF p_activo IS NULL THEN
    RAISE EXCEPTION 'Activate or deactivate?' USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF p_activo THEN
    EXECUTE format('ALTER DATABASE %I RESET tevo.inactivo', current_database());
    -- a structure upgrade that was cut short leaves the database closed by its limit
    IF (SELECT datconnlimit FROM pg_database WHERE datname = current_database()) = 0 THEN
      EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT -1', current_database());
      EXECUTE format('ALTER DATABASE %I RESET tevo.cierre', current_database());
    END IF;
    r := %1.tevo_escribir_reglas();
  ELSE
    EXECUTE format('ALTER DATABASE %I SET tevo.inactivo = %L', current_database(), session_user);
    r := %1.tevo_escribir_reglas();
    PERFORM pg_terminate_backend(a.pid) FROM pg_stat_activity a
      WHERE a.datname = current_database() AND a.pid <> pg_backend_pid()
        AND %1.tevo_rol_del_programa(a.usename::text) AND NOT pg_has_role(a.usename, 'tevo_admin', 'MEMBER');
  END IF;
  RETURN r;
END
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_recargar_configuracion() RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM %1.tevo_comprobar_administrador();
  -- never while a writer of the access rules is halfway through the file
  LOCK TABLE pg_catalog.pg_db_role_setting IN SHARE UPDATE EXCLUSIVE MODE;
  RETURN pg_reload_conf();
END
$f$;

-- The settings of the configuration page, for the collection database only (its sessions
-- take them when they begin): the server's own settings, and those of its other databases, are
-- its administrator's. Each within bounds: a time-out of less than a minute would end sessions
-- that are only waiting for the user.
CREATE OR REPLACE FUNCTION %1.tevo_fijar_parametro(p_nombre text, p_valor text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  v bigint;
  minimo bigint;
  maximo bigint;
  t text;
  lista text[] := '{}';
BEGIN
  PERFORM %1.tevo_comprobar_administrador();
  IF p_nombre IN ('idle_session_timeout', 'tcp_keepalives_idle', 'tcp_keepalives_interval', 'tcp_keepalives_count') THEN
    IF p_valor IS NULL OR p_valor !~ '^[0-9]{1,10}$' THEN
      RAISE EXCEPTION 'Not a value of %: %', p_nombre, p_valor USING ERRCODE = 'invalid_parameter_value';
    END IF;
    v := p_valor::bigint;
    SELECT s.min_val::bigint, s.max_val::bigint INTO minimo, maximo FROM pg_settings s WHERE s.name = p_nombre;
    -- the system's own limits of the keep-alive settings (seconds, probes)
    IF p_nombre IN ('tcp_keepalives_idle', 'tcp_keepalives_interval') THEN
      maximo := least(maximo, 32767);
    ELSIF p_nombre = 'tcp_keepalives_count' THEN
      maximo := least(maximo, 127);
    END IF;
    IF v < minimo OR v > maximo OR (p_nombre = 'idle_session_timeout' AND v <> 0 AND v < 60000) THEN
      RAISE EXCEPTION 'The value % is out of the range of %.', p_valor, p_nombre USING ERRCODE = 'invalid_parameter_value';
    END IF;
    EXECUTE format('ALTER DATABASE %I SET %I = %s', current_database(), p_nombre, v);
  ELSIF p_nombre = 'temp_tablespaces' THEN
    FOREACH t IN ARRAY string_to_array(coalesce(p_valor, ''), ',') LOOP
      t := btrim(t);
      CONTINUE WHEN t = '';
      IF NOT EXISTS (SELECT 1 FROM pg_tablespace WHERE spcname = t AND spcname <> 'pg_global') THEN
        RAISE EXCEPTION 'The server has no tablespace called "%".', t USING ERRCODE = 'invalid_parameter_value';
      END IF;
      lista := lista || quote_ident(t);
    END LOOP;
    IF cardinality(lista) = 0 THEN
      EXECUTE format('ALTER DATABASE %I RESET temp_tablespaces', current_database());
    ELSE
      EXECUTE format('ALTER DATABASE %I SET temp_tablespaces = %s', current_database(), array_to_string(lista, ', '));
    END IF;
  ELSE
    RAISE EXCEPTION 'The setting % is not the program''s to change.', p_nombre USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$f$;

-- A table's maintenance for the administrators, who own none of the program's tables (REINDEX
-- and VACUUM are the owner's): its indexes built again, or its statistics read anew. VACUUM
-- cannot run inside a routine; the server's own vacuum gives deleted rows' space back.
CREATE OR REPLACE FUNCTION %1.tevo_mantener_tabla(p_tabla text, p_reparar boolean) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  t regclass := to_regclass('%1.' || quote_ident(lower(p_tabla)));
BEGIN
  PERFORM %1.tevo_comprobar_administrador();
  IF t IS NULL OR p_reparar IS NULL OR NOT EXISTS (SELECT 1 FROM pg_class c WHERE c.oid = t AND c.relkind = 'r'
                                                     AND c.relowner = (SELECT oid FROM pg_roles WHERE rolname = current_user)) THEN
    RAISE EXCEPTION 'The table "%" is not one of the program''s.', p_tabla USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF p_reparar THEN
    EXECUTE format('REINDEX TABLE %s', t);
  ELSE
    EXECUTE format('ANALYZE %s', t);
  END IF;
END
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_leer_direcciones() RETURNS TABLE (bloqueada boolean, direccion text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM %1.tevo_comprobar_administrador();
  RETURN QUERY SELECT d.bloqueada, host(d.direccion) FROM tevo_privado.direcciones_servidor d
    ORDER BY d.bloqueada, d.direccion;
END
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_guardar_direcciones(p_autorizadas text[], p_bloqueadas text[]) RETURNS text[]
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  d text;
  p text[];
  b boolean;
BEGIN
  PERFORM %1.tevo_comprobar_administrador();
  DELETE FROM tevo_privado.direcciones_servidor;
  FOREACH b IN ARRAY ARRAY[false, true] LOOP
    FOREACH d IN ARRAY coalesce(CASE WHEN b THEN p_bloqueadas ELSE p_autorizadas END, '{}') LOOP
      IF d !~ '^[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}$' THEN
        RAISE EXCEPTION 'This IP address is not correct: %', d USING ERRCODE = 'invalid_parameter_value';
      END IF;
      p := string_to_array(d, '.');
      IF greatest(p[1]::int, p[2]::int, p[3]::int, p[4]::int) > 255 THEN
        RAISE EXCEPTION 'This IP address is not correct: %', d USING ERRCODE = 'invalid_parameter_value';
      END IF;
      INSERT INTO tevo_privado.direcciones_servidor VALUES
        (b, (p[1]::int || '.' || p[2]::int || '.' || p[3]::int || '.' || p[4]::int)::inet) ON CONFLICT DO NOTHING;
    END LOOP;
  END LOOP;
  RETURN %1.tevo_escribir_reglas();
END
$f$;
)SQL";

// The signatures used for the rights, one for each function created above. PostgreSQL finds a
// function by name and argument types, so a changed parameter list must be changed here too. A
// function added above but not here would keep the EXECUTE right that PostgreSQL gives PUBLIC on
// new functions.
const char* const kNombresFunciones[] = {"tevo_servidor_activo()", "tevo_sesiones_servidor()",
                                         "tevo_terminar_sesion(integer)", "tevo_activar_servidor(boolean)",
                                         "tevo_leer_direcciones()", "tevo_guardar_direcciones(text[], text[])",
                                         "tevo_recargar_configuracion()", "tevo_fijar_parametro(text, text)",
                                         "tevo_mantener_tabla(text, boolean)"};

// The settings the configuration page changes. Earlier versions let the administrators write
// them for the whole server (ALTER SYSTEM), where they reached every database's sessions, the
// superuser's included; now they are the collection database's own.
const char* const kParametros = "idle_session_timeout, tcp_keepalives_idle, tcp_keepalives_interval, "
                                "tcp_keepalives_count, temp_tablespaces";

}  // namespace

// Can be run again on a database that already has these objects: the table is made if absent, the
// functions are replaced and the rights are set anew. The schema tevo_privado and the role
// tevo_admin must exist beforehand, and the connection needs the right to create in both schemas
// and to change the rights involved. An engine failure leaves through the exception; no
// transaction is opened here, so whether the earlier statements stay depends on the caller.
void Instalar_Funciones_Estado_Servidor(tConexionPostgres& C) {
    // quote_ident adds quotes where a name needs them, such as one with capitals, so the result
    // can be pasted into the SQL as it is. The functions land in the first schema of the
    // connection's search path.
    const QString esquema = C.Valor(QStringLiteral("SELECT quote_ident(current_schema())")).toString();
    // The text is sent statement by statement. The mark that closes a function body serves as the
    // divider, since a plain semicolon also occurs inside the bodies; the table's statement ends
    // with the same mark just to be divided too. The result is ten statements, one table and nine
    // functions, and a blank tail. A body must therefore not contain the divider itself.
    for (const QString& f : QString::fromLatin1(kFunciones).arg(esquema).split(QStringLiteral("$f$;"))) {
        if (f.trimmed().isEmpty()) continue;
        // The table's statement has no body to close.
        C.Ejecutar(f.trimmed().startsWith(QLatin1String("CREATE TABLE")) ? f : f + QStringLiteral("$f$"));
    }
    // The address rows are meant to be reached through tevo_leer_direcciones and
    // tevo_guardar_direcciones, which check the administrator before touching them.
    C.Ejecutar(QStringLiteral("REVOKE ALL ON tevo_privado.direcciones_servidor FROM PUBLIC"));
    for (const char* f : kNombresFunciones) {
        const QString n = esquema + QLatin1Char('.') + QLatin1String(f);
        // Revoking from PUBLIC comes with the grant to tevo_admin as a pair: the grant alone would
        // leave the functions open to other roles through PUBLIC.
        C.Ejecutar(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(n));
        C.Ejecutar(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO tevo_admin").arg(n));
    }
    // Asks first, so that the REVOKE is sent just for settings where tevo_admin still holds the
    // right. The split relies on the comma and blank between the names of kParametros.
    for (const QString& p : QString::fromLatin1(kParametros).split(QStringLiteral(", ")))
        if (C.Valor(QStringLiteral("SELECT has_parameter_privilege('tevo_admin', ?, 'ALTER SYSTEM')"), {p}).toBool())
            C.Ejecutar(QStringLiteral("REVOKE ALTER SYSTEM ON PARAMETER %1 FROM tevo_admin").arg(p));
    // The reload goes through tevo_recargar_configuracion, which waits for a writer of the rules.
    C.Ejecutar(QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_catalog.pg_reload_conf() FROM tevo_admin"));
}

// Both halves have 14 columns: 1 to 7 carry the server's figures, 8 to 14 a session, and the other
// half fills them with NULL. Sorting by column 8, the pid, with NULLs first puts the figures' row
// at the front, as Leer_Estado_Servidor expects. A column added or moved must change in both
// halves, in the ORDER BY and in the reader's indexes. The functions are named without a schema,
// so the connection's search path has to include theirs.
QString Sentencia_Estado_Servidor() {
    // One statement: a row of the settings and the database's figures, then a row per session.
    // The times travel as milliseconds since the epoch, so that reading them is no parse of a
    // text in the server's time zone.
    return QStringLiteral(
        "SELECT current_setting('server_version'), "
        "pg_size_bytes(current_setting('shared_buffers'))::float8 / 1048576, "
        "current_setting('listen_addresses'), current_setting('port')::integer, "
        "CASE WHEN tevo_servidor_activo() THEN floor(extract(epoch FROM now() - pg_postmaster_start_time()))::bigint "
        "ELSE -1 END, pg_database_size(current_database()), "
        "(SELECT coalesce(xact_commit + xact_rollback, 0) FROM pg_stat_database WHERE datname = current_database()), "
        "NULL::integer, NULL::text, NULL::text, NULL::bigint, NULL::bigint, NULL::boolean, NULL::integer "
        "UNION ALL "
        "SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, s.pid, s.usuario, s.direccion, "
        "(extract(epoch FROM s.inicio) * 1000)::bigint, (extract(epoch FROM s.cambio) * 1000)::bigint, s.tls, s.total "
        "FROM tevo_sesiones_servidor() s "
        "ORDER BY 8 NULLS FIRST");
}

// Gets figures and sessions from a single query, so one round trip serves the whole page. Row 0 is
// the figures' row and the rest are sessions, whose fields start at index 7. For a caller who is
// not an administrator the query fails inside tevo_sesiones_servidor, and the exception passes
// through to the caller.
tEstadoServidor Leer_Estado_Servidor(tConexionPostgres& C) {
    const std::vector<tFila> f = C.Consultar(Sentencia_Estado_Servidor());
    tEstadoServidor e;
    if (f.empty()) return e;
    const tFila& r = f.front();
    e.Version = r[0].toString();
    // The server converts the setting to megabytes: "128MB" is 134217728 bytes, divided by 1048576
    // gives 128.
    e.Memoria_MB = r[1].toDouble();
    e.Direcciones = r[2].toString();
    e.Puerto = r[3].toInt();
    // -1 means that the server is inactive for the program, not that the uptime is unknown.
    e.Segundos_Activo = r[4].toLongLong();
    e.Tamano_Bytes = r[5].toLongLong();
    e.Transacciones = r[6].toLongLong();
    // A NULL time becomes an invalid QDateTime instead of the epoch, which toLongLong would give
    // as 0.
    const auto fecha = [](const QVariant& v) {
        // In UTC: a conversion to local time for each of hundreds of sessions is what the reader
        // would spend most on; the page converts the few it writes out.
        return v.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(v.toLongLong(), Qt::UTC);
    };
    // Relies on the return above for an empty result: size() is unsigned, and 0 - 1 would wrap to
    // a huge number.
    e.Sesiones.reserve(f.size() - 1);
    for (size_t i = 1; i < f.size(); ++i) {
        const tFila& x = f[i];
        tSesionServidor s;
        s.Pid = x[7].toInt();
        s.Usuario = x[8].toString();
        // PostgreSQL has no client address for a connection over a local socket; the NULL then
        // reads as an empty text.
        s.Direccion = x[9].toString();
        s.Inicio = fecha(x[10]);
        s.Ultimo_Cambio = fecha(x[11]);
        s.Tls = x[12].toBool();
        // The total counts client sessions of the whole server and is repeated in each session
        // row, so overwriting it in the loop does no harm. It can exceed the size of Sesiones,
        // which covers the collection database alone.
        e.Sesiones_Servidor = x[13].toInt();
        e.Sesiones.push_back(std::move(s));
    }
    return e;
}

// Active means that the database accepts connections, its connection limit is not 0 and it carries
// no tevo.inactivo mark. Unlike the changes below, a failure here is passed on as it comes.
bool Servidor_Activo_Red(tConexionPostgres& C) {
    return C.Valor(QStringLiteral("SELECT tevo_servidor_activo()")).toBool();
}

// The server decides what may be ended: it refuses the caller's own session, a session of another
// database and one whose role is not the program's. Those refusals arrive as tExcepcionBd and are
// handed to Relanzar_Rechazo_Servidor.
void Terminar_Sesion_Red(tConexionPostgres& C, int Pid) {
    try {
        C.Valor(QStringLiteral("SELECT tevo_terminar_sesion(?::integer)"), {Pid});
    } catch (const tExcepcionBd& e) {
        Relanzar_Rechazo_Servidor(e);
    }
}

// Activating removes the inactive mark, lifts a connection limit of 0 and writes the access rules.
// Deactivating sets the mark and writes the rules before it ends the sessions of the program's
// users, sparing the caller's and those of members of tevo_admin.
void Activar_Servidor_Red(tConexionPostgres& C, bool Activo) {
    try {
        // Read before the change, so that the wait below has the earlier load time to compare
        // with. Read afterwards, it could already be the time of the new load.
        const QVariant cargado = C.Valor(QStringLiteral("SELECT pg_conf_load_time()"));
        // The function returns an array of texts; the cast makes it one plain text value, which is
        // not used here.
        C.Valor(QStringLiteral("SELECT tevo_activar_servidor(?::boolean)::text"), {Activo});
        Esperar_Recarga_Reglas(C, cargado);
    } catch (const tExcepcionBd& e) {
        Relanzar_Rechazo_Servidor(e);
    }
}

// Meant for a database whose own connections are shut, so it works from outside. Unlike the calls
// above it turns a database failure into false and a logged warning, be it a refused login or a
// missing function.
bool Reabrir_Base_Red(const tDatosConexionPostgres& Datos) {
    try {
        tDatosConexionPostgres m = Datos;
        // PostgreSQL turns ordinary roles away from a database with a connection limit of 0, so
        // the request goes through the maintenance database "postgres" with the same login. Just
        // the copy is altered: Datos keeps the name of the collection database, which is passed
        // below as the one to open.
        m.Base_Datos = QStringLiteral("postgres");
        tConexionPostgres c(m);
        return c.Valor(QStringLiteral("SELECT tevo_sistema.tevo_reabrir_bd(?)"), {Datos.Base_Datos}).toBool();
    } catch (const tExcepcionBd& e) {
        // A server set up by an earlier version, or no right to it: the database stays as it is.
        qCWarning(lcEstadoServidor) << "the collection database could not be opened again:" << e.what();
        return false;
    }
}
