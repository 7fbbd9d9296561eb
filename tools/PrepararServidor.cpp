// Prepares a PostgreSQL server for the collection manager's multi-user mode: the database, its
// tables, the control record, the group roles and grants, the fixed lists, the rights profiles,
// the index of the users page's order, and the first
// administrator "user1" with a random password printed once (or, with --password-inicial, the
// first line of standard input). That password is provisional: user1 may log in with it only
// from the server's own computer, and must choose its own at its first connection. Roles serve
// the whole server: when user1 is already the first administrator of another database, this
// one's is user1_2 (user1_3...), and no existing role is ever changed. Run as a
// superuser of the server; its password, when one is needed, comes from PGPASSWORD or ~/.pgpass,
// never from the command line. Users are added with --usuario NAME RIGHTS [ADDRESS], their
// password read from standard input (one line each, after the first administrator's).
//
//   PrepararServidor --servidor HOST --puerto PORT --superusuario postgres --programa DIR
//                    [--base-datos NAME] [--tls si|no] [--password-inicial]
//                    [--usuario NAME RIGHTS [ADDRESS]]...
//
// --tls si makes every user connect with TLS (the server must offer it); no lets them connect
// without; by default users must use TLS exactly when the server offers it.
// RIGHTS is a set of letters: A administrator, X auxiliary tables, C create, M modify, E delete,
// P print.
// On a server it prepared before, it brings the tables to this program's structure (only their
// owner may), keeping the users, their rights and the data.
#include "data/ActualizarEstructuraBd.h"
#include "data/BackupServidorRed.h"
#include "data/EstructuraBd.h"
#include "data/ServidorMultiusuario.h"
#include "data/TlsServidorRed.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ExcepcionBd.h"
#include "base/CarpetaPrograma.h"
#include "base/Version.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {
int Uso() {
    std::fprintf(stderr, "Usage: PrepararServidor --servidor HOST --puerto PORT --superusuario ROLE --programa DIR "
                         "[--base-datos NAME] [--tls si|no] [--password-inicial] [--usuario NAME RIGHTS [ADDRESS]]...\n");
    return 2;
}


