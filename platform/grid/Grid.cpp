// The data grid and its levels.
#include "platform/grid/Grid.h"

#include "platform/grid/VistaTablaGrid.h"
#include "platform/grid/VistaTarjetasGrid.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

tNivelGrid::tNivelGrid(tGrid* Grid, tVistaGrid* Vista) : QObject(Grid), m_grid(Grid), m_vista(Vista) {}

int tNivelGrid::Index() const {
    for (int i = 0; i < m_grid->LevelCount(); ++i)
        if (m_grid->Levels(i) == this) return i;
    return -1;
}

void tNivelGrid::SetCaption(const QString& C) {
    m_titulo = C;
    m_grid->Actualizar_Pestanas();
}

void tNivelGrid::SetVisible(bool V) {
    m_visible = V;
    m_grid->Actualizar_Pestanas();
}

tGrid::tGrid(QWidget* Padre) : QWidget(Padre) {
    setObjectName(QStringLiteral("cxGrid"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("Tabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    m_pila = new QStackedWidget(this);
    m_pila->setObjectName(QStringLiteral("Levels"));
    l->addWidget(m_tabs);
    l->addWidget(m_pila, 1);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int T) {
        if (T < 0) return;
        tNivelGrid* n = Levels(m_tabs->tabData(T).toInt());
        m_pila->setCurrentWidget(n->GridView());
        Q_EMIT ActiveTabChanged(n);
    });
    Actualizar_Pestanas();
}

tVistaGrid* tGrid::CreateView(tTipoVista Tipo, const QString& Nombre) {
    tVistaGrid* v = nullptr;
    switch (Tipo) {
        case tTipoVista::Tabla: v = new tVistaTablaGrid(m_pila); break;
        case tTipoVista::Bandas: v = new tVistaBandasGrid(m_pila); break;
        case tTipoVista::Tarjetas: v = new tVistaTarjetasGrid(m_pila); break;
    }
    if (!Nombre.isEmpty()) v->setObjectName(Nombre);
    m_pila->addWidget(v);
    auto* n = new tNivelGrid(this, v);
    n->setObjectName(QStringLiteral("%1Level%2").arg(objectName()).arg(m_niveles.size() + 1));
    m_niveles.push_back(n);
    Actualizar_Pestanas();
    return v;
}

tNivelGrid* tGrid::ActiveLevel() const {
    for (tNivelGrid* n : m_niveles)
        if (n->GridView() == m_pila->currentWidget()) return n;
    return nullptr;
}

void tGrid::SetActiveLevel(tNivelGrid* N) {
    if (!N || N == ActiveLevel()) return;
    for (int t = 0; t < m_tabs->count(); ++t)
        if (m_tabs->tabData(t).toInt() == N->Index()) {
            m_tabs->setCurrentIndex(t);
            return;
        }
    // A level without a tab (hidden) still becomes the active one.
    m_pila->setCurrentWidget(N->GridView());
    Q_EMIT ActiveTabChanged(N);
}

tVistaGrid* tGrid::ActiveView() const {
    tNivelGrid* n = ActiveLevel();
    return n ? n->GridView() : nullptr;
}

void tGrid::SetTabsVisible(bool V) {
    m_pestanas = V ? 1 : 0;
    Actualizar_Pestanas();
}

bool tGrid::TabsVisible() const { return !m_tabs->isHidden(); }

void tGrid::Actualizar_Pestanas() {
    tNivelGrid* activo = ActiveLevel();
    const QSignalBlocker b(m_tabs);
    while (m_tabs->count() > 0) m_tabs->removeTab(0);
    int actual = -1;
    for (size_t i = 0; i < m_niveles.size(); ++i) {
        if (!m_niveles[i]->Visible()) continue;
        const int t = m_tabs->addTab(m_niveles[i]->Caption());
        m_tabs->setTabData(t, int(i));
        if (m_niveles[i] == activo) actual = t;
    }
    if (actual >= 0) m_tabs->setCurrentIndex(actual);
    m_tabs->setVisible(m_pestanas < 0 ? m_niveles.size() > 1 : m_pestanas == 1);
}

tInfoHitTest tGrid::HitTest(const QPoint& P) const {
    tInfoHitTest h;
    if (!rect().contains(P)) return h;
    if (m_tabs->isVisible() && m_tabs->geometry().contains(P)) {
        h.HitTestCode = m_tabs->tabAt(m_tabs->mapFrom(this, P)) >= 0 ? htTab : htGridTab;
        return h;
    }
    tVistaGrid* v = ActiveView();
    if (!v || !v->isVisible()) return h;
    const QPoint q = v->mapFrom(this, P);
    if (!v->rect().contains(q)) return h;
    return v->HitTest(q);
}
