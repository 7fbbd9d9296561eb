// The display labels of the main data module's fields: the column captions of every grid on its
// datasets. The labels are designed in Spanish; the translation table turns them into English
// when the module is created, and a few fields carry fixed English labels whatever the table says.
#pragma once

class TFormModuloDatos;
class tDataset;

// Gives every labelled field of every dataset of the module its label: the English row of
// "TFormModuloDatos" for the field's component (dataset name followed by field name, key
// "DisplayLabel") when the translation table is open, else the design's Spanish text; a live
// twin takes its browse query's labels. The fixed English labels of the location, audit, notes,
// document and picture fields are set last, so they win. Labels survive every open of a dataset.
void Aplicar_Etiquetas_Campos(TFormModuloDatos& Modulo);

// The fixed English labels of the location, audit, notes, document and picture fields, for the
// datasets of either data module.
void Aplicar_Etiquetas_Fijas(tDataset& D);
