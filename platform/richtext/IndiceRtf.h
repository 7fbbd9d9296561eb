// The table of contents of a document: a heading and one line per outline paragraph or heading
// of the body, indented by its level, with the page it starts on at a right tab stop; the whole
// of it inside the bookmark "TOC", so that it is found and written anew in its place.
#pragma once

#include <QString>

class QPaintDevice;
class QTextDocument;

extern const QString kMarcadorIndice;  // "TOC"

bool Hay_Indice_Rtf(const QTextDocument* Documento);
// Creates the table of contents at the start of the document, with a page break after it, or,
// when there is one, writes it again in its place (no new page break). The page numbers are
// those of the document laid out on the device's measures. One undo step.
void Crear_Indice_Rtf(QTextDocument* Documento, QPaintDevice* Dispositivo);
