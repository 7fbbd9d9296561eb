// Painting of the table view's cells.
#include "platform/grid/DelegadoGrid.h"

#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ModeloGrid.h"
#include "platform/grid/VistaTablaGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

tDelegadoGrid::tDelegadoGrid(tVistaTablaGrid* Vista) : QStyledItemDelegate(Vista), m_vista(Vista) {}

QSize tDelegadoGrid::sizeHint(const QStyleOptionViewItem& Opcion, const QModelIndex& I) const {
    QSize s = QStyledItemDelegate::sizeHint(Opcion, I);
    s.setHeight(m_vista->Alto_Linea());
    return s;
}

static int Primera_Visible(const QTableView* T) {
    const QHeaderView* h = T->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int l = h->logicalIndex(v);
        if (!h->isSectionHidden(l)) return l;
    }
    return -1;
}

void tDelegadoGrid::initStyleOption(QStyleOptionViewItem* O, const QModelIndex& I) const {
    QStyledItemDelegate::initStyleOption(O, I);
    if (!(O->features & QStyleOptionViewItem::HasDisplay) || O->text.isEmpty()) return;
    if (!m_vista->CellEndEllipsis() || (O->features & QStyleOptionViewItem::WrapText)) {
        O->textElideMode = Qt::ElideNone;
        return;
    }
    // The style would elide too, but only here the painted text is known: elide it the way the
    // style lays the text out (its text rectangle less the text margins) and let it draw as is.
    const QStyle* st = O->widget ? O->widget->style() : QApplication::style();
    const QRect r = st->subElementRect(QStyle::SE_ItemViewItemText, O, O->widget);
    const int margen = st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, O->widget) + 1;
    QString t = O->text;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    O->text = O->fontMetrics.elidedText(t, Qt::ElideRight, std::max(0, r.width() - 2 * margen));
    O->textElideMode = Qt::ElideNone;
}

QString tDelegadoGrid::Texto_Pintado(const QStyleOptionViewItem& Opcion, const QModelIndex& I) const {
    QStyleOptionViewItem o = Opcion;
    const tColumnaGrid* c = I.column() < m_vista->ColumnCount() ? m_vista->Columns(I.column()) : nullptr;
    if (c && c->Properties() && c->Properties()->Tipo == tTipoEditor::MemoBoton) o.rect.setRight(o.rect.right() - 18);
    if (I.column() == Primera_Visible(m_vista->Tabla())) o.rect.setLeft(o.rect.left() + std::min(m_vista->Ancho_Sangria(), o.rect.width()));
    if (m_vista->PreviewVisible()) o.rect.setHeight(o.rect.height() - m_vista->Alto_Previa());
    initStyleOption(&o, I);
    return o.text;
}

