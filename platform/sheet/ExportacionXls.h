// A table of values written as a one-sheet .xls workbook: the grid export's way out to the
// spreadsheet format. The header row is bold; texts, numbers, Booleans, dates and date-times
// (with a date format) keep their kinds, and the columns take the widths given.
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

class tLibro;

struct tColumnaExportacion {
    QString Titulo;
    int Ancho = 12;  // characters
};

class tExportadorXls {
   public:
    tExportadorXls(const QString& NombreHoja, const QVector<tColumnaExportacion>& Columnas);
    ~tExportadorXls();
    // One row of values, one per column: QString, any number, bool, QDate, QDateTime; a null
    // or invalid value leaves the cell empty. Texts longer than a cell holds (32,767
    // characters) are cut there. False once the sheet is full (65,535 data rows).
    bool Anadir_Fila(const QVector<QVariant>& Valores);
    int Filas() const { return m_filas; }
    // Written atomically; false with Error when the file cannot be written.
    bool Guardar(const QString& Fichero, QString* Error);
    const tLibro& Libro() const { return *m_libro; }

   private:
    std::unique_ptr<tLibro> m_libro;
    int m_columnas = 0;
    int m_filas = 0;
    uint16_t m_estiloFecha = 0, m_estiloFechaHora = 0;
};
