// The error reporter: classification, message composition, the error log and its retries, and
// exceptions escaping event handlers.
#include "platform/db/ErroresMotor.h"
#include "shell/Aplicacion.h"
#include "base/CarpetaPrograma.h"
#include "base/Excepciones.h"
#include "tests/common/RespuestaModal.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include "platform/db/ExcepcionBd.h"

#include <QtTest>
#include <cerrno>
#include <memory>
#include <system_error>

namespace {
// Returns an empty array both for a file that cannot be opened and for one with no content, so
// tests where the difference matters ask QFile::exists or isFile instead.
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace
// Lets a test row carry an exception through QVariant. The pointer to the base class keeps the
// concrete type, which storing a std::exception by value would slice away.
Q_DECLARE_METATYPE(std::shared_ptr<std::exception>)

class tst_Excepciones : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> carpeta;

    // Answers the next error box and keeps its message.
    QString* Responder_Caja() {
        // On the heap because the answer is filled in after this method has returned, when the box
        // opens. The caller owns the string and must keep it alive until then; it stays empty if
        // no box with the label appears.
        auto texto = new QString;
        Responder_Modal([texto](QWidget* w) {
            // The text is copied before the key click, since closing the box may take the label
            // with it.
            if (auto* l = w->findChild<QLabel*>(QStringLiteral("LblMensaje"))) *texto = l->text();
            QTest::keyClick(w, Qt::Key_Return);
        });
        return texto;
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // A value inherited from the environment must not influence the run.
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }
    // Runs before each test function and each data row. The reporter is reached through
    // Control_Excepciones() and outlives a single test, so whatever an earlier one left in it is
    // put back here.
    void init() {
        // Assigning the new folder deletes the previous one with its log, so each test starts
        // without an error file. The program folder must then be pointed at the new path before
        // anything is reported.
        carpeta = std::make_unique<QTemporaryDir>();
        QVERIFY(carpeta->isValid());
        Usar_Carpeta_Programa(carpeta->path(), QStringLiteral("ColeccionesTevo"));
        Instalar_Control_Excepciones(true, nullptr);
        // Drops the callback of reintentos, which refers to local variables of a finished call.
        Control_Excepciones().Preguntar_Reintento = nullptr;
        // A report puts the class back to 0 but leaves the code standing, so without this line a
        // later direct write could add the code of an earlier error.
        Control_Excepciones().Codigo_Error = 0;
        Control_Excepciones().Texto_Excepcion.clear();
    }

    // The name is worked out on each call from the current program name: the extension goes, the
    // first letter stays and the rest is lowered, so "AdminColeccionesTevo.exe" gives
    // "Admincoleccionestevo_errores.txt".
    void nombre_fichero() {
        QCOMPARE(Fichero_Errores(), carpeta->path() + QStringLiteral("/Coleccionestevo_errores.txt"));
        Usar_Carpeta_Programa(carpeta->path(), QStringLiteral("AdminColeccionesTevo.exe"));
        QCOMPARE(QFileInfo(Fichero_Errores()).fileName(), QStringLiteral("Admincoleccionestevo_errores.txt"));
    }

