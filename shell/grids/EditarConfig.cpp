// The layout name dialog.
#include "shell/grids/EditarConfig.h"

#include "data/CopiarCampos.h"
#include "data/TextoSql.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "base/TablaIdioma.h"
#include "base/Avisos.h"
#include "shell/BotonesDialogo.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/PreguntasEdicion.h"
#include "base/UtilTexto.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Table configuration");
// Fields of the Locate calls. The values are passed by position, so each call must give user,
// form, true, component and name in this order.
const QString kClave = QStringLiteral("pUsuario;sForm;fUsuario;sComponente;sNombre");
}  // namespace

TFormEditarConfig::TFormEditarConfig(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormEditarConfig"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    iContextoAyuda = 515;
    fCentradoPantalla = true;
    Ds = new tFuenteDatos(this);
    Ds->setObjectName(QStringLiteral("Ds"));
    // Typing must not open an edit by itself: Editar_Config, Nombre_Nuevo and BtnAceptarClick call
    // Edit or Append when the record is meant to change.
    Ds->AutoEdit = false;
    DsAux = new tFuenteDatos(this);
    DsAux->setObjectName(QStringLiteral("DsAux"));

    PanelDatos = new QFrame(this);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    PanelDatos->setFrameShape(QFrame::Panel);
    PanelDatos->setFrameShadow(QFrame::Sunken);
    auto* rejilla = new QGridLayout(PanelDatos);
    rejilla->setContentsMargins(8, 8, 8, 8);
    LblNombre = new QLabel(QStringLiteral("No&mbre"), PanelDatos);
    LblNombre->setObjectName(QStringLiteral("LblNombre"));
    edNombre = new tDBEdit(PanelDatos);
    edNombre->setObjectName(QStringLiteral("edNombre"));
    edNombre->SetDataSource(Ds);
    edNombre->SetDataField(QStringLiteral("sNombre"));
    edNombre->setMaxLength(100);
    luNombre = new tDBLookupComboBox(PanelDatos);
    luNombre->setObjectName(QStringLiteral("luNombre"));
    luNombre->SetKeyField(QStringLiteral("sNombre"));
    luNombre->SetListField(QStringLiteral("sNombre"));
    luNombre->SetSorted(true);
    luNombre->SetListSource(DsAux);
    // A typed name that is not in the list arrives here, and Nombre_Nuevo gives it a row of its
    // own.
    luNombre->OnNewLookupDisplayText = [this](tDBLookupComboBox&, const QString& Texto) { Nombre_Nuevo(Texto); };
    if (luNombre->lineEdit()) luNombre->lineEdit()->setMaxLength(100);
    rejilla->addWidget(LblNombre, 0, 0);
    rejilla->addWidget(edNombre, 0, 1);
    // Both name controls share one cell. Editar_Config shows the combo when saving and the plain
    // edit in the other modes, so they are never visible together. The combo gets no data source
    // here, as its list does not exist until Editar_Config opens it.
    rejilla->addWidget(luNombre, 0, 1);
    LblNotas = new QLabel(QStringLiteral("&Notas"), PanelDatos);
    LblNotas->setObjectName(QStringLiteral("LblNotas"));
    mNotas = new tDBMemo(PanelDatos);
    mNotas->setObjectName(QStringLiteral("mNotas"));
    mNotas->SetDataSource(Ds);
    mNotas->SetDataField(QStringLiteral("mNotas"));
    mNotas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LblNotas->setBuddy(mNotas);
    rejilla->addWidget(LblNotas, 1, 0, Qt::AlignTop);
    rejilla->addWidget(mNotas, 1, 1);
    rejilla->setRowStretch(1, 1);
    rejilla->setColumnStretch(1, 1);
    connect(edNombre, &tDBEdit::Cambiado, this, &TFormEditarConfig::Actualizar_Boton_Aceptar);
    connect(mNotas, &tDBMemo::Cambiado, this, &TFormEditarConfig::Actualizar_Boton_Aceptar);
    connect(luNombre, &tDBLookupComboBox::Cambiado, this, &TFormEditarConfig::Actualizar_Boton_Aceptar);
    connect(luNombre, &QComboBox::editTextChanged, this, &TFormEditarConfig::Actualizar_Boton_Aceptar);
    connect(luNombre, QOverload<int>::of(&QComboBox::activated), this, &TFormEditarConfig::Actualizar_Boton_Aceptar);

    PanelBotones = Nuevo_Panel_Botones(this, BtnAceptar, BtnCancelar);
    connect(BtnAceptar, &QPushButton::clicked, this, &TFormEditarConfig::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    disposicion->addWidget(PanelDatos, 1);
    disposicion->addWidget(PanelBotones);
    resize(610, 350);
    setMinimumSize(610, 350);
    Preparar_Formulario();
}

// Runs while DsAux, a child object, still exists, so the names table can be detached from it.
// After a normal Editar_Config the table is already gone and nothing happens.
TFormEditarConfig::~TFormEditarConfig() { Limpiar_Aux(); }

// Null when Ds has no dataset or one that is not a tTabla, so callers check the result before
// using it.
tTabla* TFormEditarConfig::Tabla() const { return dynamic_cast<tTabla*>(Ds->DataSet()); }

// Modo here is a colour choice and not one of the mc modes: 2 paints the fields grey for a
// deletion, and any other value paints them white.
void TFormEditarConfig::Colorear_Controles(int Modo) {
    const QColor color = Modo == 2 ? QColor(0xDD, 0xDD, 0xDD) : QColor(0xFF, 0xFF, 0xFF);
    for (QWidget* w : {static_cast<QWidget*>(edNombre), static_cast<QWidget*>(luNombre), static_cast<QWidget*>(mNotas)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, color);
        w->setPalette(p);
    }
}

// Prepares the record of Ds for the mode, runs the dialog and returns true if it was accepted. Ds
// must already hold a tTabla, on the record to edit or delete. False also covers an unknown mode
// and a deletion made without showing the dialog, so it does not prove that nothing changed.
bool TFormEditarConfig::Editar_Config(int Modo, const QString& Form, const QString& Componente, int Usuario) {
    tTabla* t = Tabla();
    if (!t) return false;
    m_modo = Modo;
    m_form = Form;
    m_componente = Componente;
    m_usuario = Usuario;
    // Stays off until a name or notes change arrives with the dialog on screen. The changes caused
    // by Edit and Append below come before FormShow sets m_mostrado and are ignored.
    BtnAceptar->setEnabled(false);
    edNombre->setVisible(Modo != mcGuardar);
    luNombre->setVisible(Modo == mcGuardar);
    LblNombre->setBuddy(Modo == mcGuardar ? static_cast<QWidget*>(luNombre) : edNombre);
    const QString titulo = Minusculas_Con_Acentos(kTitulo);
    switch (Modo) {
        case mcEditar:
            setWindowTitle(QStringLiteral("Edit ") + titulo);
            Colorear_Controles(1);
            PanelDatos->setEnabled(true);
            t->Edit();
            break;
        case mcGuardar:
            setWindowTitle((t->CopyOnAppend ? QStringLiteral("Copy ") : QStringLiteral("Add ")) + titulo);
            Colorear_Controles(1);
            PanelDatos->setEnabled(true);
            t->Append();
            break;
        case mcBorrar:
            // With this option off the record is not shown: the confirmation in Borrar_Config is
            // the whole dialogue.
            if (!Opciones.fVerDatosBorrado) {
                Borrar_Config();
                return false;
            }
            setWindowTitle(QStringLiteral("Delete ") + titulo);
            Colorear_Controles(2);
            PanelDatos->setEnabled(false);
            // Enabled by hand, because Actualizar_Boton_Aceptar leaves the button alone in this
            // mode.
            BtnAceptar->setEnabled(true);
            break;
        default:
            return false;
    }
    Marcar_Texto_Programa(this);
    bool aceptado = false;
    try {
        if (Modo == mcGuardar) {
            // The names already used for this component, on a table of its own; rows a crashed
            // session left marked go first, so they are neither listed nor matched.
            m_aux = std::make_unique<tTabla>(*t->Database(), QStringLiteral("TblConfigAux"));
            Copiar_Campos_Tabla(*t, *m_aux);
            Copiar_Manejadores(*t, *m_aux);
            // Form and component go in through a single arg call, so a mark such as %3 inside the
            // form's text is not taken for a placeholder.
            const QString filtro = QStringLiteral("pUsuario = %1 and sForm = %2 and sComponente = %3 and fUsuario")
                                       .arg(Usuario)
                                       .arg(Literal_Sql(Form), Literal_Sql(Componente));
            // Wider than the list's filter: it takes the user's marked rows of every form and
            // component. For user 7 it reads "pUsuario = 7 and fBorrar".
            m_aux->SetFilter(QStringLiteral("pUsuario = %1 and fBorrar").arg(Usuario));
            m_aux->SetFiltered(true);
            m_aux->Open();
            while (!m_aux->IsEmpty()) m_aux->Delete();
            m_aux->SetFilter(filtro);
            m_aux->Refresh();
            // The combo gets its list once the leftovers are deleted and the final filter is on,
            // and is bound to the record after that.
            DsAux->SetDataSet(m_aux.get());
            luNombre->SetDataSource(Ds);
            luNombre->SetDataField(QStringLiteral("sNombre"));
        }
        aceptado = exec() == QDialog::Accepted;
    } catch (...) {
        // The names table and its marked rows must not outlive the call, even when the dialog
        // raises.
        Limpiar_Aux();
        throw;
    }
    Limpiar_Aux();
    return aceptado;
}

// Deletes the rows still marked with fBorrar and releases the names table. Later calls find m_aux
// null and return, so the destructor can call it again.
void TFormEditarConfig::Limpiar_Aux() {
    if (!m_aux) return;
    // A row made for a typed name that was not accepted goes with the dialog.
    try {
        // An accepted name had its mark cleared through the other table. Without this refresh its
        // row could still look marked here and be deleted.
        m_aux->Refresh();
        // The filter in force is a chain of AND conditions, so one more term narrows it to the
        // marked rows of this list.
        m_aux->SetFilter(m_aux->Filter() + QStringLiteral(" and fBorrar"));
        m_aux->Refresh();
        while (!m_aux->IsEmpty()) m_aux->Delete();
        m_aux->Close();
    } catch (const std::exception& e) {
        // Reported and not passed on: the destructor calls this too, and the table has to be
        // released below in either case.
        Control_Excepciones().Tratar_Excepcion(e, QString());
    }
    // Detached first, or DsAux would keep pointing to a destroyed table.
    DsAux->SetDataSet(nullptr);
    m_aux.reset();
}

void TFormEditarConfig::FormShow() {
    if (m_modo == mcEditar) edNombre->setFocus();
    if (m_modo == mcGuardar) luNombre->setFocus();
    // Set last, so changes that come from placing the focus do not enable the button.
    m_mostrado = true;
}

void TFormEditarConfig::Actualizar_Boton_Aceptar() {
    if (!m_mostrado || m_modo == mcBorrar) return;
    if (!Nombre_Mostrado().isEmpty()) {
        BtnAceptar->setEnabled(true);
        return;
    }
    // The name also empties for a moment while the list of names reloads (a typed name being
    // created as the focus leaves it): the button goes off only if the name is still empty
    // afterwards. Going off at once would move the focus it just took to Cancel, and the click
    // that settled the name would do nothing.
    QTimer::singleShot(0, this, [this] {
        // Everything is checked again, since by the time this runs the dialog may have closed or
        // the name may be back.
        if (m_mostrado && m_modo != mcBorrar && Nombre_Mostrado().isEmpty()) BtnAceptar->setEnabled(false);
    });
}

QString TFormEditarConfig::Nombre_Mostrado() const {
    return m_modo == mcGuardar ? luNombre->currentText() : edNombre->text();
}

// Turns a typed name into a real row at once, marked with fBorrar until it is accepted. The row is
// posted through m_aux, then the main table drops its pending insert and moves to that row in edit
// state. BtnAceptarClick clears the mark to keep it; otherwise Limpiar_Aux deletes it.
void TFormEditarConfig::Nombre_Nuevo(const QString& Texto) {
    tTabla* t = Tabla();
    if (!t || !m_aux) return;
    // Read before the Cancel below discards the pending record; the notes typed so far return with
    // the new row.
    const QString notas = mNotas->toPlainText();
    m_aux->Append();
    m_aux->FieldByName(QStringLiteral("pUsuario")).SetValue(m_usuario);
    m_aux->FieldByName(QStringLiteral("fBorrar")).SetValue(true);
    m_aux->FieldByName(QStringLiteral("sNombre")).SetValue(Texto);
    m_aux->FieldByName(QStringLiteral("mNotas")).SetValue(notas);
    m_aux->FieldByName(QStringLiteral("sForm")).SetValue(m_form);
    m_aux->FieldByName(QStringLiteral("sComponente")).SetValue(m_componente);
    m_aux->FieldByName(QStringLiteral("fUsuario")).SetValue(true);
    m_aux->FieldByName(QStringLiteral("NumCampos")).SetValue(0);
    m_aux->Post();
    t->Cancel();
    // The row was written through another table object, so this one has to reread before Locate
    // can find it.
    t->Refresh();
    if (t->Locate(kClave, {m_usuario, m_form, true, m_componente, Texto}, loCaseInsensitive)) {
        t->Edit();
        Actualizar_Boton_Aceptar();
    } else {
        Avisar(QString(), Texto_Mensaje(QStringLiteral("LocateNoEncontrado"), QStringLiteral("Error: Locate no encontrado")), taAdvertencia);
    }
}

void TFormEditarConfig::BtnAceptarClick() {
    // The name as typed: leaving the combo settles it, and a listed name then shows in its
    // stored case.
    const QString texto = luNombre->currentText();
    // The field being left settles first; a field that keeps the focus stops the acceptance.
    BtnAceptar->setFocus();
    // The focus did not stay on the button, so the field has not settled and nothing is saved.
    if (focusWidget() != BtnAceptar) return;
    tTabla* t = Tabla();
    if (!t) return;
    try {
        if (m_modo == mcEditar) {
            t->Post();
        } else if (m_modo == mcBorrar) {
            Borrar_Config();
        } else {
            luNombre->Confirmar_Texto();
            // Edit state with the mark set means Nombre_Nuevo made this row for a new name.
            // Clearing the mark makes it permanent. Any other state is taken as a name already in
            // use, which needs consent to overwrite.
            if (t->State() == dsEdit && t->FieldByName(QStringLiteral("fBorrar")).AsBoolean()) {
                t->FieldByName(QStringLiteral("fBorrar")).SetValue(false);
                t->Post();
            } else {
                if (!Confirmar(QString(),
                               QStringLiteral("The table configuration is going to be saved in the following record:"
                                              "\r\r\"%1\"\r\rDo you want to overwrite it?")
                                   .arg(texto),
                               true, taConfirmacion, tbSiNo)) {
                    // Declining leaves the dialog open and the pending record untouched, ready for
                    // another name.
                    luNombre->setFocus();
                    return;
                }
                // Taken before Cancel, which throws away the insert holding them.
                const QString notas = mNotas->toPlainText();
                t->Cancel();
                if (!t->Locate(kClave, {m_usuario, m_form, true, m_componente, texto}, loCaseInsensitive)) {
                    Avisar(QString(), Texto_Mensaje(QStringLiteral("LocateNoEncontrado"), QStringLiteral("Error: Locate no encontrado")), taAdvertencia);
                    return;
                }
                t->Edit();
                // Locate ignores case, so typing "ventas" finds "Ventas" and the row takes the new
                // spelling. Besides the name, only the notes are written here.
                t->FieldByName(QStringLiteral("sNombre")).SetValue(texto);
                t->FieldByName(QStringLiteral("mNotas")).SetValue(notas);
                t->Post();
            }
        }
    } catch (const std::exception& e) {
        // The dialog stays open after an error, as accept is not reached.
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return;
    }
    m_mostrado = false;
    accept();
}

// Asks first, naming the record by edNombre, which is bound to the current record and is the name
// control in use when deleting. Deletes that record if confirmed.
void TFormEditarConfig::Borrar_Config() {
    tTabla* t = Tabla();
    if (t && Pedir_Confirmacion_Borrar(edNombre->text(), false)) t->Delete();
}

// Accepting and cancelling both end here. Unless accepted, unsaved changes need a confirmation,
// and refusing it keeps the dialog open. Whatever edit or insert is still pending is then
// cancelled.
void TFormEditarConfig::done(int Resultado) {
    tTabla* t = Tabla();
    if (isVisible() && Resultado != QDialog::Accepted) {
        // Leaving the current field makes it hand over its value, so Modified below takes the last
        // typing into account.
        BtnCancelar->setFocus();
        // A typed name's own row is not a change of the user's: it goes anyway.
        const bool propia = t && t->State() == dsEdit && m_modo == mcGuardar &&
                            t->FieldByName(QStringLiteral("fBorrar")).AsBoolean();
        // Opening to save and closing without typing leaves an insert that is not modified, so no
        // question is asked.
        const bool cambios = t && (t->State() == dsEdit || t->State() == dsInsert) && t->Modified() && !propia;
        if (cambios && !Confirmar_Cancelar_Modificaciones()) return;
    }
    m_mostrado = false;
    // Unbound before the Cancel, so the combo does not follow the record back. Editar_Config binds
    // it again on the next save.
    if (m_modo == mcGuardar) luNombre->SetDataSource(nullptr);
    // After an accepted save the record is already posted, so there is nothing to cancel.
    if (t && (t->State() == dsEdit || t->State() == dsInsert)) t->Cancel();
    tFormBaseDialogo::done(Resultado);
}
