// What the band renderer reads: a grid of columns and rows (records, group rows, group footers)
// with a footer of summaries. The grid view feeds it (tFuenteInformeGrid); the tree list and the
// vertical grid will feed it the same way (a tree's levels as group levels, a record's fields as
// rows of a two-column grid).
#pragma once
#include <QString>
#include <Qt>

class tFuenteInforme {
   public:
    enum class tTipoFila { Registro, Grupo, PieGrupo };
    virtual ~tFuenteInforme() = default;

    virtual int Columnas() const = 0;
    virtual QString Titulo_Columna(int C) const = 0;
    virtual Qt::Alignment Alineacion_Columna(int C) const = 0;

    virtual int Filas() = 0;
    virtual tTipoFila Tipo_Fila(int F) = 0;
    // The grouping level of a group row (0 outermost); records and footers: the level they sit under.
    virtual int Nivel_Fila(int F) = 0;
    // A group row's text (caption, value, summaries).
    virtual QString Texto_Grupo(int F) = 0;
    // A record's cell, or a group footer's summary under the column.
    virtual QString Texto_Celda(int F, int C) = 0;
    // The footer summaries under the columns; Hay_Pie false: no footer.
    virtual bool Hay_Pie() = 0;
    virtual QString Texto_Pie(int C) = 0;
};
