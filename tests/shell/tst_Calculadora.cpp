// The desk calculator window on screen: the keyboard map (Enter acts on its release, Space is the
// sign, other keys are swallowed), the keys' clicks, the clipboard menu, the currency keys'
// captions, and the button that keeps the window with its memory across closing and reopening.
#include "shell/BotonCalculadora.h"
#include "shell/Calculadora.h"
#include "shell/InfoCalculadora.h"
#include "tests/common/GrabadorAvisos.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

// Drives the calculator window through synthetic key presses and mouse clicks, and reads the
// result back from its panels, tool tips and visibility. Teclear turns one string into key events,
// so a whole calculation fits in one row of a data table. The tests that work with decimals fix
// the separator to a point right after building the window, so their expected texts hold under any
// locale. The last test goes through the button that owns the window, since there the state has to
// outlive a close.
class tst_Calculadora : public QObject {
    Q_OBJECT

    static void Teclear(QWidget* W, const QString& Teclas) {
        for (const QChar c : Teclas) {
            if (c == QLatin1Char('\n')) {
                QTest::keyPress(W, Qt::Key_Return);
                // The release is the half that computes: with the press alone "2+3*4" would stay
                // at its last entry, 4.
                QTest::keyRelease(W, Qt::Key_Return);
            } else if (c == QLatin1Char('\b')) {
                QTest::keyClick(W, Qt::Key_Backspace);
            } else if (c == QLatin1Char(' ')) {
                QTest::keyClick(W, Qt::Key_Space);
            } else {
                // Everything else goes out one character at a time, which keeps it in order with
                // the special keys above.
                QTest::keyClicks(W, QString(c));
            }
        }
    }

