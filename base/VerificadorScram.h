// The SCRAM-SHA-256 verifier of a password as a PostgreSQL server stores it for a login role,
// made here with a given salt and round count. The server's client library makes them only with
// a fresh random salt; the server's routine for leaving a provisional password needs the given
// password's salt, so that the two verifiers are equal exactly when the passwords are.
#pragma once

#include <QByteArray>
#include <QString>

// "SCRAM-SHA-256$<rounds>:<salt>$<StoredKey>:<ServerKey>" (base64 parts) of Password, prepared as
// the client library prepares it (SASLprep; a password it would refuse is taken as it is).
// Throws std::invalid_argument for an empty salt or a round count outside 1 to 10,000,000.
QByteArray Verificador_Scram(const QString& Password, const QByteArray& Sal, int Iteraciones);

// The password's bytes as SCRAM hashes them: SASLprep (RFC 4013) of its text in UTF-8, or the
// text's UTF-8 as it is when the preparation refuses a character.
QByteArray Preparar_Password_Scram(const QString& Password);
