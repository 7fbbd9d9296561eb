// Refreshing a dataset while keeping its record, and carrying one record from a live query into
// its browse twin after a post or delete there, without running the browse query again.
#pragma once

#include <QString>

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
