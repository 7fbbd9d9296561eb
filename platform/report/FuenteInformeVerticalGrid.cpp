// The current record of a vertical grid as the band renderer's source.
#include "platform/report/FuenteInformeVerticalGrid.h"

#include "platform/grid/VerticalGrid.h"

#include <QTreeView>

tFuenteInformeVerticalGrid::tFuenteInformeVerticalGrid(tVerticalGrid& Grid) : m_grid(Grid) {
    std::function<void(tFilaVerticalGrid*, int)> anadir = [&](tFilaVerticalGrid* F, int Nivel) {
        if (!F->Visible()) return;
        m_filas << F;
        m_niveles << Nivel;
        // A collapsed category still prints its rows: the report is of the whole record.
        for (int i = 0; i < F->ChildCount(); ++i) anadir(F->Children(i), Nivel + 1);
    };
    for (int i = 0; i < Grid.TopRowCount(); ++i) anadir(Grid.TopRows(i), 0);
}

tFuenteInforme::tTipoFila tFuenteInformeVerticalGrid::Tipo_Fila(int F) {
    return m_filas.at(F)->Kind() == tTipoFilaVG::Categoria ? tTipoFila::Grupo : tTipoFila::Registro;
}

QString tFuenteInformeVerticalGrid::Texto_Grupo(int F) { return m_filas.at(F)->Caption(); }

QString tFuenteInformeVerticalGrid::Texto_Celda(int F, int C) {
    const tFilaVerticalGrid* f = m_filas.at(F);
    if (C == 0) return f->Caption();
    QStringList t;
    for (int e = 0; e < f->EditorCount(); ++e) {
        const QString texto = m_grid.Texto(f, e);
        if (texto.isEmpty()) continue;
        t << (f->EditorCount() > 1 ? f->Editors(e).Caption + QStringLiteral(": ") + texto : texto);
    }
    return t.join(QStringLiteral("   "));
}
