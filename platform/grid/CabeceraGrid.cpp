// Column headers with filter buttons.
#include "platform/grid/CabeceraGrid.h"

#include "platform/grid/ImagenSeccion.h"

#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ModeloGrid.h"
#include "platform/grid/VistaTablaGrid.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QIcon>
#include <QPainter>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>

namespace {
constexpr int kAnchoBoton = 14;
}

tCabeceraGrid::tCabeceraGrid(tVistaTablaGrid* Vista) : QHeaderView(Qt::Horizontal, Vista), m_vista(Vista) {
    setObjectName(QStringLiteral("Header"));
}

void tCabeceraGrid::reset() {
    // Another album's songs, a list read again: the item view would lay the header out anew,
    // measure every caption and draw it all again, each time, for the same columns.
    const auto* m = qobject_cast<const tModeloGrid*>(model());
    if (m && m->Reiniciando_Filas() && count() == m->columnCount()) return;
    QHeaderView::reset();
}

QRect tCabeceraGrid::Rect_Boton_Filtro(int Logica) const {
    if (Logica < 0 || Logica >= m_vista->ColumnCount() || isSectionHidden(Logica)) return {};
    if (!m_vista->Puede_Filtrar(*m_vista->Columns(Logica))) return {};
    const int x = sectionViewportPosition(Logica);
    const int w = sectionSize(Logica);
    if (w < kAnchoBoton + 8) return {};
    return QRect(x + w - kAnchoBoton - 2, (height() - kAnchoBoton) / 2, kAnchoBoton, kAnchoBoton);
}

int tCabeceraGrid::Boton_Filtro_En(const QPoint& P) const {
    const int s = logicalIndexAt(P);
    return s >= 0 && Rect_Boton_Filtro(s).contains(P) ? s : -1;
}

bool tCabeceraGrid::tDibujoSeccion::Igual(const tDibujoSeccion& O) const {
    const QStyleOptionHeaderV2 &a = Opcion, &b = O.Opcion;
    return Clave == O.Clave && Tamano == O.Tamano && Ancho_Seccion == O.Ancho_Seccion && Alto == O.Alto &&
           Boton == O.Boton && a.section == b.section && a.state == b.state && a.position == b.position &&
           a.selectedPosition == b.selectedPosition && a.sortIndicator == b.sortIndicator &&
           a.textAlignment == b.textAlignment && a.iconAlignment == b.iconAlignment && a.orientation == b.orientation &&
           a.textElideMode == b.textElideMode && a.isSectionDragTarget == b.isSectionDragTarget &&
           a.direction == b.direction && a.text == b.text && a.palette.cacheKey() == b.palette.cacheKey() &&
           Icono == O.Icono && Escala == O.Escala && Estilo == O.Estilo && Modos == O.Modos &&
           Direccion == O.Direccion && Fuente == O.Fuente && Pluma == O.Pluma && Pincel == O.Pincel;
}

