// The data password: the start-up question and the key chain that wraps the typed password.
//
// Chain: typed password -> Encripta with Clave_Password = the stored form (what the configuration
// record keeps, Password_Guardado) -> Encripta with Clave_Fija = the data key Clave_Datos.
// Neither the typed password nor its stored form is ever written in the clear.
#pragma once

#include <QByteArray>
#include <QString>

// True when the single-user start-up obtained a data key from the start-up password.
extern bool Datos_Con_Password;

// With Pedir False: no password is wanted, the data key is emptied; True. With Pedir True: the
// password dialog (two attempts) checks the typed password against Guardado (a stored form);
// when accepted the data key is built from the typed password and the result is True; when
// cancelled or refused the data key is left as it was and the result is False.
bool Pedir_Password_Datos(const QString& Titulo, const QByteArray& Guardado, bool Pedir);

// The stored form of the data password: unwrapped from the data key when there is one, else the
// one in the configuration record. The expected value of every password question, and the
// password of backups and of the encrypted data package.
QByteArray Password_Datos();
