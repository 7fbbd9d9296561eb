// Password verifiers of backup archive titles.
#include "data/BackupFilePassword.h"

#include "base/VerificadorClave.h"

namespace {
// Slow enough to make guessing expensive, quick enough for one check per restore.
constexpr int ITERACIONES = 200000;
}  // namespace

QByteArray Verificador_Password_Backup(const QByteArray& Clave_Bloques, const QByteArray& Sal, int Iteraciones) {
    return Verificador_Clave(Clave_Bloques, Sal, Iteraciones);
}

QByteArray Verificador_Password_Backup(const QByteArray& Clave_Bloques) {
    return Verificador_Clave(Clave_Bloques, ITERACIONES);
}

bool Es_Verificador_Password_Backup(const QByteArray& Parte) { return Es_Verificador_Clave(Parte); }

bool Password_Backup_Admitida(const QByteArray& Parte, const QByteArray& Clave_Bloques) {
    if (!Es_Verificador_Clave(Parte)) return Iguales_Tiempo_Constante(Parte, Clave_Bloques);
    return Verificador_Admite_Clave(Parte, Clave_Bloques);
}
