// The part every grid view shares: columns, controller, model, sort and grouping, navigator.
#include "platform/grid/VistaGrid.h"

#include "platform/db/Dataset.h"
#include "platform/grid/Grid.h"
#include "platform/grid/ModeloGrid.h"
#include "platform/grid/NavegadorGrid.h"

#include <algorithm>

tVistaGrid::tVistaGrid(tTipoVista Tipo, QWidget* Padre)
    : QWidget(Padre),
      m_tipo(Tipo),
      m_controlador(new tControladorDatos(this)),
      m_estilos(new tEstilosVista(this)),
      m_modelo(nullptr) {
    m_modelo = new tModeloGrid(this);
    connect(m_controlador, &tControladorDatos::FilasCambiadas, this, [this]() { Filas_Cambiadas(); });
}

tVistaGrid::~tVistaGrid() {
    // Columns go first, while the view they tell about still stands.
    m_actualizando = true;
    for (tColumnaGrid* c : m_columnas) c->disconnect(this);
}

void tVistaGrid::Repintar() {
    update();
    for (QWidget* w : findChildren<QWidget*>()) w->update();
}

tGrid* tVistaGrid::Grid() const {
    for (QObject* p = parent(); p; p = p->parent())
        if (auto* g = qobject_cast<tGrid*>(p)) return g;
    return nullptr;
}

void tVistaGrid::Anadir_Navegador() {
    m_navegador = new tNavegadorGrid(this);
}

bool tVistaGrid::NavigatorVisible() const { return m_navegador && !m_navegador->isHidden(); }

void tVistaGrid::SetNavigatorVisible(bool V) {
    if (m_navegador) m_navegador->setVisible(V);
}

tColumnaGrid* tVistaGrid::CreateColumn(const QString& Campo, const QString& Titulo) {
    auto* c = new tColumnaGrid(this);
    c->m_campo = Campo;
    c->m_titulo = Titulo.isNull() ? Campo : Titulo;
    c->setObjectName(QStringLiteral("%1Column%2").arg(objectName()).arg(m_columnas.size() + 1));
    Columna_Anadida(c);
    return c;
}

void tVistaGrid::Columna_Anadida(tColumnaGrid* C) {
    m_columnas.push_back(C);
    connect(C, &tColumnaGrid::Cambiada, this, [this, C]() {
        if (!m_actualizando) Columna_Cambiada(C);
    });
    connect(C, &tColumnaGrid::OrdenCambiado, this, [this]() {
        if (!m_actualizando) Actualizar_Orden();
    });
    connect(C, &tColumnaGrid::GrupoCambiado, this, [this]() {
        if (!m_actualizando) Actualizar_Agrupacion();
    });
    connect(C, &QObject::destroyed, this, [this, C]() { Columna_Quitada(C); });
    if (!m_actualizando) {
        m_modelo->Columnas_Cambiadas();
        Q_EMIT ColumnasCambiadas();
    }
}

void tVistaGrid::Columna_Quitada(tColumnaGrid* C) {
    auto it = std::find(m_columnas.begin(), m_columnas.end(), C);
    if (it == m_columnas.end()) return;
    m_columnas.erase(it);
    if (IncSearchItem == C) IncSearchItem = nullptr;
    if (m_actualizando) return;
    m_modelo->Columnas_Cambiadas();
    Q_EMIT ColumnasCambiadas();
}

void tVistaGrid::CreateAllItems() {
    tDataset* d = m_controlador->DataSet();
    if (!d) return;
    m_actualizando = true;
    for (int i = 0; i < d->FieldCount(); ++i) {
        const tCampo& f = d->Fields(i);
        tColumnaGrid* c = CreateColumn(f.FieldName, f.DisplayLabel.isEmpty() ? f.FieldName : f.DisplayLabel);
        c->m_visible = f.Visible;
    }
    m_actualizando = false;
    m_modelo->Columnas_Cambiadas();
    Q_EMIT ColumnasCambiadas();
}

void tVistaGrid::ClearItems() {
    m_actualizando = true;
    const std::vector<tColumnaGrid*> cs = m_columnas;
    for (tColumnaGrid* c : cs) delete c;
    m_actualizando = false;
    m_modelo->Columnas_Cambiadas();
    Actualizar_Orden();
    Actualizar_Agrupacion();
    Q_EMIT ColumnasCambiadas();
}

