// Paragraph styles: a named set of paragraph and character formats kept with the document
// (its RTF stylesheet). A paragraph applies a style (the style's number stays on it, so editing
// the style later reaches it) or has none.
#pragma once

#include "platform/richtext/DatosDocRtf.h"

#include <QString>

class QTextBlock;
class QTextCursor;
class QTextDocument;

// The number of the paragraph's style, or -1 without one.
int Estilo_Parrafo(const QTextBlock& Bloque);
// Gives the cursor's paragraphs the style's formats and number (their lists, outline level
// and page breaks stay). One undo step.
void Aplicar_Estilo_Rtf(const QTextCursor& Cursor, const tEstiloRtf& Estilo);
// Takes the style from the cursor's paragraphs; their look stays as it is.
void Quitar_Estilo_Rtf(const QTextCursor& Cursor);
// Stores a style (new or changed) in the document and applies it again to its paragraphs.
void Guardar_Estilo_Rtf(QTextDocument* Documento, const tEstiloRtf& Estilo);
// Removes a style; its paragraphs keep their look without a style.
void Eliminar_Estilo_Rtf(QTextDocument* Documento, int Numero);
// Builds styles from the formats of the paragraphs that have none: one style for each
// distinct look, named Prefijo followed by a number, given to those paragraphs. Returns how
// many styles were made.
int Crear_Estilos_Auto_Rtf(QTextDocument* Documento, const QString& Prefijo);
