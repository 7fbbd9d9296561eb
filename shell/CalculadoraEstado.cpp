// The desk calculator's working, apart from its window.
#include "shell/CalculadoraEstado.h"

#include "base/Avisos.h"
#include "shell/InfoCalculadora.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {
// The locale's decimal separator (a point when the locale's is not one character).
QChar Separador_Locale() {
    const QString s = QLocale().decimalPoint();
    return s.size() == 1 ? s.at(0) : QLatin1Char('.');
}
// Both hints follow the "short|long" form that the window splits at the bar into tooltip and
// status text.
const QString kVaciaMemoria = QStringLiteral("Empty|The calculator memory is empty");
const QString kVaciaConstante = QStringLiteral("Empty|The calculator constant is empty");
const QString kSimboloRaiz = QStringLiteral("√");
const QString kSimboloInverso = QStringLiteral("1/x");
}  // namespace

// The memory and constant keys' operation as one of the calculation's.
int tEstadoCalculadora::Operacion_Binaria(tMemoria Operacion_) {
    // The cases are matched by name, so the two enumerations need not use the same numbers.
    switch (Operacion_) {
        case mSumar: return opSumar;
        case mRestar: return opRestar;
        case mMultiplicar: return opMultiplicar;
        case mDividir: return opDividir;
    }
    // Reached only with a value outside the four cases; Operar answers opNinguna by handing back
    // its first operand.
    return opNinguna;
}

tEstadoCalculadora::tEstadoCalculadora(QChar Separador)
    : Hint_Memoria(kVaciaMemoria), Hint_Constante(kVaciaConstante), m_sep(Separador.isNull() ? Separador_Locale() : Separador) {}

QString tEstadoCalculadora::Simbolo(int Operacion) {
    switch (Operacion) {
        case opSumar: return QStringLiteral("+");
        case opRestar: return QStringLiteral("–");
        case opMultiplicar: return QStringLiteral("x");
        // The same sign serves the pending operation and the chained one, as both panels are
        // filled from here.
        case opDividir: return QStringLiteral("/");
        case opPorcentaje: return QStringLiteral("%");
        default: return QStringLiteral(" ");
    }
}

// Writes a number the way the display shows it: plain digits for exponents from -5 to 14,
// otherwise a mantissa with E, as in 1E15. Trailing zeros are dropped. Infinity and NaN give an
// empty text.
QString tEstadoCalculadora::Formatear(double Valor, QChar Separador) {
    if (!std::isfinite(Valor)) return QString();
    if (Valor == 0.0) return QStringLiteral("0");  // also -0
    // 15 significant digits, rounded once by the C library: "d.dddddddddddddde±x".
    const QString e = QString::number(std::fabs(Valor), 'e', 14);
    // For 1234.5 the text is "1.23450000000000e+03": removing the point and the trailing zeros
    // leaves the digits 12345, and the exponent is 3.
    const int pos_e = int(e.indexOf(QLatin1Char('e')));
    QString digitos = e.left(pos_e);
    digitos.remove(QLatin1Char('.'));
    const int exponente = e.mid(pos_e + 1).toInt();
    while (digitos.size() > 1 && digitos.endsWith(QLatin1Char('0'))) digitos.chop(1);
    QString r;
    if (exponente < 15 && exponente >= -5) {
        if (exponente >= 0) {
            // The exponent is one less than the count of integer digits. 1234.5 has exponent 3, so
            // four digits stand before the separator; 100 has the single digit 1 and exponent 2,
            // so two zeros are added.
            const int enteros = exponente + 1;
            if (digitos.size() <= enteros) {
                r = digitos + QString(enteros - int(digitos.size()), QLatin1Char('0'));
            } else {
                r = digitos.left(enteros) + Separador + digitos.mid(enteros);
            }
        } else {
            // For 0.00012 the digits are 12 and the exponent is -4, which puts three zeros between
            // the separator and the digits.
            r = QStringLiteral("0") + Separador + QString(-exponente - 1, QLatin1Char('0')) + digitos;
        }
    } else {
        r = digitos.left(1);
        if (digitos.size() > 1) r += Separador + digitos.mid(1);
        r += QLatin1Char('E') + QString::number(exponente);
    }
    return Valor < 0 ? QLatin1Char('-') + r : r;
}

