// A test program folder holding a writable copy of the default data the build generated, with
// the configuration pointing at it and the program in single-user mode.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// The generated default database beside the program under test (TEVO_PROGRAM_DIR).
QString Fichero_Datos_Defecto();
// Whether there is one (suites skip without it: run them through ctest).
bool Hay_Datos_Defecto();
// A new program folder (Nueva_Carpeta_Programa_Prueba) with Datos/ holding the copy; fails the
// running test and returns an invalid folder when it cannot be made.
std::unique_ptr<QTemporaryDir> Carpeta_Con_Datos_Defecto();
