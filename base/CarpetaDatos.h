// The data folder of the single-user program: where it is and whether it holds data. The folder
// dialogs and the start-up check that lets the user pick another folder are in
// shell/ElegirCarpeta.h.
#pragma once

#include <QString>

// The single-user database file inside the data folder, holding every Bd* table.
inline constexpr char NOMBRE_FICHERO_BD[] = "Colecciones.db";

// The configured data folder, as a full path. The options keep a folder inside the program
// folder relative to it, so that a copied or moved program folder works on the data it carries.
QString Directorio_Datos();
// How the options keep Carpeta: relative to the program folder when it lies inside it ("Datos",
// "." for the program folder itself), otherwise the full path.
QString Forma_Guardada_Directorio_Datos(const QString& Carpeta);
// Options written by an earlier version keep every data folder as a full path: one inside the
// program folder is made relative.
void Normalizar_Directorio_Datos();
// The data folder the options name when it is another program folder's own "Datos" (options
// copied with a program folder by an earlier version, or a folder the user chose there), or a
// "Datos" folder that holds no data any more, while this program folder carries data of its
// own; empty otherwise.
QString Datos_De_Otra_Copia();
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
