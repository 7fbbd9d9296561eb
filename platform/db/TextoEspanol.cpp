#include "platform/db/TextoEspanol.h"

namespace {
// Pairs lower/upper of the accented letters that change case besides a to z.
constexpr char16_t kMinusculas[] = u"áéíóúüñ";
constexpr char16_t kMayusculas[] = u"ÁÉÍÓÚÜÑ";

inline char16_t A_Mayuscula(char16_t c) {
    if (c >= u'a' && c <= u'z') return char16_t(c - 32);
    if (c < 0xC0) return c;
    for (int i = 0; kMinusculas[i]; ++i)
        if (kMinusculas[i] == c) return kMayusculas[i];
    return c;
}

inline char16_t A_Minuscula(char16_t c) {
    if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
    if (c < 0xC0) return c;
    for (int i = 0; kMayusculas[i]; ++i)
        if (kMayusculas[i] == c) return kMinusculas[i];
    return c;
}
}  // namespace

namespace TextoEspanol {
QString Mayusculas(const QString& Texto) {
    QString r = Texto;
    for (QChar& c : r) c = QChar(A_Mayuscula(c.unicode()));
    return r;
}

QString Minusculas(const QString& Texto) {
    QString r = Texto;
    for (QChar& c : r) c = QChar(A_Minuscula(c.unicode()));
    return r;
}

int Comparar_Sin_Caso(QStringView A, QStringView B) {
    const qsizetype n = std::min(A.size(), B.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = A_Mayuscula(A[i].unicode()), b = A_Mayuscula(B[i].unicode());
        if (a != b) return a < b ? -1 : 1;
    }
    return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}
}  // namespace TextoEspanol
