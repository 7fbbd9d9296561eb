/*
 * Turns a database's settings into a function that opens a connection, choosing PostgreSQL for a
 * remote session and SQLite for the others. Settings are read when the function is made; the
 * connection is built, and the local paths are checked, each time it is called.
 */
#include "platform/db/FabricaConexion.h"

#include "platform/db/BaseDatos.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/ExcepcionBd.h"

#include <QFileInfo>

using namespace CodigosErrorBd;

tDatosConexionPostgres Datos_Conexion_Postgres(const tBaseDatos& Base) {
    const tSesion& s = Base.Session();
    tDatosConexionPostgres d;
    d.Servidor = s.RemoteAddress;
    d.Puerto = s.RemotePort;
    d.Base_Datos = Base.RemoteDatabase;
    d.Usuario = s.RemoteUser;
    d.Password = s.RemotePassword;
    d.Tiempo_Espera_S = s.RemoteTimeout;
    d.Modo_Ssl = s.RemoteSslMode;
    d.Certificado_Raiz = s.RemoteSslRootCert;
    d.Servicio = s.RemoteService;
    d.Keepalive = s.RemoteKeepalive;
    d.Intervalo_Keepalive = s.RemoteKeepaliveInterval;
    return d;
}

tFabricaConexion Fabrica_Conexion(const tBaseDatos& Base) {
    if (Base.Session().SessionType == tTipoSesion::stRemote) {
        const tDatosConexionPostgres d = Datos_Conexion_Postgres(Base);
        return [d]() -> std::unique_ptr<tConexion> { return std::make_unique<tConexionPostgres>(d); };
    }
    // Taken out as plain values here, since the function below must not touch Base when it runs.
    const QString carpeta = Base.Directory, fichero = Base.Fichero_Local();
    const bool crear = Base.CrearSiFalta;
    const int espera = Base.Session().Espera_Bloqueo_Ms();
    return [carpeta, fichero, crear, espera]() -> std::unique_ptr<tConexion> {
        // Checked at each opening, so a folder removed after the function was made is still
        // reported by name. This applies even when crear is true: only the file may be missing.
        if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
            throw tExcepcionBd(ERROR_LECTURA, QStringLiteral("The data folder \"%1\" does not exist").arg(carpeta));
        // Without crear, a missing file is an error here and the SQLite connection is never
        // constructed.
        if (!crear && !QFileInfo::exists(fichero))
            throw tExcepcionBd(ERROR_LECTURA, QStringLiteral("The database file \"%1\" does not exist").arg(fichero));
        return std::make_unique<tConexionSqlite>(fichero, espera, crear);
    };
}
