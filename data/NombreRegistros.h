// How a message names a number of rows of a table: "4 books", "1 address book entry".
#pragma once

#include <QString>

QString Nombre_Registros(const QString& Tabla, qint64 Filas);
