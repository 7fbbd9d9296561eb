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

// Reads the collection database's settings into one tConfigServidor and writes back those that
// differ. Saving starts by reading again, checks each difference, then writes settings and address
// lists in one transaction, waits for the rules to be reloaded and sets the new values in its own
// session. Reading and saving both go through kParametros, so the units convert by the same factor
// in both directions.
struct tParametro {
    const char* Nombre;
    // A pointer to member lets one loop read, compare and write the field of each numeric setting.
    qint64 tConfigServidor::*Campo;
    qint64 Factor;  // page unit to the server's unit
};
// A server value of 600000 for idle_session_timeout reads as 600 in Timeout and is multiplied back
// on saving. A name added here must also go into the IN list of Leer_Config_Servidor_Red, or its
// field stays 0.
const tParametro kParametros[] = {{"idle_session_timeout", &tConfigServidor::Timeout, 1000},
                                  {"tcp_keepalives_idle", &tConfigServidor::Expiracion, 1},
                                  {"tcp_keepalives_interval", &tConfigServidor::Intervalo, 1},
                                  {"tcp_keepalives_count", &tConfigServidor::MaxMuertas, 1}};

// Makes a PostgreSQL array literal: a and b give {"a","b"}, an empty list gives {}. The elements
// go in unescaped, so they must hold no quote or backslash.
QString Array_Texto(const QStringList& Elementos) {
    QStringList e;
    for (const QString& s : Elementos) e << QLatin1Char('"') + s + QLatin1Char('"');  // dotted numbers, checked
    return QLatin1Char('{') + e.join(QLatin1Char(',')) + QLatin1Char('}');
}

}  // namespace

tConfigServidor Leer_Config_Servidor_Red(tConexionPostgres& C) {
    tConfigServidor r;
    // The collection database's own value where it has one (a session takes it when it begins,
    // so this one may not have it yet), else the server's.
    for (const tFila& f : C.Consultar(QStringLiteral(
             "SELECT p.name, coalesce((SELECT substr(s, length(p.name) + 2) FROM pg_db_role_setting d, unnest(d.setconfig) s "
             "WHERE d.setrole = 0 AND d.setdatabase = (SELECT oid FROM pg_database WHERE datname = current_database()) "
             "AND s LIKE p.name || '=%'), p.setting) FROM pg_settings p WHERE p.name IN ('max_connections', "
             "'idle_session_timeout', 'tcp_keepalives_idle', 'tcp_keepalives_interval', 'tcp_keepalives_count', "
             "'temp_tablespaces')"))) {
        // The rows come in no fixed order, so each one is matched by its name.
        const QString n = f[0].toString();
        if (n == QLatin1String("max_connections")) r.MaxConexiones = f[1].toInt();
        else if (n == QLatin1String("temp_tablespaces")) r.Temporal = f[1].toString().remove(QLatin1Char('"'));
        // Whole division: 1500 ms reads as 1 s. Saving compares in seconds too, so an untouched 1
        // leaves the server's 1500 as it is.
        for (const tParametro& p : kParametros)
            if (n == QLatin1String(p.Nombre)) r.*p.Campo = f[1].toLongLong() / p.Factor;
    }
    for (const tFila& f : C.Consultar(QStringLiteral("SELECT bloqueada, direccion FROM tevo_leer_direcciones()")))
        (f[0].toBool() ? r.Bloqueadas : r.Autorizadas) << f[1].toString();
    r.fDenegarAccesos = !Servidor_Activo_Red(C);
    return r;
}

// pg_default comes first because true sorts before false under DESC; the others follow by name.
QStringList Tablespaces_Servidor(tConexionPostgres& C) {
    QStringList r;
    for (const tFila& f : C.Consultar(QStringLiteral(
             "SELECT spcname FROM pg_tablespace WHERE spcname <> 'pg_global' ORDER BY spcname = 'pg_default' DESC, 1")))
        r << f[0].toString();
    return r;
}

