// The vertical grid over a real SQLite record (the books of the grid suites): its item model
// under QAbstractItemModelTester while rows are added, hidden and the record changes; the values
// following the dataset's scrolling; the grid never writing to the dataset whatever the user
// clicks or types, except that a button editor's button runs its handler; hit testing; and the
// layout text.
#include "platform/db/Tabla.h"
#include "platform/grid/ModeloVerticalGrid.h"
#include "platform/grid/VerticalGrid.h"
#include "tests/platform/LibrosGrid.h"

#include <QAbstractItemModelTester>
#include <QCryptographicHash>
#include <QTreeView>
#include <QtTest>

namespace {
// A window with a grid of eight rows bound to an open table of books. The order of the members
// matters: Tabla is built from the database in Libros, and Ventana, declared after Ds and Tabla,
// is destroyed before them and takes its child Grid along, so the grid goes while its data source
// still exists.
struct tPanel {
    tLibrosGrid Libros;
    tTabla Tabla{Libros.Bd(), QStringLiteral("TbLibros")};
    tFuenteDatos Ds;
    QWidget Ventana;
    tVerticalGrid* Grid;
    tFilaVerticalGrid *General, *Titulo, *Autor, *AnioPrecio, *Notas, *Estado, *Prestado, *Web;
    // Counts the calls to the handler of Web's buttons, so a test can tell a click that ran it
    // from one that did not.
    int Pulsaciones = 0;

    // Builds three top rows, General, Notas and Estado, with three children under General and two
    // under Estado. The tests count on these numbers and on this order.
    tPanel() {
        // The books go in before Tabla opens, so the dataset finds them on its first read.
        Libros.Ocho_Libros();
        Tabla.TableName = QStringLiteral("BdLibros");
        Ds.SetDataSet(&Tabla);
        Tabla.Open();
        Ventana.resize(420, 500);
        Grid = new tVerticalGrid(&Ventana);
        Grid->setGeometry(0, 0, 420, 500);
        General = Grid->AddCategory(QStringLiteral("General"));
        Titulo = Grid->AddEditorRow(QStringLiteral("sTitulo"), QStringLiteral("Title"), General);
        Autor = Grid->AddEditorRow(QStringLiteral("sAutor"), QStringLiteral("Author"), General);
        AnioPrecio = Grid->AddMultiEditorRow(General);
        AnioPrecio->AddEditor(QStringLiteral("Anio"), QStringLiteral("Year"));
        AnioPrecio->AddEditor(QStringLiteral("Precio"), QStringLiteral("Price")).Properties.Tipo = tTipoEditor::Moneda;
        Notas = Grid->AddEditorRow(QStringLiteral("mNotas"), QStringLiteral("Notes"));
        Notas->Editors(0).Properties.Tipo = tTipoEditor::Memo;
        Notas->Editors(0).Properties.MemoLines = 5;
        Estado = Grid->AddCategory(QStringLiteral("State"));
        Prestado = Grid->AddEditorRow(QStringLiteral("fPrestado"), QStringLiteral("Lent"), Estado);
        tPropiedadesEditor& p = Prestado->Editors(0).Properties;
        p.Tipo = tTipoEditor::ImagenLookup;
        // A true flag shows as "Lent" and a false one as empty text. Sigue_Al_Dataset reads both.
        p.Items = {{false, -1, QString()}, {true, 0, QStringLiteral("Lent")}};
        // A button editor: the only thing in the panel the user may act on.
        Web = Grid->AddEditorRow(QStringLiteral("sAutor"), QStringLiteral("Look up"), Estado);
        Web->Editors(0).Buttons = {{QIcon(), QStringLiteral("Go"), QStringLiteral("Look the author up"), true},
                                   {QIcon(), QStringLiteral("No"), QString(), false}};
        // The handler keeps a pointer to this panel, so a tPanel has to stay where it was built.
        Web->Editors(0).OnButtonClick = [this](tFilaVerticalGrid&, int, int) { ++Pulsaciones; };
        Web->Changed();
        Grid->SetDataSource(&Ds);
        Ventana.show();
    }

