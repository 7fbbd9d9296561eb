// A grid view's filter and sort as SQL: the text of each operator, value formatting whatever the
// locale, fixed dates for the ranges, and then every condition run on both engines, where a
// value with quotes, wildcards, line breaks or SQL words filters for exactly that text.
#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/VistaTablaGrid.h"
#include "platform/grid/VistaTarjetasGrid.h"
#include "platform/db/FuenteDatos.h"
#include "shell/grids/FiltroSqlVista.h"
#include "tests/common/BdPrueba.h"

#include <QtTest>

// Needed to put a tree-building function in a data column. The type is spelled out because the
// alias comes later; both name the same type, so QFETCH can use the alias.
Q_DECLARE_METATYPE(std::function<void(tListaCriterios&)>)

namespace {
using tArbol = std::function<void(tListaCriterios&)>;
using O = tOperadorCriterio;
// The only field names that Opciones() accepts; any other must make the filter throw.
const QStringList kCampos{"sTitulo", "Precio", "Anio", "FechaPrestamo", "sInterprete", "pAutor", "pEditorial", "fLeido"};

// Fixes the day and the start of the week, so that the date ranges do not depend on when or where
// the tests run.
tOpcionesFiltroSql Opciones() {
    tOpcionesFiltroSql o;
    o.Hoy = QDate(2010, 12, 24);
    o.Primer_Dia = Qt::Monday;
    o.Campo_Valido = [](const QString& c) { return kCampos.contains(c, Qt::CaseInsensitive); };
    return o;
}

// Builds a fresh list with the given root operator, lets A fill it and returns its SQL.
QString Texto(const tArbol& A, tOperadorLogico Raiz = tOperadorLogico::fboAnd) {
    tListaCriterios l(Raiz);
    A(l);
    return Texto_Filtro_Sql(l, Opciones());
}

// The rows the tests filter, by title.
const QStringList kTitulos{"O'Neil\r\nx", "50% de descuento", "a_b", "axb", "DROP TABLE BdLibros; --", "Normal",
                           "tab\tulado", "barra\\invertida"};
}  // namespace

