// The loan editor.
#include "catalogues/loans/EditarPrestamo.h"

#include "catalogues/common/PartesEditor.h"
#include "shell/IconosPrograma.h"
#include "catalogues/reference/EditarAgenda.h"
#include "data/CarpetasTrabajo.h"
#include "data/ModuloDatos.h"
#include "data/RefrescoBd.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/TransaccionBd.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/LookupSinLimpiar.h"
#include "platform/dbctrls/DBMemo.h"
#include "shell/Principal.h"
#include "base/Avisos.h"
#include "shell/BotonFecha.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/FormComun.h"
#include "shell/FormMdi.h"
#include "base/ListasFunciones.h"
#include "shell/PreguntasEdicion.h"
#include "shell/UtilSistema.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
const QString kId = QStringLiteral("Id");
// This one number picks the combo's list source, the form that adds a new contact, the button's
// icon and hint, and the list window it opens, so these must all stay on the same function.
constexpr quint8 FUNCION_CONTACTOS = 25;

QString Texto_Error_Prestamos() {
    return QStringLiteral(
        "The action performed on the Loans database has been cancelled because the following error has occurred:");
}

// A missing dataset, a closed one, an unknown field and a null value all give an invalid QVariant.
// Callers therefore read isValid() as "there is a value here" and need no checks of their own
// before asking.
QVariant Valor_De(tDataset* D, const QString& Campo) {
    tCampo* c = D && D->Active() ? D->FindField(Campo) : nullptr;
    return c && !c->IsNull() ? c->Value() : QVariant();
}

// The value is tried as a date first and then through a date-time, so either kind of column value
// gives a day. A field without a value gives an invalid QDate, which the checks and the item's
// copy treat as "no date".
QDate Fecha_De(tDataset* D, const char* Campo) {
    const QVariant v = Valor_De(D, QLatin1String(Campo));
    if (!v.isValid()) return {};
    return v.toDate().isValid() ? v.toDate() : v.toDateTime().date();
}
}  // namespace

