// Writes a QTextDocument as RTF that our reader reads back to the same document and that
// word processors open: paragraphs and character formats, alignment, indents, spacing and tab
// stops, paragraph styles, lists and the outline numbering, tables (cells merged, shaded,
// aligned), pictures (JPEG and PNG as they are, other formats as PNG; linked ones by their
// path), hyperlinks, bookmarks, fields with their last result, hidden text, horizontal lines,
// page breaks, the page (paper, margins, orientation), and a header and footer carried
// alongside the body with the pages they print on. Text outside Windows-1252 is written as
// Unicode escapes.
#pragma once

#include <QByteArray>

class QTextDocument;

QByteArray Escribir_Rtf(const QTextDocument& Cuerpo, const QTextDocument* Cabecera = nullptr,
                        const QTextDocument* Pie = nullptr);
