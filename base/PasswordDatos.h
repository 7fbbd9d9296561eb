// The program's start-up password and the keys that come from it.
//
// Nothing stored can be turned back into the password: the options file keeps a salted, slow
// verifier of it (Guardar_Password). The password as typed is held in memory for the session
// after a right entry (or after the user sets it), and every key that comes from it is computed
// from that copy: the key of the data package, and the block key of backups. Later questions
// (restore from the tray, the options, the security page) check the typed text against the
// verifier.
#pragma once

#include <QByteArray>
#include <QString>

// True when the single-user start-up obtained the start-up password.
extern bool Datos_Con_Password;

// Whether Tecleado is the program's password. An earlier version's record (the password
// enciphered in the options file) that admits it is converted on the spot: a verifier takes the
// place of the enciphered form, which is overwritten, and the options file is written. False
// when no password is stored.
bool Comprobar_Password_Programa(const QString& Tecleado);

// The start-up question. With Pedir False no password is wanted: True, and the session keeps
// none. With Pedir True the password dialog (two attempts) checks the typed text
// (Comprobar_Password_Programa); accepted: the session keeps the text and the result is True;
// cancelled or refused: False, and the session's copy is left as it was.
bool Pedir_Password_Datos(const QString& Titulo, bool Pedir);
// A later question for the program's password (two attempts): True when the right one was
// typed; the session keeps it when it had none.
bool Pedir_Password_Programa(const QString& Titulo);

// The session's copy of the password as typed, in memory only; forgetting overwrites it.
void Recordar_Password_Sesion(const QString& Password);
void Olvidar_Password_Sesion();
bool Hay_Password_Sesion();

// The key of a data package written under Password: its UTF-8 text (the package derives its
// content key from it with the header's salt). Empty for an empty password.
QByteArray Clave_Paquete_De(const QString& Password);
// The block key of backups made under Password, and the key under which earlier versions wrote
// packages: Password enciphered with Clave_Password, as those versions stored it. It is computed
// from the typed text only, never read from a file. Empty for an empty password.
QByteArray Password_Datos_De(const QString& Password);
// The two for the session's copy; empty without one.
QByteArray Clave_Paquete_Datos();
QByteArray Password_Datos();
