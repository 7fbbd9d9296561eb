// The record commands of the lookup, storage-medium and location lists.
#include "catalogues/reference/OperacionLista.h"

#include "catalogues/reference/EditarReferencia.h"
#include "catalogues/reference/EditarSoporte.h"
#include "catalogues/reference/EditarUbicacion.h"
#include "platform/db/Dataset.h"
#include "base/Avisos.h"
#include "shell/MensajesVentana.h"

namespace {
using tModo = TFormEditarReferencia;
// One set of modes serves the three editors.
static_assert(int(TFormEditarSoporte::meEditar) == tModo::meEditar && int(TFormEditarSoporte::meNuevo) == tModo::meNuevo &&
              int(TFormEditarSoporte::meBorrar) == tModo::meBorrar);
// The commands below pass tModo's numbers to whichever of the three editors Editar opens, so a
// mode renumbered in one editor stops the build here.
static_assert(int(TFormEditarUbicacion::meEditar) == tModo::meEditar &&
              int(TFormEditarUbicacion::meNuevo) == tModo::meNuevo && int(TFormEditarUbicacion::meBorrar) == tModo::meBorrar);

// The copy flag lasts only as long as the copy command, even when the editor throws.
class tCopiaRegistro {
   public:
    // The reference is kept, not owned: D has to outlive the guard. The destructor writes false,
    // not the value found before.
    explicit tCopiaRegistro(tDataset& D) : m_d(D) { m_d.CopyOnAppend = true; }
    ~tCopiaRegistro() { m_d.CopyOnAppend = false; }
    // A second guard on the same dataset would, on its destruction, drop the flag while the first
    // still needs it.
    tCopiaRegistro(const tCopiaRegistro&) = delete;
    tCopiaRegistro& operator=(const tCopiaRegistro&) = delete;

   private:
    tDataset& m_d;
};
}  // namespace

bool Hay_Registros_Lista(tDataset* D) {
    // Null is tested first because the other two tests call through D; null, closed and empty
    // lists all end in the same notice.
    if (D && D->Active() && !D->IsEmpty()) return true;
    Avisar(QString(), QStringLiteral("This list has no records"), taAdvertencia);
    return false;
}

void Operacion_Registro_Lista(tDataset& D, int Operacion, const std::function<void(int Modo)>& Editar) {
    switch (Operacion) {
        case orNuevo: Editar(tModo::meNuevo); break;
        case orEditar:
            if (Hay_Registros_Lista(&D)) Editar(tModo::meEditar);
            break;
        case orCopiar:
            if (Hay_Registros_Lista(&D)) {
                // The flag goes off when this block ends, so Editar has to start its new record
                // before it returns.
                tCopiaRegistro copia(D);
                Editar(tModo::meNuevo);
            }
            break;
        case orEliminar:
            if (Hay_Registros_Lista(&D)) Editar(tModo::meBorrar);
            break;
        default: break;
    }
}
