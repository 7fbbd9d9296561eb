// A keys file for tests: tests that touch anything keyed use a temporary program folder, so
// they write their own keys file there, with test values of its own, never the program's.
#pragma once

#include <QString>

// Writes a valid "ColeccionesTevo_claves.ini" into Carpeta (the temporary program folder given
// to Usar_Carpeta_Programa). Returns its path; fails the running test when it cannot be written.
QString Crear_Fichero_Claves_Prueba(const QString& Carpeta);
