// The layout entry points.
#include "shell/grids/EntradasConfig.h"

#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "shell/GestorBarras.h"
#include "shell/UtilSistema.h"
#include "shell/grids/Config.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/PrepararGrid.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLayouts)

namespace {
// A null control, or one that does not implement tControlConfig, gives false, so callers need no
// null test of their own.
bool Es_TreeList(QWidget* Control) {
    auto* c = dynamic_cast<tControlConfig*>(Control);
    return c && c->Es_TreeList();
}

// The sort and filter a restore brought back reach a grid-mode browse query (or a table read
// page by page) once.
void Reconstruir_Query(tGrid* Grid) {
    tVistaGrid* v = Grid->ActiveView();
    Aplicar_Sql_Tabla(v);
    // Without an active view d is null and the callback below is not reached.
    tDataset* d = v ? v->DataController()->DataSet() : nullptr;
    // The callback runs only for a tQuery shown by a grid-mode view, and only once the framework
    // has been given one; in other cases the dataset gets nothing beyond Aplicar_Sql_Tabla.
    if (d && dynamic_cast<tQuery*>(d) && v->DataController()->GridMode() && EstadoGrids.Callback_Construir_Query)
        EstadoGrids.Callback_Construir_Query(*d);
}

// Runs a layout operation under the hourglass; what it raises is only logged.
template <typename F>
void Protegido(const char* Que, F&& Accion) {
    // Declared outside the try, so the hourglass lasts until the function returns, whether Accion
    // succeeds or throws.
    tCursorEspera cursor;
    try {
        Accion();
    } catch (const std::exception& e) {
        qCInfo(lcLayouts) << Que << "failed:" << e.what();
    } catch (...) {
        // Something thrown that is not a std::exception carries no text to read, so only the
        // operation's name is logged.
        qCInfo(lcLayouts) << Que << "failed";
    }
}
}  // namespace

void Guardar_Config_cxGrid(tGrid* Grid, int Usuario) {
    if (Grid) Protegido("storing the last grid layout", [&] { Guardar_Config_Ultima(Grid, Usuario); });
}

void Restaurar_Config_cxGrid(tGrid* Grid, bool Restaurar_Ultima, bool Renovar_Defecto, int Usuario) {
    if (!Grid) return;
    // Held for the whole function, because the level switches below run outside Protegido.
    tCursorEspera cursor;
    if (Restaurar_Ultima) {
        {
            // The inner braces end the quiet period before the level is switched and before the
            // handlers are called by hand further down.
            tEventosGridInactivos quietos;
            Protegido("restoring the last grid layout", [&] { Restaurar_Config_Ultima(Grid, Renovar_Defecto, Usuario); });
        }
        // The level that was active when the layout was stored carries Tag 1.
        const QSignalBlocker sin_pestana(Grid);
        // The first level tagged 1 wins: with tags 0, 1, 1 the level at index 1 becomes active. If
        // none is tagged, the active level stays as it is.
        for (int i = 0; i < Grid->LevelCount(); ++i)
            if (Grid->Levels(i)->Tag == 1) {
                if (Grid->ActiveLevel() != Grid->Levels(i)) Grid->SetActiveLevel(Grid->Levels(i));
                break;
            }
    } else {
        // Nothing is read back from the last layout here: the grid keeps the design it opened
        // with, which is handed over as the default, and then shows its first level.
        Protegido("storing the default grid layout", [&] { Guardar_Config_Defecto(Grid, Renovar_Defecto, Usuario); });
        if (Grid->LevelCount() > 0) {
            // The grid's own signals are blocked during the switch; Evento_ActiveTabChanged is
            // called explicitly below, so its work is done once and also when the level did not
            // change.
            const QSignalBlocker sin_pestana(Grid);
            Grid->SetActiveLevel(Grid->Levels(0));
        }
    }
    // A separate protected step, so it runs even if the restore above failed. An error inside it
    // skips whatever is left of this step, such as the focusing of the views.
    Protegido("showing the restored grid", [&] {
        if (tInfocxGrid* info = Info_Grid(Grid); info && Grid->ActiveLevel())
            info->Evento_ActiveTabChanged(Grid->ActiveLevel());
        if (tVistaGrid* v = Grid->ActiveView()) Q_EMIT v->GroupingChanged();
        // Views without rows are passed over, since they have no row 0 to focus.
        for (int i = 0; i < Grid->ViewCount(); ++i)
            if (Grid->Views(i)->RowCount() > 0) Grid->Views(i)->SetFocusedRow(0);
    });
}

void Guardar_Config_cxTreeList(tControlConfig* TreeList, int Usuario) {
    if (TreeList) Protegido("storing the last tree-list layout", [&] { Guardar_Config_Ultima(TreeList, Usuario); });
}

