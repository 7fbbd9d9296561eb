// The encrypted data package and the swap of the data files: round trips through real SQLite
// files, the exact chunking, headers of both generations, damaged and hostile packages, and
// every crash point of packing, unpacking and swapping (a forked child killed at that step).
#include "data/BackupFilePassword.h"
#include "base/ClavesPrograma.h"
#include "data/EstructuraBd.h"
#include "data/IntercambioDatos.h"
#include "data/LZW.h"
#include "data/PaqueteDatos.h"
#include "base/Seguridad.h"
#include "base/Configuracion.h"
#include "base/PasswordDatos.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/DiarioSqlitePrueba.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtEndian>
#include <QtTest>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QByteArray kClave("k9$Tz!q2");

QByteArray Leer(const QString& Ruta) {
    QFile f(Ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void Escribir(const QString& Ruta, const QByteArray& Datos) {
    QFile f(Ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(Datos), Datos.size());
}
QByteArray Aleatorio(qsizetype n, quint32 semilla) {
    QByteArray b(n, '\0');
    QRandomGenerator azar(semilla);
    for (char& c : b) c = char(azar.bounded(256));
    return b;
}

// A real database with one table holding Texto (and Relleno bytes of random data).
void Crear_Bd(const QString& Carpeta, const QString& Texto, int Relleno = 0) {
    const QString ruta = QDir(Carpeta).filePath(QLatin1String(NOMBRE_FICHERO_BD));
    QFile::remove(ruta);
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "CREATE TABLE BdLibros(Id INTEGER PRIMARY KEY, sTitulo TEXT, Imagen BLOB)", nullptr,
                          nullptr, nullptr),
             SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO BdLibros(sTitulo, Imagen) VALUES(?, ?)", -1, &st, nullptr);
    const QByteArray t = Texto.toUtf8();
    const QByteArray r = Aleatorio(Relleno, 7);
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, r.constData(), int(r.size()), SQLITE_TRANSIENT);
    QCOMPARE(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
}
QString Titulo_Bd(const QString& Carpeta) {
    sqlite3* db = nullptr;
    QString r;
    if (sqlite3_open_v2(QFile::encodeName(QDir(Carpeta).filePath(QLatin1String(NOMBRE_FICHERO_BD))).constData(), &db,
                        SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT sTitulo FROM BdLibros", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return r;
}
QStringList Entradas(const QString& Carpeta) {
    return QDir(Carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
// Runs Paso in a forked child with the kill step set; True when the child was killed there.
bool Matar_En(const char* Punto, const std::function<void()>& Paso) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("TEVO_PRUEBA_MATAR_EN", Punto, 1);
        Paso();
        _exit(0);
    }
    int estado = 0;
    waitpid(pid, &estado, 0);
    return WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL;
}

// A package as earlier versions wrote it (the verifier header without the mark of the current
// form; names and the first 777 bytes of longer compressed chunks enciphered under the password's
// stored form itself, shorter chunks in clear): what users' folders still hold.
QByteArray Paquete_Forma_Anterior(const QString& Carpeta, const QStringList& Ficheros, const QByteArray& Clave) {
    QByteArray cab = Cabecera_Paquete(Clave);
    cab.replace(0, 8, Encripta(QByteArray(8, '#'), Clave_Fija()));
    QByteArray r = cab;
    const auto entero = [&](qint32 v) {
        QByteArray e(4, 0);
        qToLittleEndian<qint32>(v, e.data());
        r += e;
    };
    entero(qint32(Ficheros.size()));
    for (const QString& n : Ficheros) {
        const QByteArray nombre = Encripta(n.toLatin1(), Clave);
        const QByteArray contenido = Leer(QDir(Carpeta).filePath(n));
        entero(qint32(nombre.size()));
        r += nombre;
        entero(qint32(contenido.size()));
        if (contenido.isEmpty()) continue;
        for (qsizetype p = 0; p < contenido.size(); p += 256000) {
            QByteArray c = Comprimir_LZW(contenido.constData() + p, qMin<qsizetype>(256000, contenido.size() - p));
            if (c.size() > 777) c.replace(0, 777, EncriptaBuffer(c.constData(), 777, Clave));
            entero(qint32(c.size()));
            r += c;
        }
        entero(0);
    }
    return r;
}
}  // namespace

class tst_PaqueteDatos : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> programa;
    QString datos;
    QString Paquete() const { return Fichero_Paquete(datos); }

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        programa = Nueva_Carpeta_Programa_Prueba();
        datos = QDir(programa->path()).filePath(QStringLiteral("Datos"));
        QVERIFY(QDir().mkpath(datos));
    }

    void ida_y_vuelta_data() {
        QTest::addColumn<int>("relleno");
        QTest::addColumn<bool>("diario_vacio");
        QTest::newRow("small database") << 0 << false;
        QTest::newRow("empty companion file") << 0 << true;
        QTest::newRow("several chunks") << 700000 << false;
    }
    void ida_y_vuelta() {
        QFETCH(int, relleno);
        QFETCH(bool, diario_vacio);
        Crear_Bd(datos, QStringLiteral("Secreto de la colección"), relleno);
        const QString diario = QDir(datos).filePath(QStringLiteral("Colecciones.db-journal"));
        if (diario_vacio) Escribir(diario, QByteArray());
        const QByteArray original = Leer(QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD)));
        QString error;
        QVERIFY2(Encriptar_Datos(datos, kClave, &error), qPrintable(error));
        QVERIFY2(Borrar_Datos_Encriptados(datos, &error), qPrintable(error));
        QCOMPARE(Entradas(datos), QStringList{Nombre_Paquete_Datos});
        const QByteArray pak = Leer(Paquete());
        // Neither the key nor the record's text can be read in the package.
        QVERIFY(!pak.contains(kClave));
        QVERIFY(!pak.contains(QStringLiteral("Secreto").toUtf8()));
        QVERIFY(Es_Verificador_Password_Backup(pak.mid(quint8(pak[38]) + 38, quint8(pak[39]))));

        QVERIFY2(Desencriptar_Datos(datos, kClave, &error), qPrintable(error));
        // The companion went into the package with the folder's files, but is not unpacked.
        QCOMPARE(Entradas(datos), QStringList{QLatin1String(NOMBRE_FICHERO_BD)});
        QCOMPARE(Leer(QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD))), original);
    }

    // A package, as the program packs it, of a data folder whose database had a journal naming
    // another file beside it: the unpack leaves the journal in the package, so the file it names
    // (by its full path, or by a name from the working folder) stays, and the data is the
    // database's own.
    void paquete_sin_companeros_data() {
        QTest::addColumn<bool>("absoluto");
        QTest::newRow("journal naming a file by its full path") << true;
        QTest::newRow("journal naming a file from the working folder") << false;
    }
    void paquete_sin_companeros() {
        QFETCH(bool, absoluto);
        const QString trabajo = QDir(programa->path()).filePath(QStringLiteral("trabajo"));
        const QString victima = QDir(trabajo).filePath(QStringLiteral("victima.txt"));
        QVERIFY(QDir().mkpath(trabajo));
        Escribir(victima, "precious");
        Crear_Bd(datos, QStringLiteral("Del paquete"));
        QVERIFY(Escribir_Diario_Con_Super(QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD)),
                                          absoluto ? QFile::encodeName(victima) : QByteArray("victima.txt")));
        QString error;
        QVERIFY2(Encriptar_Datos(datos, kClave, &error), qPrintable(error));
        QVERIFY2(Borrar_Datos_Encriptados(datos, &error), qPrintable(error));
        const QString antes = QDir::currentPath();
        QVERIFY(QDir::setCurrent(trabajo));
        const bool ok = Desencriptar_Datos(datos, kClave, &error);
        QDir::setCurrent(antes);
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(Leer(victima), QByteArray("precious"));
        QCOMPARE(Entradas(datos), QStringList{QLatin1String(NOMBRE_FICHERO_BD)});
        QCOMPARE(Titulo_Bd(datos), QStringLiteral("Del paquete"));
    }

    // What a prepared set may hold before it is swapped in, whoever put it there: the check
    // reads the database without writing, so a journal beside it is never rolled back (nor the
    // file it names deleted), and a link to a database elsewhere is not taken for a data file.
    void preparacion_comprobada_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("admitida");
        QTest::newRow("the database alone") << "sola" << true;
        QTest::newRow("a journal naming another file") << "diario" << false;
        QTest::newRow("a link to a database elsewhere") << "enlace" << false;
    }
    void preparacion_comprobada() {
        QFETCH(QString, caso);
        QFETCH(bool, admitida);
        const QString otra = QDir(programa->path()).filePath(QStringLiteral("otra"));
        const QString victima = QDir(programa->path()).filePath(QStringLiteral("victima.txt"));
        Escribir(victima, "precious");
        QVERIFY(Nueva_Preparacion(datos));
        const QString prep = Carpeta_Preparacion(datos);
        QVERIFY(QDir().mkpath(otra));
        Crear_Bd(caso == QLatin1String("enlace") ? otra : prep, QStringLiteral("Preparada"));
        const QString bd = QDir(prep).filePath(QLatin1String(NOMBRE_FICHERO_BD));
        if (caso == QLatin1String("diario")) QVERIFY(Escribir_Diario_Con_Super(bd, QFile::encodeName(victima)));
        if (caso == QLatin1String("enlace"))
            QVERIFY(QFile::link(QDir(otra).filePath(QLatin1String(NOMBRE_FICHERO_BD)), bd));
        QString error;
        QCOMPARE(Comprobar_Preparacion(datos, &error), admitida);
        QCOMPARE(error.isEmpty(), admitida);
        QCOMPARE(Leer(victima), QByteArray("precious"));
        if (caso == QLatin1String("diario")) QVERIFY(QFileInfo::exists(bd + QStringLiteral("-journal")));
    }

    // Names are kept in the code page of the formats: what it can hold comes back as it was.
    void nombres_de_ficheros_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("se_guarda");
        QTest::newRow("accented") << QStringLiteral("BdAño.dat") << true;
        QTest::newRow("euro sign") << QStringLiteral("BdGastos€.dat") << true;
        QTest::newRow("outside the code page") << QStringLiteral("BdΩ.dat") << false;
        // The copy a repair keeps of a damaged database, and its journal: the user's data too.
        QTest::newRow("a repair's damaged copy") << QStringLiteral("Colecciones.db.damaged-20261217-235412") << true;
        QTest::newRow("its journal") << QStringLiteral("Colecciones.db.damaged-20261217-235412-journal") << true;
    }
    void nombres_de_ficheros() {
        QFETCH(QString, nombre);
        QFETCH(bool, se_guarda);
        Crear_Bd(datos, QStringLiteral("uno"));
        Escribir(QDir(datos).filePath(nombre), QByteArray("companion"));
        QString error;
        QCOMPARE(Encriptar_Datos(datos, kClave, &error), se_guarda);
        if (!se_guarda) {
            QVERIFY2(error.contains(nombre), qPrintable(error));
            QVERIFY(!QFileInfo::exists(Paquete()));
            return;
        }
        QVERIFY2(Borrar_Datos_Encriptados(datos, &error), qPrintable(error));
        // Packed, nothing of it is left in the clear.
        QCOMPARE(Entradas(datos), QStringList{Nombre_Paquete_Datos});
        QVERIFY2(Desencriptar_Datos(datos, kClave, &error), qPrintable(error));
        QStringList esperadas{QLatin1String(NOMBRE_FICHERO_BD), nombre};
        esperadas.sort();
        QCOMPARE(Entradas(datos), esperadas);
        QCOMPARE(Leer(QDir(datos).filePath(nombre)), QByteArray("companion"));
    }

    // A damaged copy a repair kept, lying in the clear beside a package that does not hold it
    // (packed by an earlier version): the unpack puts the database back and leaves the copy as
    // it is; the next packing takes it in.
    void copia_danada_fuera_del_paquete() {
        Crear_Bd(datos, QStringLiteral("uno"));
        QString error;
        QVERIFY2(Encriptar_Datos(datos, kClave, &error), qPrintable(error));
        QVERIFY2(Borrar_Datos_Encriptados(datos, &error), qPrintable(error));
        const QString copia = QStringLiteral("Colecciones.db.damaged-20261217-235412");
        Escribir(QDir(datos).filePath(copia), QByteArray("kept records"));
        QVERIFY2(Desencriptar_Datos(datos, kClave, &error), qPrintable(error));
        QStringList esperadas{QLatin1String(NOMBRE_FICHERO_BD), copia};
        esperadas.sort();
        QCOMPARE(Entradas(datos), esperadas);
        QCOMPARE(Leer(QDir(datos).filePath(copia)), QByteArray("kept records"));
        QCOMPARE(Titulo_Bd(datos), QStringLiteral("uno"));
        QVERIFY2(Encriptar_Datos(datos, kClave, &error), qPrintable(error));
        QVERIFY2(Borrar_Datos_Encriptados(datos, &error), qPrintable(error));
        QCOMPARE(Entradas(datos), QStringList{Nombre_Paquete_Datos});
    }

    void trozos_data() {
        QTest::addColumn<int>("tamano");
        QTest::addColumn<int>("trozos");
        QTest::newRow("empty file") << 0 << 0;
        QTest::newRow("one chunk exactly") << 256000 << 1;
        QTest::newRow("one byte more") << 256001 << 2;
    }
    void trozos() {
        // The layout: name, size, chunks of at most 256,000 bytes before compression, a 0 mark
        // unless empty; every name and chunk enciphered whole under the package's content key.
        QFETCH(int, tamano);
        QFETCH(int, trozos);
        Crear_Bd(datos, QStringLiteral("x"));
        const QByteArray contenido = Aleatorio(tamano, 3);
        Escribir(QDir(datos).filePath(QStringLiteral("BdExtra.dat")), contenido);
        QString error;
        QVERIFY2(Encriptar_Datos(datos, kClave, &error), qPrintable(error));
        const QByteArray pak = Leer(Paquete());
        const auto entero = [&](qsizetype p) { return qFromLittleEndian<qint32>(pak.constData() + p); };
        QVERIFY(Paquete_Cifrado_Completo(pak.left(392)));
        const QByteArray k = Clave_Contenido_Paquete(pak.left(392), kClave);
        QCOMPARE(k.size(), 16);
        QCOMPARE(entero(392), 2);
        qsizetype p = 396;
        int vistos = -1;
        while (p < pak.size()) {
            const qint32 n = entero(p);
            const QString nombre = QString::fromLatin1(Descifrar_Parte_Paquete(pak.mid(p + 4, n), k));
            p += 4 + n;
            const qint32 t = entero(p);
            p += 4;
            int cuenta = 0;
            if (t > 0)
                for (qint32 m; (m = entero(p)) != 0; p += 4 + m) ++cuenta;
            if (t > 0) p += 4;
            if (nombre == QLatin1String("BdExtra.dat")) {
                QCOMPARE(t, tamano);
                vistos = cuenta;
            }
        }
        QCOMPARE(p, pak.size());
        QCOMPARE(vistos, trozos);
    }

    void cabeceras_data() {
        QTest::addColumn<bool>("antigua");
        QTest::addColumn<QByteArray>("clave");
        QTest::addColumn<int>("esperado");
        QTest::newRow("verifier, same key") << false << kClave << int(cpValida);
        QTest::newRow("verifier, other key") << false << QByteArray("otra-cl") << int(cpOtraClave);
        QTest::newRow("earlier form, same key") << true << kClave << int(cpValida);
        QTest::newRow("earlier form, other key") << true << QByteArray("otra-cl") << int(cpOtraClave);
    }
    void cabeceras() {
        QFETCH(bool, antigua);
        QFETCH(QByteArray, clave);
        QFETCH(int, esperado);
        QByteArray cab = Cabecera_Paquete(kClave);
        if (antigua) {
            // Earlier versions wrote the key itself at r + 38.
            cab = Encripta(QByteArray(392, ' '), Clave_Fija());
            cab[38] = char(200);
            cab[39] = char(kClave.size());
            cab.replace(238, kClave.size(), kClave);
        }
        QCOMPARE(int(Comprobar_Cabecera_Paquete(cab, clave)), esperado);
        QByteArray rota = cab;
        rota[38] = char(1);
        QCOMPARE(int(Comprobar_Cabecera_Paquete(rota, clave)), int(cpDanada));
    }

    void paquetes_rechazados_data() {
        QTest::addColumn<QString>("dano");
        QTest::newRow("other password") << "clave";
        QTest::newRow("truncated") << "corte";
        QTest::newRow("chunk damaged") << "trozo";
        QTest::newRow("name outside the folder") << "nombre";
        QTest::newRow("extra entry") << "cuenta";
    }
    void paquetes_rechazados() {
        // A package that cannot be unpacked completely changes nothing: the package stays, the
        // data folder holds what it held, no preparation is left behind.
        QFETCH(QString, dano);
        Crear_Bd(datos, QStringLiteral("original"), 300000);
        QString error;
        QVERIFY(Encriptar_Datos(datos, kClave, &error));
        QVERIFY(Borrar_Datos_Encriptados(datos, &error));
        QByteArray pak = Leer(Paquete());
        if (dano == QLatin1String("corte")) pak.chop(100);
        if (dano == QLatin1String("trozo")) pak[pak.size() - 500] = char(pak[pak.size() - 500] ^ 0x55);
        if (dano == QLatin1String("nombre") || dano == QLatin1String("cuenta")) {
            const QByteArray n = Cifrar_Parte_Paquete(dano == QLatin1String("nombre") ? QByteArray("BD/../../x") : QByteArray("BdOtro"),
                                                      Clave_Contenido_Paquete(pak.left(392), kClave));
            QByteArray e(4, 0);
            qToLittleEndian<qint32>(qint32(n.size()), e.data());
            pak += e + n + QByteArray(4, 0);
        }
        Escribir(Paquete(), pak);
        Escribir(QDir(datos).filePath(QStringLiteral("BdTestigo.dat")), "testigo");
        const QByteArray clave = dano == QLatin1String("clave") ? QByteArray("otra-cl") : kClave;
        tCabeceraPaquete c = cpDanada;
        QVERIFY(!Desencriptar_Datos(datos, clave, &error, &c));
        QCOMPARE(c, dano == QLatin1String("clave") ? cpOtraClave : cpValida);
        QCOMPARE(Leer(Paquete()), pak);
        QCOMPARE(Entradas(datos), (QStringList{QStringLiteral("BdTestigo.dat"), Nombre_Paquete_Datos}));
        QVERIFY(!QFileInfo::exists(QDir(programa->path()).filePath(QStringLiteral("x"))));
    }

    void interrupciones_data() {
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<QString>("punto");
        QTest::addColumn<QString>("titulo");  // what the folder holds after the next start ("" = package only)
        QTest::newRow("packing, writing") << "empaquetar" << "paquete-escribiendo" << "viejo";
        QTest::newRow("packing, package in place") << "empaquetar" << "paquete-escrito" << "";
        QTest::newRow("packing, deleting") << "empaquetar" << "paquete-borrando" << "";
        QTest::newRow("unpacking, writing") << "desempaquetar" << "desempaquetar-escribiendo" << "";
        QTest::newRow("unpacking, committed") << "desempaquetar" << "intercambio-listo" << "viejo";
        QTest::newRow("unpacking, new in") << "desempaquetar" << "intercambio-nuevos" << "viejo";
        QTest::newRow("swap, committed") << "intercambiar" << "intercambio-listo" << "nuevo";
        QTest::newRow("swap, old aside") << "intercambiar" << "intercambio-anteriores" << "nuevo";
        QTest::newRow("swap, new in") << "intercambiar" << "intercambio-nuevos" << "nuevo";
    }
    void interrupciones() {
        // A kill at any step leaves one whole set: after the recovery of the next start, either
        // the plain database or a package that unpacks to it, never a mixture or neither.
        QFETCH(QString, operacion);
        QFETCH(QString, punto);
        QFETCH(QString, titulo);
        Crear_Bd(datos, QStringLiteral("viejo"), 300000);
        // An old journal beside the database must never end up beside the new one.
        Escribir(QDir(datos).filePath(QStringLiteral("Colecciones.db-journal")), QByteArray());
        QString error;
        if (operacion == QLatin1String("desempaquetar")) {
            QVERIFY(Encriptar_Datos(datos, kClave, &error));
            QVERIFY(Borrar_Datos_Encriptados(datos, &error));
        }
        const QString d = datos;
        const bool muerto = Matar_En(qPrintable(punto), [&]() {
            QString e;
            if (operacion == QLatin1String("empaquetar")) {
                if (Encriptar_Datos(d, kClave, &e)) Borrar_Datos_Encriptados(d, &e);
            } else if (operacion == QLatin1String("desempaquetar")) {
                Desencriptar_Datos(d, kClave, &e);
            } else {
                Nueva_Preparacion(d);
                Crear_Bd(Carpeta_Preparacion(d), QStringLiteral("nuevo"), 1000);
                Intercambiar_Datos(d, QString(), &e);
            }
        });
        QVERIFY(muerto);
        Recuperar_Paquete(datos);
        QVERIFY(!QFileInfo::exists(Carpeta_Preparacion(datos)));
        QVERIFY(!QFileInfo::exists(Carpeta_Anteriores(datos)));
        const bool hay_paquete = QFileInfo::exists(Paquete());
        const QStringList planos = Ficheros_Datos(datos, Nombre_Paquete_Datos);
        if (titulo.isEmpty()) {
            QVERIFY(hay_paquete);
            QVERIFY2(planos.isEmpty(), qPrintable(planos.join(',')));
            QVERIFY2(Desencriptar_Datos(datos, kClave, &error), qPrintable(error));
            titulo = QStringLiteral("viejo");
        } else {
            QVERIFY(!hay_paquete);
        }
        QCOMPARE(Titulo_Bd(datos), titulo);
        if (titulo == QLatin1String("nuevo"))
            QVERIFY(!QFileInfo::exists(QDir(datos).filePath(QStringLiteral("Colecciones.db-journal"))));
    }

    // Every byte is enciphered: a short file (whose compressed chunk earlier versions left in
    // clear) and a long one. Read without the password, as stored or deciphered under the stored
    // form itself, no chunk decodes; under another password nothing is unpacked.
    void todo_cifrado() {
        Crear_Bd(datos, QStringLiteral("Secreto de la colección"), 300000);
        const QByteArray corto = QByteArrayLiteral("Tesoro escondido, tesoro escondido");
        Escribir(QDir(datos).filePath(QStringLiteral("BdCorto.dat")), corto);
        QString error;
        QVERIFY2(Encriptar_Datos(datos, kClave, &error), qPrintable(error));
        QVERIFY2(Borrar_Datos_Encriptados(datos, &error), qPrintable(error));
        const QByteArray pak = Leer(Paquete());
        QVERIFY(!pak.contains("Tesoro"));
        QVERIFY(!pak.contains("BdCorto"));
        const auto entero = [&](qsizetype p) { return qFromLittleEndian<qint32>(pak.constData() + p); };
        int trozos = 0;
        for (qsizetype p = 396; p < pak.size();) {
            p += 4 + entero(p);
            const qint32 t = entero(p);
            p += 4;
            if (t == 0) continue;
            for (qint32 m; (m = entero(p)) != 0; p += 4 + m) {
                ++trozos;
                const QByteArray trozo = pak.mid(p + 4, m);
                for (const QByteArray& intento : {trozo, Desencripta(trozo, kClave)}) {
                    QByteArray claro;
                    try {
                        claro = Descomprimir_LZW(intento.constData(), intento.size(), 256000);
                    } catch (const tErrorLZW&) {
                    }
                    QVERIFY(!claro.contains("Tesoro"));
                    QVERIFY(!claro.contains("Secreto"));
                }
            }
            p += 4;
        }
        QCOMPARE(trozos, 3);
        tCabeceraPaquete c = cpValida;
        QVERIFY(!Desencriptar_Datos(datos, QByteArray("otra-cl"), &error, &c));
        QCOMPARE(c, cpOtraClave);
        QCOMPARE(Entradas(datos), QStringList{Nombre_Paquete_Datos});
        QVERIFY2(Desencriptar_Datos(datos, kClave, &error), qPrintable(error));
        QCOMPARE(Leer(QDir(datos).filePath(QStringLiteral("BdCorto.dat"))), corto);
        QCOMPARE(Titulo_Bd(datos), QStringLiteral("Secreto de la colección"));
    }

    // A package of the earlier form is still unpacked, and the next packing writes the current one.
    void forma_anterior() {
        Crear_Bd(datos, QStringLiteral("De antes"), 300000);
        Escribir(QDir(datos).filePath(QStringLiteral("BdCorto.dat")), "corto");
        const QStringList ficheros{QLatin1String(NOMBRE_FICHERO_BD), QStringLiteral("BdCorto.dat")};
        const QByteArray original = Leer(QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD)));
        const QByteArray anterior = Paquete_Forma_Anterior(datos, ficheros, kClave);
        QVERIFY(!Paquete_Cifrado_Completo(anterior.left(392)));
        QCOMPARE(Clave_Contenido_Paquete(anterior.left(392), kClave), kClave);
        Escribir(Paquete(), anterior);
        for (const QString& n : ficheros) QVERIFY(QFile::remove(QDir(datos).filePath(n)));
        QString error;
        QVERIFY2(Desencriptar_Datos(datos, kClave, &error), qPrintable(error));
        QCOMPARE(Leer(QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD))), original);
        QCOMPARE(Leer(QDir(datos).filePath(QStringLiteral("BdCorto.dat"))), QByteArray("corto"));
        QVERIFY2(Encriptar_Datos(datos, kClave, &error), qPrintable(error));
        QVERIFY(Paquete_Cifrado_Completo(Leer(Paquete()).left(392)));
    }

    // The package's key comes from the password as typed: another password opens nothing, and
    // neither does anything a reader of the program's files can compute (the options record with
    // the password's verifier, the keys file and the keys built from it). A package written under
    // an earlier version's key (the password's enciphered form) still opens with the typed text.
    void clave_del_password_tecleado() {
        Crear_Bd(datos, QStringLiteral("Privado"));
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        const QString tecleada = QStringLiteral("Tecleada1");
        Guardar_Password(tecleada);
        Guardar_Configuracion();
        QVERIFY(Clave_Paquete_De(tecleada) != Clave_Paquete_De(QStringLiteral("Tecleada2")));
        QString error;
        QVERIFY2(Encriptar_Datos(datos, Clave_Paquete_De(tecleada), &error), qPrintable(error));
        const QByteArray cab = Leer(Paquete()).left(392);
        QCOMPARE(Clave_Paquete_Admitida(cab, tecleada), Clave_Paquete_De(tecleada));
        QVERIFY(Clave_Paquete_Admitida(cab, QStringLiteral("Tecleada2")).isEmpty());
        QVERIFY(Clave_Paquete_Admitida(cab, QStringLiteral("tecleada1")).isEmpty());

        const QByteArray opciones = Leer(Fichero_Opciones);
        const QByteArray campo = opciones.mid(36, 50), verificador = opciones.mid(86, 56);
        QList<QByteArray> desde_ficheros{Clave_Interna(), Clave_Fija(), Password_Tablas(), campo, verificador,
                                         Leer(Fichero_Claves())};
        for (const QByteArray& k : {Clave_Interna(), Clave_Fija()})
            for (const QByteArray& c : {campo, verificador, campo.mid(7), campo.mid(8, 15)})
                desde_ficheros << Desencripta(c, k) << Encripta(c, k);
        for (const QByteArray& c : desde_ficheros) QCOMPARE(int(Comprobar_Cabecera_Paquete(cab, c)), int(cpOtraClave));

        QVERIFY2(Desencriptar_Datos(datos, Clave_Paquete_Admitida(cab, tecleada), &error), qPrintable(error));
        QCOMPARE(Titulo_Bd(datos), QStringLiteral("Privado"));
        QVERIFY2(Encriptar_Datos(datos, Password_Datos_De(tecleada), &error), qPrintable(error));
        const QByteArray cab_anterior = Leer(Paquete()).left(392);
        QCOMPARE(Clave_Paquete_Admitida(cab_anterior, tecleada), Password_Datos_De(tecleada));
        QVERIFY(Clave_Paquete_Admitida(cab_anterior, QStringLiteral("Tecleada2")).isEmpty());
    }

    void paquete_anterior_no_confundido() {
        // A stale package and a packing marker that does not name it: the plain files stay.
        Crear_Bd(datos, QStringLiteral("viejo"));
        QString error;
        QVERIFY(Encriptar_Datos(datos, kClave, &error));
        const QByteArray marca = Leer(Paquete()).left(392);
        QFile::remove(Paquete());
        Crear_Bd(datos, QStringLiteral("nuevo"));
        QVERIFY(Encriptar_Datos(datos, kClave, &error));  // writes its own marker
        Escribir(Paquete() + QStringLiteral(".borrando"), marca);
        Recuperar_Paquete(datos);
        QCOMPARE(Titulo_Bd(datos), QStringLiteral("nuevo"));
        QVERIFY(!QFileInfo::exists(Paquete() + QStringLiteral(".borrando")));
    }
};

QTEST_GUILESS_MAIN(tst_PaqueteDatos)
#include "tst_PaqueteDatos.moc"
