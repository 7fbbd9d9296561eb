// The edit dialog of a location: name, code, parent (chosen with the picker, never the location
// itself nor one below it) and notes. fCrearHijo makes the next new location a child of the
// current one. Deleting a location that holds others asks whether they move up to its parent.
#pragma once

#include "shell/FormBase.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class tDBEdit;
class tDBLookupComboBox;
class tDBMemo;
class tDataset;
class tFuenteDatos;

// What a location combo hands over for a typed text: the code combo passes the text followed by
// a carriage return, the name combo a carriage return followed by the text. A lone carriage
// return (nothing typed) gives neither.
struct tTextoComboUbicacion {
    QString Codigo, Nombre;
    bool Vacio() const { return Codigo.isEmpty() && Nombre.isEmpty(); }
};
tTextoComboUbicacion Interpretar_Texto_Combo_Ubicacion(const QString& Texto);

class TFormEditarUbicacion : public tFormBaseDialogo {
    Q_OBJECT
   public:
    enum tModoEdicion { meEditar = 1, meNuevo = 2, meBorrar = 3 };
    explicit TFormEditarUbicacion(QWidget* Padre = nullptr);

    // Prepares the record for Modo and shows the dialog modally. Texto: what a location combo
    // typed, in its carriage-return form (see Interpretar_Texto_Combo_Ubicacion).
    int Editar_Registro(int Modo, const QString& Texto = QString());
    int Modo_Edicion() const { return m_modo; }
    // Set by the list's "add child" command: the next new location goes under the current one.
    bool fCrearHijo = false;

    // Creates a location from a combo's typed text: nothing for a lone carriage return; otherwise
    // a fresh dialog in mode new with the code or the name filled; the combo shows the new
    // location once it is added.
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto);
    // Gives a location combo (by code or by name) the routine above for a text its list lacks.
    static void Asignar_Crear_Desde_Combo(tDBLookupComboBox& Combo, bool Por_Codigo);

    void Actualizar_Boton_Aceptar();
    void BtnAceptarClick();
    void BtnSelecUbicacionClick();
    void BtnLimpiarPadreClick();

    QFrame* PanelDatos = nullptr;
    QLabel *LblNombre = nullptr, *LblCodigo = nullptr, *LblNivelPadre = nullptr, *LblNotas = nullptr;
    tDBEdit* edNombre = nullptr;
    tDBEdit* edCodigo = nullptr;
    QLineEdit* edNivelPadre = nullptr;
    QToolButton* BtnSelecUbicacion = nullptr;
    QToolButton* BtnLimpiarPadre = nullptr;
    tDBMemo* mNotas = nullptr;
    QFrame* PanelBotones = nullptr;
    QPushButton* BtnAceptar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    tFuenteDatos* Ds = nullptr;

   public Q_SLOTS:
    void done(int Resultado) override;

   protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    tDataset* Dataset() const;
    QString Nombre_Completo(qint64 Id) const;
    qint64 Id_Actual() const;
    bool Borrar_Registro();
    int m_modo = 0;
    bool m_mostrado = false;
};
