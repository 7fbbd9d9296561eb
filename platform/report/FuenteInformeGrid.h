// A grid table view as the band renderer's source: its visible columns in order, its rows as the
// view shows them (group rows as they are, collapsed groups not opened), the texts as the cells
// show them, and the footer summaries.
#pragma once
#include "platform/report/FuenteInforme.h"

#include <QVector>

class tVistaGrid;
class tColumnaGrid;

class tFuenteInformeGrid : public tFuenteInforme {
   public:
    explicit tFuenteInformeGrid(tVistaGrid& Vista);
    int Columnas() const override { return int(m_columnas.size()); }
    QString Titulo_Columna(int C) const override;
    Qt::Alignment Alineacion_Columna(int C) const override;
    int Filas() override;
    tTipoFila Tipo_Fila(int F) override;
    int Nivel_Fila(int F) override;
    QString Texto_Grupo(int F) override;
    QString Texto_Celda(int F, int C) override;
    bool Hay_Pie() override;
    QString Texto_Pie(int C) override;

   private:
    tVistaGrid& m_vista;
    QVector<tColumnaGrid*> m_columnas;
};