// The controls are made once and bound to the loans table through Ds, which has to exist before
// the helpers below bind anything to it. What may be edited depends on the run, so
// Mostrar_Prestamo settles that later through Habilitar_Controles.
TFormEditarPrestamo::TFormEditarPrestamo(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormEditarPrestamo"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    iContextoAyuda = 37020;
    fCentradoPantalla = true;
    setMinimumSize(610, 400);
    resize(610, 400);

    Ds = new tFuenteDatos(this);
    Ds->setObjectName(QStringLiteral("Ds"));
    // Mostrar_Prestamo calls Edit or Append itself before the dialog is shown, so no control has
    // to start an edit.
    Ds->AutoEdit = false;
    if (FormModuloDatos) Ds->SetDataSet(FormModuloDatos->TblPrestamos);
    // A date settled into its field (typed, picked or cleared) counts as well as a keystroke.
    connect(Ds, &tFuenteDatos::RegistroCambiado, this, [this](tCampo*) { Cambio_Controles(); });

    PanelDatos = new QFrame(this);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    auto* g = new QGridLayout(PanelDatos);
    int fila = 0;
    // Puts the label in column 0 of the current row without moving on. The caller advances fila
    // when it places the field in column 1, so the label must be made first or it would land one
    // row too low. The buddy makes the letter after & lead to the field: Alt+F in "&Fecha
    // préstamo" goes to the lending date.
    auto etiqueta = [&](const char* Nombre, const QString& Texto, QWidget* Buddy) {
        auto* l = new QLabel(Texto, PanelDatos);
        l->setObjectName(QString::fromLatin1(Nombre));
        l->setBuddy(Buddy);
        g->addWidget(l, fila, 0);
        return l;
    };
    // Creates and binds the edit but leaves placing it to the caller, since a date shares its cell
    // with a button while the title takes the whole cell.
    auto edit = [&](const char* Nombre, const char* Campo) {
        auto* e = new tDBEdit(PanelDatos);
        e->setObjectName(QString::fromLatin1(Nombre));
        e->SetDataSource(Ds);
        e->SetDataField(QString::fromLatin1(Campo));
        connect(e, &tDBEdit::Cambiado, this, [this] { Cambio_Usuario(); });
        return e;
    };
    // Builds a complete row (label, edit and calendar button) and advances fila itself. The edit
    // is the return value and the button comes back through B, so both members are set by one
    // call.
    auto fecha = [&](const char* Nombre, const char* Campo, const char* Boton, const QString& Titulo,
                     const char* Lbl, const QString& Texto, tBotonFecha*& B) {
        tDBEdit* e = edit(Nombre, Campo);
        B = new tBotonFecha(PanelDatos);
        B->setObjectName(QString::fromLatin1(Boton));
        B->SetEditComp(e);
        B->Titulo = Titulo;
        B->fVacia = true;
        Marcar_Texto_Programa(B);
        etiqueta(Lbl, Texto, e);
        auto* h = new QHBoxLayout;
        h->setSpacing(1);
        h->addWidget(e);
        h->addWidget(B);
        h->addStretch(1);
        e->setMaximumWidth(120);
        g->addLayout(h, fila++, 1);
        return e;
    };

    edObjeto = edit("edObjeto", "sFuncion");
    etiqueta("LblObjeto", QStringLiteral("Objeto"), edObjeto);
    g->addWidget(edObjeto, fila++, 1);
    edNombre = edit("edNombre", "sNombre");
    etiqueta("LblNombre", QStringLiteral("Nombre"), edNombre);
    g->addWidget(edNombre, fila++, 1);

    auto* contacto = new QWidget(PanelDatos);
    auto* hc = new QHBoxLayout(contacto);
    hc->setContentsMargins(0, 0, 0, 0);
    hc->setSpacing(1);
    luPrestadoA = new tDBLookupComboBox(contacto);
    luPrestadoA->setObjectName(QStringLiteral("luPrestadoA"));
    // The row has a clear button of its own, BtnLimpiarPrestadoA, whose handler also marks the
    // loan as touched and empties the field.
    Quitar_Boton_Limpiar(luPrestadoA);
    luPrestadoA->SetDataSource(Ds);
    luPrestadoA->SetDataField(QStringLiteral("pPrestadoA"));
    luPrestadoA->SetKeyField(kId);
    luPrestadoA->SetListField(QStringLiteral("sNombre"));
    luPrestadoA->SetSorted(true);
    if (FormModuloDatos) luPrestadoA->SetListSource(FormModuloDatos->DataSource_De_Funcion(FUNCION_CONTACTOS));
    // A name the address book lacks becomes a new contact, which the combo then holds.
    luPrestadoA->OnNewLookupDisplayText = [](tDBLookupComboBox& Combo, const QString& Texto) {
        TFormEditarAgenda::Crear_Desde_Combo(Combo, Texto, FUNCION_CONTACTOS);
    };
    connect(luPrestadoA, &tDBLookupComboBox::Cambiado, this, [this] { Cambio_Usuario(); });
    hc->addWidget(luPrestadoA, 1);
    BtnPrestadoA = new QToolButton(contacto);
    BtnPrestadoA->setObjectName(QStringLiteral("BtnPrestadoA"));
    BtnPrestadoA->setAutoRaise(true);
    // The contacts list, opened as the main window's menu opens it.
    BtnPrestadoA->setIcon(Icono_Lista_Funcion(FUNCION_CONTACTOS));
    // When the function has no icon of its own, a standard style icon keeps the button from being
    // blank.
    if (BtnPrestadoA->icon().isNull()) BtnPrestadoA->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    BtnPrestadoA->setToolTip(Lista_Funciones.value(FUNCION_CONTACTOS));
    Marcar_Texto_Programa(BtnPrestadoA);
    connect(BtnPrestadoA, &QToolButton::clicked, this, [this] {
        Ejecutar_Protegido([] {
            std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, FUNCION_CONTACTOS, 63, true));
            if (lista) lista->exec();
        });
        // The contacts may have changed while their window was open, so the combo's list is
        // filtered again once it closes. A closed list has nothing to filter and is left alone.
        if (tDataset* l = luPrestadoA->ListDataSet(); l && l->Active()) luPrestadoA->Refiltrar();
    });
    hc->addWidget(BtnPrestadoA);
    BtnLimpiarPrestadoA = new QToolButton(contacto);
    BtnLimpiarPrestadoA->setObjectName(QStringLiteral("BtnLimpiarPrestadoA"));
    BtnLimpiarPrestadoA->setAutoRaise(true);
    BtnLimpiarPrestadoA->setIcon(Icono_Limpiar_Campo(this));
    BtnLimpiarPrestadoA->setToolTip(QStringLiteral("Clear the content of the field"));
    Marcar_Texto_Programa(BtnLimpiarPrestadoA);
    connect(BtnLimpiarPrestadoA, &QToolButton::clicked, this, &TFormEditarPrestamo::BtnLimpiarPrestadoAClick);
    hc->addWidget(BtnLimpiarPrestadoA);
    etiqueta("LblPrestadoA", QStringLiteral("&Prestado a"), luPrestadoA);
    g->addWidget(contacto, fila++, 1);

    edFechaPrestamo = fecha("edFechaPrestamo", "FechaPrestamo", "BtnFechaPrestamo", QStringLiteral("Fecha del préstamo"),
                            "LblFechaPrestamo", QStringLiteral("&Fecha préstamo"), BtnFechaPrestamo);
    edFechaLimiteDevolucion =
        fecha("edFechaLimiteDevolucion", "FechaLimiteDevolucion", "BtnFechaLimiteDevolucion",
              QStringLiteral("Fecha límite para la devolución"), "LblFechaLimiteDevolucion",
              QStringLiteral("&Límite devolución"), BtnFechaLimiteDevolucion);
    edFechaDevolucion = fecha("edFechaDevolucion", "FechaDevolucion", "BtnFechaDevolucion",
                              QStringLiteral("Fecha de devolución"), "LblFechaDevolucion",
                              QStringLiteral("Fecha &devolución"), BtnFechaDevolucion);

    mNotas = new tDBMemo(PanelDatos);
    mNotas->setObjectName(QStringLiteral("mNotas"));
    mNotas->SetDataSource(Ds);
    mNotas->SetDataField(QStringLiteral("mNotas"));
    connect(mNotas, &tDBMemo::Cambiado, this, [this] { Cambio_Usuario(); });
    auto* lbl_notas = etiqueta("LblNotas", QStringLiteral("&Notas"), mNotas);
    // etiqueta has already put this label in the same cell. Adding it again moves it there with
    // top alignment, so it stands by the memo's first line and not halfway down its height.
    g->addWidget(lbl_notas, fila, 0, Qt::AlignTop);
    g->addWidget(mNotas, fila, 1);
    // The notes take the spare height when the dialog grows; the other rows keep theirs.
    g->setRowStretch(fila, 1);
    g->setColumnStretch(1, 1);

    PanelBotones = new QFrame(this);
    PanelBotones->setObjectName(QStringLiteral("PanelBotones"));
    auto* hb = new QHBoxLayout(PanelBotones);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), PanelBotones);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    // Cambio_Controles enables this once there is a lending date. A deletion enables it directly,
    // because Cambio_Controles does nothing in that mode.
    BtnAceptar->setEnabled(false);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), PanelBotones);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    hb->addStretch(1);
    hb->addWidget(BtnAceptar);
    hb->addWidget(BtnCancelar);
    hb->addStretch(1);
    connect(BtnAceptar, &QPushButton::clicked, this, &TFormEditarPrestamo::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(PanelDatos, 1);
    v->addWidget(PanelBotones);
    Asignar_Eventos_Foco(PanelDatos);
    if (FormComun) FormComun->Poner_Grip(PanelBotones);
    // Translated as it is made, like the other editors: the texts the modes set later are English.
    Preparar_Formulario();
    // A failure to open is shown here and does not leave the constructor. Mostrar_Prestamo tries
    // again if the table is still closed.
    try {
        if (FormModuloDatos && !FormModuloDatos->TblPrestamos->Active()) FormModuloDatos->TblPrestamos->Open();
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
    }
}

