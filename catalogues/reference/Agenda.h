// The address book's list window, one class for its five kinds: the window's name carries the
// kind ("FormAgenda6"), so that each kind keeps its own position and grid layouts. Below the
// grid an information pane shows the current entry: all its fields by category in a vertical
// grid (empty ones hidden, the telephones, e-mail and web address with their buttons), its
// notes, or nothing (the pane collapses).
// The pane's page and height are one state shared by the five kinds, kept in the options.
#pragma once

#include "catalogues/reference/ListaReferencia.h"

class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;
class tDBMemo;
class tFilaVerticalGrid;
class tVerticalGrid;

class TFormAgenda : public TFormListaReferencia {
    Q_OBJECT
   public:
    // Preparar_Ya: false for a derived window, which prepares (and is translated) as itself once
    // its own controls are there.
    TFormAgenda(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal, bool Preparar_Ya = true);

    // Selects an information page: -1 the one after the active page (after the last, the
    // first); an index at or past the page count the last page ("none", which collapses the
    // pane, remembering its height); another page restores a collapsed pane's height. Then the
    // grid takes the focus.
    void Seleccionar_Pagina_Info(int Indice);
    // After a move to another record: marks the notes tab by content, switches to a page with
    // content when the options ask for it.
    void Al_Desplazar();
    // The pane's height; 0 while collapsed.
    int Altura_Panel() const;
    // The height the pane gets back when it is shown again.
    int Altura_Info() const { return m_altura_info; }

    QSplitter* Splitter = nullptr;
    QWidget* PanelInfo = nullptr;
    QTabWidget* pcInfo = nullptr;
    QWidget *tsTodos = nullptr, *tsNotas = nullptr, *tsNinguna = nullptr;
    tVerticalGrid* cxVerticalGrid = nullptr;
    tDBMemo* mNotasInfo = nullptr;
    QMenu* MenuInfo = nullptr;
    QAction* AccVentanaInfo = nullptr;
    // The list's report, as on every other list window (the window's grid, printed as shown).
    QAction* AccInformes = nullptr;
    QToolButton* BtnVentanaInfo = nullptr;

   protected:
    void FormShow() override;
    void FormClose() override;
    void Operacion_Registro(int Operacion) override;

   private:
    void Poner_Altura_Panel(int Altura);
    void OnClick_MenuInfo(int Indice);
    void SplitterMoved();
    void pcInfoChange();
    void Crear_Vertical_Grid();
    // Shows only the rows of the vertical grid that hold a value, and the categories with a
    // row shown.
    void Ocultar_Filas_Vacias();
    // A row button: dials the row's number, or opens its e-mail or web address.
    void Boton_Fila(tFilaVerticalGrid& Fila);
    int m_altura_info = 313;
    int m_altura_pedida = 313;
};
