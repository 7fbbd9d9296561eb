// SCRAM-SHA-256 verifiers of passwords with a given salt.
#include "base/VerificadorScram.h"

#include "base/CryptoTwofish.h"

#include <gcrypt.h>
#include <stdexcept>
#include <string>

namespace {
// Turns a password into a SCRAM-SHA-256 verifier text. Preparar_Password_Scram first normalises
// the password's characters, or falls back to its plain UTF-8; PBKDF2 stretches those bytes with
// the salt, and two HMACs of the result give the client and server keys. The client key is hashed
// once more before it is written, the server key is written directly. The character tests below
// serve only the preparation step.
constexpr int MAXIMO_ITERACIONES = 10000000;

QByteArray Hmac(const QByteArray& Clave, const QByteArray& Texto) {
    gcry_md_hd_t h = nullptr;
    if (gcry_md_open(&h, GCRY_MD_SHA256, GCRY_MD_FLAG_HMAC) != 0) throw std::runtime_error("gcry_md_open");
    gcry_md_setkey(h, Clave.constData(), size_t(Clave.size()));
    gcry_md_write(h, Texto.constData(), size_t(Texto.size()));
    // gcry_md_read returns a pointer into the handle's own buffer, so the 32 bytes are copied
    // before the handle is closed.
    const QByteArray r(reinterpret_cast<const char*>(gcry_md_read(h, GCRY_MD_SHA256)), 32);
    gcry_md_close(h);
    return r;
}

QByteArray Sha256(const QByteArray& Texto) {
    QByteArray r(32, '\0');
    gcry_md_hash_buffer(GCRY_MD_SHA256, r.data(), Texto.constData(), size_t(Texto.size()));
    return r;
}

// RFC 3454 C.1.2: spaces other than the ASCII one, which SASLprep maps to it.
bool Espacio_No_Ascii(char32_t c) {
    return c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0x3000;
}
// B.1: characters commonly mapped to nothing.
bool Mapeado_A_Nada(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x1806 || (c >= 0x180B && c <= 0x180D) || (c >= 0x200B && c <= 0x200D) ||
           c == 0x2060 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}
// C.2 to C.9 and unassigned code points: prohibited in the output (the library then hashes the
// password as it is).
bool Prohibido(char32_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return true;
    if (c == 0x06DD || c == 0x070F || c == 0x180E || c == 0x200C || c == 0x200D || c == 0x2028 || c == 0x2029 ||
        (c >= 0x2060 && c <= 0x2063) || (c >= 0x206A && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFD) ||
        (c >= 0x1D173 && c <= 0x1D17A))
        return true;
    if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return true;                   // private use
    // The mask drops the plane bits and the lowest bit, so the last two code points of every plane
    // match: 0x1FFFF & 0xFFFE is 0xFFFE.
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return true;          // non-characters
    if (c >= 0xD800 && c <= 0xDFFF) return true;                                      // surrogates
    if ((c >= 0x2FF0 && c <= 0x2FFB) || c == 0x0340 || c == 0x0341 || c == 0x200E || c == 0x200F ||
        (c >= 0x202A && c <= 0x202E) || c == 0xE0001 || (c >= 0xE0020 && c <= 0xE007F))
        return true;
    return QChar::category(c) == QChar::Other_NotAssigned;
}
// Strong right-to-left characters only; digits have another direction and do not count.
bool Derecha_A_Izquierda(char32_t c) {
    const QChar::Direction d = QChar::direction(c);
    return d == QChar::DirR || d == QChar::DirAL;
}
}  // namespace

QByteArray Preparar_Password_Scram(const QString& Password) {
    const QByteArray tal_cual = Password.toUtf8();
    bool ascii = true;
    for (const char c : tal_cual)
        if (uchar(c) >= 0x80) ascii = false;
    // ASCII goes through as it is (its control characters are refused, which hashes it as it is too).
    if (ascii) return tal_cual;
    QString mapeado;
    for (const char32_t c : Password.toUcs4()) {
        if (Mapeado_A_Nada(c)) continue;
        const char32_t x = Espacio_No_Ascii(c) ? char32_t(' ') : c;
        mapeado += QString::fromUcs4(&x, 1);
    }
    // The tests below must see the normalised text, since compatibility composition can change
    // characters: a full-width "A" (U+FF21) becomes the plain letter.
    const QList<uint> salida = mapeado.normalized(QString::NormalizationForm_KC).toUcs4();
    // A password made only of dropped characters, such as a lone soft hyphen, is hashed unprepared
    // instead of as an empty one.
    if (salida.isEmpty()) return tal_cual;
    bool rtl = false, ltr = false;
    for (const uint c : salida) {
        if (Prohibido(c)) return tal_cual;
        rtl = rtl || Derecha_A_Izquierda(c);
        ltr = ltr || QChar::direction(c) == QChar::DirL;
    }
    // Right-to-left text may hold no left-to-right letter and must begin and end with a
    // right-to-left character. A Hebrew letter followed by "1" ends in a digit, so its plain UTF-8
    // is used.
    if (rtl && (ltr || !Derecha_A_Izquierda(salida.first()) || !Derecha_A_Izquierda(salida.last()))) return tal_cual;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(salida.constData()), salida.size()).toUtf8();
}

// Draws nothing at random: the same password, salt and count give the same text.
QByteArray Verificador_Scram(const QString& Password, const QByteArray& Sal, int Iteraciones) {
    if (Sal.isEmpty() || Iteraciones < 1 || Iteraciones > MAXIMO_ITERACIONES)
        throw std::invalid_argument("Verificador_Scram: salt or iterations out of range");
    Inicializar_Gcrypt();
    QByteArray clave = Preparar_Password_Scram(Password);
    QByteArray salada(32, '\0');
    const gcry_error_t err = gcry_kdf_derive(clave.constData(), size_t(clave.size()), GCRY_KDF_PBKDF2, GCRY_MD_SHA256,
                                             Sal.constData(), size_t(Sal.size()), unsigned(Iteraciones),
                                             size_t(salada.size()), salada.data());
    // Cleared before err is tested, so the prepared password is also overwritten when the
    // derivation fails.
    clave.fill('\0');
    if (err) throw std::runtime_error(std::string("gcry_kdf_derive: ") + gcry_strerror(err));
    const QByteArray cliente = Hmac(salada, QByteArrayLiteral("Client Key"));
    const QByteArray servidor = Hmac(salada, QByteArrayLiteral("Server Key"));
    salada.fill('\0');
    // Salt and keys are base64, whose alphabet has neither "$" nor ":", so the separators stay
    // unambiguous.
    return QByteArrayLiteral("SCRAM-SHA-256$") + QByteArray::number(Iteraciones) + ':' + Sal.toBase64() + '$' +
           Sha256(cliente).toBase64() + ':' + servidor.toBase64();
}