namespace {
// Reads a displayed or pasted number. Valor is written only on success, so a caller's preset value
// survives a failure.
bool Leer_Numero(const QString& Texto, QChar Separador, double& Valor) {
    QString t = Texto.trimmed();
    if (t.isEmpty()) return false;
    if (Separador != QLatin1Char('.')) {
        // A text copied elsewhere may hold the point instead of the locale's separator.
        if (t.contains(Separador) && t.contains(QLatin1Char('.'))) return false;
        // The C locale used below expects a point. With a comma as separator "1,5" becomes "1.5",
        // while "1.234,5" has been refused above because it holds both signs.
        t.replace(Separador, QLatin1Char('.'));
    }
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok && t.endsWith(QLatin1String("E308"), Qt::CaseInsensitive)) {
        // The largest numbers, rounded to 15 digits for the display, lie just above the range
        // of a double: they are read back as the largest one.
        const QString mantisa = t.left(t.size() - 4);
        // The largest double is about 1.7976931348623157E308, which Formatear writes as
        // 1.79769313486232E308, a little too large to read. Mantissas from 1.79769313486231 up to
        // 1.8 are therefore taken as that largest value, with their sign kept.
        const double m = QLocale::c().toDouble(mantisa, &ok);
        if (ok && std::fabs(m) < 1.8 && std::fabs(m) >= 1.79769313486231) {
            v = std::copysign(std::numeric_limits<double>::max(), m);
        } else {
            ok = false;
        }
    }
    if (!ok || !std::isfinite(v)) return false;
    Valor = v;
    return true;
}
}  // namespace

// Empty or unreadable text counts as 0, so callers for whom an empty display means something else
// test for it first.
double tEstadoCalculadora::Valor(const QString& Texto) const {
    double v = 0.0;
    return Leer_Numero(Texto, m_sep, v) ? v : 0.0;
}

// Drops the calculation but keeps memory and constant. The callback must run before Avisar, so
// that the window already shows the cleared state while the message is up.
void tEstadoCalculadora::Reiniciar_Con_Error(const QString& Mensaje) {
    A = B = 0;
    Op = opNinguna;
    Operando1.clear();
    Operando2.clear();
    Operacion.clear();
    OperacionNueva.clear();
    Display.clear();
    Nuevo_Numero = true;
    Limpiar_Paneles = true;
    Mostrar_Primero = false;
    if (Al_Reiniciar) Al_Reiniciar();
    Avisar(QString(), Mensaje, taError);
}

void tEstadoCalculadora::Division_Cero() { Reiniciar_Con_Error(QStringLiteral("Division by zero")); }

// Guards results before they are stored. On infinity or NaN it has already reset the state and
// told the user, so a caller that gets false must return without writing old values back.
bool tEstadoCalculadora::Resultado_Valido(double Valor) {
    if (std::isfinite(Valor)) return true;
    Reiniciar_Con_Error(QStringLiteral("Overflow: the result is too large for the calculator"));
    return false;
}

// Takes a digit, the separator or a whole formatted number. Three flags steer it: Nuevo_Numero
// makes the text replace the display instead of extending it, Limpiar_Paneles wipes the panels of
// a finished calculation, and Mostrar_Primero puts the first operand and its operation on the
// panels.
void tEstadoCalculadora::Entrada(const QString& Texto) {
    if (Texto.isEmpty()) return;
    if (Limpiar_Paneles) {
        Operando1.clear();
        Operando2.clear();
        Operacion.clear();
        OperacionNueva.clear();
        Limpiar_Paneles = false;
    }
    // This must follow the wiping above. After "2 + 3 =" and then "+", both flags are set: the old
    // panels are wiped first, and then 5 and the new operation are written.
    if (Mostrar_Primero) {
        Operando1 = Formatear(A);
        Operando2.clear();
        Operacion = Simbolo(Op);
        OperacionNueva.clear();
        Mostrar_Primero = false;
    }
    if (Texto == QLatin1String(".") || Texto == QString(m_sep)) {
        // A separator at the start of a number is written with a leading zero, as "0." with a
        // point.
        if (Nuevo_Numero) {
            Display = QStringLiteral("0") + m_sep;
            Nuevo_Numero = false;
        } else if (!Display.contains(m_sep) && Display.size() < kMaxDisplay) {
            Display += m_sep;
        }
        return;
    }
    if (Nuevo_Numero) {
        // A recalled or pasted number arrives here whole, so kMaxDisplay does not cut it.
        Display = Texto;
        Nuevo_Numero = false;
    } else if (Display == QLatin1String("0")) {
        // A lone zero is replaced rather than followed by the digit.
        Display = Texto;
    } else if (Display.size() < kMaxDisplay) {
        Display += Texto;
        Display.truncate(kMaxDisplay);
    }
}

