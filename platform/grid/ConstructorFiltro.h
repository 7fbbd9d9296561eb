// The filter builder of a view: the whole filter as a tree of and / or / not groups and
// conditions over any column (column, operator that fits its type, value). It works on a copy:
// OK puts the tree into the view's filter at once (one change), Cancel leaves the filter as it
// was; a value that is not one of its column's type keeps the dialog open on that condition.
#pragma once
#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;
class QComboBox;
class QLineEdit;
class QPushButton;
class tVistaGrid;
class tListaCriterios;
class tItemCriterio;

class tConstructorFiltro : public QDialog {
    Q_OBJECT
   public:
    explicit tConstructorFiltro(tVistaGrid& Vista, QWidget* Padre = nullptr);
    QTreeWidget* Arbol() const { return m_arbol; }
    // The widgets of a tree row: a group's union, a condition's column, operator and value.
    QComboBox* Union(QTreeWidgetItem* I) const;
    QComboBox* Campo(QTreeWidgetItem* I) const;
    QComboBox* Operador(QTreeWidgetItem* I) const;
    QLineEdit* Valor(QTreeWidgetItem* I) const;
    bool Es_Grupo(QTreeWidgetItem* I) const;

    void accept() override;

   private:
    QTreeWidgetItem* Nuevo_Grupo(QTreeWidgetItem* Padre, int Union);
    QTreeWidgetItem* Nueva_Condicion(QTreeWidgetItem* Padre, const tItemCriterio* Item);
    void Cargar(const tListaCriterios& L, QTreeWidgetItem* Grupo);
    // The group new rows go into: the selected group, or the group of the selected condition.
    QTreeWidgetItem* Grupo_Elegido() const;
    void Campo_Cambiado(QTreeWidgetItem* I);
    void Operador_Cambiado(QTreeWidgetItem* I);
    bool Leer(QTreeWidgetItem* Grupo, tListaCriterios& L);
    tVistaGrid& m_vista;
    QTreeWidget* m_arbol;
    QTreeWidgetItem* m_raiz;
    QPushButton* m_borrar;
};
