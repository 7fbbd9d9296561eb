// Painting of the table view's cells.
#include "platform/grid/DelegadoGrid.h"

#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/ModeloGrid.h"
#include "platform/grid/VistaTablaGrid.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <QVarLengthArray>
#include <QtMath>
#include <QTableView>

// The texts kept: some three screens of cells of a large window, so the repaints of a list read
// again and a short scroll back find theirs; a text laid out takes about 2 KB, and as much
// again with its glyphs kept.
constexpr int kTextosGuardados = 1024;

tDelegadoGrid::tDelegadoGrid(tVistaTablaGrid* Vista) : QStyledItemDelegate(Vista), m_vista(Vista), m_textos(kTextosGuardados) {}

tDelegadoGrid::~tDelegadoGrid() = default;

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

// Styles that leave an item view's cell to the common style's painting: the direct painting
// below repeats that one, so any other style (a style sheet's, a proxy) paints its own cells.
static bool Estilo_Comun(const QStyle* St) {
    const char* n = St->metaObject()->className();
    return !qstrcmp(n, "QFusionStyle") || !qstrcmp(n, "QWindowsStyle") || !qstrcmp(n, "QCommonStyle");
}

// Characters that break a line, or pick a text variant, where the common cell has one line.
static bool Una_Linea(const QString& T) {
    for (const QChar c : T) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x9C || u == 0x2028 || u == 0x2029) return false;
    }
    return true;
}

tDelegadoGrid::tTextoCelda* tDelegadoGrid::Texto_Guardado(const QStyleOptionViewItem& O, int Ancho, bool Elidir) const {
    const int forma = int(O.displayAlignment) | (O.direction == Qt::RightToLeft ? 1 << 30 : 0) |
                      (O.features & QStyleOptionViewItem::WrapText ? 1 << 29 : 0);
    tClaveTexto k{O.text, O.font, Ancho, forma, Elidir};
    if (tTextoCelda* e = m_textos.object(k)) return e;
    auto* e = new tTextoCelda;
    e->Pintado = Elidir ? O.fontMetrics.elidedText(O.text, Qt::ElideRight, Ancho) : O.text;
    m_textos.insert(std::move(k), e);
    return e;
}

const tDelegadoGrid::tCajas& tDelegadoGrid::Cajas(const QStyleOptionViewItem& O, const QStyle* St) const {
    const tClaveCajas k{St,
                        O.rect.size(),
                        int(O.features),
                        int(O.state),
                        O.decorationSize,
                        int(O.decorationPosition),
                        int(O.decorationAlignment),
                        int(O.displayAlignment),
                        int(O.direction),
                        int(O.checkState),
                        !O.text.isEmpty(),
                        !O.icon.isNull(),
                        O.font};
    if (auto it = m_cajas.constFind(k); it != m_cajas.cend()) return *it;
    // A handful of kinds in a list; a bound all the same, as sizes change with the columns'.
    if (m_cajas.size() >= 256) m_cajas.clear();
    const QPoint origen = O.rect.topLeft();
    const QWidget* w = O.widget;
    tCajas c;
    c.Texto = St->subElementRect(QStyle::SE_ItemViewItemText, &O, w).translated(-origen);
    c.Casilla = St->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &O, w).translated(-origen);
    c.Icono = St->subElementRect(QStyle::SE_ItemViewItemDecoration, &O, w).translated(-origen);
    c.Foco = St->subElementRect(QStyle::SE_ItemViewItemFocusRect, &O, w).translated(-origen);
    return *m_cajas.insert(k, c);
}

void tDelegadoGrid::Recortar_Texto(QStyleOptionViewItem* O, bool Siempre) const {
    if (!(O->features & QStyleOptionViewItem::HasDisplay) || O->text.isEmpty()) return;
    if ((!m_vista->CellEndEllipsis() && !Siempre) || (O->features & QStyleOptionViewItem::WrapText)) {
        O->textElideMode = Qt::ElideNone;
        return;
    }
    // The style would elide too, but only here the painted text is known: elide it the way the
    // style lays the text out (its text rectangle less the text margins) and let it draw as is.
    const QStyle* st = O->widget ? O->widget->style() : QApplication::style();
    const QRect r = st->subElementRect(QStyle::SE_ItemViewItemText, O, O->widget);
    const int margen = st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, O->widget) + 1;
    const int ancho = std::max(0, r.width() - 2 * margen);
    if (Una_Linea(O->text)) {
        O->text = Texto_Guardado(*O, ancho, true)->Pintado;
    } else {
        QString t = O->text;
        t.replace(QLatin1Char('\n'), QChar::LineSeparator);
        O->text = O->fontMetrics.elidedText(t, Qt::ElideRight, ancho);
    }
    O->textElideMode = Qt::ElideNone;
}

