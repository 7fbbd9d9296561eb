// A document laid out on pages the way it prints: the body in the page's text area, the
// header and footer on the pages they print on, fields worked out for each page. The same
// pages go to the printer, to the print preview and to PDF files; the editor's view lays its
// own document out with the same page and measures.
#pragma once

#include "platform/richtext/DatosDocRtf.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <utility>

class QPaintDevice;
class QPainter;
class QPagedPaintDevice;
class QTextDocument;

// Format lengths (indents, picture sizes) are pixels of the screen; a layout on another device
// scales them by this factor, and a page measured in twips takes Unidades_Por_Twip units.
qreal Escala_Formatos_Rtf(const QPaintDevice* Dispositivo);
qreal Unidades_Por_Twip_Rtf(const QPaintDevice* Dispositivo);
// A device with the printer's measures (1,200 dots an inch, as the printer and PDF output lay
// text out), for a view that shows the text exactly as it will print.
QPaintDevice* Dispositivo_Impresion_Rtf();

// Lays the document out in pages of the page given, on the device's measures (null: the
// screen's): page size, margins around the text, and the page count the fields show.
void Paginar_Documento_Rtf(QTextDocument* Documento, const tPaginaRtf& Pagina, QPaintDevice* Dispositivo);
// Lays a header or footer out at the width of the page's text.
void Ajustar_Cabecera_Rtf(QTextDocument* Documento, const tPaginaRtf& Pagina, QPaintDevice* Dispositivo);
// Whether the header and footer print on a page (from 0) of a document printing them so.
bool Cabecera_En_Pagina(tImpresionCabecera Modo, int Pagina);
// Draws a page (from 0) of a document laid out in pages (Paginar_Documento_Rtf), with the
// header and footer laid out beside it (Ajustar_Cabecera_Rtf), at the painter's origin in
// layout units. Por_Twip: the layout units of a twip.
void Dibujar_Pagina_Rtf(QPainter& P, QTextDocument* Cuerpo, QTextDocument* Cabecera, QTextDocument* Pie,
                        const tPaginaRtf& Pagina, tImpresionCabecera Modo, int Numero, bool Espejo, qreal Por_Twip);

// A copy of the document as QTextDocument::clone makes it, also of an empty document whose one
// paragraph is a list item (which Qt's own copy cannot take). The caller owns it.
QTextDocument* Copiar_Documento_Rtf(const QTextDocument& Original);

class tPaginadorRtf {
   public:
    // Copies the documents and lays the copy out on the device's measures; the originals are
    // not touched.
    tPaginadorRtf(const QTextDocument& Cuerpo, const QTextDocument* Cabecera, const QTextDocument* Pie,
                  QPaintDevice* Dispositivo);
    ~tPaginadorRtf();

    int Paginas() const;
    // The page's size in device units.
    QSizeF Tamano_Pagina() const;
    const tPaginaRtf& Pagina() const { return m_pagina; }
    // Draws a page (from 0) with its top left corner at the painter's origin, in device units.
    // Espejo: the margins of an even page changed sides, for binding.
    void Dibujar_Pagina(QPainter& P, int Pagina, bool Espejo = false) const;
    // The page (from 1) a position of the document falls on, and the first position of a page.
    int Pagina_De(int Posicion) const;
    int Posicion_De_Pagina(int Pagina) const;
    // Where the paragraph at a position starts: its page (from 0) and the distance from the top
    // of that page, in device units.
    std::pair<int, qreal> Lugar_Parrafo(int Posicion) const;
    // The copy of the body that is laid out (positions are the original's).
    const QTextDocument* Cuerpo() const { return m_cuerpo.get(); }

   private:
    std::unique_ptr<QTextDocument> m_cuerpo, m_cabecera, m_pie;
    tPaginaRtf m_pagina;
    tImpresionCabecera m_modo;
    qreal m_por_twip;
};

// What to print.
struct tParametrosImpresionRtf {
    bool Todas = true;     // all pages, else the page list
    QString Lista;         // "1, 3, 5, 8-13"
    int Copias = 1;
    int Caras = 0;         // 0 every page, 1 even pages only, 2 odd pages only
    bool Espejo = false;   // the margins of even pages mirrored
    QString Titulo;        // the print job's and PDF file's title
};

// The pages (from 1) a page list names, in its order, each once. False, with the part that is
// wrong in Error, for a page 0, a range that runs backwards, a page past the last, an empty
// part or anything that is not a page or a range.
bool Analizar_Lista_Paginas(const QString& Texto, int Paginas, QList<int>* Resultado, QString* Error);
// The number of copies a copies box's text means: 1 when it is not a number above 0.
int Copias_De_Texto(const QString& Texto);

// Where printed pages go: a printer, a PDF writer, a preview. A failure of the device when a
// new page is asked for stops the printing.
class tDestinoImpresionRtf {
   public:
    virtual ~tDestinoImpresionRtf() = default;
    virtual QPagedPaintDevice* Dispositivo() = 0;
    virtual bool Nueva_Pagina();
};

// Prints the pages the parameters ask for onto the destination. False with the reason in Error
// when the device cannot start or fails on the way (what was printed up to then stays).
bool Imprimir_Rtf(tDestinoImpresionRtf& Destino, const QTextDocument& Cuerpo, const QTextDocument* Cabecera,
                  const QTextDocument* Pie, const tParametrosImpresionRtf& Parametros, QString* Error);

// Writes the whole document as a PDF file: real text, links, pictures without loss, header,
// footer and fields on every page, the title and the creator given; its headings (outline
// paragraphs and paragraphs with a heading level) as the file's outline, each leading to its
// place, and a thumbnail of each page. The file is written under
// a temporary name beside the target and takes its name only when complete, so a failure
// leaves an existing file as it was. False with the reason in Error.
bool Exportar_Pdf_Rtf(const QString& Fichero, const QTextDocument& Cuerpo, const QTextDocument* Cabecera,
                      const QTextDocument* Pie, const QString& Titulo, const QString& Creador, QString* Error);
