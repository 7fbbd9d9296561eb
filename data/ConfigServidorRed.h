// The running server's configuration as the administration program's configuration page edits
// it: the session time-out, the keepalive settings and the tablespace of temporary files, as
// settings of the collection database alone (through the server's routine, within bounds: the
// server's own settings and its other databases are its administrator's), and the authorised and
// blocked client addresses, written into the program's block of the access rules. Whether logins
// are refused and the maximum of connections are read only.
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

// Reads the settings (the collection database's own where it has them, else the server's), the
// address lists and the database's state. Throws tExcepcionBd.
tConfigServidor Leer_Config_Servidor_Red(tConexionPostgres& C);

// The tablespaces a temporary file may go to (pg_default and the ones made on the server).
QStringList Tablespaces_Servidor(tConexionPostgres& C);

// Writes the settings that differ from the ones read and the address lists in one transaction
// (a refusal of any leaves all as they were), and waits until the server has loaded the rules.
// Every value is checked against the server's own limits first. New sessions of the collection
// database take the settings, this one at once. Never changes whether logins are refused. The
// result names the settings taken but not applied (the system's own limits). Throws tExcepcionBd.
QStringList Guardar_Config_Servidor_Red(tConexionPostgres& C, const tConfigServidor& Nueva);
