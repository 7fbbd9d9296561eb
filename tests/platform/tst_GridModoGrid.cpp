// Grid mode over a million books in a real SQLite file: the table and card views open and
// scroll to the end reading only the pages they show, and the window of pages stays bounded.
#include "platform/grid/Grid.h"
#include "platform/grid/ModeloGrid.h"
#include "platform/grid/NavegadorGrid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "platform/grid/VistaTarjetasGrid.h"
#include "tests/platform/LibrosGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

class tst_GridModoGrid : public QObject {
    Q_OBJECT
    static constexpr int kLibros = 1000000;
    tLibrosGrid* m_libros = nullptr;

    // The grid's table view in grid mode over the rows of Ds, every column made; not shown yet.
    static tVistaTablaGrid* Vista_Tabla(tGrid& G, tFuenteDatos& Ds) {
        G.resize(900, 600);
        auto* v = static_cast<tVistaTablaGrid*>(G.CreateView(tTipoVista::Tabla, QStringLiteral("cxGridDBTableView1")));
        v->DataController()->SetGridMode(true);
        v->SetDataSource(&Ds);
        v->CreateAllItems();
        return v;
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        m_libros = new tLibrosGrid;
        m_libros->Generar(kLibros);
    }
    void cleanupTestCase() { delete m_libros; }

    void tabla_hasta_el_final() {
        tQuery q(m_libros->Bd(), QStringLiteral("QryLibros"));
        q.SQL << QStringLiteral("SELECT Id, sTitulo, sAutor, Anio, Precio, fPrestado, FechaCompra FROM BdLibros");
        tFuenteDatos ds;
        ds.SetDataSet(&q);
        q.Open();
        tGrid g;
        tVistaTablaGrid* v = Vista_Tabla(g, ds);
        tControladorDatos* c = v->DataController();
        v->SetFooter(true);
        v->SetNavigatorVisible(true);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        (void)g.grab();  // the first paint
        QCOMPARE(v->RowCount(), kLibros);
        const quint64 al_abrir = c->Paginas_Leidas();
        QVERIFY2(al_abrir >= 1 && al_abrir <= 2, qPrintable(QString::number(al_abrir)));

        // Ten jumps of the scroll bar and the end: each shows one screen, at most two pages.
        QScrollBar* b = v->Tabla()->verticalScrollBar();
        for (int i = 1; i <= 10; ++i) {
            b->setValue(int(qint64(b->maximum()) * i / 10));
            (void)v->Tabla()->viewport()->grab();
        }
        QCOMPARE(b->value(), b->maximum());
        QVERIFY2(c->Paginas_Leidas() <= al_abrir + 20, qPrintable(QString::number(c->Paginas_Leidas())));
        QVERIFY(c->Paginas_En_Ventana() <= c->Paginas_Ventana);
        const QModelIndex ultima = v->Modelo()->index(kLibros - 1, 1);
        QVERIFY(v->Tabla()->viewport()->rect().contains(v->Tabla()->visualRect(ultima)));
        QCOMPARE(ultima.data().toString(), QStringLiteral("Libro 1000000"));

        // Rows scrolled one by one near the end need no page more than those they lie on.
        const quint64 antes = c->Paginas_Leidas();
        for (int i = 0; i < 300; ++i) {
            b->setValue(b->maximum() - i);
            (void)v->Tabla()->viewport()->grab();
        }
        QVERIFY2(c->Paginas_Leidas() - antes <= 4, qPrintable(QString::number(c->Paginas_Leidas() - antes)));

        // The last record becomes the dataset's current record; the view's sort goes to the handler only.
        v->Navigator()->Pulsar(tNavegadorGrid::nbLast);
        QCOMPARE(q.RecNo(), qint64(kLibros));
        QCOMPARE(q.FieldByName(QStringLiteral("Id")).AsInteger(), qint64(kLibros));
        QVector<tClaveOrden> pedido;
        c->OnSortingChanged = [&pedido](const QVector<tClaveOrden>& O) { pedido = O; };
        v->GetColumnByFieldName(QStringLiteral("Anio"))->SetSortOrder(Qt::DescendingOrder);
        QCOMPARE(pedido.size(), 1);
        QCOMPARE(pedido[0].Campo, QStringLiteral("Anio"));
        QCOMPARE(v->Modelo()->index(0, 0).data(tModeloGrid::RolValor).toInt(), 1);
        // Grouping is refused in grid mode.
        v->GetColumnByFieldName(QStringLiteral("sAutor"))->SetGroupIndex(0);
        QCOMPARE(v->GroupedColumnCount(), 0);
        QCOMPARE(v->RowCount(), kLibros);
        // So the group-by box is not offered: a layout that asks for it keeps the choice, hidden.
        v->SetGroupByBox(true);
        QVERIFY(v->GroupByBox());
        QWidget* caja = v->findChild<QWidget*>(QStringLiteral("GroupByBox"));
        QVERIFY(caja);
        QVERIFY(!caja->isVisible());
    }

