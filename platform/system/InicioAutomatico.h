// Starting the program with the user's desktop session: an XDG autostart entry (a ".desktop"
// file in the user's autostart folder) that the session starts at logon.
#pragma once

#include <QString>

// The entry's file for a program named Nombre: <user config folder>/autostart/<Nombre>.desktop.
QString Fichero_Inicio_Automatico(const QString& Nombre);
// The Exec line's value that starts Programa: quoted, with the characters the desktop entry
// format reserves escaped, so that a path with blanks, quotes or "%" starts that very file.
QString Linea_Exec_Inicio_Automatico(const QString& Programa);
// Writes the entry (atomically; the folder is created when missing). False when it cannot be written.
bool Registrar_Inicio_Automatico(const QString& Nombre, const QString& Programa);
// Removes the entry; True when none is left.
bool Quitar_Inicio_Automatico(const QString& Nombre);
