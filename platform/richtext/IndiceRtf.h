// The table of contents of a document: a heading and one line per outline paragraph or heading
// of the body, indented by its level, with the page it starts on at a right tab stop; the whole
// of it inside the bookmark "TOC", so that it is found and written anew in its place.
#pragma once

#include <QString>
#include <QVector>

class QPaintDevice;
class QTextDocument;

extern const QString kMarcadorIndice;  // "TOC"

// A heading of a document: an outline paragraph or a paragraph with a heading level, its level
// from 0 and its text after the number it shows. The table of contents and the outline of a PDF
// file list these.
struct tTituloRtf {
    int Posicion = 0;  // the paragraph's first position
    int Nivel = 0;
    QString Texto;
};
QVector<tTituloRtf> Titulos_Rtf(const QTextDocument* Documento);

bool Hay_Indice_Rtf(const QTextDocument* Documento);
// Creates the table of contents at the start of the document, with a page break after it, or,
// when there is one, writes it again in its place (no new page break). The page numbers are
// those of the document laid out on the device's measures. One undo step.
void Crear_Indice_Rtf(QTextDocument* Documento, QPaintDevice* Dispositivo);