    // The list narrowed from a million rows to a page and a half and widened again (a filter
    // chosen and taken away), in the table's rows header: as many sections as rows each time, the
    // header on the list's own rows (not left under one row, where the model has none), every row
    // at the one height, the last row painted where the rows end, and the current record's row.
    void tabla_de_un_millon_a_unas_filas() {
        tQuery q(m_libros->Bd(), QStringLiteral("QryLibros"));
        const QString todas = QStringLiteral("SELECT Id, sTitulo, sAutor, Anio FROM BdLibros");
        q.SQL << todas;
        tFuenteDatos ds;
        ds.SetDataSet(&q);
        q.Open();
        tGrid g;
        tVistaTablaGrid* v = Vista_Tabla(g, ds);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        (void)g.grab();
        QHeaderView* h = v->Tabla()->verticalHeader();
        QCOMPARE(h->count(), kLibros);
        const int alto = h->defaultSectionSize();
        for (const qint64 filas : {qint64(150), qint64(kLibros), qint64(20000), qint64(1)}) {
            q.Close();
            q.SQL = QStringList{todas + QStringLiteral(" WHERE Id <= %1").arg(filas)};
            q.Open();
            q.MoveBy(filas - 1);
            (void)g.grab();
            QCOMPARE(h->count(), int(filas));
            QVERIFY(!h->rootIndex().isValid());
            QCOMPARE(h->length(), int(filas) * alto);
            QCOMPARE(h->sectionSize(int(filas) - 1), alto);
            QCOMPARE(h->sectionPosition(int(filas) - 1), int(filas - 1) * alto);
            const QModelIndex ultima = v->Modelo()->index(int(filas) - 1, 1);
            QVERIFY(v->Tabla()->viewport()->rect().contains(v->Tabla()->visualRect(ultima)));
            QCOMPARE(ultima.data().toString(), QStringLiteral("Libro %1").arg(filas, 7, 10, QLatin1Char('0')));
            QCOMPARE(v->Tabla()->currentIndex().row(), int(filas) - 1);
        }
    }

    void tarjetas_hasta_el_final() {
        tQuery q(m_libros->Bd(), QStringLiteral("QryLibros"));
        q.SQL << QStringLiteral("SELECT Id, sTitulo, sAutor, Anio FROM BdLibros");
        tFuenteDatos ds;
        ds.SetDataSet(&q);
        q.Open();
        tGrid g;
        g.resize(900, 600);
        auto* v = static_cast<tVistaTarjetasGrid*>(g.CreateView(tTipoVista::Tarjetas));
        v->DataController()->SetGridMode(true);
        v->SetDataSource(&ds);
        v->CreateAllItems();
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        (void)g.grab();
        QTest::keyClick(v->Area()->parentWidget(), Qt::Key_End);
        (void)g.grab();
        QCOMPARE(v->FocusedRow(), kLibros - 1);
        QCOMPARE(q.RecNo(), qint64(kLibros));
        QVERIFY(!v->Rect_Tarjeta(kLibros - 1).isNull());
        QVERIFY2(v->DataController()->Paginas_Leidas() <= 4, qPrintable(QString::number(v->DataController()->Paginas_Leidas())));
    }
};

QTEST_MAIN(tst_GridModoGrid)
#include "tst_GridModoGrid.moc"
