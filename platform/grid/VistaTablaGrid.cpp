// The table and banded table views.
#include "platform/grid/VistaTablaGrid.h"

#include "platform/db/Dataset.h"
#include "platform/grid/BarraVertical.h"
#include "platform/grid/CabeceraGrid.h"
#include "platform/grid/DelegadoGrid.h"
#include "platform/grid/ImagenSeccion.h"
#include "platform/grid/ModeloGrid.h"
#include "platform/grid/NavegadorGrid.h"
#include "platform/grid/TextoEditor.h"
#include "platform/grid/TextosGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyleOption>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QJsonObject>
#include <QVBoxLayout>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

// What a font's Latin-1 characters advance, for telling a cell text that fits on one line at its
// column's width without laying the text out (most of a list's texts do): the height of one line
// of that font wrapped as the cells wrap, and each character's advance rounded up, -1 for one
// the font lacks (another font would draw it, with a line height of its own).
struct tAnchosFuente {
    QFont Fuente;
    int Una_Linea = 0;
    std::array<int, 256> Avance{};
};

const tAnchosFuente& Anchos_Fuente(const QFont& F) {
    // A view shows a font or two (the plain one, a bold one): a few are kept for every view.
    static std::vector<std::unique_ptr<tAnchosFuente>> fuentes;
    for (const auto& a : fuentes)
        if (a->Fuente == F) return *a;
    if (fuentes.size() >= 8) fuentes.erase(fuentes.begin());
    auto a = std::make_unique<tAnchosFuente>();
    a->Fuente = F;
    const QFontMetrics fm(F);
    const QFontMetricsF fmf(F);
    a->Una_Linea = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextWordWrap, QStringLiteral("Mg")).height();
    for (int c = 0; c < 256; ++c) {
        // Control characters, the soft hyphen (a place to break) and those the font lacks are
        // left to the full layout.
        const bool imprimible = (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c != 0xAD);
        a->Avance[size_t(c)] = imprimible && fm.inFont(QChar(c)) ? int(std::ceil(fmf.horizontalAdvance(QChar(c)))) : -1;
    }
    fuentes.push_back(std::move(a));
    return *fuentes.back();
}

// The height of Texto wrapped at Ancho when it surely fits on one line in that font; 0 when only
// laying it out can tell. The advances are summed with room to spare for kerning and rounding, so
// a text near the width is laid out.
int Alto_Una_Linea(const tAnchosFuente& A, const QString& Texto, int Ancho) {
    int suma = 0;
    for (const QChar c : Texto) {
        const ushort u = c.unicode();
        if (u > 0xFF || A.Avance[u] < 0) return 0;
        suma += A.Avance[u];
        if (suma > Ancho) return 0;
    }
    return suma + suma / 16 + 2 <= Ancho ? A.Una_Linea : 0;
}

// The view's header shows its columns as the view's columns say (their number, hidden state and,
// without auto width, widths): as applying the columns again would leave them.
bool Columnas_Aplicadas(const tVistaTablaGrid& V) {
    const QTableView* t = V.Tabla();
    const int n = V.ColumnCount();
    if (t->horizontalHeader()->count() != n || !t->model() || t->model()->columnCount() != n) return false;
    for (int i = 0; i < n; ++i) {
        const tColumnaGrid* c = V.Columns(i);
        const bool oculta = !c->Visible() || (V.ColumnHidingOnGrouping() && c->GroupIndex() >= 0);
        if (t->isColumnHidden(i) != oculta) return false;
        if (!V.ColumnAutoWidth() && !oculta && t->columnWidth(i) != c->Width()) return false;
    }
    return true;
}

// Where a table view's columns sit, seen from another widget of the view.
int X_Columna(const QTableView* T, const QWidget* En, int Logica) {
    return T->viewport()->mapTo(T->window(), QPoint(T->columnViewportPosition(Logica), 0)).x() -
           En->mapTo(T->window(), QPoint(0, 0)).x();
}

// The rows' indicator, a header the table lays out at its width: a fixed one, where it stands for
// the header's hint as it is (between the least and the most the header may take). The item view
// measures the contents of its first and last hundred sections for that hint whenever the kept
// one was let go (each reset of the list), only to have the fixed width win.
class tIndicadorFilas : public QHeaderView {
   public:
    explicit tIndicadorFilas(QWidget* Padre) : QHeaderView(Qt::Vertical, Padre) {
        // As the table view sets up its own.
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    QSize sizeHint() const override {
        if (minimumWidth() == maximumWidth()) return {maximumWidth(), defaultSectionSize()};
        return QHeaderView::sizeHint();
    }
    // The rows read again are drawn in the same pass of the events. With fewer rows the table
    // holds the indicator's paints back until it has laid its rows out, which it leaves to a
    // timer of its own: until a later pass the last rows' cells, the current row's mark among
    // them, stayed on the screen. Laid out now, the timer has nothing left to do.
    void reset() override {
        // A long list read again as a short one (a million books narrowed by a filter to a
        // page): the header lets the sections past the new count go one by one, a millisecond
        // at a million rows, where a header whose model has no rows lets them all go at once.
        // Every section past the new count goes either way, and those left are made again at
        // the rows' one height, which is what a reset of the rows gives them (rows measured by
        // their texts are measured again once the model is reset).
        if (QAbstractItemModel* m = model()) {
            const int filas = m->rowCount();
            if (filas > 0 && count() - filas > kSeccionesSueltas) {
                // Under a row of its own the flat model has no rows: the header counts none.
                const QModelIndex fila = m->index(0, 0);
                if (fila.isValid() && m->rowCount(fila) == 0) {
                    setRootIndex(fila);
                    initializeSections();
                }
            }
        }
        QHeaderView::reset();
        if (!updatesEnabled())
            if (auto* t = qobject_cast<QAbstractItemView*>(parentWidget())) t->doItemsLayout();
    }

   protected:
    // Each kind of cell (plain, the current row's mark, selected, first or last, at one height)
    // drawn by the style once, then from that picture: the style named, looked up and placed its
    // parts again for every cell of every step through the rows. Cells with brushes of the
    // model's own, and pictures with pixels the cell leaves see-through, are drawn as the header
    // draws them.
    void paintSection(QPainter* P, const QRect& R, int Logica) const override {
        if (!R.isValid()) return;
        tCelda c;
        initStyleOption(&c.Opcion);
        if (c.Opcion.palette.cacheKey() != palette().cacheKey()) return QHeaderView::paintSection(P, R, Logica);
        initStyleOptionForIndex(&c.Opcion, Logica);
        if (c.Opcion.palette.cacheKey() != palette().cacheKey()) return QHeaderView::paintSection(P, R, Logica);
        c.Opcion.rect = QRect(QPoint(0, 0), R.size());
        c.Fuente = P->font();
        c.Escala = P->device()->devicePixelRatioF();
        c.Estilo = style();
        c.Icono = c.Opcion.icon.cacheKey();
        auto e = std::find_if(m_celdas.begin(), m_celdas.end(), [&](const tCelda& C) { return C.Igual(c); });
        if (e == m_celdas.end()) {
            tImagenSeccion i = Imagen_Seccion(*P, R.size(), c.Escala, [&](QPainter& p) {
                style()->drawControl(QStyle::CE_Header, &c.Opcion, &p, this);
            });
            c.Dibujo = std::move(i.Dibujo);
            c.Opaca = i.Opaco;
            if (m_celdas.size() >= 32) m_celdas.erase(m_celdas.begin());
            m_celdas.push_back(std::move(c));
            e = m_celdas.end() - 1;
        }
        if (!e->Opaca) return QHeaderView::paintSection(P, R, Logica);
        P->drawImage(R.topLeft(), e->Dibujo);
    }

   private:
    // Sections past a reset's new count let go one by one, at most.
    static constexpr int kSeccionesSueltas = 10000;
    struct tCelda {
        QStyleOptionHeaderV2 Opcion;
        QFont Fuente;
        qreal Escala = 1;
        const QStyle* Estilo = nullptr;
        qint64 Icono = 0;
        QImage Dibujo;
        bool Opaca = true;
        bool Igual(const tCelda& O) const {
            const QStyleOptionHeaderV2 &a = Opcion, &b = O.Opcion;
            return a.rect == b.rect && a.state == b.state && a.position == b.position &&
                   a.selectedPosition == b.selectedPosition && a.sortIndicator == b.sortIndicator &&
                   a.textAlignment == b.textAlignment && a.iconAlignment == b.iconAlignment &&
                   a.orientation == b.orientation && a.textElideMode == b.textElideMode &&
                   a.isSectionDragTarget == b.isSectionDragTarget && a.direction == b.direction && a.text == b.text &&
                   Icono == O.Icono && Escala == O.Escala && Estilo == O.Estilo &&
                   a.palette.cacheKey() == b.palette.cacheKey() && Fuente == O.Fuente;
        }
    };
    mutable std::vector<tCelda> m_celdas;
};

class tTablaInterna : public QTableView {
   public:
    explicit tTablaInterna(tVistaTablaGrid* V) : QTableView(V), m_vista(V) { setObjectName(QStringLiteral("Site")); }
    QString Busqueda;
    // The header's height changed (header auto height): the viewport moves under it.
    void Recolocar() { updateGeometries(); }
    // The grid lines are drawn here as filled rectangles on the pixels the table's own pen lines
    // cover (the raster engine draws those a pixel at a time, a fifth of a list's repaint), unless
    // a rule of the table's own applies to them: rows spanning the columns (group rows),
    // alternating row colours, a style that draws lines along a hidden header.
    void Ajustar_Lineas(bool Filas_Unidas) {
        m_filas_unidas = Filas_Unidas;
        QStyleOptionViewItem o;
        initViewItemOption(&o);
        const bool bordes = style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &o, this) &&
                            (horizontalHeader()->isHidden() || verticalHeader()->isHidden());
        const Qt::PenStyle e = m_filas_unidas || alternatingRowColors() || bordes ? Qt::SolidLine : Qt::NoPen;
        if (gridStyle() != e) setGridStyle(e);
    }
    void Ajustar_Lineas() { Ajustar_Lineas(m_filas_unidas); }

