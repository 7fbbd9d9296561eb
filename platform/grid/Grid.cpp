// The data grid and its levels.
#include "platform/grid/Grid.h"

#include "platform/grid/VistaTablaGrid.h"
#include "platform/grid/VistaTarjetasGrid.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

// Keeps a list of levels, a stack of view widgets and a tab bar in step. CreateView puts the view
// on the stack and its level in the list; that, captions and visibility all end in
// Actualizar_Pestanas, which brings the tabs up to date with the bar's signals blocked. Each tab
// carries its level's index as data, and the tab handler uses it to raise the view and announce
// the change. The active level is not stored: it is the one whose view is the stack's current
// widget.
tNivelGrid::tNivelGrid(tGrid* Grid, tVistaGrid* Vista) : QObject(Grid), m_grid(Grid), m_vista(Vista) {}

int tNivelGrid::Index() const {
    for (int i = 0; i < m_grid->LevelCount(); ++i)
        if (m_grid->Levels(i) == this) return i;
    // Also the answer while CreateView is still setting up a level it has not yet put in the list.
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
        // The bar reports -1 when it has no current tab left, and there is no level to look up
        // then.
        if (T < 0) return;
        tNivelGrid* n = Levels(m_tabs->tabData(T).toInt());
        m_pila->setCurrentWidget(n->GridView());
        Q_EMIT ActiveTabChanged(n);
    });
    // With no levels yet this just hides the empty bar.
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
    // The first widget added to an empty stack becomes its current one, so the first view made is
    // the active one without further calls.
    m_pila->addWidget(v);
    auto* n = new tNivelGrid(this, v);
    // The level is not in the list yet, hence the + 1: the first level of a grid named cxGrid is
    // cxGridLevel1.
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

// Asks isHidden because isVisible would also be false while the grid itself is not on the screen.
bool tGrid::TabsVisible() const { return !m_tabs->isHidden(); }

void tGrid::Actualizar_Pestanas() {
    tNivelGrid* activo = ActiveLevel();
    // Removing and adding tabs moves the bar's current index; unblocked, each move would switch
    // the view and emit ActiveTabChanged.
    const QSignalBlocker b(m_tabs);
    std::vector<int> visibles;
    for (size_t i = 0; i < m_niveles.size(); ++i)
        if (m_niveles[i]->Visible()) visibles.push_back(int(i));
    // The tabs of the levels shown as before are kept (their captions set again), the others
    // made anew: each tab added lays every tab out again (the bar looks for the one under the
    // mouse), and a grid's set-up comes here at each level made and each caption given.
    int comunes = 0;
    // Compares the level index held by each tab with the wanted one. With tabs 0, 1, 2 and level 1
    // now hidden, the wanted list is 0, 2: the first tab stays, the other two go and one for level
    // 2 is added.
    while (comunes < std::min(m_tabs->count(), int(visibles.size())) &&
           m_tabs->tabData(comunes).toInt() == visibles[size_t(comunes)])
        ++comunes;
    while (m_tabs->count() > comunes) m_tabs->removeTab(m_tabs->count() - 1);
    for (size_t t = size_t(comunes); t < visibles.size(); ++t)
        m_tabs->setTabData(m_tabs->addTab(m_niveles[size_t(visibles[t])]->Caption()), visibles[t]);
    int actual = -1;
    for (int t = 0; t < m_tabs->count(); ++t) {
        tNivelGrid* n = m_niveles[size_t(visibles[size_t(t)])];
        if (m_tabs->tabText(t) != n->Caption()) m_tabs->setTabText(t, n->Caption());
        if (n == activo) actual = t;
    }
    // No level active among them: the first, as when every tab was made anew.
    m_tabs->setCurrentIndex(std::max(actual, 0));
    // Undecided (-1) shows the bar from two levels on, hidden ones counted too; 0 and 1 are what
    // SetTabsVisible was told.
    m_tabs->setVisible(m_pestanas < 0 ? m_niveles.size() > 1 : m_pestanas == 1);
}

tInfoHitTest tGrid::HitTest(const QPoint& P) const {
    tInfoHitTest h;
    if (!rect().contains(P)) return h;
    if (m_tabs->isVisible() && m_tabs->geometry().contains(P)) {
        // tabAt wants the bar's own coordinates; the strip beside the tabs gives -1 and counts as
        // htGridTab.
        h.HitTestCode = m_tabs->tabAt(m_tabs->mapFrom(this, P)) >= 0 ? htTab : htGridTab;
        return h;
    }
    tVistaGrid* v = ActiveView();
    if (!v || !v->isVisible()) return h;
    const QPoint q = v->mapFrom(this, P);
    if (!v->rect().contains(q)) return h;
    return v->HitTest(q);
}
