// What the data module asks of the grids that show its lists. The data layer never looks into a
// grid: it holds the grid as a handle and asks the grid framework (shell/grids), which hands
// these routines over at start-up.
#pragma once

#include <QString>
#include <functional>

class tGrid;

// What a list's grid adds to its browse query.
struct tCriteriosGrid {
    // The grid holds only a window of rows (grid mode), so the query must sort for it.
    bool Modo_Grid = false;
    // The ORDER BY list (without "order by") in grid mode: the grid's sorted columns, or
    // Orden_Defecto for a card view; empty otherwise.
    QString Orden;
    // The grid's filter as a condition (without "where"); empty for none.
    QString Filtro;
};

// Campo_Ordenable and Campo_Filtrable say which names may be written into the order and the
// filter; anything else is passed over (order) or refuses the filter (see shell/grids/FiltroSqlVista.h).
using tLeerCriteriosGrid =
    std::function<tCriteriosGrid(tGrid* Grid, const QString& Orden_Defecto,
                                 const std::function<bool(const QString&)>& Campo_Ordenable,
                                 const std::function<bool(const QString&)>& Campo_Filtrable)>;

struct tServiciosGrid {
    tLeerCriteriosGrid Criterios;
    // Holds the grid's repaints back; True when they were running (and must be let go again).
    std::function<bool(tGrid* Grid)> Detener_Repintado;
    std::function<void(tGrid* Grid)> Reanudar_Repintado;
};

// Hands the routines over; until then a grid adds nothing to a query and is never held.
void Instalar_Servicios_Grid(tServiciosGrid Servicios);
const tServiciosGrid& Servicios_Grid();

// Holds a grid's repaints back for the life of the guard (nothing for no grid).
class tSinRepintar {
   public:
    explicit tSinRepintar(tGrid* Grid);
    ~tSinRepintar();
    tSinRepintar(const tSinRepintar&) = delete;
    tSinRepintar& operator=(const tSinRepintar&) = delete;

   private:
    tGrid* m_grid = nullptr;
};
