// The splash window: its look at start-up and how long it stays when the program is ready early.
#include "shell/FormBase.h"
#include "shell/Splash.h"
#include "base/Avisos.h"
#include "shell/FormAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QtTest>

class tst_Splash : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void mostrar() {
        TFormSplash s;
        QCOMPARE(FormSplash, &s);
        s.Mostrar(QStringLiteral("ColeccionesTevo 3.20"), QStringLiteral("Copyright line"));
        QVERIFY(s.isVisible());
        // On screen when the call returns, before the long start-up that handles no events.
        QVERIFY(s.windowHandle() && s.windowHandle()->isExposed());
        QCOMPARE(s.LblTitulo->text(), QStringLiteral("ColeccionesTevo 3.20"));
        QCOMPARE(s.LblCopyright->text(), QStringLiteral("Copyright line"));
        QCOMPARE(s.size(), QSize(600, 350));
        QVERIFY(s.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(s.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(s.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
        QVERIFY(s.Timer->isActive());
        QCOMPARE(s.Timer->interval(), 3000);
        QCOMPARE(s.LblTitulo->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(s.LblTitulo->font().pointSize(), 15);
        QCOMPARE(s.LblCopyright->font().pointSize(), 9);
        QCOMPARE(s.LblTevoSoft->font().pointSize(), 13);
        QCOMPARE(s.LblWeb->font().pointSize(), 12);
        // Never translated, never a saved position: not a base form.
        QVERIFY(!Form_Base(&s));
    }

    // Ocultar's wait, driven step by step: the timer "fires" (the window hides itself) after
    // the given number of 250 ms steps, or never. TEVO_PRUEBA_SPLASH_SIN_ESPERA exists only so
    // that the suites that start the real program again and again do not idle through the rest
    // of the splash's time at each start; a user never has it (empty: not set), and it takes the
    // wait away only when it says 1.
    void ocultar_data() {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("pasos_timer");
        QTest::addColumn<int>("pasos_esperados");
        QTest::addColumn<QByteArray>("variable");
        QTest::newRow("ready 1 s after showing: waits the 2 s left") << true << 8 << 8 << QByteArray();
        QTest::newRow("timer fires on the last step") << true << 12 << 12 << QByteArray();
        QTest::newRow("timer never fires: hidden after 3 s") << true << -1 << 12 << QByteArray();
        QTest::newRow("already hidden: no wait") << false << -1 << 0 << QByteArray();
        QTest::newRow("start-up test: hidden at once") << true << -1 << 0 << QByteArray("1");
        QTest::newRow("variable set to another value: hidden after 3 s") << true << -1 << 12 << QByteArray("0");
    }
    void ocultar() {
        QFETCH(bool, visible);
        QFETCH(int, pasos_timer);
        QFETCH(int, pasos_esperados);
        QFETCH(QByteArray, variable);
        const QByteArray antes = qgetenv("TEVO_PRUEBA_SPLASH_SIN_ESPERA");
        const bool habia = qEnvironmentVariableIsSet("TEVO_PRUEBA_SPLASH_SIN_ESPERA");
        if (variable.isNull())
            qunsetenv("TEVO_PRUEBA_SPLASH_SIN_ESPERA");
        else
            qputenv("TEVO_PRUEBA_SPLASH_SIN_ESPERA", variable);
        const auto volver = qScopeGuard([&] {
            if (habia)
                qputenv("TEVO_PRUEBA_SPLASH_SIN_ESPERA", antes);
            else
                qunsetenv("TEVO_PRUEBA_SPLASH_SIN_ESPERA");
        });
        TFormSplash s;
        s.Mostrar(QStringLiteral("t"), QStringLiteral("c"));
        if (!visible) s.hide();
        int pasos = 0;
        QList<int> esperas;
        s.Esperar = [&](int ms) {
            esperas << ms;
            if (++pasos == pasos_timer) s.hide();  // what the timer's timeout does
        };
        s.Ocultar();
        QCOMPARE(s.Pasos_Ultima_Espera(), pasos_esperados);
        QCOMPARE(esperas.size(), pasos_esperados);
        for (int ms : esperas) QCOMPARE(ms, 250);
        QVERIFY(!s.isVisible());
        QVERIFY(!s.Timer->isActive());
    }

    void timer_oculta() {
        TFormSplash s;
        s.Mostrar(QStringLiteral("t"), QStringLiteral("c"));
        // The timer's own timeout hides the window; its interval is not waited for here.
        QVERIFY(QMetaObject::invokeMethod(&s, "hide"));
        QVERIFY(!s.isVisible());
    }

    // A question asked while the splash is up (the repair offer at start-up, the exit question)
    // is never covered by it: the splash goes and does not come back.
    void pregunta_no_queda_debajo_data() {
        QTest::addColumn<bool>("confirmar");
        QTest::newRow("message") << false;
        QTest::newRow("question") << true;
    }
    void pregunta_no_queda_debajo() {
        QFETCH(bool, confirmar);
        TFormSplash s;
        s.Mostrar(QStringLiteral("ColeccionesTevo 3.20"), QStringLiteral("Copyright line"));
        QVERIFY(s.isVisible());
        bool splash_durante = true;
        Responder_Modal_De<TFormAvisos>([&](TFormAvisos* Aviso) {
            splash_durante = s.isVisible();
            Aviso->BtnAceptar->click();
        });
        if (confirmar)
            QVERIFY(Confirmar(QString(), QStringLiteral("Do you want to repair the databases now?"), false, taAdvertencia, tbSiNo));
        else
            Avisar(QString(), QStringLiteral("A message"), taInformacion);
        QVERIFY(!splash_durante);
        QVERIFY(!s.isVisible());
    }
};

QTEST_MAIN(tst_Splash)
#include "tst_Splash.moc"
