// The configuration record and its options file: layout, defaults, migration and bad files.
#include "base/ClaveApiPeliculas.h"
#include "base/ClavesPrograma.h"
#include "base/Seguridad.h"
#include "base/CarpetaPrograma.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/ClavesPrueba.h"
#include "base/CarpetaDatos.h"
#include "base/Configuracion.h"
#include "base/ConfigDocRtf.h"
#include "base/Version.h"

#include <QApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>

namespace {
// Exercises the global configuration record Opciones and its 15999-byte options file, each test
// working in a program folder of its own. Tests run in two directions: some set fields, call
// Guardar_Configuracion and inspect the bytes at fixed offsets; others write chosen bytes as the
// file, call Leer_Configuracion and inspect the record. Leer, Escribir, Entero, Doble and Corta
// form the raw side of that comparison, so the layout is checked without going through the code
// under test. The record, Version_Anterior and the flag Configuracion_Cargada are shared global
// state: Guardar_Configuracion writes nothing until that flag is set, and Inicializar_Comun stands
// for a new program start between two reads.
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Truncating makes the file exactly as long as datos, which the short and empty file tests depend
// on. A failed check here returns from this helper only; the calling test goes on and fails later
// at its own comparisons.
void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(datos), datos.size());
}
// Fields lie at unaligned offsets such as 711, hence the memcpy instead of a cast pointer. Nothing
// checks the range: off + 4 must not exceed the size of d.
int32_t Entero(const QByteArray& d, int off) {
    int32_t v;
    std::memcpy(&v, d.constData() + off, 4);  // the test machine is little-endian like the format
    return v;
}
double Doble(const QByteArray& d, int off) {
    double v;
    std::memcpy(&v, d.constData() + off, 8);
    return v;
}
// Decodes a length byte followed by that many ANSI characters: 04 31 2E 35 30 gives "1.50". The
// uchar conversion keeps lengths above 127 from turning negative, and mid() stops at the end of
// the array if the length claims too much.
QString Corta(const QByteArray& d, int off) { return Ansi_A_Texto(d.mid(off + 1, uchar(d.at(off)))); }

// Answers every message box that opens while it lives and keeps what each one said.
struct tObservadorAvisos {
    // One entry per box closed, in the order they appeared: the window title, then the label
    // texts, joined with '|'.
    QStringList textos;
    QTimer timer;
    tObservadorAvisos() {
        // A modal box blocks the test inside its own event loop, which still delivers timer ticks,
        // so polling every 20 ms can answer a box that the test itself could not reach.
        timer.setInterval(20);
        // The lambda keeps this, so the observer must stay where it was built and not be copied or
        // moved. The timer is a member and ends the polling when the observer goes out of scope.
        QObject::connect(&timer, &QTimer::timeout, [this]() {
            QWidget* caja = QApplication::activeModalWidget();
            if (!caja) return;
            QStringList partes{caja->windowTitle()};
            // Labels without text, such as one holding just an icon, are left out, so a plain
            // message reads as "title|message" and can be compared whole.
            for (QLabel* l : caja->findChildren<QLabel*>())
                if (!l->text().isEmpty()) partes << l->text();
            textos << partes.join(QLatin1Char('|'));
            // Closing the box ends its event loop and lets the blocked call return to the code
            // under test.
            caja->close();
        });
        timer.start();
    }
};
}  // namespace

