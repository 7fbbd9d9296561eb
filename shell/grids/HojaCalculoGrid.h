// The grid framework's spreadsheet services: a record's workbook loaded from the attachments
// table, a book emptied to one sheet, and the read-only switch of a book and its sheets.
#pragma once

#include "platform/sheet/NombresCelda.h"

#include <QString>
#include <functional>

class QWidget;
class tDataset;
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

// The active sheet of the view as a report: its used cells (or Area when given), column letters
// as headings, hidden rows and columns left out, the values as the cells show them. Printed
// after the print dialog (Imprimir) or previewed. Vertical keeps the page upright.
void Informe_Hoja_Calculo(tVistaHoja* Hoja, const QString& Titulo, const tRango* Area, bool Vertical, bool Imprimir);
