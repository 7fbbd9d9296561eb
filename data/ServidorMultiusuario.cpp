// The multi-user server's users, rights and access rules.
#include "data/ServidorMultiusuario.h"

#include "data/EstructuraBd.h"
#include "data/GestionUsuariosRed.h"
#include "data/MantenimientoBd.h"
#include "data/PerfilesRed.h"
#include "base/VerificadorScram.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/TransaccionBd.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

using namespace CodigosErrorBd;

Q_LOGGING_CATEGORY(lcServidor, "tevo.data.server", QtWarningMsg)

namespace {

// Quoted identifier: only names already checked reach here, the quoting is for the case.
QString Identificador(const QString& Nombre) {
    QString n = Nombre;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString Literal(const QString& Texto) {
    QString t = Texto;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

bool Parte(tDerechosUsuario D, quint8 Elemento) { return D & (1u << Elemento); }
bool Aux(tDerechosUsuario D) { return Parte(D, DerechoUsuario::TablasAuxiliares); }

// Catalogue items and what an item's editor writes along with it.
const QStringList& Tablas_Catalogo() {
    static const QStringList t{QStringLiteral("BdLibros"),   QStringLiteral("BdRevistas"),
                               QStringLiteral("BdPeliculas"), QStringLiteral("BdMusica"),
                               QStringLiteral("BdProgramas"), QStringLiteral("BdBlobs"),
                               QStringLiteral("BdPaths")};
    return t;
}

// What makes a login role one of the program's: it belongs directly to the reading group and
// holds none of the server's own powers. Used in SQL on a pg_roles row aliased r.
const char* const kRolDelPrograma =
    "r.rolcanlogin AND NOT r.rolsuper AND NOT r.rolcreaterole AND NOT r.rolcreatedb AND NOT r.rolreplication "
    "AND NOT r.rolbypassrls AND EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
    "WHERE m.member = r.oid AND g.rolname = 'tevo_lectura')";

bool Es_Superusuario(tConexionPostgres& C) {
    return C.Valor(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user")).toBool();
}

bool Existe_Rol(tConexionPostgres& C, const QString& Rol) {
    return C.Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {Rol}).toLongLong() > 0;
}

// The program's tables present in the connection's database.
QStringList Tablas_Del_Programa(tConexionPostgres& C) {
    const QStringList existentes = C.Tablas();
    QStringList r;
    for (const TablaBd& t : Tablas_Bd())
        if (existentes.contains(t.Nombre, Qt::CaseInsensitive)) r << t.Nombre;
    return r;
}

// Triggers on the program's tables: the program makes none.
std::vector<std::pair<QString, QString>> Disparadores_Ajenos(tConexionPostgres& C) {
    std::vector<std::pair<QString, QString>> r;
    for (const tFila& f : C.Consultar(QStringLiteral(
             "SELECT c.relname, t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
             "JOIN pg_namespace n ON n.oid = c.relnamespace "
             "WHERE NOT t.tgisinternal AND n.nspname = current_schema() ORDER BY 1, 2"))) {
        const QString tabla = f[0].toString();
        if (Buscar_Tabla_Bd(tabla)) r.emplace_back(tabla, f[1].toString());
    }
    return r;
}

// A write of the users table by a session with more rights than the program's roles: no trigger
// runs with those rights. A superuser drops any trigger there first and writes with triggers
// off; anyone else is refused while a trigger is there.
class tEscrituraProtegida {
   public:
    explicit tEscrituraProtegida(tConexionPostgres& C) : m_t(C) {
        if (Es_Superusuario(C)) {
            const QStringList quitados = Quitar_Disparadores_Ajenos(C);
            if (!quitados.isEmpty()) qCWarning(lcServidor) << "triggers dropped from the program's tables:" << quitados;
            C.Ejecutar(QStringLiteral("SET LOCAL session_replication_role = replica"));
        } else if (!Disparadores_Ajenos(C).empty()) {
            throw tExcepcionBd(ERROR_SIN_PRIVILEGIO,
                               QStringLiteral("The program's tables hold triggers that the program did not make. A "
                                              "superuser of the server must run the server's set-up again before users "
                                              "are changed."));
        }
    }
    void Commit() { m_t.Commit(); }

   private:
    tTransaccionBd m_t;
};

bool Nombre_Reservado(const QString& Rol) {
    static const QStringList reservados{QStringLiteral("postgres"),     QStringLiteral("public"),
                                        QStringLiteral("none"),         QStringLiteral("current_user"),
                                        QStringLiteral("current_role"), QStringLiteral("session_user"),
                                        QStringLiteral("all"),          QStringLiteral("samerole"),
                                        QStringLiteral("samegroup"),    QStringLiteral("replication")};
    return reservados.contains(Rol) || Rol.startsWith(QLatin1String("pg_")) || Rol.startsWith(QLatin1String("tevo_"));
}

}  // namespace

tDerechosUsuario Derechos_De_Usuario(const tUsuarioRed& U) {
    if (U.fAdmin) return DERECHOS_ADMINISTRADOR;
    tDerechosUsuario d = 0;
    const std::pair<bool, quint8> bits[] = {{U.fBdsAux, DerechoUsuario::TablasAuxiliares},
                                            {U.fCrear, DerechoUsuario::Crear},
                                            {U.fModificar, DerechoUsuario::Modificar},
                                            {U.fEliminar, DerechoUsuario::Eliminar},
                                            {U.fImprimir, DerechoUsuario::Imprimir}};
    for (const auto& [activo, elemento] : bits)
        if (activo) d |= tDerechosUsuario(1u << elemento);
    return d;
}

namespace {
bool Partes_Ip(const QString& Ip, int (&p)[4]) {
    const QStringList partes = Ip.trimmed().split(QLatin1Char('.'));
    if (partes.size() != 4) return false;
    for (int i = 0; i < 4; ++i) {
        const QString t = partes[i].trimmed();
        bool ok = false;
        p[i] = t.toInt(&ok);
        if (!ok || t.isEmpty() || t.size() > 3 || p[i] < 0 || p[i] > 255) return false;
    }
    return p[0] + p[1] + p[2] + p[3] != 0;
}
}  // namespace

QString Ip_Tres_Digitos(const QString& Ip) {
    int p[4];
    if (!Partes_Ip(Ip, p)) return QString();
    return QStringLiteral("%1.%2.%3.%4").arg(p[0], 3, 10, QLatin1Char('0')).arg(p[1], 3, 10, QLatin1Char('0'))
        .arg(p[2], 3, 10, QLatin1Char('0')).arg(p[3], 3, 10, QLatin1Char('0'));
}

QString Ip_Sin_Ceros(const QString& Ip) {
    int p[4];
    if (!Partes_Ip(Ip, p)) return QString();
    return QStringLiteral("%1.%2.%3.%4").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]);
}

QString Rol_Usuario(const QString& Usuario) {
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9_.-]{1,15}$"));
    const QString u = Usuario.trimmed();
    if (!valido.match(u).hasMatch())
        throw tExcepcionBd(ERROR_USUARIO_PASSWORD,
                           QStringLiteral("The user name \"%1\" is not valid: use 1 to 15 letters, digits, \"_\", \".\" "
                                          "or \"-\".")
                               .arg(u.left(15)));
    return u.toLower();
}

