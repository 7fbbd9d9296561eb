// The tables behind the datasets: which table a dataset shows, how many records that table
// holds, and deleting the records that match a condition in every table of a database.
#pragma once

#include <QString>
#include <QVector>

class tBaseDatos;
class tDataset;

// The table behind a table dataset or a list query ("QryLibros" shows "BdLibros"); an in-memory
// table in its quoted form "\"\\memory\\X\"". A ".dat" ending is dropped.
QString Nombre_Tabla_Bd(const tDataset& Dataset);

// Every record of the table behind the dataset, whatever filter or range the dataset has; a
// query on an in-memory table gives its own record count (0 when closed); -1, after a warning,
// when the query names no table. A table that cannot be opened raises. With Hasta at 0 or more,
// counted only up to Hasta.
qint64 Num_Registros_Fisicos_Bd(tDataset& Dataset, qint64 Hasta = -1);

// Deletes the rows matching Where (a condition without the keyword, its values written with
// Comillas_Sql) in every table of the database that has the fields it names; a table without
// them is passed over. All or nothing: any other failure (a bad condition, lost connection, locks,
// rights) undoes every delete and raises. True when at least one table took the delete. An empty condition
// deletes nothing.
bool Borrar_Registros_Bd(tBaseDatos& Bd, const QString& Where, bool Mostrar_Resultado);

// The keys ("Id") of every row of an open result, from its first row: read before anything is
// deleted, since deleting while a paged result is still being read could make it skip rows.
QVector<qint64> Claves_Registros(tDataset& D);