void tCabeceraGrid::paintSection(QPainter* P, const QRect& R, int Logica) const {
    // Each section is drawn by the style once for a look, then from that picture: a list read
    // again with a scroll bar come or gone (another album's songs) drew every caption, sort mark
    // and filter button again, laying out and eliding each text. Wrapped captions, sections with
    // brushes of their own and pictures the section leaves see-through are drawn as always.
    if (AutoHeight || !R.isValid() || Logica < 0 || Logica >= count()) return Pintar_Seccion(P, R, Logica);
    tDibujoSeccion d;
    initStyleOption(&d.Opcion);
    const qint64 paleta = palette().cacheKey();
    if (d.Opcion.palette.cacheKey() != paleta) return Pintar_Seccion(P, R, Logica);
    QHeaderView::initStyleOptionForIndex(&d.Opcion, Logica);
    if (d.Opcion.palette.cacheKey() != paleta) return Pintar_Seccion(P, R, Logica);
    d.Tamano = R.size();
    d.Ancho_Seccion = sectionSize(Logica);
    d.Alto = height();
    if (Logica < m_vista->ColumnCount() && m_vista->Puede_Filtrar(*m_vista->Columns(Logica)))
        d.Boton = char(m_vista->Columna_Filtrada(*m_vista->Columns(Logica)) ? 2 : 1);
    d.Fuente = P->font();
    d.Pluma = P->pen();
    d.Pincel = P->brush();
    d.Modos = P->renderHints();
    d.Direccion = P->layoutDirection();
    d.Escala = P->device()->devicePixelRatioF();
    d.Estilo = style();
    d.Icono = d.Opcion.icon.cacheKey();
    d.Clave = qHashMulti(0, d.Opcion.text, Logica, int(d.Opcion.state), d.Tamano.width(), d.Tamano.height(), d.Boton,
                         int(d.Opcion.sortIndicator), d.Icono);
    auto e = std::find_if(m_dibujos.begin(), m_dibujos.end(), [&](const tDibujoSeccion& D) { return D.Igual(d); });
    if (e == m_dibujos.end()) {
        tImagenSeccion i = Imagen_Seccion(*P, R.size(), d.Escala,
                                          [&](QPainter& p) { Pintar_Seccion(&p, QRect(QPoint(0, 0), R.size()), Logica); });
        d.Dibujo = std::move(i.Dibujo);
        d.Opaco = i.Opaco;
        // The looks of the sections shown, each in a state or two, and at the widths a scroll
        // bar come and gone gives them.
        if (m_dibujos.size() >= 64) m_dibujos.erase(m_dibujos.begin());
        m_dibujos.push_back(std::move(d));
        e = m_dibujos.end() - 1;
    }
    if (!e->Opaco) return Pintar_Seccion(P, R, Logica);
    P->drawImage(R.topLeft(), e->Dibujo);
}

