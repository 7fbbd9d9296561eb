// The value picker.
#include "catalogues/reference/SeleccionarValoresBd.h"

#include "catalogues/common/PartesEditor.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/TextoEspanol.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/LookupSinLimpiar.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/EnlaceDatos.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "base/UtilTexto.h"
#include "shell/FormComun.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Posted to itself once a typed name was created: the focus moves on after the creation's own
// dialog has gone and the combo has settled.
const QEvent::Type kTrasCrear = QEvent::Type(0x801E);

// An element without its comment in brackets, trimmed.
QString Sin_Comentario(QString Elemento) {
    Elemento = Elemento.trimmed();
    const int abre = Elemento.indexOf(QLatin1Char('('));
    // Cuts at the first opening bracket, and only when the element also ends with a closing one:
    // "Spanish (subtitles)" gives "Spanish", while "Rock (live) mix" stays whole. A bracket in
    // first place is kept, since cutting there would leave no name.
    if (abre > 0 && Elemento.endsWith(QLatin1Char(')'))) Elemento = Elemento.left(abre).trimmed();
    return Elemento;
}

// Returns the text the control shows, not the value of its field. A null control, or one of
// another kind, gives an empty text.
QString Texto_Control(const QWidget* Control) {
    if (auto* e = qobject_cast<const QLineEdit*>(Control)) return e->text();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(Control)) return m->toPlainText();
    return QString();
}

// Null means a control that is not bound to a field; Escribir_Control then writes to the widget
// itself.
tCampo* Campo_Control(const QWidget* Control) {
    if (auto* e = qobject_cast<const tDBEdit*>(Control)) return e->Field();
    if (auto* m = qobject_cast<const tDBMemo*>(Control)) return m->Enlace()->Field();
    return nullptr;
}
}  // namespace

bool TFormSeleccionarValoresBd::Contiene_Nombre(const QString& Texto, const QString& Nombre) {
    // The name sought loses its comment too, so "Pop (live)" counts as present in "Rock, pop". A
    // blank name is never found.
    const QString buscado = Sin_Comentario(Nombre);
    if (buscado.isEmpty()) return false;
    for (const QString& e : Texto.split(QLatin1Char(',')))
        if (TextoEspanol::Comparar_Sin_Caso(Sin_Comentario(e), buscado) == 0) return true;
    return false;
}

QString TFormSeleccionarValoresBd::Anadir_Nombre(const QString& Texto, const QString& Nombre,
                                                 const QString& Comentario) {
    const QString nombre = Nombre.trimmed();
    // Returning Texto untouched, not even trimmed, lets BtnAceptarClick see by comparison that
    // there is nothing to write.
    if (nombre.isEmpty() || Contiene_Nombre(Texto, nombre)) return Texto;
    QString r = Texto.trimmed();
    // "Rock" plus "Pop" with the comment "live" gives "Rock, Pop (live)"; "Rock," plus "Pop" gives
    // "Rock, Pop", with no second comma.
    if (!r.isEmpty()) r += r.endsWith(QLatin1Char(',')) ? QStringLiteral(" ") : QStringLiteral(", ");
    r += nombre;
    if (!Comentario.trimmed().isEmpty()) r += QStringLiteral(" (") + Comentario.trimmed() + QLatin1Char(')');
    return r;
}

QPoint TFormSeleccionarValoresBd::Posicion(const QRect& Control, const QSize& Dialogo, const QRect& Monitor) {
    int x = Control.left();
    int y = Control.bottom() + 2;  // one pixel of gap below the control's last row
    // QRect's bottom is the last row inside it, hence the + 1. With a monitor of rows 0 to 999, a
    // control at 900 that is 20 high and a dialog 117 high, y starts at 921 and would end at 1038,
    // past 1000; it becomes 782, so the dialog's last row is 898 and row 899 is the gap.
    if (y + Dialogo.height() > Monitor.bottom() + 1) y = Control.top() - Dialogo.height() - 1;
    if (x + Dialogo.width() > Monitor.right() + 1) x = Monitor.right() + 1 - Dialogo.width();
    // The left and top limits come last and so win: a dialog larger than the monitor keeps its top
    // left corner visible.
    if (x < Monitor.left()) x = Monitor.left();
    if (y < Monitor.top()) y = Monitor.top();
    return {x, y};
}

