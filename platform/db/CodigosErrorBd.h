// The engine error codes that the error reporter, the edit-error handlers and the retry
// questions know. Every engine failure leaves platform/db as a tExcepcionBd carrying one of
// these (or 0 for a failure without a known code: then only its text is shown).
#pragma once

namespace CodigosErrorBd {
constexpr int ERROR_NINGUNO = 0;
// The record was changed or deleted by another session since it was read.
constexpr int ERROR_REGISTRO_CAMBIADO = 8708;
constexpr int ERROR_REGISTRO_NO_ENCONTRADO = 8710;
constexpr int ERROR_LECTURA = 9217;
constexpr int ERROR_ESCRITURA = 9218;
// Another record holds the same values of a unique index (names are unique without regard to case).
constexpr int ERROR_CLAVE_DUPLICADA = 9729;
constexpr int ERROR_TABLA_BLOQUEADA = 10241;
constexpr int ERROR_REGISTRO_BLOQUEADO = 10258;
// The database cannot be opened exclusively because another user has it open.
constexpr int ERROR_BD_EN_USO = 11013;
constexpr int ERROR_CONEXION_PERDIDA = 11276;
constexpr int ERROR_NO_CONECTA = 11280;
constexpr int ERROR_SERVIDOR_NO_ACEPTA = 11281;
constexpr int ERROR_MAXIMO_CONEXIONES = 11282;
constexpr int ERROR_EQUIPO_NO_PERMITIDO = 11283;
constexpr int ERROR_USUARIO_PASSWORD = 11287;
constexpr int ERROR_SIN_PRIVILEGIO = 11288;
constexpr int ERROR_PUERTO_ADMINISTRACION = 11289;
constexpr int ERROR_PETICION_INVALIDA = 11308;
// Codes of the generic data-access layer of the original design; nothing here raises them, but
// the error reporter still knows their texts.
constexpr int ERROR_ACCESO_NO_ENCONTRADO = 8709;
constexpr int ERROR_CARPETA_INACCESIBLE = 9219;
constexpr int ERROR_REGISTRO_NO_BORRABLE = 9220;
constexpr int ERROR_SIN_PERMISO_MODIFICAR = 10501;
}  // namespace CodigosErrorBd
