// Custom window messages between the program's windows, carried as Qt events with the same
// numbers; wParam and lParam (small integers, never pointers) travel in the event.
//
// Three patterns: the shared commands relay record work to the active list window (sent: the
// command waits until the list has done it; dropped when no list window is active); other
// windows ask the main window for work; a window posts to itself so that work runs after the
// current event (posted: handled only while the window still exists).
#pragma once

#include <QEvent>
#include <QtGlobal>

class QObject;

constexpr int WM_ICONO_BANDEJA = 0x0463;         // the tray icon's mouse events (posted by the system)
constexpr int WM_DIFERIDO = 0x8000;              // a window's deferred first work (connect, load)
constexpr int WM_DIFERIDO_REFRESCO = 0x8001;     // a window's deferred refresh of its commands
constexpr int WM_ACTIVAR_INSTANCIA = 0x8005;     // a later start wakes the first instance
constexpr int WM_INICIO_PROGRAMA = 0x801E;       // the main window's post-start work; a picker's deferred focus
constexpr int WM_CERRAR_MODULOS = 0x8082;        // close every module window (before table maintenance); sent
constexpr int WM_BUSCAR = 0x80B4;                // find in the list: wParam 0 find, 1 find again; sent
constexpr int WM_LOCALIZAR = 0x80B6;             // locate a record of the list; sent
constexpr int WM_BORRAR_DISPONIBLES = 0x81A9;    // delete every record the list shows; sent
constexpr int WM_AYUDA_SEGURIDAD = 0x81B3;       // show the data-protection help
constexpr int WM_CIERRE_FORZADO = 0x81BD;        // close the program without questions
constexpr int WM_RECONECTAR = 0x81C2;            // run the server-connection command again
constexpr int WM_OPERACION_REGISTRO = 0x81C7;    // record operation of the list (wParam below); sent
constexpr int WM_CERRAR_MODULO_ACTIVO = 0x81CC;  // close the active module window
constexpr int WM_MENU_PRESTAMOS = 0x81D1;        // drop down the list's loans menu; sent
constexpr int WM_LISTA_COINCIDENCIAS = 0x81D6;   // a look-up dialog's deferred list of matches
constexpr int WM_PANTALLA_COMPLETA = 0x83E8;     // the picture viewer's deferred full screen

// wParam of WM_OPERACION_REGISTRO.
enum tOperacionRegistro : int { orNuevo = 0, orEditar = 1, orCopiar = 2, orEliminar = 3, orInformes = 4 };

class tEventoMensaje : public QEvent {
   public:
    tEventoMensaje(int Mensaje, qintptr WParam = 0, qintptr LParam = 0)
        : QEvent(QEvent::Type(Mensaje)), wParam(WParam), lParam(LParam) {}
    int Mensaje() const { return int(type()); }
    qintptr wParam;
    qintptr lParam;
};

// Posts Mensaje to Destino (handled later by the event loop, like PostMessage).
void Enviar_Mensaje_Diferido(QObject* Destino, int Mensaje, qintptr WParam = 0, qintptr LParam = 0);
// Sends Mensaje to Destino and returns once it is handled (like SendMessage); nothing without a
// destination. True when the destination handled it.
bool Enviar_Mensaje(QObject* Destino, int Mensaje, qintptr WParam = 0, qintptr LParam = 0);
// The shared commands' relay: sent to the active list window; dropped (False) when none is active.
bool Enviar_Mensaje_Lista_Activa(int Mensaje, qintptr WParam = 0, qintptr LParam = 0);
