// A tree list as the band renderer's source: its visible columns in order, its nodes as the tree
// shows them (children of collapsed nodes left out), each node's first column indented by its
// depth, and the footer's counts.
#pragma once
#include "platform/report/FuenteInforme.h"

#include <QVariantList>
#include <QVector>

class tTreeList;
class tColumnaTreeList;

class tFuenteInformeTreeList : public tFuenteInforme {
   public:
    explicit tFuenteInformeTreeList(tTreeList& Tree);
    int Columnas() const override { return int(m_columnas.size()); }
    QString Titulo_Columna(int C) const override;
    Qt::Alignment Alineacion_Columna(int C) const override;
    int Filas() override { return int(m_nodos.size()); }
    tTipoFila Tipo_Fila(int) override { return tTipoFila::Registro; }
    int Nivel_Fila(int F) override { return m_niveles.at(F); }
    QString Texto_Grupo(int) override { return QString(); }
    QString Texto_Celda(int F, int C) override;
    bool Hay_Pie() override;
    QString Texto_Pie(int C) override;

   private:
    tTreeList& m_tree;
    QVector<tColumnaTreeList*> m_columnas;
    QVariantList m_nodos;
    QVector<int> m_niveles;
};
