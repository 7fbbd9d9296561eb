// What the data module asks of the grids that show its lists.
#include "data/ServiciosGrid.h"

namespace {
tServiciosGrid& Servicios() {
    static tServiciosGrid s;
    return s;
}
}  // namespace

void Instalar_Servicios_Grid(tServiciosGrid S) { Servicios() = std::move(S); }

const tServiciosGrid& Servicios_Grid() { return Servicios(); }

tSinRepintar::tSinRepintar(tGrid* Grid) {
    const tServiciosGrid& s = Servicios();
    if (Grid && s.Detener_Repintado && s.Reanudar_Repintado && s.Detener_Repintado(Grid)) m_grid = Grid;
}

tSinRepintar::~tSinRepintar() {
    if (m_grid) Servicios().Reanudar_Repintado(m_grid);
}
