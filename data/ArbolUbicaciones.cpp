// The tree of locations.
#include "data/ArbolUbicaciones.h"

#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/TransaccionBd.h"

#include <QSet>
#include <stdexcept>

// Parent links are checked by climbing them in memory: Comprobar_Padre_Ubicacion loads the
// id-to-parent map through Leer_Padres_Ubicaciones and hands it to Padre_Valido, which walks from
// the proposed parent towards the top level. Deletion works in SQL instead, inside a transaction,
// and moves the children before the row goes. Nothing is cached between calls, so a check reads
// the table afresh.
bool Padre_Valido(const tPadresUbicaciones& Padres, qint64 Id, qint64 Padre) {
    if (Padre <= 0) return true;
    // A new location (no Id yet) cannot be anybody's ancestor.
    if (Id <= 0) return true;
    QSet<qint64> vistos;
    // With links 3→2 and 2→1, placing 1 under 3 visits 3, 2, then 1 and is refused; placing 3
    // under 1 visits 1, finds no entry, gets 0 and ends.
    for (qint64 p = Padre; p > 0; p = Padres.value(p, 0)) {
        if (p == Id) return false;
        // A loop above Padre that does not pass through Id: the data is already broken there,
        // and hanging Id under it would only hide it with the rest.
        if (vistos.contains(p)) return false;
        vistos.insert(p);
    }
    return true;
}

tPadresUbicaciones Leer_Padres_Ubicaciones(tConexion& Conexion) {
    tPadresUbicaciones r;
    for (const tFila& f : Conexion.Consultar(QStringLiteral("SELECT Id, pPadre FROM BdUbicaciones WHERE pPadre IS NOT NULL")))
        r.insert(f.at(0).toLongLong(), f.at(1).toLongLong());
    return r;
}

qint64 Num_Hijos_Ubicacion(tConexion& Conexion, qint64 Id) {
    return Conexion.Valor(QStringLiteral("SELECT COUNT(*) FROM BdUbicaciones WHERE pPadre = ?"), {Id}).toLongLong();
}

QString Texto_Padre_No_Valido() {
    return QStringLiteral("A location cannot be placed under itself or under one of the locations it contains.");
}

void Comprobar_Padre_Ubicacion(tDataset& D) {
    const tCampo& padre = D.FieldByName(QStringLiteral("pPadre"));
    if (padre.IsNull()) return;
    const tCampo& id = D.FieldByName(QStringLiteral("Id"));
    const qint64 clave = id.IsNull() ? 0 : id.AsInteger();
    // Needs no query, so it also applies when the dataset has no database.
    if (clave > 0 && padre.AsInteger() == clave) throw std::runtime_error(Texto_Padre_No_Valido().toStdString());
    if (!D.Database()) return;
    if (!Padre_Valido(Leer_Padres_Ubicaciones(D.Database()->Conexion()), clave, padre.AsInteger()))
        throw std::runtime_error(Texto_Padre_No_Valido().toStdString());
}

void Borrar_Ubicacion_Subiendo_Hijos(tConexion& Conexion, qint64 Id) {
    tTransaccionBd t(Conexion);
    // Read first: once the row is deleted, its parent is no longer known.
    const QVariant abuelo = Conexion.Valor(QStringLiteral("SELECT pPadre FROM BdUbicaciones WHERE Id = ?"), {Id});
    // A null grandparent is bound as NULL, making the children top level.
    Conexion.Ejecutar(QStringLiteral("UPDATE BdUbicaciones SET pPadre = ? WHERE pPadre = ?"),
                      {abuelo.isNull() ? QVariant() : abuelo, Id});
    Conexion.Ejecutar(QStringLiteral("DELETE FROM BdUbicaciones WHERE Id = ?"), {Id});
    t.Commit();
}
