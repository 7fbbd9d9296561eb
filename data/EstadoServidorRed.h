// The state of the multi-user server as the administration program's status page shows it, and
// the few changes made from there: ending one session, refusing and accepting logins to the
// collection database ("deactivate" and "activate"). An administrator of the program is no
// superuser: the sessions of other roles, ending them and writing the access rules go through
// SECURITY DEFINER functions (installed with the users' ones), which answer only for the
// collection database and only touch the sessions of the program's own users.
#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

class tConexionPostgres;
struct tDatosConexionPostgres;

// Installs (or replaces) the functions; needs a superuser. Run with the users' functions.
void Instalar_Funciones_Estado_Servidor(tConexionPostgres& Superusuario);

struct tSesionServidor {
    int Pid = 0;
    QString Usuario;
    QString Direccion;  // empty: a local (socket) connection
    QDateTime Inicio, Ultimo_Cambio;  // in UTC
    bool Tls = false;
};

struct tEstadoServidor {
    QString Version;
    double Memoria_MB = 0;  // shared_buffers
    QString Direcciones;    // listen_addresses
    int Puerto = 0;
    qint64 Segundos_Activo = -1;  // -1: the collection database refuses logins
    qint64 Tamano_Bytes = 0;
    qint64 Transacciones = 0;
    int Sesiones_Servidor = 0;  // client sessions of the whole server
    std::vector<tSesionServidor> Sesiones;  // those on the collection database
};

// The one statement that reads it (the benchmark runs it straight).
QString Sentencia_Estado_Servidor();
// Everything the page shows, in one round trip. Throws tExcepcionBd.
tEstadoServidor Leer_Estado_Servidor(tConexionPostgres& C);

// Whether the collection database accepts logins (it is not deactivated, nor closed for an
// upgrade by its connection limit).
bool Servidor_Activo_Red(tConexionPostgres& C);

// Ends a session of one of the program's users on the collection database (never the caller's
// own). Throws tExcepcionBd; a refusal of the server (42501) carries a message.
void Terminar_Sesion_Red(tConexionPostgres& C, int Pid);

// Deactivate (Activo false): logins to the collection database are refused to everyone but the
// program's administrators (so that one of them can activate it again), and the sessions of the
// other users are ended. Activate (true): the access rules as the users' rows make them. Waits
// until the server has loaded the new rules. Throws tExcepcionBd.
void Activar_Servidor_Red(tConexionPostgres& C, bool Activo);

// The collection database (Datos.Base_Datos) closed to logins by an administrator's structure
// check whose session ended without opening it again: opened again through the server's routine
// of the maintenance database (Datos' user, there), with the limit it had. True when it was
// opened; false when it was not closed that way, or on any failure (logged).
bool Reabrir_Base_Red(const tDatosConexionPostgres& Datos);
