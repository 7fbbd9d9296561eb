// The records shipped in the default data folder: the fixed lists the program relies on, and a
// small invented collection (every row marked with fPrueba) so that a fresh installation has
// something to show and the user can remove it all at once.
#pragma once

#include <QString>

struct sqlite3;

// Writes them into a database that holds the schema and nothing else, in one transaction.
bool Insertar_Datos_Muestra(sqlite3* Bd, QString* Error);