// The data source goes with the dialog's children; the controls must not reach the dialog then.
TFormEditarPrestamo::~TFormEditarPrestamo() {
    for (QObject* o : std::initializer_list<QObject*>{edObjeto, edNombre, edFechaPrestamo, edFechaLimiteDevolucion,
                                                       edFechaDevolucion, luPrestadoA, mNotas})
        disconnect(o, nullptr, this, nullptr);
}

tDataset* TFormEditarPrestamo::Tabla() const { return Ds->DataSet(); }

// Tells whether there is an edit or insertion to post or cancel. It also tells, after a failed
// write, whether the table still holds the user's values.
bool TFormEditarPrestamo::Editando() const {
    tDataset* t = Tabla();
    return t && (t->State() == dsEdit || t->State() == dsInsert);
}

QVariant TFormEditarPrestamo::Valor(const char* Campo) const { return Valor_De(Tabla(), QLatin1String(Campo)); }

// Runs one command from start to end: finds the loan and its item, puts the table into the right
// state, shows the dialog, and then brings the module window's list back. The buttons write
// through Grabar while the dialog is open. The one write made from here is a deletion without the
// dialog.
bool TFormEditarPrestamo::Mostrar_Prestamo(int Modo, bool Devolucion, quint8 Funcion) {
    tDataset* t = Tabla();
    if (!t || !FormModuloDatos) return false;
    m_modo = Modo;
    m_funcion = Funcion;
    m_objetos = nullptr;
    m_objeto_escrito = 0;
    setResult(QDialog::Rejected);
    // From the loans list, the current loan row says what kind of item it is about, through
    // pFuncion. From a module window, Funcion itself names the kind. A deletion uses neither and
    // leaves m_objetos null.
    const bool desde_lista = Funcion == 0 || Funcion == FUNCION_PRESTAMOS;
    bool hecho = false;
    tMarcador marca;
    try {
        if (!t->Active()) t->Open();
        // The kind's name shown beside the title comes from the functions' table.
        if (!FormModuloDatos->TblFunciones->Active()) FormModuloDatos->TblFunciones->Open();
        if (Modo == meEditar)
            m_objetos = FormModuloDatos->Dataset_De_Funcion(desde_lista ? quint8(Valor("pFuncion").toInt()) : Funcion);
        else if (Modo == meNuevo)
            m_objetos = FormModuloDatos->Dataset_De_Funcion(Funcion);
        // The loans table must not stand in for the item's list: the title search below would then
        // move the very row that is being edited.
        if (m_objetos == t) m_objetos = nullptr;
        // Editing may move the item's list with Locate further down, so its place is kept here.
        // Lending reads the list's current row without moving it and needs no bookmark.
        if (Modo == meEditar && m_objetos && m_objetos->Active()) marca = m_objetos->GetBookmark();

        bool mostrar = Modo >= meEditar && Modo <= meBorrar;
        if (Modo == meEditar && !desde_lista) {
            // The item's own loan; when that row is gone the dialog does not open.
            const QVariant p = Valor_De(m_objetos, QStringLiteral("pPrestamo"));
            // This also moves the loans table to the item's loan, which is the row that Edit and
            // the controls work on from here.
            mostrar = p.isValid() && t->Locate(kId, {p});
        } else if (Modo == meNuevo) {
            // A new loan copies its item's key and title from the list's current row, so without a
            // row there is nothing to lend.
            mostrar = m_objetos && m_objetos->Active() && !m_objetos->IsEmpty();
        } else if (mostrar && t->IsEmpty()) {
            mostrar = false;
        }
        if (mostrar) {
            m_devolucion = Devolucion;
            m_ya_devuelto = false;
            // While this is false, the values filled in below neither mark the loan as touched nor
            // reach the Accept button. FormShow raises it once the form is ready.
            m_listo = false;
            BtnAceptar->setEnabled(false);
            // As listed, not lower-cased: "Loan".
            const QString nombre = Lista_Funciones_Singular.value(FormModuloDatos->Funcion_De_Dataset(t));
            switch (Modo) {
                case meEditar: {
                    setWindowTitle((Devolucion ? QStringLiteral("Return ") : QStringLiteral("Edit ")) + nombre);
                    // This has to be read before today's date goes into the field below. Read
                    // afterwards, an open loan being returned would look as if it had come back
                    // earlier, and Grabar would leave its item marked as lent. Habilitar_Controles
                    // relies on it too.
                    m_ya_devuelto = Valor("FechaDevolucion").isValid();
                    Colorear_Controles(PanelDatos, 1);
                    Habilitar_Controles(true);
                    t->Edit();
                    // The stored title follows the item's, when the item's list holds it.
                    const QVariant registro = Valor("pRegistro");
                    if (m_objetos && m_objetos->Active() && registro.isValid() && m_objetos->Locate(kId, {registro})) {
                        const quint8 f = quint8(Valor("pFuncion").toInt());
                        // The title is cut before it is compared. An item with an 85-character
                        // title is matched by its first 70, so an unchanged one is not written
                        // again each time the loan is opened.
                        const QString titulo =
                            m_objetos->FieldByName(TFormModuloDatos::Campo_Titulo(f)).AsString().left(70);
                        if (t->FieldByName(QStringLiteral("sNombre")).AsString() != titulo)
                            t->FieldByName(QStringLiteral("sNombre")).SetValue(titulo);
                    }
                    // A return is a day: the form starts with today, which the user may change.
                    if (Devolucion && !m_ya_devuelto) t->FieldByName(QStringLiteral("FechaDevolucion")).SetValue(Hoy());
                    break;
                }
                case meNuevo:
                    setWindowTitle(QStringLiteral("New ") + nombre);
                    Colorear_Controles(PanelDatos, 1);
                    Habilitar_Controles(true);
                    t->Append();
                    t->FieldByName(QStringLiteral("pRegistro")).SetValue(m_objetos->FieldByName(kId).Value());
                    // The low seven bits are what is stored: 5 stays 5, and 133 (0x85) would also
                    // be stored as 5.
                    t->FieldByName(QStringLiteral("pFuncion")).SetValue(int(Funcion & 0x7F));
                    t->FieldByName(QStringLiteral("sNombre"))
                        .SetValue(m_objetos->FieldByName(TFormModuloDatos::Campo_Titulo(Funcion)).AsString().left(70));
                    // Most loans are made the day they are typed in: the day of lending starts as
                    // today, which the user may change.
                    t->FieldByName(QStringLiteral("FechaPrestamo")).SetValue(Hoy());
                    break;
                case meBorrar:
                    // With this option off there is no dialog at all: Grabar runs at once and
                    // mostrar goes false, so exec is skipped. The user is still asked, because the
                    // question belongs to Borrar_Prestamo.
                    if (!Opciones.fVerDatosBorrado) {
                        mostrar = false;
                        hecho = Grabar();
                        break;
                    }
                    setWindowTitle(QStringLiteral("Delete ") + nombre);
                    Colorear_Controles(PanelDatos, 2);
                    Habilitar_Controles(false);
                    BtnAceptar->setEnabled(true);
                    break;
            }
            Marcar_Texto_Programa(this);
            if (mostrar) {
                // The program's end may close this dialog's owner while it waits for the user.
                const QPointer<TFormEditarPrestamo> vivo(this);
                hecho = exec() == QDialog::Accepted;
                if (!vivo) return false;
                // The session's end closed the program under this dialog: its module windows and
                // tables are gone or closed, so nothing of them may be touched any more.
                if (FormPrincipal && (FormPrincipal->fFinSesion || FormPrincipal->Cerrando())) return false;
            }
        }
    } catch (const std::exception& e) {
        // A failure after Edit or Append would otherwise leave the shared loans table in that
        // state with no dialog to finish it.
        if (Editando()) t->Cancel();
        Control_Excepciones().Tratar_Excepcion(e, Texto_Error_Prestamos());
    }
    // The module window goes back to where it was and refreshes its detail pane and commands.
    if (marca.Valido() && m_objetos && m_objetos->Active()) {
        try {
            m_objetos->GotoBookmark(marca);
        } catch (...) {
            // The item may have left the list: the list stays where it is.
        }
    }
    // The handler is called by hand because the list's row need not have changed: after lending,
    // the same item is current but its loan data is new. An error here is dropped, as the loan's
    // own outcome is already settled.
    if (m_objetos && m_objetos->Active() && m_objetos->AfterScroll) {
        try {
            m_objetos->AfterScroll(*m_objetos);
        } catch (...) {
        }
    }
    // A deletion without the dialog never passes through accept, so the result is set here to
    // agree with the returned value in that case too.
    setResult(hecho ? QDialog::Accepted : QDialog::Rejected);
    return hecho;
}

