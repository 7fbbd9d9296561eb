/*
 * A text editor that shows its document as sheets, text areas or running text at any scale.
 * Disponer lays out the body, header and footer documents, then Calcular_Bandas builds the bands,
 * each tying a strip of the shown document to its place in the view. Painting, scrolling, mouse,
 * drops and input methods convert through Doc_A_Vista and Vista_A_Doc, which need current bands,
 * so setters that affect the layout end in Disponer. Mouse presses go first to dragging handles,
 * pictures and column borders; the rest reaches QTextEdit with its position translated.
 */
#include "platform/richtext/EditorRtfPaginado.h"

#include "platform/richtext/HipervinculoRtf.h"
#include "platform/richtext/LogRichText.h"
#include "platform/richtext/ObjetosRtf.h"
#include "platform/richtext/PaginacionRtf.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

namespace {
constexpr int Hueco_Paginas = 16;   // view pixels between sheets
constexpr int Hueco_Saltos = 6;     // between the text areas of the normal layout with page breaks
constexpr int Margen_Normal = 4;    // format units around the running text

// The background picture of the window: built in, a soft woven pattern.
QPixmap Imagen_Fondo() {
    // Built once, on the first call, because a QPixmap needs the application object to exist
    // already.
    static QPixmap p = [] {
        QPixmap t(32, 32);
        t.fill(QColor(0x6F, 0x7E, 0x8C));
        QPainter q(&t);
        q.setPen(QPen(QColor(0x7D, 0x8C, 0x99), 3));
        q.drawLine(0, 32, 32, 0);
        // This line and the next only touch two corners of the tile: they add the part of the
        // neighbouring tiles' three-pixel strokes that falls inside this one, so the diagonals
        // join without notches.
        q.drawLine(-16, 16, 16, -16);
        q.drawLine(16, 48, 48, 16);
        q.setPen(QPen(QColor(0x66, 0x74, 0x81), 1));
        q.drawLine(0, 0, 32, 32);
        return t;
    }();
    return p;
}
}  // namespace

tEditorRtfPaginado::tEditorRtfPaginado(QWidget* Padre) : QTextEdit(Padre) {
    // The loop variable is a reference to the pointer, so the assignment fills m_docs itself. The
    // editor is the parent of these documents for its whole life; Fijar_Area just changes which
    // one is shown.
    for (QTextDocument*& d : m_docs) {
        d = new QTextDocument(this);
        Registrar_Objetos_Rtf(d);
    }
    setDocument(m_docs[0]);
    // The control inside QTextEdit asks its widget to repaint, to show a rectangle and to
    // adjust the scroll bars in the document's own coordinates; this view shows the document
    // at another scale and with gaps between the pages, so it answers those requests itself.
    for (QObject* o : children())
        if (o->inherits("QWidgetTextControl")) m_control = o;
    if (m_control) {
        // These slots are private to QTextEdit and reached by their names as text, so the compiler
        // cannot check them. If a Qt version names them differently, disconnect returns false and
        // the warning below is the only sign.
        const bool ok = disconnect(m_control, SIGNAL(documentSizeChanged(QSizeF)), this, SLOT(_q_adjustScrollbars())) &&
                        disconnect(m_control, SIGNAL(updateRequest(QRectF)), this, SLOT(_q_repaintContents(QRectF))) &&
                        disconnect(m_control, SIGNAL(visibilityRequest(QRectF)), this, SLOT(_q_ensureVisible(QRectF)));
        if (!ok) qCWarning(lcRichText) << "the text control's requests could not be taken over";
        connect(m_control, SIGNAL(documentSizeChanged(QSizeF)), this, SLOT(Tamano_Documento_Cambiado()));
        connect(m_control, SIGNAL(updateRequest(QRectF)), this, SLOT(Actualizar()));
        connect(m_control, SIGNAL(visibilityRequest(QRectF)), this, SLOT(Asegurar_Visible(QRectF)));
    } else {
        qCWarning(lcRichText) << "QTextEdit has no text control to take the requests of";
    }
    // The bar is kept even when there is nothing to scroll: one that came and went would change
    // the viewport's width, and with it the automatic zoom and the wrapping that are computed from
    // that width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setMouseTracking(true);  // the pointer changes over column borders and handles
    setLineWrapMode(QTextEdit::FixedPixelWidth);  // the page width is ours; QTextEdit leaves it alone
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    // Each cursor move restarts this single-shot timer, so during fast typing the page is checked
    // once, 60 ms after the last move. The check can mean paginating the whole body in the normal
    // layout.
    auto* comprobar = new QTimer(this);
    comprobar->setSingleShot(true);
    comprobar->setInterval(60);
    connect(comprobar, &QTimer::timeout, this, &tEditorRtfPaginado::Comprobar_Pagina);
    connect(this, &QTextEdit::cursorPositionChanged, comprobar, qOverload<>(&QTimer::start));
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        // A cursor that moves is shown at once and its blinking starts a new half period, so it
        // does not vanish while it travels. Without focus the timer is not active and is left
        // stopped.
        m_cursor_visible = true;
        if (m_parpadeo.isActive()) m_parpadeo.start(QApplication::cursorFlashTime() / 2, this);
        viewport()->update();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &tEditorRtfPaginado::Vista_Cambiada);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &tEditorRtfPaginado::Vista_Cambiada);
    Disponer();
}

tEditorRtfPaginado::~tEditorRtfPaginado() = default;

// The area's value is the index into m_docs. The document is changed before Disponer, because the
// bands are built from document(). Asking for the area already shown does nothing and sends no
// signal.
void tEditorRtfPaginado::Fijar_Area(tArea Area) {
    if (Area == m_area) return;
    m_area = Area;
    setDocument(m_docs[int(Area)]);
    Disponer();
    moveCursor(QTextCursor::Start);
    Q_EMIT Area_Cambiada(int(Area));
}

// The page's measures are kept with the body's document, whichever area is being edited.
tPaginaRtf tEditorRtfPaginado::Pagina() const { return Leer_Datos_Doc_Rtf(m_docs[0]).Pagina; }

void tEditorRtfPaginado::Fijar_Pagina(const tPaginaRtf& Pagina) {
    tPaginaRtf p = Pagina;
    // Limited before it is stored, so the layout and later calls of Pagina see the adjusted
    // values, which can differ from those passed in.
    p.Acotar();
    Datos_Doc_Rtf(m_docs[0])->Pagina = p;
    Disponer();
}

tImpresionCabecera tEditorRtfPaginado::Impresion_Cabecera() const { return Leer_Datos_Doc_Rtf(m_docs[0]).Cabeceras; }

void tEditorRtfPaginado::Fijar_Impresion_Cabecera(tImpresionCabecera Modo) {
    Datos_Doc_Rtf(m_docs[0])->Cabeceras = Modo;
    // A repaint is enough: headers are painted over the sheets and take no room in the body's
    // layout.
    viewport()->update();
}

void tEditorRtfPaginado::Fijar_Diseno(tDiseno Diseno, int Desplazamiento) {
    m_diseno = Diseno;
    m_desplazamiento = qMax(0, Desplazamiento);
    Disponer();
}

// A percentage given by hand ends the automatic zoom. m_zoom is set before Disponer, which then
// computes the same percentage and stays silent, so Zoom_Cambiado is sent once, from here. A
// request of 600 becomes 500.
void tEditorRtfPaginado::Fijar_Zoom(int Porcentaje) {
    m_zoom_auto = Sin_Zoom_Auto;
    const int z = qBound(10, Porcentaje, 500);
    const bool cambia = z != m_zoom;
    m_zoom = z;
    Disponer();
    if (cambia) Q_EMIT Zoom_Cambiado(m_zoom);
}

// The percentage that results is found in Disponer, which stores it in m_zoom and reports it.
void tEditorRtfPaginado::Fijar_Zoom_Auto(tZoomAuto Zoom) {
    m_zoom_auto = Zoom;
    Disponer();
}

void tEditorRtfPaginado::Fijar_Ajuste_Linea(bool Ajustar) {
    m_ajuste = Ajustar;
    Disponer();
}

void tEditorRtfPaginado::Fijar_Wysiwyg(bool Wysiwyg) {
    m_wysiwyg = Wysiwyg;
    // The paginator was built for the other device. Its reuse is judged by the body's revision
    // alone, which this change does not touch, so it is dropped by hand.
    m_paginador.reset();
    Disponer();
}

