// The running server's configuration as the administration program's configuration page edits
// it: the session time-out and the keepalive settings (ALTER SYSTEM, which the server's set-up
// lets the program's administrators run for these settings only), the tablespace of temporary
// files, and the authorised and blocked client addresses, written into the program's block of
// the access rules. Whether logins are refused and the maximum of connections are read only.
#pragma once

#include <QString>
#include <QStringList>

class tConexionPostgres;

struct tConfigServidor {
    bool fDenegarAccesos = false;  // the collection database refuses logins (deactivated)
    int MaxConexiones = 0;         // max_connections
    // In seconds, as the page shows them (idle_session_timeout is kept in milliseconds).
    qint64 Timeout = 0;     // idle_session_timeout
    qint64 Expiracion = 0;  // tcp_keepalives_idle
    qint64 Intervalo = 0;   // tcp_keepalives_interval
    qint64 MaxMuertas = 0;  // tcp_keepalives_count
    QString Temporal;       // temp_tablespaces
    // Specific addresses only: an empty authorised list lets every address in.
    QStringList Autorizadas, Bloqueadas;
};

// Reads the settings in force, the address lists and the database's state. Throws tExcepcionBd.
tConfigServidor Leer_Config_Servidor_Red(tConexionPostgres& C);

// The tablespaces a temporary file may go to (pg_default and the ones made on the server).
QStringList Tablespaces_Servidor(tConexionPostgres& C);

// Writes the settings that differ from the ones in force and the address lists, makes the server
// load them and waits until it has. Every value is checked against the server's own limits
// first; ALTER SYSTEM runs outside a transaction, so when the server refuses one, the values
// already written are put back. Never changes whether logins are refused. The result names the
// settings that are not in force as written: waiting for a restart of the server, or taken but
// not applied (the system's own limits). Throws tExcepcionBd.
QStringList Guardar_Config_Servidor_Red(tConexionPostgres& C, const tConfigServidor& Nueva);
