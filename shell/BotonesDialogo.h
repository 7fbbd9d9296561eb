// The button row the record editors share, so every editor offers the same two buttons in the
// same places under the same names.
#pragma once

class QFrame;
class QPushButton;
class QWidget;

// The frame "PanelBotones" of Ventana holding "&Aceptar" (BtnAceptar, the default button,
// disabled until there is something to save) and "&Cancelar" (BtnCancelar), centred side by
// side whatever the dialog's width. The editor connects them.
QFrame* Nuevo_Panel_Botones(QWidget* Ventana, QPushButton*& Aceptar, QPushButton*& Cancelar);
