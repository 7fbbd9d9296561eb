// The edit dialog of a lookup table: the name, the notes and the member's extra fields, with
// the entry Editar_Registro that prepares the record for a mode (edit, new or copy, delete),
// captions the dialog and shows it modally. The dialog works on the member's table itself.
// Each member is a named class of its own (MiembrosReferencia.h), so that its window is
// translated and its positions kept under its own name.
#pragma once

#include "catalogues/reference/TablasReferencia.h"
#include "shell/FormBase.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class tDBEdit;
class tDBLookupComboBox;
class tDBMemo;
class tDBNumero;
class tDataset;
class tFuenteDatos;

class TFormEditarReferencia : public tFormBaseDialogo {
    Q_OBJECT
   public:
    enum tModoEdicion { meEditar = 1, meNuevo = 2, meBorrar = 3 };

    const tDescTablaReferencia& Descriptor() const { return m_desc; }

    // Prepares the record for Modo and shows the dialog modally; the dialog's result
    // (QDialog::Accepted once a record was saved or the deletion done or declined). Nombre: a name
    // typed in a combo, written into the new record. Nombre_Padre: the subject (topics) or
    // publisher (collections) to preselect in a new record; Reservado is not used.
    int Editar_Registro(int Modo, const QString& Nombre = QString(), const QString& Nombre_Padre = QString(),
                        bool Reservado = false);
    int Modo_Edicion() const { return m_modo; }

    virtual void BtnAceptarClick();
    // Enables BtnAceptar when the record may be accepted (only once the dialog has been shown).
    virtual void Actualizar_Boton_Aceptar();

    QFrame* PanelDatos = nullptr;
    QLabel* LblNombre = nullptr;
    tDBEdit* edNombre = nullptr;
    QLabel* LblNotas = nullptr;
    tDBMemo* mNotas = nullptr;
    // Topics and collections: the parent, its list button and its clear button.
    QLabel* LblPadre = nullptr;
    tDBLookupComboBox* luPadre = nullptr;
    QToolButton* BtnListaPadre = nullptr;
    QToolButton* BtnLimpiarPadre = nullptr;
    // Ratings: the number.
    QLabel* LblNumero = nullptr;
    tDBNumero* edNumero = nullptr;
    QFrame* PanelBotones = nullptr;
    QPushButton* BtnAceptar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    tFuenteDatos* Ds = nullptr;

   public Q_SLOTS:
    void done(int Resultado) override;

   protected:
    TFormEditarReferencia(quint8 Funcion, QWidget* Padre);
    // Called by each member's constructor once it is that member (translation goes by class).
    void Preparar();
    void FormShow() override;
    void FormClose() override;
    // Called in mode new right after the insert and the typed name: what a kind fills in on a new
    // record of its own. Copia: the record is a copy of the current one.
    virtual void Registro_Nuevo(bool Copia) { Q_UNUSED(Copia); }
    bool Mostrado() const { return m_mostrado; }

   private:
    tDataset* Dataset() const;
    void Colorear_Controles(int Modo);
    bool Borrar_Registro();
    void Preseleccionar_Padre(const QString& Nombre_Padre);
    const tDescTablaReferencia& m_desc;
    int m_modo = 0;
    // Set while the dialog is shown and may be closed by accepting; gates the accept button.
    bool m_mostrado = false;
    // A new record holding only what the dialog filled in itself (the kind's number, the
    // defaults of new entries), and whether the user has changed a field since it was shown:
    // cancelling such a record untouched drops nothing the user typed, so nothing is asked.
    bool m_solo_preparado = false;
    bool m_tocado = false;
};
