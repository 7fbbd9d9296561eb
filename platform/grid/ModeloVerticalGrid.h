// The item model of a vertical grid: one item per row (categories with their rows below them),
// two columns: the row header (captions) and the value (the current record's values as the
// editors show them; a multi-editor row's texts side by side). Nothing in it is editable.
#pragma once
#include <QAbstractItemModel>

class tVerticalGrid;
class tFilaVerticalGrid;

class tModeloVerticalGrid : public QAbstractItemModel {
    Q_OBJECT
   public:
    enum tRol {
        RolTipo = Qt::UserRole + 1,  // int: the row's tTipoFilaVG
        RolValor                     // the first editor's value
    };
    explicit tModeloVerticalGrid(tVerticalGrid* Grid);

    QModelIndex index(int Fila, int Columna, const QModelIndex& Padre = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& I) const override;
    int rowCount(const QModelIndex& Padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& Padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& I, int Rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& I) const override;

    QModelIndex Indice(const tFilaVerticalGrid* F, int Columna = 0) const;
    tFilaVerticalGrid* Fila(const QModelIndex& I) const;
    // The rows as a whole changed (added, removed).
    void Reiniciar();
    // The values changed (another record): every value cell is painted again.
    void Valores_Cambiados();
    // One row's captions or editors changed.
    void Fila_Cambiada(const tFilaVerticalGrid* F);

   private:
    tVerticalGrid* m_grid;
};
