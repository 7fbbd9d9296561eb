// The multi-user server's side of the users: each user of the collection manager is a login
// role of the server with a SCRAM password, the rights byte kept in BdRedUsuarios is enforced by
// the server through memberships of a few group roles that hold the table grants, and a user
// bound to one computer is refused by the server's own access rules (pg_hba) anywhere else.
// The collection manager only reads what is written here; the administration program and the
// setup tool write it through Preparar_Servidor_Multiusuario and Aplicar_Derechos_Usuario.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class tConexion;
class tConexionPostgres;

// The rights set: element i is bit i (0 administrator, 1 auxiliary tables, 2 create, 3 modify,
// 4 delete, 7 print); elements 5 and 6 are never set.
using tDerechosUsuario = quint8;
namespace DerechoUsuario {
constexpr quint8 Administrador = 0, TablasAuxiliares = 1, Crear = 2, Modificar = 3, Eliminar = 4, Imprimir = 7;
}
constexpr tDerechosUsuario DERECHOS_ADMINISTRADOR = 0x9F;

// One row of BdRedUsuarios as the administration program edits it (no password: the server
// keeps only the verifier of its login role).
struct tUsuarioRed {
    QString Usuario;
    QString NombreCompleto;
    QString Notas;
    bool fIpConexion = false;
    QString IpConexion;  // three digits per part
    bool fAdmin = false, fBdsAux = false, fCrear = false, fModificar = false, fEliminar = false, fImprimir = false;
    // The rights profile (BdRedPrivilegios) the rights were taken from; 0 when set by hand.
    qint64 pPrivilegios = 0;
    // The password given is provisional: the user must choose its own at its next login, and until
    // then the server lets it in only from the server's own computer. False leaves the user's
    // state as it is (a user leaves it only by choosing a password, Cambiar_Password_Propia).
    bool Password_Provisional = false;
};

// The rights byte of a user's flags: an administrator has every element (0x9F).
tDerechosUsuario Derechos_De_Usuario(const tUsuarioRed& U);

// An IPv4 address with every part written with three digits ("192.168.001.010"); empty for an
// empty text, for "0.0.0.0" in any form and for anything that is not four parts of 0 to 255.
QString Ip_Tres_Digitos(const QString& Ip);
// The same address without leading zeros ("192.168.1.10"); empty as above.
QString Ip_Sin_Ceros(const QString& Ip);

// The server login role of a user name: the name in lower case, so that the name matches
// without regard to case as it does in BdRedUsuarios. Only letters, digits and "_ . -" (1 to
// 15 characters) make a role; any other name throws tExcepcionBd, so nothing typed can change
// a statement or an access rule.
QString Rol_Usuario(const QString& Usuario);

// How the server treats a table's writes: catalogue items (and their attachments) by the create,
// modify and delete rights; lookup and reference tables by the same rights only with the
// auxiliary-tables right; the saved layouts by every user; the control tables by administrators.
enum class tClaseTablaServidor { Catalogo, Auxiliar, Configuracion, Control };
tClaseTablaServidor Clase_Tabla_Servidor(const QString& Tabla);

// The group roles that carry the grants, and whether a user with the rights belongs to each.
// Every user belongs to the first one, the reading group: a login role that belongs to it
// directly is one the program made.
struct tGrupoServidor {
    const char* Rol;
    bool (*Miembro)(tDerechosUsuario);
};
const std::vector<tGrupoServidor>& Grupos_Servidor();
// The group of the users whose password is provisional (Password_Provisional): the access rules
// let its members in from the server's own computer only.
constexpr const char* GRUPO_PASSWORD_PROVISIONAL = "tevo_password_inicial";
// Where the verifier of each provisional password is recorded when it is given: a schema no
// user may enter. The one routine by which a user leaves the group compares it with the
// verifier the user's login has, and lets the user out only when they differ.
constexpr const char* TABLA_PASSWORDS_PROVISIONALES = "tevo_privado.passwords_provisionales";

// The order the users page lists the users in: their names whatever the case. The server keeps
// an index on exactly this expression, so the page reads its rows in order without a sort.
constexpr const char* ORDEN_USUARIOS_RED = "lower(sUsuario)";

// How many sessions a user of the program may have at once, and how long one of its statements
// may run (a session may ask for longer itself, as the administration program's long tasks do).
constexpr int LIMITE_CONEXIONES_USUARIO = 16;
constexpr const char* TIEMPO_MAXIMO_SENTENCIA = "10min";

// Once per database (and again after a structure upgrade): first makes the database and the
// program's schemas the connected superuser's again (Sanear_Esquema), then makes the group roles,
// takes every right away from PUBLIC, grants the tables by their class (SELECT, INSERT, UPDATE
// and DELETE only: never TRIGGER, REFERENCES or TRUNCATE; the keys that the server numbers are
// never written by users), keeps each user's saved layouts its own, makes the users table unable
// to hold a password, indexes the users in the page's order (ORDEN_USUARIOS_RED), drops every
// trigger on the program's tables (Quitar_Disparadores_Ajenos), takes from everyone the locks on
// any number and new large objects, limits every user's sessions and statements, opens the
// database again when a session that closed it to logins has ended, and writes the fixed lists.
// Admin is a superuser's connection to the collection database. The result names what was found
// changed and put right (objects of others dropped, owners reset), for the caller to report.
QStringList Preparar_Servidor_Multiusuario(tConexionPostgres& Admin);

