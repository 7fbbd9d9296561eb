// The word processor's hyperlinks: the hyperlink command, which asks for the address of the
// selection (or of the word at the cursor) and makes it a link, and the links made while typing,
// when an address typed in the text is ended by a blank, Enter or a punctuation mark.
#pragma once

#include <QString>

class QTextDocument;
class QTextEdit;
class QWidget;

void Editar_Hipervinculo_Rtf(QWidget* Padre, QTextEdit* Control);

// The link a typed word stands for: the word's address part (*Inicio and *Longitud within
// Palabra: quotes and brackets around it and a closing punctuation mark left out) and the
// address a click opens, "http://" in front of "www." and "mailto:" in front of a bare e-mail
// address. Only web addresses (http, https, www.) and e-mail addresses (with or without
// "mailto:") count; an empty text when the word is none of them.
QString Enlace_De_Palabra_Rtf(const QString& Palabra, int* Inicio = nullptr, int* Longitud = nullptr);

// True for the characters whose typing ends a word that may be an address.
bool Termina_Enlace_Rtf(QChar Caracter);

// Looks at the word that ends at Fin in the document (the character typed after it already in
// place) and makes it a link when it is an address and no part of it is a link yet.
// The link is its own undo step, so one undo takes the link away and leaves the text.
// True when a link was made.
bool Detectar_Enlace_Rtf(QTextDocument* Documento, int Fin);
