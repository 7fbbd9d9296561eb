// The rights profiles of the multi-user server (BdRedPrivilegios): named sets of rights the user
// editor copies into a user in one choice. The standard ones are written by the server's set-up
// (and again by every later preparation, where they are missing); administrators may keep more.
// Only administrators write the table: the server grants it like the users table.
#pragma once

#include "data/ServidorMultiusuario.h"

#include <QString>
#include <vector>

class tConexion;
class tConexionPostgres;

struct tPerfilRed {
    qint64 IdRegistro = 0;
    QString Perfil;
    bool fPerfilEstandar = false;
    bool fAdmin = false, fBdsAux = false, fCrear = false, fModificar = false, fEliminar = false, fImprimir = false;
};

// The profiles that come with the data, in the order the editor lists them.
const std::vector<tPerfilRed>& Perfiles_Estandar();

// Makes the profiles table where it is missing, brings the users table to the structure that
// names a profile, and writes the standard profiles whose name (in any case) is not there yet.
// Needs the tables' owner (the set-up's superuser).
void Preparar_Perfiles_Red(tConexionPostgres& Admin);

// The profiles in name order; none on a server prepared before profiles existed.
std::vector<tPerfilRed> Leer_Perfiles_Red(tConexion& C);
// Whether the server's users table can name a profile (a server prepared before it cannot).
bool Hay_Perfiles_Red(tConexionPostgres& C);

// The profile's six rights copied into the user, and the profile named as the user's.
void Aplicar_Perfil(const tPerfilRed& P, tUsuarioRed& U);
