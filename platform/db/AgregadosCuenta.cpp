/*
 * Sorts row counts by what SQLite's EXPLAIN QUERY PLAN says they read: both public functions rest
 * on one test of the plan's steps, and a database error while asking is logged and answered with
 * false.
 */
#include "platform/db/AgregadosCuenta.h"

#include "platform/db/ExcepcionBd.h"
#include "platform/db/LogBd.h"

namespace {

// Whether the plan reads an index alone, the table never.
bool Indice_Cubre(tConexion& C, const QString& Sql, const QVariantList& Parametros) {
    bool cubre = false;
    for (const tFila& f : C.Consultar(QStringLiteral("EXPLAIN QUERY PLAN ") + Sql, Parametros)) {
        if (f.empty()) continue;
        // The step's description is the last column of a plan row.
        const QString paso = f.back().toString();
        if (paso.startsWith(QLatin1String("SCAN ")) || paso.startsWith(QLatin1String("SEARCH "))) {
            // One step outside a covering index settles it: "SCAN a USING COVERING INDEX i"
            // followed by "SEARCH b USING INTEGER PRIMARY KEY" gives false.
            if (!paso.contains(QLatin1String("COVERING INDEX"))) return false;
            cubre = true;
        }
    }
    // Still false when the plan had no SCAN or SEARCH step.
    return cubre;
}

}  // namespace

bool Cuenta_Lee_Filas(tConexion& Conexion, const QString& Cuenta, const QVariantList& Parametros) {
    if (Conexion.Motor() != tMotor::Sqlite) return false;
    try {
        return !Indice_Cubre(Conexion, Cuenta, Parametros);
    } catch (const tExcepcionBd& e) {
        qCDebug(lcBd) << "the plan of a count could not be asked:" << e.what();
        return false;
    }
}

bool Cuenta_Admite_Agregados(tConexion& Conexion, const QString& Cuenta, const QString& Con_Agregados,
                             const QVariantList& Parametros) {
    if (Conexion.Motor() != tMotor::Sqlite) return true;
    // Asked each time, not kept: an index made or dropped changes the plans of the same texts.
    try {
        // The second plan is asked only when the count alone is covered.
        return !Indice_Cubre(Conexion, Cuenta, Parametros) || Indice_Cubre(Conexion, Con_Agregados, Parametros);
    } catch (const tExcepcionBd& e) {
        qCDebug(lcBd) << "the plan of a count with aggregates could not be asked:" << e.what();
        return false;
    }
}
