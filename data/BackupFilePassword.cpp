// Password verifiers of backup archive titles.
#include "data/BackupFilePassword.h"

#include "base/CryptoTwofish.h"
#include "platform/system/TiposBinarios.h"

#include <gcrypt.h>
#include <stdexcept>

namespace {
const QByteArray MARCA("PBK2");
constexpr int TAMANO_SAL = 16, TAMANO_DIGESTO = 32;
constexpr int TAMANO_VERIFICADOR = 4 + TAMANO_SAL + 4 + TAMANO_DIGESTO;
// Slow enough to make guessing expensive, quick enough for one check per restore.
constexpr int ITERACIONES = 200000;
// A damaged or hostile title cannot make a check run for minutes.
constexpr int MAXIMO_ITERACIONES = 10000000;

QByteArray Digesto(const QByteArray& Clave, const QByteArray& Sal, int Iteraciones) {
    Inicializar_Gcrypt();
    QByteArray d(TAMANO_DIGESTO, '\0');
    const gcry_error_t err = gcry_kdf_derive(Clave.constData(), size_t(Clave.size()), GCRY_KDF_PBKDF2, GCRY_MD_SHA256,
                                             Sal.constData(), size_t(Sal.size()), unsigned(Iteraciones),
                                             size_t(d.size()), d.data());
    if (err) throw std::runtime_error(std::string("gcry_kdf_derive: ") + gcry_strerror(err));
    return d;
}

bool Iguales_Tiempo_Constante(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char r = 0;
    for (qsizetype i = 0; i < a.size(); ++i) r |= uchar(a[i] ^ b[i]);
    return r == 0;
}
}  // namespace

QByteArray Verificador_Password_Backup(const QByteArray& Clave_Bloques, const QByteArray& Sal, int Iteraciones) {
    if (Sal.size() != TAMANO_SAL || Iteraciones < 1 || Iteraciones > MAXIMO_ITERACIONES)
        throw std::invalid_argument("Verificador_Password_Backup: salt or iterations out of range");
    QByteArray v = MARCA + Sal;
    unsigned char n[4];
    detalle::Escribir_LE<int32_t>(n, Iteraciones);
    v.append(reinterpret_cast<const char*>(n), 4);
    return v + Digesto(Clave_Bloques, Sal, Iteraciones);
}

QByteArray Verificador_Password_Backup(const QByteArray& Clave_Bloques) {
    QByteArray sal(TAMANO_SAL, '\0');
    gcry_randomize(sal.data(), size_t(sal.size()), GCRY_STRONG_RANDOM);
    return Verificador_Password_Backup(Clave_Bloques, sal, ITERACIONES);
}

bool Es_Verificador_Password_Backup(const QByteArray& Parte) {
    return Parte.size() == TAMANO_VERIFICADOR && Parte.startsWith(MARCA);
}

bool Password_Backup_Admitida(const QByteArray& Parte, const QByteArray& Clave_Bloques) {
    if (!Es_Verificador_Password_Backup(Parte)) return Iguales_Tiempo_Constante(Parte, Clave_Bloques);
    const QByteArray sal = Parte.mid(4, TAMANO_SAL);
    const int iteraciones =
        detalle::Leer_LE<int32_t>(reinterpret_cast<const unsigned char*>(Parte.constData()) + 4 + TAMANO_SAL);
    if (iteraciones < 1 || iteraciones > MAXIMO_ITERACIONES) return false;
    return Iguales_Tiempo_Constante(Parte.mid(4 + TAMANO_SAL + 4), Digesto(Clave_Bloques, sal, iteraciones));
}