// Makes the schema Esquema the connected superuser's alone: its owner, no right to create in it
// for anyone else, and no object in it that another role owns (the program's tables get the
// superuser as their owner again; anything else is dropped, but what another superuser made
// stays, unless it is a routine named like the program's, which the set-up makes again). The
// superuser's routines call others in this schema: an object of anyone else's there could stand
// in for one of them. The result names each change.
QStringList Sanear_Esquema(tConexionPostgres& Superusuario, const QString& Esquema);

// Drops every trigger on the program's tables (the program makes none: one found there was put
// by someone else, and would run with the rights of whoever writes the table next). Needs the
// tables' owner or a superuser. The names dropped, for the caller to report.
QStringList Quitar_Disparadores_Ajenos(tConexionPostgres& Admin);

// Throws tExcepcionBd (ERROR_USUARIO_PASSWORD) with a message for the administrator unless
// Usuario can be a user of this program: a valid name (Rol_Usuario) that is not reserved by the
// server or the program ("postgres", "public", "pg_*", "tevo_*" and the like), and that is no
// existing role of the server other than one this program made (Es_Rol_Del_Programa). Nothing
// is written.
void Comprobar_Nombre_Usuario_Red(tConexionPostgres& Admin, const QString& Usuario);
// Whether Rol is a login role this program made: it belongs directly to the reading group, and
// it is no superuser and may not create roles or databases, replicate or bypass row security.
bool Es_Rol_Del_Programa(tConexionPostgres& C, const QString& Rol);

// Creates or updates a user: its login role (Password sets or replaces its password; empty
// keeps the one it has, and a new user without one is refused), its group memberships by its
// rights, its session limits, its BdRedUsuarios row, and the server's access rules, all in one
// transaction. The name is checked first (Comprobar_Nombre_Usuario_Red). Needs a superuser's
// connection. Throws tExcepcionBd. The result is what Aplicar_Reglas_Acceso reports.
QStringList Aplicar_Derechos_Usuario(tConexionPostgres& Admin, const tUsuarioRed& U, const QString& Password);
// A password of 16 letters and digits from the system's random source (about 95 bits), without
// the characters that are easily mistaken for one another when read off a screen.
QString Password_Aleatoria();
// Creates the first administrator of a new server, Nombre, with Password or, when it is empty,
// with Password_Aleatoria. The password is provisional (Password_Provisional). Roles serve every
// database of the server: a name that is already a role is refused (tExcepcionBd), never
// changed. The role, its row and its access rules are made together or not at all. The result
// is the password, for the caller to show once; Omitidos receives what Aplicar_Reglas_Acceso
// reports.
QString Crear_Primer_Administrador(tConexionPostgres& Admin, const QString& Nombre, const QString& Password,
                                   QStringList* Omitidos = nullptr);
// Whether the set-up may make or change the user Usuario of the connection's database: its role
// does not exist yet, or it is a user of this database (it has a row in BdRedUsuarios). Roles
// serve every database of the server; one that is no user here is someone else's.
bool Usuario_De_La_Base(tConexionPostgres& Admin, const QString& Usuario);
// The name for the first administrator of a database: "user1", or, when that role exists
// already (the first administrator of another database of the server), "user1_2", "user1_3"...
QString Nombre_Primer_Administrador(tConexionPostgres& Admin);
// Removes a user: its row and its access rules, and its login role when the program made it (a
// row naming any other role is removed without touching that role).
void Eliminar_Usuario_Red(tConexionPostgres& Admin, const QString& Usuario);

// Whether the connected user's password is provisional (it must choose its own first).
bool Password_Provisional(tConexionPostgres& C);
// The connected user replaces its own password (only the verifier reaches the server) and, when
// it was provisional, leaves that state, so that it may log in from its other computers again:
// the server's routine takes the new password only as a verifier with the provisional one's
// salt and rounds, and refuses it when it is the provisional password. Throws tExcepcionBd.
void Cambiar_Password_Propia(tConexionPostgres& C, const QString& Nueva);

// Whether the program's users must connect with TLS: the setting made by Fijar_Tls_Obligatorio
// for the connection's database, or, when it was never set, whether the server offers TLS.
bool Tls_Obligatorio(tConexionPostgres& C);
// Records for the connection's database whether its users must connect with TLS (superuser);
// the access rules follow it at their next rewrite. Throws tExcepcionBd when TLS is asked of a
// server that does not offer it.
void Fijar_Tls_Obligatorio(tConexionPostgres& Admin, bool Tls);

// Rewrites the server's access rules for the users of the connection's database and makes the
// server load them. Needs a superuser connection; a file the server cannot parse is put back.
// Rows of BdRedUsuarios that name no role this program made (a superuser, a group, someone
// else's role) get no rule: their names are the result, for the caller to report.
QStringList Aplicar_Reglas_Acceso(tConexionPostgres& Admin);

// Writes the fixed lists (functions, months, ownership states) where they do not hold them yet;
// a list whose first row already holds its first name is the user's and stays as it is.
// Works on either engine; rows the server numbers leave its key generator past them.
void Escribir_Tablas_Fijas(tConexion& C);
