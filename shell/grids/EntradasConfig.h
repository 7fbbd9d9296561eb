// The layout entry points the windows call: each runs under the hourglass, calls the layout
// store and lets no error out (a layout not stored or not restored never stops a window from
// opening or closing); a grid's restores run with the grid framework's events quiet, so its
// grid-mode handlers do not rebuild the browse query once per restored sort or filter.
#pragma once

class QWidget;
class tGrid;
class tControlConfig;
class tGestorBarras;

// What the windows' layouts take from the settings the start-up hands to the base form: restore
// the last layouts (the option to remember the windows' basic parameters), renew the defaults
// (the program's first run), and the current user id (0 when none was handed over).
bool Restaurar_Ultimas_Configuraciones();
bool Primera_Ejecucion();
int Usuario_Configuraciones();

void Guardar_Config_cxGrid(tGrid* Grid, int Usuario);
// Restaurar_Ultima: the option to remember the windows' basic parameters; Renovar_Defecto: the
// program's first run. Afterwards the level stored as active is active again (or the first one),
// the grid's active-tab and grouping handlers run once and every view is on its first record.
void Restaurar_Config_cxGrid(tGrid* Grid, bool Restaurar_Ultima, bool Renovar_Defecto, int Usuario);
// The tree list's entry points: the same, then its dataset opened (or counted again) and its
// first node focused.
void Guardar_Config_cxTreeList(tControlConfig* TreeList, int Usuario);
void Restaurar_Config_cxTreeList(tControlConfig* TreeList, bool Restaurar_Ultima, bool Renovar_Defecto, int Usuario);
void Guardar_Config_cxVerticalGrid(tControlConfig* VerticalGrid, int Usuario);
void Restaurar_Config_cxVerticalGrid(tControlConfig* VerticalGrid, bool Restaurar_Ultima, bool Renovar_Defecto,
                                     int Usuario);
// The grid menu's commands, on a grid or a tree list.
void Guardar_Config_Nombre_cxGrid(QWidget* Control, int Usuario);
// After a grid's default restore the browse query is rebuilt once when the active view is in
// grid mode on a query.
void Restaurar_Config_Defecto_cxGrid(QWidget* Control, int Usuario);
void Restaurar_Config_Grabada_cxGrid(QWidget* Control, int Usuario);
void Guardar_Config_Barras(tGestorBarras* Gestor, int Usuario);
void Restaurar_Config_Barras(tGestorBarras* Gestor, bool Restaurar_Ultima, bool Renovar_Defecto, int Usuario);
