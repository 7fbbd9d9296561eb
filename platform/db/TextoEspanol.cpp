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

// Accented letters of either case and the capital each sorts with: an accent never moves a name
// away from its unaccented spelling ("álvarez" sorts among the A, not after "Zola").
constexpr char16_t kConAcento[] = u"ÁÀÂÄÃÅáàâäãåÉÈÊËéèêëÍÌÎÏíìîïÓÒÔÖÕóòôöõÚÙÛÜúùûüÑñÇçÝýÿ";
constexpr char16_t kBase[] = u"AAAAAAAAAAAAEEEEEEEEIIIIIIIIOOOOOOOOOOUUUUUUUUNNCCYYY";
static_assert(sizeof(kConAcento) == sizeof(kBase), "every accented letter has its base letter");

inline char16_t Sin_Acento(char16_t c) {
    if (c < 0xC0) return c;
    for (int i = 0; kConAcento[i]; ++i)
        if (kConAcento[i] == c) return kBase[i];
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

int Comparar_Orden(QStringView A, QStringView B) {
    const qsizetype n = std::min(A.size(), B.size());
    // First the letters without their accents; only texts equal so far are told apart by them.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = Sin_Acento(A_Mayuscula(A[i].unicode())), b = Sin_Acento(A_Mayuscula(B[i].unicode()));
        if (a != b) return a < b ? -1 : 1;
    }
    if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
    return Comparar_Sin_Caso(A, B);
}

QString Clave_Orden(QStringView Texto) {
    QString r(Texto.size() * 2 + 1, Qt::Uninitialized);
    QChar* d = r.data();
    for (qsizetype i = 0; i < Texto.size(); ++i) d[i] = QChar(Sin_Acento(A_Mayuscula(Texto[i].unicode())));
    d[Texto.size()] = QChar(1);
    for (qsizetype i = 0; i < Texto.size(); ++i) d[Texto.size() + 1 + i] = QChar(A_Mayuscula(Texto[i].unicode()));
    return r;
}

QString Letras_Con_Acento() { return QString::fromUtf16(kConAcento); }
QString Letras_Base() { return QString::fromUtf16(kBase); }
}  // namespace TextoEspanol
