/*
 * Binds the grid framework to one data module by passing its QryAux and lambdas that hold only a
 * pointer, so M must outlive their use.
 */
#include "shell/grids/EnlaceGridsModulo.h"

#include "data/ModuloDatos.h"
#include "shell/grids/InfocxGrid.h"

void Enlazar_Grids_Modulo(TFormModuloDatos& M, const quint8* Recordar_Parametros,
                          const quint8* Expandir_Grupos) {
    TFormModuloDatos* m = &M;
    Inicializar_UtilDevExpress(
        m->QryAux, nullptr, [m](tDataset& D) { m->Callback_Construir_Query(D); },
        [m](tDataset& D, QString& Condicion) { m->Callback_Filtro_Externo(D, Condicion); },
        Recordar_Parametros, Expandir_Grupos);
}
