// Lists whose order has many rows that sort alike, read window by window on both engines: each
// record shows exactly once, in the order, whether the list is walked forwards, backwards from
// its end or by jumps (PostgreSQL gives tied rows no order of their own, so each window's
// statement could place them differently and a row show twice at a page's edge).
#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "platform/db/ResultadoPaginado.h"
#include "platform/db/Tabla.h"
#include "platform/db/TextoEspanol.h"
#include "tests/common/BdPrueba.h"

#include <QtTest>

namespace {
// Several pages, with three titles and three authors only: every value runs across page edges.
constexpr int kLibros = 5 * tResultadoPaginado::kFilasPagina + 57;

void Llenar(tBaseDatos& Bd) {
    Bd.Ejecutar_Sql(QStringLiteral("DELETE FROM BdLibros"));
    const QStringList titulos{QStringLiteral("Gamma"), QStringLiteral("alfa"), QStringLiteral("Beta")};
    Bd.StartTransaction();
    for (int i = 0; i < kLibros; ++i)
        Bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, pAutor, VecesVista) VALUES (?, ?, ?)"),
                        {titulos[(i * 7) % 3], (i * 5) % 3 + 1, i % 4});
    Bd.Commit();
}

// <0, 0, >0 as the list's order compares the two values of its column.
int Comparar(const QVariant& A, const QVariant& B, bool Sin_Caso) {
    if (A.metaType().id() != QMetaType::QString) return A.toLongLong() < B.toLongLong() ? -1 : (A.toLongLong() > B.toLongLong());
    return Sin_Caso ? TextoEspanol::Comparar_Orden(A.toString(), B.toString()) : A.toString().compare(B.toString());
}
}  // namespace

