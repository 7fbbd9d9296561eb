// Backup and restore of the multi-user server's collection database, as the administration
// program's administrator (no superuser) does them.
//
// A backup is the database dumped by pg_dump in its custom format, packed into one of the
// program's archives (TBackupFile) whose title is the archive's file name enciphered with the
// internal key, then the verifier of the administrator's password that enciphers its blocks
// (data/ClaveBackupRed.h). A restore never leaves a half state: the archive's rows are loaded into a new
// database made as a copy of the current one's structure (so its tables, grants and routines are
// the superuser's, as the setup made them), checked (control record, structure versions) and
// brought to this program's structure, and only then swapped in by renaming, which the server
// refuses while any session is connected; the previous database stays under a dated name until
// an administrator drops it. A failure at any step drops the new database and leaves the current
// one untouched. The new database is made, swapped and dropped by routines of the superuser's in
// the maintenance database, and is the superuser's from the start: no role an administrator may
// become can make a database or owns one that holds the superuser's routines.
//
// pg_dump and pg_restore run as the connected role, started without a shell with an argument
// list; the password reaches them only through a password file in a private temporary folder
// that only this user can read, removed afterwards, never through their arguments or a log.
// Nothing of an archive becomes an object of the server, and no text of it is ever run as a
// statement: pg_restore only writes its rows out, and they are loaded as data of this program's
// own COPY statements by a role that may only insert (data/CargaBackupRed.h); an archive holding
// anything else is refused, and nothing is half restored.
#pragma once

#include "platform/db/ConexionPostgres.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// "Backup Admin Tevo Collections 3.00 2011-12-21.bck" for Version "3.00" (without the date when
// Sin_Fecha).
QString Nombre_Backup_Servidor(bool Sin_Fecha, const QDate& Fecha, const QString& Version);

// Whose archive a file is, read from its title.
enum class tTipoBackupServidor { Ajeno, Servidor, Personal };
tTipoBackupServidor Tipo_Backup_Servidor(const QString& Archivo);
// The title ends at its first ".bck", or, for this program's own archives, carries only the
// verifier of the password they are enciphered under after it: an archive whose title carries
// anything else (the collection manager's protected archives add their password there) is refused.
bool Acceso_Permitido_Backup_Servidor(const QString& Archivo);
// Whether an archive of this program is enciphered (under the password of the administrator who
// made it; archives of earlier versions are not), and whether Password opens it (true for one that
// is not enciphered).
bool Backup_Servidor_Cifrado(const QString& Archivo);
bool Password_Backup_Servidor(const QString& Archivo, const QString& Password);
// The title this program gives an archive named Nombre (file name without folder): the name, marked
// as this program's when it is not one of the program's own names.
QByteArray Titulo_Backup_Servidor(const QString& Nombre);

// Progress in percent; returning false cancels the work (a child process is ended, everything
// made so far removed).
using tProgresoBackupServidor = std::function<bool(int Porcentaje)>;

// The PostgreSQL client program Nombre ("pg_dump", "pg_restore") of version 15, or a newer one;
// throws tExcepcionBd with a message when only an older one (or none) is installed.
QString Programa_Cliente_Postgres(const QString& Nombre, int Version_Servidor);

// Dumps Datos' database into Archivo (written under a temporary name, renamed once complete and
// read back; only its owner may read it), enciphered under Datos' password (data/ClaveBackupRed.h).
// Throws tExcepcionBd with the message to show, pg_dump's own errors included.
void Hacer_Backup_Red(const tDatosConexionPostgres& Datos, const QString& Archivo,
                      const tProgresoBackupServidor& Progreso = {});

// Restores Archivo in place of Datos' database (Datos.Base_Datos). No session may be connected to
// that database, this program's own included. An archive whose data was written by a program
// newer than Version is refused; so is one holding anything but the rows of the program's tables
// in the form pg_dump writes them (data/CargaBackupRed.h). An enciphered archive is opened with
// Password_Backup, or with Datos' password when that is empty. The result is the dated name the
// previous database now has. Throws tExcepcionBd with the message to show; then the current
// database is untouched and no new one is left behind.
QString Restaurar_Backup_Red(const tDatosConexionPostgres& Datos, const QString& Archivo, const QString& Version,
                             const tProgresoBackupServidor& Progreso = {}, const QString& Password_Backup = QString());

// Restores a single-user collection manager's archive (Archivo) in place of Datos' database in the
// same way: its collection database is read (read only, checked to be a sound collection database
// of table versions this program knows) and its tables' rows copied into the new database in one
// transaction, keys kept; the server's users with their rights, its control record and its table
// versions stay as they are. Sin_Login receives the users whose login role is missing (they need a
// new password). The result is the dated name the previous database now has.
QString Restaurar_Backup_Personal_Red(const tDatosConexionPostgres& Datos, const QString& Archivo,
                                      const QString& Version, QStringList* Sin_Login = nullptr,
                                      const tProgresoBackupServidor& Progreso = {});

// The restore's entries of an archive's table of contents (pg_restore -l) that load rows, one
// line each as pg_restore takes them back with -L; Rechazadas receives every entry that is not the
// program's (or a second entry of rows for one table): then nothing may be restored. Tablas
// receives the program's name of each entry's table, in the same order.
QStringList Entradas_Restaurables(const QString& Indice, QStringList* Rechazadas, QStringList* Tablas = nullptr);

// The databases left by earlier restores (the dated names of the previous databases).
QStringList Bases_Anteriores_Red(tConexionPostgres& C, const QString& Base_Datos);
// The same with when each was set aside (from its name) and its size on the server.
struct tBaseAnteriorRed {
    QString Nombre;
    QDateTime Fecha;
    qint64 Tamano_Bytes = 0;
};
std::vector<tBaseAnteriorRed> Leer_Bases_Anteriores_Red(tConexionPostgres& C, const QString& Base_Datos);
// Drops one of them (an administrator may; the current database never): Datos is the
// administrator's connection data to the collection database; the server's routine in the
// maintenance database drops it. Throws tExcepcionBd.
void Eliminar_Base_Anterior_Red(const tDatosConexionPostgres& Datos, const QString& Anterior);

// Installs what restores need (superuser): the routines that empty and finish the restore's
// database inside the collection database (Coleccion), which is marked as the program's and is no
// template; and, in the maintenance database (Mantenimiento), the schema tevo_sistema with the
// routines that make, swap and drop the restores' databases. Takes away what earlier versions gave
// the administrators for restores (a group that could make databases). The result names what it
// found changed and put right, for the caller to report.
QStringList Instalar_Funciones_Backup_Red(tConexionPostgres& Coleccion, tConexionPostgres& Mantenimiento);
