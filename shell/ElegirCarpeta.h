// The folder dialogs of the program and the start-up check of the data folder.
#pragma once

#include <QString>

class QLineEdit;

// Start-up check: while the data folder holds no data, report it and let the user choose
// another folder (starting at the default one). True once a folder with data is configured (the
// record is then written); False when the user cancels (the record is not written).
bool Comprobar_Carpeta_Datos();

// Folder dialog with Etiqueta above the folder view, hidden folders shown, starting at Inicial.
// When the user accepts, the chosen folder is written into Edit. The edit then gets the focus.
void Seleccionar_Directorio_Edit(const QString& Etiqueta, const QString& Inicial, QLineEdit* Edit);
// Folder dialog titled Titulo over the active window, starting at Inicial; the chosen folder in
// native form, or an empty text when cancelled.
QString Elegir_Directorio(const QString& Titulo, const QString& Inicial);
