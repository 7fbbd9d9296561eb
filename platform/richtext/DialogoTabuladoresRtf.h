// The word processor's tab stops dialog: the paragraph's stops with their position and
// alignment (left, centre, right, decimal); set, clear, clear all.
#pragma once

#include <QDialog>
#include <QList>
#include <QTextOption>

class QComboBox;
class QListWidget;
class QPushButton;
class tMedidaRtf;

class tDialogoTabuladoresRtf : public QDialog {
    Q_OBJECT
   public:
    explicit tDialogoTabuladoresRtf(const QList<QTextOption::Tab>& Tabs, QWidget* Padre = nullptr);
    const QList<QTextOption::Tab>& Tabs() const { return m_tabs; }
    // Sets a stop at the position of the boxes (replacing one at that place), as "Set" does.
    void Fijar();

    QListWidget* lbTabs;
    tMedidaRtf* edPosicion;
    QComboBox* cbAlineacion;
    QPushButton *BtnFijar, *BtnBorrar, *BtnBorrarTodo;

   private:
    void Mostrar();
    QList<QTextOption::Tab> m_tabs;
};

bool Dialogo_Tabuladores_Rtf(QWidget* Padre, QList<QTextOption::Tab>& Tabs);
