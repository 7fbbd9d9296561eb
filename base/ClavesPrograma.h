// The program's built-in keys. None is written in the source: the keys file beside the program
// ("ColeccionesTevo_claves.ini", laid out by the build, read by both programs) holds the pieces,
// and each key is built from them when it is asked for, so no key sits whole in a file or stays
// in memory between uses. Never log or show what these return.
#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

// A keys file that is missing, unreadable or malformed. The text names the file and the setting
// at fault, never a value.
class tErrorClaves : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

// The keys file's name, and its full path in the program folder (Carpeta_Programa).
QString Nombre_Fichero_Claves();
QString Fichero_Claves();

// Reads the whole keys file and builds every key once; throws tErrorClaves. The start-up of
// both programs calls it before anything needs a key, so a broken file shows at once.
void Comprobar_Fichero_Claves();

// Each reads the keys file and throws tErrorClaves as above.
QByteArray Clave_Interna();     // 14 bytes: backup titles, connection password, table password
QByteArray Clave_Password();    // the key of typed passwords: the internal key
QByteArray Clave_Fija();        // 10 bytes: data key, stored password, package header
QByteArray Password_Tablas();   // 9 bytes: the password of the program's own tables
