// Following the hyperlinks of a rich-text document, the same way wherever a document is shown
// (the document editor, the information pages of the list windows, the item editors): a link
// is a jump to a bookmark of the document, a web or e-mail address for the desktop, or anything
// else, which may name a program or a file on the machine and so is only opened when the user
// agrees, and never run.
#pragma once

#include <QString>

class QTextEdit;

enum class tClaseEnlace { Marcador, Web, Otro };
tClaseEnlace Clase_Enlace(const QString& Enlace, bool Hay_Marcador);

// True when the document of Control has a bookmark named Nombre.
bool Hay_Marcador_Documento(const QTextEdit* Control, const QString& Nombre);

// Follows Enlace in Control by its kind; asks first for a link that is neither a bookmark nor
// a web or e-mail address.
void Seguir_Enlace_Documento(QTextEdit* Control, const QString& Enlace);