struct tNuevoUsuario {
    QString Nombre, Derechos, Ip;
};
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    tDatosConexionPostgres d;
    d.Base_Datos = QStringLiteral("postgres");
    QString bd = QLatin1String(NOMBRE_BD_MULTIUSUARIO), programa;
    std::vector<tNuevoUsuario> usuarios;
    QString tls = QStringLiteral("auto");
    bool password_dada = false;
    for (int i = 1; i < a.size(); ++i) {
        const QString& o = a[i];
        const bool hay = i + 1 < a.size();
        if (o == QLatin1String("--servidor") && hay) d.Servidor = a[++i];
        else if (o == QLatin1String("--puerto") && hay) d.Puerto = a[++i].toInt();
        else if (o == QLatin1String("--superusuario") && hay) d.Usuario = a[++i];
        else if (o == QLatin1String("--programa") && hay) programa = a[++i];
        else if (o == QLatin1String("--base-datos") && hay) bd = a[++i];
        else if (o == QLatin1String("--tls") && hay && (a[i + 1] == QLatin1String("si") || a[i + 1] == QLatin1String("no")))
            tls = a[++i];
        else if (o == QLatin1String("--password-inicial")) password_dada = true;
        else if (o == QLatin1String("--usuario") && i + 2 < a.size()) {
            tNuevoUsuario u{a[i + 1], a[i + 2], QString()};
            i += 2;
            if (i + 1 < a.size() && !a[i + 1].startsWith(QLatin1String("--"))) u.Ip = a[++i];
            usuarios.push_back(u);
        } else return Uso();
    }
    if (d.Servidor.isEmpty() || d.Usuario.isEmpty() || programa.isEmpty()) return Uso();
    Usar_Carpeta_Programa(programa, QStringLiteral("ColeccionesTevo"));
    QTextStream salida(stdout);
    try {
        {
            tConexionPostgres c(d);
            if (c.Valor(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {bd}).toLongLong() == 0) {
                QString nombre = bd;
                nombre.replace(QLatin1Char('"'), QLatin1String("\"\""));
                c.Ejecutar(QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0").arg(nombre));
                salida << "Database " << bd << " created\n";
            }
            // Stored verifiers are SCRAM (the default since PostgreSQL 14, made sure of here).
            c.Ejecutar(QStringLiteral("ALTER SYSTEM SET password_encryption = 'scram-sha-256'"));
            c.Ejecutar(QStringLiteral("SELECT pg_reload_conf()"));
        }
        d.Base_Datos = bd;
        tConexionPostgres c(d);
        // The server's notices of steps it skips ("already exists, skipping") are no news to the
        // person preparing the server; warnings and errors still show.
        c.Ejecutar(QStringLiteral("SET client_min_messages = warning"));
        if (!c.Tablas().contains(QStringLiteral("bdredconfig"), Qt::CaseInsensitive)) {
            for (const QString& s : Sentencias_Crear_Bd(MotorBd::PostgreSQL)) c.Ejecutar(s);
            c.Ejecutar(QStringLiteral("INSERT INTO BdRedConfig (sVersionAdmin, sVersionMinPrograma) VALUES ('2.30', ?)"),
                       {Texto_Version()});
            salida << "Tables created\n";
        }
        // A server an older set-up prepared: its tables first brought to this program's
        // structure, which only their owner may change.
        const QStringList fallidas = Actualizar_Estructura_Bd(c, false);
        if (!fallidas.isEmpty()) {
            std::fprintf(stderr, "These tables could not be upgraded (see the error log): %s\n",
                         qPrintable(fallidas.join(QStringLiteral(", "))));
            return 1;
        }
        QStringList arreglado = Preparar_Servidor_Multiusuario(c);
        {
            // Restores make a new database beside this one and swap it in from the maintenance
            // database.
            tDatosConexionPostgres dm = d;
            dm.Base_Datos = QStringLiteral("postgres");
            tConexionPostgres m(dm);
            m.Ejecutar(QStringLiteral("SET client_min_messages = warning"));
            arreglado << Instalar_Funciones_Backup_Red(c, m);
        }
        // What someone else had changed where the superuser's routines live: said, not kept.
        for (const QString& a : arreglado) salida << "Put right: " << a << "\n";
        if (tls != QLatin1String("auto")) Fijar_Tls_Obligatorio(c, tls == QLatin1String("si"));
        const bool tls_obligatorio = Tls_Obligatorio(c);
        salida << (tls_obligatorio ? "Users connect with TLS only\n" : "Users may connect without TLS\n");
        // The programs of this folder learn it here, before they ever connect: whatever a relay
        // on the way answers, they never ask for less than TLS.
        try {
            Anotar_Tls_Obligatorio(programa, tls_obligatorio);
            if (tls_obligatorio)
                salida << "The programs of " << programa << " connect with TLS only (TlsObligatorio in "
                       << Fichero_Tls_Servidor() << "); give the other computers' program folders the same setting\n";
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: set TlsObligatorio=%s in the group [Servidor] of each program folder's "
                                 "ColeccionesTevo_fabricante.ini by hand\n",
                         e.what(), tls_obligatorio ? "true" : "false");
        }
        QStringList omitidos;
        QTextStream entrada(stdin);
        if (c.Valor(QStringLiteral("SELECT count(*) FROM BdRedUsuarios")).toLongLong() == 0) {
            QString clave = password_dada ? entrada.readLine() : QString();
            if (password_dada && clave.isEmpty()) {
                std::fprintf(stderr, "The first administrator's password is empty.\n");
                return 1;
            }
            // Roles serve the whole server: user1 may be another database's first administrator,
            // which this set-up must not change.
            const QString primero = Nombre_Primer_Administrador(c);
            clave = Crear_Primer_Administrador(c, primero, clave, &omitidos);
            salida << "First administrator " << primero << " created";
            if (!password_dada) salida << " with the password " << clave << " (shown only this once)";
            salida << ".\nIt may log in only from this server's computer until it has chosen its own password, "
                      "which the program asks for at its first connection.\n";
            // Out at once: whatever fails later, the password the role now has has been shown.
            salida.flush();
            clave.fill(QChar(0));
        }
        for (const tNuevoUsuario& n : usuarios) {
            tUsuarioRed u;
            u.Usuario = n.Nombre;
            u.fAdmin = n.Derechos.contains(QLatin1Char('A'));
            u.fBdsAux = n.Derechos.contains(QLatin1Char('X'));
            u.fCrear = n.Derechos.contains(QLatin1Char('C'));
            u.fModificar = n.Derechos.contains(QLatin1Char('M'));
            u.fEliminar = n.Derechos.contains(QLatin1Char('E'));
            u.fImprimir = n.Derechos.contains(QLatin1Char('P'));
            u.fIpConexion = !n.Ip.isEmpty();
            u.IpConexion = Ip_Tres_Digitos(n.Ip);
            const QString password = entrada.readLine();
            // A role that is no user of this database (another database's, or the server's) is
            // not this set-up's to change.
            if (!Usuario_De_La_Base(c, n.Nombre)) {
                std::fprintf(stderr, "The role %s already exists on the server and is no user of this database: the "
                                     "set-up does not change it.\n",
                             qPrintable(Rol_Usuario(n.Nombre)));
                return 1;
            }
            omitidos = Aplicar_Derechos_Usuario(c, u, password);
            salida << "User " << n.Nombre << " set\n";
        }
        if (usuarios.empty() && omitidos.isEmpty()) omitidos = Aplicar_Reglas_Acceso(c);
        if (!omitidos.isEmpty())
            salida << "These rows of BdRedUsuarios name no user of this program and got no access rule: "
                   << omitidos.join(QStringLiteral(", ")) << "\n";
        salida << "Server ready\n";
        return 0;
    } catch (const tExcepcionBd& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Texto()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
