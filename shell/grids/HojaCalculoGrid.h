// The grid framework's spreadsheet services: a record's workbook loaded from the attachments
// table, a book emptied to one sheet, and the read-only switch of a book and its sheets.
#pragma once

#include "platform/sheet/NombresCelda.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class tDataset;
class tGeneradorInforme;
class tInforme;
struct tDisenoInforme;
class tImpresoraInforme;
class tInfocxGrid;
class tLibro;
class tRepositorioEstilos;
class tVistaHoja;

// Loads the spreadsheet of the record (the attachments row with TipoBlob 2, the function
// number, the record id and the sheet name) into Libro. False when there is no table, no row
// or the row's workbook cannot be read (the user is told, and the row is left as it is); the
// book is then emptied to one sheet. The book's read-only state is the same afterwards.
bool Cargar_Hoja_Calculo(tLibro& Libro, tDataset* Tabla, int Funcion, int Registro, const QString& Hoja);
// Leaves the book with one empty sheet; its read-only state stays.
void Vaciar_Hoja_Calculo(tLibro& Libro);
// The read-only state of the book and of each of its sheets.
void Hoja_Calculo_Solo_Lectura(tLibro& Libro, bool SoloLectura);

// Prepares a sheet view for the grid framework: its information object ("InfoSpreadSheet" and
// the view's name, owned by the form) with the user, caption, printer and report texts; cells
// are edited only while their sheet is writable; Office XP headers.
tInfocxGrid* Preparar_cxSpreadSheet(tVistaHoja* Hoja, QWidget* Form, int Id_Usuario, const QString& Caption,
                                    tRepositorioEstilos* Estilos, tImpresoraInforme* Impresora,
                                    const std::function<QString()>& Texto_Cabecera,
                                    const std::function<QString()>& Texto_Pie);

// The active sheet of the view as a report: the sheet as it is laid out (see below) over its
// used cells or Area, the title (or the view's caption) in the page header's left part. Printed
// after the print dialog (Imprimir) or previewed. Vertical keeps the page upright.
void Informe_Hoja_Calculo(tVistaHoja* Hoja, const QString& Titulo, const tRango* Area, bool Vertical, bool Imprimir);

// The pages of a sheet as it is laid out: the cells' fonts, colours, fills, alignment (numbers to
// the right where the cell says nothing), borders and merges, at the columns' widths and the
// rows' heights, over its used cells (values, formulas, fills, borders) or Area; hidden rows and
// columns left out; no row or column headings and no grid lines. Down the rows, then across.
// Sets the report's paper (landscape when the columns are wider than an upright page, unless
// Diseno forces it upright).
std::unique_ptr<tGeneradorInforme> Generador_Informe_Hoja(const tLibro& Libro, int Hoja, const tRango* Area,
                                                          const tDisenoInforme& Diseno, tInforme& Informe);
