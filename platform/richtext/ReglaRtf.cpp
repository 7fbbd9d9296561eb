/*
 * Draws a ruler along an editor's viewport and turns mouse gestures on the horizontal one into
 * paragraph formats. The ruler keeps no copy of the paragraph: each paint, press and release reads
 * the indents and tab stops afresh through Sangrias. Page sizes come in twips and go through
 * Pixeles_Por_Twip, while indents and tab stops are format lengths and go through X_De and
 * Formato_De. A press chooses the mark to drag and the release works out its new value, sent with
 * Parrafo_Cambiado; the document is not changed here.
 */
#include "platform/richtext/ReglaRtf.h"

#include "platform/richtext/EditorRtfPaginado.h"
#include "platform/richtext/PaginacionRtf.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextList>

namespace {
constexpr qreal Twips_Cm = 566.929;
constexpr int Grosor = 22;

// The format lengths of the cursor's paragraph: where its first line, its other lines and its
// right edge stand from the text area's edges, and its tab stops.
struct tSangrias {
    // Primera counts from the text area's left edge, unlike a block's textIndent, which counts
    // from the paragraph's own left indent.
    qreal Primera = 0, Izquierda = 0, Derecha = 0;
    QList<QTextOption::Tab> Tabs;
};

tSangrias Sangrias(const tEditorRtfPaginado* E) {
    tSangrias s;
    const QTextBlock b = E->textCursor().block();
    const QTextBlockFormat f = b.blockFormat();
    qreal sangria = f.indent();
    // A list adds its own levels to those of the block. With one level each, an indentWidth of 40
    // and a left margin of 10, Izquierda is 10 + 2 * 40 = 90.
    if (QTextList* l = b.textList()) sangria += l->format().indent();
    s.Izquierda = f.leftMargin() + sangria * E->document()->indentWidth();
    // A hanging indent is a negative textIndent: Izquierda 40 and textIndent -20 put the first
    // line at 20.
    s.Primera = s.Izquierda + f.textIndent();
    s.Derecha = f.rightMargin();
    s.Tabs = f.tabPositions();
    return s;
}
}  // namespace