void tDelegadoGrid::Pintar_Pie_Grupo(QPainter* P, const QStyleOptionViewItem& Opcion, const QModelIndex& I) const {
    P->save();
    const QVariant fondo = I.data(Qt::BackgroundRole);
    P->fillRect(Opcion.rect, fondo.isValid() ? fondo.value<QColor>() : Opcion.palette.color(QPalette::Button));
    QRect r = Opcion.rect;
    // The footer sits under its group's records, indented as they are.
    if (I.column() == Primera_Visible(m_vista->Tabla())) r.setLeft(r.left() + (I.data(tModeloGrid::RolNivel).toInt() + 1) * m_vista->Sangria_Nivel());
    const QString t = I.data(Qt::DisplayRole).toString();
    if (!t.isEmpty()) {
        const QRect caja = r.adjusted(2, 2, -2, -2);
        P->setPen(Opcion.palette.color(QPalette::Mid));
        P->drawRect(caja.adjusted(0, 0, -1, -1));
        const QVariant f = I.data(Qt::FontRole);
        if (f.isValid()) P->setFont(f.value<QFont>());
        const QVariant c = I.data(Qt::ForegroundRole);
        P->setPen(c.isValid() ? c.value<QColor>() : Opcion.palette.color(QPalette::ButtonText));
        const int a = I.data(Qt::TextAlignmentRole).toInt();
        P->drawText(caja.adjusted(3, 0, -3, 0), (a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                    Opcion.fontMetrics.elidedText(t, Qt::ElideRight, caja.width() - 6));
    }
    P->setPen(Opcion.palette.color(QPalette::Mid));
    P->drawLine(Opcion.rect.bottomLeft(), Opcion.rect.bottomRight());
    P->restore();
}

void tDelegadoGrid::Pintar_Grupo(QPainter* P, const QStyleOptionViewItem& Opcion, const QModelIndex& I) const {
    const QModelIndex primera = I.sibling(I.row(), 0);
    QStyleOptionViewItem o = Opcion;
    initStyleOption(&o, primera);
    const QVariant fondo = primera.data(Qt::BackgroundRole);
    P->save();
    P->fillRect(Opcion.rect, fondo.isValid() ? fondo.value<QColor>() : Opcion.palette.color(QPalette::AlternateBase));
    if (Opcion.state & QStyle::State_Selected)
        P->fillRect(Opcion.rect, Opcion.palette.color(QPalette::Highlight).lighter(170));
    const QRect boton = m_vista->Rect_Boton_Expandir(I.row()).translated(0, Opcion.rect.top() - m_vista->Tabla()->rowViewportPosition(I.row()));
    P->setPen(Opcion.palette.color(QPalette::Mid));
    P->setBrush(Opcion.palette.color(QPalette::Base));
    P->drawRect(boton.adjusted(0, 0, -1, -1));
    P->setPen(Opcion.palette.color(QPalette::Text));
    const QPoint c = boton.center();
    P->drawLine(c.x() - 2, c.y(), c.x() + 2, c.y());
    if (!primera.data(tModeloGrid::RolExpandido).toBool()) P->drawLine(c.x(), c.y() - 2, c.x(), c.y() + 2);
    QRect texto = Opcion.rect;
    texto.setLeft(boton.right() + 6);
    texto.setHeight(m_vista->Alto_Linea());
    P->setFont(o.font);
    const QVariant color = primera.data(Qt::ForegroundRole);
    P->setPen(color.isValid() ? color.value<QColor>() : Opcion.palette.color(QPalette::Text));
    P->drawText(texto, Qt::AlignLeft | Qt::AlignVCenter, primera.data(Qt::DisplayRole).toString());
    P->setPen(Opcion.palette.color(QPalette::Mid));
    P->drawLine(Opcion.rect.bottomLeft(), Opcion.rect.bottomRight());
    P->restore();
}

void tDelegadoGrid::Pintar_Previa(QPainter* P, const QStyleOptionViewItem& Opcion, const QModelIndex& I) const {
    tColumnaGrid* c = m_vista->PreviewColumn();
    if (!m_vista->PreviewVisible()) return;
    const QTableView* t = m_vista->Tabla();
    // The preview runs under the whole row: each cell paints its own slice of one text.
    QRect fila = m_vista->Rect_Previa(I.row());
    fila.translate(0, Opcion.rect.top() - t->rowViewportPosition(I.row()));
    const QRect trozo = fila.intersected(Opcion.rect);
    if (trozo.isEmpty()) return;
    // A preview without a column keeps its lines, empty.
    const QString texto = c ? m_vista->Modelo()->data(I.sibling(I.row(), c->Index()), tModeloGrid::RolValor).toString() : QString();
    P->save();
    P->setClipRect(trozo);
    const tEstiloGrid& e = m_vista->Styles().Preview;
    if (e.Color.isValid()) P->fillRect(trozo, e.Color);
    QFont f = e.Font ? *e.Font : Opcion.font;
    P->setFont(f);
    P->setPen(e.TextColor.isValid() ? e.TextColor : Opcion.palette.color(QPalette::Highlight).darker(130));
    P->drawText(fila.adjusted(24, 0, -4, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto);
    P->restore();
}

void tDelegadoGrid::paint(QPainter* P, const QStyleOptionViewItem& Opcion, const QModelIndex& I) const {
    if (I.data(tModeloGrid::RolGrupo).toBool()) {
        Pintar_Grupo(P, Opcion, I);
        return;
    }
    if (I.data(tModeloGrid::RolPieGrupo).toBool()) {
        Pintar_Pie_Grupo(P, Opcion, I);
        return;
    }
    QStyleOptionViewItem o = Opcion;
    const QTableView* t = m_vista->Tabla();
    // Records under groups: the first visible column gives up the level indent.
    if (I.column() == Primera_Visible(t) && m_vista->Ancho_Sangria() > 0) {
        const int sangria = std::min(m_vista->Ancho_Sangria(), o.rect.width());
        P->fillRect(QRect(o.rect.left(), o.rect.top(), sangria, o.rect.height()), Opcion.palette.color(QPalette::AlternateBase));
        o.rect.setLeft(o.rect.left() + sangria);
    }
    const bool previa = m_vista->PreviewVisible();
    QRect celda = o.rect;
    if (previa) celda.setHeight(o.rect.height() - m_vista->Alto_Previa());
    const tColumnaGrid* col = I.column() < m_vista->ColumnCount() ? m_vista->Columns(I.column()) : nullptr;
    const bool boton = col && col->Properties() && col->Properties()->Tipo == tTipoEditor::MemoBoton;
    QRect rect_boton;
    if (boton) {
        rect_boton = QRect(celda.right() - 17, celda.top() + 1, 18, std::min(celda.height(), m_vista->Alto_Linea()) - 2);
        celda.setRight(celda.right() - 18);
    }
    if (!m_vista->InvertSelect && m_vista->CellSelect() && t->currentIndex() == I) o.state.setFlag(QStyle::State_Selected, false);
    if (previa && (Opcion.state & QStyle::State_Selected)) P->fillRect(o.rect, Opcion.palette.color(QPalette::Highlight).lighter(175));
    o.rect = celda;
    const QVariant imagen = I.data(tModeloGrid::RolImagen);
    if (imagen.isValid()) {
        QStyledItemDelegate::paint(P, o, I);
        const QImage img = imagen.value<QImage>();
        const QRect r = o.rect.adjusted(1, 1, -1, -1);
        const QSize s = img.size().scaled(r.size(), Qt::KeepAspectRatio);
        P->drawImage(QRect(QPoint(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2), s), img);
    } else {
        QStyledItemDelegate::paint(P, o, I);
    }
    if (boton) {
        QStyleOptionButton b;
        b.rect = rect_boton;
        b.text = QStringLiteral("...");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        b.palette = Opcion.palette;
        b.fontMetrics = Opcion.fontMetrics;
        const QStyle* st = Opcion.widget ? Opcion.widget->style() : QApplication::style();
        st->drawControl(QStyle::CE_PushButton, &b, P, Opcion.widget);
    }
    if (previa) Pintar_Previa(P, Opcion, I);
}
