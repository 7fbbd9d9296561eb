// The users of the multi-user server as the administration program changes them. Its
// administrators are ordinary login roles (members of tevo_admin, no CREATEROLE: on this server
// version a role that may create roles may also grant itself the server's file and program
// rights, which is a superuser in all but name). What only a superuser may do (make, change or
// drop a login role, write the access rules) goes through a few SECURITY DEFINER functions that
// the server's set-up installs (Instalar_Funciones_Gestion_Usuarios): they run only for
// tevo_admin, take only names that match the users' pattern and roles this program made, only
// the program's groups, only SCRAM verifiers, and keep one administrator at least. Each change
// of a user (role, memberships, row, rules) is one transaction, the rules file written last.
#pragma once

#include "data/ServidorMultiusuario.h"

#include <QString>
#include <QList>
#include <QStringList>
#include <functional>
#include <vector>

class tConexionPostgres;
class tExcepcionBd;
class QVariant;

// Installs (or replaces) the functions in the connection's database. Needs a superuser; run by
// Preparar_Servidor_Multiusuario, so that an upgrade keeps them.
void Instalar_Funciones_Gestion_Usuarios(tConexionPostgres& Superusuario);

// A refusal of the server (42501) rethrown with its own words, as the administrator reads them;
// anything else rethrown as it is.
[[noreturn]] void Relanzar_Rechazo_Servidor(const tExcepcionBd& e);
// New access rules reach the server's main process by a signal: waits until this session has
// seen the reload (pg_conf_load_time() other than Antes), so that the next login meets them.
void Esperar_Recarga_Reglas(tConexionPostgres& C, const QVariant& Antes);

// One user as the administrator edits it, with the row's key (0 for a new user).
struct tFilaUsuarioRed {
    qint64 IdRegistro = 0;
    tUsuarioRed Usuario;
    QString Perfil;  // the name of the profile Usuario.pPrivilegios names (sPrivilegios); empty for none
};

// The rights in words of the users grid: "Administrator (all rights granted)", "All rights
// granted", or "Read" with "-Create", "-Modify", "-Delete", "-Aux. DBs." and "-Print" added.
QString Texto_Derechos(const tUsuarioRed& U);
// Appends "-" when Texto is not empty, then Palabra.
void Anadir_Texto_Derecho(const QString& Palabra, QString& Texto);

// What the editor makes of the rights check boxes: an administrator has every right; otherwise
// the auxiliary tables only together with create and modify.
void Normalizar_Derechos(tUsuarioRed& U);

// The refusals of a change, checked before anything is written; an empty text lets it go.
// Modo: 1 edit, 2 create, 3 delete. Conectado: the administrator's own user name.
// Era_Admin: the row's administrator flag before the change. Num_Admins: administrators on the
// server. Existentes: the user names already there (a new name that differs only in case is
// refused). Password: what was typed (new users need 8 to 15 characters; empty keeps it).
QString Rechazo_Cambio_Usuario(int Modo, const tUsuarioRed& U, const QString& Conectado, bool Era_Admin, int Num_Admins,
                               const QStringList& Existentes, const QString& Password);

// The users' rows in name order.
std::vector<tFilaUsuarioRed> Leer_Usuarios_Red(tConexionPostgres& C);
// The statement Leer_Usuarios_Red runs, on a server with profiles or without them.
QString Sql_Usuarios_Red(bool Perfiles);
// Administrators counted on the server: login roles of the program in tevo_admin.
int Num_Administradores(tConexionPostgres& C);
// Sessions of a user on the server (the names of their computers or their process numbers).
QStringList Sesiones_Usuario(tConexionPostgres& C, const QString& Usuario);
// Sessions of the program's users on the connection's database other than this one and the
// server processes in Propias (the administrator's own other session).
int Otras_Sesiones(tConexionPostgres& C, const QList<int>& Propias = {});

// Creates (Id 0) or changes a user as the connected administrator: role, memberships, row and
// access rules in one transaction. Password empty keeps the current one. Returns the row's key.
// Throws tExcepcionBd; a refusal of the server (42501) carries a message for the administrator.
qint64 Guardar_Usuario_Red(tConexionPostgres& C, const tFilaUsuarioRed& F, const QString& Password);
// Ends the user's sessions, removes its row, its login role and its rules, in one transaction.
void Borrar_Usuario_Red(tConexionPostgres& C, const QString& Usuario);

// Brings the server's roles in step with the rows, when no other session is on the database:
// every row's rights applied again, login roles of the program without a row removed once
// Confirmar_Quitar says so (it receives their names and answers those to remove: roles serve
// every database of the server),
// the access rules written once. Rows without a login role are listed in Sin_Password (they need
// a password from the administrator). False when other sessions kept it from running.
bool Sincronizar_Usuarios_Red(tConexionPostgres& C, const std::function<QStringList(const QStringList&)>& Confirmar_Quitar,
                              QStringList* Sin_Password = nullptr, const QList<int>& Propias = {});
