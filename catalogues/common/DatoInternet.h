// Values copied into an editor from an internet look-up (the CD look-up, the movie import): only
// empty fields are filled unless the user chose to overwrite those with content, and every value
// copied shows where it came from by the colour of its control's text.
#pragma once

#include <QColor>
#include <QString>

class QWidget;
class tDBEdit;
class tDBMemo;

// The colour of a value copied from the internet: maroon where the field was empty, red where a
// value was replaced; purple or fuchsia when the configured colour of the edit fields is already
// maroon or red, so a copied value always stands out.
QColor Color_Dato_Internet(bool Vacio);

// Copies Valor into the edit's field: nothing for an empty value, for a field with content when
// Sobrescribir is off, or for a field that already holds that text. A float or money field takes
// the value with the decimal separator of the locale. The edit's text takes Color_Dato_Internet.
// True when the field changed.
bool Asignar_Dato_Internet(tDBEdit* Edit, const QString& Valor, bool Sobrescribir);
// The same for a memo, without the decimal adaptation.
bool Asignar_Memo_Internet(tDBMemo* Memo, const QString& Valor, bool Sobrescribir);
