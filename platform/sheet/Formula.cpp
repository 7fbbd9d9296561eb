// Formula parser, decompiler and token walker over the .xls token form.
#include "platform/sheet/Formula.h"

#include "platform/sheet/ValorCelda.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

// Functions we know by name. Those marked evaluated are computed by the evaluator; the others
// are kept with their stored result. Indices and argument counts are the files' own.
const tFuncionHoja kFunciones[] = {
    {"COUNT", 0, 0, -1, false, true, false},       {"IF", 1, 2, 3, false, true, false},
    {"ISNA", 2, 1, 1, true, true, false},          {"ISERROR", 3, 1, 1, true, true, false},
    {"SUM", 4, 0, -1, false, true, false},         {"AVERAGE", 5, 1, -1, false, true, false},
    {"MIN", 6, 1, -1, false, true, false},         {"MAX", 7, 1, -1, false, true, false},
    {"ROW", 8, 0, 1, false, false, false},         {"COLUMN", 9, 0, 1, false, false, false},
    {"NA", 10, 0, 0, true, true, false},           {"STDEV", 12, 1, -1, false, false, false},
    {"SIN", 15, 1, 1, true, false, false},         {"COS", 16, 1, 1, true, false, false},
    {"PI", 19, 0, 0, true, true, false},           {"SQRT", 20, 1, 1, true, true, false},
    {"ABS", 24, 1, 1, true, true, false},          {"INT", 25, 1, 1, true, true, false},
    {"ROUND", 27, 2, 2, true, true, false},        {"LOOKUP", 28, 2, 3, false, false, false},
    {"INDEX", 29, 2, 4, false, false, false},      {"REPT", 30, 2, 2, true, false, false},
    {"MID", 31, 3, 3, true, true, false},          {"LEN", 32, 1, 1, true, true, false},
    {"VALUE", 33, 1, 1, true, false, false},       {"TRUE", 34, 0, 0, true, true, false},
    {"FALSE", 35, 0, 0, true, true, false},        {"AND", 36, 1, -1, false, true, false},
    {"OR", 37, 1, -1, false, true, false},         {"NOT", 38, 1, 1, true, true, false},
    {"MOD", 39, 2, 2, true, true, false},          {"TEXT", 48, 2, 2, true, false, false},
    {"DATE", 65, 3, 3, true, true, false},         {"TIME", 66, 3, 3, true, false, false},
    {"DAY", 67, 1, 1, true, true, false},          {"MONTH", 68, 1, 1, true, true, false},
    {"YEAR", 69, 1, 1, true, true, false},         {"WEEKDAY", 70, 1, 2, false, false, false},
    {"NOW", 74, 0, 0, true, true, true},           {"HLOOKUP", 101, 3, 4, false, false, false},
    {"VLOOKUP", 102, 3, 4, false, false, false},   {"LOWER", 112, 1, 1, true, true, false},
    {"UPPER", 113, 1, 1, true, true, false},       {"PROPER", 114, 1, 1, true, false, false},
    {"LEFT", 115, 1, 2, false, true, false},       {"RIGHT", 116, 1, 2, false, true, false},
    {"EXACT", 117, 2, 2, true, false, false},      {"TRIM", 118, 1, 1, true, true, false},
    {"SUBSTITUTE", 120, 3, 4, false, false, false}, {"FIND", 124, 2, 3, false, false, false},
    {"ISBLANK", 129, 1, 1, true, false, false},    {"COUNTA", 169, 0, -1, false, true, false},
    {"PRODUCT", 183, 0, -1, false, false, false},  {"ROUNDUP", 212, 2, 2, true, false, false},
    {"ROUNDDOWN", 213, 2, 2, true, false, false},  {"TODAY", 221, 0, 0, true, true, true},
    {"CONCATENATE", 336, 0, -1, false, true, false}, {"POWER", 337, 2, 2, true, false, false},
    {"SUMIF", 345, 2, 3, false, false, false},     {"COUNTIF", 346, 2, 2, true, false, false},
    {"COUNTBLANK", 347, 1, 1, true, false, false},
};

// Functions whose arguments are references (the files mark them as such): everything that
// ranges over cells.
bool Argumentos_Referencia(uint16_t Indice) {
    // The numbers are indices from kFunciones, for example 0 for COUNT, 4 for SUM and 169 for
    // COUNTA. Argumentos asks this while compiling, so a new table entry that ranges over cells
    // needs its index here too; otherwise a lone cell passed to it stays in the value class.
    switch (Indice) {
        case 0: case 4: case 5: case 6: case 7: case 12: case 28: case 29: case 36: case 37: case 101:
        case 102: case 129: case 169: case 183: case 345: case 346: case 347:
            return true;
    }
    return false;
}