// Works out one operation for the calculation, the memory, the constant and the currency keys
// alike. R is written only on success; on failure the state has already been reset and the user
// told.
bool tEstadoCalculadora::Operar(int Operacion_, double X, double Y, double& R) {
    double r = X;
    switch (Operacion_) {
        case opSumar: r = X + Y; break;
        case opRestar: r = X - Y; break;
        case opMultiplicar: r = X * Y; break;
        case opDividir:
            if (Y == 0.0) {
                Division_Cero();
                return false;
            }
            r = X / Y;
            break;
        case opPorcentaje:
            // X % Y is Y per cent of X, so 200 and 10 give 20. With 1E300 and 1E10 the product
            // overflows, but dividing Y by 100 first gives 1E308, which still fits.
            r = X * Y / 100.0;
            // A product beyond the range whose hundredth is not.
            if (!std::isfinite(r)) r = X * (Y / 100.0);
            break;
        default: break;
    }
    if (!Resultado_Valido(r)) return false;
    R = r;
    return true;
}

// Applies the pending operation to A and B and leaves the result in A, ready to be the first
// operand of a chain. Op is not touched; Operador and Igual set it afterwards.
bool tEstadoCalculadora::Calcular() {
    double r = A;
    if (!Operar(Op, A, B, r)) return false;
    A = r;
    if (!Display.isEmpty()) Display = Formatear(A);
    return true;
}

// Handles an operator key. In "2 + 3 +" the first plus stores 2 in A and empties the display, and
// the second works out 5, shows it and keeps the new plus in OperacionNueva until the next number
// is typed.
void tEstadoCalculadora::Operador(int Operacion_) {
    if (Operacion_ < opSumar || Operacion_ > opPorcentaje) return;
    if (Display.isEmpty()) {
        // The pending operation is replaced.
        if (!Operacion.isEmpty()) {
            Op = Operacion_;
            Operacion = Simbolo(Op);
        }
        return;
    }
    if (Op == opNinguna) {
        A = Valor(Display);
        Operando1 = Formatear(A);
        Operando2.clear();
        Op = Operacion_;
        Operacion = Simbolo(Op);
        Display.clear();
        OperacionNueva.clear();
    } else if (!OperacionNueva.isEmpty()) {
        // An operator just chosen after a chained result is replaced.
        Op = Operacion_;
        OperacionNueva = Simbolo(Op);
    } else {
        B = Valor(Display);
        Operando1 = Formatear(A);
        Operando2 = Formatear(B);
        // After an error the state is already reset; going on would attach the new operator to a
        // calculation that no longer exists.
        if (!Calcular()) return;
        Op = Operacion_;
        OperacionNueva = Simbolo(Op);
    }
    Mostrar_Primero = true;
    Nuevo_Numero = true;
}

void tEstadoCalculadora::Igual() {
    // An operator just chosen after a chained result has no second operand yet, so nothing is
    // calculated then.
    if (Op != opNinguna && !Display.isEmpty() && OperacionNueva.isEmpty()) {
        B = Valor(Display);
        Operando1 = Formatear(A);
        Operando2 = Formatear(B);
        if (Calcular()) {
            // The result lives on in the display alone, from where a following operator reads it
            // as its first operand.
            A = B = 0;
            Op = opNinguna;
        }
    }
    Nuevo_Numero = true;
    Limpiar_Paneles = true;
}

void tEstadoCalculadora::Signo() {
    // A display already at full length is left alone, since the minus sign would take one more
    // character.
    if (Display.isEmpty() || Display.size() >= kMaxDisplay) return;
    // The number is read and written anew, so a trailing separator is lost: "5." becomes "-5".
    Display = Formatear(-Valor(Display));
}

