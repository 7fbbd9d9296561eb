/*
 * Lays out a rich-text document in pages for a paint device, draws its pages with header and
 * footer, and prints them or writes them to a PDF. tPaginadorRtf works on its own copies of the
 * body, header and footer, so view settings and later edits of the originals do not reach the
 * pages. Imprimir_Rtf and Exportar_Pdf_Rtf both set the device's page first, then build the
 * paginator for that device, then pass both to Imprimir_Paginas. The layouts work in the device's
 * units, so a paginator fits only the device it was built for, and that device must outlive it.
 * Page numbers start at 0 for drawing and at 1 in page lists and fields.
 */
#include "platform/richtext/PaginacionRtf.h"

#include "platform/richtext/ComplementosPdf.h"
#include "platform/richtext/IndiceRtf.h"
#include "platform/richtext/LogRichText.h"
#include "platform/richtext/ObjetosRtf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QSaveFile>
#include <QScreen>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextBlock>
#include <QTextFrame>
#include <QImage>
#include <QTextList>

namespace {
// The resolution the program prints and writes PDF files at.
constexpr int Resolucion_Impresion = 1200;

// The reference that device scales are divided by. It is rounded to a whole DPI, and 100 stands in
// when there is no screen.
qreal Dpi_Pantalla() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? qRound(s->logicalDotsPerInchY()) : 100.0;
}

// A document as it prints: no marks of the view (spaces, paragraph ends, bookmarks, hidden
// text), lines wrapped at words.
void Preparar_Copia(QTextDocument* Copia, const QTextDocument* Original) {
    Copiar_Datos_Doc_Rtf(Original, Copia);
    QTextOption o = Copia->defaultTextOption();
    o.setFlags(o.flags() & ~(QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators |
                             QTextOption::ShowDocumentTerminator));
    // A word wider than the line is broken at a character instead of running past the margin.
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Copia->setDefaultTextOption(o);
    // The copy has a layout of its own, so the object handlers registered for the original's
    // layout do not serve it.
    Registrar_Objetos_Rtf(Copia);
    // This has to come before the copy is paginated: hidden text and marks that take room would
    // move lines and change the page count.
    Fijar_Vista_Objetos_Rtf(Copia, false, false);
}

// The clip is in document coordinates, and a null rectangle means the whole document is drawn.
// Black is set explicitly so that text without a colour of its own does not take the one of the
// application's palette, which may be light on a dark theme.
QAbstractTextDocumentLayout::PaintContext Contexto_Impresion(const QRectF& Recorte) {
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = Recorte;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    return ctx;
}

// Sets the root frame's margins, in format pixels, and removes its padding and border. It returns
// early when nothing would change, because setting a frame format makes the document lay itself
// out again. The + 1 in the comparisons is there because qFuzzyCompare is relative and has
// practically no tolerance next to 0, a margin that headers and footers use.
void Fijar_Marco_Raiz(QTextDocument* Doc, qreal Izquierda, qreal Arriba, qreal Derecha, qreal Abajo) {
    QTextFrameFormat f = Doc->rootFrame()->frameFormat();
    if (qFuzzyCompare(f.leftMargin() + 1, Izquierda + 1) && qFuzzyCompare(f.rightMargin() + 1, Derecha + 1) &&
        qFuzzyCompare(f.topMargin() + 1, Arriba + 1) && qFuzzyCompare(f.bottomMargin() + 1, Abajo + 1) &&
        f.padding() == 0 && f.border() == 0)
        return;
    f.setLeftMargin(Izquierda);
    f.setRightMargin(Derecha);
    f.setTopMargin(Arriba);
    f.setBottomMargin(Abajo);
    f.setPadding(0);
    f.setBorder(0);
    Doc->rootFrame()->setFrameFormat(f);
}