// Reads byte by byte order, so p need not be aligned. The caller must know that two bytes are
// there; the walkers below get that from Tamano_Token.
uint16_t Leer16(const char* p) { return qFromLittleEndian<quint16>(p); }
// Low byte first: 0x0102 is appended as 02 01.
void Escribir16(QByteArray& b, uint16_t v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

// Byte size of the token at Pos (its id included), or -1 when unknown or cut short.
int Tamano_Token(const QByteArray& T, int Pos) {
    const int n = T.size();
    const uint8_t id = uint8_t(T[Pos]);
    // Bytes left after the id. Each payload size is checked against this, so a token cut off by
    // the end of the data is refused.
    const int resto = n - Pos - 1;
    // Takes the payload size k and answers the whole size with the id: a cell reference has k = 4,
    // so it gives 5, or -1 when fewer than 4 bytes remain.
    auto fijo = [resto](int k) { return k <= resto ? k + 1 : -1; };
    // Operators, the bracket mark and the missing argument are a bare id with no payload.
    if (id >= 0x03 && id <= 0x16) return 1;
    switch (id) {
        case ptg::Exp: case ptg::Tbl: return fijo(4);
        case ptg::Str: {
            // The length byte and the flag byte must exist before they are read. The length counts
            // characters, and flag bit 0 says they take two bytes each: 3 wide characters make 2 +
            // 6 payload bytes, 9 with the id.
            if (resto < 2) return -1;
            const int cch = uint8_t(T[Pos + 1]);
            const int ancho = (uint8_t(T[Pos + 2]) & 1) ? 2 : 1;
            return fijo(2 + cch * ancho);
        }
        case ptg::Attr: {
            if (resto < 3) return -1;
            const uint8_t grbit = uint8_t(T[Pos + 1]);
            // This kind carries a jump table: a count, then one offset more than the count. A
            // count of 2 gives 3 + 2 * 3 = 9 payload bytes, 10 in all. The other attributes have a
            // fixed size.
            if (grbit & 0x04) return fijo(3 + 2 * (int(Leer16(T.constData() + Pos + 2)) + 1));
            return 4;
        }
        case ptg::Err: case ptg::Bool: return fijo(1);
        case ptg::Int: return fijo(2);
        case ptg::Num: return fijo(8);
    }
    // From 0x20 on an id also carries an operand class, so one kind of token has several ids (0x25
    // and 0x45 are both areas). Base folds them together for the switch.
    if (id < 0x20 || id > 0x7D) return -1;
    switch (ptg::Base(id)) {
        case ptg::Array: return fijo(7);
        case ptg::Func: return fijo(2);
        case ptg::FuncVar: return fijo(3);
        case ptg::Name: return fijo(4);
        case ptg::Ref: case ptg::RefErr: case ptg::RefN: return fijo(4);
        case ptg::Area: case ptg::AreaErr: case ptg::AreaN: return fijo(8);
        case ptg::MemArea: case ptg::MemErr: case ptg::MemNoMem: return fijo(6);
        case ptg::MemFunc: return fijo(2);
        case ptg::NameX: case ptg::Ref3d: case ptg::RefErr3d: return fijo(6);
        case ptg::Area3d: case ptg::AreaErr3d: return fijo(10);
    }
    // Without a size there is no way to find where the next token starts, so the caller has to
    // give up on the whole formula.
    return -1;
}

// ---------------------------------------------------------------- parser
struct tParser {
    // Recursive descent with one method per precedence level, loosest first: Comparacion,
    // Concatenacion, Suma, Producto, Potencia, Unario, Primario. Each level writes its operands
    // through the next one and then its operator, which leaves postfix order: 1+2*3 becomes 1, 2,
    // 3, Mul, Add.
    QString s;
    // Index of the next unread character; it is shared by all levels and moves forward as text is
    // accepted.
    int i = 0;
    // Must be set before parsing, since Hoja dereferences it; the callback it points to may be
    // empty, and then no sheet is found.
    const tBuscarHoja* hojas;
    const tBuscarFuncion* funciones = nullptr;
    // Tokens written so far. After a failure it holds a partial formula, which Compilar_Formula
    // does not hand out.
    QByteArray out;
    QString error;

    void Espacios() { while (i < s.size() && s[i].isSpace()) ++i; }
    bool Fin() { Espacios(); return i >= s.size(); }
    // Skips blanks before looking, so it can move i. At the end it gives a null character, which
    // matches no operator and so ends the loops of every level.
    QChar Ver() { Espacios(); return i < s.size() ? s[i] : QChar(); }
    // Keeps the first message, the one closest to the cause, and returns false so that a caller
    // can fail and return in one statement.
    bool Falla(const QString& e) { if (error.isEmpty()) error = e; return false; }

    bool Comparacion() {
        if (!Concatenacion()) return false;
        for (;;) {
            Espacios();
            uint8_t op = 0;
            // The two-character operators are tried first; otherwise "A1<=2" would be read as "<"
            // followed by an operand starting with "=".
            const QString r = s.mid(i, 2);
            if (r == QLatin1String("<=")) { op = ptg::LE; i += 2; }
            else if (r == QLatin1String(">=")) { op = ptg::GE; i += 2; }
            else if (r == QLatin1String("<>")) { op = ptg::NE; i += 2; }
            else if (Ver() == QLatin1Char('<')) { op = ptg::LT; ++i; }
            else if (Ver() == QLatin1Char('>')) { op = ptg::GT; ++i; }
            else if (Ver() == QLatin1Char('=')) { op = ptg::EQ; ++i; }
            else return true;
            if (!Concatenacion()) return false;
            // The operator goes out after its right operand, and the loop then takes the result as
            // the next left operand: 1<2<3 means (1<2)<3.
            out.append(char(op));
        }
    }
    bool Concatenacion() {
        if (!Suma()) return false;
        // Binds tighter than a comparison and looser than a sum: "a"&1+2 joins the text with 3.
        while (Ver() == QLatin1Char('&')) {
            ++i;
            if (!Suma()) return false;
            out.append(char(ptg::Concat));
        }
        return true;
    }
    bool Suma() {
        if (!Producto()) return false;
        // c keeps the operator while Producto moves i past the right operand. Looping instead of
        // recursing groups to the left: 5-2+1 gives 5, 2, Sub, 1, Add, which is 4.
        for (QChar c = Ver(); c == QLatin1Char('+') || c == QLatin1Char('-'); c = Ver()) {
            ++i;
            if (!Producto()) return false;
            out.append(char(c == QLatin1Char('+') ? ptg::Add : ptg::Sub));
        }
        return true;
    }
    bool Producto() {
        if (!Potencia()) return false;
        for (QChar c = Ver(); c == QLatin1Char('*') || c == QLatin1Char('/'); c = Ver()) {
            ++i;
            if (!Potencia()) return false;
            out.append(char(c == QLatin1Char('*') ? ptg::Mul : ptg::Div));
        }
        return true;
    }
    bool Potencia() {
        if (!Unario()) return false;
        // Powers group to the left, so 2^3^2 is (2^3)^2 = 64. The operands come from Unario, so a
        // sign binds tighter than the power: -2^2 is (-2)^2 = 4.
        while (Ver() == QLatin1Char('^')) {
            ++i;
            if (!Unario()) return false;
            out.append(char(ptg::Power));
        }
        return true;
    }
    bool Unario() {
        const QChar c = Ver();
        // The recursion accepts repeated signs. The sign token follows its operand: --1 gives 1,
        // Uminus, Uminus, and -5% gives 5, Percent, Uminus. A negative number is thus a positive
        // one with a sign token after it.
        if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
            ++i;
            if (!Unario()) return false;
            out.append(char(c == QLatin1Char('-') ? ptg::Uminus : ptg::Uplus));
            return true;
        }
        if (!Primario()) return false;
        // Percent signs may repeat, each adding its own token: 50%% is 50, Percent, Percent.
        while (Ver() == QLatin1Char('%')) {
            ++i;
            out.append(char(ptg::Percent));
        }
        return true;
    }

    // Appends one cell reference; f and c count from 0, and a negative hoja leaves the sheet index
    // out. The id must agree with that choice, because the payload size is derived from the id: 4
    // bytes without a sheet, 6 with one.
    void Ref(uint8_t id, int hoja, int f, int c, bool fa, bool ca) {
        out.append(char(id));
        if (hoja >= 0) Escribir16(out, uint16_t(hoja));
        Escribir16(out, uint16_t(f));
        // The column word carries the relative marks: 0x4000 for the column, 0x8000 for the row.
        // $A1 has a fixed column 0 and a relative row, so it is written as 0x8000; A1 is 0xC000.
        Escribir16(out, uint16_t(c | (ca ? 0 : 0x4000) | (fa ? 0 : 0x8000)));
    }
    // The layout is both rows, then both columns, not corner by corner. A1:B2 gives the words 0,
    // 1, 0xC000, 0xC001. All readers in these functions rely on that order.
    void Area(uint8_t id, int hoja, int f1, int c1, bool fa1, bool ca1, int f2, int c2, bool fa2, bool ca2) {
        out.append(char(id));
        if (hoja >= 0) Escribir16(out, uint16_t(hoja));
        Escribir16(out, uint16_t(f1));
        Escribir16(out, uint16_t(f2));
        Escribir16(out, uint16_t(c1 | (ca1 ? 0 : 0x4000) | (fa1 ? 0 : 0x8000)));
        Escribir16(out, uint16_t(c2 | (ca2 ? 0 : 0x4000) | (fa2 ? 0 : 0x8000)));
    }

    // A cell name at i ("$A$1"); advances past it when it is one.
    bool Celda(int* f, int* c, bool* fa, bool* ca) {
        // The candidate is measured with j, so i stays put when this turns out not to be a cell.
        // The run stops at a colon, which leaves "A1" from "A1:B2".
        int j = i;
        while (j < s.size() && (s[j] == QLatin1Char('$') || (s[j].unicode() < 128 && s[j].isLetterOrNumber()))) ++j;
        if (!Leer_Nombre_Celda(s.mid(i, j - i), f, c, fa, ca)) return false;
        // a name such as "A1B" or a function "LOG10(" is not a cell
        if (j < s.size() && (s[j] == QLatin1Char('(') || s[j] == QLatin1Char('_') || s[j] == QLatin1Char('.'))) return false;
        i = j;
        return true;
    }

    // A reference (cell or range) with an optional sheet already read.
    bool Referencia(int hoja) {
        int f1, c1, f2, c2;
        bool fa1, ca1, fa2, ca2;
        // The sheet, if there was one, has been read by the caller; hoja is -1 for a reference
        // without a sheet.
        if (!Celda(&f1, &c1, &fa1, &ca1)) return Falla(QStringLiteral("A cell reference was expected."));
        const int guardado = i;
        if (Ver() == QLatin1Char(':')) {
            ++i;
            Espacios();
            if (Celda(&f2, &c2, &fa2, &ca2)) {
                // Rows and columns are sorted separately, and each absolute mark travels with its
                // own coordinate: B$3:A1 is stored as A1:B$3.
                if (f2 < f1) { std::swap(f1, f2); std::swap(fa1, fa2); }
                if (c2 < c1) { std::swap(c1, c2); std::swap(ca1, ca2); }
                // These ids are areas in the reference class (0x20 bits), with and without a
                // sheet.
                Area(hoja >= 0 ? 0x3B : 0x25, hoja, f1, c1, fa1, ca1, f2, c2, fa2, ca2);
                return true;
            }
            i = guardado;
            return Falla(QStringLiteral("The range is not complete."));
        }
        // A single cell starts in the value class (0x40 bits); Argumentos lowers it to the
        // reference class when the function ranges over cells.
        Ref(hoja >= 0 ? 0x5A : 0x44, hoja, f1, c1, fa1, ca1);
        return true;
    }

    bool Hoja(const QString& nombre, int* hoja) {
        *hoja = (*hojas) ? (*hojas)(nombre) : -1;
        // A negative index stands for an unknown name, so the formula is refused instead of being
        // stored with a wrong sheet.
        if (*hoja < 0) return Falla(QStringLiteral("There is no sheet named \"%1\".").arg(nombre));
        return true;
    }

    bool Primario() {
        const QChar c = Ver();
        // Reached for an empty formula and for one that stops after an operator, such as "1+".
        if (c.isNull()) return Falla(QStringLiteral("The formula ends too early."));
        if (c == QLatin1Char('(')) {
            ++i;
            if (!Comparacion()) return false;
            if (Ver() != QLatin1Char(')')) return Falla(QStringLiteral("A closing bracket is missing."));
            ++i;
            // The bracket token does not change the value, as postfix order already fixes the
            // grouping. Texto_Formula needs it to show the brackets again, since it adds none by
            // itself.
            out.append(char(ptg::Paren));
            return true;
        }
        if (c == QLatin1Char('"')) {
            QString t;
            ++i;
            // Reads s[i] directly instead of through Ver, so blanks inside the quotes are kept. A
            // doubled quote stands for one: "a""b" gives the text a"b.
            for (;;) {
                if (i >= s.size()) return Falla(QStringLiteral("A text has no closing quote."));
                if (s[i] == QLatin1Char('"')) {
                    if (i + 1 < s.size() && s[i + 1] == QLatin1Char('"')) { t += QLatin1Char('"'); i += 2; continue; }
                    ++i;
                    break;
                }
                t += s[i++];
            }
            // The length is stored in a single byte, so 256 characters would wrap around to 0.
            if (t.size() > 255) return Falla(QStringLiteral("A text in a formula may hold at most 255 characters."));
            out.append(char(ptg::Str));
            out.append(char(t.size()));
            // Flag 1 means two bytes per character. It is set for plain Latin text too, so the
            // loop below writes every character in the same way.
            out.append(char(1));
            for (QChar ch : t) Escribir16(out, ch.unicode());
            return true;
        }
        if (c.isDigit() || c == QLatin1Char('.')) {
            int j = i;
            while (j < s.size() && (s[j].isDigit() || s[j] == QLatin1Char('.'))) ++j;
            if (j < s.size() && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
                // The exponent is taken only when a digit follows: "2E+3" is read whole, while
                // "1.5E" leaves the E behind and the letter check below refuses it.
                int k = j + 1;
                if (k < s.size() && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-'))) ++k;
                if (k < s.size() && s[k].isDigit()) {
                    j = k;
                    while (j < s.size() && s[j].isDigit()) ++j;
                }
            }
            // "1:3" row ranges are not offered; a number followed by letters is a bad name
            bool ok = false;
            // The scan above lets several dots through; "1.2.3" is refused here, by the
            // conversion.
            const double v = s.mid(i, j - i).toDouble(&ok);
            if (!ok || (j < s.size() && (s[j].isLetter() || s[j] == QLatin1Char('$'))))
                return Falla(QStringLiteral("\"%1\" is not a number.").arg(s.mid(i, j - i + 1)));
            i = j;
            // Whole numbers from 0 to 65535 fit the 3-byte token; 65536 and 1.5 take the 9-byte
            // one. The range is tested before the cast, because converting a double outside the
            // target's range is undefined.
            if (v >= 0 && v <= 65535 && v == double(uint16_t(v))) {
                out.append(char(ptg::Int));
                Escribir16(out, uint16_t(v));
            } else {
                out.append(char(ptg::Num));
                char b[8];
                qToLittleEndian<double>(v, b);
                out.append(b, 8);
            }
            return true;
        }
        if (c == QLatin1Char('#')) {
            for (const char* e : {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"}) {
                const QString lit = QString::fromLatin1(e);
                // Compares as many characters as the literal has, ignoring case, so "#n/a" is
                // accepted and what follows it is left for the operators.
                if (s.mid(i, lit.size()).compare(lit, Qt::CaseInsensitive) == 0) {
                    i += lit.size();
                    out.append(char(ptg::Err));
                    out.append(char(Codigo_Error(lit)));
                    return true;
                }
            }
            return Falla(QStringLiteral("Unknown error value."));
        }
        if (c == QLatin1Char('\'')) {
            QString nombre;
            ++i;
            // Same scheme as for texts, with the single quote doubled: 'It''s'!A1 names the sheet
            // It's.
            for (;;) {
                if (i >= s.size()) return Falla(QStringLiteral("A sheet name has no closing quote."));
                if (s[i] == QLatin1Char('\'')) {
                    if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\'')) { nombre += QLatin1Char('\''); i += 2; continue; }
                    ++i;
                    break;
                }
                nombre += s[i++];
            }
            // The mark must touch the closing quote; blanks are not skipped here.
            if (i >= s.size() || s[i] != QLatin1Char('!')) return Falla(QStringLiteral("\"!\" must follow a sheet name."));
            ++i;
            int hoja;
            // Hoja fills the index before Referencia uses it, and && stops at an unknown sheet.
            return Hoja(nombre, &hoja) && Referencia(hoja);
        }
        if (c.isLetter() || c == QLatin1Char('$') || c == QLatin1Char('_')) {
            // The word is read without moving i. What follows decides its kind, and the order of
            // the tests matters: sheet, then call, then cell, then Boolean.
            int j = i;
            while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_') || s[j] == QLatin1Char('.') ||
                                    s[j] == QLatin1Char('$')))
                ++j;
            const QString palabra = s.mid(i, j - i);
            // Tested first so that a sheet whose name looks like a cell still works: in A1!B2 the
            // sheet is A1.
            if (j < s.size() && s[j] == QLatin1Char('!')) {
                i = j + 1;
                int hoja;
                return Hoja(palabra, &hoja) && Referencia(hoja);
            }
            int k = j;
            while (k < s.size() && s[k].isSpace()) ++k;
            // Tested before the cell, so a function name shaped like a cell name, such as LOG10
            // before a bracket, is taken as a call. Blanks before the bracket are allowed.
            if (k < s.size() && s[k] == QLatin1Char('(') && !palabra.contains(QLatin1Char('$'))) {
                i = k + 1;
                return Funcion(palabra);
            }
            int f, col;
            // This is just a test; i still stands at the start of the word, and Referencia reads
            // it again together with a possible second corner.
            if (Leer_Nombre_Celda(palabra, &f, &col)) return Referencia(-1);
            if (palabra.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
                palabra.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                i = j;
                out.append(char(ptg::Bool));
                // The word is known to be one of the two, so its length tells them apart: 4
                // letters is TRUE. With brackets, TRUE() goes through Funcion instead.
                out.append(char(palabra.size() == 4 ? 1 : 0));
                return true;
            }
            return Falla(QStringLiteral("\"%1\" is not a cell, a function or a value.").arg(palabra));
        }
        return Falla(QStringLiteral("Unexpected \"%1\".").arg(c));
    }

    // The arguments of a call up to its closing bracket; fn (none for a function the book
    // calls by name) says which take references.
    bool Argumentos(const QString& nombre, const tFuncionHoja* fn, int* args) {
        *args = 0;
        // Called with i just past the opening bracket. A closing bracket right here means no
        // arguments, as opposed to one left empty.
        if (Ver() == QLatin1Char(')')) {
            ++i;
            return true;
        }
        for (;;) {
            const QChar c = Ver();
            if (c == QLatin1Char(',') || c == QLatin1Char(')')) {
                // An argument left empty still counts and needs its own token, so that the ones
                // after it keep their place: IF(A1,,2) has three arguments.
                out.append(char(ptg::MissArg));
            } else {
                // Where this argument's tokens begin, needed to look at its first token once it
                // has been written.
                const int inicio = out.size();
                if (!Comparacion()) return false;
                // a lone reference handed to a function that ranges over cells keeps
                // its reference class, as the files expect
                if (fn && Argumentos_Referencia(fn->Indice)) {
                    const uint8_t id = uint8_t(out[inicio]);
                    // The argument is a lone token when the first one covers all bytes written
                    // since inicio. SUM(A1) turns 0x44 into 0x24; in SUM(A1+1) the first token is
                    // 5 of 9 bytes, so it stays in the value class.
                    if (Tamano_Token(out, inicio) == out.size() - inicio && (id & 0x60) == 0x40)
                        out[inicio] = char((id & 0x1F) | 0x20);
                }
            }
            ++*args;
            const QChar sep = Ver();
            // After an argument, a semicolon separates as well as a comma does.
            if (sep == QLatin1Char(',') || sep == QLatin1Char(';')) { ++i; continue; }
            if (sep == QLatin1Char(')')) { ++i; return true; }
            return Falla(QStringLiteral("A closing bracket is missing after the arguments of %1.").arg(nombre.toUpper()));
        }
    }

    bool Funcion(const QString& nombre) {
        // The built-in table comes first, so a function of the book with the same name as a
        // built-in one is not reached by this path.
        const tFuncionHoja* fn = Buscar_Funcion(nombre);
        if (!fn) {
            const int n = funciones && *funciones ? (*funciones)(nombre) : 0;
            // Zero or less means the book has no such name; the upper limit is what the two-byte
            // index can hold.
            if (n > 0 && n <= 0xFFFF) return Funcion_Nombrada(nombre, n);
            return Falla(QStringLiteral("Unknown function %1.").arg(nombre.toUpper()));
        }
        int args = 0;
        // The arguments go out before the function token, as postfix order asks, so the count is
        // checked once they have been written.
        if (!Argumentos(QString::fromLatin1(fn->Nombre), fn, &args)) return false;
        // A negative maximum means an open list, which is capped at 30 arguments.
        const int maximo = fn->Max_Args < 0 ? 30 : fn->Max_Args;
        if (args < fn->Min_Args || args > maximo)
            return Falla(QStringLiteral("%1 takes %2 argument(s), not %3.")
                             .arg(QLatin1String(fn->Nombre))
                             .arg(fn->Min_Args == maximo ? QString::number(maximo)
                                                         : QStringLiteral("%1 to %2").arg(fn->Min_Args).arg(maximo))
                             .arg(args));
        // A function with a fixed count leaves the count out: ROUND is 41 1B 00. The others store
        // it: SUM with two arguments is 42 02 04 00.
        if (fn->Fija) {
            out.append(char(0x41));
            Escribir16(out, fn->Indice);
        } else {
            out.append(char(0x42));
            out.append(char(args));
            Escribir16(out, fn->Indice);
        }
        return true;
    }

    // A function the book calls by name, as the files store it: the name's token first, then
    // the arguments, then function 255 with one argument more than the call has.
    bool Funcion_Nombrada(const QString& nombre, int Indice) {
        // Index plus two zero bytes make the 4-byte payload that Tamano_Token expects for a name.
        out.append(char(ptg::Name));
        Escribir16(out, uint16_t(Indice));
        Escribir16(out, 0);
        int args = 0;
        if (!Argumentos(nombre, nullptr, &args)) return false;
        if (args > 30) return Falla(QStringLiteral("%1 takes at most 30 arguments, not %2.").arg(nombre.toUpper()).arg(args));
        out.append(char(0x42));
        // The name pushed first counts as an argument: a call with 2 arguments stores 3, and the
        // limit of 30 above becomes 31 here.
        out.append(char(args + 1));
        Escribir16(out, Funcion_Por_Nombre);
        return true;
    }
};

