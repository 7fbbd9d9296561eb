// The outline numbering of a document: one numbered list whose nine levels number the
// paragraphs put in the outline (the outline button). A level may carry the numbers of the
// levels above it (1.2.1). Qt numbers each list on its own, so every run of a level under one
// parent item is a list of its own whose prefix holds the parents' numbers; Renumerar_Esquema
// keeps the runs and prefixes right after any change.
#pragma once

#include "platform/richtext/DatosDocRtf.h"

#include <QList>
#include <QString>

class QTextBlock;
class QTextCursor;
class QTextDocument;

// The outline styles of the format menu: roman, letters, numbers repeating, with "." after the
// first three levels and ")" after the next three; and the legal one, numbers with every
// previous level's number ("1.2.1."). Each level is indented 360 twips.
QList<tNivelEsquema> Esquema_Defecto();
QList<tNivelEsquema> Esquema_Legal();
// The document's outline levels (the default outline when none was set), always nine.
QList<tNivelEsquema> Esquema_Documento(const QTextDocument* Documento);
// Sets the document's outline levels and numbers its outline paragraphs by them.
void Aplicar_Esquema(QTextDocument* Documento, const QList<tNivelEsquema>& Niveles);

// The outline level of a paragraph (0 to 8), or -1 when it is not in the outline.
int Nivel_Esquema(const QTextBlock& Bloque);
// Puts the cursor's paragraphs in the outline at a level, or takes them out (Nivel -1).
void Fijar_Nivel_Esquema(const QTextCursor& Cursor, int Nivel);

// Puts every outline paragraph in the list of its run, with the prefix of its parents'
// numbers. Changes nothing when all is right already; the changes join the document's last
// undo step. Returns whether something changed.
bool Renumerar_Esquema(QTextDocument* Documento);
// A number as a level writes it (decimal, roman, letters); empty for a level without number.
QString Numero_Nivel(int Estilo, int Numero);
// The number a paragraph shows before its text, prefix and suffix included; empty outside lists.
QString Numero_Parrafo(const QTextBlock& Bloque);
