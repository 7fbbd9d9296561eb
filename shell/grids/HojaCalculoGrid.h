// The grid framework's spreadsheet services: a record's workbook loaded from the attachments
// table, a book emptied to one sheet, and the read-only switch of a book and its sheets.
#pragma once

#include <QString>

class tDataset;
class tLibro;

// Loads the spreadsheet of the record (the attachments row with TipoBlob 2, the function
// number, the record id and the sheet name) into Libro. False when there is no table, no row
// or the row's workbook cannot be read (the user is told, and the row is left as it is); the
// book is then emptied to one sheet. The book's read-only state is the same afterwards.
bool Cargar_Hoja_Calculo(tLibro& Libro, tDataset* Tabla, int Funcion, int Registro, const QString& Hoja);
// Leaves the book with one empty sheet; its read-only state stays.
void Vaciar_Hoja_Calculo(tLibro& Libro);
// The read-only state of the book and of each of its sheets.
void Hoja_Calculo_Solo_Lectura(tLibro& Libro, bool SoloLectura);
