// The multi-user server's users, rights and access rules.
#include "data/ServidorMultiusuario.h"

#include "data/EstructuraBd.h"
#include "data/GestionUsuariosRed.h"
#include "data/MantenimientoBd.h"
#include "data/PerfilesRed.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/TransaccionBd.h"

#include <QDeadlineTimer>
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

// The columns of a table that users may write: all but the keys that the server numbers (a user
// who wrote the next key itself would make the next insert of everyone else fail).
QString Columnas_Escribibles(tConexionPostgres& C, const TablaBd& T) {
    QStringList r;
    for (const tFila& f : C.Consultar(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                                                     "table_schema = current_schema() AND table_name = ? "
                                                     "ORDER BY ordinal_position"),
                                      {T.Nombre.toLower()})) {
        const QString col = f[0].toString();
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

// The one way out of the provisional-password group: a routine that removes its caller from it,
// and only when the caller's password is no longer the one it was given (the server's verifier
// of the caller's login differs from the one recorded when the password was given; Aplicar_
// Derechos_Usuario records it). The server's verifiers can be read by a superuser only, so the
// routine runs as the superuser that prepares the server: it takes no argument, its search path
// is fixed and it names every object by its schema; only the group's members may call it, and
// the record lies in a schema no user may enter.
void Preparar_Password_Provisional(tConexionPostgres& C) {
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
    C.Ejecutar(QStringLiteral(
                   "CREATE OR REPLACE FUNCTION tevo_password_inicial_cambiada() RETURNS void LANGUAGE plpgsql "
                   "SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$ "
                   "DECLARE dado text; actual text; BEGIN "
                   "IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles g ON g.oid = m.roleid "
                   "JOIN pg_catalog.pg_roles r ON r.oid = m.member WHERE g.rolname = '%1' AND r.rolname = session_user) "
                   "THEN RETURN; END IF; "
                   "SELECT p.verificador INTO dado FROM %2 p WHERE p.rol = session_user; "
                   "SELECT a.rolpassword INTO actual FROM pg_catalog.pg_authid a WHERE a.rolname = session_user; "
                   "IF actual IS NULL OR dado IS NULL OR actual = dado THEN "
                   "RAISE EXCEPTION 'The provisional password has not been changed.' USING ERRCODE = '42501'; END IF; "
                   "EXECUTE pg_catalog.format('REVOKE %1 FROM %I', session_user); "
                   "DELETE FROM %2 WHERE rol = session_user; END $f$")
                   .arg(grupo, QLatin1String(TABLA_PASSWORDS_PROVISIONALES)));
    C.Ejecutar(QStringLiteral("ALTER FUNCTION tevo_password_inicial_cambiada() OWNER TO CURRENT_USER"));
    C.Ejecutar(QStringLiteral("REVOKE ALL ON FUNCTION tevo_password_inicial_cambiada() FROM PUBLIC"));
    C.Ejecutar(QStringLiteral("GRANT EXECUTE ON FUNCTION tevo_password_inicial_cambiada() TO %1").arg(grupo));
    // Earlier versions had the routine owned by a role of its own; it owns nothing now. It may
    // still own the routine in another database of the server, or another preparation may be
    // dropping it at the same moment: it then stays, holding nothing here.
    C.Ejecutar(QStringLiteral("DO $d$ BEGIN DROP ROLE IF EXISTS tevo_gestor_password; "
                              "EXCEPTION WHEN OTHERS THEN NULL; END $d$"));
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

void Preparar_Servidor_Multiusuario(tConexionPostgres& C) {
    const QString bd = Identificador(C.Valor(QStringLiteral("SELECT current_database()")).toString());
    for (const tGrupoServidor& g : Grupos_Servidor()) Crear_Rol_Grupo(C, QString::fromLatin1(g.Rol));
    Crear_Rol_Grupo(C, QLatin1String(GRUPO_PASSWORD_PROVISIONAL));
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
    QStringList grupos;
    for (const tGrupoServidor& g : Grupos_Servidor()) grupos << QString::fromLatin1(g.Rol);
    const QString todos = QStringLiteral("PUBLIC, ") + grupos.join(QStringLiteral(", "));
    for (const QString& n : Tablas_Del_Programa(C)) {
        const TablaBd& t = *Buscar_Tabla_Bd(n);
        // Whatever an older preparation granted (ALL included TRIGGER, REFERENCES and TRUNCATE)
        // goes first; revoking at the table takes the column grants with it.
        C.Ejecutar(QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(n, todos));
        C.Ejecutar(QStringLiteral("GRANT SELECT ON %1 TO tevo_lectura").arg(n));
        C.Ejecutar(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO tevo_admin").arg(n));
        const QString cols = Columnas_Escribibles(C, t);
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
    Preparar_Password_Provisional(C);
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
}

QStringList Quitar_Disparadores_Ajenos(tConexionPostgres& C) {
    QStringList r;
    for (const auto& [tabla, nombre] : Disparadores_Ajenos(C)) {
        C.Ejecutar(QStringLiteral("DROP TRIGGER %1 ON %2").arg(Identificador(nombre), Identificador(tabla)));
        r << tabla + QLatin1Char('.') + nombre;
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

QStringList Aplicar_Derechos_Usuario(tConexionPostgres& C, const tUsuarioRed& U, const QString& Password) {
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
    const bool existe = Existe_Rol(C, rol);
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
    C.Ejecutar(sentencia);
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
    transaccion.Commit();
    return Aplicar_Reglas_Acceso(C);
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
    const bool provisional = Password_Provisional(C);
    C.Ejecutar(QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD %1")
                   .arg(Literal(QString::fromLatin1(C.Verificador_Password(rol, Nueva)))));
    if (provisional) C.Valor(QStringLiteral("SELECT tevo_password_inicial_cambiada()::text"));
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
    const QString clave = Password.isEmpty() ? Password_Aleatoria() : Password;
    const QStringList omitidos = Aplicar_Derechos_Usuario(C, u, clave);
    if (Omitidos) *Omitidos = omitidos;
    return clave;
}
