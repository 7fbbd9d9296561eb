// The list-window base: a window on the dataset of one function number, with its data source
// "Ds", its grid "cxGrid", its action enabling and its module menu. The main window and the
// shared commands create list windows only through the registry by function number, so the
// catalogue windows plug themselves in without the main window knowing their classes.
//
// Until a catalogue's own window is registered, each of the five module functions gets
// tFormMdiProvisional: an empty list-window frame showing the module's name, on the module's
// browse query, without a grid.
#pragma once

#include "shell/FormBase.h"

#include <QDialog>
#include <functional>

class QMenu;
class tDataset;
class tFuenteDatos;

class tFormMdi : public QDialog, public tFormBase {
    Q_OBJECT
   public:
    using tCreador = std::function<tFormMdi*(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)>;

    tFormMdi(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    ~tFormMdi() override;

    // The function number the window lists (bit 0x80 included as given).
    quint8 pFuncion;
    // The image index of the command that opened it.
    int iImagen;
    // Shown modally (a lookup or list window) or docked in the main window (a module window).
    bool fModal;
    // On the dataset of the function number.
    tFuenteDatos* Ds = nullptr;
    // The list's grid; null while the window has none.
    QWidget* cxGrid = nullptr;

    // Enables the window's commands; -1 asks to count the records now.
    virtual void Habilitar_Acciones(int Num_Registros);
    // The window's own top-level menu of module commands, which the main window places between
    // its Files menu and the rest while the window is the active module; null: none.
    virtual QMenu* Fusionar_Menu();

    // The window that Crear builds for Funcion from now on (replaces an earlier one).
    static void Registrar(quint8 Funcion, tCreador Creador);
    static bool Registrado(quint8 Funcion);
    // A new window for Funcion from its registered creator; null when none is registered.
    static tFormMdi* Crear(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);

   protected:
    void FormShow() override;
};

// The empty module window of a catalogue whose own window is not there yet.
class tFormMdiProvisional : public tFormMdi {
    Q_OBJECT
   public:
    tFormMdiProvisional(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    void Habilitar_Acciones(int Num_Registros) override;
    QMenu* Fusionar_Menu() override;

   private:
    QMenu* m_menu = nullptr;
};

// Registers tFormMdiProvisional for each of the five module functions that has no window yet.
void Registrar_Modulos_Provisionales();

// The data module's dataset of a function number (bit 0x80 ignored), or null.
tDataset* Dataset_Funcion(quint8 Funcion);
