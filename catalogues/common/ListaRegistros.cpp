// A list window of one table with its edit dialog.
#include "catalogues/common/ListaRegistros.h"

#include "catalogues/common/ColumnasLista.h"
#include "catalogues/reference/OperacionLista.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/Grid.h"
#include "base/Excepciones.h"
#include "shell/MensajesVentana.h"
#include "shell/PartesLista.h"
#include "shell/grids/InfocxGrid.h"

#include <QToolBar>
#include <QVBoxLayout>

// The actions are children of the window, and the grid is left to Crear_Grid, which needs tbPpal
// from here.
TFormListaRegistros::TFormListaRegistros(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal,
                                         bool Con_Informes)
    : tFormMdi(Propietario, Funcion, Imagen, Modal) {
    // Without reports the shared helper builds the whole bar, and AccInformes stays null: check it
    // before use.
    if (!Con_Informes) {
        tbPpal = Nueva_Barra_Registros(this, AccEditar, AccCrear, AccCopiar, AccEliminar, AccCerrarFuncion);
        return;
    }
    AccEditar = Nueva_Accion_Registro(this, orEditar);
    AccCrear = Nueva_Accion_Registro(this, orNuevo);
    AccCopiar = Nueva_Accion_Registro(this, orCopiar);
    AccEliminar = Nueva_Accion_Registro(this, orEliminar);
    AccInformes = Nueva_Accion_Registro(this, orInformes);
    AccCerrarFuncion = Nueva_Accion_Cerrar(this);
    // The bar takes the action pointers as they stand, so every action has to be made above.
    tbPpal = Nueva_Barra_Comandos(this,
                                  {{"BtnEditar", AccEditar},
                                   {"BtnCrear", AccCrear},
                                   {"BtnCopiar", AccCopiar},
                                   {"BtnEliminar", AccEliminar},
                                   {"BtnInformes", AccInformes}},
                                  AccCerrarFuncion);
}

// Call it once, after the constructor has made tbPpal: it installs the window's layout, and a Qt
// widget accepts only one.
tGrid* TFormListaRegistros::Crear_Grid(std::initializer_list<QWidget*> Barras) {
    tGrid* grid = Nuevo_Grid_Tabla_Fichas(this, Ds);
    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(2, 2, 2, 2);
    disposicion->setSpacing(0);
    disposicion->addWidget(tbPpal);
    for (QWidget* b : Barras) disposicion->addWidget(b);
    // Stretch 1 gives the grid the spare height; the toolbar and the bars above it have none.
    disposicion->addWidget(grid, 1);
    return grid;
}

// Operacion_Registro calls Crear_Editor again before each command, so an override must cope with a
// dialog that already exists.
void TFormListaRegistros::FormShow() {
    Crear_Editor();
    Contar_Registros();
}

// The dialog lasts from one show to the close; the next FormShow makes it anew.
void TFormListaRegistros::FormClose() { Liberar_Editor(); }

void TFormListaRegistros::Contar_Registros() {
    tDataset* d = Ds->DataSet();
    // With no open table the count shown before is left as it is.
    if (!d || !d->Active()) return;
    // A list made before its table was first opened learns its captions now.
    if (cxGrid)
        for (int i = 0; i < cxGrid->ViewCount(); ++i) Titular_Columnas(cxGrid->Views(i), d);
    // The active view's own count is preferred; the table's total serves while there is no grid or
    // active view.
    Mostrar_Num_Registros(cxGrid && cxGrid->ActiveView() ? Num_Registros_Disponibles(cxGrid->ActiveView())
                                                          : int(d->RecordCount()));
}

void TFormListaRegistros::Operacion_Registro(int Operacion) {
    tDataset* d = Ds->DataSet();
    // A code outside orNuevo to orEliminar ends here, before any dialog is made.
    if (!d || Operacion < orNuevo || Operacion > orEliminar) return;
    // A copy's flag goes off again whatever happens in the dialog.
    Ejecutar_Protegido([&] {
        Crear_Editor();
        // The helper passes the mode, and the lambda hands it to the window's own Editar.
        Operacion_Registro_Lista(*d, Operacion, [this](int Modo) { Editar(Modo); });
    });
    Contar_Registros();
    // The grid takes the focus back after every command.
    if (cxGrid && cxGrid->isVisible()) cxGrid->setFocus();
}