   protected:
    // Incremental search on the view's search column instead of the item view's own.
    void keyboardSearch(const QString& Texto) override {
        if (!m_vista->IncSearchItem) return;
        const QString nuevo = Busqueda + Texto;
        const int f = m_vista->Buscar_Incremental(nuevo, 0);
        if (f < 0) {
            QApplication::beep();
            return;
        }
        Busqueda = nuevo;
        m_vista->SetFocusedRow(f);
        Busqueda = nuevo;  // SetFocusedRow forgets the search; this move is the search's own
    }
    void keyPressEvent(QKeyEvent* E) override {
        const int f = currentIndex().row();
        tControladorDatos* c = m_vista->DataController();
        if (!Busqueda.isEmpty() && E->key() == Qt::Key_Backspace) {
            Busqueda.chop(1);
            return;
        }
        if (E->key() == Qt::Key_Escape) Busqueda.clear();
        if (c->Es_Grupo(f)) {
            if (E->key() == Qt::Key_Right || E->key() == Qt::Key_Plus) {
                c->Expandir(f, true);
                m_vista->SetFocusedRow(f);
                return;
            }
            if (E->key() == Qt::Key_Left || E->key() == Qt::Key_Minus) {
                c->Expandir(f, false);
                m_vista->SetFocusedRow(f);
                return;
            }
        }
        QTableView::keyPressEvent(E);
    }
    void mousePressEvent(QMouseEvent* E) override {
        const tInfoHitTest h = m_vista->HitTest(viewport()->mapTo(m_vista, E->position().toPoint()));
        if (h.HitTestCode == htExpandButton && E->button() == Qt::LeftButton) {
            tControladorDatos* c = m_vista->DataController();
            c->Expandir(h.Row, !c->Expandido(h.Row));
            m_vista->SetFocusedRow(h.Row);
            return;
        }
        if (h.HitTestCode == htCell && h.Column && E->button() == Qt::LeftButton &&
            m_vista->Rect_Boton_Memo(h.Row, h.Column->Index()).contains(E->position().toPoint())) {
            m_vista->SetFocusedRow(h.Row);
            m_vista->Editar_Memo(h.Row, *h.Column);
            return;
        }
        QTableView::mousePressEvent(E);
    }
    void mouseDoubleClickEvent(QMouseEvent* E) override {
        const tInfoHitTest h = m_vista->HitTest(viewport()->mapTo(m_vista, E->position().toPoint()));
        tControladorDatos* c = m_vista->DataController();
        if (h.Row >= 0 && c->Es_Grupo(h.Row)) {
            c->Expandir(h.Row, !c->Expandido(h.Row));
            m_vista->SetFocusedRow(h.Row);
            return;
        }
        QTableView::mouseDoubleClickEvent(E);
        if (h.HitTestCode == htCell && m_vista->OnCellDblClick) m_vista->OnCellDblClick(*m_vista, h.Row, h.Column);
    }
    // A move to the next or previous row draws both rows again across the whole width: one
    // rectangle with the rows a scroll uncovers, where the rows' own updates (as wide as the
    // columns) left several, each painted with grid lines of its own through a clip of many.
    void paintEvent(QPaintEvent* E) override {
        QTableView::paintEvent(E);
        if (showGrid() && gridStyle() == Qt::NoPen) Pintar_Lineas(E->region());
    }
    void changeEvent(QEvent* E) override {
        QTableView::changeEvent(E);
        if (E->type() == QEvent::StyleChange) Ajustar_Lineas(m_filas_unidas);
    }
    // The table's own grid lines over each rectangle of the region: under each row and at the
    // end of each column the rectangle crosses, as far as the rows and columns reach.
    void Pintar_Lineas(const QRegion& Region) {
        const QHeaderView* h = horizontalHeader();
        const QHeaderView* v = verticalHeader();
        if (h->count() == 0 || v->count() == 0) return;
        QStyleOptionViewItem o;
        initViewItemOption(&o);
        const QColor color = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &o, this)));
        const bool dcha_izqda = isRightToLeft();
        const int x = h->length() - h->offset() - (dcha_izqda ? 0 : 1);
        const int y = v->length() - v->offset() - 1;
        QPainter p(viewport());
        for (QRect zona : Region) {
            zona.setBottom(std::min(zona.bottom(), y));
            if (dcha_izqda)
                zona.setLeft(std::max(zona.left(), viewport()->width() - x));
            else
                zona.setRight(std::min(zona.right(), x));
            if (!zona.isValid()) continue;
            int izquierda = h->visualIndexAt(zona.left()), derecha = h->visualIndexAt(zona.right());
            if (dcha_izqda) std::swap(izquierda, derecha);
            if (izquierda == -1) izquierda = 0;
            if (derecha == -1) derecha = h->count() - 1;
            int abajo = v->visualIndexAt(zona.bottom());
            if (abajo == -1) abajo = v->count() - 1;
            const int arriba = v->visualIndexAt(zona.top());
            if (arriba == -1 || arriba > abajo) continue;
            while (abajo >= 0 && v->isSectionHidden(v->logicalIndex(abajo))) --abajo;
            for (int i = arriba; i <= abajo; ++i) {
                const int fila = v->logicalIndex(i);
                if (v->isSectionHidden(fila)) continue;
                p.fillRect(QRect(zona.left(), rowViewportPosition(fila) + rowHeight(fila) - 1, zona.width(), 1), color);
            }
            for (int i = izquierda; i <= derecha; ++i) {
                const int col = h->logicalIndex(i);
                if (h->isSectionHidden(col)) continue;
                const int cx = columnViewportPosition(col) + (dcha_izqda ? 0 : columnWidth(col) - 1);
                p.fillRect(QRect(cx, zona.top(), 1, zona.height()), color);
            }
        }
    }
    void currentChanged(const QModelIndex& Actual, const QModelIndex& Anterior) override {
        QTableView::currentChanged(Actual, Anterior);
        if (!Actual.isValid() || !Anterior.isValid() || std::abs(Actual.row() - Anterior.row()) > 1) return;
        if (isRowHidden(Actual.row()) || isRowHidden(Anterior.row())) return;
        const int a = rowViewportPosition(Anterior.row()), b = rowViewportPosition(Actual.row());
        const int arriba = std::min(a, b), abajo = std::max(a + rowHeight(Anterior.row()), b + rowHeight(Actual.row()));
        const QRect filas = QRect(0, arriba, viewport()->width(), abajo - arriba).intersected(viewport()->rect());
        if (!filas.isEmpty()) viewport()->update(filas);
    }

   private:
    tVistaTablaGrid* m_vista;
    bool m_filas_unidas = false;
};