QString Numero_Formula(double v) {
    // Fifteen significant digits hide binary rounding noise: the sum of 0.1 and 0.2 shows as 0.3.
    QString s = QString::number(v, 'g', 15);
    return s.replace(QLatin1Char('e'), QLatin1Char('E'));
}

QString Nombre_Hoja_Formula(const QString& n) {
    // A name goes unquoted if it starts with a letter or underscore and goes on with letters,
    // digits, underscores or dots; 2024 and "My sheet" need quotes.
    bool simple = !n.isEmpty() && (n[0].isLetter() || n[0] == QLatin1Char('_'));
    for (QChar c : n)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'))) simple = false;
    int f, c;
    // A plain name that reads as a cell is quoted too, so a sheet called A1 gives 'A1'!B2.
    if (simple && !Leer_Nombre_Celda(n, &f, &c)) return n;
    QString q = n;
    // Inner quotes are doubled, which is how Primario reads them back.
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

}  // namespace

const tFuncionHoja* Buscar_Funcion(const QString& Nombre) {
    // Upper case makes the search independent of how the user typed the name. The result points
    // into the static table, so the caller does not own it.
    const QByteArray n = Nombre.toUpper().toLatin1();
    for (const auto& f : kFunciones)
        if (n == f.Nombre) return &f;
    return nullptr;
}

