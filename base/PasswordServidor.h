// The saved server passwords: kept only where the user asked for it (the connection dialog's
// check box), in the desktop's secret store when there is one, otherwise in an owner-only file of
// the program folder; never in the options file. Keyed by user, host or address, and port, so
// that a password is offered only to the connection it was saved for.
#pragma once

#include "base/trConexionServidor.h"

#include <QString>
#include <optional>

// True when the desktop's secret store keeps them; False when they are "saved on this computer".
bool Passwords_Servidor_En_Escritorio();
std::optional<QString> Leer_Password_Servidor(const trConexionServidor& Conexion);
// False when it could not be kept.
bool Guardar_Password_Servidor(const trConexionServidor& Conexion, const QString& Password);
void Borrar_Password_Servidor(const trConexionServidor& Conexion);

// The fallback file (in the program folder).
QString Fichero_Passwords_Servidor();
// Programs and tests without a desktop session: never ask the desktop's store (the next use
// decides the place again).
void Passwords_Servidor_Sin_Escritorio(bool Sin_Escritorio);
