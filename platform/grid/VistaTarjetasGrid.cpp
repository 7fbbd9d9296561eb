// The card view.
#include "platform/grid/VistaTarjetasGrid.h"

#include "platform/grid/ModeloGrid.h"
#include "platform/grid/NavegadorGrid.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <algorithm>

// Lays out, paints and hit-tests cards in a scroll area, while the view below it owns the focused
// row. The geometry follows from the viewport width, CardWidth and the visible columns, and is
// worked out on each call, so painting and hit testing agree. The scroll bar counts rows of cards,
// not pixels, and Ajustar_Barra must run whenever rows, columns or size change. Clicks and keys go
// through SetFocusedRow, which moves the dataset; changes reported by the data controller enter
// Fila_Actual without moving it again.
class tAreaTarjetas : public QAbstractScrollArea {
   public:
    explicit tAreaTarjetas(tVistaTarjetasGrid* V) : QAbstractScrollArea(V), m_vista(V) {
        setObjectName(QStringLiteral("Site"));
        setFocusPolicy(Qt::StrongFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setBackgroundRole(QPalette::Dark);
    }
    static constexpr int kHueco = 8;
    int Alto_Linea() const { return fontMetrics().height() + 6; }
    bool Es_Imagen(int Columna) const {
        const tPropiedadesEditor* p = m_vista->Columns(Columna)->Properties();
        return p && p->Tipo == tTipoEditor::Imagen;
    }
    // The visible columns: the caption first, then the card's rows. The caption is the first
    // column with a text: a picture in the caption band would leave it blank and the picture
    // unseen, so a picture before it takes its place among the rows.
    QList<int> Columnas() const {
        QList<int> r;
        for (int i = 0; i < m_vista->ColumnCount(); ++i)
            if (m_vista->Columns(i)->Visible()) r << i;
        const auto texto = std::find_if(r.begin(), r.end(), [this](int C) { return !Es_Imagen(C); });
        if (texto != r.end() && texto != r.begin()) {
            // The column is copied first because erase invalidates the iterator. With columns 0
            // (picture), 2 and 3 visible the list 0, 2, 3 becomes 2, 0, 3. When all are pictures
            // the order stays, and a picture column heads the list.
            const int titulo = *texto;
            r.erase(texto);
            r.prepend(titulo);
        }
        return r;
    }
    int Lineas_Fila(int Columna) const { return Es_Imagen(Columna) ? 4 : 1; }
    // Every card gets the height of all its columns, even when empty rows are left out, so
    // positions can be computed without reading any data. With a line of 20 and, after the
    // caption, three text columns and a picture, it is 24 + 7 * 20 + 6 = 170.
    int Alto_Tarjeta() const {
        const QList<int> cs = Columnas();
        int lineas = 0;
        for (int i = 1; i < cs.size(); ++i) lineas += Lineas_Fila(cs[i]);
        return Alto_Linea() + 4 + lineas * Alto_Linea() + 6;
    }
    // One gap is taken off for the left margin, then each card counts with the gap after it: a
    // width of 1000 with cards of 300 gives 992 / 308 = 3. The minimum of 1 keeps the divisions by
    // this value valid in a narrow viewport.
    int Por_Fila() const { return std::max(1, (viewport()->width() - kHueco) / (m_vista->CardWidth + kHueco)); }
    void Ajustar_Barra() {
        const int n = m_vista->RowCount();
        // Rounds up so a part-filled last row counts: 10 cards at 3 per row make 4 rows. If 2 rows
        // fit the height, the bar runs from 0 to 2 and the page step is 2, which Fila_Actual and
        // Filas_Pagina rely on.
        const int filas = (n + Por_Fila() - 1) / Por_Fila();
        const int vistas = std::max(1, viewport()->height() / (Alto_Tarjeta() + kHueco));
        verticalScrollBar()->setRange(0, std::max(0, filas - vistas));
        verticalScrollBar()->setPageStep(vistas);
    }
    // Viewport coordinates, which fall outside the viewport for cards scrolled away. With 3 cards
    // per row, height 170 and the bar at 1, row 7 is in card row 2 - 1 = 1 and column 1, so it
    // starts at x 316, y 186.
    QRect Rect(int Fila) const {
        const int pf = Por_Fila();
        const int fila_tarjetas = Fila / pf - verticalScrollBar()->value();
        return QRect(kHueco + (Fila % pf) * (m_vista->CardWidth + kHueco), kHueco + fila_tarjetas * (Alto_Tarjeta() + kHueco),
                     m_vista->CardWidth, Alto_Tarjeta());
    }
    int Fila_En(const QPoint& P) const {
        const int pf = Por_Fila();
        const int col = (P.x() - kHueco) / (m_vista->CardWidth + kHueco);
        const int fil = (P.y() - kHueco) / (Alto_Tarjeta() + kHueco) + verticalScrollBar()->value();
        // Integer division rounds toward zero, so a point in the left or top margin would count as
        // column or row 0. A column past the last one would give the index of a card in the next
        // row.
        if (P.x() < kHueco || P.y() < kHueco || col >= pf) return -1;
        const int f = fil * pf + col;
        // The division counts the gap as part of the card before it; testing the real rectangle
        // makes the gaps return -1.
        return f < m_vista->RowCount() && Rect(f).contains(P) ? f : -1;
    }
    // The rows a card shows, top to bottom: without EmptyRows, rows with nothing to show are left out.
    struct tFilaTarjeta {
        int Columna, Y, Alto;
    };
    // An unchecked box is not empty: its check state is valid, so the row stays.
    bool Vacia(int Fila, int Columna) const {
        const QModelIndex x = m_vista->Modelo()->index(Fila, Columna);
        return x.data().toString().isEmpty() && !x.data(tModeloGrid::RolImagen).isValid() &&
               !x.data(Qt::CheckStateRole).isValid() && !x.data(Qt::DecorationRole).isValid();
    }
    // Shared by paintEvent and Columna_En, so a click finds the row that was drawn. A row left out
    // takes no height: those below move up and the free space stays at the card's foot.
    std::vector<tFilaTarjeta> Disposicion(int Fila) const {
        std::vector<tFilaTarjeta> r;
        const QList<int> cs = Columnas();
        int y = Rect(Fila).top() + Alto_Linea() + 4;
        for (int i = 1; i < cs.size(); ++i) {
            if (!m_vista->EmptyRows && Vacia(Fila, cs[i])) continue;
            const int h = Lineas_Fila(cs[i]) * Alto_Linea();
            r.push_back({cs[i], y, h});
            y += h;
        }
        return r;
    }
    // The row of a card under a point: the column and whether on its caption part.
    int Columna_En(int Fila, const QPoint& P, bool& Titulo) const {
        const QRect r = Rect(Fila);
        const QList<int> cs = Columnas();
        // The caption band belongs to the first column over its whole width; below it, the left
        // two fifths of a row are the caption and the rest the value, the same split paintEvent
        // uses.
        if (P.y() < r.top() + Alto_Linea() + 4) {
            Titulo = true;
            return cs.isEmpty() ? -1 : cs.first();
        }
        for (const tFilaTarjeta& f : Disposicion(Fila))
            if (P.y() >= f.Y && P.y() < f.Y + f.Alto) {
                Titulo = P.x() < r.left() + r.width() * 2 / 5;
                return f.Columna;
            }
        return -1;
    }

   protected:
    void resizeEvent(QResizeEvent* E) override {
        QAbstractScrollArea::resizeEvent(E);
        Ajustar_Barra();
    }
    // The bar moves in rows of cards, so its deltas are no pixel distance to shift the picture by;
    // everything is repainted.
    void scrollContentsBy(int, int) override { viewport()->update(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(viewport());
        const int n = m_vista->RowCount();
        const int pf = Por_Fila();
        const QList<int> cs = Columnas();
        tModeloGrid* m = m_vista->Modelo();
        const QPalette& pal = palette();
        QFont negrita = font();
        negrita.setBold(true);
        // Starts at the first card of the topmost row in sight. Tops never decrease with the
        // index, so the first card below the viewport ends the loop and the data of later ones is
        // not read.
        for (int f = verticalScrollBar()->value() * pf; f < n; ++f) {
            const QRect r = Rect(f);
            if (r.top() > viewport()->height()) break;
            // A group row is not drawn, but its place stays blank because Rect counts it like any
            // other row.
            if (m->data(m->index(f, 0), tModeloGrid::RolGrupo).toBool()) continue;
            const bool foco = f == m_vista->FocusedRow();
            p.fillRect(r, pal.color(QPalette::Base));
            p.setPen(QPen(foco ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid), m_vista->CardBorderWidth));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            if (cs.isEmpty()) continue;
            // Caption row.
            const QRect titulo(r.left() + 1, r.top() + 1, r.width() - 2, Alto_Linea() + 2);
            p.fillRect(titulo, foco ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button));
            p.setFont(negrita);
            p.setPen(foco ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::ButtonText));
            p.drawText(titulo.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       fontMetrics().elidedText(m->index(f, cs.first()).data().toString(), Qt::ElideRight, titulo.width() - 12));
            p.setFont(font());
            // On a card 300 wide the captions take 120: the label is 112 wide from x 6, and the
            // value starts at 120 and is 174 wide.
            const int ancho_titulo = r.width() * 2 / 5;
            for (const tFilaTarjeta& fila : Disposicion(f)) {
                const QModelIndex x = m->index(f, fila.Columna);
                const int h = fila.Alto, y = fila.Y;
                const QRect etiqueta(r.left() + 6, y, ancho_titulo - 8, Alto_Linea());
                const QRect valor(r.left() + ancho_titulo, y, r.width() - ancho_titulo - 6, h);
                p.setPen(pal.color(QPalette::PlaceholderText));
                p.drawText(etiqueta, Qt::AlignLeft | Qt::AlignVCenter,
                           fontMetrics().elidedText(m_vista->Columns(fila.Columna)->Caption() + QLatin1Char(':'), Qt::ElideRight, etiqueta.width()));
                const QVariant img = x.data(tModeloGrid::RolImagen);
                const QVariant check = x.data(Qt::CheckStateRole);
                const QVariant icono = x.data(Qt::DecorationRole);
                QRect texto = valor;
                if (img.isValid()) {
                    const QImage im = img.value<QImage>();
                    // Fits the picture within the value's area, less a small margin, and enlarges
                    // small ones too. In a space of 172 by 76, a picture of 400 by 200 is drawn at
                    // 152 by 76.
                    const QSize s = im.size().scaled(valor.size() - QSize(2, 4), Qt::KeepAspectRatio);
                    p.drawImage(QRect(valor.topLeft() + QPoint(0, 2), s), im);
                } else if (check.isValid()) {
                    QStyleOptionButton o;
                    o.rect = QRect(valor.left(), valor.top() + (Alto_Linea() - 14) / 2, 14, 14);
                    o.state = QStyle::State_Enabled | (check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
                    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &p, this);
                    texto.setLeft(valor.left() + 20);
                }
                if (icono.canConvert<QIcon>()) {
                    icono.value<QIcon>().paint(&p, QRect(texto.left(), texto.top() + (Alto_Linea() - 16) / 2, 16, 16));
                    texto.setLeft(texto.left() + 20);
                }
                const QVariant color = x.data(Qt::ForegroundRole);
                const QVariant fuente = x.data(Qt::FontRole);
                p.setPen(color.isValid() ? color.value<QColor>() : pal.color(QPalette::Text));
                if (fuente.isValid()) p.setFont(fuente.value<QFont>());
                // Keeps the text on the row's first line even when the row is four lines high.
                // simplified() turns line breaks into blanks, so a memo reads as one line.
                p.drawText(texto.adjusted(0, 0, 0, -(h - Alto_Linea())), Qt::AlignLeft | Qt::AlignVCenter,
                           fontMetrics().elidedText(x.data().toString().simplified(), Qt::ElideRight, texto.width()));
                // The cell's font must not carry over to the next row's label.
                p.setFont(font());
            }
        }
    }
    void mousePressEvent(QMouseEvent* E) override {
        const int f = Fila_En(E->position().toPoint());
        if (f >= 0) m_vista->SetFocusedRow(f);
    }
    void mouseDoubleClickEvent(QMouseEvent* E) override {
        // HitTest takes coordinates of the view, while the event has those of the viewport.
        const tInfoHitTest h = m_vista->HitTest(viewport()->mapTo(m_vista, E->position().toPoint()));
        if ((h.HitTestCode == htCell || h.HitTestCode == htRecord) && m_vista->OnCellDblClick)
            m_vista->OnCellDblClick(*m_vista, h.Row, h.Column);
    }
    void wheelEvent(QWheelEvent* E) override {
        // A usual wheel notch is 120 units, so one notch moves one row of cards; turning away from
        // the user scrolls up.
        verticalScrollBar()->setValue(verticalScrollBar()->value() - E->angleDelta().y() / 120);
    }
    void keyPressEvent(QKeyEvent* E) override {
        const int f = m_vista->FocusedRow(), pf = Por_Fila(), n = m_vista->RowCount();
        int nueva = f;
        switch (E->key()) {
            case Qt::Key_Left: nueva = f - 1; break;
            case Qt::Key_Right: nueva = f + 1; break;
            case Qt::Key_Up: nueva = f - pf; break;
            case Qt::Key_Down: nueva = f + pf; break;
            case Qt::Key_Home: nueva = 0; break;
            case Qt::Key_End: nueva = n - 1; break;
            default: QAbstractScrollArea::keyPressEvent(E); return;
        }
        // Out-of-range moves stop at the ends: with 10 rows and 3 per card row, Down from row 8
        // asks for 11 and gets 9. Without rows, clamp would have its upper bound under its lower
        // one, which is undefined.
        if (n > 0) m_vista->SetFocusedRow(std::clamp(nueva, 0, n - 1));
    }

   private:
    tVistaTarjetasGrid* m_vista;
};

