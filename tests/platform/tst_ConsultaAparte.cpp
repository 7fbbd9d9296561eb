// A select on a connection of its own in a worker thread, on both engines: its first row comes
// back on the owner's thread and no session or lock stays behind it; a replaced or cancelled
// request never answers; an error answers as a failure; and destroying it while a statement
// would run for minutes stops that statement instead of waiting for it.
#include "platform/db/ConsultaAparte.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dialecto.h"
#include "tests/common/BdPrueba.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {

void Motores() {
    QTest::addColumn<QString>("motor");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgres") << QStringLiteral("postgres");
}

// A statement that runs far longer than any test may wait.
QString Sin_Fin(tMotor Motor) {
    return Motor == tMotor::Postgres
               ? QStringLiteral("SELECT pg_sleep(600)")
               : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000000000) "
                                "SELECT count(*) FROM c");
}

// A statement that runs a short while, and then answers 7.
QString Lenta(tMotor Motor) {
    return Motor == tMotor::Postgres
               ? QStringLiteral("SELECT 7 FROM (SELECT pg_sleep(0.5)) AS s")
               : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000000) "
                                "SELECT 7 + 0 * count(*) FROM c");
}

}  // namespace

class tst_ConsultaAparte : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qRegisterMetaType<QVariantList>();
    }

    // The row is the one the database's own connection gives, and once it has come nothing is
    // held: the database can be taken for exclusive use (no second session, no file lock).
    void respuesta_data() { Motores(); }
    void respuesta() {
        QFETCH(QString, motor);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        p.Crear_Esquema();
        const QString sql = Dialecto::Traducir(
                                QStringLiteral("SELECT count(*), sum(VecesVista), max(sTitulo) FROM BdLibros WHERE pAutor = 1"),
                                p.Bd().Motor())
                                .Sql;
        tConsultaAparte c(Fabrica_Conexion(p.Bd()));
        QSignalSpy hechas(&c, &tConsultaAparte::Terminada);
        const quint64 n = c.Pedir(sql);
        QVERIFY(n != 0);
        QVERIFY(c.Pendiente());
        QTRY_COMPARE(hechas.count(), 1);
        QVERIFY(!c.Pendiente());
        QCOMPARE(hechas[0][0].value<quint64>(), n);
        const QVariantList fila = hechas[0][1].value<QVariantList>();
        const std::vector<tFila> esperada = p.Bd().Conexion().Consultar(sql);
        QCOMPARE(fila.size(), 3);
        for (int i = 0; i < 3; ++i) QCOMPARE(fila[i].toString(), esperada[0][size_t(i)].toString());
        QCOMPARE(fila[0].toLongLong(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                try {
                    p.Bd().Abrir_Exclusivo();
                    return true;
                } catch (const std::exception&) {
                    return false;
                }
            }(),
            10000);
    }

    // Only the last question is answered: a request replaced while it runs, or cancelled, gives
    // nothing, and the one after it gives its own row.
    void solo_la_ultima_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("cancelar");
        for (const char* m : {"sqlite", "postgres"}) {
            QTest::addRow("%s replaced", m) << QString::fromLatin1(m) << false;
            QTest::addRow("%s cancelled", m) << QString::fromLatin1(m) << true;
        }
    }
    void solo_la_ultima() {
        QFETCH(QString, motor);
        QFETCH(bool, cancelar);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        tConsultaAparte c(Fabrica_Conexion(p.Bd()));
        QSignalSpy hechas(&c, &tConsultaAparte::Terminada);
        QSignalSpy fallidas(&c, &tConsultaAparte::Fallida);
        const quint64 primera = c.Pedir(Lenta(p.Bd().Motor()));
        QTest::qWait(100);  // under way
        if (cancelar) {
            c.Cancelar();
            QVERIFY(!c.Pendiente());
        }
        const quint64 segunda = c.Pedir(QStringLiteral("SELECT 42"));
        QVERIFY(segunda > primera);
        QTRY_COMPARE_WITH_TIMEOUT(hechas.count(), 1, 15000);
        QCOMPARE(hechas[0][0].value<quint64>(), segunda);
        QCOMPARE(hechas[0][1].value<QVariantList>().value(0).toInt(), 42);
        QTest::qWait(700);  // the first, had it answered, would have by now
        QCOMPARE(hechas.count(), 1);
        QCOMPARE(fallidas.count(), 0);
    }

    // An error comes back as a failure with the engine's text, and the next request works.
    void error_data() { Motores(); }
    void error() {
        QFETCH(QString, motor);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        tConsultaAparte c(Fabrica_Conexion(p.Bd()));
        QSignalSpy hechas(&c, &tConsultaAparte::Terminada);
        QSignalSpy fallidas(&c, &tConsultaAparte::Fallida);
        const quint64 n = c.Pedir(QStringLiteral("SELECT count(*) FROM BdNoExiste"));
        QTRY_COMPARE(fallidas.count(), 1);
        QCOMPARE(fallidas[0][0].value<quint64>(), n);
        QVERIFY2(fallidas[0][1].toString().contains(QLatin1String("bdnoexiste"), Qt::CaseInsensitive),
                 qPrintable(fallidas[0][1].toString()));
        QCOMPARE(hechas.count(), 0);
        c.Pedir(QStringLiteral("SELECT 1"));
        QTRY_COMPARE(hechas.count(), 1);
    }

    // Destroyed while its statement would run for minutes: the statement is stopped and the
    // thread ends, with no answer; on the server no session is left running it.
    void destruida_en_curso_data() { Motores(); }
    void destruida_en_curso() {
        QFETCH(QString, motor);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        const bool servidor = p.Bd().Motor() == tMotor::Postgres;
        const auto corriendo = [&] {
            return p.Bd()
                .Conexion()
                .Valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'SELECT pg_sleep(600)%'"))
                .toLongLong();
        };
        auto c = std::make_unique<tConsultaAparte>(Fabrica_Conexion(p.Bd()));
        QSignalSpy hechas(c.get(), &tConsultaAparte::Terminada);
        QSignalSpy fallidas(c.get(), &tConsultaAparte::Fallida);
        c->Pedir(Sin_Fin(p.Bd().Motor()));
        if (servidor) QTRY_COMPARE(corriendo(), 1);
        else QTest::qWait(300);
        QElapsedTimer reloj;
        reloj.start();
        c.reset();
        // Waiting out the statement would take minutes.
        QVERIFY2(reloj.elapsed() < 60000, qPrintable(QString::number(reloj.elapsed())));
        QCoreApplication::processEvents();
        QCOMPARE(hechas.count(), 0);
        QCOMPARE(fallidas.count(), 0);
        if (servidor) QTRY_COMPARE(corriendo(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_ConsultaAparte)
#include "tst_ConsultaAparte.moc"
