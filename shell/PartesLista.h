// The parts the lookup and loan list windows are built from: the main toolbar, so that each list
// names only its own commands and every such toolbar opens, lays out and finds the same way, and
// the grid with its table and card views.
#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

class QAction;
class QDialog;
class QIcon;
class QToolBar;
class QToolButton;
class QWidget;
class tFuenteDatos;
class tGrid;

// Ventana's own command for a record operation (orNuevo "AccCrear", orEditar "AccEditar",
// orCopiar "AccCopiar", orEliminar "AccEliminar", orInformes "AccInformes"), with its text and
// the style's icon unless Icono is given. Triggered, it comes back to the window as the shared
// commands' message (WM_OPERACION_REGISTRO with the operation), so the toolbar, the keys and the
// shared commands all go the same way.
QAction* Nueva_Accion_Registro(QWidget* Ventana, int Operacion, const QIcon& Icono);
QAction* Nueva_Accion_Registro(QWidget* Ventana, int Operacion);
// The list's own close command "AccCerrarFuncion" ("Ce&rrar").
QAction* Nueva_Accion_Cerrar(QDialog* Ventana);
// Ventana's main toolbar "tbPpal", text beside the icons, opening with the record-count panel
// "PanelNumReg" and the grid menu button "BtnMenucxGrid", which the list base wires by name. Its
// window stays wide enough for all its buttons in the font in use.
QToolBar* Nueva_Barra_Lista(QWidget* Ventana);
// A flat button of Barra for A, its text beside its icon.
QToolButton* Anadir_Boton_Barra(QToolBar* Barra, const char* Nombre, QAction* A);
// The main window's find, find-again and locate commands as flat buttons of Barra ("BtnBuscar",
// "BtnRepBuscar", "BtnLocalizar"), so a list finds through the same commands as the menu; none
// without a main window.
void Anadir_Botones_Buscar(QToolBar* Barra);
// Ventana's main toolbar (as Nueva_Barra_Lista) with a button for each command of Botones (its
// name, its action; a null action gets none), then a separator, the find buttons and the close
// command's button "BtnCerrar": the layout every list's toolbar shares.
QToolBar* Nueva_Barra_Comandos(QWidget* Ventana, std::initializer_list<std::pair<const char*, QAction*>> Botones,
                               QAction* Cerrar);
// The record commands of a plain list (edit, new, copy, delete, and close) made for Ventana's
// members, and its main toolbar with their buttons in that order.
QToolBar* Nueva_Barra_Registros(QDialog* Ventana, QAction*& Editar, QAction*& Crear, QAction*& Copiar,
                                QAction*& Eliminar, QAction*& Cerrar);
// Ventana's grid "cxGrid" with its two views on Fuente: the table "gvTable" (level "glBand",
// tab "Table") and the cards "gvCards" (level "glCards", tab "Cards"); the list adds the columns.
tGrid* Nuevo_Grid_Tabla_Fichas(QWidget* Ventana, tFuenteDatos* Fuente);
