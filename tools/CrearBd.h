// Creating the collection database from its structure description, straight on the engines'
// client libraries: used by the build's data-folder generator and by the structure tests.
#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;
struct pg_conn;

// Registers the case-insensitive collation of the indexes on a connection: a-z and the Spanish
// accented capitals fold to lower case, everything else compares as UTF-8 bytes.
bool Registrar_Colacion_Sqlite(sqlite3* Bd);
// The collation's comparison (negative, 0, positive), for its own checks.
int Comparar_Sin_Mayusculas(const char* a, int na, const char* b, int nb);

// Runs the statements in one transaction; on failure rolls back and tells the failing statement.
bool Ejecutar_Sqlite(sqlite3* Bd, const QStringList& Sentencias, QString* Error);
bool Ejecutar_Postgres(pg_conn* Conexion, const QStringList& Sentencias, QString* Error);

// Every table, index and structure-version row, in one transaction.
bool Crear_Esquema_Sqlite(sqlite3* Bd, QString* Error);
bool Crear_Esquema_Postgres(pg_conn* Conexion, QString* Error);
