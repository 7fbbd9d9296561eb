// File and folder routines used across the program.
#pragma once

#include <QString>

// Carpeta joined with Nombre (just Nombre when Carpeta is empty), doubled separators reduced
// (except a leading pair, which names a network share), expanded to a full path.
QString Componer_Ruta(const QString& Carpeta, const QString& Nombre);
// True when a file or folder matches Ruta (wildcards allowed); False for a blank Ruta.
bool Existe_Fichero(const QString& Ruta);
// Size in bytes, or 0 when the file cannot be opened for reading.
qint64 Tamanio_Fichero(const QString& Ruta);
// Nombre with its extension replaced by Extension (which starts with a dot); a name without
// an extension gets it appended.
QString Cambiar_Extension(const QString& Nombre, const QString& Extension);
// The path of a companion file in the program folder: the program file's name with its
// extension replaced by Extension; with Minusculas_Capital the whole name is lower-cased and
// its first letter capitalised (the options file and the error log are named that way).
QString Fichero_Programa(const QString& Extension, bool Minusculas_Capital);
