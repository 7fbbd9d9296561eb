// The application object and its last-resort exception handler.
#include "shell/Aplicacion.h"

#include "base/Excepciones.h"
#include "shell/InstalarVentanas.h"

tAplicacion::tAplicacion(int& argc, char** argv) : QApplication(argc, argv) { Instalar_Ventanas_Programa(); }

bool tAplicacion::notify(QObject* Receptor, QEvent* Evento) {
    // Qt cannot unwind an exception through its event loop; every handler runs below this call,
    // so this is the one place where nothing else caught it.
    try {
        return QApplication::notify(Receptor, Evento);
    } catch (...) {
        try {
            Control_Excepciones().Tratar_Excepcion_Actual(QString());
        } catch (...) {
            // Reporting failed too (out of memory, say): nothing more can be shown; keep running.
        }
    }
    return false;
}
