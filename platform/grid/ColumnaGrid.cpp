// Columns of grid views and their editor properties.
#include "platform/grid/ColumnaGrid.h"

#include "platform/grid/CriteriosFiltro.h"
#include "platform/grid/VistaGrid.h"

const tItemImagen* tPropiedadesEditor::Item(const QVariant& Valor) const {
    if (Valor.isNull()) {
        if (!NullAsFalse) return nullptr;
        // Only an item whose own value is a Boolean stands for a null; an item holding the integer
        // 0 is passed over, and without a Boolean False item the cell has no item.
        for (const tItemImagen& i : Items)
            if (i.Value.metaType().id() == QMetaType::Bool && !i.Value.toBool()) return &i;
        return nullptr;
    }
    // The first match wins, so of two items with equal values the earlier one is shown.
    for (const tItemImagen& i : Items) {
        // Booleans against Booleans, everything else by value (codes are stored as integers).
        if (Valor.metaType().id() == QMetaType::Bool || i.Value.metaType().id() == QMetaType::Bool) {
            // One Boolean side is enough to compare as Booleans: a value of true passes over an
            // item stored as 0 and takes the one stored as 1.
            if (i.Value.toBool() == Valor.toBool()) return &i;
        } else if (Comparar_Valores(i.Value, Valor, true) == 0) {
            return &i;
        }
    }
    return nullptr;
}

tColumnaGrid::tColumnaGrid(tVistaGrid* Vista) : QObject(Vista), m_vista(Vista) {}

tColumnaGrid::~tColumnaGrid() = default;

int tColumnaGrid::Index() const {
    for (int i = 0; i < m_vista->ColumnCount(); ++i)
        if (m_vista->Columns(i) == this) return i;
    return -1;
}

void tColumnaGrid::SetFieldName(const QString& F) {
    m_campo = F;
    Q_EMIT Cambiada();
}

void tColumnaGrid::SetCaption(const QString& C) {
    m_titulo = C;
    Q_EMIT Cambiada();
}

void tColumnaGrid::SetWidth(int W) {
    // Raised to the minimum before the comparison, so asking for 3 on a column already 8 wide
    // announces no change.
    W = std::max(W, 8);
    if (W == m_ancho) return;
    m_ancho = W;
    Q_EMIT Cambiada();
}

void tColumnaGrid::SetVisible(bool V) {
    if (V == m_visible) return;
    m_visible = V;
    Q_EMIT Cambiada();
}

Qt::Alignment tColumnaGrid::Alineacion_Horizontal() const {
    if (m_propiedades) return m_propiedades->Alignment & Qt::AlignHorizontal_Mask;
    return Qt::AlignLeft;
}

tPropiedadesEditor& tColumnaGrid::Crear_Propiedades(tTipoEditor Tipo) {
    // The previous properties object is destroyed here, so pointers and references to it must not
    // be kept across this call.
    m_propiedades = std::make_unique<tPropiedadesEditor>(Tipo);
    if (Tipo == tTipoEditor::Moneda) m_propiedades->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Sent before the caller can set anything on the returned object: whoever reacts at once sees
    // the defaults.
    Q_EMIT Cambiada();
    return *m_propiedades;
}

void tColumnaGrid::SetSortOrder(Qt::SortOrder O, bool Anadir) {
    if (!Anadir) {
        // A plain sort replaces the others.
        for (int i = 0; i < m_vista->ColumnCount(); ++i) {
            tColumnaGrid* c = m_vista->Columns(i);
            // Grouped columns keep their sort.
            if (c != this && c->m_ordenada && c->m_indice_grupo < 0) {
                c->m_ordenada = false;
                c->m_indice_orden = -1;
            }
        }
    }
    if (!m_ordenada) {
        int n = 0;
        for (int i = 0; i < m_vista->ColumnCount(); ++i)
            if (m_vista->Columns(i)->m_ordenada) ++n;
        // This column is not counted yet, so the count is its place: with two columns still sorted
        // it gets index 2, after 0 and 1.
        m_indice_orden = n;
    }
    m_ordenada = true;
    m_orden = O;
    Q_EMIT OrdenCambiado();
}

void tColumnaGrid::ClearSort() {
    if (!m_ordenada) return;
    m_ordenada = false;
    m_indice_orden = -1;
    Q_EMIT OrdenCambiado();
}

void tColumnaGrid::SetGroupIndex(int I) {
    if (I == m_indice_grupo) return;
    m_indice_grupo = I < 0 ? -1 : I;
    Q_EMIT GrupoCambiado();
}