// Applies the view options to the header and footer too, so changing the area keeps them.
void tEditorRtfPaginado::Fijar_Vista(const tVistaRtf& Vista) {
    m_vista = Vista;
    for (QTextDocument* d : m_docs) {
        QTextOption o = d->defaultTextOption();
        const QTextOption::Flags marcas = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
        const QTextOption::Flags f = Vista.Caracteres ? (o.flags() | marcas) : (o.flags() & ~marcas);
        // Set only on a difference, since a new default text option makes Qt lay out the whole
        // document again.
        if (f != o.flags()) {
            o.setFlags(f);
            d->setDefaultTextOption(o);
        }
        Fijar_Vista_Objetos_Rtf(d, Vista.Marcadores, Vista.Ocultos);
    }
    Disponer();
}

// Forces a full new layout where the text is the same but what it is measured with has changed.
// The paginator goes as well, as an unchanged revision would keep it in use.
void tEditorRtfPaginado::Reformatear() {
    for (QTextDocument* d : m_docs) d->markContentsDirty(0, d->characterCount());
    m_paginador.reset();
    Disponer();
}

// True when there is one band for each page, so that a band's index is its page number less one.
// The layout with just the text areas counts as well.
bool tEditorRtfPaginado::Paginado() const { return m_area == Area_Cuerpo && m_diseno != Normal; }

qreal tEditorRtfPaginado::Unidades_Por_Twip() const {
    return Unidades_Por_Twip_Rtf(m_wysiwyg ? Dispositivo_Impresion_Rtf() : nullptr);
}

// Pixels of the screen for one layout unit at 100%. With 1/15 of a unit per twip an inch is 1440 /
// 15 = 96 units, so a screen of 96 dots per inch gives 1.
qreal tEditorRtfPaginado::Escala_100() const {
    // At 100% an inch of the page is an inch of the screen.
    return viewport()->logicalDpiX() / (1440.0 * Unidades_Por_Twip());
}

// Pixels for one layout unit at the zoom in force. The automatic zoom applies to the body alone;
// headers and footers use the last percentage.
qreal tEditorRtfPaginado::Escala() const {
    const qreal base = Escala_100();
    if (m_zoom_auto == Sin_Zoom_Auto || m_area != Area_Cuerpo) return base * m_zoom / 100.0;
    const tPaginaRtf p = Pagina();
    const qreal u = Unidades_Por_Twip();
    qreal ancho = p.Ancho * u, alto = p.Alto * u;
    if (m_diseno == Normal_Saltos) {
        ancho = p.Ancho_Texto() * u;
        alto = p.Alto_Texto() * u;
    }
    // At least 50 pixels, so a window still tiny or without size gives a positive scale to divide
    // by.
    const qreal vw = qMax(50, viewport()->width() - 2 * m_desplazamiento - 4);
    const qreal vh = qMax(50, viewport()->height() - 2 * Hueco_Paginas);
    qreal s = vw / ancho;
    // The whole page needs both sides to fit, so the smaller ratio wins: 0.8 by width and 0.6 by
    // height gives 0.6. The bounds after it match the 10% to 500% of Fijar_Zoom.
    if (m_zoom_auto == Pagina_Entera) s = qMin(s, vh / alto);
    return qBound(base * 0.1, s, base * 5);
}

// Gives one document its device, width and margins. The body depends on the layout chosen; header
// and footer are fitted to the page in every layout.
void tEditorRtfPaginado::Preparar_Documento(QTextDocument* D) {
    QPaintDevice* dispositivo = m_wysiwyg ? Dispositivo_Impresion_Rtf() : nullptr;
    const tPaginaRtf p = Pagina();
    if (D == m_docs[0]) {
        if (m_diseno != Normal) {
            Paginar_Documento_Rtf(D, p, dispositivo);
            return;
        }
        // The running text: wrapped at the window with word wrap on, else at the page's text.
        QAbstractTextDocumentLayout* l = D->documentLayout();
        // Here and below a setting is written only when it differs: writing it makes Qt lay out
        // the text again, and the frame format is moreover a change to the document itself.
        if (l->paintDevice() != dispositivo) l->setPaintDevice(dispositivo);
        QTextFrameFormat f = D->rootFrame()->frameFormat();
        if (f.leftMargin() != Margen_Normal || f.topMargin() != Margen_Normal || f.rightMargin() != Margen_Normal ||
            f.bottomMargin() != Margen_Normal) {
            f.setMargin(Margen_Normal);
            f.setLeftMargin(Margen_Normal);
            f.setRightMargin(Margen_Normal);
            f.setTopMargin(Margen_Normal);
            f.setBottomMargin(Margen_Normal);
            f.setPadding(0);
            D->rootFrame()->setFrameFormat(f);
        }
        const qreal margenes = 2 * Margen_Normal * Escala_Formatos_Rtf(dispositivo);
        qreal ancho = p.Ancho_Texto() * Unidades_Por_Twip() + margenes;
        // The window's width in layout units, so the text wraps at the window's edge whatever the
        // zoom: 800 pixels at a scale of 2 are 400 units.
        if (m_ajuste) ancho = qMax<qreal>(50, (viewport()->width() - 2 * m_desplazamiento) / Escala());
        // A height of -1 tells Qt not to cut the text into pages; Calcular_Bandas then makes a
        // single band of it.
        const QSizeF tam(ancho, -1);
        if (D->pageSize() != tam) D->setPageSize(tam);
        Fijar_Pagina_Campos_Rtf(D, 0, 0);
    } else {
        Ajustar_Cabecera_Rtf(D, p, dispositivo);
    }
}

// Brings everything that depends on page, zoom, layout or window size up to date. The order
// matters: bands need the documents' sizes, and the scroll bars need the total size the bands add
// up to.
void tEditorRtfPaginado::Disponer() {
    // Laying out makes the document announce its new size, which comes back through
    // Tamano_Documento_Cambiado. The flag keeps that, and a nested call, from working on a layout
    // half done.
    if (m_disponiendo) return;
    m_disponiendo = true;
    for (QTextDocument* d : m_docs) Preparar_Documento(d);
    m_disponiendo = false;
    // The percentage really in force. It differs from m_zoom when the automatic zoom has found
    // another scale, for instance after the window was resized; a scale 1.22 times that of 100%
    // gives 122.
    const int z = qRound(Escala() / Escala_100() * 100);
    Calcular_Bandas();
    Actualizar_Barras();
    viewport()->update();
    if (z != m_zoom) {
        m_zoom = z;
        Q_EMIT Zoom_Cambiado(m_zoom);
    }
    Q_EMIT Vista_Cambiada();
    Comprobar_Pagina();
}

// Builds the bands from top to bottom. Doc is a rectangle in layout units, Vista the place of its
// top left corner in pixels before scrolling and centring. Both grow from band to band, which the
// binary searches in Banda_En and Doc_A_Vista depend on.
void tEditorRtfPaginado::Calcular_Bandas() {
    m_bandas.clear();
    const qreal s = Escala();
    const tPaginaRtf p = Pagina();
    const qreal u = Unidades_Por_Twip();
    QTextDocument* d = document();
    const QSizeF tam_doc = d->documentLayout()->documentSize();
    qreal y = 0;
    qreal hueco = 0;
    if (m_area != Area_Cuerpo) {
        // A header or footer: one strip of the paper's width around its text.
        tBanda b;
        const qreal margen = qMax<qreal>(p.Cabecera, 360) * u;
        // The text of a header starts at x = 0, so the paper starts one left margin before it.
        // Above and below goes the header's distance, or 360 twips, a quarter of an inch, if that
        // is larger.
        b.Doc = QRectF(-p.Izquierda * u, -margen, p.Ancho * u, tam_doc.height() + 2 * margen);
        hueco = Hueco_Paginas;
        y = hueco;
        b.Vista = QPointF(m_desplazamiento, y);
        m_bandas << b;
        y += b.Doc.height() * s + hueco;
    } else if (m_diseno == Normal) {
        tBanda b;
        b.Doc = QRectF(0, 0, d->pageSize().width(), tam_doc.height());
        b.Vista = QPointF(m_desplazamiento, 0);
        // No page: paintEvent leaves the page fields alone for such a band.
        b.Pagina = -1;
        m_bandas << b;
        y = b.Doc.height() * s;
    } else {
        const QSizeF pag = d->pageSize();
        const int n = qMax(1, d->pageCount());
        const bool texto = m_diseno == Normal_Saltos;
        hueco = texto ? Hueco_Saltos : Hueco_Paginas;
        y = texto ? 0 : hueco;
        m_bandas.reserve(n);
        // With sheets 1056 units high, a scale of 0.5 and gaps of 16, each band takes 528 + 16
        // pixels, so they start at 16, 560 and 1104.
        for (int i = 0; i < n; ++i) {
            tBanda b;
            b.Pagina = i;
            // Between text areas the page's margins are left out of the band, so they take no room
            // on the screen; in the document they are still there, and the bands have gaps between
            // them.
            if (texto)
                b.Doc = QRectF(p.Izquierda * u, i * pag.height() + p.Arriba * u, pag.width() - (p.Izquierda + p.Derecha) * u,
                               pag.height() - (p.Arriba + p.Abajo) * u);
            else
                b.Doc = QRectF(0, i * pag.height(), pag.width(), pag.height());
            b.Vista = QPointF(m_desplazamiento, y);
            y += b.Doc.height() * s + hueco;
            m_bandas << b;
        }
    }
    qreal ancho = 0;
    for (const tBanda& b : m_bandas) ancho = qMax(ancho, b.Doc.width() * s);
    // The offset is counted on both sides, so the widest band can be scrolled fully into view with
    // its margin.
    m_contenido = QSizeF(ancho + 2 * m_desplazamiento, y);
}

