// The formula evaluator: a stack machine over the tokens, with Excel's coercions.
#include "platform/sheet/EvaluadorFormulas.h"

#include "platform/sheet/Formula.h"

#include <QDate>
#include <QLocale>
#include <QVector>
#include <QtEndian>
#include <cmath>

namespace {

// Computes a formula by running its postfix tokens on a stack of operands, and answers with a
// value or with a spreadsheet error, which is itself a value. Evaluar_Formula pushes constants and
// references; operators and functions pop them, and tMaquina reads the cells through tFuenteCeldas
// only when it needs their contents. A conversion that fails returns false with the error to give
// as the result, so errors pass up through the stack instead of stopping the run. Nothing is kept
// between calls, and the time comes in as a parameter. The date functions share kBase, day 0 of
// the serial numbers: 1 January 2000 is 36526.
const QDate kBase(1899, 12, 30);

// The bytes are read one by one in little-endian order, so p needs no alignment; token operands
// start at odd addresses as often as even ones.
uint16_t L16(const char* p) { return qFromLittleEndian<quint16>(p); }

// One stack entry. With Tipo Valor the content is in V; with Referencia, Hoja and Rango say where
// to read and V is not used. References stay unread on the stack so that SUM can still see A1:A3
// as a range while an operator asks for a single value. The initial Hoja of -1 fails the sheet
// checks, so a reference whose sheet was not set gives #REF!.
struct tOperando {
    enum Tipo { Valor, Referencia } Tipo = Valor;
    tValor V;
    int Hoja = -1;
    tRango Rango;
    bool Omitido = false;  // a missing argument
};

struct tMaquina {
    const tFuenteCeldas& celdas;
    int hoja;
    double ahora;

    // A single value from an operand: a one-cell reference gives its cell; a wider range
    // gives #VALUE! (no implicit intersection).
    tValor Escalar(const tOperando& o) const {
        if (o.Tipo == tOperando::Valor) return o.V;
        if (o.Hoja < 0 || o.Hoja >= celdas.Hojas()) return tValor::De_Error(Error_Ref);
        if (!o.Rango.Es_Celda()) return tValor::De_Error(Error_Valor);
        return celdas.Valor(o.Hoja, o.Rango.Fila1, o.Rango.Columna1);
    }

    // Writes *n when it returns true and *error when it returns false; after a failure *n is not
    // to be used. Empty cells count as 0 and Booleans as the 0 or 1 they keep in Numero.
    static bool A_Numero(const tValor& v, double* n, tValor* error) {
        switch (v.Tipo) {
            case tTipoValor::Vacio: *n = 0; return true;
            case tTipoValor::Numero: case tTipoValor::Booleano: *n = v.Numero; return true;
            case tTipoValor::Error: *error = v; return false;
            case tTipoValor::Texto: {
                bool ok = false;
                const QString t = v.Texto.trimmed();
                *n = t.toDouble(&ok);
                // Only tried when the whole text is no number: "12%" loses its last character, 12
                // is read and the result is 0.12.
                if (!ok && t.endsWith(QLatin1Char('%'))) {
                    *n = t.chopped(1).toDouble(&ok) / 100;
                }
                if (!ok) *error = tValor::De_Error(Error_Valor);
                return ok;
            }
        }
        return false;
    }
    static bool A_Texto(const tValor& v, QString* t, tValor* error) {
        if (v.Tipo == tTipoValor::Error) { *error = v; return false; }
        *t = Texto_Valor(v);
        return true;
    }
    // Any number but 0 is true. Of the texts only TRUE and FALSE convert, in any case and without
    // trimming, so the text "1" gives #VALUE! here although A_Numero would take it.
    static bool A_Booleano(const tValor& v, bool* b, tValor* error) {
        switch (v.Tipo) {
            case tTipoValor::Vacio: *b = false; return true;
            case tTipoValor::Numero: case tTipoValor::Booleano: *b = v.Numero != 0; return true;
            case tTipoValor::Error: *error = v; return false;
            case tTipoValor::Texto:
                if (v.Texto.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) { *b = true; return true; }
                if (v.Texto.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) { *b = false; return true; }
                *error = tValor::De_Error(Error_Valor);
                return false;
        }
        return false;
    }