void tEstadoCalculadora::Unaria(bool Raiz) {
    // The function with its own faults: the reciprocal of 0, the root of a negative number.
    const auto f = [this, Raiz](double x, double& r) {
        if (Raiz) {
            if (x < 0) {
                Reiniciar_Con_Error(QStringLiteral("Invalid operation: the square root of a negative number"));
                return false;
            }
            r = std::sqrt(x);
        } else {
            if (x == 0.0) {
                Division_Cero();
                return false;
            }
            r = 1.0 / x;
        }
        return Resultado_Valido(r);
    };
    double r = 0;
    if (Display.isEmpty() && Operacion.isEmpty()) return;
    if (!Display.isEmpty() && Op != opNinguna) {
        // Applied to the second operand.
        const double x = Valor(Display);
        Operando2.clear();
        OperacionNueva.clear();
        if (!f(x, r)) return;
        Display = Formatear(r);
        B = 0;
        Nuevo_Numero = true;
        return;
    }
    // Applied to the number shown, or with the display empty to the first operand of the
    // operation pending: the result ends the calculation.
    if (Display.isEmpty()) {
        // In "9 + √" the display is empty, so the root is taken of the 9 in the panel; the result
        // is 3 and the plus is dropped.
        A = Valor(Operando1);
    } else {
        A = Valor(Display);
        Operando1 = Formatear(A);
    }
    Operando2.clear();
    OperacionNueva.clear();
    Operacion = Raiz ? kSimboloRaiz : kSimboloInverso;
    if (!f(A, r)) return;
    A = r;
    Display = Formatear(A);
    Op = opNinguna;
    Nuevo_Numero = true;
    Limpiar_Paneles = true;
}

void tEstadoCalculadora::Inverso() { Unaria(false); }
void tEstadoCalculadora::Raiz_Cuadrada() { Unaria(true); }

// Takes back one step, and the order of the tests decides which. After "2 + 3 +" it drops the last
// plus and keeps 5; after "12 +" it returns 12 to the display; after "12 + 3" it removes only the
// 3; after a finished calculation it clears everything.
void tEstadoCalculadora::Borrar() {
    if (!OperacionNueva.isEmpty()) {
        OperacionNueva.clear();
        Op = opNinguna;
        Nuevo_Numero = true;
    } else if (Display.isEmpty()) {
        if (!Operacion.isEmpty()) {
            Display = Operando1;
            Operando1.clear();
            Operacion.clear();
            Op = opNinguna;
            Nuevo_Numero = true;
        }
    } else if (Op != opNinguna) {
        Display.clear();
        Nuevo_Numero = true;
    } else if (!Operacion.isEmpty()) {
        Borrar_Todo();
    } else {
        Display.clear();
        Nuevo_Numero = true;
    }
}

// Memory and constant are left alone; they have their own clear keys.
void tEstadoCalculadora::Borrar_Todo() {
    A = B = 0;
    Display.clear();
    Operando1.clear();
    Operando2.clear();
    Operacion.clear();
    OperacionNueva.clear();
    Op = opNinguna;
    Nuevo_Numero = true;
    Limpiar_Paneles = false;
    Mostrar_Primero = false;
}

void tEstadoCalculadora::Retroceso() {
    // A result with a chained operator or a second operand on the panels is not edited digit by
    // digit.
    if (Display.isEmpty() || !OperacionNueva.isEmpty() || !Operando2.isEmpty()) return;
    if (Display.size() == 1) {
        Display.clear();
        return;
    }
    Display.chop(1);
    // Taking the last digit off "-5" leaves a bare sign, which is not a number.
    if (Display == QLatin1String("-")) Display.clear();
}

void tEstadoCalculadora::Mostrar_Memoria() {
    Memoria = QStringLiteral("M");
    const QString v = Formatear(M);
    Hint_Memoria = QStringLiteral("%1|The value of the memory is %1").arg(v);
}

void tEstadoCalculadora::Mostrar_Constante() {
    Constante = QStringLiteral("K");
    const QString v = Formatear(K);
    Hint_Constante = QStringLiteral("%1|The value of the constant is %1").arg(v);
}

void tEstadoCalculadora::Memoria_Guardar() {
    if (Display.isEmpty()) return;
    M = Valor(Display);
    Mostrar_Memoria();
    Nuevo_Numero = true;
}

