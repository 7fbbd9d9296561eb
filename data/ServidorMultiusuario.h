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
struct tGrupoServidor {
    const char* Rol;
    bool (*Miembro)(tDerechosUsuario);
};
const std::vector<tGrupoServidor>& Grupos_Servidor();

// Once per database (and again after a structure upgrade): makes the group roles, takes every
// right away from PUBLIC, grants the tables by their class, and makes the users table unable to
// hold a password. Admin is a connection of a role that may create roles (a superuser in
// practice) to the collection database.
void Preparar_Servidor_Multiusuario(tConexionPostgres& Admin);

// Creates or updates a user: its login role (Password sets or replaces its password; empty
// keeps the one it has, and a new user without one is refused), its group memberships by its
// rights, its BdRedUsuarios row, and the server's access rules. Throws tExcepcionBd.
void Aplicar_Derechos_Usuario(tConexionPostgres& Admin, const tUsuarioRed& U, const QString& Password);
// Removes a user: its row, its access rules and its login role.
void Eliminar_Usuario_Red(tConexionPostgres& Admin, const QString& Usuario);

// The access-rule lines of the users of Base_Datos, from their rows: a user bound to a computer
// is allowed from that address only and refused from anywhere else (local sockets included);
// every user must give its password (SCRAM).
QStringList Reglas_Acceso_Usuarios(const QString& Base_Datos, const std::vector<tUsuarioRed>& Usuarios);
// The access-rules file with the block of Base_Datos replaced by Reglas (put first, where it
// wins over the server's general rules), or removed when there are none; the rest of the file
// is kept as it was.
QString Reemplazar_Bloque_Reglas(const QString& Fichero, const QString& Base_Datos, const QStringList& Reglas);
// Rewrites the server's access rules for the users of the connection's database and makes the
// server load them. Needs a superuser connection; a file the server cannot parse is put back.
void Aplicar_Reglas_Acceso(tConexionPostgres& Admin);