    // Results of arithmetic pass through here so that an overflow or an undefined result becomes
    // #NUM! and no infinity or NaN reaches a cell: 1E300*1E300 and (-8)^0.5 both end this way.
    static tValor Numero(double n) {
        if (!std::isfinite(n)) return tValor::De_Error(Error_Num);
        return tValor::De_Numero(n);
    }

    // Excel's ordering: numbers < texts < Booleans; texts without regard to case; an empty
    // cell counts as 0, "" or FALSE after the other side.
    static int Comparar(tValor a, tValor b) {
        auto vacioComo = [](const tValor& otro) {
            if (otro.Tipo == tTipoValor::Texto) return tValor::De_Texto(QString());
            if (otro.Tipo == tTipoValor::Booleano) return tValor::De_Booleano(false);
            return tValor::De_Numero(0);
        };
        // The order matters when both are empty: a becomes the number 0 first, then b is filled in
        // from a, so the two compare as equal.
        if (a.Es_Vacio()) a = vacioComo(b);
        if (b.Es_Vacio()) b = vacioComo(a);
        auto rango = [](const tValor& v) { return v.Tipo == tTipoValor::Numero ? 0 : v.Tipo == tTipoValor::Texto ? 1 : 2; };
        // Values of different kinds never compare by content: the text "1" is greater than the
        // number 99, and FALSE is greater than any text.
        if (rango(a) != rango(b)) return rango(a) < rango(b) ? -1 : 1;
        if (a.Tipo == tTipoValor::Texto) {
            const int c = QString::compare(a.Texto, b.Texto, Qt::CaseInsensitive);
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        return a.Numero < b.Numero ? -1 : a.Numero > b.Numero ? 1 : 0;
    }

    // Both operands are already single values, taken through Escalar by the caller. Comparisons
    // come first because they must not convert their operands; joining converts to text and the
    // rest to numbers. When both sides hold errors, the left one is the result.
    tValor Binario(uint8_t op, const tValor& a, const tValor& b) const {
        tValor err;
        // The test needs the six comparison codes to be consecutive, from LT to NE.
        if (op >= ptg::LT && op <= ptg::NE) {
            if (a.Tipo == tTipoValor::Error) return a;
            if (b.Tipo == tTipoValor::Error) return b;
            const int c = Comparar(a, b);
            switch (op) {
                case ptg::LT: return tValor::De_Booleano(c < 0);
                case ptg::LE: return tValor::De_Booleano(c <= 0);
                case ptg::EQ: return tValor::De_Booleano(c == 0);
                case ptg::GE: return tValor::De_Booleano(c >= 0);
                case ptg::GT: return tValor::De_Booleano(c > 0);
                default: return tValor::De_Booleano(c != 0);
            }
        }
        if (op == ptg::Concat) {
            QString x, y;
            if (!A_Texto(a, &x, &err) || !A_Texto(b, &y, &err)) return err;
            // as other spreadsheet programs do: a text no cell could hold is an error, and a
            // chain of joins cannot grow without bound
            if (x.size() + y.size() > Max_Caracteres_Celda) return tValor::De_Error(Error_Valor);
            return tValor::De_Texto(x + y);
        }
        double x, y;
        if (!A_Numero(a, &x, &err) || !A_Numero(b, &y, &err)) return err;
        switch (op) {
            case ptg::Add: return Numero(x + y);
            case ptg::Sub: return Numero(x - y);
            case ptg::Mul: return Numero(x * y);
            case ptg::Div: return y == 0 ? tValor::De_Error(Error_Div0) : Numero(x / y);
            // Power is what remains here. 0^0 is tested apart because std::pow would answer 1.
            default:
                if (x == 0 && y == 0) return tValor::De_Error(Error_Num);
                return Numero(std::pow(x, y));
        }
    }

    // Walks the values of the arguments as the aggregate functions see them: cells of ranges
    // count only when they hold numbers (or anything, for COUNTA); values typed as arguments
    // are converted. Returns false with the error that stops the function.
    bool Valores(const QVector<tOperando>& args, bool todos, const std::function<void(const tValor&, bool)>& f,
                 tValor* error) const {
        for (const tOperando& o : args) {
            if (o.Omitido) continue;
            // A range is judged cell by cell with the flag deRango set, so that the callback can
            // treat a Boolean in a cell otherwise than one typed as an argument.
            if (o.Tipo == tOperando::Referencia) {
                if (o.Hoja < 0 || o.Hoja >= celdas.Hojas()) { *error = tValor::De_Error(Error_Ref); return false; }
                // Recorrer cannot be told to stop, so after the first error this flag makes the
                // callback ignore the remaining cells and keeps that first error as the answer.
                bool hayError = false;
                celdas.Recorrer(o.Hoja, o.Rango, [&](const tValor& v) {
                    if (hayError) return;
                    if (v.Tipo == tTipoValor::Error && !todos) { *error = v; hayError = true; return; }
                    f(v, true);
                });
                if (hayError) return false;
            } else {
                if (o.V.Tipo == tTipoValor::Error && !todos) { *error = o.V; return false; }
                if (todos || o.V.Tipo != tTipoValor::Texto) {
                    f(o.V, false);
                } else {
                    double n;
                    if (!A_Numero(o.V, &n, error)) return false;
                    f(tValor::De_Numero(n), false);
                }
            }
        }
        return true;
    }

    // Runs a built-in function by its number in the files. The cases index args without looking at
    // its size, so the caller must have checked the count against the function table first. Each
    // conversion helper leaves its error in err, which is why a failed num or txt is followed by
    // return err.
    tValor Funcion(uint16_t indice, QVector<tOperando>& args) const {
        tValor err;
        const int n = args.size();
        auto num = [&](int i, double* x) { return A_Numero(Escalar(args[i]), x, &err); };
        auto txt = [&](int i, QString* t) { return A_Texto(Escalar(args[i]), t, &err); };
        switch (indice) {
            case 4: case 5: case 6: case 7: case 0: case 169: {  // SUM AVERAGE MIN MAX COUNT COUNTA
                double suma = 0, minimo = 0, maximo = 0;
                int cuenta = 0;
                // COUNTA takes everything that is not empty, errors included. COUNT also asks
                // Valores to let errors and texts through, but the callback then drops them, so an
                // error in the range does not spoil the count.
                const bool todos = indice == 169;
                // in ranges only numbers count; Booleans typed as arguments count as 1 and 0
                const bool ok = Valores(args, todos || indice == 0, [&](const tValor& v, bool deRango) {
                    if (todos) { if (!v.Es_Vacio()) ++cuenta; return; }
                    if (v.Tipo != tTipoValor::Numero && (v.Tipo != tTipoValor::Booleano || deRango)) return;
                    if (indice == 0 && v.Tipo != tTipoValor::Numero) return;
                    // The first number sets both limits, so minimo and maximo starting at 0 do not
                    // weigh in: MIN(5,7) is 5. With no numbers at all they stay 0, and that is
                    // what MIN and MAX return.
                    if (cuenta == 0 || v.Numero < minimo) minimo = v.Numero;
                    if (cuenta == 0 || v.Numero > maximo) maximo = v.Numero;
                    suma += v.Numero;
                    ++cuenta;
                }, &err);
                if (!ok) return err;
                switch (indice) {
                    case 4: return Numero(suma);
                    // An average without numbers is #DIV/0!, not 0.
                    case 5: return cuenta ? Numero(suma / cuenta) : tValor::De_Error(Error_Div0);
                    case 6: return Numero(minimo);
                    case 7: return Numero(maximo);
                    default: return tValor::De_Numero(cuenta);
                }
            }
            case 36: case 37: {  // AND OR
                // r starts at the value that changes nothing, true for AND and false for OR.
                // Unlike in SUM, Booleans in ranges take part. alguno tells "nothing to judge",
                // which is #VALUE!, from a real answer.
                bool r = indice == 36, alguno = false;
                const bool ok = Valores(args, false, [&](const tValor& v, bool) {
                    if (v.Tipo != tTipoValor::Numero && v.Tipo != tTipoValor::Booleano) return;
                    alguno = true;
                    if (indice == 36) r = r && v.Numero != 0;
                    else r = r || v.Numero != 0;
                }, &err);
                if (!ok) return err;
                return alguno ? tValor::De_Booleano(r) : tValor::De_Error(Error_Valor);
            }
            // Both branches were evaluated before this point, since arguments are on the stack
            // when the function runs. An error in the branch not chosen does no harm, because it
            // is only a value that nobody returns. An argument left empty between separators gives
            // 0, but a missing third argument gives FALSE.
            case 1: {  // IF
                bool c;
                if (!A_Booleano(Escalar(args[0]), &c, &err)) return err;
                if (c) return args[1].Omitido ? tValor::De_Numero(0) : Escalar(args[1]);
                if (n < 3) return tValor::De_Booleano(false);
                return args[2].Omitido ? tValor::De_Numero(0) : Escalar(args[2]);
            }
            // Looks at the error instead of passing it on, so it does not go through the
            // converting helpers. A range wider than one cell reads as #VALUE!, so the answer is
            // FALSE here and TRUE in the next case.
            case 2: {  // ISNA
                const tValor v = Escalar(args[0]);
                return tValor::De_Booleano(v.Tipo == tTipoValor::Error && v.Error == Error_ND);
            }
            case 3: return tValor::De_Booleano(Escalar(args[0]).Tipo == tTipoValor::Error);
            case 10: return tValor::De_Error(Error_ND);
            case 19: return tValor::De_Numero(M_PI);
            case 34: return tValor::De_Booleano(true);
            case 35: return tValor::De_Booleano(false);
            case 38: {  // NOT
                bool b;
                if (!A_Booleano(Escalar(args[0]), &b, &err)) return err;
                return tValor::De_Booleano(!b);
            }
            case 20: case 24: case 25: {  // SQRT ABS INT
                double x;
                if (!num(0, &x)) return err;
                if (indice == 20) return x < 0 ? tValor::De_Error(Error_Num) : Numero(std::sqrt(x));
                // std::floor goes down and not towards zero: INT(-2.5) is -3.
                return Numero(indice == 24 ? std::fabs(x) : std::floor(x));
            }
            case 27: {  // ROUND: halves away from zero, on the decimal value the user sees
                double x, d;
                if (!num(0, &x) || !num(1, &d)) return err;
                const int digitos = int(std::trunc(d));
                // Beyond 15 digits a double has nothing left to round, so x returns unchanged; in
                // the other direction the result is 0.
                if (digitos > 15 || digitos < -15) return Numero(digitos > 0 ? x : 0);
                const double f = std::pow(10.0, std::abs(digitos));
                // Moves the digit to round to the units place. ROUND(1250,-2) scales to 12.5,
                // rounds to 13 and scales back to 1300.
                const double escalado = digitos >= 0 ? x * f : x / f;
                // 15 significant digits first, so 2.675 (stored as 2.67499..) rounds as written
                const double limpio = QString::number(escalado, 'g', 15).toDouble();
                // Rounds the absolute value and then restores the sign, so -2.5 goes to -3 just as
                // 2.5 goes to 3; floor(x + 0.5) alone would give -2.
                const double r = std::copysign(std::floor(std::fabs(limpio) + 0.5), limpio);
                return Numero(digitos >= 0 ? r / f : r * f);
            }
            case 39: {  // MOD with the divisor's sign
                double x, y;
                if (!num(0, &x) || !num(1, &y)) return err;
                if (y == 0) return tValor::De_Error(Error_Div0);
                // With floor the remainder takes the divisor's sign: MOD(-7,3) is -7 + 9 = 2 and
                // MOD(7,-3) is 7 - 9 = -2. std::fmod would follow the dividend instead.
                return Numero(x - y * std::floor(x / y));
            }
            case 336: {  // CONCATENATE
                QString r;
                for (int i = 0; i < n; ++i) {
                    QString t;
                    if (!txt(i, &t)) return err;
                    // Tested before each join, so r never grows past what a cell can hold, however
                    // many arguments there are.
                    if (r.size() + t.size() > Max_Caracteres_Celda) return tValor::De_Error(Error_Valor);
                    r += t;
                }
                return tValor::De_Texto(r);
            }
            case 32: {  // LEN
                QString t;
                if (!txt(0, &t)) return err;
                // Counts UTF-16 units, so a character outside the basic plane counts as 2.
                return tValor::De_Numero(t.size());
            }
            case 115: case 116: {  // LEFT RIGHT
                QString t;
                double k = 1;
                if (!txt(0, &t) || (n > 1 && !args[1].Omitido && !num(1, &k))) return err;
                if (k < 0) return tValor::De_Error(Error_Valor);
                // k is compared as a double before the cast, so a huge count becomes the text's
                // length instead of overflowing int. A fraction is cut off: LEFT("abc",1.9) is
                // "a".
                const int m = k > t.size() ? int(t.size()) : int(k);
                return tValor::De_Texto(indice == 115 ? t.left(m) : t.right(m));
            }
            case 31: {  // MID
                QString t;
                double desde, k;
                if (!txt(0, &t) || !num(1, &desde) || !num(2, &k)) return err;
                if (desde < 1 || k < 0) return tValor::De_Error(Error_Valor);
                // Starting past the end is an empty text, not an error. The test also keeps desde
                // small enough for the cast to int below.
                if (desde > t.size()) return tValor::De_Texto(QString());
                return tValor::De_Texto(t.mid(int(desde) - 1, k > t.size() ? int(t.size()) : int(k)));
            }
            case 112: case 113: {  // LOWER UPPER
                QString t;
                if (!txt(0, &t)) return err;
                return tValor::De_Texto(indice == 112 ? t.toLower() : t.toUpper());
            }
            case 118: {  // TRIM: outer spaces off, inner runs to one space
                QString t;
                if (!txt(0, &t)) return err;
                QString r;
                // Splitting without the empty parts removes outer spaces and runs of spaces
                // together. Only the plain space is a separator; tabs and non-breaking spaces
                // stay.
                for (const QString& p : t.split(QLatin1Char(' '), Qt::SkipEmptyParts)) r += (r.isEmpty() ? QString() : QStringLiteral(" ")) + p;
                return tValor::De_Texto(r);
            }
            case 221: return tValor::De_Numero(std::floor(ahora));  // TODAY
            case 74: return tValor::De_Numero(ahora);               // NOW
            case 65: {  // DATE
                double a, m, d;
                if (!num(0, &a) || !num(1, &m) || !num(2, &d)) return err;
                int anio = int(std::trunc(a));
                // Years 0 to 1899 are counted from 1900, so 108 means 2008.
                if (anio >= 0 && anio < 1900) anio += 1900;
                if (anio < 1900 || anio > 9999 || std::fabs(m) > 120000 || std::fabs(d) > 3000000)
                    return tValor::De_Error(Error_Num);
                const double s = Serie_De_Fecha(anio, 1, 1);
                // Starts at 1 January and moves by months, then by days, so values outside the
                // calendar carry over: month 14 of 2008 is February 2009, and day 0 of March is
                // the last day of February.
                const QDate f = kBase.addDays(qint64(s)).addMonths(int(std::trunc(m)) - 1);
                const double r = double(kBase.daysTo(f)) + std::trunc(d) - 1;
                return r < 0 ? tValor::De_Error(Error_Num) : tValor::De_Numero(r);
            }
            case 67: case 68: case 69: {  // DAY MONTH YEAR
                double s;
                if (!num(0, &s)) return err;
                int a, m, d;
                if (!Fecha_De_Serie(s, &a, &m, &d)) return tValor::De_Error(Error_Num);
                return tValor::De_Numero(indice == 67 ? d : indice == 68 ? m : a);
            }
        }
        return tValor::De_Error(Error_Nombre);
    }
};

}  // namespace

// A date that does not exist, such as 31 February, gives 0, because QDate::daysTo answers 0 for an
// invalid date.
double Serie_De_Fecha(int Anio, int Mes, int Dia) { return double(kBase.daysTo(QDate(Anio, Mes, Dia))); }

// Drops the time of day, so 36526.75 is still 1 January 2000. On failure the three outputs are
// left untouched.
bool Fecha_De_Serie(double Serie, int* Anio, int* Mes, int* Dia) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(Serie >= 0 && Serie < 2958466)) return false;  // up to 31 December 9999
    const QDate f = kBase.addDays(qint64(std::floor(Serie)));
    *Anio = f.year();
    *Mes = f.month();
    *Dia = f.day();
    return true;
}