tVistaTarjetasGrid::tVistaTarjetasGrid(QWidget* Padre) : tVistaGrid(tTipoVista::Tarjetas, Padre) {
    setObjectName(QStringLiteral("cxGridDBCardView"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_area = new tAreaTarjetas(this);
    l->addWidget(m_area, 1);
    Anadir_Navegador();
    l->addWidget(Navigator());
    Navigator()->hide();
    setFocusProxy(m_area);
    // False because the controller has already moved; the view only follows.
    connect(DataController(), &tControladorDatos::RegistroActualCambiado, this, [this](int Fila) { Fila_Actual(Fila, false); });
    connect(DataController(), &tControladorDatos::RegistroCambiado, m_area->viewport(), qOverload<>(&QWidget::update));
    connect(this, &tVistaGrid::ColumnasCambiadas, this, [this]() { Columna_Cambiada(nullptr); });
}

QWidget* tVistaTarjetasGrid::Area() const { return m_area->viewport(); }

// A card partly in sight returns its whole rectangle, not the visible part.
QRect tVistaTarjetasGrid::Rect_Tarjeta(int Fila) const {
    const QRect r = m_area->Rect(Fila);
    return r.intersects(m_area->viewport()->rect()) ? r : QRect();
}

void tVistaTarjetasGrid::Columna_Cambiada(tColumnaGrid*) {
    m_area->Ajustar_Barra();
    m_area->viewport()->update();
}

void tVistaTarjetasGrid::Filas_Cambiadas() {
    m_area->Ajustar_Barra();
    // After a reload the same index may hold another record. Forgetting the old row makes
    // Fila_Actual announce the focus again whenever there is a current row. The bar is adjusted
    // before this, so scrolling works with the new range.
    m_fila = -1;
    Fila_Actual(DataController()->Fila_Actual(), false);
}

void tVistaTarjetasGrid::Fila_Actual(int Fila, bool Mover_Dataset) {
    // With no rows this gives -1, meaning no focus.
    if (Fila >= RowCount()) Fila = RowCount() - 1;
    const bool cambia = Fila != m_fila;
    // Stored before the dataset moves: if the controller reports the same row back during
    // Ir_A_Fila, the nested call sees no change and the signal goes out once.
    m_fila = Fila;
    if (Mover_Dataset && Fila >= 0) DataController()->Ir_A_Fila(Fila);
    if (Fila >= 0) {
        // Bring the card into sight.
        const int pf = m_area->Por_Fila();
        QScrollBar* b = m_area->verticalScrollBar();
        const int fila_tarjetas = Fila / pf;
        if (fila_tarjetas < b->value()) b->setValue(fila_tarjetas);
        else if (fila_tarjetas >= b->value() + b->pageStep()) b->setValue(fila_tarjetas - b->pageStep() + 1);
    }
    m_area->viewport()->update();
    if (Navigator()) Navigator()->Actualizar();
    if (cambia) Q_EMIT FocusedRecordChanged(Fila);
}

void tVistaTarjetasGrid::SetFocusedRow(int Fila) {
    // A row out of range is ignored and the focus stays where it was.
    if (Fila < 0 || Fila >= RowCount()) return;
    Fila_Actual(Fila, true);
}

QList<int> tVistaTarjetasGrid::SelectedRows() const { return m_fila >= 0 ? QList<int>{m_fila} : QList<int>{}; }

int tVistaTarjetasGrid::Filas_Pagina() const {
    return m_area->Por_Fila() * std::max(1, m_area->verticalScrollBar()->pageStep());
}

// Goes from the outside in: navigator, viewport, card, then the row within the card. A point in a
// gap stays htNone with Row -1, and one on a card but on none of its rows is htRecord without a
// column.
tInfoHitTest tVistaTarjetasGrid::HitTest(const QPoint& P) const {
    tInfoHitTest h;
    h.View = const_cast<tVistaTarjetasGrid*>(this);
    h.HitTestCode = htNone;
    if (Navigator() && Navigator()->isVisible() && Navigator()->geometry().contains(P)) {
        h.HitTestCode = htNavigator;
        return h;
    }
    QWidget* vp = m_area->viewport();
    const QPoint q = vp->mapFrom(this, P);
    if (!vp->rect().contains(q)) return h;
    h.Row = m_area->Fila_En(q);
    if (h.Row < 0) return h;
    bool titulo = false;
    const int c = m_area->Columna_En(h.Row, q, titulo);
    h.HitTestCode = htRecord;
    if (c >= 0) {
        h.Column = Columns(c);
        h.HitTestCode = titulo ? htRowCaption : htCell;
    }
    return h;
}

void tVistaTarjetasGrid::Guardar_Opciones(QJsonObject& O) const { O[QStringLiteral("EmptyRows")] = EmptyRows; }

void tVistaTarjetasGrid::Restaurar_Opciones(const QJsonObject& O) {
    // A missing or non-boolean value leaves the current setting as it is.
    if (O.value(QStringLiteral("EmptyRows")).isBool()) EmptyRows = O.value(QStringLiteral("EmptyRows")).toBool();
}
