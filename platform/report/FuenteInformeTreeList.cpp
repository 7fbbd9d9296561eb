// A tree list as the band renderer's source.
#include "platform/report/FuenteInformeTreeList.h"

#include "platform/grid/ModeloTreeList.h"
#include "platform/grid/TreeList.h"

#include <QHeaderView>
#include <QTreeView>

// Takes a snapshot of the tree's visible columns and shown nodes when it is built, and the other
// methods index into that snapshot by position. m_nodos and m_niveles are filled in step, so one
// row number F serves both. Texts and footers are still asked of the tree at each call, so the
// tree must outlive this object, while nodes expanded or collapsed later do not change the rows.
tFuenteInformeTreeList::tFuenteInformeTreeList(tTreeList& Tree) : m_tree(Tree) {
    for (int i = 0; i < Tree.ColumnCount(); ++i)
        if (Tree.Columns(i)->Visible()) m_columnas << Tree.Columns(i);
    // The nodes in the order shown, those under a collapsed node left out.
    std::function<void(const QVariant&, int)> anadir = [&](const QVariant& Padre, int Nivel) {
        for (const QVariant& k : Tree.ChildKeys(Padre)) {
            m_nodos << k;
            m_niveles << Nivel;
            if (Tree.Expanded(k)) anadir(k, Nivel + 1);
        }
    };
    anadir(QVariant(), 0);
}

QString tFuenteInformeTreeList::Titulo_Columna(int C) const { return m_columnas.at(C)->Caption(); }

Qt::Alignment tFuenteInformeTreeList::Alineacion_Columna(int C) const {
    const tColumnaTreeList* c = m_columnas.at(C);
    if (c->Properties()) return c->Properties()->Alignment;
    // Without properties the first value that is not null decides: Int, LongLong or Double aligns
    // right, anything else left, as does a column with no values.
    for (const QVariant& k : m_nodos) {
        const QVariant v = m_tree.Valor_Celda(k, c->FieldName());
        if (v.isNull()) continue;
        const int t = v.metaType().id();
        if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double) return Qt::AlignRight;
        break;
    }
    return Qt::AlignLeft;
}

QString tFuenteInformeTreeList::Texto_Celda(int F, int C) {
    const QString t = m_tree.Texto_Celda(m_nodos.at(F), m_columnas.at(C));
    // The tree's shape shows as the indent of the first column.
    return C == 0 ? QString(m_niveles.at(F) * 4, QLatin1Char(' ')) + t : t;
}

bool tFuenteInformeTreeList::Hay_Pie() {
    if (!m_tree.Opciones().Footer) return false;
    for (const tColumnaTreeList* c : m_columnas)
        if (c->FooterCount) return true;
    return false;
}

QString tFuenteInformeTreeList::Texto_Pie(int C) { return m_tree.Texto_Pie(m_columnas.at(C)); }
