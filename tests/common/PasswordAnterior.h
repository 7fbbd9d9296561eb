// An options record as earlier versions wrote it with a start-up password: the password
// enciphered under the keys file's internal key inside the password field, and no verifier.
#pragma once

#include <QByteArray>
#include <QString>

// Puts Password (at most 15 characters) into the record in memory in that form.
void Guardar_Password_Forma_Anterior(const QString& Password);
// The enciphered form those versions stored for Password.
QByteArray Forma_Anterior(const QString& Password);
