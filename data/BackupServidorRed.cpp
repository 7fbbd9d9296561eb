// Backup and restore of the multi-user server's collection database.
#include "data/BackupServidorRed.h"

#include "base/CarpetaDatos.h"
#include "base/ClavesPrograma.h"
#include "base/Seguridad.h"
#include "base/Version.h"
#include "data/ActualizarEstructuraBd.h"
#include "data/BackupFile.h"
#include "data/CargaBackupRed.h"
#include "data/ClaveBackupRed.h"
#include "data/EstructuraBd.h"
#include "data/GestionUsuariosRed.h"
#include "data/IntercambioDatos.h"
#include "data/ServidorMultiusuario.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/TransaccionBd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <memory>
#include <sqlite3.h>

using namespace CodigosErrorBd;

namespace {

const char* const kTituloAdmin = "Backup Admin Tevo Collections";
const char* const kTituloAntiguo = "Backup ColeccionesTEVOMU";
const char* const kTituloPersonal = "Backup Tevo Collections";
// The one file an archive of this program holds.
const char* const kFicheroVolcado = "ColeccionesTEVOMU.dump";

[[noreturn]] void Fallo(const QString& Mensaje) { throw tExcepcionBd(ERROR_ESCRITURA, Mensaje); }

QString Identificador(const QString& Nombre) {
    QString n = Nombre;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// A value of a libpq connection string, quoted.
QString Valor_Conexion(const QString& V) {
    QString v = V;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// The connection string of Datos for a client program: everything but the password.
QString Cadena_Conexion(const tDatosConexionPostgres& D) {
    QStringList p;
    if (!D.Servicio.isEmpty()) p << QStringLiteral("service=") + Valor_Conexion(D.Servicio);
    if (!D.Servidor.isEmpty()) p << QStringLiteral("host=") + Valor_Conexion(D.Servidor);
    p << QStringLiteral("port=%1").arg(D.Puerto);
    p << QStringLiteral("user=") + Valor_Conexion(D.Usuario);
    p << QStringLiteral("dbname=") + Valor_Conexion(D.Base_Datos);
    if (Modo_Ssl_Valido(D.Modo_Ssl)) p << QStringLiteral("sslmode=") + D.Modo_Ssl;
    // As the program's own connections: under TLS the login is bound to the channel.
    if (Exige_Tls(D.Modo_Ssl)) p << QStringLiteral("channel_binding=require");
    if (!D.Certificado_Raiz.isEmpty()) p << QStringLiteral("sslrootcert=") + Valor_Conexion(D.Certificado_Raiz);
    p << QStringLiteral("connect_timeout=%1").arg(qMax(2, D.Tiempo_Espera_S));
    return p.join(QLatin1Char(' '));
}

tDatosConexionPostgres Con_Base(tDatosConexionPostgres D, const QString& Base) {
    D.Base_Datos = Base;
    return D;
}

// A private work folder: the password file and the unpacked dump live here, and go with it.
class tCarpetaTrabajo {
   public:
    explicit tCarpetaTrabajo(const QString& Password) {
        if (!m_dir.isValid()) Fallo(QStringLiteral("A temporary folder could not be made: %1").arg(m_dir.errorString()));
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_pass = m_dir.filePath(QStringLiteral("pgpass"));
        QFile f(m_pass);
        // Made empty and private first, then written: the password is never in a file others read.
        if (!f.open(QIODevice::WriteOnly) ||
            !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            Fallo(QStringLiteral("A temporary file could not be written: %1").arg(f.errorString()));
        QString clave = Password;
        clave.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        clave.replace(QLatin1Char(':'), QLatin1String("\\:"));
        QByteArray linea = QByteArrayLiteral("*:*:*:*:") + clave.toUtf8() + '\n';
        f.write(linea);
        linea.fill('\0');
        clave.fill(QChar(0));
        f.close();
    }
    ~tCarpetaTrabajo() {
        // Overwritten before it goes, so no copy of the password lingers on the disk's free space.
        QFile f(m_pass);
        if (f.open(QIODevice::ReadWrite)) {
            f.write(QByteArray(int(f.size()), '\0'));
            f.close();
        }
    }
    QString Ruta(const QString& Nombre) const { return m_dir.filePath(Nombre); }
    const QString& Fichero_Password() const { return m_pass; }

   private:
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/tevo-backup-XXXXXX")};
    QString m_pass;
};

// The environment of a client program: the user's own, without any password or service file
// setting, with the private password file and English messages (their text is shown).
QProcessEnvironment Entorno_Cliente(const tCarpetaTrabajo& T) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"PGPASSWORD", "PGPASSFILE", "PGOPTIONS", "PGDATABASE", "PGUSER", "PGHOST", "PGPORT",
                          "PGSERVICE", "PGSERVICEFILE", "PGSSLMODE"})
        e.remove(QLatin1String(v));
    e.insert(QStringLiteral("PGPASSFILE"), T.Fichero_Password());
    e.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    e.insert(QStringLiteral("LANGUAGE"), QStringLiteral("C"));
    return e;
}

// Runs a client program to its end. Each line of its error output goes to Linea (false cancels:
// the program is ended). The result is its standard output; a failure throws with its errors.
// With Salida, each line of the standard output goes there instead (without its line break) as it
// comes, and the result is empty; an exception from Salida ends the program and goes on.
QByteArray Ejecutar_Cliente(const QString& Programa, const QStringList& Argumentos, const tCarpetaTrabajo& T,
                            const std::function<bool(const QString&)>& Linea, const QString& Que,
                            const std::function<void(const QByteArray&)>& Salida = {}) {
    QProcess p;
    p.setProcessEnvironment(Entorno_Cliente(T));
    p.setProgram(Programa);
    p.setArguments(Argumentos);
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(30000)) Fallo(QStringLiteral("%1 could not be started: %2").arg(Programa, p.errorString()));
    QByteArray salida, errores, pendiente;
    QStringList mensajes;
    bool cancelado = false;
    const auto leer_errores = [&] {
        pendiente += p.readAllStandardError();
        int fin;
        while ((fin = pendiente.indexOf('\n')) >= 0) {
            const QString l = QString::fromUtf8(pendiente.left(fin)).trimmed();
            pendiente.remove(0, fin + 1);
            if (l.contains(QLatin1String("error"), Qt::CaseInsensitive) || l.contains(QLatin1String("FATAL")) ||
                l.startsWith(QLatin1String("DETAIL")) || l.startsWith(QLatin1String("HINT")))
                mensajes << l;
            if (Linea && !Linea(l)) cancelado = true;
        }
    };
    const auto leer_salida = [&](bool Final) {
        if (!Salida) {
            salida += p.readAllStandardOutput();
            return;
        }
        while (p.canReadLine()) {
            QByteArray l = p.readLine();
            l.chop(1);
            Salida(l);
        }
        if (Final && p.bytesAvailable() > 0) Salida(p.readAll());
    };
    try {
        while (p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(100);
            leer_salida(false);
            leer_errores();
            if (cancelado || (Linea && !Linea(QString()))) {
                p.kill();
                p.waitForFinished(10000);
                throw tExcepcionBd(ERROR_ESCRITURA, QStringLiteral("The %1 was cancelled.").arg(Que));
            }
        }
        leer_salida(true);
    } catch (...) {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(10000);
        }
        throw;
    }
    pendiente += '\n';
    leer_errores();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (mensajes.isEmpty()) mensajes << QStringLiteral("%1 ended with code %2").arg(QFileInfo(Programa).fileName()).arg(p.exitCode());
        Fallo(QStringLiteral("The %1 failed:\r\r%2").arg(Que, mensajes.mid(0, 8).join(QLatin1Char('\r'))));
    }
    return salida;
}

int Version_Servidor(tConexionPostgres& C) {
    return C.Valor(QStringLiteral("SELECT current_setting('server_version_num')::integer / 10000")).toInt();
}

double Numero_Version(const QString& V) { return V.trimmed().toDouble(); }

bool Informar(const tProgresoBackupServidor& P, int Porcentaje) { return !P || P(qBound(0, Porcentaje, 100)); }

// The administrator's connection to the server's maintenance database, where the superuser's
// routines make, swap and drop the restores' databases.
std::unique_ptr<tConexionPostgres> Conexion_Mantenimiento(const tDatosConexionPostgres& D) {
    return std::make_unique<tConexionPostgres>(Con_Base(D, QStringLiteral("postgres")));
}

// The restore's new database: a copy of the current one (Base) that the superuser's routine of
// the maintenance database makes and owns, so that no role an administrator may become owns or
// may make a database holding the superuser's routines. The result is its name.
QString Crear_Base_Restauracion(tConexionPostgres& M, const QString& Base) {
    return M.Valor(QStringLiteral("SELECT tevo_sistema.tevo_crear_bd_restauracion(?)"), {Base}).toString();
}