tClaseTablaServidor Clase_Tabla_Servidor(const QString& Tabla) {
    for (const char* t : {"BdRedUsuarios", "BdRedConfig", "BdRedPrivilegios", TABLA_VERSIONES_BD})
        if (Tabla.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return tClaseTablaServidor::Control;
    if (Tabla.compare(QLatin1String("BdConfig"), Qt::CaseInsensitive) == 0) return tClaseTablaServidor::Configuracion;
    if (Tablas_Catalogo().contains(Tabla, Qt::CaseInsensitive)) return tClaseTablaServidor::Catalogo;
    return tClaseTablaServidor::Auxiliar;
}

const std::vector<tGrupoServidor>& Grupos_Servidor() {
    static const std::vector<tGrupoServidor> g{
        {"tevo_lectura", [](tDerechosUsuario) { return true; }},
        {"tevo_admin", [](tDerechosUsuario d) { return Parte(d, DerechoUsuario::Administrador); }},
        {"tevo_crear", [](tDerechosUsuario d) { return Parte(d, DerechoUsuario::Crear); }},
        {"tevo_modificar", [](tDerechosUsuario d) { return Parte(d, DerechoUsuario::Modificar); }},
        {"tevo_eliminar", [](tDerechosUsuario d) { return Parte(d, DerechoUsuario::Eliminar); }},
        {"tevo_aux_crear", [](tDerechosUsuario d) { return Aux(d) && Parte(d, DerechoUsuario::Crear); }},
        {"tevo_aux_modificar", [](tDerechosUsuario d) { return Aux(d) && Parte(d, DerechoUsuario::Modificar); }},
        {"tevo_aux_eliminar", [](tDerechosUsuario d) { return Aux(d) && Parte(d, DerechoUsuario::Eliminar); }},
    };
    return g;
}

namespace {
void Crear_Rol_Grupo(tConexionPostgres& C, const QString& Rol) {
    // Group roles are shared by the databases of the server; a second database finds them made.
    if (Existe_Rol(C, Rol)) return;
    try {
        C.Ejecutar(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(Rol));
    } catch (const tExcepcionBd& e) {
        // Made meanwhile by another preparation (42710 duplicate_object, or 23505 when both
        // reached the catalogue at once): what was wanted.
        if (e.Codigo_Nativo() != QLatin1String("42710") && e.Codigo_Nativo() != QLatin1String("23505")) throw;
    }
}

// The columns of the tables of the current schema, each table's in their order, read in one
// statement: lower-cased table name -> its columns.
QHash<QString, QStringList> Columnas_Esquema(tConexionPostgres& C) {
    QHash<QString, QStringList> r;
    for (const tFila& f : C.Consultar(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns WHERE "
                                                     "table_schema = current_schema() ORDER BY table_name, ordinal_position")))
        r[f[0].toString()] << f[1].toString();
    return r;
}

// The columns of a table that users may write: all but the keys that the server numbers (a user
// who wrote the next key itself would make the next insert of everyone else fail). Columnas is
// what Columnas_Esquema read.
QString Columnas_Escribibles(const QHash<QString, QStringList>& Columnas, const TablaBd& T) {
    QStringList r;
    for (const QString& col : Columnas.value(T.Nombre.toLower())) {
        const CampoBd* c = T.Campo(col);
        if (c && c->Tipo == TipoCampoBd::Autoincremento) continue;
        r << Identificador(col);
    }
    return r.join(QStringLiteral(", "));
}

// The saved layouts: everyone reads them, each user writes only its own; administrators all.
void Proteger_Configuraciones(tConexionPostgres& C) {
    const QString propio = QStringLiteral(
        "pUsuario = (SELECT u.IdRegistro FROM BdRedUsuarios u WHERE lower(u.sUsuario) = current_user::text)");
    C.Ejecutar(QStringLiteral("ALTER TABLE BdConfig ENABLE ROW LEVEL SECURITY"));
    for (const tFila& f : C.Consultar(QStringLiteral("SELECT policyname FROM pg_policies WHERE schemaname = "
                                                     "current_schema() AND tablename = 'bdconfig'")))
        C.Ejecutar(QStringLiteral("DROP POLICY %1 ON BdConfig").arg(Identificador(f[0].toString())));
    C.Ejecutar(QStringLiteral("CREATE POLICY bdconfig_leer ON BdConfig FOR SELECT USING (true)"));
    C.Ejecutar(QStringLiteral("CREATE POLICY bdconfig_propias ON BdConfig FOR ALL TO tevo_lectura USING (%1) "
                              "WITH CHECK (%1)")
                   .arg(propio));
    C.Ejecutar(QStringLiteral("CREATE POLICY bdconfig_administradores ON BdConfig FOR ALL TO tevo_admin USING (true) "
                              "WITH CHECK (true)"));
}

// The one way out of the provisional-password group: a routine that sets its caller's new
// password and removes it from the group, and only when that password is not the one it was
// given. The verifier recorded when the password was given (Aplicar_Derechos_Usuario records it)
// fixes the salt and the rounds: the new verifier must use the same ones, so that it equals the
// recorded one exactly when the password is the same, and then it is refused. What the server
// compares is the verifier the caller will log in with, so a client cannot pass the check with
// one password and keep another. The server's verifiers can be read by a superuser only, so the
// routines run as the superuser that prepares the server: their search path is fixed and they
// name every object by its schema; only the group's members get past their first check, and the
// record lies in a schema no user may enter. %1 the schema (quoted), %2 the group, %3 the record.
const char* const kPasswordProvisional = R"SQL(
CREATE OR REPLACE FUNCTION %1.tevo_sal_password_inicial() RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM %1.tevo_comprobar_base();
  -- the rounds and the salt ("4096:c2FsdA=="): what the server sends anyone who begins to log
  -- in as the user
  RETURN (SELECT split_part(p.verificador, '$', 2) FROM %3 p WHERE p.rol = session_user
             AND EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
                         JOIN pg_roles r ON r.oid = m.member WHERE g.rolname = '%2' AND r.rolname = session_user));
END
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_password_inicial_cambiada(p_verificador text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  dado text;
BEGIN
  PERFORM %1.tevo_comprobar_base();
  IF NOT EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
                 JOIN pg_roles r ON r.oid = m.member WHERE g.rolname = '%2' AND r.rolname = session_user) THEN
    RETURN;
  END IF;
  IF p_verificador IS NULL
     OR p_verificador !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$' THEN
    RAISE EXCEPTION 'Only a SCRAM verifier may be stored as a password.' USING ERRCODE = 'invalid_password';
  END IF;
  SELECT p.verificador INTO dado FROM %3 p WHERE p.rol = session_user;
  IF dado IS NULL OR split_part(p_verificador, '$', 2) <> split_part(dado, '$', 2) THEN
    RAISE EXCEPTION 'The new password must be given with the salt of the provisional one.' USING ERRCODE = '42501';
  END IF;
  IF decode(split_part(split_part(p_verificador, '$', 3), ':', 1), 'base64')
     = decode(split_part(split_part(dado, '$', 3), ':', 1), 'base64') THEN
    RAISE EXCEPTION 'The new password must not be the provisional one.' USING ERRCODE = '42501';
  END IF;
  EXECUTE format('ALTER ROLE %I PASSWORD %L', session_user, p_verificador);
  EXECUTE format('REVOKE %I FROM %I', '%2', session_user);
  DELETE FROM %3 WHERE rol = session_user;
