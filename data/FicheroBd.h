// The single-user database: one SQLite file in the data folder holds every Bd* table.
#pragma once

#include <QString>

// File name of the database inside the data folder. The generator of the default data folder
// and every routine that looks for data use this one name.
inline const QString NOMBRE_FICHERO_BD = QStringLiteral("Colecciones.db");
