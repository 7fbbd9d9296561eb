// The main window's tool and help commands: the desktop programs started from their settings
// (arguments passed as they are, an absent program reported), the help viewer over the help
// pages (and its message when they are missing), the program's calculator kept for the run and
// out of sight while the program is minimised, and no menu command left disabled for want of
// its work.
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "shell/AbrirDocumento.h"
#include "shell/Calculadora.h"
#include "base/CarpetaPrograma.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "shell/Fabricante.h"
#include "shell/Principal.h"
#include "shell/ProgramasEscritorio.h"
#include "base/TablaIdioma.h"
#include "base/UsuarioActual.h"
#include "shell/VisorAyuda.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/GrabadorAvisos.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <memory>

namespace {
// Builds the path of the generated database from TEVO_PROGRAM_DIR. Without that variable the path
// starts at "/Datos/", so the existence check that opens ventana_principal is what turns a run
// outside ctest into a skip.
QString Fichero_Defecto() {
    return qEnvironmentVariable("TEVO_PROGRAM_DIR") + QLatin1String("/Datos/") + QLatin1String(NOMBRE_FICHERO_BD);
}

// Replaces the whole file, and closes it when f goes out of scope, so the content is on disk
// before the caller runs or opens it. A failed QVERIFY here leaves only this helper: the test is
// marked as failed, but its caller goes on.
void Escribir(const QString& Ruta, const QByteArray& Texto) {
    QFile f(Ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Texto);
}
}  // namespace