    // The whole table as the file holds it.
    QByteArray Huella() {
        // A second table object reads the rows, so taking the hash moves neither the cursor nor
        // the state of Tabla.
        tTabla t(Libros.Bd(), QStringLiteral("Huella"));
        t.TableName = QStringLiteral("BdLibros");
        t.Open();
        QCryptographicHash h(QCryptographicHash::Sha1);
        // The separator after each field keeps the borders between values in the hash: without it
        // "ab" then "c" would hash the same as "a" then "bc".
        for (t.First(); !t.Eof(); t.Next())
            for (int i = 0; i < t.FieldCount(); ++i) h.addData(QByteArray(t.Fields(i).AsString().toUtf8() + "\x1F"));
        return h.result();
    }
};
}  // namespace

// Each test builds its own tPanel, so no test depends on the rows, widths or record that another
// one left behind.
class tst_VerticalGrid : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    // Sends the QStandardPaths locations to test directories, so the suite does not touch the
    // user's own settings or data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void Modelo() {
        tPanel p;
        // Attached once the panel is complete, it checks the model at each later change and
        // reports a broken rule as a failure of this test.
        QAbstractItemModelTester probador(p.Grid->Modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(p.Grid->RowCount(), 8);
        QCOMPARE(p.Grid->TopRowCount(), 3);
        // The field was added as "Precio" and is the second editor of its row: the search ignores
        // case and looks past the first editor.
        QCOMPARE(p.Grid->RowByFieldName(QStringLiteral("precio")), p.AnioPrecio);
        QCOMPARE(p.AnioPrecio->Caption(), QStringLiteral("Year / Price"));
        tFilaVerticalGrid* mas = p.Grid->AddEditorRow(QStringLiteral("FechaCompra"), QStringLiteral("Bought"), p.General);
        // Titulo, Autor and AnioPrecio were there already, so the new row is the fourth child.
        QCOMPARE(p.General->ChildCount(), 4);
        mas->SetVisible(false);
        // The view addresses a row by its position under a parent, so Index() goes together with
        // the model index of General. The same pair is used when the row is shown again.
        QVERIFY(p.Grid->Vista()->isRowHidden(mas->Index(), p.Grid->Modelo()->Indice(p.General)));
        mas->SetVisible(true);
        QVERIFY(!p.Grid->Vista()->isRowHidden(mas->Index(), p.Grid->Modelo()->Indice(p.General)));
        p.Grid->FullCollapse();
        // The row's own flag and the state of the view are kept apart, so both are checked after
        // collapsing and again after expanding.
        QVERIFY(!p.General->Expanded() && !p.Grid->Vista()->isExpanded(p.Grid->Modelo()->Indice(p.General)));
        p.Grid->FullExpand();
        QVERIFY(p.Estado->Expanded() && p.Grid->Vista()->isExpanded(p.Grid->Modelo()->Indice(p.Estado)));
        p.Tabla.Last();
        // The rows go while the dataset is open and on a record, with the model tester still
        // watching.
        p.Grid->ClearRows();
        QCOMPARE(p.Grid->RowCount(), 0);
    }

    // Rows added, hidden, collapsed and renamed inside an update reach the view once, at its end,
    // and the view ends as the one built row by row: the same rows shown and hidden, the same
    // categories open and spanning the row, the captions' column measured for every caption.
    void En_Una_Actualizacion() {
        // This panel is the reference: its rows were added one at a time, and the three changes
        // below come after it was shown. The second grid gets the same rows and the same changes
        // between BeginUpdate and EndUpdate.
        tPanel p;
        p.Notas->SetVisible(false);
        p.Estado->SetExpanded(false);
        p.Titulo->SetCaption(QStringLiteral("Title of the book as printed"));
        QWidget ventana;
        ventana.resize(420, 500);
        auto* g = new tVerticalGrid(&ventana);
        g->setGeometry(0, 0, 420, 500);
        QAbstractItemModelTester probador(g->Modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Counts model resets, the sign that the rows reached the view: none may come before
        // EndUpdate and exactly one from it.
        QSignalSpy reinicios(g->Modelo(), &QAbstractItemModel::modelReset);
        g->BeginUpdate();
        tFilaVerticalGrid* general = g->AddCategory(QStringLiteral("General"));
        tFilaVerticalGrid* titulo = g->AddEditorRow(QStringLiteral("sTitulo"), QStringLiteral("Title"), general);
        g->AddEditorRow(QStringLiteral("sAutor"), QStringLiteral("Author"), general);
        tFilaVerticalGrid* anio_precio = g->AddMultiEditorRow(general);
        anio_precio->AddEditor(QStringLiteral("Anio"), QStringLiteral("Year"));
        anio_precio->AddEditor(QStringLiteral("Precio"), QStringLiteral("Price"));
        tFilaVerticalGrid* notas = g->AddEditorRow(QStringLiteral("mNotas"), QStringLiteral("Notes"));
        tFilaVerticalGrid* estado = g->AddCategory(QStringLiteral("State"));
        g->AddEditorRow(QStringLiteral("fPrestado"), QStringLiteral("Lent"), estado);
        g->AddEditorRow(QStringLiteral("sAutor"), QStringLiteral("Look up"), estado);
        notas->SetVisible(false);
        estado->SetExpanded(false);
        titulo->SetCaption(QStringLiteral("Title of the book as printed"));
        QCOMPARE(reinicios.count(), 0);
        g->EndUpdate();
        QCOMPARE(reinicios.count(), 1);
        g->SetDataSource(&p.Ds);
        ventana.show();
        // Lets the new window handle its show and layout events before its widths are compared
        // with those of the reference.
        QCoreApplication::processEvents();
        QCOMPARE(g->RowCount(), p.Grid->RowCount());
        QTreeView* a = g->Vista();
        QTreeView* b = p.Grid->Vista();
        for (int i = 0; i < g->RowCount(); ++i) {
            // An index belongs to the model that made it, so each view is asked with an index from
            // its own model, for the row at the same place in the list.
            const QModelIndex x = g->Modelo()->Indice(g->Rows(i)), y = p.Grid->Modelo()->Indice(p.Grid->Rows(i));
            QCOMPARE(g->Rows(i)->Caption(), p.Grid->Rows(i)->Caption());
            QCOMPARE(a->isRowHidden(x.row(), x.parent()), b->isRowHidden(y.row(), y.parent()));
            QCOMPARE(a->isExpanded(x), b->isExpanded(y));
            QCOMPARE(a->isFirstColumnSpanned(x.row(), x.parent()), b->isFirstColumnSpanned(y.row(), y.parent()));
        }
        // Comparing the two views would also pass if both had ignored the changes, so the hidden
        // row and the collapsed category are checked directly too.
        QVERIFY(a->isRowHidden(notas->Index(), QModelIndex()));
        QVERIFY(!a->isExpanded(g->Modelo()->Indice(estado)));
        QCOMPARE(g->Ancho_Titulos(), p.Grid->Ancho_Titulos());
        QCOMPARE(a->columnWidth(0), b->columnWidth(0));
        // Both grids share the data source of p, so they must show the title of the same record.
        QCOMPARE(g->Texto(titulo), p.Grid->Texto(p.Titulo));
    }

    void Sigue_Al_Dataset() {
        tPanel p;
        QSignalSpy mostrado(p.Grid, &tVerticalGrid::RegistroMostrado);
        for (p.Tabla.First(); !p.Tabla.Eof(); p.Tabla.Next()) {
            QCOMPARE(p.Grid->Texto(p.Titulo), p.Tabla.FieldByName(QStringLiteral("sTitulo")).AsString());
            // Column 0 of the model holds the caption and column 1 the value, so the model has to
            // agree with Texto here.
            QCOMPARE(p.Grid->Modelo()->data(p.Grid->Modelo()->Indice(p.Titulo, 1)).toString(),
                     p.Tabla.FieldByName(QStringLiteral("sTitulo")).AsString());
            QCOMPARE(p.Grid->Valor(p.AnioPrecio, 0), p.Tabla.FieldByName(QStringLiteral("Anio")).Value());
        }
        // Eight books were walked through, so there is at least one signal for each. Further
        // signals are allowed.
        QVERIFY(mostrado.count() >= 8);
        // The flag shows by its description, empty when false.
        QVERIFY(p.Tabla.Locate(QStringLiteral("Id"), {1}));
        QCOMPARE(p.Grid->Texto(p.Prestado), QStringLiteral("Lent"));
        QVERIFY(p.Tabla.Locate(QStringLiteral("Id"), {2}));
        QCOMPARE(p.Grid->Texto(p.Prestado), QString());
        p.Tabla.Close();
        // With the dataset closed the grid must drop the last values it showed, not keep them on
        // the screen.
        QVERIFY(!p.Grid->Hay_Registro());
        QCOMPARE(p.Grid->Texto(p.Titulo), QString());
    }

    // The owner's style reaches the painted value: only the styled row's text takes the colour.
    void Estilo_Valor() {
        tPanel p;
        // Called for each value to be painted. Rows other than Titulo get a default style, which
        // must leave their look alone.
        p.Grid->OnGetContentStyle = [&p](const tFilaVerticalGrid& Fila, int) {
            tVerticalGrid::tEstiloValorVG e;
            if (&Fila == p.Titulo) {
                e.Color = QColor(255, 0, 0);
                e.Negrita = true;
            }
            return e;
        };
        p.Grid->Vista()->viewport()->update();
        const QImage imagen = p.Grid->Vista()->viewport()->grab().toImage();
        // Counts the pixels close to pure red. The limits leave out the blended edges of letters:
        // half red over white is (255, 128, 128) and does not count, while a full (255, 0, 0)
        // does.
        const auto rojos = [&imagen](const QRect& Zona) {
            int n = 0;
            for (int y = Zona.top(); y <= Zona.bottom(); ++y)
                for (int x = Zona.left(); x <= Zona.right(); ++x) {
                    const QColor c = imagen.pixelColor(x, y);
                    if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++n;
                }
            return n;
        };
        const QRect titulo = p.Grid->Vista()->visualRect(p.Grid->Modelo()->Indice(p.Titulo, 1));
        const QRect autor = p.Grid->Vista()->visualRect(p.Grid->Modelo()->Indice(p.Autor, 1));
        // An empty title would paint no red at all, so the text is checked before its pixels.
        QVERIFY(!p.Grid->Texto(p.Titulo).isEmpty());
        QVERIFY(rojos(titulo) > 0);
        QCOMPARE(rojos(autor), 0);
    }

    // Captions and categories are drawn from pictures of their looks: after a caption renamed,
    // another font or palette, a row selected or a record whose values make rows taller, the pane
    // on the screen is the one a pane that never drew the earlier look shows.
    void Dibujos_Guardados_data() {
        // The number picks the branch in cambiar. Any value outside 0 to 3 falls to the last one,
        // which moves to another record.
        QTest::addColumn<int>("Cambio");
        QTest::newRow("caption") << 0;
        QTest::newRow("font") << 1;
        QTest::newRow("palette") << 2;
        QTest::newRow("selected row") << 3;
        QTest::newRow("another record") << 4;
    }
    void Dibujos_Guardados() {
        QFETCH(int, Cambio);
        // One function changes both panels, so the only difference between them is whether the
        // earlier look was drawn first.
        const auto cambiar = [Cambio](tPanel& P) {
            if (Cambio == 0) {
                P.Titulo->SetCaption(QStringLiteral("Name of the book"));
                P.Estado->SetCaption(QStringLiteral("Loan"));
            } else if (Cambio == 1) {
                QFont f = P.Grid->font();
                f.setPointSize(f.pointSize() + 3);
                P.Grid->setFont(f);
            } else if (Cambio == 2) {
                QPalette pal = P.Grid->palette();
                pal.setColor(QPalette::Window, QColor(250, 240, 200));
                pal.setColor(QPalette::Button, QColor(200, 220, 250));
                pal.setColor(QPalette::WindowText, QColor(120, 0, 0));
                P.Grid->setPalette(pal);
            } else if (Cambio == 3) {
                P.Grid->Vista()->setCurrentIndex(P.Grid->Modelo()->Indice(P.Autor));
            } else {
                P.Tabla.Last();
            }
        };
        // Takes the window from the screen, since QWidget::grab would render it anew. Activating
        // it first gives both panels the same active colours, and one fixed pixel format makes the
        // images comparable.
        const auto pantalla = [](tPanel& P) {
            QApplication::setActiveWindow(&P.Ventana);
            QCoreApplication::processEvents();
            return P.Ventana.screen()->grabWindow(P.Ventana.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        tPanel antes;
        const QImage primera = pantalla(antes);
        cambiar(antes);
        const QImage despues = pantalla(antes);
        // The change must be visible, or the comparison with the second panel would prove nothing.
        QVERIFY(despues != primera);
        tPanel nuevo;
        // Changed before its events are processed for the first picture, so this panel has no
        // older drawings to reuse.
        cambiar(nuevo);
        QCOMPARE(despues, pantalla(nuevo));
    }

    void Nunca_Escribe() {
        tPanel p;
        QVERIFY(p.Tabla.Locate(QStringLiteral("Id"), {1}));
        p.Ds.AutoEdit = true;  // even a source that would let a control start editing
        // Taken before any click or key. The same hash at the end shows that the stored rows did
        // not change.
        const QByteArray antes = p.Huella();
        QTreeView* v = p.Grid->Vista();
        v->setFocus();
        for (tFilaVerticalGrid* f : {p.Titulo, p.Autor, p.AnioPrecio, p.Notas, p.Prestado}) {
            const QRect r = p.Grid->Rect_Valor(f);
            QVERIFY(r.isValid());
            // Rect_Valor answers in the coordinates of the grid, but the clicks are sent to the
            // view's viewport, so the point is converted.
            const QPoint c = v->viewport()->mapFrom(p.Grid, r.center());
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, c);
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, c);
            // These keys often open an editor, accept, clear or toggle a value. Each row gets them
            // after a click and a double click, then plain letters.
            for (int k : {int(Qt::Key_F2), int(Qt::Key_Return), int(Qt::Key_Delete), int(Qt::Key_Space)}) QTest::keyClick(v, Qt::Key(k));
            QTest::keyClicks(v, QStringLiteral("xyz"));
            // Checked after each row, since an edit begun on one row could be cancelled by the
            // next and go unseen at the end.
            QCOMPARE(p.Tabla.State(), dsBrowse);
        }
        // None of the five rows has a button, so the handler must not have run so far.
        QCOMPARE(p.Pulsaciones, 0);
        // The button editor's enabled button runs its handler; the disabled one and the text do not.
        const QPoint boton = v->viewport()->mapFrom(p.Grid, p.Grid->Rect_Boton(p.Web, 0, 0).center());
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, boton);
        QCOMPARE(p.Pulsaciones, 1);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->viewport()->mapFrom(p.Grid, p.Grid->Rect_Boton(p.Web, 0, 1).center()));
        QCOMPARE(p.Pulsaciones, 1);
        // A row without buttons has nothing to press, and the call answers false.
        QVERIFY(!p.Grid->Pulsar_Boton(p.Titulo, 0, 0));
        QCOMPARE(p.Tabla.State(), dsBrowse);
        // The hash sees only what was stored. The state and this flag cover a change still waiting
        // in the dataset.
        QVERIFY(!p.Tabla.Modified());
        QCOMPARE(p.Huella(), antes);
        for (int i = 0; i < p.Grid->RowCount(); ++i) {
            const QModelIndex ix = p.Grid->Modelo()->Indice(p.Grid->Rows(i), 1);
            QVERIFY(!(p.Grid->Modelo()->flags(ix) & Qt::ItemIsEditable));
        }
    }

    void Hit_Test() {
        tPanel p;
        // Forces the layout now, because visualRect needs the rows placed and no events have been
        // processed yet.
        p.Grid->Vista()->doItemsLayout();
        // Goes the opposite way to the clicks in Nunca_Escribe: visualRect is in viewport
        // coordinates and HitTest takes grid coordinates.
        auto centro = [&p](tFilaVerticalGrid* f, int col) {
            return p.Grid->Vista()->viewport()->mapTo(p.Grid, p.Grid->Vista()->visualRect(p.Grid->Modelo()->Indice(f, col)).center());
        };
        tInfoHitTestVG h = p.Grid->HitTest(centro(p.Titulo, 0));
        QCOMPARE(h.Zona, tInfoHitTestVG::Cabecera);
        QCOMPARE(h.Row, p.Titulo);
        h = p.Grid->HitTest(centro(p.General, 0));
        QCOMPARE(h.Zona, tInfoHitTestVG::Categoria);
        // The two editors share one value cell, so each part must report its own number: 1 for the
        // price, 0 for the year.
        const QRect precio = p.Grid->Rect_Valor(p.AnioPrecio, 1);
        h = p.Grid->HitTest(precio.center());
        QCOMPARE(h.Zona, tInfoHitTestVG::Valor);
        QCOMPARE(h.Editor, 1);
        h = p.Grid->HitTest(p.Grid->Rect_Valor(p.AnioPrecio, 0).center());
        QCOMPARE(h.Editor, 0);
        h = p.Grid->HitTest(p.Grid->Rect_Boton(p.Web, 0, 0).center());
        QCOMPARE(h.Zona, tInfoHitTestVG::Boton);
        QCOMPARE(h.Button, 0);
        // The grid is 500 pixels high and its rows end above y = 495, so this point lies on no row
        // and Row must be null.
        h = p.Grid->HitTest(QPoint(200, 495));
        QCOMPARE(h.Zona, tInfoHitTestVG::Nada);
        QVERIFY(!h.Row);
    }

    void Layout() {
        tPanel p;
        p.Grid->SetRowHeaderWidth(180);
        p.Estado->SetExpanded(false);
        // The text holds a width of 180 and a collapsed Estado. Both are then changed, so that
        // restoring has something to bring back.
        const QString texto = p.Grid->Guardar_Layout();
        p.Grid->SetRowHeaderWidth(90);
        p.Estado->SetExpanded(true);
        // Refused in turn: text that is not JSON, the layout of another control, and the right
        // kind with a number where a row is expected.
        for (const QString& malo : {QStringLiteral("x"), QStringLiteral("{\"kind\":\"treelist\"}"),
                                    QStringLiteral("{\"kind\":\"verticalgrid\",\"rows\":[1]}")})
            QVERIFY(!p.Grid->Restaurar_Layout(malo));
        // A refused text must leave the width as it was, not half applied.
        QCOMPARE(p.Grid->RowHeaderWidth(), 90);
        QVERIFY(p.Grid->Restaurar_Layout(texto));
        QCOMPARE(p.Grid->RowHeaderWidth(), 180);
        // The view's column must follow the stored width, not only the property that reports it.
        QCOMPARE(p.Grid->Vista()->columnWidth(0), 180);
        QVERIFY(!p.Estado->Expanded());
        QVERIFY(!p.Grid->Vista()->isExpanded(p.Grid->Modelo()->Indice(p.Estado)));
        QCOMPARE(p.Grid->Guardar_Layout(), texto);
    }

    // The captions' column fits the font in use: every caption whole (the delegate elides it to
    // its cell less its margins), a width given wider kept, and the values still given room in a
    // narrow pane. A font change while the panel shows measures again, and a return to the
    // smaller font gives back the width given; the layout text keeps the width given throughout.
    void Ancho_Titulos_data() {
        // puntos is the size of the larger font, dado the caption width asked for, and pane the
        // width of the grid.
        QTest::addColumn<int>("puntos");
        QTest::addColumn<int>("dado");
        QTest::addColumn<int>("pane");
        QTest::newRow("9 pt, narrow width given") << 9 << 60 << 420;
        QTest::newRow("14 pt, narrow width given") << 14 << 60 << 420;
        QTest::newRow("20 pt, narrow width given") << 20 << 60 << 420;
        QTest::newRow("14 pt, wide width given") << 14 << 300 << 420;
        QTest::newRow("40 pt, narrow pane") << 40 << 60 << 240;
    }
    void Ancho_Titulos() {
        QFETCH(int, puntos);
        QFETCH(int, dado);
        QFETCH(int, pane);
        tPanel p;
        p.Titulo->SetCaption(QStringLiteral("Year of edition"));
        p.Grid->SetRowHeaderWidth(dado);
        p.Grid->resize(pane, 500);
        // Saved before any font is set, to show later that fitting the captions never reaches the
        // stored layout.
        const QString layout = p.Grid->Guardar_Layout();
        QTreeView* v = p.Grid->Vista();
        // Lists the captions that do not fit their cell less 8 pixels of margins: a cell 100 wide
        // holds up to 92 pixels of text. An empty result means every caption is whole, and a
        // failed check prints the names.
        auto cortadas = [&] {
            QStringList t;
            const QFontMetrics fm(v->font());
            for (tFilaVerticalGrid* f : {p.Titulo, p.Autor, p.AnioPrecio, p.Notas, p.Prestado, p.Web}) {
                const QRect r = v->visualRect(p.Grid->Modelo()->Indice(f, 0));
                if (r.width() - 8 < fm.horizontalAdvance(f->Caption())) t << f->Caption();
            }
            return t.join(QStringLiteral(", "));
        };
        QFont chica(QStringLiteral("Liberation Sans"));
        chica.setPointSize(8);
        p.Grid->setFont(chica);
        QCoreApplication::processEvents();
        // Kept to compare at the end, when the view returns to this font.
        const int ancho_chica = v->columnWidth(0);
        if (pane >= 420) QVERIFY2(cortadas().isEmpty(), qPrintable(cortadas()));
        QFont grande = chica;
        grande.setPointSize(puntos);
        p.Grid->setFont(grande);
        QCoreApplication::processEvents();
        const int ancho = v->columnWidth(0);
        // The room kept for the values: half of ValueWidth, but no more than half of the viewport.
        // With a ValueWidth of 200 and a viewport of 240 it is min(100, 120) = 100, which leaves
        // 140 for the captions.
        const int valores = std::min(p.Grid->ValueWidth() / 2, v->viewport()->width() / 2);
        QVERIFY(ancho >= dado);
        // Fitting may not widen the captions into the room of the values. Only a width the caller
        // asked for may go past that limit.
        QVERIFY2(ancho <= v->viewport()->width() - valores || ancho == dado, qPrintable(QString::number(ancho)));
        // When the width the captions need fits beside the values, none may be cut. Otherwise some
        // must be, which shows that the limit held. That failure prints the column, the viewport,
        // the room for values and the width needed.
        if (v->viewport()->width() - valores >= p.Grid->Ancho_Titulos()) QVERIFY2(cortadas().isEmpty(), qPrintable(cortadas()));
        else QVERIFY2(!cortadas().isEmpty(), qPrintable(QStringLiteral("%1 %2 %3 %4").arg(ancho).arg(v->viewport()->width()).arg(valores).arg(p.Grid->Ancho_Titulos())));
        QCOMPARE(p.Grid->RowHeaderWidth(), dado);
        QCOMPARE(p.Grid->Guardar_Layout(), layout);
        // A font given to the view itself counts the same.
        p.Grid->setFont(chica);
        // The grid is back on the small font, so only the view's own font can bring the column to
        // the same width as before.
        v->setFont(grande);
        QCoreApplication::processEvents();
        QCOMPARE(v->columnWidth(0), ancho);
        v->setFont(chica);
        QCoreApplication::processEvents();
        QCOMPARE(v->columnWidth(0), ancho_chica);
    }
};

// The widgets here need a full QApplication, which this macro creates and the guiless one does
// not.
QTEST_MAIN(tst_VerticalGrid)
#include "tst_VerticalGrid.moc"
