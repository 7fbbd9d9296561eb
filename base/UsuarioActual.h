// Who is working: the server user of the current session (none in single-user mode).
#pragma once

#include "base/trConexionServidor.h"

#include <QString>

extern int Id_Usuario_Actual;            // IdRegistro of the logged-in server user; 0 in single-user mode
extern QString Nombre_Usuario_Actual;    // empty in single-user mode
extern bool Servidor_Conectado;          // a server session is open
extern trConexionServidor Conexion_Actual;  // the connection of the current server session (password plain)

// True when the program runs in multi-user mode and its server session is open.
bool Conectado_Servidor();
