// The grid's configuration menu: which items show, work and carry a check for table, banded and
// card views and for tree lists; where a right-click goes; and, on a real grid of books, the
// column items reached from a header (group, hide), the record area opening the window's own
// menu, the footer cells opening nothing, and the toolbar button dropping the menu down.
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/PersonalizacionColumnas.h"
#include "platform/grid/VistaTablaGrid.h"
#include "shell/grids/MenucxGrid.h"
#include "tests/platform/LibrosGrid.h"

#include <QAction>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

// Checks the menu at two levels. The data-driven tests pass plain descriptions, hit codes and
// zones to free functions and compare the answers, so they need no window; the metatype
// declarations let those values travel through the QTest data columns. The other tests each build
// their own form with a grid over a query of eight books, trigger the menu's actions and read the
// result back from the view. There the order counts: a right-click or an opening sets the target
// column and refreshes the item states, and the triggers that follow depend on both.
Q_DECLARE_METATYPE(tDescripcionVistaMenu)
Q_DECLARE_METATYPE(tCodigoHitTest)
Q_DECLARE_METATYPE(tDestinoMenu)
Q_DECLARE_METATYPE(tZonaTreeList)

namespace {
// Starts from a view with eight records and a notes field, so the export and preview items are not
// disabled for lack of data, then lets Cambio alter only what the row is about. An empty Cambio is
// skipped, because calling an empty std::function throws.
tDescripcionVistaMenu Vista(tTipoControlMenu Tipo, const std::function<void(tDescripcionVistaMenu&)>& Cambio = {}) {
    tDescripcionVistaMenu d;
    d.Tipo = Tipo;
    d.Registros = 8;
    d.Hay_Campo_Notas = true;
    if (Cambio) Cambio(d);
    return d;
}
const auto kTabla = tTipoControlMenu::Tabla;
const auto kBandas = tTipoControlMenu::Bandas;
const auto kTarjetas = tTipoControlMenu::Tarjetas;
const auto kTree = tTipoControlMenu::TreeList;

// Member order matters. Qry is built from the database held by Libros, so Libros comes first;
// destruction runs backwards, so Form and the widgets it owns go before the data source, the query
// and the database they read. Boton and Grid are created with Form as parent and must not be
// deleted here.
struct tListaLibros {
    tLibrosGrid Libros;
    tQuery Qry{Libros.Bd(), QStringLiteral("QryLibros")};
    tFuenteDatos Ds;
    QWidget Form;
    QMenu Propio;
    QToolButton* Boton;
    tGrid* Grid;
    tVistaTablaGrid* Vista;
    TFormMenucxGrid* Menu;
    tListaLibros() {
        // The books go in before the query opens, and the query is open before CreateAllItems, so
        // that the columns can be made from its fields.
        Libros.Ocho_Libros();
        Qry.SQL << QStringLiteral("SELECT Id, sTitulo, sAutor, Anio, mNotas FROM BdLibros") << QStringLiteral("ORDER BY Id");
        Ds.SetDataSet(&Qry);
        Qry.Open();
        Form.setObjectName(QStringLiteral("FormLibros"));
        Form.resize(800, 500);
        Boton = new QToolButton(&Form);
        Boton->setObjectName(QStringLiteral("BtnMenucxGrid"));
        Grid = new tGrid(&Form);
        Grid->setObjectName(QStringLiteral("cxGrid"));
        Grid->setGeometry(0, 30, 800, 470);
        Vista = static_cast<tVistaTablaGrid*>(Grid->CreateView(tTipoVista::Tabla));
        Vista->SetDataSource(&Ds);
        Vista->CreateAllItems();
        // The prefix makes each caption differ from its field name. Id then gets its bare field
        // name back, which marks it as the one working column; the column chooser is later
        // expected to leave it out.
        for (int i = 0; i < Vista->ColumnCount(); ++i)
            Vista->Columns(i)->SetCaption(QStringLiteral("Col ") + Vista->Columns(i)->FieldName());
        Vista->GetColumnByFieldName(QStringLiteral("Id"))->SetCaption(QStringLiteral("Id"));  // a working column
        // The count on sTitulo is what gives the footer a cell to hit; registros_pie_y_boton
        // searches for it.
        Vista->DataController()->Summary().Anadir_Pie(QStringLiteral("sTitulo"), tTipoSumario::skCount);
        Vista->SetFooter(true);
        // Comes after the columns exist. The last argument names the field the preview items show:
        // opciones expects mNotas to become the preview column.
        Menu = Asignar_Menu_cxGrid(&Form, Grid, Boton, -1, &Propio, 7, QStringLiteral("mNotas"));
        Form.show();
    }
    // The centre of a column's header, in grid coordinates.
    QPoint Cabecera(const QString& Campo) const {
        // The section position is relative to the header's viewport and follows scrolling, so the
        // point goes through global coordinates to reach the grid's own. The column must be
        // showing: a hidden section has no usable position.
        QHeaderView* h = Vista->Tabla()->horizontalHeader();
        const int i = Vista->GetColumnByFieldName(Campo)->Index();
        const QPoint p(h->sectionViewportPosition(i) + h->sectionSize(i) / 2, h->height() / 2);
        return Grid->mapFromGlobal(h->viewport()->mapToGlobal(p));
    }
};
}  // namespace