    // Classes are 0 none, 1 other error, 2 data access and 3 engine. The class decides which table
    // of texts the code is looked up in, so the same number can give different messages.
    void composicion_data() {
        QTest::addColumn<int>("clase");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("esperado");
        // This heading stands in only when there is no user message. The composed text separates
        // its parts with two carriage returns, which the box shows as line feeds.
        const QString cab = QStringLiteral("The following error has occurred:\r\r");
        const QString mod = QStringLiteral("This record is being modified by another user");
        QTest::newRow("engine 10258 with user message")
            << 3 << 10258 << "Saving the book" << "Saving the book\r\rLocked\r\r" + mod;
        QTest::newRow("engine 10258 unhandled") << 3 << 10258 << "" << cab + "Locked\r\r" + mod;
        // A code without a text of its own falls back to the bare number; the blank before "with"
        // is part of the expected text.
        QTest::newRow("engine unknown code") << 3 << 12345 << "" << cab + "Locked\r\r with the error code 12345";
        // Code 0 means that there is no code, so nothing follows the error text.
        QTest::newRow("engine no code") << 3 << 0 << "" << cab + "Locked";
        QTest::newRow("engine lost connection")
            << 3 << 11276 << "" << cab + "Locked\r\rThe connection to the database server has been lost.";
        QTest::newRow("data access not found 8709") << 2 << 8709 << "" << cab + "Locked\r\rRecord not found";
        // Pairs with the row above: 8709 has a text as a data-access code, but as an engine code
        // it is just a number.
        QTest::newRow("8709 is not an engine code") << 3 << 8709 << "" << cab + "Locked\r\r with the error code 8709";
        QTest::newRow("10258 is not a data-access code")
            << 2 << 10258 << "" << cab + "Locked\r\r with the error code 10258";
        QTest::newRow("other error with code") << 1 << 13 << "Ctx" << "Ctx\r\rLocked\r\r with the error code 13";
        QTest::newRow("other error without code") << 1 << 0 << "" << cab + "Locked";
        // 9729 has a text for the engine, as filtro_reclama shows, yet class 1 gives only the
        // number.
        QTest::newRow("other error ignores tables") << 1 << 9729 << "" << cab + "Locked\r\r with the error code 9729";
        // Class 0 wins over both the code and the user message, and the result is empty.
        QTest::newRow("class none shows nothing") << 0 << 9729 << "Ctx" << "";
    }
    void composicion() {
        QFETCH(int, clase);
        QFETCH(int, codigo);
        QFETCH(QString, usuario);
        QFETCH(QString, esperado);
        QCOMPARE(Componer_Mensaje_Error(uint8_t(clase), codigo, usuario, QStringLiteral("Locked")), esperado);
    }

    void clasificacion_data() {
        QTest::addColumn<std::shared_ptr<std::exception>>("excepcion");
        QTest::addColumn<int>("clase");
        QTest::addColumn<int>("codigo");
        QTest::newRow("engine") << std::shared_ptr<std::exception>(new EErrorMotor("x", 11280)) << 3 << 11280;
        QTest::newRow("engine error of a table")
            << std::shared_ptr<std::exception>(new tExcepcionBd(10258, QStringLiteral("locked"), QStringLiteral("BdLibros")))
            << 3 << 10258;
        // Class 0 composes to an empty message, which is what makes this exception silent.
        QTest::newRow("silent stop") << std::shared_ptr<std::exception>(new tAbortar) << 0 << 0;
        QTest::newRow("data access") << std::shared_ptr<std::exception>(new EErrorAccesoDatos("x", 8708)) << 2 << 8708;
        // The code 77 is dropped: this type shares class 2 with the data-access error but does not
        // bring its code along.
        QTest::newRow("other database") << std::shared_ptr<std::exception>(new EErrorBaseDatos("x", 77)) << 2 << 0;
        QTest::newRow("input/output") << std::shared_ptr<std::exception>(new EErrorEntradaSalida("x", 5)) << 1 << 5;
        QTest::newRow("system error keeps its code")
            << std::shared_ptr<std::exception>(new std::system_error(EACCES, std::generic_category(), "x")) << 1
            << EACCES;
        // Unlike EACCES above, ENOENT is reported as 0, so the message ends without a number.
        QTest::newRow("missing file has no code")
            << std::shared_ptr<std::exception>(new std::system_error(ENOENT, std::generic_category(), "x")) << 1 << 0;
        QTest::newRow("plain error") << std::shared_ptr<std::exception>(new std::runtime_error("x")) << 1 << 0;
    }
    void clasificacion() {
        QFETCH(std::shared_ptr<std::exception>, excepcion);
        QFETCH(int, clase);
        QFETCH(int, codigo);
        errno = EACCES;  // a stale system error must not leak into the report
        tExcepcion r;
        // The argument is seen as a plain std::exception, so class and code have to come from its
        // run-time type.
        r.Clasificar(*excepcion);
        QCOMPARE(int(r.Clase_Error), clase);
        QCOMPARE(r.Codigo_Error, codigo);
    }

