// The folder dialogs of the program and the start-up check of the data folder.
#pragma once

#include <QString>

class QLineEdit;

// Start-up check: while the data folder holds no data, report it and let the user choose
// another folder (starting at the default one). True once a folder with data is configured (the
// record is then written); False when the user cancels (the record is not written).
bool Comprobar_Carpeta_Datos();

// Start-up check: the options name another program folder's own data (a program folder copied
// with the options of an earlier version, which kept the full path) while this program folder
// carries data of its own. When the other folder holds data the user is asked which to work on
// (this copy's by default); when it holds none, this copy's is used. True when the data folder
// was changed (the record is then written).
bool Comprobar_Datos_Otra_Copia();

// Folder dialog with Etiqueta above the folder view, hidden folders shown, starting at Inicial.
// When the user accepts, the chosen folder is written into Edit. The edit then gets the focus.
void Seleccionar_Directorio_Edit(const QString& Etiqueta, const QString& Inicial, QLineEdit* Edit);
// Folder dialog titled Titulo over the active window, starting at Inicial; the chosen folder in
// native form, or an empty text when cancelled.
QString Elegir_Directorio(const QString& Titulo, const QString& Inicial);
