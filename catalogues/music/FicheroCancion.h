// The song's file on disk, as the song lists offer it: the open command's state and hint for the
// current song, and the file opened with its program.
#pragma once

class QAction;
class tDataset;

// Enabled when the song's file (sPath, sFichero) exists; its hint names the file, says it is
// missing, or asks for one when the song has none.
void Actualizar_Accion_Fichero_Cancion(QAction& Accion, tDataset* Canciones);
// Opens the current song's file as a document; a warning when it cannot be opened.
void Abrir_Fichero_Cancion(tDataset* Canciones);
