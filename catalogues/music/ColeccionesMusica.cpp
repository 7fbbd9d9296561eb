// The music collections' list window.
#include "catalogues/music/ColeccionesMusica.h"

#include "catalogues/music/EditarColeccionMusica.h"
#include "catalogues/reference/MiembrosReferencia.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "shell/grids/EstilosGrid.h"

TFormColeccionesMusica::TFormColeccionesMusica(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    if (cxGrid)
        for (int i = 0; i < cxGrid->ViewCount(); ++i)
            if (tColumnaGrid* c = cxGrid->Views(i)->GetColumnByFieldName(QStringLiteral("NumDiscos")))
                Preparar_Columna_Alineada(c, Qt::AlignHCenter);
    Preparar();
}

void Registrar_Colecciones_Musica() {
    Registrar_Editor_Referencia(47, [](QWidget* P) -> TFormEditarReferencia* { return new TFormEditarColeccionMusica(P); });
    tFormMdi::Registrar(47, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* {
        return new TFormColeccionesMusica(P, F, I, M);
    });
}
