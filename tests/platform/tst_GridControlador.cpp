// The grid's data controller over a real SQLite file: sorting, filtering and grouping in
// memory outside grid mode, footer and group summaries, the item model under
// QAbstractItemModelTester (flat and grouped), and grid mode handing sort and filter out.
#include "platform/grid/ModeloGrid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "tests/platform/LibrosGrid.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using O = tOperadorCriterio;

namespace {
// Fixture for one test. The constructor loads the eight books, links the data source to the query
// and then opens it, so a controller attached later finds the rows already there. Tests declare it
// before their controller or view, which are therefore destroyed first.
struct tEntorno {
    // Qry takes the database from Libros in its initializer, so Libros has to stay declared above
    // it. Destruction runs in reverse, which closes down the query before the database it reads.
    tLibrosGrid Libros;
    tQuery Qry{Libros.Bd(), QStringLiteral("QryLibros")};
    tFuenteDatos Ds;
    // The default statement has no ORDER BY. Tests that expect Ids 1 to 8 rely on the table giving
    // its rows in that order.
    explicit tEntorno(const QString& Sql = QStringLiteral("SELECT * FROM BdLibros")) {
        Libros.Ocho_Libros();
        Qry.SQL << Sql;
        Ds.SetDataSet(&Qry);
        Qry.Open();
    }
};

// The rows as text: record ids, group rows as G:value.
QString Filas(tControladorDatos& C) {
    QStringList r;
    // Walks the visible rows, so records inside a collapsed group are missing from the text. A
    // group with a null value prints as "G:" with nothing after it.
    for (int f = 0; f < C.RowCount(); ++f)
        r << (C.Es_Grupo(f) ? QStringLiteral("G:") + C.Valor_Grupo(f).toString()
                            : C.Valor(C.Registro(f), QStringLiteral("Id")).toString());
    return r.join(QLatin1Char(','));
}

// "sAutor;Anio-" -> keys; a trailing "-" sorts descending.
QVector<tClaveOrden> Orden(const QString& Texto) {
    QVector<tClaveOrden> o;
    // SkipEmptyParts turns an empty text into no keys at all, which leaves the rows in dataset
    // order. The loop variable is a copy, so the "-" can be chopped from it.
    for (QString c : Texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const bool desc = c.endsWith(QLatin1Char('-'));
        if (desc) c.chop(1);
        // The order of the vector is the priority: a later key decides between rows that tie on
        // the earlier ones.
        o.push_back({c, desc ? Qt::DescendingOrder : Qt::AscendingOrder});
    }
    return o;
}
}  // namespace