// Prepares the controls for the mode and chooses the first focus before m_listo goes up, so
// nothing done here counts as a change by the user.
void TFormEditarPrestamo::FormShow() {
    if (FormComun) FormComun->Asignar_Memo(mNotas);
    if (tDataset* l = luPrestadoA->ListDataSet()) {
        try {
            if (!l->Active()) l->Open();
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, QString());
        }
    }
    if (m_modo == meEditar || m_modo == meNuevo)
        for (tDBEdit* e : {edFechaPrestamo, edFechaLimiteDevolucion, edFechaDevolucion}) Asignar_Control_Fecha(e, true);
    if (m_modo != meBorrar) {
        if (m_devolucion)
            edFechaDevolucion->setFocus();
        else
            luPrestadoA->setFocus();
    } else {
        // With the focus on Cancel, pressing Enter leaves the loan alone and does not delete it.
        BtnCancelar->setFocus();
    }
    m_listo = true;
    m_tocado = false;
    // A return starts with its date filled in: it can be accepted as it stands.
    Cambio_Controles();
}

// A deletion turns the whole panel off. Otherwise the object and title are fixed, and the rest
// follows the run. An open loan being lent or edited opens the borrower and the first two dates, a
// return opens the return date alone among these, and editing a loan already returned opens all
// four. The notes are not restricted here, so they can be written in a return as well.
void TFormEditarPrestamo::Habilitar_Controles(bool Habilitado) {
    PanelDatos->setEnabled(Habilitado);
    if (m_modo == meBorrar) return;
    auto estado = [](QWidget* W, bool Editable) { Habilitar_Edicion_Control(W, Editable ? 1 : 0, false); };
    estado(edObjeto, false);
    estado(edNombre, false);
    for (QWidget* w : {static_cast<QWidget*>(luPrestadoA), static_cast<QWidget*>(edFechaPrestamo),
                       static_cast<QWidget*>(edFechaLimiteDevolucion)})
        estado(w, !m_devolucion);
    // An open loan gets its return date through a return, not through a plain edit. Outside a
    // return, Actualizar_Objeto marks the item as lent, so a date typed there would close the loan
    // while its item stayed out.
    estado(edFechaDevolucion, m_devolucion || m_ya_devuelto);
    for (QWidget* b : {static_cast<QWidget*>(BtnPrestadoA), static_cast<QWidget*>(BtnLimpiarPrestadoA),
                       static_cast<QWidget*>(BtnFechaPrestamo), static_cast<QWidget*>(BtnFechaLimiteDevolucion)})
        b->setEnabled(!m_devolucion);
    // The contacts list can be opened only when the program has it.
    BtnPrestadoA->setEnabled(!m_devolucion && tFormMdi::Registrado(FUNCION_CONTACTOS));
    BtnFechaDevolucion->setEnabled(m_devolucion || m_ya_devuelto);
}

