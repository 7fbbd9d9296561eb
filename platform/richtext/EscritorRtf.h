// Writes a QTextDocument as RTF that our reader reads back to the same document and that
// word processors open: paragraphs and character formats, alignment, indents and spacing,
// lists, tables, pictures (JPEG and PNG as they are, other formats as PNG), hyperlinks, page
// breaks, and a header and footer carried alongside the body. Text outside Windows-1252 is
// written as Unicode escapes.
#pragma once

#include <QByteArray>

class QTextDocument;

QByteArray Escribir_Rtf(const QTextDocument& Cuerpo, const QTextDocument* Cabecera = nullptr,
                        const QTextDocument* Pie = nullptr);
