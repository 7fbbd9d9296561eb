// Texts of summary values.
#include "platform/grid/SumarioGrid.h"

#include <QLocale>

QString tItemSumario::Texto(const QVariant& V) const {
    QString valor;
    switch (V.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float: valor = QLocale().toString(V.toDouble(), 'f', 2); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: valor = QLocale().toString(V.toLongLong()); break;
        default: valor = V.toString();
    }
    if (!Format.isEmpty()) return Format.arg(valor);
    switch (Kind) {
        case tTipoSumario::skCount: return QStringLiteral("Count = %1").arg(valor);
        case tTipoSumario::skSum: return QStringLiteral("Sum = %1").arg(valor);
        case tTipoSumario::skMin: return QStringLiteral("Min = %1").arg(valor);
        case tTipoSumario::skMax: return QStringLiteral("Max = %1").arg(valor);
        case tTipoSumario::skAverage: return QStringLiteral("Average = %1").arg(valor);
        default: return QString();
    }
}