tReglaRtf::tReglaRtf(Qt::Orientation Orientacion, tEditorRtfPaginado* Editor, QWidget* Padre)
    : QWidget(Padre), m_orientacion(Orientacion), m_editor(Editor) {
    setObjectName(Orientacion == Qt::Horizontal ? QStringLiteral("RulerH") : QStringLiteral("RulerV"));
    if (Orientacion == Qt::Horizontal)
        setFixedHeight(Grosor);
    else
        setFixedWidth(Grosor);
    if (Editor) {
        // Painting takes everything from the editor, so a change of view or cursor has to ask for
        // a repaint; otherwise the marks of the former paragraph would stay on show.
        connect(Editor, &tEditorRtfPaginado::Vista_Cambiada, this, qOverload<>(&QWidget::update));
        connect(Editor, &QTextEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
    }
}

QSize tReglaRtf::sizeHint() const { return m_orientacion == Qt::Horizontal ? QSize(200, Grosor) : QSize(Grosor, 200); }

void tReglaRtf::Fijar_Centimetros(bool Centimetros) {
    m_cm = Centimetros;
    update();
}

qreal tReglaRtf::Origen() const {
    if (!m_editor) return 0;
    // Neither widget need be the other's ancestor, which mapTo requires, so both corners are taken
    // to the window they share and subtracted: a viewport at 60 and a ruler at 38 give 22.
    const QPoint v = m_editor->viewport()->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
    return m_orientacion == Qt::Horizontal ? v.x() : v.y();
}

// Without an editor the result is 0, which Dibujar_Escala takes as nothing to draw.
qreal tReglaRtf::Pixeles_Por_Twip() const { return m_editor ? m_editor->Escala() * m_editor->Unidades_Por_Twip() : 0; }

// Needs an editor; the event handlers that lead here test for one first. The length is scaled to
// the layout's device and then by the zoom: with origin 22, text start 100, factor 2 and zoom 0.5,
// a length of 40 lands at 162.
qreal tReglaRtf::X_De(qreal Formato) const {
    const qreal f = Escala_Formatos_Rtf(m_editor->document()->documentLayout()->paintDevice());
    return Origen() + m_editor->X_Inicio_Texto() + Formato * f * m_editor->Escala();
}

qreal tReglaRtf::Formato_De(qreal X) const {
    const qreal f = Escala_Formatos_Rtf(m_editor->document()->documentLayout()->paintDevice()) * m_editor->Escala();
    // A point left of the text gives a negative length, which callers limit where the format
    // cannot take one. A scale of 0 gives 0 instead of a division by zero.
    return f > 0 ? (X - Origen() - m_editor->X_Inicio_Texto()) / f : 0;
}

// Cero is the pixel where the scale reads 0, and Desde and Hasta are the pixels it covers. Marks
// before Cero have a negative index.
void tReglaRtf::Dibujar_Escala(QPainter& P, qreal Cero, qreal Desde, qreal Hasta, bool Horizontal) {
    const qreal ppt = Pixeles_Por_Twip();
    if (ppt <= 0) return;
    const qreal unidad = m_cm ? Twips_Cm : 1440.0;
    const int partes = m_cm ? 4 : 8;
    const qreal paso = unidad * ppt / partes;
    // Marks closer than two pixels would run together, so no scale is drawn at such a small zoom.
    if (paso < 2) return;
    // Rounding outwards covers both ends: a start 10.2 steps before zero begins at mark -11.
    const int primera = int(std::floor((Desde - Cero) / paso)), ultima = int(std::ceil((Hasta - Cero) / paso));
    QFont f = font();
    f.setPixelSize(9);
    P.setFont(f);
    // Numbers only as often as they fit.
    int cada = 1;
    while (unidad * ppt * cada < 18) cada *= 2;
    for (int i = primera; i <= ultima; ++i) {
        const qreal x = Cero + i * paso;
        int largo = 3;
        if (i % partes == 0) {
            // The absolute value makes the numbers grow both ways from zero, so the left margin
            // reads 1, 2, 3 outwards.
            const int n = qAbs(i / partes);
            // For a centimetre of 8 pixels the doubling stops at cada 4 (32 pixels), so 4, 8 and
            // 12 get numbers. Zero and the units passed over get the longest line instead.
            if (n % cada == 0 && n != 0) {
                const QString t = QString::number(n);
                if (Horizontal)
                    P.drawText(QRectF(x - 10, 5, 20, 12), Qt::AlignCenter, t);
                else
                    P.drawText(QRectF(2, x - 6, Grosor - 4, 12), Qt::AlignCenter, t);
                continue;
            }
            largo = 7;
        } else if (i % (partes / 2) == 0) {
            largo = 5;
        }
        const qreal c = Grosor / 2.0;
        if (Horizontal)
            P.drawLine(QPointF(x, c - largo / 2.0), QPointF(x, c + largo / 2.0));
        else
            P.drawLine(QPointF(c - largo / 2.0, x), QPointF(c + largo / 2.0, x));
    }
}

void tReglaRtf::Dibujar_Horizontal(QPainter& P) {
    const tPaginaRtf pag = m_editor->Pagina();
    const qreal ppt = Pixeles_Por_Twip();
    const qreal x0 = Origen() + m_editor->X_Inicio_Texto();
    const qreal texto = pag.Ancho_Texto() * ppt;
    // The paper starts a left margin before the text. It is filled in grey first and the text's
    // width in white over it, which leaves the margins grey.
    const QRectF papel(x0 - pag.Izquierda * ppt, 2, pag.Ancho * ppt, height() - 4);
    P.fillRect(papel, QColor(0xC8, 0xC8, 0xC8));
    P.fillRect(QRectF(x0, 2, texto, height() - 4), Qt::white);
    P.setPen(QColor(0x30, 0x30, 0x30));
    Dibujar_Escala(P, x0, papel.left(), papel.right(), true);
    // The paragraph's indents and its tab stops.
    const tSangrias s = Sangrias(m_editor);
    const qreal fin = x0 + texto;
    P.setPen(QColor(0x20, 0x20, 0x20));
    P.setBrush(QColor(0xE0, 0xE0, 0xF0));
    // The first line's mark hangs from the top edge and the others stand on the bottom edge;
    // mousePressEvent looks for them in the same halves.
    auto triangulo = [&](qreal x, bool Arriba) {
        QPolygonF t;
        if (Arriba)
            t << QPointF(x - 4, 1) << QPointF(x + 4, 1) << QPointF(x, 7);
        else
            t << QPointF(x - 4, height() - 1) << QPointF(x + 4, height() - 1) << QPointF(x, height() - 7);
        P.drawPolygon(t);
    };
    triangulo(X_De(s.Primera), true);
    triangulo(X_De(s.Izquierda), false);
    // The difference of the two X_De calls is the pixels of one format unit, as the origin cancels
    // out. The right indent runs back from the text's end: with fin 600, 40 units of 1.5 pixels
    // put the mark at 540.
    triangulo(fin - s.Derecha * (X_De(1) - X_De(0)), false);
    P.setPen(QPen(Qt::black, 2));
    for (const QTextOption::Tab& t : s.Tabs) {
        const qreal x = X_De(t.position);
        const qreal y = height() - 4;
        // The foot of each mark lies on the side where the text goes: to the left for a right tab,
        // both ways for a centred one. A delimiter tab adds a dot to the centred shape.
        switch (t.type) {
            case QTextOption::RightTab: P.drawLine(QPointF(x, y - 6), QPointF(x, y)); P.drawLine(QPointF(x - 5, y), QPointF(x, y)); break;
            case QTextOption::CenterTab: P.drawLine(QPointF(x, y - 6), QPointF(x, y)); P.drawLine(QPointF(x - 4, y), QPointF(x + 4, y)); break;
            case QTextOption::DelimiterTab:
                P.drawLine(QPointF(x, y - 6), QPointF(x, y));
                P.drawLine(QPointF(x - 4, y), QPointF(x + 4, y));
                P.drawPoint(QPointF(x + 3, y - 3));
                break;
            default: P.drawLine(QPointF(x, y - 6), QPointF(x, y)); P.drawLine(QPointF(x, y), QPointF(x + 5, y)); break;
        }
    }
}

void tReglaRtf::Dibujar_Vertical(QPainter& P) {
    const QRectF hoja = m_editor->Rect_Hoja_Actual();
    if (hoja.isNull()) return;
    const tPaginaRtf pag = m_editor->Pagina();
    const qreal ppt = Pixeles_Por_Twip();
    const qreal arriba = Origen() + hoja.top();
    // Relies on the order of the layout values: those from Diseno_Pagina on show the page's
    // margins. In the ones before it the scale starts at the sheet's top and the whole sheet is
    // white.
    const bool con_margenes = m_editor->Diseno() >= tEditorRtfPaginado::Diseno_Pagina;
    const qreal cero = con_margenes ? arriba + pag.Arriba * ppt : arriba;
    const qreal alto = hoja.height();
    P.fillRect(QRectF(2, arriba, width() - 4, alto), QColor(0xC8, 0xC8, 0xC8));
    if (con_margenes)
        P.fillRect(QRectF(2, cero, width() - 4, pag.Alto_Texto() * ppt), Qt::white);
    else
        P.fillRect(QRectF(2, arriba, width() - 4, alto), Qt::white);
    P.setPen(QColor(0x30, 0x30, 0x30));
    Dibujar_Escala(P, cero, arriba, arriba + alto, false);
}

void tReglaRtf::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // The background is already filled, so a ruler whose editor is gone (the QPointer is then
    // null) shows empty.
    if (!m_editor) return;
    if (m_orientacion == Qt::Horizontal)
        Dibujar_Horizontal(p);
    else
        Dibujar_Vertical(p);
}

