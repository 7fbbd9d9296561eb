// The data folder of the single-user program: where it is and whether it holds data. The folder
// dialogs and the start-up check that lets the user pick another folder are in
// shell/ElegirCarpeta.h.
#pragma once

#include <QString>

// The single-user database file inside the data folder, holding every Bd* table.
inline constexpr char NOMBRE_FICHERO_BD[] = "Colecciones.db";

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

// The starting folder of a file or folder dialog: of each candidate in turn, the folder of an
// existing file or the candidate itself when it is an existing folder; the program folder when
// neither serves. Always ends with a separator.
QString Directorio_Inicial(const QString& Primero, const QString& Segundo);