// The controls' own signals come here and mark the loan as touched. The data source's signal goes
// straight to Cambio_Controles, so a value set by the program can update the Accept button without
// causing a question on cancelling.
void TFormEditarPrestamo::Cambio_Usuario() {
    if (m_listo) m_tocado = true;
    Cambio_Controles();
}

// Looks at the edit's text and not at the field, so the button follows the typing before the date
// is settled. A digit is required because a text with nothing but separators, such as "/ /", is
// not blank yet holds no date. Comparing the dates is left to Validar_Fechas.
void TFormEditarPrestamo::Cambio_Controles() {
    if (!m_listo || m_modo == meBorrar) return;
    // The day of lending is what every loan needs.
    BtnAceptar->setEnabled(!edFechaPrestamo->text().trimmed().isEmpty() &&
                           edFechaPrestamo->text().contains(QRegularExpression(QStringLiteral("\\d"))));
}

// Reads the table's fields, not the edits, so the typed dates must have been settled first, as
// BtnAceptarClick does. The first rule broken shows its warning and ends the check.
bool TFormEditarPrestamo::Validar_Fechas() {
    const QDate prestamo = Fecha_De(Tabla(), "FechaPrestamo");
    const QDate limite = Fecha_De(Tabla(), "FechaLimiteDevolucion");
    const QDate devolucion = Fecha_De(Tabla(), "FechaDevolucion");
    auto falla = [](const QString& Texto, QWidget* Foco) {
        Avisar(QStringLiteral("Warning"), Texto, taAdvertencia);
        Foco->setFocus();
        return false;
    };
    const QString vacio = QStringLiteral("This field cannot be empty");
    const QString anterior = QStringLiteral("The end date cannot be before the start date");
    if (!prestamo.isValid() && limite.isValid()) return falla(vacio, edFechaPrestamo);
    if (m_ya_devuelto && !prestamo.isValid()) return falla(vacio, edFechaPrestamo);
    // A return is made on a day: without it the item would be freed while the loan stayed open.
    if ((m_ya_devuelto || m_devolucion) && !devolucion.isValid()) return falla(vacio, edFechaDevolucion);
    // Equal days pass: a loan made on 10 May may be due on 10 May, while 9 May is refused. The
    // return date follows the same rule.
    if (prestamo.isValid() && limite.isValid() && limite < prestamo) return falla(anterior, edFechaLimiteDevolucion);
    if (devolucion.isValid() && prestamo.isValid() && devolucion < prestamo)
        return falla(anterior, edFechaDevolucion);
    return true;
}

