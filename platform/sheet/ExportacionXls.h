// A table of values written as a one-sheet .xls workbook: the grid export's way out to the
// spreadsheet format. The header row is bold; texts, numbers, Booleans, dates and date-times
// (with a date format) keep their kinds, and the columns take the widths given.
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

class tLibro;
class tEscritorXlsFilas;

struct tColumnaExportacion {
    QString Titulo;
    int Ancho = 12;  // characters
};

// The rows go to the file's records as they come (through a temporary file), so a list of any
// length takes little memory: only its distinct texts are kept until the file is saved.
class tExportadorXls {
   public:
    tExportadorXls(const QString& NombreHoja, const QVector<tColumnaExportacion>& Columnas);
    ~tExportadorXls();
    // One row of values, one per column: QString, any number, bool, QDate, QDateTime; a null
    // or invalid value leaves the cell empty. Texts longer than a cell holds (32,767
    // characters) are cut there. A full sheet (65,535 data rows) goes on in a new sheet with the
    // same header ("<name> (2)", ...); false only when the workbook can take no more sheets, or
    // the temporary file cannot be written (Guardar then says why).
    bool Anadir_Fila(const QVector<QVariant>& Valores);
    int Filas() const { return m_filas; }
    // Written atomically; false with Error when the file cannot be written.
    bool Guardar(const QString& Fichero, QString* Error);

   private:
    bool Nueva_Hoja();
    std::unique_ptr<tLibro> m_formato;  // styles, sheet names and column widths; no cells
    std::unique_ptr<tEscritorXlsFilas> m_escritor;
    QString m_nombre;
    QVector<tColumnaExportacion> m_cabecera;
    uint16_t m_estiloCabecera = 0;
    int m_hoja = 0;
    int m_filas_hoja = 0;
    int m_columnas = 0;
    int m_filas = 0;
    uint16_t m_estiloFecha = 0, m_estiloFechaHora = 0;
};
