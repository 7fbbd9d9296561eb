// The administration program's own small stores beside the program: the options record (one
// 285-byte binary record: last backup, backup folder, the administrator's user name and the data
// version last confirmed) and the section "Admin Info" of the program's ".ini" file (how the
// administration session reaches the server), with the small shared routines of its windows:
// the IPv4 address check and the folder choices.
#pragma once

#include "platform/system/TiposBinarios.h"

#include <QString>

class QLineEdit;
struct tSesion;

namespace Admin {

struct trOpcionesAdmin {
    tDoble UltimoBackup;              // 0: days since 30 December 1899; 0 = no backup yet
    tCadenaCorta<255> CarpetaBackup;  // 8
    tCadenaCorta<15> Usuario;         // 264: the administrator's user name
    tCadenaCorta<4> VersionDatos;     // 280: empty until the first connection
};
static_assert(sizeof(trOpcionesAdmin) == 285, "trOpcionesAdmin must be 285 bytes");
static_assert(alignof(trOpcionesAdmin) == 1, "trOpcionesAdmin must be unaligned");

trOpcionesAdmin& Opciones_Admin();
bool Opciones_Cargadas();
void Fijar_Opciones_Cargadas(bool Valor);

// All zero bytes with the setup's first administrator as user; with Grabar the record counts as
// loaded and is written.
void Opciones_Admin_Por_Defecto(bool Grabar);
// Loads the record: a short file fills its front, a longer one is read up to 285 bytes; an
// unreadable one says "Error reading the configuration file" and is replaced by the defaults; a
// missing one is created with them.
void Leer_Opciones_Admin();
// Writes the record (only once loaded), under a temporary name renamed over the old file.
// False when it could not be written (the reason in Error).
bool Grabar_Opciones_Admin(QString* Error = nullptr);

// How the administration session reaches the server.
struct trParamSesionRemota {
    QString Host;                                 // the server computer's name
    QString Direccion = QStringLiteral("127.0.0.1");
    quint16 Puerto = 5432;
    QString Servicio;                             // a libpq service name (pg_service.conf)
    quint8 Compresion = 0;                        // the connection kind, kept: 0 local network, 6 internet
    bool Traza = false;                           // log the calls' names and durations (never statements)
    bool Ping = false;                            // TCP keepalives
    quint16 Intervalo_Ping = 60;                  // s
    quint16 Tiempo_Espera = 300;                  // s, the connection time-out
};

// The section "Admin Info" of Carpeta + Nombre + ".ini" (the folder and the name trimmed).
void Leer_Conexion_Ini(const QString& Carpeta, const QString& Nombre, trParamSesionRemota& Param);
void Grabar_Conexion_Ini(const QString& Carpeta, const QString& Nombre, const trParamSesionRemota& Param);
// Copies the settings into a session; the host, address, port and service only with Con_Direccion.
void Aplicar_Conexion_Sesion(tSesion& Sesion, bool Con_Direccion, const trParamSesionRemota& Param);

// A dotted IPv4 address of exactly four parts below 256; the first three parts may be padded
// with blanks on either side, the fourth only on the left.
bool IP_Valida(const QString& Texto);
// The first folder that exists (trimmed), else the second, else the program folder; with a
// trailing separator.
QString Carpeta_Valida(const QString& Primera, const QString& Segunda);
// The folder dialog ("Folder selection", Etiqueta above it) starting at Inicio; the chosen folder
// into Edit, which gets the focus in every case.
void Seleccionar_Carpeta(const QString& Etiqueta, const QString& Inicio, QLineEdit* Edit);
// The folder dialog "Select the directory" starting at Carpeta; True and the folder when chosen.
bool Seleccionar_Directorio(QString& Carpeta);

}  // namespace Admin
