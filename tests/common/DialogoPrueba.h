// Drives a modal record dialog from a test: the routine that shows it runs while a step works on
// the dialog once it is shown; a dialog the step left open is cancelled, its question answered
// yes, so a step that failed half-way never leaves it waiting.
#pragma once

#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QDialog>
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