const tFuncionHoja* Buscar_Funcion(uint16_t Indice) {
    for (const auto& f : kFunciones)
        if (f.Indice == Indice) return &f;
    return nullptr;
}

// Tokens is written only on success, so a failed compilation leaves the caller's previous formula
// as it was. Error may be null; Tokens may not.
bool Compilar_Formula(const QString& Texto, const tBuscarHoja& Hojas, QByteArray* Tokens, QString* Error,
                      const tBuscarFuncion& Funciones) {
    tParser p;
    p.s = Texto.trimmed();
    // The equals sign is optional, and one is removed; a second one is refused by the parser.
    if (p.s.startsWith(QLatin1Char('='))) p.s.remove(0, 1);
    p.hojas = &Hojas;
    p.funciones = &Funciones;
    bool ok = p.Comparacion();
    // Comparacion stops at the first thing it cannot continue with, so text may be left over: in
    // "1 2" the expression ends after 1 and the rest is reported.
    if (ok && !p.Fin()) ok = p.Falla(QStringLiteral("Unexpected \"%1\".").arg(p.s.mid(p.i, 10)));
    if (ok && p.out.size() > Max_Bytes_Formula) ok = p.Falla(QStringLiteral("The formula is too long."));
    if (!ok) {
        if (Error) *Error = p.error;
        return false;
    }
    *Tokens = p.out;
    return true;
}