// The group-by box: the grouped columns' headers in order, or a hint when there is none.
class tCajaGrupos : public QWidget {
   public:
    explicit tCajaGrupos(tVistaTablaGrid* V) : QWidget(V), m_vista(V) {
        setObjectName(QStringLiteral("GroupByBox"));
        setMinimumHeight(Alto());
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    int Alto() const { return fontMetrics().height() * 2 + 16; }
    QSize sizeHint() const override { return {200, Alto()}; }
    // Rectangles of the grouped columns' headers, staggered one step per level.
    QVector<QRect> Rects() const {
        QVector<QRect> r;
        int x = 6;
        const int h = fontMetrics().height() + 8;
        for (int i = 0; i < m_vista->GroupedColumnCount(); ++i) {
            const int w = fontMetrics().horizontalAdvance(m_vista->GroupedColumns(i)->Caption()) + 30;
            r << QRect(x, 4 + (i % 2) * (h / 2 + 2), w, h);
            x += w + 8;
        }
        return r;
    }
    tColumnaGrid* Columna_En(const QPoint& P) const {
        const QVector<QRect> r = Rects();
        for (int i = 0; i < r.size(); ++i)
            if (r[i].contains(P)) return m_vista->GroupedColumns(i);
        return nullptr;
    }

   protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window).darker(118));
        if (m_vista->GroupedColumnCount() == 0) {
            p.setPen(palette().color(QPalette::Text).lighter(160));
            p.drawText(rect().adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       TextosGrid::Agrupar_Aqui());
            return;
        }
        const QVector<QRect> r = Rects();
        for (int i = 0; i < r.size(); ++i) {
            tColumnaGrid* c = m_vista->GroupedColumns(i);
            p.setPen(palette().color(QPalette::Shadow));
            if (i > 0) {
                // The line from each level to the next, as the grouping nests.
                p.drawLine(r[i - 1].right() - 6, r[i - 1].bottom(), r[i - 1].right() - 6, r[i].center().y());
                p.drawLine(r[i - 1].right() - 6, r[i].center().y(), r[i].left(), r[i].center().y());
            }
            p.fillRect(r[i], palette().color(QPalette::Button));
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(r[i].adjusted(0, 0, -1, -1));
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(r[i].adjusted(6, 0, -18, 0), Qt::AlignLeft | Qt::AlignVCenter, c->Caption());
            // The group's sort order as a small triangle.
            const QPoint m(r[i].right() - 10, r[i].center().y());
            QPolygon t;
            if (c->SortOrder() == Qt::AscendingOrder) t << m + QPoint(-4, 2) << m + QPoint(4, 2) << m + QPoint(0, -3);
            else t << m + QPoint(-4, -2) << m + QPoint(4, -2) << m + QPoint(0, 3);
            p.setBrush(palette().color(QPalette::ButtonText));
            p.drawPolygon(t);
            p.setBrush(Qt::NoBrush);
        }
    }
    void mousePressEvent(QMouseEvent* E) override { m_pulsada = Columna_En(E->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* E) override {
        tColumnaGrid* c = m_pulsada;
        m_pulsada = nullptr;
        if (!c) return;
        if (!rect().contains(E->position().toPoint())) {
            // Dragged out of the box: no longer grouped.
            c->SetGroupIndex(-1);
            c->SetVisible(true);
            return;
        }
        if (Columna_En(E->position().toPoint()) == c && c->Sorting)
            c->SetSortOrder(c->SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder, true);
    }

   private:
    tVistaTablaGrid* m_vista;
    tColumnaGrid* m_pulsada = nullptr;
};

// The footer: each column's footer summaries under it.
class tPieGrid : public QWidget {
   public:
    explicit tPieGrid(tVistaTablaGrid* V) : QWidget(V), m_vista(V) { setObjectName(QStringLiteral("Footer")); }
    QSize sizeHint() const override { return {200, fontMetrics().height() + 8}; }
    QRect Rect_Columna(int Logica) const {
        const QTableView* t = m_vista->Tabla();
        return QRect(X_Columna(t, this, Logica), 0, t->columnWidth(Logica), height());
    }
    // The footer item under a column, null when none.
    const tItemSumario* Item(const tColumnaGrid* C) const {
        for (const tItemSumario& i : m_vista->DataController()->Summary().FooterSummaryItems)
            if (i.Kind != tTipoSumario::skNone && i.FieldName.compare(C->FieldName(), Qt::CaseInsensitive) == 0) return &i;
        return nullptr;
    }

    // Drawn again when what it shows has changed: a list read again with the same summaries
    // (another album without songs) leaves the footer as it is drawn.
    void Actualizar() {
        if (m_hay_dibujo && Dibujo() == m_dibujo) return;
        update();
    }

   protected:
    void paintEvent(QPaintEvent*) override {
        m_dibujo = Dibujo();
        m_hay_dibujo = true;
        QPainter p(this);
        p.fillRect(rect(), m_dibujo.Fondo);
        if (m_dibujo.Fuente) p.setFont(*m_dibujo.Fuente);
        for (const tCajaPie& c : m_dibujo.Cajas) {
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(c.Rect.adjusted(0, 0, -1, -1));
            p.setPen(m_dibujo.Tinta);
            p.drawText(c.Rect.adjusted(3, 0, -3, 0), c.Alineacion, c.Texto);
        }
    }

   private:
    // What the footer draws: each summary's box and text, its colours and its font.
    struct tCajaPie {
        QRect Rect;
        QString Texto;
        int Alineacion = 0;
        bool operator==(const tCajaPie& O) const { return Rect == O.Rect && Alineacion == O.Alineacion && Texto == O.Texto; }
    };
    struct tDibujoPie {
        std::vector<tCajaPie> Cajas;
        QColor Fondo, Tinta;
        std::optional<QFont> Fuente;
        bool operator==(const tDibujoPie& O) const {
            return Fondo == O.Fondo && Tinta == O.Tinta && Fuente == O.Fuente && Cajas == O.Cajas;
        }
    };
    tDibujoPie Dibujo() const {
        tDibujoPie d;
        const tEstiloGrid& e = m_vista->Styles().Footer;
        d.Fondo = e.Color.isValid() ? e.Color : palette().color(QPalette::Button);
        d.Tinta = e.TextColor.isValid() ? e.TextColor : palette().color(QPalette::ButtonText);
        if (e.Font) d.Fuente = *e.Font;
        const QTableView* t = m_vista->Tabla();
        for (int i = 0; i < m_vista->ColumnCount(); ++i) {
            if (t->isColumnHidden(i)) continue;
            const tColumnaGrid* c = m_vista->Columns(i);
            const tItemSumario* s = Item(c);
            if (!s) continue;
            d.Cajas.push_back({Rect_Columna(i).adjusted(2, 2, -2, -2), s->Texto(s->Value), int(c->FooterAlignmentHorz | Qt::AlignVCenter)});
        }
        Ensanchar_Cajas(d);
        return d;
    }
    // A text wider than its column (the count under a narrow column) would show only a middle
    // part of it, without its value: its box takes the footer's free room beside it, where no
    // other summary stands, on the side its alignment reads from.
    void Ensanchar_Cajas(tDibujoPie& D) const {
        if (D.Cajas.empty()) return;
        const QFontMetrics fm(D.Fuente ? *D.Fuente : font());
        std::vector<size_t> orden(D.Cajas.size());
        for (size_t i = 0; i < orden.size(); ++i) orden[i] = i;
        std::sort(orden.begin(), orden.end(), [&D](size_t A, size_t B) { return D.Cajas[A].Rect.left() < D.Cajas[B].Rect.left(); });
        for (size_t k = 0; k < orden.size(); ++k) {
            tCajaPie& c = D.Cajas[orden[k]];
            int falta = fm.horizontalAdvance(c.Texto) + 8 - c.Rect.width();
            if (falta <= 0) continue;
            const int desde = k > 0 ? D.Cajas[orden[k - 1]].Rect.right() + 3 : 2;
            const int hasta = k + 1 < orden.size() ? D.Cajas[orden[k + 1]].Rect.left() - 3 : width() - 3;
            int izquierda = std::max(0, c.Rect.left() - desde), derecha = std::max(0, hasta - c.Rect.right());
            const Qt::Alignment h = Qt::Alignment(c.Alineacion) & Qt::AlignHorizontal_Mask;
            int a_izquierda = 0, a_derecha = 0;
            if (h & (Qt::AlignRight | Qt::AlignTrailing)) {
                a_izquierda = std::min(falta, izquierda);
                a_derecha = std::min(falta - a_izquierda, derecha);
            } else if (h & Qt::AlignHCenter) {
                a_izquierda = std::min(falta / 2, izquierda);
                a_derecha = std::min(falta - a_izquierda, derecha);
                a_izquierda = std::min(falta - a_derecha, izquierda);
            } else {
                a_derecha = std::min(falta, derecha);
                a_izquierda = std::min(falta - a_derecha, izquierda);
            }
            c.Rect.adjust(-a_izquierda, 0, a_derecha, 0);
        }
    }
    tVistaTablaGrid* m_vista;
    tDibujoPie m_dibujo;
    bool m_hay_dibujo = false;
};

// Band headers over the columns of a banded view.
class tCabeceraBandas : public QWidget {
   public:
    explicit tCabeceraBandas(tVistaTablaGrid* V) : QWidget(V), m_vista(V) { setObjectName(QStringLiteral("BandHeader")); }
    QSize sizeHint() const override { return {200, fontMetrics().height() + 8}; }
    QRect Rect_Banda(int B) const {
        const QTableView* t = m_vista->Tabla();
        int x0 = INT_MAX, x1 = INT_MIN;
        for (int i = 0; i < m_vista->ColumnCount(); ++i) {
            if (m_vista->Columns(i)->Band != B || t->isColumnHidden(i)) continue;
            const int x = X_Columna(t, this, i);
            x0 = std::min(x0, x);
            x1 = std::max(x1, x + t->columnWidth(i));
        }
        return x0 == INT_MAX ? QRect() : QRect(x0, 0, x1 - x0, height());
    }
    int Banda_En(const QPoint& P) const {
        for (int b = 0; b < m_vista->BandCount(); ++b)
            if (m_vista->Bands(b).Visible && Rect_Banda(b).contains(P)) return b;
        return -1;
    }

   protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        for (int b = 0; b < m_vista->BandCount(); ++b) {
            const QRect r = Rect_Banda(b);
            if (r.isNull() || !m_vista->Bands(b).Visible) continue;
            QStyleOptionHeader o;
            o.initFrom(this);
            o.rect = r;
            o.text = m_vista->Bands(b).Caption;
            o.textAlignment = Qt::AlignCenter;
            style()->drawControl(QStyle::CE_Header, &o, &p, this);
        }
    }

   private:
    tVistaTablaGrid* m_vista;
};

}  // namespace

tVistaTablaGrid::tVistaTablaGrid(QWidget* Padre, bool Bandas)
    : tVistaGrid(Bandas ? tTipoVista::Bandas : tTipoVista::Tabla, Padre), m_bandas_activas(Bandas) {
    setObjectName(Bandas ? QStringLiteral("cxGridDBBandedTableView") : QStringLiteral("cxGridDBTableView"));
    auto* l = new QVBoxLayout(this);
    m_capas = l;
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    m_caja_grupos = new tCajaGrupos(this);
    m_caja_grupos->hide();
    l->addWidget(m_caja_grupos);

    m_caja_filtro = new QWidget(this);
    m_caja_filtro->setObjectName(QStringLiteral("FilterBox"));
    auto* lf = new QHBoxLayout(m_caja_filtro);
    lf->setContentsMargins(4, 2, 4, 2);
    auto* activo = new QCheckBox(m_caja_filtro);
    activo->setObjectName(QStringLiteral("FilterActive"));
    m_texto_filtro = new QLabel(m_caja_filtro);
    m_texto_filtro->setObjectName(QStringLiteral("FilterText"));
    auto* quitar = new QToolButton(m_caja_filtro);
    quitar->setObjectName(QStringLiteral("FilterClear"));
    quitar->setText(QStringLiteral("x"));
    quitar->setAutoRaise(true);
    auto* personalizar = new QToolButton(m_caja_filtro);
    personalizar->setObjectName(QStringLiteral("FilterCustomize"));
    personalizar->setText(TextosGrid::Personalizar());
    personalizar->setAutoRaise(true);
    lf->addWidget(quitar);
    lf->addWidget(activo);
    lf->addWidget(m_texto_filtro, 1);
    lf->addWidget(personalizar);
    m_caja_filtro->hide();
    connect(personalizar, &QToolButton::clicked, this, [this]() { Constructor_Filtro(); });
    tCriteriosFiltro& f = DataController()->Filter();
    connect(activo, &QCheckBox::toggled, this, [&f](bool A) { f.SetActive(A); });
    connect(quitar, &QToolButton::clicked, this, [&f]() { f.Clear(); });
    connect(&f, &tCriteriosFiltro::Cambiado, this, [this, activo, &f]() {
        const QSignalBlocker b(activo);
        activo->setChecked(f.Active());
        Actualizar_Caja_Filtro();
    });

    m_cabecera_bandas = new tCabeceraBandas(this);
    m_cabecera_bandas->setVisible(Bandas);
    l->addWidget(m_cabecera_bandas);

    m_tabla = new tTablaInterna(this);
    m_tabla->setVerticalScrollBar(new tBarraVertical(m_tabla));
    m_cabecera = new tCabeceraGrid(this);
    m_tabla->setHorizontalHeader(m_cabecera);
    m_tabla->setVerticalHeader(new tIndicadorFilas(m_tabla));
    m_tabla->setModel(Modelo());
    // The headers mark no selected sections, so they keep a selection of their own: sharing the
    // table's, each move of the selected row repainted the whole column header (a row spans every
    // column) and the row's indicator cells twice over.
    for (QHeaderView* c : {static_cast<QHeaderView*>(m_cabecera), m_tabla->verticalHeader()})
        c->setSelectionModel(new QItemSelectionModel(Modelo(), c));
    m_delegado = new tDelegadoGrid(this);
    m_tabla->setItemDelegate(m_delegado);
    m_tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabla->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_tabla->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tabla->setWordWrap(false);
    m_tabla->setAlternatingRowColors(false);
    static_cast<tTablaInterna*>(m_tabla)->Ajustar_Lineas();
    m_tabla->setCornerButtonEnabled(false);
    QHeaderView* v = m_tabla->verticalHeader();
    // Every row one height: the header then needs no per-row work, whatever the row count.
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setDefaultSectionSize(Alto_Linea());
    v->setMinimumSectionSize(8);
    v->setFixedWidth(14);
    v->setObjectName(QStringLiteral("Indicator"));
    QHeaderView* h = m_tabla->horizontalHeader();
    h->setObjectName(QStringLiteral("Header"));
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->setStretchLastSection(false);
    h->setSectionsMovable(true);
    h->viewport()->installEventFilter(this);
    // Columns sized to the list's width follow the rows' area, which takes its size after the
    // view's own (when a hidden page first shows, the view is resized before its table lays its
    // rows' area out): measured then, they would keep the hidden area's few pixels.
    m_tabla->viewport()->installEventFilter(this);
    connect(h, &QHeaderView::sectionMoved, this, [this, h](int Logica, int Viejo, int Nuevo) {
        if (m_moviendo) return;
        // The header keeps its sections in the columns' order; the move goes to the columns,
        // whose order the model, the layouts and every other view part follow.
        m_moviendo = true;
        h->moveSection(Nuevo, Viejo);
        m_moviendo = false;
        if (Logica < ColumnCount()) Mover_Columna(Columns(Logica), Nuevo);
    });
    connect(h, &QHeaderView::sectionClicked, this, &tVistaTablaGrid::Clic_Cabecera);
    connect(h, &QHeaderView::sectionResized, this, [this](int Logica, int, int Nuevo) {
        if (m_ajustando || Logica >= ColumnCount()) return;
        if (!m_auto_ancho) {
            m_ajustando = true;
            Columns(Logica)->SetWidth(Nuevo);
            m_ajustando = false;
        }
        m_pie->update();
        m_cabecera_bandas->update();
        if (m_alto_auto) Actualizar_Alto_Filas();
        if (HeaderAutoHeight()) Actualizar_Cabecera();
    });
    connect(m_tabla->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this]() {
        m_pie->update();
        m_cabecera_bandas->update();
    });
    l->addWidget(m_tabla, 1);

    m_pie = new tPieGrid(this);
    m_pie->hide();
    l->addWidget(m_pie);
    l->addWidget(m_caja_filtro);
    Anadir_Navegador();
    l->addWidget(Navigator());
    Navigator()->hide();

    connect(Modelo(), &QAbstractItemModel::modelReset, this, [this]() {
        // The header keeps its columns' widths and hidden state through a reset: when only the
        // rows changed (a list read again, another album's songs) the columns stand as they were
        // applied, and only the new rows are measured (their texts decide their heights).
        if (Columnas_Aplicadas(*this)) {
            // Widths that changed had the rows measured at them already.
            Ajustar_Anchos_Y_Altos();
            static_cast<tPieGrid*>(m_pie)->Actualizar();
        } else {
            Aplicar_Columnas();
        }
        Actualizar_Spans();
        Sincronizar_Actual();
    });
    connect(m_tabla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& Actual) {
        if (m_sincronizando) return;
        static_cast<tTablaInterna*>(m_tabla)->Busqueda.clear();
        DataController()->Ir_A_Fila(Actual.row());
        Fila_Actual_Cambiada(Actual.row());
    });
    connect(DataController(), &tControladorDatos::RegistroActualCambiado, this, [this](int Fila) {
        if (Fila == FocusedRow()) return;
        m_sincronizando = true;
        if (Fila >= 0) {
            const QModelIndex i = Modelo()->index(Fila, std::max(0, m_tabla->horizontalHeader()->logicalIndexAt(0)));
            m_tabla->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_tabla->scrollTo(i);
        }
        m_sincronizando = false;
        Fila_Actual_Cambiada(Fila);
    });
    connect(&DataController()->Summary(), &tSumarioVista::Cambiado, m_pie, [this] { static_cast<tPieGrid*>(m_pie)->Actualizar(); });
    connect(this, &tVistaGrid::ColumnasCambiadas, this, [this]() { Aplicar_Columnas(); });
    setFocusProxy(m_tabla);
}

tVistaTablaGrid::~tVistaTablaGrid() = default;

int tVistaTablaGrid::Alto_Linea() const { return std::max(20, fontMetrics().height() + 6); }

int tVistaTablaGrid::Alto_Previa() const {
    const int lineas = PreviewMaxLineCount > 0 ? std::min(m_lineas_previa, PreviewMaxLineCount) : m_lineas_previa;
    return m_previa_visible ? lineas * fontMetrics().lineSpacing() + 4 : 0;
}

