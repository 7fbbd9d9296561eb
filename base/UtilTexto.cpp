// Text routines used across the program.
#include "base/UtilTexto.h"

namespace {
// Changes case, splits and searches texts. The case functions look an accented letter up in one of
// these strings and take the character at the same index of the other, so both must keep equal
// length and order. Primera_Mayuscula and Tecla_Rapida reuse that conversion. Texto_A_Lista
// refills its list argument and Extraer_Texto_Entre may shorten its Texto argument; the others
// leave their arguments alone.
const QString kMinusculasAcentuadas = QStringLiteral(u"áéíóúñ");
const QString kMayusculasAcentuadas = QStringLiteral(u"ÁÉÍÓÚÑ");
}  // namespace

QString Mayusculas_Con_Acentos(const QString& Texto) {
    QString r = Texto;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z') {
            c = QChar(char16_t(u - 32));
        } else {
            const int i = kMinusculasAcentuadas.indexOf(c);
            if (i >= 0) c = kMayusculasAcentuadas.at(i);
        }
    }
    return r;
}

QString Minusculas_Con_Acentos(const QString& Texto) {
    QString r = Texto;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z') {
            c = QChar(char16_t(u + 32));
        } else {
            const int i = kMayusculasAcentuadas.indexOf(c);
            if (i >= 0) c = kMinusculasAcentuadas.at(i);
        }
    }
    return r;
}

QString Primera_Mayuscula(const QString& Texto) {
    if (Texto.isEmpty()) return Texto;
    return Mayusculas_Con_Acentos(Texto.left(1)) + Texto.mid(1);
}

void Texto_A_Lista(const QString& Texto, QStringList& Lista) {
    Lista.clear();
    // split would give one empty part for an empty text; returning here leaves the list empty.
    if (Texto.isEmpty()) return;
    Lista = Texto.split(QLatin1Char(';'));
    // "a;b;" splits into "a", "b" and ""; the last is dropped.
    if (Texto.endsWith(QLatin1Char(';'))) Lista.removeLast();
}

QChar Tecla_Rapida(const QString& Texto) {
    const int i = Texto.indexOf(QLatin1Char('&'));
    if (i < 0 || i + 1 >= Texto.size()) return QChar(0);
    return Mayusculas_Con_Acentos(Texto.mid(i + 1, 1)).at(0);
}

QString Reemplazar_Caracter(const QString& Texto, QChar Viejo, QChar Nuevo) {
    QString r = Texto;
    if (Nuevo.isNull())
        r.remove(Viejo);
    else
        r.replace(Viejo, Nuevo);
    return r;
}

int Contar_Caracter(const QString& Texto, QChar Caracter) { return int(Texto.count(Caracter)); }

QString Extraer_Texto_Entre(QString& Texto, const QString& Desde, const QString& Hasta, uint8_t Modo) {
    // Positions are 0-based here; "found" is >= 0.
    const int b = Desde.isEmpty() ? 0 : int(Texto.indexOf(Desde));
    if (b < 0 || Hasta.isEmpty()) return QString();
    const int inicio = b + int(Desde.size());
    const int e = int(Texto.indexOf(Hasta, inicio));
    // b equals e only when Desde is empty and Texto begins with Hasta; Texto then stays uncut in
    // every Modo.
    if (e < 0 || b >= e) return QString();
    const QString r = Texto.mid(inicio, e - inicio);
    // For "a<b>c" between "<" and ">", inicio is 2 and e is 3: the result is "b", and Texto
    // becomes ">c" (Modo 1) or "c" (Modo 2).
    if (Modo == 1)
        Texto.remove(0, e);
    else if (Modo == 2)
        Texto.remove(0, e + int(Hasta.size()));
    return r;
}
