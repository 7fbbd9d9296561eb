#include "tests/common/ConexionGuardadaPrueba.h"

#include "base/ClavesPrograma.h"
#include "base/Configuracion.h"
#include "base/PasswordDatos.h"
#include "base/Seguridad.h"
#include "base/UsuarioActual.h"
#include "shell/Principal.h"

#include <QTest>

void Guardar_Conexion_Prueba(const QString& Usuario, const QString& Password) {
    // An earlier connection: no first-connection message.
    Opciones.dUltimaConexion = 40000.0;
    Opciones.Conexion.Host = QString();
    Opciones.Conexion.Direccion = qEnvironmentVariable("TEVO_PG_HOST");
    Opciones.Conexion.Puerto = qint32(qEnvironmentVariableIntValue("TEVO_PG_PORT"));
    Opciones.Conexion.Usuario = Usuario;
    Opciones.Conexion.Password.Asignar_Bytes(Encripta(Password.toUtf8(), Clave_Interna()));
    // As after a single-user start with a data password: the saved password is filled in, so
    // the dialog connects on its own.
    Datos_Con_Password = true;
}

bool Mostrar_Principal_Conectado(TFormPrincipal& Principal) {
    Principal.show();
    return QTest::qWaitFor([]() { return Conectado_Servidor(); }, 20000) &&
           QTest::qWaitFor([&Principal]() { return Principal.Listo(); }, 10000);
}
