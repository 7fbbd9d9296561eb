// Shell infrastructure: hiding and showing the whole application (tray), placing a window on its
// monitor, and copying menus. The cursor stack of long operations is in base/Cursores.h.
#pragma once

#include "base/Cursores.h"

#include <QRect>
#include <Qt>

class QMenu;
class QScreen;
class QWidget;

// The main window and the application leave (False) or come back to (True) the desktop.
void Mostrar_Aplicacion(bool Mostrar);

// Outer bounds of a window (frame included) and the area of the monitor that holds it.
QRect Limites_Formulario(const QWidget* Formulario);
void Establecer_Limites_Formulario(QWidget* Formulario, const QRect& Limites);
// The placement a window keeps between showings and runs: its client area, which is what it gets
// back. The frame belongs to the window manager and is known only once the window is on the
// screen, so saving it and restoring it as the client would grow and move the window each time.
QRect Posicion_Ventana(const QWidget* Formulario);
void Colocar_Ventana(QWidget* Formulario, const QRect& Posicion);
QRect Area_Monitor(const QWidget* Formulario);
QScreen* Monitor_Principal();

// Porcentaje 1-99: that share of the monitor, centred; 100 or more: the whole monitor;
// 0: keeps its size (cut to the monitor), centred.
void Ajustar_Formulario_Monitor(QWidget* Formulario, int Porcentaje);
bool Formulario_Dentro_Monitor(const QWidget* Formulario);
bool Formulario_Visible_En_Monitor(const QWidget* Formulario);
// Brings a window that lies partly off its monitor back onto it.
void Devolver_Formulario_Monitor(QWidget* Formulario);

// Destino's items are replaced by copies of Origen's: shared actions are reused as they are,
// items of the menu's own are copied with their settings and forward their clicks.
void Copiar_Menu(QMenu* Origen, QMenu* Destino);
void Copiar_Menu_Popup(QMenu* Menu, QMenu* Destino);
