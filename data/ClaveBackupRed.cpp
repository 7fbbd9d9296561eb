// The key of the administration program's archives.
#include "data/ClaveBackupRed.h"

#include "base/CryptoTwofish.h"
#include "base/VerificadorClave.h"

#include <QtEndian>
#include <gcrypt.h>

namespace {
// Slow enough to make guessing expensive, quick enough for one backup or restore.
constexpr int ITERACIONES = 200000;
// The block key comes from the password over a salt of its own: the verifier's salt behind this
// mark, so the title's digest and the key are never the same bytes.
const QByteArray SAL_BLOQUES("tevo-backup-red:");

QByteArray Texto_Clave(const QString& Password) { return Password.toUtf8(); }
}  // namespace

QByteArray Verificador_Backup_Red(const QString& Password) {
    QByteArray k = Texto_Clave(Password);
    const QByteArray v = Verificador_Clave(k, ITERACIONES);
    k.fill('\0');
    return v;
}

bool Es_Verificador_Backup_Red(const QByteArray& Cola) { return Es_Verificador_Clave(Cola); }

QByteArray Clave_Bloques_Backup_Red(const QByteArray& Cola, const QString& Password) {
    if (Password.isEmpty() || !Es_Verificador_Clave(Cola)) return {};
    QByteArray k = Texto_Clave(Password);
    QByteArray r;
    if (Verificador_Admite_Clave(Cola, k)) {
        // "PBK2", the 16-byte salt, the count (already bounded by the check above).
        const QByteArray sal = SAL_BLOQUES + Cola.mid(4, 16);
        const qint32 iteraciones = qFromLittleEndian<qint32>(Cola.constData() + 20);
        Inicializar_Gcrypt();
        r = QByteArray(16, '\0');
        if (gcry_kdf_derive(k.constData(), size_t(k.size()), GCRY_KDF_PBKDF2, GCRY_MD_SHA256, sal.constData(),
                            size_t(sal.size()), unsigned(iteraciones), size_t(r.size()), r.data()))
            r.clear();
    }
    k.fill('\0');
    return r;
}
