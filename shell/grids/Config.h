// Saved layouts of grids, tree lists, vertical grids and toolbars: rows of BdConfig keyed by
// user, window, kind flag, component and name. Three kinds of row per component: "Defecto" (the
// component as its window builds it, renewed when missing, forced or of another size),
// "Ultima" (stored at every close, applied at the next show) and named layouts the user saves.
// The stored text is built in memory: a grid view's own layout text with the framework's
// options added, a control's own text (a tree list adds its "ConfigUsr" section), a bar
// manager's own text. A stored text that cannot be read changes nothing; the failure is
// reported once and the default layout applied instead.
#pragma once

#include "platform/grid/ControlConfig.h"

#include <QJsonObject>
#include <QString>
#include <memory>

class QWidget;
class tBaseDatos;
class tGrid;
class tTabla;
class tDataset;
class tGestorBarras;

// The database holding BdConfig (the data module's), given when the data module is created and
// cleared at its end.
void Usar_Base_Datos_Config(tBaseDatos* Bd);
tBaseDatos* Base_Datos_Config();

// While one lives, the layouts of that user's window are read and written through one table
// object, opened by the first of them and closed once the last one using it ends: a window's
// show restores its toolbars, its grid's views and its vertical grid, and its close stores them,
// and each of these would otherwise read the window's rows of the table again (a statement, and
// on a server a round trip, each). Other windows' layouts, and the layout list window's table
// while it is open, are read as without one.
class tLecturaConfig {
   public:
    tLecturaConfig(int Usuario, const QString& Form);
    ~tLecturaConfig();
    tLecturaConfig(const tLecturaConfig&) = delete;
    tLecturaConfig& operator=(const tLecturaConfig&) = delete;

   private:
    friend class tAccesoLecturaConfig;
    int m_usuario;
    QString m_form;
    std::shared_ptr<tTabla> m_tabla;
};

// A table object on BdConfig (not opened), on the database given above.
std::unique_ptr<tTabla> Crear_Tabla_Config();
// Whether the table may not be written (a read-only database, or no right to write it).
bool Tabla_Config_Solo_Lectura(tTabla& Tabla);

// The window name of a component: the name of the window (base form) that holds it.
QString Nombre_Form_Config(const QWidget* Componente);

// The automatic rows ("Defecto", "Ultima") of a user, or of every user for 0; named ones stay.
// Errors are ignored.
void Borrar_Configuraciones_Automaticas(int Usuario);

// Grids: each view its own row. Controls: one row.
void Guardar_Config_Defecto(tGrid* Grid, bool Forzar, int Usuario);
void Guardar_Config_Defecto(tControlConfig* Control, bool Forzar, int Usuario);
void Guardar_Config_Ultima(tGrid* Grid, int Usuario);
void Guardar_Config_Ultima(tControlConfig* Control, int Usuario);
void Restaurar_Config_Ultima(tGrid* Grid, bool Forzar, int Usuario);
void Restaurar_Config_Ultima(tControlConfig* Control, bool Forzar, int Usuario);
// The default layout of a grid's active view, or of a control (a tGrid or a tControlConfig).
void Restaurar_Config_Defecto(QWidget* Control, int Usuario);
// Asks for a name and stores the active view's (or tree list's) layout under it.
void Guardar_Config_Con_Nombre(QWidget* Control, int Usuario);
// Lets the user pick a named layout in the layout list window and restores it.
void Restaurar_Config_Grabada(QWidget* Control, int Usuario);

// Toolbars.
void Guardar_Config_Barras_Defecto(tGestorBarras* Gestor, bool Forzar, int Usuario);
void Guardar_Config_Barras_Ultima(tGestorBarras* Gestor, int Usuario);
void Restaurar_Config_Barras_Ultima(tGestorBarras* Gestor, bool Forzar, int Usuario);
void Guardar_Titulos_Barras(tGestorBarras* Gestor);

// The section "ConfigUsr" of a tree list's layout text: written in the order of the options,
// booleans "1"/"0"; "PreviewMaxLineCount" only with a preview field. Reading takes the
// defaults for missing or unreadable keys.
QString Guardar_Opciones_TreeList(const tOpcionesTreeList& O);
tOpcionesTreeList Leer_Opciones_TreeList(const QString& Texto);

// A grid view's stored text: the view's own layout with the framework's view options and
// column properties added, and back. Restoring returns false and leaves the view unchanged for
// a text that cannot be read or was stored for another view.
class tVistaGrid;
QString Guardar_Layout_Vista(const tVistaGrid* Vista);
bool Restaurar_Layout_Vista(tVistaGrid* Vista, const QString& Texto);

// The messages of a failed restore.
extern const char* const kErrorRestaurarConfig;
extern const char* const kErrorRestaurarDefecto;
extern const char* const kErrorRestaurarBarras;