    // Reported with a box, logged with the user message and the code line; class reset after.
    void tratar_y_registrar() {
        // The answer must be arranged before the report, because the box is modal and would
        // otherwise wait for a user.
        std::unique_ptr<QString> mostrado(Responder_Caja());
        Control_Excepciones().Tratar_Excepcion(EErrorMotor("Table locked", 10258), QStringLiteral("Saving the book"));
        QCOMPARE(*mostrado, QStringLiteral("Saving the book\n\nTable locked\n\nThis record is being modified by "
                                           "another user"));
        QCOMPARE(int(Control_Excepciones().Clase_Error), 0);
        QCOMPARE(Control_Excepciones().Codigo_Error, 10258);
        const QByteArray log = Leer(Fichero_Errores());
        QVERIFY(log.startsWith("***** "));
        const QList<QByteArray> lineas = log.split('\n');
        // Each line ends in CR LF, so splitting at the line feed leaves a carriage return at the
        // end of each piece.
        QCOMPARE(lineas.size(), 5);  // four lines and the empty rest after the last line end
        QVERIFY(lineas[0].contains("   Pc: ") && lineas[0].contains(", Usuario: ") && lineas[0].endsWith('\r'));
        // Through Tratar_Excepcion the user message is followed by two carriage returns; written
        // directly, as in reintentos, it has only one.
        QCOMPARE(lineas[1], QByteArray("Mensaje de usuario: Saving the book\r\r"));
        QCOMPARE(lineas[2], QByteArray("Table locked\r"));
        // The accented letter is the single byte F3 in the log. The literal is split because the
        // "d" after it is a hexadecimal digit and would be read as part of the escape.
        QCOMPARE(lineas[3], QByteArray("C\xF3" "digo de Error: 10258\r"));

        // A second report is appended, never replacing the first; no code line for code 0.
        std::unique_ptr<QString> otro(Responder_Caja());
        Control_Excepciones().Tratar_Excepcion(std::runtime_error("No such file"), QString());
        QCOMPARE(*otro, QStringLiteral("The following error has occurred:\n\nNo such file"));
        const QByteArray log2 = Leer(Fichero_Errores());
        QVERIFY(log2.startsWith(log));
        // Only the part after the first entry is examined, since that entry does contain a code
        // line and a user message.
        QVERIFY(log2.mid(log.size()).endsWith("\r\nNo such file\r\n"));
        QVERIFY(!log2.mid(log.size()).contains("digo de Error"));
        QVERIFY(!log2.mid(log.size()).contains("Mensaje de usuario"));
    }

    void filtro_reclama() {
        int vistas = 0;
        // A filter that returns true claims the exception, and then neither box nor log follows.
        // It refers to a local counter, so init must replace it before the next test reports
        // anything.
        Instalar_Control_Excepciones(true, [&](const std::exception& e) {
            ++vistas;
            // The pointer form of the cast gives null for other types instead of throwing, and the
            // test of m below relies on that.
            auto* m = dynamic_cast<const EErrorMotor*>(&e);
            return m && (m->Codigo == CodigosErrorBd::ERROR_CONEXION_PERDIDA || m->Codigo == CodigosErrorBd::ERROR_NO_CONECTA);
        });
        // No answer is arranged here: a claimed error must not open a box.
        Control_Excepciones().Tratar_Excepcion(EErrorMotor("lost", 11276), QString());
        QCOMPARE(vistas, 1);
        QVERIFY(!QFile::exists(Fichero_Errores()));
        // A code the filter does not claim is reported as usual.
        std::unique_ptr<QString> mostrado(Responder_Caja());
        Control_Excepciones().Tratar_Excepcion(EErrorMotor("dup", 9729), QString());
        QVERIFY(mostrado->contains(QStringLiteral("There is another record with the same key values")));
        QVERIFY(QFile::exists(Fichero_Errores()));
    }

    void sin_registro() {
        // The first argument switches off only the log; the box still appears.
        Instalar_Control_Excepciones(false, nullptr);
        std::unique_ptr<QString> mostrado(Responder_Caja());
        Control_Excepciones().Tratar_Excepcion(std::runtime_error("shown only"), QString());
        QVERIFY(mostrado->contains(QStringLiteral("shown only")));
        QVERIFY(!QFile::exists(Fichero_Errores()));
    }