// Checks that the bytes split exactly into known tokens and appends where each starts: A1+1 gives
// 0, 5 and 8. The functions below read payloads without further bounds checks because this has
// passed. Posiciones is not cleared first, and after a failure it holds the tokens before the bad
// one.
bool Recorrer_Tokens(const QByteArray& Tokens, QVector<int>* Posiciones) {
    int pos = 0;
    while (pos < Tokens.size()) {
        const int t = Tamano_Token(Tokens, pos);
        if (t < 0) return false;
        if (Posiciones) Posiciones->append(pos);
        pos += t;
    }
    return true;
}

// Turns postfix back into text with a stack of strings: operands push, operators and calls replace
// their operands with the joined text. No brackets are added for precedence; those shown come from
// Paren tokens. Fila and Columna, counted from 0, are the formula's own cell and matter for
// relative R1C1 references.
QString Texto_Formula(const QByteArray& Tokens, const tNombreHoja& Hojas, int Fila, int Columna, bool R1C1,
                      const tNombreFuncion& Funciones) {
    // The name of a function called by name stands on the stack with this mark before it until
    // its call takes it; one that no call takes shows as its name.
    const QChar marca(0xFDD0);
    QVector<int> pos;
    const QString malo = QStringLiteral("=#VALUE!");
    // Tokens that cannot be read, or that do not combine into one expression, show as an error
    // formula instead of a partial text.
    if (!Recorrer_Tokens(Tokens, &pos)) return malo;
    QStringList pila;
    const char* d = Tokens.constData();
    auto celda = [&](int f, uint16_t cc) -> QString {
        // A set bit means relative, the reverse of the fa and ca flags that Nombre_Celda takes.
        const bool ca = !(cc & 0x4000), fa = !(cc & 0x8000);
        const int c = cc & 0xFF;
        if (!R1C1) return Nombre_Celda(f, c, fa, ca);
        // Absolute parts count from 1; relative ones show the distance in brackets, or nothing
        // when it is zero. From row index 4, a relative row 2 is R[-2], a relative row 4 is R, and
        // an absolute row 2 is R3.
        const QString sf = fa ? QString::number(f + 1) : (f == Fila ? QString() : QStringLiteral("[%1]").arg(f - Fila));
        const QString sc = ca ? QString::number(c + 1) : (c == Columna ? QString() : QStringLiteral("[%1]").arg(c - Columna));
        return QStringLiteral("R") + sf + QStringLiteral("C") + sc;
    };
    auto hoja = [&](uint16_t ixti) -> QString {
        const QString n = Hojas ? Hojas(ixti) : QString();
        // A sheet that cannot be named, also when no callback was given, shows as #REF! before the
        // cell.
        return (n.isEmpty() ? QStringLiteral("#REF") : Nombre_Hoja_Formula(n)) + QLatin1Char('!');
    };
    for (int p : pos) {
        const uint8_t id = uint8_t(d[p]);
        const char* a = d + p + 1;
        auto binario = [&](const char* op) {
            if (pila.size() < 2) return false;
            // The right operand is on top of the stack, so it is taken first; swapping the two
            // would turn 5-2 into 2-5.
            const QString b = pila.takeLast(), x = pila.takeLast();
            pila << x + QLatin1String(op) + b;
            return true;
        };
        bool ok = true;
        switch (id) {
            case ptg::Add: ok = binario("+"); break;
            case ptg::Sub: ok = binario("-"); break;
            case ptg::Mul: ok = binario("*"); break;
            case ptg::Div: ok = binario("/"); break;
            case ptg::Power: ok = binario("^"); break;
            case ptg::Concat: ok = binario("&"); break;
            case ptg::LT: ok = binario("<"); break;
            case ptg::LE: ok = binario("<="); break;
            case ptg::EQ: ok = binario("="); break;
            case ptg::GE: ok = binario(">="); break;
            case ptg::GT: ok = binario(">"); break;
            case ptg::NE: ok = binario("<>"); break;
            case ptg::Isect: ok = binario(" "); break;
            case ptg::Union: ok = binario(","); break;
            case ptg::Range: ok = binario(":"); break;
            case ptg::Uplus: case ptg::Uminus: case ptg::Percent: case ptg::Paren:
                // These four rewrite the top of the stack in place, so they need one operand and
                // leave the stack size unchanged.
                if (pila.isEmpty()) { ok = false; break; }
                if (id == ptg::Uplus) pila.last().prepend(QLatin1Char('+'));
                else if (id == ptg::Uminus) pila.last().prepend(QLatin1Char('-'));
                else if (id == ptg::Percent) pila.last().append(QLatin1Char('%'));
                else pila.last() = QLatin1Char('(') + pila.last() + QLatin1Char(')');
                break;
            // An empty text keeps the place of the argument, and the join below then gives two
            // commas in a row.
            case ptg::MissArg: pila << QString(); break;
            case ptg::Str: {
                const int cch = uint8_t(a[0]);
                QString t;
                // Wide characters are two bytes each; the narrow ones are one byte, taken as the
                // character code directly. Both start after the length and flag bytes.
                if (uint8_t(a[1]) & 1) for (int k = 0; k < cch; ++k) t += QChar(Leer16(a + 2 + 2 * k));
                else for (int k = 0; k < cch; ++k) t += QChar(uint8_t(a[2 + k]));
                // Quotes are doubled so that the text can be compiled again.
                t.replace(QLatin1Char('"'), QLatin1String("\"\""));
                pila << QLatin1Char('"') + t + QLatin1Char('"');
                break;
            }
            case ptg::Attr:
                // SUM of a single argument comes as an attribute; the others only steer jumps
                if ((uint8_t(a[0]) & 0x10) && !pila.isEmpty()) pila.last() = QLatin1String("SUM(") + pila.last() + QLatin1Char(')');
                break;
            case ptg::Err: pila << Texto_Error(uint8_t(a[0])); break;
            case ptg::Bool: pila << (a[0] ? QStringLiteral("TRUE") : QStringLiteral("FALSE")); break;
            case ptg::Int: pila << QString::number(Leer16(a)); break;
            case ptg::Num: pila << Numero_Formula(qFromLittleEndian<double>(a)); break;
            // These tokens point to a formula stored elsewhere, so there is nothing here to spell
            // out.
            case ptg::Exp: case ptg::Tbl: pila << QStringLiteral("{=...}"); break;
            default:
                switch (ptg::Base(id)) {
                    case ptg::Func: case ptg::FuncVar: {
                        const bool var = ptg::Base(id) == ptg::FuncVar;
                        // The variable form has the count byte before the index. The top bit is
                        // not part of the function number and is masked off.
                        const uint16_t ind = Leer16(var ? a + 1 : a) & 0x7FFF;
                        const tFuncionHoja* fn = Buscar_Funcion(ind);
                        // The fixed form stores no count, so it comes from the table, where
                        // minimum and maximum are equal for those functions. An unknown fixed
                        // function gets -1 and the formula becomes unreadable; an unknown variable
                        // one can still be shown with its number.
                        int args = var ? (uint8_t(a[0]) & 0x7F) : (fn ? fn->Min_Args : -1);
                        if (args < 0 || args > pila.size()) { ok = false; break; }
                        // The last args entries are the arguments, already in the order they were
                        // written.
                        QStringList lista = pila.mid(pila.size() - args);
                        pila.erase(pila.end() - args, pila.end());
                        QString nombre = fn ? QString::fromLatin1(fn->Nombre) : QStringLiteral("_FN%1").arg(ind);
                        // For a call by name the first argument is the name itself, recognised by
                        // its mark. It is taken out of the list, so the remaining entries are the
                        // real arguments.
                        if (!fn && ind == Funcion_Por_Nombre && !lista.isEmpty() && lista.first().startsWith(marca))
                            nombre = lista.takeFirst().mid(1);
                        pila << nombre + QLatin1Char('(') + lista.join(QLatin1Char(',')) + QLatin1Char(')');
                        break;
                    }
                    case ptg::Ref: pila << celda(Leer16(a), Leer16(a + 2)); break;
                    case ptg::Area:
                        // Rows are at offsets 0 and 2 and columns at 4 and 6, so each corner is
                        // put together from two places.
                        pila << celda(Leer16(a), Leer16(a + 4)) + QLatin1Char(':') + celda(Leer16(a + 2), Leer16(a + 6));
                        break;
                    case ptg::Ref3d: pila << hoja(Leer16(a)) + celda(Leer16(a + 2), Leer16(a + 4)); break;
                    case ptg::Area3d:
                        // As for a plain area, moved on by the two bytes of the sheet index, which
                        // is shown once for both corners.
                        pila << hoja(Leer16(a)) + celda(Leer16(a + 2), Leer16(a + 6)) + QLatin1Char(':') +
                                    celda(Leer16(a + 4), Leer16(a + 8));
                        break;
                    case ptg::RefErr: case ptg::AreaErr: pila << QStringLiteral("#REF!"); break;
                    case ptg::RefErr3d: case ptg::AreaErr3d: pila << QStringLiteral("#REF!"); break;
                    case ptg::Name: case ptg::NameX: {
                        // NameX has a two-byte sheet index before the name's own, hence the
                        // offset.
                        const QString n = Funciones ? Funciones(Leer16(ptg::Base(id) == ptg::Name ? a : a + 2)) : QString();
                        pila << (n.isEmpty() ? QStringLiteral("#NAME?") : marca + n);
                        break;
                    }
                    case ptg::Array: pila << QStringLiteral("{...}"); break;
                    // These describe a reference whose own tokens stand elsewhere in the stream;
                    // they push nothing, so the stack stays balanced.
                    case ptg::MemArea: case ptg::MemErr: case ptg::MemNoMem: case ptg::MemFunc: break;
                    default: ok = false;
                }
        }
        if (!ok) return malo;
    }
    // A complete expression leaves exactly one text. An empty token array leaves none and ends
    // here too.
    if (pila.size() != 1) return malo;
    // Removes the marks of names that no call took.
    return QLatin1Char('=') + pila.first().remove(marca);
}

