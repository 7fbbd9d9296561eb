// A page is read from its running statement only as far as the row asked for. These cases hold
// it to what reading whole pages gives: the same rows in any order of asking, the same rows for
// a list walked while it is written to, and no reader left known to a connection after it is
// gone (run under the sanitizers too).
#include "platform/db/ConexionSqlite.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/Query.h"
#include "platform/db/ResultadoPaginado.h"
#include "tests/common/BdPrueba.h"

#include <QtTest>

namespace {

// n = 1..Filas, sorted by k = 10 * n. The index on k lets SQLite stream the rows in that order
// (a sorted result's first page is read with a bound, whole).
void Crear_Numeros(tBaseDatos& Bd, int Filas) {
    Bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdNumeros (Id INTEGER PRIMARY KEY, n INTEGER, k INTEGER)"));
    Bd.Ejecutar_Sql(QStringLiteral("CREATE INDEX BdNumeros_k ON BdNumeros (k)"));
    Bd.StartTransaction();
    for (int i = 1; i <= Filas; ++i) Bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdNumeros VALUES (?, ?, ?)"), {i, i, i * 10});
    Bd.Commit();
}

const QString kPorK = QStringLiteral("SELECT n FROM BdNumeros ORDER BY k");

}  // namespace

#define PREPARAR                                                                                    \
    QFETCH(QString, motor);                                                                         \
    tBdPrueba p(motor);                                                                             \
    if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");