// The marks are tried in a fixed order and the first hit wins, so where the left and right indents
// overlap the left one is taken. Tab stops are tried last, in both halves of the ruler.
void tReglaRtf::mousePressEvent(QMouseEvent* E) {
    if (!m_editor || m_orientacion != Qt::Horizontal || E->button() != Qt::LeftButton || m_editor->isReadOnly()) return;
    const qreal x = E->position().x();
    const tSangrias s = Sangrias(m_editor);
    const qreal fin = Origen() + m_editor->X_Inicio_Texto() + m_editor->Pagina().Ancho_Texto() * Pixeles_Por_Twip();
    const qreal derecha = fin - s.Derecha * (X_De(1) - X_De(0));
    m_arrastre = Ninguna;
    m_tab = -1;
    const bool arriba = E->position().y() < height() / 2.0;
    if (arriba && qAbs(x - X_De(s.Primera)) <= 5) m_arrastre = Primera;
    else if (!arriba && qAbs(x - X_De(s.Izquierda)) <= 5) m_arrastre = Izquierda;
    else if (!arriba && qAbs(x - derecha) <= 5) m_arrastre = Derecha;
    else {
        // The loop does not stop at a hit: of two stops within reach, the later in the list is
        // dragged.
        for (int i = 0; i < s.Tabs.size(); ++i)
            if (qAbs(x - X_De(s.Tabs[i].position)) <= 4) {
                m_arrastre = Tab;
                m_tab = i;
            }
        if (m_arrastre == Ninguna && !arriba) {
            // A new left tab stop where the ruler was clicked.
            QList<QTextOption::Tab> tabs = s.Tabs;
            // A click left of the text puts the stop at 0.
            tabs.append(QTextOption::Tab(qMax<qreal>(0, Formato_De(x)), QTextOption::LeftTab));
            std::sort(tabs.begin(), tabs.end(), [](const QTextOption::Tab& a, const QTextOption::Tab& b) {
                return a.position < b.position;
            });
            // The format holds the tab stops alone, so merging it leaves the paragraph's other
            // properties as they are.
            QTextBlockFormat f;
            f.setTabPositions(tabs);
            Q_EMIT Parrafo_Cambiado(f);
            // m_arrastre is still Ninguna here, so the release of this click sends nothing more.
            return;
        }
    }
    m_x = x;
}

