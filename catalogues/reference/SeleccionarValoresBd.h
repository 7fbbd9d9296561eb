// The value picker: a small dialog opened just below a free-text field that holds a list of
// names ("English, Spanish (subtitles)"). The user picks a name from a lookup list, or types a
// new one, which creates the lookup record on the spot, may add a comment, and the dialog
// appends the name (and the comment in brackets) to the field unless the field already holds
// that name. Opened by a button beside the field or by the first key typed into it.
#pragma once

#include "shell/FormBase.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class tDBLookupComboBox;
class tFuenteDatos;

// A lookup's creation from a typed name: (combo, text); (combo, text, parent); (combo, text, function).
using tCrearSimple = std::function<void(tDBLookupComboBox& Combo, const QString& Texto)>;
using tCrearSinFuncion = std::function<void(tDBLookupComboBox& Combo, const QString& Texto, const QString& Padre)>;
using tCrearConFuncion = std::function<void(tDBLookupComboBox& Combo, const QString& Texto, quint8 Funcion)>;

class TFormSeleccionarValoresBd : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormSeleccionarValoresBd(QWidget* Padre = nullptr);

    // ---- The rules, on their own for the tests.
    // True when Texto already holds Nombre as one of its elements: each element compared
    // without its comment in brackets, capitals and accents as the name indexes compare them
    // ("Rock" is not in "Rockabilly"; "pop" is in "Rock, Pop (live)").
    static bool Contiene_Nombre(const QString& Texto, const QString& Nombre);
    // Texto with Nombre (and " (Comentario)") appended: ", " between elements, " " after a
    // trailing comma, the ends trimmed. Texto unchanged when it already holds the name.
    static QString Anadir_Nombre(const QString& Texto, const QString& Nombre, const QString& Comentario);
    // Where the dialog goes: its left edge under the control's, one pixel below it; above it
    // (one pixel) when it would pass the monitor's bottom; moved left or right to stay inside it.
    static QPoint Posicion(const QRect& Control, const QSize& Dialogo, const QRect& Monitor);

    // ---- Set by Seleccionar_Valores_Bd before showing.
    QPointer<QWidget> Control;
    QChar Tecla;
    tCrearSimple Crear_Simple;
    tCrearSinFuncion Crear_Sin_Funcion;
    tCrearConFuncion Crear_Con_Funcion;
    quint8 Funcion = 0;

    // What the add buttons do (either): False when nothing could be written (the field too short).
    bool BtnAceptarClick(QPushButton* Boton);
    void BtnLimpiarNombreClick();
    // A name the list does not hold, typed into luNombre.
    void luNombrePropertiesNewLookupDisplayText(const QString& Texto);

    QFrame *PanelDatos = nullptr, *PanelBotones = nullptr;
    QLabel *LblNombre = nullptr, *LblComentario = nullptr;
    tDBLookupComboBox* luNombre = nullptr;
    QToolButton *BtnNombre = nullptr, *BtnLimpiarNombre = nullptr;
    QLineEdit* edComentario = nullptr;
    QPushButton *BtnAceptar = nullptr, *BtnAceptarCerrar = nullptr, *BtnCancelar = nullptr;

    // Cancelling drops what was typed: a name the list lacks is not offered for creation as the
    // dialog goes.
    void reject() override;

   protected:
    void FormShow() override;
    void paintEvent(QPaintEvent* E) override;
    bool event(QEvent* E) override;

   private:
    void OnChange_Controles();
    // Drops the list of the names that hold what was typed, the proposal highlighted in it; the
    // edit keeps its text and selection.
    void Desplegar_Propuestas();
    // Writes the new text into the control (its field for a data-aware one).
    bool Escribir_Control(const QString& Texto);
    bool m_mostrado = false;
    bool m_pintado = false;
    QString m_texto_creado;
};

// Opens the picker for Control with the arguments in this order (see the dialog above): the
// caption "Select " + Titulo; the creation routines tried in the order function, simple, without
// function; Accion dresses the list button; Origen is the list; Tecla the key that opened it (a
// null character when opened by the button); Funcion handed to Crear_Con_Funcion; the combo's key
// and list fields.
void Seleccionar_Valores_Bd(const QString& Titulo, QWidget* Control, const tCrearSimple& Crear_Simple,
                            const tCrearSinFuncion& Crear_Sin_Funcion, const tCrearConFuncion& Crear_Con_Funcion,
                            QAction* Accion, tFuenteDatos* Origen, QChar Tecla, quint8 Funcion,
                            const QString& Campo_Clave, const QString& Campo_Lista);