TFormSeleccionarValoresBd::TFormSeleccionarValoresBd(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormSeleccionarValoresBd"));
    setWindowTitle(QStringLiteral("Seleccionar"));
    // The code places it under its field each time.
    fSinPosicionGuardada = true;
    iContextoAyuda = 34022;

    PanelDatos = new QFrame(this);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    luNombre = new tDBLookupComboBox(PanelDatos);
    luNombre->setObjectName(QStringLiteral("luNombre"));
    luNombre->SetLibre(true);
    Quitar_Boton_Limpiar(luNombre);
    luNombre->SetSorted(true);
    LblNombre = new QLabel(QStringLiteral("&Nombre"), PanelDatos);
    LblNombre->setObjectName(QStringLiteral("LblNombre"));
    LblNombre->setBuddy(luNombre);
    BtnNombre = new QToolButton(PanelDatos);
    BtnNombre->setObjectName(QStringLiteral("BtnNombre"));
    BtnLimpiarNombre = new QToolButton(PanelDatos);
    BtnLimpiarNombre->setObjectName(QStringLiteral("BtnLimpiarNombre"));
    BtnLimpiarNombre->setToolTip(QStringLiteral("Clear the content of the field"));
    Marcar_Texto_Programa(BtnLimpiarNombre);
    BtnLimpiarNombre->setIcon(Icono_Limpiar_Campo(this));
    edComentario = new QLineEdit(PanelDatos);
    edComentario->setObjectName(QStringLiteral("edComentario"));
    edComentario->setToolTip(QStringLiteral("El comentario aparecerá entre paréntesis detrás del nombre"));
    LblComentario = new QLabel(QStringLiteral("Co&mentario"), PanelDatos);
    LblComentario->setObjectName(QStringLiteral("LblComentario"));
    LblComentario->setBuddy(edComentario);
    auto* rejilla = new QGridLayout(PanelDatos);
    rejilla->addWidget(LblNombre, 0, 0);
    rejilla->addWidget(luNombre, 0, 1);
    rejilla->addWidget(BtnNombre, 0, 2);
    rejilla->addWidget(BtnLimpiarNombre, 0, 3);
    rejilla->addWidget(LblComentario, 1, 0);
    rejilla->addWidget(edComentario, 1, 1, 1, 3);
    rejilla->setColumnStretch(1, 1);

    PanelBotones = new QFrame(this);
    PanelBotones->setObjectName(QStringLiteral("PanelBotones"));
    BtnAceptar = new QPushButton(QStringLiteral("Aña&dir y continuar"), PanelBotones);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setToolTip(QStringLiteral("Añadir los datos al campo asociado y permanecer en el diálogo"));
    BtnAceptarCerrar = new QPushButton(QStringLiteral("&Añadir y cerrar"), PanelBotones);
    BtnAceptarCerrar->setObjectName(QStringLiteral("BtnAceptarCerrar"));
    BtnAceptarCerrar->setToolTip(QStringLiteral("Añadir los datos al campo asociado y cerrar el diálogo"));
    BtnAceptarCerrar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), PanelBotones);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Both add buttons start disabled, matching the empty name; OnChange_Controles enables them
    // once there is a name to add.
    BtnAceptar->setEnabled(false);
    BtnAceptarCerrar->setEnabled(false);
    auto* botones = new QHBoxLayout(PanelBotones);
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnAceptarCerrar);
    botones->addWidget(BtnCancelar);
    botones->addStretch();
    auto* capas = new QVBoxLayout(this);
    capas->addWidget(PanelDatos);
    capas->addWidget(PanelBotones);
    resize(547, 117);

    connect(BtnAceptar, &QPushButton::clicked, this, [this] { Ejecutar_Protegido([this] { BtnAceptarClick(BtnAceptar); }); });
    connect(BtnAceptarCerrar, &QPushButton::clicked, this,
            [this] { Ejecutar_Protegido([this] { BtnAceptarClick(BtnAceptarCerrar); }); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnLimpiarNombre, &QToolButton::clicked, this, [this] { BtnLimpiarNombreClick(); });
    connect(edComentario, &QLineEdit::textChanged, this, [this] { OnChange_Controles(); });
    connect(luNombre, &QComboBox::editTextChanged, this, [this] { OnChange_Controles(); });
    connect(luNombre, &tDBLookupComboBox::Cambiado, this, [this] { OnChange_Controles(); });
    // A typed name that the list lacks arrives here, and the handler chooses which creation
    // routine to run.
    luNombre->OnNewLookupDisplayText = [this](tDBLookupComboBox&, const QString& Texto) {
        luNombrePropertiesNewLookupDisplayText(Texto);
    };
    Asignar_Eventos_Foco(PanelDatos);
    Preparar_Formulario();
}

