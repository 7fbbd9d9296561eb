// Asking the user for a password from a layer below the windows.
#include "base/PreguntaPassword.h"

namespace {
tPreguntaPassword& Pregunta() {
    static tPreguntaPassword p;
    return p;
}
}  // namespace

void Instalar_Pregunta_Password(tPreguntaPassword P) { Pregunta() = std::move(P); }

bool Preguntar_Password(QString& Tecleado, const QString& Titulo, const tComprobarPassword& Comprobar,
                        uint8_t Modo_Mayusculas, int Limite) {
    Tecleado.clear();
    if (!Pregunta()) return false;
    return Pregunta()(Tecleado, Titulo, Comprobar, Modo_Mayusculas, Limite);
}
