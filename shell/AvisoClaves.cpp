// The keys file at start-up, shared by both programs.
#include "shell/AvisoClaves.h"

#include "base/ClavesPrograma.h"
#include "base/Seguridad.h"
#include "base/Avisos.h"

bool Preparar_Claves() {
    // Nothing that needs a key may run before the keys file is known to be sound.
    try {
        Comprobar_Fichero_Claves();
    } catch (const std::exception& e) {
        Avisar(QString(), QString::fromUtf8(e.what()), taError);
        return false;
    }
    Asignar_Aviso_Clave([](const QString& Titulo, const QString& Mensaje) { Avisar(Titulo, Mensaje, taAdvertencia); });
    return true;
}
