// A list window of one table (the storage media, the magazine types, the articles): its toolbar
// with the record commands, the record count and the grid with a table and a card view on Ds.
// The record commands come back to the window as the record-operation message and run the
// window's edit dialog, which the window makes when it is shown and frees when it closes; after
// each command the count follows and the grid takes the focus back.
#pragma once

#include "shell/FormMdi.h"

class QAction;
class QToolBar;
class QVBoxLayout;
class tGrid;

class TFormListaRegistros : public tFormMdi {
    Q_OBJECT
   public:
    QToolBar* tbPpal = nullptr;
    QAction *AccEditar = nullptr, *AccCrear = nullptr, *AccCopiar = nullptr, *AccEliminar = nullptr,
            *AccInformes = nullptr, *AccCerrarFuncion = nullptr;

   protected:
    // Con_Informes: the toolbar offers the grid's report after the record commands.
    TFormListaRegistros(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal, bool Con_Informes);
    // The grid "cxGrid" below the toolbar and the bars given, on Ds; the window's layout is then
    // complete and the list wired (a member calls it at the end of its constructor).
    tGrid* Crear_Grid(std::initializer_list<QWidget*> Barras = {});
    void Contar_Registros();

    // The edit dialog: made, freed, and run in a lookup editor's mode (1 edit, 2 new or copy
    // while the table's copy-on-append is on, 3 delete).
    virtual void Crear_Editor() = 0;
    virtual void Liberar_Editor() = 0;
    virtual void Editar(int Modo) = 0;

    void Operacion_Registro(int Operacion) override;
    void FormShow() override;
    void FormClose() override;
};
