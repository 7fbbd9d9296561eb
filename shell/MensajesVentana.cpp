// Custom window messages.
#include "shell/MensajesVentana.h"

#include <QCoreApplication>

void Enviar_Mensaje_Diferido(QObject* Destino, int Mensaje, qintptr WParam, qintptr LParam) {
    QCoreApplication::postEvent(Destino, new tEventoMensaje(Mensaje, WParam, LParam));
}
