// A large ordered and filtered result on both engines: its count against the plain count, and
// Locate by key landing on the record's row (compared with the order read straight from the
// engine) at the start, middle and end, and again after another session has inserted a row; a
// key the result does not hold costs one statement, and a record deleted after its row was read
// is still found on that row.
#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "platform/db/TextoEspanol.h"
#include "tests/common/BdPrueba.h"
#include "tests/common/ContadorSql.h"

#include <QScopeGuard>
#include <QtTest>

#include <map>
#include <memory>

namespace {
// Large against what the result keeps and reads at once (pages of 100 rows, 64 pages held, a
// server's window growing to 6,400 rows): the filtered result is eight times what the cache
// holds, so the middle and the end are reached by jumps, never from rows held.
constexpr int kFilas = 60000;  // one in six has pAutor 5, so the filtered result has 50,000 rows
constexpr int kTitulos = kFilas / 3;  // each title about three times
constexpr int kEnLista = kFilas / 6 * 5 + 4;  // with the schema's own four books, none by pAutor 5
constexpr int kMitad = kEnLista / 2 - 1;

void Generar(tBaseDatos& Bd) {
    // Titles repeat (about three books each), so rows that sort alike are there to be told apart.
    if (Bd.Motor() == tMotor::Postgres)
        Bd.Conexion().Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo, pAutor) SELECT lpad(((i::bigint * 7919) %% %2)::text, 6, '0'), "
                                              "i %% 6 FROM generate_series(1, %1) AS i")
                                   .arg(kFilas)
                                   .arg(kTitulos)
                                   .replace(QLatin1String("%%"), QLatin1String("%")));
    else
        Bd.Conexion().Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                              "INSERT INTO BdLibros (sTitulo, pAutor) SELECT printf('%06d', (i * 7919) % %2), "
                                              "i % 6 FROM n")
                                   .arg(kFilas)
                                   .arg(kTitulos));
}

// The generated books, made once per engine and shared by every row: the count test only reads
// them, the Locate test puts back what it adds and deletes.
std::map<QString, std::unique_ptr<tBdPrueba>> g_generadas;

tBdPrueba* Generada(const QString& Motor) {
    auto& p = g_generadas[Motor];
    if (!p) {
        p = std::make_unique<tBdPrueba>(Motor);
        if (!p->Disponible()) return nullptr;
        p->Crear_Esquema();
        Generar(p->Bd());
    }
    return p->Disponible() ? p.get() : nullptr;
}

// The keys in the list's order, read straight from the engine (row by row: the whole result
// held at once would cost more than the test).
QVector<qint64> Claves_En_Orden(tConexion& C, const QString& Orden) {
    QVector<qint64> r;
    r.reserve(kFilas);
    const QString sql = QStringLiteral("SELECT Id FROM BdLibros WHERE pAutor <> 5 ORDER BY ") + Orden;
    const auto lector = C.Abrir_Lector(Dialecto::Traducir(sql, C.Motor()).Sql, {}, 0, -1);
    tFila f;
    while (lector->Siguiente(f)) r << f[0].toLongLong();
    return r;
}

// Where the record with the key lies among the rows that sort like it: [first, past the last).
std::pair<qint64, qint64> Entre_Iguales(tConexion& C, qint64 Clave) {
    const QString t = C.Valor(QStringLiteral("SELECT sTitulo FROM BdLibros WHERE Id = ?"), {Clave}).toString();
    auto contar = [&](const char* Comparacion) {
        const QString sql = QStringLiteral("SELECT count(*) FROM BdLibros WHERE pAutor <> 5 AND sTitulo %1 ?").arg(QLatin1String(Comparacion));
        return C.Valor(Dialecto::Traducir(sql, C.Motor()).Sql, {t}).toLongLong();
    };
    const qint64 antes = contar("<"), iguales = contar("=");
    return {antes, antes + iguales};
}
}  // namespace

