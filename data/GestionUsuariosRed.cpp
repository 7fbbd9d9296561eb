// The users of the multi-user server as the administration program changes them.
#include "data/GestionUsuariosRed.h"

#include "data/EstadoServidorRed.h"
#include "data/PerfilesRed.h"
#include "data/ServidorMultiusuario.h"

#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/TransaccionBd.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

using namespace CodigosErrorBd;

namespace {

// The program's groups as an SQL array literal's elements ('a','b').
QString Grupos_Sql() {
    // The result fills %2 of kFunciones, where ARRAY[%2] becomes the constant list that
    // tevo_guardar_rol grants from and revokes from. The names are copied into the function's
    // body, so a group added to Grupos_Servidor is accepted by the server only after
    // Instalar_Funciones_Gestion_Usuarios has run again.
    QStringList g;
    for (const tGrupoServidor& x : Grupos_Servidor()) g << QStringLiteral("'%1'").arg(QLatin1String(x.Rol));
    return g.join(QLatin1Char(','));
}

// Builds the text form of a PostgreSQL array, which the callers cast with ::text[]: the elements a
// and b become {"a","b"}. Elements are quoted but not escaped, so a name holding a double quote or
// a backslash must not be passed in. An empty list gives {}, which tevo_guardar_rol refuses
// because tevo_lectura is not in it.
QString Array_Texto(const QStringList& Elementos) {
    QStringList e;
    for (const QString& s : Elementos) e << QLatin1Char('"') + s + QLatin1Char('"');  // names already checked
    return QLatin1Char('{') + e.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The body of the functions. %1 the schema of the program's tables (quoted), %2 the groups.
const char* const kFunciones = R"SQL(
CREATE OR REPLACE FUNCTION %1.tevo_rol_del_programa(p_rol text) RETURNS boolean
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $f$
  SELECT EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = p_rol AND r.rolcanlogin AND NOT r.rolsuper
    AND NOT r.rolcreaterole AND NOT r.rolcreatedb AND NOT r.rolreplication AND NOT r.rolbypassrls
    AND EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
                WHERE m.member = r.oid AND g.rolname = 'tevo_lectura')
    AND NOT EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
                    WHERE m.member = r.oid AND g.rolname NOT LIKE 'tevo\_%'))
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_comprobar_administrador() RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM %1.tevo_comprobar_base();
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = session_user AND rolsuper)
     AND NOT pg_has_role(session_user, 'tevo_admin', 'MEMBER') THEN
    RAISE EXCEPTION 'The user "%" is no longer an administrator of the program.', session_user
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  -- a password that was given, not chosen, opens nothing of an administrator's: anyone who read
  -- it could otherwise act as the administrator until it is changed
  IF EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles r ON r.oid = m.member
             WHERE g.rolname = 'tevo_password_inicial' AND r.rolname = session_user) THEN
    RAISE EXCEPTION 'The user "%" must choose its own password before it acts as an administrator.', session_user
      USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_nombre_usuario(p_rol text) RETURNS void
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF p_rol IS NULL OR p_rol !~ '^[a-z0-9_.-]{1,15}$' OR p_rol LIKE 'pg\_%' OR p_rol LIKE 'tevo\_%'
     OR p_rol IN ('postgres', 'public', 'none', 'current_user', 'current_role', 'session_user', 'all',
                  'samerole', 'samegroup', 'replication') THEN
    RAISE EXCEPTION 'The name "%" cannot be a user of the program.', p_rol USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_num_administradores() RETURNS integer
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $f$
  SELECT count(*)::integer FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
    JOIN pg_roles r ON r.oid = m.member WHERE g.rolname = 'tevo_admin' AND %1.tevo_rol_del_programa(r.rolname)
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_guardar_rol(p_rol text, p_verificador text, p_grupos text[]) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  todos constant text[] := ARRAY[%2];
  g text;
  existe boolean;
  directo boolean;
  quita_admin boolean := false;
