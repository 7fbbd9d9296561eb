// The configuration page's address-list checks and number boxes, as the administrator types them.
#include "servertool/DireccionesServidor.h"

#include <QtTest>

using namespace Admin;

// Runs typed address lists and numbers through the functions that check, tidy and limit them. Qt
// Test calls a slot once for each row of its partner named with _data, and QFETCH takes a row's
// values by column name and type, so a renamed column has to change in both slots. The slots share
// no state.
class tst_DireccionesServidor : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void lineas_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("mala");
        QTest::addColumn<bool>("estrella");
        QTest::newRow("empty") << "" << -1 << false;
        QTest::newRow("star") << " * " << -1 << true;
        QTest::newRow("address and two blank lines") << "192.168.1.10\n\n  " << -1 << false;
        QTest::newRow("trailing blank refused") << "192.168.1.10 " << 0 << false;
        QTest::newRow("leading blanks pass") << " 192.168.1.10" << -1 << false;
        QTest::newRow("wildcard refused") << "*\n10.0.0.*" << 1 << true;
        QTest::newRow("part above 255") << "10.0.0.1\n10.0.0.256" << 1 << false;
        QTest::newRow("three parts") << "10.0.1" << 0 << false;
        QTest::newRow("padded zeros") << "192.168.001.005" << -1 << false;
    }
    void lineas() {
        QFETCH(QString, texto);
        QFETCH(int, mala);
        QFETCH(bool, estrella);
        // Starts as the opposite of the expected flag, so the last comparison passes only if the
        // function writes it.
        bool e = !estrella;
        QCOMPARE(Linea_Ip_Incorrecta(texto.split(QLatin1Char('\n')), &e), mala);
        QCOMPARE(e, estrella);
    }

    void autorizadas_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QStringList>("direcciones");
        QTest::newRow("empty becomes star") << " \n " << "*" << QStringList();
        QTest::newRow("address and two blank lines") << "192.168.1.10\n\n" << "192.168.1.10\n"
                                                      << QStringList{"192.168.1.10"};
        // The stored text keeps both lines as typed; only the expanded list turns 001 into 1 and
        // 005 into 5, which makes the two addresses equal and leaves one.
        QTest::newRow("zeros dropped, duplicates once") << "192.168.001.005\n192.168.1.5" << "192.168.001.005\n192.168.1.5\n"
                                                        << QStringList{"192.168.1.5"};
        QTest::newRow("a star lets every address in") << "10.0.0.1\n*" << "10.0.0.1\n*\n" << QStringList();
    }
    void autorizadas() {
        QFETCH(QString, texto);
        QFETCH(QString, guardado);
        QFETCH(QStringList, direcciones);
        // The stored form, not the typed text, feeds the expansion below.
        const QString g = Normalizar_Autorizadas(texto);
        QCOMPARE(g, guardado);
        QCOMPARE(Direcciones_De_Lista(g, true), direcciones);
    }

    void numeros_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("valor");
        QTest::newRow("plain") << "300" << true << qint64(300);
        // Too large a number is accepted and cut to the limit, not refused.
        QTest::newRow("above 65535") << "99999" << true << qint64(65535);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("not a number") << "12a" << false << qint64(0);
    }
    void numeros() {
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        QFETCH(qint64, valor);
        qint64 v = 0;
        QCOMPARE(Valor_Limitado(texto, v), ok);
        // After a refusal the value is not compared, so the zeros in those rows are only fillers.
        if (ok) QCOMPARE(v, valor);
    }
};

QTEST_GUILESS_MAIN(tst_DireccionesServidor)
#include "tst_DireccionesServidor.moc"
