// Errors of the database engine as the rest of the program sees them: the engine codes the
// error reporter and the retry dialogs know, and the exceptions that carry them. The SQLite and
// PostgreSQL sessions map their own failures onto these codes.
#pragma once

#include <stdexcept>
#include <string>

namespace CodigosMotor {
constexpr int REGISTRO_BORRADO = 8708;              // the record was deleted by someone else
constexpr int REGISTRO_NO_ENCONTRADO = 8709;        // data-access layer's second not-found code
constexpr int CLAVE_NO_ENCONTRADA = 8710;           // record not found
constexpr int ERROR_LECTURA = 9217;
constexpr int ERROR_ESCRITURA = 9218;
constexpr int CARPETA_INACCESIBLE = 9219;
constexpr int REGISTRO_NO_BORRABLE = 9220;
constexpr int CLAVE_DUPLICADA = 9729;               // unique key violated
constexpr int REGISTRO_BLOQUEADO = 10241;           // record locked by another user
constexpr int SIN_PERMISO_MODIFICAR = 10501;        // data-access layer: no write right
constexpr int REGISTRO_MODIFICADO = 10258;          // changed by another user since it was read
constexpr int BASE_DATOS_EN_USO = 11013;            // database (table) locked by another user
constexpr int CONEXION_PERDIDA = 11276;
constexpr int NO_SE_PUEDE_CONECTAR = 11280;
constexpr int SERVIDOR_SIN_ACCESOS = 11281;         // server not accepting new logins
constexpr int MAXIMO_CONEXIONES = 11282;
constexpr int EQUIPO_NO_PERMITIDO = 11283;
constexpr int AUTENTICACION = 11287;                // wrong user name or password
constexpr int SIN_PRIVILEGIO = 11288;
constexpr int PUERTO_ADMINISTRACION = 11289;
constexpr int PETICION_INVALIDA = 11308;
}  // namespace CodigosMotor

// Any database failure; Codigo is 0 when the failure has no code of its own.
class EErrorBaseDatos : public std::runtime_error {
   public:
    explicit EErrorBaseDatos(const std::string& Mensaje, int Codigo = 0)
        : std::runtime_error(Mensaje), Codigo(Codigo) {}
    int Codigo;
};

// A failure of the data-access layer (the engine's generic interface), with its first code.
class EErrorAccesoDatos : public EErrorBaseDatos {
   public:
    using EErrorBaseDatos::EErrorBaseDatos;
};

// A failure of the database engine itself, with one of the engine codes above.
class EErrorMotor : public EErrorBaseDatos {
   public:
    using EErrorBaseDatos::EErrorBaseDatos;
};
