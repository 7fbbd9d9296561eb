// The pictures every list window and editor shows beside the same values: ownership, the state
// filters' entries, the loan flag, original or copy, and no/yes. Each list is drawn once, at its
// first use, and shared by every combo, column and row that shows those values, so a value looks
// the same wherever the user meets it.
#pragma once

#include <QIcon>
#include <QList>

class QObject;
class TImgComboBox;
class tListaImagenes;

enum class tListaComun {
    Propiedad,  // 0 in my collection, 1 borrowed, 2 not in my collection (pPropiedad - 1)
    Estado,     // 0-2 reading started, read, not read; 3-8 on loan, on loan and expired, not on
                // loan, in my collection, borrowed, not in my collection
    Prestado,   // 0 not on loan, 1 on loan
    Original,   // 0 copy, 1 original
    Boolean     // 0 no, 1 yes
};

// The state list's first common entry: a window with N states of its own starts its pictures at
// PRIMER_ESTADO_COMUN - N.
constexpr int PRIMER_ESTADO_COMUN = 3;

// The shared list (made at first use, lives as long as the application).
tListaImagenes* Lista_Imagenes_Comun(tListaComun Lista);
// The picture at Indice; a null icon past the list's end.
QIcon Icono_Comun(tListaComun Lista, int Indice);
// The pictures from Desde on, in order: the image lists the grid columns take.
QList<QIcon> Iconos_Comunes(tListaComun Lista, int Desde = 0);
// A copy of the list without its first Desde pictures, owned by Padre: what a window whose
// entries start further down the list gives its image combo.
tListaImagenes* Copia_Lista_Comun(tListaComun Lista, int Desde, QObject* Padre);
// The combo shows the list's pictures from Desde on beside its entries.
void Asignar_Imagenes_Combo(TImgComboBox* Combo, tListaComun Lista, int Desde = 0);
