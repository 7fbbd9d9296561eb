// The data grid: levels shown as tabs, each holding one view (table, banded table or card)
// of a dataset; the tabs switch between the views of one list. Hit testing of the whole grid
// for the pop-up menus: the tabs, then whatever the active view has under the point.
#pragma once
#include "platform/grid/HitTestGrid.h"
#include "platform/grid/VistaGrid.h"

#include <QWidget>

class QTabBar;
class QStackedWidget;
class tGrid;

class tNivelGrid : public QObject {
    Q_OBJECT
   public:
    tNivelGrid(tGrid* Grid, tVistaGrid* Vista);
    tGrid* Grid() const { return m_grid; }
    tVistaGrid* GridView() const { return m_vista; }
    int Index() const;
    QString Caption() const { return m_titulo; }
    void SetCaption(const QString& C);
    bool Visible() const { return m_visible; }
    void SetVisible(bool V);
    int Tag = 0;

   private:
    tGrid* m_grid;
    tVistaGrid* m_vista;
    QString m_titulo;
    bool m_visible = true;
};

class tGrid : public QWidget {
    Q_OBJECT
   public:
    explicit tGrid(QWidget* Padre = nullptr);
    // Makes a view of a kind on a new level; the grid owns both.
    tVistaGrid* CreateView(tTipoVista Tipo, const QString& Nombre = QString());
    int LevelCount() const { return int(m_niveles.size()); }
    tNivelGrid* Levels(int I) const { return m_niveles.at(size_t(I)); }
    tNivelGrid* ActiveLevel() const;
    void SetActiveLevel(tNivelGrid* N);
    tVistaGrid* ActiveView() const;
    int ViewCount() const { return LevelCount(); }
    tVistaGrid* Views(int I) const { return Levels(I)->GridView(); }
    // The tabs show by default only when there is more than one level.
    void SetTabsVisible(bool V);
    bool TabsVisible() const;
    QTabBar* Tabs() const { return m_tabs; }
    // What lies under a point of the grid (grid coordinates).
    tInfoHitTest HitTest(const QPoint& P) const;

   Q_SIGNALS:
    void ActiveTabChanged(tNivelGrid* Nivel);

   private:
    friend class tNivelGrid;
    void Actualizar_Pestanas();
    QTabBar* m_tabs;
    QStackedWidget* m_pila;
    std::vector<tNivelGrid*> m_niveles;
    int m_pestanas = -1;  // -1: by the number of levels
};
