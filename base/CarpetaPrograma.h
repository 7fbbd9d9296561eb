// The program folder: the folder of the executable and its companion files (options file,
// window positions, error log, translation table, data folder "Datos", work folders).
// A portable copy keeps them beside the executable; an installed copy whose folder is not
// writable uses the per-user data folder instead, laid out from the installed defaults.
#pragma once

#include <QString>

// Decides the program folder once at start-up and lays it out (creates "Datos" when missing;
// in the per-user folder, copies the installed companion files that are not there yet).
void Preparar_Carpeta_Programa();
// The same for the program file Programa, with Carpeta_Usuario as the per-user folder.
void Preparar_Carpeta_Programa(const QString& Programa, const QString& Carpeta_Usuario);
// Makes Carpeta_Usuario the program folder of an installed copy in Carpeta_Instalada: copies
// what it lacks of the installed companion files (the data folder and the files named after
// the program), never overwriting a file the user already has there.
void Usar_Carpeta_Usuario(const QString& Carpeta_Instalada, const QString& Nombre_Ejecutable,
                          const QString& Carpeta_Usuario);

// Makes Carpeta and Nombre_Ejecutable the program's folder and file name (tests use a fresh
// temporary folder this way, so they never touch a real program folder).
void Usar_Carpeta_Programa(const QString& Carpeta, const QString& Nombre_Ejecutable);

// The folder the program works from, without a trailing separator.
QString Carpeta_Ejecutable();
// The same folder as a full path: the folder of the companion files.
QString Carpeta_Programa();
// The program file's name ("ColeccionesTevo", or "ColeccionesTevo.exe" on Windows).
QString Nombre_Ejecutable();
// The program file's full path in the program folder.
QString Ruta_Ejecutable();
