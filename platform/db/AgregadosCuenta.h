// Whether a result's row count may work its aggregates out in the same statement without making
// the count itself dearer than a pass it would make anyway.
#pragma once
#include "platform/db/Conexion.h"

// False on SQLite when the count alone (Cuenta) reads a covering index and the count with the
// aggregates (Con_Agregados) would not: it would then read every counted row from the table
// before the list's first paint, where the aggregates on their own run after it. True otherwise,
// and on any other engine. As the engine's query plans say.
bool Cuenta_Admite_Agregados(tConexion& Conexion, const QString& Cuenta, const QString& Con_Agregados,
                             const QVariantList& Parametros);
