// The right-click menu of an information panel (a vertical grid showing the current record):
// a report of the current record, expanding and collapsing every category, and copying the
// value under the mouse to the clipboard. It lives on a small invisible form of its own, one per
// panel, owned by the list window.
#pragma once
#include "platform/grid/VerticalGrid.h"
#include "shell/FormBase.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class tImpresoraInforme;

class TFormMenucxVerticalGrid : public QWidget, public tFormBase {
    Q_OBJECT
   public:
    TFormMenucxVerticalGrid(QWidget* Ventana, tVerticalGrid* Grid);

    QMenu* MenucxVerticalGrid = nullptr;
    QAction* OpcInforme = nullptr;
    QAction* OpcExpandir = nullptr;
    QAction* OpcContraer = nullptr;
    QAction* OpcCopiar = nullptr;

    tVerticalGrid* cxVerticalGrid() const { return m_grid; }
    // A menu given instead of the form's own (it opens on the right-click instead).
    QPointer<QMenu> Popup_Externo;
    int Id_Usuario = 0;
    QPointer<tImpresoraInforme> Impresora;
    std::function<QString()> Titulo_Informe;
    QString Campos_Copia;
    std::function<bool()> Funcion_Copia;
    // The value under the mouse when the menu opened: its text as the panel shows it, and its field.
    QString Texto_Valor, Nombre_Campo;

    // The menu's opening at a point of the grid (grid coordinates): the items' state and the
    // value under the point.
    void MenucxVerticalGridPopup(const QPoint& Punto);
    void OpcInformeClick();
    void OpcExpandirClick();
    void OpcContraerClick();
    void OpcCopiarClick();

   protected:
    bool eventFilter(QObject* O, QEvent* E) override;

   private:
    void FormCreate();
    QPointer<tVerticalGrid> m_grid;
};

// Whether copying a field's value must be allowed first: the field is a whole entry of the
// ";"-separated list (without regard to case), so "NOMBRE" is not found in "SNOMBRE;".
bool Copia_Necesita_Permiso(const QString& Campo, const QString& Campos_Copia);

// Makes the panel's menu form (owned by the window) and keeps the arguments. A menu given here
// opens on the right-click instead of the form's own.
TFormMenucxVerticalGrid* Asignar_Menu_cxVerticalGrid(QWidget* Ventana, tVerticalGrid* Grid, tImpresoraInforme* Impresora,
                                                     QMenu* Menu, int Usuario, std::function<QString()> Titulo_Informe,
                                                     const QString& Campos_Copia, std::function<bool()> Funcion_Copia);
// The panel's menu form, or null.
TFormMenucxVerticalGrid* Menu_cxVerticalGrid(tVerticalGrid* Grid);
