// The test server's side of the fixtures that make databases: one superuser connection to the
// maintenance database per test program, kept for every database made or dropped (a new
// connection costs the server about a tenth of a second of processor time, more than the copy of
// a small database), and the empty database of the schema, made once per program and copied.
#pragma once

#include "platform/db/ConexionPostgres.h"

#include <QString>
#include <memory>

// The test server of ./test.sh (TEVO_PG_HOST, TEVO_PG_PORT, TEVO_PG_USER), database Bd.
tDatosConexionPostgres Servidor_Prueba(const QString& Bd);

// Runs Sql on the program's maintenance connection (to "postgres"), opened at first use. A
// connection the server ended meanwhile (a suite that ends sessions) is opened again and the
// statement run once more; any other failure is thrown as it came.
void Ejecutar_Mantenimiento(const QString& Sql);

// That same connection for a test's own statements: the one kept, unless the server ended it, a
// transaction was left open on it or a role was taken on it; then a new one. A test may keep what
// it was given after the next call.
std::shared_ptr<tConexionPostgres> Conexion_Mantenimiento_Prueba();

// A new database Nombre (UTF-8) copied from Plantilla file by file: for a small database that
// costs the server less than copying it page by page through the write-ahead log.
void Crear_Bd_Prueba(const QString& Nombre, const QString& Plantilla = QStringLiteral("template0"));

// Drops Nombre, ending the sessions still on it; a failure is ignored (the fixture is going).
void Quitar_Bd_Prueba(const QString& Nombre);

// A new database Nombre with the program's whole schema, copied from an empty one made once per
// test program (kept unused, so that it can be copied; dropped when the program ends). A copy
// that fails (another session on the template, say) falls back to making the schema again.
void Crear_Bd_Esquema_Prueba(const QString& Nombre);
