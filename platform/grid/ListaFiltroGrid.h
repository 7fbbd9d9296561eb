// The drop-down list of a column's filter button: (All), (Custom...), (Blanks), (Non blanks) and
// the values the view offers for the column. A click on an entry filters the column by it and
// closes the list; (Custom...) opens the column's custom filter dialog over the same values.
#pragma once
#include "platform/grid/ModeloValoresFiltro.h"

#include <QFrame>

class QListView;
class QModelIndex;
class tVistaGrid;
class tColumnaGrid;

class tListaFiltroGrid : public QFrame {
    Q_OBJECT
   public:
    // The entries in their rows: the fixed ones first, then the values.
    enum tEntrada { eTodos, ePersonalizado, eVacios, eNoVacios, eValor };
    tListaFiltroGrid(tVistaGrid& Vista, tColumnaGrid& Columna);
    // Shows the list with its top left corner at a point of the screen.
    void Mostrar(const QPoint& Global);
    QListView* Lista() const { return m_lista; }
    tModeloValoresFiltro* Modelo() const { return m_modelo; }
    // Does what picking the entry of that row does.
    void Elegir(int Fila);

   private:
    void Elegido(const QModelIndex& I);
    tVistaGrid& m_vista;
    tColumnaGrid& m_columna;
    QListView* m_lista;
    tModeloValoresFiltro* m_modelo;
};
