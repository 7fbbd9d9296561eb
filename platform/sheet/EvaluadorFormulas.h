// Evaluates a formula's tokens against the cells of a workbook, through a small interface so
// that the evaluator knows nothing of how the workbook keeps its cells.
#pragma once

#include "platform/sheet/NombresCelda.h"
#include "platform/sheet/ValorCelda.h"

#include <QByteArray>
#include <functional>

class tFuenteCeldas {
   public:
    virtual ~tFuenteCeldas() = default;
    virtual int Hojas() const = 0;
    virtual tValor Valor(int Hoja, int Fila, int Columna) const = 0;
    // Calls Visitar for every non-empty cell of the range (empty cells may be skipped).
    virtual void Recorrer(int Hoja, const tRango& Rango, const std::function<void(const tValor&)>& Visitar) const = 0;
};

// Serial day numbers as the files count them (1900 date system: 1 is 1 January 1900).
double Serie_De_Fecha(int Anio, int Mes, int Dia);
bool Fecha_De_Serie(double Serie, int* Anio, int* Mes, int* Dia);

// The value of the formula written in (Hoja, Fila, Columna). Ahora is the serial date and time
// TODAY and NOW answer with, fixed for one recalculation.
tValor Evaluar_Formula(const QByteArray& Tokens, const tFuenteCeldas& Celdas, int Hoja, double Ahora);
