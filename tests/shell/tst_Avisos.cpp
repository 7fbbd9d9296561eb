// The program's message boxes, driven on the offscreen platform.
#include "tests/common/RespuestaModal.h"
#include "base/Avisos.h"
#include "shell/FormAvisos.h"
#include "base/TablaIdioma.h"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QWindow>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The ways caja() can answer a box: two keys, the window's close box and a click on either button.
enum tRespuesta { rIntro, rEscape, rCerrar, rClicAceptar, rClicCancelar };
}
// Needed for the enum to be a test data column; the macro has to stand outside any namespace and
// after the enum.
Q_DECLARE_METATYPE(tRespuesta)

class tst_Avisos : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // Most tests here need a real box to answer; desatendido() sets the variable itself for
        // its own two calls.
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        // The box's design texts are Spanish: the program always has its English rows open.
        QVERIFY(m_tmp.isValid());
        const QString tabla = m_tmp.filePath(QStringLiteral("ColeccionesTevo_eng.dat"));
        tFilaIdioma aceptar{QStringLiteral("TFormAvisos"), QStringLiteral("BtnAceptar"), QStringLiteral("Caption"),
                            QStringLiteral("&Accept"), QString()};
        tFilaIdioma cancelar{QStringLiteral("TFormAvisos"), QStringLiteral("BtnCancelar"), QStringLiteral("Caption"),
                             QStringLiteral("&Cancel"), QString()};
        // Only these two captions are translated by the table, and it must be written before it is
        // opened.
        Escribir_Tabla_Idioma(tabla, {aceptar, cancelar});
        Abrir_Tabla_Idioma(tabla);
    }

    void titulos_data() {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("error") << "" << 0 << "Error";
        QTest::newRow("information") << "" << 1 << "Information";
        QTest::newRow("warning") << "" << 2 << "Warning";
        QTest::newRow("confirmation") << "" << 3 << "Confirmation";
        // Kinds beyond 3 fall back to "Error", both just past the range and at 255, the highest
        // value the byte can hold.
        QTest::newRow("unknown kind") << "" << 4 << "Error";
        QTest::newRow("highest byte") << "" << 255 << "Error";
        // A title given by the caller wins over the one derived from the kind.
        QTest::newRow("given title kept") << "Delete record" << 3 << "Delete record";
    }
    void titulos() {
        QFETCH(QString, titulo);
        QFETCH(int, tipo);
        QFETCH(QString, esperado);
        QCOMPARE(Titulo_Aviso(titulo, uint8_t(tipo)), esperado);
    }

    void pitidos_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("pita");
        QTest::newRow("error") << 0 << true;
        QTest::newRow("information") << 1 << false;
        QTest::newRow("warning") << 2 << true;
        QTest::newRow("confirmation") << 3 << false;
        // Agrees with titulos(): an unknown kind is treated as an error, so it beeps as well.
        QTest::newRow("out of range is an error") << 200 << true;
    }
    void pitidos() {
        QFETCH(int, tipo);
        QFETCH(bool, pita);
        QCOMPARE(Aviso_Con_Pitido(uint8_t(tipo)), pita);
    }

    void mitad_data() {
        QTest::addColumn<int>("valor");
        QTest::addColumn<int>("mitad");
        QTest::newRow("even") << 10 << 5;
        // Halves go to the even neighbour: 5 / 2 = 2.5 gives 2, while 7 / 2 = 3.5 gives 4. Plain
        // integer division would give 3 for the second. The layout positions below depend on this
        // rounding.
        QTest::newRow("half down to even") << 5 << 2;
        QTest::newRow("half up to even") << 7 << 4;
        // -2.5 goes to -2, the even neighbour, and not away from zero to -3.
        QTest::newRow("negative half to even") << -5 << -2;
    }
    void mitad() {
        QFETCH(int, valor);
        QFETCH(int, mitad);
        QCOMPARE(Mitad_Redondeada(valor), mitad);
    }

    // The label layout at the 200-pixel boundary and the form's minimum height.
    void disposicion_data() {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("alto");
        // Height of the text once wrapped; it differs from the plain height only in the row that
        // wraps.
        QTest::addColumn<int>("alto_ajustado");
        QTest::addColumn<bool>("retorno");
        QTest::addColumn<bool>("centrado");
        QTest::addColumn<bool>("ajuste");
        QTest::addColumn<QSize>("formulario");
        QTest::addColumn<QPoint>("etiqueta");
        // In all rows the icon lies 48 pixels left of the label. Its top equals the label's,
        // except for unwrapped text 15 high, where it is at 28 and the label at 40.
        QTest::addColumn<QPoint>("icono");
        // panel 298 x 102: label top (102-15)/2 = 43.5 -> 44, minus the border.
        QTest::newRow("narrow one line") << 120 << 15 << 15 << false << true << false << QSize(298, 150)
                                         << QPoint(105, 40) << QPoint(57, 28);
        // (102-17)/2 = 42.5 -> 42: halves go to even.
        QTest::newRow("narrow with return") << 199 << 17 << 17 << true << false << false << QSize(298, 150)
                                            << QPoint(66, 38) << QPoint(18, 38);
        // The last width that does not wrap, but no longer centred; 199 is not centred either,
        // because its text has a return.
        QTest::newRow("exactly 200") << 200 << 15 << 15 << false << false << false << QSize(298, 150)
                                     << QPoint(65, 40) << QPoint(17, 28);
        // Wrapped at 500: the form grows to 48 + 90 + 80 and the icon follows the label's top.
        QTest::newRow("201 wraps at 500") << 201 << 15 << 90 << false << false << true << QSize(598, 218)
                                          << QPoint(65, 36) << QPoint(17, 36);
        // 48 + 30 + 80 = 158 exceeds the minimum of 150, so the form grows. With one line, 48 + 15
        // + 80 = 143 and the minimum applies.
        QTest::newRow("two lines stay above minimum") << 150 << 30 << 30 << true << false << false
                                                      << QSize(298, 158) << QPoint(90, 36) << QPoint(42, 36);
    }
    void disposicion() {
        QFETCH(int, ancho);
        QFETCH(int, alto);
        QFETCH(int, alto_ajustado);
        QFETCH(bool, retorno);
        QFETCH(bool, centrado);
        QFETCH(bool, ajuste);
        QFETCH(QSize, formulario);
        QFETCH(QPoint, etiqueta);
        QFETCH(QPoint, icono);
        // The fixed 15 matches the text height of the single-line rows, which lets the function
        // tell one line from several.
        const tDisposicionAviso d = Calcular_Disposicion_Aviso(ancho, alto, alto_ajustado, 15, retorno);
        // The alignment is a set of flags, so only the horizontal centre bit is looked at.
        QCOMPARE(bool(d.Alineacion & Qt::AlignHCenter), centrado);
        QCOMPARE(d.Ajuste_Linea, ajuste);
        QCOMPARE(QSize(d.Ancho_Formulario, d.Alto_Formulario), formulario);
        QCOMPARE(QPoint(d.Etiqueta_X, d.Etiqueta_Y), etiqueta);
        QCOMPARE(QPoint(d.Icono_X, d.Icono_Y), icono);
    }

    // A real box: captions, visibility, default button, and what each way of closing answers.
    void caja_data() {
        // 0 is yes/no, 1 accept/cancel and 2 accept only; 9 stands for a set the box does not
        // know.
        QTest::addColumn<int>("botones");
        QTest::addColumn<bool>("cancelar_defecto");
        QTest::addColumn<tRespuesta>("respuesta");
        QTest::addColumn<QString>("texto_aceptar");
        QTest::addColumn<bool>("cancelar_visible");
        QTest::addColumn<bool>("resultado");
        // The leading blank belongs to the caption and is compared exactly.
        QTest::newRow("yes/no, No default, Enter") << 0 << true << rIntro << " &Yes" << true << false;
        QTest::newRow("yes/no, Yes default, Enter") << 0 << false << rIntro << " &Yes" << true << true;
        QTest::newRow("yes/no, Escape") << 0 << false << rEscape << " &Yes" << true << false;
        QTest::newRow("yes/no, close box") << 0 << false << rCerrar << " &Yes" << true << false;
        QTest::newRow("yes/no, click Yes") << 0 << true << rClicAceptar << " &Yes" << true << true;
        QTest::newRow("accept/cancel, Cancel default") << 1 << true << rIntro << "&Accept" << true << false;
        QTest::newRow("accept/cancel, click Cancel") << 1 << false << rClicCancelar << "&Accept" << true << false;
        // With a single button, Escape counts as accepting, yet closing the window two rows
        // further down still answers false.
        QTest::newRow("accept only, Escape answers it") << 2 << false << rEscape << "&Accept" << false << true;
        QTest::newRow("accept only, Enter") << 2 << false << rIntro << "&Accept" << false << true;
        QTest::newRow("accept only, close box") << 2 << false << rCerrar << "&Accept" << false << false;
        // An unknown set leaves both buttons visible with their ordinary captions, and Enter
        // accepts through the default button.
        QTest::newRow("unknown set keeps design") << 9 << false << rIntro << "&Accept" << true << true;
    }
    void caja() {
        QFETCH(int, botones);
        QFETCH(bool, cancelar_defecto);
        QFETCH(tRespuesta, respuesta);
        QFETCH(QString, texto_aceptar);
        QFETCH(bool, cancelar_visible);
        QFETCH(bool, resultado);
        // Shows that a box really appeared; an answer given without one could match the expected
        // result by chance.
        bool visto = false;
        Responder_Modal([&](QWidget* w) {
            visto = true;
            auto* aceptar = w->findChild<QPushButton*>(QStringLiteral("BtnAceptar"));
            auto* cancelar = w->findChild<QPushButton*>(QStringLiteral("BtnCancelar"));
            QVERIFY(aceptar && cancelar);
            QCOMPARE(aceptar->text(), texto_aceptar);
            QCOMPARE(cancelar->isVisible(), cancelar_visible);
            QCOMPARE(aceptar->isDefault(), !cancelar_defecto);
            QCOMPARE(cancelar->isDefault(), cancelar_defecto);
            // The title passed is empty, so this one comes from the kind of message.
            QCOMPARE(w->windowTitle(), QStringLiteral("Confirmation"));
            switch (respuesta) {
                // Keys go to the box rather than to a button, so its own handling of the default
                // button and Escape decides the answer.
                case rIntro: QTest::keyClick(w, Qt::Key_Return); break;
                case rEscape: QTest::keyClick(w, Qt::Key_Escape); break;
                case rCerrar: w->close(); break;
                case rClicAceptar: QTest::mouseClick(aceptar, Qt::LeftButton); break;
                case rClicCancelar: QTest::mouseClick(cancelar, Qt::LeftButton); break;
            }
        });
        // Blocks until the handler above has closed the box, which is why the handler is set up
        // beforehand.
        const bool r = Confirmar(QString(), QStringLiteral("Do you want to go on?"), cancelar_defecto, taConfirmacion,
                                 uint8_t(botones));
        QVERIFY(visto);
        QCOMPARE(r, resultado);
    }

    // Avisar returns once its single button, the default, is answered with Escape.
    void avisar_escape() {
        QString titulo;
        Responder_Modal([&](QWidget* w) {
            titulo = w->windowTitle();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // Returns no answer to compare; getting past this line is what shows that Escape closes
        // the box.
        Avisar(QString(), QStringLiteral("Saved."), taInformacion);
        QCOMPARE(titulo, QStringLiteral("Information"));
    }

    void etiqueta_real_data() {
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<bool>("centrado");
        QTest::addColumn<bool>("ajuste");
        QTest::newRow("short line centred") << "Saved." << true << false;
        // The carriage return, not the width, turns centring off: both short messages stay
        // unwrapped.
        QTest::newRow("short with return left") << "One\rTwo" << false << false;
        // Eight groups of 40 letters and a blank, 328 characters in all, far beyond 200 pixels;
        // the blanks give the label places to wrap.
        QTest::newRow("long wraps") << QString(40, QLatin1Char('x')).append(QLatin1Char(' ')).repeated(8) << false
                                    << true;
    }
    void etiqueta_real() {
        QFETCH(QString, mensaje);
        QFETCH(bool, centrado);
        QFETCH(bool, ajuste);
        TFormAvisos caja;
        // Only prepares the box without showing it, so the layout is checked with text measured in
        // the real font.
        caja.Preparar(QString(), mensaje, false, taError, tbAceptar);
        QCOMPARE(bool(caja.LblMensaje->alignment() & Qt::AlignHCenter), centrado);
        QCOMPARE(caja.LblMensaje->wordWrap(), ajuste);
        QVERIFY(caja.height() >= 150);
        // Carriage returns in the message must not reach the label as they are.
        QVERIFY(!caja.LblMensaje->text().contains(QLatin1Char('\r')));
        if (ajuste) {
            // Wrapped text takes the fixed width of 500, and the form has to grow beyond its
            // minimum height.
            QCOMPARE(caja.LblMensaje->width(), 500);
            QVERIFY(caja.height() > 150);
        }
        QVERIFY(!caja.ImgIcono->pixmap().isNull());
    }

    // A stay-on-top window is made normal while the box is up and top-most again afterwards.
    void ventana_encima() {
        QWidget encima;
        encima.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        encima.show();
        bool normal_durante = false;
        Responder_Modal([&](QWidget* w) {
            // Read while the box is running, since the flag is expected back as soon as Avisar
            // returns.
            normal_durante = !(encima.windowFlags() & Qt::WindowStaysOnTopHint);
            QTest::keyClick(w, Qt::Key_Return);
        });
        Avisar(QStringLiteral("T"), QStringLiteral("M"), taAdvertencia);
        QVERIFY(normal_durante);
        QVERIFY(encima.windowFlags() & Qt::WindowStaysOnTopHint);
    }

    // The box belongs to the window the user works in, so the desktop keeps it in front of that
    // window: a modal window over the main one (a full-screen report preview) takes it, else the
    // active window; with no window shown it has none.
    void ventana_padre_data() {
        QTest::addColumn<bool>("principal");
        QTest::addColumn<bool>("modal");
        QTest::newRow("nothing shown") << false << false;
        QTest::newRow("main window") << true << false;
        QTest::newRow("full-screen modal window over it") << true << true;
    }
    void ventana_padre() {
        QFETCH(bool, principal);
        QFETCH(bool, modal);
        QMainWindow ventana;
        QDialog vista(&ventana);
        // Replaces the dialog's flags with those of an ordinary window; ventana remains its
        // parent.
        vista.setWindowFlags(Qt::Window);
        vista.setWindowModality(Qt::ApplicationModal);
        QWidget* esperado = nullptr;
        if (principal) {
            ventana.show();
            ventana.activateWindow();
            // Activation is completed by the window system some time after the request, and the
            // expected parent depends on which window is active.
            QVERIFY(QTest::qWaitForWindowActive(&ventana));
            esperado = &ventana;
        }
        if (modal) {
            vista.showMaximized();
            vista.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&vista));
            esperado = &vista;
        }
        // Asked before a box exists, so that the choice of parent is checked apart from the box
        // that uses it.
        QCOMPARE(Ventana_Padre_Aviso(), esperado);
        QWidget* padre = nullptr;
        QWindow* transitoria = nullptr;
        bool visto = false;
        // Waits for a TFormAvisos in particular, because vista is a modal window as well.
        Responder_Modal_De<TFormAvisos>([&](TFormAvisos* w) {
            visto = true;
            padre = w->parentWidget();
            // The transient parent is what the window system uses to keep the box in front; the
            // widget parent alone would not show that it was set. The handle is null until the
            // native window exists.
            transitoria = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
            QTest::keyClick(w, Qt::Key_Return);
        });
        Avisar(QString(), QStringLiteral("The report could not be printed"), taError);
        QVERIFY(visto);
        QCOMPARE(padre, esperado);
        // With nothing shown, the box must have no transient parent either.
        QCOMPARE(transitoria, esperado ? esperado->windowHandle() : nullptr);
    }

    // The message takes the configured highlight colour; "none" keeps the label's own.
    void color_mensaje() {
        tEntero color;
        color = int32_t(0x0000FF);  // red in Windows byte order
        // Hands over the address, not the value: the later change of color takes effect without
        // another call. The variable must therefore outlive its use, and the pointer is withdrawn
        // before it goes out of scope.
        Usar_Color_Mensaje_Avisos(&color);
        {
            TFormAvisos caja;
            caja.Preparar(QString(), QStringLiteral("M"), false, taError, tbAceptar);
            QCOMPARE(caja.LblMensaje->palette().color(QPalette::WindowText), QColor(Qt::red));
        }
        color = int32_t(CLR_NINGUNO);
        {
            TFormAvisos caja;
            // Read before Preparar, which is where a configured colour would be applied.
            const QColor propio = caja.LblMensaje->palette().color(QPalette::WindowText);
            caja.Preparar(QString(), QStringLiteral("M"), false, taError, tbAceptar);
            QCOMPARE(caja.LblMensaje->palette().color(QPalette::WindowText), propio);
        }
        // Withdraws the local variable's address. Without a configured colour the message is navy,
        // RGB (0, 0, 128), which differs from the "none" case that leaves the label alone.
        Usar_Color_Mensaje_Avisos(nullptr);
        TFormAvisos caja;
        caja.Preparar(QString(), QStringLiteral("M"), false, taError, tbAceptar);
        QCOMPARE(caja.LblMensaje->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    }

    void desatendido() {
        qputenv("TEVO_AVISOS_DESATENDIDOS", "1");
        // No handler is set up, so a box shown here would wait for an answer. Unattended, the
        // default button answers: with Cancel as default the result is false, otherwise true.
        const bool no = Confirmar(QString(), QStringLiteral("Q"), true, taConfirmacion, tbSiNo);
        const bool si = Confirmar(QString(), QStringLiteral("Q"), false, taConfirmacion, tbSiNo);
        // Cleared before the checks, since a failing QVERIFY leaves the function at once and the
        // variable would stay set.
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        QVERIFY(!no);
        QVERIFY(si);
    }
};

QTEST_MAIN(tst_Avisos)
#include "tst_Avisos.moc"