tValor Evaluar_Formula(const QByteArray& Tokens, const tFuenteCeldas& Celdas, int Hoja, double Ahora) {
    QVector<int> pos;
    // Has to come first: the loop below takes token positions from pos and reads each operand
    // without measuring it again.
    if (!Recorrer_Tokens(Tokens, &pos)) return tValor::De_Error(Error_Valor);
    tMaquina m{Celdas, Hoja, Ahora};
    QVector<tOperando> pila;
    const char* d = Tokens.constData();
    auto valor = [](const tValor& v) { tOperando o; o.V = v; return o; };
    for (int p : pos) {
        const uint8_t id = uint8_t(d[p]);
        const char* a = d + p + 1;
        switch (id) {
            case ptg::Add: case ptg::Sub: case ptg::Mul: case ptg::Div: case ptg::Power: case ptg::Concat:
            case ptg::LT: case ptg::LE: case ptg::EQ: case ptg::GE: case ptg::GT: case ptg::NE: {
                if (pila.size() < 2) return tValor::De_Error(Error_Valor);
                // The right operand was pushed last and so comes off first; swapping these two
                // lines would turn 5-3 into 3-5.
                const tValor b = m.Escalar(pila.takeLast());
                const tValor x = m.Escalar(pila.takeLast());
                pila << valor(m.Binario(id, x, b));
                break;
            }
            // Neither changes the stack: a unary plus leaves a text as text and a reference as
            // reference.
            case ptg::Uplus: case ptg::Paren: break;
            case ptg::Uminus: case ptg::Percent: {
                if (pila.isEmpty()) return tValor::De_Error(Error_Valor);
                const tValor v = m.Escalar(pila.takeLast());
                double n;
                tValor err;
                if (!tMaquina::A_Numero(v, &n, &err)) pila << valor(err);
                else pila << valor(tValor::De_Numero(id == ptg::Uminus ? -n : n / 100));
                break;
            }
            case ptg::MissArg: { tOperando o; o.Omitido = true; pila << o; break; }
            case ptg::Str: {
                const int cch = uint8_t(a[0]);
                QString t;
                // Bit 0 of the second byte tells the width: set, each character takes two bytes,
                // little-endian; clear, one byte that is the character code itself.
                if (uint8_t(a[1]) & 1) for (int k = 0; k < cch; ++k) t += QChar(L16(a + 2 + 2 * k));
                else for (int k = 0; k < cch; ++k) t += QChar(uint8_t(a[2 + k]));
                pila << valor(tValor::De_Texto(t));
                break;
            }
            case ptg::Attr:
                // The short form of SUM, run as function 4 on the top operand. Other Attr tokens
                // push nothing and cause no jump, which is why each argument of an IF gets
                // evaluated.
                if (uint8_t(a[0]) & 0x10) {  // SUM of one argument
                    if (pila.isEmpty()) return tValor::De_Error(Error_Valor);
                    QVector<tOperando> args{pila.takeLast()};
                    pila << valor(m.Funcion(4, args));
                }
                break;
            case ptg::Err:
                // An unknown code becomes #VALUE!, so that no error value outside the known set
                // gets into the results.
                pila << valor(tValor::De_Error(Es_Codigo_Error(uint8_t(a[0])) ? uint8_t(a[0]) : uint8_t(Error_Valor)));
                break;
            case ptg::Bool: pila << valor(tValor::De_Booleano(a[0] != 0)); break;
            case ptg::Int: pila << valor(tValor::De_Numero(L16(a))); break;
            case ptg::Num: pila << valor(tMaquina::Numero(qFromLittleEndian<double>(a))); break;
            default: {
                if (id < 0x20) return tValor::De_Error(Error_Valor);
                tOperando o;
                o.Tipo = tOperando::Referencia;
                o.Hoja = Hoja;
                switch (ptg::Base(id)) {
                    case ptg::Func: case ptg::FuncVar: {
                        const bool var = ptg::Base(id) == ptg::FuncVar;
                        const uint16_t ind = L16(var ? a + 1 : a) & 0x7FFF;
                        const tFuncionHoja* fn = Buscar_Funcion(ind);
                        if (!fn || !fn->Evaluada) return tValor::De_Error(Error_Nombre);
                        // The variable form carries its argument count in the token; the fixed
                        // form does not, so the table's minimum is the count.
                        const int n = var ? (uint8_t(a[0]) & 0x7F) : fn->Min_Args;
                        if (n > pila.size() || n < fn->Min_Args || (fn->Max_Args >= 0 && n > fn->Max_Args))
                            return tValor::De_Error(Error_Valor);
                        // The last n operands are already in the order written, so they are copied
                        // as a block and not popped one by one, which would reverse them.
                        QVector<tOperando> args = pila.mid(pila.size() - n);
                        pila.resize(pila.size() - n);
                        pila << valor(m.Funcion(ind, args));
                        // Goes on to the next token. A break would only leave the inner switch and
                        // push the unused reference o on top of the result.
                        continue;
                    }
                    case ptg::Ref: o.Rango = tRango::Celda(L16(a), L16(a + 2) & 0xFF); break;
                    // The token stores both rows and then both columns, while the initialiser
                    // alternates row and column; hence the offsets 0, 4, 2, 6. The mask keeps a
                    // column between 0 and 255.
                    case ptg::Area: o.Rango = {L16(a), L16(a + 4) & 0xFF, L16(a + 2), L16(a + 6) & 0xFF}; break;
                    // The sheet number is taken as it comes; Escalar and Valores check it when the
                    // reference is read.
                    case ptg::Ref3d: o.Hoja = L16(a); o.Rango = tRango::Celda(L16(a + 2), L16(a + 4) & 0xFF); break;
                    case ptg::Area3d:
                        o.Hoja = L16(a);
                        o.Rango = {L16(a + 2), L16(a + 6) & 0xFF, L16(a + 4), L16(a + 8) & 0xFF};
                        break;
                    case ptg::RefErr: case ptg::AreaErr: case ptg::RefErr3d: case ptg::AreaErr3d:
                        pila << valor(tValor::De_Error(Error_Ref));
                        continue;
                    case ptg::MemArea: case ptg::MemErr: case ptg::MemNoMem: case ptg::MemFunc: continue;
                    default: return tValor::De_Error(Error_Valor);
                }
                // Corners may come in any order, as in B5:A1; they are sorted so that the first is
                // the top left one.
                if (o.Rango.Fila1 > o.Rango.Fila2) std::swap(o.Rango.Fila1, o.Rango.Fila2);
                if (o.Rango.Columna1 > o.Rango.Columna2) std::swap(o.Rango.Columna1, o.Rango.Columna2);
                pila << o;
            }
        }
    }
    // A well-formed formula leaves exactly one operand. None or several means that the tokens do
    // not fit together.
    if (pila.size() != 1) return tValor::De_Error(Error_Valor);
    const tValor r = m.Escalar(pila.first());
    // a formula that points at an empty cell shows 0, as in every spreadsheet
    return r.Es_Vacio() ? tValor::De_Numero(0) : r;
}
