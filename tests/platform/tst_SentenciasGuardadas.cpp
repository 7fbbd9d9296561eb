// Lists opened again read what the database holds now: SQLite keeps each list's prepared
// statement for its next open, and a kept statement must never be shared by two open results,
// keep a previous open's place or values, or hand out columns the schema no longer has.
#include "platform/db/ConexionSqlite.h"
#include "platform/db/Query.h"
#include "tests/common/BdPrueba.h"

#include <QtTest>

namespace {
// BdNumeros with Id 1..N and n = Id * 10.
void Numeros(tBaseDatos& Bd, int N) {
    Bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdNumeros (Id INTEGER PRIMARY KEY, n INTEGER)"));
    Bd.StartTransaction();
    for (int i = 1; i <= N; ++i) Bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdNumeros VALUES (?, ?)"), {i, i * 10});
    Bd.Commit();
}

// The keys of every row of the query, read with Next from its first row.
QList<qint64> Claves(tQuery& Q) {
    QList<qint64> r;
    for (Q.First(); !Q.Eof(); Q.Next()) r << Q.FieldByName(QStringLiteral("Id")).AsInteger();
    return r;
}

QList<qint64> Desde_Hasta(qint64 Desde, qint64 Hasta) {
    QList<qint64> r;
    for (qint64 i = Desde; i <= Hasta; ++i) r << i;
    return r;
}
}  // namespace

#define PREPARAR                                                                                   \
    QFETCH(QString, motor);                                                                        \
    tBdPrueba p(motor);                                                                            \
    if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");

