// Cipher throughput: 64 MiB through our Twofish CFB-8 routine and through libgcrypt's own CFB-8
// on the same key and initial vector, in the same run; the outputs must agree.
#include "base/CryptoTwofish.h"
#include "base/Seguridad.h"

#include <gcrypt.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

namespace {
// 67,108,864 bytes: a multiple of 4, so the random fill leaves no tail unset, and exactly 4096
// backup blocks, so the block loop never reads past the end.
constexpr qsizetype TAMANO = 64 * 1024 * 1024;
constexpr qsizetype BLOQUE_BACKUP = 16384;

// Decimal megabytes, not MiB: 67,108,864 bytes in 0.5 s give 134.22 MB/s.
double MBs(qsizetype bytes, qint64 ns) { return double(bytes) / 1e6 / (double(ns) / 1e9); }

// True on success, so calls chained with || stop at the first failure, which is printed.
bool Gcry(gcry_error_t e, const char* que) {
    if (e) std::fprintf(stderr, "%s: %s\n", que, gcry_strerror(e));
    return !e;
}
}  // namespace

int main() {
    Inicializar_Gcrypt();
    QByteArray datos(TAMANO, Qt::Uninitialized);
    // The fixed seed gives each run the same input.
    QRandomGenerator azar(1);
    azar.fillRange(reinterpret_cast<quint32*>(datos.data()), datos.size() / 4);
    const QByteArray clave = "BenchClave2024";
    QElapsedTimer t;

    t.start();
    const QByteArray nuestro = EncriptaBuffer(datos.constData(), datos.size(), clave);
    const qint64 ns_nuestro = t.nsecsElapsed();

    // As the backup uses it: one call (key schedule, vector, wipe) per 16,384-byte block.
    t.restart();
    qsizetype total = 0;
    // Only the lengths are added up; the contents of these blocks are not compared with
    // libgcrypt's.
    for (qsizetype i = 0; i < datos.size(); i += BLOQUE_BACKUP)
        total += EncriptaBuffer(datos.constData() + i, BLOQUE_BACKUP, clave).size();
    const qint64 ns_bloques = t.nsecsElapsed();

    // The 14-byte key gains two zero bytes to reach the 16 that Twofish-128 takes.
    const QByteArray clave16 = clave.leftJustified(16, '\0');
    QByteArray iv(16, char(0xFF));
    QByteArray suyo(TAMANO, Qt::Uninitialized);
    gcry_cipher_hd_t h = nullptr;
    t.restart();
    // The vector is the block of 0xFF bytes encrypted in place with the key: a null input makes
    // libgcrypt read from the output buffer.
    if (!Gcry(gcry_cipher_open(&h, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_ECB, 0), "open") ||
        !Gcry(gcry_cipher_setkey(h, clave16.constData(), 16), "setkey") ||
        !Gcry(gcry_cipher_encrypt(h, iv.data(), 16, nullptr, 0), "iv"))
        return 1;
    gcry_cipher_close(h);
    if (!Gcry(gcry_cipher_open(&h, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_CFB8, 0), "open") ||
        !Gcry(gcry_cipher_setkey(h, clave16.constData(), 16), "setkey") ||
        !Gcry(gcry_cipher_setiv(h, iv.constData(), 16), "setiv") ||
        !Gcry(gcry_cipher_encrypt(h, suyo.data(), suyo.size(), datos.constData(), datos.size()), "encrypt"))
        return 1;
    gcry_cipher_close(h);
    const qint64 ns_gcrypt = t.nsecsElapsed();

    const bool iguales = nuestro == suyo && total == TAMANO;
    std::printf("Twofish-128 CFB-8, %lld MiB, libgcrypt %s\n", static_cast<long long>(TAMANO >> 20),
                gcry_check_version(nullptr));
    std::printf("  ours, one call              %8.2f MB/s\n", MBs(TAMANO, ns_nuestro));
    std::printf("  ours, 16384-byte calls      %8.2f MB/s\n", MBs(TAMANO, ns_bloques));
    std::printf("  libgcrypt CFB8, one call    %8.2f MB/s\n", MBs(TAMANO, ns_gcrypt));
    // Time over time, so above 1 means ours is faster: 400 ms for libgcrypt against 500 ms for
    // ours prints 0.800.
    std::printf("  ratio ours / libgcrypt      %8.3f (one call), %.3f (16384-byte calls)\n",
                double(ns_gcrypt) / double(ns_nuestro), double(ns_gcrypt) / double(ns_bloques));
    std::printf("  outputs %s\n", iguales ? "identical" : "DIFFER");
    // Exit code 2 means a mismatch, 1 a failed libgcrypt call.
    return iguales ? 0 : 2;
}