void tCabeceraGrid::Pintar_Seccion(QPainter* P, const QRect& R, int Logica) const {
    const bool boton = Logica < m_vista->ColumnCount() && m_vista->Puede_Filtrar(*m_vista->Columns(Logica)) &&
                       R.width() >= kAnchoBoton + 8;
    if (!AutoHeight) {
        QHeaderView::paintSection(P, R, Logica);
    } else {
        // The frame as the style draws it, then the caption wrapped over the lines it needs.
        P->save();
        QStyleOptionHeader o;
        initStyleOption(&o);
        o.rect = R;
        o.section = Logica;
        style()->drawControl(QStyle::CE_HeaderSection, &o, P, this);
        P->restore();
        P->save();
        const QVariant f = model()->headerData(Logica, Qt::Horizontal, Qt::FontRole);
        if (f.isValid()) P->setFont(f.value<QFont>());
        const QVariant c = model()->headerData(Logica, Qt::Horizontal, Qt::ForegroundRole);
        P->setPen(c.isValid() ? c.value<QColor>() : palette().color(QPalette::ButtonText));
        const int a = model()->headerData(Logica, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
        QRect texto = R.adjusted(4, 2, boton ? -kAnchoBoton - 4 : -4, -2);
        const QVariant icono = model()->headerData(Logica, Qt::Horizontal, Qt::DecorationRole);
        if (icono.canConvert<QIcon>()) {
            const QIcon i = icono.value<QIcon>();
            i.paint(P, QRect(texto.left(), R.top() + (R.height() - 12) / 2, 12, 12));
            texto.setLeft(texto.left() + 16);
        }
        P->drawText(texto, (a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextWordWrap,
                    model()->headerData(Logica, Qt::Horizontal, Qt::DisplayRole).toString());
        P->restore();
    }
    if (!boton) return;
    const QRect r(R.right() - kAnchoBoton - 1, R.top() + (R.height() - kAnchoBoton) / 2, kAnchoBoton, kAnchoBoton);
    const bool activo = m_vista->Columna_Filtrada(*m_vista->Columns(Logica));
    P->save();
    // The item view's section painting leaves an empty clip behind: the button has its section.
    P->setClipRect(R, Qt::ReplaceClip);
    P->setRenderHint(QPainter::Antialiasing);
    // The button covers the end of a caption too long for its column.
    P->fillRect(r.adjusted(-2, 0, 0, 0), palette().color(QPalette::Button));
    // A filtered column's button is filled with the highlight colour, so it shows at a glance.
    if (activo) {
        P->setPen(palette().color(QPalette::Highlight).darker(120));
        P->setBrush(palette().color(QPalette::Highlight));
        P->drawRoundedRect(r.adjusted(0, 0, -1, -1), 2, 2);
    }
    const QPoint m = r.center();
    QPolygon t;
    t << m + QPoint(-4, -2) << m + QPoint(4, -2) << m + QPoint(0, 3);
    P->setPen(Qt::NoPen);
    P->setBrush(activo ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::ButtonText));
    P->drawPolygon(t);
    P->restore();
}

void tCabeceraGrid::mousePressEvent(QMouseEvent* E) {
    const int s = E->button() == Qt::LeftButton ? Boton_Filtro_En(E->position().toPoint()) : -1;
    if (s >= 0) {
        // The button is not a click on the header: no sort, no drag.
        m_boton_pulsado = s;
        E->accept();
        return;
    }
    m_boton_pulsado = -1;
    QHeaderView::mousePressEvent(E);
}

void tCabeceraGrid::mouseReleaseEvent(QMouseEvent* E) {
    if (m_boton_pulsado >= 0) {
        const int s = m_boton_pulsado;
        m_boton_pulsado = -1;
        if (Boton_Filtro_En(E->position().toPoint()) == s && s < m_vista->ColumnCount()) {
            m_vista->Mostrar_Lista_Filtro(*m_vista->Columns(s), viewport()->mapToGlobal(QPoint(sectionViewportPosition(s), height())));
        }
        E->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(E);
}

namespace {
// The caption of O elided to the room its label has in the section Seccion, less what the
// filter button covers (Boton, empty when the column has none).
QString Titulo_En_Seccion(const QStyle* Estilo, const QWidget* W, QStyleOptionHeader O, const QRect& Seccion,
                          const QRect& Boton, bool* Cortado) {
    O.rect = Seccion;
    QRect r = Estilo->subElementRect(QStyle::SE_HeaderLabel, &O, W);
    if (!O.icon.isNull()) r.setLeft(r.left() + Estilo->pixelMetric(QStyle::PM_SmallIconSize, nullptr, W) +
                                    Estilo->pixelMetric(QStyle::PM_HeaderMargin, nullptr, W));
    if (!Boton.isEmpty()) r.setRight(std::min(r.right(), Boton.left() - 3));
    const QString t = O.fontMetrics.elidedText(O.text, Qt::ElideRight, std::max(0, r.width()));
    if (Cortado) *Cortado = t != O.text;
    return t;
}
}  // namespace

void tCabeceraGrid::initStyleOptionForIndex(QStyleOptionHeader* O, int Logica) const {
    QHeaderView::initStyleOptionForIndex(O, Logica);
    if (AutoHeight || O->text.isEmpty()) return;
    // The style would elide the caption to the whole section, and the filter button would then
    // cover its end, ellipsis and all: it is elided here to the room before the button.
    const QVariant f = model()->headerData(Logica, Qt::Horizontal, Qt::FontRole);
    if (f.isValid()) O->fontMetrics = QFontMetrics(f.value<QFont>());
    const QRect seccion(sectionViewportPosition(Logica), 0, sectionSize(Logica), height());
    const bool boton = Logica < m_vista->ColumnCount() && m_vista->Puede_Filtrar(*m_vista->Columns(Logica)) &&
                       seccion.width() >= kAnchoBoton + 8;
    const QRect r_boton = boton ? QRect(seccion.right() - kAnchoBoton - 1, 0, kAnchoBoton, kAnchoBoton) : QRect();
    O->text = Titulo_En_Seccion(style(), this, *O, seccion, r_boton, nullptr);
    if (auto* o2 = qstyleoption_cast<QStyleOptionHeaderV2*>(O)) o2->textElideMode = Qt::ElideNone;
}

QString tCabeceraGrid::Titulo_Pintado(int Logica, bool* Cortado) const {
    if (Cortado) *Cortado = false;
    if (Logica < 0 || Logica >= count() || isSectionHidden(Logica)) return {};
    QStyleOptionHeaderV2 o;
    initStyleOption(&o);
    QHeaderView::initStyleOptionForIndex(&o, Logica);
    const QString entero = o.text;
    initStyleOptionForIndex(&o, Logica);
    if (Cortado) *Cortado = o.text != entero;
    return o.text;
}

bool tCabeceraGrid::viewportEvent(QEvent* E) {
    if (E->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(E);
        const int s = logicalIndexAt(h->pos());
        bool cortado = false;
        if (s >= 0) Titulo_Pintado(s, &cortado);
        // A caption the section cuts shows whole; any other leaves the tooltip to the model.
        if (cortado) {
            QToolTip::showText(h->globalPos(), model()->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString(), this);
            return true;
        }
    }
    return QHeaderView::viewportEvent(E);
}

QSize tCabeceraGrid::sectionSizeFromContents(int Logica) const {
    QSize s = QHeaderView::sectionSizeFromContents(Logica);
    if (!AutoHeight || Logica >= m_vista->ColumnCount()) return s;
    QFont f = font();
    const QVariant v = model()->headerData(Logica, Qt::Horizontal, Qt::FontRole);
    if (v.isValid()) f = v.value<QFont>();
    const int ancho = std::max(8, sectionSize(Logica) - 8 - kAnchoBoton - 4);
    const QRect t = QFontMetrics(f).boundingRect(QRect(0, 0, ancho, 10000), Qt::TextWordWrap,
                                                 model()->headerData(Logica, Qt::Horizontal, Qt::DisplayRole).toString());
    s.setHeight(std::max(s.height(), t.height() + 8));
    return s;
}

bool tCabeceraGrid::Seccion_Oculta(int Logica) const {
    if (isSectionHidden(Logica)) return true;
    // A column the view is about to hide: right after a reset every section shows until the
    // view applies its columns, and a hint measured then would measure every caption of the
    // list (fifty in the music window) for the dozen that show.
    if (Logica >= m_vista->ColumnCount()) return false;
    const tColumnaGrid* c = m_vista->Columns(Logica);
    return !c->Visible() || (m_vista->ColumnHidingOnGrouping() && c->GroupIndex() >= 0);
}

QSize tCabeceraGrid::sizeHint() const {
    // The item view measures every section again whenever its kept hint was let go, which a
    // list's set-up does a score of times while its window opens (columns added, shown, hidden,
    // captions set); and with auto height the kept hint would not follow the widths, which decide
    // how many lines a caption wraps over. The hint is the sections' largest, as the item view's,
    // measured again only when a caption, a picture, a font (or with auto height a width) changed;
    // and then only the sections whose own caption, picture, font or width changed.
    const size_t comun = qHashMulti(0, font(), style(), AutoHeight, isSortIndicatorShown());
    const int orden = isSortIndicatorShown() ? sortIndicatorSection() : -2;
    size_t clave = qHashMulti(comun, count(), orden);
    std::vector<size_t> claves;
    claves.reserve(size_t(count()));
    for (int i = 0; i < count(); ++i) {
        if (Seccion_Oculta(i)) {
            claves.push_back(0);
            continue;
        }
        const QVariant f = model()->headerData(i, Qt::Horizontal, Qt::FontRole);
        const size_t k = qHashMulti(comun, i == orden, AutoHeight ? sectionSize(i) : 0,
                                    model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(),
                                    f.isValid() ? qHash(f.value<QFont>()) : size_t(0),
                                    model()->headerData(i, Qt::Horizontal, Qt::DecorationRole).isValid());
        claves.push_back(k);
        clave = qHashMulti(clave, i, k);
    }
    if (!m_hint.isValid() || clave != m_clave_hint) {
        // The sizes measured before for another set of sections (one hidden, one caption
        // changed) stand for the sections that are as they were.
        if (m_medidas.size() > size_t(4 * count() + 64)) m_medidas.clear();
        QSize s(0, 0);
        for (int i = 0; i < count(); ++i) {
            if (Seccion_Oculta(i)) continue;
            const size_t k = qHashMulti(claves[size_t(i)], i);
            auto m = m_medidas.find(k);
            if (m == m_medidas.end()) m = m_medidas.emplace(k, sectionSizeFromContents(i)).first;
            s = s.expandedTo(m->second);
        }
        m_hint = s;
        m_clave_hint = clave;
    }
    return m_hint;
}