int tVistaTablaGrid::Ancho_Sangria() const {
    return DataController()->GridMode() ? 0 : int(DataController()->Agrupacion().size()) * Sangria_Nivel();
}

static int Primera_Visible(const QTableView* T, int N) {
    for (int i = 0; i < N; ++i)
        if (!T->isColumnHidden(i)) return i;
    return -1;
}

QRect tVistaTablaGrid::Rect_Boton_Expandir(int Fila) const {
    const int c = Primera_Visible(m_tabla, ColumnCount());
    if (c < 0) return {};
    const int x = m_tabla->columnViewportPosition(c) + DataController()->Nivel(Fila) * Sangria_Nivel() + 4;
    return QRect(x, m_tabla->rowViewportPosition(Fila) + (Alto_Linea() - 11) / 2, 11, 11);
}

QRect tVistaTablaGrid::Rect_Previa(int Fila) const {
    if (!m_previa_visible) return {};
    const int c = Primera_Visible(m_tabla, ColumnCount());
    if (c < 0) return {};
    int derecha = 0;
    for (int i = 0; i < ColumnCount(); ++i)
        if (!m_tabla->isColumnHidden(i)) derecha = std::max(derecha, m_tabla->columnViewportPosition(i) + m_tabla->columnWidth(i));
    const int x = m_tabla->columnViewportPosition(c) + Ancho_Sangria();
    const int alto = Alto_Previa();
    const int y = m_tabla->rowViewportPosition(Fila) + m_tabla->rowHeight(Fila) - alto;
    return QRect(x, y, derecha - x, alto);
}

int tVistaTablaGrid::Ancho_Una_Linea(int Logica) const {
    const tDataset* d = DataController()->DataSet();
    const tCampo* campo = d ? d->FindField(Columns(Logica)->FieldName()) : nullptr;
    if (!campo) return 0;
    // A wide day and month and the longest time of the day, written as the cells write them.
    const QDate dia(2000, 12, 28);
    const QTime hora(23, 59, 59);
    const QVariant muestra = campo->DataType == tTipoCampo::Date   ? QVariant(dia)
                             : campo->DataType == tTipoCampo::Time ? QVariant(hora)
                                                                   : QVariant(QDateTime(dia, hora));
    // The text in bold (a row may be drawn so) and the cell's margins.
    QFont negrita = font();
    negrita.setBold(true);
    return QFontMetrics(negrita).horizontalAdvance(Texto_Editor(Columns(Logica)->Properties(), muestra)) + 10;
}

bool tVistaTablaGrid::Columna_Una_Linea(int Logica) const {
    if (Logica < 0 || Logica >= ColumnCount()) return false;
    const tColumnaGrid* c = Columns(Logica);
    // An editor of its own (a lookup, a currency, a memo) shows another text than the field's.
    if (const tPropiedadesEditor* p = c->Properties(); p && p->Tipo != tTipoEditor::Texto && p->Tipo != tTipoEditor::Mascara)
        return false;
    const tDataset* d = DataController()->DataSet();
    const tCampo* campo = d ? d->FindField(c->FieldName()) : nullptr;
    return campo && (campo->DataType == tTipoCampo::Date || campo->DataType == tTipoCampo::Time ||
                     campo->DataType == tTipoCampo::DateTime);
}

int tVistaTablaGrid::Alto_Texto_Fila(int Fila, const std::vector<char>& Columnas) const {
    const tControladorDatos* c = DataController();
    if (c->Es_Grupo(Fila) || c->Es_Pie_Grupo(Fila)) return Alto_Linea();
    int alto = Alto_Linea();
    const int linea = fontMetrics().lineSpacing();
    const int tope = m_max_lineas > 0 ? m_max_lineas * linea + 6 : INT_MAX;
    for (int i = 0; i < ColumnCount() && size_t(i) < Columnas.size(); ++i) {
        if (Columnas[size_t(i)] == kAltoNinguno) continue;
        const QModelIndex m = Modelo()->index(Fila, i);
        const bool una_linea = Columnas[size_t(i)] == kAltoUnaLinea;
        // The text and its font asked together: the model finds the record and the style rule
        // once for both.
        std::array<QModelRoleData, 2> roles{QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::FontRole)};
        if (una_linea)
            roles[1].setData(m.data(Qt::FontRole));
        else
            Modelo()->multiData(m, roles);
        const QString t = una_linea ? QString() : roles[0].data().toString();
        if (!una_linea && t.isEmpty()) continue;
        QFont f = font();
        const QVariant& fv = roles[1].data();
        if (fv.isValid()) f = fv.value<QFont>();
        if (una_linea) {
            // Drawn on one line, elided when its column is too narrow for it.
            alto = std::max(alto, std::min(Anchos_Fuente(f).Una_Linea + 6, tope));
            continue;
        }
        const int ancho = std::max(8, m_tabla->columnWidth(i) - 8 - (i == 0 ? Ancho_Sangria() : 0));
        int texto = Alto_Una_Linea(Anchos_Fuente(f), t, ancho);
        if (texto == 0) texto = QFontMetrics(f).boundingRect(QRect(0, 0, ancho, 100000), Qt::TextWordWrap, t).height();
        alto = std::max(alto, std::min(texto + 6, tope));
    }
    return alto;
}

void tVistaTablaGrid::Actualizar_Alto_Filas() {
    const int alto = Alto_Linea() + Alto_Previa();
    QHeaderView* v = m_tabla->verticalHeader();
    // Setting it walks every row's section, even to the size it already has: at a million rows
    // each layout step that comes here (columns applied, a preview, the settings restored) would
    // lay the rows out again for nothing.
    if (v->defaultSectionSize() != alto) v->setDefaultSectionSize(alto);
    // A hidden view's rows are measured when it shows: until then its widths are not the ones
    // it will show (a list made and filled before its page is laid out would lay every text out
    // wrapped at a few pixels, again at each step of its set-up).
    m_altos_pendientes = m_alto_auto && !DataController()->GridMode() && !isVisible();
    if (m_alto_auto && !DataController()->GridMode() && !m_altos_pendientes) {
        const int previa = Alto_Previa();
        std::vector<char> columnas(static_cast<size_t>(ColumnCount()));
        for (int i = 0; i < ColumnCount(); ++i) {
            const tPropiedadesEditor* p = Columns(i)->Properties();
            // Pictures fit the row, not the other way.
            columnas[size_t(i)] = m_tabla->isColumnHidden(i) || (p && p->Tipo == tTipoEditor::Imagen) ? kAltoNinguno
                                  : Columna_Una_Linea(i)                                            ? kAltoUnaLinea
                                                                                                      : kAltoMedido;
        }
        for (int f = 0; f < Modelo()->rowCount(); ++f) v->resizeSection(f, Alto_Texto_Fila(f, columnas) + previa);
    }
    m_tabla->viewport()->update();
}

void tVistaTablaGrid::SetPreviewColumn(tColumnaGrid* C) {
    m_vista_previa = C;
    Actualizar_Alto_Filas();
}

void tVistaTablaGrid::SetPreviewVisible(bool V) {
    m_previa_visible = V;
    Actualizar_Alto_Filas();
}

void tVistaTablaGrid::SetPreviewLineCount(int N) {
    m_lineas_previa = std::max(1, N);
    Actualizar_Alto_Filas();
}

void tVistaTablaGrid::Aplicar_Columnas() {
    m_ajustando = true;
    for (int i = 0; i < ColumnCount() && i < Modelo()->columnCount(); ++i) {
        tColumnaGrid* c = Columns(i);
        m_tabla->setColumnHidden(i, !c->Visible() || (m_ocultar_agrupadas && c->GroupIndex() >= 0));
        if (!m_auto_ancho) m_tabla->setColumnWidth(i, c->Width());
    }
    m_ajustando = false;
    // Widths decide how many lines a text wraps over: widths that changed had the rows measured.
    Ajustar_Anchos_Y_Altos();
    m_caja_grupos->update();
    m_cabecera_bandas->update();
    m_pie->update();
}

void tVistaTablaGrid::Ajustar_Anchos_Y_Altos() {
    if (!Ajustar_Anchos() && m_alto_auto) Actualizar_Alto_Filas();
}

