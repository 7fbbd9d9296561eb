// The administration program's names, folders and start-up state: its titles and version, the
// options file's path, whether this is the first connection, and the switch "local" (the
// server runs on this computer and is started when it is not running).
#pragma once

#include <QString>
#include <QStringList>

namespace Admin {

// "Admin Tevo Collections": the application's title and the single-instance name.
QString Nombre_Corto_Programa();
// "Administrator of Tevo Collections".
QString Nombre_Largo_Programa();
// "3.00": its first four characters are the data version the program writes.
QString Version_Programa();
// The build date as a long date without week day.
QString Fecha_Version();
QString Titulo_Con_Version();
// The collection database on the server.
QString Base_Datos_Coleccion();
// The first administrator the server's set-up makes.
QString Usuario_Inicial();

// Set by Inicializar_Comun.
QString Fichero_Opciones_Admin();
bool Primera_Conexion();
void Fijar_Primera_Conexion(bool Valor);
bool Modo_Local();

// Once, before the main window: the options file's path (the program's file name lower-cased
// with a capital first letter and ".opc", in the program folder), the first-connection flag when
// that file does not exist, the option defaults, and the switch "local" (the first argument in
// any case; no other argument is read); the windows' appearance switched on, with the edit
// controls' font Arial 8 bold.
void Inicializar_Comun(const QStringList& Argumentos);

// Versions "d.dd" compared as numbers: negative, zero or positive. An empty or unreadable
// version is lower than any other.
int Comparar_Versiones(const QString& A, const QString& B);

// With "local": the local PostgreSQL cluster of this computer (postgresql-common's
// pg_ctlcluster) started when it is not running: the one on Puerto, the port the program
// connects to, when there is one. Empty when it runs; otherwise what went wrong.
QString Arrancar_Servidor_Local(int Puerto = 0);

}  // namespace Admin
