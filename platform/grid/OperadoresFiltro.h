// What the filter dialogs offer for a column: the operators that fit its type (with the two
// blank tests as operators of their own) and the reading of a typed value into the column's
// type, so a condition compares numbers with numbers and dates with dates.
#pragma once
#include "platform/db/TiposCampo.h"
#include "platform/grid/CriteriosFiltro.h"

#include <QString>
#include <QVariant>
#include <QVector>

class QComboBox;

// An operator of the dialogs: a criteria operator, or one of the blank tests.
struct tOperadorDialogo {
    enum tClase { Criterio, Vacio, No_Vacio } Clase = Criterio;
    tOperadorCriterio Op = tOperadorCriterio::foEqual;
    bool operator==(const tOperadorDialogo& O) const { return Clase == O.Clase && (Clase != Criterio || Op == O.Op); }
};

namespace OperadoresFiltro {

// The operators for a column of that type, in the order the combos list them.
QVector<tOperadorDialogo> Para_Tipo(tTipoCampo Tipo);
QString Texto(const tOperadorDialogo& O);
// Whether the operator takes a value, and whether that value is a list (between: two, in: any).
bool Lleva_Valor(const tOperadorDialogo& O);
bool Lleva_Lista(const tOperadorDialogo& O);
// The operator of a criteria item (a null value with equals or does not equal is a blank test).
tOperadorDialogo De_Item(const tItemCriterio& I);
// Fills a combo with the operators of a type (item data: the index in Para_Tipo) and selects O.
void Llenar_Combo(QComboBox* C, tTipoCampo Tipo, const tOperadorDialogo& O);
tOperadorDialogo Del_Combo(const QComboBox* C, tTipoCampo Tipo);

// A typed text as a value of the type; lists are written with ";" between the values. Ok false
// when the text is not a value of the type (a word for a number, a day that does not exist).
QVariant Valor(const QString& Texto, tTipoCampo Tipo, bool Lista, bool* Ok);
// A value as the user types it back (dates as yyyy-mm-dd, lists joined by ";").
QString Texto_Valor(const QVariant& V);
// Puts a condition into a list; a blank test keeps a null value, as the criteria want it.
void Anadir(tListaCriterios& L, const QString& Campo, const tOperadorDialogo& O, const QVariant& V, const QString& Texto);

}  // namespace OperadoresFiltro