bool tVistaTablaGrid::Ajustar_Anchos() {
    if (!m_auto_ancho) return false;
    int total = 0;
    for (int i = 0; i < ColumnCount(); ++i)
        if (!m_tabla->isColumnHidden(i)) total += Columns(i)->Width();
    const int disponible = m_tabla->viewport()->width();
    if (total <= 0 || disponible <= 0) return false;
    std::vector<int> anchos(size_t(ColumnCount()), -1);
    int usado = 0, ultima = -1;
    for (int i = 0; i < ColumnCount(); ++i) {
        if (m_tabla->isColumnHidden(i)) continue;
        anchos[size_t(i)] = std::max(16, Columns(i)->Width() * disponible / total);
        usado += anchos[size_t(i)];
        ultima = i;
    }
    // A date or a time is given the width its text takes, from what the other columns have
    // beyond their own least width, while they have that much: elided, a date reads as another.
    std::vector<int> minimo(anchos.size(), 16);
    int falta = 0, sobra = 0, redondeo = ultima;
    for (int i = 0; i < ColumnCount(); ++i) {
        if (anchos[size_t(i)] < 0) continue;
        if (Columna_Una_Linea(i))
            minimo[size_t(i)] = std::max(16, Ancho_Una_Linea(i));
        else
            redondeo = i;
        if (anchos[size_t(i)] < minimo[size_t(i)])
            falta += minimo[size_t(i)] - anchos[size_t(i)];
        else
            sobra += anchos[size_t(i)] - minimo[size_t(i)];
    }
    if (falta > 0 && sobra >= falta) {
        usado = 0;
        for (int i = 0; i < ColumnCount(); ++i) {
            int& a = anchos[size_t(i)];
            if (a < 0) continue;
            const int m = minimo[size_t(i)];
            a = a < m ? m : a - int(qint64(a - m) * falta / sobra);
            usado += a;
        }
    }
    // Rounding goes to the last column (the last that is no date), so the columns fill the width exactly.
    if (redondeo >= 0) anchos[size_t(redondeo)] = std::max(16, anchos[size_t(redondeo)] + disponible - usado);
    // Each column is given its final width once: a column set to one width and then to another
    // would be resized at every adjustment, even to the width it had, and the table would be
    // painted again for it after every reset of its rows.
    bool cambiado = false;
    for (int i = 0; i < ColumnCount(); ++i)
        cambiado = cambiado || (anchos[size_t(i)] >= 0 && m_tabla->columnWidth(i) != anchos[size_t(i)]);
    if (!cambiado) return false;
    // The header is silent while the widths change: the table would otherwise repaint its
    // columns on a timer of its own, after the paint the change is already part of (the rows
    // read again without a scroll bar they no longer need). The table is laid out here instead,
    // and the parts that follow the widths are drawn with it.
    m_ajustando = true;
    {
        const QSignalBlocker silencio(m_tabla->horizontalHeader());
        for (int i = 0; i < ColumnCount(); ++i)
            if (anchos[size_t(i)] >= 0) m_tabla->setColumnWidth(i, anchos[size_t(i)]);
    }
    m_ajustando = false;
    m_tabla->doItemsLayout();
    m_pie->update();
    m_cabecera_bandas->update();
    if (m_alto_auto) Actualizar_Alto_Filas();
    if (HeaderAutoHeight()) Actualizar_Cabecera();
    return true;
}

void tVistaTablaGrid::Columna_Cambiada(tColumnaGrid*) {
    Aplicar_Columnas();
    Actualizar_Spans();
    Modelo()->headerDataChanged(Qt::Horizontal, 0, std::max(0, ColumnCount() - 1));
    m_tabla->viewport()->update();
}

void tVistaTablaGrid::Actualizar_Spans() {
    m_tabla->clearSpans();
    auto* t = static_cast<tTablaInterna*>(m_tabla);
    tControladorDatos* c = DataController();
    const int primera = Primera_Visible(m_tabla, ColumnCount());
    const int ancho = ColumnCount() - primera;
    bool unidas = false;
    if (!c->GridMode() && !c->Agrupacion().isEmpty() && primera >= 0 && ancho >= 2)
        for (int f = 0; f < c->RowCount(); ++f)
            if (c->Es_Grupo(f)) {
                m_tabla->setSpan(f, primera, 1, ancho);
                unidas = true;
            }
    t->Ajustar_Lineas(unidas);
}

// The group-by box is shown only while the rows can be grouped: a list read page by page (grid
// mode) cannot group, so the box keeps the user's choice (a property of its own) and stays hidden.
namespace {
constexpr char kCajaPedida[] = "tevoCajaPedida";
void Mostrar_Caja_Grupos(QWidget* Caja, const tControladorDatos* Controlador) {
    const bool ver = Caja->property(kCajaPedida).toBool() && !Controlador->GridMode();
    if (ver != !Caja->isHidden()) Caja->setVisible(ver);
}
}  // namespace

void tVistaTablaGrid::Filas_Cambiadas() {
    Actualizar_Caja_Filtro();
    Mostrar_Caja_Grupos(m_caja_grupos, DataController());
    m_caja_grupos->update();
    Sincronizar_Actual();
}

void tVistaTablaGrid::Fila_Insertada(int Fila) {
    Q_UNUSED(Fila);
    // What a reset of the rows would bring besides measuring them all: the widths for a scroll
    // bar that may have come, the footer, and the current row (the record added).
    Ajustar_Anchos_Y_Altos();
    m_pie->update();
    Filas_Cambiadas();
}