    // The log cannot be opened (a folder stands in its place) for the first attempts.
    void reintentos_data() {
        QTest::addColumn<int>("reparar_en");  // the question at which the obstacle is removed, 0 never
        QTest::addColumn<QList<bool>>("respuestas");
        QTest::addColumn<int>("preguntas");
        QTest::addColumn<bool>("escrito");
        // Attempts one and two meet the folder, the second question removes it, and the third
        // attempt writes: two questions in all.
        QTest::newRow("written after two failed attempts") << 2 << QList<bool>{true, true} << 2 << true;
        // The obstacle is gone by the time No is answered, so a missing log proves that the answer
        // stopped the retries.
        QTest::newRow("No to the first question") << 1 << QList<bool>{false} << 1 << false;
        // Both answers are Yes, but after the third failure no further question is asked, so the
        // count stays at 2.
        QTest::newRow("three failures, then silence") << 0 << QList<bool>{true, true} << 2 << false;
    }
    void reintentos() {
        QFETCH(int, reparar_en);
        QFETCH(QList<bool>, respuestas);
        QFETCH(int, preguntas);
        QFETCH(bool, escrito);
        const QString ruta = Fichero_Errores();
        // A folder with the log's own name makes opening the file fail.
        QVERIFY(QDir().mkpath(ruta));
        int n = 0;
        Control_Excepciones().Preguntar_Reintento = [&]() {
            ++n;
            if (n == reparar_en) QDir(ruta).removeRecursively();
            // Questions count from 1 and the list from 0. A question beyond the list gets No,
            // which ends the retries and shows up in the count.
            return n <= respuestas.size() ? respuestas.at(n - 1) : false;
        };
        // The writer takes the error text from this field, not from an argument, so it is set by
        // hand when Tratar_Excepcion is left out.
        Control_Excepciones().Texto_Excepcion = QStringLiteral("Disk full");
        Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Packing the data"));
        QCOMPARE(n, preguntas);
        // False both when the folder is still there and when nothing is left at the path.
        QCOMPARE(QFileInfo(ruta).isFile(), escrito);
        if (escrito) QVERIFY(Leer(ruta).contains("Mensaje de usuario: Packing the data\r\nDisk full\r\n"));
    }

    // An exception thrown in a slot is shown and logged, and the event loop goes on.
    void excepcion_en_slot() {
        // The test depends on the application class created in main; a plain QApplication would
        // not do.
        QVERIFY(qobject_cast<tAplicacion*>(qApp));
        std::unique_ptr<QString> mostrado(Responder_Caja());
        // Nothing is thrown here: the slot runs later, inside the event loop that QTRY_VERIFY
        // turns below.
        QTimer::singleShot(0, this, []() { throw EErrorMotor("Server gone", CodigosErrorBd::ERROR_CONEXION_PERDIDA); });
        bool siguio = false;
        // Fires after the throwing slot and so shows that events are still delivered.
        QTimer::singleShot(50, this, [&]() { siguio = true; });
        QTRY_VERIFY(siguio);
        QTRY_VERIFY(!mostrado->isEmpty());
        // Only the start is compared, because code 11276 adds the lost-connection text after the
        // message.
        QVERIFY(mostrado->startsWith(QStringLiteral("The following error has occurred:\n\nServer gone")));
        const QByteArray log = Leer(Fichero_Errores());
        QVERIFY(log.contains("Server gone\r\nC\xF3" "digo de Error: 11276\r\n"));
        QVERIFY(!log.contains("Mensaje de usuario"));
    }

    void ejecutar_protegido() {
        std::unique_ptr<QString> mostrado(Responder_Caja());
        // An int is no std::exception and has no text, so the box says "Unknown error" and the
        // call returns false.
        QVERIFY(!Ejecutar_Protegido([] { throw 42; }, QStringLiteral("Starting")));
        QCOMPARE(*mostrado, QStringLiteral("Starting\n\nUnknown error"));
        QVERIFY(Ejecutar_Protegido([] {}));
    }
};
// Written out instead of using QTEST_MAIN, which would create a standard Qt application and leave
// excepcion_en_slot without tAplicacion. The application must exist before the test object runs.
int main(int argc, char** argv) {
    tAplicacion app(argc, argv);
    tst_Excepciones prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_Excepciones.moc"