END
$f$;
)SQL";

void Preparar_Password_Provisional(tConexionPostgres& C, const QString& Esquema) {
    const QString grupo = QLatin1String(GRUPO_PASSWORD_PROVISIONAL);
    C.Ejecutar(QStringLiteral("CREATE SCHEMA IF NOT EXISTS tevo_privado"));
    C.Ejecutar(QStringLiteral("REVOKE ALL ON SCHEMA tevo_privado FROM PUBLIC"));
    C.Ejecutar(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (rol name PRIMARY KEY, verificador text NOT NULL)")
                   .arg(QLatin1String(TABLA_PASSWORDS_PROVISIONALES)));
    C.Ejecutar(QStringLiteral("REVOKE ALL ON %1 FROM PUBLIC").arg(QLatin1String(TABLA_PASSWORDS_PROVISIONALES)));
    // Members from before the record was kept: the password they have now is the given one.
    C.Ejecutar(QStringLiteral("INSERT INTO %1 (rol, verificador) SELECT a.rolname, a.rolpassword FROM pg_authid a "
                              "JOIN pg_auth_members m ON m.member = a.oid JOIN pg_roles g ON g.oid = m.roleid "
                              "WHERE g.rolname = '%2' AND a.rolpassword IS NOT NULL ON CONFLICT (rol) DO NOTHING")
                   .arg(QLatin1String(TABLA_PASSWORDS_PROVISIONALES), grupo));
    // The way out of earlier versions took no password and let a member out once its verifier
    // differed from the given one, which the same password set again already did.
    C.Ejecutar(QStringLiteral("DROP FUNCTION IF EXISTS %1.tevo_password_inicial_cambiada()").arg(Esquema));
    for (QString f : QString::fromLatin1(kPasswordProvisional)
                         .arg(Esquema, grupo, QLatin1String(TABLA_PASSWORDS_PROVISIONALES))
                         .split(QStringLiteral("$f$;"))) {
        if (f.trimmed().isEmpty()) continue;
        C.Ejecutar(f + QStringLiteral("$f$"));
    }
    for (const char* f : {"tevo_sal_password_inicial()", "tevo_password_inicial_cambiada(text)"}) {
        C.Ejecutar(QStringLiteral("REVOKE ALL ON FUNCTION %1.%2 FROM PUBLIC").arg(Esquema, QLatin1String(f)));
        C.Ejecutar(QStringLiteral("GRANT EXECUTE ON FUNCTION %1.%2 TO %3").arg(Esquema, QLatin1String(f), grupo));
    }
    // Earlier versions had the routine owned by a role of its own; it owns nothing now. It may
    // still own the routine in another database of the server, or another preparation may be
    // dropping it at the same moment: it then stays, holding nothing here.
    C.Ejecutar(QStringLiteral("DO $d$ BEGIN DROP ROLE IF EXISTS tevo_gestor_password; "
                              "EXCEPTION WHEN OTHERS THEN NULL; END $d$"));
}

// Objects of a schema (?) that the connected superuser does not own, one row each: the kind and
// the identity the server gives it, its owner, whether the owner is a superuser, and the name of
// the table when it is a table. Parts of an extension, objects the server makes inside another
// one (an array type, a multirange) and the sequence of a table's key go with what holds them.
const char* const kObjetosAjenos = R"SQL(
WITH e AS (SELECT oid FROM pg_namespace WHERE nspname = ?),
o AS (
  SELECT 'pg_class'::regclass AS clase, c.oid, c.relowner AS dueno FROM pg_class c, e
   WHERE c.relnamespace = e.oid AND c.relkind NOT IN ('i', 'I', 't')
  UNION ALL SELECT 'pg_proc'::regclass, x.oid, x.proowner FROM pg_proc x, e WHERE x.pronamespace = e.oid
  UNION ALL SELECT 'pg_type'::regclass, x.oid, x.typowner FROM pg_type x, e WHERE x.typnamespace = e.oid
     AND (x.typrelid = 0 OR (SELECT c.relkind FROM pg_class c WHERE c.oid = x.typrelid) = 'c')
     AND NOT EXISTS (SELECT 1 FROM pg_type b WHERE b.typarray = x.oid)
  UNION ALL SELECT 'pg_operator'::regclass, x.oid, x.oprowner FROM pg_operator x, e WHERE x.oprnamespace = e.oid
  UNION ALL SELECT 'pg_collation'::regclass, x.oid, x.collowner FROM pg_collation x, e WHERE x.collnamespace = e.oid
  UNION ALL SELECT 'pg_conversion'::regclass, x.oid, x.conowner FROM pg_conversion x, e WHERE x.connamespace = e.oid
  UNION ALL SELECT 'pg_opfamily'::regclass, x.oid, x.opfowner FROM pg_opfamily x, e WHERE x.opfnamespace = e.oid
  UNION ALL SELECT 'pg_opclass'::regclass, x.oid, x.opcowner FROM pg_opclass x, e WHERE x.opcnamespace = e.oid
  UNION ALL SELECT 'pg_ts_config'::regclass, x.oid, x.cfgowner FROM pg_ts_config x, e WHERE x.cfgnamespace = e.oid
  UNION ALL SELECT 'pg_ts_dict'::regclass, x.oid, x.dictowner FROM pg_ts_dict x, e WHERE x.dictnamespace = e.oid
  UNION ALL SELECT 'pg_statistic_ext'::regclass, x.oid, x.stxowner FROM pg_statistic_ext x, e WHERE x.stxnamespace = e.oid
  UNION ALL SELECT 'pg_extension'::regclass, x.oid, x.extowner FROM pg_extension x, e WHERE x.extnamespace = e.oid
)
SELECT CASE WHEN o.clase = 'pg_type'::regclass AND (SELECT t.typtype FROM pg_type t WHERE t.oid = o.oid) = 'd'
            THEN 'domain' ELSE i.type END, i.identity, pg_get_userbyid(o.dueno), r.rolsuper,
       CASE WHEN o.clase = 'pg_class'::regclass THEN (SELECT c.relname::text FROM pg_class c WHERE c.oid = o.oid
                                                      AND c.relkind IN ('r', 'p')) END,
       o.clase = 'pg_proc'::regclass AND (SELECT p.proname FROM pg_proc p WHERE p.oid = o.oid) LIKE 'tevo\_%'
  FROM o JOIN pg_roles r ON r.oid = o.dueno, LATERAL pg_identify_object(o.clase, o.oid, 0) i
 WHERE o.dueno <> (SELECT oid FROM pg_roles WHERE rolname = current_user)
   AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = o.clase AND d.objid = o.oid
                   AND (d.deptype IN ('e', 'i') OR (d.deptype = 'a' AND i.type = 'sequence')))
 ORDER BY 1, 2
)SQL";