void TFormSeleccionarValoresBd::FormShow() {
    // Runs once per dialog. Until m_mostrado is set, OnChange_Controles ignores the changes made
    // while Seleccionar_Valores_Bd fills the combo.
    if (m_mostrado) return;
    luNombre->setFocus();
    m_mostrado = true;
}

void TFormSeleccionarValoresBd::paintEvent(QPaintEvent* E) {
    tFormBaseDialogo::paintEvent(E);
    if (m_pintado) return;
    // Set before the work below, which itself causes repaints; otherwise the key would be applied
    // again over what the user has typed since.
    m_pintado = true;
    // No key means that the dialog was opened by the button: the name stays empty and no list
    // drops down.
    if (Tecla.isNull()) return;
    luNombre->setFocus();
    // The list's incremental search: the first name that begins with the key, the rest of it
    // selected so that the user goes on typing over it. The proposal is asked of the engine by
    // the name index and shown at once; the list to choose from follows once it is painted.
    const QString propuesta = luNombre->Primer_Nombre_Desde(QString(Tecla));
    QLineEdit* e = luNombre->lineEdit();
    {
        // Both the combo and its inner edit are silenced, so setting the text is not taken for
        // typing. That is why OnChange_Controles is called by hand afterwards.
        const QSignalBlocker b(luNombre);
        const QSignalBlocker be(e);
        if (propuesta.isEmpty()) {
            e->setText(QString(Tecla));
            e->setCursorPosition(1);
        } else {
            e->setText(propuesta);
            // The negative length selects backwards, leaving the cursor just after the first
            // letter. For "English", setSelection(7, -6) selects "nglish" with the cursor at 1, so
            // the next key replaces the rest of the proposal.
            e->setSelection(propuesta.size(), -(propuesta.size() - 1));
        }
    }
    OnChange_Controles();
    // A zero delay runs this from the event loop, once the current paint has finished. With the
    // dialog as context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] { Desplegar_Propuestas(); });
}

void TFormSeleccionarValoresBd::Desplegar_Propuestas() {
    QLineEdit* e = luNombre->lineEdit();
    // The dialog may have been closed between the paint and this call.
    if (!isVisible()) return;
    const QString texto = e->text();
    // What the user typed ends where the selection begins. With "English" proposed for the key E,
    // desde is 1, largo is 6 and escrito is "E"; without a selection, the text up to the cursor
    // counts as typed.
    const int desde = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    const int largo = e->selectedText().size();
    // Remembers at which end of the selection the cursor stood, so that it can be put back there
    // at the end.
    const bool al_principio = e->hasSelectedText() && e->cursorPosition() == desde;
    const QString escrito = texto.left(desde);
    if (escrito.isEmpty()) return;
    luNombre->Refiltrar();
    // Opening the list may change the edit's text for a moment. The text is restored below, so
    // listeners have no change to hear about.
    const QSignalBlocker b(luNombre);
    const QSignalBlocker be(e);
    // The list drops down with the names that hold what was typed; the focus stays in the
    // edit, so the next keys go on narrowing it (or make a new name).
    if (QCompleter* c = luNombre->completer()) {
        c->setCompletionPrefix(escrito);
        c->complete();
        // Only a proposal leaves a selection. Its row is found by stepping the completer through
        // its matches until one equals the whole text; if none does, no row is highlighted here.
        if (largo > 0)
            for (int i = 0; i < c->completionCount(); ++i) {
                c->setCurrentRow(i);
                if (c->currentCompletion() == texto) {
                    // The completer's current index belongs to its completion model, the one the
                    // popup shows, so it can be handed over as it is.
                    c->popup()->setCurrentIndex(c->currentIndex());
                    break;
                }
            }
    }
    // setText drops the selection, so it is rebuilt: for "English", setSelection(7, -6) puts the
    // cursor back at 1, and setSelection(1, 6) leaves it at 7. With nothing selected, only the
    // cursor is restored.
    e->setText(texto);
    if (largo > 0)
        al_principio ? e->setSelection(desde + largo, -largo) : e->setSelection(desde, largo);
    else
        e->setCursorPosition(desde);
}

void TFormSeleccionarValoresBd::OnChange_Controles() {
    if (!m_mostrado) return;
    // Spaces alone do not count as a name, the same rule that BtnAceptarClick applies before
    // adding.
    const bool hay = !luNombre->currentText().trimmed().isEmpty();
    BtnAceptar->setEnabled(hay);
    BtnAceptarCerrar->setEnabled(hay);
}

