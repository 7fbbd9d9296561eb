// The running server's configuration as the administration program edits it.
#include "data/ConfigServidorRed.h"

#include "data/EstadoServidorRed.h"
#include "data/GestionUsuariosRed.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/TransaccionBd.h"

#include <utility>

using namespace CodigosErrorBd;

namespace {

struct tParametro {
    const char* Nombre;
    qint64 tConfigServidor::*Campo;
    qint64 Factor;  // page unit to the server's unit
};
const tParametro kParametros[] = {{"idle_session_timeout", &tConfigServidor::Timeout, 1000},
                                  {"tcp_keepalives_idle", &tConfigServidor::Expiracion, 1},
                                  {"tcp_keepalives_interval", &tConfigServidor::Intervalo, 1},
                                  {"tcp_keepalives_count", &tConfigServidor::MaxMuertas, 1}};

QString Array_Texto(const QStringList& Elementos) {
    QStringList e;
    for (const QString& s : Elementos) e << QLatin1Char('"') + s + QLatin1Char('"');  // dotted numbers, checked
    return QLatin1Char('{') + e.join(QLatin1Char(',')) + QLatin1Char('}');
}

// ALTER SYSTEM takes no parameters: the server quotes the name and the value itself.
void Alter_System(tConexionPostgres& C, const QString& Nombre, const QString& Valor) {
    C.Ejecutar(C.Valor(QStringLiteral("SELECT format('ALTER SYSTEM SET %I = %L', ?::text, ?::text)"), {Nombre, Valor})
                   .toString());
}

}  // namespace

tConfigServidor Leer_Config_Servidor_Red(tConexionPostgres& C) {
    tConfigServidor r;
    for (const tFila& f : C.Consultar(QStringLiteral(
             "SELECT name, setting FROM pg_settings WHERE name IN ('max_connections', 'idle_session_timeout', "
             "'tcp_keepalives_idle', 'tcp_keepalives_interval', 'tcp_keepalives_count', 'temp_tablespaces')"))) {
        const QString n = f[0].toString();
        if (n == QLatin1String("max_connections")) r.MaxConexiones = f[1].toInt();
        else if (n == QLatin1String("temp_tablespaces")) r.Temporal = f[1].toString();
        for (const tParametro& p : kParametros)
            if (n == QLatin1String(p.Nombre)) r.*p.Campo = f[1].toLongLong() / p.Factor;
    }
    for (const tFila& f : C.Consultar(QStringLiteral("SELECT bloqueada, direccion FROM tevo_leer_direcciones()")))
        (f[0].toBool() ? r.Bloqueadas : r.Autorizadas) << f[1].toString();
    r.fDenegarAccesos = !Servidor_Activo_Red(C);
    return r;
}

QStringList Tablespaces_Servidor(tConexionPostgres& C) {
    QStringList r;
    for (const tFila& f : C.Consultar(QStringLiteral(
             "SELECT spcname FROM pg_tablespace WHERE spcname <> 'pg_global' ORDER BY spcname = 'pg_default' DESC, 1")))
        r << f[0].toString();
    return r;
}

QStringList Guardar_Config_Servidor_Red(tConexionPostgres& C, const tConfigServidor& Nueva) {
    const tConfigServidor actual = Leer_Config_Servidor_Red(C);
    // What changes, checked against the server's own limits before anything is written.
    std::vector<std::pair<QString, QString>> cambios;  // name, new value
    std::vector<std::pair<QString, QString>> previos;  // name, value in force
    for (const tParametro& p : kParametros) {
        if (Nueva.*p.Campo == actual.*p.Campo) continue;
        const QString nombre = QLatin1String(p.Nombre);
        const std::vector<tFila> f = C.Consultar(
            QStringLiteral("SELECT min_val::bigint, max_val::bigint, setting FROM pg_settings WHERE name = ?"), {nombre});
        if (f.empty()) throw tExcepcionBd(ERROR_NINGUNO, QStringLiteral("The server has no setting %1.").arg(nombre));
        const qint64 v = Nueva.*p.Campo * p.Factor;
        if (Nueva.*p.Campo < 0 || v < f[0][0].toLongLong() || v > f[0][1].toLongLong())
            throw tExcepcionBd(ERROR_NINGUNO, QStringLiteral("The value %1 is out of the range the server accepts for %2 "
                                                             "(%3 to %4).")
                                                  .arg(Nueva.*p.Campo)
                                                  .arg(nombre)
                                                  .arg(f[0][0].toLongLong() / p.Factor)
                                                  .arg(f[0][1].toLongLong() / p.Factor));
        cambios.emplace_back(nombre, QString::number(v));
        previos.emplace_back(nombre, f[0][2].toString());
    }
    const QString temporal = Nueva.Temporal.trimmed();
    if (temporal != actual.Temporal.trimmed()) {
        const QStringList existentes = Tablespaces_Servidor(C);
        for (const QString& t : temporal.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!existentes.contains(t.trimmed()))
                throw tExcepcionBd(ERROR_NINGUNO, QStringLiteral("The server has no tablespace called \"%1\".").arg(t.trimmed()));
        cambios.emplace_back(QStringLiteral("temp_tablespaces"), temporal);
        previos.emplace_back(QStringLiteral("temp_tablespaces"), actual.Temporal);
    }
    QStringList pendientes;
    try {
        const QVariant cargado = C.Valor(QStringLiteral("SELECT pg_conf_load_time()"));
        size_t hechos = 0;
        try {
            for (; hechos < cambios.size(); ++hechos) Alter_System(C, cambios[hechos].first, cambios[hechos].second);
            // The address lists and the rules they make are one transaction of their own.
            tTransaccionBd t(C);
            C.Valor(QStringLiteral("SELECT tevo_guardar_direcciones(?::text[], ?::text[])::text"),
                    {Array_Texto(Nueva.Autorizadas), Array_Texto(Nueva.Bloqueadas)});
            t.Commit();
        } catch (const tExcepcionBd&) {
            // Put back what was written, newest first; the refusal is what the caller hears.
            for (size_t i = hechos; i-- > 0;) try {
                    Alter_System(C, previos[i].first, previos[i].second);
                } catch (const tExcepcionBd&) {
                }
            throw;
        }
        {
            tTransaccionBd t(C);
            C.Valor(QStringLiteral("SELECT tevo_recargar_configuracion()"));
            t.Commit();
        }
        C.Ejecutar(QStringLiteral("SELECT set_config('tevo.reglas_cambiadas', 'on', false)"));
        Esperar_Recarga_Reglas(C, cargado);
        for (const tFila& f : C.Consultar(QStringLiteral("SELECT name FROM pg_settings WHERE pending_restart")))
            pendientes << f[0].toString();
        // A value the server took but could not apply (the system's own limit on a keepalive
        // time, for one) is not in force either.
        for (const auto& [nombre, valor] : cambios)
            if (!pendientes.contains(nombre) &&
                C.Valor(QStringLiteral("SELECT setting FROM pg_settings WHERE name = ?"), {nombre}).toString() != valor)
                pendientes << nombre;
    } catch (const tExcepcionBd& e) {
        Relanzar_Rechazo_Servidor(e);
    }
    return pendientes;
}
