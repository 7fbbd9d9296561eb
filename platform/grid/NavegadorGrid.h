// The navigator under a grid view: first, previous page, previous, next, next page, last,
// insert, delete, edit, post, cancel, refresh, mark and go to the mark, filter. Moves go
// through the view's rows (so they follow sorting and grouping); record commands go to the
// dataset. The filter button only asks: the shell opens its filter builder.
#pragma once
#include <QWidget>

#include "platform/db/Dataset.h"

class QToolButton;
class tVistaGrid;

class tNavegadorGrid : public QWidget {
    Q_OBJECT
   public:
    enum tBoton { nbFirst, nbPriorPage, nbPrior, nbNext, nbNextPage, nbLast, nbInsert, nbDelete, nbEdit, nbPost,
                  nbCancel, nbRefresh, nbSaveBookmark, nbGotoBookmark, nbFilter, nbCount };
    explicit tNavegadorGrid(tVistaGrid* Vista);
    QToolButton* Boton(tBoton B) const { return m_botones[B]; }
    void SetHint(tBoton B, const QString& Texto);
    void Pulsar(tBoton B);
    // Enables the buttons for the dataset's state and position.
    void Actualizar();

   Q_SIGNALS:
    void FiltroPedido();

   private:
    tVistaGrid* m_vista;
    QToolButton* m_botones[nbCount];
    tMarcador m_marca;
};
