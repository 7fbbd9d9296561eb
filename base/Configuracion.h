// The configuration record in memory and its options file: reading at start-up (with the
// migration of older, shorter layouts), writing, defaults and the protected block.
#pragma once

#include "base/trOpciones.h"

#include <QString>

extern trOpciones Opciones;              // the record, read and written directly by every unit
extern QString Fichero_Opciones;         // the options file's full path
extern bool Configuracion_Cargada;       // the record has been read or created; saving is allowed
extern QString Version_Anterior;         // the version the file held when it came from an older program
extern QByteArray Clave_Datos;           // the data key (empty while no start-up password is stored)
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

// Stores the start-up password (at most 15 characters) in scrambled form and sets its flag; the
// record is written by the caller. The password itself is never stored, only its enciphered form.
void Guardar_Password(const QString& Password);
// The enciphered form of the stored password (never the password), empty when none is stored.
QByteArray Password_Guardado();

// Screen-dependent defaults use the width of the monitor showing the active window, or of the
// first monitor when no window is active.
int Ancho_Monitor_Opciones();
