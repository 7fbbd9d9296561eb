// The four cipher entry points that the rest of both programs call: start-up and connection
// passwords, backup titles and blocks, package names and chunk heads. Every call stands alone:
// it prepares the key, starts from the key's initial vector and wipes the key material after.
//
// Texts here are byte strings: a key or text is taken one byte per character, and the result
// may hold any byte value, zero included, and is exactly as long as the input. Callers holding
// a QString convert it to the configuration record's single-byte code page first.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Keys of 2 to 16 bytes are accepted (zero-filled to 128 bits). Any other length makes the call
// report "El tamaño de la clave encriptadora no es correcto" through the key-length warning,
// titled with the operation's name, and return an empty result.
QByteArray Encripta(const QByteArray& Texto, const QByteArray& Clave);
QByteArray Desencripta(const QByteArray& Texto, const QByteArray& Clave);
QByteArray EncriptaBuffer(const void* Buffer, qsizetype Longitud, const QByteArray& Clave);
QByteArray DesencriptaBuffer(const void* Buffer, qsizetype Longitud, const QByteArray& Clave);

// The data layer shows no boxes itself: the start-up hands over the routine that shows the
// key-length warning (the program's warning box). Until then, or after an empty function is
// given, the warning goes to the "tevo.data.cipher" log category. Never receives a key.
using tAvisoClave = std::function<void(const QString& Titulo, const QString& Mensaje)>;
void Asignar_Aviso_Clave(tAvisoClave Aviso);