// The routine that every routine of the superuser's runs first: it refuses to go on unless the
// connection's database and the schema of the routines are the routine owner's (a superuser's),
// as the set-up leaves them. A database or a schema another role owns could hold a routine of
// that role's in place of the ones the superuser's routines call. %1 the schema (quoted), %2 its
// name as a literal.
const char* const kComprobarBase = R"SQL(
CREATE OR REPLACE FUNCTION %1.tevo_comprobar_base() RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  -- run inside the superuser's routines: current_user is their owner
  IF NOT EXISTS (SELECT 1 FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba
                 WHERE d.datname = current_database() AND r.rolname = current_user AND r.rolsuper)
     OR NOT EXISTS (SELECT 1 FROM pg_namespace n JOIN pg_roles r ON r.oid = n.nspowner
                    WHERE n.nspname = %2 AND r.rolname = current_user) THEN
    RAISE EXCEPTION 'The program''s routines of this database are not the ones the server''s set-up installed.'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$f$)SQL";

// The one way to a record's lock (an advisory lock of the session on the table's number and the
// key): only for a table the caller may change or delete rows of, so that a user who may only
// read cannot keep others from editing. The table's number is the one every client computes
// (FNV-1a of the table's name in lower case). %1 the schema (quoted), %2 its name as a literal.
const char* const kBloquearRegistro = R"SQL(
CREATE OR REPLACE FUNCTION %1.tevo_bloquear_registro(p_tabla text, p_clave integer) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  t oid;
  h bigint := 2166136261;
  b bytea := convert_to(lower(p_tabla), 'UTF8');
  i integer;
BEGIN
  PERFORM %1.tevo_comprobar_base();
  SELECT c.oid INTO t FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE n.nspname = %2 AND c.relname = lower(p_tabla) AND c.relkind IN ('r', 'p');
  IF t IS NULL OR NOT (has_any_column_privilege(session_user, t, 'UPDATE') OR has_table_privilege(session_user, t, 'DELETE')) THEN
    RAISE EXCEPTION 'The records of "%" cannot be locked by this user.', p_tabla USING ERRCODE = 'insufficient_privilege';
  END IF;
  FOR i IN 0 .. length(b) - 1 LOOP
    h := ((h # get_byte(b, i)) * 16777619) % 4294967296;
  END LOOP;
  RETURN pg_try_advisory_lock((CASE WHEN h >= 2147483648 THEN h - 4294967296 ELSE h END)::integer, p_clave);
END
$f$)SQL";

// What the program's users never need, taken from everyone: locks on any number (a record's lock
// goes through tevo_bloquear_registro) and new large objects (the program keeps none).
const char* const kFuncionesCerradas[] = {
    "pg_advisory_lock(bigint)", "pg_advisory_lock(integer, integer)", "pg_advisory_lock_shared(bigint)",
    "pg_advisory_lock_shared(integer, integer)", "pg_try_advisory_lock(bigint)",
    "pg_try_advisory_lock(integer, integer)", "pg_try_advisory_lock_shared(bigint)",
    "pg_try_advisory_lock_shared(integer, integer)", "pg_advisory_xact_lock(bigint)",
    "pg_advisory_xact_lock(integer, integer)", "pg_advisory_xact_lock_shared(bigint)",
    "pg_advisory_xact_lock_shared(integer, integer)", "pg_try_advisory_xact_lock(bigint)",
    "pg_try_advisory_xact_lock(integer, integer)", "pg_try_advisory_xact_lock_shared(bigint)",
    "pg_try_advisory_xact_lock_shared(integer, integer)", "lo_creat(integer)", "lo_create(oid)",
    "lo_from_bytea(oid, bytea)", "lo_import(text)", "lo_import(text, oid)"};

// The database's own owner and the program's schemas, the superuser's again; the result names
// what was found otherwise.
QStringList Sanear_Base_Programa(tConexionPostgres& C) {
    QStringList r;
    const tFila bd = C.Consultar(QStringLiteral("SELECT current_database(), pg_get_userbyid(datdba), datdba = (SELECT oid "
                                                "FROM pg_roles WHERE rolname = current_user) FROM pg_database WHERE "
                                                "datname = current_database()"))
                         .front();
    if (!bd[2].toBool()) {
        C.Ejecutar(QStringLiteral("ALTER DATABASE %1 OWNER TO CURRENT_USER").arg(Identificador(bd[0].toString())));
        r << QStringLiteral("database %1 owned by %2: owner reset").arg(bd[0].toString(), bd[1].toString());
    }
    for (const tFila& f : C.Consultar(QStringLiteral("SELECT current_schema() UNION SELECT nspname FROM pg_namespace WHERE "
                                                     "nspname = 'tevo_privado' ORDER BY 1")))
        r << Sanear_Esquema(C, f[0].toString());
    // A schema of a user's could be put first in a session's search path (the database's own
    // setting, written by whoever owned the database): no user may make one now, so one found
    // here was made when it could, and goes, as that setting does.
    // (Never the program's own schema, nor one holding a table named like the program's.)
    for (const tFila& f : C.Consultar(QStringLiteral(
             "SELECT quote_ident(n.nspname), pg_get_userbyid(n.nspowner), n.oid FROM pg_namespace n JOIN pg_roles r ON r.oid = "
             "n.nspowner WHERE NOT r.rolsuper AND r.rolname <> 'pg_database_owner' AND n.nspname NOT LIKE 'pg\\_%' AND "
             "n.nspname <> 'information_schema' AND n.nspname <> current_schema() ORDER BY 1"))) {
        bool con_tablas = false;
        for (const tFila& t : C.Consultar(QStringLiteral("SELECT relname FROM pg_class WHERE relnamespace = ?::oid AND "
                                                         "relkind IN ('r', 'p')"),
                                          {f[2]}))
            con_tablas = con_tablas || Buscar_Tabla_Bd(t[0].toString()) != nullptr;
        if (con_tablas) continue;
        C.Ejecutar(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(f[0].toString()));
        r << QStringLiteral("schema %1 of %2 dropped").arg(f[0].toString(), f[1].toString());
    }
    if (C.Valor(QStringLiteral("SELECT count(*) FROM pg_db_role_setting d, unnest(d.setconfig) s WHERE d.setrole = 0 AND "
                               "d.setdatabase = (SELECT oid FROM pg_database WHERE datname = current_database()) AND "
                               "s LIKE 'search\\_path=%'"))
            .toLongLong() > 0) {
        C.Ejecutar(QStringLiteral("ALTER DATABASE %1 RESET search_path").arg(Identificador(bd[0].toString())));
        r << QStringLiteral("search path of database %1 reset").arg(bd[0].toString());
    }
    return r;
}

// A user of the program: at most LIMITE_CONEXIONES_USUARIO sessions, and its statements end
// after TIEMPO_MAXIMO_SENTENCIA. Rol already quoted.
void Limitar_Rol(tConexionPostgres& C, const QString& Rol) {
    C.Ejecutar(QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT %2").arg(Rol).arg(LIMITE_CONEXIONES_USUARIO));
    C.Ejecutar(QStringLiteral("ALTER ROLE %1 SET statement_timeout = '%2'").arg(Rol, QLatin1String(TIEMPO_MAXIMO_SENTENCIA)));
}

// The connection's database closed to logins (limit 0) by a session that has ended without
// opening it again: the limit it had before, as that session recorded it (tevo.cierre, "process
// number:start of the session:limit"). True when it was opened.
bool Reabrir_Base_Cerrada(tConexionPostgres& C) {
    const std::vector<tFila> f = C.Consultar(QStringLiteral(
        "SELECT d.datconnlimit, substr(s, length('tevo.cierre=') + 1) FROM pg_database d "
        "JOIN pg_db_role_setting r ON r.setdatabase = d.oid AND r.setrole = 0, unnest(r.setconfig) s "
        "WHERE d.datname = current_database() AND s LIKE 'tevo.cierre=%'"));
    if (f.empty()) return false;
    const QStringList partes = f[0][1].toString().split(QLatin1Char(':'));
    const bool viva = partes.size() == 3 &&
                      C.Valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?::integer AND "
                                             "extract(epoch FROM backend_start)::text = ?"),
                              {partes[0], partes[1]})
                              .toLongLong() > 0;
    if (viva) return false;
    const QString bd = Identificador(C.Valor(QStringLiteral("SELECT current_database()")).toString());
    bool abierta = false;
    if (f[0][0].toInt() == 0) {
        bool ok = false;
        const int antes = partes.value(2).toInt(&ok);
        C.Ejecutar(QStringLiteral("ALTER DATABASE %1 CONNECTION LIMIT %2").arg(bd).arg(ok && antes != 0 ? antes : -1));
        abierta = true;
    }
    C.Ejecutar(QStringLiteral("ALTER DATABASE %1 RESET tevo.cierre").arg(bd));
    return abierta;
}

