// What opens a connection to a database: the database's own connection, and any other one a
// worker thread needs beside it (a list's footer summed away from the thread that paints).
#pragma once

#include "platform/db/ConexionPostgres.h"

#include <functional>
#include <memory>

class tBaseDatos;
class tConexion;

using tFabricaConexion = std::function<std::unique_ptr<tConexion>()>;

// Opens one connection to Base with the settings it has now. The settings are copied, so the
// result may run on another thread and outlive Base; the connection it opens belongs to the
// thread that calls it.
tFabricaConexion Fabrica_Conexion(const tBaseDatos& Base);

// Where a server database's connection goes and how, from its session's settings.
tDatosConexionPostgres Datos_Conexion_Postgres(const tBaseDatos& Base);
