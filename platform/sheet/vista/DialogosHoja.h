// The sheet's own dialogs: format cells (number format, alignment, font, edges, fill), rename a
// sheet, and the page set-up its printouts use.
#pragma once

#include "platform/sheet/NombresCelda.h"

#include <QDialog>
#include <QString>

class tLibro;

// Opens the format dialog on the selection of sheet Hoja; on OK every property the user changed
// (and only those) is written to each cell of the range as one history action. True on OK.
bool Dialogo_Formato_Celdas(QWidget* Padre, tLibro& Libro, int Hoja, const tRango& Rango);

// Asks a new name for the sheet; a name the book refuses (empty, too long, a character sheet
// names cannot hold, another sheet's) is told in the dialog, which stays open. True when the
// sheet was renamed.
bool Dialogo_Renombrar_Hoja(QWidget* Padre, tLibro& Libro, int Hoja);

// The page set-up of a sheet's printouts: the report lays the paper out by the columns' width
// (landscape when they need it) unless the sheet is kept upright.
struct tPaginaHoja {
    bool Vertical = false;
};
bool Dialogo_Pagina_Hoja(QWidget* Padre, tPaginaHoja& Pagina);
