// The encrypted data package: while the program is closed the data files may be kept in one
// package file, compressed with the program's LZW coder and enciphered under the data password.
// Packed at close, unpacked at start.
//
// Crash safety: the package is written under a temporary name, read back and deciphered in
// full and compared with the plain files before it takes its name, and the plain files are
// deleted only after that; a marker written before the package takes its name tells the next
// start that plain files beside a package are leftovers of a finished packing. Unpacking checks
// the password against the header first, unpacks into a preparation folder, checks the database
// there and swaps it in (IntercambioDatos.h), and deletes the package last.
//
// The header of packages written by earlier versions carried the enciphering key itself; new
// packages carry a salted one-way verifier of it instead (the form of BackupFilePassword.h), and
// both forms are read.
//
// Packages of earlier versions enciphered only the first 777 bytes of each compressed chunk (and
// left chunks of 777 bytes or less in clear), under the password's enciphered form itself.
// Packages written now are marked at the start of their header and encipher every byte of every
// name and chunk, under a key derived from the password as typed and the header's salt (nothing
// in the program's files yields it); each part starts with random bytes, so that equal
// beginnings never encipher alike. Both forms are read, and a package of the current form made
// by an earlier version (under the enciphered form) as well; a package is always written in the
// current form under the typed password.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

constexpr int TAMANO_CABECERA_PAQUETE = 392;
constexpr int TAMANO_TROZO_PAQUETE = 256000;
constexpr int CIFRADO_TROZO_PAQUETE = 777;

// The package of a data folder.
QString Fichero_Paquete(const QString& Carpeta);

// Header check of a package: its check value admits Clave (the key of the data password,
// Clave_Paquete_De, or for packages of earlier versions Password_Datos_De; PasswordDatos.h).
// An empty key only tells a damaged header from a sound one.
enum tCabeceraPaquete { cpValida, cpOtraClave, cpDanada };
tCabeceraPaquete Comprobar_Cabecera_Paquete(const QByteArray& Cabecera, const QByteArray& Clave);
// The key a header admits among those the typed Password gives: packages written now are under
// the password as typed, those of earlier versions under its enciphered form. Empty: neither.
QByteArray Clave_Paquete_Admitida(const QByteArray& Cabecera, const QString& Password);
// The 392 bytes of a new package's header for Clave (a fresh random position and salt each time).
QByteArray Cabecera_Paquete(const QByteArray& Clave);

// Whether a header is of the current form (every byte of the package enciphered).
bool Paquete_Cifrado_Completo(const QByteArray& Cabecera);
// The key of the names and chunks of a package with this header written under Clave: for the
// current form derived from Clave and the header's salt, for the earlier form Clave itself.
// Empty when the header is damaged.
QByteArray Clave_Contenido_Paquete(const QByteArray& Cabecera, const QByteArray& Clave);
// One part (a name or a chunk) of a package of the current form, enciphered whole under the
// content key with random bytes before it, and back; an enciphered part too short to hold those
// bytes gives an empty result.
QByteArray Cifrar_Parte_Paquete(const QByteArray& Claro, const QByteArray& Clave_Contenido);
QByteArray Descifrar_Parte_Paquete(const QByteArray& Cifrado, const QByteArray& Clave_Contenido);

// Called with (done, total) as the files go by.
using tAvancePaquete = std::function<void(int Hechos, int Total)>;

// Writes the package of Carpeta's data files under Clave, verifies it against the plain files and
// gives it its name. The plain files are not touched. Error says what failed.
bool Encriptar_Datos(const QString& Carpeta, const QByteArray& Clave, QString* Error, tAvancePaquete Avance = {});
// Deletes the plain data files beside a package (and the packing marker). False, leaving the rest,
// at the first file that cannot be deleted, or when there is no package.
bool Borrar_Datos_Encriptados(const QString& Carpeta, QString* Error);
// Unpacks Carpeta's package under Clave: header check (cpOtraClave leaves everything as it was),
// unpacking into the preparation folder, database check, swap, package deleted.
bool Desencriptar_Datos(const QString& Carpeta, const QByteArray& Clave, QString* Error, tCabeceraPaquete* Cabecera = nullptr,
                        tAvancePaquete Avance = {});
// At start-up before anything else looks at the folder: drops an unfinished package file and
// finishes an interrupted deletion after packing (or an interrupted swap).
void Recuperar_Paquete(const QString& Carpeta);

// The start-up decision (single-user mode): True when the start-up may go on.
bool Comprobar_Datos_Encriptados();
// The shut-down packing with its retries: True when packed or nothing was to be done.
bool Empaqueta_Datos();
