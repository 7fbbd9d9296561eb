// The encrypted data package: while the program is closed the data files may be kept in one
// package file, compressed with the program's LZW coder and partly enciphered under the data
// password. Packed at close, unpacked at start.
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
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

constexpr int TAMANO_CABECERA_PAQUETE = 392;
constexpr int TAMANO_TROZO_PAQUETE = 256000;
constexpr int CIFRADO_TROZO_PAQUETE = 777;

// The package of a data folder.
QString Fichero_Paquete(const QString& Carpeta);

// Header check of a package: its check value admits Clave (the stored form of the data password).
enum tCabeceraPaquete { cpValida, cpOtraClave, cpDanada };
tCabeceraPaquete Comprobar_Cabecera_Paquete(const QByteArray& Cabecera, const QByteArray& Clave);
// The 392 bytes of a new package's header for Clave (a fresh random position and salt each time).
QByteArray Cabecera_Paquete(const QByteArray& Clave);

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