// The dataset's current record becomes the view's current row (after the rows changed).
void tVistaTablaGrid::Sincronizar_Actual() {
    const int f = DataController()->Fila_Actual();
    m_sincronizando = true;
    if (f >= 0 && f < Modelo()->rowCount()) {
        const QModelIndex i = Modelo()->index(f, std::max(0, Primera_Visible(m_tabla, ColumnCount())));
        m_tabla->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_sincronizando = false;
    Fila_Actual_Cambiada(f);
}

void tVistaTablaGrid::Fila_Actual_Cambiada(int Fila) {
    const int antes = Modelo()->FilaActual();
    Modelo()->SetFilaActual(Fila);
    // Only the indicator cells of the row left and of the row reached are drawn again.
    if (antes != Fila) {
        QHeaderView* v = m_tabla->verticalHeader();
        const int n = Modelo()->rowCount();
        for (const int f : {antes, Fila}) {
            if (f < 0 || f >= n) continue;
            const int y = v->sectionViewportPosition(f);
            if (y + v->sectionSize(f) > 0 && y < v->viewport()->height())
                v->viewport()->update(0, y, v->viewport()->width(), v->sectionSize(f));
        }
    }
    if (Navigator()) Navigator()->Actualizar();
    Q_EMIT FocusedRecordChanged(Fila);
}

void tVistaTablaGrid::Actualizar_Caja_Filtro() {
    tCriteriosFiltro& f = DataController()->Filter();
    m_texto_filtro->setText(Texto_Filtro());
    m_texto_filtro->setEnabled(f.Active());
    // Set again only when it changes: each setting tells the label, at every list read again.
    const QString consejo = f.Active() ? QString() : TextosGrid::Filtro_Desactivado();
    if (m_texto_filtro->toolTip() != consejo) m_texto_filtro->setToolTip(consejo);
    m_caja_filtro->setVisible(m_filtro_box == fvAlways || (m_filtro_box == fvNonEmpty && !f.IsEmpty()));
    // The column header shows the filter in its buttons (a filtered column's is filled): it is
    // drawn again when a button changes, not each time the rows are read again (every album
    // stepped through in the music window).
    QByteArray botones(ColumnCount(), '\0');
    for (int i = 0; i < ColumnCount(); ++i) {
        const tColumnaGrid& c = *Columns(i);
        botones[i] = char(Puede_Filtrar(c) ? (Columna_Filtrada(c) ? 2 : 1) : 0);
    }
    if (botones != m_botones_filtro) {
        m_botones_filtro = botones;
        m_cabecera->viewport()->update();
    }
}

void tVistaTablaGrid::Clic_Cabecera(int Logica) {
    if (Logica < 0 || Logica >= ColumnCount()) return;
    tColumnaGrid* c = Columns(Logica);
    if (!c->Sorting) return;
    const bool ctrl = (m_modificadores | QApplication::keyboardModifiers()) & Qt::ControlModifier;
    const Qt::SortOrder otra = c->SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    if (ctrl) {
        c->SetSortOrder(c->Sorted() ? otra : Qt::AscendingOrder, true);
        return;
    }
    int otras = 0;
    for (int i = 0; i < ColumnCount(); ++i)
        if (Columns(i) != c && Columns(i)->Sorted() && Columns(i)->GroupIndex() < 0) ++otras;
    c->SetSortOrder(c->Sorted() && otras == 0 ? otra : Qt::AscendingOrder, c->GroupIndex() >= 0);
}

bool tVistaTablaGrid::eventFilter(QObject* O, QEvent* E) {
    if (O == m_tabla->viewport() && E->type() == QEvent::Resize && m_auto_ancho) {
        // The rows are measured once: widths that changed (a scroll bar come or gone) had them
        // measured at the new widths already.
        Ajustar_Anchos_Y_Altos();
        return tVistaGrid::eventFilter(O, E);
    }
    // Dragging a column header onto the group-by box groups by that column.
    if (O == m_tabla->horizontalHeader()->viewport()) {
        if (E->type() == QEvent::MouseButtonPress) {
            m_pos_pulsada = static_cast<QMouseEvent*>(E)->position().toPoint();
            m_seccion_pulsada = m_cabecera->Boton_Filtro_En(m_pos_pulsada) >= 0 ? -1 : m_tabla->horizontalHeader()->logicalIndexAt(m_pos_pulsada);
            // Whether this header may be dragged to another place.
            m_cabecera->setSectionsMovable(ColumnMoving && m_seccion_pulsada >= 0 && m_seccion_pulsada < ColumnCount() &&
                                           Columns(m_seccion_pulsada)->Moving);
        } else if (E->type() == QEvent::MouseButtonRelease) {
            m_modificadores = static_cast<QMouseEvent*>(E)->modifiers();
        }
        if (E->type() == QEvent::MouseButtonRelease && m_seccion_pulsada >= 0) {
            const int s = m_seccion_pulsada;
            m_seccion_pulsada = -1;
            const QPoint g = static_cast<QMouseEvent*>(E)->globalPosition().toPoint();
            if (m_caja_grupos->isVisible() && m_caja_grupos->rect().contains(m_caja_grupos->mapFromGlobal(g)) &&
                s < ColumnCount() && Columns(s)->Grouping && !DataController()->GridMode()) {
                // The header ends its own drag where it began, so the drop does not move the column too.
                QWidget* cv = m_tabla->horizontalHeader()->viewport();
                QMouseEvent vuelta(QEvent::MouseMove, QPointF(m_pos_pulsada), cv->mapToGlobal(QPointF(m_pos_pulsada)), Qt::NoButton,
                                   Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(cv, &vuelta);
                QMouseEvent fin(QEvent::MouseButtonRelease, QPointF(m_pos_pulsada), m_tabla->horizontalHeader()->viewport()->mapToGlobal(QPointF(m_pos_pulsada)),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(m_tabla->horizontalHeader()->viewport(), &fin);
                Columns(s)->SetGroupIndex(GroupedColumnCount());
                return true;
            }
        }
    }
    return tVistaGrid::eventFilter(O, E);
}

void tVistaTablaGrid::resizeEvent(QResizeEvent* E) {
    tVistaGrid::resizeEvent(E);
    if (m_auto_ancho) Ajustar_Anchos_Y_Altos();
}

void tVistaTablaGrid::showEvent(QShowEvent* E) {
    tVistaGrid::showEvent(E);
    if (m_altos_pendientes) Actualizar_Alto_Filas();
}

int tVistaTablaGrid::FocusedRow() const {
    const QModelIndex i = m_tabla->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void tVistaTablaGrid::SetFocusedRow(int Fila) {
    if (Fila < 0 || Fila >= Modelo()->rowCount()) return;
    const QModelIndex i = Modelo()->index(Fila, std::max(0, Primera_Visible(m_tabla, ColumnCount())));
    m_tabla->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_tabla->scrollTo(i);
}

QList<int> tVistaTablaGrid::SelectedRows() const {
    QList<int> r;
    for (const QModelIndex& i : m_tabla->selectionModel()->selectedIndexes())
        if (!r.contains(i.row())) r << i.row();
    std::sort(r.begin(), r.end());
    return r;
}

int tVistaTablaGrid::Filas_Pagina() const {
    return std::max(1, m_tabla->viewport()->height() / std::max(1, m_tabla->verticalHeader()->defaultSectionSize()));
}

void tVistaTablaGrid::SetCellSelect(bool V) {
    tVistaGrid::SetCellSelect(V);
    m_tabla->setSelectionBehavior(V ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
}

void tVistaTablaGrid::SetMultiSelect(bool V) {
    tVistaGrid::SetMultiSelect(V);
    m_tabla->setSelectionMode(V ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void tVistaTablaGrid::SetGroupByBox(bool V) {
    m_caja_grupos->setProperty(kCajaPedida, V);
    Mostrar_Caja_Grupos(m_caja_grupos, DataController());
}
bool tVistaTablaGrid::GroupByBox() const { return m_caja_grupos->property(kCajaPedida).toBool(); }
void tVistaTablaGrid::SetHeader(bool V) {
    m_tabla->horizontalHeader()->setVisible(V);
    static_cast<tTablaInterna*>(m_tabla)->Ajustar_Lineas();
}
bool tVistaTablaGrid::Header() const { return !m_tabla->horizontalHeader()->isHidden(); }
void tVistaTablaGrid::SetFooter(bool V) { m_pie->setVisible(V); }
bool tVistaTablaGrid::Footer() const { return !m_pie->isHidden(); }
void tVistaTablaGrid::SetIndicator(bool V) {
    m_tabla->verticalHeader()->setVisible(V);
    static_cast<tTablaInterna*>(m_tabla)->Ajustar_Lineas();
}
bool tVistaTablaGrid::Indicator() const { return !m_tabla->verticalHeader()->isHidden(); }
void tVistaTablaGrid::SetBandHeaders(bool V) { m_cabecera_bandas->setVisible(V && m_bandas_activas); }
bool tVistaTablaGrid::BandHeaders() const { return m_bandas_activas && !m_cabecera_bandas->isHidden(); }

void tVistaTablaGrid::SetColumnHidingOnGrouping(bool V) {
    m_ocultar_agrupadas = V;
    Columna_Cambiada(nullptr);
}

void tVistaTablaGrid::SetFilterBox(bool V) { SetFilterBoxVisibility(V ? fvNonEmpty : fvNever); }

void tVistaTablaGrid::SetFilterBoxVisibility(tVisibilidadCajaFiltro V) {
    m_filtro_box = V;
    Actualizar_Caja_Filtro();
}

void tVistaTablaGrid::SetFilterBoxPosition(tPosicionCajaFiltro P) {
    m_pos_filtro = P;
    Colocar_Caja_Filtro();
}

void tVistaTablaGrid::Colocar_Caja_Filtro() {
    m_capas->removeWidget(m_caja_filtro);
    // At the top under the group-by box, or at the bottom under the footer.
    const int i = m_pos_filtro == fpTop ? m_capas->indexOf(m_caja_grupos) + 1 : m_capas->indexOf(m_pie) + 1;
    m_capas->insertWidget(i, m_caja_filtro);
}

void tVistaTablaGrid::SetGroupFooters(tModoPieGrupo M) { DataController()->SetGroupFooters(M); }
tModoPieGrupo tVistaTablaGrid::GroupFooters() const { return DataController()->GroupFooters(); }

void tVistaTablaGrid::SetCellEndEllipsis(bool V) {
    m_elipsis = V;
    m_tabla->setTextElideMode(V ? Qt::ElideRight : Qt::ElideNone);
    m_tabla->viewport()->update();
}

void tVistaTablaGrid::SetCellAutoHeight(bool V) {
    m_alto_auto = V;
    m_tabla->setWordWrap(V);
    if (!V) {
        // Back to one height for every row.
        m_tabla->verticalHeader()->reset();
    }
    Actualizar_Alto_Filas();
}

void tVistaTablaGrid::SetCellTextMaxLineCount(int N) {
    m_max_lineas = std::max(0, N);
    Actualizar_Alto_Filas();
}

void tVistaTablaGrid::SetHeaderAutoHeight(bool V) {
    m_cabecera->AutoHeight = V;
    Actualizar_Cabecera();
}

bool tVistaTablaGrid::HeaderAutoHeight() const { return m_cabecera->AutoHeight; }

void tVistaTablaGrid::Actualizar_Cabecera() {
    m_cabecera->updateGeometry();
    static_cast<tTablaInterna*>(m_tabla)->Recolocar();
    m_cabecera->viewport()->update();
}

QString tVistaTablaGrid::Texto_Celda(int Fila, int Columna) const {
    const QModelIndex i = Modelo()->index(Fila, Columna);
    if (!i.isValid()) return {};
    QStyleOptionViewItem o;
    o.initFrom(m_tabla);
    o.widget = m_tabla;
    o.rect = m_tabla->visualRect(i);
    if (o.rect.isEmpty()) o.rect = QRect(0, 0, m_tabla->columnWidth(Columna), m_tabla->rowHeight(Fila));
    o.textElideMode = m_tabla->textElideMode();
    if (m_tabla->wordWrap()) o.features |= QStyleOptionViewItem::WrapText;
    return m_delegado->Texto_Pintado(o, i);
}

QRect tVistaTablaGrid::Rect_Boton_Memo(int Fila, int Columna) const {
    if (Columna < 0 || Columna >= ColumnCount() || DataController()->Registro(Fila) < 0) return {};
    const tPropiedadesEditor* p = Columns(Columna)->Properties();
    if (!p || p->Tipo != tTipoEditor::MemoBoton) return {};
    const QRect c = m_tabla->visualRect(Modelo()->index(Fila, Columna));
    if (c.isEmpty()) return {};
    const int alto = std::min(c.height() - Alto_Previa(), Alto_Linea());
    return QRect(c.right() - 18, c.top() + 1, 18, alto - 2);
}

void tVistaTablaGrid::SetGridLines(tLineas L) {
    m_lineas = L;
    m_tabla->setShowGrid(L != glNone);
    // Qt draws both lines or none; one-way lines come from the style sheet's cell borders.
    switch (L) {
        case glVertical: m_tabla->setStyleSheet(QStringLiteral("QTableView::item { border-right: 1px solid palette(mid); }")); m_tabla->setShowGrid(false); break;
        case glHorizontal: m_tabla->setStyleSheet(QStringLiteral("QTableView::item { border-bottom: 1px solid palette(mid); }")); m_tabla->setShowGrid(false); break;
        default: m_tabla->setStyleSheet(QString());
    }
}

void tVistaTablaGrid::SetColumnAutoWidth(bool V) {
    m_auto_ancho = V;
    m_tabla->setHorizontalScrollBarPolicy(V ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    Aplicar_Columnas();
}

int tVistaTablaGrid::AddBand(const QString& Titulo) {
    m_bandas.push_back({Titulo, true, 0});
    m_cabecera_bandas->update();
    return int(m_bandas.size()) - 1;
}

tInfoHitTest tVistaTablaGrid::HitTest(const QPoint& P) const {
    tInfoHitTest h;
    h.View = const_cast<tVistaTablaGrid*>(this);
    h.HitTestCode = htNone;
    auto dentro = [&](const QWidget* W) { return W->isVisible() && QRect(W->mapTo(this, QPoint(0, 0)), W->size()).contains(P); };
    auto local = [&](const QWidget* W) { return W->mapFrom(this, P); };
    if (dentro(m_caja_grupos)) {
        h.HitTestCode = htGroupByBox;
        h.Column = static_cast<tCajaGrupos*>(m_caja_grupos)->Columna_En(local(m_caja_grupos));
        return h;
    }
    if (dentro(m_caja_filtro)) {
        h.HitTestCode = htFilter;
        return h;
    }
    if (dentro(m_cabecera_bandas)) {
        h.Band = static_cast<tCabeceraBandas*>(m_cabecera_bandas)->Banda_En(local(m_cabecera_bandas));
        h.HitTestCode = h.Band >= 0 ? htBandHeader : htBand;
        return h;
    }
    if (Navigator() && dentro(Navigator())) {
        h.HitTestCode = htNavigator;
        return h;
    }
    if (dentro(m_pie)) {
        const QPoint q = local(m_pie);
        const auto* pie = static_cast<tPieGrid*>(m_pie);
        h.HitTestCode = htFooter;
        for (int i = 0; i < ColumnCount(); ++i) {
            if (m_tabla->isColumnHidden(i) || !pie->Rect_Columna(i).contains(q)) continue;
            h.Column = Columns(i);
            if (pie->Item(Columns(i))) h.HitTestCode = htFooterCell;
        }
        return h;
    }
    const QHeaderView* cab = m_tabla->horizontalHeader();
    if (dentro(cab)) {
        const int s = cab->logicalIndexAt(local(cab));
        h.HitTestCode = s >= 0 ? (m_cabecera->Boton_Filtro_En(local(cab)) >= 0 ? htColumnHeaderFilterButton : htColumnHeader) : htNone;
        if (s >= 0 && s < ColumnCount()) h.Column = Columns(s);
        return h;
    }
    const QHeaderView* ind = m_tabla->verticalHeader();
    if (dentro(ind)) {
        h.Row = ind->logicalIndexAt(local(ind));
        h.HitTestCode = h.Row >= 0 ? htRowIndicator : htIndicator;
        return h;
    }
    if (ind->isVisible() && cab->isVisible()) {
        // The corner over the indicator.
        const QRect esquina(m_tabla->mapTo(this, QPoint(m_tabla->frameWidth(), m_tabla->frameWidth())),
                            QSize(ind->width(), cab->height()));
        if (esquina.contains(P)) {
            h.HitTestCode = htIndicator;
            return h;
        }
    }
    if (!dentro(m_tabla->viewport())) return h;
    const QPoint q = local(m_tabla->viewport());
    h.Row = m_tabla->rowAt(q.y());
    if (h.Row < 0) return h;  // empty space under the rows
    const tControladorDatos* c = DataController();
    if (c->Es_Grupo(h.Row)) {
        h.HitTestCode = Rect_Boton_Expandir(h.Row).adjusted(-2, -2, 2, 2).contains(q) ? htExpandButton : htRecord;
        return h;
    }
    const int col = m_tabla->columnAt(q.x());
    if (c->Es_Pie_Grupo(h.Row)) {
        h.HitTestCode = htGroupFooter;
        if (col >= 0 && !Modelo()->Texto_Pie_Grupo(h.Row, *Columns(col)).isEmpty()) {
            h.HitTestCode = htGroupFooterCell;
            h.Column = Columns(col);
        }
        return h;
    }
    if (col < 0) {
        h.HitTestCode = htRecord;  // right of the last column, on the record's line
        return h;
    }
    h.Column = Columns(col);
    const int primera = Primera_Visible(m_tabla, ColumnCount());
    if (col == primera && q.x() < m_tabla->columnViewportPosition(col) + Ancho_Sangria()) {
        h.HitTestCode = htRowLevelIndent;
        h.Column = nullptr;
        return h;
    }
    if (Rect_Previa(h.Row).contains(q)) {
        h.HitTestCode = htPreview;
        h.Column = m_vista_previa;
        return h;
    }
    h.HitTestCode = htCell;
    return h;
}

void tVistaTablaGrid::Guardar_Opciones(QJsonObject& O) const {
    O[QStringLiteral("GroupByBox")] = GroupByBox();
    O[QStringLiteral("Header")] = Header();
    O[QStringLiteral("Footer")] = Footer();
    O[QStringLiteral("Indicator")] = Indicator();
    O[QStringLiteral("GridLines")] = int(m_lineas);
    O[QStringLiteral("ColumnAutoWidth")] = m_auto_ancho;
    O[QStringLiteral("ColumnHidingOnGrouping")] = m_ocultar_agrupadas;
    O[QStringLiteral("CellEndEllipsis")] = m_elipsis;
    O[QStringLiteral("CellAutoHeight")] = m_alto_auto;
    O[QStringLiteral("CellTextMaxLineCount")] = m_max_lineas;
    O[QStringLiteral("HeaderAutoHeight")] = HeaderAutoHeight();
    O[QStringLiteral("GroupFooters")] = int(GroupFooters());
    O[QStringLiteral("FilterBoxVisibility")] = int(m_filtro_box);
    O[QStringLiteral("PreviewVisible")] = m_previa_visible;
    O[QStringLiteral("PreviewField")] = m_vista_previa ? m_vista_previa->FieldName() : QString();
}

void tVistaTablaGrid::Restaurar_Opciones(const QJsonObject& O) {
    // Each option only when the text holds it with the right type; the others stay as they are.
    auto booleano = [&O](const char* K, const std::function<void(bool)>& Poner) {
        const QJsonValue v = O.value(QLatin1String(K));
        if (v.isBool()) Poner(v.toBool());
    };
    auto entero = [&O](const char* K, int Min, int Max, const std::function<void(int)>& Poner) {
        const QJsonValue v = O.value(QLatin1String(K));
        if (v.isDouble() && v.toInt(Min - 1) >= Min && v.toInt(Max + 1) <= Max) Poner(v.toInt());
    };
    booleano("GroupByBox", [this](bool V) { SetGroupByBox(V); });
    booleano("Header", [this](bool V) { SetHeader(V); });
    booleano("Footer", [this](bool V) { SetFooter(V); });
    booleano("Indicator", [this](bool V) { SetIndicator(V); });
    entero("GridLines", 0, 3, [this](int V) { SetGridLines(tLineas(V)); });
    booleano("ColumnAutoWidth", [this](bool V) { SetColumnAutoWidth(V); });
    booleano("ColumnHidingOnGrouping", [this](bool V) { SetColumnHidingOnGrouping(V); });
    booleano("CellEndEllipsis", [this](bool V) { SetCellEndEllipsis(V); });
    entero("CellTextMaxLineCount", 0, 1000, [this](int V) { SetCellTextMaxLineCount(V); });
    booleano("CellAutoHeight", [this](bool V) { SetCellAutoHeight(V); });
    booleano("HeaderAutoHeight", [this](bool V) { SetHeaderAutoHeight(V); });
    entero("GroupFooters", 0, 2, [this](int V) { SetGroupFooters(tModoPieGrupo(V)); });
    entero("FilterBoxVisibility", 0, 2, [this](int V) { SetFilterBoxVisibility(tVisibilidadCajaFiltro(V)); });
    const QString previa = O.value(QStringLiteral("PreviewField")).toString();
    if (tColumnaGrid* c = previa.isEmpty() ? nullptr : GetColumnByFieldName(previa)) SetPreviewColumn(c);
    booleano("PreviewVisible", [this](bool V) { SetPreviewVisible(V); });
}