void tDelegadoGrid::initStyleOption(QStyleOptionViewItem* O, const QModelIndex& I) const {
    QStyledItemDelegate::initStyleOption(O, I);
    // A date or a time keeps to one line whatever the view wraps: broken at its blanks, its day,
    // month, year and time would read as values of their own. Too narrow, it ends in an ellipsis.
    const bool una_linea = m_vista->Columna_Una_Linea(I.column());
    if (una_linea) O->features &= ~QStyleOptionViewItem::WrapText;
    Recortar_Texto(O, una_linea);
}

// The common cell, as the common style's item painting draws it (background, selection, a check
// box, an icon beside the text, one line of text or the lines word wrap breaks it into, focus
// frame), with the text elided and laid out once for its width and font. False, having painted
// nothing, for any other cell: an icon above or below its text, a text with line breaks of its
// own, wrapped lines the cell cannot hold whole (or one wider than it) not centred vertically.
bool tDelegadoGrid::Pintar_Celda_Texto(QPainter* P, const QStyleOptionViewItem& O, bool Elidir_Siempre) const {
    if ((O.state & QStyle::State_Editing) || !O.showDecorationSelected) return false;
    if (O.decorationPosition != QStyleOptionViewItem::Left && O.decorationPosition != QStyleOptionViewItem::Right) return false;
    const QWidget* w = O.widget;
    const QStyle* st = w ? w->style() : QApplication::style();
    if (!Estilo_Comun(st)) return false;
    // Text alone in a cell whose decoration is painted selected: the text rectangle is the whole
    // cell. A check box and an icon take their places where the style lays them out, and the
    // text the rest; the text sits inside its rectangle by the focus frame's margin.
    const QRect caja = O.rect;
    const bool casilla = O.features & QStyleOptionViewItem::HasCheckIndicator;
    const bool icono = O.features & QStyleOptionViewItem::HasDecoration;
    const bool compartida = casilla || icono;
    // The places of the check box, the icon and the text by the cell's kind, not measured again.
    const tCajas* cajas = compartida ? &Cajas(O, st) : nullptr;
    const QRect caja_texto = cajas ? cajas->Texto.translated(caja.topLeft()) : caja;
    const int margen = st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    const QRect rect_texto = caja_texto.adjusted(margen, 0, -margen, 0);
    const bool hay_texto = (O.features & QStyleOptionViewItem::HasDisplay) && !O.text.isEmpty();
    tTextoCelda* e = nullptr;
    bool recortar = false;  // the lines the style shows of a text, not the text laid out
    if (hay_texto) {
        if (!Una_Linea(O.text)) return false;
        // Word wrap leaves a text whole (no ellipsis): the cell is common while its lines fit.
        const bool ajustar = O.features & QStyleOptionViewItem::WrapText;
        e = Texto_Guardado(O, std::max(0, rect_texto.width()), (m_vista->CellEndEllipsis() || Elidir_Siempre) && !ajustar);
        if (!e->Linea && !e->Pintado.isEmpty()) {
            e->Linea = std::make_unique<QTextLayout>(e->Pintado, O.font);
            QTextOption op;
            op.setWrapMode(ajustar ? QTextOption::WordWrap : QTextOption::ManualWrap);
            op.setTextDirection(O.direction);
            op.setAlignment(QStyle::visualAlignment(O.direction, O.displayAlignment));
            e->Linea->setTextOption(op);
            e->Linea->setCacheEnabled(true);
            // The lines one under the other, as the style lays a wrapped text out.
            e->Linea->beginLayout();
            qreal alto = 0;
            e->Cabe = true;
            for (QTextLine l = e->Linea->createLine(); l.isValid(); l = e->Linea->createLine()) {
                l.setLineWidth(rect_texto.width());
                l.setPosition(QPointF(0, alto));
                alto += l.height();
                e->Cabe = e->Cabe && l.naturalTextWidth() <= rect_texto.width();
                ++e->Lineas;
            }
            e->Linea->endLayout();
            e->Alto = qCeil(e->Linea->lineAt(0).height());
            e->Alto_Caja = e->Linea->boundingRect().size().toSize().height();
            e->Alto_Total = qCeil(alto);
        }
        // Wrapped lines the cell cannot hold whole, or one of them wider than the cell (a word
        // longer than the cell is): the style shows the lines it holds, the last ending in an
        // ellipsis, each too wide one ending its line, centred by a rule of its own; other
        // alignments go to it. One line wider than its cell is drawn as it is laid out.
        recortar = e->Linea && e->Lineas > 1 && (e->Alto_Total > rect_texto.height() || !e->Cabe);
        if (recortar) {
            if ((O.displayAlignment & Qt::AlignVertical_Mask) != Qt::AlignVCenter) return false;
            if (e->Alto_Recorte != rect_texto.height()) Recortar_Lineas(*e, O, e->Linea->textOption(), rect_texto.width(), rect_texto.height());
        }
    }

    // Where the text is drawn from.
    QPointF origen;
    if (e && e->Linea) {
        if (recortar) {
            origen = QPointF(rect_texto.x(), rect_texto.top() + e->Desvio);
        } else if (e->Lineas == 1) {
            origen = QStyle::alignedRect(O.direction, O.displayAlignment, QSize(rect_texto.width(), e->Alto), rect_texto).topLeft();
        } else {
            // Several lines: the block is placed by its height as a whole, each line within the
            // cell's width by the text option's alignment.
            origen = QPointF(rect_texto.x(), QStyle::alignedRect(Qt::LayoutDirectionAuto, O.displayAlignment,
                                                                 QSize(rect_texto.width(), e->Alto_Caja), rect_texto).top());
        }
    }
    // The cell's clip for what may reach past it: a text's glyphs, unless they stay well inside
    // (their boxes, with two pixels to spare for the glyphs' own edges, which a clip only makes
    // costlier to draw); the check box, the icon and the focus frame. A cell with none of them
    // only fills its own rectangle, if anything. The text is drawn from its kept glyphs, and
    // left unclipped, only where the painter draws pixel for pixel, moved at most (not on a
    // screen scaled up, nor into a print), in a font without lines along it: elsewhere its
    // layout draws it, clipped.
    bool recortada = compartida || (O.state & QStyle::State_HasFocus);
    const QFont& fuente = O.font;
    const bool trozos = e && e->Linea && P->deviceTransform().type() <= QTransform::TxTranslate && !fuente.underline() &&
                        !fuente.overline() && !fuente.strikeOut();
    if (!trozos) recortada = recortada || (e && e->Linea);
    else if (!recortada) recortada = !caja.contains(Tinta(*e, recortar).translated(origen).adjusted(-2, -2, 2, 2).toAlignedRect());
    else Tinta(*e, recortar);
    if (recortada) {
        P->save();
        P->setClipRect(caja, Qt::IntersectClip);
    }
    const bool seleccionada = O.state & QStyle::State_Selected;
    QPalette::ColorGroup cg = (w ? w->isEnabled() : bool(O.state & QStyle::State_Enabled)) ? QPalette::Normal : QPalette::Disabled;
    if (cg == QPalette::Normal && !(O.state & QStyle::State_Active)) cg = QPalette::Inactive;
    if (seleccionada && st->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &O, w)) {
        P->fillRect(caja, O.palette.brush(cg, QPalette::Highlight));
    } else if (O.backgroundBrush.style() != Qt::NoBrush) {
        const QPointF origen = P->brushOrigin();
        P->setBrushOrigin(caja.topLeft());
        P->fillRect(caja, O.backgroundBrush);
        P->setBrushOrigin(origen);
    }
    if (seleccionada) P->fillRect(caja, O.palette.brush(cg, QPalette::Highlight));
    if (casilla) {
        QStyleOptionViewItem c(O);
        c.rect = cajas->Casilla.translated(caja.topLeft());
        c.state &= ~QStyle::State_HasFocus;
        c.state |= O.checkState == Qt::Checked ? QStyle::State_On
                   : O.checkState == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                          : QStyle::State_Off;
        st->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &c, P, w);
    }
    if (icono) {
        const QIcon::Mode modo = !(O.state & QStyle::State_Enabled) ? QIcon::Disabled
                                 : seleccionada                      ? QIcon::Selected
                                                                     : QIcon::Normal;
        O.icon.paint(P, cajas->Icono.translated(caja.topLeft()), O.decorationAlignment, modo,
                     O.state & QStyle::State_Open ? QIcon::On : QIcon::Off);
    }
    if (e && e->Linea) {
        QPalette::ColorGroup cgt = (O.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (cgt == QPalette::Normal && !(O.state & QStyle::State_Active)) cgt = QPalette::Inactive;
        P->setPen(O.palette.color(cgt, seleccionada ? QPalette::HighlightedText : QPalette::Text));
        const QList<QGlyphRun>& glifos = recortar ? e->Trozos_Recorte : e->Trozos;
        if (trozos && !glifos.isEmpty())
            for (const QGlyphRun& g : glifos) P->drawGlyphRun(origen, g);
        else if (recortar)
            e->Recorte->draw(P, origen);
        else if (e->Lineas == 1)
            e->Linea->lineAt(0).draw(P, origen);
        else
            e->Linea->draw(P, origen);
    }
    if (O.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect f;
        f.QStyleOption::operator=(O);
        f.rect = cajas ? cajas->Foco.translated(caja.topLeft()) : caja;
        f.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup cgf = (O.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        f.backgroundColor = O.palette.color(cgf, seleccionada ? QPalette::Highlight : QPalette::Window);
        st->drawPrimitive(QStyle::PE_FrameFocusRect, &f, P, w);
    }
    if (recortada) P->restore();
    ++m_directas;
    return true;
}

// The glyphs of a kept text as its layout places them (its laid-out line, or the lines the
// style shows of it), kept to be drawn without going through the layout's lines and items
// again at each paint, and the box they reach from where the text is drawn.
const QRectF& tDelegadoGrid::Tinta(tTextoCelda& E, bool Recorte) {
    QRectF& t = Recorte ? E.Tinta_Recorte : E.Tinta;
    if (t.isNull()) {
        const QTextLayout& l = Recorte ? *E.Recorte : *E.Linea;
        QList<QGlyphRun>& trozos = Recorte ? E.Trozos_Recorte : E.Trozos;
        trozos.clear();
        // Letters of the common scripts only (and the ellipsis): symbols and pictures (a colour
        // emoji is a scaled picture) are left to the clip, whatever box their font gives them.
        bool comunes = true;
        for (const QChar c : l.text()) comunes = comunes && (c.unicode() < 0x2000 || c.unicode() == 0x2026 || c.unicode() == 0x2028);
        if (!comunes) {
            t = QRectF(-1e6, -1e6, 2e6, 2e6);
        } else {
            QRectF r(0, 0, 0.001, 0.001);  // never null once measured, though nothing is drawn
            trozos = !Recorte && E.Lineas == 1 ? l.lineAt(0).glyphRuns() : l.glyphRuns();
            for (const QGlyphRun& g : trozos) r |= g.boundingRect();
            t = r;
        }
    }
    return t;
}

void tDelegadoGrid::Recortar_Lineas(tTextoCelda& E, const QStyleOptionViewItem& O, const QTextOption& Op, int Ancho, int Alto) {
    // The style lays the text out again: its lines while one more would still fit the height,
    // then a line with the rest of the text, which counts only through its height in the block's
    // (it sits at the top). Those lines are E's own, laid out with the same text, width and
    // option; the rest's height matters only where a font in it (the spaces' too) is taller than
    // E's lines reach, and only there is the style's layout made again.
    struct tLinea {
        int Desde, Largo;
        qreal Alto, Ancho_Natural;
    };
    QVarLengthArray<tLinea, 8> lineas;
    int ultima = -1;
    int alto_bloque = 0;
    const QTextLayout& guardada = *E.Linea;
    const int n_lineas = guardada.lineCount();
    qreal alto = 0;
    int k = 0;
    for (; k < n_lineas; ++k) {
        const QTextLine n = guardada.lineAt(k);
        lineas.append({n.textStart(), n.textLength(), n.height(), n.naturalTextWidth()});
        alto_bloque = std::max(alto_bloque, qCeil(n.y() + n.height()));
        alto += n.height();
        if (alto + n.height() > Alto) {
            ultima = k + 1 < n_lineas ? k : -1;
            break;
        }
    }
    bool propias = true;
    if (ultima >= 0) {
        const QFontMetricsF fm(O.font);
        qreal sube = fm.ascent(), baja = fm.descent();
        for (int i = k + 1; i < n_lineas; ++i) {
            const QTextLine n = guardada.lineAt(i);
            sube = std::max(sube, n.ascent());
            baja = std::max(baja, n.descent());
        }
        propias = qCeil(sube + baja) <= alto_bloque;
    }
    if (!propias) {
        // The rest's line laid out, as the style lays it, for its height.
        QTextLayout l(O.text, O.font);
        lineas.clear();
        l.setTextOption(Op);
        l.beginLayout();
        alto = 0;
        ultima = -1;
        for (int i = 0;; ++i) {
            QTextLine n = l.createLine();
            if (!n.isValid()) break;
            n.setLineWidth(Ancho);
            n.setPosition(QPointF(0, alto));
            lineas.append({n.textStart(), n.textLength(), n.height(), n.naturalTextWidth()});
            alto += n.height();
            if (alto + n.height() > Alto) {
                ultima = l.createLine().isValid() ? i : -1;
                break;
            }
        }
        l.endLayout();
        alto_bloque = l.boundingRect().size().toSize().height();
    }
    // Lines as the style counts them: those laid out, and the rest's.
    const int cuenta = int(lineas.size()) + (ultima >= 0 ? 1 : 0);
    const QRect texto(0, 0, Ancho, Alto);
    const int arriba = QStyle::alignedRect(Qt::LayoutDirectionAuto, O.displayAlignment, QSize(Ancho, alto_bloque), texto).top();
    qreal desvio = arriba;
    QString recorte;
    alto = 0;
    for (int i = 0; i < int(lineas.size()); ++i) {
        const tLinea& n = lineas[i];
        alto += n.Alto;
        if (alto + arriba <= texto.top()) {
            desvio += n.Alto;
            continue;
        }
        // A line wider than the cell keeps its text (the style is left no elision to do: the
        // grid elides a cell's text itself, or not at all) and ends there.
        const bool ancha = n.Ancho_Natural > Ancho;
        bool elidir = ultima == i;
        if (!ancha && i + 1 < int(lineas.size())) {
            // Elided too when less than half the next line would show.
            const int siguiente = int(alto + lineas[i + 1].Alto / 2);
            if (siguiente + arriba > texto.height() + texto.top()) elidir = true;
        }
        QString t = O.text.mid(n.Desde, n.Largo);
        if (elidir || ancha) {
            if (elidir) {
                if (t.endsWith(QChar::LineSeparator)) t.chop(1);
                t += QChar(0x2026);
            }
            recorte += t;
            if (i < cuenta - 1 && !recorte.endsWith(QChar::LineSeparator)) recorte += QChar::LineSeparator;
        } else {
            recorte += t;
        }
        if (alto + arriba >= texto.bottom() || (ultima >= 0 && ultima == i)) break;
    }
    E.Recorte = std::make_unique<QTextLayout>(recorte, O.font);
    E.Recorte->setTextOption(Op);
    E.Recorte->setCacheEnabled(true);
    E.Recorte->beginLayout();
    alto = 0;
    for (QTextLine n = E.Recorte->createLine(); n.isValid(); n = E.Recorte->createLine()) {
        n.setLineWidth(Ancho);
        n.setPosition(QPointF(0, alto));
        alto += n.height();
    }
    E.Recorte->endLayout();
    E.Tinta_Recorte = QRectF();
    E.Trozos_Recorte.clear();
    E.Desvio = desvio;
    E.Alto_Recorte = Alto;
}

QString tDelegadoGrid::Texto_Pintado(const QStyleOptionViewItem& Opcion, const QModelIndex& I) const {
    QStyleOptionViewItem o = Opcion;
    // The font the view gives its cells, which the kept texts are elided for.
    if (o.widget) o.font = o.widget->font();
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
    // A group row or footer, asked of the rows themselves for the view's own model (the model
    // answers from them too, through two questions a cell).
    const tControladorDatos* filas = I.model() == m_vista->Modelo() ? m_vista->DataController() : nullptr;
    if (filas ? filas->Es_Grupo(I.row()) : I.data(tModeloGrid::RolGrupo).toBool()) {
        Pintar_Grupo(P, Opcion, I);
        return;
    }
    if (filas ? filas->Es_Pie_Grupo(I.row()) : I.data(tModeloGrid::RolPieGrupo).toBool()) {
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
    // Only a picture column has a picture to ask the model for: the question costs a read of the
    // cell's value, and every other cell is spared it.
    const bool columna_imagen = col && col->Properties() && col->Properties()->Tipo == tTipoEditor::Imagen;
    const QVariant imagen = columna_imagen ? I.data(tModeloGrid::RolImagen) : QVariant();
    if (imagen.isValid()) {
        QStyledItemDelegate::paint(P, o, I);
        const QImage img = imagen.value<QImage>();
        const QRect r = o.rect.adjusted(1, 1, -1, -1);
        const QSize s = img.size().scaled(r.size(), Qt::KeepAspectRatio);
        P->drawImage(QRect(QPoint(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2), s), img);
    } else {
        // What the base delegate's painting does, with the option read from the model once: the
        // common cell paints itself, any other goes to the style.
        QStyledItemDelegate::initStyleOption(&o, I);
        const bool una_linea = m_vista->Columna_Una_Linea(I.column());
        if (una_linea) o.features &= ~QStyleOptionViewItem::WrapText;
        if (boton || previa || !Pintar_Celda_Texto(P, o, una_linea)) {
            Recortar_Texto(&o, una_linea);
            const QStyle* st = o.widget ? o.widget->style() : QApplication::style();
            st->drawControl(QStyle::CE_ItemViewItem, &o, P, o.widget);
        }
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