// Lists the ranges a formula reads, in token order and with repetitions. An unreadable formula
// gives an empty list, the same answer as one without references.
QVector<tReferencia> Referencias_Formula(const QByteArray& Tokens) {
    QVector<tReferencia> refs;
    QVector<int> pos;
    if (!Recorrer_Tokens(Tokens, &pos)) return refs;
    const char* d = Tokens.constData();
    for (int p : pos) {
        const uint8_t id = uint8_t(d[p]);
        // Ids below 0x20 hold operators and constants, which refer to no cells. Base is applied to
        // the others.
        if (id < 0x20) continue;
        const char* a = d + p + 1;
        tReferencia r;
        switch (ptg::Base(id)) {
            case ptg::Ref: r.Rango = tRango::Celda(Leer16(a), Leer16(a + 2) & 0xFF); break;
            // The token has rows first and then columns, while tRango takes corner by corner, so
            // the offsets are crossed on purpose. The mask drops the relative marks from the
            // column word.
            case ptg::Area: r.Rango = {Leer16(a), Leer16(a + 4) & 0xFF, Leer16(a + 2), Leer16(a + 6) & 0xFF}; break;
            case ptg::Ref3d: r.Hoja = Leer16(a); r.Rango = tRango::Celda(Leer16(a + 2), Leer16(a + 4) & 0xFF); break;
            case ptg::Area3d:
                r.Hoja = Leer16(a);
                r.Rango = {Leer16(a + 2), Leer16(a + 6) & 0xFF, Leer16(a + 4), Leer16(a + 8) & 0xFF};
                break;
            // Goes on to the next token of the outer loop, so nothing is added for other kinds,
            // references already turned into #REF! among them.
            default: continue;
        }
        // A file may store the corners in reverse order, and a shifted mixed reference can cross
        // over; the range handed out has its first corner at the top left.
        if (r.Rango.Fila1 > r.Rango.Fila2) std::swap(r.Rango.Fila1, r.Rango.Fila2);
        if (r.Rango.Columna1 > r.Rango.Columna2) std::swap(r.Rango.Columna1, r.Rango.Columna2);
        refs << r;
    }
    return refs;
}