QStringList Guardar_Config_Servidor_Red(tConexionPostgres& C, const tConfigServidor& Nueva) {
    // Differences are measured against what the server holds now, not against what the page once
    // loaded.
    const tConfigServidor actual = Leer_Config_Servidor_Red(C);
    // What changes, checked against the server's own limits before anything is written.
    std::vector<std::pair<QString, QString>> cambios;  // name, new value
    for (const tParametro& p : kParametros) {
        if (Nueva.*p.Campo == actual.*p.Campo) continue;
        const QString nombre = QLatin1String(p.Nombre);
        const std::vector<tFila> f = C.Consultar(
            QStringLiteral("SELECT min_val::bigint, max_val::bigint FROM pg_settings WHERE name = ?"), {nombre});
        if (f.empty()) throw tExcepcionBd(ERROR_NINGUNO, QStringLiteral("The server has no setting %1.").arg(nombre));
        // The limits are in the server's unit, so a Timeout of 600 is compared as 600000; the
        // message divides them back.
        const qint64 v = Nueva.*p.Campo * p.Factor;
        if (Nueva.*p.Campo < 0 || v < f[0][0].toLongLong() || v > f[0][1].toLongLong())
            throw tExcepcionBd(ERROR_NINGUNO, QStringLiteral("The value %1 is out of the range the server accepts for %2 "
                                                             "(%3 to %4).")
                                                  .arg(Nueva.*p.Campo)
                                                  .arg(nombre)
                                                  .arg(f[0][0].toLongLong() / p.Factor)
                                                  .arg(f[0][1].toLongLong() / p.Factor));
        cambios.emplace_back(nombre, QString::number(v));
    }
    const QString temporal = Nueva.Temporal.trimmed();
    if (temporal != actual.Temporal.trimmed()) {
        const QStringList existentes = Tablespaces_Servidor(C);
        // An emptied list has no names to check and is written as an empty value.
        for (const QString& t : temporal.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!existentes.contains(t.trimmed()))
                throw tExcepcionBd(ERROR_NINGUNO, QStringLiteral("The server has no tablespace called \"%1\".").arg(t.trimmed()));
        cambios.emplace_back(QStringLiteral("temp_tablespaces"), temporal);
    }
    QStringList pendientes;
    try {
        // Taken before the commit, so that the wait below has the load time from before this
        // change to compare with.
        const QVariant cargado = C.Valor(QStringLiteral("SELECT pg_conf_load_time()"));
        {
            // The settings, the address lists and the rules they make: all or nothing.
            tTransaccionBd t(C);
            for (const auto& [nombre, valor] : cambios)
                C.Valor(QStringLiteral("SELECT tevo_fijar_parametro(?, ?)::text"), {nombre, valor});
            // The lists are written even when no setting has changed.
            C.Valor(QStringLiteral("SELECT tevo_guardar_direcciones(?::text[], ?::text[])::text"),
                    {Array_Texto(Nueva.Autorizadas), Array_Texto(Nueva.Bloqueadas)});
            t.Commit();
        }
        // The commit is done by now: a failure from here on is reported but undoes nothing that
        // was saved.
        Esperar_Recarga_Reglas(C, cargado);
        // New sessions take them; this one takes them now, which also shows a value the system
        // does not apply (its own limit on a keep-alive time, for one): that one is not in force.
        for (const auto& [nombre, valor] : cambios) {
            // The false makes the value last for the session instead of the current transaction.
            C.Valor(QStringLiteral("SELECT set_config(?, ?, false)"), {nombre, valor});
            if (nombre != QLatin1String("temp_tablespaces") &&
                C.Valor(QStringLiteral("SELECT setting FROM pg_settings WHERE name = ?"), {nombre}).toString() != valor)
                pendientes << nombre;
        }
    } catch (const tExcepcionBd& e) {
        // The range and tablespace checks lie outside the try, so their messages reach the caller
        // unchanged.
        Relanzar_Rechazo_Servidor(e);
    }
    return pendientes;
}
