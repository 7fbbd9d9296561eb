// The local cluster's address and port in its configuration files: read as the server reads them
// (the later line and postgresql.auto.conf win; an included value is marked), and written by
// changing only those lines, every other byte kept, the old file kept as ".bak"; a file that
// cannot be written stays as it was.
#include "base/Excepciones.h"
#include "data/FicheroConfigPostgres.h"

#include "platform/db/ConexionPostgres.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
void Escribir(const QString& Ruta, const QByteArray& B) {
    QFile f(Ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(B);
}
QByteArray Leer(const QString& Ruta) {
    QFile f(Ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
// A loopback port nothing listens on now.
int Puerto_Libre() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int p = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        p = ntohs(a.sin_port);
    ::close(s);
    return p;
}
// Runs one of the server's programs (as the postgres user when this is root, which the server
// refuses to run as); its output on failure.
QString Ejecutar_Servidor(const QString& Programa, const QStringList& Argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QString bin = QStringLiteral("/usr/lib/postgresql/15/bin/") + Programa;
    if (::geteuid() == 0)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), bin} + Argumentos);
    else
        p.start(bin, Argumentos);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return Programa + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
    return QString();
}
}  // namespace

class tst_FicheroConfigPostgres : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void leer_data() {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QByteArray>("incluido");
        QTest::addColumn<QByteArray>("automatico");
        QTest::addColumn<QString>("direcciones");
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<bool>("puerto_incluido");
        QTest::newRow("missing files") << QByteArray("<none>") << QByteArray() << QByteArray("<none>") << "localhost"
                                       << "5432" << false;
        QTest::newRow("commented") << QByteArray("#listen_addresses = '*'\n# port = 6000\n") << QByteArray()
                                   << QByteArray() << "localhost" << "5432" << false;
        QTest::newRow("set, later line wins") << QByteArray("port = 5500\nlisten_addresses='*' # all\nport 5501\n")
                                              << QByteArray() << QByteArray() << "*" << "5501" << false;
        QTest::newRow("include") << QByteArray("port = 5500\ninclude 'extra.conf'\n") << QByteArray("port = 5600\n")
                                 << QByteArray() << "localhost" << "5600" << true;
        QTest::newRow("auto.conf overrides") << QByteArray("port = 5500\n") << QByteArray()
                                             << QByteArray("# Do not edit\nport = '5700'\n") << "localhost" << "5700"
                                             << false;
        QTest::newRow("non-numeric port kept as text") << QByteArray("port = abc\n") << QByteArray() << QByteArray()
                                                       << "localhost" << "abc" << false;
    }
    void leer() {
        QFETCH(QByteArray, conf);
        QFETCH(QByteArray, incluido);
        QFETCH(QByteArray, automatico);
        QFETCH(QString, direcciones);
        QFETCH(QString, puerto);
        QFETCH(bool, puerto_incluido);
        QTemporaryDir d;
        const QString c = d.filePath(QStringLiteral("postgresql.conf")), a = d.filePath(QStringLiteral("postgresql.auto.conf"));
        if (conf != "<none>") Escribir(c, conf);
        if (!incluido.isEmpty()) Escribir(d.filePath(QStringLiteral("extra.conf")), incluido);
        if (automatico != "<none>") Escribir(a, automatico);
        const tConfigCluster r = Leer_Config_Cluster(c, a);
        QCOMPARE(r.Direcciones.Valor, direcciones);
        QCOMPARE(r.Puerto.Valor, puerto);
        QCOMPARE(r.Puerto.Incluido, puerto_incluido);
    }

    void escribir_data() {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QByteArray>("automatico");
        QTest::addColumn<QString>("direccion");
        QTest::addColumn<int>("puerto");
        QTest::addColumn<QByteArray>("conf_despues");
        QTest::addColumn<QByteArray>("auto_despues");
        QTest::newRow("only the two lines change")
            << QByteArray("# head\r\nlisten_addresses = 'localhost'\t# where\nmax_connections = 100\nport = 5432  # the port\n")
            << QByteArray() << "192.168.001.005" << 5433
            << QByteArray("# head\r\nlisten_addresses = '192.168.1.5'\t# where\nmax_connections = 100\nport = 5433  # the port\n")
            << QByteArray();
        QTest::newRow("commented: added at the end")
            << QByteArray("#port = 5432\n") << QByteArray() << "*" << 6000
            << QByteArray("#port = 5432\nlisten_addresses = '*'\nport = 6000\n") << QByteArray();
        QTest::newRow("auto.conf holds the one in force")
            << QByteArray("port = 5432\n") << QByteArray("port = '5700'\n") << "*" << 5800
            << QByteArray("port = 5432\nlisten_addresses = '*'\n") << QByteArray("port = 5800\n");
        QTest::newRow("other lines keep bytes that are not UTF-8")
            << QByteArray("cluster_name = 'caf\xe9'\nport = 5432\n") << QByteArray() << "*" << 5433
            << QByteArray("cluster_name = 'caf\xe9'\nport = 5433\nlisten_addresses = '*'\n") << QByteArray();
        QTest::newRow("a line with more after its value is not rewritten")
            << QByteArray("listen_addresses =x'localhost'\n") << QByteArray() << "*" << 5432
            << QByteArray("listen_addresses =x'localhost'\nlisten_addresses = '*'\n") << QByteArray();
        QTest::newRow("nothing changes") << QByteArray("listen_addresses = '*'\nport = 5432\n") << QByteArray() << "*"
                                         << 5432 << QByteArray("listen_addresses = '*'\nport = 5432\n") << QByteArray();
    }
    void escribir() {
        QFETCH(QByteArray, conf);
        QFETCH(QByteArray, automatico);
        QFETCH(QString, direccion);
        QFETCH(int, puerto);
        QFETCH(QByteArray, conf_despues);
        QFETCH(QByteArray, auto_despues);
        QTemporaryDir d;
        const QString c = d.filePath(QStringLiteral("postgresql.conf")), a = d.filePath(QStringLiteral("postgresql.auto.conf"));
        Escribir(c, conf);
        Escribir(a, automatico);
        QFile(c).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        Escribir_Config_Cluster(Leer_Config_Cluster(c, a), direccion, puerto);
        QCOMPARE(Leer(c), conf_despues);
        QCOMPARE(Leer(a), auto_despues);
        if (conf != conf_despues) {
            QCOMPARE(Leer(c + QStringLiteral(".bak")), conf);
            QCOMPARE(QFile(c).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        }
        // The server reads what was written.
        const tConfigCluster r = Leer_Config_Cluster(c, a);
        QCOMPARE(r.Puerto.Valor, QString::number(puerto));
        QCOMPARE(r.Direcciones.Valor, direccion == QLatin1String("*") ? direccion : QStringLiteral("192.168.1.5"));
        QCOMPARE(QDir(d.path()).entryList({QStringLiteral("*.tmp*")}, QDir::Files), QStringList());
    }

    // Only the port changed, the address given back as read ("localhost", the server's default):
    // only the port line changes.
    void solo_el_puerto() {
        QTemporaryDir d;
        const QString c = d.filePath(QStringLiteral("postgresql.conf")), a = d.filePath(QStringLiteral("postgresql.auto.conf"));
        Escribir(c, "#listen_addresses = 'localhost'\nport = 5544\t\t# (change requires restart)\n");
        const tConfigCluster antes = Leer_Config_Cluster(c, a);
        QCOMPARE(antes.Direcciones.Valor, QStringLiteral("localhost"));
        Escribir_Config_Cluster(antes, antes.Direcciones.Valor, 5545);
        QCOMPARE(Leer(c), QByteArray("#listen_addresses = 'localhost'\nport = 5545\t\t# (change requires restart)\n"));
    }

    // Of a computer's clusters, the one on the program's port; else the first of version 15.
    void elegir_cluster_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("puerto");
        QTest::addColumn<QString>("elegido");  // empty: none
        const QString dos = QStringLiteral(
            "15  main    5432 down   postgres /var/lib/postgresql/15/main  /var/log/postgresql/postgresql-15-main.log\n"
            "15  otro    5544 online postgres /var/lib/postgresql/15/otro /var/log/postgresql/postgresql-15-otro.log\n");
        QTest::newRow("the one on the port, not the first") << dos << 5544 << "otro:5544:online";
        QTest::newRow("no cluster on the port: the first") << dos << 6000 << "main:5432:down";
        QTest::newRow("no port given: the first") << dos << 0 << "main:5432:down";
        QTest::newRow("another version on the port is not taken")
            << QStringLiteral("14 viejo 5544 online postgres /var/lib/postgresql/14/viejo /log\n") + dos << 5544
            << "otro:5544:online";
        QTest::newRow("only another version") << QStringLiteral("14 viejo 5432 online postgres /d /log\n") << 5432 << "";
        QTest::newRow("nothing listed") << QString() << 5432 << "";
    }
    void elegir_cluster() {
        QFETCH(QString, lista);
        QFETCH(int, puerto);
        QFETCH(QString, elegido);
        tClusterLocal c;
        const bool hay = Elegir_Cluster_Local(lista, puerto, c);
        QCOMPARE(hay, !elegido.isEmpty());
        if (hay) {
            QCOMPARE(QStringLiteral("%1:%2:%3").arg(c.Nombre).arg(c.Puerto).arg(c.Estado), elegido);
            QCOMPARE(c.Datos, QStringLiteral("/var/lib/postgresql/15/") + c.Nombre);
        }
    }

    void rechazos_data() {
        QTest::addColumn<QString>("direccion");
        QTest::addColumn<int>("puerto");
        QTest::addColumn<bool>("incluido");
        QTest::addColumn<QString>("bloqueo");  // carpeta: a folder not writable; bak: the copy cannot be made
        QTest::newRow("bad address") << "300.1.1.1" << 5432 << false << "";
        QTest::newRow("port 0") << "*" << 0 << false << "";
        QTest::newRow("port 65536") << "*" << 65536 << false << "";
        QTest::newRow("value from an include") << "*" << 5999 << true << "";
        QTest::newRow("folder not writable") << "*" << 5999 << false << "carpeta";
        QTest::newRow("old copy cannot be kept") << "*" << 5999 << false << "bak";
    }
    void rechazos() {
        QFETCH(QString, direccion);
        QFETCH(int, puerto);
        QFETCH(bool, incluido);
        QFETCH(QString, bloqueo);
        const bool sin_permiso = !bloqueo.isEmpty();
        if (bloqueo == QLatin1String("carpeta") && ::geteuid() == 0) QSKIP("file rights do not hold for root");
        QTemporaryDir d;
        const QString c = d.filePath(QStringLiteral("postgresql.conf"));
        const QByteArray antes = incluido ? QByteArray("include 'extra.conf'\n") : QByteArray("port = 5432\n");
        Escribir(c, antes);
        Escribir(d.filePath(QStringLiteral("extra.conf")), "port = 5432\n");
        const tConfigCluster cfg = Leer_Config_Cluster(c, d.filePath(QStringLiteral("postgresql.auto.conf")));
        if (bloqueo == QLatin1String("carpeta")) QFile(d.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (bloqueo == QLatin1String("bak")) QVERIFY(QDir(d.path()).mkdir(QStringLiteral("postgresql.conf.bak")));
        bool refusado = false;
        try {
            Escribir_Config_Cluster(cfg, direccion, puerto);
        } catch (const EErrorEntradaSalida& e) {
            refusado = true;
            if (sin_permiso) QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("The server configuration could not be written"));
        }
        QFile(d.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(refusado);
        QCOMPARE(Leer(c), antes);
        if (bloqueo != QLatin1String("bak")) QVERIFY(!QFile::exists(c + QStringLiteral(".bak")));
        QCOMPARE(QDir(d.path()).entryList({QStringLiteral("*.tmp*")}, QDir::Files), QStringList());
    }

    // A cluster made here, its postgresql.conf written by the program (a new port, one address),
    // started from that file alone: it listens there, and the file is still the server's to read.
    void cluster_escucha_en_el_puerto_nuevo() {
        if (!QFileInfo(QStringLiteral("/usr/lib/postgresql/15/bin/initdb")).isExecutable())
            QSKIP("the PostgreSQL 15 server programs are not installed");
        const passwd* pw = ::getpwnam("postgres");
        if (::geteuid() == 0 && !pw) QSKIP("running as root and there is no postgres user to run the server as");
        QTemporaryDir d(QDir::tempPath() + QStringLiteral("/tevo-cluster-XXXXXX"));
        QVERIFY(d.isValid());
        QFile(d.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                       QFileDevice::ExeOther);
        if (::geteuid() == 0) QCOMPARE(::chown(QFile::encodeName(d.path()).constData(), pw->pw_uid, pw->pw_gid), 0);
        const QString datos = d.filePath(QStringLiteral("data"));
        QString error = Ejecutar_Servidor(QStringLiteral("initdb"),
                                          {QStringLiteral("-D"), datos, QStringLiteral("-U"), QStringLiteral("postgres"),
                                           QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                                           QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString c = datos + QStringLiteral("/postgresql.conf"), a = datos + QStringLiteral("/postgresql.auto.conf");
        const QFileInfo antes(c);
        const int puerto = Puerto_Libre();
        QVERIFY(puerto > 0);
        Escribir_Config_Cluster(Leer_Config_Cluster(c, a), QStringLiteral("127.0.0.1"), puerto);
        // The server's own file, as it was: owner and mode kept.
        const QFileInfo despues(c);
        QCOMPARE(despues.ownerId(), antes.ownerId());
        QCOMPARE(despues.permissions(), antes.permissions());
        // Started with no setting on its command line but the socket's folder.
        error = Ejecutar_Servidor(QStringLiteral("pg_ctl"),
                                  {QStringLiteral("-D"), datos, QStringLiteral("-l"), d.filePath(QStringLiteral("server.log")),
                                   QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"),
                                   QStringLiteral("-c unix_socket_directories=") + d.path(), QStringLiteral("start")});
        if (!error.isEmpty()) error += QString::fromLocal8Bit(Leer(d.filePath(QStringLiteral("server.log"))));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QString puerto_leido, direcciones;
        try {
            tDatosConexionPostgres dc;
            dc.Servidor = QStringLiteral("127.0.0.1");
            dc.Puerto = puerto;
            dc.Base_Datos = QStringLiteral("postgres");
            dc.Usuario = QStringLiteral("postgres");
            dc.Tiempo_Espera_S = 10;
            tConexionPostgres con(dc);
            puerto_leido = con.Valor(QStringLiteral("SELECT current_setting('port')")).toString();
            direcciones = con.Valor(QStringLiteral("SELECT current_setting('listen_addresses')")).toString();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        Ejecutar_Servidor(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), datos, QStringLiteral("-m"),
                                                      QStringLiteral("immediate"), QStringLiteral("stop")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(puerto_leido, QString::number(puerto));
        QCOMPARE(direcciones, QStringLiteral("127.0.0.1"));
    }
};

QTEST_GUILESS_MAIN(tst_FicheroConfigPostgres)
#include "tst_FicheroConfigPostgres.moc"
