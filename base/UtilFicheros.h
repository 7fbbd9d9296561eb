// File and folder routines used across the program.
#pragma once

#include <QString>
#include <QStringList>

// Carpeta joined with Nombre (just Nombre when Carpeta is empty), doubled separators reduced
// (except a leading pair, which names a network share), expanded to a full path. Backslashes of
// paths written the Windows way count as separators.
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

// Plain files (no folders, no hidden files) matching Componer_Ruta(Carpeta, Mascara); 0 when the
// folder does not exist.
int Contar_Ficheros(const QString& Carpeta, const QString& Mascara);
// Adds the entries matching Mascara (a path with a wildcard name) to Lista, in the order the
// system finds them; folders only with Incluir_Carpetas. The list is not cleared.
void Listar_Ficheros(const QString& Mascara, QStringList& Lista, bool Rutas_Completas, bool Con_Extension,
                     bool Incluir_Carpetas);
// True when Origen and Destino are the same file: the same path, or (when both exist) the same
// file on disk reached through another name, link or letter case.
bool Mismo_Fichero(const QString& Origen, const QString& Destino);
// Copies Origen over Destino; False when both are the same file, when the user declines to
// overwrite (with Preguntar), or when the copy fails. The target is replaced only once the copy
// is complete, so a failed copy never leaves half a file where the old one was.
bool Copiar_Fichero(const QString& Origen, const QString& Destino, bool Preguntar);

// Copies the files (no folders) matching Componer_Ruta(Carpeta, Mascara) into the folder Destino,
// replacing files of the same name without asking. Nothing happens when no file matches.
void Copiar_Ficheros(const QString& Carpeta, const QString& Mascara, const QString& Destino);
// Deletes the files (no folders) matching Componer_Ruta(Carpeta, Mascara) without asking: to the
// desktop's trash with Papelera, else for good; with Borrado_Total each is first overwritten three
// times (zeros, 0xFF, random data). Trash and overwrite together are refused with a warning. A
// failed overwrite or deletion is reported to the user; a failed plain deletion is written to the
// error log.
void Borrar_Ficheros(const QString& Carpeta, const QString& Mascara, bool Papelera, bool Borrado_Total);
