// Cloning a template dataset onto another one: its database, its persistent fields (lookup and
// calculated, with their labels, formats and handlers) and its post and error handlers. The data
// module makes its views and the layout dialogs their work tables this way, and pairs every live
// "Vivo" twin with the browse query it edits for.
#pragma once

#include <QString>
#include <utility>
#include <vector>

class tDataset;
class tTabla;
class tQuery;

// BeforePost, OnEditError and OnDeleteError of the template replace the target's own.
void Copiar_Manejadores(const tDataset& Plantilla, tDataset& Destino);

// The target (closed) gets the template's database, table and index field names, a clone of its
// persistent fields (its own are freed first) and its handlers.
void Copiar_Campos_Tabla(const tTabla& Plantilla, tTabla& Destino);
// The same from a query, without table and index names.
void Copiar_Campos_Query(const tQuery& Plantilla, tTabla& Destino);
// The live twin (closed) gets the browse query's database, fields (date and time fields without
// their display format: the edit forms show the value as typed), handlers and SQL lines, and asks
// for a live result.
void Copiar_Query_Vivo(const tQuery& Consulta, tQuery& Vivo);

using tParQueryVivo = std::pair<tQuery*, tQuery*>;  // browse query, its live twin
// Among the queries of one module, every one whose name is longer than five characters and ends
// in "Vivo" (any case) is paired with the query named like it without those four characters and
// cloned from it (Copiar_Query_Vivo); a twin without such a query keeps its own fields. The pairs
// made, in the order of the list.
std::vector<tParQueryVivo> Preparar_Queries_Vivo(const std::vector<tQuery*>& Queries);

// Among the datasets of one module: the one named like Dataset without its last four characters
// (the browse query of a twin), or the one named like it plus "Vivo" (its twin); null when none.
tDataset* Query_Original(const tDataset& Dataset, const std::vector<tDataset*>& Del_Modulo);
tDataset* Query_Vivo(const tDataset& Dataset, const std::vector<tDataset*>& Del_Modulo);
