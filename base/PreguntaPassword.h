// Asking the user for a password from a layer below the windows: the start-up hands over the
// program's password dialog (shell/Password.h); tests may hand over a script.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// Whether a typed text is the password wanted. An empty check takes any non-empty text.
using tComprobarPassword = std::function<bool(const QString& Tecleado)>;

// Asks with Titulo as caption and checks the typed text with Comprobar, within Limite attempts
// (0: unlimited); Modo_Mayusculas 1 turns typed letters into capitals. True when the question
// ended with OK, and Tecleado then holds the text as typed; otherwise it is empty.
using tPreguntaPassword = std::function<bool(QString& Tecleado, const QString& Titulo, const tComprobarPassword& Comprobar,
                                             uint8_t Modo_Mayusculas, int Limite)>;

// Hands over the routine that asks; an empty one leaves no way to ask.
void Instalar_Pregunta_Password(tPreguntaPassword Pregunta);

// Asks through the installed routine. With none (a program without windows) nothing can be
// typed: False, and Tecleado is empty.
bool Preguntar_Password(QString& Tecleado, const QString& Titulo, const tComprobarPassword& Comprobar,
                        uint8_t Modo_Mayusculas, int Limite);
