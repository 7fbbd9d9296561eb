// A1 and R1C1 names of cells and ranges.
#include "platform/sheet/NombresCelda.h"

#include <QStringList>
#include <algorithm>

// Converts zero-based rows and columns to the one-based names users see, and back, in A1 and R1C1
// style. The A1 functions build on the column letter conversions, and the range functions build on
// the cell ones. The readers check syntax and sheet limits first and fill their outputs only on
// success, so after a false result the caller's variables hold what they held before.
QString Nombre_Columna(int Columna) {
    if (Columna < 0 || Columna >= Max_Columnas_Hoja) return QString();
    QString s;
    int n = Columna + 1;
    while (n > 0) {
        // The letters act as digits 1 to 26 with no zero, hence the n - 1 in both steps. Column 27
        // starts as n = 28: r = 1 gives "B", n becomes 1, r = 0 gives "A", and the name is "AB".
        const int r = (n - 1) % 26;
        s.prepend(QChar('A' + r));
        n = (n - 1) / 26;
    }
    return s;
}

int Columna_De_Nombre(const QString& Letras) {
    if (Letras.isEmpty() || Letras.size() > 3) return -1;
    int n = 0;
    for (QChar c : Letras) {
        const char16_t u = c.toUpper().unicode();
        if (u < 'A' || u > 'Z') return -1;
        n = n * 26 + (u - 'A' + 1);
    }
    // "IV" adds up to 9 * 26 + 22 = 256 and gives 255, the last column; "IW" gives 256 and is
    // refused.
    return n - 1 < Max_Columnas_Hoja ? n - 1 : -1;
}

QString Nombre_Celda(int Fila, int Columna, bool FilaAbsoluta, bool ColumnaAbsoluta) {
    return (ColumnaAbsoluta ? QStringLiteral("$") : QString()) + Nombre_Columna(Columna) +
           (FilaAbsoluta ? QStringLiteral("$") : QString()) + QString::number(Fila + 1);
}

QString Nombre_Celda_R1C1(int Fila, int Columna) {
    return QStringLiteral("R%1C%2").arg(Fila + 1).arg(Columna + 1);
}

bool Leer_Nombre_Celda(const QString& Texto, int* Fila, int* Columna, bool* FilaAbsoluta, bool* ColumnaAbsoluta) {
    int i = 0;
    const int n = Texto.size();
    bool colAbs = false, filaAbs = false;
    if (i < n && Texto[i] == QLatin1Char('$')) { colAbs = true; ++i; }
    const int inicioLetras = i;
    while (i < n && Texto[i].isLetter() && Texto[i].unicode() < 128) ++i;
    const int columna = Columna_De_Nombre(Texto.mid(inicioLetras, i - inicioLetras));
    if (columna < 0) return false;
    if (i < n && Texto[i] == QLatin1Char('$')) { filaAbs = true; ++i; }
    const int inicioCifras = i;
    while (i < n && Texto[i] >= QLatin1Char('0') && Texto[i] <= QLatin1Char('9')) ++i;
    // The five-digit cap fits 65536 and keeps toInt far from overflow. Anything left after the
    // digits refuses the whole text.
    if (i != n || i == inicioCifras || i - inicioCifras > 5) return false;
    const int fila = Texto.mid(inicioCifras).toInt();
    if (fila < 1 || fila > Max_Filas_Hoja) return false;
    if (Fila) *Fila = fila - 1;
    if (Columna) *Columna = columna;
    if (FilaAbsoluta) *FilaAbsoluta = filaAbs;
    if (ColumnaAbsoluta) *ColumnaAbsoluta = colAbs;
    return true;
}

bool Leer_Nombre_Celda_R1C1(const QString& Texto, int* Fila, int* Columna) {
    const QString t = Texto.toUpper();
    const int c = t.indexOf(QLatin1Char('C'));
    // c < 2 means that no row number stands between R and C.
    if (!t.startsWith(QLatin1Char('R')) || c < 2 || c == t.size() - 1) return false;
    bool okF = false, okC = false;
    const QString sf = t.mid(1, c - 1), sc = t.mid(c + 1);
    if (sf.size() > 5 || sc.size() > 3) return false;
    const int f = sf.toInt(&okF), col = sc.toInt(&okC);
    if (!okF || !okC || f < 1 || f > Max_Filas_Hoja || col < 1 || col > Max_Columnas_Hoja) return false;
    // toInt also takes a sign, so "R+3C2" gets this far and is refused here.
    if (!sf[0].isDigit() || !sc[0].isDigit()) return false;
    *Fila = f - 1;
    *Columna = col - 1;
    return true;
}

QString Nombre_Rango(const tRango& R, bool R1C1) {
    auto nombre = [R1C1](int f, int c) { return R1C1 ? Nombre_Celda_R1C1(f, c) : Nombre_Celda(f, c); };
    if (R.Es_Celda()) return nombre(R.Fila1, R.Columna1);
    return nombre(R.Fila1, R.Columna1) + QLatin1Char(':') + nombre(R.Fila2, R.Columna2);
}

bool Leer_Nombre_Rango(const QString& Texto, tRango* R) {
    const QStringList partes = Texto.trimmed().split(QLatin1Char(':'));
    if (partes.size() > 2) return false;
    int f1, c1, f2, c2;
    if (!Leer_Nombre_Celda(partes[0], &f1, &c1)) return false;
    // A single name is a range whose two corners are the same cell.
    f2 = f1;
    c2 = c1;
    if (partes.size() == 2 && !Leer_Nombre_Celda(partes[1], &f2, &c2)) return false;
    *R = {std::min(f1, f2), std::min(c1, c2), std::max(f1, f2), std::max(c1, c2)};
    return true;
}
