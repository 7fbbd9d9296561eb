// A grid table view as the band renderer's source.
#include "platform/report/FuenteInformeGrid.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/grid/ModeloGrid.h"
#include "platform/grid/VistaGrid.h"
#include "platform/grid/VistaTablaGrid.h"

#include <QHeaderView>
#include <QTableView>

tFuenteInformeGrid::tFuenteInformeGrid(tVistaGrid& Vista) : m_vista(Vista) {
    auto* tabla = qobject_cast<tVistaTablaGrid*>(&Vista);
    // The order the user sees: the header's visual order when the view is a table.
    QVector<std::pair<int, tColumnaGrid*>> orden;
    for (int i = 0; i < Vista.ColumnCount(); ++i) {
        tColumnaGrid* c = Vista.Columns(i);
        if (!c->Visible()) continue;
        if (tabla && tabla->Tabla()->isColumnHidden(i)) continue;
        // The report prints text: a picture column would only be an empty strip of the page.
        if (c->Properties() && c->Properties()->Tipo == tTipoEditor::Imagen) continue;
        const int visual = tabla ? tabla->Tabla()->horizontalHeader()->visualIndex(i) : i;
        orden.append({visual, c});
    }
    std::stable_sort(orden.begin(), orden.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (const auto& o : orden) m_columnas << o.second;
}

QString tFuenteInformeGrid::Titulo_Columna(int C) const { return m_columnas.at(C)->Caption(); }
Qt::Alignment tFuenteInformeGrid::Alineacion_Columna(int C) const {
    const tColumnaGrid* col = m_columnas.at(C);
    // Numbers without editor properties stand right, as the grid shows them.
    if (!col->Properties())
        if (tDataset* d = m_vista.DataController()->DataSet())
            if (const tCampo* f = d->FindField(col->FieldName())) {
                switch (f->DataType) {
                    case tTipoCampo::Integer:
                    case tTipoCampo::Smallint:
                    case tTipoCampo::Largeint:
                    case tTipoCampo::Float:
                    case tTipoCampo::Currency:
                    case tTipoCampo::AutoInc: return Qt::AlignRight;
                    default: break;
                }
            }
    return col->Alineacion_Horizontal();
}

int tFuenteInformeGrid::Filas() { return m_vista.Modelo()->rowCount(); }

tFuenteInforme::tTipoFila tFuenteInformeGrid::Tipo_Fila(int F) {
    tControladorDatos* c = m_vista.DataController();
    if (c->Es_Pie_Grupo(F)) return tTipoFila::PieGrupo;
    if (c->Es_Grupo(F)) return tTipoFila::Grupo;
    return tTipoFila::Registro;
}

int tFuenteInformeGrid::Nivel_Fila(int F) { return m_vista.DataController()->Nivel(F); }

QString tFuenteInformeGrid::Texto_Grupo(int F) { return m_vista.Modelo()->Texto_Grupo(F); }

QString tFuenteInformeGrid::Texto_Celda(int F, int C) {
    tModeloGrid* m = m_vista.Modelo();
    tColumnaGrid* col = m_columnas.at(C);
    if (m_vista.DataController()->Es_Pie_Grupo(F)) return m->Texto_Pie_Grupo(F, *col);
    const QModelIndex i = m->index(F, col->Index());
    QString t = m->data(i, Qt::DisplayRole).toString();
    if (t.isEmpty()) {
        // A check box cell has no text: on paper it reads as a cross or nothing.
        const QVariant v = m->data(i, Qt::CheckStateRole);
        if (v.isValid() && v.toInt() == Qt::Checked) t = QStringLiteral("X");
    }
    // One line per cell: a memo's first line, as the grid shows it.
    for (qsizetype k = 0; k < t.size(); ++k)
        if (t.at(k) == QLatin1Char('\r') || t.at(k) == QLatin1Char('\n')) return t.left(k);
    return t;
}

bool tFuenteInformeGrid::Hay_Pie() {
    auto* tabla = qobject_cast<tVistaTablaGrid*>(&m_vista);
    if (tabla && !tabla->Footer()) return false;
    for (const tItemSumario& i : m_vista.DataController()->Summary().FooterSummaryItems)
        if (i.Kind != tTipoSumario::skNone) return true;
    return false;
}

QString tFuenteInformeGrid::Texto_Pie(int C) {
    const tColumnaGrid* col = m_columnas.at(C);
    for (const tItemSumario& i : m_vista.DataController()->Summary().FooterSummaryItems)
        if (i.Kind != tTipoSumario::skNone && i.FieldName.compare(col->FieldName(), Qt::CaseInsensitive) == 0)
            return i.Texto(i.Value);
    return {};
}
