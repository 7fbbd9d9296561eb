// The drop-down list of a column's filter button: (All), (Custom...), (Blanks), (NonBlanks) and
// the values the view offers for the column. A click on an entry filters the column by it and
// closes the list; (Custom...) opens the column's custom filter dialog.
#pragma once
#include "platform/grid/ControladorDatos.h"

#include <QFrame>

class QListWidget;
class QListWidgetItem;
class tVistaGrid;
class tColumnaGrid;

class tListaFiltroGrid : public QFrame {
    Q_OBJECT
   public:
    // The roles of the entries: what picking them does.
    enum tEntrada { eTodos, ePersonalizado, eVacios, eNoVacios, eValor };
    tListaFiltroGrid(tVistaGrid& Vista, tColumnaGrid& Columna);
    // Shows the list with its top left corner at a point of the screen.
    void Mostrar(const QPoint& Global);
    QListWidget* Lista() const { return m_lista; }
    // Does what picking the entry of that row does.
    void Elegir(int Fila);

   private:
    void Elegido(QListWidgetItem* I);
    tVistaGrid& m_vista;
    tColumnaGrid& m_columna;
    QListWidget* m_lista;
    QVector<tValorListaFiltro> m_valores;
};
