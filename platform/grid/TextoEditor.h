// The text a value shows with a column's or row's editor properties (descriptions of image
// lookups, texts of check boxes, currency, lookups, the first lines of memos), shared by the
// tree list and the vertical grid. Lookups are read each time: these controls show few values.
#pragma once
#include <QString>
#include <QVariant>

class QLocale;
class tPropiedadesEditor;

// Properties null: the value's plain text (dates in the locale's short form, flags and
// pictures without text).
QString Texto_Editor(const tPropiedadesEditor* Propiedades, const QVariant& Valor);
// The same in a locale the caller holds: a writer of many values builds it once.
QString Texto_Editor(const tPropiedadesEditor* Propiedades, const QVariant& Valor, const QLocale& Local);
