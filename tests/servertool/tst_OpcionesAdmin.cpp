// The administration program's options record and connection settings: a missing, short,
// damaged or unwritable options file, the section "Admin Info", the address check and the
// version comparison.
#include "base/CarpetaPrograma.h"
#include "platform/db/Sesion.h"
#include "servertool/ComunAdmin.h"
#include "servertool/OpcionesAdmin.h"
#include "tests/common/GrabadorAvisos.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

using namespace Admin;

// Exercises the options record, the connection settings, the address check and the version
// comparison inside one temporary folder that plays the program's folder. The record, its loaded
// flag, the program folder and the local mode live outside this class and carry over from test to
// test, so tests that depend on them set them up first, mostly through Empezar. The options file
// is cleared before every test, but the settings file is not: the tests that use it delete it
// themselves.
class tst_OpcionesAdmin : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The letter case differs from the program name passed in Empezar, and sin_fichero compares
    // the whole path, so this spelling matters.
    QString Opc() const { return m_dir.filePath(QStringLiteral("Admincoleccionestevo.opc")); }
    // Imitates a program start: the folder is set first, then the common state is built from a
    // command line holding just the program name. Calling it again acts as the next start.
    void Empezar() {
        Usar_Carpeta_Programa(m_dir.path(), QStringLiteral("AdminColeccionesTevo"));
        Inicializar_Comun({QStringLiteral("AdminColeccionesTevo")});
    }

   private Q_SLOTS:
    // Sends Qt's standard locations to test folders, so a run leaves the user's own settings
    // alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Qt Test calls this before each test and each data row. Both removals are needed:
    // fichero_ilegible leaves a folder under the file's name, which QFile::remove does not delete,
    // while the second call does nothing when there is no folder.
    void init() {
        QFile::remove(Opc());
        QDir(Opc()).removeRecursively();
    }

    // Reading with no file present fills the record with its defaults and also writes them to
    // disk, which is why the file can be opened right after the read. The checks that follow fix
    // the byte layout of that file.
    void sin_fichero() {
        Empezar();
        QCOMPARE(Fichero_Opciones_Admin(), Opc());
        QVERIFY(Primera_Conexion());
        Leer_Opciones_Admin();
        QFile f(Opc());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        QCOMPARE(b.size(), 285);
        QCOMPARE(Opciones_Admin().Usuario.Texto(), QStringLiteral("user1"));
        // The user name starts at offset 264 as a length byte, 5, followed by its letters. The hex
        // escape ends at the u because that is no hex digit; a name starting with a to f would be
        // swallowed into the escape. Bytes 270 to 279 are not compared.
        QCOMPARE(b.mid(264, 6), QByteArray("\x05user1", 6));
        QCOMPARE(b.left(264), QByteArray(264, '\0'));
        // The data version takes the last 5 bytes, 280 to 284: a length byte and room for four
        // characters, empty by default.
        QCOMPARE(b.mid(280), QByteArray(5, '\0'));
        // The next start finds it.
        Empezar();
        QVERIFY(!Primera_Conexion());
    }

    // A file of 100 bytes stops inside the backup folder field: 8 bytes of date, one length byte,
    // then 100 - 9 = 91 letters. Fields the file does not reach must keep their defaults.
    void fichero_corto() {
        QByteArray b(100, '\0');
        const double fecha = 40000.5;
        // Copies the double's bytes just as they lie in memory, which is how the record stores the
        // date.
        std::memcpy(b.data(), &fecha, 8);
        // The length byte claims 200 characters although only 91 follow, so the reader has to fill
        // the gap itself. The cast keeps the byte value where char is signed.
        b[8] = char(200);
        for (int i = 9; i < 100; ++i) b[i] = 'a';
        QFile f(Opc());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(b);
        f.close();
        Empezar();
        Leer_Opciones_Admin();
        QCOMPARE(double(Opciones_Admin().UltimoBackup), fecha);
        // 91 letters came from the file; the rest of the folder's 200 are zero bytes.
        QCOMPARE(Opciones_Admin().CarpetaBackup.Bytes().left(91), QByteArray(91, 'a'));
        QCOMPARE(Opciones_Admin().CarpetaBackup.Bytes().mid(91), QByteArray(200 - 91, '\0'));
        QCOMPARE(Opciones_Admin().Usuario.Texto(), QStringLiteral("user1"));
        QCOMPARE(Opciones_Admin().VersionDatos.Texto(), QString());
        // A longer file is read up to the record's size.
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 400 bytes are 115 more than the record's 285; the surplus must be ignored. Opening for
        // writing has already cut away the short file's contents.
        QByteArray largo(400, '\0');
        largo[280] = 4;
        // Four characters replace four, so the size stays 400 and the text ends exactly at the
        // record's last byte, 284.
        largo.replace(281, 4, "3.00");
        f.write(largo);
        f.close();
        Leer_Opciones_Admin();
        QCOMPARE(Opciones_Admin().VersionDatos.Texto(), QStringLiteral("3.00"));
        // A zero length byte that is in the file counts as an empty name; user1 returns only when
        // the file ends before that field.
        QCOMPARE(Opciones_Admin().Usuario.Texto(), QString());
    }

    void fichero_ilegible() {
        // A folder where the file should be: it cannot be read (nor replaced).
        QVERIFY(QDir().mkpath(Opc()));
        Empezar();
        // Created before the read so that it is in place when the notice appears.
        tGrabadorAvisos avisos;
        Leer_Opciones_Admin();
        QCOMPARE(avisos.Cuantos(QStringLiteral("Error reading the configuration file")), 1);
        QCOMPARE(Opciones_Admin().Usuario.Texto(), QStringLiteral("user1"));
        // A failed read still counts as loaded, with the defaults in memory. This flag matters
        // because saving is refused while it is off.
        QVERIFY(Opciones_Cargadas());
    }

    void carpeta_sin_escritura() {
        Empezar();
        Leer_Opciones_Admin();
        QTemporaryDir otra;
        // The subfolder is never created, so the options file cannot be opened for writing there.
        Usar_Carpeta_Programa(otra.filePath(QStringLiteral("no-such-folder")), QStringLiteral("AdminColeccionesTevo"));
        Inicializar_Comun({QStringLiteral("x")});
        // Forces the flag on, so that the refusal below comes from the folder and not from the
        // check for a loaded record.
        Fijar_Opciones_Cargadas(true);
        QString error;
        QVERIFY(!Grabar_Opciones_Admin(&error));
        QVERIFY(!error.isEmpty());
        // Nothing is written before the record was loaded.
        Fijar_Opciones_Cargadas(false);
        // Back to the writable folder: now only the cleared flag can explain the refusal.
        Usar_Carpeta_Programa(m_dir.path(), QStringLiteral("AdminColeccionesTevo"));
        Inicializar_Comun({QStringLiteral("x")});
        // The first read of this test created the file; it must go, or the last check could not
        // tell whether saving wrote one.
        QFile::remove(Opc());
        QVERIFY(!Grabar_Opciones_Admin());
        QVERIFY(!QFile::exists(Opc()));
    }

    // Only the first argument after the program name decides, in any letter case; the same word
    // one place later does not count.
    void modo_local_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("local");
        QTest::newRow("none") << QStringList{"p"} << false;
        QTest::newRow("local") << QStringList{"p", "local"} << true;
        QTest::newRow("LoCaL") << QStringList{"p", "LoCaL"} << true;
        QTest::newRow("other") << QStringList{"p", "remote"} << false;
        QTest::newRow("second") << QStringList{"p", "x", "local"} << false;
    }
    void modo_local() {
        QFETCH(QStringList, args);
        QFETCH(bool, local);
        Usar_Carpeta_Programa(m_dir.path(), QStringLiteral("AdminColeccionesTevo"));
        Inicializar_Comun(args);
        QCOMPARE(Modo_Local(), local);
    }

    void admin_info() {
        const QString ini = QStringLiteral("AdminColeccionesTevo");
        QFile::remove(m_dir.filePath(ini + QStringLiteral(".ini")));
        trParamSesionRemota p;
        // A value that is not the default, so the read must overwrite it even though the settings
        // file was just deleted.
        p.Direccion = QStringLiteral("x");
        // The blanks around the folder and before the name must be trimmed, or the path would not
        // match the one used for saving below.
        Leer_Conexion_Ini(QStringLiteral("  ") + m_dir.path() + QStringLiteral(" "), QStringLiteral(" ") + ini, p);
        QCOMPARE(p.Direccion, QStringLiteral("127.0.0.1"));
        QCOMPARE(int(p.Puerto), 5432);
        QCOMPARE(int(p.Intervalo_Ping), 60);
        QCOMPARE(int(p.Tiempo_Espera), 300);
        p.Host = QStringLiteral("servidor");
        p.Compresion = 6;
        p.Servicio = QStringLiteral("tevo");
        p.Ping = true;
        // Differs from the default of 300, so finding 20 in the session further down shows that it
        // travelled through the file.
        p.Tiempo_Espera = 20;
        Grabar_Conexion_Ini(m_dir.path(), ini, p);
        trParamSesionRemota q;
        Leer_Conexion_Ini(m_dir.path(), ini, q);
        QCOMPARE(q.Host, p.Host);
        QCOMPARE(int(q.Compresion), 6);
        QCOMPARE(q.Servicio, p.Servicio);
        QVERIFY(q.Ping);
        tSesion s(QStringLiteral("s"));
        // The flag picks which stored address the session gets: false takes Direccion, true takes
        // Host. The second call reuses the same session, so it must replace the address set by the
        // first.
        Aplicar_Conexion_Sesion(s, false, q);
        QCOMPARE(s.RemoteAddress, QStringLiteral("127.0.0.1"));
        QCOMPARE(s.RemoteTimeout, 20);
        QVERIFY(s.RemoteKeepalive);
        Aplicar_Conexion_Sesion(s, true, q);
        QCOMPARE(s.RemoteAddress, QStringLiteral("servidor"));
        QCOMPARE(s.RemoteService, QStringLiteral("tevo"));
        QCOMPARE(s.RemoteCompression, 6);
    }

    // The settings file holds the section and keys by their names, blanks and all, as the
    // administrator reads and edits them; a file written in the earlier escaped form is still
    // read, is rewritten in the designed form, and other sections and comments stay.
    void admin_info_fichero_data() {
        QTest::addColumn<QByteArray>("previo");
        QTest::addColumn<int>("puerto");
        QTest::addColumn<QString>("host");
        // A null byte array means that no file is written at all, and the defaults are expected.
        QTest::newRow("none") << QByteArray() << 5432 << QString();
        QTest::newRow("designed form")
            << QByteArray("; kept\n[Ventana]\nLeft=10\n\n[Admin Info]\nRemote Host=srv\nRemote Port=6001\n"
                          "Remote Pinging=1\n[Otra]\nClave=x\n")
            << 6001 << QStringLiteral("srv");
        // As the Qt settings class wrote it (section and keys escaped, Booleans as words).
        QTest::newRow("earlier escaped form")
            << QByteArray("[Admin%20Info]\nRemote%20Host=viejo\nRemote%20Port=6002\nRemote%20Pinging=true\n"
                          "[Otra]\nClave=x\n")
            << 6002 << QStringLiteral("viejo");
        QTest::newRow("names in other letter case")
            << QByteArray("[admin info]\nremote host=bajo\nREMOTE PORT=6003\n") << 6003 << QStringLiteral("bajo");
    }
    void admin_info_fichero() {
        QFETCH(QByteArray, previo);
        QFETCH(int, puerto);
        QFETCH(QString, host);
        const QString ini = QStringLiteral("AdminColeccionesTevo");
        const QString ruta = m_dir.filePath(ini + QStringLiteral(".ini"));
        QFile::remove(ruta);
        if (!previo.isNull()) {
            // The inner block destroys the file object, which flushes and closes it before the
            // settings are read.
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(previo);
        }
        trParamSesionRemota p;
        Leer_Conexion_Ini(m_dir.path(), ini, p);
        QCOMPARE(int(p.Puerto), puerto);
        QCOMPARE(p.Host, host);
        // The expected value is worked out from the row: true for the two rows with a pinging key,
        // whether written as 1 or true, and false where the key or the file is missing.
        QCOMPARE(p.Ping, !host.isEmpty() && previo.contains("inging"));
        p.Direccion = QStringLiteral("10.0.0.7");
        p.Compresion = 6;
        p.Traza = true;
        Grabar_Conexion_Ini(m_dir.path(), ini, p);
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        // The file was opened without text translation, so a carriage return would stay at the end
        // of a line and fail the exact matches below.
        const QStringList lineas = texto.split(QLatin1Char('\n'));
        QVERIFY2(!texto.contains(QLatin1Char('%')), qPrintable(texto));
        // Counting without regard to case catches an old [admin info] left beside a new section;
        // the next check then demands the exact spelling, so that row's header must have been
        // rewritten.
        QCOMPARE(texto.count(QStringLiteral("[Admin Info]"), Qt::CaseInsensitive), 1);
        QVERIFY2(lineas.contains(QStringLiteral("[Admin Info]")), qPrintable(texto));
        // Keys with an empty value are written too, Booleans become 1, and defaults such as 60 and
        // 300 appear although no earlier file named them. The first item is wrapped in QString so
        // that the whole list has one type.
        for (const QString& l : {QString(QStringLiteral("Remote Host=") + host), QStringLiteral("Remote Address=10.0.0.7"),
                                 QStringLiteral("Remote Port=%1").arg(puerto), QStringLiteral("Remote Service="),
                                 QStringLiteral("Remote Compression=6"), QStringLiteral("Remote Tracing=1"),
                                 QStringLiteral("Remote Ping Interval=60"), QStringLiteral("Remote Timeout=300")})
            QVERIFY2(lineas.contains(l), qPrintable(l + QStringLiteral(" in\n") + texto));
        // The other sections and the comment as they were.
        for (const QString& l : {QStringLiteral("; kept"), QStringLiteral("[Ventana]"), QStringLiteral("Left=10"),
                                 QStringLiteral("[Otra]"), QStringLiteral("Clave=x")})
            QCOMPARE(lineas.contains(l), previo.contains(l.toUtf8()));
        // A fresh record, so the values compared come from the file and not from p.
        trParamSesionRemota q;
        Leer_Conexion_Ini(m_dir.path(), ini, q);
        QCOMPARE(q.Direccion, p.Direccion);
        QCOMPARE(int(q.Puerto), puerto);
        QCOMPARE(int(q.Compresion), 6);
        QVERIFY(q.Traza);
        QCOMPARE(q.Ping, p.Ping);
    }

    void ip_valida_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("valida");
        QTest::newRow("plain") << "192.168.1.10" << true;
        // Blanks before the digits of a part pass, as in a padded input mask; a blank after the
        // last digit or a part made only of blanks is refused by the rows below.
        QTest::newRow("padded") << "192.168.  1. 10" << true;
        QTest::newRow("three digits") << "192.168.001.010" << true;
        QTest::newRow("256") << "256.1.1.1" << false;
        QTest::newRow("three parts") << "1.2.3" << false;
        QTest::newRow("five parts") << "1.2.3.4.5" << false;
        QTest::newRow("empty part") << "1..2.3" << false;
        QTest::newRow("wildcard") << "10.0.0.*" << false;
        QTest::newRow("trailing blank") << "10.0.0.1 " << false;
        QTest::newRow("empty mask") << "   .   .   .   " << false;
    }
    void ip_valida() {
        QFETCH(QString, ip);
        QFETCH(bool, valida);
        QCOMPARE(IP_Valida(ip), valida);
    }

    // The result is the sign of a against b: 1 when a is higher, 0 when equal, -1 when lower.
    void versiones_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("r");
        QTest::newRow("older data") << "3.00" << "2.90" << 1;
        QTest::newRow("equal") << "3.00" << "3.0" << 0;
        // Compared as text, 9.00 would come out higher because the character 9 sorts after 1.
        QTest::newRow("as numbers, not text") << "9.00" << "10.00" << -1;
        QTest::newRow("empty is lower") << "3.00" << "" << 1;
        QTest::newRow("newer data") << "3.00" << "3.10" << -1;
    }
    void versiones() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, r);
        QCOMPARE(Comparar_Versiones(a, b), r);
    }

    // The first folder does not exist, so the second is taken, with its leading blank dropped and
    // a closing slash added.
    void carpeta_valida() {
        const QString r = Carpeta_Valida(QStringLiteral(" /no/such "), QStringLiteral(" ") + m_dir.path());
        QCOMPARE(r, m_dir.path() + QLatin1Char('/'));
    }
};

QTEST_MAIN(tst_OpcionesAdmin)
#include "tst_OpcionesAdmin.moc"