// Decides whether the evaluator can compute the whole formula. Volatil may be null; it can already
// be true when a later token makes the answer false, so it has a meaning just for formulas that
// are accepted.
bool Formula_Evaluable(const QByteArray& Tokens, bool* Volatil) {
    QVector<int> pos;
    if (Volatil) *Volatil = false;
    if (Tokens.isEmpty() || !Recorrer_Tokens(Tokens, &pos)) return false;
    const char* d = Tokens.constData();
    for (int p : pos) {
        const uint8_t id = uint8_t(d[p]);
        const char* a = d + p + 1;
        // Formulas stored elsewhere and the operators that combine references (intersection,
        // union, range) are refused.
        if (id == ptg::Exp || id == ptg::Tbl || id == ptg::Isect || id == ptg::Union || id == ptg::Range) return false;
        // Attribute bit 0x01 marks the formula as volatile, whichever functions it uses.
        if (id == ptg::Attr && (uint8_t(a[0]) & 0x01) && Volatil) *Volatil = true;
        if (id < 0x20) continue;
        switch (ptg::Base(id)) {
            case ptg::Ref: case ptg::Area: case ptg::Ref3d: case ptg::Area3d: case ptg::RefErr: case ptg::AreaErr:
            case ptg::RefErr3d: case ptg::AreaErr3d: case ptg::MemArea: case ptg::MemErr: case ptg::MemNoMem:
            case ptg::MemFunc:
                break;
            case ptg::Func: case ptg::FuncVar: {
                const bool var = ptg::Base(id) == ptg::FuncVar;
                const tFuncionHoja* fn = Buscar_Funcion(uint16_t(Leer16(var ? a + 1 : a) & 0x7FFF));
                // One function without evaluation refuses the whole formula: SUM(A1)+SIN(1) fails
                // because of SIN, and its stored result is kept.
                if (!fn || !fn->Evaluada) return false;
                if (var) {
                    // The count comes from the file, so it is checked against the table; the fixed
                    // form has none to check. A negative maximum sets no upper limit.
                    const int args = uint8_t(a[0]) & 0x7F;
                    if (args < fn->Min_Args || (fn->Max_Args >= 0 && args > fn->Max_Args)) return false;
                }
                if (fn->Volatil && Volatil) *Volatil = true;
                break;
            }
            // Names, array constants and other operands end here, which also rules out calls by
            // name.
            default: return false;
        }
    }
    return true;
}

namespace {
// Applies Cambio to each reference token; Cambio edits the token in place or returns false to
// have it replaced by its #REF! form (same size, so jump offsets stay right).
QByteArray Reescribir(const QByteArray& Tokens, const std::function<bool(uint8_t base, char* datos)>& Cambio) {
    QVector<int> pos;
    // Unreadable tokens come back unchanged instead of half rewritten.
    if (!Recorrer_Tokens(Tokens, &pos)) return Tokens;
    QByteArray t = Tokens;
    char* d = t.data();
    for (int p : pos) {
        const uint8_t id = uint8_t(d[p]);
        if (id < 0x20) continue;
        const uint8_t base = ptg::Base(id);
        // References that are already #REF! are left alone, so a lost reference does not come back
        // to life.
        if (base != ptg::Ref && base != ptg::Area && base != ptg::Ref3d && base != ptg::Area3d) continue;
        if (!Cambio(base, d + p + 1)) {
            const uint8_t err = base == ptg::Ref ? ptg::RefErr : base == ptg::Area ? ptg::AreaErr
                              : base == ptg::Ref3d ? ptg::RefErr3d : ptg::AreaErr3d;
            // Swaps the kind of token and keeps its class bits: a value-class cell 0x44 becomes
            // 0x4A. The payload stays, so the positions found before remain valid.
            d[p] = char((id & 0x60) | (err & 0x1F));
        }
    }
    return t;
}
}  // namespace

