// Options of the table view on a real window over the books file: moving columns by their
// headers, layouts saved as text and restored (also from garbage and from layouts of other
// columns), the memo-with-button editor, the end ellipsis, the cells painted by the grid itself
// beside the style's own painting, and cell and header auto height (also when the list is read
// again with other rows).
#include "platform/grid/CabeceraGrid.h"
#include "platform/grid/DelegadoGrid.h"
#include "platform/grid/DialogoMemoGrid.h"
#include "platform/grid/ModeloGrid.h"
#include "tests/common/GuionModal.h"
#include "tests/platform/VistaLibros.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTextLayout>
#include <QtMath>

namespace {
QString Orden_Columnas(const tVistaGrid* V) {
    QStringList r;
    for (int i = 0; i < V->ColumnCount(); ++i) r << V->Columns(i)->FieldName();
    return r.join(QLatin1Char(','));
}
const QString kOrden = QStringLiteral("Id,sTitulo,sAutor,Anio,Precio,fPrestado,pPropiedad,FechaCompra,mNotas");

// Every cell as the style paints it, with the grid's rules for the current cell and the ellipsis
// (none where words wrap):
// what the grid's cells looked like before it painted the common ones itself. Cells with a memo
// button or a picture go to the grid's delegate (the button and the picture are its own).
class tDelegadoEstilo : public QStyledItemDelegate {
   public:
    tDelegadoEstilo(tVistaTablaGrid* V, QAbstractItemDelegate* Propio) : m_vista(V), m_propio(Propio) {}
    void paint(QPainter* P, const QStyleOptionViewItem& Opcion, const QModelIndex& I) const override {
        const tColumnaGrid* c = m_vista->Columns(I.column());
        if (c->Properties() && (c->Properties()->Tipo == tTipoEditor::MemoBoton || c->Properties()->Tipo == tTipoEditor::Imagen)) {
            m_propio->paint(P, Opcion, I);
            return;
        }
        QStyleOptionViewItem o = Opcion;
        if (!m_vista->InvertSelect && m_vista->CellSelect() && m_vista->Tabla()->currentIndex() == I)
            o.state.setFlag(QStyle::State_Selected, false);
        initStyleOption(&o, I);
        const QStyle* st = o.widget->style();
        if (m_vista->CellEndEllipsis() && !(o.features & QStyleOptionViewItem::WrapText) && !o.text.isEmpty()) {
            const QRect r = st->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget);
            const int margen = st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1;
            o.text = o.fontMetrics.elidedText(o.text, Qt::ElideRight, r.width() - 2 * margen);
        }
        o.textElideMode = Qt::ElideNone;
        st->drawControl(QStyle::CE_ItemViewItem, &o, P, o.widget);
    }

   private:
    tVistaTablaGrid* m_vista;
    QAbstractItemDelegate* m_propio;
};

// The table's cells as painted now, and as the style paints them.
std::pair<QImage, QImage> Pintadas(tVistaLibros& W) {
    QTableView* t = W.Vista->Tabla();
    QAbstractItemDelegate* propio = t->itemDelegate();
    const QImage ahora = t->viewport()->grab().toImage();
    tDelegadoEstilo estilo(W.Vista, propio);
    t->setItemDelegate(&estilo);
    const QImage antes = t->viewport()->grab().toImage();
    t->setItemDelegate(propio);
    return {ahora, antes};
}

// Where two paintings differ, for the failure message.
QString Diferencia(const QImage& A, const QImage& B) {
    if (A.size() != B.size()) return QStringLiteral("sizes differ");
    QRect r;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y)) r |= QRect(x, y, 1, 1);
    return QStringLiteral("pixels differ in %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
// A text laid out with word wrap at a width, as the style lays it out in a cell less its
// margins: its height, its lines, and whether each line fits the width.
struct tLineasAjustadas {
    qreal Alto = 0;
    int Lineas = 0;
    bool Caben = true;
};
tLineasAjustadas Ajustar_Lineas(const QString& Texto, const QFont& Fuente, int Ancho) {
    QTextLayout l(Texto, Fuente);
    QTextOption o;
    o.setWrapMode(QTextOption::WordWrap);
    l.setTextOption(o);
    l.beginLayout();
    tLineasAjustadas r;
    for (QTextLine n = l.createLine(); n.isValid(); n = l.createLine()) {
        n.setLineWidth(Ancho);
        r.Alto += n.height();
        r.Caben = r.Caben && n.naturalTextWidth() <= Ancho;
    }
    l.endLayout();
    r.Lineas = l.lineCount();
    return r;
}
}  // namespace

