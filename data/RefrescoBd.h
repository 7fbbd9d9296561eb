// Refreshing a dataset while keeping its record, and carrying one record from a live query into
// its browse twin after a post or delete there, without running the browse query again.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

class tDataset;

// Whether the dataset's current result is live (a table, or a query the engine could make
// editable): a refresh reads it again in place; a canned result must be run again.
bool Resultado_Vivo(const tDataset& Dataset);

// A query: Refrescar_Bd_Id(Dataset, Campo_Clave, -1, true); any other open dataset: a refresh
// under the wait cursor.
void Refrescar_Bd(tDataset& Dataset, const QString& Campo_Clave);

// Reads an open dataset again and puts it back on the record whose key field has the value (a
// value below 0: the current record's). A canned result is closed and opened again with its
// controls and after-scroll handler held back, then the handler runs once; a failure to open
// passes on after the handler and the controls are back.
void Refrescar_Bd_Id(tDataset& Dataset, const QString& Campo_Clave, qint64 Valor_Clave, bool Cursor_Espera);

// Makes the open target hold the same version of the record as the source: updated or added
// when the source has it, removed when it does not (it was deleted). A live target is simply
// refreshed. A copy that fails leaves the target as it was, silently; a deleted record missing
// from the target too is reported in a warning box.
void Replicar_Registro_Queries_Similares(tDataset& Origen, tDataset& Destino, const QString& Campo_Clave,
                                         qint64 Valor_Clave);

// One record as a browse list held it before a post was carried into it, or as it holds it after.
struct tFilaReplicada {
    bool Conocida = false;  // false: the list could not tell (the row was not at hand)
    bool Presente = false;  // the record is among the list's rows
    QHash<QString, QVariant> Valores;  // by lower-cased field name
    QVariant Valor(const QString& Campo) const { return Valores.value(Campo.toLower()); }
};

// Whoever keeps a total over a browse list's rows (a footer's sum) is told of each post carried
// into it by Replicar_Registro_Queries_Similares, with the record before and after, so that it
// follows the post instead of reading every row again. Told before the list's controls hear of
// the change. One listener a list; nullptr removes it.
using tAvisoReplica = std::function<void(tDataset& Lista, const tFilaReplicada& Antes, const tFilaReplicada& Despues)>;
// Dueno names who set the listener, for Dejar_Replicas; a new listener replaces any other.
void Escuchar_Replicas(tDataset& Lista, tAvisoReplica Aviso, const void* Dueno = nullptr);
// Whether the list has a listener.
bool Con_Oyente_Replicas(const tDataset& Lista);
// Removes the list's listener only when Dueno set it (another may have replaced it since); the
// list itself is not touched, so it may be gone already.
void Dejar_Replicas(const tDataset* Lista, const void* Dueno);
