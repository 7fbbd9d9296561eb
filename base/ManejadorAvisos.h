// Where the program's messages go. Avisar, Confirmar and Mostrar_Aviso (base/Avisos.h) hand
// every message to one handler: the program's own message box unless another is installed
// (the test suite's recorder answers from a script, with no window). Code below the windows
// needs only this.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// Shows one message and gives the answer: true when the first button (Yes, Accept) closed it.
// Titulo is the caption as shown; Tipo and Botones as in base/Avisos.h.
using tManejadorAvisos =
    std::function<bool(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo, uint8_t Botones)>;
// Installs the handler every message goes to and gives back the one before; an empty handler
// brings back the program's own box.
tManejadorAvisos Instalar_Manejador_Avisos(tManejadorAvisos Manejador);
// The program's own box, handed over by the windows' layer at start-up; without one (a program
// or test with no windows) messages go to the standard error output.
void Instalar_Caja_Avisos(tManejadorAvisos Caja);