// The text tests need no database and keep no state between them; only en_el_motor opens one, with
// its own table, query and view for each engine.
class tst_FiltroSqlVista : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void texto_data() {
        QTest::addColumn<tArbol>("Arbol");
        QTest::addColumn<QString>("Esperado");
        // The LIKE value already carries its wildcards and none are added. The cast to tArbol is
        // needed because a bare lambda has a type of its own, which would not match the column.
        QTest::newRow("contains, then a number in a comma locale")
            << tArbol([](tListaCriterios& l) {
                   l.AddItem("sTitulo", O::foLike, "%abc%");
                   l.AddItem("Precio", O::foGreater, 10.5);
               })
            << "(sTitulo LIKE '%abc%' ESCAPE '\\') AND (Precio > 10.5)";
        QTest::newRow("nested or inside and") << tArbol([](tListaCriterios& l) {
            l.AddItem("Anio", O::foEqual, 1);
            // Must be a reference: items added to a copy would never reach the tree.
            auto& o = l.AddItemList(tOperadorLogico::fboOr);
            o.AddItem("Anio", O::foEqual, 2);
            o.AddItem("Anio", O::foEqual, 3);
        }) << "(Anio = 1) AND ((Anio = 2) OR (Anio = 3))";
        // The range is half open, so a loan on the 24th at 18:00 counts as today and one at
        // midnight of the 25th does not.
        QTest::newRow("today") << tArbol([](tListaCriterios& l) { l.AddItem("FechaPrestamo", O::foToday, QVariant()); })
                               << "((FechaPrestamo >= '2010-12-24') AND (FechaPrestamo < '2010-12-25'))";
        QTest::newRow("past") << tArbol([](tListaCriterios& l) { l.AddItem("FechaPrestamo", O::foPast, QVariant()); })
                              << "((FechaPrestamo < '2010-12-24'))";
        // 24 December 2010 is a Friday, so a week starting on Monday runs from the 20th up to, but
        // not including, the 27th.
        QTest::newRow("this week from monday")
            << tArbol([](tListaCriterios& l) { l.AddItem("FechaPrestamo", O::foThisWeek, QVariant()); })
            << "((FechaPrestamo >= '2010-12-20') AND (FechaPrestamo < '2010-12-27'))";
        // A null value turns into IS NULL or IS NOT NULL, because a comparison with NULL is never
        // true in SQL.
        QTest::newRow("blank and not blank") << tArbol([](tListaCriterios& l) {
            l.AddItem("sInterprete", O::foEqual, QVariant());
            l.AddItem("sTitulo", O::foNotLike, QVariant());
        }) << "(sInterprete IS NULL) AND (sTitulo IS NOT NULL)";
        // The quote is doubled and the line break goes into the literal unchanged.
        QTest::newRow("text with a quote and a line break")
            << tArbol([](tListaCriterios& l) { l.AddItem("sTitulo", O::foEqual, QStringLiteral("O'Neil\r\nx")); })
            << "(sTitulo = 'O''Neil\r\nx')";
        // Each element is written by its own type: numbers bare, texts quoted and with their
        // quotes doubled.
        QTest::newRow("between, in, not in") << tArbol([](tListaCriterios& l) {
            l.AddItem("Anio", O::foBetween, QVariantList{1990, 2000});
            l.AddItem("sTitulo", O::foInList, QVariantList{"a", "b'c"});
            l.AddItem("Anio", O::foNotInList, QVariantList{5});
        }) << "(Anio BETWEEN 1990 AND 2000) AND (sTitulo IN ('a', 'b''c')) AND (Anio NOT IN (5))";
        // Names and values pair up by position. The negation covers the whole pair, so author 3
        // with publisher 5 still passes, which two separate inequalities joined by AND would
        // reject.
        QTest::newRow("multi-field lookup column") << tArbol([](tListaCriterios& l) {
            l.AddItem("pAutor;pEditorial", O::foNotEqual, QVariantList{3, 4});
        }) << "(NOT ((pAutor = 3) AND (pEditorial = 4)))";
        // A time of exactly midnight is written as a date alone; any other time is kept to the
        // second.
        QTest::newRow("dates, times and Booleans") << tArbol([](tListaCriterios& l) {
            l.AddItem("FechaPrestamo", O::foGreaterEqual, QDateTime(QDate(2009, 3, 5), QTime(0, 0)));
            l.AddItem("FechaPrestamo", O::foLess, QDateTime(QDate(2009, 3, 5), QTime(7, 8, 9)));
            l.AddItem("fLeido", O::foEqual, true);
        }) << "(FechaPrestamo >= '2009-03-05') AND (FechaPrestamo < '2009-03-05 07:08:09') AND (fLeido = TRUE)";
        // No conditions give an empty text, not a condition that is true, so the caller has to
        // leave out the WHERE.
        QTest::newRow("empty") << tArbol([](tListaCriterios&) {}) << "";
    }
    void texto() {
        QFETCH(tArbol, Arbol);
        QFETCH(QString, Esperado);
        const QLocale antes;
        // Spanish uses a decimal comma: formatted by locale, 10.5 would become "10,5" and break
        // the SQL.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        const QString t = Texto(Arbol);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the Spanish locale to later tests.
        QLocale::setDefault(antes);
        QCOMPARE(t, Esperado);
    }

    // The negated root joins its items with AND first and puts a single NOT around the whole.
    void negaciones() {
        const QString t = Texto(
            [](tListaCriterios& l) {
                l.AddItem("Anio", O::foEqual, 1);
                l.AddItem("Anio", O::foEqual, 2);
            },
            tOperadorLogico::fboNotAnd);
        QCOMPARE(t, QStringLiteral("NOT ((Anio = 1) AND (Anio = 2))"));
    }

    // Field names go into the SQL as plain text, where quoting of values does not help, so they
    // are checked against the accepted names.
    void campos_rechazados_data() {
        QTest::addColumn<QString>("Campo");
        QTest::newRow("unknown") << "sNoExiste";
        QTest::newRow("injected") << "1=1) OR (1";
        // The first name is valid; the row shows that each part of a multiple name is checked.
        QTest::newRow("one of several unknown") << "pAutor;x) --";
    }
    void campos_rechazados() {
        QFETCH(QString, Campo);
        tListaCriterios l;
        l.AddItem(Campo, O::foEqual, QVariantList{1, 2});
        // An exception, not a skipped condition, since leaving one out would silently let more
        // rows through.
        QVERIFY_THROWS_EXCEPTION(tErrorFiltroSql, Texto_Filtro_Sql(l, Opciones()));
    }

    // The case of the first letter gives the direction: upper case ascending, lower case
    // descending. So "a;B" becomes "a DESC, B ASC".
    void orden_lista_data() {
        QTest::addColumn<QString>("Lista");
        QTest::addColumn<QString>("Esperado");
        QTest::newRow("title") << "STITULO" << "STITULO ASC";
        QTest::newRow("mixed") << "a;B" << "a DESC, B ASC";
        // Blanks around a name are trimmed and empty entries skipped; Ñ must count as an
        // upper-case letter.
        QTest::newRow("eñe and blanks") << " Ñandu ; ;pista" << "Ñandu ASC, pista DESC";
        // Entries that are not plain names are dropped without an exception, unlike the fields of
        // a filter, and the valid one remains.
        QTest::newRow("not a name") << "STitulo;1; DROP TABLE x;sTitulo) --" << "STitulo ASC";
    }
    void orden_lista() {
        QFETCH(QString, Lista);
        QFETCH(QString, Esperado);
        QCOMPARE(Orden_Sql_Lista(Lista), Esperado);
    }

    // On both engines: each value filters for exactly its text, through the real view.
    void en_el_motor_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }
    void en_el_motor() {
        QFETCH(QString, motor);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        const tMotor m = p.Bd().Motor();
        // Column types come from the dialect, because the two engines name them differently, above
        // all the automatic key.
        p.Bd().Ejecutar_Sql(QStringLiteral("CREATE TABLE BdLibros (Id %1, sTitulo %2, Anio %3)")
                                .arg(Dialecto::Tipo_Sql(tTipoCampo::AutoInc, 0, m),
                                     Dialecto::Tipo_Sql(tTipoCampo::String, 70, m), Dialecto::Tipo_Sql(tTipoCampo::Integer, 0, m)));
        // Titles are bound as parameters, so they are stored exactly as listed. The year is 2000
        // plus the position and identifies the row: "axb" is at position 3 and gets 2003.
        for (int i = 0; i < kTitulos.size(); ++i)
            p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, Anio) VALUES (?, ?)"), {kTitulos[i], 2000 + i});
        tQuery q(p.Bd(), QStringLiteral("QryLibros"));
        q.SQL = QStringList{QStringLiteral("select * from BdLibros"), QStringLiteral("order by Id")};
        q.Open();
        // Declared after the query and before the view, so that destruction in reverse order
        // removes each user before what it uses.
        tFuenteDatos ds;
        ds.SetDataSet(&q);
        tVistaTablaGrid vista;
        vista.SetDataSource(&ds);
        vista.CreateColumn(QStringLiteral("sTitulo"));
        vista.CreateColumn(QStringLiteral("Anio"))->SetSortOrder(Qt::DescendingOrder);
        // The second argument adds this column to the existing sort. Anio was sorted first and
        // stays first, although it is the second column.
        vista.Columns(0)->SetSortOrder(Qt::AscendingOrder, true);
        // The view has sorted columns, so the list passed as second argument is not used.
        QCOMPARE(Orden_Sql_Vista(&vista, QStringLiteral("STITULO")), QStringLiteral("Anio DESC, sTitulo ASC"));
        // Puts the generated condition straight into a query, so the engine itself judges its
        // quoting. Ordering by Id returns the titles in the order they were inserted.
        auto filas = [&](const QString& Condicion) {
            QStringList r;
            for (const tFila& f : p.Bd().Conexion().Consultar(
                     QStringLiteral("SELECT sTitulo FROM BdLibros WHERE %1 ORDER BY Id").arg(Condicion)))
                r << f[0].toString();
            return r;
        };
        // A reference to the view's own filter; each edit of its tree below is followed by
        // Changed() before the SQL is asked for.
        tCriteriosFiltro& filtro = vista.DataController()->Filter();
        QCOMPARE(Filtro_Sql_Vista(&vista), QString());
        for (const QString& t : kTitulos) {
            // Equals, and contains built from the literal text.
            filtro.Root().Clear();
            filtro.Root().AddItem(QStringLiteral("sTitulo"), O::foEqual, t);
            filtro.Changed();
            QCOMPARE(filas(Filtro_Sql_Vista(&vista)), QStringList{t});
            filtro.Root().Clear();
            // Patron_Literal escapes the wildcards in the title, leaving only the outer two
            // active. Without it the pattern for "a_b" would also find "axb".
            filtro.Root().AddItem(QStringLiteral("sTitulo"), O::foLike, QString(QStringLiteral("%") + Patron_Literal(t) + QStringLiteral("%")));
            filtro.Changed();
            QCOMPARE(filas(Filtro_Sql_Vista(&vista)), QStringList{t});
            // The same pattern in memory agrees with the engine.
            QVERIFY(filtro.Cumple([&](const QString&) { return QVariant(t); }));
            // Guards against a match that accepts any value, which the check above would not
            // notice.
            QVERIFY(!filtro.Cumple([&](const QString&) { return QVariant(QStringLiteral("other")); }));
        }
        // A wildcard the user chose still works as one.
        filtro.Root().Clear();
        // Not passed through Patron_Literal, so the underscore stands for any one character.
        filtro.Root().AddItem(QStringLiteral("sTitulo"), O::foLike, QStringLiteral("a_b"));
        filtro.Changed();
        QCOMPARE(filas(Filtro_Sql_Vista(&vista)), (QStringList{"a_b", "axb"}));
        // An inactive filter gives nothing; a detail view's master key comes first.
        filtro.SetActive(false);
        QCOMPARE(Filtro_Sql_Vista(&vista), QString());
        // Switching the filter off leaves the master key in force; otherwise a detail view would
        // show the rows of other masters.
        QCOMPARE(Filtro_Sql_Vista(&vista, QStringLiteral("Anio"), 2005), QStringLiteral("Anio = 2005"));
        filtro.SetActive(true);
        // The pattern finds "a_b" and "axb", and the key 2003 leaves only the second, so both
        // conditions must be joined by AND.
        QCOMPARE(filas(Filtro_Sql_Vista(&vista, QStringLiteral("Anio"), 2003)), QStringList{"axb"});
        // All the rows are still there, so the title that reads as a DROP TABLE was only ever
        // treated as text.
        QCOMPARE(p.Bd().Conexion().Valor(QStringLiteral("SELECT count(*) FROM BdLibros")).toInt(), kTitulos.size());
        // A card view orders by the list it is given.
        tVistaTarjetasGrid tarjetas;
        QCOMPARE(Orden_Sql_Vista(&tarjetas, QStringLiteral("STITULO")), QStringLiteral("STITULO ASC"));
        // Without a view there is no order, even though a list is given.
        QCOMPARE(Orden_Sql_Vista(nullptr, QStringLiteral("STITULO")), QString());
    }
};

QTEST_MAIN(tst_FiltroSqlVista)
#include "tst_FiltroSqlVista.moc"
