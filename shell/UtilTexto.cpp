// Text routines used across the program.
#include "shell/UtilTexto.h"

namespace {
// Changes case letter by letter; accented letters are paired by their index in these two strings,
// which must keep the same length and order.
const QString kMinusculasAcentuadas = QStringLiteral(u"áéíóúüñ");
const QString kMayusculasAcentuadas = QStringLiteral(u"ÁÉÍÓÚÜÑ");
}  // namespace

QString Mayusculas(const QString& Texto) {
    QString r = Texto;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z') {
            // In Unicode the capitals lie 32 below: "b" is 98 and "B" 66. Letters outside both
            // ranges and tables stay unchanged.
            c = QChar(char16_t(u - 32));
        } else {
            const int i = kMinusculasAcentuadas.indexOf(c);
            if (i >= 0) c = kMayusculasAcentuadas.at(i);
        }
    }
    return r;
}

QString Minusculas(const QString& Texto) {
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
