// The word processor's hyperlink command: asks for the address of the selection (or of the
// word at the cursor) and makes it a link; an empty address takes the link away.
#pragma once

class QTextEdit;
class QWidget;

void Editar_Hipervinculo_Rtf(QWidget* Padre, QTextEdit* Control);