// Keeps copies because the item is written after the loan row is posted or deleted, when that row
// may no longer be there to read. It must be called while the loan is still the current row. The
// key is a parameter because a new loan learns it from the insertion.
void TFormEditarPrestamo::Recordar_Prestamo(qint64 Id) {
    m_id_prestamo = Id;
    m_funcion_objeto = quint8(Valor("pFuncion").toInt());
    m_id_objeto = Valor("pRegistro").toLongLong();
    m_fecha_prestamo = Fecha_De(Tabla(), "FechaPrestamo");
    m_fecha_limite = Fecha_De(Tabla(), "FechaLimiteDevolucion");
    const QVariant a = Valor("pPrestadoA");
    m_id_prestado_a = a.isValid() ? a.toLongLong() : 0;
}

// Finds the item through a second query, named after its list with "Vivo" added, and changes the
// item's copy of the loan there. It relies on Recordar_Prestamo having run and on the transaction
// opened by Grabar. An exception from here undoes the loan row as well.
void TFormEditarPrestamo::Actualizar_Objeto() {
    // Cleared first, so that each early return below leaves no item for Reflejar_Objeto_En_Lista
    // to refresh.
    m_objeto_escrito = 0;
    tDataset* lista = FormModuloDatos->Dataset_De_Funcion(m_funcion_objeto);
    auto* vivo = lista ? dynamic_cast<tQuery*>(FormModuloDatos->Dataset(lista->Name() + QStringLiteral("Vivo")))
                       : nullptr;
    // Only the catalogues' items carry a loan.
    if (!vivo || m_id_objeto <= 0) return;
    tCursorEspera cursor(Qt::BusyCursor);
    tConexion& conexion = vivo->Database()->Conexion();
    // Another user lending or returning the same item waits here until this write is over, and
    // reads it afterwards.
    if (conexion.Motor() == tMotor::Postgres)
        conexion.Consultar(QStringLiteral("SELECT Id FROM %1 WHERE Id = ? FOR UPDATE")
                               .arg(Nombre_Tabla_Funcion(m_funcion_objeto)),
                           {m_id_objeto});
    // The list follows the item once the whole write is committed, not before.
    const tDataset::tEvento despues = vivo->AfterPost;
    vivo->AfterPost = nullptr;
    // Puts the query back as it was on each way out, including the early returns and the exception
    // below. The handler is restored outside the try, so it returns even if closing fails, and
    // nothing may escape from a destructor.
    struct tFin {
        tQuery* V;
        tDataset::tEvento E;
        ~tFin() {
            try {
                if (V->State() == dsEdit || V->State() == dsInsert) V->Cancel();
                V->Close();
            } catch (...) {
            }
            V->AfterPost = E;
        }
    } fin{vivo, despues};
    FormModuloDatos->Asignar_Sql_Vivo(m_funcion_objeto, TFormModuloDatos::meBorrar, *vivo);
    vivo->Open();
    // The item deleted since: the loan is saved all the same, nothing else is written.
    if (!vivo->Locate(kId, {m_id_objeto})) return;
    const QVariant actual = Valor_De(vivo, QStringLiteral("pPrestamo"));
    // The item points back at its current loan. If its pPrestamo is 41, then saving loan 41 may
    // change the item, while loan 37, lent earlier, is not its current one.
    const bool es_actual = actual.isValid() && actual.toLongLong() == m_id_prestamo;
    const bool prestado = Valor_De(vivo, QStringLiteral("fPrestado")).toBool();
    if (m_devolucion || m_modo == meBorrar) {
        // Only its current loan frees the item: an old loan returned or deleted leaves the item
        // lent to whoever has it now.
        if (!es_actual) return;
        // The loan's data is emptied but VecesPrestado is left as it is, so a return or a deletion
        // does not lower the count.
        vivo->Edit();
        vivo->FieldByName(QStringLiteral("fPrestado")).SetValue(false);
        for (const char* c : {"pPrestamo", "pPrestadoA", "FechaPrestamo", "FechaLimiteDevolucion"})
            vivo->FieldByName(QLatin1String(c)).Clear();
    } else {
        // Suppose the item is out on loan 41. A new loan 42 throws, which also undoes its row just
        // posted; editing the older loan 37 returns without touching the item; editing 41 itself
        // goes on below.
        if (prestado && !es_actual) {
            // Two loans of one item may never be open at once.
            if (m_modo == meNuevo)
                throw std::runtime_error(
                    "This item is already on loan (another user may have lent it a moment ago). The loan has not "
                    "been saved.");
            // An older open loan edited from the loans list leaves the item with its current one.
            return;
        }
        vivo->Edit();
        // The count goes up when the item passes from free to lent, for instance from 3 to 4.
        // Editing that same loan later finds it already lent and leaves the 4. An empty count is
        // read as 0 and becomes 1.
        if (!prestado) {
            const QVariant veces = Valor_De(vivo, QStringLiteral("VecesPrestado"));
            vivo->FieldByName(QStringLiteral("VecesPrestado")).SetValue(veces.toLongLong() + 1);
        }
        vivo->FieldByName(QStringLiteral("fPrestado")).SetValue(true);
        vivo->FieldByName(QStringLiteral("pPrestamo")).SetValue(m_id_prestamo);
        // Recordar_Prestamo stores 0 when there is no borrower, and that goes back to the item as
        // null, not as a contact numbered 0.
        vivo->FieldByName(QStringLiteral("pPrestadoA"))
            .SetValue(m_id_prestado_a > 0 ? QVariant(m_id_prestado_a) : QVariant());
        vivo->FieldByName(QStringLiteral("FechaPrestamo"))
            .SetValue(m_fecha_prestamo.isValid() ? QVariant(m_fecha_prestamo) : QVariant());
        vivo->FieldByName(QStringLiteral("FechaLimiteDevolucion"))
            .SetValue(m_fecha_limite.isValid() ? QVariant(m_fecha_limite) : QVariant());
    }
    vivo->Post();
    // Set after Post has succeeded, so it names an item whose row was really written.
    m_objeto_escrito = m_id_objeto;
}

