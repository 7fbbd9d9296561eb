// The loans list: every row of BdPrestamos (or, opened for one item, that item's loan history) in
// a grid with a table and a card view, narrowed by the kind of item lent and by loan state, with
// the due and overdue dates coloured. Its edit, return and delete commands run the loan editor;
// loans are made from the module windows, not here.
#pragma once

#include "shell/FormMdi.h"

#include <QDate>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QToolBar;
class QToolButton;
class TFormEditarPrestamo;
class TImgComboBox;
class tComboFiltroLookup;
class tComboUpDn;
class tEstiloGrid;
class tFiltrosLista;
class tVistaGrid;

// The loan states of the state filter, in the combo's order.
enum tEstadoPrestamo { epPrestado = 0, epPrestadoVencido = 1, epDevuelto = 2, epDevueltoVencido = 3 };

// The filter condition of a state, in the engine's filter syntax; Hoy gives the expired ones.
QString Condicion_Estado_Prestamo(int Estado, const QDate& Hoy);
// The table filter: the caller's base filter, the kind (Funcion >= 0) and the state (>= 0), each
// in parentheses, joined by " and "; empty when there is none.
QString Filtro_Prestamos(const QString& Filtro_Base, qint64 Funcion, int Estado, const QDate& Hoy);

// The colour of a loan's cell: 0 none, 1 bold maroon (due within Dias days), 2 bold red (due
// today or overdue while open, or returned after its due date). Campo is the cell's field.
int Color_Celda_Prestamo(const QString& Campo, const QDate& Limite, const QDate& Devolucion, const QDate& Hoy,
                         int Dias);

class TFormPrestamos : public tFormMdi {
    Q_OBJECT
   public:
    TFormPrestamos(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    ~TFormPrestamos() override;

    void Aplicar_Filtros();
    void Al_Desplazar();
    // The filter text the table had when the window was made.
    const QString& Filtro_Base() const { return m_filtro_base; }
    TFormEditarPrestamo* Editor() const { return m_editor.get(); }
    void Habilitar_Acciones(int Num_Registros) override;

    void luFuncionClick();
    void cbEstadoClick();
    void BtnSupFiltroFuncionClick();
    void BtnSupFiltroEstadoClick();

    QToolBar *tbPpal = nullptr, *ToolBarFiltros2 = nullptr;
    QAction *AccEditar = nullptr, *AccEliminar = nullptr, *AccInformes = nullptr, *AccCerrarFuncion = nullptr;
    tComboFiltroLookup* luFuncion = nullptr;
    TImgComboBox* cbEstado = nullptr;
    tComboUpDn *tComboUpDn1 = nullptr, *tComboUpDn2 = nullptr;
    QToolButton *BtnSupFiltroFuncion = nullptr, *BtnSupFiltroEstado = nullptr;
    // The filter bar the controls above belong to.
    tFiltrosLista* Filtros = nullptr;

    // Where "today" comes from (tests fix it).
    static inline std::function<QDate()> Hoy = [] { return QDate::currentDate(); };

   protected:
    void Operacion_Registro(int Operacion) override;
    void FormShow() override;
    void FormClose() override;

   private:
    tEstiloGrid* Estilo_Celda(tVistaGrid& Vista, qint64 Registro, const QString& Campo);
    void Contar_Registros();
    QString m_filtro_base;
    std::unique_ptr<TFormEditarPrestamo> m_editor;
    std::map<const tVistaGrid*, std::pair<tEstiloGrid*, tEstiloGrid*>> m_estilos;
    bool m_mostrada = false;
};

// Registers the loans list by its function number and hands the shell the loan editor.
void Registrar_Prestamos();
