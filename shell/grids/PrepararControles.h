// The set-up the list windows give their tree list and their information panel (a vertical
// grid) when they are created, and the routine that hides the panel's empty rows after every
// move. Each control gets its grid information object, named "InfocxGrid" (tree list) or
// "InfoVerticalGrid" (vertical grid) followed by the control's name.
#pragma once

#include <QString>
#include <functional>

class QMenu;
class QToolButton;
class QWidget;
class tInfocxGrid;
class tImpresoraInforme;
class tRepositorioEstilos;
class tTreeList;
class tVerticalGrid;

struct tParamPrepararTreeList {
    QWidget* Form = nullptr;
    int Id_Usuario = 0;
    QString Caption;
    tRepositorioEstilos* Estilos = nullptr;
    std::function<void(tTreeList&)> Doble_Clic;
    std::function<void(int)> Num_Registros;
    QToolButton* Boton_Menu = nullptr;
    int Imagen_Menu = 65;
    QMenu* Menu = nullptr;
    tImpresoraInforme* Impresora = nullptr;
    std::function<QString()> Texto_Cabecera, Texto_Pie;
    QString Campos_Busqueda;  // ";"-separated
    QString Lista_Orden;      // ";"-separated, an upper-case first letter sorting ascending
    QString Campo_Notas;
};

// Prepares a tree list (it must have a data source with a dataset) and makes its information
// object, owned by the form. Sorting by the list adds to the tree's designed sort.
tInfocxGrid* Preparar_cxTreeList(tTreeList* Tree, const tParamPrepararTreeList& P);

struct tParamPrepararVerticalGrid {
    QWidget* Form = nullptr;
    int Id_Usuario = 0;
    QString Caption;
    tRepositorioEstilos* Estilos = nullptr;
    tImpresoraInforme* Impresora = nullptr;
    std::function<QString()> Texto_Cabecera, Texto_Pie;
    // The title of the record report (the window's caption for the current record).
    std::function<QString()> Titulo_Informe;
    QString Campos_Titulo;  // ";"-separated: their rows are marked (Tag 1)
    // Copying a value of one of these fields (";"-separated) asks Funcion_Copia first.
    QString Campos_Copia;
    std::function<bool()> Funcion_Copia;
    bool Panel_Solo_Lectura = true;
};

// Prepares an information panel and makes its information object (owned by the form) and its
// pop-up menu.
tInfocxGrid* Preparar_cxVerticalGrid(tVerticalGrid* Grid, const tParamPrepararVerticalGrid& P);

// Hides the rows of a vertical grid that show nothing for the current record: an empty text, an
// empty memo, a flag that an image combo shows only by its picture while it is false; a
// category whose rows are all hidden goes too, and every row without a record. A button editor
// whose first button has a picture has that button enabled only while it has a value. While
// the dataset's controls are disabled (bulk work) the panel is left as it is. Any other
// control is ignored; nothing is raised.
void Ocultar_Filas_Vacias(QWidget* Componente);