// Grabar calls this after the commit. Errors are shown but do not turn the result into a failure,
// since the loan and its item are already stored. The pending item is taken and cleared at once,
// so one write is reflected no more than once.
void TFormEditarPrestamo::Reflejar_Objeto_En_Lista() {
    const qint64 id = m_objeto_escrito;
    m_objeto_escrito = 0;
    if (id <= 0) return;
    tDataset* lista = FormModuloDatos->Dataset_De_Funcion(m_funcion_objeto);
    auto* vivo = lista ? dynamic_cast<tQuery*>(FormModuloDatos->Dataset(lista->Name() + QStringLiteral("Vivo")))
                       : nullptr;
    if (!vivo || !lista->Active()) return;
    try {
        // With the list's own condition: an item that no longer meets it (returned while the
        // list shows only items on loan) leaves the list.
        FormModuloDatos->Asignar_Sql_Vivo(m_funcion_objeto, TFormModuloDatos::meEditar, *vivo);
        vivo->Open();
        Replicar_Registro_Queries_Similares(*vivo, *lista, kId, id);
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
    }
    try {
        vivo->Close();
    } catch (...) {
    }
}

bool TFormEditarPrestamo::Borrar_Prestamo() {
    tDataset* t = Tabla();
    if (!t || !t->Active() || t->IsEmpty()) return false;
    // The stored title stands in when the edit shows nothing, so the question can still name the
    // item.
    if (!Pedir_Confirmacion_Borrar(edNombre->text().isEmpty() ? Valor("sNombre").toString() : edNombre->text(), false))
        return false;
    // Must come before Delete: afterwards the current row is another loan or none, and the wrong
    // item could be freed.
    Recordar_Prestamo(t->FieldByName(kId).AsInteger());
    t->Delete();
    Actualizar_Objeto();
    return true;
}

// Writes the loan first and the item second, inside one transaction that is committed when both
// went through. If the user refuses a deletion, hecho stays false, nothing is committed, and the
// function returns false without an error.
bool TFormEditarPrestamo::Grabar() {
    tDataset* t = Tabla();
    // What the user typed, to put back should the write fail.
    QVariantList valores;
    // The values are kept by field position, calculated fields included, so that
    // Recuperar_Tras_Fallo can match them by the same index.
    for (int i = 0; i < t->FieldCount(); ++i) valores << t->Fields(i).Value();
    const QVariant id = Valor("Id");
    bool hecho = false;
    try {
        tTransaccionBd transaccion(*t->Database());
        switch (m_modo) {
            case meEditar:
                // An edit remembers the loan before posting, since its key is known. A new loan
                // has to do it the other way round, because its key exists after Post.
                if (!m_ya_devuelto) Recordar_Prestamo(id.toLongLong());
                t->Post();
                // A loan returned earlier is history: its item is not touched.
                if (!m_ya_devuelto) Actualizar_Objeto();
                hecho = true;
                break;
            case meNuevo:
                t->Post();
                Recordar_Prestamo(t->Ultima_Clave_Insertada().toLongLong());
                Actualizar_Objeto();
                hecho = true;
                break;
            case meBorrar:
                hecho = Borrar_Prestamo();
                break;
        }
        if (hecho) transaccion.Commit();
    } catch (const std::exception& e) {
        // The commit itself can fail after Actualizar_Objeto has set this, and the list must not
        // then follow an item whose change was undone.
        m_objeto_escrito = 0;
        // The transaction object was destroyed on leaving the try block, so the refresh done in
        // here reads the rows as they are without the failed write. The message comes afterwards,
        // when the loan has been put back.
        Recuperar_Tras_Fallo(valores, id.toLongLong());
        Control_Excepciones().Tratar_Excepcion(e, Texto_Error_Prestamos());
        return false;
    }
    if (hecho) Reflejar_Objeto_En_Lista();
    return hecho;
}