// Qt Test runs init() before each test function and before each row of a data-driven one, so no
// test sees files left by another. The global record is not part of the folder and has to be reset
// by the tests that care.
class tst_Configuracion : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> carpeta;

    QString Ruta(const QString& nombre) const { return carpeta->filePath(nombre); }

   private Q_SLOTS:
    // Sends the standard locations to Qt's test directories, away from the settings of the user
    // who runs the tests.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        // The new folder exists before the assignment destroys the previous one. Fichero_Opciones
        // then points into it, as nombre_del_fichero checks.
        carpeta = Nueva_Carpeta_Programa_Prueba();
        QVERIFY(carpeta->isValid());
    }

    void nombre_del_fichero() {
        QCOMPARE(QFileInfo(Fichero_Opciones).fileName(), QStringLiteral("Coleccionestevo.opc"));
        QCOMPARE(QFileInfo(Fichero_Opciones).absolutePath(), QFileInfo(carpeta->path()).absoluteFilePath());
        QCOMPARE(Nombre_Paquete_Datos, Titulo_Programa() + QStringLiteral(".pak"));
    }

    // Follows two starts. The first creates the file with version "0.00" and counter 0, while the
    // record in memory already holds the running version and counter 1. Saving brings the file up
    // to date, and the second start reads counter 1 and raises it to 2.
    void primera_ejecucion() {
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        const QByteArray d = Leer(Fichero_Opciones);
        QCOMPARE(d.size(), 15999);
        QCOMPARE(Corta(d, 0), QStringLiteral("0.00"));  // the file keeps the defaults until shut-down
        QCOMPARE(Entero(d, 10), 0);
        QVERIFY(actualizado);
        QCOMPARE(Version_Anterior, QStringLiteral("0.00"));
        QCOMPARE(int(Opciones.iNumEjecuciones), 1);
        // The version field takes bytes 0 to 4, one for the length and four for characters, so a
        // longer version text is compared by its first four.
        QCOMPARE(Opciones.sVersion.Texto(), Texto_Version().left(4));
        Guardar_Configuracion();
        QCOMPARE(Corta(Leer(Fichero_Opciones), 0), Texto_Version().left(4));

        // The next start is neither a first run nor an upgrade.
        Inicializar_Comun();
        Leer_Configuracion(actualizado);
        QVERIFY(!actualizado);
        QVERIFY(Version_Anterior.isEmpty());
        QCOMPARE(int(Opciones.iNumEjecuciones), 2);
    }

    // Without a load the record holds nothing worth keeping, and saving it would replace the
    // user's options. The save must therefore leave no file at all.
    void guardar_antes_de_leer_no_escribe() {
        Guardar_Configuracion();
        QVERIFY(!QFile::exists(Fichero_Opciones));
    }

    void valores_por_defecto() {
        Configuracion_Por_Defecto();
        // The record is written to disk as it lies in memory, so offsets into this copy are also
        // file offsets.
        QByteArray d(reinterpret_cast<const char*>(&Opciones), sizeof(Opciones));
        const int w = QGuiApplication::screens().first()->geometry().width();
        // Some defaults follow the width of the first screen. At 800 pixels s is 8, the flag at
        // 700 is 0 (not above 800), the one at 716 is 1 (above 640) and the font at 4026 is size 9
        // without bold; at 1920 s is 9 and both flags are 1.
        const int s = w >= 1024 ? 9 : 8;
        struct Byte { int off; int valor; };
        const Byte bytes[] = {{5, 0}, {6, 0}, {34, 0}, {694, 0}, {695, 1}, {696, 1}, {697, 1}, {698, 1}, {699, 1},
                              {700, w > 800}, {701, 1}, {702, 0}, {703, 0}, {704, 1}, {705, 1}, {706, 1}, {707, 1},
                              {708, 0}, {709, 1}, {710, 1}, {715, 1}, {716, w > 640}, {973, 1}, {4514, 0},
                              {4771, 1}, {5032, 0}, {5033, 1}, {5034, 1}, {5035, 0}, {5036, 1}, {5037, 0},
                              {5654, 0}, {7385, 1}, {11039, 0}, {14313, 1}, {15401, 1}, {15402, 1}, {15403, 0}};
        // The failure message is the offset, since a bare mismatch inside the loop would not tell
        // which field is wrong.
        for (const Byte& b : bytes) QVERIFY2(uchar(d.at(b.off)) == b.valor, qPrintable(QString::number(b.off)));
        struct Int { int off; int valor; };
        // Conexion begins at 1346 and its port lies 272 bytes in, at 1618, the same place
        // campos_en_su_sitio checks with another value.
        const Int enteros[] = {{10, 0}, {711, 10}, {1346 + 272, 12011}, {3042, 0x800000}, {3046, 0xFFFFFF},
                               {3050, 0xF7F0F4}, {3054, 0xE1FFFF}, {3058, 0xFFFFE0}, {5028, 0}, {5663, 0},
                               {5721, 5}, {7386, 1200}, {7390, 0}, {11031, 1}, {11035, 0}, {11114, 7},
                               {12140, -1}, {12144, -1}, {13691, -1}, {13695, 0}};
        for (const Int& i : enteros) QVERIFY2(Entero(d, i.off) == i.valor, qPrintable(QString::number(i.off)));
        QCOMPARE(Doble(d, 163), 0.0);
        QCOMPARE(Doble(d, 171), 0.0);
        QCOMPARE(Corta(d, 0), QStringLiteral("0.00"));
        // The length is 50 even with no password stored, so it says nothing about whether there is
        // one; the flag at 34 does.
        QCOMPARE(uchar(d.at(35)), uchar(50));  // the password field is full of noise
        // Kept relative to the program folder, which a copy of the folder carries along.
        QCOMPARE(Corta(d, 717), QStringLiteral("Datos"));
        QCOMPARE(Directorio_Datos(), QDir::toNativeSeparators(carpeta->path() + QStringLiteral("/Datos")));
        QCOMPARE(Corta(d, 13950), QStringLiteral("/~cddb/cddb.cgi"));
        // The look-up's public server over HTTPS: the e-mail address each request names is not
        // sent in clear.
        QCOMPARE(Corta(d, 14051), QStringLiteral("443"));
        QVERIFY(!Corta(d, 13699).isEmpty());
        QVERIFY(!Corta(d, 4258).isEmpty());
        // Fonts: name, size at +52, style at +56, colour at +60, character set at +64.
        struct Fuente { int off; int tamanio; int estilo; int color; };
        // The starts 3562, 3678, 3794, 3910, 4026 and 4142 are 116 bytes apart, the room one font
        // takes. A change in that size would shift every field after the first font.
        const Fuente fuentes[] = {{3562, s, 0, 0}, {3678, s, 0, 0}, {3794, s, 0, 0}, {3910, s, 1, 0},
                                  {5538, s + 1, 1, 0}, {4026, s + 1, w > 800 ? 1 : 0, 0x800000},
                                  {974, s, 0, 0}, {4142, s + 1, 0, 0}};
        for (const Fuente& f : fuentes) {
            QCOMPARE(Corta(d, f.off), QStringLiteral("Arial"));
            QCOMPARE(Entero(d, f.off + 52), f.tamanio);
            QCOMPARE(int(uchar(d.at(f.off + 56))), f.estilo);
            QCOMPARE(Entero(d, f.off + 60), f.color);
            QCOMPARE(int(uchar(d.at(f.off + 64))), 1);
        }
        // The document editor's block.
        tBloque<1378> esperado;
        Valores_Defecto_Config_DocRtf(esperado);
        // The expected block comes from the same function that supplies the defaults, so this
        // proves its position, bytes 5725 to 7102. The fixed values checked next pin down its
        // contents.
        QCOMPARE(d.mid(5725, 1378), QByteArray(reinterpret_cast<const char*>(esperado.b), 1378));
        // Ten entries of 9 bytes each, with the first byte of each one set: offsets 5725, 5734 and
        // so on up to 5806.
        for (int i = 0; i < 10; ++i) QCOMPARE(uchar(d.at(5725 + 9 * i)), uchar(1));
        QCOMPARE(Entero(d, 5725 + 292), 3);
        QCOMPARE(Entero(d, 5725 + 302), 300000);
        // Reserved ranges stay zero.
        for (auto [desde, hasta] : {std::pair{14, 33}, {86, 162}, {179, 693}, {1090, 1345}, {5038, 5537},
                                    {7450, 7914}, {15407, 15998}})
            for (int i = desde; i <= hasta; ++i) QVERIFY2(d.at(i) == 0, qPrintable(QString::number(i)));
    }

    void campos_en_su_sitio() {
        Configuracion_Por_Defecto();
        // Set by hand because nothing was loaded here; otherwise Guardar_Configuracion would write
        // no file.
        Configuracion_Cargada = true;
        Opciones.fEncriptarDatos = 1;
        // Four different bytes make the order visible: the file must hold 04 03 02 01, lowest
        // first. The 16-bit fields below use the same trick.
        Opciones.iNumEjecuciones = 0x01020304;
        Opciones.dUltimoBackup = 45000.5;
        Opciones.iDiasBackup = 33;
        Opciones.sDirectorioDatos = QStringLiteral("/datos/Año");
        Opciones.Conexion.Host = QStringLiteral("servidor");
        Opciones.Conexion.Puerto = 12345;
        Opciones.Conexion.TipoConexion.b[0] = 6;
        Opciones.iVentanaAncho = 1000;
        Opciones.VentanaLibros.sFiltroTitulo = QStringLiteral("€ euros");
        Opciones.VentanaCanciones.iEstado = -7;
        Opciones.wPaisContactos = 0xABCD;
        Opciones.wAgendaPanel = 0x1234;
        Opciones.sDirHojaCalculo = QStringLiteral("hoja");
        Guardar_Configuracion();
        const QByteArray d = Leer(Fichero_Opciones);
        QCOMPARE(d.size(), 15999);
        QCOMPARE(uchar(d.at(5)), uchar(1));
        QCOMPARE(d.mid(10, 4), QByteArray("\x04\x03\x02\x01", 4));
        QCOMPARE(Doble(d, 163), 45000.5);
        QCOMPARE(Entero(d, 711), 33);
        // The length counts ANSI bytes, not UTF-8 ones: "/datos/Año" is 10 bytes because ñ is the
        // single byte F1, where UTF-8 would need 11.
        QCOMPARE(d.mid(717, 11), QByteArray("\x0A/datos/A\xF1o", 11));
        QCOMPARE(Corta(d, 1346), QStringLiteral("servidor"));
        QCOMPARE(Entero(d, 1618), 12345);
        QCOMPARE(uchar(d.at(1654)), uchar(6));
        QCOMPARE(Entero(d, 5663), 1000);
        QCOMPARE(d.mid(7419, 8), QByteArray("\x07\x80 euros", 8));
        QCOMPARE(Entero(d, 12683), -7);
        QCOMPARE(d.mid(11112, 2), QByteArray("\xCD\xAB", 2));
        QCOMPARE(d.mid(15405, 2), QByteArray("\x34\x12", 2));
        QCOMPARE(Corta(d, 15145), QStringLiteral("hoja"));
    }

    void texto_ansi_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("ansi");
        QTest::addColumn<bool>("sin_perdida");
        QTest::newRow("enye") << QStringLiteral("Año") << QByteArray("A\xF1o") << true;
        QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\x80") << true;
        // The literal is split after \x93 because the letter a is a hexadecimal digit and would be
        // taken into the escape.
        QTest::newRow("quotes and dashes") << QStringLiteral("“a” – b") << QByteArray("\x93" "a\x94 \x96 b") << true;
        QTest::newRow("outside the code page") << QStringLiteral("日本") << QByteArray("??") << false;
    }
    void texto_ansi() {
        QFETCH(QString, texto);
        QFETCH(QByteArray, ansi);
        QFETCH(bool, sin_perdida);
        tCadenaCorta<10> c{};
        // Asignar returns false when the stored text differs from the one given, either because a
        // character has no place in the code page and became '?', or because the text was cut to
        // the capacity.
        QCOMPARE(c.Asignar(texto), sin_perdida);
        QCOMPARE(c.Bytes(), ansi);
        if (sin_perdida) QCOMPARE(c.Texto(), texto);
    }

    void texto_largo_se_corta() {
        tCadenaCorta<4> c{};
        QVERIFY(!c.Asignar(QStringLiteral("123456")));
        QCOMPARE(c.Texto(), QStringLiteral("1234"));
        c.Longitud = 200;  // a damaged length byte never reads past the field
        // Texto() limits the length byte to the capacity, so 200 gives 4 characters here.
        QCOMPARE(c.Texto().size(), 4);
    }

    void fichero_antiguo_mas_corto() {
        QByteArray viejo(1000, '\0');
        // Neighbouring bytes differ by 7, so data shifted by even one byte during the migration
        // would show in the comparison below.
        for (int i = 0; i < viejo.size(); ++i) viejo[i] = char(i * 7 + 1);
        viejo[0] = 4;
        std::memcpy(viejo.data() + 1, "1.50", 4);
        // An older program wrote its flags as 0 or 1 and no password: the protected block says so.
        for (int i : {5, 6, 7, 8, 9, 34}) viejo[i] = 0;
        viejo[35] = 50;
        Escribir(Fichero_Opciones, viejo);
        // A file of the user's beside the options, which rewriting the options file must leave
        // alone.
        QFile otro(Ruta(QStringLiteral("Mis datos.txt")));
        QVERIFY(otro.open(QIODevice::WriteOnly));
        otro.write("sin tocar");
        otro.close();

        tObservadorAvisos avisos;
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        QVERIFY(avisos.textos.isEmpty());
        const QByteArray d = Leer(Fichero_Opciones);
        QCOMPARE(d.size(), 15999);
        // The comparison starts at 11 because the counter occupies bytes 10 to 13 and its lowest
        // byte is 71 (10 * 7 + 1): adding one run changes byte 10 without a carry into the next.
        QCOMPARE(d.mid(11, 989), viejo.mid(11, 989));            // its bytes kept (the run counter aside)
        // Byte 1619 is the second byte of the port. 12011 is 46 * 256 + 235, so it must be 46,
        // which shows that the 1000-byte file was completed with defaults and not with zeros.
        QCOMPARE(uchar(d.at(1346 + 272 + 1)), uchar(12011 >> 8)); // defaults after them
        QCOMPARE(Entero(d, 5721), 5);
        QVERIFY(actualizado);
        QCOMPARE(Version_Anterior, QStringLiteral("1.50"));
        // Below 1.70 the year filters of three windows become "no filter".
        QCOMPARE(int(Opciones.VentanaLibros.iAnio), -1);
        QCOMPARE(int(Opciones.VentanaRevistas.iAnio), -1);
        QCOMPARE(int(Opciones.VentanaProgramas.iAnio), -1);
        QCOMPARE(Leer(Ruta(QStringLiteral("Mis datos.txt"))), QByteArray("sin tocar"));
    }

    // The movie database's key: a record read from a file written before the key field starts
    // with the keys file's key, as a new record does; a key the user emptied or typed stays.
    void clave_peliculas_data() {
        QTest::addColumn<QString>("registro");  // old (before the field), short (older still), emptied, own
        QTest::addColumn<QString>("clave");
        QTest::newRow("record before the field") << "old" << "feedfacefeedfacefeedfacefeedface";
        QTest::newRow("short record before the field") << "short" << "feedfacefeedfacefeedfacefeedface";
        QTest::newRow("key emptied by the user") << "emptied" << "";
        QTest::newRow("the user's own key") << "own" << "0123456789abcdef";
    }
    void clave_peliculas() {
        QFETCH(QString, registro);
        QFETCH(QString, clave);
        {
            // Appending keeps the keys already in the file. The enclosing block closes the file,
            // so the new line is on disk before the defaults read it.
            QFile f(Fichero_Claves());
            QVERIFY(f.open(QIODevice::Append));
            f.write("ClaveApiPeliculas=feedfacefeedfacefeedfacefeedface\n");
        }
        Configuracion_Por_Defecto();
        QCOMPARE(Clave_Api_Peliculas(Opciones), QStringLiteral("feedfacefeedfacefeedfacefeedface"));
        if (registro == QLatin1String("own")) Asignar_Clave_Api_Peliculas(Opciones, QStringLiteral("0123456789abcdef"));
        // An emptied key has to leave something other than zeros in its block, because a block of
        // zeros is taken for a record older than the field and would receive the key of the keys
        // file again.
        if (registro == QLatin1String("emptied")) Asignar_Clave_Api_Peliculas(Opciones, QString());
        QByteArray bytes(reinterpret_cast<const char*>(&Opciones), TAMANIO_OPCIONES);
        // An older program left the movie look-up's whole reserved block as zeros.
        if (registro == QLatin1String("old") || registro == QLatin1String("short"))
            bytes.replace(11640, 500, QByteArray(500, '\0'));
        // The block starts at 11640, so a file cut at 11000 does not contain it and the key can
        // come from the defaults alone.
        if (registro == QLatin1String("short")) bytes.truncate(11000);
        Escribir(Fichero_Opciones, bytes);
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        QCOMPARE(Clave_Api_Peliculas(Opciones), clave);
        // Stored and read again, it stays.
        Guardar_Configuracion();
        Inicializar_Comun();
        Leer_Configuracion(actualizado);
        QCOMPARE(Clave_Api_Peliculas(Opciones), clave);
    }

    // The CD look-up: a record an older program wrote with its defaults (the public server over
    // plain HTTP, port 80) asks that server over HTTPS once read; a server or port the user
    // chose stays as it was.
    void cddb_por_https_data() {
        QTest::addColumn<QString>("servidor");  // host|path|port as stored
        QTest::addColumn<QString>("leido");
        QTest::newRow("older defaults") << "gnudb.gnudb.org|/~cddb/cddb.cgi|80" << "gnudb.gnudb.org|/~cddb/cddb.cgi|443";
        // The host is compared without regard to case, and its stored spelling is kept; just the
        // port changes.
        QTest::newRow("older defaults, other case") << "GnuDB.gnudb.org|/~cddb/cddb.cgi|80"
                                                    << "GnuDB.gnudb.org|/~cddb/cddb.cgi|443";
        QTest::newRow("the user's own server") << "cddb.example|/~cddb/cddb.cgi|80" << "cddb.example|/~cddb/cddb.cgi|80";
        QTest::newRow("the user's own port") << "gnudb.gnudb.org|/~cddb/cddb.cgi|8880"
                                             << "gnudb.gnudb.org|/~cddb/cddb.cgi|8880";
        // Host, path and port must all match the older defaults before the port moves to 443. One
        // value of the user's own is enough to leave the three untouched.
        QTest::newRow("the user's own path") << "gnudb.gnudb.org|/cgi/cddb|80" << "gnudb.gnudb.org|/cgi/cddb|80";
        QTest::newRow("already over HTTPS") << "https://gnudb.gnudb.org|/~cddb/cddb.cgi|443"
                                            << "https://gnudb.gnudb.org|/~cddb/cddb.cgi|443";
    }
    void cddb_por_https() {
        QFETCH(QString, servidor);
        QFETCH(QString, leido);
        const QStringList s = servidor.split(QLatin1Char('|'));
        Configuracion_Por_Defecto();
        Opciones.sServidorCddb = s[0];
        Opciones.sRutaCddb = s[1];
        Opciones.sPuertoCddb = s[2];
        // The bytes are written directly, so the load meets the older values exactly as an earlier
        // program would have left them.
        Escribir(Fichero_Opciones, QByteArray(reinterpret_cast<const char*>(&Opciones), TAMANIO_OPCIONES));
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        QCOMPARE(QStringList({Opciones.sServidorCddb.Texto(), Opciones.sRutaCddb.Texto(), Opciones.sPuertoCddb.Texto()})
                     .join(QLatin1Char('|')),
                 leido);
    }

    void fichero_ilegible() {
        // A folder where the options file should be cannot be read (even by root).
        QVERIFY(QDir().mkpath(Fichero_Opciones));
        tObservadorAvisos avisos;
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        QVERIFY(!avisos.textos.isEmpty());
        QCOMPARE(avisos.textos.first(),
                 Titulo_Programa() + QStringLiteral("|The program configuration has been initialized due to a read error."));
        QCOMPARE(int(Opciones.iDiasBackup), 10);
        QCOMPARE(int(Opciones.iNumEjecuciones), 1);
        // The flag is set even when the read failed: the program goes on with the defaults and can
        // save them later.
        QVERIFY(Configuracion_Cargada);
    }

    // A damaged file is read over the defaults only when the result is plausible: otherwise the
    // defaults and the read-error message, and never a password or encryption nobody set.
    void ficheros_danados_data() {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("plausible");
        // A fixed seed gives the same garbage in every run, so a failing row can be repeated.
        QRandomGenerator rnd(20261213);
        QByteArray basura(15999, '\0');
        for (char& c : basura) c = char(rnd.bounded(256));
        QByteArray largo(20000, '\0');
        for (char& c : largo) c = char(rnd.bounded(256));
        QByteArray diez(10, '\0');
        for (char& c : diez) c = char(rnd.bounded(256));
        diez[0] = 4;  // even with a believable version length the flags give it away
        // Qt Test calls a data function before init(), so the folder made there for the rows does
        // not exist yet and this function needs one of its own.
        const auto claves = Nueva_Carpeta_Programa_Prueba();  // the password noise needs the keys
        Configuracion_Por_Defecto();
        Opciones.sVersion = QStringLiteral("3.10");
        const QByteArray bueno(reinterpret_cast<const char*>(&Opciones), sizeof(Opciones));
        // Replaces as many bytes as it inserts, so each variant keeps the full record size and
        // differs from the sound one in the chosen field alone.
        const auto cambiado = [&bueno](int Desde, const QByteArray& Bytes) {
            QByteArray r = bueno;
            r.replace(Desde, Bytes.size(), Bytes);
            return r;
        };
        // An empty file counts as plausible: it overwrites none of the defaults, so they stand
        // without a message.
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("sound record") << bueno << true;
        QTest::newRow("sound older layout") << bueno.left(700) << true;
        // The single byte is the length of the version text, and 255 cannot fit a field of four
        // characters.
        QTest::newRow("one byte") << QByteArray(1, '\xFF') << false;
        QTest::newRow("ten random bytes") << diez << false;
        QTest::newRow("one byte short") << basura.left(15998) << false;
        QTest::newRow("garbage of the right size") << basura << false;
        QTest::newRow("longer than the record") << largo << false;
        QTest::newRow("version not a number") << cambiado(0, QByteArray("\x04" "3x10", 5)) << false;
        QTest::newRow("encryption flag 2") << cambiado(5, QByteArray("\x02")) << false;
        // The flag at 5 is valid in itself but needs a password, and the flag at 34 says there is
        // none. The next row does the same with the start-up flag at 6.
        QTest::newRow("encryption without a password") << cambiado(5, QByteArray("\x01")) << false;
        QTest::newRow("start-up password without a password") << cambiado(6, QByteArray("\x01")) << false;
        QByteArray con_password = cambiado(34, QByteArray("\x01\x32", 2));
        // Byte 35 is the field's length, so 35 + 7 is its seventh character. The text starts 7
        // places beyond the value found there: 5 + 7 = 12.
        con_password[35 + 7] = 5;  // the stored form starts at character 12 ...
        con_password[35 + 8] = 9;  // ... and is 9 characters long
        QTest::newRow("stored password of 9") << con_password << true;
        // The row above keeps its own bytes, since QByteArray detaches on writing. Now the length
        // alone is wrong: 40 exceeds the limit of 15.
        con_password[35 + 8] = 40;
        QTest::newRow("stored password longer than 15") << con_password << false;
        // A verifier in its place makes the earlier versions' field free to hold anything.
        QByteArray con_verificador = cambiado(34, QByteArray("\x01\x32", 2));
        con_verificador.replace(86, 4, QByteArray("PBK2"));
        QTest::newRow("stored verifier") << con_verificador << true;
        QTest::newRow("header text past its field") << cambiado(2427, QByteArray("\xC8")) << false;
    }
    void ficheros_danados() {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, plausible);
        // The record is global and still holds what the data function or the previous row left, so
        // it is reset before the file is written and read.
        Inicializar_Comun();
        Escribir(Fichero_Opciones, contenido);
        Escribir(Ruta(QStringLiteral("Datos.db")), QByteArray("data of the user"));
        tObservadorAvisos avisos;
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        QVERIFY(Configuracion_Cargada);
        if (plausible) {
            QVERIFY(avisos.textos.isEmpty());
        } else {
            // Comparing the whole list also proves that a damaged file produces one message and
            // not several.
            QCOMPARE(avisos.textos,
                     QStringList{Titulo_Programa() +
                                 QStringLiteral("|The program configuration has been initialized due to a read error.")});
            QCOMPARE(int(Opciones.iNumEjecuciones), 1);
        }
        QCOMPARE(int(Opciones.fEncriptarDatos), 0);
        QCOMPARE(int(Opciones.fPasswordInicio), 0);
        // The row's name decides the expectation: the earlier form of the password is found in
        // that one row and is empty in all others. QByteArray makes this a comparison of text and
        // not of pointers.
        QCOMPARE(Password_Guardado_Anterior().isEmpty(), QTest::currentDataTag() != QByteArray("stored password of 9"));
        QCOMPARE(Verificador_Password_Guardado().isEmpty(), QTest::currentDataTag() != QByteArray("stored verifier"));
        // Every text field reads without running past its capacity.
        QVERIFY(Opciones.sDirectorioDatos.Texto().size() <= 255);
        QVERIFY(Opciones.VentanaLibros.sFiltroTitulo.Texto().size() <= 30);
        // Saving after a rejected file must also give a complete record, replacing the damaged
        // contents.
        Guardar_Configuracion();
        const QByteArray d = Leer(Fichero_Opciones);
        QCOMPARE(d.size(), 15999);
        // A plausible file's bytes were taken (up to the fields an old version resets).
        const int n = plausible ? int(qMin<qsizetype>(contenido.size(), 7400)) : 0;
        // A full record is compared from 700 to 7399. With the 700-byte row, the empty file or an
        // implausible one, the count is 0 and two empty arrays are compared.
        QCOMPARE(d.mid(700, qMax(0, n - 700)), contenido.mid(700, qMax(0, n - 700)));
        QCOMPARE(Leer(Ruta(QStringLiteral("Datos.db"))), QByteArray("data of the user"));
    }

    // A sound file with a password keeps it and its flags.
    void fichero_con_password_se_lee() {
        Configuracion_Por_Defecto();
        Guardar_Password(QStringLiteral("abc"));
        Opciones.fPasswordInicio = 1;
        Opciones.fEncriptarDatos = 1;
        const QByteArray guardado = Verificador_Password_Guardado();
        Escribir(Fichero_Opciones, QByteArray(reinterpret_cast<const char*>(&Opciones), sizeof(Opciones)));
        // Clears the record in memory, so the verifier and flags checked below can have come from
        // the file alone.
        Inicializar_Comun();
        tObservadorAvisos avisos;
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        QVERIFY(avisos.textos.isEmpty());
        QCOMPARE(Verificador_Password_Guardado(), guardado);
        QCOMPARE(int(Opciones.fPasswordInicio), 1);
        QCOMPARE(int(Opciones.fEncriptarDatos), 1);
    }

    void valores_de_opciones_conservan_bloque_protegido() {
        Configuracion_Por_Defecto();
        Opciones.fEncriptarDatos = 1;
        Opciones.fPasswordInicio = 1;
        Opciones.iNumEjecuciones = 42;
        Opciones.dUltimoBackup = 44000.0;
        Opciones.sVersion = QStringLiteral("3.20");
        Opciones.iDiasBackup = 99;
        Opciones.fVerBarraEstado = 0;
        // The protected part is bytes 0 to 693: version, flags, run counter, password data and
        // last backup. Opciones_Por_Defecto resets what follows, such as iDiasBackup at 711.
        const QByteArray protegido(reinterpret_cast<const char*>(&Opciones), 694);
        Opciones_Por_Defecto();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&Opciones), 694), protegido);
        QCOMPARE(int(Opciones.iDiasBackup), 10);
        QCOMPARE(int(Opciones.fVerBarraEstado), 1);
    }

    void password_guardado_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("fifteen characters") << QStringLiteral("Secreto_De_15ch");
        QTest::newRow("two characters") << QStringLiteral("ab");
        QTest::newRow("accented") << QStringLiteral("Contraseña");
    }
    void password_guardado() {
        QFETCH(QString, password);
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        QVERIFY(Verificador_Password_Guardado().isEmpty());
        Guardar_Password(password);
        QCOMPARE(int(Opciones.fPasswordGuardado), 1);
        // A new password is kept as a verifier alone; the field used by earlier versions yields
        // nothing.
        QVERIFY(Password_Guardado_Anterior().isEmpty());
        const QByteArray v = Verificador_Password_Guardado();
        Guardar_Configuracion();
        const QByteArray fichero = Leer(Fichero_Opciones);
        QVERIFY(!fichero.contains(Texto_A_Ansi(password)));  // never in the clear
        // Both encodings are searched because they differ for "Contraseña", where ñ is one byte in
        // ANSI and two in UTF-8.
        QVERIFY(!fichero.contains(password.toUtf8()));
        QCOMPARE(uchar(fichero.at(34)), uchar(1));
        QCOMPARE(uchar(fichero.at(35)), uchar(50));
        // The verifier takes bytes 86 to 141, and removing the password must bring all 56 back to
        // zero in the saved file as well.
        QCOMPARE(fichero.mid(86, 56), v);

        // Removing the password empties the verifier and switches off what needs one.
        Opciones.fEncriptarDatos = 1;
        Opciones.fPasswordInicio = 1;
        Quitar_Password();
        QVERIFY(Verificador_Password_Guardado().isEmpty());
        QCOMPARE(int(Opciones.fEncriptarDatos), 0);
        QCOMPARE(int(Opciones.fPasswordInicio), 0);
        Guardar_Configuracion();
        QCOMPARE(Leer(Fichero_Opciones).mid(86, 56), QByteArray(56, '\0'));
    }

    void campo_password_sin_password_es_ruido() {
        Inicializar_Seguridad();
        const QByteArray campo = Opciones.sPassword.Bytes();
        QCOMPARE(campo.size(), 50);
        QVERIFY(campo.count(campo.at(0)) < 50);  // enciphered, not 50 copies of one character
    }

    void password_danado_no_sale_del_campo() {
        Opciones.fPasswordGuardado = 1;
        Opciones.sPassword.Longitud = 50;
        // A start of 200 points beyond the 50 characters and the length of 255 is too large as
        // well, so neither may be used without a limit.
        Opciones.sPassword.Caracteres[6] = char(200);
        Opciones.sPassword.Caracteres[7] = char(255);
        QVERIFY(Password_Guardado_Anterior().size() <= 50);
        // 18 places the start at character 25 (18 + 7), from which 26 characters remain, that is
        // 50 - 24. The length still says 255, so the field's end has to be the limit.
        Opciones.sPassword.Caracteres[6] = char(18);
        QVERIFY(Password_Guardado_Anterior().size() <= 50 - 24);
    }

    // Changes one font, one colour and one flag, then restores the parts one by one: 1 resets the
    // fonts, 2 the colours and 3 the flag. After the first call the colour and the flag must still
    // hold the changed values.
    void apariencia_por_partes() {
        Configuracion_Por_Defecto();
        Opciones.cGrids = 0x123456;
        Opciones.fuGrids.Tamanio = 30;
        Opciones.fReservado4771 = 0;
        Apariencia_Por_Defecto(1);
        QCOMPARE(int(Opciones.cGrids), 0x123456);
        QVERIFY(int(Opciones.fuGrids.Tamanio) != 30);
        QCOMPARE(int(Opciones.fReservado4771), 0);
        Apariencia_Por_Defecto(2);
        QCOMPARE(int(Opciones.cGrids), 0xFFFFFF);
        Apariencia_Por_Defecto(3);
        QCOMPARE(int(Opciones.fReservado4771), 1);
    }
};

// The message boxes need a QApplication, which this macro creates when the test is built with Qt
// Widgets. The class is declared in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(tst_Configuracion)
#include "tst_Configuracion.moc"
