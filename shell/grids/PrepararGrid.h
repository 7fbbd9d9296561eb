// The set-up every list grid gets when its window is created: appearance and options of its
// views, the count in the footer, the search column, the initial sort, the chaining of the
// dataset's handlers to the grid's information object, the double-click command and grid mode.
#pragma once

#include <QString>
#include <functional>

class QMenu;
class QToolButton;
class QWidget;
class tColumnaGrid;
class tGrid;
class tInfocxGrid;
class tRepositorioEstilos;
class tVistaGrid;

using tDobleClicGrid = std::function<void(tVistaGrid&, int Fila, tColumnaGrid*)>;

struct tParamPrepararGrid {
    QWidget* Form = nullptr;
    int Id_Usuario = 0;
    QString Caption;
    tRepositorioEstilos* Estilos = nullptr;
    tDobleClicGrid Doble_Clic;
    std::function<void(int)> Num_Registros;
    QToolButton* Boton_Menu = nullptr;
    int Imagen_Menu = 65;
    QMenu* Menu = nullptr;
    std::function<QString()> Texto_Cabecera, Texto_Pie;
    QString Campos_Busqueda;  // ";"-separated
    QString Lista_Orden;      // ";"-separated, an upper-case first letter sorting ascending
    QString Campo_Notas;
    bool Sin_Modo_Grid = false;
    // A list of a plain table that may hold too many rows to read whole: its views go into grid
    // mode as a browse query's do, the table sorted and filtered by SQL as the grid asks. Other
    // table lists keep every row in the grid.
    bool Tabla_Paginada = false;
};

// Prepares a data grid and makes its information object (owned by the form).
tInfocxGrid* Preparar_cxGrid(tGrid* Grid, const tParamPrepararGrid& P);

// A sort item sorts ascending when its first character is a capital "A" to "Z" or "Ñ".
bool Orden_Ascendente(const QString& Item);
// Clears the view's sorting and sorts it by the list (items not naming a column are skipped).
void Aplicar_Orden_Vista(tVistaGrid* Vista, const QString& Lista_Orden);

// Grid mode of each view of a grid: on for views of a query on a known table (and of a table
// whose list asked to be read page by page), off for views of a plain table, left alone for a
// grid that asked to keep its own.
void Ajustar_Modo_Grid(tGrid* Grid);
// Puts one view into or out of grid mode (grouping dropped first, since grid mode does not group),
// and gives it the handlers of that mode.
void Cambiar_Modo_Grid(tVistaGrid* Vista, bool Activo);
// A table read page by page in grid mode takes the view's sort (a card view: its list's order)
// and filter as its own SQL order and condition; nothing happens for any other view. A filter
// SQL cannot say is warned of and left off.
void Aplicar_Sql_Tabla(tVistaGrid* Vista);
