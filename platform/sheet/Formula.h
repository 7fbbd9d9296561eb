// Formulas in the token form the .xls format stores (reverse Polish "ptg" tokens): the parser
// turns what a user types ("=SUM(A1:B2)*2") into tokens, the decompiler turns tokens back into
// text, and a walker finds the references a formula reads and moves its relative ones.
// References to other sheets carry the sheet's index in the workbook; the file codec maps it
// to and from the file's own sheet table.
#pragma once

#include "platform/sheet/NombresCelda.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// Token identifiers (base values; operand tokens add 0x20 for reference class, 0x40 for value
// class, 0x60 for array class).
namespace ptg {
enum : uint8_t {
    Exp = 0x01, Tbl = 0x02, Add = 0x03, Sub = 0x04, Mul = 0x05, Div = 0x06, Power = 0x07, Concat = 0x08,
    LT = 0x09, LE = 0x0A, EQ = 0x0B, GE = 0x0C, GT = 0x0D, NE = 0x0E, Isect = 0x0F, Union = 0x10,
    Range = 0x11, Uplus = 0x12, Uminus = 0x13, Percent = 0x14, Paren = 0x15, MissArg = 0x16, Str = 0x17,
    Attr = 0x19, Err = 0x1C, Bool = 0x1D, Int = 0x1E, Num = 0x1F,
    Array = 0x20, Func = 0x21, FuncVar = 0x22, Name = 0x23, Ref = 0x24, Area = 0x25, MemArea = 0x26,
    MemErr = 0x27, MemNoMem = 0x28, MemFunc = 0x29, RefErr = 0x2A, AreaErr = 0x2B, RefN = 0x2C, AreaN = 0x2D,
    NameX = 0x39, Ref3d = 0x3A, Area3d = 0x3B, RefErr3d = 0x3C, AreaErr3d = 0x3D,
};
// The operand token's base form (0x24..0x3D) whatever its class.
inline uint8_t Base(uint8_t t) { return t >= 0x20 ? uint8_t((t & 0x1F) | 0x20) : t; }
}  // namespace ptg

// Longest token form the files allow for one formula.
constexpr int Max_Bytes_Formula = 1800;

struct tFuncionHoja {
    const char* Nombre;
    uint16_t Indice;      // the function's number in the files
    int8_t Min_Args;
    int8_t Max_Args;      // -1: up to 30
    bool Fija;            // stored as a fixed-argument token (no count)
    bool Evaluada;        // our evaluator computes it
    bool Volatil;         // changes without its inputs changing (TODAY, NOW)
};
const tFuncionHoja* Buscar_Funcion(const QString& Nombre);
const tFuncionHoja* Buscar_Funcion(uint16_t Indice);

// A function the files call by a name of the workbook instead of by its number (the newer
// functions, stored as the hidden name "_xlfn.IFERROR"): the name's token (its number in the
// book's names, from 1) is the call's first operand, and the call is this function number with
// one argument more than the call has.
constexpr uint16_t Funcion_Por_Nombre = 255;

// What the parser needs to know of the workbook: the index of a sheet named in a reference.
using tBuscarHoja = std::function<int(const QString& Nombre)>;
// ... and the decompiler the name of a sheet index (empty for an index it does not know).
using tNombreHoja = std::function<QString(int Indice)>;
// The number (from 1; 0 when none) of a function the book calls by name, for a name as typed;
// and the name a number shows (empty when none).
using tBuscarFuncion = std::function<int(const QString& Nombre)>;
using tNombreFuncion = std::function<QString(int Indice)>;

// Parses Texto (with or without its leading "=") written at (Fila, Columna). False with an
// English message in Error for a syntax error, an unknown function or sheet, a wrong number of
// arguments or a formula longer than the files allow. A function not of ours is looked for
// among those the book calls by name.
bool Compilar_Formula(const QString& Texto, const tBuscarHoja& Hojas, QByteArray* Tokens, QString* Error,
                      const tBuscarFuncion& Funciones = nullptr);
// The formula as text, with its leading "="; R1C1 references when asked (relative parts are then
// written as offsets from (Fila, Columna)). An unreadable token list gives "=#VALUE!" text.
QString Texto_Formula(const QByteArray& Tokens, const tNombreHoja& Hojas, int Fila = 0, int Columna = 0,
                      bool R1C1 = false, const tNombreFuncion& Funciones = nullptr);
// Splits Tokens into tokens; false when a token is unknown or runs past the end. Each entry is
// the token's offset; Tamano receives the byte size of a token list once checked.
bool Recorrer_Tokens(const QByteArray& Tokens, QVector<int>* Posiciones);

// A reference a formula reads: Hoja -1 is the formula's own sheet.
struct tReferencia {
    int Hoja = -1;
    tRango Rango;
};
QVector<tReferencia> Referencias_Formula(const QByteArray& Tokens);
// True when our evaluator can compute every token (no defined names, arrays, external or
// unsupported functions); otherwise the formula keeps its stored result.
bool Formula_Evaluable(const QByteArray& Tokens, bool* Volatil = nullptr);
// Moves the relative parts of the references by (Filas, Columnas), as when a formula is copied
// or its row sorted elsewhere; a reference pushed off the sheet becomes a #REF! token.
QByteArray Desplazar_Formula(const QByteArray& Tokens, int Filas, int Columnas);
// Gives every cell and range reference to Cambio with its sheet (-1: the formula's own) and its
// range, normalised. Cambio may move the range (it must stay on the sheet); the reference keeps
// its absolute and relative marks. When Cambio returns false the reference becomes a #REF!
// token. Used when cells are inserted or deleted and the references follow them.
QByteArray Cambiar_Referencias_Formula(const QByteArray& Tokens,
                                       const std::function<bool(int Hoja, tRango* Rango)>& Cambio);
// Gives every sheet index of a 3-D reference to Cambio; a negative answer turns the reference
// into a #REF! token. Used when sheets are removed and when files map their sheet tables.
QByteArray Cambiar_Hojas_Formula(const QByteArray& Tokens, const std::function<int(int)>& Cambio);