class tst_OrdenEmpates : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cada_registro_una_vez_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QStringList>("sql");  // empty: the table BdLibros by the index fields of "orden"
        QTest::addColumn<QString>("orden");    // the column the list sorts by
        QTest::addColumn<bool>("desc");
        QTest::addColumn<bool>("sin_caso");
        QTest::addColumn<QString>("filtro");
        const QString todo = QStringLiteral("select * from BdLibros");
        const QString con_autor = QStringLiteral(
            "select a.*, (select b.sNombre from BdAutores as b where b.Id = a.pAutor) as sAutor from BdLibros as a");
        for (const char* m : {"sqlite", "postgres"}) {
            const QString motor = QLatin1String(m);
            QTest::addRow("%s title", m) << motor << QStringList{todo, QStringLiteral("order by sTitulo")}
                                         << QStringLiteral("sTitulo") << false << false << QString();
            QTest::addRow("%s title descending", m) << motor << QStringList{todo, QStringLiteral("order by sTitulo DESC")}
                                                    << QStringLiteral("sTitulo") << true << false << QString();
            QTest::addRow("%s title without case", m)
                << motor << QStringList{todo, QStringLiteral("order by STITULO COLLATE TEVO_NOCASE ASC")}
                << QStringLiteral("sTitulo") << false << true << QString();
            QTest::addRow("%s filtered", m) << motor << QStringList{todo, QStringLiteral("where VecesVista <> 1"),
                                                                    QStringLiteral("order by sTitulo")}
                                            << QStringLiteral("sTitulo") << false << false << QStringLiteral("VecesVista <> 3");
            QTest::addRow("%s lookup column brought along", m)
                << motor << QStringList{con_autor, QStringLiteral("order by sAutor COLLATE TEVO_NOCASE DESC")}
                << QStringLiteral("sAutor") << true << true << QString();
            QTest::addRow("%s key among plain columns", m)
                << motor << QStringList{QStringLiteral("select Id, sTitulo from BdLibros"),
                                        QStringLiteral("order by sTitulo COLLATE TEVO_NOCASE")}
                << QStringLiteral("sTitulo") << false << true << QString();
            QTest::addRow("%s table by index field", m) << motor << QStringList{} << QStringLiteral("pAutor") << false
                                                        << false << QString();
        }
    }
    void cada_registro_una_vez() {
        QFETCH(QString, motor);
        QFETCH(QStringList, sql);
        QFETCH(QString, orden);
        QFETCH(bool, desc);
        QFETCH(bool, sin_caso);
        QFETCH(QString, filtro);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        p.Crear_Esquema();
        Llenar(p.Bd());
        std::unique_ptr<tDataset> d;
        if (sql.isEmpty()) {
            auto t = std::make_unique<tTabla>(p.Bd(), QStringLiteral("TblLibros"));
            t->TableName = QStringLiteral("BdLibros");
            t->IndexFieldNames = orden;
            d = std::move(t);
        } else {
            auto q = std::make_unique<tQuery>(p.Bd(), QStringLiteral("QryLibros"));
            q->SQL = sql;
            d = std::move(q);
        }
        if (!filtro.isEmpty()) {
            d->SetFilter(filtro);
            d->SetFiltered(true);
        }
        d->Open();
        // The records the list must hold, by key.
        QString donde = QStringLiteral(" WHERE 1 = 1");
        for (const QString& l : sql)
            if (l.startsWith(QLatin1String("where "))) donde += QStringLiteral(" AND ") + l.mid(6);
        if (!filtro.isEmpty()) donde += QStringLiteral(" AND ") + filtro;
        QSet<qint64> esperadas;
        for (const tFila& f : p.Bd().Conexion().Consultar(QStringLiteral("SELECT Id FROM BdLibros") + donde))
            esperadas.insert(f[0].toLongLong());
        QVERIFY(esperadas.size() > 2 * tResultadoPaginado::kFilasPagina);

        auto clave = [&]() { return d->FieldByName(QStringLiteral("Id")).AsInteger(); };
        QVector<qint64> adelante;
        QVector<QVariant> valores;
        for (d->First(); !d->Eof(); d->Next()) {
            adelante << clave();
            valores << d->FieldByName(orden).Value();
        }
        QCOMPARE(adelante.size(), esperadas.size());
        QCOMPARE(QSet<qint64>(adelante.begin(), adelante.end()), esperadas);
        for (int i = 1; i < valores.size(); ++i) {
            const int c = Comparar(valores[i - 1], valores[i], sin_caso);
            if (desc ? c < 0 : c > 0)
                QFAIL(qPrintable(QStringLiteral("rows %1 and %2 out of order: %3, %4")
                                     .arg(i)
                                     .arg(i + 1)
                                     .arg(valores[i - 1].toString(), valores[i].toString())));
        }

        // Backwards from the end, each window read afresh: the same rows in reverse.
        d->Close();
        d->Open();
        QVector<qint64> atras;
        for (d->Last();; d->Prior()) {
            atras << clave();
            if (d->RecNo() <= 1) break;
        }
        std::reverse(atras.begin(), atras.end());
        QCOMPARE(atras, adelante);

        // Jumps into the middle of tied rows, each at a page's edge or beside it.
        d->Close();
        d->Open();
        for (int r : {250, 1, 199, 200, 201, 101, 100, 400, 401, int(adelante.size()), 2, 150, 499, 500}) {
            if (r > adelante.size()) continue;
            d->SetRecNo(r);
            QCOMPARE(clave(), adelante[r - 1]);
        }
    }

    // The key closes an order of plain column names only, in the last key's direction, and
    // nothing is added where the key is already there or the order is more than names.
    void orden_con_clave_data() {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QString>("total");
        QTest::newRow("ascending") << "sTitulo" << "sTitulo, Id ASC";
        QTest::newRow("descending last") << "sAutor ASC, sTitulo COLLATE TEVO_NOCASE DESC"
                                         << "sAutor ASC, sTitulo COLLATE TEVO_NOCASE DESC, Id DESC";
        QTest::newRow("qualified") << "a.pAutor" << "a.pAutor, Id ASC";
        QTest::newRow("key already last") << "sTitulo, a.ID desc" << "sTitulo, a.ID desc";
        QTest::newRow("key first") << "Id, sTitulo" << "Id, sTitulo";
        QTest::newRow("with a limit") << "sTitulo limit 7" << "sTitulo limit 7";
        QTest::newRow("an expression") << "upper(sTitulo)" << "upper(sTitulo)";
        QTest::newRow("empty") << "" << "";
    }
    void orden_con_clave() {
        QFETCH(QString, orden);
        QFETCH(QString, total);
        QCOMPARE(Dialecto::Orden_Con_Clave(orden, QStringLiteral("Id")), total);
    }

    // Lists the key cannot close are read as they are written: their statements must still run.
    void sin_clave_conocida_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QStringList>("sql");
        for (const char* m : {"sqlite", "postgres"}) {
            const QString motor = QLatin1String(m);
            QTest::addRow("%s grouped", m) << motor << QStringList{QStringLiteral("select sTitulo, count(*) as n from BdLibros"),
                                                                   QStringLiteral("group by sTitulo"),
                                                                   QStringLiteral("order by sTitulo")};
            QTest::addRow("%s distinct", m) << motor << QStringList{QStringLiteral("select distinct pAutor from BdLibros"),
                                                                    QStringLiteral("order by pAutor")};
            QTest::addRow("%s joined", m) << motor << QStringList{
                QStringLiteral("select a.*, b.sNombre from BdLibros as a left outer join BdAutores as b on (a.pAutor = b.Id)"),
                QStringLiteral("order by b.sNombre")};
            QTest::addRow("%s table without the key", m) << motor << QStringList{
                QStringLiteral("select * from BdSinClave"), QStringLiteral("order by sNombre")};
        }
    }
    void sin_clave_conocida() {
        QFETCH(QString, motor);
        QFETCH(QStringList, sql);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        p.Crear_Esquema();
        p.Bd().Ejecutar_Sql(QStringLiteral("CREATE TABLE BdSinClave (sNombre VARCHAR(20))"));
        p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdSinClave (sNombre) VALUES ('b'), ('a')"));
        tQuery q(p.Bd(), QStringLiteral("QryLibre"));
        q.SQL = sql;
        q.Open();
        QVERIFY(q.RecordCount() >= 2);
        q.Last();
        QVERIFY(q.RecNo() >= 2);
    }
};

QTEST_GUILESS_MAIN(tst_OrdenEmpates)
#include "tst_OrdenEmpates.moc"
