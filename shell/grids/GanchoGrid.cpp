// The data module's grid hooks, claimed by the windows that show those lists.
#include "shell/grids/GanchoGrid.h"

#include "data/ModuloDatos.h"
#include "platform/grid/Grid.h"

#include <algorithm>
#include <vector>

namespace {
struct tReclamacion {
    const TFormModuloDatos* Modulo;
    tGanchoGridModulo Gancho;
    const tGanchoGrid* Reclamante;
    QPointer<QObject> Ventana;
    std::function<tGrid*()> Grid;
};

// Every live claim, oldest first.
std::vector<tReclamacion>& Reclamaciones() {
    static std::vector<tReclamacion> r;
    return r;
}
}  // namespace

tGrid* tGanchoGrid::Grid_De(TFormModuloDatos* Modulo, tGanchoGridModulo Gancho) {
    const std::vector<tReclamacion>& r = Reclamaciones();
    for (auto i = r.rbegin(); i != r.rend(); ++i)
        if (i->Modulo == Modulo && i->Gancho == Gancho && i->Ventana) return i->Grid ? i->Grid() : nullptr;
    return nullptr;
}

tGanchoGrid::tGanchoGrid(tGanchoGridModulo Gancho, QObject* Dueno, std::function<tGrid*()> Grid)
    : m_gancho(Gancho), m_modulo(FormModuloDatos) {
    if (!m_modulo || !Dueno || !Gancho) return;
    Reclamaciones().push_back({m_modulo.data(), Gancho, this, Dueno, std::move(Grid)});
    // The hook holds no window: it asks the claims each time.
    TFormModuloDatos* modulo = m_modulo.data();
    QPointer<TFormModuloDatos> vivo = modulo;
    modulo->*Gancho = [vivo, Gancho]() -> tGrid* { return vivo ? Grid_De(vivo.data(), Gancho) : nullptr; };
}

tGanchoGrid::~tGanchoGrid() {
    std::vector<tReclamacion>& r = Reclamaciones();
    r.erase(std::remove_if(r.begin(), r.end(), [this](const tReclamacion& R) { return R.Reclamante == this; }), r.end());
    // With no claim left the hook is empty again, as before any window claimed it.
    if (!m_modulo || !m_gancho) return;
    const bool otra = std::any_of(r.begin(), r.end(), [this](const tReclamacion& R) {
        return R.Modulo == m_modulo.data() && R.Gancho == m_gancho;
    });
    if (!otra) m_modulo.data()->*m_gancho = nullptr;
}