   private Q_SLOTS:
    // Test mode points the standard paths at separate test folders, so the user's own settings
    // stay out of the run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void teclado_data() {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("paneles");
        // The second operator works out 2+3=5 and makes it the first operand, then 5 x 4 gives 20.
        // The last panel is empty, hence the trailing blank.
        QTest::newRow("2+3*4 Enter") << "2+3*4\n" << "20" << "5 x 4 ";
        QTest::newRow("200%15=") << "200%15=" << "30" << "200 % 15 ";
        QTest::newRow("Enter on a pending operation") << "5+\n" << "" << "5 +  ";
        // 123 becomes -123 and then -12. No operation is pending, so four empty panels joined by
        // blanks leave three blanks.
        QTest::newRow("space is the sign, backspace the last digit") << "123 \b" << "-12" << "   ";
        QTest::newRow("letters are swallowed") << "4a/b2=" << "2" << "4 / 2 ";
        QTest::newRow("the decimal key") << "1.5*2=" << "3" << "1.5 x 2 ";
    }
    void teclado() {
        QFETCH(QString, teclas);
        QFETCH(QString, display);
        QFETCH(QString, paneles);
        tGrabadorAvisos avisos;
        TFmCalculadora c;
        c.Usar_Separador(QLatin1Char('.'));
        c.show();
        // Keys are sent only once the window is really on screen; if it does not show in time the
        // test ends here.
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        Teclear(&c, teclas);
        QCOMPARE(c.PnlDisplay->text(), display);
        const QString p = QStringList{c.PnlOperando1->text(), c.PnlOperacion->text(), c.PnlOperando2->text(),
                                      c.PnlOperacionNueva->text()}
                              .join(' ');
        QCOMPARE(p, paneles);
        // Enter never closed the window through a default button.
        QVERIFY(c.isVisible());
    }

    void teclas_pulsadas() {
        tGrabadorAvisos avisos;
        TFmCalculadora c;
        c.Usar_Separador(QLatin1Char('.'));
        // The box of a fault stands over the cleared display, not over the figures that caused it.
        QString bajo_el_aviso = QStringLiteral("unset");
        // Runs while the fault is being reported, so it catches the display at that very moment.
        // If it were never called, "unset" would remain and the comparison below would fail.
        Instalar_Manejador_Avisos([&](const QString&, const QString&, bool, uint8_t, uint8_t) {
            bajo_el_aviso = c.PnlDisplay->text();
            return true;
        });
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        // Stores 9 in the memory, then divides 9 by 0 to raise the fault.
        for (QPushButton* b : {c.BtnNum[9], c.BtnMS, c.BtnDividir, c.BtnNum[0], c.BtnIgual}) QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(bajo_el_aviso, QString());
        QCOMPARE(c.PnlDisplay->text(), QString());
        // The fault clears the calculation but not the memory, which still holds the 9.
        QCOMPARE(c.PnlMemoria->text(), QStringLiteral("M"));
        QCOMPARE(c.PnlMemoria->toolTip(), QStringLiteral("9"));
        QCOMPARE(c.PnlMemoria->statusTip(), QStringLiteral("The value of the memory is 9"));
        // Recalling the 9 and taking its root, 3, shows that the keys still work after the fault.
        QTest::mouseClick(c.BtnMR, Qt::LeftButton);
        QCOMPARE(c.PnlDisplay->text(), QStringLiteral("9"));
        QTest::mouseClick(c.BtnRaizCuadrada, Qt::LeftButton);
        QCOMPARE(c.PnlDisplay->text(), QStringLiteral("3"));
        QVERIFY(!c.BtnEnviar->isEnabled());
        QTest::mouseClick(c.BtnCancelar, Qt::LeftButton);
        QVERIFY(!c.isVisible());
    }

    void portapapeles() {
        TFmCalculadora c;
        c.Usar_Separador(QLatin1Char('.'));
        QClipboard* cb = QGuiApplication::clipboard();
        // The blanks around the number must not stop it from being read.
        cb->setText(QStringLiteral("  42.5 "));
        c.Pegar();
        QCOMPARE(c.PnlDisplay->text(), QStringLiteral("42.5"));
        // A refused paste leaves the earlier 42.5 standing instead of clearing it.
        cb->setText(QStringLiteral("not a number"));
        c.Pegar();
        QCOMPARE(c.PnlDisplay->text(), QStringLiteral("42.5"));
        // A picture on the clipboard is no text: ignored.
        auto* imagen = new QMimeData;
        imagen->setImageData(QImage(4, 4, QImage::Format_RGB32));
        // The clipboard takes ownership of the object, so it is not deleted here.
        cb->setMimeData(imagen);
        c.Pegar();
        QCOMPARE(c.PnlDisplay->text(), QStringLiteral("42.5"));
        // The copy replaces the picture, so the clipboard has text again.
        c.Copiar();
        QCOMPARE(cb->text(), QStringLiteral("42.5"));
    }

    void monedas_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("simbolo");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::newRow("reset settings") << "" << "" << "" << "Convert to local currency";
        QTest::newRow("named currency") << "euros" << "€" << "€" << "Convert to euros";
    }
    void monedas() {
        QFETCH(QString, local);
        QFETCH(QString, simbolo);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        // The settings are global. Resetting them here also covers a row that stopped at a failed
        // comparison before reaching the reset at the end.
        Reiniciar_Info_Calculadora();
        Info_Calculadora.Moneda_Local = local;
        Info_Calculadora.Simbolo_Local = simbolo;
        // Built after the settings are filled in, because the captions are checked straight after
        // construction.
        TFmCalculadora c;
        QCOMPARE(c.BtnConvMonedaPropia->text(), caption);
        QCOMPARE(c.BtnConvMonedaPropia->toolTip(), hint);
        // Without a caption the key shows its glyph.
        QCOMPARE(c.BtnConvMonedaPropia->icon().isNull(), !caption.isEmpty());
        Reiniciar_Info_Calculadora();
    }

    // Closing and reopening shows the same memory, constant and display.
    void boton_conserva_la_ventana() {
        QWidget ventana;
        // The parent window owns the button and deletes it.
        auto* boton = new tBotonCalculadora(&ventana);
        boton->Titulo = QStringLiteral("Calculator - Test");
        ventana.show();
        // The calculator does not exist until the first click creates it.
        QVERIFY(!boton->Calculadora());
        QTest::mouseClick(boton, Qt::LeftButton);
        TFmCalculadora* c = boton->Calculadora();
        QVERIFY(c);
        QVERIFY(QTest::qWaitForWindowExposed(c));
        QCOMPARE(c->windowTitle(), QStringLiteral("Calculator - Test"));
        QVERIFY(c->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(c->PnlDisplay->text(), QString());
        // After the 7 is stored in memory and constant, the 3 starts a new entry: the display ends
        // at 3, not 73.
        Teclear(c, QStringLiteral("7"));
        QTest::mouseClick(c->BtnMS, Qt::LeftButton);
        QTest::mouseClick(c->BtnKS, Qt::LeftButton);
        Teclear(c, QStringLiteral("3"));
        QTest::keyClick(c, Qt::Key_Escape);
        QVERIFY(!c->isVisible());
        QTest::mouseClick(boton, Qt::LeftButton);
        // The same object comes back, which is why display, memory and constant are still there.
        QCOMPARE(boton->Calculadora(), c);
        QVERIFY(c->isVisible());
        QCOMPARE(c->PnlDisplay->text(), QStringLiteral("3"));
        QCOMPARE(c->PnlMemoria->text(), QStringLiteral("M"));
        QCOMPARE(c->PnlConstante->text(), QStringLiteral("K"));
    }
};

// Widgets and the clipboard need a full application object, not just an event loop.
QTEST_MAIN(tst_Calculadora)
#include "tst_Calculadora.moc"
