// The value a cell holds or a formula yields: nothing, a number, a text, a Boolean or an error.
// Error codes are the ones the .xls format stores, so they travel unchanged through a file.
#pragma once

#include <QString>
#include <cstdint>

enum class tTipoValor : uint8_t { Vacio, Numero, Texto, Booleano, Error };

// Error codes as the workbook files store them.
enum tCodigoError : uint8_t {
    Error_Nulo = 0x00,      // #NULL!
    Error_Div0 = 0x07,      // #DIV/0!
    Error_Valor = 0x0F,     // #VALUE!
    Error_Ref = 0x17,       // #REF!  (also a circular reference)
    Error_Nombre = 0x1D,    // #NAME?
    Error_Num = 0x24,       // #NUM!
    Error_ND = 0x2A,        // #N/A
};

// The longest text a cell may hold, typed or computed.
constexpr int Max_Caracteres_Celda = 32767;

struct tValor {
    tTipoValor Tipo = tTipoValor::Vacio;
    double Numero = 0;       // Numero, and 0/1 for Booleano
    QString Texto;           // Texto
    uint8_t Error = 0;       // Error: a tCodigoError

    static tValor De_Numero(double N) { tValor v; v.Tipo = tTipoValor::Numero; v.Numero = N; return v; }
    static tValor De_Texto(const QString& T) { tValor v; v.Tipo = tTipoValor::Texto; v.Texto = T; return v; }
    static tValor De_Booleano(bool B) { tValor v; v.Tipo = tTipoValor::Booleano; v.Numero = B ? 1 : 0; return v; }
    static tValor De_Error(uint8_t E) { tValor v; v.Tipo = tTipoValor::Error; v.Error = E; return v; }

    bool Es_Vacio() const { return Tipo == tTipoValor::Vacio; }
    bool Booleano() const { return Numero != 0; }
    bool operator==(const tValor& o) const;
    bool operator!=(const tValor& o) const { return !(*this == o); }
};

// "#DIV/0!" and friends; an unknown code gives "#VALUE!" text.
QString Texto_Error(uint8_t Codigo);
// The code of an error literal ("#N/A"), or -1.
int Codigo_Error(const QString& Texto);
// True for the codes the files may hold.
bool Es_Codigo_Error(uint8_t Codigo);
// The value as a user sees it without a number format: numbers with up to 15 significant digits,
// Booleans as TRUE/FALSE, errors by their literal.
QString Texto_Valor(const tValor& V);
