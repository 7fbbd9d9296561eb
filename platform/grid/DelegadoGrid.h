// Paints the cells of a table view: group rows with their expand button and level indent,
// records with the level indent of their groups, pictures scaled into the cell, check boxes
// and image lookups (by the item model's roles), the preview line under each record, group
// footers with their summaries, the "..." button of memo-with-button cells, and the ellipsis
// of long texts (computed here, so what a cell paints is known exactly).
#pragma once
#include <QStyledItemDelegate>

class tVistaTablaGrid;

class tDelegadoGrid : public QStyledItemDelegate {
    Q_OBJECT
   public:
    explicit tDelegadoGrid(tVistaTablaGrid* Vista);
    void paint(QPainter* P, const QStyleOptionViewItem& Opcion, const QModelIndex& I) const override;
    QSize sizeHint(const QStyleOptionViewItem& Opcion, const QModelIndex& I) const override;
    // The text a cell paints in the rectangle of the option.
    QString Texto_Pintado(const QStyleOptionViewItem& Opcion, const QModelIndex& I) const;

   protected:
    void initStyleOption(QStyleOptionViewItem* O, const QModelIndex& I) const override;

   private:
    void Pintar_Grupo(QPainter* P, const QStyleOptionViewItem& Opcion, const QModelIndex& I) const;
    void Pintar_Previa(QPainter* P, const QStyleOptionViewItem& Opcion, const QModelIndex& I) const;
    void Pintar_Pie_Grupo(QPainter* P, const QStyleOptionViewItem& Opcion, const QModelIndex& I) const;
    tVistaTablaGrid* m_vista;
};
