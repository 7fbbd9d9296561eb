// The question before a record is deleted: when other records use it (a language their books
// name, an author, a location), the user is always told how many and asked, whatever the
// deletion options say; otherwise the usual question, as those options say.
#pragma once

#include <QString>

class tDataset;

// True to go on with the deletion of the dataset's current record. A table referring to itself
// (a location's parent) is left out of the count when Sin_Propia: its editor asks about those.
bool Confirmar_Borrar_Usado(tDataset& Datos, const QString& Nombre, bool Sin_Propia = false);