// Qt Test runs the private slots as tests and calls a slot once for each row of its _data
// companion. Every test builds its own database and controller, so none depends on what another
// left behind.
class tst_GridControlador : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    // Test mode makes QStandardPaths return separate test folders, so a run does not touch the
    // user's own settings or data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void en_memoria_data() {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QVariantList>("filtro");  // field, operator, value; empty for none
        QTest::addColumn<QString>("ids");
        const QVariantList ninguno;
        QTest::newRow("como vienen") << "" << ninguno << "1,2,3,4,5,6,7,8";
        // Id 8, "árbol", comes second, among the a's, because row order places an accented letter
        // beside its plain one.
        QTest::newRow("título") << "sTitulo" << ninguno << "6,8,1,2,3,5,4,7";
        QTest::newRow("título desc") << "sTitulo-" << ninguno << "7,4,5,3,2,1,8,6";
        // Id 7 has no author and comes first. The year then decides inside an author: Álvarez
        // gives 5 before 6, Unamuno 4 before 3. "pérez" falls between Cervantes and Unamuno
        // despite its small letter.
        QTest::newRow("autor y año desc, nulos primero") << "sAutor;Anio-" << ninguno << "7,5,6,1,2,8,4,3";
        QTest::newRow("precio, nulo primero") << "Precio" << ninguno << "4,5,6,3,2,8,1,7";
        // Null ranks lowest, so reversing the direction moves Id 4 from the start to the end.
        QTest::newRow("fecha desc, nulo al final") << "FechaCompra-" << ninguno << "5,2,7,1,8,3,6,4";
        QTest::newRow("año > 1950") << "" << QVariantList{"Anio", int(O::foGreater), 1950} << "5,6,7,8";
        // Id 8, "árbol", is not in the result: LIKE tells "á" from "a", although the sort puts
        // them together.
        QTest::newRow("título contiene a") << "" << QVariantList{"sTitulo", int(O::foLike), "%a%"} << "2,3,4,5,6";
        QTest::newRow("prestados por título") << "sTitulo" << QVariantList{"fPrestado", int(O::foEqual), true} << "8,1,4";
        // Equality with a null value asks for blank fields and finds the one book without an
        // author.
        QTest::newRow("autor en blanco") << "" << QVariantList{"sAutor", int(O::foEqual), QVariant()} << "7";
        // Id 5 at 5.00 and Id 1 at 20.50 fall outside the range, and the null price of Id 4 does
        // not match either.
        QTest::newRow("precio entre, desc") << "Precio-" << QVariantList{"Precio", int(O::foBetween), QVariantList{7, 15}}
                                            << "8,2,3,6";
        // Case is ignored for accented letters too: "PÉREZ" finds "pérez", which is Id 8.
        QTest::newRow("autor en lista sin mayúsculas")
            << "" << QVariantList{"sAutor", int(O::foInList), QVariantList{"cervantes", "PÉREZ"}} << "1,2,8";
    }
    void en_memoria() {
        QFETCH(QString, orden);
        QFETCH(QVariantList, filtro);
        QFETCH(QString, ids);
        tEntorno e;
        tControladorDatos c;
        c.SetDataSource(&e.Ds);
        c.SetOrden(Orden(orden));
        if (!filtro.isEmpty()) {
            // The row packs field, operator and value in one list. The operator travels as an int
            // and is cast back here; Changed() then announces the finished edit.
            c.Filter().Root().AddItem(filtro[0].toString(), O(filtro[1].toInt()), filtro[2]);
            c.Filter().Changed();
        }
        QCOMPARE(Filas(c), ids);
        // The expected count is taken from the id text: "5,6,7,8" has three commas, so four
        // records. This holds because no row expects an empty result, which would count as one.
        QCOMPARE(c.FilteredRecordCount(), ids.count(QLatin1Char(',')) + 1);
        // Reading every record leaves the dataset where it was.
        QCOMPARE(e.Qry.RecNo(), 1);
    }

    // One controller goes through all the steps, so each expected text depends on the groups
    // opened and closed before it. Row numbers passed to Expandir count visible rows at that
    // moment.
    void agrupacion() {
        tEntorno e;
        tControladorDatos c;
        c.SetDataSource(&e.Ds);
        // The title is not the grouped field, so it orders the records inside a group and leaves
        // the groups in ascending author order.
        c.SetOrden(Orden(QStringLiteral("sTitulo")));
        c.SetAgrupacion({QStringLiteral("sAutor")});
        // An accented name groups among its letter, as the lists sort it.
        QCOMPARE(Filas(c), QStringLiteral("G:,G:Álvarez,G:Cervantes,G:pérez,G:Unamuno"));
        QCOMPARE(c.Registros_Grupo(2), 2);
        QVERIFY(!c.Expandido(2));
        // Opening row 2 inserts Ids 1 and 2 as rows 3 and 4 and pushes "pérez" from row 3 to row
        // 5. Indexes taken before this call no longer fit the rows below.
        c.Expandir(2, true);
        QCOMPARE(Filas(c), QStringLiteral("G:,G:Álvarez,G:Cervantes,1,2,G:pérez,G:Unamuno"));
        // The last argument is the group's row: Cervantes adds 20.50 and 12.00.
        QCOMPARE(c.Calcular_Sumario(tTipoSumario::skSum, QStringLiteral("Precio"), 2).toDouble(), 32.5);
        // With one grouping field the groups are level 0 and their records level 1.
        QCOMPARE(c.Nivel(3), 1);
        c.FullExpand();
        QCOMPARE(Filas(c), QStringLiteral("G:,7,G:Álvarez,6,5,G:Cervantes,1,2,G:pérez,8,G:Unamuno,3,4"));
        // Collapsing one group out of "all expanded" keeps the others open.
        c.Expandir(5, false);
        QCOMPARE(Filas(c), QStringLiteral("G:,7,G:Álvarez,6,5,G:Cervantes,G:pérez,8,G:Unamuno,3,4"));
        // The group order follows a sort key on the grouped field; a filter keeps the groups that still have rows.
        c.SetOrden(Orden(QStringLiteral("sAutor-;sTitulo")));
        c.Filter().Root().AddItem(QStringLiteral("Anio"), O::foLess, 1950);
        c.Filter().Changed();
        // Only Ids 1 to 4 are older than 1950, which leaves two authors. Cervantes stays collapsed
        // and Unamuno open, so the expansion state outlives both the new order and the filter.
        QCOMPARE(Filas(c), QStringLiteral("G:Unamuno,3,4,G:Cervantes"));
        // Two levels.
        c.Filter().Clear();
        // Clear() has announced the empty filter itself. Without sort keys the groups go back to
        // ascending order.
        c.SetOrden({});
        c.SetAgrupacion({QStringLiteral("fPrestado"), QStringLiteral("sAutor")});
        c.FullExpand();
        // The first "G:" is the null loan flag of Id 6, the one after "G:false" the blank author
        // of Id 7. Counting from zero, "G:true" is row 12 and Id 8 is row 16.
        QCOMPARE(Filas(c), QStringLiteral("G:,G:Álvarez,6,G:false,G:,7,G:Álvarez,5,G:Cervantes,2,G:Unamuno,3,"
                                          "G:true,G:Cervantes,1,G:pérez,8,G:Unamuno,4"));
        QCOMPARE(c.Nivel(1), 1);
        QCOMPARE(c.Fila_De_Registro(7), 16);  // Id 8 is record 7
    }

    void sumarios_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("sin_nulos");
        QTest::addColumn<bool>("filtrado");  // only years after 1950
        QTest::addColumn<QVariant>("valor");
        QTest::newRow("cuenta") << int(tTipoSumario::skCount) << "sTitulo" << false << false << QVariant(8);
        // Id 7 has no author, so the count that ignores nulls gives 7 where the plain one gives 8.
        QTest::newRow("cuenta sin nulos") << int(tTipoSumario::skCount) << "sAutor" << true << false << QVariant(7);
        QTest::newRow("suma") << int(tTipoSumario::skSum) << "Precio" << false << false << QVariant(99.7);
        QTest::newRow("suma de enteros") << int(tTipoSumario::skSum) << "Anio" << false << true << QVariant(8010);
        QTest::newRow("suma filtrada") << int(tTipoSumario::skSum) << "Precio" << false << true << QVariant(57.25);
        // The divisor is 7, not 8: the book without a price stays out of the average even with
        // IgnoreNullValues off.
        QTest::newRow("media sin nulos") << int(tTipoSumario::skAverage) << "Precio" << false << false << QVariant(99.7 / 7);
        // The null price of Id 4 does not count as the minimum, although it sorts below 5.00.
        QTest::newRow("mínimo") << int(tTipoSumario::skMin) << "Precio" << false << false << QVariant(5.0);
        QTest::newRow("máximo") << int(tTipoSumario::skMax) << "Precio" << false << false << QVariant(30.0);
        QTest::newRow("mínimo de texto") << int(tTipoSumario::skMin) << "sTitulo" << false << false << QVariant("abejas");
        QTest::newRow("máximo de fecha") << int(tTipoSumario::skMax) << "FechaCompra" << false << false
                                         << QVariant(QDate(2010, 12, 25));
    }
    void sumarios() {
        QFETCH(int, tipo);
        QFETCH(QString, campo);
        QFETCH(bool, sin_nulos);
        QFETCH(bool, filtrado);
        QFETCH(QVariant, valor);
        tEntorno e;
        tControladorDatos c;
        c.Summary().IgnoreNullValues = sin_nulos;
        // The item is kept by reference because the test reads Value from it after the controller
        // has calculated.
        tItemSumario& item = c.Summary().Anadir_Pie(campo, tTipoSumario(tipo));
        // The spy starts after the item is added, so the notices it counts come from attaching the
        // data or filtering it.
        QSignalSpy aviso(&c.Summary(), &tSumarioVista::Cambiado);
        c.SetDataSource(&e.Ds);
        if (filtrado) {
            c.Filter().Root().AddItem(QStringLiteral("Anio"), O::foGreater, 1950);
            c.Filter().Changed();
        }
        QVERIFY(aviso.count() >= 1);
        // The type of the expected value picks the comparison. Sums and averages of prices carry
        // rounding errors and get a relative tolerance; counts, texts and dates are compared as
        // text, which also bridges different integer types.
        if (valor.metaType().id() == QMetaType::Double) QVERIFY(qFuzzyCompare(item.Value.toDouble(), valor.toDouble()));
        else QCOMPARE(item.Value.toString(), valor.toString());
    }

    void modelo_plano_y_agrupado() {
        tEntorno e;
        tVistaTablaGrid v;
        v.SetDataSource(&e.Ds);
        v.CreateAllItems();
        // The tester goes in before any sorting or grouping. It listens to the model's signals and
        // checks its consistency on them, so a wrong row notification fails the test even where
        // the row counts agree.
        QAbstractItemModelTester t(v.Modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(v.Modelo()->rowCount(), 8);
        QCOMPARE(v.Modelo()->columnCount(), e.Qry.FieldCount());
        v.GetColumnByFieldName(QStringLiteral("sTitulo"))->SetSortOrder(Qt::DescendingOrder);
        // Column 0 is the Id. By descending title the first record is Id 7.
        QCOMPARE(v.Modelo()->index(0, 0).data(tModeloGrid::RolValor).toInt(), 7);
        v.GetColumnByFieldName(QStringLiteral("sAutor"))->SetGroupIndex(0);
        QCOMPARE(v.Modelo()->rowCount(), 5);
        QVERIFY(v.Modelo()->index(0, 0).data(tModeloGrid::RolGrupo).toBool());
        v.DataController()->FullExpand();
        // Five group rows plus eight records.
        QCOMPARE(v.Modelo()->rowCount(), 13);
        // Rows 0 and 1 are the blank author and its book, row 2 is Álvarez. Descending titles put
        // Id 5, "Órbita", before Id 6, so it lands on row 3.
        QCOMPARE(v.Modelo()->index(3, 1).data().toString(), QStringLiteral("Órbita"));
        QCOMPARE(v.Modelo()->index(1, 0).data(tModeloGrid::RolNivel).toInt(), 1);
        v.DataController()->Expandir(0, false);
        // The blank author's group holds one record, so closing it takes away one row.
        QCOMPARE(v.Modelo()->rowCount(), 12);
        e.Qry.Close();
        QCOMPARE(v.Modelo()->rowCount(), 0);
        e.Qry.Open();
        QCOMPARE(v.Modelo()->rowCount(), 12);  // still grouped by author, the same groups open
    }

    void pies_de_grupo_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("expandir");
        QTest::addColumn<int>("filas");
        QTest::addColumn<int>("pies");
        // Five authors (one of them blank) over eight books.
        QTest::newRow("never, expanded") << int(tModoPieGrupo::gfNever) << true << 13 << 0;
        // 5 groups, 8 records and 5 footers make 18 rows.
        QTest::newRow("when expanded, expanded") << int(tModoPieGrupo::gfVisibleWhenExpanded) << true << 18 << 5;
        QTest::newRow("when expanded, collapsed") << int(tModoPieGrupo::gfVisibleWhenExpanded) << false << 5 << 0;
        // Collapsed groups hide their records but keep their footers: 5 + 5 = 10.
        QTest::newRow("always, collapsed") << int(tModoPieGrupo::gfAlwaysVisible) << false << 10 << 5;
    }
    void pies_de_grupo() {
        QFETCH(int, modo);
        QFETCH(bool, expandir);
        QFETCH(int, filas);
        QFETCH(int, pies);
        tEntorno e;
        tVistaTablaGrid v;
        v.SetDataSource(&e.Ds);
        v.CreateAllItems();
        tSumarioVista& s = v.DataController()->Summary();
        // Two items on different columns let the loop below check that a footer cell shows its own
        // column's summary and that the Id column stays empty.
        s.Anadir_Grupo(QStringLiteral("Precio"), tTipoSumario::skSum, tPosicionSumario::spGroupFooter);
        s.Anadir_Grupo(QStringLiteral("sTitulo"), tTipoSumario::skCount, tPosicionSumario::spGroupFooter);
        QAbstractItemModelTester t(v.Modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        v.SetGroupFooters(tModoPieGrupo(modo));
        v.GetColumnByFieldName(QStringLiteral("sAutor"))->SetGroupIndex(0);
        if (expandir) v.DataController()->FullExpand();
        tControladorDatos* c = v.DataController();
        QCOMPARE(v.Modelo()->rowCount(), filas);
        const int precio = v.GetColumnByFieldName(QStringLiteral("Precio"))->Index();
        const int titulo = v.GetColumnByFieldName(QStringLiteral("sTitulo"))->Index();
        int vistos = 0, grupo = -1;
        for (int f = 0; f < c->RowCount(); ++f) {
            // There is a single grouping level, so the last group row passed is the owner of the
            // next footer. With nested groups this would not be enough.
            if (c->Es_Grupo(f)) grupo = f;
            if (!c->Es_Pie_Grupo(f)) continue;
            ++vistos;
            QVERIFY(v.Modelo()->index(f, 0).data(tModeloGrid::RolPieGrupo).toBool());
            QCOMPARE(v.Modelo()->index(f, 0).data(tModeloGrid::RolRegistro).toLongLong(), -1);
            // The footer's sum is the sum over its group's records, read from the dataset rows.
            double suma = 0;
            const QVariant autor = c->Valor_Grupo(grupo);
            // Sums over all the records, whether their group is open or not, by comparing authors
            // without case. Two nulls compare as 0, so the blank author's footer is checked the
            // same way, and a null price adds 0.
            for (int r = 0; r < e.Qry.RecordCount(); ++r)
                if (Comparar_Valores(c->Valor(r, QStringLiteral("sAutor")), autor, true) == 0)
                    suma += c->Valor(r, QStringLiteral("Precio")).toDouble();
            // qFuzzyCompare is relative and does not work against zero, hence the 1 added to both
            // sides. The summary is asked for with the footer's own row, not the group's.
            QVERIFY2(qFuzzyCompare(1 + c->Calcular_Sumario(tTipoSumario::skSum, QStringLiteral("Precio"), f).toDouble(), 1 + suma),
                     qPrintable(autor.toString()));
            // A loose item of the same kind formats the expected sum, so the cell must match the
            // wording and decimals a summary item gives by itself.
            tItemSumario suma_item;
            suma_item.Kind = tTipoSumario::skSum;
            QCOMPARE(v.Modelo()->index(f, precio).data().toString(), suma_item.Texto(suma));
            QCOMPARE(v.Modelo()->index(f, titulo).data().toString(), QStringLiteral("Count = %1").arg(c->Registros_Grupo(grupo)));
            QCOMPARE(v.Modelo()->index(f, 0).data().toString(), QString());  // no item on the Id column
        }
        QCOMPARE(vistos, pies);
        // The Cervantes group: 20.50 + 12.00.
        if (pies > 0) {
            // The two searches have no upper bound. They end because the fixture has a Cervantes
            // group and this branch runs only when footers are shown.
            int f = 0;
            while (!(c->Es_Grupo(f) && c->Valor_Grupo(f).toString() == QLatin1String("Cervantes"))) ++f;
            while (!c->Es_Pie_Grupo(f)) ++f;
            QCOMPARE(v.Modelo()->index(f, precio).data().toString(), QStringLiteral("Sum = 32.50"));
        }
        // Footers are no records: they map to none and take no current record.
        for (int f = 0; f < c->RowCount(); ++f)
            if (c->Es_Pie_Grupo(f)) QCOMPARE(c->Registro(f), qint64(-1));
        e.Qry.Close();
        QCOMPARE(v.Modelo()->rowCount(), 0);
    }

    void pie_con_formatos_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("texto");
        QTest::newRow("count") << int(tTipoSumario::skCount) << "sTitulo" << "" << "Count = 8";
        QTest::newRow("sum") << int(tTipoSumario::skSum) << "Precio" << "" << "Sum = 99.70";
        // Integers get the locale's thousands separator, so the year 1585 reads "1,585".
        QTest::newRow("min year") << int(tTipoSumario::skMin) << "Anio" << "" << "Min = 1,585";
        QTest::newRow("max date") << int(tTipoSumario::skMax) << "FechaCompra" << "" << "Max = 12/25/10";
        // 99.70 over 7 prices is 14.2428..., shown with two decimals. A format replaces the whole
        // text, and %1 marks where the value goes.
        QTest::newRow("average with format") << int(tTipoSumario::skAverage) << "Precio" << "Avg %1 $" << "Avg 14.24 $";
        QTest::newRow("count with format") << int(tTipoSumario::skCount) << "Id" << "%1 books" << "8 books";
    }
    void pie_con_formatos() {
        QFETCH(int, tipo);
        QFETCH(QString, campo);
        QFETCH(QString, formato);
        QFETCH(QString, texto);
        // A default-constructed QLocale copies the current default, which is put back at the end.
        const QLocale antes;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        tEntorno e;
        tControladorDatos c;
        tItemSumario& i = c.Summary().Anadir_Pie(campo, tTipoSumario(tipo));
        i.Format = formato;
        c.SetDataSource(&e.Ds);
        QCOMPARE(i.Texto(i.Value), texto);
        QLocale::setDefault(antes);
    }

    // Going to a visible row moves the dataset, and moving the dataset reports the visible row.
    // Titles sort as 6, 8, 1, ..., so row 2 is Id 1 and the last record, Id 8, is row 1.
    void registro_actual_en_ambos_sentidos() {
        tEntorno e;
        tControladorDatos c;
        c.SetDataSource(&e.Ds);
        c.SetOrden(Orden(QStringLiteral("sTitulo")));
        QSignalSpy s(&c, &tControladorDatos::RegistroActualCambiado);
        c.Ir_A_Fila(2);  // El Quijote, Id 1
        QCOMPARE(e.Qry.FieldByName(QStringLiteral("Id")).AsInteger(), 1);
        e.Qry.Last();
        QCOMPARE(s.last().at(0).toInt(), 1);  // árbol, Id 8, sorts among the a's, not after "Zoo"
        QCOMPARE(c.Fila_Actual(), 1);
    }

    void edicion_del_registro_actual() {
        tEntorno e(QStringLiteral("SELECT * FROM BdLibros"));
        // The fixture has already opened the query, so it is reopened for RequestLive to take
        // effect before the edit.
        e.Qry.RequestLive = true;
        e.Qry.Close();
        e.Qry.Open();
        tControladorDatos c;
        c.SetDataSource(&e.Ds);
        // RecNo counts from 1 and the controller's records from 0: record number 3 here is record
        // 2 in Valor below.
        e.Qry.SetRecNo(3);
        e.Qry.Edit();
        e.Qry.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Niebla II"));
        // The change has not been posted yet; the controller must show the current record's edit
        // buffer.
        QCOMPARE(c.Valor(2, QStringLiteral("sTitulo")).toString(), QStringLiteral("Niebla II"));
        e.Qry.Post();
        QCOMPARE(c.Valor(2, QStringLiteral("sTitulo")).toString(), QStringLiteral("Niebla II"));
        QCOMPARE(e.Qry.RecNo(), 3);
    }

    void modo_grid_entrega_orden_y_filtro() {
        tEntorno e;
        tControladorDatos c;
        // Pages of three rows split the eight books into three pages (3, 3 and 2), and the window
        // holds at most two of them.
        c.GridModeBufferCount = 3;
        c.Paginas_Ventana = 2;
        QVector<tClaveOrden> pedido;
        int filtros = 0;
        // In grid mode the controller passes the sort keys to this handler. Inside the lambda O is
        // the key list and hides the operator alias of the same name.
        c.OnSortingChanged = [&](const QVector<tClaveOrden>& O) { pedido = O; };
        c.OnFilterChanged = [&](tCriteriosFiltro& F) {
            ++filtros;
            QCOMPARE(F.Root().Count(), 1);
        };
        c.SetGridMode(true);
        c.SetDataSource(&e.Ds);
        c.SetOrden(Orden(QStringLiteral("sTitulo-")));
        QCOMPARE(pedido.size(), 1);
        QCOMPARE(pedido[0].Orden, Qt::DescendingOrder);
        c.Filter().Root().AddItem(QStringLiteral("Anio"), O::foGreater, 1950);
        c.Filter().Changed();
        QCOMPARE(filtros, 1);
        c.SetAgrupacion({QStringLiteral("sAutor")});
        // Nothing of that was done here: the rows are the dataset's, in its order.
        QCOMPARE(Filas(c), QStringLiteral("1,2,3,4,5,6,7,8"));
        // Filas goes forward through the records, so the three pages are read once even though the
        // window holds two.
        QCOMPARE(c.Paginas_Leidas(), 3u);
        QVERIFY(c.Paginas_En_Ventana() <= 2);
        QCOMPARE(e.Qry.RecNo(), 1);
        // The shell turns them into SQL and reopens; the controller follows.
        e.Qry.Close();
        e.Qry.SQL = QStringList{QStringLiteral("SELECT * FROM BdLibros WHERE Anio > 1950"), QStringLiteral("ORDER BY Id DESC")};
        e.Qry.Open();
        QCOMPARE(Filas(c), QStringLiteral("8,7,6,5"));
        // Footer summaries come from the shell's handler in grid mode.
        tItemSumario& s = c.Summary().Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skSum);
        // The handler fills the footer's value itself; Refrescar() makes the controller run it,
        // and the item referenced by s shows the result.
        c.OnAfterSummary = [](tSumarioVista& S) { S.FooterSummaryItems[0].Value = 57.25; };
        c.Refrescar();
        QCOMPARE(s.Value.toDouble(), 57.25);
        // Back out of grid mode: sorted in memory by what was asked (accents among their letters).
        c.SetGridMode(false);
        // Descending titles over the four reopened books. The grouping requested during grid mode
        // leaves no group rows here.
        QCOMPARE(Filas(c), QStringLiteral("7,5,8,6"));
    }

    void dos_vistas_en_modo_grid_sobre_un_dataset() {
        // Each reads through the dataset; neither takes the other's reading for a change of data.
        tEntorno e;
        tControladorDatos a, b;
        for (tControladorDatos* c : {&a, &b}) {
            c->GridModeBufferCount = 2;
            c->Paginas_Ventana = 1;
            c->SetGridMode(true);
            c->SetDataSource(&e.Ds);
        }
        // The spies are created after the set-up, so they count just the notices raised while
        // reading.
        QSignalSpy sa(&a, &tControladorDatos::FilasCambiadas), sb(&b, &tControladorDatos::FilasCambiadas);
        // One controller reads forward and the other backward, so the shared dataset is pulled
        // between distant rows on every turn while each window keeps a single page.
        for (int r = 0; r < 8; ++r) {
            QCOMPARE(a.Valor(r, QStringLiteral("Id")).toInt(), r + 1);
            QCOMPARE(b.Valor(7 - r, QStringLiteral("Id")).toInt(), 8 - r);
        }
        QCOMPARE(sa.count(), 0);
        QCOMPARE(sb.count(), 0);
        // Eight rows in pages of two are four pages. Each was read once, so the other controller's
        // reads did not invalidate this one's window.
        QCOMPARE(a.Paginas_Leidas(), 4u);
    }
};

QTEST_MAIN(tst_GridControlador)
#include "tst_GridControlador.moc"
