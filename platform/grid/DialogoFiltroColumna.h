// The custom filter of one column: two conditions (an operator that fits the column's type and
// a value, typed or picked from the column's values) joined by and / or. Accepting replaces the
// column's condition in the view's filter; a value that is not one of the column's type keeps
// the dialog open with that edit marked.
#pragma once
#include "platform/db/TiposCampo.h"
#include "platform/grid/ModeloValoresFiltro.h"

#include <QDialog>

class QComboBox;
class QRadioButton;
class tVistaGrid;
class tColumnaGrid;

class tDialogoFiltroColumna : public QDialog {
    Q_OBJECT
   public:
    // Valores: the column's values when already read (the drop-down's); absent, they are read here.
    tDialogoFiltroColumna(tVistaGrid& Vista, tColumnaGrid& Columna, QWidget* Padre = nullptr,
                          tListaValoresFiltro Valores = {});
    QComboBox* Operador(int I) const { return m_operador[I]; }
    QComboBox* Valor(int I) const { return m_valor[I]; }
    QRadioButton* Y() const { return m_y; }
    QRadioButton* O() const { return m_o; }

    void accept() override;

   private:
    void Cargar();
    void Operador_Cambiado(int I);
    // The value of condition I; false (and the edit marked) when it cannot be read.
    bool Leer_Valor(int I, QVariant& Valor, QString& Texto);
    tVistaGrid& m_vista;
    tColumnaGrid& m_columna;
    tTipoCampo m_tipo;
    QComboBox* m_operador[2];
    QComboBox* m_valor[2];
    QRadioButton* m_y;
    QRadioButton* m_o;
};