// Drops the restore's database of Base, or a copy of Base kept by an earlier restore, through
// the superuser's routine (it drops nothing else).
void Eliminar_Base(tConexionPostgres& M, const QString& Base, const QString& Nombre) {
    // A client program that just failed may still be leaving the database: the server waits a few
    // seconds for its sessions, and the drop is tried again after that.
    for (int intento = 1;; ++intento) {
        try {
            M.Valor(QStringLiteral("SELECT tevo_sistema.tevo_eliminar_bd(?, ?)::text"), {Base, Nombre});
            return;
        } catch (const tExcepcionBd& e) {
            if (intento >= 3 || e.Codigo_Nativo() == QLatin1String("42501")) throw;
        }
    }
}

QString Nombre_Restauracion(const QString& Base) { return Base + QStringLiteral("_restaurando"); }

// The marker of the program's databases: a setting of the database itself, which only its owner
// (the superuser) may write. 'coleccion' the collection database, 'restauracion' a restore's new
// database, 'anterior' a copy kept by a restore. The routines read it from the catalogue.
const char* const kMarcaBase = "tevo.base_datos";

// %1 the schema of the program's tables (quoted).
const char* const kFuncionesColeccion = R"SQL(
CREATE OR REPLACE FUNCTION %1.tevo_restauracion_comprobar() RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF NOT pg_has_role(session_user, 'tevo_admin', 'MEMBER')
     OR EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles r ON r.oid = m.member
                WHERE g.rolname = 'tevo_password_inicial' AND r.rolname = session_user) THEN
    RAISE EXCEPTION 'Only an administrator of the program may restore a backup.' USING ERRCODE = 'insufficient_privilege';
  END IF;
  PERFORM %1.tevo_comprobar_base();
  -- only a database the superuser's routine made for a restore (marked so by it) is emptied
  IF NOT EXISTS (SELECT 1 FROM pg_db_role_setting d, unnest(d.setconfig) s
                 WHERE d.setrole = 0 AND s = 'tevo.base_datos=restauracion'
                   AND d.setdatabase = (SELECT oid FROM pg_database WHERE datname = current_database())) THEN
    RAISE EXCEPTION 'This database is not being restored.' USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_restauracion_vaciar() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  tablas text;
  t regclass;
  r record;
BEGIN
  PERFORM %1.tevo_restauracion_comprobar();
  SELECT string_agg(c.oid::regclass::text, ', ') INTO tablas FROM pg_class c
    WHERE c.relnamespace = '%1'::regnamespace AND c.relkind = 'r';
  IF tablas IS NOT NULL THEN
    -- only the tables that hold rows (or are tied by a foreign key) are truncated: each
    -- truncation makes new files for the table and its indexes, which for the many tables a
    -- collection leaves empty cost more than the rows; nothing writes to any of them meanwhile,
    -- and the counters of the keys are set after the load whatever they were
    EXECUTE 'LOCK TABLE ' || tablas || ' IN ACCESS EXCLUSIVE MODE';
    SELECT string_agg(c.oid::regclass::text, ', ') INTO tablas FROM pg_class c
      WHERE c.relnamespace = '%1'::regnamespace AND c.relkind = 'r'
        AND (pg_relation_size(c.oid) > 0
             OR EXISTS (SELECT 1 FROM pg_constraint k WHERE k.contype = 'f' AND c.oid IN (k.conrelid, k.confrelid)));
  END IF;
  IF tablas IS NOT NULL THEN
    EXECUTE 'TRUNCATE ' || tablas || ' RESTART IDENTITY';
  END IF;
  -- the rows load faster without the indexes (keys stay): each is made again once they are in
  CREATE TABLE IF NOT EXISTS tevo_privado.indices_restauracion (definicion text NOT NULL);
  DELETE FROM tevo_privado.indices_restauracion;
  FOR r IN SELECT i.indexrelid::regclass AS x, pg_get_indexdef(i.indexrelid) AS d FROM pg_index i
           JOIN pg_class c ON c.oid = i.indrelid
           WHERE c.relnamespace = '%1'::regnamespace
             AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid) LOOP
    INSERT INTO tevo_privado.indices_restauracion VALUES (r.d);
    EXECUTE format('DROP INDEX %s', r.x);
  END LOOP;
  -- rows are loaded by COPY, which row security refuses; put back by tevo_restauracion_terminar
  FOR t IN SELECT c.oid::regclass FROM pg_class c WHERE c.relnamespace = '%1'::regnamespace AND c.relrowsecurity LOOP
    EXECUTE format('ALTER TABLE %s DISABLE ROW LEVEL SECURITY', t);
  END LOOP;
END
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_restauracion_terminar() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  r record;
BEGIN
  PERFORM %1.tevo_restauracion_comprobar();
  -- a unique index that the restored rows break fails here, and the restore with it
  FOR r IN SELECT definicion FROM tevo_privado.indices_restauracion LOOP
    EXECUTE r.definicion;
  END LOOP;
  DROP TABLE tevo_privado.indices_restauracion;
  FOR r IN SELECT DISTINCT c.oid::regclass AS t FROM pg_policy p JOIN pg_class c ON c.oid = p.polrelid
           WHERE c.relnamespace = '%1'::regnamespace LOOP
    EXECUTE format('ALTER TABLE %s ENABLE ROW LEVEL SECURITY', r.t);
  END LOOP;
  -- the keys the server numbers go on past the restored rows
  FOR r IN SELECT a.attrelid::regclass AS t, a.attname AS c FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid
           WHERE c.relnamespace = '%1'::regnamespace AND a.attidentity <> '' AND NOT a.attisdropped LOOP
    EXECUTE format('SELECT setval(pg_get_serial_sequence(%L, %L), coalesce(max(%I), 0) + 1, false) FROM %s',
                   r.t::text, r.c, r.c, r.t);
  END LOOP;
END
$f$;
)SQL";

// The maintenance database's side: a schema of the superuser's (tevo_sistema: USAGE for the
// program's administrators, CREATE for nobody) with the routines that make, swap and drop the
// restores' databases. CREATE and DROP DATABASE cannot run inside a routine, so the superuser's
// routine sends them over a connection of its own to this server (dblink, its functions closed
// to everyone else). %1 the schema that holds dblink (quoted).
const char* const kFuncionesMantenimiento = R"SQL(
CREATE OR REPLACE FUNCTION tevo_sistema.tevo_comprobar_llamada() RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  -- run inside the routines below: current_user is their owner, who must be a superuser that
  -- also owns the schema they live in
  IF NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = current_user AND r.rolsuper)
     OR NOT EXISTS (SELECT 1 FROM pg_namespace n JOIN pg_roles r ON r.oid = n.nspowner
                    WHERE n.nspname = 'tevo_sistema' AND r.rolname = current_user)
     OR NOT EXISTS (SELECT 1 FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba
                    WHERE d.datname = current_database() AND r.rolsuper) THEN
    RAISE EXCEPTION 'The restore''s routines are not the ones the server''s set-up installed.'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF NOT pg_has_role(session_user, 'tevo_admin', 'MEMBER')
     OR EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles r ON r.oid = m.member
                WHERE g.rolname = 'tevo_password_inicial' AND r.rolname = session_user) THEN
    RAISE EXCEPTION 'Only an administrator of the program may change the program''s databases.'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$f$;

CREATE OR REPLACE FUNCTION tevo_sistema.tevo_marca_bd(p_bd text) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $f$
  SELECT substr(s, length('tevo.base_datos=') + 1) FROM pg_database d
    JOIN pg_db_role_setting r ON r.setdatabase = d.oid AND r.setrole = 0, unnest(r.setconfig) s
   WHERE d.datname = p_bd AND s LIKE 'tevo.base\_datos=%'
$f$;

-- the collection database the routines may copy or replace: the program's (marked so by the
-- set-up, which only its owner can do) and owned by the routines' owner
CREATE OR REPLACE FUNCTION tevo_sistema.tevo_comprobar_coleccion(p_bd text) RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF p_bd IS NULL OR p_bd IN ('postgres', 'template0', 'template1')
     OR tevo_sistema.tevo_marca_bd(p_bd) IS DISTINCT FROM 'coleccion'
     OR NOT EXISTS (SELECT 1 FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba
                    WHERE d.datname = p_bd AND r.rolname = current_user) THEN
    RAISE EXCEPTION 'The database "%" is not the program''s.', p_bd USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$f$;

