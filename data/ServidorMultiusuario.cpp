// The multi-user server's users, rights and access rules.
#include "data/ServidorMultiusuario.h"

#include "data/EstructuraBd.h"
#include "data/MantenimientoBd.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ExcepcionBd.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

using namespace CodigosErrorBd;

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

QString Marca_Inicio(const QString& Bd) {
    return QStringLiteral("# ColeccionesTevo users of %1: written by the program, not to be edited by hand").arg(Bd);
}
QString Marca_Fin(const QString& Bd) { return QStringLiteral("# ColeccionesTevo end of the users of %1").arg(Bd); }

std::vector<tUsuarioRed> Leer_Usuarios(tConexionPostgres& C) {
    std::vector<tUsuarioRed> r;
    for (const tFila& f : C.Consultar(QStringLiteral("SELECT sUsuario, fIpConexion, sIpConexion FROM BdRedUsuarios "
                                                     "ORDER BY IdRegistro"))) {
        tUsuarioRed u;
        u.Usuario = f[0].toString();
        u.fIpConexion = f[1].toBool();
        u.IpConexion = f[2].toString();
        r.push_back(u);
    }
    return r;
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
    for (const char* t : {"BdRedUsuarios", "BdRedConfig", TABLA_VERSIONES_BD})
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

void Preparar_Servidor_Multiusuario(tConexionPostgres& C) {
    const QString bd = Identificador(C.Valor(QStringLiteral("SELECT current_database()")).toString());
    for (const tGrupoServidor& g : Grupos_Servidor()) {
        // Group roles are shared by the databases of the server; a second database finds them made.
        const bool existe = C.Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"),
                                    {QString::fromLatin1(g.Rol)})
                                .toLongLong() > 0;
        if (!existe) {
            try {
                C.Ejecutar(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(QLatin1String(g.Rol)));
            } catch (const tExcepcionBd& e) {
                // Made meanwhile by another preparation (42710 duplicate_object): what was wanted.
                if (e.Codigo_Nativo() != QLatin1String("42710")) throw;
            }
        }
    }
    // A database made by an older program: its indexes as the lists' orders need them.
    Poner_Al_Dia_Indices_Bd(C);
    C.Ejecutar(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(bd));
    // Temporary tables hold the lists' work results.
    C.Ejecutar(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO tevo_lectura").arg(bd));
    C.Ejecutar(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
    C.Ejecutar(QStringLiteral("GRANT USAGE ON SCHEMA public TO tevo_lectura"));
    const QStringList existentes = C.Tablas();
    for (const TablaBd& t : Tablas_Bd()) {
        if (!existentes.contains(t.Nombre, Qt::CaseInsensitive)) continue;
        const QString n = t.Nombre;
        C.Ejecutar(QStringLiteral("REVOKE ALL ON %1 FROM PUBLIC").arg(n));
        C.Ejecutar(QStringLiteral("GRANT SELECT ON %1 TO tevo_lectura").arg(n));
        C.Ejecutar(QStringLiteral("GRANT ALL ON %1 TO tevo_admin").arg(n));
        switch (Clase_Tabla_Servidor(n)) {
            case tClaseTablaServidor::Catalogo:
                C.Ejecutar(QStringLiteral("GRANT INSERT ON %1 TO tevo_crear").arg(n));
                C.Ejecutar(QStringLiteral("GRANT UPDATE ON %1 TO tevo_modificar").arg(n));
                C.Ejecutar(QStringLiteral("GRANT DELETE ON %1 TO tevo_eliminar").arg(n));
                break;
            case tClaseTablaServidor::Auxiliar:
                C.Ejecutar(QStringLiteral("GRANT INSERT ON %1 TO tevo_aux_crear").arg(n));
                C.Ejecutar(QStringLiteral("GRANT UPDATE ON %1 TO tevo_aux_modificar").arg(n));
                C.Ejecutar(QStringLiteral("GRANT DELETE ON %1 TO tevo_aux_eliminar").arg(n));
                break;
            case tClaseTablaServidor::Configuracion:
                C.Ejecutar(QStringLiteral("GRANT INSERT, UPDATE, DELETE ON %1 TO tevo_lectura").arg(n));
                break;
            case tClaseTablaServidor::Control: break;
        }
    }
    // Every user reads the users table (its rights are read there), so it must never hold a
    // password: the server keeps only each login role's verifier, which no user can read.
    if (existentes.contains(QStringLiteral("BdRedUsuarios"), Qt::CaseInsensitive)) {
        C.Ejecutar(QStringLiteral("UPDATE BdRedUsuarios SET sPassword = NULL WHERE sPassword IS NOT NULL"));
        const bool hay = C.Valor(QStringLiteral("SELECT count(*) FROM pg_constraint WHERE conname = "
                                                "'bdredusuarios_sin_password'"))
                             .toLongLong() > 0;
        if (!hay)
            C.Ejecutar(QStringLiteral("ALTER TABLE BdRedUsuarios ADD CONSTRAINT BdRedUsuarios_Sin_Password "
                                      "CHECK (sPassword IS NULL)"));
    }
}

void Aplicar_Derechos_Usuario(tConexionPostgres& C, const tUsuarioRed& U, const QString& Password) {
    const QString rol = Rol_Usuario(U.Usuario);
    QString ip;
    if (U.fIpConexion) {
        ip = Ip_Tres_Digitos(U.IpConexion);
        if (ip.isEmpty())
            throw tExcepcionBd(ERROR_NINGUNO,
                               QStringLiteral("The computer address \"%1\" of the user \"%2\" is not valid.")
                                   .arg(U.IpConexion, U.Usuario));
    }
    const bool existe =
        C.Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {rol}).toLongLong() > 0;
    if (!existe && Password.isEmpty())
        throw tExcepcionBd(ERROR_USUARIO_PASSWORD, QStringLiteral("The new user \"%1\" needs a password.").arg(U.Usuario));
    QString sentencia = existe ? QStringLiteral("ALTER ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE")
                               : QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE");
    sentencia = sentencia.arg(Identificador(rol));
    // Only the verifier reaches the server; the plain password stays in this process.
    if (!Password.isEmpty()) sentencia += QStringLiteral(" PASSWORD ") + Literal(QString::fromLatin1(C.Verificador_Password(rol, Password)));
    C.Ejecutar(sentencia);

    const tDerechosUsuario d = Derechos_De_Usuario(U);
    for (const tGrupoServidor& g : Grupos_Servidor()) {
        const bool es = C.Valor(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"), {rol, QString::fromLatin1(g.Rol)})
                            .toBool();
        if (g.Miembro(d) != es)
            C.Ejecutar((g.Miembro(d) ? QStringLiteral("GRANT %1 TO %2") : QStringLiteral("REVOKE %1 FROM %2"))
                           .arg(QLatin1String(g.Rol), Identificador(rol)));
    }

    const QVariantList valores{U.Usuario.trimmed(), U.NombreCompleto.left(50), U.fIpConexion, ip, U.Notas,
                               U.fAdmin, U.fBdsAux, U.fCrear, U.fModificar, U.fEliminar, U.fImprimir};
    QVariantList con_clave = valores;
    con_clave << rol;
    const qint64 n = C.Ejecutar(
        QStringLiteral("UPDATE BdRedUsuarios SET sUsuario = ?, sNombreCompleto = ?, fIpConexion = ?, sIpConexion = ?, "
                       "mNotas = ?, fAdmin = ?, fBdsAux = ?, fCrear = ?, fModificar = ?, fEliminar = ?, fImprimir = ? "
                       "WHERE lower(sUsuario) = ?"),
        con_clave);
    if (n == 0)
        C.Ejecutar(QStringLiteral("INSERT INTO BdRedUsuarios (sUsuario, sNombreCompleto, fIpConexion, sIpConexion, mNotas, "
                                  "fAdmin, fBdsAux, fCrear, fModificar, fEliminar, fImprimir) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   valores);
    Aplicar_Reglas_Acceso(C);
}

void Eliminar_Usuario_Red(tConexionPostgres& C, const QString& Usuario) {
    const QString rol = Rol_Usuario(Usuario);
    C.Ejecutar(QStringLiteral("DELETE FROM BdRedUsuarios WHERE lower(sUsuario) = ?"), {rol});
    Aplicar_Reglas_Acceso(C);
    if (C.Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {rol}).toLongLong() > 0)
        C.Ejecutar(QStringLiteral("DROP ROLE %1").arg(Identificador(rol)));
}

QStringList Reglas_Acceso_Usuarios(const QString& Base_Datos, const std::vector<tUsuarioRed>& Usuarios) {
    QStringList r;
    const QString bd = Identificador(Base_Datos);
    for (const tUsuarioRed& u : Usuarios) {
        QString rol;
        try {
            rol = Identificador(Rol_Usuario(u.Usuario));
        } catch (const tExcepcionBd&) {
            continue;  // a name that cannot be a role cannot log in either
        }
        const QString ip = Ip_Sin_Ceros(u.IpConexion);
        if (u.fIpConexion) {
            // A bound user whose address is unusable is refused everywhere rather than let in.
            if (!ip.isEmpty()) r << QStringLiteral("host %1 %2 %3/32 scram-sha-256").arg(bd, rol, ip);
            r << QStringLiteral("host %1 %2 all reject").arg(bd, rol);
            r << QStringLiteral("local %1 %2 reject").arg(bd, rol);
        } else {
            r << QStringLiteral("host %1 %2 all scram-sha-256").arg(bd, rol);
            r << QStringLiteral("local %1 %2 scram-sha-256").arg(bd, rol);
        }
    }
    return r;
}

QString Reemplazar_Bloque_Reglas(const QString& Fichero, const QString& Base_Datos, const QStringList& Reglas) {
    const QString inicio = Marca_Inicio(Base_Datos), fin = Marca_Fin(Base_Datos);
    QStringList lineas = Fichero.split(QLatin1Char('\n'));
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    QStringList resto;
    bool dentro = false;
    for (const QString& l : lineas) {
        if (l == inicio) dentro = true;
        else if (dentro && l == fin) dentro = false;
        else if (!dentro) resto << l;
    }
    // A database without users leaves no block behind.
    QStringList r;
    if (!Reglas.isEmpty()) r << inicio << Reglas << fin;
    r << resto;
    return r.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void Aplicar_Reglas_Acceso(tConexionPostgres& C) {
    const QString bd = C.Valor(QStringLiteral("SELECT current_database()")).toString();
    if (!C.Valor(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user")).toBool())
        throw tExcepcionBd(ERROR_SIN_PRIVILEGIO,
                           QStringLiteral("The access rules of the server can only be changed by a superuser."));
    const QString ruta = C.Valor(QStringLiteral("SELECT current_setting('hba_file')")).toString();
    const QString antes = C.Valor(QStringLiteral("SELECT pg_read_file(?)"), {ruta}).toString();
    const QString ahora = Reemplazar_Bloque_Reglas(antes, bd, Reglas_Acceso_Usuarios(bd, Leer_Usuarios(C)));
    if (ahora == antes) return;
    C.Escribir_Fichero_Servidor(ruta, ahora.toUtf8());
    // The server checks the file as it will read it; a file it would refuse is put back before
    // anyone is locked out.
    const qint64 errores =
        C.Valor(QStringLiteral("SELECT count(*) FROM pg_hba_file_rules WHERE error IS NOT NULL")).toLongLong();
    if (errores > 0) {
        C.Escribir_Fichero_Servidor(ruta, antes.toUtf8());
        throw tExcepcionBd(ERROR_ESCRITURA, QStringLiteral("The server refused the new access rules."));
    }
    const QVariant cargado = C.Valor(QStringLiteral("SELECT pg_conf_load_time()"));
    C.Ejecutar(QStringLiteral("SELECT pg_reload_conf()"));
    // The reload is a signal: wait until this session has seen it, and a moment for the server's
    // main process, so that the next login meets the new rules.
    QDeadlineTimer limite(5000);
    while (!limite.hasExpired() && C.Valor(QStringLiteral("SELECT pg_conf_load_time()")) == cargado)
        QThread::msleep(20);
    QThread::msleep(100);
}
