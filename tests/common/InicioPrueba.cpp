// Every test program starts as the programs do: once its application object exists, the
// program's windows are handed to the layers below (the message box, the password question, the
// progress windows, the grids' services). Linked into each suite as an object of its own, so it
// runs whether or not the suite uses anything else of the test support.
#include "shell/InstalarVentanas.h"

#include <QCoreApplication>

namespace {
void Instalar_Ventanas_Prueba() { Instalar_Ventanas_Programa(); }
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Instalar_Ventanas_Prueba)