-- one statement that cannot run inside a routine, sent over a connection of this server's own
-- (its local socket), as the routines' owner or else as the server's first superuser
CREATE OR REPLACE FUNCTION tevo_sistema.tevo_ejecutar_local(p_sql text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  dir text := btrim(split_part(current_setting('unix_socket_directories'), ',', 1));
  base text;
  u text;
  error text;
BEGIN
  base := 'dbname=postgres application_name=ColeccionesTevo port=' || current_setting('port') || ' host='
          || CASE WHEN dir = '' THEN 'localhost' ELSE '''' || replace(replace(dir, '\', '\\'), '''', '\''') || '''' END;
  FOREACH u IN ARRAY ARRAY[current_user::text, (SELECT rolname::text FROM pg_roles WHERE oid = 10)] LOOP
    BEGIN
      PERFORM %1.dblink_exec(base || ' user=''' || replace(replace(u, '\', '\\'), '''', '\''') || '''', p_sql);
      RETURN;
    EXCEPTION WHEN sqlclient_unable_to_establish_sqlconnection THEN
      GET STACKED DIAGNOSTICS error = PG_EXCEPTION_DETAIL;
    END;
  END LOOP;
  RAISE EXCEPTION 'The server''s superuser could not open its own connection to the server for the restore: %. '
    'It must be able to log in through the server''s local socket without a password (peer).', error;
END
$f$;

CREATE OR REPLACE FUNCTION tevo_sistema.tevo_eliminar_bd(p_actual text, p_base text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  marca text := tevo_sistema.tevo_marca_bd(p_base);
BEGIN
  PERFORM tevo_sistema.tevo_comprobar_llamada();
  IF NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = p_base) THEN
    RETURN;
  END IF;
  -- the restore's database of p_actual (one whose marking was cut short too), or a copy of it
  -- kept by a restore; always a superuser's
  IF p_actual IS NULL OR p_actual IN ('postgres', 'template0', 'template1')
     OR NOT EXISTS (SELECT 1 FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba WHERE d.datname = p_base AND r.rolsuper)
     OR NOT ((p_base = p_actual || '_restaurando' AND coalesce(marca, 'restauracion') = 'restauracion')
             OR (marca = 'anterior' AND length(p_base) > 16 AND left(p_base, length(p_base) - 16) = left(p_actual, 40)
                 AND right(p_base, 16) ~ '^_[0-9]{8}_[0-9]{6}$')) THEN
    RAISE EXCEPTION '"%" is not a database kept by a restore.', p_base USING ERRCODE = 'insufficient_privilege';
  END IF;
  PERFORM tevo_sistema.tevo_ejecutar_local(format('DROP DATABASE %I', p_base));
END
$f$;

CREATE OR REPLACE FUNCTION tevo_sistema.tevo_crear_bd_restauracion(p_actual text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  nueva text := p_actual || '_restaurando';
BEGIN
  PERFORM tevo_sistema.tevo_comprobar_llamada();
  PERFORM tevo_sistema.tevo_comprobar_coleccion(p_actual);
  IF octet_length(nueva) > 63 THEN
    RAISE EXCEPTION 'The name of the database "%" is too long for a restore.', p_actual;
  END IF;
  -- a database left by a restore that was stopped half way goes first
  PERFORM tevo_sistema.tevo_eliminar_bd(p_actual, nueva);
  -- closed until it is marked as the restore's and only administrators may connect
  PERFORM tevo_sistema.tevo_ejecutar_local(format('CREATE DATABASE %I OWNER %I TEMPLATE %I STRATEGY FILE_COPY '
                                                  'ALLOW_CONNECTIONS false', nueva, current_user, p_actual));
  EXECUTE format('ALTER DATABASE %I SET tevo.base_datos = %L', nueva, 'restauracion');
  EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', nueva);
  EXECUTE format('GRANT CONNECT ON DATABASE %I TO tevo_admin', nueva);
  EXECUTE format('ALTER DATABASE %I ALLOW_CONNECTIONS true', nueva);
  RETURN nueva;
END
$f$;

-- The collection database closed to logins by an administrator's structure check whose session
-- ended without opening it again (it recorded itself in tevo.cierre: process, start of the
-- session, limit before): opened again with the limit it had. Nobody but a superuser can log in
-- to it meanwhile, so the administrators' way to it is here.
CREATE OR REPLACE FUNCTION tevo_sistema.tevo_reabrir_bd(p_actual text) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  cierre text[];
BEGIN
  PERFORM tevo_sistema.tevo_comprobar_llamada();
  PERFORM tevo_sistema.tevo_comprobar_coleccion(p_actual);
  SELECT string_to_array(substr(s, length('tevo.cierre=') + 1), ':') INTO cierre FROM pg_database d
    JOIN pg_db_role_setting r ON r.setdatabase = d.oid AND r.setrole = 0, unnest(r.setconfig) s
   WHERE d.datname = p_actual AND s LIKE 'tevo.cierre=%';
  IF cierre IS NULL OR (SELECT datconnlimit FROM pg_database WHERE datname = p_actual) <> 0
     OR EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid::text = cierre[1]
                AND extract(epoch FROM a.backend_start)::text = cierre[2]) THEN
    RETURN false;
  END IF;
  EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT %s', p_actual,
                 coalesce(nullif(nullif(cierre[3], ''), '0')::integer, -1));
  EXECUTE format('ALTER DATABASE %I RESET tevo.cierre', p_actual);
  RETURN true;
END
$f$;

CREATE OR REPLACE FUNCTION tevo_sistema.tevo_intercambiar_bd(p_actual text, p_nueva text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  anterior text := left(p_actual, 40) || '_' || to_char(clock_timestamp(), 'YYYYMMDD_HH24MISS');
  actual pg_database%ROWTYPE;
  s text;
  a record;
BEGIN
  PERFORM tevo_sistema.tevo_comprobar_llamada();
  PERFORM tevo_sistema.tevo_comprobar_coleccion(p_actual);
  SELECT * INTO actual FROM pg_database WHERE datname = p_actual;
  IF p_nueva IS DISTINCT FROM p_actual || '_restaurando'
     OR tevo_sistema.tevo_marca_bd(p_nueva) IS DISTINCT FROM 'restauracion'
     OR NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = p_nueva AND datdba = actual.datdba) THEN
    RAISE EXCEPTION 'The database "%" is not a restored one.', p_nueva USING ERRCODE = 'insufficient_privilege';
  END IF;
  -- the server refuses both while any session is connected to either database
  EXECUTE format('ALTER DATABASE %I RENAME TO %I', p_actual, anterior);
  EXECUTE format('ALTER DATABASE %I RENAME TO %I', p_nueva, p_actual);
  -- the new one takes the settings, the limit and the rights of the one it replaces
  EXECUTE format('ALTER DATABASE %I RESET ALL', p_actual);
  EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT %s', p_actual, actual.datconnlimit);
  FOR s IN SELECT unnest(d.setconfig) FROM pg_db_role_setting d WHERE d.setrole = 0 AND d.setdatabase = actual.oid LOOP
    IF split_part(s, '=', 1) ~ '^[a-z_]+(\.[a-z_]+)?$' AND split_part(s, '=', 1) <> 'tevo.cierre' THEN
      EXECUTE format('ALTER DATABASE %I SET %s = %L', p_actual, split_part(s, '=', 1), substr(s, strpos(s, '=') + 1));
    END IF;
  END LOOP;
  EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC, tevo_admin', p_actual);
  FOR a IN SELECT x.grantee, x.privilege_type FROM aclexplode(actual.datacl) x WHERE x.grantee <> actual.datdba LOOP
    EXECUTE format('GRANT %s ON DATABASE %I TO %s', a.privilege_type, p_actual,
                   CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(a.grantee)) END);
  END LOOP;
  -- the previous data stays, out of reach, until an administrator drops it
  EXECUTE format('ALTER DATABASE %I SET tevo.base_datos = %L', anterior, 'anterior');
  EXECUTE format('ALTER DATABASE %I IS_TEMPLATE false ALLOW_CONNECTIONS false', anterior);
  RETURN anterior;
END
$f$;
)SQL";

void Ejecutar_Funciones(tConexionPostgres& C, const QString& Texto) {
    for (const QString& f : Texto.split(QStringLiteral("$f$;"))) {
        if (f.trimmed().isEmpty()) continue;
        C.Ejecutar(f + QStringLiteral("$f$"));
    }
}

// The typed entries of a table of contents that are part of the program's structure (made by the
// setup, never by a restore) and may stand in an archive of the program.
const char* const kTiposEstructura[] = {"SEQUENCE OWNED BY", "CHECK CONSTRAINT", "SEQUENCE SET", "FK CONSTRAINT", "ROW SECURITY",
                                        "DATABASE PROPERTIES", "TABLE DATA", "CONSTRAINT", "SEQUENCE", "DEFAULT",
                                        "COMMENT", "SCHEMA", "INDEX", "TABLE", "POLICY", "ACL", "DATABASE",
                                        "ENCODING", "STDSTRINGS", "SEARCHPATH", "FUNCTION"};
// Every kind pg_restore lists, longest first, so an entry's kind is told from its name.
const char* const kTiposOtros[] = {"MATERIALIZED VIEW DATA", "MATERIALIZED VIEW", "DEFAULT ACL", "EVENT TRIGGER",
                                   "FOREIGN TABLE", "FOREIGN DATA WRAPPER", "LARGE OBJECT", "BLOB",
                                   "BLOBS", "PUBLICATION", "SUBSCRIPTION", "EXTENSION", "TRIGGER", "RULE",
                                   "VIEW", "TYPE", "DOMAIN", "AGGREGATE", "PROCEDURE", "OPERATOR", "CAST",
                                   "COLLATION", "CONVERSION", "SERVER", "USER MAPPING", "STATISTICS",
                                   "TEXT SEARCH", "TRANSFORM", "ACCESS METHOD", "PROCEDURAL LANGUAGE",
                                   "SHELL TYPE", "POLICY"};

}  // namespace