// Adjusts a formula to a place Filas down and Columnas to the right, either of which may be
// negative. Relative parts move and absolute ones stay: one row down, A1 becomes A2 and A$1 is
// unchanged.
QByteArray Desplazar_Formula(const QByteArray& Tokens, int Filas, int Columnas) {
    if (Filas == 0 && Columnas == 0) return Tokens;
    auto mover = [&](char* fila, char* col) {
        const uint16_t cc = Leer16(col);
        int f = Leer16(fila), c = cc & 0xFF;
        if (cc & 0x8000) f += Filas;
        if (cc & 0x4000) c += Columnas;
        // A reference pushed off the sheet fails and becomes #REF!: A1 moved one row up gives row
        // -1.
        if (f < 0 || f >= Max_Filas_Hoja || c < 0 || c >= Max_Columnas_Hoja) return false;
        qToLittleEndian<quint16>(uint16_t(f), fila);
        // The two top bits are put back, so the moved reference stays relative or absolute as
        // before.
        qToLittleEndian<quint16>(uint16_t((cc & 0xC000) | c), col);
        return true;
    };
    return Reescribir(Tokens, [&](uint8_t base, char* a) {
        // Steps over the sheet index, which a shift does not change. a is the lambda's own copy,
        // so Reescribir still has its position.
        if (base == ptg::Ref3d || base == ptg::Area3d) a += 2;
        if (base == ptg::Ref || base == ptg::Ref3d) return mover(a, a + 2);
        // check both corners before writing either, so a failed move leaves the token whole
        char copia[8];
        std::memcpy(copia, a, 8);
        // Pairs each row with its column: offsets 0 and 4 are the first corner, 2 and 6 the
        // second. With mixed marks the corners can cross, as when A1:A$3 moved five rows down
        // becomes A6:A$3.
        if (!mover(copia, copia + 4) || !mover(copia + 2, copia + 6)) return false;
        std::memcpy(a, copia, 8);
        return true;
    });
}

// Hands each reference to Cambio as a range with sorted corners, and with Hoja -1 when it names no
// sheet. Cambio edits the range or returns false for #REF!. The results are not checked here: rows
// must fit 16 bits and columns 8, or they would spill into the relative marks.
QByteArray Cambiar_Referencias_Formula(const QByteArray& Tokens,
                                       const std::function<bool(int Hoja, tRango* Rango)>& Cambio) {
    return Reescribir(Tokens, [&](uint8_t base, char* a) {
        int hoja = -1;
        if (base == ptg::Ref3d || base == ptg::Area3d) {
            hoja = Leer16(a);
            a += 2;
        }
        if (base == ptg::Ref || base == ptg::Ref3d) {
            const uint16_t cc = Leer16(a + 2);
            tRango r = tRango::Celda(Leer16(a), cc & 0xFF);
            if (!Cambio(hoja, &r)) return false;
            // A single cell takes back just the first corner; changes to the second are not used.
            qToLittleEndian<quint16>(uint16_t(r.Fila1), a);
            qToLittleEndian<quint16>(uint16_t((cc & 0xC000) | r.Columna1), a + 2);
            return true;
        }
        // an area's corners may come from a file in either order; they are written back in
        // the order they had, so each keeps its own absolute and relative marks
        const int f1 = Leer16(a), f2 = Leer16(a + 2);
        const uint16_t c1 = Leer16(a + 4), c2 = Leer16(a + 6);
        tRango r{std::min(f1, f2), std::min(c1 & 0xFF, c2 & 0xFF), std::max(f1, f2), std::max(c1 & 0xFF, c2 & 0xFF)};
        if (!Cambio(hoja, &r)) return false;
        // Remembers the order the file had. Rows stored as 5 and 2 reach Cambio as 2 to 5; if it
        // makes them 3 to 6, they are written back as 6 and 3.
        const bool filasInvertidas = f1 > f2, columnasInvertidas = (c1 & 0xFF) > (c2 & 0xFF);
        qToLittleEndian<quint16>(uint16_t(filasInvertidas ? r.Fila2 : r.Fila1), a);
        qToLittleEndian<quint16>(uint16_t(filasInvertidas ? r.Fila1 : r.Fila2), a + 2);
        qToLittleEndian<quint16>(uint16_t((c1 & 0xC000) | (columnasInvertidas ? r.Columna2 : r.Columna1)), a + 4);
        qToLittleEndian<quint16>(uint16_t((c2 & 0xC000) | (columnasInvertidas ? r.Columna1 : r.Columna2)), a + 6);
        return true;
    });
}

// Renumbers the sheets that references point to, after sheets have been added, moved or removed; a
// negative answer from Cambio means the sheet is gone. Cell positions stay as they are.
QByteArray Cambiar_Hojas_Formula(const QByteArray& Tokens, const std::function<int(int)>& Cambio) {
    QVector<int> pos;
    if (!Recorrer_Tokens(Tokens, &pos)) return Tokens;
    QByteArray t = Tokens;
    char* d = t.data();
    for (int p : pos) {
        const uint8_t id = uint8_t(d[p]);
        if (id < 0x20) continue;
        const uint8_t base = ptg::Base(id);
        // Error references are included, since they still carry a sheet index that has to follow
        // the renumbering.
        if (base != ptg::Ref3d && base != ptg::Area3d && base != ptg::RefErr3d && base != ptg::AreaErr3d) continue;
        const int nueva = Cambio(Leer16(d + p + 1));
        if (nueva < 0) {
            // The index is cleared along with the change to #REF!, so the token no longer points
            // to a sheet number that may now belong to another.
            qToLittleEndian<quint16>(0, d + p + 1);
            const uint8_t err = (base == ptg::Ref3d || base == ptg::RefErr3d) ? ptg::RefErr3d : ptg::AreaErr3d;
            d[p] = char((id & 0x60) | (err & 0x1F));
        } else {
            qToLittleEndian<quint16>(uint16_t(nueva), d + p + 1);
        }
    }
    return t;
}