class tst_LecturaPorPartes : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Rows asked in any order come right whatever part of a page the statement has read so far:
    // reading on to row 101, jumping away and back, the end, past the end, a write in between.
    void filas_en_cualquier_orden_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QList<int>>("filas");
        QTest::addColumn<bool>("escribir");  // a write after the first two rows asked
        for (const char* m : {"sqlite", "postgres"}) {
            const QString motor = QString::fromLatin1(m);
            QTest::addRow("%s on to 101", m) << motor << QList<int>{0, 50, 100, 101} << false;
            QTest::addRow("%s away and back", m) << motor << QList<int>{0, 5, 340, 6, 99, 100, 150} << false;
            QTest::addRow("%s back over a short page", m) << motor << QList<int>{120, 0, 130, 199, 200} << false;
            QTest::addRow("%s the end", m) << motor << QList<int>{300, 349, 350, 310} << false;
            // A row far past the end, asked first (a list reopened under a narrower filter on its
            // old place): the rows end somewhere above it, not at it.
            QTest::addRow("%s far past the end first", m) << motor << QList<int>{900, 0, 349} << false;
            QTest::addRow("%s written between", m) << motor << QList<int>{0, 10, 60, 250} << true;
        }
    }
    void filas_en_cualquier_orden() {
        PREPARAR
        QFETCH(QList<int>, filas);
        QFETCH(bool, escribir);
        Crear_Numeros(p.Bd(), 350);
        tResultadoPaginado r(p.Bd().Conexion(), QStringLiteral("SELECT n FROM BdNumeros ORDER BY Id"), {});
        tFila f;
        for (int k = 0; k < filas.size(); ++k) {
            const int i = filas[k];
            if (escribir && k == 2) p.Bd().Ejecutar_Sql(QStringLiteral("UPDATE BdNumeros SET k = k WHERE Id = 1"));
            QCOMPARE(r.Fila(i, f), i < 350);
            if (i < 350) QCOMPARE(f[0].toLongLong(), qint64(i + 1));
        }
        QCOMPARE(r.Cuenta(), qint64(350));
        for (int i = 0; i < 350; ++i) {
            QVERIFY(r.Fila(i, f));
            QCOMPARE(f[0].toLongLong(), qint64(i + 1));
        }
        QVERIFY(!r.Fila(350, f));
        QVERIFY(r.Todo_En_Memoria());
    }

    // A result SQLite sorts (no index on n) counted from its first read, which is bounded a few
    // pages on: the rows past the first page, up to the bound, are stepped over to count them.
    // Around the page's end and the bound the count must stay exact, and known without a second
    // statement only below the bound; the pages after the first are read right all the same.
    void ordenada_contada_al_leer_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("filas");
        for (const char* m : {"sqlite", "postgres"})
            for (const int n : {99, 100, 101, 150, tResultadoPaginado::kFilasAcotadas - 1, tResultadoPaginado::kFilasAcotadas,
                                tResultadoPaginado::kFilasAcotadas + 1})
                QTest::addRow("%s %d", m, n) << QString::fromLatin1(m) << n;
    }
    void ordenada_contada_al_leer() {
        PREPARAR
        QFETCH(int, filas);
        Crear_Numeros(p.Bd(), filas);
        tConexion& c = p.Bd().Conexion();
        const QString sql = QStringLiteral("SELECT n FROM BdNumeros ORDER BY n DESC");
        const bool sqlite = c.Motor() == tMotor::Sqlite;
        if (sqlite) QVERIFY(Ordena_En_Temporal_Sqlite(c, sql));
        tResultadoPaginado r(c, sql, {});
        tFila f;
        QVERIFY(r.Fila(0, f));
        QCOMPARE(f[0].toLongLong(), qint64(filas));
        if (sqlite) {
            const std::optional<qint64> total = r.Total_Conocido();
            QCOMPARE(total.has_value(), filas < tResultadoPaginado::kFilasAcotadas);
            if (total) QCOMPARE(*total, qint64(filas));
        }
        QCOMPARE(r.Cuenta(), qint64(filas));
        for (int i = filas - 1; i >= 0; i -= 37) {
            QVERIFY(r.Fila(i, f));
            QCOMPARE(f[0].toLongLong(), qint64(filas - i));
        }
        QVERIFY(!r.Fila(filas, f));
    }

    // A list walked with Next while each row read changes places with the next one in the order
    // (both on the page being read, so the pages after it keep their rows): every row is seen
    // once, in the order the page had when it was read, as when a page is read whole at once.
    // Reading the rest of a page afresh after the write would show a row twice and skip one.
    void recorrer_escribiendo_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("transaccion");  // the walk inside one transaction, rolled back
        for (const char* m : {"sqlite", "postgres"}) {
            QTest::addRow("%s", m) << QString::fromLatin1(m) << false;
            QTest::addRow("%s in a transaction", m) << QString::fromLatin1(m) << true;
        }
    }
    void recorrer_escribiendo() {
        PREPARAR
        QFETCH(bool, transaccion);
        Crear_Numeros(p.Bd(), 250);
        tQuery q(p.Bd(), QStringLiteral("QryNumeros"));
        q.SQL << kPorK;
        if (transaccion) p.Bd().StartTransaction();
        q.Open();
        QList<qint64> vistos;
        for (qint64 pos = 0; !q.Eof(); q.Next(), ++pos) {
            const qint64 n = q.FieldByName(QStringLiteral("n")).AsInteger();
            vistos << n;
            if ((pos + 1) % tResultadoPaginado::kFilasPagina == 0 || pos + 1 >= 250) continue;
            // The row just read and the one after it trade their places in the order.
            tConexion& c = p.Bd().Conexion();
            const qint64 ka = c.Valor(QStringLiteral("SELECT k FROM BdNumeros WHERE n = ?"), {n}).toLongLong();
            const qint64 kb = c.Valor(QStringLiteral("SELECT min(k) FROM BdNumeros WHERE k > ?"), {ka}).toLongLong();
            const qint64 nb = c.Valor(QStringLiteral("SELECT n FROM BdNumeros WHERE k = ?"), {kb}).toLongLong();
            p.Bd().Ejecutar_Sql(QStringLiteral("UPDATE BdNumeros SET k = ? WHERE n = ?"), {kb, n});
            p.Bd().Ejecutar_Sql(QStringLiteral("UPDATE BdNumeros SET k = ? WHERE n = ?"), {ka, nb});
        }
        if (transaccion) p.Bd().Rollback();
        QList<qint64> esperados;
        for (qint64 i = 1; i <= 250; ++i) esperados << i;
        QCOMPARE(vistos, esperados);
    }

    // A result destroyed, or outlived by nothing but its connection's end, while a page is
    // part-read: the next write and the connection's end must not reach it.
    void resultado_destruido_data() {
        QTest::addColumn<bool>("cerrar_antes");  // the connection closed before the result goes
        QTest::newRow("result first") << false;
        QTest::newRow("connection first") << true;
    }
    void resultado_destruido() {
        tBdPrueba p(QStringLiteral("sqlite"));
        QFETCH(bool, cerrar_antes);
        Crear_Numeros(p.Bd(), 250);
        tFila f;
        auto r = std::make_unique<tResultadoPaginado>(p.Bd().Conexion(), kPorK, QVariantList{});
        QVERIFY(r->Fila(5, f));
        tResultadoPaginado otro(p.Bd().Conexion(), kPorK, {});
        QVERIFY(otro.Fila(7, f));
        if (cerrar_antes) {
            otro.Fila(0, f);  // nothing read on: both stay part-read as the connection goes
            p.Bd().Close();
            r.reset();
            return;
        }
        r.reset();
        p.Bd().Ejecutar_Sql(QStringLiteral("UPDATE BdNumeros SET k = -k WHERE n = 50"));
        // The other one was read to its end before the write, with the row where it was then.
        QVERIFY(otro.Fila(49, f));
        QCOMPARE(f[0].toLongLong(), qint64(50));
        QVERIFY(otro.Fila(100, f));
        QCOMPARE(f[0].toLongLong(), qint64(101));  // the next page is read as the data is now
    }

    // Another connection of the same program writes while a page is part-read. With the
    // write-ahead log the running statement reads on in the data as it was when it started, as a
    // page read whole would hold. With the rollback journal a list that ends on that page lets
    // the write through (its statement is read to the end first and lets the file go, as it
    // did when the page was read whole at once); a longer one keeps its statement open, and the
    // write waits for it and gives up, as it did with a page read whole.
    void otra_conexion_escribe_data() {
        QTest::addColumn<bool>("wal");
        QTest::addColumn<int>("filas");
        QTest::newRow("write-ahead log") << true << 250;
        QTest::newRow("rollback journal, short list") << false << 50;
        QTest::newRow("rollback journal, long list") << false << 250;
    }
    void otra_conexion_escribe() {
        QFETCH(bool, wal);
        QFETCH(int, filas);
        tBdPrueba p(QStringLiteral("sqlite"));
        Crear_Numeros(p.Bd(), filas);
        if (wal) p.Bd().Conexion().Consultar(QStringLiteral("PRAGMA journal_mode=WAL"));
        tSesion s(QStringLiteral("SesionOtra"));
        s.LockRetryCount = 1;
        s.LockWaitTime = 50;
        auto otra = p.Otra_Conexion(s);
        tResultadoPaginado r(p.Bd().Conexion(), kPorK, {});
        tFila f;
        QVERIFY(r.Fila(3, f));
        const QString escribir = QStringLiteral("UPDATE BdNumeros SET k = 5 WHERE n = 40");
        const bool escrito = wal || filas < tResultadoPaginado::kFilasPagina;
        if (escrito) otra->Ejecutar_Sql(escribir);
        else QVERIFY_THROWS_EXCEPTION(tExcepcionBd, otra->Ejecutar_Sql(escribir));
        for (int i = 4; i < filas; ++i) {
            QVERIFY(r.Fila(i, f));
            QCOMPARE(f[0].toLongLong(), qint64(i + 1));
        }
        QVERIFY(!r.Fila(filas, f));
        QCOMPARE(otra->Conexion().Valor(QStringLiteral("SELECT k FROM BdNumeros WHERE n = 40")).toLongLong(), escrito ? 5 : 400);
    }
};

QTEST_GUILESS_MAIN(tst_LecturaPorPartes)
#include "tst_LecturaPorPartes.moc"