void tReglaRtf::mouseMoveEvent(QMouseEvent* E) {
    if (m_arrastre == Ninguna) return;
    m_x = E->position().x();
}

void tReglaRtf::mouseReleaseEvent(QMouseEvent* E) {
    if (m_arrastre == Ninguna || !m_editor) return;
    const tSangrias s = Sangrias(m_editor);
    const qreal valor = Formato_De(E->position().x());
    QTextBlockFormat f;
    // The part of the left indent that comes from indent levels and lists, which the margin cannot
    // change. With Izquierda 90 and a margin of 10 it is 80, so a drop at 120 sets the margin to
    // 40.
    const qreal sangria_base = s.Izquierda - m_editor->textCursor().blockFormat().leftMargin();
    switch (m_arrastre) {
        case Primera: f.setTextIndent(valor - s.Izquierda); break;
        case Izquierda:
            // The first line keeps its place.
            f.setLeftMargin(qMax<qreal>(0, valor - sangria_base));
            // From Izquierda 40 and Primera 20, with no levels, a drop at 60 gives margin 60 and
            // indent -40, so the first line stays at 20. The qMax is the left indent really
            // reached, since the margin stops at 0.
            f.setTextIndent(s.Primera - qMax<qreal>(sangria_base, valor));
            break;
        case Derecha: {
            const qreal por_formato = X_De(1) - X_De(0);
            const qreal fin = Origen() + m_editor->X_Inicio_Texto() + m_editor->Pagina().Ancho_Texto() * Pixeles_Por_Twip();
            // Measured back from the text's right edge: fin 600 and a release at 540, at 1.5
            // pixels a unit, give 40. A release beyond the edge gives 0.
            f.setRightMargin(qMax<qreal>(0, (fin - E->position().x()) / (por_formato > 0 ? por_formato : 1)));
            break;
        }
        case Tab: {
            QList<QTextOption::Tab> tabs = s.Tabs;
            // The stops were read again at the release, so the index kept from the press is tested
            // against the present list.
            if (m_tab >= 0 && m_tab < tabs.size()) {
                // Dragged off the ruler: the stop goes.
                if (E->position().y() < -8 || E->position().y() > height() + 8)
                    tabs.removeAt(m_tab);
                else
                    tabs[m_tab].position = qMax<qreal>(0, valor);
            }
            f.setTabPositions(tabs);
            break;
        }
        case Ninguna: break;
    }
    // Cleared before the signal, so a slot that handles it finds no drag in progress.
    m_arrastre = Ninguna;
    Q_EMIT Parrafo_Cambiado(f);
}
