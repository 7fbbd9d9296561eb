// Custom window messages between the program's windows, carried as Qt events with the same
// numbers; wParam and lParam travel in the event.
#pragma once

#include <QEvent>
#include <QtGlobal>

constexpr int WM_ACTIVAR_INSTANCIA = 0x8005;    // a later start wakes the first instance
constexpr int WM_INICIO_PROGRAMA = 0x801E;       // the main window's post-start work
constexpr int WM_CERRAR_MODULOS = 0x8082;        // close every module window (before table maintenance)
constexpr int WM_AYUDA_SEGURIDAD = 0x81B3;       // show the data-protection help
constexpr int WM_CERRAR_MODULO_ACTIVO = 0x81CC;  // close the active module window

class tEventoMensaje : public QEvent {
   public:
    tEventoMensaje(int Mensaje, qintptr WParam = 0, qintptr LParam = 0)
        : QEvent(QEvent::Type(Mensaje)), wParam(WParam), lParam(LParam) {}
    qintptr wParam;
    qintptr lParam;
};

// Posts Mensaje to Destino (handled later by the event loop, like PostMessage).
void Enviar_Mensaje_Diferido(QObject* Destino, int Mensaje, qintptr WParam = 0, qintptr LParam = 0);
