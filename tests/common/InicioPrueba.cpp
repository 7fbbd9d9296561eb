// Every test program starts as the programs do: once its application object exists, the
// program's windows are handed to the layers below (the message box, the password question, the
// progress windows, the grids' services). Linked into each suite as an object of its own, so it
// runs whether or not the suite uses anything else of the test support. Saved server passwords
// go to the program folder's file, never to the desktop's secret store of whoever runs the tests.
// The passwords and keys the suites store get verifiers of a thousand rounds: made and checked
// through the program's own code, they cost a suite milliseconds where the program's strong
// counts cost it seconds each (minutes under the sanitizers); the suites that check the strong
// counts lift the limit.
#include "base/PasswordServidor.h"
#include "base/VerificadorClave.h"
#include "shell/InstalarVentanas.h"

#include <QCoreApplication>

namespace {
constexpr int kIteracionesPrueba = 1000;

void Instalar_Ventanas_Prueba() {
    Instalar_Ventanas_Programa();
    Passwords_Servidor_Sin_Escritorio(true);
    Limitar_Iteraciones_Nuevas(kIteracionesPrueba);
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Instalar_Ventanas_Prueba)