void TFormSeleccionarValoresBd::BtnLimpiarNombreClick() {
    {
        // Key and text are cleared as one silent change, and the buttons are brought up to date
        // once, below. BtnAceptarClick also uses this method to make ready for the next name.
        const QSignalBlocker b(luNombre);
        luNombre->SetKeyValue(QVariant());
        luNombre->setEditText(QString());
    }
    OnChange_Controles();
    luNombre->setFocus();
}

void TFormSeleccionarValoresBd::luNombrePropertiesNewLookupDisplayText(const QString& Texto) {
    // A click on Cancel takes the focus from the name box before it closes the dialog: the name
    // typed is dropped with the dialog, never created on the way out.
    if (QApplication::focusWidget() == BtnCancelar) return;
    // The routine with a function needs both a non-zero Funcion and a callable; with Funcion at 0
    // the choice falls to the simple one even if the first was given. Only one routine runs, and
    // none when no callable fits.
    if (Funcion != 0 && Crear_Con_Funcion)
        Crear_Con_Funcion(*luNombre, Texto, Funcion);
    else if (Crear_Simple)
        Crear_Simple(*luNombre, Texto);
    else if (Crear_Sin_Funcion)
        Crear_Sin_Funcion(*luNombre, Texto, QString());
    // Read back from the combo instead of taken from Texto, because the creation routine receives
    // the combo and may have changed its text, or emptied it.
    m_texto_creado = luNombre->currentText();
    // The queue takes ownership of the event and delivers it after the current handler has
    // returned; event() then puts the text back and moves the focus.
    QCoreApplication::postEvent(this, new QEvent(kTrasCrear));
}

void TFormSeleccionarValoresBd::reject() {
    {
        // The combo is reset before the base class closes the dialog, so no unsettled name is left
        // when the focus goes. Its signals are blocked because the buttons no longer matter.
        const QSignalBlocker b(luNombre);
        luNombre->Restablecer();
    }
    tFormBaseDialogo::reject();
}

bool TFormSeleccionarValoresBd::event(QEvent* E) {
    if (E->type() == kTrasCrear) {
        {
            const QSignalBlocker b(luNombre);
            // The text kept at creation is written again, in case the combo changed it while it
            // was settling.
            luNombre->setEditText(m_texto_creado);
        }
        OnChange_Controles();
        // An empty text means that the creation left no name, so the user goes back to the name
        // box; otherwise the comment is the next thing to fill in.
        if (m_texto_creado.isEmpty()) {
            luNombre->setFocus();
        } else {
            edComentario->setFocus();
            m_texto_creado.clear();
        }
        return true;
    }
    return tFormBaseDialogo::event(E);
}

bool TFormSeleccionarValoresBd::Escribir_Control(const QString& Texto) {
    // The field is tried before the widget: for a data-aware control the text has to go through
    // the dataset, not just into what is shown.
    if (tCampo* c = Campo_Control(Control)) {
        // A text longer than the field would be cut silently: refused, the field as it was.
        if (c->DataType == tTipoCampo::String && c->Size > 0 && Texto.size() > c->Size) {
            Avisar(QString(),
                   QStringLiteral("The field \"%1\" holds at most %2 characters: \"%3\" does not fit in it")
                       .arg(c->DisplayLabel)
                       .arg(c->Size)
                       .arg(luNombre->currentText().trimmed()),
                   taAdvertencia);
            return false;
        }
        tDataset& d = c->DataSet();
        // The value can only be set while the record is being edited or inserted. An edit started
        // here stays open: nothing in this method posts it.
        if (d.State() != dsEdit && d.State() != dsInsert) d.Edit();
        c->SetValue(Texto);
        return true;
    }
    if (auto* e = qobject_cast<QLineEdit*>(Control.data())) {
        // QLineEdit would cut a longer text to its maximum length without a word, so it is refused
        // before it is set.
        if (e->maxLength() > 0 && Texto.size() > e->maxLength()) {
            Avisar(QString(), QStringLiteral("The field holds at most %1 characters").arg(e->maxLength()), taAdvertencia);
            return false;
        }
        e->setText(Texto);
        return true;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(Control.data())) {
        m->setPlainText(Texto);
        return true;
    }
    // Reached when the control has been destroyed, which makes the QPointer null, or when it is of
    // a kind this dialog cannot write to.
    return false;
}

