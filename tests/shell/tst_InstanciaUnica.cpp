// Two real starts of the program: the second is refused and wakes the first; a crashed first
// instance never blocks the next start; damaged options files never stop the program.
#include "base/Version.h"
#include "tests/common/ProgramaPrueba.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kYaEnMarcha = QStringLiteral("The program is already running.");
const QString kDespertado = QStringLiteral("Activated by a later start of the program");
const QString kArrancado = QStringLiteral("Program ready");
}  // namespace

class tst_InstanciaUnica : public QObject {
    Q_OBJECT
    QTemporaryDir carpeta;
    QTemporaryDir runtime;
    QString programa;

    QByteArray Opciones() const {
        QFile f(carpeta.filePath(QStringLiteral("Coleccionestevo.opc")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

   private Q_SLOTS:
    void initTestCase() {
        QVERIFY(carpeta.isValid() && runtime.isValid());
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        programa = Copiar_Programa(carpeta.path());
        QVERIFY2(!programa.isEmpty(), "TEVO_PROGRAM_DIR must name the built program folder");
    }

    void segunda_instancia_rechazada() {
        tProcesoPrograma primera(programa, runtime.path());
        primera.Iniciar();
        QVERIFY2(primera.Esperar_Salida(kArrancado, 20000), qPrintable(primera.Salida()));
        const QByteArray opciones_antes = Opciones();
        QCOMPARE(opciones_antes.size(), 15999);

        tProcesoPrograma segunda(programa, runtime.path());
        segunda.Iniciar();
        QVERIFY(segunda.Esperar_Fin(20000));
        QCOMPARE(segunda.Proceso().exitStatus(), QProcess::NormalExit);
        QCOMPARE(segunda.Proceso().exitCode(), 0);
        QVERIFY2(segunda.Salida().contains(kYaEnMarcha), qPrintable(segunda.Salida()));
        QVERIFY2(primera.Esperar_Salida(kDespertado, 10000), qPrintable(primera.Salida()));
        QCOMPARE(primera.Proceso().state(), QProcess::Running);
        QCOMPARE(Opciones(), opciones_antes);  // the refused start touched no file

        // A crash of the first instance leaves its lock and socket behind: the next start goes on.
        primera.Matar();
        tProcesoPrograma tercera(programa, runtime.path());
        tercera.Iniciar();
        QVERIFY2(tercera.Esperar_Salida(kArrancado, 20000), qPrintable(tercera.Salida()));
        QCOMPARE(tercera.Proceso().state(), QProcess::Running);
        QVERIFY2(!tercera.Salida().contains(kYaEnMarcha), qPrintable(tercera.Salida()));
    }

    void cierre_pedido_por_el_sistema() {
        // A polite termination (the end of the desktop session) closes without questions and
        // still runs the shut-down steps: settings written, work folders removed.
        QFile::remove(carpeta.filePath(QStringLiteral("Coleccionestevo.opc")));
        tProcesoPrograma p(programa, runtime.path());
        p.Iniciar();
        QVERIFY2(p.Esperar_Salida(kArrancado, 20000), qPrintable(p.Salida()));
        QVERIFY(QFileInfo(carpeta.filePath(QStringLiteral("DatosTemp"))).isDir());
        p.Proceso().terminate();
        QVERIFY(p.Esperar_Fin(20000));
        QCOMPARE(p.Proceso().exitStatus(), QProcess::NormalExit);
        QVERIFY2(!p.Salida().contains(QStringLiteral("Do you want to exit")), qPrintable(p.Salida()));
        const QByteArray d = Opciones();
        QCOMPARE(d.size(), 15999);
        QCOMPARE(d.mid(0, 5), QByteArray("\x04") + Texto_Version().left(4).toLatin1());
        QCOMPARE(d.mid(10, 4), QByteArray("\x01\x00\x00\x00", 4));  // the first run was counted and kept
        QVERIFY(!QFileInfo::exists(carpeta.filePath(QStringLiteral("DatosTemp"))));
        QVERIFY(!QFileInfo::exists(carpeta.filePath(QStringLiteral("Temp"))));
    }

    void cierre_pedido_con_una_caja_abierta() {
        // The first run's notice is open, waiting for the user, when the session ends: the
        // shut-down steps run and the process ends all the same.
        QFile::remove(carpeta.filePath(QStringLiteral("Coleccionestevo.opc")));
        tProcesoPrograma p(programa, runtime.path());
        p.Mostrar_Avisos();
        p.Iniciar();
        QVERIFY2(p.Esperar_Salida(QStringLiteral("box \"Deletion of Sample Records\""), 30000), qPrintable(p.Salida()));
        p.Proceso().terminate();
        QVERIFY2(p.Esperar_Fin(20000), qPrintable(p.Salida()));
        QCOMPARE(p.Proceso().exitStatus(), QProcess::NormalExit);
        const QByteArray d = Opciones();
        QCOMPARE(d.size(), 15999);
        QCOMPARE(d.mid(0, 5), QByteArray("\x04") + Texto_Version().left(4).toLatin1());
        QVERIFY(!QFileInfo::exists(carpeta.filePath(QStringLiteral("DatosTemp"))));
    }

    void sin_fichero_de_claves() {
        // Without its keys file the program says so and ends before touching anything.
        QTemporaryDir otra;
        const QString copia = Copiar_Programa(otra.path());
        QVERIFY(QFile::remove(otra.filePath(QStringLiteral("ColeccionesTevo_claves.ini"))));
        tProcesoPrograma p(copia, runtime.path());
        p.Iniciar();
        QVERIFY(p.Esperar_Fin(20000));
        QCOMPARE(p.Proceso().exitCode(), 1);
        QVERIFY2(p.Salida().contains(QStringLiteral("ColeccionesTevo_claves.ini")), qPrintable(p.Salida()));
        QVERIFY(!QFile::exists(otra.filePath(QStringLiteral("Coleccionestevo.opc"))));
    }

    void opciones_danadas_data() {
        QTest::addColumn<QByteArray>("contenido");
        QTest::newRow("truncated") << QByteArray(333, '\x7F');
        QTest::newRow("oversized") << QByteArray(40000, '\xFF');
        QTest::newRow("garbage") << QByteArray(15999, '\xC3');
    }
    void opciones_danadas() {
        QFETCH(QByteArray, contenido);
        QFile f(carpeta.filePath(QStringLiteral("Coleccionestevo.opc")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
        f.close();
        QFile otro(carpeta.filePath(QStringLiteral("Datos/mine.txt")));
        QVERIFY(otro.open(QIODevice::WriteOnly));
        otro.write("mine");
        otro.close();

        tProcesoPrograma p(programa, runtime.path());
        p.Iniciar();
        QVERIFY(p.Proceso().waitForStarted(10000));
        // Rewritten at full length at start-up; a loaded machine may take a while to get there.
        QTRY_COMPARE_WITH_TIMEOUT(Opciones().size(), 15999, 20000);
        QVERIFY2(p.Proceso().state() == QProcess::Running, qPrintable(p.Salida()));
        p.Matar();
        QVERIFY(otro.open(QIODevice::ReadOnly));
        QCOMPARE(otro.readAll(), QByteArray("mine"));
    }
};

QTEST_GUILESS_MAIN(tst_InstanciaUnica)
#include "tst_InstanciaUnica.moc"
