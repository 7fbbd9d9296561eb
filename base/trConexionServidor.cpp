// The saved server connection record.
#include "base/trConexionServidor.h"

void Inicializar_Conexion_Servidor(trConexionServidor& Conexion) {
    Conexion.Host = QString();
    Conexion.Direccion = QString();
    Conexion.Puerto = 12005;
    Conexion.Usuario = QString();
    Conexion.Password = QString();
    // Only the low byte is the collection manager's: the three bytes after it keep what they held.
    Conexion.TipoConexion.b[0] = 0;
}