// The slots ending in _data fill the table for the test of the same name, which runs once per row.
// Tests on a real grid share no state, since each makes a fresh tListaLibros.
class tst_MenucxGrid : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    // Sends the standard paths to Qt's test locations, so a run does not read or write the user's
    // own settings files there.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Visible and enabled are judged separately. "-E-" is an item that is hidden but not disabled,
    // and "V--" one that shows greyed out; a row that expects the wrong one of the two fails even
    // though the user could click neither.
    void estado_data() {
        QTest::addColumn<tDescripcionVistaMenu>("Vista");
        QTest::addColumn<QString>("Item");
        QTest::addColumn<QString>("Estado");  // V visible, E enabled, C checked; "-" for each that is not
        auto col = [](tDescripcionVistaMenu& d) {
            d.Hay_Columna = true;
            d.Titulo_Columna = QStringLiteral("Title");
        };
        // A grouped column implies three things at once: the view is grouped, the clicked column
        // is one of the grouping ones, and the group-by box shows. It builds on col, so the title
        // is set too.
        auto agrupada = [col](tDescripcionVistaMenu& d) {
            col(d);
            d.Agrupada = true;
            d.Columna_Agrupada = true;
            d.Caja_Agrupacion = true;
        };
        QTest::newRow("header: column submenu") << Vista(kTabla, col) << "OpcColumnaSeleccionada" << "VE-";
        QTest::newRow("no column: no column submenu") << Vista(kTabla) << "OpcColumnaSeleccionada" << "-E-";
        QTest::newRow("header: group by it") << Vista(kTabla, col) << "OpcAgruparColumna" << "VE-";
        // Items that do not apply to the clicked column stay in place greyed out; they are not
        // removed from the submenu.
        QTest::newRow("header: nothing to ungroup") << Vista(kTabla, col) << "OpcEliminarAgrupacionColumna" << "V--";
        QTest::newRow("header: sort") << Vista(kTabla, col) << "OpcOrdenDescendente" << "VE-";
        // col runs first and the flag is changed after it, so the only difference from the
        // sortable header rows is Columna_Ordenable.
        QTest::newRow("picture column: no sort")
            << Vista(kTabla, [col](auto& d) { col(d); d.Columna_Ordenable = false; }) << "OpcOrdenAscendente" << "V--";
        QTest::newRow("grid mode: no grouping")
            << Vista(kTabla, [col](auto& d) { col(d); d.Vista_Agrupa = false; }) << "OpcAgruparColumna" << "V--";
        QTest::newRow("grid mode: no group-by box")
            << Vista(kTabla, [](auto& d) { d.Vista_Agrupa = false; }) << "OpcBandaAgrupacion" << "V--";
        QTest::newRow("grouped column: ungroup") << Vista(kTabla, agrupada) << "OpcEliminarAgrupacionColumna" << "VE-";
        QTest::newRow("grouped column: cannot hide") << Vista(kTabla, agrupada) << "OpcOcultarColumna" << "V--";
        // The box is showing here, yet the item is expected disabled and without its check.
        // Compare the "box shown" row, where nothing is grouped and the same flag gives "VEC":
        // grouping is what locks the item.
        QTest::newRow("grouped: box stays") << Vista(kTabla, agrupada) << "OpcBandaAgrupacion" << "V--";
        QTest::newRow("grouped: expand") << Vista(kTabla, agrupada) << "OpcExpandir" << "VE-";
        // Always expanded groups leave nothing to collapse, so Contraer is disabled although the
        // view is grouped.
        QTest::newRow("grouped, always expanded: no collapse")
            << Vista(kTabla, [agrupada](auto& d) { agrupada(d); d.Siempre_Expandidos = true; }) << "OpcContraer" << "V--";
        QTest::newRow("always expanded: checked")
            << Vista(kTabla, [](auto& d) { d.Siempre_Expandidos = true; }) << "OpcGruposExpandidos" << "VEC";
        QTest::newRow("not grouped: no expand") << Vista(kTabla) << "OpcExpandir" << "V--";
        QTest::newRow("box shown: checked") << Vista(kTabla, [](auto& d) { d.Caja_Agrupacion = true; }) << "OpcBandaAgrupacion" << "VEC";
        // Lineas is a code, not a count: 1 is no lines, 2 vertical only and, in the tree rows
        // below, 0 both. With 1 the parent item loses its check while its None entry gains one,
        // hence two rows for the same state.
        QTest::newRow("no lines: item unchecked") << Vista(kTabla, [](auto& d) { d.Lineas = 1; }) << "OpcLineas" << "VE-";
        QTest::newRow("no lines: None checked") << Vista(kTabla, [](auto& d) { d.Lineas = 1; }) << "OpcGridsNinguna" << "VEC";
        QTest::newRow("vertical lines") << Vista(kTabla, [](auto& d) { d.Lineas = 2; }) << "OpcGridsVert" << "VEC";
        // The switch and the limit work together: Alto_Auto turns automatic height on and
        // Lineas_Alto picks the entry to check, here the 10-line one.
        QTest::newRow("rows up to 10 lines")
            << Vista(kTabla, [](auto& d) { d.Alto_Auto = true; d.Lineas_Alto = 10; }) << "OpcAutoHeight10" << "VEC";
        QTest::newRow("rows off") << Vista(kTabla) << "OpcAutoheightNoActiva" << "VEC";
        // Zero lines does not mean no preview. With Previa on, 0 stands for the full height and
        // checks the Auto entry.
        QTest::newRow("preview full height")
            << Vista(kTabla, [](auto& d) { d.Previa = true; d.Lineas_Previa = 0; }) << "OpcPreviewVisibleAuto" << "VEC";
        QTest::newRow("no notes field: no preview")
            << Vista(kTabla, [](auto& d) { d.Hay_Campo_Notas = false; }) << "OpcPreview" << "V--";
        QTest::newRow("filter bar always") << Vista(kTabla, [](auto& d) { d.Barra_Filtro = 2; }) << "OpcFiltrosSiempre" << "VEC";
        QTest::newRow("filter bar never: item unchecked")
            << Vista(kTabla, [](auto& d) { d.Barra_Filtro = 0; }) << "OpcFiltros" << "VE-";
        QTest::newRow("table: header height") << Vista(kTabla) << "OpcHeaderAutoHeight" << "VE-";
        QTest::newRow("table: no band titles") << Vista(kTabla) << "OpcBandas" << "V--";
        // Inverting the selection needs single-cell selection. With Celdas on it is enabled and
        // checked; in the whole-row default two rows below it is disabled and unchecked.
        QTest::newRow("single cells: invert selection")
            << Vista(kTabla, [](auto& d) { d.Celdas = true; }) << "OpcInvertirSeleccion" << "VEC";
        QTest::newRow("whole rows: checked") << Vista(kTabla) << "OpcSelecColumna" << "VEC";
        QTest::newRow("whole rows: no invert") << Vista(kTabla) << "OpcInvertirSeleccion" << "V--";
        QTest::newRow("banded: band titles") << Vista(kBandas, [](auto& d) { d.Titulos_Bandas = true; }) << "OpcBandas" << "VEC";
        QTest::newRow("banded: no row height") << Vista(kBandas) << "OpcAutoheight" << "V--";
        QTest::newRow("banded: no header height") << Vista(kBandas) << "OpcHeaderAutoHeight" << "V--";
        QTest::newRow("card: navigator") << Vista(kTarjetas, [](auto& d) { d.Navegador = true; }) << "OpcNavegador" << "VEC";
        QTest::newRow("card: row height") << Vista(kTarjetas) << "OpcAutoheight" << "VE-";
        QTest::newRow("card: hide empty fields")
            << Vista(kTarjetas, [](auto& d) { d.Ocultar_Vacios = true; }) << "OpcEmptyRows" << "VEC";
        QTest::newRow("table: no hide empty fields") << Vista(kTabla) << "OpcEmptyRows" << "V--";
        // Pie is set on purpose: a disabled item must not keep a check, even when the option
        // behind it is on.
        QTest::newRow("card: footer disabled, unchecked") << Vista(kTarjetas, [](auto& d) { d.Pie = true; }) << "OpcPie" << "V--";
        QTest::newRow("card: no lines") << Vista(kTarjetas) << "OpcLineas" << "V--";
        QTest::newRow("card: no group-by box") << Vista(kTarjetas) << "OpcBandaAgrupacion" << "V--";
        QTest::newRow("card: filter per column") << Vista(kTarjetas) << "OpcFiltroColumna" << "VEC";
        QTest::newRow("card: no preview") << Vista(kTarjetas) << "OpcPreview" << "V--";
        QTest::newRow("card: export") << Vista(kTarjetas) << "OpcExportar" << "VE-";
        QTest::newRow("card: filter builder") << Vista(kTarjetas) << "OpcConfigFiltros" << "VE-";
        // A column is given, so the item is hidden because of the tree and not for want of a
        // header. Sorting, in the next row, still works on that same column.
        QTest::newRow("tree: no grouping") << Vista(kTree, col) << "OpcAgruparColumna" << "-E-";
        QTest::newRow("tree: sort a header's column") << Vista(kTree, col) << "OpcOrdenAscendente" << "VE-";
        QTest::newRow("tree: no sort without column") << Vista(kTree) << "OpcOrdenAscendente" << "V--";
        QTest::newRow("tree: no filter builder") << Vista(kTree) << "OpcConfigFiltros" << "-E-";
        QTest::newRow("tree: no navigator") << Vista(kTree) << "OpcNavegador" << "-E-";
        QTest::newRow("tree: no filter bar") << Vista(kTree) << "OpcFiltrosSiempre" << "-E-";
        QTest::newRow("tree: expand") << Vista(kTree) << "OpcExpandir" << "VE-";
        QTest::newRow("tree: lines") << Vista(kTree, [](auto& d) { d.Lineas = 0; }) << "OpcGridsAmbas" << "VEC";
        // For a tree the export item is both hidden and disabled, while its separator is only
        // hidden, so the two expected texts differ.
        QTest::newRow("tree: no export") << Vista(kTree) << "OpcExportar" << "---";
        QTest::newRow("tree: no export separator") << Vista(kTree) << "SepExportar" << "-E-";
        QTest::newRow("tree: no notes field") << Vista(kTree, [](auto& d) { d.Hay_Campo_Notas = false; }) << "OpcPreview" << "V--";
        // Export needs records as well as an active view. This row drops the count from 8 to 0;
        // the next keeps the 8 records and removes the view.
        QTest::newRow("empty grid: export disabled")
            << Vista(kTabla, [](auto& d) { d.Registros = 0; }) << "OpcExportar" << "V--";
        QTest::newRow("no active view: export disabled")
            << Vista(kTabla, [](auto& d) { d.Hay_Vista = false; }) << "OpcExportar" << "V--";
        // When the layouts are handled in their own list, the save-by-name item is hidden but
        // restoring the default stays in the menu.
        QTest::newRow("layout list: no saving by name")
            << Vista(kTabla, [](auto& d) { d.Ventana_Config = true; }) << "OpcGrabarConfiguracion" << "-E-";
        QTest::newRow("layout list: default restore stays")
            << Vista(kTabla, [](auto& d) { d.Ventana_Config = true; }) << "OpcRestaurarConfigDefecto" << "VE-";
        QTest::newRow("layouts: saved restore") << Vista(kTabla) << "OpcRestaurarConfigGrabada" << "VE-";
    }
    void estado() {
        QFETCH(tDescripcionVistaMenu, Vista);
        QFETCH(QString, Item);
        QFETCH(QString, Estado);
        const QHash<QString, tEstadoItemMenu> e = Estado_MenucxGrid(Vista);
        // The sizes must match so that no item of the menu is left without a state, whichever item
        // this row looks at.
        QCOMPARE(e.size(), Items_MenucxGrid().size());
        // Checked before reading, because value() on a missing key returns a default state, and a
        // misspelt item name would then look like a wrong state.
        QVERIFY2(e.contains(Item), qPrintable(Item));
        const tEstadoItemMenu s = e.value(Item);
        // Builds the three letters in fixed positions: visible and enabled but unchecked reads
        // "VE-". One comparison then reports all three flags together.
        const QString leido = QString(s.Visible ? "V" : "-") + (s.Enabled ? "E" : "-") + (s.Checked ? "C" : "-");
        QCOMPARE(leido, Estado);
    }

    // Propio tells whether the window has a menu of its own. It matters over the record area only:
    // a cell without one gives Ninguno and does not fall back to the configuration menu, while the
    // group-by box gives Configuracion even without one.
    void destino_grid_data() {
        QTest::addColumn<tCodigoHitTest>("Area");
        QTest::addColumn<bool>("Propio");
        QTest::addColumn<tDestinoMenu>("Destino");
        const tDestinoMenu P = tDestinoMenu::Propio, C = tDestinoMenu::Configuracion, N = tDestinoMenu::Ninguno;
        QTest::newRow("record") << htRecord << true << P;
        QTest::newRow("cell") << htCell << true << P;
        QTest::newRow("preview") << htPreview << true << P;
        QTest::newRow("empty space") << htNone << true << P;
        QTest::newRow("cell, no own menu") << htCell << false << N;
        QTest::newRow("column header") << htColumnHeader << true << C;
        QTest::newRow("header filter button") << htColumnHeaderFilterButton << true << C;
        QTest::newRow("group-by box") << htGroupByBox << false << C;
        QTest::newRow("footer") << htFooter << true << C;
        QTest::newRow("indicator") << htIndicator << true << C;
        QTest::newRow("band header") << htBandHeader << true << C;
        QTest::newRow("tab") << htTab << true << C;
        // A footer cell differs from the footer around it: the bare footer opens the configuration
        // menu, its cells open nothing even when the window has a menu.
        QTest::newRow("footer cell") << htFooterCell << true << N;
        QTest::newRow("group footer cell") << htGroupFooterCell << true << N;
        QTest::newRow("group summary") << htGroupSummary << true << N;
    }
    void destino_grid() {
        QFETCH(tCodigoHitTest, Area);
        QFETCH(bool, Propio);
        QFETCH(tDestinoMenu, Destino);
        QCOMPARE(Destino_Menu_Grid(Area, Propio), Destino);
    }

    void destino_tree_data() {
        QTest::addColumn<tZonaTreeList>("Zona");
        QTest::addColumn<bool>("Simple");
        QTest::addColumn<tDestinoMenu>("Destino");
        QTest::newRow("column header") << tZonaTreeList::CabeceraColumna << true << tDestinoMenu::Configuracion;
        QTest::newRow("band header") << tZonaTreeList::CabeceraBanda << false << tDestinoMenu::Configuracion;
        // Unlike the grid, a tree list's footer cell does open the configuration menu.
        QTest::newRow("footer cell") << tZonaTreeList::PieColumna << true << tDestinoMenu::Configuracion;
        QTest::newRow("outside the columns") << tZonaTreeList::FueraColumnas << true << tDestinoMenu::Configuracion;
        QTest::newRow("cell, plain menu") << tZonaTreeList::Celda << true << tDestinoMenu::Propio;
        // Over a cell only a plain menu is opened from here; with any other kind the answer is
        // Ninguno, so Simple decides between these two rows.
        QTest::newRow("cell, bar menu") << tZonaTreeList::Celda << false << tDestinoMenu::Ninguno;
    }
    void destino_tree() {
        QFETCH(tZonaTreeList, Zona);
        QFETCH(bool, Simple);
        QFETCH(tDestinoMenu, Destino);
        QCOMPARE(Destino_Menu_TreeList(Zona, Simple), Destino);
    }

    // On a real grid: a header's right-click reaches the column items, which act on that column.
    void cabecera_agrupa_y_oculta() {
        tListaLibros l;
        // Header positions and hit tests depend on the final layout, so the window has to be on
        // screen before any point is computed.
        QVERIFY(QTest::qWaitForWindowExposed(&l.Form));
        QCOMPARE(Menu_cxGrid(l.Grid), l.Menu);
        QCOMPARE(l.Menu->Mostrar_Menu_Vista(l.Cabecera(QStringLiteral("sAutor")), false), tDestinoMenu::Configuracion);
        QCOMPARE(l.Menu->Columna(), l.Vista->GetColumnByFieldName(QStringLiteral("sAutor")));
        QAction* columna = l.Menu->Item(QStringLiteral("OpcColumnaSeleccionada"));
        QVERIFY(columna->isVisible());
        QCOMPARE(columna->text(), QStringLiteral("Column: ") + l.Menu->Columna()->Caption());
        // Nothing is grouped yet, so there is nothing to expand. This is also the state that the
        // later opening must change.
        QVERIFY(!l.Menu->Item(QStringLiteral("OpcExpandir"))->isEnabled());

        // Group by it, in a view that hides grouped columns: the box shows, the column leaves the rows.
        l.Vista->SetColumnHidingOnGrouping(true);
        l.Menu->Item(QStringLiteral("OpcAgruparColumna"))->trigger();
        tColumnaGrid* autor = l.Vista->GetColumnByFieldName(QStringLiteral("sAutor"));
        // Group levels count from 0, so the first grouped column has index 0; -1, checked further
        // down, means not grouped.
        QCOMPARE(autor->GroupIndex(), 0);
        QVERIFY(l.Vista->GroupByBox());
        QVERIFY(l.Vista->Tabla()->isColumnHidden(autor->Index()));
        // States are worked out on opening, so this call refreshes them after the grouping.
        // Without it Contraer and Expandir would still be disabled, and triggering a disabled
        // action does nothing. It keeps the column of the earlier right-click, which the ungroup
        // item below relies on.
        l.Menu->MenucxGridPopup();
        QVERIFY(!l.Menu->Item(QStringLiteral("OpcBandaAgrupacion"))->isEnabled());
        QVERIFY(l.Menu->Item(QStringLiteral("OpcExpandir"))->isEnabled());
        // Collapse and expand work on the groups.
        l.Menu->Item(QStringLiteral("OpcContraer"))->trigger();
        // With every group collapsed only the group rows count, one per distinct author, and the
        // books without author form one group of their own.
        QCOMPARE(l.Vista->RowCount(), 5);  // five authors, null included
        l.Menu->Item(QStringLiteral("OpcExpandir"))->trigger();
        QVERIFY(l.Vista->RowCount() > 5);
        // Ungrouping always shows it again.
        l.Menu->Item(QStringLiteral("OpcEliminarAgrupacionColumna"))->trigger();
        QCOMPARE(autor->GroupIndex(), -1);
        QVERIFY(!l.Vista->Tabla()->isColumnHidden(autor->Index()));

        // Hide another column from its header; the chooser lists it unchecked and shows it again.
        l.Menu->Mostrar_Menu_Vista(l.Cabecera(QStringLiteral("Anio")), false);
        l.Menu->Item(QStringLiteral("OpcOcultarColumna"))->trigger();
        tColumnaGrid* anio = l.Vista->GetColumnByFieldName(QStringLiteral("Anio"));
        QVERIFY(!anio->Visible());
        l.Menu->Item(QStringLiteral("OpcConfigColumnas"))->trigger();
        auto* elegir = l.Vista->findChild<tPersonalizacionColumnas*>();
        QVERIFY(elegir && elegir->isVisible());
        QCOMPARE(elegir->Lista()->count(), l.Vista->ColumnCount() - 1);  // not the working column
        // The chooser skips Id, which comes before Anio, so each later column sits one row higher.
        // In the query's field order Anio has index 3 and is found in row 2.
        QListWidgetItem* item = elegir->Lista()->item(anio->Index() - 1);
        QCOMPARE(item->text(), anio->Caption());
        QCOMPARE(item->checkState(), Qt::Unchecked);
        // Checking the entry shows the column at once; the window need not be closed or accepted
        // first.
        item->setCheckState(Qt::Checked);
        QVERIFY(anio->Visible());
        elegir->close();
    }

    // Records open the window's own menu, footer cells nothing; the toolbar button drops the menu
    // down with no column taken from an earlier right-click.
    void registros_pie_y_boton() {
        tListaLibros l;
        QVERIFY(QTest::qWaitForWindowExposed(&l.Form));
        QTableView* t = l.Vista->Tabla();
        // Any data cell would do; this is the second row and second column, counted from 0. Its
        // rectangle is in viewport coordinates and is mapped to the grid's below.
        const QRect celda = t->visualRect(t->model()->index(1, 1));
        QCOMPARE(l.Menu->Mostrar_Menu_Vista(l.Grid->mapFromGlobal(t->viewport()->mapToGlobal(celda.center())), false), tDestinoMenu::Propio);
        auto* pie = l.Vista->findChild<QWidget*>(QStringLiteral("Footer"));
        QVERIFY(pie && pie->isVisible());
        // The footer cell of the counted column, wherever the layout put it.
        QPoint en_pie(-1, -1);
        // Walks along the middle of the footer in steps of 4 pixels and stops at the first point
        // the grid itself reports as a footer cell. The x of -1 means not found yet, and the check
        // after the loop fails the test if it stays so.
        for (int x = 0; x < pie->width() && en_pie.x() < 0; x += 4) {
            const QPoint p = l.Grid->mapFromGlobal(pie->mapToGlobal(QPoint(x, pie->height() / 2)));
            if (l.Grid->HitTest(p).HitTestCode == htFooterCell) en_pie = p;
        }
        QVERIFY(en_pie.x() >= 0);
        QCOMPARE(l.Menu->Mostrar_Menu_Vista(en_pie, false), tDestinoMenu::Ninguno);

        QVERIFY(l.Boton->isEnabled());
        QCOMPARE(l.Boton->menu(), l.Menu->MenucxGrid);
        QCOMPARE(l.Boton->popupMode(), QToolButton::InstantPopup);
        QCOMPARE(l.Boton->toolTip(), QStringLiteral("Table configuration menu"));
        // Leaves a column set on purpose; otherwise the later check that the button clears it
        // would pass without proving anything.
        l.Menu->Mostrar_Menu_Vista(l.Cabecera(QStringLiteral("sTitulo")), false);
        QVERIFY(l.Menu->Columna());
        // The button opens the menu; what it shows is worked out as it opens.
        QTimer::singleShot(0, l.Menu->MenucxGrid, [&l] { l.Menu->MenucxGrid->close(); });
        l.Boton->click();
        QVERIFY(!l.Menu->Columna());
        QVERIFY(!l.Menu->Item(QStringLiteral("OpcColumnaSeleccionada"))->isVisible());
        QVERIFY(l.Menu->Item(QStringLiteral("OpcExportar"))->isEnabled());
    }

    // The menu's items are made as it first opens: opened from its button before anything asked
    // for them, it shows every item, laid out.
    void primera_apertura_desde_boton() {
        tListaLibros l;
        QVERIFY(QTest::qWaitForWindowExposed(&l.Form));
        // Filled in by the timer while the menu is open and read after click() returns. Capturing
        // them by reference holds because the click does not come back before the menu has closed.
        int items = 0, alto_item = 0, alto_menu = 0;
        QTimer::singleShot(0, l.Menu->MenucxGrid, [&] {
            QMenu* m = l.Menu->MenucxGrid;
            // Adds 1 for each visible action that is not a separator.
            for (QAction* a : m->actions()) items += a->isVisible() && !a->isSeparator();
            // The empty check guards constLast(), which must not be called on an empty list. A
            // height of 0 afterwards means that the items were missing or had not been laid out.
            if (!m->actions().isEmpty()) alto_item = m->actionGeometry(m->actions().constLast()).height();
            alto_menu = m->height();
            m->close();
        });
        l.Boton->click();
        QVERIFY(items >= 8);
        QVERIFY(alto_item > 0);
        // Catches a menu sized before its items existed: ten items of 20 pixels, for example, need
        // a height of at least 200.
        QVERIFY(alto_menu >= items * alto_item);
        QCOMPARE(l.Menu->Item(QStringLiteral("OpcExportar"))->menu()->actions().size(), 4);
    }

    // The view's options through the menu's toggles and tags.
    void opciones() {
        tListaLibros l;
        // Opening first creates the items and sets their checks from the view; the toggles below
        // start from those checks. No window wait is needed, as no screen position is used.
        l.Menu->MenucxGridPopup();
        l.Menu->Item(QStringLiteral("OpcGridsHoriz"))->trigger();
        QCOMPARE(l.Vista->GridLines(), tVistaTablaGrid::glHorizontal);
        l.Menu->Item(QStringLiteral("OpcFiltrosSiempre"))->trigger();
        QCOMPARE(l.Vista->FilterBoxVisibility(), tVistaTablaGrid::fvAlways);
        // isVisibleTo asks whether the box would show if the view did, so the answer does not
        // depend on the window being on screen yet.
        QVERIFY(l.Vista->findChild<QWidget*>(QStringLiteral("FilterBox"))->isVisibleTo(l.Vista));
        // One entry sets two options: it turns automatic height on and limits the text to the 15
        // lines of its name.
        l.Menu->Item(QStringLiteral("OpcAutoHeight15"))->trigger();
        QVERIFY(l.Vista->CellAutoHeight());
        QCOMPARE(l.Vista->CellTextMaxLineCount(), 15);
        l.Menu->Item(QStringLiteral("OpcPreviewVisible5"))->trigger();
        QVERIFY(l.Vista->PreviewVisible());
        QCOMPARE(l.Vista->PreviewColumn(), l.Vista->GetColumnByFieldName(QStringLiteral("mNotas")));
        // Opens again to see that the checks are read back from the view's options.
        l.Menu->MenucxGridPopup();
        QVERIFY(l.Menu->Item(QStringLiteral("OpcPreviewVisible5"))->isChecked());
        QVERIFY(l.Menu->Item(QStringLiteral("OpcAutoHeight15"))->isChecked());
        QVERIFY(l.Menu->Item(QStringLiteral("OpcGridsHoriz"))->isChecked());
        l.Menu->Item(QStringLiteral("OpcPreviewNoVisible"))->trigger();
        QVERIFY(!l.Vista->PreviewColumn());
        // A toggle flips its option from the check mark the opening set.
        const bool pie = l.Vista->Footer();
        l.Menu->Item(QStringLiteral("OpcPie"))->trigger();
        QCOMPARE(l.Vista->Footer(), !pie);
        // The item stands for whole rows and starts checked, so unchecking it turns cell selection
        // on: the option is the opposite of the check.
        l.Menu->Item(QStringLiteral("OpcSelecColumna"))->trigger();
        QVERIFY(l.Vista->CellSelect());
        // The options made through the menu are part of the stored layout.
        const QString layout = l.Vista->Guardar_Layout();
        l.Vista->SetCellSelect(false);
        l.Vista->SetFilterBoxVisibility(tVistaTablaGrid::fvNever);
        QVERIFY(l.Vista->Restaurar_Layout(layout));
        QVERIFY(l.Vista->CellSelect());
        QCOMPARE(l.Vista->FilterBoxVisibility(), tVistaTablaGrid::fvAlways);
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_MenucxGrid)
#include "tst_MenucxGrid.moc"