bool TFormSeleccionarValoresBd::BtnAceptarClick(QPushButton* Boton) {
    // The list of proposals closes first: closing later it would hand the focus back to where
    // it was when it opened.
    if (QAbstractItemView* propuestas = luNombre->completer() ? luNombre->completer()->popup() : nullptr;
        propuestas && propuestas->isVisible())
        propuestas->hide();
    // Moving the focus makes the name box settle what was typed before the text is read below. It
    // is needed because a default button pressed with Enter does not take the focus by itself.
    Boton->setFocus();
    // Leaving the name settles it first (a new name is created there); a focus kept elsewhere stops.
    if (QApplication::focusWidget() && QApplication::focusWidget() != Boton && isVisible()) return false;
    // Read only after the focus has moved, since creating a new name may change the combo's text.
    const QString nombre = luNombre->currentText().trimmed();
    if (nombre.isEmpty()) return false;
    // Read afresh on each click: with "add and continue", the names added earlier are already part
    // of the text.
    const QString antes = Texto_Control(Control);
    const QString despues = Anadir_Nombre(antes, nombre, edComentario->text());
    // A name already held leaves the text equal, so nothing is written, yet the click goes on as a
    // success. A refused write returns here with the name and comment still in their boxes, ready
    // to be shortened.
    if (despues != antes && !Escribir_Control(despues)) return false;
    BtnLimpiarNombreClick();
    edComentario->clear();
    // The other button leaves the dialog open, with the boxes empty and the focus on the name.
    if (Boton == BtnAceptarCerrar) accept();
    return true;
}

void Seleccionar_Valores_Bd(const QString& Titulo, QWidget* Control, const tCrearSimple& Crear_Simple,
                            const tCrearSinFuncion& Crear_Sin_Funcion, const tCrearConFuncion& Crear_Con_Funcion,
                            QAction* Accion, tFuenteDatos* Origen, QChar Tecla, quint8 Funcion,
                            const QString& Campo_Clave, const QString& Campo_Lista) {
    if (!Control) return;
    Control->setFocus();
    TFormSeleccionarValoresBd f(Control->window());
    Colorear_Controles(f.PanelDatos, 1);
    f.Control = Control;
    // A space is treated like no key at all: the dialog opens with an empty name and no proposal.
    f.Tecla = Tecla == QLatin1Char(' ') ? QChar() : Tecla;
    f.Crear_Simple = Crear_Simple;
    f.Crear_Sin_Funcion = Crear_Sin_Funcion;
    f.Crear_Con_Funcion = Crear_Con_Funcion;
    f.Funcion = Funcion;
    f.setWindowTitle(QStringLiteral("Select ") + Titulo);
    Marcar_Texto_Programa(&f);
    // A closed list is opened before the combo receives it, and it is left open when the dialog
    // ends.
    if (Origen && Origen->DataSet() && !Origen->DataSet()->Active()) Origen->DataSet()->Open();
    f.luNombre->SetKeyField(Campo_Clave);
    f.luNombre->SetListField(Campo_Lista);
    f.luNombre->SetListSource(Origen);
    f.luNombre->setEditText(QString());
    if (Accion) {
        f.BtnNombre->setIcon(Accion->icon());
        f.BtnNombre->setToolTip(Accion->toolTip());
        Marcar_Texto_Programa(f.BtnNombre);
        // The dialog is the connection's context because the lambda holds a reference to it:
        // Accion outlives this call, and the link goes when f is destroyed. The combo is filtered
        // again afterwards, as the action may have changed the list.
        QObject::connect(f.BtnNombre, &QToolButton::clicked, &f, [&f, Accion] {
            Accion->trigger();
            f.luNombre->Refiltrar();
        });
    }
    // Without an action, or with a disabled one, the list button stays visible but cannot be
    // pressed.
    f.BtnNombre->setEnabled(Accion && Accion->isEnabled());
    QScreen* pantalla = Control->screen();
    const QRect monitor = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1600, 1000);
    // Converted to global coordinates, the same system as the monitor's rectangle; Posicion
    // compares the two directly.
    const QRect control(Control->mapToGlobal(QPoint(0, 0)), Control->size());
    // The size has to be settled before the move, because Posicion uses it to decide between below
    // and above the control.
    f.adjustSize();
    f.move(TFormSeleccionarValoresBd::Posicion(control, f.frameGeometry().size(), monitor));
    f.exec();
}