void tEstadoCalculadora::Memoria_Recuperar() {
    if (Memoria.isEmpty()) return;
    // Set before Entrada so the recalled value replaces the display, and again after it because
    // Entrada resets the flag; the next digit then starts a new number.
    Nuevo_Numero = true;
    Entrada(Formatear(M));
    Nuevo_Numero = true;
}

void tEstadoCalculadora::Memoria_Borrar() {
    if (Memoria.isEmpty()) return;
    M = 0;
    Memoria.clear();
    Hint_Memoria = kVaciaMemoria;
}

void tEstadoCalculadora::Memoria_Operar(tMemoria Operacion_) {
    // An empty memory needs no test here: it counts as 0, so "M+" on it stores the number
    // displayed.
    if (Display.isEmpty()) return;
    const double x = Valor(Display);
    double r = M;
    // "M/" divides the display by the memory; the others work the display into the memory.
    const bool hecho = Operacion_ == mDividir ? Operar(opDividir, x, M, r) : Operar(Operacion_Binaria(Operacion_), M, x, r);
    if (!hecho) return;
    M = r;
    Mostrar_Memoria();
}

void tEstadoCalculadora::Constante_Guardar() {
    if (Display.isEmpty()) return;
    K = Valor(Display);
    Mostrar_Constante();
    Nuevo_Numero = true;
}

void tEstadoCalculadora::Constante_Recuperar() {
    if (Constante.isEmpty()) return;
    Nuevo_Numero = true;
    Entrada(Formatear(K));
    Nuevo_Numero = true;
}

void tEstadoCalculadora::Constante_Borrar() {
    if (Constante.isEmpty()) return;
    K = 0;
    Constante.clear();
    Hint_Constante = kVaciaConstante;
}

void tEstadoCalculadora::Constante_Operar(tMemoria Operacion_) {
    // Unlike the memory keys, these change the display and not the stored value, so a constant
    // must exist. With 1.2 stored, "Kx" turns 50 into 60.
    if (Display.isEmpty() || Constante.isEmpty() || !OperacionNueva.isEmpty()) return;
    const double x = Valor(Display);
    double r = x;
    if (!Operar(Operacion_Binaria(Operacion_), x, K, r)) return;
    Display = Formatear(r);
    if (Op == opNinguna) {
        Operando1.clear();
        Operando2.clear();
        Operacion.clear();
    }
}

// Cambio is the amount of foreign currency for one unit of local: at 1.25, 100 local become 125
// foreign, and 125 foreign become 100 local. A rate of 0 ends as a division by zero when
// converting to local.
void tEstadoCalculadora::Convertir_Moneda(bool A_Divisa, const trInfoCalculadora& Info) {
    if (Display.isEmpty()) return;
    const double x = Valor(Display);
    const double r = Info.Cambio;
    double resultado = x;
    if (!Operar(A_Divisa ? opMultiplicar : opDividir, x, r, resultado)) return;
    A = resultado;
    B = r;
    Operando1 = Formatear(x);
    Operando2.clear();
    // The operator panels carry currency symbols here, the source's beside the amount entered and
    // the target's for the result. Any pending operation is dropped below.
    Operacion = A_Divisa ? Info.Simbolo_Local : Info.Simbolo_Extranjero;
    Display = Formatear(A);
    OperacionNueva = A_Divisa ? Info.Simbolo_Extranjero : Info.Simbolo_Local;
    Op = opNinguna;
    Nuevo_Numero = true;
    Limpiar_Paneles = true;
    Mostrar_Primero = false;
}

bool tEstadoCalculadora::Pegar(const QString& Texto) {
    double v = 0;
    if (!Leer_Numero(Texto, m_sep, v)) return false;
    Nuevo_Numero = true;
    // The flag is not set again after Entrada, so digits typed next extend the pasted number: 12
    // followed by 3 gives 123.
    Entrada(Formatear(v));
    return true;
}

void tEstadoCalculadora::SetValor(double Valor_) {
    // Only the display changes; operands, memory and pending operation stay. Zero, infinity and
    // NaN leave it empty.
    Display = (Valor_ == 0.0 || !std::isfinite(Valor_)) ? QString() : Formatear(Valor_);
}
