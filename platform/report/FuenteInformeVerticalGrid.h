// The current record of a vertical grid as the band renderer's source: two columns (the rows'
// captions and their values), the visible rows in order, categories as group rows at their
// depth. The renderer sizes both columns by what they hold.
#pragma once
#include "platform/report/FuenteInforme.h"

#include <QVector>

class tVerticalGrid;
class tFilaVerticalGrid;

class tFuenteInformeVerticalGrid : public tFuenteInforme {
   public:
    explicit tFuenteInformeVerticalGrid(tVerticalGrid& Grid);
    int Columnas() const override { return 2; }
    QString Titulo_Columna(int) const override { return QString(); }
    Qt::Alignment Alineacion_Columna(int) const override { return Qt::AlignLeft; }
    int Filas() override { return int(m_filas.size()); }
    tTipoFila Tipo_Fila(int F) override;
    int Nivel_Fila(int F) override { return m_niveles.at(F); }
    QString Texto_Grupo(int F) override;
    QString Texto_Celda(int F, int C) override;
    bool Hay_Pie() override { return false; }
    QString Texto_Pie(int) override { return QString(); }

   private:
    tVerticalGrid& m_grid;
    QVector<tFilaVerticalGrid*> m_filas;
    QVector<int> m_niveles;
};