tColumnaGrid* tVistaGrid::GetColumnByFieldName(const QString& Campo) const {
    for (tColumnaGrid* c : m_columnas)
        if (c->FieldName().compare(Campo, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

int tVistaGrid::VisibleColumnCount() const {
    return int(std::count_if(m_columnas.begin(), m_columnas.end(), [](tColumnaGrid* c) { return c->Visible(); }));
}

static std::vector<tColumnaGrid*> Ordenadas_Por(const std::vector<tColumnaGrid*>& Cs, bool Grupo) {
    std::vector<tColumnaGrid*> r;
    for (tColumnaGrid* c : Cs)
        if (Grupo ? c->GroupIndex() >= 0 : c->Sorted()) r.push_back(c);
    std::stable_sort(r.begin(), r.end(), [Grupo](tColumnaGrid* a, tColumnaGrid* b) {
        return Grupo ? a->GroupIndex() < b->GroupIndex() : a->SortIndex() < b->SortIndex();
    });
    return r;
}

void tVistaGrid::Actualizar_Orden() {
    QVector<tClaveOrden> orden;
    const auto cs = Ordenadas_Por(m_columnas, false);
    // Sort indexes stay dense (0, 1, 2...) whatever was removed.
    for (size_t i = 0; i < cs.size(); ++i) {
        cs[i]->m_indice_orden = int(i);
        orden.push_back({cs[i]->FieldName(), cs[i]->SortOrder()});
    }
    m_controlador->SetOrden(orden);
    Q_EMIT m_modelo->headerDataChanged(Qt::Horizontal, 0, std::max(0, ColumnCount() - 1));
    Q_EMIT SortingChanged();
}

void tVistaGrid::Actualizar_Agrupacion() {
    if (m_controlador->GridMode()) {
        // Grid mode does not group: the columns keep no grouping either.
        m_actualizando = true;
        for (tColumnaGrid* c : m_columnas) c->m_indice_grupo = -1;
        m_actualizando = false;
        return;
    }
    QStringList grupos;
    const auto cs = Ordenadas_Por(m_columnas, true);
    for (size_t i = 0; i < cs.size(); ++i) {
        cs[i]->m_indice_grupo = int(i);
        grupos << cs[i]->FieldName();
    }
    m_controlador->SetAgrupacion(grupos);
    Columna_Cambiada(nullptr);
    Q_EMIT GroupingChanged();
}

void tVistaGrid::ClearSorting() {
    m_actualizando = true;
    for (tColumnaGrid* c : m_columnas) c->ClearSort();
    m_actualizando = false;
    Actualizar_Orden();
}

int tVistaGrid::SortedItemCount() const { return int(Ordenadas_Por(m_columnas, false).size()); }
tColumnaGrid* tVistaGrid::SortedColumns(int I) const { return Ordenadas_Por(m_columnas, false).at(size_t(I)); }
int tVistaGrid::GroupedColumnCount() const { return int(Ordenadas_Por(m_columnas, true).size()); }
tColumnaGrid* tVistaGrid::GroupedColumns(int I) const { return Ordenadas_Por(m_columnas, true).at(size_t(I)); }

void tVistaGrid::ClearGrouping() {
    m_actualizando = true;
    for (tColumnaGrid* c : m_columnas) c->SetGroupIndex(-1);
    m_actualizando = false;
    Actualizar_Agrupacion();
}

int tVistaGrid::RowCount() const { return m_controlador->RowCount(); }

int tVistaGrid::Buscar_Incremental(const QString& Texto, int Desde) {
    if (!IncSearchItem || Texto.isEmpty()) return -1;
    const int n = RowCount();
    tDataset* d = m_controlador->DataSet();
    if (m_controlador->GridMode() && d && d->Active()) {
        // In grid mode the rows are not here: the dataset finds the record by its field.
        const qint64 antes = d->RecNo();
        if (d->Locate(IncSearchItem->FieldName(), {Texto}, loCaseInsensitive | loPartialKey) && d->RecNo() - 1 >= Desde)
            return int(d->RecNo() - 1);
        if (d->RecNo() != antes && antes > 0) d->SetRecNo(antes);
        return -1;
    }
    for (int f = std::max(0, Desde); f < n; ++f) {
        if (m_controlador->Es_Grupo(f)) continue;
        const QString t = m_modelo->Texto_Valor(*IncSearchItem, m_controlador->Valor(m_controlador->Registro(f), IncSearchItem->FieldName()));
        if (t.startsWith(Texto, Qt::CaseInsensitive)) return f;
    }
    return -1;
}
