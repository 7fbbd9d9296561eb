// Bringing a database made by an older program to the structure this one reads: the format
// pass (Actualizar_Formato_Tablas) and the per-table structure steps (Actualizar_Estructura_Bd),
// which add or widen fields and record each table's structure version in BdVersiones.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class tConexion;
struct TablaBd;

using tRutinaBackup = std::function<void()>;

// Converts tables kept in an older engine file format. Our engines (SQLite, PostgreSQL) have
// no older table formats and their order does not depend on the computer's locale, so nothing
// is ever converted: it only clears the engine's leftover files from Carpeta and gives False.
bool Actualizar_Formato_Tablas(const QString& Carpeta, bool Ofrecer, const tRutinaBackup& Rutina);

// The single-user database of Carpeta brought to the structure of this program: every step in
// one transaction, so a table that fails leaves every table as it was (listed in an error box
// when Mostrar_Errores); its progress window shows while it works. With Ofrecer, a backup is
// offered first through Rutina. Failures outside the steps go to the error log only. True when
// the tables are at this program's structure (nothing failed).
bool Actualizar_Estructura_Bd(const QString& Carpeta, bool Ofrecer, bool Mostrar_Errores, const tRutinaBackup& Rutina);
// The same on an open connection (the server database once its owner connects); no backup is
// offered. The names of the tables that failed (empty: done, or nothing to do).
QStringList Actualizar_Estructura_Bd(tConexion& Conexion, bool Mostrar_Errores);

// On the server: whether its tables need a structure upgrade that only their owner (the
// set-up's superuser) may make, and this connection's role is not it. Such a server is upgraded
// by running its set-up again; until then Actualizar_Estructura_Bd leaves it as it is.
bool Actualizacion_Solo_Duenyo(tConexion& Conexion);
// How long the window stays with its bar full after a pass without failures (tests shorten it).
extern int Pausa_Fin_Estructura_Ms;

// Asks once per pass, when the pass may offer it and has a routine, whether to make a backup;
// Yes runs the routine.
void Ofrecer_Backup();

// The tables of the database whose structure version is below this program's (a table that a
// newer program raised above it is left alone), in the schema's order.
QStringList Tablas_A_Actualizar(tConexion& Conexion);
// A table's structure version as BdVersiones records it; 1 (the first structure) without a row.
int Version_Tabla(tConexion& Conexion, const QString& Tabla);
// Every table's structure version BdVersiones records, read in one statement: lower-cased table
// name -> version (the highest, were a table recorded twice; 1 for a row without one). Empty
// without that table.
QHash<QString, int> Versiones_Tablas(tConexion& Conexion);

// Brings one table from its version to the program's: the fields its version lacks are added
// or widened and BdVersiones records the new version. Engine failures raise.
void Alterar_Tabla(tConexion& Conexion, const TablaBd& Tabla);
