// How a message names a number of rows of a table: "4 books", "1 address book entry".
#pragma once

#include <QString>

QString Nombre_Registros(const QString& Tabla, qint64 Filas);
// The records of a table as a heading in the user's words ("Books", "Address book entries");
// empty for a table of the program's own (saved layouts, fixed lists, the server's users).
QString Titulo_Registros(const QString& Tabla);