class tst_GridOpcionesVista : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void mover_columnas_data() {
        QTest::addColumn<bool>("permitido");
        QTest::addColumn<bool>("columna_movible");
        QTest::addColumn<QString>("orden");
        QTest::newRow("moved") << true << true << QStringLiteral("Id,sAutor,Anio,Precio,sTitulo,fPrestado,pPropiedad,FechaCompra,mNotas");
        QTest::newRow("view forbids") << false << true << kOrden;
        QTest::newRow("column forbids") << true << false << kOrden;
    }
    void mover_columnas() {
        QFETCH(bool, permitido);
        QFETCH(bool, columna_movible);
        QFETCH(QString, orden);
        tVistaLibros w;
        w.Vista->ColumnMoving = permitido;
        w.Columna("sTitulo")->Moving = columna_movible;
        w.Columna("sTitulo")->SetWidth(177);
        w.Mostrar();
        QCOMPARE(Orden_Columnas(w.Vista), kOrden);
        // The header's own move, as a drag ends: Title from the second place to the fifth.
        w.Cabecera()->moveSection(1, 4);
        QCOMPARE(Orden_Columnas(w.Vista), orden);
        // The header, the model and the columns keep one order: section i is column i.
        for (int i = 0; i < w.Vista->ColumnCount(); ++i) {
            QCOMPARE(w.Cabecera()->visualIndex(i), i);
            QCOMPARE(w.Vista->Modelo()->headerData(i, Qt::Horizontal).toString(), w.Vista->Columns(i)->Caption());
            QCOMPARE(w.Vista->Columns(i)->Index(), i);
        }
        const int t = w.Columna("sTitulo")->Index();
        QCOMPARE(w.Vista->Tabla()->columnWidth(t), 177);
        QCOMPARE(w.Vista->Modelo()->index(0, t).data().toString(), QStringLiteral("El Quijote"));
        QVERIFY(w.Vista->Tabla()->isColumnHidden(w.Columna("Id")->Index()));
        // The order is what the layout keeps.
        tVistaLibros otra;
        QVERIFY(otra.Vista->Restaurar_Layout(w.Vista->Guardar_Layout()));
        QCOMPARE(Orden_Columnas(otra.Vista), orden);
    }

    void layout_ida_y_vuelta() {
        tVistaLibros w;
        w.Mostrar();
        tVistaTablaGrid* v = w.Vista;
        w.Vista->Mover_Columna(w.Columna("FechaCompra"), 1);
        w.Columna("sAutor")->SetWidth(222);
        w.Columna("mNotas")->SetVisible(false);
        w.Columna("Id")->SetVisible(true);
        w.Columna("Anio")->SetSortOrder(Qt::DescendingOrder);
        w.Columna("sTitulo")->SetSortOrder(Qt::AscendingOrder, true);
        w.Columna("fPrestado")->SetGroupIndex(0);
        tCriteriosFiltro& f = v->DataController()->Filter();
        f.BeginUpdate();
        f.Root().AddItem(QStringLiteral("FechaCompra"), tOperadorCriterio::foBetween, QVariantList{QDate(2010, 12, 1), QDate(2010, 12, 31)});
        tListaCriterios& o = f.Root().AddItemList(tOperadorLogico::fboNotOr);
        o.AddItem(QStringLiteral("Precio"), tOperadorCriterio::foGreater, 25.5);
        o.AddItem(QStringLiteral("sTitulo"), tOperadorCriterio::foLike, QStringLiteral("L%"));
        f.Root().AddItem(QStringLiteral("sAutor"), tOperadorCriterio::foNotEqual, QVariant());
        f.Root().AddItem(QStringLiteral("Anio"), tOperadorCriterio::foInList, QVariantList{1605, 1990, qint64(2001)});
        f.Changed();
        f.EndUpdate();
        f.SetActive(false);
        v->SetFooter(true);
        v->SetGroupByBox(true);
        v->SetGroupFooters(tModoPieGrupo::gfAlwaysVisible);
        v->SetCellEndEllipsis(true);
        v->SetGridLines(tVistaTablaGrid::glHorizontal);
        const QString texto = v->Guardar_Layout();

        tVistaLibros r;
        r.Mostrar();
        int filtros = 0, ordenes = 0;
        connect(r.Vista->DataController(), &tControladorDatos::FilterChanged, this, [&]() { ++filtros; });
        connect(r.Vista->DataController(), &tControladorDatos::SortingChanged, this, [&]() { ++ordenes; });
        QVERIFY(r.Vista->Restaurar_Layout(texto));
        QCOMPARE(filtros, 1);
        QCOMPARE(ordenes, 1);
        QCOMPARE(Orden_Columnas(r.Vista), QStringLiteral("Id,FechaCompra,sTitulo,sAutor,Anio,Precio,fPrestado,pPropiedad,mNotas"));
        QCOMPARE(r.Columna("sAutor")->Width(), 222);
        QCOMPARE(r.Vista->Tabla()->columnWidth(r.Columna("sAutor")->Index()), 222);
        QVERIFY(!r.Columna("mNotas")->Visible());
        QVERIFY(r.Columna("Id")->Visible());
        QCOMPARE(r.Vista->SortedItemCount(), 2);
        QCOMPARE(r.Vista->SortedColumns(0), r.Columna("Anio"));
        QCOMPARE(r.Vista->SortedColumns(0)->SortOrder(), Qt::DescendingOrder);
        QCOMPARE(r.Vista->SortedColumns(1), r.Columna("sTitulo"));
        QCOMPARE(r.Vista->GroupedColumnCount(), 1);
        QCOMPARE(r.Vista->GroupedColumns(0), r.Columna("fPrestado"));
        const tCriteriosFiltro& g = r.Vista->DataController()->Filter();
        QCOMPARE(g.Texto(), f.Texto());
        QVERIFY(!g.Active());
        // Values come back with their types: the between bounds are dates, the in-list numbers.
        const auto& entre = static_cast<const tItemCriterio&>(g.Root().Items(0));
        QCOMPARE(entre.Value.toList().at(0).metaType().id(), int(QMetaType::QDate));
        QCOMPARE(entre.Value.toList().at(1).toDate(), QDate(2010, 12, 31));
        QVERIFY(static_cast<const tItemCriterio&>(g.Root().Items(2)).Value.isNull());
        QCOMPARE(static_cast<const tListaCriterios&>(g.Root().Items(1)).BoolOperatorKind, tOperadorLogico::fboNotOr);
        QCOMPARE(static_cast<const tItemCriterio&>(static_cast<const tListaCriterios&>(g.Root().Items(1)).Items(0)).Value.toDouble(), 25.5);
        QVERIFY(r.Vista->Footer());
        QVERIFY(r.Vista->GroupByBox());
        QCOMPARE(r.Vista->GroupFooters(), tModoPieGrupo::gfAlwaysVisible);
        QVERIFY(r.Vista->CellEndEllipsis());
        QCOMPARE(r.Vista->GridLines(), tVistaTablaGrid::glHorizontal);
        // The same layout text again: nothing to tell apart.
        QCOMPARE(r.Vista->Guardar_Layout(), texto);
    }

    void layout_basura_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("leido");
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QString>("filtro");
        QTest::newRow("not json") << "[Layout]\nColumns=3\x01\x02" << false << kOrden << "";
        QTest::newRow("empty") << "" << false << kOrden << "";
        QTest::newRow("array") << "[1,2,3]" << false << kOrden << "";
        QTest::newRow("no columns") << R"({"filter":{"op":"and","items":[{"field":"Anio","operator":"foEqual","value":{"i":"1914"}}]}})"
                                    << false << kOrden << "";
        QTest::newRow("unknown columns and fields")
            << R"({"columns":[{"field":"sIsbn","width":90},{"field":"Anio","width":-5,"visible":"yes"},{"field":"sTitulo","sortIndex":"x"}],)"
               R"("filter":{"op":"and","items":[{"field":"sIsbn","operator":"foEqual","value":{"s":"1"}},)"
               R"({"field":"Anio","operator":"foSomething","value":{"i":"1"}},{"field":"Anio","operator":"foGreater","value":{"i":"19x"}},)"
               R"({"field":"Anio","operator":"foBetween","value":{"i":"1900"}},{"field":"Anio","operator":"foGreater","value":{"i":"1950"}},)"
               R"({"op":"xor","items":[]},{"op":"or","items":[{"field":"FechaCompra","operator":"foEqual","value":{"d":"2010-02-30"}}]}]},)"
               R"("options":{"Footer":"on","GridLines":9,"GroupFooters":-1,"CellTextMaxLineCount":1e99,"Mystery":true}})"
            << true << "Anio,sTitulo,Id,sAutor,Precio,fPrestado,pPropiedad,FechaCompra,mNotas" << "(Anio > 1950)";
    }
    void layout_basura() {
        QFETCH(QString, texto);
        QFETCH(bool, leido);
        QFETCH(QString, orden);
        QFETCH(QString, filtro);
        tVistaLibros w;
        w.Mostrar();
        const int ancho = w.Columna("Anio")->Width();
        QCOMPARE(w.Vista->Restaurar_Layout(texto), leido);
        QCOMPARE(Orden_Columnas(w.Vista), orden);
        QCOMPARE(w.Vista->DataController()->Filter().Texto(), filtro);
        // What the text did not hold with a sound value stays as it was.
        QCOMPARE(w.Columna("Anio")->Width(), ancho);
        QVERIFY(w.Columna("Anio")->Visible());
        QVERIFY(!w.Columna("sTitulo")->Sorted());
        QVERIFY(!w.Vista->Footer());
        QCOMPARE(w.Vista->GridLines(), tVistaTablaGrid::glBoth);
        QCOMPARE(w.Vista->GroupFooters(), tModoPieGrupo::gfNever);
        QCOMPARE(w.Vista->CellTextMaxLineCount(), 10);
        QCOMPARE(w.Vista->RowCount(), leido ? 4 : 8);
    }

    void memo_con_boton_data() {
        QTest::addColumn<bool>("edita");
        QTest::addColumn<bool>("rechazado");  // the dataset refuses the write meanwhile
        QTest::addColumn<QString>("guardado");
        QTest::newRow("read-only view") << false << false << "O'Neil\r\nx";
        QTest::newRow("editing view") << true << false << "Nuevo texto";
        QTest::newRow("write refused") << true << true << "O'Neil\r\nx";
    }
    void memo_con_boton() {
        QFETCH(bool, edita);
        QFETCH(bool, rechazado);
        QFETCH(QString, guardado);
        tVistaLibros w;
        // A query of every column is one the engine can write back through.
        w.Qry.Close();
        w.Qry.SQL = QStringList{QStringLiteral("SELECT * FROM BdLibros")};
        w.Qry.Open();
        w.Vista->Editing = edita;
        w.Columna("mNotas")->SetWidth(120);
        w.Mostrar();
        const int c = w.Columna("mNotas")->Index();
        const int fila = 5;  // abejas: "O'Neil", a line break and "x"
        // The cell shows the first line only, beside its button.
        QCOMPARE(w.Vista->Modelo()->index(fila, c).data().toString(), QStringLiteral("O'Neil"));
        QCOMPARE(w.Vista->Texto_Celda(fila, c), QStringLiteral("O'Neil"));
        const QRect b = w.Vista->Rect_Boton_Memo(fila, c);
        QVERIFY(!b.isNull());
        QVERIFY(w.Vista->Rect_Boton_Memo(fila, w.Columna("sTitulo")->Index()).isNull());
        bool solo_lectura = false;
        QString visto;
        tGuionModal guion("tDialogoMemoGrid", {[&](QWidget* D) {
                              auto* d = static_cast<tDialogoMemoGrid*>(D);
                              solo_lectura = d->Editor()->isReadOnly();
                              visto = d->Editor()->toPlainText();
                              auto* botones = d->findChild<QDialogButtonBox*>();
                              if (solo_lectura) {
                                  QCOMPARE(botones->button(QDialogButtonBox::Close)->text(), QStringLiteral("Close"));
                                  QTest::mouseClick(botones->button(QDialogButtonBox::Close), Qt::LeftButton);
                                  return;
                              }
                              d->Editor()->selectAll();
                              QTest::keyClicks(d->Editor(), QStringLiteral("Nuevo texto"));
                              if (rechazado) w.Qry.ReadOnly = true;
                              QTest::mouseClick(botones->button(QDialogButtonBox::Ok), Qt::LeftButton);
                          }});
        QTest::mouseClick(w.Vista->Tabla()->viewport(), Qt::LeftButton, {}, b.center());
        QTRY_VERIFY(guion.Pasos_Pendientes() == 0 && !QApplication::activeModalWidget());
        QVERIFY(!guion.Colgado);
        // A refused write is told, and the record is left in browse state as it was.
        QCOMPARE(guion.Avisos.size(), rechazado ? 1 : 0);
        if (rechazado) {
            QVERIFY2(guion.Avisos[0].startsWith(QStringLiteral("Notes|")), qPrintable(guion.Avisos[0]));
            QCOMPARE(w.Qry.State(), dsBrowse);
        }
        QCOMPARE(solo_lectura, !edita);
        QCOMPARE(visto, QStringLiteral("O'Neil\nx"));
        // What the file holds now, read again from it.
        tQuery q(w.Libros.Bd(), QStringLiteral("QryComprobar"));
        q.SQL << QStringLiteral("SELECT mNotas FROM BdLibros WHERE Id = 6");
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("mNotas")).AsString(), guardado);
        QCOMPARE(w.Vista->Modelo()->index(fila, c).data().toString(), guardado.section(QLatin1Char('\r'), 0, 0));
    }

    void elipsis_data() {
        QTest::addColumn<bool>("elipsis");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<bool>("recortado");
        QTest::newRow("off") << false << 50 << false;
        QTest::newRow("on, narrow") << true << 50 << true;
        QTest::newRow("on, wide enough") << true << 300 << false;
    }
    void elipsis() {
        QFETCH(bool, elipsis);
        QFETCH(int, ancho);
        QFETCH(bool, recortado);
        tVistaLibros w;
        w.Vista->SetCellEndEllipsis(elipsis);
        w.Columna("sTitulo")->SetWidth(ancho);
        w.Mostrar();
        const int c = w.Columna("sTitulo")->Index();
        const QString t = w.Vista->Texto_Celda(3, c);  // San Manuel Bueno
        QCOMPARE(t.endsWith(QChar(0x2026)), recortado);
        if (!recortado) {
            QCOMPARE(t, QStringLiteral("San Manuel Bueno"));
            return;
        }
        QVERIFY(QStringLiteral("San Manuel Bueno").startsWith(t.chopped(1)));
        QVERIFY(w.Vista->fontMetrics().horizontalAdvance(t) <= ancho);
    }

    // The common cells the grid paints itself look as the style painted them: selection, the
    // current cell under cell selection, content styles (colours and fonts), right-aligned numbers,
    // elided titles, overflowing ones without the ellipsis, under each style the grid knows.
    void celdas_como_el_estilo_data() {
        QTest::addColumn<QString>("estilo");
        QTest::addColumn<int>("ancho");         // of the title column
        QTest::addColumn<bool>("elipsis");
        QTest::addColumn<bool>("celdas");       // cell selection
        QTest::addColumn<bool>("invertir");     // the current cell shown selected too
        QTest::addColumn<bool>("estilado");     // content styles: every cell and the author's
        QTest::addColumn<bool>("dcha_izqda");   // laid out right to left
        QTest::addColumn<bool>("alto_auto");    // texts wrapped, rows as tall as their texts
        QTest::addColumn<bool>("iconos");       // an icon beside each ownership's text
        for (const char* e : {"Fusion", "Windows"}) {
            const QString n = QString::fromLatin1(e);
            QTest::addRow("%s, selected row", e) << n << 150 << true << false << true << false << false << false << false;
            QTest::addRow("%s, current cell", e) << n << 150 << true << true << false << false << false << false << false;
            QTest::addRow("%s, current cell inverted", e) << n << 150 << true << true << true << false << false << false << false;
            QTest::addRow("%s, styled cells", e) << n << 150 << true << false << true << true << false << false << false;
            QTest::addRow("%s, elided titles", e) << n << 55 << true << false << true << true << false << false << false;
            QTest::addRow("%s, no ellipsis", e) << n << 55 << false << true << false << false << false << false << false;
            QTest::addRow("%s, right to left", e) << n << 55 << true << true << false << true << true << false << false;
            QTest::addRow("%s, wrapped titles, auto height", e) << n << 55 << false << false << true << true << false << true << false;
            QTest::addRow("%s, wrapped titles, right to left", e) << n << 55 << false << true << false << true << true << true << false;
            QTest::addRow("%s, icons, selected row", e) << n << 150 << true << false << true << true << false << false << true;
            QTest::addRow("%s, icons, current cell, right to left", e) << n << 150 << true << true << false << false << true << false << true;
            QTest::addRow("%s, icons, wrapped texts", e) << n << 150 << false << false << true << false << false << true << true;
        }
    }
    void celdas_como_el_estilo() {
        QFETCH(QString, estilo);
        QFETCH(int, ancho);
        QFETCH(bool, elipsis);
        QFETCH(bool, celdas);
        QFETCH(bool, invertir);
        QFETCH(bool, estilado);
        QFETCH(bool, dcha_izqda);
        QFETCH(bool, alto_auto);
        QFETCH(bool, iconos);
        tVistaLibros w;
        if (dcha_izqda) w.Form.setLayoutDirection(Qt::RightToLeft);
        if (iconos) {
            QPixmap p(12, 12);
            p.fill(Qt::darkGreen);
            tPropiedadesEditor* e = w.Columna("pPropiedad")->Properties();
            e->Images = {QIcon(p)};
            for (auto& i : e->Items) i.ImageIndex = 0;
        }
        std::unique_ptr<QStyle> st(QStyleFactory::create(estilo));
        QVERIFY(st);
        QTableView* t = w.Vista->Tabla();
        t->setStyle(st.get());
        w.Vista->SetCellEndEllipsis(elipsis);
        w.Vista->SetCellSelect(celdas);
        w.Vista->InvertSelect = invertir;
        w.Columna("sTitulo")->SetWidth(ancho);
        w.Vista->SetCellAutoHeight(alto_auto);
        tEstiloGrid autor;
        if (estilado) {
            tEstiloGrid& c = w.Vista->Styles().Content;
            c.Color = QColor(255, 250, 220);
            c.TextColor = QColor(0, 0, 128);
            QFont f = t->font();
            f.setBold(true);
            f.setPointSize(f.pointSize() + 2);
            autor.Font = f;
            autor.TextColor = QColor(160, 0, 0);
            autor.Color = QColor(220, 255, 220);
            const int col_autor = w.Columna("sAutor")->Index();
            // The rule outlives this block: it keeps the column by value.
            w.Vista->OnGetContentStyle = [&autor, col_autor](tVistaGrid&, qint64, tColumnaGrid& C) {
                return C.Index() == col_autor ? &autor : nullptr;
            };
        }
        w.Mostrar();
        w.Form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.Form));
        t->setFocus();
        t->setCurrentIndex(w.Vista->Modelo()->index(2, w.Columna("Anio")->Index()));
        QVERIFY(t->hasFocus());
        auto* d = static_cast<tDelegadoGrid*>(t->itemDelegate());
        const qint64 directas = d->Celdas_Directas();
        const auto [ahora, antes] = Pintadas(w);
        QVERIFY2(ahora == antes, qPrintable(Diferencia(ahora, antes)));
        QVERIFY(d->Celdas_Directas() > directas);
        // A repaint of the same cells finds every text kept, and paints the same.
        const int guardados = d->Textos_Guardados();
        QCOMPARE(t->viewport()->grab().toImage(), ahora);
        QCOMPARE(d->Textos_Guardados(), guardados);
    }

    // The grid lines the grid draws itself are the table's own, pixel for pixel: over the whole
    // list and over parts of it (one cell; cells of two rows and columns apart, a region of
    // several rectangles), left to right and right to left, scrolled sideways, with a column
    // hidden between others and the last rows cut by the list's end.
    void lineas_como_la_tabla_data() {
        QTest::addColumn<QString>("estilo");
        QTest::addColumn<bool>("dcha_izqda");
        QTest::addColumn<int>("desplazada");  // pixels scrolled sideways
        QTest::addColumn<bool>("oculta");     // the author's column hidden
        for (const char* e : {"Fusion", "Windows"}) {
            const QString n = QString::fromLatin1(e);
            QTest::addRow("%s", e) << n << false << 0 << false;
            QTest::addRow("%s, right to left", e) << n << true << 0 << false;
            QTest::addRow("%s, scrolled sideways", e) << n << false << 37 << false;
            QTest::addRow("%s, right to left, scrolled, a column hidden", e) << n << true << 37 << true;
            QTest::addRow("%s, a column hidden", e) << n << false << 0 << true;
        }
    }
    void lineas_como_la_tabla() {
        QFETCH(QString, estilo);
        QFETCH(bool, dcha_izqda);
        QFETCH(int, desplazada);
        QFETCH(bool, oculta);
        tVistaLibros w;
        if (dcha_izqda) w.Form.setLayoutDirection(Qt::RightToLeft);
        std::unique_ptr<QStyle> st(QStyleFactory::create(estilo));
        QVERIFY(st);
        QTableView* t = w.Vista->Tabla();
        t->setStyle(st.get());
        if (oculta) w.Columna("sAutor")->SetVisible(false);
        w.Form.resize(600, 500);
        w.Grid->setGeometry(0, 0, 600, 500);
        w.Mostrar();
        t->horizontalScrollBar()->setValue(desplazada);
        QCoreApplication::processEvents();
        QCOMPARE(t->gridStyle(), Qt::NoPen);
        QWidget* filas = t->viewport();
        const auto celda = [&](int Fila, const char* Campo) { return t->visualRect(w.Vista->Modelo()->index(Fila, w.Columna(Campo)->Index())); };
        const QList<QRegion> regiones = {QRegion(filas->rect()), QRegion(celda(1, "Anio")),
                                         QRegion(celda(1, "sTitulo")) + QRegion(celda(5, "Precio").adjusted(0, 0, 1, 1)),
                                         QRegion(QRect(0, celda(7, "Anio").top() - 3, filas->width(), filas->height()))};
        for (const QRegion& r : regiones) {
            const auto pintar = [&] {
                QImage i(filas->size(), QImage::Format_ARGB32_Premultiplied);
                i.fill(Qt::magenta);
                filas->render(&i, QPoint(), r, QWidget::DrawChildren);
                return i;
            };
            const QImage propias = pintar();
            t->setGridStyle(Qt::SolidLine);
            const QImage de_la_tabla = pintar();
            t->setGridStyle(Qt::NoPen);
            QVERIFY2(propias == de_la_tabla, qPrintable(Diferencia(propias, de_la_tabla)));
        }
    }

    // Rows lower than the lines word wrap breaks a title into (a most of one or two lines): the
    // grid paints the lines the cell holds, the last one ending in an ellipsis, as the style.
    // Columns narrower than some words: the lines those words are too wide for end where the
    // word does, whether the row holds every line (no most) or not.
    void lineas_recortadas_como_el_estilo_data() {
        QTest::addColumn<QString>("estilo");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("lineas");  // 0: rows as tall as all their lines
        for (const char* e : {"Fusion", "Windows"}) {
            const QString n = QString::fromLatin1(e);
            QTest::addRow("%s, one line, narrow", e) << n << 55 << 1;
            QTest::addRow("%s, one line, wider", e) << n << 90 << 1;
            QTest::addRow("%s, two lines", e) << n << 70 << 2;
            QTest::addRow("%s, words wider than the cell, one line", e) << n << 38 << 1;
            QTest::addRow("%s, words wider than the cell, two lines", e) << n << 38 << 2;
            QTest::addRow("%s, words wider than the cell, every line", e) << n << 38 << 0;
        }
    }
    void lineas_recortadas_como_el_estilo() {
        QFETCH(QString, estilo);
        QFETCH(int, ancho);
        QFETCH(int, lineas);
        tVistaLibros w;
        std::unique_ptr<QStyle> st(QStyleFactory::create(estilo));
        QVERIFY(st);
        QTableView* t = w.Vista->Tabla();
        t->setStyle(st.get());
        w.Columna("sTitulo")->SetWidth(ancho);
        w.Vista->SetCellAutoHeight(true);
        w.Vista->SetCellTextMaxLineCount(lineas);
        for (int i = 0; i < w.Vista->ColumnCount(); ++i) w.Vista->Columns(i)->SetVisible(w.Vista->Columns(i)->FieldName() == QStringLiteral("sTitulo"));
        w.Mostrar();
        // Some titles take more lines than their rows hold, or have a line wider than the cell.
        const int c = w.Columna("sTitulo")->Index();
        const int margen = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
        int cortados = 0;
        for (int f = 0; f < w.Vista->Modelo()->rowCount(); ++f) {
            const QRect celda = t->visualRect(w.Vista->Modelo()->index(f, c));
            const tLineasAjustadas l =
                Ajustar_Lineas(w.Vista->Modelo()->index(f, c).data().toString(), t->font(), celda.width() - 2 * margen);
            if (qCeil(l.Alto) > celda.height() || (ancho < 40 && !l.Caben && l.Lineas > 1)) ++cortados;
        }
        QVERIFY(cortados > 0);
        auto* d = static_cast<tDelegadoGrid*>(t->itemDelegate());
        const qint64 directas = d->Celdas_Directas();
        const auto [ahora, antes] = Pintadas(w);
        QVERIFY2(ahora == antes, qPrintable(Diferencia(ahora, antes)));
        // Every title is painted by the grid, the ones cut short among them.
        QCOMPARE(d->Celdas_Directas() - directas, qint64(w.Vista->Modelo()->rowCount()));
        QCOMPARE(t->viewport()->grab().toImage(), ahora);
    }

    // The text a cell paints is the style's elision of its text at the cell's width (also at the
    // widths where the text just fits, or just does not), and a text changed at the same width
    // paints the new text, never the one kept for the old.
    void texto_elidido_data() {
        QTest::addColumn<int>("holgura");  // pixels of the cell's text width beyond the whole title
        QTest::addColumn<QString>("nuevo");
        QTest::newRow("just fits") << 0 << QStringLiteral("San Manuel Bueno, mártir");
        QTest::newRow("one pixel short") << -1 << QStringLiteral("San Manuel Bueno, mártir");
        QTest::newRow("half as wide") << -60 << QStringLiteral("San Manuel Bueno y otros");
        QTest::newRow("roomy") << 40 << QStringLiteral("San Manuel");
        QTest::newRow("same length, other letters") << -20 << QStringLiteral("Xan Manuel Bueno");
    }
    void texto_elidido() {
        QFETCH(int, holgura);
        QFETCH(QString, nuevo);
        tVistaLibros w;
        QTableView* t = w.Vista->Tabla();
        const int c = w.Columna("sTitulo")->Index();
        const int fila = 3;  // San Manuel Bueno
        const QStyle* st = t->style();
        const int margen = st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
        const QFontMetrics fm(t->font());
        const QString titulo = QStringLiteral("San Manuel Bueno");
        const int ancho = fm.horizontalAdvance(titulo) + holgura;
        w.Vista->SetCellEndEllipsis(true);
        w.Mostrar();
        // The cell is its column less the grid line; its text sits inside by the margins.
        const QModelIndex celda = w.Vista->Modelo()->index(fila, c);
        const int linea = t->columnWidth(c) - t->visualRect(celda).width();
        w.Columna("sTitulo")->SetWidth(ancho + 2 * margen + linea);
        QCOMPARE(t->visualRect(celda).width(), ancho + 2 * margen);
        auto* d = static_cast<tDelegadoGrid*>(t->itemDelegate());
        t->viewport()->grab();
        QCOMPARE(w.Vista->Texto_Celda(fila, c), fm.elidedText(titulo, Qt::ElideRight, ancho));
        {
            const auto [ahora, antes] = Pintadas(w);
            QVERIFY2(ahora == antes, qPrintable(Diferencia(ahora, antes)));
        }
        // The title changed in the file and the list read again: same cell, same width.
        w.Libros.Bd().Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET sTitulo = ? WHERE sTitulo = ?"), {nuevo, titulo});
        w.Qry.Close();
        w.Qry.Open();
        QCOMPARE(t->visualRect(celda).width(), ancho + 2 * margen);
        QCOMPARE(celda.data().toString(), nuevo);
        const qint64 directas = d->Celdas_Directas();
        const auto [ahora, antes] = Pintadas(w);
        QVERIFY(d->Celdas_Directas() > directas);
        QVERIFY2(ahora == antes, qPrintable(Diferencia(ahora, antes)));
        QCOMPARE(w.Vista->Texto_Celda(fila, c), fm.elidedText(nuevo, Qt::ElideRight, ancho));
    }

    // Cells with more than one line of text keep the style's painting: memo buttons, texts that
    // word wrap breaks; a plain text column is painted by the grid, and so are a check box
    // column's cells, an image lookup's icons beside their texts and a text that word wrap leaves
    // on one line.
    void celdas_especiales_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("caso");  // 0 as it is, 1 an icon per value, 2 words wrapped (auto height), 3 pictures
        QTest::addColumn<int>("directas");  // of the eight books; -1 those whose wrapped lines fit
        QTest::newRow("text") << "sAutor" << 0 << 8;
        QTest::newRow("image lookup without icons") << "pPropiedad" << 0 << 8;
        QTest::newRow("check box") << "fPrestado" << 0 << 8;
        QTest::newRow("image lookup with icons") << "pPropiedad" << 1 << 8;
        QTest::newRow("memo button") << "mNotas" << 0 << 0;
        QTest::newRow("word wrap, one line each") << "sAutor" << 2 << 8;
        QTest::newRow("word wrap, some titles broken") << "sTitulo" << 2 << -1;
        QTest::newRow("pictures, two books with one") << "bPortada" << 3 << 6;
    }
    void celdas_especiales() {
        QFETCH(QString, campo);
        QFETCH(int, caso);
        QFETCH(int, directas);
        tVistaLibros w;
        w.Vista->SetCellEndEllipsis(true);
        if (caso == 1) {
            QPixmap p(12, 12);
            p.fill(Qt::darkGreen);
            tPropiedadesEditor* e = w.Columna("pPropiedad")->Properties();
            e->Images = {QIcon(p)};
            for (auto& i : e->Items) i.ImageIndex = 0;
        }
        if (caso == 3) {
            w.Qry.Close();
            w.Qry.SQL = QStringList{QStringLiteral("SELECT Id, sTitulo, bPortada FROM BdLibros")};
            w.Qry.Open();
            w.Vista->ClearItems();
            w.Vista->CreateAllItems();
            w.Columna("bPortada")->Crear_Propiedades(tTipoEditor::Imagen);
        }
        if (caso == 2) {
            w.Columna("sTitulo")->SetWidth(60);
            w.Vista->SetCellAutoHeight(true);
        }
        for (int i = 0; i < w.Vista->ColumnCount(); ++i)
            w.Vista->Columns(i)->SetVisible(w.Vista->Columns(i)->FieldName() == campo);
        w.Mostrar();
        QTableView* t = w.Vista->Tabla();
        auto* d = static_cast<tDelegadoGrid*>(t->itemDelegate());
        if (directas < 0) {
            // Word wrap as the style lays a text out in the cell, less its margins: a text whose
            // lines each fit the width, and all of them the cell's height, is painted here.
            const int c = w.Columna("sTitulo")->Index();
            const int margen = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
            directas = 0;
            int partidas = 0;
            for (int f = 0; f < w.Vista->Modelo()->rowCount(); ++f) {
                const QRect celda = t->visualRect(w.Vista->Modelo()->index(f, c));
                const tLineasAjustadas l =
                    Ajustar_Lineas(w.Vista->Modelo()->index(f, c).data().toString(), t->font(), celda.width() - 2 * margen);
                if (l.Caben && qCeil(l.Alto) <= celda.height()) {
                    ++directas;
                    if (l.Lineas > 1) ++partidas;
                }
            }
            QVERIFY(partidas > 0);
        }
        const qint64 previas = d->Celdas_Directas();
        t->viewport()->grab();
        QCOMPARE(d->Celdas_Directas() - previas, qint64(directas));
        const auto [ahora, antes] = Pintadas(w);
        QVERIFY2(ahora == antes, qPrintable(Diferencia(ahora, antes)));
    }

    // The grid's font changed after its cells were painted (the user's font for lists): the
    // cells are painted in the new font as the style paints them, not from the texts and glyphs
    // kept for the old one; the kept ones serve again when the old font comes back.
    void fuente_cambiada() {
        tVistaLibros w;
        w.Vista->SetCellEndEllipsis(true);
        w.Columna("sTitulo")->SetWidth(90);
        w.Mostrar();
        QTableView* t = w.Vista->Tabla();
        const QFont antigua = w.Vista->font();
        const QImage antes = t->viewport()->grab().toImage();
        QFont f = antigua;
        f.setPointSize(f.pointSize() + 3);
        f.setItalic(true);
        w.Vista->setFont(f);
        QCoreApplication::processEvents();
        const auto [ahora, estilo] = Pintadas(w);
        QVERIFY(ahora != antes);
        QVERIFY2(ahora == estilo, qPrintable(Diferencia(ahora, estilo)));
        w.Vista->setFont(antigua);
        QCoreApplication::processEvents();
        QCOMPARE(t->viewport()->grab().toImage(), antes);
    }

    void alto_automatico() {
        tVistaLibros w;
        w.Columna("sTitulo")->SetWidth(60);
        w.Columna("pPropiedad")->SetWidth(250);
        w.Mostrar();
        QTableView* t = w.Vista->Tabla();
        const int una = w.Vista->Alto_Linea();
        QCOMPARE(t->rowHeight(3), una);
        w.Vista->SetCellAutoHeight(true);
        // "San Manuel Bueno" needs three lines at 60 pixels; "Zoo" one.
        QVERIFY2(t->rowHeight(3) >= una + w.Vista->fontMetrics().lineSpacing() - 2, qPrintable(QString::number(t->rowHeight(3))));
        QCOMPARE(t->rowHeight(6), una);
        // The line limit caps the row; wider columns shrink it back.
        w.Vista->SetCellTextMaxLineCount(2);
        QVERIFY(t->rowHeight(3) <= 2 * w.Vista->fontMetrics().lineSpacing() + 6);
        QVERIFY(t->rowHeight(3) > una);
        w.Columna("sTitulo")->SetWidth(300);
        QCOMPARE(t->rowHeight(3), una);
        w.Vista->SetCellAutoHeight(false);
        QCOMPARE(t->rowHeight(3), una);
    }

    // The list read again with other rows (another album's songs, another filter): the columns
    // keep their widths and hidden state, and every row is as tall as its own texts need at those
    // widths, whether the new rows are fewer, more or as many as before (the header keeps the
    // heights of as many rows as it had).
    void alto_automatico_filas_nuevas_data() {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::addColumn<bool>("alta");  // a row after the change needs more than one line
        QTest::newRow("fewer rows, the long title gone")
            << QString() << QStringLiteral("WHERE sTitulo IN ('Niebla', 'Zoo')") << false;
        QTest::newRow("more rows, the long title come")
            << QStringLiteral("WHERE sTitulo IN ('Niebla', 'Zoo')")
            << QStringLiteral("WHERE sTitulo IN ('Niebla', 'Zoo', 'San Manuel Bueno')") << true;
        QTest::newRow("as many rows, one now wraps")
            << QStringLiteral("WHERE sTitulo IN ('Niebla', 'Zoo')") << QStringLiteral("WHERE sTitulo IN ('San Manuel Bueno', 'Zoo')")
            << true;
        QTest::newRow("as many rows, none wraps now")
            << QStringLiteral("WHERE sTitulo IN ('San Manuel Bueno', 'Zoo')") << QStringLiteral("WHERE sTitulo IN ('Niebla', 'Zoo')")
            << false;
    }
    void alto_automatico_filas_nuevas() {
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        QFETCH(bool, alta);
        tVistaLibros w;
        const QString sql = w.Qry.SQL.join(QLatin1Char(' ')) + QLatin1Char(' ');
        w.Columna("sTitulo")->SetWidth(60);
        w.Columna("sAutor")->SetVisible(false);
        w.Columna("FechaCompra")->SetWidth(140);
        w.Columna("pPropiedad")->SetWidth(250);
        w.Vista->SetCellAutoHeight(true);
        w.Qry.Close();
        w.Qry.SQL = QStringList{sql + antes};
        w.Qry.Open();
        w.Mostrar();
        QTableView* t = w.Vista->Tabla();
        const auto columnas = [&] {
            QStringList r;
            for (int i = 0; i < w.Vista->ColumnCount(); ++i)
                r << QStringLiteral("%1:%2").arg(t->isColumnHidden(i) ? 0 : 1).arg(t->columnWidth(i));
            return r.join(QLatin1Char(','));
        };
        const QString vistas = columnas();
        w.Qry.Close();
        w.Qry.SQL = QStringList{sql + despues};
        w.Qry.Open();
        QApplication::processEvents();
        QCOMPARE(columnas(), vistas);
        QCOMPARE(t->columnWidth(w.Columna("sTitulo")->Index()), 60);
        QVERIFY(t->isColumnHidden(w.Columna("sAutor")->Index()));
        // Each row as tall as its tallest text laid out at its column's width.
        const int una = w.Vista->Alto_Linea();
        const int tope = w.Vista->CellTextMaxLineCount() * w.Vista->fontMetrics().lineSpacing() + 6;
        const QAbstractItemModel* m = t->model();
        QVERIFY(m->rowCount() > 0);
        bool alguna_alta = false;
        for (int f = 0; f < m->rowCount(); ++f) {
            int esperado = una;
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString texto = m->index(f, c).data().toString();
                if (t->isColumnHidden(c) || texto.isEmpty()) continue;
                QFont fuente = w.Vista->font();
                if (const QVariant v = m->index(f, c).data(Qt::FontRole); v.isValid()) fuente = v.value<QFont>();
                const int alto = QFontMetrics(fuente)
                                     .boundingRect(QRect(0, 0, std::max(8, t->columnWidth(c) - 8), 100000), Qt::TextWordWrap, texto)
                                     .height();
                esperado = std::max(esperado, std::min(alto + 6, tope));
            }
            QCOMPARE(t->rowHeight(f), esperado);
            alguna_alta = alguna_alta || esperado > una;
        }
        QCOMPARE(alguna_alta, alta);
    }

    void cabecera_alto_automatico() {
        tVistaLibros w;
        w.Columna("sAutor")->SetCaption(QStringLiteral("Author of the book, as the cover names him"));
        w.Columna("sAutor")->SetWidth(90);
        w.Mostrar();
        const int antes = w.Cabecera()->height();
        w.Vista->SetHeaderAutoHeight(true);
        QTRY_VERIFY(w.Cabecera()->height() > antes + w.Vista->fontMetrics().lineSpacing());
        // The rows move down under the taller header.
        QVERIFY(w.Vista->Tabla()->viewport()->geometry().top() >= w.Cabecera()->geometry().bottom());
        // The header keeps its measure only while its captions stay: a longer one is measured.
        const int alto = w.Cabecera()->height();
        // A column hidden takes its caption's lines with it; shown again, it brings them back.
        w.Columna("sAutor")->SetVisible(false);
        QTRY_VERIFY(w.Cabecera()->height() < alto);
        w.Columna("sAutor")->SetVisible(true);
        QTRY_COMPARE(w.Cabecera()->height(), alto);
        w.Columna("sAutor")->SetCaption(QStringLiteral("Author of the book, as the cover names him, with every title and pen name"));
        QTRY_VERIFY(w.Cabecera()->height() > alto);
        w.Vista->SetHeaderAutoHeight(false);
        QTRY_COMPARE(w.Cabecera()->height(), antes);
    }
};

QTEST_MAIN(tst_GridOpcionesVista)
#include "tst_GridOpcionesVista.moc"
