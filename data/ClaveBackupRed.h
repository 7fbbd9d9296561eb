// The key of the administration program's archives. The dump of the server's database holds every
// collection's rows and the users' list: it is enciphered, block by block, under a key derived from
// the password of the administrator who makes the backup, never stored anywhere. The archive's
// title carries, after the enciphered file name, only a salted, slow verifier of that password
// (base/VerificadorClave.h): it tells a right password from a wrong one, and its salt and count
// derive the archive's own block key. Archives of earlier versions carry nothing after the name
// and are not enciphered.
#pragma once

#include <QByteArray>
#include <QString>

// The title's tail for a new archive under Password (56 bytes, a fresh salt each time).
QByteArray Verificador_Backup_Red(const QString& Password);
// Whether Cola (what follows ".bck" in an archive's title) has the verifier's form.
bool Es_Verificador_Backup_Red(const QByteArray& Cola);
// The block key of the archive whose title's tail is Cola when Password is the one it was made
// under; empty when it is not (or Cola is no verifier).
QByteArray Clave_Bloques_Backup_Red(const QByteArray& Cola, const QString& Password);