QString Nombre_Backup_Servidor(bool Sin_Fecha, const QDate& Fecha, const QString& Version) {
    QString n = QLatin1String(kTituloAdmin) + QLatin1Char(' ') + Version.left(4);
    if (!Sin_Fecha)
        n += QString::asprintf(" %.4d-%.2d-%.2d", Fecha.year(), Fecha.month(), Fecha.day());
    return n + QStringLiteral(".bck");
}

QByteArray Titulo_Backup_Servidor(const QString& Nombre) {
    // The program's own names carry the mark already; any other name gets it, so that every archive
    // written here is recognised, and one ".bck" ends the title.
    QString t = Nombre;
    t.remove(QStringLiteral(".bck"), Qt::CaseInsensitive);
    if (!t.contains(QLatin1String(kTituloAdmin))) t = QLatin1String(kTituloAdmin) + QLatin1Char(' ') + t;
    return Encripta((t + QStringLiteral(".bck")).toLatin1(), Clave_Interna());
}

namespace {
QByteArray Titulo_Crudo(const QString& Archivo) {
    TBackupFile b;
    b.OnError = [](TBackupFile*, int, const QString&) {};
    QByteArray crudo;
    try {
        b.ReadHeader(Archivo, nullptr, crudo);
    } catch (const std::exception&) {
        return {};
    }
    return crudo;
}

QByteArray Titulo_Claro(const QString& Archivo, const QByteArray& Clave) {
    const QByteArray crudo = Titulo_Crudo(Archivo);
    return crudo.isEmpty() ? QByteArray() : Desencripta(crudo, Clave);
}

// What follows ".bck" in the title of one of this program's archives, as stored: empty for an
// archive of an earlier version, the password's verifier for an enciphered one.
QByteArray Cola_Titulo_Admin(const QString& Archivo, bool* Del_Programa = nullptr) {
    const QByteArray crudo = Titulo_Crudo(Archivo);
    const QByteArray t = crudo.isEmpty() ? QByteArray() : Desencripta(crudo, Clave_Interna());
    const int i = t.indexOf(".bck");
    if (Del_Programa) *Del_Programa = i >= 0 && (t.left(i).contains(kTituloAdmin) || t.left(i).contains(kTituloAntiguo));
    return i >= 0 ? crudo.mid(i + 4) : QByteArray();
}
}  // namespace

tTipoBackupServidor Tipo_Backup_Servidor(const QString& Archivo) {
    const QByteArray t = Titulo_Claro(Archivo, Clave_Interna());
    if (t.contains(kTituloAdmin) || t.contains(kTituloAntiguo)) return tTipoBackupServidor::Servidor;
    // The collection manager names its archives after its own title ("Backup <title> <version>
    // ..."), which is not this program's short title without "Admin ".
    const QByteArray del_gestor = QStringLiteral("Backup %1 ").arg(Titulo_Programa()).toLatin1();
    const auto personal = [&](const QByteArray& Titulo) {
        return Titulo.contains(kTituloPersonal) || Titulo.contains(del_gestor);
    };
    if (personal(t)) return tTipoBackupServidor::Personal;
    // The collection manager titles its archives with the key of typed passwords.
    if (personal(Titulo_Claro(Archivo, Clave_Password()))) return tTipoBackupServidor::Personal;
    return tTipoBackupServidor::Ajeno;
}

bool Acceso_Permitido_Backup_Servidor(const QString& Archivo) {
    for (const QByteArray& clave : {Clave_Interna(), Clave_Password()}) {
        const QByteArray t = Titulo_Claro(Archivo, clave);
        const int i = t.indexOf(".bck");
        if (i < 0) continue;
        if (i + 4 == t.size()) return true;
        // This program's own archives carry the verifier of the password they are enciphered
        // under; anything else after the name (the collection manager's password) is refused.
        bool del_programa = false;
        const QByteArray cola = Cola_Titulo_Admin(Archivo, &del_programa);
        return clave == Clave_Interna() && del_programa && Es_Verificador_Backup_Red(cola);
    }
    return false;
}

bool Backup_Servidor_Cifrado(const QString& Archivo) {
    bool del_programa = false;
    const QByteArray cola = Cola_Titulo_Admin(Archivo, &del_programa);
    return del_programa && Es_Verificador_Backup_Red(cola);
}

bool Password_Backup_Servidor(const QString& Archivo, const QString& Password) {
    return !Backup_Servidor_Cifrado(Archivo) || !Clave_Bloques_Backup_Red(Cola_Titulo_Admin(Archivo), Password).isEmpty();
}

QString Programa_Cliente_Postgres(const QString& Nombre, int Version_Servidor) {
    QStringList candidatos;
    for (int v = qMax(Version_Servidor, 15); v <= 30; ++v)
        candidatos << QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(v).arg(Nombre);
    const QString en_ruta = QStandardPaths::findExecutable(Nombre);
    if (!en_ruta.isEmpty()) candidatos << en_ruta;
    int vista = 0;
    for (const QString& c : candidatos) {
        if (!QFileInfo(c).isExecutable()) continue;
        QProcess p;
        p.start(c, {QStringLiteral("--version")});
        if (!p.waitForFinished(10000)) continue;
        // "pg_dump (PostgreSQL) 15.5 (Debian 15.5-0+deb12u1)"
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\\(PostgreSQL\\) (\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
        const int v = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (v >= qMax(Version_Servidor, 15)) return c;
        vista = qMax(vista, v);
    }
    throw tExcepcionBd(ERROR_NO_CONECTA,
                       vista ? QStringLiteral("The installed %1 (version %2) is older than the server (version %3). "
                                              "Install the PostgreSQL %3 client programs (postgresql-client-%3).")
                                   .arg(Nombre).arg(vista).arg(qMax(Version_Servidor, 15))
                             : QStringLiteral("%1 is not installed. Install the PostgreSQL %2 client programs "
                                              "(postgresql-client-%2).")
                                   .arg(Nombre).arg(qMax(Version_Servidor, 15)));
}

void Hacer_Backup_Red(const tDatosConexionPostgres& Datos, const QString& Archivo, const tProgresoBackupServidor& Progreso) {
    if (Datos.Password.isEmpty())
        Fallo(QStringLiteral("The backup is enciphered with the administrator's password, and this connection was "
                             "made without one."));
    int version = 0, tablas = 0;
    QString esquema;
    {
        tConexionPostgres c(Datos);
        version = Version_Servidor(c);
        esquema = c.Valor(QStringLiteral("SELECT current_schema()")).toString();
        tablas = c.Valor(QStringLiteral("SELECT count(*) FROM pg_class WHERE relnamespace = current_schema()::regnamespace "
                                        "AND relkind = 'r'"))
                     .toInt();
    }
    const QString pg_dump = Programa_Cliente_Postgres(QStringLiteral("pg_dump"), version);
    tCarpetaTrabajo t(Datos.Password);
    const QString volcado = t.Ruta(QLatin1String(kFicheroVolcado));
    int hechas = 0;
    if (!Informar(Progreso, 0)) Fallo(QStringLiteral("The backup was cancelled."));
    // Uncompressed: the archive compresses it.
    Ejecutar_Cliente(pg_dump,
                     {QStringLiteral("--format=custom"), QStringLiteral("--compress=0"), QStringLiteral("--verbose"),
                      QStringLiteral("--schema=") + esquema, QStringLiteral("--enable-row-security"),
                      QStringLiteral("--file=") + volcado, QStringLiteral("--dbname=") + Cadena_Conexion(Datos)},
                     t,
                     [&](const QString& l) {
                         if (l.contains(QLatin1String("dumping contents of table"))) ++hechas;
                         return Informar(Progreso, tablas ? 60 * hechas / tablas : 0);
                     },
                     QStringLiteral("backup"));
    TBackupFile b;
    // The name as ever, then the verifier of the password whose key enciphers the blocks.
    const QByteArray verificador = Verificador_Backup_Red(Datos.Password);
    b.BackupTitle = Titulo_Backup_Servidor(QFileInfo(Archivo).fileName()) + verificador;
    b.BackupPassword = Clave_Bloques_Backup_Red(verificador, Datos.Password);
    if (b.BackupPassword.isEmpty()) Fallo(QStringLiteral("The key of the backup could not be made."));
    b.SetBackupMode(bmAll);
    b.CompressionLevel = clMax;
    b.MaxSize = 0;
    QString error;
    b.OnError = [&](TBackupFile*, int, const QString& Texto) { error = Texto; };
    b.OnNeedDisk = [](TBackupFile*, uint16_t, bool& Continuar) { Continuar = false; };
    b.OnProgress = [&](TBackupFile*, const QString&, TPercentage P, bool& Continuar) {
        Continuar = Informar(Progreso, 60 + P * 40 / 100);
    };
    const bool hecho = b.Backup({volcado}, Archivo);
    b.BackupPassword.fill('\0');
    if (!hecho) {
        QFile::remove(volcado);
        Fallo(error.isEmpty() ? QStringLiteral("The backup was cancelled.")
                              : QStringLiteral("The backup file could not be written: %1").arg(error));
    }
    QFile::remove(volcado);
    // Only its owner reads it, whatever the folder's default.
    QFile::setPermissions(Archivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Informar(Progreso, 100);
}

QStringList Entradas_Restaurables(const QString& Indice, QStringList* Rechazadas, QStringList* Tablas) {
    static const QRegularExpression entrada(QStringLiteral("^\\d+;\\s+\\d+\\s+\\d+\\s+(.*)$"));
    QStringList r, rechazadas, tablas;
    for (const QString& linea : Indice.split(QLatin1Char('\n'))) {
        const QString l = linea.trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char(';'))) continue;
        const QRegularExpressionMatch m = entrada.match(l);
        if (!m.hasMatch()) {
            rechazadas << l;
            continue;
        }
        const QString resto = m.captured(1);
        QString tipo;
        for (const char* t : kTiposOtros)
            if (resto.startsWith(QLatin1String(t) + QLatin1Char(' ')) && QLatin1String(t).size() > tipo.size())
                tipo = QLatin1String(t);
        bool de_estructura = false;
        for (const char* t : kTiposEstructura)
            if (resto.startsWith(QLatin1String(t) + QLatin1Char(' ')) && QLatin1String(t).size() >= tipo.size()) {
                tipo = QLatin1String(t);
                de_estructura = true;
                break;
            }
        // "TYPE schema name owner": the name as the archive holds it
        const QStringList partes = resto.mid(tipo.size()).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString nombre = partes.size() >= 2 ? partes[1] : QString();
        const bool del_programa = Buscar_Tabla_Bd(nombre) != nullptr;
        if (!de_estructura) {
            rechazadas << resto;
        } else if (tipo == QLatin1String("TABLE DATA")) {
            // One entry of rows per table of the program, no more.
            const QString tabla = del_programa ? Buscar_Tabla_Bd(nombre)->Nombre : QString();
            if (del_programa && !tablas.contains(tabla)) {
                r << l;
                tablas << tabla;
            } else {
                rechazadas << resto;
            }
        } else if (tipo == QLatin1String("TABLE") && !del_programa) {
            rechazadas << resto;
        } else if (tipo == QLatin1String("FUNCTION") && !nombre.startsWith(QLatin1String("tevo_"))) {
            rechazadas << resto;
        }
    }
    if (Rechazadas) *Rechazadas = rechazadas;
    if (Tablas) *Tablas = tablas;
    return r;
}

