// The frame of the record dialogs that work on a table itself (no live twin) and still have the
// pages of an item editor: the magazine types and the articles. It runs a command through the
// lookup tables' skeleton (captions by mode, the table's state, a deletion done at once when the
// record is not shown first), and gives the data page, the "Adicional" page under its title bar,
// the description and notes pages, the lookup rows, the subject's topics, the date range of the
// "Adicional" page and its check, the tab marks, the accept button's rule, the acceptance, and the
// cancel question. Each dialog adds its fields and what it does before a post.
#pragma once

#include "catalogues/common/PartesEditor.h"
#include "shell/FormBase.h"

#include <functional>
#include <memory>

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class tDBEdit;
class tDBLookupComboBox;
class tDBMemo;
class tDataset;
class tFuenteDatos;

class TFormEditarFicha : public tFormBaseDialogo {
    Q_OBJECT
   public:
    enum tModo { meEditar = 1, meNuevo = 2, meBorrar = 3 };

    int Modo_Edicion() const { return m_modo; }
    bool Editable() const { return m_modo == meEditar || m_modo == meNuevo; }
    // False from the start of the show step to its end and again once a close was allowed; the
    // change handlers do nothing meanwhile.
    bool Listo() const { return m_listo; }
    tDataset* Dataset() const;

    // The change handler of every data control: while Listo, BtnAceptar follows Aceptable.
    void Actualizar_Boton_Aceptar();
    // Empty title refused on the data page; the date range of the "Adicional" page checked.
    virtual bool Validar_Datos();
    void Marcar_Pestanas();
    // The topic list offers the chosen subject's topics (all without one); a topic of another
    // subject is cleared. Only while the record is being edited; then the accept button's rule.
    void Filtrar_Temas();
    void BtnAceptarClick();

    QFrame* PanelDatos = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget *tsDatos = nullptr, *tsAdicional = nullptr, *tsDescripcion = nullptr, *tsNotas = nullptr;
    // The title field's edit (the types' name, the articles' title), named by each dialog.
    tDBEdit* edTitulo = nullptr;
    tDBLookupComboBox *luMateria = nullptr, *luTema = nullptr;
    tDBEdit *edInicio = nullptr, *edFin = nullptr;
    tDBMemo *mDescripcion = nullptr, *mNotas = nullptr;
    QFrame* PanelBotones = nullptr;
    QPushButton *BtnAceptar = nullptr, *BtnCancelar = nullptr;
    tFuenteDatos* Ds = nullptr;

   public Q_SLOTS:
    void done(int Resultado) override;

   protected:
    // Funcion: the table's function (its dataset and singular name); Campo_Titulo: the title
    // field, required, shown on the pages' title bars; Dataset: the table the dialog works on.
    TFormEditarFicha(quint8 Funcion, const QString& Campo_Titulo, int Contexto_Ayuda, QWidget* Padre);
    ~TFormEditarFicha() override;
    // Called by each dialog's constructor once its pages exist: the pages' order, the focus
    // colours and the base form's preparation (translation goes by class).
    void Preparar();

    // One command (1 edit, 2 new or copy by the table's copy-on-append, 3 delete) through the
    // skeleton; Al_Nuevo gives a new record (not a copy) its first values and says whether one
    // of them is the user's (a name typed in a combo). The modal result.
    int Ejecutar(int Modo, const std::function<bool()>& Al_Nuevo);

    tFilaLookup Crear_Lookup(QWidget* Padre, const QString& Nombre, const QString& Campo, quint8 Funcion_Lista,
                             const QString& Boton_Lista, const QString& Boton_Limpiar,
                             std::function<QString()> Padre_Nombre = {});
    // A subject and a topic combo on Padre, the topic following the subject.
    void Crear_Materia_Tema(QWidget* Padre, tFilaLookup& Materia, tFilaLookup& Tema);
    tDBEdit* Edit(QWidget* Padre, const QString& Nombre, const QString& Campo, int Longitud = 0);
    // Lookup rows on the data page (tLookupsDialogo::Crear_Filas).
    void Crear_Filas_Lookup(QGridLayout* Rejilla, int& Fila, std::initializer_list<tDefFilaLookup> Filas);
    // The date range of the "Adicional" page: its two fields and boxes (checked by Validar_Datos,
    // date entry with the empty date allowed).
    void Rango_Fechas(const QString& Campo_Inicio, const QString& Campo_Fin);
    // The "Adicional" page's own content below its title bar.
    QWidget* Crear_Pagina_Adicional();
    // A control whose change runs the accept button's rule.
    void Vigilar(QWidget* Control);

    // Dialog hooks.
    // Once the table is open and holds a record where the command needs one, before the mode's work.
    virtual void Preparar_Registro() {}
    // Whether the record may be accepted (editing modes only).
    virtual bool Aceptable() const;
    // Whether the "Adicional" page shows anything (its tab mark).
    virtual bool Adicional_Con_Datos() const = 0;
    // Number entry of the dialog's own boxes (show step).
    virtual void Preparar_Entrada() {}
    // Every run, at the end of the show step.
    virtual void Mostrar_Propio() {}
    // The field rules just before the post of an accepted record (mode 1 or 2).
    virtual void Antes_De_Grabar() {}
    // Deletes the current record, asking first; False when declined or failed.
    virtual bool Borrar_Registro();
    // The focus at the show step in the editing modes, with the data page active.
    virtual QWidget* Primer_Control() const;

    void FormShow() override;
    void FormClose() override;

   private:
    quint8 m_funcion;
    QString m_campo_titulo, m_campo_inicio, m_campo_fin;
    int m_modo = 0;
    bool m_listo = false;
    // A new record holding only what the dialog filled in itself, and whether the user has
    // changed a field since it was shown: cancelling it untouched asks nothing.
    bool m_solo_preparado = false;
    bool m_tocado = false;
    std::unique_ptr<tLookupsDialogo> m_lookups;
};
