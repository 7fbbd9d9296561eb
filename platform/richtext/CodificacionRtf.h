// Code pages of RTF text: the document's \ansicpg, each font's \fcharset, and the bytes of
// \'hh escapes and 8-bit text decoded through them. Windows-1252 uses the program's own table.
#pragma once

#include <QByteArray>
#include <QString>

// The Windows code page that an RTF \fcharset number stands for; 0 when the charset means
// "the document's code page" (ANSI, default) or is unknown.
int Pagina_Codigos_De_Charset(int Charset);

// True for the double-byte code pages (Japanese, Chinese, Korean), whose lead bytes must
// reach the decoder together with their trail bytes.
bool Es_Pagina_Doble_Byte(int Pagina);

// Decodes bytes of the given code page. Unknown code pages fall back to Windows-1252, so text
// is never lost, only possibly mis-read.
QString Decodificar_Pagina(const QByteArray& Bytes, int Pagina);

// The Windows-1252 byte for a character, or -1 when the code page has none (written as \uN).
int Byte_Ansi_De(QChar Caracter);