namespace {
// The server's own tables: a single-user collection's restore keeps the server's rows in them
// (its users with their rights, its control record, the users' layouts, its table versions).
const char* const kTablasServidor[] = {"BdRedUsuarios", "BdRedConfig", "BdConfig", TABLA_VERSIONES_BD};

bool Es_Tabla_Servidor(const QString& Nombre) {
    for (const char* n : kTablasServidor)
        if (Nombre.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A table to load with the program's names (and types) of the columns taken from it.
struct tTablaCopia {
    const TablaBd* Tabla;
    QStringList Campos;
    QVector<TipoCampoBd> Tipos;
};

// Inserts the rows given to it into one table, a batch of them per statement, so that a table
// of any size is copied with the memory of one batch. The keys are kept: OVERRIDING SYSTEM VALUE
// writes them over the server's numbering.
class tInsercionPorLotes {
   public:
    tInsercionPorLotes(tConexionPostgres& C, const tTablaCopia& T)
        : m_c(C), m_t(T), m_lote(qBound(1, 30000 / qMax(1, int(T.Campos.size())), 100)) {
        m_valores.reserve(m_lote * T.Campos.size());
    }
    void Anadir(QVariantList&& Fila) {
        m_valores.append(std::move(Fila));
        if (++m_filas == m_lote) Vaciar();
    }
    void Vaciar() {
        if (m_filas == 0) return;
        QStringList marcas;
        for (int i = 0; i < m_t.Campos.size(); ++i) marcas << QStringLiteral("?");
        const QString fila = QLatin1Char('(') + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
        QStringList filas;
        for (int i = 0; i < m_filas; ++i) filas << fila;
        m_c.Ejecutar(QStringLiteral("INSERT INTO %1 (%2) OVERRIDING SYSTEM VALUE VALUES %3")
                         .arg(m_t.Tabla->Nombre, m_t.Campos.join(QStringLiteral(", ")), filas.join(QStringLiteral(", "))),
                     m_valores);
        m_valores.clear();
        m_filas = 0;
    }

   private:
    tConexionPostgres& m_c;
    const tTablaCopia& m_t;
    const int m_lote;
    int m_filas = 0;
    QVariantList m_valores;
};

class tSqliteLectura {
   public:
    explicit tSqliteLectura(const QString& Fichero) {
        // Read only, and never made: the file is an archive's, not ours.
        if (sqlite3_open_v2(QFile::encodeName(Fichero).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            Rechazar();
        // The collection's indexes name the program's collation.
        Registrar_Funciones_Texto(m_db);
    }
    ~tSqliteLectura() {
        sqlite3_finalize(m_st);
        sqlite3_close(m_db);
    }
    // Prepares Sql (our own text, no value of the file in it); Parametro is bound as a text.
    void Preparar(const QString& Sql, const QString& Parametro = QString()) {
        sqlite3_finalize(m_st);
        m_st = nullptr;
        const QByteArray u = Sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &m_st, nullptr) != SQLITE_OK) Rechazar();
        if (!Parametro.isNull()) {
            const QByteArray p = Parametro.toUtf8();
            sqlite3_bind_text(m_st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        }
    }
    bool Paso() {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Rechazar();
        return false;
    }
    sqlite3_stmt* St() const { return m_st; }
    QString Texto(int Col) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_st, Col));
        return t ? QString::fromUtf8(t, sqlite3_column_bytes(m_st, Col)) : QString();
    }
    [[noreturn]] void Rechazar() const {
        Fallo(QStringLiteral("The backup's collection database is damaged and was not restored: %1")
                  .arg(m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("it cannot be opened")));
    }

   private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
};

// A value of the file as the server's column of type Tipo takes it; the server refuses one it
// cannot read, and the restore with it.
QVariant Valor_Sqlite(sqlite3_stmt* St, int Col, TipoCampoBd Tipo) {
    const int t = sqlite3_column_type(St, Col);
    if (t == SQLITE_NULL) return QVariant();
    if (t == SQLITE_BLOB || Tipo == TipoCampoBd::Blob)
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(St, Col)), sqlite3_column_bytes(St, Col));
    if (Tipo == TipoCampoBd::Logico && (t == SQLITE_INTEGER || t == SQLITE_FLOAT))
        return QVariant(sqlite3_column_int64(St, Col) != 0);
    if (t == SQLITE_INTEGER) return QVariant(qlonglong(sqlite3_column_int64(St, Col)));
    if (t == SQLITE_FLOAT) return QVariant(sqlite3_column_double(St, Col));
    const auto* x = reinterpret_cast<const char*>(sqlite3_column_text(St, Col));
    return QString::fromUtf8(x, sqlite3_column_bytes(St, Col));
}

// Checks the collection database of a single-user archive: it must be a sound collection database
// whose tables are of versions this program knows. The result is the program's tables found in it
// and, of each, the program's columns it has; only those are read when its rows are copied.
std::vector<tTablaCopia> Comprobar_Datos_Personales(tSqliteLectura& l) {
    l.Preparar(QStringLiteral("PRAGMA quick_check"));
    while (l.Paso())
        if (l.Texto(0) != QLatin1String("ok")) l.Rechazar();
    QStringList tablas;
    l.Preparar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (l.Paso()) tablas << l.Texto(0);
    const auto existe = [&](const QString& n) {
        return std::any_of(tablas.begin(), tablas.end(), [&](const QString& x) { return x.compare(n, Qt::CaseInsensitive) == 0; });
    };
    if (!existe(QLatin1String(TABLA_VERSIONES_BD)))
        Fallo(QStringLiteral("The backup does not hold a collection database of this program."));
    l.Preparar(QStringLiteral("SELECT sTabla, Version FROM %1").arg(QLatin1String(TABLA_VERSIONES_BD)));
    while (l.Paso()) {
        const TablaBd* tb = Buscar_Tabla_Bd(l.Texto(0).trimmed());
        if (tb && sqlite3_column_int64(l.St(), 1) > tb->Version)
            Fallo(QStringLiteral("The backup was made by a newer version of the program (table %1).").arg(tb->Nombre));
    }
    std::vector<tTablaCopia> r;
    for (const TablaBd& tb : Tablas_Bd()) {
        if (Es_Tabla_Servidor(tb.Nombre) || !existe(tb.Nombre)) continue;
        tTablaCopia tt{&tb, {}, {}};
        l.Preparar(QStringLiteral("SELECT name FROM pragma_table_info(?)"), tb.Nombre);
        while (l.Paso())
            if (const CampoBd* c = tb.Campo(l.Texto(0))) {
                tt.Campos << c->Nombre;
                tt.Tipos << c->Tipo;
            }
        if (!tt.Campos.isEmpty()) r.push_back(std::move(tt));
    }
    return r;
}

