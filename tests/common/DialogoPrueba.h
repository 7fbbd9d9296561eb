// Drives a modal record dialog from a test: the routine that shows it runs while a step works on
// the dialog once it is shown; a dialog the step left open is cancelled, its question answered
// yes, so a step that failed half-way never leaves it waiting.
#pragma once

#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QDialog>
#include <QWidget>
#include <functional>

// Ejecutar shows the dialog of class T and returns when it closes; its result is returned.
template <class T, class F>
auto Con_Dialogo_De(F Ejecutar, std::function<void(T*)> Paso) {
    Responder_Modal_De<T>([Paso](T* D) {
        Paso(D);
        if (D->isVisible()) {
            tGrabadorAvisos avisos({true});
            D->reject();
        }
    });
    return Ejecutar();
}

// The control Tab goes to from W in Dialogo (shown): the next one in the focus chain that takes
// the focus by Tab, is enabled and shown, and hands it to no other.
inline QWidget* Siguiente_Por_Tab(QWidget* Dialogo, QWidget* W) {
    for (QWidget* n = W->nextInFocusChain(); n && n != W; n = n->nextInFocusChain())
        if (!n->focusProxy() && (n->focusPolicy() & Qt::TabFocus) && n->isEnabled() && n->isVisibleTo(Dialogo))
            return n;
    return nullptr;
}
