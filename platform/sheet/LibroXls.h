// Excel 97 (.xls, BIFF8) workbook files: the reader and writer of a tLibro, inside the OLE2
// compound file that libgsf reads and writes.
//
// The reader checks every length and index it takes from the file: a damaged, truncated or
// hostile file is refused with an English message, without a crash, a hang or an allocation the
// file's size does not justify, and the book is left exactly as it was. What the workbook model
// does not hold (charts, pictures, comments, defined names, array formulas) is not read: formulas
// that use defined names read them as #REF!, array formulas keep their last result as a value.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

class tLibro;
struct tCelda;

// Replaces the content of Libro by the workbook in Datos; its read-only state stays and its
// history is cleared. False, with Error, when the bytes are no workbook we can read. Libro's
// Progreso signal tells 0 as the reading starts, how far it has gone, and 100 when it ends,
// whether the workbook was read or not.
bool Leer_Libro_Xls(const QByteArray& Datos, tLibro& Libro, QString* Error);
bool Leer_Libro_Xls_Fichero(const QString& Fichero, tLibro& Libro, QString* Error);

// The workbook as .xls bytes. False, with Error, only when the book holds something the format
// cannot store.
bool Escribir_Libro_Xls(const tLibro& Libro, QByteArray* Datos, QString* Error);
// Written atomically: a failure leaves the file that was there.
bool Escribir_Libro_Xls_Fichero(const tLibro& Libro, const QString& Fichero, QString* Error);

// A workbook written as its cells come, for lists too long to be held whole as a book: the
// cells and the shared strings go to temporary files as records as they come, and only a bounded
// look-up of the short strings already written stays in memory until Guardar assembles the file. Formato gives the styles, the palette, the
// sheets with their names and column widths (its cells are not written); it must outlive the
// writer, and may gain sheets while cells come. Cells come in order: sheet by sheet, row by row,
// each row's left to right.
class tEscritorXlsFilas {
   public:
    explicit tEscritorXlsFilas(const tLibro& Formato);
    ~tEscritorXlsFilas();
    tEscritorXlsFilas(const tEscritorXlsFilas&) = delete;
    tEscritorXlsFilas& operator=(const tEscritorXlsFilas&) = delete;
    // False once the temporary file could not be written (Guardar then says why).
    bool Anadir_Celda(int Hoja, int Fila, int Columna, tCelda&& Celda);
    // Written atomically: a failure leaves the file that was there. The same bytes as
    // Escribir_Libro_Xls of a book with these cells.
    bool Guardar(const QString& Fichero, QString* Error);

   private:
    void Cerrar_Bloque();
    void Vaciar(bool Todo);
    struct tEstado;
    std::unique_ptr<tEstado> e;
};

// The workbook stream (the BIFF8 records) out of and into the compound file; for tests and
// tools that look at the records themselves. The first throws nothing: it returns an empty
// array with Error set when the file holds no workbook stream.
QByteArray Flujo_Libro_Xls(const QByteArray& Datos, QString* Error);
QByteArray Fichero_Con_Flujo_Xls(const QByteArray& Flujo);

// For the fuzzing driver and the tests: reads the bytes into a fresh book and, when they were
// read, recalculates it, writes it and reads it again. Returns 0, or 1 when a book that was read
// could not be written or our own file was refused (a record's spreadsheet would be lost);
// other faults show as a crash or a sanitizer report.
int Probar_Libro_Xls(const uint8_t* Datos, size_t Tamano);