// Copies the rows of one checked table of the archive's collection database into N, read one
// at a time and inserted in batches.
void Copiar_Tabla_Personal(tSqliteLectura& l, const tTablaCopia& T, tConexionPostgres& N) {
    l.Preparar(QStringLiteral("SELECT %1 FROM %2").arg(T.Campos.join(QStringLiteral(", ")), T.Tabla->Nombre));
    tInsercionPorLotes lotes(N, T);
    while (l.Paso()) {
        QVariantList f;
        f.reserve(T.Tipos.size());
        for (int i = 0; i < T.Tipos.size(); ++i) f << Valor_Sqlite(l.St(), i, T.Tipos[i]);
        lotes.Anadir(std::move(f));
    }
    lotes.Vaciar();
}
}  // namespace

namespace {
const QString& Texto_Cancelado() {
    static const QString t = QStringLiteral("The restore was cancelled.");
    return t;
}

// The archive unpacked in the private folder (its files under "archivo"); Clave deciphers its
// blocks (empty for an archive that is not enciphered).
void Desempaquetar(const QString& Archivo, const tCarpetaTrabajo& T, const tProgresoBackupServidor& Progreso,
                   const QByteArray& Clave = QByteArray()) {
    QString error;
    bool cancelado = false;
    TBackupFile b;
    b.BackupPassword = Clave;
    b.RestoreMode = rmAll;
    b.RestoreFullPath = false;
    b.OnError = [&](TBackupFile*, int, const QString& Texto) { error = Texto; };
    b.OnNeedDisk = [](TBackupFile*, uint16_t, bool& Continuar) { Continuar = false; };
    b.OnProgress = [&](TBackupFile*, const QString&, TPercentage P, bool& Continuar) {
        Continuar = Informar(Progreso, P * 20 / 100);
        if (!Continuar) cancelado = true;
    };
    // A single-user archive's collection database is read without the journal or WAL file that
    // may have come with it (see Es_Companero_Bd): those stay in the archive.
    b.OnRestoreFile = [](TBackupFile*, QString& Fichero, int, bool& Restaurar) {
        if (Es_Companero_Bd(QFileInfo(Fichero).fileName())) Restaurar = false;
    };
    bool bien = false;
    try {
        bien = b.Restore(Archivo, T.Ruta(QStringLiteral("archivo")));
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (bien) return;
    if (cancelado && error.isEmpty()) Fallo(Texto_Cancelado());
    // An enciphered archive's damaged block is not told through OnError (the reader takes it for
    // a wrong password, which was ruled out before); it is the archive's damage all the same.
    if (error.isEmpty()) error = Texto_Error_Backup(b.Error() != beNinguno ? b.Error() : beLeerArchivo);
    Fallo(QStringLiteral("The backup file is damaged: %1").arg(error));
}

// Makes the restore's database as an empty copy of the current one, loads it (Cargar, given the
// new database's connection data), checks it, brings it to this program's structure and swaps
// it in. Any failure drops the new database and leaves the current one as it was.
QString Restaurar_En_Base_Nueva(const tDatosConexionPostgres& Datos, tConexionPostgres& M, const QString& Version,
                                const tProgresoBackupServidor& Progreso, QStringList* Sin_Login,
                                const std::function<void(const tDatosConexionPostgres&)>& Cargar) {
    const QString base = Datos.Base_Datos;
    const QString nueva = Nombre_Restauracion(base);
    // A new database with the current one's structure, grants and routines: the server makes
    // it only while no session is connected to the current one. Only users' sessions count (a
    // user's is listed with its user to anyone; a server worker's, autovacuum, without): the
    // server ends its own workers there when it copies the database, and one busy with a
    // catalogue can stay listed for many seconds. A session that has just closed can still
    // be listed for a moment: asked again for up to three seconds before the restore is refused.
    qint64 otras = 0;
    for (int intento = 0; intento < 10; ++intento) {
        if (intento > 0) QThread::msleep(300);
        otras = M.Valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ? AND "
                                       "usesysid IS NOT NULL"),
                        {base})
                    .toLongLong();
        if (otras == 0) break;
    }
    if (otras > 0)
        Fallo(QStringLiteral("%1 session(s) are connected to the collection database: the backup can only be restored "
                             "while none is.")
                  .arg(otras));
    try {
        if (Crear_Base_Restauracion(M, base) != nueva) Fallo(QStringLiteral("The server named the restore's database otherwise."));
    } catch (const tExcepcionBd& e) {
        try {
            Eliminar_Base(M, base, nueva);
        } catch (...) {
        }
        QString motivo = e.Mensaje().trimmed();
        motivo.remove(QRegularExpression(QStringLiteral("^ERROR:\\s*")));
        Fallo(QStringLiteral("The database for the restore could not be made: %1").arg(motivo));
    }
    QString anterior;
    try {
        if (!Informar(Progreso, 25)) Fallo(Texto_Cancelado());
        const tDatosConexionPostgres dn = Con_Base(Datos, nueva);
        {
            tConexionPostgres n(dn);
            // A restore's steps may take longer than a user's statement may.
            n.Ejecutar(QStringLiteral("SET statement_timeout = 0"));
            n.Valor(QStringLiteral("SELECT tevo_restauracion_vaciar()"));
        }
        Cargar(dn);
        if (!Informar(Progreso, 86)) Fallo(Texto_Cancelado());
        // Checked and brought to this program's structure.
        {
            tConexionPostgres n(dn);
            n.Ejecutar(QStringLiteral("SET statement_timeout = 0"));
            tTransaccionBd tr(n);
            if (n.Valor(QStringLiteral("SELECT count(*) FROM BdRedConfig")).toLongLong() != 1)
                Fallo(QStringLiteral("The backup holds no control record of the server's data."));
            const QString v = n.Valor(QStringLiteral("SELECT sVersionAdmin FROM BdRedConfig")).toString();
            if (Numero_Version(v) > Numero_Version(Version))
                Fallo(QStringLiteral("The backup was made by a newer version of the program (%1).").arg(v.trimmed()));
            const QHash<QString, int> versiones = Versiones_Tablas(n);
            for (const TablaBd& tb : Tablas_Bd())
                if (versiones.value(tb.Nombre.toLower(), 1) > tb.Version)
                    Fallo(QStringLiteral("The backup was made by a newer version of the program (table %1).").arg(tb.Nombre));
            for (const QString& nombre : Tablas_A_Actualizar(n))
                if (const TablaBd* tb = Buscar_Tabla_Bd(nombre)) Alterar_Tabla(n, *tb);
            n.Valor(QStringLiteral("SELECT tevo_restauracion_terminar()"));
            if (Sin_Login) {
                // Login roles are the server's, not the database's: a user row whose role is
                // missing cannot log in until the administrator gives it a new password.
                Sin_Login->clear();
                for (const tFila& f : n.Consultar(QStringLiteral("SELECT sUsuario FROM BdRedUsuarios ORDER BY sUsuario"))) {
                    const QString u = f[0].toString().trimmed();
                    QString rol;
                    try {
                        rol = Rol_Usuario(u);
                    } catch (const tExcepcionBd&) {
                    }
                    if (rol.isEmpty() ||
                        n.Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ? AND rolcanlogin"), {rol})
                                .toLongLong() == 0)
                        *Sin_Login << u;
                }
            }
            tr.Commit();
        }
        if (!Informar(Progreso, 95)) Fallo(Texto_Cancelado());
        // Swapped in.
        anterior = M.Valor(QStringLiteral("SELECT tevo_sistema.tevo_intercambiar_bd(?, ?)"), {base, nueva}).toString();
    } catch (const std::exception& e) {
        const auto* bd = dynamic_cast<const tExcepcionBd*>(&e);
        QString motivo = bd ? bd->Mensaje().trimmed() : QString::fromUtf8(e.what());
        motivo.remove(QRegularExpression(QStringLiteral("^ERROR:\\s*")));
        try {
            Eliminar_Base(M, base, nueva);
        } catch (...) {
        }
        throw tExcepcionBd(bd ? bd->Codigo() : ERROR_ESCRITURA,
                           QStringLiteral("%1\r\rThe backup was not restored; the server's data is as it was.").arg(motivo));
    }
    Informar(Progreso, 100);
    return anterior;
}
}  // namespace

