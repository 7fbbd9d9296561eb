// The transaction guard on both engines: what stays after a commit, a missing commit, an
// exception, and a savepoint inside an open transaction.
#include "platform/db/TransaccionBd.h"
#include "tests/common/BdPrueba.h"

#include <QtTest>
#include <stdexcept>

namespace {
// Each value names one way for the guarded work to end. guarda_data puts it in a row and guarda
// switches on it, so a new value needs both a row and a branch.
enum tCaso { Confirmada, Sin_Commit, Excepcion, Punto_Deshecho, Punto_Confirmado };
}
// Lets QTest carry a tCaso inside a QVariant, which addColumn and QFETCH rely on. The macro
// specialises a Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(tCaso)

class tst_TransaccionBd : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void guarda_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<tCaso>("caso");
        QTest::addColumn<int>("filas");  // books after the work (the schema holds 4)
        for (const char* m : {"sqlite", "postgres"}) {
            const QString motor = QLatin1String(m);
            QTest::addRow("%s commit", m) << motor << Confirmada << 6;
            QTest::addRow("%s no commit", m) << motor << Sin_Commit << 4;
            QTest::addRow("%s exception", m) << motor << Excepcion << 4;
            // Inside an open transaction: the savepoint's rows go, the outer one's stay.
            QTest::addRow("%s savepoint undone", m) << motor << Punto_Deshecho << 5;
            // Both sets of rows stay: 4 from the schema, 1 from the outer transaction and 2 from
            // the savepoint make 7. With the savepoint undone, the count is 4 + 1 = 5.
            QTest::addRow("%s savepoint kept", m) << motor << Punto_Confirmado << 7;
        }
    }
    void guarda() {
        QFETCH(QString, motor);
        QFETCH(tCaso, caso);
        QFETCH(int, filas);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        p.Crear_Esquema();
        tBaseDatos& bd = p.Bd();
        tConexion& c = bd.Conexion();
        auto anadir = [&](const QString& t) { bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {t}); };
        switch (caso) {
            case Confirmada: {
                tTransaccionBd t(bd);
                QVERIFY(!t.Es_Punto());
                anadir(QStringLiteral("a"));
                anadir(QStringLiteral("b"));
                t.Commit();
                break;
            }
            // The guard leaves its scope with no Commit, so both inserts must be gone and the
            // count returns to 4.
            case Sin_Commit: {
                tTransaccionBd t(bd);
                anadir(QStringLiteral("a"));
                anadir(QStringLiteral("b"));
                break;
            }
            // Unwinding destroys the guard before the handler is entered. The exception is
            // swallowed here so that the checks after the switch still run.
            case Excepcion:
                try {
                    tTransaccionBd t(bd);
                    anadir(QStringLiteral("a"));
                    throw std::runtime_error("half-way");
                } catch (const std::runtime_error&) {
                }
                break;
            case Punto_Deshecho:
            case Punto_Confirmado: {
                tTransaccionBd exterior(bd);
                anadir(QStringLiteral("fuera"));
                {
                    // Opened while exterior is still open, so it must be a savepoint. Its own
                    // block makes it end before the outer transaction is checked and committed.
                    tTransaccionBd interior(bd);
                    QVERIFY(interior.Es_Punto());
                    anadir(QStringLiteral("dentro 1"));
                    anadir(QStringLiteral("dentro 2"));
                    if (caso == Punto_Confirmado) interior.Commit();
                }
                // Whether the savepoint was kept or undone, ending it must leave the outer
                // transaction open.
                QVERIFY(tTransaccionBd::En_Transaccion(c));
                exterior.Commit();
                break;
            }
        }
        // By now every guard is destroyed, and none may leave a transaction open. The count is
        // then read on the same connection.
        QVERIFY(!tTransaccionBd::En_Transaccion(c));
        QCOMPARE(c.Valor(QStringLiteral("SELECT count(*) FROM BdLibros")).toInt(), filas);
    }
};

QTEST_GUILESS_MAIN(tst_TransaccionBd)
#include "tst_TransaccionBd.moc"
