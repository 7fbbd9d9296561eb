// Asking the user for a password from a layer below the windows: the start-up hands over the
// program's password dialog (shell/Password.h); tests may hand over a script.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

// Asks with Titulo as caption and checks the typed text against Esperado (a stored form; empty
// accepts any non-empty text), enciphered with Clave first when Clave is not empty, within Limite
// attempts (0: unlimited); Modo_Mayusculas 1 turns typed letters into capitals. True when the
// question ended with OK, and Tecleado then holds the text as typed; otherwise it is empty.
using tPreguntaPassword = std::function<bool(QString& Tecleado, const QString& Titulo, const QByteArray& Esperado,
                                             const QByteArray& Clave, uint8_t Modo_Mayusculas, int Limite)>;

// Hands over the routine that asks; an empty one leaves no way to ask.
void Instalar_Pregunta_Password(tPreguntaPassword Pregunta);

// Asks through the installed routine. With none (a program without windows) nothing can be
// typed: False, and Tecleado is empty.
bool Preguntar_Password(QString& Tecleado, const QString& Titulo, const QByteArray& Esperado, const QByteArray& Clave,
                        uint8_t Modo_Mayusculas, int Limite);