// Runs the commands against a throw-away program folder that init() makes anew for each test
// function and each data row, and cleanup() removes. tGrabadorAvisos collects the messages a
// command would show the user, so the tests can count them and compare their text. The desktop
// program is a small script that records its arguments. The last test builds the real main window
// on a copy of the sample database and needs the language table, options and data module set up
// first.
class tst_HerramientasPrincipal : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;

   private Q_SLOTS:
    // Test mode sends the QStandardPaths locations to separate test folders, so the user's own
    // settings are not touched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        m_programa = Nueva_Carpeta_Programa_Prueba();
        QVERIFY(m_programa->isValid());
    }
    void cleanup() {
        // Runs even when a check failed halfway, and before the folder that holds the script is
        // deleted.
        Cerrar_Ventana_Clase(QStringLiteral("SciCalc"), QString());
        m_programa.reset();
    }

    // Which program runs and what it is given, from the settings file.
    void programas_escritorio_data() {
        QTest::addColumn<QStringList>("candidatos");  // "@" stands for the test's own program
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<bool>("arranca");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<bool>("espanol");  // a settings file of an earlier version: Spanish names
        QTest::newRow("absent") << QStringList{"no-such-calculator-tevo"} << QStringList{} << false
                                << "No calculator program was found" << false;
        // With no candidates the Calculator key is not written at all, and the message has to tell
        // the user which setting to fill in.
        QTest::newRow("no setting") << QStringList{} << QStringList{} << false
                                    << "in the setting \"Calculator\" of the [Tools] section" << false;
        // The first name does not exist, so the second must be tried. A shell would split "--a b",
        // run the touch command and cut "x;y" in two; the script must receive exactly these three
        // arguments.
        QTest::newRow("first found, arguments as they are")
            << QStringList{"no-such-calculator-tevo", "@"} << QStringList{"--a b", "$(touch pwned)", "x;y"} << true
            << "" << false;
        QTest::newRow("earlier settings file") << QStringList{"@"} << QStringList{"-x"} << true << "" << true;
        // "./@" becomes "./calculadora.sh", which does exist in the current folder during the
        // call. The refusal therefore comes from the form of the path, not from a missing file.
        QTest::newRow("relative path with folders refused") << QStringList{"./@"} << QStringList{} << false
                                                             << "No calculator program was found" << false;
    }
    void programas_escritorio() {
        QFETCH(QStringList, candidatos);
        QFETCH(QStringList, argumentos);
        QFETCH(bool, arranca);
        QFETCH(QString, mensaje);
        QFETCH(bool, espanol);
        tGrabadorAvisos avisos;
        // The "program": writes each argument it gets on a line of its own.
        const QString salida = m_programa->filePath(QStringLiteral("argumentos.txt"));
        const QString programa = m_programa->filePath(QStringLiteral("calculadora.sh"));
        // The quoted "$@" keeps an argument with spaces in one piece. Lines are appended with >>,
        // so the result is right only because each row starts in a new folder without
        // argumentos.txt. arg() fills in %1 alone and leaves %s for printf.
        Escribir(programa, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n")
                               .arg(salida)
                               .toUtf8());
        // Without the execute permission the system would refuse to start the script.
        QFile::setPermissions(programa, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A bare "@" turns into the full path of the script; inside a longer text only the "@" is
        // replaced, by the file name. Names without "@" stay as they are.
        for (QString& c : candidatos) c.replace(QLatin1String("@"), c == QLatin1String("@") ? programa : QStringLiteral("calculadora.sh"));
        {
            // The block ends before the program is started because QSettings writes its pending
            // changes to disk when it is destroyed.
            QSettings ini(Fichero_Fabricante(), QSettings::IniFormat);
            // Keys already in the file must go, or a candidate list from elsewhere could answer
            // for the "no setting" row.
            ini.clear();
            // Only the names in the file change here. The call below asks for "Calculator" in both
            // cases, so finding the Spanish keys is left to the code under test.
            ini.beginGroup(espanol ? QStringLiteral("Herramientas") : QStringLiteral("Tools"));
            if (!candidatos.isEmpty())
                ini.setValue(espanol ? QStringLiteral("Calculadora") : QStringLiteral("Calculator"), candidatos);
            ini.setValue(espanol ? QStringLiteral("ArgumentosCalculadora") : QStringLiteral("CalculatorArguments"),
                         argumentos);
        }
        const QString anterior = QDir::currentPath();
        // Makes "./calculadora.sh" resolvable, and gives a stray "pwned" file a place where the
        // last check would find it.
        QDir::setCurrent(m_programa->path());
        const bool r = Iniciar_Programa_Escritorio(QStringLiteral("Calculator"), QStringLiteral("SciCalc"),
                                                   m_programa->path(), QStringLiteral("calculator program"));
        // Restored before the first check, since a failed QCOMPARE returns at once and would leave
        // later tests in a folder that gets deleted.
        QDir::setCurrent(anterior);
        QCOMPARE(r, arranca);
        if (!arranca) {
            // Also guards the access to Avisos[0] in the next check.
            QCOMPARE(avisos.Avisos.size(), 1);
            QVERIFY2(avisos.Avisos[0].Mensaje.contains(mensaje), qPrintable(avisos.Avisos[0].Mensaje));
            return;
        }
        QVERIFY(avisos.Avisos.isEmpty());
        // The start does not wait for the program to end, so the output file may be incomplete
        // until the script is gone.
        QVERIFY(QTest::qWaitFor([&] { return !Programa_En_Marcha(QStringLiteral("SciCalc")); }, 10000));
        QFile f(salida);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The last newline would give an empty final element; SkipEmptyParts drops it. It would
        // hide an empty argument too, so no row uses one.
        QCOMPARE(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts), argumentos);
        // Nothing went through a shell.
        QVERIFY(!QFile::exists(m_programa->filePath(QStringLiteral("pwned"))));
    }

    void ayuda_sin_paginas() {
        tGrabadorAvisos avisos;
        QWidget padre;
        QVERIFY(!Mostrar_Contenido_Ayuda(&padre));
        QVERIFY(!Mostrar_Ayuda(15010, &padre));
        // One message for each of the two failed calls above.
        QCOMPARE(avisos.Cuantos(QStringLiteral("The help pages of the program are not installed")), 2);
        // A context 0 shows nothing and says nothing.
        QVERIFY(!Mostrar_Ayuda(0, &padre));
        // Counts every message, whatever its text: still two, so context 0 added none.
        QCOMPARE(avisos.Avisos.size(), 2);
        QVERIFY(!padre.findChild<TFormVisorAyuda*>());
    }

    // A negative context makes ayuda() call the index command instead of a topic.
    void ayuda_data() {
        QTest::addColumn<int>("contexto");
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("aviso");  // what the user is told first, if anything
        QTest::newRow("own topic") << 15010 << "15010.html" << QString();
        QTest::newRow("topic without a page says so and shows the contents")
            << 4105 << "index.html" << "The help topic 4105 is not among the installed help pages.";
        // Unlike a missing topic, a missing index page falls back to the contents without a
        // message.
        QTest::newRow("index without its page shows the contents") << -1 << "index.html" << QString();
    }
    void ayuda() {
        QFETCH(int, contexto);
        QFETCH(QString, pagina);
        QFETCH(QString, aviso);
        tGrabadorAvisos avisos;
        QVERIFY(QDir().mkpath(Carpeta_Ayuda()));
        // Just these two pages exist, so topic 4105 and the index both have to fall back to this
        // one.
        Escribir(QDir(Carpeta_Ayuda()).filePath("index.html"), "<html><body><h1>Contents</h1></body></html>");
        Escribir(QDir(Carpeta_Ayuda()).filePath("15010.html"), "<html><body><h1>Quick guide</h1></body></html>");
        QWidget padre;
        QVERIFY(contexto < 0 ? Mostrar_Indice_Ayuda(&padre) : Mostrar_Ayuda(contexto, &padre));
        auto* visor = padre.findChild<TFormVisorAyuda*>();
        QVERIFY(visor);
        // The parent is never shown, so this holds only if the viewer is a window of its own.
        QVERIFY(visor->isVisible());
        QCOMPARE(visor->Visor->source().fileName(), pagina);
        if (aviso.isEmpty())
            QVERIFY(avisos.Avisos.isEmpty());
        else
            QCOMPARE(avisos.Cuantos(aviso), 1);
    }

    // The main window on the sample data: the calculator command, and the menu commands.
    void ventana_principal() {
        if (!QFile::exists(Fichero_Defecto())) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        // Opened before the forms are built and closed after they are gone; the English table
        // matches the English texts compared below.
        Abrir_Tabla_Idioma(qEnvironmentVariable("TEVO_PROGRAM_DIR") + QStringLiteral("/ColeccionesTevo_eng.dat"));
        tGrabadorAvisos avisos;
        const QString datos = m_programa->filePath(QStringLiteral("Datos"));
        QVERIFY(QDir().mkpath(datos));
        const QString bd = QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD));
        QVERIFY(QFile::copy(Fichero_Defecto(), bd));
        // QFile::copy carries over the permissions of the source, so a copy of a read-only
        // database has to be made writable.
        QFile(bd).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // These globals are set before the data module is created, so it starts on the copy and
        // not on the generated data.
        Opciones.sDirectorioDatos = datos;
        Opciones.iModuloInicio = 6;
        Servidor_Conectado = false;
        auto modulo = std::make_unique<TFormModuloDatos>();
        {
            // The news and download entries are in the file before the window is built; their two
            // commands are among those expected to be enabled.
            QSettings ini(Fichero_Fabricante(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Fabricante/Noticias"), QStringLiteral("https://www.example.org/news"));
            ini.setValue(QStringLiteral("Fabricante/Descargas"), QStringLiteral("https://www.example.org/downloads"));
        }
        auto p = std::make_unique<TFormPrincipal>();
        p->show();
        QVERIFY(QTest::qWaitFor([&] { return p->Listo(); }));

        // The tool, help and maintenance commands all have their work.
        QStringList desactivadas;
        // Gathers all the disabled commands first, so that one failure names every one of them.
        for (const char* n : {"AccCalculadora", "AccCalculadoraWindows", "AccBlocNotas", "AccOrtografia", "AccNoticias",
                              "AccDescargas", "AccContenidos", "AccIndice", "AccGuiaRapida", "AccPreguntas", "AccF1",
                              "AccLimpiarBdConfig", "AccBackup", "AccRestore", "AccConfigurarImpresora", "AccWPTools",
                              "AccVerImagenes", "AccBorrarRegistrosPrueba"})
            if (!p->Accion(QString::fromLatin1(n))->isEnabled()) desactivadas << QString::fromLatin1(n);
        QVERIFY2(desactivadas.isEmpty(), qPrintable(desactivadas.join(", ")));

        // The calculator does not exist until its command is first used.
        QVERIFY(!p->Calculadora());
        p->Accion(QStringLiteral("AccCalculadora"))->trigger();
        TFmCalculadora* c = p->Calculadora();
        QVERIFY(c);
        QVERIFY(QTest::qWaitForWindowExposed(c));
        QVERIFY(c->windowTitle().startsWith(QStringLiteral("Calculator \u2013 ")));
        // Leaves a value in the memory before hiding the window. The second trigger must bring
        // back the same object with its "M" mark, which a newly made calculator would lack.
        c->Estado().Entrada(QStringLiteral("8"));
        c->Estado().Memoria_Guardar();
        c->Mostrar_Estado();
        c->hide();
        p->Accion(QStringLiteral("AccCalculadora"))->trigger();
        QCOMPARE(p->Calculadora(), c);
        QVERIFY(c->isVisible());
        QCOMPARE(c->PnlMemoria->text(), QStringLiteral("M"));
        // Out of sight with the program, back with it.
        p->Situar_Calculadora(false);
        QVERIFY(!c->isVisible());
        p->Situar_Calculadora(true);
        QVERIFY(c->isVisible());
        // The calculator goes with the program.
        QPointer<TFmCalculadora> guardada(c);
        p->Terminar_Programa();
        QVERIFY(!guardada);

        // The window object outlives Terminar_Programa(), and its commands still answer.
        p->Accion(QStringLiteral("AccContenidos"))->trigger();
        QCOMPARE(avisos.Cuantos(QStringLiteral("The help pages of the program are not installed")), 1);
        // Taken down in reverse order of creation: the window, the data module, then the language
        // table.
        p.reset();
        modulo.reset();
        Cerrar_Tabla_Idioma();
    }
};

QTEST_MAIN(tst_HerramientasPrincipal)
#include "tst_HerramientasPrincipal.moc"