// Records the verifier that a provisional password has now, so that the way out of the group
// can tell whether it was changed.
void Registrar_Password_Provisional(tConexionPostgres& C, const QString& Rol) {
    C.Ejecutar(QStringLiteral("INSERT INTO %1 (rol, verificador) SELECT rolname, rolpassword FROM pg_authid WHERE "
                              "rolname = ? AND rolpassword IS NOT NULL ON CONFLICT (rol) DO UPDATE SET verificador = "
                              "EXCLUDED.verificador")
                   .arg(QLatin1String(TABLA_PASSWORDS_PROVISIONALES)),
               {Rol});
}
}  // namespace

QStringList Preparar_Servidor_Multiusuario(tConexionPostgres& C) {
    const QString bd = Identificador(C.Valor(QStringLiteral("SELECT current_database()")).toString());
    const QString esquema = C.Valor(QStringLiteral("SELECT quote_ident(current_schema())")).toString();
    const QString nombre_esquema = Literal(C.Valor(QStringLiteral("SELECT current_schema()")).toString());
    // First of all, nothing of anyone else's stays where the superuser's routines live.
    QStringList r = Sanear_Base_Programa(C);
    for (const tGrupoServidor& g : Grupos_Servidor()) Crear_Rol_Grupo(C, QString::fromLatin1(g.Rol));
    Crear_Rol_Grupo(C, QLatin1String(GRUPO_PASSWORD_PROVISIONAL));
    // The groups carry table rights only: none of the server's own powers, whoever gave them.
    QStringList grupos_todos{QLatin1String(GRUPO_PASSWORD_PROVISIONAL)};
    for (const tGrupoServidor& g : Grupos_Servidor()) grupos_todos << QString::fromLatin1(g.Rol);
    // (Only where one differs: roles are the whole server's, and other databases' set-ups may be
    // writing them at the same moment.)
    for (const QString& g : grupos_todos)
        if (C.Valor(QStringLiteral("SELECT rolcanlogin OR rolsuper OR rolcreatedb OR rolcreaterole OR rolreplication OR "
                                   "rolbypassrls FROM pg_roles WHERE rolname = ?"),
                    {g})
                .toBool()) {
            C.Ejecutar(QStringLiteral("ALTER ROLE %1 NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS").arg(g));
            r << QStringLiteral("group %1 had rights of the server's own: taken away").arg(g);
        }
    C.Ejecutar(QString::fromLatin1(kComprobarBase).arg(esquema, nombre_esquema));
    C.Ejecutar(QStringLiteral("REVOKE ALL ON FUNCTION %1.tevo_comprobar_base() FROM PUBLIC").arg(esquema));
    // A database made by an older program: its indexes as the lists' orders need them.
    Poner_Al_Dia_Indices_Bd(C);
    // The profiles table (and the users' column naming one) before the grants below cover it.
    Preparar_Perfiles_Red(C);
    C.Ejecutar(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(bd));
    // Temporary tables hold the lists' work results.
    C.Ejecutar(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO tevo_lectura").arg(bd));
    C.Ejecutar(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
    C.Ejecutar(QStringLiteral("GRANT USAGE ON SCHEMA public TO tevo_lectura"));
    const QStringList quitados = Quitar_Disparadores_Ajenos(C);
    if (!quitados.isEmpty()) qCWarning(lcServidor) << "triggers dropped from the program's tables:" << quitados;
    for (const QString& q : quitados) r << QStringLiteral("trigger %1 dropped").arg(q);
    // Locks on any number and new large objects: nobody's (a record's lock is taken through
    // the routine, which asks for the right to change the table).
    for (const char* f : kFuncionesCerradas)
        C.Ejecutar(QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_catalog.%1 FROM PUBLIC").arg(QLatin1String(f)));
    C.Ejecutar(QString::fromLatin1(kBloquearRegistro).arg(esquema, nombre_esquema));
    C.Ejecutar(QStringLiteral("REVOKE ALL ON FUNCTION %1.tevo_bloquear_registro(text, integer) FROM PUBLIC").arg(esquema));
    C.Ejecutar(QStringLiteral("GRANT EXECUTE ON FUNCTION %1.tevo_bloquear_registro(text, integer) TO tevo_lectura").arg(esquema));
    // Every user of the program: at most so many sessions, and no statement without end.
    for (const tFila& f : C.Consultar(
             QStringLiteral("SELECT quote_ident(r.rolname) FROM pg_roles r WHERE %1 AND (r.rolconnlimit <> %2 OR NOT EXISTS "
                            "(SELECT 1 FROM pg_db_role_setting s WHERE s.setrole = r.oid AND s.setdatabase = 0 AND "
                            "'statement_timeout=%3' = ANY (s.setconfig))) ORDER BY 1")
                 .arg(QLatin1String(kRolDelPrograma))
                 .arg(LIMITE_CONEXIONES_USUARIO)
                 .arg(QLatin1String(TIEMPO_MAXIMO_SENTENCIA))))
        Limitar_Rol(C, f[0].toString());
    // A structure check of the administration program whose session ended half way leaves the
    // database closed to logins: opened again as it was.
    if (Reabrir_Base_Cerrada(C)) r << QStringLiteral("database %1 closed to logins by a session that ended: opened again").arg(bd);
    QStringList grupos;
    for (const tGrupoServidor& g : Grupos_Servidor()) grupos << QString::fromLatin1(g.Rol);
    const QString todos = QStringLiteral("PUBLIC, ") + grupos.join(QStringLiteral(", "));
    // Every table's columns at once: a statement per table cost each set-up some fifty round trips.
    const QHash<QString, QStringList> columnas = Columnas_Esquema(C);
    for (const QString& n : Tablas_Del_Programa(C)) {
        const TablaBd& t = *Buscar_Tabla_Bd(n);
        // Whatever an older preparation granted (ALL included TRIGGER, REFERENCES and TRUNCATE)
        // goes first; revoking at the table takes the column grants with it.
        C.Ejecutar(QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(n, todos));
        C.Ejecutar(QStringLiteral("GRANT SELECT ON %1 TO tevo_lectura").arg(n));
        C.Ejecutar(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO tevo_admin").arg(n));
        const QString cols = Columnas_Escribibles(columnas, t);
        const auto conceder = [&](const char* Crear, const char* Modificar, const char* Eliminar) {
            C.Ejecutar(QStringLiteral("GRANT INSERT (%1) ON %2 TO %3").arg(cols, n, QLatin1String(Crear)));
            C.Ejecutar(QStringLiteral("GRANT UPDATE (%1) ON %2 TO %3").arg(cols, n, QLatin1String(Modificar)));
            C.Ejecutar(QStringLiteral("GRANT DELETE ON %1 TO %2").arg(n, QLatin1String(Eliminar)));
        };
        switch (Clase_Tabla_Servidor(n)) {
            case tClaseTablaServidor::Catalogo: conceder("tevo_crear", "tevo_modificar", "tevo_eliminar"); break;
            case tClaseTablaServidor::Auxiliar: conceder("tevo_aux_crear", "tevo_aux_modificar", "tevo_aux_eliminar"); break;
            case tClaseTablaServidor::Configuracion:
                conceder("tevo_lectura", "tevo_lectura", "tevo_lectura");
                Proteger_Configuraciones(C);
                break;
            case tClaseTablaServidor::Control: break;
        }
    }
    Preparar_Password_Provisional(C, esquema);
    // Every user reads the users table (its rights are read there), so it must never hold a
    // password: the server keeps only each login role's verifier, which no user can read.
    if (Tablas_Del_Programa(C).contains(QStringLiteral("BdRedUsuarios"))) {
        tEscrituraProtegida w(C);
        C.Ejecutar(QStringLiteral("UPDATE BdRedUsuarios SET sPassword = NULL WHERE sPassword IS NOT NULL"));
        w.Commit();
        const bool hay = C.Valor(QStringLiteral("SELECT count(*) FROM pg_constraint WHERE conname = "
                                                "'bdredusuarios_sin_password'"))
                             .toLongLong() > 0;
        if (!hay)
            C.Ejecutar(QStringLiteral("ALTER TABLE BdRedUsuarios ADD CONSTRAINT BdRedUsuarios_Sin_Password "
                                      "CHECK (sPassword IS NULL)"));
        // Sorting thousands of names at each opening of the users page cost most of its time;
        // read through this index, its rows come in order. Made by this connection, the
        // tables' owner, so no user can drop or replace it.
        C.Ejecutar(QStringLiteral("CREATE INDEX IF NOT EXISTS BdRedUsuarios_Orden ON BdRedUsuarios (%1)")
                       .arg(QLatin1String(ORDEN_USUARIOS_RED)));
    }
    // A new server has its fixed lists before any user connects.
    Escribir_Tablas_Fijas(C);
    // The administration program's way to users and rules without a superuser; an upgrade
    // installs them again.
    Instalar_Funciones_Gestion_Usuarios(C);
    return r;
}

QStringList Quitar_Disparadores_Ajenos(tConexionPostgres& C) {
    QStringList r;
    for (const auto& [tabla, nombre] : Disparadores_Ajenos(C)) {
        C.Ejecutar(QStringLiteral("DROP TRIGGER %1 ON %2").arg(Identificador(nombre), Identificador(tabla)));
        r << tabla + QLatin1Char('.') + nombre;
    }
    return r;
}

QStringList Sanear_Esquema(tConexionPostgres& C, const QString& Esquema) {
    QStringList r;
    const std::vector<tFila> e = C.Consultar(
        QStringLiteral("SELECT quote_ident(n.nspname), pg_get_userbyid(n.nspowner), n.nspowner = (SELECT oid FROM pg_roles "
                       "WHERE rolname = current_user), n.nspowner = 'pg_database_owner'::regrole FROM pg_namespace n "
                       "WHERE n.nspname = ?"),
        {Esquema});
    if (e.empty()) return r;
    const QString esquema = e[0][0].toString();
    if (!e[0][2].toBool()) {
        C.Ejecutar(QStringLiteral("ALTER SCHEMA %1 OWNER TO CURRENT_USER").arg(esquema));
        // The server's own way for the schema public (its database's owner, the superuser here)
        // is no change of anyone's.
        if (!e[0][3].toBool())
            r << QStringLiteral("schema %1 owned by %2: owner reset").arg(esquema, e[0][1].toString());
    }
    for (const tFila& f : C.Consultar(
             QStringLiteral("SELECT DISTINCT CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(a.grantee)) "
                            "END FROM pg_namespace n, aclexplode(n.nspacl) a WHERE n.nspname = ? AND a.privilege_type = "
                            "'CREATE' AND a.grantee <> n.nspowner ORDER BY 1"),
             {Esquema})) {
        C.Ejecutar(QStringLiteral("REVOKE CREATE ON SCHEMA %1 FROM %2").arg(esquema, f[0].toString()));
        r << QStringLiteral("right to create in schema %1 taken from %2").arg(esquema, f[0].toString());
    }
    for (const tFila& f : C.Consultar(QLatin1String(kObjetosAjenos), {Esquema})) {
        const QString tipo = f[0].toString(), identidad = f[1].toString(), dueno = f[2].toString();
        if (!f[4].isNull() && Buscar_Tabla_Bd(f[4].toString())) {
            // The program's data stays; only its owner goes back to the superuser.
            C.Ejecutar(QStringLiteral("ALTER TABLE %1 OWNER TO CURRENT_USER").arg(identidad));
            r << QStringLiteral("table %1 owned by %2: owner reset").arg(identidad, dueno);
        } else if (!f[3].toBool() || f[5].toBool()) {
            // Anyone else's object; or a routine named like the program's that another superuser
            // owns, which the set-up makes again as its own (replacing it would keep its owner).
            const QString clase = tipo == QLatin1String("composite type") ? QStringLiteral("TYPE") : tipo.toUpper();
            C.Ejecutar(QStringLiteral("DROP %1 IF EXISTS %2 CASCADE").arg(clase, identidad));
            r << QStringLiteral("%1 %2 of %3 dropped").arg(tipo, identidad, dueno);
        }
    }
    return r;
}

bool Es_Rol_Del_Programa(tConexionPostgres& C, const QString& Rol) {
    return C.Valor(QStringLiteral("SELECT count(*) FROM pg_roles r WHERE r.rolname = ? AND %1")
                       .arg(QLatin1String(kRolDelPrograma)),
                   {Rol})
               .toLongLong() > 0;
}

void Comprobar_Nombre_Usuario_Red(tConexionPostgres& C, const QString& Usuario) {
    const QString rol = Rol_Usuario(Usuario);
    if (Nombre_Reservado(rol))
        throw tExcepcionBd(ERROR_USUARIO_PASSWORD,
                           QStringLiteral("The user name \"%1\" is reserved by the database server or by this program. "
                                          "Choose another name.")
                               .arg(Usuario.trimmed()));
    if (Existe_Rol(C, rol) && !Es_Rol_Del_Programa(C, rol))
        throw tExcepcionBd(ERROR_USUARIO_PASSWORD,
                           QStringLiteral("The user name \"%1\" is already the name of a role of the database server "
                                          "that this program did not make. Choose another name.")
                               .arg(Usuario.trimmed()));
}

namespace {
QStringList Aplicar_Derechos(tConexionPostgres& C, const tUsuarioRed& U, const QString& Password, bool Solo_Nuevo) {
    const QString rol = Rol_Usuario(U.Usuario);
    Comprobar_Nombre_Usuario_Red(C, U.Usuario);
    QString ip;
    if (U.fIpConexion) {
        ip = Ip_Tres_Digitos(U.IpConexion);
        if (ip.isEmpty())
            throw tExcepcionBd(ERROR_NINGUNO,
                               QStringLiteral("The computer address \"%1\" of the user \"%2\" is not valid.")
                                   .arg(U.IpConexion, U.Usuario));
    }
    const bool existe = !Solo_Nuevo && Existe_Rol(C, rol);
    if (!existe && Password.isEmpty())
        throw tExcepcionBd(ERROR_USUARIO_PASSWORD, QStringLiteral("The new user \"%1\" needs a password.").arg(U.Usuario));
    QString sentencia = existe ? QStringLiteral("ALTER ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE")
                               : QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE");
    sentencia = sentencia.arg(Identificador(rol));
    // Only the verifier reaches the server; the plain password stays in this process.
    if (!Password.isEmpty()) sentencia += QStringLiteral(" PASSWORD ") + Literal(QString::fromLatin1(C.Verificador_Password(rol, Password)));

    // The role, its memberships and its row change together or not at all: a failure half-way
    // leaves the user with the rights and the password it had.
    tTransaccionBd transaccion(C);
    // A name taken meanwhile fails here (the role exists), and nothing is changed.
    C.Ejecutar(sentencia);
    Limitar_Rol(C, Identificador(rol));
    const tDerechosUsuario d = Derechos_De_Usuario(U);
    for (const tGrupoServidor& g : Grupos_Servidor()) {
        const bool es = C.Valor(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"), {rol, QString::fromLatin1(g.Rol)})
                            .toBool();
        if (g.Miembro(d) != es)
            C.Ejecutar((g.Miembro(d) ? QStringLiteral("GRANT %1 TO %2") : QStringLiteral("REVOKE %1 FROM %2"))
                           .arg(QLatin1String(g.Rol), Identificador(rol)));
    }
    if (U.Password_Provisional)
        C.Ejecutar(QStringLiteral("GRANT %1 TO %2").arg(QLatin1String(GRUPO_PASSWORD_PROVISIONAL), Identificador(rol)));
    // A password given to a user in the provisional group is the one it must change.
    const bool provisional =
        C.Valor(QStringLiteral("SELECT count(*) FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                               "JOIN pg_roles r ON r.oid = m.member WHERE g.rolname = ? AND r.rolname = ?"),
                {QString::fromLatin1(GRUPO_PASSWORD_PROVISIONAL), rol})
            .toLongLong() > 0;
    if (provisional && (U.Password_Provisional || !Password.isEmpty())) Registrar_Password_Provisional(C, rol);

    const QVariantList valores{U.Usuario.trimmed(), U.NombreCompleto.left(50), U.fIpConexion, ip, U.Notas,
                               U.fAdmin, U.fBdsAux, U.fCrear, U.fModificar, U.fEliminar, U.fImprimir};
    QVariantList con_clave = valores;
    con_clave << rol;
    {
        tEscrituraProtegida w(C);
        const qint64 n = C.Ejecutar(
            QStringLiteral("UPDATE BdRedUsuarios SET sUsuario = ?, sNombreCompleto = ?, fIpConexion = ?, sIpConexion = ?, "
                           "mNotas = ?, fAdmin = ?, fBdsAux = ?, fCrear = ?, fModificar = ?, fEliminar = ?, fImprimir = ? "
                           "WHERE lower(sUsuario) = ?"),
            con_clave);
        if (n == 0)
            C.Ejecutar(QStringLiteral("INSERT INTO BdRedUsuarios (sUsuario, sNombreCompleto, fIpConexion, sIpConexion, "
                                      "mNotas, fAdmin, fBdsAux, fCrear, fModificar, fEliminar, fImprimir) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       valores);
        w.Commit();
    }
    // The rules in the same transaction: a failure of theirs leaves the role as it was, and so no
    // password given that nobody was told.
    const QStringList omitidos = Aplicar_Reglas_Acceso(C);
    transaccion.Commit();
    return omitidos;
}
}  // namespace

QStringList Aplicar_Derechos_Usuario(tConexionPostgres& C, const tUsuarioRed& U, const QString& Password) {
    return Aplicar_Derechos(C, U, Password, false);
}

void Eliminar_Usuario_Red(tConexionPostgres& C, const QString& Usuario) {
    const QString rol = Rol_Usuario(Usuario);
    {
        tEscrituraProtegida w(C);
        C.Ejecutar(QStringLiteral("DELETE FROM BdRedUsuarios WHERE lower(sUsuario) = ?"), {rol});
        w.Commit();
    }
    Aplicar_Reglas_Acceso(C);
    // A row may have named a role of someone else: that role is not the program's to drop.
    if (Existe_Rol(C, rol) && Es_Rol_Del_Programa(C, rol)) C.Ejecutar(QStringLiteral("DROP ROLE %1").arg(Identificador(rol)));
}

bool Password_Provisional(tConexionPostgres& C) {
    return C.Valor(QStringLiteral("SELECT count(*) FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                                  "JOIN pg_roles r ON r.oid = m.member WHERE g.rolname = ? AND r.rolname = current_user"),
                   {QString::fromLatin1(GRUPO_PASSWORD_PROVISIONAL)})
               .toLongLong() > 0;
}

void Cambiar_Password_Propia(tConexionPostgres& C, const QString& Nueva) {
    if (Nueva.isEmpty()) throw tExcepcionBd(ERROR_USUARIO_PASSWORD, QStringLiteral("The new password cannot be empty."));
    const QString rol = C.Valor(QStringLiteral("SELECT current_user::text")).toString();
    if (Password_Provisional(C)) {
        // The server compares the new verifier with the given one: same salt and rounds, so that
        // they differ exactly when the passwords do.
        const QString sal = C.Valor(QStringLiteral("SELECT tevo_sal_password_inicial()")).toString();
        const int dos_puntos = sal.indexOf(QLatin1Char(':'));
        bool ok = false;
        const int iteraciones = sal.left(dos_puntos).toInt(&ok);
        if (dos_puntos <= 0 || !ok)
            throw tExcepcionBd(ERROR_USUARIO_PASSWORD,
                               QStringLiteral("The server holds no record of the provisional password."));
        const QByteArray verificador =
            Verificador_Scram(Nueva, QByteArray::fromBase64(sal.mid(dos_puntos + 1).toLatin1()), iteraciones);
        C.Valor(QStringLiteral("SELECT tevo_password_inicial_cambiada(?)::text"), {QString::fromLatin1(verificador)});
    }
    // The server's own client library writes the verifier the logins will be checked against
    // (it prepares the password's characters as the login does), with a salt of its own.
    C.Ejecutar(QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD %1")
                   .arg(Literal(QString::fromLatin1(C.Verificador_Password(rol, Nueva)))));
}

bool Tls_Obligatorio(tConexionPostgres& C) {
    const QString v = C.Valor(QStringLiteral(
                                  "SELECT s FROM pg_db_role_setting d, unnest(d.setconfig) s WHERE d.setrole = 0 AND "
                                  "d.setdatabase = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                                  "AND s LIKE 'tevo.tls=%'"))
                          .toString();
    if (!v.isEmpty()) return v.endsWith(QLatin1String("=on"));
    return C.Valor(QStringLiteral("SELECT current_setting('ssl')")).toString() == QLatin1String("on");
}

void Fijar_Tls_Obligatorio(tConexionPostgres& C, bool Tls) {
    if (Tls && C.Valor(QStringLiteral("SELECT current_setting('ssl')")).toString() != QLatin1String("on"))
        throw tExcepcionBd(ERROR_NINGUNO, QStringLiteral("The server does not offer TLS (ssl = off): its users cannot be "
                                                         "required to connect with it."));
    const QString bd = Identificador(C.Valor(QStringLiteral("SELECT current_database()")).toString());
    C.Ejecutar(QStringLiteral("ALTER DATABASE %1 SET tevo.tls = '%2'").arg(bd, Tls ? QStringLiteral("on") : QStringLiteral("off")));
}

QStringList Aplicar_Reglas_Acceso(tConexionPostgres& C) {
    if (!Es_Superusuario(C))
        throw tExcepcionBd(ERROR_SIN_PRIVILEGIO,
                           QStringLiteral("The access rules of the server can only be changed by a superuser."));
    // One writer of the rules: the server's own function, which every administrator's change
    // also goes through (it knows the deactivation and the address lists, and serialises the
    // writers of the file, which all the server's databases share).
    QStringList omitidos;
    const bool propia = !C.En_Transaccion();
    if (propia) C.Ejecutar(QStringLiteral("BEGIN"));
    try {
        const QVariant cargado = C.Valor(QStringLiteral("SELECT pg_conf_load_time()"));
        for (const tFila& f : C.Consultar(QStringLiteral("SELECT unnest(tevo_escribir_reglas())"))) omitidos << f[0].toString();
        if (propia) C.Ejecutar(QStringLiteral("COMMIT"));
        Esperar_Recarga_Reglas(C, cargado);
    } catch (...) {
        if (propia && C.En_Transaccion()) C.Ejecutar(QStringLiteral("ROLLBACK"));
        throw;
    }
    if (!omitidos.isEmpty())
        qCWarning(lcServidor) << "rows of the users table that name no user of the program, left without rules:"
                              << omitidos;
    return omitidos;
}

void Escribir_Tablas_Fijas(tConexion& C) {
    struct tTablaFija {
        const char* Tabla;
        QStringList Filas;
    };
    const tTablaFija tablas[] = {
        {"BdFunciones",
         {QStringLiteral("Books"), QStringLiteral("Magazines"), QStringLiteral("Movies"), QStringLiteral("Music"),
          QStringLiteral("Programs")}},
        {"BdMeses",
         {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"), QStringLiteral("April"),
          QStringLiteral("May"), QStringLiteral("June"), QStringLiteral("July"), QStringLiteral("August"),
          QStringLiteral("September"), QStringLiteral("October"), QStringLiteral("November"),
          QStringLiteral("December")}},
        {"BdPropiedad",
         {QStringLiteral("In my collection"), QStringLiteral("Borrowed"), QStringLiteral("Not in my collection")}},
    };
    const bool pg = C.Motor() == tMotor::Postgres;
    for (const tTablaFija& f : tablas) {
        const QString tabla = QLatin1String(f.Tabla);
        const std::vector<tFila> uno = C.Consultar(QStringLiteral("select sNombre from %1 where Id = 1").arg(tabla));
        // Written once: a table whose first row already holds the name, in any case, is the
        // user's and stays as it is.
        if (!uno.empty() && !uno.front().empty() &&
            uno.front().front().toString().compare(f.Filas.front(), Qt::CaseInsensitive) == 0)
            continue;
        tTransaccionBd transaccion(C);
        // Nobody else reads the table half-written; a server table busy elsewhere is left
        // for the next first run rather than waited for.
        if (pg) {
            C.Ejecutar(QStringLiteral("SET LOCAL lock_timeout = '5s'"));
            C.Ejecutar(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(tabla));
        }
        C.Ejecutar(QStringLiteral("delete from %1").arg(tabla));
        for (int i = 0; i < f.Filas.size(); ++i)
            C.Ejecutar(QStringLiteral("insert into %1 (Id, sNombre) values (?, ?)").arg(tabla), {i + 1, f.Filas[i]});
        // Explicit keys leave the server's key generator behind: the next row the engine
        // numbers would collide with them.
        const TablaBd* t = Buscar_Tabla_Bd(tabla);
        const CampoBd* id = t ? t->Campo(QStringLiteral("Id")) : nullptr;
        if (pg && id && id->Tipo == TipoCampoBd::Autoincremento)
            C.Valor(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'id'), %2)")
                        .arg(tabla.toLower())
                        .arg(f.Filas.size()));
        transaccion.Commit();
    }
}

QString Password_Aleatoria() {
    static const char letras[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString r;
    for (int i = 0; i < 16; ++i) r += QLatin1Char(letras[QRandomGenerator::system()->bounded(int(sizeof(letras) - 1))]);
    return r;
}

QString Crear_Primer_Administrador(tConexionPostgres& C, const QString& Nombre, const QString& Password,
                                   QStringList* Omitidos) {
    tUsuarioRed u;
    u.Usuario = Nombre;
    u.NombreCompleto = QStringLiteral("First administrator");
    u.fAdmin = true;
    u.Password_Provisional = true;
    // Roles serve every database of the server: an existing one may be another database's
    // administrator, whose password and state are not this set-up's to change.
    if (Existe_Rol(C, Rol_Usuario(Nombre)))
        throw tExcepcionBd(ERROR_USUARIO_PASSWORD,
                           QStringLiteral("The role \"%1\" already exists on the server; the first administrator of "
                                          "this database needs a name of its own.")
                               .arg(Rol_Usuario(Nombre)));
    const QString clave = Password.isEmpty() ? Password_Aleatoria() : Password;
    const QStringList omitidos = Aplicar_Derechos(C, u, clave, true);
    if (Omitidos) *Omitidos = omitidos;
    return clave;
}

QString Nombre_Primer_Administrador(tConexionPostgres& C) {
    QString nombre = QStringLiteral("user1");
    for (int n = 2; Existe_Rol(C, nombre); ++n) nombre = QStringLiteral("user1_%1").arg(n);
    return nombre;
}

bool Usuario_De_La_Base(tConexionPostgres& C, const QString& Usuario) {
    const QString rol = Rol_Usuario(Usuario);
    return !Existe_Rol(C, rol) ||
           C.Valor(QStringLiteral("SELECT count(*) FROM BdRedUsuarios WHERE lower(sUsuario) = ?"), {rol}).toLongLong() > 0;
}