class tst_SentenciasGuardadas : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void misma_sentencia_a_la_vez_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }
    // Two results of the same text open at once each read all their own rows, walked in turns
    // and from different places (one part-way down its second page); a result closed part-way
    // leaves nothing of its place to the next open; new values bound to the same text select
    // their own rows.
    void misma_sentencia_a_la_vez() {
        PREPARAR
        Numeros(p.Bd(), 250);
        auto abrir = [&](tQuery& q) {
            q.SQL = QStringList{QStringLiteral("select * from BdNumeros"), QStringLiteral("order by Id")};
            q.Open();
        };
        tQuery a(p.Bd(), QStringLiteral("QryA")), b(p.Bd(), QStringLiteral("QryB"));
        abrir(a);
        for (int i = 0; i < 130; ++i) a.Next();
        QCOMPARE(a.FieldByName(QStringLiteral("Id")).AsInteger(), qint64(131));
        abrir(b);
        for (qint64 i = 1; i <= 250; ++i) {
            QCOMPARE(b.FieldByName(QStringLiteral("Id")).AsInteger(), i);
            QCOMPARE(b.FieldByName(QStringLiteral("n")).AsInteger(), i * 10);
            if (i <= 119) QCOMPARE(a.FieldByName(QStringLiteral("Id")).AsInteger(), i + 130);
            a.Next();
            b.Next();
        }
        QVERIFY(b.Eof());
        QVERIFY(a.Eof());
        a.Close();
        b.Close();

        tQuery c(p.Bd(), QStringLiteral("QryC"));
        abrir(c);
        for (int i = 0; i < 30; ++i) c.Next();
        c.Close();
        abrir(c);
        QCOMPARE(Claves(c), Desde_Hasta(1, 250));
        c.Close();

        for (const qint64 desde : {200, 240, 0, 249}) {
            tQuery f(p.Bd(), QStringLiteral("QryF"));
            f.SQL << QStringLiteral("select * from BdNumeros") << QStringLiteral("order by Id");
            f.SetFilter(QStringLiteral("Id > ?"), {desde});
            f.SetFiltered(true);
            f.Open();
            QCOMPARE(Claves(f), Desde_Hasta(desde + 1, 250));
        }
    }

    void columnas_tras_cambiar_estructura_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("cambio");
        for (const char* m : {"sqlite", "postgres"})
            for (const char* c : {"alter tras cerrar", "alter con la lista abierta", "tabla hecha de nuevo",
                                  "alter deshecho", "alter por otra conexion"})
                QTest::addRow("%s %s", m, c) << QString::fromLatin1(m) << QString::fromLatin1(c);
    }
    // The same list opened after its table changed shows the table as it is now: a column added
    // (with its value), a table made again with other columns, a change rolled back.
    void columnas_tras_cambiar_estructura() {
        PREPARAR
        QFETCH(QString, cambio);
        // More rows than a page: the open list's statement is still running during the change.
        Numeros(p.Bd(), 250);
        tQuery q(p.Bd(), QStringLiteral("QryNumeros"));
        q.SQL << QStringLiteral("select * from BdNumeros") << QStringLiteral("order by Id");
        q.Open();
        QCOMPARE(q.FieldCount(), 2);
        const QString alter = QStringLiteral("ALTER TABLE BdNumeros ADD COLUMN sNuevo VARCHAR(10) DEFAULT 'x'");
        tSesion otra_sesion = p.Sesion();
        std::unique_ptr<tBaseDatos> otra;
        QString nueva = QStringLiteral("sNuevo"), valor = QStringLiteral("x");
        int campos = 3, filas = 250;
        if (cambio == QLatin1String("alter con la lista abierta")) {
            q.Next();
            p.Bd().Ejecutar_Sql(alter);
            q.Close();
        } else {
            q.Close();
            if (cambio == QLatin1String("alter tras cerrar")) {
                p.Bd().Ejecutar_Sql(alter);
            } else if (cambio == QLatin1String("tabla hecha de nuevo")) {
                p.Bd().Ejecutar_Sql(QStringLiteral("DROP TABLE BdNumeros"));
                p.Bd().Ejecutar_Sql(QStringLiteral("CREATE TABLE BdNumeros (Id INTEGER PRIMARY KEY, sOtro VARCHAR(10))"));
                for (int i = 1; i <= 5; ++i)
                    p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdNumeros VALUES (?, 'y')"), {i});
                nueva = QStringLiteral("sOtro");
                valor = QStringLiteral("y");
                campos = 2;
                filas = 5;
            } else if (cambio == QLatin1String("alter deshecho")) {
                p.Bd().StartTransaction();
                p.Bd().Ejecutar_Sql(alter);
                q.Open();
                QCOMPARE(q.FieldCount(), 3);
                q.Close();
                p.Bd().Rollback();
                nueva = QStringLiteral("n");
                valor = QStringLiteral("10");
                campos = 2;
            } else {
                otra = p.Otra_Conexion(otra_sesion);
                otra->Ejecutar_Sql(alter);
                // This connection learns of the other's change as its next statement starts.
                q.Open();
                q.Close();
            }
        }
        q.Open();
        QCOMPARE(q.FieldCount(), campos);
        QVERIFY(q.FindField(nueva));
        QCOMPARE(q.FieldByName(nueva).AsString(), valor);
        if (cambio != QLatin1String("tabla hecha de nuevo")) QCOMPARE(q.FieldByName(QStringLiteral("n")).AsInteger(), qint64(10));
        QCOMPARE(Claves(q), Desde_Hasta(1, filas));
    }

    // The kept statements are bounded, a change of the schema drops them, and a reader still
    // holding one when its connection closes finalizes it itself (the sanitizer build sees any
    // statement left behind or finalized twice).
    void guardadas_y_conexion_cerrada() {
        tBdPrueba p(QStringLiteral("sqlite"));
        Numeros(p.Bd(), 300);
        auto& c = dynamic_cast<tConexionSqlite&>(p.Bd().Conexion());
        for (int i = 0; i < 40; ++i) {
            tQuery q(p.Bd(), QStringLiteral("QryNumeros"));
            q.SQL << QStringLiteral("select * from BdNumeros where Id > %1").arg(i);
            q.Open();
            QCOMPARE(q.FieldByName(QStringLiteral("Id")).AsInteger(), qint64(i + 1));
        }
        QVERIFY(c.Sentencias_Guardadas() > 0);
        QVERIFY(c.Sentencias_Guardadas() <= 16);
        p.Bd().Ejecutar_Sql(QStringLiteral("CREATE INDEX IdxN ON BdNumeros (n)"));
        QCOMPARE(c.Sentencias_Guardadas(), 0);

        const QString sql = QStringLiteral("SELECT Id FROM BdNumeros ORDER BY Id");
        QCOMPARE(c.Consultar(sql).size(), size_t(300));
        QCOMPARE(c.Sentencias_Guardadas(), 1);
        auto lector = c.Abrir_Lector(sql, {}, 0, -1);
        tFila f;
        QVERIFY(lector->Siguiente(f));
        QCOMPARE(f[0].toLongLong(), qint64(1));
        QCOMPARE(c.Sentencias_Guardadas(), 0);  // taken by the reader
        p.Bd().Close();
        lector.reset();
        QCOMPARE(p.Bd().Conexion().Consultar(sql).size(), size_t(300));
    }
    // A write run again and again with new values through the kept statement: each run writes
    // its own values (none of the last run's, a NULL as NULL), a refused run writes nothing and
    // the next one works, and a column added meanwhile leaves the statement writing right.
    void escritura_preparada_data() { misma_sentencia_a_la_vez_data(); }
    void escritura_preparada() {
        PREPARAR
        tConexion& c = p.Bd().Conexion();
        c.Ejecutar(QStringLiteral("CREATE TABLE BdNumeros (Id INTEGER PRIMARY KEY, n INTEGER, t VARCHAR(10))"));
        const QString sql = QStringLiteral("INSERT INTO BdNumeros (Id, n, t) VALUES (?, ?, ?), (?, ?, ?)");
        QCOMPARE(c.Ejecutar_Preparada(sql, {1, 10, QStringLiteral("uno"), 2, 20, QStringLiteral("dos")}), qint64(2));
        QCOMPARE(c.Ejecutar_Preparada(sql, {3, 30, QVariant(), 4, QVariant(), QStringLiteral("cuatro")}), qint64(2));
        // Key 4 again: the statement is refused whole, row 5 included.
        QVERIFY_THROWS_EXCEPTION(std::exception, c.Ejecutar_Preparada(sql, {5, 50, QStringLiteral("x"), 4, 40, QStringLiteral("y")}));
        c.Ejecutar(QStringLiteral("ALTER TABLE BdNumeros ADD COLUMN m INTEGER"));
        QCOMPARE(c.Ejecutar_Preparada(sql, {6, 60, QStringLiteral("seis"), 7, 70, QStringLiteral("siete")}), qint64(2));
        QStringList filas;
        for (const tFila& f : c.Consultar(QStringLiteral("SELECT Id, n, t, m FROM BdNumeros ORDER BY Id")))
            filas << QStringLiteral("%1 %2 %3 %4").arg(f[0].toString(), f[1].isNull() ? QStringLiteral("-") : f[1].toString(),
                                                       f[2].isNull() ? QStringLiteral("-") : f[2].toString(),
                                                       f[3].isNull() ? QStringLiteral("-") : f[3].toString());
        QCOMPARE(filas, (QStringList{QStringLiteral("1 10 uno -"), QStringLiteral("2 20 dos -"), QStringLiteral("3 30 - -"),
                                     QStringLiteral("4 - cuatro -"), QStringLiteral("6 60 seis -"),
                                     QStringLiteral("7 70 siete -")}));
    }
};

QTEST_GUILESS_MAIN(tst_SentenciasGuardadas)
#include "tst_SentenciasGuardadas.moc"
