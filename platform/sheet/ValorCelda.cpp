// Cell values: comparison and their plain text.
#include "platform/sheet/ValorCelda.h"

#include <cmath>

// Compares cell values and turns them, and the error codes, into text and back. The type decides
// which field of a value counts: the other fields are ignored both in comparison and in the text.
// The three error functions search one table, so a new code needs a single new row there.
bool tValor::operator==(const tValor& o) const {
    if (Tipo != o.Tipo) return false;
    switch (Tipo) {
        case tTipoValor::Vacio: return true;
        case tTipoValor::Numero:
        case tTipoValor::Booleano: return Numero == o.Numero;
        case tTipoValor::Texto: return Texto == o.Texto;
        case tTipoValor::Error: return Error == o.Error;
    }
    return false;
}

namespace {
struct tNombreError {
    uint8_t Codigo;
    const char* Texto;
};
const tNombreError kErrores[] = {{Error_Nulo, "#NULL!"}, {Error_Div0, "#DIV/0!"}, {Error_Valor, "#VALUE!"},
                                 {Error_Ref, "#REF!"},   {Error_Nombre, "#NAME?"}, {Error_Num, "#NUM!"},
                                 {Error_ND, "#N/A"}};
}  // namespace

QString Texto_Error(uint8_t Codigo) {
    for (const auto& e : kErrores)
        if (e.Codigo == Codigo) return QString::fromLatin1(e.Texto);
    // The fallback hides an unknown code in the text; callers that must tell it apart ask
    // Es_Codigo_Error first.
    return QStringLiteral("#VALUE!");
}

int Codigo_Error(const QString& Texto) {
    for (const auto& e : kErrores)
        if (Texto.compare(QLatin1String(e.Texto), Qt::CaseInsensitive) == 0) return e.Codigo;
    return -1;
}

bool Es_Codigo_Error(uint8_t Codigo) {
    for (const auto& e : kErrores)
        if (e.Codigo == Codigo) return true;
    return false;
}

QString Texto_Valor(const tValor& V) {
    switch (V.Tipo) {
        case tTipoValor::Vacio: return QString();
        case tTipoValor::Texto: return V.Texto;
        case tTipoValor::Booleano: return V.Booleano() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case tTipoValor::Error: return Texto_Error(V.Error);
        case tTipoValor::Numero: {
            // Infinity and NaN have no cell text of their own and read as #NUM!.
            if (!std::isfinite(V.Numero)) return Texto_Error(Error_Num);
            // Catches negative zero too, which would print as "-0".
            if (V.Numero == 0) return QStringLiteral("0");
            // Fifteen digits hide binary rounding: 0.1 + 0.2 reads "0.3".
            QString s = QString::number(V.Numero, 'g', 15);
            return s.replace(QLatin1Char('e'), QLatin1Char('E'));
        }
    }
    return QString();
}