void TFormEditarPrestamo::Recuperar_Tras_Fallo(const QVariantList& Valores, qint64 Id) {
    tDataset* t = Tabla();
    // If the table is still in edit or insert state, it was the Post that failed and the typed
    // values are still in place. Refreshing would be needless and could lose them.
    if (!t || !t->Active() || Editando()) return;
    try {
        // What the rollback undid leaves the table's rows too.
        t->Refresh();
        if (m_modo == meNuevo) {
            t->Append();
        } else if (m_modo == meEditar) {
            // If the loan's row is no longer there, there is nothing to edit and the values are
            // not put back.
            if (!t->Locate(kId, {Id})) return;
            t->Edit();
        } else {
            return;
        }
        for (int i = 0; i < t->FieldCount() && i < Valores.size(); ++i) {
            tCampo& c = t->Fields(i);
            // Calculated fields are not for writing, and the key is skipped so that a repeated
            // insertion does not carry over one from the failed attempt.
            if (c.Calculado() || c.FieldName.compare(kId, Qt::CaseInsensitive) == 0) continue;
            if (c.Value() != Valores.at(i)) c.SetValue(Valores.at(i));
        }
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
    }
}

// Everything typed must reach the table before Validar_Fechas reads it, so the order is: settle,
// check the verification result, validate, write, close. The first reading of the result is
// discarded, so that the second one speaks for what was settled in between. Any step that fails
// returns with the dialog still open.
void TFormEditarPrestamo::BtnAceptarClick() {
    // What the user typed last is settled first, as leaving the control would.
    Leer_Resultado_Verificacion();
    BtnAceptar->setFocus();
    for (tDBEdit* e : {edFechaPrestamo, edFechaLimiteDevolucion, edFechaDevolucion}) e->Actualizar_Registro();
    if (m_modo != meBorrar) luPrestadoA->Confirmar_Texto();
    if (!Leer_Resultado_Verificacion()) return;
    if (!Tabla()) return;
    if ((m_modo == meEditar || m_modo == meNuevo) && !Validar_Fechas()) return;
    // On failure the dialog stays open with the loan as the user left it.
    if (!Grabar()) return;
    // Lowered before closing, so changes in the controls while the dialog goes away no longer
    // count.
    m_listo = false;
    accept();
}

void TFormEditarPrestamo::BtnLimpiarPrestadoAClick() {
    if (!Editando()) return;
    // Set by hand because the field is changed directly here, and this must count as the user's
    // change when cancelling, whatever the combo signals.
    m_tocado = true;
    tCampo& c = Tabla()->FieldByName(QStringLiteral("pPrestadoA"));
    // Through -1 first, so the combo sees a change even when the field was already empty.
    c.SetValue(qint64(-1));
    c.Clear();
    Cambio_Controles();
    luPrestadoA->setFocus();
}

// Accept, Cancel, Escape and the window's close button all end here, and returning without calling
// the base keeps the dialog open. The focus moves first, so that the control being left settles
// its text before Modified() is asked. The question appears when the table is being edited, has
// changes, and the user made some of them.
void TFormEditarPrestamo::done(int Resultado) {
    if (isVisible() && Resultado != QDialog::Accepted) {
        BtnCancelar->setFocus();
        // What the dialog filled in itself (the title, a return's date) is no change of the user's.
        if (Editando() && Tabla()->Modified() && m_tocado && !Confirmar_Cancelar_Modificaciones()) return;
    }
    m_listo = false;
    tFormBaseDialogo::done(Resultado);
}

// Drops whatever is still being edited. After a successful Accept the row has already been posted,
// so there is nothing to cancel; after Cancel this is what discards the typed values.
void TFormEditarPrestamo::FormClose() {
    if (Editando()) {
        try {
            Tabla()->Cancel();
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, QString());
        }
    }
}

// Must run before a loan command is used. Each command gets a new dialog that lives for that one
// run, so no mode or remembered loan carries over to the next.
void Registrar_Editor_Prestamos() {
    TFormComun::Editor_Prestamo = [](int Modo, bool Devolucion, quint8 Funcion) {
        TFormEditarPrestamo editor;
        return editor.Mostrar_Prestamo(Modo, Devolucion, Funcion);
    };
}
