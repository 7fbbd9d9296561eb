// What a backup archive's title says about its password. Archives of earlier versions carried
// the block key itself after the enciphered file name, so anyone holding the archive could read
// it; new archives carry a verifier instead: a salted, slow one-way digest of the block key that
// tells a right key from a wrong one and cannot be turned back into the key.
#pragma once

#include <QByteArray>

// The verifier of Clave_Bloques (the archive's BackupPassword) with a fresh random salt, in the
// form of base/VerificadorClave.h. Always 56 bytes, so it cannot be mistaken for an earlier
// version's key (2 to 16 bytes).
QByteArray Verificador_Password_Backup(const QByteArray& Clave_Bloques);
QByteArray Verificador_Password_Backup(const QByteArray& Clave_Bloques, const QByteArray& Sal, int Iteraciones);

// True when Parte has the verifier's form (its digest still has to be checked).
bool Es_Verificador_Password_Backup(const QByteArray& Parte);

// True when the title's password part Parte admits Clave_Bloques: a verifier made from it, or
// an earlier version's part that is the key itself. An empty part admits only an empty key.
bool Password_Backup_Admitida(const QByteArray& Parte, const QByteArray& Clave_Bloques);
