// What a result's row count may work out in the same statement (its aggregates, the rows before
// a record) without making the count itself dearer than a pass it would make anyway.
#pragma once
#include "platform/db/Conexion.h"

// True on SQLite when the count (Cuenta) reads the table's rows, not an index alone: every
// counted row is read anyway, and whatever else is worked out of them in the same pass costs a
// test per row, no read. As the engine's plan says; false when it cannot be asked, and on any
// other engine.
bool Cuenta_Lee_Filas(tConexion& Conexion, const QString& Cuenta, const QVariantList& Parametros);

// False on SQLite when the count alone (Cuenta) reads a covering index and the count with the
// aggregates (Con_Agregados) would not: it would then read every counted row from the table
// before the list's first paint, where the aggregates on their own run after it. True otherwise,
// and on any other engine. As the engine's query plans say.
bool Cuenta_Admite_Agregados(tConexion& Conexion, const QString& Cuenta, const QString& Con_Agregados,
                             const QVariantList& Parametros);
