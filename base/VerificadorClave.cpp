// Salted one-way verifiers of keys and passwords.
#include "base/VerificadorClave.h"

#include "base/CryptoTwofish.h"
#include "platform/system/TiposBinarios.h"

#include <gcrypt.h>
#include <atomic>
#include <stdexcept>
#include <string>

namespace {
// Builds and checks self-describing key verifiers: mark, salt, round count and digest in one byte
// array. Making one draws a salt, applies the round limit and derives the digest; checking one
// takes salt and count back out of the array, derives again and compares. The limit is
// process-wide, held in an atomic, and affects only the overload that draws its own salt.
const QByteArray MARCA("PBK2");
constexpr int TAMANO_SAL = 16, TAMANO_DIGESTO = 32;
static_assert(TAMANO_VERIFICADOR_CLAVE == 4 + TAMANO_SAL + 4 + TAMANO_DIGESTO, "verifier layout");
// A damaged or hostile verifier cannot make a check run for minutes.
constexpr int MAXIMO_ITERACIONES = 10000000;

// Initialises the library itself, so both making and checking can call it first. A library error
// becomes an exception, also out of Verificador_Admite_Clave.
QByteArray Digesto(const QByteArray& Clave, const QByteArray& Sal, int Iteraciones) {
    Inicializar_Gcrypt();
    QByteArray d(TAMANO_DIGESTO, '\0');
    const gcry_error_t err = gcry_kdf_derive(Clave.constData(), size_t(Clave.size()), GCRY_KDF_PBKDF2, GCRY_MD_SHA256,
                                             Sal.constData(), size_t(Sal.size()), unsigned(Iteraciones),
                                             size_t(d.size()), d.data());
    if (err) throw std::runtime_error(std::string("gcry_kdf_derive: ") + gcry_strerror(err));
    return d;
}

std::atomic<int> g_limite_iteraciones{0};

// Reads 4 bytes at offset 20 (4 + 16) without a length check, so Es_Verificador_Clave must have
// accepted the array first.
int Iteraciones_De(const QByteArray& Verificador) {
    return detalle::Leer_LE<int32_t>(reinterpret_cast<const unsigned char*>(Verificador.constData()) + 4 + TAMANO_SAL);
}
}  // namespace

bool Iguales_Tiempo_Constante(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char r = 0;
    // Differing bits are only ever added to r: 0x5A against 0x5B leaves 0x01, which no later byte
    // can clear.
    for (qsizetype i = 0; i < a.size(); ++i) r |= uchar(a[i] ^ b[i]);
    return r == 0;
}

QByteArray Verificador_Clave(const QByteArray& Clave, const QByteArray& Sal, int Iteraciones) {
    if (Sal.size() != TAMANO_SAL || Iteraciones < 1 || Iteraciones > MAXIMO_ITERACIONES)
        throw std::invalid_argument("Verificador_Clave: salt or iterations out of range");
    QByteArray v = MARCA + Sal;
    unsigned char n[4];
    detalle::Escribir_LE<int32_t>(n, Iteraciones);
    v.append(reinterpret_cast<const char*>(n), 4);
    return v + Digesto(Clave, Sal, Iteraciones);
}

void Limitar_Iteraciones_Nuevas(int Maximo) { g_limite_iteraciones = qMax(0, Maximo); }

int Iteraciones_Nuevas(int Iteraciones) {
    // Read once, so the test and the minimum use the same value even if another thread changes the
    // limit.
    const int limite = g_limite_iteraciones;
    return limite > 0 ? qMin(Iteraciones, limite) : Iteraciones;
}

QByteArray Verificador_Clave(const QByteArray& Clave, int Iteraciones) {
    // Only lowers the count: with a limit of 1000, 50000 becomes 1000 and 500 stays. A count below
    // 1 passes through and is refused by the other overload.
    Iteraciones = Iteraciones_Nuevas(Iteraciones);
    Inicializar_Gcrypt();
    QByteArray sal(TAMANO_SAL, '\0');
    gcry_randomize(sal.data(), size_t(sal.size()), GCRY_STRONG_RANDOM);
    return Verificador_Clave(Clave, sal, Iteraciones);
}

bool Es_Verificador_Clave(const QByteArray& Parte) {
    return Parte.size() == TAMANO_VERIFICADOR_CLAVE && Parte.startsWith(MARCA);
}

bool Verificador_Admite_Clave(const QByteArray& Verificador, const QByteArray& Clave) {
    if (!Es_Verificador_Clave(Verificador)) return false;
    const int iteraciones = Iteraciones_De(Verificador);
    if (iteraciones < 1 || iteraciones > MAXIMO_ITERACIONES) return false;
    return Iguales_Tiempo_Constante(Verificador.mid(4 + TAMANO_SAL + 4),
                                    Digesto(Clave, Verificador.mid(4, TAMANO_SAL), iteraciones));
}
