// The administration program's trace log: when "Admin Info" asks for tracing, the server
// connections write each call's name and duration (the tevo.db.trace category, never a statement,
// a value or a password) and this log keeps those lines in a file beside the program.
#pragma once

#include <QString>

namespace Admin {

// The trace file: the program's file name with "_Traza.txt", in the program folder.
QString Fichero_Traza();
// Once: the trace lines are appended to Fichero_Traza(); every message still reaches the handler
// that was there before.
void Instalar_Registro_Traza();

}  // namespace Admin
