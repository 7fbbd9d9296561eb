// Who is working: the server user of the current session.
#include "base/UsuarioActual.h"

#include "base/TevoSoft.h"

int Id_Usuario_Actual = 0;
QString Nombre_Usuario_Actual;
bool Servidor_Conectado = false;
trConexionServidor Conexion_Actual{};

bool Conectado_Servidor() { return Es_Multiusuario() && Servidor_Conectado; }
