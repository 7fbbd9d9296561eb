// The data folder of the single-user program: where it is, whether it holds data, the check
// that lets the user pick another one at start-up, and the folder dialogs.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The configured data folder.
QString Directorio_Datos();
// The default data folder: "Datos" in the program folder.
QString Carpeta_Datos();

// True when Carpeta can be kept in the configuration record as it is: at most 255 characters,
// all of them in the record's Windows-1252 code page. Otherwise False, and Motivo (when given)
// says why in a sentence for the user.
bool Directorio_Datos_Almacenable(const QString& Carpeta, QString* Motivo = nullptr);
// Makes Carpeta the configured data folder. A path the record cannot hold is refused with a
// message box and the configured folder stays as it was: a cut path would name another folder.
bool Asignar_Directorio_Datos(const QString& Carpeta);

// True when Carpeta holds the database file or the encrypted data package; False for an empty
// text. Only files count: a folder of that name is not data.
bool Hay_Datos_En_Carpeta(const QString& Carpeta);

// Start-up check: while the data folder holds no data, report it and let the user choose
// another folder (starting at the default one). True once a folder with data is configured (the
// record is then written); False when the user cancels (the record is not written).
bool Comprobar_Carpeta_Datos();

// The starting folder of a file or folder dialog: of each candidate in turn, the folder of an
// existing file or the candidate itself when it is an existing folder; the program folder when
// neither serves. Always ends with a separator.
QString Directorio_Inicial(const QString& Primero, const QString& Segundo);

// Folder dialog with Etiqueta above the folder view, hidden folders shown, starting at Inicial.
// When the user accepts, the chosen folder is written into Edit. The edit then gets the focus.
void Seleccionar_Directorio_Edit(const QString& Etiqueta, const QString& Inicial, QLineEdit* Edit);
// Folder dialog titled Titulo over the active window, starting at Inicial; the chosen folder in
// native form, or an empty text when cancelled.
QString Elegir_Directorio(const QString& Titulo, const QString& Inicial);