class tst_ResultadoGrande : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanupTestCase() { g_generadas.clear(); }

    void cuenta_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("plana");
        const QString base = QStringLiteral("select Id, sTitulo, pAutor from BdLibros");
        for (const char* m : {"sqlite", "postgres"}) {
            const QString motor = QLatin1String(m);
            QTest::addRow("%s plain", m) << motor << QStringList{base} << QStringLiteral("SELECT count(*) FROM BdLibros");
            QTest::addRow("%s ordered", m) << motor << QStringList{base, QStringLiteral("order by sTitulo desc, Id")}
                                           << QStringLiteral("SELECT count(*) FROM BdLibros");
            QTest::addRow("%s filtered and ordered", m)
                << motor << QStringList{base, QStringLiteral("where pAutor <> 5 and sTitulo like '01%'"), QStringLiteral("order by sTitulo")}
                << QStringLiteral("SELECT count(*) FROM BdLibros WHERE pAutor <> 5 AND sTitulo LIKE '01%'");
            // An order that picks the rows stays: the count is the limit's.
            QTest::addRow("%s ordered with a limit", m)
                << motor << QStringList{base, QStringLiteral("order by sTitulo limit 7")} << QStringLiteral("SELECT 7");
        }
    }
    void cuenta() {
        QFETCH(QString, motor);
        QFETCH(QStringList, sql);
        QFETCH(QString, plana);
        tBdPrueba* p = Generada(motor);
        if (!p) QSKIP("Run through ./test.sh, which starts the test database server");
        tQuery q(p->Bd(), QStringLiteral("QryLibros"));
        q.SQL = sql;
        q.Open();
        QCOMPARE(q.RecordCount(), p->Bd().Conexion().Valor(plana).toLongLong());
    }

    void locate_por_clave_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("orden");
        for (const char* m : {"sqlite", "postgres"}) {
            QTest::addRow("%s by title", m) << QString::fromLatin1(m) << QStringLiteral("sTitulo, Id");
            QTest::addRow("%s by title descending", m) << QString::fromLatin1(m) << QStringLiteral("sTitulo desc, Id desc");
            // Titles with repeats and no tie-break: the record is told apart among its equals.
            QTest::addRow("%s by title without regard to case", m) << QString::fromLatin1(m)
                                                                   << QStringLiteral("sTitulo COLLATE TEVO_NOCASE");
        }
    }
    void locate_por_clave() {
        QFETCH(QString, motor);
        QFETCH(QString, orden);
        // The suite's books: the book this test adds and the one it deletes are put back as they
        // were at its end, whatever its outcome, for the next row.
        tBdPrueba* generada = Generada(motor);
        if (!generada) QSKIP("Run through ./test.sh, which starts the test database server");
        tBdPrueba& p = *generada;
        tConexion& c = p.Bd().Conexion();
        qint64 anadida = 0;
        tFila quitada;
        const auto reponer = qScopeGuard([&] {
            if (anadida) c.Ejecutar(QStringLiteral("DELETE FROM BdLibros WHERE Id = ?"), {anadida});
            if (!quitada.empty())
                c.Ejecutar(QStringLiteral("INSERT INTO BdLibros (Id, sTitulo, pAutor) VALUES (?, ?, ?)"),
                           {quitada[0], quitada[1], quitada[2]});
        });
        QVector<qint64> claves = Claves_En_Orden(c, orden);
        QCOMPARE(claves.size(), kEnLista);

        tQuery q(p.Bd(), QStringLiteral("QryLibros"));
        q.SQL << QStringLiteral("select Id, sTitulo, pAutor from BdLibros") << QStringLiteral("where pAutor <> 5")
              << QStringLiteral("order by ") + orden;
        q.Open();
        // With the key as the last sort key the row is known exactly; without it, the engine
        // may give rows that sort alike in any order, so the record lies among its equals.
        const bool exacto = orden.contains(QLatin1String("Id"));
        auto comprobar = [&](qint64 Clave, qint64 Fila) {
            QCOMPARE(q.FieldByName(QStringLiteral("Id")).AsInteger(), Clave);
            if (exacto) {
                QCOMPARE(q.RecNo(), Fila + 1);
            } else {
                const auto r = Entre_Iguales(c, Clave);
                QVERIFY2(q.RecNo() > r.first && q.RecNo() <= r.second, qPrintable(QString::number(q.RecNo())));
            }
        };
        for (qint64 i : {qint64(claves.size() - 1), qint64(0), qint64(kMitad), qint64(claves.size() - 2), qint64(1)}) {
            QVERIFY2(q.Locate(QStringLiteral("Id"), {claves[int(i)]}), qPrintable(QString::number(i)));
            comprobar(claves[int(i)], i);
        }
        {
            // The list opened again: a record on the rows just read is placed there, without
            // asking the engine for it and without a count of the rows before it.
            q.Close();
            q.Open();
            const tContadorSql sentencias(QRegularExpression(QStringLiteral("BdLibros"), QRegularExpression::CaseInsensitiveOption));
            QVERIFY(q.Locate(QStringLiteral("Id"), {claves[3]}));
            QCOMPARE(sentencias.Cuenta(), 0);
            comprobar(claves[3], 3);
        }
        {
            // Opened on a record, as a list is after its condition changed: the first page alone,
            // which holds it (the server is asked for the columns first).
            q.Close();
            const tContadorSql sentencias(QRegularExpression(QStringLiteral("BdLibros"), QRegularExpression::CaseInsensitiveOption));
            q.Open(claves[7]);
            QCOMPARE(sentencias.Cuenta(), motor == QLatin1String("postgres") ? 2 : 1);
            comprobar(claves[7], 7);
        }
        // Keys the result does not hold: one filtered out, one that does not exist.
        const qint64 fuera = c.Valor(QStringLiteral("SELECT min(Id) FROM BdLibros WHERE pAutor = 5")).toLongLong();
        {
            // Each is asked of the engine once; the rows not read are not read for it.
            const tContadorSql sentencias(QRegularExpression(QStringLiteral("BdLibros"), QRegularExpression::CaseInsensitiveOption));
            QVERIFY(!q.Locate(QStringLiteral("Id"), {fuera}));
            QVERIFY(!q.Locate(QStringLiteral("Id"), {kFilas + 100}));
            QCOMPARE(sentencias.Cuenta(), 2);
        }

        // Another user inserts a book that sorts first (single-user: the program itself, as the
        // file has one writer); the list read again stays on its record, one row further down,
        // and finds the new one where the order puts it.
        q.Locate(QStringLiteral("Id"), {claves[kMitad]});
        tSesion otra = p.Sesion();
        auto bd = motor == QLatin1String("postgres") ? p.Otra_Conexion(otra) : nullptr;
        tBaseDatos& escritor = bd ? *bd : p.Bd();
        const QString titulo = orden.contains(QLatin1String("desc")) ? QStringLiteral("999999") : QStringLiteral("000000");
        const qint64 nueva =
            escritor.Conexion().Insertar(QStringLiteral("INSERT INTO BdLibros (sTitulo, pAutor) VALUES (?, 1)"), {titulo}, QStringLiteral("Id")).toLongLong();
        anadida = nueva;
        const qint64 actual = claves[kMitad];
        q.Refresh();
        claves = Claves_En_Orden(c, orden);
        comprobar(actual, claves.indexOf(actual));
        if (exacto) QCOMPARE(claves.indexOf(actual), kMitad + 1);
        const qint64 donde = claves.indexOf(nueva);
        QVERIFY(donde >= 0 && donde < 5);
        QVERIFY(q.Locate(QStringLiteral("Id"), {nueva}));
        comprobar(nueva, donde);

        // A record deleted by another user after its page was read is still a row of the list
        // as read, so it is found there, on its row.
        const qint64 borrada = claves[int(donde == 2 ? 3 : 2)];
        const auto iguales = Entre_Iguales(c, borrada);
        const std::vector<tFila> antes = c.Consultar(QStringLiteral("SELECT Id, sTitulo, pAutor FROM BdLibros WHERE Id = ?"), {borrada});
        QCOMPARE(antes.size(), size_t(1));
        escritor.Conexion().Ejecutar(QStringLiteral("DELETE FROM BdLibros WHERE Id = ?"), {borrada});
        quitada = antes.front();
        QVERIFY(q.Locate(QStringLiteral("Id"), {borrada}));
        QCOMPARE(q.FieldByName(QStringLiteral("Id")).AsInteger(), borrada);
        if (exacto) QCOMPARE(q.RecNo(), claves.indexOf(borrada) + 1);
        else QVERIFY2(q.RecNo() > iguales.first && q.RecNo() <= iguales.second, qPrintable(QString::number(q.RecNo())));
        QVERIFY(!q.Locate(QStringLiteral("Id"), {fuera}));
    }

    // Titles sorted without regard to case or accents on both engines, as the lists sort them.
    void orden_sin_caso_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }
    void orden_sin_caso() {
        QFETCH(QString, motor);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        p.Crear_Esquema();
        p.Bd().Ejecutar_Sql(QStringLiteral("DELETE FROM BdLibros"));
        for (const char* t : {"beta", "Zola", "ALFA", "zeta", "Alfa", "Beta", "alfa", "Ñu", "ñandú"})
            p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {QString::fromUtf8(t)});
        for (const char* direccion : {"", " desc"}) {
            tQuery q(p.Bd(), QStringLiteral("QryLibros"));
            q.SQL << QStringLiteral("select * from BdLibros") << QStringLiteral("order by sTitulo COLLATE TEVO_NOCASE") + QLatin1String(direccion);
            q.Open();
            QStringList vistos;
            for (; !q.Eof(); q.Next()) vistos << TextoEspanol::Minusculas(q.FieldByName(QStringLiteral("sTitulo")).AsString());
            // An accented letter sorts with its plain letter, not after "z".
            QStringList esperado = {"alfa", "alfa", "alfa", "beta", "beta", QString::fromUtf8("ñandú"), QString::fromUtf8("ñu"),
                                    "zeta", "zola"};
            if (*direccion) std::reverse(esperado.begin(), esperado.end());
            QCOMPARE(vistos, esperado);
        }
    }
};

QTEST_GUILESS_MAIN(tst_ResultadoGrande)
#include "tst_ResultadoGrande.moc"
