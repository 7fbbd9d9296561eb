// Display words of the field types.
#include "data/NombreTipoCampo.h"

#include "platform/db/Campo.h"

// Gives the word for a field's data type, with the overload for a field passing on its DataType.
// The three integer widths share one word, so the result cannot be turned back into a type. The
// switch has no default, which lets a compiler warn about an enumerator left out; Desconocido and
// a value outside the cases both reach the "Unknown" after it.
QString Nombre_Tipo_Campo(tTipoCampo Tipo) {
    switch (Tipo) {
        case tTipoCampo::String:
            return QStringLiteral("String");
        case tTipoCampo::Smallint:
        case tTipoCampo::Integer:
        case tTipoCampo::Largeint:
            return QStringLiteral("Integer");
        case tTipoCampo::Boolean:
            return QStringLiteral("Boolean");
        case tTipoCampo::Float:
            return QStringLiteral("Real");
        case tTipoCampo::Currency:
            return QStringLiteral("Currency");
        case tTipoCampo::Date:
            return QStringLiteral("Date");
        case tTipoCampo::Time:
            return QStringLiteral("Time");
        case tTipoCampo::DateTime:
            return QStringLiteral("Date and Time");
        case tTipoCampo::AutoInc:
            return QStringLiteral("Autoincremental");
        case tTipoCampo::Blob:
            return QStringLiteral("Binary");
        case tTipoCampo::Memo:
            return QStringLiteral("Memo");
        case tTipoCampo::Desconocido:
            break;
    }
    return QStringLiteral("Unknown");
}

QString Nombre_Tipo_Campo(const tCampo& Campo) { return Nombre_Tipo_Campo(Campo.DataType); }
