// The kinds of record that share one table and are told apart by their function number: the
// thirteen kinds of groups on BdGrupos and the five kinds of the address book on BdAgenda; and
// the file types, a table of their own whose dialog adds the extension list. They use the lookup
// tables' dialog and list frames with one dialog class and one list class per family, the kind
// given to both when they are created; these descriptors are what the frames read.
#pragma once

#include "catalogues/reference/TablasReferencia.h"

// Every kind of group, every kind of the address book and the file types.
const std::vector<tDescTablaReferencia>& Tablas_Compartidas();
// The music collections (47): the lookup frames with the collection's own fields.
const tDescTablaReferencia& Tabla_Colecciones_Musica();
// The music contacts (46): the address book's frames with the activities.
const tDescTablaReferencia& Tabla_Agenda_Musica();
// A kind of group (19-23, 37, 38, 40-45), bit 0x80 ignored.
bool Es_Funcion_Grupo(quint8 Funcion);
// A kind of the address book (6, 9, 25, 27, 35), bit 0x80 ignored.
bool Es_Funcion_Agenda(quint8 Funcion);