void Restaurar_Config_cxTreeList(tControlConfig* TreeList, bool Restaurar_Ultima, bool Renovar_Defecto, int Usuario) {
    if (!TreeList) return;
    Protegido("restoring the tree-list layout", [&] {
        if (Restaurar_Ultima)
            Restaurar_Config_Ultima(TreeList, Renovar_Defecto, Usuario);
        else
            Guardar_Config_Defecto(TreeList, Renovar_Defecto, Usuario);
    });
    // Kept apart from the restore so that a failed layout still leaves the tree list with its data
    // opened. The layout comes first, so a closed dataset is opened with the layout already
    // applied.
    Protegido("opening the tree list", [&] {
        if (tDataset* d = TreeList->Dataset_Config()) {
            // An open dataset is not read again; only its record count is refreshed, and only if
            // the framework has an info object for the widget.
            if (d->Active()) {
                if (tInfocxGrid* info = Info_Grid(TreeList->Widget_Config())) Actualizar_Num_Registros(info);
            } else {
                d->Open();
            }
        }
        // Runs after the dataset has been opened, because there must be nodes before one can be
        // focused; it is also called when there is no dataset.
        TreeList->Ir_Primero_Config();
    });
}

void Guardar_Config_cxVerticalGrid(tControlConfig* VerticalGrid, int Usuario) {
    if (VerticalGrid)
        Protegido("storing the last vertical-grid layout", [&] { Guardar_Config_Ultima(VerticalGrid, Usuario); });
}

void Restaurar_Config_cxVerticalGrid(tControlConfig* VerticalGrid, bool Restaurar_Ultima, bool Renovar_Defecto,
                                     int Usuario) {
    if (!VerticalGrid) return;
    // Unlike the tree list's entry point, this one stops at the layout: it neither opens a dataset
    // nor moves to a record.
    Protegido("restoring the vertical-grid layout", [&] {
        if (Restaurar_Ultima)
            Restaurar_Config_Ultima(VerticalGrid, Renovar_Defecto, Usuario);
        else
            Guardar_Config_Defecto(VerticalGrid, Renovar_Defecto, Usuario);
    });
}

// Control goes on unchecked, whereas the two restores below first sort out grids and tree lists
// and ignore other controls.
void Guardar_Config_Nombre_cxGrid(QWidget* Control, int Usuario) {
    Protegido("saving a named layout", [&] { Guardar_Config_Con_Nombre(Control, Usuario); });
}

void Restaurar_Config_Defecto_cxGrid(QWidget* Control, int Usuario) {
    auto* grid = qobject_cast<tGrid*>(Control);
    if (!grid) {
        if (Es_TreeList(Control))
            Protegido("restoring the default layout", [&] { Restaurar_Config_Defecto(Control, Usuario); });
        return;
    }
    {
        // The events must be active again before Reconstruir_Query, hence the block: the handlers
        // stay quiet while sorts and filters are put back, and one rebuild follows.
        tEventosGridInactivos quietos;
        Protegido("restoring the default layout", [&] { Restaurar_Config_Defecto(Control, Usuario); });
    }
    // Runs even after a failed restore, so the rows match whatever sort and filter the grid ended
    // up with.
    Protegido("rebuilding the list", [&] { Reconstruir_Query(grid); });
}

void Restaurar_Config_Grabada_cxGrid(QWidget* Control, int Usuario) {
    if (auto* grid = qobject_cast<tGrid*>(Control)) {
        {
            tEventosGridInactivos quietos;
            Protegido("restoring a named layout", [&] { Restaurar_Config_Grabada(Control, Usuario); });
        }
        // Like the default restore: a grid-mode list must show the rows of the sort and filter
        // it now displays.
        Protegido("rebuilding the list", [&] { Reconstruir_Query(grid); });
    } else if (Es_TreeList(Control)) {
        // A tree list has no grid view for Reconstruir_Query to work on, so the restore is all it
        // gets.
        Protegido("restoring a named layout", [&] { Restaurar_Config_Grabada(Control, Usuario); });
    }
}

void Guardar_Config_Barras(tGestorBarras* Gestor, int Usuario) {
    if (Gestor) Protegido("storing the toolbars", [&] { Guardar_Config_Barras_Ultima(Gestor, Usuario); });
}

void Restaurar_Config_Barras(tGestorBarras* Gestor, bool Restaurar_Ultima, bool Renovar_Defecto, int Usuario) {
    if (!Gestor) return;
    Protegido("restoring the toolbars", [&] {
        if (Restaurar_Ultima)
            Restaurar_Config_Barras_Ultima(Gestor, Renovar_Defecto, Usuario);
        else
            Guardar_Config_Barras_Defecto(Gestor, Renovar_Defecto, Usuario);
    });
}
