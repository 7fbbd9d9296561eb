// Who is working: the server user of the current session.
#include "shell/UsuarioActual.h"

int Id_Usuario_Actual = 0;
QString Nombre_Usuario_Actual;
bool Servidor_Conectado = false;
trConexionServidor Conexion_Actual{};