// Here h is the horizontal bar and w the vertical one. The range is what does not fit: a content
// of 1104 pixels in a view of 600 scrolls from 0 to 504. Rounding up keeps a last part of a pixel
// within reach.
void tEditorRtfPaginado::Actualizar_Barras() {
    const QSize v = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* w = verticalScrollBar();
    h->setRange(0, qMax(0, qCeil(m_contenido.width()) - v.width()));
    h->setPageStep(v.width());
    w->setRange(0, qMax(0, qCeil(m_contenido.height()) - v.height()));
    w->setPageStep(v.height());
}

// What to add to a place in the content to get the place in the viewport. A content narrower than
// the view is centred, 800 in 1000 starting at 100; a wider one has no centring and follows the
// bar.
QPointF tEditorRtfPaginado::Desplazamiento() const {
    const qreal centro = qMax<qreal>(0, (viewport()->width() - m_contenido.width()) / 2);
    return QPointF(centro - horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

// Takes a point of the content, with scrolling and centring already removed. A point above the
// first band yields 0, and -1 means that there are no bands.
int tEditorRtfPaginado::Banda_En(const QPointF& Contenido) const {
    if (m_bandas.isEmpty()) return -1;
    // The last band starting above the point (the gaps belong to the band above them).
    int lo = 0, hi = int(m_bandas.size()) - 1;
    while (lo < hi) {
        // Rounded up, because lo = mid must advance: with lo 0 and hi 1, rounding down would give
        // 0 for ever.
        const int mid = (lo + hi + 1) / 2;
        if (m_bandas[mid].Vista.y() <= Contenido.y()) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

// From the document to the viewport. The top of the rectangle alone chooses the band; one that
// runs over the end of a page is not split but goes on into the gap. Without bands the result is
// null, which Asegurar_Visible tests for.
QRectF tEditorRtfPaginado::Doc_A_Vista(const QRectF& Rect) const {
    if (m_bandas.isEmpty()) return QRectF();
    const qreal s = Escala();
    // The band holding the rectangle's top in the document.
    int i = 0;
    if (m_bandas.size() > 1) {
        int lo = 0, hi = int(m_bandas.size()) - 1;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (m_bandas[mid].Doc.top() <= Rect.top()) lo = mid;
            else hi = mid - 1;
        }
        i = lo;
    }
    const tBanda& b = m_bandas[i];
    const QPointF o = Desplazamiento() + b.Vista + (Rect.topLeft() - b.Doc.topLeft()) * s;
    return QRectF(o, Rect.size() * s);
}

// The way back from the viewport to the document, for whatever comes from the mouse.
QPointF tEditorRtfPaginado::Vista_A_Doc(const QPointF& Punto) const {
    const QPointF c = Punto - Desplazamiento();
    const int i = Banda_En(c);
    if (i < 0) return QPointF();
    const tBanda& b = m_bandas[i];
    const qreal s = Escala();
    QPointF d = b.Doc.topLeft() + (c - b.Vista) / s;
    // A point in a gap or below the last sheet is held on its band's page. The half unit keeps it
    // off the bottom edge, which is already the top of the next page. The x is left free, so a
    // click beside the text still finds its line.
    d.setY(qBound(b.Doc.top(), d.y(), b.Doc.bottom() - 0.5));
    return d;
}

// Taking the values off cancels what QTextEdit adds: for document height 2000 with the bar at 300
// the event carries 1700, and QTextEdit arrives at 2000 again.
QPointF tEditorRtfPaginado::A_Evento(const QPointF& Vista) const {
    // QTextEdit adds its scroll bars' values to an event's position to find the document point.
    return Vista_A_Doc(Vista) - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QTextCursor tEditorRtfPaginado::Cursor_En(const QPoint& Punto) const {
    const int pos = document()->documentLayout()->hitTest(Vista_A_Doc(Punto), Qt::FuzzyHit);
    QTextCursor c(document());
    // The fuzzy hit takes the nearest position; the -1 of a miss becomes the start of the
    // document.
    c.setPosition(qMax(0, pos));
    return c;
}

QString tEditorRtfPaginado::Enlace_En(const QPoint& Punto) const {
    return document()->documentLayout()->anchorAt(Vista_A_Doc(Punto));
}

namespace {
// The rectangle of a position of the document (the cursor's line there), in layout units.
QRectF Rect_Posicion(QTextDocument* D, int Posicion) {
    const QTextBlock b = D->findBlock(Posicion);
    // A position outside the document gives a null rectangle.
    if (!b.isValid()) return QRectF();
    const QRectF rb = D->documentLayout()->blockBoundingRect(b);
    const QTextLayout* l = b.layout();
    const int rel = Posicion - b.position();
    const QTextLine linea = l ? l->lineForTextPosition(rel) : QTextLine();
    // A block without a line at that place, such as one not laid out, still gets a rectangle as
    // high as its font at its top left corner, so a cursor can be drawn and scrolled to.
    if (!linea.isValid()) {
        const QFontMetricsF m(b.charFormat().font());
        return QRectF(rb.topLeft(), QSizeF(1, m.height()));
    }
    return QRectF(rb.left() + linea.cursorToX(rel), rb.top() + linea.y(), 1, linea.height());
}
}  // namespace

QRect tEditorRtfPaginado::Rect_Cursor() const {
    return Doc_A_Vista(Rect_Posicion(document(), textCursor().position())).toAlignedRect();
}

// Pages count from 0 here, from 1 in Ir_A_Pagina. With no bands by page, or a number out of range,
// the result is null.
QRectF tEditorRtfPaginado::Rect_Hoja(int Pagina) const {
    if (!Paginado() || Pagina < 0 || Pagina >= m_bandas.size()) return QRectF();
    const tBanda& b = m_bandas[Pagina];
    return QRectF(Desplazamiento() + b.Vista, b.Doc.size() * Escala());
}

// The left edge of the text in the viewport. The frame's margin is in format units and is first
// brought to layout units; the cursor's line serves to choose the band.
qreal tEditorRtfPaginado::X_Inicio_Texto() const {
    if (m_bandas.isEmpty()) return 0;
    const QTextFrameFormat f = document()->rootFrame()->frameFormat();
    const qreal izquierda = f.leftMargin() * Escala_Formatos_Rtf(document()->documentLayout()->paintDevice());
    return Doc_A_Vista(QRectF(izquierda, Rect_Posicion(document(), textCursor().position()).top(), 1, 1)).left();
}

// The sheet, strip or text area that holds the cursor: the last band that starts at or above it.
// Unlike Rect_Hoja it also answers in the normal layout and in headers.
QRectF tEditorRtfPaginado::Rect_Hoja_Actual() const {
    if (m_bandas.isEmpty()) return QRectF();
    const QRectF c = Rect_Posicion(document(), textCursor().position());
    int i = 0;
    for (int k = 0; k < m_bandas.size(); ++k)
        if (m_bandas[k].Doc.top() <= c.top()) i = k;
    const tBanda& b = m_bandas[i];
    return QRectF(Desplazamiento() + b.Vista, b.Doc.size() * Escala());
}

// The pages of a body laid out as running text, worked out on first use and again once the body's
// revision has moved. The editor owns the result and a later call may replace it, so callers
// should not keep the pointer.
tPaginadorRtf* tEditorRtfPaginado::Paginador() const {
    const int revision = m_docs[0]->revision();
    if (!m_paginador || m_revision_paginador != revision) {
        m_paginador = std::make_unique<tPaginadorRtf>(*m_docs[0], m_docs[1], m_docs[2],
                                                      m_wysiwyg ? Dispositivo_Impresion_Rtf() : nullptr);
        m_revision_paginador = revision;
    }
    return m_paginador.get();
}

// In the page layouts the document is itself cut into pages and can count them; in the normal
// layout it has none, so the paginator answers.
int tEditorRtfPaginado::Paginas() const {
    if (m_diseno != Normal) return qMax(1, m_docs[0]->pageCount());
    return Paginador()->Paginas();
}

int tEditorRtfPaginado::Pagina_De_Posicion(int Posicion) const {
    if (m_diseno != Normal) return Pagina_De_Posicion_Rtf(m_docs[0], Posicion);
    return Paginador()->Pagina_De(Posicion);
}

int tEditorRtfPaginado::Pagina_Actual() const {
    // A header has no page of its own, so the last page seen in the body goes on being reported.
    if (m_area != Area_Cuerpo) return qMax(1, m_pagina_vista);
    return Pagina_De_Posicion(textCursor().position());
}

// Goes to a page counted from 1, leaving the header or footer first, and puts the cursor at the
// page's start. The parameter hides the method of the same name, hence this->Pagina() below.
void tEditorRtfPaginado::Ir_A_Pagina(int Pagina) {
    if (m_area != Area_Cuerpo) Fijar_Area(Area_Cuerpo);
    const int n = Paginas();
    Pagina = qBound(1, Pagina, n);
    int pos;
    if (Paginado()) {
        const tPaginaRtf p = this->Pagina();
        const qreal u = Unidades_Por_Twip();
        // A point just inside the corner of the page's text. For page 3, with pages of 1056 units
        // and a top margin of 96, its y is 2 * 1056 + 96 + 1 = 2209.
        const QPointF punto(p.Izquierda * u + 1, (Pagina - 1) * m_docs[0]->pageSize().height() + p.Arriba * u + 1);
        pos = qMax(0, m_docs[0]->documentLayout()->hitTest(punto, Qt::FuzzyHit));
    } else {
        pos = Paginador()->Posicion_De_Pagina(Pagina);
    }
    QTextCursor c(m_docs[0]);
    // The count includes the final paragraph mark, so the last valid position is one less.
    c.setPosition(qMin(pos, m_docs[0]->characterCount() - 1));
    setTextCursor(c);
    // Brings the top of the sheet into view with the gap above it. Placing the cursor alone would
    // scroll just far enough to show its line.
    if (Paginado() && Pagina - 1 < m_bandas.size())
        verticalScrollBar()->setValue(qRound(m_bandas[Pagina - 1].Vista.y()) - Hueco_Paginas);
    Asegurar_Cursor_Visible();
}

// Reports the page and the number of pages when either has changed. Both are stored before the
// signal, so a slot that leads back here finds nothing new and the calls do not go round. In a
// header or footer the body's last numbers stand.
void tEditorRtfPaginado::Comprobar_Pagina() {
    const int actual = Pagina_Actual(), paginas = m_area == Area_Cuerpo ? Paginas() : qMax(1, m_paginas_vista);
    if (actual == m_pagina_vista && paginas == m_paginas_vista) return;
    m_pagina_vista = actual;
    m_paginas_vista = paginas;
    Q_EMIT Pagina_Cambiada(actual, paginas);
}

// The text has grown or shrunk while being edited. Width and scale are the same, so it is enough
// to renew bands and bars. During Disponer this is skipped, as that does both at its end.
void tEditorRtfPaginado::Tamano_Documento_Cambiado() {
    if (m_disponiendo) return;
    Calcular_Bandas();
    Actualizar_Barras();
    viewport()->update();
    Q_EMIT Vista_Cambiada();
}

void tEditorRtfPaginado::Actualizar() { viewport()->update(); }

// Scrolls by as little as shows the rectangle, with 4 pixels to spare. With its top 30 pixels
// above the view and the bar at 200, the new value is 200 - 30 - 4 = 166. If it is higher than the
// view and sticks out both ways, its top wins.
void tEditorRtfPaginado::Asegurar_Visible(const QRectF& Rect) {
    const QRectF v = Doc_A_Vista(Rect);
    if (v.isNull()) return;
    const QRect area = viewport()->rect();
    QScrollBar* vb = verticalScrollBar();
    QScrollBar* hb = horizontalScrollBar();
    if (v.top() < area.top()) vb->setValue(vb->value() + qFloor(v.top()) - 4);
    else if (v.bottom() > area.bottom()) vb->setValue(vb->value() + qCeil(v.bottom() - area.bottom()) + 4);
    if (v.left() < area.left()) hb->setValue(hb->value() + qFloor(v.left()) - 4);
    else if (v.right() > area.right()) hb->setValue(hb->value() + qCeil(v.right() - area.right()) + 4);
}

void tEditorRtfPaginado::Asegurar_Cursor_Visible() {
    Asegurar_Visible(Rect_Posicion(document(), textCursor().position()));
}

QAbstractTextDocumentLayout::PaintContext tEditorRtfPaginado::Contexto(const QRectF& Recorte) const {
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette = palette();
    ctx.clip = Recorte;
    ctx.cursorPosition = -1;  // drawn by the view, at a width the scale does not thin out
    // Without focus the selection takes the palette's inactive colours.
    const QPalette::ColorGroup g = hasFocus() ? QPalette::Active : QPalette::Inactive;
    for (const QTextEdit::ExtraSelection& e : extraSelections()) {
        QAbstractTextDocumentLayout::Selection s;
        s.cursor = e.cursor;
        s.format = e.format;
        ctx.selections << s;
    }
    if (textCursor().hasSelection()) {
        QAbstractTextDocumentLayout::Selection s;
        s.cursor = textCursor();
        s.format.setBackground(palette().brush(g, QPalette::Highlight));
        s.format.setForeground(palette().brush(g, QPalette::HighlightedText));
        ctx.selections << s;
    }
    return ctx;
}

// Paints from the back to the front: ground, then for each band in sight its sheet, watermark,
// text, marks and headers, and last the drag and the cursor, which must lie over everything.
void tEditorRtfPaginado::paintEvent(QPaintEvent* E) {
    QPainter p(viewport());
    const QRectF expuesto = E->rect();
    // Drawn as paper with a shadow: the two page layouts and the strip of a header or footer. In
    // the other layouts the band is just filled with the base colour.
    const bool hojas = m_area != Area_Cuerpo || m_diseno == Diseno_Pagina || m_diseno == Pagina_Completa;
    const QColor base = palette().color(QPalette::Base);
    if (m_vista.Fondo)
        p.fillRect(expuesto, Imagen_Fondo());
    else
        p.fillRect(expuesto, hojas || m_diseno == Normal_Saltos ? QColor(0x80, 0x80, 0x80) : base);
    const qreal s = Escala();
    const QPointF origen = Desplazamiento();
    const QAbstractTextDocumentLayout::PaintContext ctx0 = Contexto(QRectF());
    QTextDocument* d = document();
    const int paginas = qMax(1, m_docs[0]->pageCount());
    // Only the bands in sight.
    int primera = Banda_En(expuesto.topLeft() - origen);
    // The bands run downwards, so the loop starts at the one under the top of the exposed area and
    // stops at the first that begins below it. A long document costs no more to paint than a short
    // one here.
    for (int i = qMax(0, primera); i < m_bandas.size(); ++i) {
        const tBanda& b = m_bandas[i];
        const QRectF vr(origen + b.Vista, b.Doc.size() * s);
        if (vr.top() > expuesto.bottom()) break;
        if (!vr.intersects(expuesto)) continue;
        if (hojas) {
            p.fillRect(vr.translated(3, 3), QColor(0x40, 0x40, 0x40));
            p.fillRect(vr, base);
            if (m_vista.Marca_Agua && !m_marca_agua.isNull()) {
                const QSizeF t = m_marca_agua.size().scaled(vr.size().toSize() * 0.6, Qt::KeepAspectRatio);
                p.save();
                p.setOpacity(0.15);
                p.drawImage(QRectF(vr.center() - QPointF(t.width() / 2, t.height() / 2), t), m_marca_agua);
                p.restore();
            }
        } else {
            p.fillRect(vr.intersected(expuesto), base);
        }
        p.save();
        // Clipped in view pixels, before the painter is scaled: the document is continuous, and
        // without this the next page's text would run into the gap.
        p.setClipRect(vr.intersected(expuesto));
        p.translate(vr.topLeft());
        p.scale(s, s);
        // The transformations act on a point in reverse order: the band's corner goes to zero, is
        // scaled, and lands at the band's place in the view.
        p.translate(-b.Doc.topLeft());
        QAbstractTextDocumentLayout::PaintContext ctx = ctx0;
        // The exposed area in document units, so the layout draws just the part that is needed.
        const QRectF recorte_doc(b.Doc.topLeft() + (expuesto.topLeft() - vr.topLeft()) / s, expuesto.size() / s);
        ctx.clip = b.Doc.intersected(recorte_doc);
        // The document is one for all the pages, so its page fields are given this page's number,
        // from 1, just before drawing and put back to 0 after it.
        if (b.Pagina >= 0) Fijar_Pagina_Campos_Rtf(d, b.Pagina + 1, paginas);
        d->documentLayout()->draw(&p, ctx);
        if (b.Pagina >= 0) Fijar_Pagina_Campos_Rtf(d, 0, paginas);
        Dibujar_Marcas(p, ctx.clip);
        p.restore();
        if (m_diseno == Normal_Saltos && m_area == Area_Cuerpo && i + 1 < m_bandas.size()) {
            // Where a page ends.
            p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DashLine));
            const qreal y = vr.bottom() + Hueco_Saltos / 2.0;
            p.drawLine(QPointF(vr.left(), y), QPointF(vr.right(), y));
        }
        // After the painter is restored, since the headers set their own scale and must not be cut
        // by the body's clip.
        if (m_diseno == Pagina_Completa && m_area == Area_Cuerpo && b.Pagina >= 0) Dibujar_Cabeceras(p, b);
    }
    Dibujar_Arrastre(p);
    // The cursor: two pixels wide at any scale.
    if (hasFocus() && m_cursor_visible && !isReadOnly()) {
        const QRectF c = Doc_A_Vista(Rect_Posicion(d, textCursor().position()));
        if (c.intersects(expuesto)) p.fillRect(QRectF(c.left(), c.top(), 2, qMax<qreal>(c.height(), 4)), palette().text());
    }
}

// Paints header and footer on a sheet, with the painter in view pixels. Whether this page has them
// is decided by the print mode; an empty document is skipped.
void tEditorRtfPaginado::Dibujar_Cabeceras(QPainter& P, const tBanda& B) {
    const tImpresionCabecera modo = Impresion_Cabecera();
    if (!Cabecera_En_Pagina(modo, B.Pagina)) return;
    const tPaginaRtf pag = Pagina();
    const qreal s = Escala(), u = Unidades_Por_Twip();
    const QPointF hoja = Desplazamiento() + B.Vista;
    const int paginas = qMax(1, m_docs[0]->pageCount());
    for (int k : {1, 2}) {
        QTextDocument* d = m_docs[k];
        if (d->isEmpty()) continue;
        const qreal alto = d->documentLayout()->documentSize().height();
        // The header hangs from the paper's top, the footer stands on its distance from the bottom
        // and grows upwards: on paper of 1056 units with a distance of 48, a text 20 high starts
        // at 988.
        const qreal y = k == 1 ? pag.Cabecera * u : pag.Alto * u - pag.Pie * u - alto;
        P.save();
        P.translate(hoja + QPointF(pag.Izquierda * u, y) * s);
        P.scale(s, s);
        Fijar_Pagina_Campos_Rtf(d, B.Pagina + 1, paginas);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.palette = palette();
        // Shown, not edited here: a little lighter than the body.
        ctx.palette.setColor(QPalette::Text, QColor(0x40, 0x40, 0x40));
        d->documentLayout()->draw(&P, ctx);
        P.restore();
    }
}

// Outlines the cells of tables without borders, which could not be seen otherwise. It walks
// through the nested frames, as a table may lie in a frame or in another table's cell.
void tEditorRtfPaginado::Dibujar_Cuadricula(QPainter& P, const QRectF& Recorte) {
    QTextDocument* d = document();
    QAbstractTextDocumentLayout* l = d->documentLayout();
    // The painter is already scaled, so this width comes out as one pixel at any zoom.
    const qreal ancho_linea = 1.0 / Escala();
    P.setPen(QPen(QColor(0xA0, 0xA0, 0xC0), ancho_linea, Qt::DotLine));
    std::function<void(QTextFrame*)> recorrer = [&](QTextFrame* Marco) {
        for (QTextFrame* hijo : Marco->childFrames()) {
            auto* t = qobject_cast<QTextTable*>(hijo);
            if (!t) {
                recorrer(hijo);
                continue;
            }
            const QRectF rt = l->frameBoundingRect(t);
            if (!rt.intersects(Recorte)) continue;
            if (t->format().border() <= 0) {
                for (int r = 0; r < t->rows(); ++r)
                    for (int c = 0; c < t->columns(); ++c) {
                        const QTextTableCell celda = t->cellAt(r, c);
                        // A merged cell is returned for each place it covers; just its first row
                        // and column draws it, so it gets one outline.
                        if (celda.row() != r || celda.column() != c) continue;
                        QRectF rc;
                        // The cell's outline is put together from its paragraphs' rectangles and
                        // widened by the padding, so a cell with less text than its neighbours
                        // gets a lower box.
                        for (QTextBlock b = celda.firstCursorPosition().block();
                             b.isValid() && b.position() <= celda.lastPosition(); b = b.next())
                            rc = rc.united(l->blockBoundingRect(b));
                        const qreal pad = t->format().cellPadding();
                        P.drawRect(rc.adjusted(-pad, -pad, pad, pad));
                    }
            }
            recorrer(hijo);
        }
    };
    recorrer(d->rootFrame());
}

// Called inside a band's transformation: coordinates are the document's, and Recorte is the part
// being painted.
void tEditorRtfPaginado::Dibujar_Marcas(QPainter& P, const QRectF& Recorte) {
    if (m_vista.Cuadricula) Dibujar_Cuadricula(P, Recorte);
    QTextDocument* d = document();
    QAbstractTextDocumentLayout* l = d->documentLayout();
    const bool saltos_normales = m_diseno == Normal && m_area == Area_Cuerpo;
    if (!m_vista.Anclas && !saltos_normales) return;
    // The walk starts at the paragraph under the top of the clip and ends below its bottom, so
    // paragraphs out of sight are not visited.
    const int inicio = qMax(0, l->hitTest(Recorte.topLeft(), Qt::FuzzyHit));
    // One view pixel in document units. Sizes given as multiples of it, such as the anchor's 8,
    // look the same at any zoom.
    const qreal linea = 1.0 / Escala();
    for (QTextBlock b = d->findBlock(inicio); b.isValid(); b = b.next()) {
        const QRectF rb = l->blockBoundingRect(b);
        if (rb.top() > Recorte.bottom()) break;
        if (saltos_normales && (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) {
            P.setPen(QPen(QColor(0x80, 0x80, 0x80), linea, Qt::DashLine));
            P.drawLine(QPointF(Recorte.left(), rb.top()), QPointF(Recorte.right(), rb.top()));
        }
        if (!m_vista.Anclas) continue;
        const QTextLayout* tl = b.layout();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            const bool imagen = f.isImageFormat();
            if (!imagen && !Es_Objeto_Rtf(f)) continue;
            // Neighbouring characters with the same format share a fragment, so one fragment can
            // hold several objects, and each gets its own mark.
            for (int k = 0; k < fr.length(); ++k) {
                const int rel = fr.position() + k - b.position();
                const QTextLine ln = tl->lineForTextPosition(rel);
                if (!ln.isValid()) continue;
                const qreal x0 = ln.cursorToX(rel), x1 = ln.cursorToX(rel + 1);
                // At least two pixels wide, so an object that takes no width in the line can still
                // be seen.
                const QRectF r(rb.left() + x0, rb.top() + ln.y(), qMax(x1 - x0, 2 * linea), ln.height());
                if (imagen) {
                    // The anchor of a picture: at its character or at its paragraph's start.
                    const bool parrafo = f.boolProperty(PropRtf::Anclaje_Parrafo);
                    P.setPen(QPen(QColor(0, 0x80, 0), linea));
                    const QPointF a = parrafo ? QPointF(rb.left() - 10 * linea, rb.top()) : r.topLeft();
                    P.drawLine(a, a + QPointF(0, 8 * linea));
                    P.drawLine(a + QPointF(-3 * linea, 6 * linea), a + QPointF(3 * linea, 6 * linea));
                } else {
                    P.setPen(QPen(QColor(0x60, 0x60, 0xA0), linea, Qt::DotLine));
                    P.drawRect(r);
                }
            }
        }
    }
}

// Paints one page, fitted to Destino, on any painter, independent of the editor's zoom and
// scrolling. The ground is white and not the palette's colour, as this stands for paper.
void tEditorRtfPaginado::Dibujar_Pagina(QPainter& P, int Pagina, const QRectF& Destino) {
    const tPaginaRtf pag = this->Pagina();
    const qreal u = Unidades_Por_Twip();
    const QSizeF tam(pag.Ancho * u, pag.Alto * u);
    P.save();
    P.fillRect(Destino, Qt::white);
    P.setClipRect(Destino);
    P.translate(Destino.topLeft());
    // Paper of 816 by 1056 units in a target of 408 by 528 gives 0.5 both ways. The sides are
    // scaled separately, so a target of other proportions stretches the page.
    P.scale(Destino.width() / tam.width(), Destino.height() / tam.height());
    if (m_diseno != Normal && m_docs[0]->pageSize().height() > 0)
        Dibujar_Pagina_Rtf(P, m_docs[0], m_docs[1], m_docs[2], pag, Impresion_Cabecera(), Pagina, false, u);
    else
        Paginador()->Dibujar_Pagina(P, Pagina, false);
    P.restore();
}

void tEditorRtfPaginado::resizeEvent(QResizeEvent* E) {
    // Skips QTextEdit's own handler, which would set the scroll bars for its unscaled document;
    // Disponer does that work here.
    QAbstractScrollArea::resizeEvent(E);
    Disponer();
}

void tEditorRtfPaginado::showEvent(QShowEvent* E) {
    QTextEdit::showEvent(E);
    Disponer();
}

// Repaints the whole view instead of shifting its pixels: the background pattern is fixed to the
// viewport and would be torn by a shift.
void tEditorRtfPaginado::scrollContentsBy(int, int) { viewport()->update(); }

// The position of the picture when exactly that one character is selected, in either direction, or
// -1.
int tEditorRtfPaginado::Imagen_Seleccionada() const {
    const QTextCursor c = textCursor();
    if (qAbs(c.position() - c.anchor()) != 1) return -1;
    const int pos = c.selectionStart();
    return Rect_Imagen_Rtf(document(), pos).isNull() ? -1 : pos;
}

// The handles in view pixels, clockwise from the top left: 0 is that corner, 2 the top right, 4
// the bottom right, 6 the bottom left, the odd ones the middles of the sides. Resizing, pointer
// shapes and the frame depend on this order. Empty when no picture is selected or the editor is
// read-only.
QVector<QRectF> tEditorRtfPaginado::Asas_Imagen() const {
    QVector<QRectF> asas;
    const int pos = isReadOnly() ? -1 : Imagen_Seleccionada();
    if (pos < 0) return asas;
    const QRectF r = Doc_A_Vista(Rect_Imagen_Rtf(document(), pos));
    if (r.isNull()) return asas;
    const qreal l = 7;
    const QPointF centros[8] = {r.topLeft(),     QPointF(r.center().x(), r.top()),    r.topRight(),
                                QPointF(r.right(), r.center().y()), r.bottomRight(), QPointF(r.center().x(), r.bottom()),
                                r.bottomLeft(),  QPointF(r.left(), r.center().y())};
    for (const QPointF& c : centros) asas.append(QRectF(c - QPointF(l / 2, l / 2), QSizeF(l, l)));
    return asas;
}

// Decides what a press at this point begins to drag. The state is built apart and kept only when
// something was hit; otherwise m_arrastre stays as it was and the press goes on as an ordinary
// click.
bool tEditorRtfPaginado::Empezar_Arrastre(const QPointF& Punto) {
    if (isReadOnly()) return false;
    tEstadoArrastre a;
    a.Inicio = a.Actual = Punto;
    // The handles of the selected picture, then the picture itself (to move it).
    const int pos = Imagen_Seleccionada();
    if (pos >= 0) {
        const QVector<QRectF> asas = Asas_Imagen();
        for (int i = 0; i < asas.size(); ++i)
            if (asas[i].adjusted(-2, -2, 2, 2).contains(Punto)) {
                a.Tipo = Arrastre_Tamano;
                a.Asa = i;
            }
        a.Rect = Doc_A_Vista(Rect_Imagen_Rtf(document(), pos));
        // The handles come first, because half of each lies inside the picture and would otherwise
        // start a move.
        if (a.Tipo == Sin_Arrastre && a.Rect.contains(Punto)) a.Tipo = Arrastre_Imagen;
        a.Posicion = pos;
    }
    if (a.Tipo == Sin_Arrastre) {
        // Three pixels of tolerance in document units: 1.5 at a scale of 2, so a border is as easy
        // to catch at any zoom.
        a.Borde = Borde_Columna_En_Rtf(document(), Vista_A_Doc(Punto), 3 / Escala());
        if (a.Borde.Valido()) a.Tipo = Arrastre_Columna;
    }
    if (a.Tipo == Sin_Arrastre) return false;
    m_arrastre = a;
    setFocus(Qt::MouseFocusReason);
    return true;
}

QRectF tEditorRtfPaginado::Rect_Redimensionado(const tEstadoArrastre& a) const {
    // The ratio is kept: the handle's side says which way the picture grows, the larger of the
    // two changes of a corner wins.
    const QRectF r = a.Rect;
    if (r.width() <= 0 || r.height() <= 0) return r;
    const QPointF d = a.Actual - a.Inicio;
    const bool izq = a.Asa == 0 || a.Asa == 6 || a.Asa == 7, der = a.Asa >= 2 && a.Asa <= 4;
    const bool arriba = a.Asa <= 2, abajo = a.Asa >= 4 && a.Asa <= 6;
    const qreal proporcion = r.height() / r.width();
    qreal ancho = r.width();
    if (izq || der) ancho = r.width() + (der ? d.x() : -d.x());
    if (arriba || abajo) {
        // The width that the change in height asks for. A picture of 200 by 100 dragged by its
        // bottom right corner by (20, 30) would be 220 wide by its width and 130 / 0.5 = 260 by
        // its height; the second change is larger, so it becomes 260 by 130.
        const qreal por_alto = (r.height() + (abajo ? d.y() : -d.y())) / proporcion;
        if (!(izq || der) || qAbs(por_alto - r.width()) > qAbs(ancho - r.width())) ancho = por_alto;
    }
    // Never below 8 pixels wide, even when the mouse crosses to the other side.
    ancho = qMax<qreal>(8, ancho);
    const QSizeF t(ancho, ancho * proporcion);
    // The side opposite the handle stays where it was.
    const qreal x = izq ? r.right() - t.width() : der ? r.left() : r.center().x() - t.width() / 2;
    const qreal y = arriba ? r.bottom() - t.height() : abajo ? r.top() : r.center().y() - t.height() / 2;
    return QRectF(QPointF(x, y), t);
}

// Carries out the drag on release. The state is copied and cleared first, so whatever the changes
// below set off finds no drag under way. Without real movement nothing is changed.
void tEditorRtfPaginado::Terminar_Arrastre() {
    const tEstadoArrastre a = m_arrastre;
    m_arrastre = tEstadoArrastre();
    QTextDocument* d = document();
    // View pixels for one format unit, the unit of column widths and picture sizes. If it is 2, a
    // drag of 50 pixels moves a border by 25.
    const qreal por_formato = Escala() * Escala_Formatos_Rtf(d->documentLayout()->paintDevice());
    switch (a.Tipo) {
        case Arrastre_Columna:
            if (a.Movido && a.Borde.Valido())
                Mover_Borde_Columna_Rtf(a.Borde.Tabla, a.Borde.Columna, (a.Actual.x() - a.Inicio.x()) / por_formato);
            break;
        case Arrastre_Tamano: {
            if (!a.Movido) break;
            QTextCursor c(d);
            c.setPosition(a.Posicion);
            c.setPosition(a.Posicion + 1, QTextCursor::KeepAnchor);
            const QTextImageFormat fi = c.charFormat().toImageFormat();
            // The new size in the picture's own units, by the factor the mouse gave its width.
            const QRectF nuevo = Rect_Redimensionado(a);
            const qreal f = nuevo.width() / a.Rect.width();
            // A picture with a size of its own is scaled by the ratio, so it is not rounded
            // through the screen: one of 300 shown 150 wide and dragged to 180 gets 300 * 1.2 =
            // 360. One without a stated size takes the measured one.
            if (fi.width() > 0 && fi.height() > 0)
                Fijar_Tamano_Imagen_Rtf(d, a.Posicion, QSizeF(fi.width() * f, fi.height() * f));
            else
                Fijar_Tamano_Imagen_Rtf(d, a.Posicion, nuevo.size() / por_formato);
            // Selected again, so the handles stay on the picture for another drag.
            c.setPosition(a.Posicion);
            c.setPosition(a.Posicion + 1, QTextCursor::KeepAnchor);
            setTextCursor(c);
            break;
        }
        case Arrastre_Imagen: {
            if (!a.Movido) break;
            // The picture goes to the text position under the mouse. The move returns where it
            // ended, which may differ from the target since taking it out shifts the text after
            // it.
            const int hasta = Cursor_En(a.Actual.toPoint()).position();
            const int pos = Mover_Imagen_Rtf(d, a.Posicion, hasta);
            QTextCursor c(d);
            c.setPosition(pos);
            c.setPosition(pos + 1, QTextCursor::KeepAnchor);
            setTextCursor(c);
            break;
        }
        case Sin_Arrastre: break;
    }
    viewport()->update();
}

// Works in view pixels, after the bands' transformations are undone, so handles and lines keep
// their size at any zoom.
void tEditorRtfPaginado::Dibujar_Arrastre(QPainter& P) {
    const QVector<QRectF> asas = Asas_Imagen();
    if (!asas.isEmpty()) {
        // The selected picture: a frame and its eight handles.
        const QRectF r(asas[0].center(), asas[4].center());
        P.setPen(QPen(QColor(0x30, 0x30, 0x30), 1, Qt::DotLine));
        P.setBrush(Qt::NoBrush);
        P.drawRect(r);
        P.setPen(QPen(Qt::black, 1));
        P.setBrush(Qt::white);
        for (const QRectF& a : asas) P.drawRect(a);
    }
    const tEstadoArrastre& a = m_arrastre;
    // The preview waits for real movement, so a plain click on a picture or a border shows
    // nothing.
    if (!a.Movido) return;
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(QColor(0x20, 0x40, 0xC0), 1, Qt::DashLine));
    if (a.Tipo == Arrastre_Columna && a.Borde.Valido()) {
        const QRectF r = Doc_A_Vista(QRectF(a.Borde.X, a.Borde.Arriba, 1, a.Borde.Abajo - a.Borde.Arriba));
        const qreal x = r.left() + a.Actual.x() - a.Inicio.x();
        P.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    } else if (a.Tipo == Arrastre_Tamano) {
        P.drawRect(Rect_Redimensionado(a));
    } else if (a.Tipo == Arrastre_Imagen) {
        const QRect c = Doc_A_Vista(Rect_Posicion(document(), Cursor_En(a.Actual.toPoint()).position())).toAlignedRect();
        P.fillRect(QRect(c.left(), c.top(), 2, qMax(c.height(), 4)), QColor(0x20, 0x40, 0xC0));
    }
}

// Sets the pointer's shape, trying handles, picture and column borders in the same order as
// Empezar_Arrastre, so it tells what a press would do.
void tEditorRtfPaginado::Cursor_Raton(const QPointF& Punto) {
    Qt::CursorShape forma = Qt::ArrowCursor;
    bool propio = false;
    if (!isReadOnly()) {
        const QVector<QRectF> asas = Asas_Imagen();
        static const Qt::CursorShape formas[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                                  Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                  Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        for (int i = 0; i < asas.size() && !propio; ++i)
            if (asas[i].adjusted(-2, -2, 2, 2).contains(Punto)) {
                forma = formas[i];
                propio = true;
            }
        if (!propio && !asas.isEmpty() && QRectF(asas[0].center(), asas[4].center()).contains(Punto)) {
            forma = Qt::SizeAllCursor;
            propio = true;
        }
        if (!propio && Borde_Columna_En_Rtf(document(), Vista_A_Doc(Punto), 3 / Escala()).Valido()) {
            forma = Qt::SplitHCursor;
            propio = true;
        }
    }
    // The text pointer is put back only on leaving a zone with a shape of its own. Doing it on
    // each move would override the shapes QTextEdit sets itself.
    if (propio) viewport()->setCursor(forma);
    else if (m_cursor_propio) viewport()->setCursor(Qt::IBeamCursor);
    m_cursor_propio = propio;
}

void tEditorRtfPaginado::mousePressEvent(QMouseEvent* E) {
    if (E->button() == Qt::LeftButton && Empezar_Arrastre(E->position())) {
        E->accept();
        return;
    }
    // A click on a picture selects it, as a picture is worked on whole.
    if (E->button() == Qt::LeftButton) {
        const QPointF doc = Vista_A_Doc(E->position());
        const int pos = document()->documentLayout()->hitTest(doc, Qt::ExactHit);
        // A hit on the right half of a picture can give the position after it, so the character
        // before is tried too.
        for (int p : {pos, pos - 1}) {
            const QRectF img = Rect_Imagen_Rtf(document(), p);
            if (!img.isNull() && img.adjusted(-2, -2, 2, 2).contains(doc)) {
                setFocus(Qt::MouseFocusReason);
                QTextCursor c(document());
                c.setPosition(p);
                c.setPosition(p + 1, QTextCursor::KeepAnchor);
                setTextCursor(c);
                viewport()->update();
                E->accept();
                return;
            }
        }
    }
    // QTextEdit receives a copy whose local position is translated; the scene and global ones stay
    // true to the screen. Its answer is copied back to the original event, as in the other
    // handlers below.
    QMouseEvent ev(E->type(), A_Evento(E->position()), E->scenePosition(), E->globalPosition(), E->button(),
                   E->buttons(), E->modifiers(), E->pointingDevice());
    QTextEdit::mousePressEvent(&ev);
    E->setAccepted(ev.isAccepted());
}

void tEditorRtfPaginado::mouseMoveEvent(QMouseEvent* E) {
    if (m_arrastre.Tipo != Sin_Arrastre) {
        m_arrastre.Actual = E->position();
        // Smaller movements count as a shaky click. Once the distance is passed, Movido stays set,
        // so dragging back to the start is still a drag.
        if ((m_arrastre.Actual - m_arrastre.Inicio).manhattanLength() >= QApplication::startDragDistance())
            m_arrastre.Movido = true;
        viewport()->update();
        E->accept();
        return;
    }
    if (E->buttons() == Qt::NoButton) Cursor_Raton(E->position());
    QMouseEvent ev(E->type(), A_Evento(E->position()), E->scenePosition(), E->globalPosition(), E->button(),
                   E->buttons(), E->modifiers(), E->pointingDevice());
    QTextEdit::mouseMoveEvent(&ev);
    E->setAccepted(ev.isAccepted());
}

void tEditorRtfPaginado::mouseReleaseEvent(QMouseEvent* E) {
    if (m_arrastre.Tipo != Sin_Arrastre) {
        // The release may come at a place no move event reported, so the end point is taken once
        // more.
        m_arrastre.Actual = E->position();
        Terminar_Arrastre();
        E->accept();
        return;
    }
    QMouseEvent ev(E->type(), A_Evento(E->position()), E->scenePosition(), E->globalPosition(), E->button(),
                   E->buttons(), E->modifiers(), E->pointingDevice());
    QTextEdit::mouseReleaseEvent(&ev);
    E->setAccepted(ev.isAccepted());
}

void tEditorRtfPaginado::mouseDoubleClickEvent(QMouseEvent* E) {
    QMouseEvent ev(E->type(), A_Evento(E->position()), E->scenePosition(), E->globalPosition(), E->button(),
                   E->buttons(), E->modifiers(), E->pointingDevice());
    QTextEdit::mouseDoubleClickEvent(&ev);
    E->setAccepted(ev.isAccepted());
}

void tEditorRtfPaginado::wheelEvent(QWheelEvent* E) {
    if (E->modifiers() & Qt::ControlModifier) {
        const int paso = E->angleDelta().y() > 0 ? 10 : -10;
        // m_zoom also follows the automatic zoom, so the step starts from what is on the screen:
        // 122 goes to 132, and the automatic zoom ends.
        Fijar_Zoom(m_zoom + paso);
        E->accept();
        return;
    }
    // Goes straight to the scroll area, passing over QTextEdit's own treatment of the wheel.
    QAbstractScrollArea::wheelEvent(E);
}

void tEditorRtfPaginado::keyPressEvent(QKeyEvent* E) {
    const bool pag_arriba = E->key() == Qt::Key_PageUp, pag_abajo = E->key() == Qt::Key_PageDown;
    if ((pag_arriba || pag_abajo) && !(E->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // A screen up or down at the scale shown, the cursor going along.
        const QRect c = Rect_Cursor();
        const int alto = viewport()->height();
        QScrollBar* vb = verticalScrollBar();
        vb->setValue(vb->value() + (pag_abajo ? alto : -alto));
        const QTextCursor destino = Cursor_En(QPoint(c.center().x(), qBound(0, c.center().y(), alto - 1)));
        QTextCursor t = textCursor();
        t.setPosition(destino.position(),
                      E->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        setTextCursor(t);
        E->accept();
        return;
    }
    // In a table Tab goes to the next cell and Shift+Tab to the one before, as in a spreadsheet;
    // Tab in the last cell adds a row to type on.
    if ((E->key() == Qt::Key_Tab || E->key() == Qt::Key_Backtab) &&
        !(E->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && Mover_Celda(E->key() == Qt::Key_Tab)) {
        E->accept();
        return;
    }
    const bool nuevo_parrafo = (E->key() == Qt::Key_Return || E->key() == Qt::Key_Enter) && !isReadOnly() &&
                               !(E->modifiers() & Qt::ShiftModifier);
    // Counted before QTextEdit handles the key. Comparing afterwards tells whether exactly one
    // character was added, and whether Enter really made a paragraph.
    const int bloques = document()->blockCount();
    const int caracteres = document()->characterCount();
    QTextEdit::keyPressEvent(E);
    // A blank, Enter or a closing mark typed after an address makes it a link (an undo step of
    // its own, after the character's).
    if (m_detectar_enlaces && !isReadOnly() && E->text().size() == 1 && Termina_Enlace_Rtf(E->text().at(0)) &&
        document()->characterCount() == caracteres + 1 && !textCursor().hasSelection())
        Detectar_Enlace_Rtf(document(), textCursor().position() - 1);
    if (nuevo_parrafo && document()->blockCount() > bloques) {
        // A page break belongs to the paragraph it was set on; the paragraph that Enter
        // makes after it does not start yet another page.
        QTextCursor c = textCursor();
        QTextBlockFormat f = c.blockFormat();
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            f.setPageBreakPolicy(f.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
            // Joined to the step of Enter, so one undo takes back both.
            c.joinPreviousEditBlock();
            c.setBlockFormat(f);
            c.endEditBlock();
        }
    }
}

// Returns true when the key has been used up, even if the cursor could not move; false outside a
// table, where Tab keeps its usual meaning.
bool tEditorRtfPaginado::Mover_Celda(bool Adelante) {
    QTextCursor c = textCursor();
    QTextTable* tabla = c.currentTable();
    if (!tabla) return false;
    const QTextTableCell celda = tabla->cellAt(c);
    if (!celda.isValid()) return false;
    // Forwards it steps over the whole width of a merged cell: from column 1 with a span of 2 to
    // column 3. Past either end the row changes.
    int fila = celda.row(), columna = celda.column() + (Adelante ? celda.columnSpan() : -1);
    if (columna >= tabla->columns()) {
        columna = 0;
        ++fila;
    } else if (columna < 0) {
        columna = tabla->columns() - 1;
        --fila;
    }
    if (fila < 0) return true;  // the first cell: nowhere to go back to
    // After the last cell a row is added, but a read-only document keeps its rows and the key is
    // just swallowed.
    if (fila >= tabla->rows()) {
        if (isReadOnly()) return true;
        tabla->appendRows(1);
        fila = tabla->rows() - 1;
        columna = 0;
    }
    // A merged cell is entered at its first position.
    const QTextTableCell destino = tabla->cellAt(fila, columna);
    if (!destino.isValid()) return true;
    QTextCursor d = destino.firstCursorPosition();
    d.setPosition(destino.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    // The next cell's text is selected, so typing replaces it, as in a spreadsheet; an empty cell
    // just takes the cursor.
    if (!d.hasSelection()) d = destino.firstCursorPosition();
    setTextCursor(d);
    return true;
}

// QTextEdit judges the drag at the translated point. The action and the acceptance must be copied
// back, since the drag's source sees the original event and not the copy.
void tEditorRtfPaginado::dragEnterEvent(QDragEnterEvent* E) {
    QDragEnterEvent ev(A_Evento(E->position()).toPoint(), E->possibleActions(), E->mimeData(), E->buttons(),
                       E->modifiers());
    QTextEdit::dragEnterEvent(&ev);
    E->setDropAction(ev.dropAction());
    E->setAccepted(ev.isAccepted());
}

void tEditorRtfPaginado::dragMoveEvent(QDragMoveEvent* E) {
    QDragMoveEvent ev(A_Evento(E->position()).toPoint(), E->possibleActions(), E->mimeData(), E->buttons(),
                      E->modifiers());
    QTextEdit::dragMoveEvent(&ev);
    E->setDropAction(ev.dropAction());
    E->setAccepted(ev.isAccepted());
}

void tEditorRtfPaginado::dropEvent(QDropEvent* E) {
    // The drop's text position comes from this translated point; untranslated, it would be wrong
    // at another zoom or past a gap.
    QDropEvent ev(A_Evento(E->position()), E->possibleActions(), E->mimeData(), E->buttons(), E->modifiers());
    QTextEdit::dropEvent(&ev);
    E->setDropAction(ev.dropAction());
    E->setAccepted(ev.isAccepted());
}

void tEditorRtfPaginado::focusInEvent(QFocusEvent* E) {
    QTextEdit::focusInEvent(E);
    const int t = QApplication::cursorFlashTime();
    m_cursor_visible = true;
    // The full flash time covers showing and hiding, so the timer runs at half: 1000 ms toggles
    // each 500. A time of 0 means no blinking, and the cursor stays on.
    if (t > 0) m_parpadeo.start(t / 2, this);
    viewport()->update();
}

void tEditorRtfPaginado::focusOutEvent(QFocusEvent* E) {
    QTextEdit::focusOutEvent(E);
    m_parpadeo.stop();
    m_cursor_visible = false;
    viewport()->update();
}

void tEditorRtfPaginado::timerEvent(QTimerEvent* E) {
    if (E->timerId() == m_parpadeo.timerId()) {
        m_cursor_visible = !m_cursor_visible;
        // Repaints just around the cursor. The margin is wider on the right because the cursor is
        // painted two pixels wide, while its rectangle is one layout unit scaled.
        viewport()->update(Rect_Cursor().adjusted(-2, -2, 4, 2));
        return;
    }
    QTextEdit::timerEvent(E);
}

// QTextEdit answers in its own unscaled view, so its scrolling is added back to get document
// coordinates, which are then converted. Input method windows thus open at the cursor that is
// seen.
QVariant tEditorRtfPaginado::inputMethodQuery(Qt::InputMethodQuery Consulta) const {
    const QVariant v = QTextEdit::inputMethodQuery(Consulta);
    if (Consulta == Qt::ImCursorRectangle || Consulta == Qt::ImAnchorRectangle) {
        const QRectF doc = v.toRectF().translated(horizontalScrollBar()->value(), verticalScrollBar()->value());
        return Doc_A_Vista(doc);
    }
    return v;
}

// One local file among the addresses is enough to accept the data; otherwise QTextEdit decides.
bool tEditorRtfPaginado::canInsertFromMimeData(const QMimeData* Datos) const {
    if (Datos->hasUrls())
        for (const QUrl& u : Datos->urls())
            if (u.isLocalFile()) return true;
    return QTextEdit::canInsertFromMimeData(Datos);
}

// Local files are handed to the outside by a signal and nothing is inserted here. Folders and
// files that do not exist are left out; if none remain, QTextEdit inserts the data in its usual
// way.
void tEditorRtfPaginado::insertFromMimeData(const QMimeData* Datos) {
    QStringList ficheros;
    if (Datos->hasUrls())
        for (const QUrl& u : Datos->urls())
            if (u.isLocalFile() && QFileInfo(u.toLocalFile()).isFile()) ficheros << u.toLocalFile();
    if (!ficheros.isEmpty()) {
        Q_EMIT Ficheros_Soltados(ficheros);
        return;
    }
    QTextEdit::insertFromMimeData(Datos);
}
