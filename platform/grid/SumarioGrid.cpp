// Texts of summary values.
#include "platform/grid/SumarioGrid.h"

#include "platform/grid/TextosGrid.h"

#include <QDateTime>
#include <QLocale>

// Builds a summary's text in two steps: the type stored in the value picks a number or date format
// in the default locale, then Format, or the kind's usual text when Format is empty, wraps the
// result. In a US English locale, a double 1234.5 under skSum gives "Sum = 1,234.50".
QString tItemSumario::Texto(const QVariant& V) const {
    QString valor;
    switch (V.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float: valor = QLocale().toString(V.toDouble(), 'f', 2); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: valor = QLocale().toString(V.toLongLong()); break;
        case QMetaType::QDate: valor = QLocale().toString(V.toDate(), QLocale::ShortFormat); break;
        case QMetaType::QDateTime: valor = QLocale().toString(V.toDateTime(), QLocale::ShortFormat); break;
        default: valor = V.toString();
    }
    // A custom format wins over the kind, so even an skNone item shows text when it has one.
    if (!Format.isEmpty()) return Format.arg(valor);
    switch (Kind) {
        case tTipoSumario::skCount: return TextosGrid::Sumario_Cuenta().arg(valor);
        case tTipoSumario::skSum: return TextosGrid::Sumario_Suma().arg(valor);
        case tTipoSumario::skMin: return TextosGrid::Sumario_Minimo().arg(valor);
        case tTipoSumario::skMax: return TextosGrid::Sumario_Maximo().arg(valor);
        case tTipoSumario::skAverage: return TextosGrid::Sumario_Media().arg(valor);
        default: return QString();
    }
}
