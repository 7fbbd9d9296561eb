// The test command's throwaway database server answers on the address it hands to the suites.
#include <QTcpSocket>
#include <QtTest>

class tst_ServidorPruebas : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void responde() {
        const QString host = qEnvironmentVariable("TEVO_PG_HOST");
        const int puerto = qEnvironmentVariableIntValue("TEVO_PG_PORT");
        if (host.isEmpty() || puerto == 0) QSKIP("Run through ./test.sh, which starts the test database server");
        QCOMPARE(host, QStringLiteral("127.0.0.1"));  // loopback only
        QTcpSocket s;
        s.connectToHost(host, quint16(puerto));
        QVERIFY2(s.waitForConnected(5000), qPrintable(s.errorString()));
        // An SSL request: a PostgreSQL server answers with a single 'S' or 'N'.
        const char peticion[8] = {0, 0, 0, 8, 0x04, char(0xD2), 0x16, 0x2F};
        s.write(peticion, 8);
        QVERIFY(s.waitForReadyRead(5000));
        const QByteArray r = s.read(1);
        QVERIFY2(r == "N" || r == "S", r.constData());
    }
};

QTEST_GUILESS_MAIN(tst_ServidorPruebas)
#include "tst_ServidorPruebas.moc"
