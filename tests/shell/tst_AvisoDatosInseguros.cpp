// The unprotected-data warning at close: which button keeps the program open, and the "do not
// show again" box turning the warning off in the configuration.
#include "shell/AvisoDatosInseguros.h"
#include "base/Configuracion.h"
#include "base/Version.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/RespuestaModal.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

// Answers the real warning box through its own buttons and checks both the returned value and the
// option it leaves behind. Each row picks a button and the state of the check box; a handler set
// up before the call performs them while the modal box is running. The rows cross the two choices
// to show that they are independent: the button decides the answer, the check box decides whether
// the option is cleared.
class tst_AvisoDatosInseguros : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        m_programa = Nueva_Carpeta_Programa_Prueba();
        // With this variable set, boxes could be answered without being shown, and the handler
        // would never get to press a button.
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }

    void respuesta_data() {
        QTest::addColumn<QString>("Boton");
        QTest::addColumn<bool>("No_Mostrar");
        QTest::addColumn<bool>("Ayuda");
        QTest::newRow("help") << "BtnAyuda" << false << true;
        QTest::newRow("close") << "BtnCerrar" << false << false;
        QTest::newRow("close, never again") << "BtnCerrar" << true << false;
        QTest::newRow("help, never again") << "BtnAyuda" << true << true;
    }
    void respuesta() {
        QFETCH(QString, Boton);
        QFETCH(bool, No_Mostrar);
        QFETCH(bool, Ayuda);
        // Set again for each row, because a "never again" row leaves the option at zero.
        Opciones.fAvisoDatosInseguros = 1;
        QString titulo;
        bool enfocado = false;
        // Set up first because the call below does not return until the box is closed.
        Responder_Modal([&](QWidget* w) {
            titulo = w->windowTitle();
            auto* ayuda = w->findChild<QPushButton*>(QStringLiteral("BtnAyuda"));
            // The help button has to be the default one; it is noted here and checked after the
            // box has gone.
            enfocado = ayuda && ayuda->isDefault();
            w->findChild<QCheckBox*>(QStringLiteral("cbNoMostrar"))->setChecked(No_Mostrar);
            w->findChild<QPushButton*>(Boton)->click();
        });
        QCOMPARE(Mostrar_Aviso_Datos_Inseguros(), Ayuda);
        QVERIFY(enfocado);
        QVERIFY2(titulo.endsWith(QStringLiteral(" \u2013 ") + Titulo_Programa()), qPrintable(titulo));
        QCOMPARE(Opciones.fAvisoDatosInseguros != 0, !No_Mostrar);
    }
};

QTEST_MAIN(tst_AvisoDatosInseguros)
#include "tst_AvisoDatosInseguros.moc"