QString Restaurar_Backup_Red(const tDatosConexionPostgres& Datos, const QString& Archivo, const QString& Version,
                             const tProgresoBackupServidor& Progreso, const QString& Password_Backup) {
    if (!QFileInfo::exists(Archivo)) Fallo(QStringLiteral("The backup file does not exist."));
    if (Tipo_Backup_Servidor(Archivo) != tTipoBackupServidor::Servidor)
        Fallo(QStringLiteral("The selected file is not a backup of this program."));
    if (!Acceso_Permitido_Backup_Servidor(Archivo)) Fallo(QStringLiteral("Access to the selected backup is not granted."));
    QByteArray clave;
    if (Backup_Servidor_Cifrado(Archivo)) {
        clave = Clave_Bloques_Backup_Red(Cola_Titulo_Admin(Archivo),
                                         Password_Backup.isEmpty() ? Datos.Password : Password_Backup);
        if (clave.isEmpty())
            Fallo(QStringLiteral("The password is not the one the backup was made with: access to the selected backup "
                                 "is not granted."));
    }
    tCarpetaTrabajo t(Datos.Password);
    Desempaquetar(Archivo, t, Progreso, clave);
    clave.fill('\0');
    const QString volcado = t.Ruta(QStringLiteral("archivo/") + QLatin1String(kFicheroVolcado));
    if (!QFileInfo::exists(volcado)) Fallo(QStringLiteral("The backup file holds no data of the server."));
    std::unique_ptr<tConexionPostgres> m = Conexion_Mantenimiento(Datos);
    const QString pg_restore = Programa_Cliente_Postgres(QStringLiteral("pg_restore"), Version_Servidor(*m));
    // Only the rows of the program's tables are taken from it.
    const QString indice = QString::fromUtf8(Ejecutar_Cliente(pg_restore, {QStringLiteral("--list"), volcado}, t, {},
                                                              QStringLiteral("reading of the backup")));
    QStringList rechazadas, tablas;
    const QStringList entradas = Entradas_Restaurables(indice, &rechazadas, &tablas);
    if (!rechazadas.isEmpty())
        Fallo(QStringLiteral("The backup holds objects that are not the program's data, and was not restored:\r\r%1")
                  .arg(rechazadas.mid(0, 10).join(QLatin1Char('\r'))));
    if (entradas.isEmpty()) Fallo(QStringLiteral("The backup file holds no data of the server."));
    {
        QFile lista(t.Ruta(QStringLiteral("lista")));
        if (!lista.open(QIODevice::WriteOnly) || lista.write(entradas.join(QLatin1Char('\n')).toUtf8() + '\n') < 0)
            Fallo(QStringLiteral("A temporary file could not be written: %1").arg(lista.errorString()));
    }
    if (!Informar(Progreso, 22)) Fallo(Texto_Cancelado());
    return Restaurar_En_Base_Nueva(Datos, *m, Version, Progreso, nullptr, [&](const tDatosConexionPostgres& dn) {
        // The rows, in one transaction: pg_restore only writes them out (it never connects), and
        // they reach the server as data of this program's own COPY statements.
        tConexionPostgres n(dn);
        tTransaccionBd tr(n);
        tCargaGuionVolcado carga(n, tablas);
        Ejecutar_Cliente(pg_restore,
                         {QStringLiteral("--data-only"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                          QStringLiteral("--use-list=") + t.Ruta(QStringLiteral("lista")), QStringLiteral("--file=-"),
                          volcado},
                         t,
                         [&](const QString&) {
                             return Informar(Progreso, 25 + 60 * carga.Tablas_Cargadas() / qMax(1, int(tablas.size())));
                         },
                         QStringLiteral("restore"), [&](const QByteArray& l) { carga.Linea(l); });
        carga.Terminar();
        tr.Commit();
    });
}

QString Restaurar_Backup_Personal_Red(const tDatosConexionPostgres& Datos, const QString& Archivo,
                                      const QString& Version, QStringList* Sin_Login,
                                      const tProgresoBackupServidor& Progreso) {
    if (!QFileInfo::exists(Archivo)) Fallo(QStringLiteral("The backup file does not exist."));
    if (Tipo_Backup_Servidor(Archivo) != tTipoBackupServidor::Personal)
        Fallo(QStringLiteral("The selected file is not a backup of the Personal version of this program."));
    if (!Acceso_Permitido_Backup_Servidor(Archivo)) Fallo(QStringLiteral("Access to the selected backup is not granted."));
    tCarpetaTrabajo t(Datos.Password);
    Desempaquetar(Archivo, t, Progreso);
    const QString fichero = t.Ruta(QStringLiteral("archivo/") + QLatin1String(NOMBRE_FICHERO_BD));
    if (!QFileInfo(fichero).isFile()) Fallo(QStringLiteral("The backup file holds no collection database."));
    // Read and checked whole before the server is touched.
    // Checked whole before the server is touched; its rows are read while they are copied.
    tSqliteLectura lectura(fichero);
    const std::vector<tTablaCopia> personal = Comprobar_Datos_Personales(lectura);
    if (!Informar(Progreso, 22)) Fallo(Texto_Cancelado());
    // The server's own rows (its users and their rights, its control record, its table versions:
    // a few rows) stay as they are: read now, while the current database may still be connected to.
    std::vector<std::pair<tTablaCopia, std::vector<QVariantList>>> servidor;
    {
        tConexionPostgres c(Datos);
        for (const char* n : kTablasServidor) {
            const TablaBd* tb = Buscar_Tabla_Bd(QLatin1String(n));
            tTablaCopia tt{tb, {}, {}};
            for (const CampoBd& cb : tb->Campos) tt.Campos << cb.Nombre;
            std::vector<QVariantList> filas;
            for (const tFila& f : c.Consultar(QStringLiteral("SELECT %1 FROM %2").arg(tt.Campos.join(QStringLiteral(", ")), tb->Nombre))) {
                QVariantList fila;
                for (int i = 0; i < tt.Campos.size(); ++i) fila << f[size_t(i)];
                filas.push_back(std::move(fila));
            }
            servidor.emplace_back(std::move(tt), std::move(filas));
        }
    }
    std::unique_ptr<tConexionPostgres> m = Conexion_Mantenimiento(Datos);
    return Restaurar_En_Base_Nueva(Datos, *m, Version, Progreso, Sin_Login, [&](const tDatosConexionPostgres& dn) {
        tConexionPostgres n(dn);
        tTransaccionBd tr(n);
        // As the loading role, which may only insert into this database's tables, with no time limit.
        n.Ejecutar(QStringLiteral("SET LOCAL statement_timeout = 0"));
        n.Valor(QStringLiteral("SELECT tevo_restauracion_permitir_carga()"));
        n.Ejecutar(QStringLiteral("SET LOCAL ROLE %1").arg(QLatin1String(GRUPO_CARGA_BACKUP)));
        size_t hechas = 0;
        const size_t total = servidor.size() + personal.size();
        const auto paso = [&] {
            if (!Informar(Progreso, 25 + int(60 * ++hechas / qMax<size_t>(1, total)))) Fallo(Texto_Cancelado());
        };
        for (auto& [tt, filas] : servidor) {
            tInsercionPorLotes lotes(n, tt);
            for (QVariantList& f : filas) lotes.Anadir(std::move(f));
            lotes.Vaciar();
            paso();
        }
        for (const tTablaCopia& tt : personal) {
            Copiar_Tabla_Personal(lectura, tt, n);
            paso();
        }
        n.Ejecutar(QStringLiteral("RESET ROLE"));
        n.Valor(QStringLiteral("SELECT tevo_restauracion_cerrar_carga()"));
        tr.Commit();
    });
}

namespace {
// The kept databases: a superuser's, marked as kept by the swap, named after the collection
// database and the moment it was set aside. Con_Tamano adds each one's size (the server reads
// its folder).
std::vector<tBaseAnteriorRed> Bases_Anteriores(tConexionPostgres& C, const QString& Base_Datos, bool Con_Tamano) {
    const QString base = Base_Datos.left(40);
    std::vector<tBaseAnteriorRed> r;
    for (const tFila& f : C.Consultar(
             QStringLiteral("SELECT d.datname, %1 FROM pg_database d JOIN pg_roles o ON o.oid = d.datdba AND o.rolsuper "
                            "JOIN pg_db_role_setting s ON s.setdatabase = d.oid AND s.setrole = 0 "
                            "WHERE ? = ANY (s.setconfig) AND left(d.datname, ?) = ? "
                            "AND substr(d.datname, ? + 1) ~ '^_[0-9]{8}_[0-9]{6}$' ORDER BY d.datname")
                 .arg(Con_Tamano ? QStringLiteral("pg_database_size(d.oid)") : QStringLiteral("0::bigint")),
             {QString(QLatin1String(kMarcaBase) + QStringLiteral("=anterior")), int(base.size()), base, int(base.size())})) {
        tBaseAnteriorRed b;
        b.Nombre = f[0].toString();
        b.Fecha = QDateTime::fromString(b.Nombre.right(15), QStringLiteral("yyyyMMdd_HHmmss"));
        b.Tamano_Bytes = f[1].toLongLong();
        r.push_back(std::move(b));
    }
    return r;
}

// Earlier versions let the administrators act as a group that could make databases and owned
// the restores' ones; an administrator could then copy the collection database, own the copy's
// schema and plant a routine the superuser's routines call. The group keeps nothing: no member,
// no right to make databases, no database (those it owned become the superuser's, kept copies
// closed as before). What was changed is the result.
QStringList Retirar_Grupo_Restauracion(tConexionPostgres& C) {
    QStringList r;
    if (C.Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = 'tevo_restauracion'")).toLongLong() == 0)
        return r;
    if (C.Valor(QStringLiteral("SELECT rolcanlogin OR rolcreatedb OR rolcreaterole OR rolsuper OR rolreplication OR "
                               "rolbypassrls FROM pg_roles WHERE rolname = 'tevo_restauracion'")).toBool()) {
        C.Ejecutar(QStringLiteral("ALTER ROLE tevo_restauracion NOLOGIN NOCREATEDB NOCREATEROLE NOSUPERUSER NOREPLICATION "
                                  "NOBYPASSRLS"));
        r << QStringLiteral("tevo_restauracion may no longer make databases");
    }
    for (const tFila& f : C.Consultar(QStringLiteral(
             "SELECT quote_ident(r.rolname) FROM pg_auth_members a JOIN pg_roles r ON r.oid = a.member "
             "WHERE a.roleid = 'tevo_restauracion'::regrole ORDER BY 1"))) {
        C.Ejecutar(QStringLiteral("REVOKE tevo_restauracion FROM %1").arg(f[0].toString()));
        r << QStringLiteral("membership of %1 in tevo_restauracion revoked").arg(f[0].toString());
    }
    for (const tFila& f : C.Consultar(QStringLiteral(
             "SELECT datname FROM pg_database WHERE datdba = 'tevo_restauracion'::regrole ORDER BY 1"))) {
        const QString bd = Identificador(f[0].toString());
        C.Ejecutar(QStringLiteral("ALTER DATABASE %1 OWNER TO CURRENT_USER").arg(bd));
        const QString marca = f[0].toString().endsWith(QLatin1String("_restaurando")) ? QStringLiteral("restauracion")
                                                                                      : QStringLiteral("anterior");
        C.Ejecutar(QStringLiteral("ALTER DATABASE %1 SET %2 = '%3'").arg(bd, QLatin1String(kMarcaBase), marca));
        C.Ejecutar(QStringLiteral("ALTER DATABASE %1 IS_TEMPLATE false ALLOW_CONNECTIONS false").arg(bd));
        r << QStringLiteral("database %1 of tevo_restauracion now the superuser's, closed").arg(bd);
    }
    // It may still hold rights or objects inside other databases: it then stays, holding nothing
    // that matters.
    C.Ejecutar(QStringLiteral("DO $d$ BEGIN DROP ROLE tevo_restauracion; "
                              "EXCEPTION WHEN dependent_objects_still_exist THEN NULL; END $d$"));
    return r;
}
}  // namespace

QStringList Bases_Anteriores_Red(tConexionPostgres& C, const QString& Base_Datos) {
    QStringList r;
    for (const tBaseAnteriorRed& b : Bases_Anteriores(C, Base_Datos, false)) r << b.Nombre;
    return r;
}

std::vector<tBaseAnteriorRed> Leer_Bases_Anteriores_Red(tConexionPostgres& C, const QString& Base_Datos) {
    return Bases_Anteriores(C, Base_Datos, true);
}

void Eliminar_Base_Anterior_Red(const tDatosConexionPostgres& Datos, const QString& Anterior) {
    std::unique_ptr<tConexionPostgres> m = Conexion_Mantenimiento(Datos);
    if (!Bases_Anteriores_Red(*m, Datos.Base_Datos).contains(Anterior))
        Fallo(QStringLiteral("\"%1\" is not a database kept by a restore.").arg(Anterior));
    try {
        Eliminar_Base(*m, Datos.Base_Datos, Anterior);
    } catch (const tExcepcionBd& e) {
        Relanzar_Rechazo_Servidor(e);
    }
}

QStringList Instalar_Funciones_Backup_Red(tConexionPostgres& Coleccion, tConexionPostgres& Mantenimiento) {
    QStringList r = Retirar_Grupo_Restauracion(Coleccion);
    const QString esquema = Coleccion.Valor(QStringLiteral("SELECT quote_ident(current_schema())")).toString();
    Ejecutar_Funciones(Coleccion, QString::fromLatin1(kFuncionesColeccion).arg(esquema));
    for (const char* f : {"tevo_restauracion_comprobar()", "tevo_restauracion_vaciar()", "tevo_restauracion_terminar()"}) {
        const QString n = esquema + QLatin1Char('.') + QLatin1String(f);
        Coleccion.Ejecutar(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(n));
        Coleccion.Ejecutar(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO tevo_admin").arg(n));
    }
    // pg_dump reads the counters of the keys the server numbers.
    Coleccion.Ejecutar(QStringLiteral("GRANT SELECT ON ALL SEQUENCES IN SCHEMA %1 TO tevo_admin").arg(esquema));
    // The collection database is no template: only the superuser's routine copies it, and it
    // carries the mark that lets the routines copy and replace it.
    const QString bd = Identificador(Coleccion.Valor(QStringLiteral("SELECT current_database()")).toString());
    Coleccion.Ejecutar(QStringLiteral("ALTER DATABASE %1 IS_TEMPLATE false").arg(bd));
    Coleccion.Ejecutar(QStringLiteral("ALTER DATABASE %1 SET %2 = 'coleccion'").arg(bd, QLatin1String(kMarcaBase)));

    // The maintenance database's routines are one for the whole server: one set-up at a time
    // writes them.
    tTransaccionBd t(Mantenimiento);
    Mantenimiento.Valor(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('ColeccionesTevo tevo_sistema'))::text"));
    Mantenimiento.Ejecutar(QStringLiteral("CREATE SCHEMA IF NOT EXISTS tevo_sistema"));
    r << Sanear_Esquema(Mantenimiento, QStringLiteral("tevo_sistema"));
    Mantenimiento.Ejecutar(QStringLiteral("GRANT USAGE ON SCHEMA tevo_sistema TO tevo_admin"));
    Mantenimiento.Ejecutar(QStringLiteral("CREATE EXTENSION IF NOT EXISTS dblink WITH SCHEMA tevo_sistema"));
    const tFila dblink = Mantenimiento.Consultar(QStringLiteral(
        "SELECT quote_ident(n.nspname), n.nspname = 'tevo_sistema' OR NOT EXISTS (SELECT 1 FROM aclexplode(n.nspacl) a "
        "LEFT JOIN pg_roles g ON g.oid = a.grantee WHERE a.privilege_type = 'CREATE' AND NOT coalesce(g.rolsuper, false)) "
        "FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace WHERE e.extname = 'dblink'")).front();
    // Installed before by the server's administrator elsewhere: used there, unless others may
    // put routines in that schema beside it.
    if (!dblink[1].toBool())
        Fallo(QStringLiteral("The extension dblink is installed in the schema %1 of the maintenance database, where "
                             "roles other than superusers may create objects. Install it in a schema of the "
                             "superuser's, or drop it, and run the set-up again.")
                  .arg(dblink[0].toString()));
    Ejecutar_Funciones(Mantenimiento, QString::fromLatin1(kFuncionesMantenimiento).arg(dblink[0].toString()));
    Mantenimiento.Ejecutar(QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA tevo_sistema FROM PUBLIC"));
    Mantenimiento.Ejecutar(QStringLiteral(
        "GRANT EXECUTE ON FUNCTION tevo_sistema.tevo_crear_bd_restauracion(text), tevo_sistema.tevo_eliminar_bd(text, "
        "text), tevo_sistema.tevo_intercambiar_bd(text, text), tevo_sistema.tevo_reabrir_bd(text) TO tevo_admin"));
    // Where earlier versions kept the swap, in a schema the server's administrator owns.
    Mantenimiento.Ejecutar(QStringLiteral("DROP FUNCTION IF EXISTS public.tevo_intercambiar_bd(text, text)"));
    t.Commit();
    // The loading role and its two routines (data/CargaBackupRed).
    Instalar_Funciones_Carga_Backup_Red(Coleccion);
    return r;
}
