// The loan editor: one row of BdPrestamos lent, edited, returned or deleted, always together with
// the lent item's own copy of its open loan (fPrestado, pPrestamo, pPrestadoA, the two dates and
// VecesPrestado), both written in one transaction so that neither side is ever saved alone.
// The shared loan commands open it on a module window's current item; the loans list opens it
// on a loan row.
#pragma once

#include "shell/FormBase.h"

#include <QDate>
#include <QVariant>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class tBotonFecha;
class tDBEdit;
class tDBLookupComboBox;
class tDBMemo;
class tDataset;
class tFuenteDatos;
class tQuery;

class TFormEditarPrestamo : public tFormBaseDialogo {
    Q_OBJECT
   public:
    enum tModoEdicion { meEditar = 1, meNuevo = 2, meBorrar = 3 };
    explicit TFormEditarPrestamo(QWidget* Padre = nullptr);
    ~TFormEditarPrestamo() override;

    // One run: Modo 1 edit (a return when Devolucion), 2 lend, 3 delete. Funcion is the list
    // window's function the command came from; 0 and 28 mean the loans list, whose current row
    // is the loan. True when something was saved or deleted.
    bool Mostrar_Prestamo(int Modo, bool Devolucion, quint8 Funcion);

    // True when the dates may be saved; otherwise the warning was shown and its edit has the focus.
    bool Validar_Fechas();
    // Remembers the loan about to be written to its item.
    void Recordar_Prestamo(qint64 Id);
    // Writes the remembered loan into the item's catalogue row (inside the caller's transaction).
    void Actualizar_Objeto();
    // Asks, then deletes the current loan and frees its item when it is the item's current loan.
    // False when the user said no.
    bool Borrar_Prestamo();
    void Habilitar_Controles(bool Habilitado);
    void BtnAceptarClick();
    void BtnLimpiarPrestadoAClick();

    int Modo_Edicion() const { return m_modo; }
    bool Devolucion() const { return m_devolucion; }
    bool Ya_Devuelto() const { return m_ya_devuelto; }
    bool Listo() const { return m_listo; }

    QFrame* PanelDatos = nullptr;
    tDBEdit *edObjeto = nullptr, *edNombre = nullptr;
    tDBLookupComboBox* luPrestadoA = nullptr;
    QToolButton *BtnPrestadoA = nullptr, *BtnLimpiarPrestadoA = nullptr;
    tDBEdit *edFechaPrestamo = nullptr, *edFechaLimiteDevolucion = nullptr, *edFechaDevolucion = nullptr;
    tBotonFecha *BtnFechaPrestamo = nullptr, *BtnFechaLimiteDevolucion = nullptr, *BtnFechaDevolucion = nullptr;
    tDBMemo* mNotas = nullptr;
    QFrame* PanelBotones = nullptr;
    QPushButton *BtnAceptar = nullptr, *BtnCancelar = nullptr;
    tFuenteDatos* Ds = nullptr;

    // Where "today" comes from for the day a new loan and a return start with (tests fix it).
    static inline std::function<QDate()> Hoy = [] { return QDate::currentDate(); };

   public Q_SLOTS:
    void done(int Resultado) override;

   protected:
    void FormShow() override;
    void FormClose() override;

   private:
    tDataset* Tabla() const;
    bool Editando() const;
    void Cambio_Controles();
    void Cambio_Usuario();
    // The loan row and the item, written in one transaction by the mode; true when committed.
    bool Grabar();
    // After a failed write: the loan row as the user left it, in edit or insert state again.
    void Recuperar_Tras_Fallo(const QVariantList& Valores, qint64 Id);
    // After the commit: the module window's list shows the item as it is now.
    void Reflejar_Objeto_En_Lista();
    QVariant Valor(const char* Campo) const;

    int m_modo = 0;
    bool m_devolucion = false;
    bool m_ya_devuelto = false;
    bool m_listo = false;
    bool m_tocado = false;
    quint8 m_funcion = 0;
    tDataset* m_objetos = nullptr;  // the item's browse dataset, when there is one

    // The remembered loan.
    qint64 m_id_prestamo = 0;
    quint8 m_funcion_objeto = 0;
    qint64 m_id_objeto = 0;
    qint64 m_id_prestado_a = 0;
    QDate m_fecha_prestamo, m_fecha_limite;
    // The item whose list row is to follow once the write is committed (0: none).
    qint64 m_objeto_escrito = 0;
};

// Hands the shell's loan commands this editor.
void Registrar_Editor_Prestamos();
