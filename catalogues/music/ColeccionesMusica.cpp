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
    // The window knows its grid only once it is prepared: the columns are set up on the grid built.
    if (auto* grid = findChild<tGrid*>(QStringLiteral("cxGrid"))) {
        tVistaGrid* tabla = grid->Views(0);
        tVistaGrid* fichas = grid->Views(1);
        if (tColumnaGrid* c = tabla->GetColumnByFieldName(QStringLiteral("NumDiscos")))
            Preparar_Columna_Alineada(c, Qt::AlignHCenter);
        // Money reads as money; on the cards it lines up with the texts above and below it.
        if (tColumnaGrid* c = tabla->GetColumnByFieldName(QStringLiteral("Precio")))
            Preparar_Columna_Moneda(c, Qt::AlignRight);
        if (tColumnaGrid* c = fichas ? fichas->GetColumnByFieldName(QStringLiteral("Precio")) : nullptr)
            Preparar_Columna_Moneda(c, Qt::AlignLeft);
    }
    Preparar();
}

void Registrar_Colecciones_Musica() {
    Registrar_Editor_Referencia(47, [](QWidget* P) -> TFormEditarReferencia* { return new TFormEditarColeccionMusica(P); });
    tFormMdi::Registrar(47, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* {
        return new TFormColeccionesMusica(P, F, I, M);
    });
}
