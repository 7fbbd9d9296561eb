// What a view in grid mode cannot work out over the few records it holds, asked of the database
// instead: the number of records the list shows, the footer summaries and the values of a
// column's filter drop-down. Each is one aggregate statement on the data module's work query
// (a dataset of its own), so the browse query and its cursor are never touched.
//
// Only names the dataset knows reach the statements (and, where the schema knows the table, only
// its columns); values come in through Comillas_Sql or the conditions the data module wrote.
#pragma once

#include "platform/grid/ControladorDatos.h"

#include <QString>
#include <QVariantList>
#include <QVector>

class tColumnaGrid;
struct tFilaReplicada;
class tDataset;
class tVistaGrid;

// The records the view's list shows. In grid mode counted by SQL over the table behind the
// query with the query's own condition (the filter bar and the grid's filter) and the dataset's
// filter (a table dataset in grid mode: its own record count, range and master link included);
// outside grid mode the records that pass the view's filter, which the controller holds.
// Never raises: on an error the dataset's own record count, then 0.
int Num_Registros_Disponibles(tVistaGrid* Vista);

// The condition the list's records meet, as the count and the summaries use it: the query's
// where line (for any other dataset the view's filter as SQL), AND-joined with the dataset's
// filter when it is on. Empty when there is none.
QString Condicion_Registros_Vista(tVistaGrid& Vista, tDataset& Dataset);

// Fills the footer values of a view in grid mode from one statement, or from the browse query's
// own count of its rows when that worked them out in the same pass (an open query without a
// filter of its own, or a table read page by page, whose count is asked with the footer's
// aggregates from the first footer on: see tDataset::Agregados_Con_Cuenta). Items SQL cannot compute
// (on calculated fields, sums of lookup fields) keep what they had. Raises on a database error.
// Nothing happens outside grid mode, while the grid's events are off, with the dataset not in
// browse state or without footer items; a missing work query is told with a warning.
void Calcular_Sumarios_Sql(tVistaGrid& Vista);

// The footer values of a view in grid mode after a post carried into its list changed one
// record, worked out from that record alone instead of a pass over every row: Antes as the list
// held it, Despues as it holds it now (see Replicar_Registro_Queries_Similares). Valores holds
// the values known before, one per footer item, and receives the new ones. False, Valores
// untouched, when an item cannot follow a record this way (a minimum, maximum or average, a
// column that is no data field of the list, a record the list could not tell, a sum that may
// have lost its last value): then the footer has to be counted again.
bool Seguir_Sumarios_Fila(tVistaGrid& Vista, const tFilaReplicada& Antes, const tFilaReplicada& Despues,
                          QVariantList& Valores);

// The distinct values of a column for its filter drop-down, under the list's filter-bar
// condition and the dataset's filter but not the grid's own filter (the drop-down offers what the
// rest of the list allows). Display texts as the column shows them; entries without a text are
// left out. Raises on a database error; empty outside grid mode or while the grid's events are off.
QVector<tValorListaFiltro> Valores_Filtro_Sql(tVistaGrid& Vista, tColumnaGrid& Columna);

// The two handlers as grid mode installs them: a database error goes to the error reporter and
// the grid keeps what it had.
void Evento_Sumarios_Sql(tVistaGrid& Vista);
void Evento_Valores_Filtro_Sql(tVistaGrid& Vista, tColumnaGrid& Columna, QVector<tValorListaFiltro>& Valores);
