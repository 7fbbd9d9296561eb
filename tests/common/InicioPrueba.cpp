// Every test program starts as the programs do: once its application object exists, the
// program's windows are handed to the layers below (the message box, the password question, the
// progress windows, the grids' services). Linked into each suite as an object of its own, so it
// runs whether or not the suite uses anything else of the test support. Saved server passwords
// go to the program folder's file, never to the desktop's secret store of whoever runs the tests.
#include "base/PasswordServidor.h"
#include "shell/InstalarVentanas.h"

#include <QCoreApplication>

namespace {
void Instalar_Ventanas_Prueba() {
    Instalar_Ventanas_Programa();
    Passwords_Servidor_Sin_Escritorio(true);
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Instalar_Ventanas_Prueba)
