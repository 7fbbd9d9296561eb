// The saved server connection: a 312-byte record kept inside the options file, so its layout
// is part of that file format.
#pragma once

#include "platform/system/TiposBinarios.h"

struct trConexionServidor {
    tCadenaCorta<255> Host;       // 0: the server computer's name (may be empty)
    tCadenaCorta<15> Direccion;   // 256: IPv4 address, three digits per part, or empty
    tEntero Puerto;               // 272: TCP port
    tCadenaCorta<15> Usuario;     // 276: server user
    tCadenaCorta<15> Password;    // 292: plain in the working record, enciphered in the options file
    tEntero TipoConexion;         // 308: 0 local network, 6 internet (the remote compression level)
};
static_assert(sizeof(trConexionServidor) == 312, "trConexionServidor must be 312 bytes");
static_assert(alignof(trConexionServidor) == 1, "trConexionServidor must be unaligned");

// The empty state: no host or address, port 12005, no user or password, local network.
void Inicializar_Conexion_Servidor(trConexionServidor& Conexion);