// The device's page as our page: the paper's size and orientation, no margins of its own
// (the document keeps its margins itself).
void Fijar_Pagina_Dispositivo(QPagedPaintDevice* D, const tPaginaRtf& P) {
    // Twenty twips make a point. The size is given upright, short side first, and the orientation
    // turns it: a page of 16838 x 11906 twips becomes 595.3 x 841.9 points, landscape.
    const QSizeF retrato(qMin(P.Ancho, P.Alto) / 20.0, qMax(P.Ancho, P.Alto) / 20.0);  // points
    QPageLayout l(QPageSize(retrato, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                  P.Ancho > P.Alto ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    // In full page mode the painter's origin is the corner of the paper, which is where
    // Dibujar_Pagina_Rtf measures its margins from.
    l.setMode(QPageLayout::FullPageMode);
    D->setPageLayout(l);
}
}  // namespace

// How many device units one format pixel takes: 12.5 for a 1200 DPI device beside a 96 DPI screen.
// Without a device, lengths stay as they are.
qreal Escala_Formatos_Rtf(const QPaintDevice* Dispositivo) {
    return Dispositivo ? Dispositivo->logicalDpiY() / Dpi_Pantalla() : 1.0;
}

// A format pixel counts as 15 twips. With a scale of 12.5 a twip is 0.8333 units, so 1440 twips
// come to 1200 units, one inch at 1200 DPI.
qreal Unidades_Por_Twip_Rtf(const QPaintDevice* Dispositivo) { return Escala_Formatos_Rtf(Dispositivo) / 15.0; }

// The device is made on the first call and shared by later ones; it stays owned here, so callers
// must not delete it. The buffer is created and opened first because the writer keeps a pointer to
// it. The resolution equals that of the writer in Exportar_Pdf_Rtf, so layouts made for either use
// the same units.
QPaintDevice* Dispositivo_Impresion_Rtf() {
    static QBuffer* buffer = [] {
        auto* b = new QBuffer;
        b->open(QIODevice::WriteOnly);
        return b;
    }();
    static QPdfWriter* d = [] {
        auto* w = new QPdfWriter(buffer);
        w->setResolution(Resolucion_Impresion);
        return w;
    }();
    return d;
}

// Lays the document out in pages for the device, or in unscaled pixels when the device is null.
// The device, the margins and the page size are each touched only if they differ, so calling this
// again with the same values does not cause a new layout.
void Paginar_Documento_Rtf(QTextDocument* Documento, const tPaginaRtf& Pagina, QPaintDevice* Dispositivo) {
    if (!Documento) return;
    QAbstractTextDocumentLayout* l = Documento->documentLayout();
    if (l->paintDevice() != Dispositivo) l->setPaintDevice(Dispositivo);
    // Margins are format lengths (the layout scales them to the device); the page is in the
    // device's units.
    constexpr double tpp = 15.0;
    // In format pixels: a margin of 1440 twips is 96. Multiplying by the device scale here would
    // apply it twice.
    Fijar_Marco_Raiz(Documento, Pagina.Izquierda / tpp, Pagina.Arriba / tpp, Pagina.Derecha / tpp, Pagina.Abajo / tpp);
    const qreal u = Unidades_Por_Twip_Rtf(Dispositivo);
    const QSizeF tam(Pagina.Ancho * u, Pagina.Alto * u);
    if (Documento->pageSize() != tam) Documento->setPageSize(tam);
    // Read after the size is set, so that fields get the page count of the new layout. The 0
    // leaves each field's page to the position it falls on.
    Fijar_Pagina_Campos_Rtf(Documento, 0, Documento->pageCount());
}

// Lays out a header or footer as one strip without pages, as wide as the body's text. Its margins
// are 0 because Dibujar_Pagina_Rtf moves the painter to the left margin itself.
void Ajustar_Cabecera_Rtf(QTextDocument* Documento, const tPaginaRtf& Pagina, QPaintDevice* Dispositivo) {
    if (!Documento) return;
    QAbstractTextDocumentLayout* l = Documento->documentLayout();
    if (l->paintDevice() != Dispositivo) l->setPaintDevice(Dispositivo);
    Fijar_Marco_Raiz(Documento, 0, 0, 0, 0);
    // The height of -1 leaves the document unpaginated: it grows with its content, and
    // documentSize() then gives the height used to place a footer.
    const QSizeF tam(Pagina.Ancho_Texto() * Unidades_Por_Twip_Rtf(Dispositivo), -1);
    if (Documento->pageSize() != tam) Documento->setPageSize(tam);
}

// Pagina counts from 0 here. A mode outside the four listed prints on every page.
bool Cabecera_En_Pagina(tImpresionCabecera Modo, int Pagina) {
    switch (Modo) {
        case tImpresionCabecera::Nunca: return false;
        case tImpresionCabecera::Todas: return true;
        case tImpresionCabecera::Salvo_Primera: return Pagina > 0;
        case tImpresionCabecera::Solo_Primera: return Pagina == 0;
    }
    return true;
}

// Returns a new document without a parent, which the caller owns. The usual case is a plain
// clone(); the rest handles an empty document whose only paragraph carries an object index.
QTextDocument* Copiar_Documento_Rtf(const QTextDocument& Original) {
    const QTextBlock bloque = Original.begin();
    QTextBlockFormat fb = bloque.blockFormat();
    QTextCharFormat fc = bloque.charFormat();
    if (!Original.isEmpty() || (fb.objectIndex() < 0 && fc.objectIndex() < 0)) return Original.clone();
    // Qt copies an empty document by giving the copy's paragraph the original's formats as they
    // stand, with the index of the list the paragraph belongs to: the copy has no such list,
    // and its first layout reads past its objects. Here the formats go without the index and
    // the copy gets a list of its own with the original's list format.
    auto* copia = new QTextDocument;
    copia->setDefaultFont(Original.defaultFont());
    copia->setDefaultTextOption(Original.defaultTextOption());
    copia->setIndentWidth(Original.indentWidth());
    copia->setPageSize(Original.pageSize());
    copia->setDefaultStyleSheet(Original.defaultStyleSheet());
    copia->setBaseUrl(Original.baseUrl());
    copia->setDefaultCursorMoveStyle(Original.defaultCursorMoveStyle());
    for (auto dato : {QTextDocument::DocumentTitle, QTextDocument::DocumentUrl, QTextDocument::CssMedia})
        copia->setMetaInformation(dato, Original.metaInformation(dato));
    fb.clearProperty(QTextFormat::ObjectIndex);
    fc.clearProperty(QTextFormat::ObjectIndex);
    QTextCursor c(copia);
    c.setBlockFormat(fb);
    c.setBlockCharFormat(fc);
    // The list is created after the block format is set, because setBlockFormat replaces the whole
    // format and would take the paragraph out of its new list.
    if (const QTextList* lista = bloque.textList()) c.createList(lista->format());
    copia->rootFrame()->setFrameFormat(Original.rootFrame()->frameFormat());
    // Drops the steps that built the copy, so that undo cannot take them back.
    copia->clearUndoRedoStacks();
    return copia;
}

// The body goes first because the header and footer need its page count.
tPaginadorRtf::tPaginadorRtf(const QTextDocument& Cuerpo, const QTextDocument* Cabecera, const QTextDocument* Pie,
                             QPaintDevice* Dispositivo) {
    const tDatosDocRtf& datos = Leer_Datos_Doc_Rtf(&Cuerpo);
    m_pagina = datos.Pagina;
    // Imprimir_Rtf and Exportar_Pdf_Rtf limit their page data in the same way, so the device's
    // paper and this layout start from the same size.
    m_pagina.Acotar();
    m_modo = datos.Cabeceras;
    m_por_twip = Unidades_Por_Twip_Rtf(Dispositivo);
    m_cuerpo.reset(Copiar_Documento_Rtf(Cuerpo));
    Preparar_Copia(m_cuerpo.get(), &Cuerpo);
    Paginar_Documento_Rtf(m_cuerpo.get(), m_pagina, Dispositivo);
    const int paginas = m_cuerpo->pageCount();
    for (auto [origen, destino] : {std::pair<const QTextDocument*, std::unique_ptr<QTextDocument>*>{Cabecera, &m_cabecera},
                                   std::pair<const QTextDocument*, std::unique_ptr<QTextDocument>*>{Pie, &m_pie}}) {
        // An absent or empty header or footer leaves its pointer null, and Dibujar_Pagina_Rtf
        // skips it.
        if (!origen || origen->isEmpty()) continue;
        destino->reset(Copiar_Documento_Rtf(*origen));
        Preparar_Copia(destino->get(), origen);
        Ajustar_Cabecera_Rtf(destino->get(), m_pagina, Dispositivo);
        // Page 1 is only a starting value; the real number is set before each page is drawn.
        Fijar_Pagina_Campos_Rtf(destino->get(), 1, paginas);
    }
}

tPaginadorRtf::~tPaginadorRtf() = default;

int tPaginadorRtf::Paginas() const { return qMax(1, m_cuerpo->pageCount()); }

QSizeF tPaginadorRtf::Tamano_Pagina() const { return m_cuerpo->pageSize(); }

// Draws page Numero, counted from 0, with its top left corner at the painter's origin. With
// Espejo, odd values of Numero are shifted by the difference of the margins: with 1701 twips on
// the left and 1134 on the right the shift is -567, so the text starts at 1134. The documents are
// not const because their field page is changed for each drawing.
void Dibujar_Pagina_Rtf(QPainter& P, QTextDocument* Cuerpo, QTextDocument* Cabecera, QTextDocument* Pie,
                        const tPaginaRtf& Pagina, tImpresionCabecera Modo, int Numero, bool Espejo, qreal Por_Twip) {
    const QSizeF tam = Cuerpo->pageSize();
    const int paginas = qMax(1, Cuerpo->pageCount());
    // An even page (the second, fourth...) of a bound print has its margins the other way.
    const qreal dx = Espejo && Numero % 2 == 1 ? (Pagina.Derecha - Pagina.Izquierda) * Por_Twip : 0;
    Fijar_Pagina_Campos_Rtf(Cuerpo, Numero + 1, paginas);
    P.save();
    // The body's pages lie one under another in a single tall strip, so page 2 starts at twice the
    // page height. The translation brings that slice up to the origin.
    const QRectF area(0, Numero * tam.height(), tam.width(), tam.height());
    P.translate(dx, -area.top());
    // Set after the translation, so the rectangle is in document coordinates. Intersecting keeps a
    // clip the caller may have set.
    P.setClipRect(area, Qt::IntersectClip);
    Cuerpo->documentLayout()->draw(&P, Contexto_Impresion(area));
    P.restore();
    // Gives the body's fields back to its own pagination; the number of this page must not remain
    // for a later drawing.
    Fijar_Pagina_Campos_Rtf(Cuerpo, 0, paginas);
    if (!Cabecera_En_Pagina(Modo, Numero)) return;
    const qreal x = Pagina.Izquierda * Por_Twip + dx;
    if (Cabecera && !Cabecera->isEmpty()) {
        Fijar_Pagina_Campos_Rtf(Cabecera, Numero + 1, paginas);
        P.save();
        P.translate(x, Pagina.Cabecera * Por_Twip);
        Cabecera->documentLayout()->draw(&P, Contexto_Impresion(QRectF()));
        P.restore();
    }
    if (Pie && !Pie->isEmpty()) {
        Fijar_Pagina_Campos_Rtf(Pie, Numero + 1, paginas);
        const qreal alto = Pie->documentLayout()->documentSize().height();
        P.save();
        // A footer is placed by its bottom edge, at the distance Pagina.Pie from the foot of the
        // page, so extra lines make it grow upwards.
        P.translate(x, tam.height() - Pagina.Pie * Por_Twip - alto);
        Pie->documentLayout()->draw(&P, Contexto_Impresion(QRectF()));
        P.restore();
    }
}

void tPaginadorRtf::Dibujar_Pagina(QPainter& P, int Pagina, bool Espejo) const {
    Dibujar_Pagina_Rtf(P, m_cuerpo.get(), m_cabecera.get(), m_pie.get(), m_pagina, m_modo, Pagina, Espejo, m_por_twip);
}

int tPaginadorRtf::Pagina_De(int Posicion) const { return Pagina_De_Posicion_Rtf(m_cuerpo.get(), Posicion); }

// Takes a page counted from 1 and brings it into range. The point tested lies one unit inside the
// corner of that page's text area, and the fuzzy hit takes the nearest position when no text is
// exactly there. A miss (-1) becomes 0.
int tPaginadorRtf::Posicion_De_Pagina(int Pagina) const {
    const QSizeF tam = Tamano_Pagina();
    const QPointF punto(m_pagina.Izquierda * m_por_twip + 1, (qBound(1, Pagina, Paginas()) - 1) * tam.height() +
                                                             m_pagina.Arriba * m_por_twip + 1);
    return qMax(0, m_cuerpo->documentLayout()->hitTest(punto, Qt::FuzzyHit));
}

// Returns the page, from 0, and the distance from its top in device units. With pages 14000 high,
// a paragraph at 15000 gives page 1 and 1000. An invalid position or a page without height gives
// {0, 0}.
std::pair<int, qreal> tPaginadorRtf::Lugar_Parrafo(int Posicion) const {
    const QTextBlock b = m_cuerpo->findBlock(Posicion);
    const qreal alto = Tamano_Pagina().height();
    if (!b.isValid() || alto <= 0) return {0, 0};
    const qreal y = m_cuerpo->documentLayout()->blockBoundingRect(b).top();
    const int pagina = qBound(0, int(y / alto), Paginas() - 1);
    return {pagina, qMax<qreal>(0, y - pagina * alto)};
}

// Reads a list such as "5, 1-3, 2" into 5, 1, 2, 3: the order typed is kept and a repeated page
// counts once. Resultado is written only when the whole list is good, and Error only when it is
// not; both may be null.
bool Analizar_Lista_Paginas(const QString& Texto, int Paginas, QList<int>* Resultado, QString* Error) {
    QList<int> r;
    QSet<int> vistas;
    auto fallo = [&](const QString& Parte, const QString& Motivo) {
        if (Error) *Error = Motivo.arg(Parte.trimmed());
        return false;
    };
    const QStringList partes = Texto.split(QLatin1Char(','));
    if (Texto.trimmed().isEmpty()) return fallo(Texto, QStringLiteral("The page list is empty."));
    for (const QString& bruta : partes) {
        const QString parte = bruta.trimmed();
        if (parte.isEmpty()) return fallo(Texto, QStringLiteral("The page list \"%1\" has an empty part."));
        const QStringList lados = parte.split(QLatin1Char('-'));
        if (lados.size() > 2) return fallo(parte, QStringLiteral("\"%1\" is not a page or a range of pages."));
        bool ok1 = false, ok2 = false;
        // A single page is treated as a range that starts and ends on it.
        const QString a = lados[0].trimmed(), b = lados.size() == 2 ? lados[1].trimmed() : a;
        // toInt alone would accept a sign, as in "+3", so only the digits 0 to 9 pass. In "-3" the
        // left side is empty, which is refused too.
        const bool digitos = !a.isEmpty() && !b.isEmpty() &&
                             std::all_of(a.begin(), a.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }) &&
                             std::all_of(b.begin(), b.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
        // A number too large for an int leaves ok false and is refused below with the same message
        // as other bad text.
        const int desde = a.toInt(&ok1), hasta = b.toInt(&ok2);
        if (!digitos || !ok1 || !ok2) return fallo(parte, QStringLiteral("\"%1\" is not a page or a range of pages."));
        if (desde == 0 || hasta == 0) return fallo(parte, QStringLiteral("\"%1\": pages are counted from 1."));
        if (hasta < desde) return fallo(parte, QStringLiteral("\"%1\": the range runs backwards."));
        // Since the range is already known to run forwards, checking its end is enough, and it
        // also bounds the loop below.
        if (hasta > Paginas)
            return fallo(parte, QStringLiteral("\"%1\": the document has ") + QString::number(Paginas) +
                                    QStringLiteral(" pages."));
        for (int p = desde; p <= hasta; ++p)
            if (!vistas.contains(p)) {
                vistas.insert(p);
                r.append(p);
            }
    }
    if (Resultado) *Resultado = r;
    return true;
}

// Text that is not a number, 0, negative or too large for an int gives one copy. The upper limit
// is applied in Imprimir_Paginas.
int Copias_De_Texto(const QString& Texto) {
    bool ok = false;
    const int n = Texto.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 1;
}

bool tDestinoImpresionRtf::Nueva_Pagina() { return Dispositivo()->newPage(); }

namespace {
// Prints the pages the parameters ask for of a document laid out on the destination's device.
bool Imprimir_Paginas(tDestinoImpresionRtf& Destino, const tPaginadorRtf& Paginador,
                      const tParametrosImpresionRtf& Parametros, QString* Error) {
    auto fallo = [&](const QString& Texto) {
        if (Error) *Error = Texto;
        return false;
    };
    QPagedPaintDevice* d = Destino.Dispositivo();
    QList<int> paginas;
    if (Parametros.Todas) {
        for (int i = 1; i <= Paginador.Paginas(); ++i) paginas << i;
    } else {
        QString error;
        if (!Analizar_Lista_Paginas(Parametros.Lista, Paginador.Paginas(), &paginas, &error)) return fallo(error);
    }
    // Caras equal to 1 keeps the even pages, and other values except 0 keep the odd ones: from 1
    // to 5, the value 1 leaves 2 and 4. The test is on the page's number in the document, not its
    // place in the list.
    if (Parametros.Caras != 0)
        paginas.erase(std::remove_if(paginas.begin(), paginas.end(),
                                     [&](int p) { return (p % 2 == 0) != (Parametros.Caras == 1); }),
                      paginas.end());
    // Checked before the painter begins, so an empty choice, such as the even pages of a one-page
    // document, does not start a job.
    if (paginas.isEmpty()) return fallo(QStringLiteral("None of the pages chosen is there to print."));
    QPainter p;
    if (!p.begin(d)) return fallo(QStringLiteral("The printer cannot start printing."));
    p.setRenderHint(QPainter::LosslessImageRendering);
    p.setRenderHint(QPainter::Antialiasing);
    // The page as the device has it (a printer may round the paper to its own measures).
    const QSizeF tam = Paginador.Tamano_Pagina();
    const qreal sx = d->width() > 0 ? d->width() / tam.width() : 1.0, sy = d->height() > 0 ? d->height() / tam.height() : 1.0;
    // One scale for both directions keeps the proportions, and the smaller one makes the whole
    // page fit.
    const qreal escala = qMin(sx, sy);
    // Beginning to paint already opens the first page, so a new one is asked for only between
    // pages: two copies of three pages make five requests.
    bool primera = true;
    const int copias = qBound(1, Parametros.Copias, 999);
    // Copies come out as complete sets: 1, 2, 3, 1, 2, 3.
    for (int c = 0; c < copias; ++c) {
        for (int n : paginas) {
            if (!primera && !Destino.Nueva_Pagina()) {
                p.end();
                return fallo(QStringLiteral("The printer stopped before page %1.").arg(n));
            }
            primera = false;
            // Each page starts from the unscaled state; otherwise the scale would multiply from
            // page to page.
            p.save();
            p.scale(escala, escala);
            Paginador.Dibujar_Pagina(p, n - 1, Parametros.Espejo);
            p.restore();
        }
    }
    if (!p.end()) return fallo(QStringLiteral("The printer could not finish printing."));
    return true;
}
}  // namespace

bool Imprimir_Rtf(tDestinoImpresionRtf& Destino, const QTextDocument& Cuerpo, const QTextDocument* Cabecera,
                  const QTextDocument* Pie, const tParametrosImpresionRtf& Parametros, QString* Error) {
    QPagedPaintDevice* d = Destino.Dispositivo();
    if (!d) {
        if (Error) *Error = QStringLiteral("There is no printer to print on.");
        return false;
    }
    tPaginaRtf pagina = Leer_Datos_Doc_Rtf(&Cuerpo).Pagina;
    pagina.Acotar();
    // The paper has to be set before painting begins, because the first page is opened with the
    // layout the device has then.
    Fijar_Pagina_Dispositivo(d, pagina);
    const tPaginadorRtf paginador(Cuerpo, Cabecera, Pie, d);
    return Imprimir_Paginas(Destino, paginador, Parametros, Error);
}

namespace {
// Lets a PDF writer serve as a print destination. It does not own the writer, which must live
// longer than it.
class tDestinoPdf : public tDestinoImpresionRtf {
   public:
    explicit tDestinoPdf(QPdfWriter* W) : m_w(W) {}
    QPagedPaintDevice* Dispositivo() override { return m_w; }

   private:
    QPdfWriter* m_w;
};
}  // namespace

namespace {
// The largest side of a page's thumbnail, in pixels.
constexpr int Lado_Miniatura = 128;
constexpr qreal Puntos_Por_Pulgada = 72.0;
}  // namespace

// Builds the whole PDF in memory, adds the outline and thumbnails to those bytes, and only then
// writes the file. If printing fails, it returns before the file is touched.
bool Exportar_Pdf_Rtf(const QString& Fichero, const QTextDocument& Cuerpo, const QTextDocument* Cabecera,
                      const QTextDocument* Pie, const QString& Titulo, const QString& Creador, QString* Error) {
    QByteArray pdf;
    QList<tEntradaEsquemaPdf> esquema;
    QList<QImage> miniaturas;
    {
        // The buffer and writer live only in this block, so they are gone before the bytes in pdf
        // are changed further down.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter w(&buffer);
        w.setResolution(Resolucion_Impresion);
        w.setTitle(Titulo);
        w.setCreator(Creador);
        tDestinoPdf destino(&w);
        tParametrosImpresionRtf todo;
        todo.Titulo = Titulo;
        tPaginaRtf pagina = Leer_Datos_Doc_Rtf(&Cuerpo).Pagina;
        pagina.Acotar();
        Fijar_Pagina_Dispositivo(&w, pagina);
        const tPaginadorRtf paginador(Cuerpo, Cabecera, Pie, &w);
        if (!Imprimir_Paginas(destino, paginador, todo, Error)) return false;
        // Turns layout units into points: 72 / 1200 is 0.06, so 600 units are 36 points.
        const qreal puntos = Puntos_Por_Pulgada / Resolucion_Impresion;
        // The headings are read from the paginator's copy, the same document in which
        // Lugar_Parrafo looks up their positions.
        for (const tTituloRtf& t : Titulos_Rtf(paginador.Cuerpo())) {
            const auto [numero, arriba] = paginador.Lugar_Parrafo(t.Posicion);
            esquema << tEntradaEsquemaPdf{t.Nivel, t.Texto, numero, arriba * puntos};
        }
        const QSizeF tam = paginador.Tamano_Pagina();
        // The longer side becomes 128 pixels: a page of 11906 x 16838 twips gives an image of 91 x
        // 128. The minimum of 1 keeps a very narrow page from giving a null image.
        const qreal escala = Lado_Miniatura / qMax(tam.width(), tam.height());
        for (int n = 0; n < paginador.Paginas(); ++n) {
            QImage img(qMax(1, qRound(tam.width() * escala)), qMax(1, qRound(tam.height() * escala)), QImage::Format_RGB32);
            // A new QImage has undefined pixels, and drawing a page does not paint the paper.
            img.fill(Qt::white);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.scale(escala, escala);
            paginador.Dibujar_Pagina(p, n);
            p.end();
            miniaturas << img;
        }
    }
    QString error;
    if (!Anadir_Esquema_Miniaturas_Pdf(pdf, esquema, miniaturas, &error))
        // The pages are whole without them; the reader only misses its side panel.
        qCWarning(lcRichText) << "PDF written without outline and thumbnails:" << error;
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
    // leaves an earlier file as it was.
    QSaveFile f(Fichero);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size() || !f.commit()) {
        if (Error) *Error = QStringLiteral("The file cannot be written: %1").arg(f.errorString());
        return false;
    }
    qCDebug(lcRichText) << "PDF written" << QFileInfo(Fichero).fileName();
    return true;
}
