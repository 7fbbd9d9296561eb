// The configuration record in memory and its options file: reading at start-up (with the
// migration of older, shorter layouts), writing, defaults and the protected block.
#pragma once

#include "base/trOpciones.h"

#include <QString>

extern trOpciones Opciones;              // the record, read and written directly by every unit
extern QString Fichero_Opciones;         // the options file's full path
extern bool Configuracion_Cargada;       // the record has been read or created; saving is allowed
extern QString Version_Anterior;         // the version the file held when it came from an older program
extern QString Nombre_Paquete_Datos;     // file name of the encrypted data package
extern bool Programa_Actualizado;        // the options file came from an older version (or the first run)

// Start-up work of the configuration unit: the function lists, the options file's name and
// the defaults. Runs once before any window exists (and again in each test).
void Inicializar_Comun();

void Leer_Configuracion(bool& Actualizado);
// Whether a record read from a file looks like one this program wrote: a "d.dd" version, the
// password and encryption flags 0 or 1 and on only with a stored password, the stored password
// within its field, texts within theirs. A record that fails is treated as unreadable.
bool Configuracion_Plausible(const trOpciones& Registro);
// Writes the whole record atomically (a crash while saving leaves the old file intact).
// Throws std::runtime_error when the file cannot be written.
void Guardar_Configuracion();
void Configuracion_Por_Defecto();
void Opciones_Por_Defecto();
// The CDDB server's host, path and port as a new record has them.
void Cddb_Por_Defecto();
void Crear_Configuracion();
void Leer_Configuracion_Antigua(qint64 Tamanio);
void Inicializar_Seguridad();
// 0 fonts, colours and the reserved block; 1 fonts only; 2 colours only; 3 the reserved block only.
void Apariencia_Por_Defecto(uint8_t Tipo);
void Actualizar_Configuracion_Version(const QString& Version_Previa);

// The start-up password is kept only as a verifier (VerificadorPassword, the form of
// base/VerificadorClave.h): nothing in the file can be turned back into the password. Earlier
// versions kept it enciphered under a key of the keys file in the password field; such a record
// is still read, and is converted at the first right entry (Comprobar_Password_Programa).

// Stores the verifier of Password (its UTF-8 text) with a fresh salt, fills the earlier
// versions' password field with random bytes and sets the password-set flag; the record is
// written by the caller.
void Guardar_Password(const QString& Password);
// No password: the flag and the questions that need one off, the verifier emptied, the password
// field random. The record is written by the caller.
void Quitar_Password();
// Writes the password's part of the record (the flag, the earlier versions' field and the
// verifier) into the options file and leaves the rest of the file as it is: the conversion of an
// earlier version's password may happen while a dialog holds unaccepted changes in the record.
// Throws std::runtime_error when the file cannot be written.
void Guardar_Password_En_Fichero();
// The stored verifier, empty when no password is stored or the record holds an earlier
// version's form.
QByteArray Verificador_Password_Guardado();
// An earlier version's enciphered form of the password, empty when none is stored or the record
// holds a verifier. Only the conversion reads it.
QByteArray Password_Guardado_Anterior();

// Screen-dependent defaults use the width of the monitor showing the active window, or of the
// first monitor when no window is active.
int Ancho_Monitor_Opciones();
