// The progress window: the bar never passes its maximum, the right window is disabled and
// enabled again, and cancelling asks first, sets the caller's flag and leaves the close to it.
#include "shell/Progreso.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/RespuestaModal.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Drives the progress window through its free functions: Mostrar_Progreso opens it,
// Avanzar_Progreso moves the bar and changes the text, and Cerrar_Progreso removes it.
// Form_Progreso and Barra_Progreso give access to the current window and bar, or null when there
// is none. The tests share one main window, built once in initTestCase, whose enabled state shows
// which window was blocked. Since there is a single progress window at a time, cleanup closes it
// after each test or data row so that the next one starts without it.
class tst_Progreso : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    std::unique_ptr<QMainWindow> m_principal;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // Drops a value inherited from the environment before any window opens, so the run does
        // not depend on how it was started.
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        QVERIFY(m_tmp.isValid());
        Usar_Carpeta_Programa_Prueba(m_tmp.path());
        m_principal = std::make_unique<QMainWindow>();
        m_principal->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_principal.get()));
    }
    // Runs after a failed test too, so a window left open by an early return does not reach the
    // next row. The main window must come back enabled every time.
    void cleanup() {
        Cerrar_Progreso();
        QVERIFY(!Form_Progreso());
        QVERIFY(m_principal->isEnabled());
    }

    void avanzar_data() {
        QTest::addColumn<int>("posicion");
        QTest::addColumn<int>("incremento");
        QTest::addColumn<int>("esperada");
        QTest::newRow("step") << 10 << 5 << 15;
        // 95 + 10 would be 105, so the bar has to stop at the maximum of 100.
        QTest::newRow("past the maximum stops at it") << 95 << 10 << 100;
        QTest::newRow("zero changes only the text") << 40 << 0 << 40;
        // A negative step does not move the bar back: 40 with -3 stays 40, while the text still
        // changes.
        QTest::newRow("negative changes only the text") << 40 << -3 << 40;
    }
    void avanzar() {
        QFETCH(int, posicion);
        QFETCH(int, incremento);
        QFETCH(int, esperada);
        Mostrar_Progreso(nullptr, QStringLiteral("Compacting"), QStringLiteral("Please wait."), 0, 100, nullptr, nullptr);
        TFormProgreso* f = Form_Progreso();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->windowTitle(), QStringLiteral("Compacting"));
        QCOMPARE(f->LblInfo->text(), QStringLiteral("Please wait."));
        QCOMPARE(f->ProgressBar->value(), 0);
        // Sets the starting point directly on the bar, so the result depends on a single
        // Avanzar_Progreso call.
        Barra_Progreso()->setValue(posicion);
        Avanzar_Progreso(QStringLiteral("Table BdLibros"), incremento);
        QCOMPARE(f->ProgressBar->value(), esperada);
        QCOMPARE(f->LblProgreso->text(), QStringLiteral("Table BdLibros"));
    }

    void sin_ventana() {
        QVERIFY(!Form_Progreso());
        // Advancing with no window open must be harmless and must not create one.
        Avanzar_Progreso(QStringLiteral("nothing"), 5);
        QVERIFY(!Form_Progreso());
        QVERIFY(!Barra_Progreso());
    }

    // A second call leaves the first window and its settings.
    void segunda_llamada() {
        const QPixmap icono(32, 32);
        Mostrar_Progreso(nullptr, QStringLiteral("First"), QStringLiteral("one"), 0, 10, &icono, nullptr);
        TFormProgreso* f = Form_Progreso();
        QVERIFY(f->ImgIcono->isVisibleTo(f));
        Mostrar_Progreso(nullptr, QStringLiteral("Second"), QStringLiteral("two"), 0, 99, nullptr, nullptr);
        QCOMPARE(Form_Progreso(), f);
        QCOMPARE(f->windowTitle(), QStringLiteral("First"));
        QCOMPARE(f->ProgressBar->maximum(), 10);
        Cerrar_Progreso();
        // After a close the next call does take its own settings; the null icon must hide the
        // image, with nothing left over from the first window.
        Mostrar_Progreso(nullptr, QStringLiteral("Third"), QString(), 0, 5, nullptr, nullptr);
        QVERIFY(!Form_Progreso()->ImgIcono->isVisibleTo(Form_Progreso()));
    }

    // From a modal dialog the dialog is disabled; from any other window the main window is.
    void propietario() {
        // A loose window that is not modal: although passed as the owner it stays enabled, and the
        // main window is blocked instead.
        QWidget suelta;
        suelta.show();
        Mostrar_Progreso(&suelta, QStringLiteral("x"), QString(), 0, 1, nullptr, nullptr);
        QVERIFY(!m_principal->isEnabled());
        QVERIFY(suelta.isEnabled());
        Cerrar_Progreso();
        QVERIFY(m_principal->isEnabled());

        QDialog dialogo(m_principal.get());
        bool deshabilitado = false, principal_habilitado = false, rehabilitado = false;
        // Queued before exec so that it runs inside the dialog's own loop, while the dialog is
        // modal. Results go into variables checked afterwards, because a failing QVERIFY here
        // would leave the lambda before accept and exec would not return.
        QTimer::singleShot(0, &dialogo, [&] {
            Mostrar_Progreso(&dialogo, QStringLiteral("x"), QString(), 0, 1, nullptr, nullptr);
            deshabilitado = !dialogo.isEnabled();
            principal_habilitado = m_principal->isEnabled();
            Cerrar_Progreso();
            rehabilitado = dialogo.isEnabled();
            dialogo.accept();
        });
        dialogo.exec();
        QVERIFY(deshabilitado);
        QVERIFY(principal_habilitado);
        QVERIFY(rehabilitado);
    }

    // Cancel asks; Yes sets the flag and hides the window, No keeps both as they were; the
    // caller's own close afterwards asks nothing.
    void cancelar_data() {
        QTest::addColumn<bool>("si");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void cancelar() {
        QFETCH(bool, si);
        // The window writes here when the user confirms, so the caller's variable must outlive the
        // window.
        bool cancelado = false;
        Mostrar_Progreso(nullptr, QStringLiteral("Backup"), QString(), 0, 10, nullptr, &cancelado);
        TFormProgreso* f = Form_Progreso();
        QVERIFY(f->BtnCancelar->isEnabled());
        QString pregunta;
        // The answer is arranged before the click, since the question is modal. The lambda keeps
        // the text first, then presses the button for this row.
        Responder_Modal([&](QWidget* w) {
            const auto etiquetas = w->findChildren<QLabel*>();
            for (QLabel* l : etiquetas)
                if (l->objectName() == QLatin1String("LblMensaje")) pregunta = l->text();
            w->findChild<QPushButton*>(si ? QStringLiteral("BtnAceptar") : QStringLiteral("BtnCancelar"))->click();
        });
        QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
        QTRY_VERIFY(!pregunta.isEmpty());
        QCOMPARE(pregunta, QStringLiteral("Do you want to cancel this process?"));
        QCOMPARE(cancelado, si);
        QCOMPARE(f->isVisible(), !si);
        // Even after Yes the window is only hidden and still exists; the caller has to finish with
        // Cerrar_Progreso.
        QCOMPARE(Form_Progreso(), f);

        bool otra_pregunta = false;
        // A second responder stands ready to catch any further question; the 400 ms wait below
        // lets it act before the check.
        Responder_Modal([&](QWidget* w) {
            otra_pregunta = true;
            w->close();
        }, 300);
        Cerrar_Progreso();
        QTest::qWait(400);
        QVERIFY(!otra_pregunta);
        QCOMPARE(cancelado, si);
    }

    // Without a flag the user can neither cancel nor close the window.
    void sin_bandera() {
        Mostrar_Progreso(nullptr, QStringLiteral("Upgrade"), QString(), 0, 10, nullptr, nullptr);
        TFormProgreso* f = Form_Progreso();
        QVERIFY(!f->BtnCancelar->isEnabled());
        QVERIFY(!(f->windowFlags() & Qt::WindowSystemMenuHint));
        // Closing the window and pressing Escape are separate ways out, and both must be refused.
        f->close();
        QTest::keyClick(f, Qt::Key_Escape);
        QVERIFY(f->isVisible());
        QCOMPARE(Form_Progreso(), f);
    }
};

QTEST_MAIN(tst_Progreso)
#include "tst_Progreso.moc"