BEGIN
  PERFORM %1.tevo_comprobar_administrador();
  PERFORM %1.tevo_nombre_usuario(p_rol);
  existe := EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_rol);
  IF existe AND NOT %1.tevo_rol_del_programa(p_rol) THEN
    RAISE EXCEPTION 'The role "%" was not made by this program.', p_rol USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF NOT existe AND p_verificador IS NULL THEN
    RAISE EXCEPTION 'The new user "%" needs a password.', p_rol USING ERRCODE = 'invalid_password';
  END IF;
  IF p_verificador IS NOT NULL
     AND p_verificador !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$' THEN
    RAISE EXCEPTION 'Only a SCRAM verifier may be stored as a password.' USING ERRCODE = 'invalid_password';
  END IF;
  IF p_grupos IS NULL OR NOT 'tevo_lectura' = ANY (p_grupos) OR NOT p_grupos <@ todos THEN
    RAISE EXCEPTION 'Only the program''s groups may be given to a user.' USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF p_rol = session_user AND NOT 'tevo_admin' = ANY (p_grupos) THEN
    RAISE EXCEPTION 'The administrator rights cannot be removed from the user currently connected to the server.'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF existe THEN
    EXECUTE format('ALTER ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS CONNECTION LIMIT %s',
                   p_rol, %3);
  ELSE
    EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS CONNECTION LIMIT %s',
                   p_rol, %3);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_db_role_setting s JOIN pg_roles r ON r.oid = s.setrole
                 WHERE r.rolname = p_rol AND s.setdatabase = 0 AND ('statement_timeout=' || %4) = ANY (s.setconfig)) THEN
    EXECUTE format('ALTER ROLE %I SET statement_timeout = %L', p_rol, %4);
  END IF;
  IF p_verificador IS NOT NULL THEN
    EXECUTE format('ALTER ROLE %I PASSWORD %L', p_rol, p_verificador);
  END IF;
  FOREACH g IN ARRAY todos LOOP
    directo := EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles x ON x.oid = m.roleid
                       JOIN pg_roles r ON r.oid = m.member WHERE x.rolname = g AND r.rolname = p_rol);
    IF g = ANY (p_grupos) AND NOT directo THEN
      EXECUTE format('GRANT %I TO %I', g, p_rol);
    ELSIF NOT g = ANY (p_grupos) AND directo THEN
      EXECUTE format('REVOKE %I FROM %I', g, p_rol);
      quita_admin := quita_admin OR g = 'tevo_admin';
    END IF;
  END LOOP;
  -- counted only when an administrator's right goes: re-applying thousands of users stays linear
  IF quita_admin AND %1.tevo_num_administradores() = 0 THEN
    RAISE EXCEPTION 'This is the last administrator user: at least one user must have administrator rights.'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_quitar_rol(p_rol text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM %1.tevo_comprobar_administrador();
  PERFORM %1.tevo_nombre_usuario(p_rol);
  IF p_rol = session_user THEN
    RAISE EXCEPTION 'The user currently connected to the server cannot be deleted.' USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF NOT %1.tevo_rol_del_programa(p_rol) THEN
    RETURN;  -- a row may name someone else's role: that one is not the program's to drop
  END IF;
  PERFORM pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = p_rol;
  EXECUTE format('DROP ROLE %I', p_rol);
  IF %1.tevo_num_administradores() = 0 THEN
    RAISE EXCEPTION 'This is the last administrator user: at least one user must have administrator rights.'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_sesiones_usuario(p_rol text) RETURNS SETOF text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM %1.tevo_comprobar_administrador();
  -- the sessions of the program's users only: the server's other roles are none of its business
  IF NOT %1.tevo_rol_del_programa(p_rol) THEN
    RETURN;
  END IF;
  RETURN QUERY SELECT coalesce(host(a.client_addr), 'this computer') || ' (' || a.pid || ')'
    FROM pg_stat_activity a WHERE a.usename = p_rol ORDER BY a.pid;
END
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_limitar_conexiones(p_limite integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  antes integer;
BEGIN
  PERFORM %1.tevo_comprobar_administrador();
  IF p_limite IS NULL OR p_limite < -1 THEN
    RAISE EXCEPTION 'Not a connection limit: %', p_limite USING ERRCODE = 'invalid_parameter_value';
  END IF;
  SELECT datconnlimit INTO antes FROM pg_database WHERE datname = current_database();
  -- the sessions open stay; new logins of anyone but a superuser are refused while it is 0
  EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT %s', current_database(), p_limite);
  -- who closed it, and what it was, so that the set-up or an administrator's next login opens it
  -- again should this session end without doing it (tevo.cierre: process:start of session:limit)
  IF p_limite = 0 THEN
    IF antes = 0 THEN
      -- closed already by a session that ended: what it was before that
      antes := coalesce((SELECT nullif(split_part(substr(s, length('tevo.cierre=') + 1), ':', 3), '')::integer
                           FROM pg_db_role_setting d, unnest(d.setconfig) s
                          WHERE d.setrole = 0 AND s LIKE 'tevo.cierre=%'
                            AND d.setdatabase = (SELECT oid FROM pg_database WHERE datname = current_database())), -1);
    END IF;
    EXECUTE format('ALTER DATABASE %I SET tevo.cierre = %L', current_database(),
                   pg_backend_pid() || ':' || (SELECT extract(epoch FROM a.backend_start)::text FROM pg_stat_activity a
                                              WHERE a.pid = pg_backend_pid()) || ':' || antes);
  ELSE
    EXECUTE format('ALTER DATABASE %I RESET tevo.cierre', current_database());
  END IF;
  RETURN antes;
END
$f$;

-- The whole file or nothing: written beside the rules file, given its mode, then renamed over it
-- (one rename(2), so the server, a crash or another reader never meets half a file). The path is the server's own
-- setting, quoted for the shell that runs the rename; only superusers may call this.
CREATE OR REPLACE FUNCTION %1.tevo_escribir_fichero_reglas(p_ruta text, p_texto text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  nuevo text := p_ruta || '.tevo-nuevo';
  q_nuevo text;
  q_ruta text;
  obj oid;
BEGIN
  IF p_ruta IS DISTINCT FROM current_setting('hba_file') THEN
    RAISE EXCEPTION 'Only the access rules file is written here.' USING ERRCODE = 'insufficient_privilege';
  END IF;
  obj := lo_from_bytea(0, convert_to(p_texto, 'UTF8'));
  PERFORM lo_export(obj, nuevo);
  PERFORM lo_unlink(obj);
  q_nuevo := '''' || replace(nuevo, '''', '''"''"''') || '''';
  q_ruta := '''' || replace(p_ruta, '''', '''"''"''') || '''';
  -- the new file takes the old one's mode before it takes its place
  EXECUTE format('COPY (SELECT 1 WHERE false) TO PROGRAM %L',
                 'chmod --reference=' || q_ruta || ' -- ' || q_nuevo || ' && mv -f -- ' || q_nuevo || ' ' || q_ruta);
END
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_escribir_reglas() RETURNS text[]
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  bd text := '"' || replace(current_database(), '"', '""') || '"';
  ini text := '# ColeccionesTevo users of ' || current_database() || ': written by the program, not to be edited by hand';
  fin text := '# ColeccionesTevo end of the users of ' || current_database();
  tls boolean;
  red text;
  u record;
  rol text;
  ip text;
  p text[];
  roles text[] := '{}';
  ips text[] := '{}';
  fijos boolean[] := '{}';
  admins boolean[] := '{}';
  omitidos text[] := '{}';
  reglas text[] := '{}';
  resto text[] := '{}';
  dentro boolean := false;
  visto boolean := false;
  sitio integer := 0;
  l text;
  i integer;
  ruta text := current_setting('hba_file');
  antes text;
  ahora text;
  obj oid;
  inactivo boolean;
  autorizadas text[];
  bloqueadas text[];
BEGIN
  PERFORM %1.tevo_comprobar_administrador();
  -- every database's block lies in the one file: its writers (in any database) take turns, each
  -- reading the file only once the one before has committed
  LOCK TABLE pg_catalog.pg_db_role_setting IN SHARE UPDATE EXCLUSIVE MODE;
  PERFORM set_config('tevo.reglas_cambiadas', 'off', false);
  -- deactivated: only the program's administrators get in (one of them activates it again)
  inactivo := EXISTS (SELECT 1 FROM pg_db_role_setting d, unnest(d.setconfig) s
                      WHERE d.setrole = 0 AND s LIKE 'tevo.inactivo=%'
                        AND d.setdatabase = (SELECT oid FROM pg_database WHERE datname = current_database()));
  -- the addresses are of the inet type: nothing else reaches the file
  autorizadas := coalesce((SELECT array_agg(host(direccion) ORDER BY direccion) FROM tevo_privado.direcciones_servidor
                           WHERE NOT bloqueada), '{}');
  bloqueadas := coalesce((SELECT array_agg(host(direccion) ORDER BY direccion) FROM tevo_privado.direcciones_servidor
                          WHERE bloqueada), '{}');
  tls := coalesce((SELECT s = 'tevo.tls=on' FROM pg_db_role_setting d, unnest(d.setconfig) s
                   WHERE d.setrole = 0 AND s LIKE 'tevo.tls=%'
                     AND d.setdatabase = (SELECT oid FROM pg_database WHERE datname = current_database())),
                  current_setting('ssl') = 'on');
  IF tls AND current_setting('ssl') <> 'on' THEN
    RAISE EXCEPTION 'The users of this database must connect with TLS, but the server no longer offers it.';
  END IF;
  red := CASE WHEN tls THEN 'hostssl' ELSE 'host' END;
  FOR u IN SELECT sUsuario, fIpConexion, sIpConexion FROM %1.BdRedUsuarios ORDER BY IdRegistro LOOP
    rol := lower(btrim(u.sUsuario));
    IF rol !~ '^[a-z0-9_.-]{1,15}$' OR NOT %1.tevo_rol_del_programa(rol) THEN
      omitidos := omitidos || u.sUsuario::text;
      CONTINUE;
    END IF;
    ip := NULL;
    p := string_to_array(btrim(coalesce(u.sIpConexion, '')), '.');
    IF array_length(p, 1) = 4 AND btrim(p[1]) ~ '^[0-9]{1,3}$' AND btrim(p[2]) ~ '^[0-9]{1,3}$'
       AND btrim(p[3]) ~ '^[0-9]{1,3}$' AND btrim(p[4]) ~ '^[0-9]{1,3}$'
       AND greatest(btrim(p[1])::int, btrim(p[2])::int, btrim(p[3])::int, btrim(p[4])::int) <= 255
       AND btrim(p[1])::int + btrim(p[2])::int + btrim(p[3])::int + btrim(p[4])::int > 0 THEN
      -- the server's own address type checks what reaches the file
      ip := host((btrim(p[1])::int || '.' || btrim(p[2])::int || '.' || btrim(p[3])::int || '.' || btrim(p[4])::int)::inet);
    END IF;
    roles := roles || ('"' || rol || '"');
    ips := ips || ip;
    fijos := fijos || coalesce(u.fIpConexion, false);
    admins := admins || pg_has_role(rol, 'tevo_admin', 'MEMBER');
  END LOOP;
  -- Every line names the program's roles only: its reading group, to which each of its users
  -- belongs, or one user by name. The server's superuser, the setup tool and anyone else's roles
  -- meet only the server administrator's own rules. The block holds what the program decides
  -- (refusals, and the one address a user may come from when it is bound to one); a login it
  -- does not refuse goes on to the server administrator's rules, which may still refuse it.
  -- blocked addresses first: no user of the program gets in from them
  FOREACH l IN ARRAY bloqueadas LOOP
    reglas := reglas || format('host %s +tevo_lectura %s/32 reject', bd, l);
  END LOOP;
  IF array_length(roles, 1) > 0 THEN
    -- deactivated: only the program's administrators get in (one of them activates it again)
    IF inactivo THEN
      FOR i IN 1 .. array_length(roles, 1) LOOP
        IF NOT admins[i] THEN
          reglas := reglas || format('host %s %s all reject', bd, roles[i]) || format('local %s %s reject', bd, roles[i]);
        END IF;
      END LOOP;
    END IF;
    -- a provisional password is used from the server's own computer only
    reglas := reglas || format('host %s +tevo_password_inicial 127.0.0.1/32 scram-sha-256', bd)
                     || format('host %s +tevo_password_inicial ::1/128 scram-sha-256', bd)
                     || format('local %s +tevo_password_inicial scram-sha-256', bd)
                     || format('host %s +tevo_password_inicial all reject', bd);
    -- a user bound to one computer: from its address, and from nowhere else
    FOR i IN 1 .. array_length(roles, 1) LOOP
      IF fijos[i] THEN
        IF ips[i] IS NOT NULL THEN
          reglas := reglas || format('%s %s %s %s/32 scram-sha-256', red, bd, roles[i], ips[i]);
        END IF;
        reglas := reglas || format('host %s %s all reject', bd, roles[i]) || format('local %s %s reject', bd, roles[i]);
      END IF;
    END LOOP;
  END IF;
  -- users that must use TLS are refused in clear
  IF tls THEN
    reglas := reglas || format('hostnossl %s +tevo_lectura all reject', bd);
  END IF;
  -- only from the authorised addresses (and this computer's own socket)
  IF array_length(autorizadas, 1) > 0 THEN
    FOREACH l IN ARRAY autorizadas LOOP
      reglas := reglas || format('%s %s +tevo_lectura %s/32 scram-sha-256', red, bd, l);
    END LOOP;
    reglas := reglas || format('host %s +tevo_lectura all reject', bd);
  END IF;
  antes := pg_read_file(ruta);
  -- the block stays where it is in the file (the first time: at its top), so that the server
  -- administrator's own lines above it come first for everyone
  FOREACH l IN ARRAY string_to_array(regexp_replace(antes, E'\n$', ''), E'\n') LOOP
    IF l = ini THEN
      dentro := true;
      IF NOT visto THEN
        visto := true;
        sitio := coalesce(array_length(resto, 1), 0);
      END IF;
    ELSIF dentro AND l = fin THEN
      dentro := false;
    ELSIF NOT dentro THEN
      resto := resto || l;
    END IF;
  END LOOP;
  resto := resto[1:sitio] || ARRAY[ini] || reglas || ARRAY[fin] || resto[sitio + 1:];
  ahora := array_to_string(resto, E'\n') || E'\n';
  IF ahora = antes THEN
    RETURN omitidos;
  END IF;
  PERFORM %1.tevo_escribir_fichero_reglas(ruta, ahora);
  -- the server checks the file as it will read it; one it would refuse is put back at once
  IF EXISTS (SELECT 1 FROM pg_hba_file_rules WHERE error IS NOT NULL) THEN
    PERFORM %1.tevo_escribir_fichero_reglas(ruta, antes);
    RAISE EXCEPTION 'The server refused the new access rules.';
  END IF;
  PERFORM pg_reload_conf();
  PERFORM set_config('tevo.reglas_cambiadas', 'on', false);
  RETURN omitidos;
END
$f$;
)SQL";

// The functions of kFunciones that an administrator's session may call, each with its argument
// types, because GRANT and REVOKE identify a function by name and types together. A function added
// to kFunciones, or one whose arguments change, needs its entry here or in kFuncionesInternas:
// PostgreSQL lets everyone execute a newly created function until that right is revoked.
const char* const kNombresFunciones[] = {
    "tevo_rol_del_programa(text)",        "tevo_comprobar_administrador()",
    "tevo_nombre_usuario(text)",          "tevo_num_administradores()",
    "tevo_guardar_rol(text, text, text[])", "tevo_quitar_rol(text)",
    "tevo_sesiones_usuario(text)",        "tevo_escribir_reglas()",
    "tevo_limitar_conexiones(integer)"};
// Reached only through tevo_escribir_reglas: nobody else may execute it.
const char* const kFuncionesInternas[] = {"tevo_escribir_fichero_reglas(text, text)"};

// Turns the rights of a user's row into the server groups that stand for them: the rights are
// derived once, and each group's Miembro test decides whether its role is in the list. Callers run
// Normalizar_Derechos first, so that the groups agree with the adjusted rights. The list has to
// contain tevo_lectura, or tevo_guardar_rol refuses the user.
QStringList Grupos_De(const tUsuarioRed& U) {
    QStringList r;
    const tDerechosUsuario d = Derechos_De_Usuario(U);
    for (const tGrupoServidor& g : Grupos_Servidor())
        if (g.Miembro(d)) r << QString::fromLatin1(g.Rol);
    return r;
}

// Reads by position, so the indexes follow the select list of Sql_Usuarios_Red: 1 to 11 are the
// columns of kColumnas after the key, and 12 is the profile's key. A column inserted in the middle
// of kColumnas shifts every index after it. A NULL profile key becomes 0, which
// Guardar_Usuario_Red writes back as NULL.
tUsuarioRed Usuario_De_Fila(const tFila& f) {
    tUsuarioRed u;
    u.Usuario = f[1].toString();
    u.NombreCompleto = f[2].toString();
    u.Notas = f[3].toString();
    u.fAdmin = f[4].toBool();
    u.fBdsAux = f[5].toBool();
    u.fCrear = f[6].toBool();
    u.fModificar = f[7].toBool();
    u.fEliminar = f[8].toBool();
    u.fImprimir = f[9].toBool();
    u.fIpConexion = f[10].toBool();
    u.IpConexion = f[11].toString();
    u.pPrivilegios = f[12].toLongLong();
    return u;
}

// Twelve columns, positions 0 to 11 of a row. Sql_Usuarios_Red splits this text at a comma
// followed by one blank, so that exact separator has to stay between all the names, also where the
// literal continues on the next line; otherwise two names would stay joined and only the first
// would get its alias.
const char* const kColumnas =
    "IdRegistro, sUsuario, sNombreCompleto, mNotas, fAdmin, fBdsAux, fCrear, fModificar, fEliminar, fImprimir, "
    "fIpConexion, sIpConexion";

}  // namespace

// A refusal of the server keeps its own words (they are written for the administrator); a lost
// membership is said plainly.
[[noreturn]] void Relanzar_Rechazo_Servidor(const tExcepcionBd& e) {
    // 42501 is the SQLSTATE of insufficient_privilege. The functions of kFunciones raise it for
    // most of their refusals, and the engine itself raises it when the session may no longer
    // execute them, so both cases end in ERROR_SIN_PRIVILEGIO. Other codes, such as that of
    // invalid_password, skip this branch and go out with the exception as it came.
    if (e.Codigo_Nativo() == QLatin1String("42501")) {
        QString m = e.Mensaje();
        // Only the sentence itself is kept: the severity prefix goes first, then everything from
        // the first line break on, where the engine adds its context. "ERROR:  The user currently
        // connected to the server cannot be deleted." followed by a context line becomes "The
        // server refused the change. The user currently connected to the server cannot be
        // deleted."
        m.remove(QRegularExpression(QStringLiteral("^ERROR:\\s*")));
        const int fin_linea = m.indexOf(QLatin1Char('\n'));
        if (fin_linea > 0) m.truncate(fin_linea);
        throw tExcepcionBd(ERROR_SIN_PRIVILEGIO, QStringLiteral("The server refused the change. %1").arg(m.trimmed()),
                           e.Tabla(), e.Contexto(), e.Codigo_Nativo());
    }
    throw e;
}

// The new rules reach the server's main process by a signal: wait until this session has seen the
// reload, so that the next login meets them.
void Esperar_Recarga_Reglas(tConexionPostgres& C, const QVariant& Antes) {
    // The rules function says whether it wrote the file; an unchanged file needs no wait.
    if (C.Valor(QStringLiteral("SELECT current_setting('tevo.reglas_cambiadas', true)")).toString() == QLatin1String("off"))
        return;
    // Asks every 20 ms, for at most 5 seconds, until the load time differs from Antes. Each
    // question is a statement of its own, which gives the session the chance to take in the reload
    // signal between two of them. Running out of time is no error: the change is committed by
    // then, and only a login made right away could still meet the old rules.
    QDeadlineTimer limite(5000);
    while (!limite.hasExpired() && C.Valor(QStringLiteral("SELECT pg_conf_load_time()")) == Antes) QThread::msleep(20);
    // The load time just read is this session's own. New logins are checked by the server's main
    // process, which reads the rules file by itself, so a short margin is left for it to finish.
    QThread::msleep(100);
}

// Can be run again on a database already prepared: the functions are replaced, the grants are
// repeated and the constraint is added only once. The functions marked SECURITY DEFINER act with
// the rights of their owner, the role that first creates them here, so that role must be able to
// manage roles and to read and write the server's files. The role tevo_admin has to exist before
// the grants below.
void Instalar_Funciones_Gestion_Usuarios(tConexionPostgres& C) {
    // The functions fix their search_path to pg_catalog and pg_temp, so they can reach the
    // program's tables and each other only through a written schema name; the one current now is
    // copied into their text, already quoted. In kFunciones a percent sign followed by a digit is
    // a place to fill: %3 is the connection limit of a user and %4 the statement time limit as an
    // SQL literal. Those of format and RAISE carry no digit and stay as they are.
    const QString esquema = C.Valor(QStringLiteral("SELECT quote_ident(current_schema())")).toString();
    // One statement at a time: the server takes one per call.
    const QString texto = QString::fromLatin1(kFunciones)
                              .arg(esquema, Grupos_Sql(), QString::number(LIMITE_CONEXIONES_USUARIO),
                                   QStringLiteral("'%1'").arg(QLatin1String(TIEMPO_MAXIMO_SENTENCIA)));
    // The closing "$f$;" of each function serves as the separator, so no body may contain that
    // text. Splitting removes it and the "$f$" is put back without its semicolon; the piece after
    // the last function is only a line break and is skipped. The order of the text matters:
    // tevo_num_administradores is in plain SQL, whose body the server checks when it is created,
    // so tevo_rol_del_programa must come before it.
    for (QString f : texto.split(QStringLiteral("$f$;"))) {
        if (f.trimmed().isEmpty()) continue;
        C.Ejecutar(f + QStringLiteral("$f$"));
    }
    // No grant follows the revocation here. tevo_escribir_reglas can still call the function
    // because it is SECURITY DEFINER and so calls it as its owner, while an administrator who
    // called it directly would be refused.
    for (const char* f : kFuncionesInternas)
        C.Ejecutar(QStringLiteral("REVOKE ALL ON FUNCTION %1.%2 FROM PUBLIC").arg(esquema, QLatin1String(f)));
    // Taking the right from PUBLIC leaves the members of tevo_admin as the ones who can call these
    // functions, apart from their owner and superusers. The SECURITY DEFINER ones check the caller
    // again through tevo_comprobar_administrador, which also stops an administrator who still has
    // a provisional password.
    for (const char* f : kNombresFunciones) {
        const QString n = esquema + QLatin1Char('.') + QLatin1String(f);
        C.Ejecutar(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(n));
        C.Ejecutar(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO tevo_admin").arg(n));
    }
    // What the rules file receives is checked once more by the table itself.
    const bool hay = C.Valor(QStringLiteral("SELECT count(*) FROM pg_constraint WHERE conname = "
                                            "'bdredusuarios_nombre_valido'"))
                         .toLongLong() > 0;
    // ADD CONSTRAINT fails when the name is taken, hence the look beforehand; it searches for the
    // lower-case name because PostgreSQL folds the unquoted one written here. NOT VALID leaves the
    // rows already stored unchecked, so an old name outside the pattern does not stop the
    // installation, while every later insert or update of a row is checked.
    if (!hay)
        C.Ejecutar(QStringLiteral("ALTER TABLE BdRedUsuarios ADD CONSTRAINT BdRedUsuarios_Nombre_Valido "
                                  "CHECK (sUsuario ~ '^[A-Za-z0-9_.-]{1,15}$') NOT VALID"));
    Instalar_Funciones_Estado_Servidor(C);
}

// The hyphen goes only between words: "Read" with "Create" gives "Read-Create", and an empty text
// receives the word alone.
void Anadir_Texto_Derecho(const QString& Palabra, QString& Texto) {
    if (!Texto.isEmpty()) Texto += QLatin1Char('-');
    Texto += Palabra;
}

// The tests run from the widest rights to the narrowest. fAdmin comes first because
// Normalizar_Derechos gives an administrator the five other rights too, and the second test would
// then hide the difference. Otherwise the words follow the order of the table below: fCrear and
// fImprimir alone give "Read-Create-Print", and no right at all gives "Read", which is not
// optional since tevo_guardar_rol demands the reading group for every user.
QString Texto_Derechos(const tUsuarioRed& U) {
    if (U.fAdmin) return QStringLiteral("Administrator (all rights granted)");
    if (U.fCrear && U.fModificar && U.fEliminar && U.fBdsAux && U.fImprimir) return QStringLiteral("All rights granted");
    QString t = QStringLiteral("Read");
    const std::pair<bool, const char*> partes[] = {{U.fCrear, "Create"},    {U.fModificar, "Modify"},
                                                   {U.fEliminar, "Delete"}, {U.fBdsAux, "Aux. DBs."},
                                                   {U.fImprimir, "Print"}};
    for (const auto& [activo, palabra] : partes)
        if (activo) Anadir_Texto_Derecho(QLatin1String(palabra), t);
    return t;
}

// Makes the flags consistent before they become groups or are stored. An administrator has every
// right; for anyone else the auxiliary tables' right holds only together with those to create and
// to modify, so a user with fBdsAux and fCrear but without fModificar loses fBdsAux. Applying it
// twice changes nothing more.
void Normalizar_Derechos(tUsuarioRed& U) {
    if (U.fAdmin) {
        U.fCrear = U.fModificar = U.fEliminar = U.fBdsAux = U.fImprimir = true;
        return;
    }
    U.fBdsAux = U.fBdsAux && U.fCrear && U.fModificar;
}

// Gives the message of the first rule the change breaks, or an empty text when it may go on. Modo
// 1 changes a user, 2 adds one and 3 deletes one. It works only on what the caller passes in and
// asks the server nothing, so Num_Admins and Era_Admin may be out of date by the time of the
// change; tevo_guardar_rol and tevo_quitar_rol test the last administrator and the connected user
// again inside the transaction.
QString Rechazo_Cambio_Usuario(int Modo, const tUsuarioRed& U, const QString& Conectado, bool Era_Admin, int Num_Admins,
                               const QStringList& Existentes, const QString& Password) {
    static const QString kUltimo = QStringLiteral(
        "This is the last administrator user.\r\rCurrent operation cannot be accomplished because at least there must "
        "be one user with administrator rights.");
    const bool es_conectado = U.Usuario.trimmed().compare(Conectado.trimmed(), Qt::CaseInsensitive) == 0;
    // A deletion leaves before the name, address and password are looked at, so a user whose
    // stored name breaks today's pattern can still be deleted. The last administrator is tested
    // before the connected user: a sole administrator who tries to delete itself reads the first
    // message, not the second.
    if (Modo == 3) {
        if (Num_Admins <= 1 && Era_Admin) return kUltimo;
        if (es_conectado) return QStringLiteral("The user currently connected to the server cannot be deleted.");
        return QString();
    }
    // The same pattern as the constraint BdRedUsuarios_Nombre_Valido: capitals are allowed in the
    // stored name, although tevo_nombre_usuario accepts only lower case for the role made from it.
    // The name is trimmed for the test, as Guardar_Usuario_Red trims it before storing it.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9_.-]{1,15}$"));
    if (!valido.match(U.Usuario.trimmed()).hasMatch())
        return QStringLiteral("The user name must have 1 to 15 letters, digits, \"_\", \".\" or \"-\".");
    // Two names that differ only by case cannot both exist, because the server's functions work
    // with the lower-case name: "Ana" and "ANA" would share the role ana. Only a new user is
    // compared with the list.
    if (Modo == 2)
        for (const QString& e : Existentes)
            if (e.trimmed().compare(U.Usuario.trimmed(), Qt::CaseInsensitive) == 0)
                return QStringLiteral("There is already a user called \"%1\" (names do not differ by case).").arg(e.trimmed());
    if (U.fIpConexion && Ip_Tres_Digitos(U.IpConexion).isEmpty())
        return QStringLiteral("If you want this user to always connect from the same computer, you must enter the IP "
                              "address of this computer.");
    // For a new user an empty password fails the length test like any short one; for an existing
    // user it means that the current one stays. Lengths 8 and 15 pass, 7 and 16 do not. The length
    // has to be tested here, while the password is still readable: Guardar_Usuario_Red does not
    // test it, and the server receives only a verifier, from which no length can be told.
    if ((Modo == 2 || !Password.isEmpty()) && (Password.size() < 8 || Password.size() > 15))
        return Modo == 2 ? QStringLiteral("A new user needs a password of 8 to 15 characters.")
                         : QStringLiteral("The new password must have 8 to 15 characters (leave it empty to keep the "
                                          "current one).");
    // Only taking the administrator's right away matters here. The connected user is refused
    // whatever the number of administrators, as tevo_guardar_rol does for session_user. For
    // another user the count decides, and only if it was an administrator before: with Num_Admins
    // 1 and Era_Admin true it is refused, with Num_Admins 2 it goes through.
    if (Modo == 1 && !U.fAdmin) {
        if (es_conectado)
            return QStringLiteral("The administrator rights cannot be removed from the user currently connected to the "
                                  "server.");
        if (Num_Admins <= 1 && Era_Admin) return kUltimo;
    }
    return QString();
}

QString Sql_Usuarios_Red(bool Perfiles) {
    // Puts the alias before every name, so that "IdRegistro, sUsuario" becomes "u.IdRegistro,
    // u.sUsuario". Both forms of the query return fourteen columns: without profiles two NULLs
    // stand in for the key and the name, so Usuario_De_Fila and Leer_Usuarios_Red read the same
    // positions in either case.
    QStringList columnas;
    for (const QString& c : QString::fromLatin1(kColumnas).split(QStringLiteral(", "))) columnas << QStringLiteral("u.") + c;
    // A server prepared before the profiles has neither the column nor the table. The profile's
    // name is a sub-select, not a join: a hash join gives its rows in no order, and the planner
    // then sorts them all rather than read them in order through the users' name index.
    return (Perfiles ? QStringLiteral("SELECT %1, u.pPrivilegios, (SELECT p.sPerfil FROM BdRedPrivilegios p WHERE "
                                      "p.IdRegistro = u.pPrivilegios) FROM BdRedUsuarios u ORDER BY ")
                     : QStringLiteral("SELECT %1, NULL, NULL FROM BdRedUsuarios u ORDER BY "))
               .arg(columnas.join(QStringLiteral(", "))) +
           QLatin1String(ORDEN_USUARIOS_RED);
}

// Reads all the users in the order the query sets, with the rights as they are stored: they are
// not normalised here, so a caller that turns them into groups has to do that first, as
// Sincronizar_Usuarios_Red does. A user without a profile gets an empty Perfil.
std::vector<tFilaUsuarioRed> Leer_Usuarios_Red(tConexionPostgres& C) {
    std::vector<tFilaUsuarioRed> r;
    for (const tFila& f : C.Consultar(Sql_Usuarios_Red(Hay_Perfiles_Red(C)))) {
        tFilaUsuarioRed x;
        x.IdRegistro = f[0].toLongLong();
        x.Usuario = Usuario_De_Fila(f);
        x.Perfil = f[13].toString();
        r.push_back(std::move(x));
    }
    return r;
}

// Counts roles, not rows: the server function takes the direct members of tevo_admin that pass
// tevo_rol_del_programa. A row with fAdmin set whose role does not exist adds nothing, and neither
// does a superuser. The server applies this same count when it refuses to lose the last
// administrator.
int Num_Administradores(tConexionPostgres& C) {
    return C.Valor(QStringLiteral("SELECT tevo_num_administradores()")).toInt();
}

// One text per open session, in the order of the process numbers, such as "this computer (4711)"
// for a session that came through the local socket. The list is empty when the user has no session
// open and also when the role is not one of the program's.
QStringList Sesiones_Usuario(tConexionPostgres& C, const QString& Usuario) {
    QStringList r;
    for (const tFila& f : C.Consultar(QStringLiteral("SELECT tevo_sesiones_usuario(?)"), {Rol_Usuario(Usuario)}))
        r << f[0].toString();
    return r;
}

int Otras_Sesiones(tConexionPostgres& C, const QList<int>& Propias) {
    // Other users' rows show their name and database but not their kind: the program's roles
    // are what tells a collection manager.
    QStringList pids{QStringLiteral("pg_backend_pid()")};
    // The numbers are integers, so they can be written straight into the statement. With Propias
    // holding 101 and 102 the condition reads "pid NOT IN (pg_backend_pid(), 101, 102)"; the
    // session that asks is in the list from the start, so the brackets are not empty even when
    // Propias is. Sessions of superusers are not counted, because tevo_rol_del_programa rejects
    // such roles.
    for (int p : Propias) pids << QString::number(p);
    return C.Valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                                  "pid NOT IN (%1) AND "
                                  "tevo_rol_del_programa(usename::text)")
                       .arg(pids.join(QStringLiteral(", "))))
        .toInt();
}

// Saves a user in three places within one transaction: the role with its groups, the row of
// BdRedUsuarios and the access rules file. An IdRegistro of 0 means a new user; the key of the row
// is returned in both cases. The name and address are checked before the transaction begins, and a
// refusal from the server leaves through Relanzar_Rechazo_Servidor. The length of Password is not
// checked here but in Rechazo_Cambio_Usuario.
qint64 Guardar_Usuario_Red(tConexionPostgres& C, const tFilaUsuarioRed& F, const QString& Password) {
    tUsuarioRed u = F.Usuario;
    Normalizar_Derechos(u);
    const QString rol = Rol_Usuario(u.Usuario);
    Comprobar_Nombre_Usuario_Red(C, u.Usuario);
    QString ip;
    // When the user is not bound to one computer, ip stays empty and is stored that way, so an
    // address entered earlier does not remain in the row.
    if (u.fIpConexion) {
        ip = Ip_Tres_Digitos(u.IpConexion);
        if (ip.isEmpty())
            throw tExcepcionBd(ERROR_NINGUNO, QStringLiteral("The computer address \"%1\" of the user \"%2\" is not valid.")
                                                  .arg(u.IpConexion, u.Usuario));
    }
    qint64 id = F.IdRegistro;
    try {
        // Read before the rules are written, because tevo_escribir_reglas itself asks for the
        // reload. A time taken after that could already be the new one, and Esperar_Recarga_Reglas
        // would then wait its full 5 seconds for a change that had already happened.
        const QVariant cargado = C.Valor(QStringLiteral("SELECT pg_conf_load_time()"));
        tTransaccionBd t(C);
        QVariant verificador;
        // The verifier is computed on this side, so the password itself does not travel in the
        // statement; tevo_guardar_rol accepts nothing but the SCRAM form. With an empty password
        // the value stays null, which keeps the password of an existing role and is refused for a
        // role that does not exist yet.
        if (!Password.isEmpty()) verificador = QString::fromLatin1(C.Verificador_Password(rol, Password));
        C.Valor(QStringLiteral("SELECT tevo_guardar_rol(?, ?, ?::text[])::text"),
                {rol, verificador, Array_Texto(Grupos_De(u))});
        // The order is that of the column lists of both the INSERT and the UPDATE below, and the
        // three have to change together. The profile is left out because its column may not exist
        // on this server; it gets a statement of its own. The full name is cut to 50 characters.
        QVariantList valores{u.Usuario.trimmed(), u.NombreCompleto.left(50), u.Notas, u.fAdmin, u.fBdsAux,
                             u.fCrear, u.fModificar, u.fEliminar, u.fImprimir, u.fIpConexion, ip};
        const bool perfiles = Hay_Perfiles_Red(C);
        // The profile named only while the rights are still its own (a right changed by hand
        // afterwards clears it in the editor); the key must be a profile of the server.
        const QVariant perfil = u.pPrivilegios > 0 ? QVariant(u.pPrivilegios) : QVariant(QMetaType(QMetaType::LongLong));
        if (id == 0) {
            id = C.Insertar(QStringLiteral("INSERT INTO BdRedUsuarios (sUsuario, sNombreCompleto, mNotas, fAdmin, "
                                           "fBdsAux, fCrear, fModificar, fEliminar, fImprimir, fIpConexion, sIpConexion) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            valores, QStringLiteral("IdRegistro"))
                     .toLongLong();
            // The key goes through a sub-select instead of being written directly: if the profile
            // has been deleted in the meantime, or perfil is null, the sub-select finds no row and
            // the column becomes NULL rather than pointing to a profile that is not there.
            if (perfiles)
                C.Ejecutar(QStringLiteral("UPDATE BdRedUsuarios SET pPrivilegios = (SELECT IdRegistro FROM "
                                          "BdRedPrivilegios WHERE IdRegistro = ?) WHERE IdRegistro = ?"),
                           {perfil, id});
        } else {
            QVariantList con_clave = valores;
            con_clave << id;
            const qint64 n = C.Ejecutar(
                QStringLiteral("UPDATE BdRedUsuarios SET sUsuario = ?, sNombreCompleto = ?, mNotas = ?, fAdmin = ?, "
                               "fBdsAux = ?, fCrear = ?, fModificar = ?, fEliminar = ?, fImprimir = ?, "
                               "fIpConexion = ?, sIpConexion = ? WHERE IdRegistro = ?"),
                con_clave);
            if (perfiles && n > 0)
                C.Ejecutar(QStringLiteral("UPDATE BdRedUsuarios SET pPrivilegios = (SELECT IdRegistro FROM "
                                          "BdRedPrivilegios WHERE IdRegistro = ?) WHERE IdRegistro = ?"),
                           {perfil, id});
            // No row changed means that the user disappeared after the caller had read it. The
            // exception leaves before the Commit, so the role that tevo_guardar_rol has just
            // created or altered in this transaction is not kept without a row.
            if (n == 0)
                throw tExcepcionBd(ERROR_REGISTRO_NO_ENCONTRADO,
                                   QStringLiteral("The user \"%1\" was deleted by another administrator.").arg(u.Usuario));
        }
        // Has to follow both the role and the row, since it builds the rules from the rows of
        // BdRedUsuarios and the memberships of their roles, as this transaction sees them. It also
        // has to stay the last step before the Commit: a file on disk is not restored when a
        // transaction is undone, so no statement that can fail belongs between the two.
        C.Valor(QStringLiteral("SELECT tevo_escribir_reglas()::text"));
        t.Commit();
        Esperar_Recarga_Reglas(C, cargado);
    } catch (const tExcepcionBd& e) {
        Relanzar_Rechazo_Servidor(e);
    }
    return id;
}

void Borrar_Usuario_Red(tConexionPostgres& C, const QString& Usuario) {
    const QString rol = Rol_Usuario(Usuario);
    try {
        const QVariant cargado = C.Valor(QStringLiteral("SELECT pg_conf_load_time()"));
        tTransaccionBd t(C);
        // The stored name is folded to lower case to meet the role's name. The row goes first, but
        // it is gone for good only if tevo_quitar_rol accepts the deletion: its refusal of the
        // connected user or of the last administrator undoes this too. If the role is not one the
        // program made, that function returns without dropping it, and only the row disappears.
        // The rules are then written from the rows that remain.
        C.Ejecutar(QStringLiteral("DELETE FROM BdRedUsuarios WHERE lower(sUsuario) = ?"), {rol});
        C.Valor(QStringLiteral("SELECT tevo_quitar_rol(?)::text"), {rol});
        C.Valor(QStringLiteral("SELECT tevo_escribir_reglas()::text"));
        t.Commit();
        Esperar_Recarga_Reglas(C, cargado);
    } catch (const tExcepcionBd& e) {
        Relanzar_Rechazo_Servidor(e);
    }
}

// Makes the server's roles follow the rows of BdRedUsuarios. With rows for ana and luis and roles
// ana and eva, ana gets the groups of its row again, luis is reported in Sin_Password because a
// role cannot be created without a password, and eva is offered to Confirmar_Quitar. Returns
// false, with nothing changed, while another session of a program user is open on this database;
// Propias lists the caller's own other sessions, which do not count.
bool Sincronizar_Usuarios_Red(tConexionPostgres& C, const std::function<QStringList(const QStringList&)>& Confirmar_Quitar,
                              QStringList* Sin_Password, const QList<int>& Propias) {
    if (Otras_Sesiones(C, Propias) > 0) return false;
    try {
        const QVariant cargado = C.Valor(QStringLiteral("SELECT pg_conf_load_time()"));
        tTransaccionBd t(C);
        QStringList con_fila, sin_rol;
        // The program's roles in one read, not one question per row.
        QSet<QString> del_programa;
        for (const tFila& f : C.Consultar(QStringLiteral(
                 "SELECT r.rolname FROM pg_roles r WHERE tevo_rol_del_programa(r.rolname) ORDER BY 1")))
            del_programa.insert(f[0].toString());
        for (const tFilaUsuarioRed& f : Leer_Usuarios_Red(C)) {
            QString rol;
            // Rol_Usuario raises an exception for a name it does not accept. It is caught for each
            // row, so that one such name is reported with the users lacking a role and does not
            // stop the whole synchronisation.
            try {
                rol = Rol_Usuario(f.Usuario.Usuario);
            } catch (const tExcepcionBd&) {
                sin_rol << f.Usuario.Usuario;
                continue;
            }
            con_fila << rol;
            // Calling tevo_guardar_rol for this row would raise an error, either because the role
            // is missing and no password is given or because it belongs to someone else, and the
            // error would undo the work on all the other rows.
            if (!del_programa.contains(rol)) {
                sin_rol << f.Usuario.Usuario;
                continue;
            }
            tUsuarioRed u = f.Usuario;
            Normalizar_Derechos(u);
            // The NULL verifier leaves the password as it is; the groups and the role's attributes
            // are set again from the row. The normalised rights serve only for the groups and are
            // not written back to the table.
            C.Valor(QStringLiteral("SELECT tevo_guardar_rol(?, NULL, ?::text[])::text"), {rol, Array_Texto(Grupos_De(u))});
        }
        QStringList sobran;
        const QSet<QString> con_fila_c(con_fila.begin(), con_fila.end());
        QStringList roles(del_programa.begin(), del_programa.end());
        // A QSet has no fixed order; sorting makes the surplus roles reach Confirmar_Quitar in the
        // same order each time.
        roles.sort();
        for (const QString& r : roles)
            if (!con_fila_c.contains(r)) sobran << r;
        // Without a callback no role is dropped. Of its answer only names that were offered count,
        // so a role that has a row, or one outside the program, cannot be dropped by this path.
        // The callback runs inside the open transaction, so the role changes made above are not
        // yet final while it decides.
        if (!sobran.isEmpty() && Confirmar_Quitar)
            for (const QString& r : Confirmar_Quitar(sobran))
                if (sobran.contains(r)) C.Valor(QStringLiteral("SELECT tevo_quitar_rol(?)::text"), {r});
        // Written once, after all the roles are settled, rather than once per user. Rows still
        // without a role of the program get no rules: the function leaves them out.
        C.Valor(QStringLiteral("SELECT tevo_escribir_reglas()::text"));
        t.Commit();
        Esperar_Recarga_Reglas(C, cargado);
        // Filled only after the Commit: when the function returns false or raises before that, the
        // caller's list keeps what it had.
        if (Sin_Password) *Sin_Password = sin_rol;
    } catch (const tExcepcionBd& e) {
        Relanzar_Rechazo_Servidor(e);
    }
    return true;
}
