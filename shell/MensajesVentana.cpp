// Custom window messages.
#include "shell/MensajesVentana.h"

#include "shell/Comun.h"
#include "shell/FormMdi.h"

#include <QCoreApplication>

void Enviar_Mensaje_Diferido(QObject* Destino, int Mensaje, qintptr WParam, qintptr LParam) {
    // Qt takes ownership of a posted event and deletes it after delivery, so it must be created
    // with new.
    QCoreApplication::postEvent(Destino, new tEventoMensaje(Mensaje, WParam, LParam));
}

bool Enviar_Mensaje(QObject* Destino, int Mensaje, qintptr WParam, qintptr LParam) {
    if (!Destino) return false;
    // sendEvent returns after delivery and does not delete the event, so it can live on the stack.
    tEventoMensaje e(Mensaje, WParam, LParam);
    return QCoreApplication::sendEvent(Destino, &e);
}

bool Enviar_Mensaje_Lista_Activa(int Mensaje, qintptr WParam, qintptr LParam) {
    if (!FormMdiActivo) return false;
    return Enviar_Mensaje(FormMdiActivo, Mensaje, WParam, LParam);
}
