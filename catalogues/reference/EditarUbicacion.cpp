// The edit dialog of a location.
#include "catalogues/reference/EditarUbicacion.h"

#include "catalogues/common/PartesEditor.h"
#include "catalogues/common/BorrarUsado.h"

#include "catalogues/reference/EdicionReferencia.h"
#include "catalogues/reference/GrabarNombre.h"
#include "catalogues/reference/SelecUbicacion.h"
#include "data/ArbolUbicaciones.h"
#include "data/ModuloDatos.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "base/Avisos.h"
#include "shell/BotonesDialogo.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "shell/CrearDesdeLookup.h"
#include "base/Excepciones.h"
#include "shell/FormComun.h"
#include "base/ListasFunciones.h"
#include "shell/PreguntasEdicion.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// Key under which Singular() looks up the wording for this kind of record, which Editar_Registro
// passes to Ejecutar_Edicion_Referencia.
constexpr quint8 FUNCION_UBICACIONES = 15;
QString Singular() { return Lista_Funciones_Singular.value(FUNCION_UBICACIONES); }
}  // namespace

// The position of the carriage return tells which field the typed text belongs to. "\rAttic" gives
// Nombre "Attic", while "A-12\r" and plain "A-12" both give Codigo "A-12". At most one of the two
// is ever filled, and empty text or a lone carriage return leaves both empty.
// Asignar_Crear_Desde_Combo writes this format, so the two must change together.
tTextoComboUbicacion Interpretar_Texto_Combo_Ubicacion(const QString& Texto) {
    tTextoComboUbicacion r;
    if (Texto.isEmpty() || Texto == QLatin1String("\r")) return r;
    if (Texto.startsWith(QLatin1Char('\r')))
        r.Nombre = Texto.mid(1);
    else
        r.Codigo = Texto.endsWith(QLatin1Char('\r')) ? Texto.chopped(1) : Texto;
    return r;
}

TFormEditarUbicacion::TFormEditarUbicacion(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormEditarUbicacion"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    iContextoAyuda = 515;

    Ds = new tFuenteDatos(this);
    Ds->setObjectName(QStringLiteral("Ds"));
    Ds->AutoEdit = false;
    // The dialog works on the data module's own table, so it edits whatever record is current
    // there. Without the module Ds has no dataset, and Editar_Registro returns Rejected at once.
    if (FormModuloDatos) Ds->SetDataSet(FormModuloDatos->TblUbicaciones);

    PanelDatos = new QFrame(this);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    PanelDatos->setFrameShape(QFrame::Panel);
    PanelDatos->setFrameShadow(QFrame::Sunken);
    auto* rejilla = new QGridLayout(PanelDatos);
    rejilla->setContentsMargins(8, 8, 8, 8);

    auto etiqueta = [this](const char* Nombre, const QString& Texto) {
        auto* l = new QLabel(Texto, PanelDatos);
        l->setObjectName(QString::fromLatin1(Nombre));
        return l;
    };
    LblNombre = etiqueta("LblNombre", QStringLiteral("&Ubicación"));
    edNombre = new tDBEdit(PanelDatos);
    edNombre->setObjectName(QStringLiteral("edNombre"));
    edNombre->SetDataSource(Ds);
    edNombre->SetDataField(QStringLiteral("sNombre"));
    LblNombre->setBuddy(edNombre);
    LblCodigo = etiqueta("LblCodigo", QStringLiteral("Có&digo"));
    edCodigo = new tDBEdit(PanelDatos);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    edCodigo->SetDataSource(Ds);
    edCodigo->SetDataField(QStringLiteral("sCodigo"));
    edCodigo->setMaximumWidth(220);
    LblCodigo->setBuddy(edCodigo);
    LblNivelPadre = etiqueta("LblNivelPadre", QStringLiteral("Ni&vel padre"));
    // The parent is shown by its full name and only changed through the picker or cleared.
    edNivelPadre = new QLineEdit(PanelDatos);
    edNivelPadre->setObjectName(QStringLiteral("edNivelPadre"));
    edNivelPadre->setReadOnly(true);
    edNivelPadre->installEventFilter(this);
    LblNivelPadre->setBuddy(edNivelPadre);
    BtnSelecUbicacion = new QToolButton(PanelDatos);
    BtnSelecUbicacion->setObjectName(QStringLiteral("BtnSelecUbicacion"));
    BtnSelecUbicacion->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BtnSelecUbicacion->setToolTip(QStringLiteral("Seleccionar una ubicación"));
    BtnLimpiarPadre = new QToolButton(PanelDatos);
    BtnLimpiarPadre->setObjectName(QStringLiteral("BtnLimpiarPadre"));
    BtnLimpiarPadre->setIcon(Icono_Limpiar_Campo(this));
    BtnLimpiarPadre->setToolTip(QStringLiteral("Clear the content of the field"));
    Marcar_Texto_Programa(BtnLimpiarPadre);
    // The tab key goes from field to field; typing into the parent field opens the picker.
    BtnSelecUbicacion->setFocusPolicy(Qt::NoFocus);
    BtnLimpiarPadre->setFocusPolicy(Qt::NoFocus);
    LblNotas = etiqueta("LblNotas", QStringLiteral("&Notas"));
    mNotas = new tDBMemo(PanelDatos);
    mNotas->setObjectName(QStringLiteral("mNotas"));
    mNotas->SetDataSource(Ds);
    mNotas->SetDataField(QStringLiteral("mNotas"));
    mNotas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LblNotas->setBuddy(mNotas);

    rejilla->addWidget(LblNombre, 0, 0);
    rejilla->addWidget(edNombre, 0, 1, 1, 3);
    rejilla->addWidget(LblCodigo, 1, 0);
    rejilla->addWidget(edCodigo, 1, 1, 1, 3, Qt::AlignLeft);
    rejilla->addWidget(LblNivelPadre, 2, 0);
    rejilla->addWidget(edNivelPadre, 2, 1);
    rejilla->addWidget(BtnSelecUbicacion, 2, 2);
    rejilla->addWidget(BtnLimpiarPadre, 2, 3);
    rejilla->addWidget(LblNotas, 3, 0, Qt::AlignTop);
    rejilla->addWidget(mNotas, 3, 1, 1, 3);
    rejilla->setRowStretch(3, 1);
    rejilla->setColumnStretch(1, 1);

    connect(edNombre, &tDBEdit::Cambiado, this, &TFormEditarUbicacion::Actualizar_Boton_Aceptar);
    connect(edCodigo, &tDBEdit::Cambiado, this, &TFormEditarUbicacion::Actualizar_Boton_Aceptar);
    // This field is not bound to Ds, so its plain text signal is used. It also fires when the code
    // sets the text, which is why Actualizar_Boton_Aceptar ignores calls made before the dialog is
    // shown.
    connect(edNivelPadre, &QLineEdit::textChanged, this, &TFormEditarUbicacion::Actualizar_Boton_Aceptar);
    connect(mNotas, &tDBMemo::Cambiado, this, &TFormEditarUbicacion::Actualizar_Boton_Aceptar);
    connect(BtnSelecUbicacion, &QToolButton::clicked, this, &TFormEditarUbicacion::BtnSelecUbicacionClick);
    connect(BtnLimpiarPadre, &QToolButton::clicked, this, &TFormEditarUbicacion::BtnLimpiarPadreClick);

    PanelBotones = Nuevo_Panel_Botones(this, BtnAceptar, BtnCancelar);
    connect(BtnAceptar, &QPushButton::clicked, this, &TFormEditarUbicacion::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    disposicion->addWidget(PanelDatos, 1);
    disposicion->addWidget(PanelBotones);
    resize(610, 350);
    setMinimumSize(610, 350);

    Preparar_Formulario();
    Asignar_Eventos_Foco(PanelDatos);
    if (FormComun) FormComun->Poner_Grip(PanelBotones);
}

tDataset* TFormEditarUbicacion::Dataset() const { return Ds->DataSet(); }

// Gives 0 when there is no stored record to identify: no open dataset, a null Id, or a record
// still being inserted. The picker and Padre_Valido therefore receive 0 for a new location.
qint64 TFormEditarUbicacion::Id_Actual() const {
    tDataset* d = Dataset();
    if (!d || !d->Active() || d->State() == dsInsert) return 0;
    const tCampo* c = d->FindField(QStringLiteral("Id"));
    return c && !c->IsNull() ? c->AsInteger() : 0;
}

QString TFormEditarUbicacion::Nombre_Completo(qint64 Id) const {
    tDataset* d = Dataset();
    if (Id <= 0 || !d || !d->Database()) return QString();
    // Read apart: the dialog's record stays where it is.
    return d->Database()
        ->Conexion()
        .Valor(QStringLiteral("SELECT sNombreCompleto FROM BdUbicaciones WHERE Id = ?"), {Id})
        .toString();
}

// Prepares the steps and lets Ejecutar_Edicion_Referencia run them. The lambdas capture locals of
// this call by reference (hijo, crear_hijo, Texto, d), so they must not be kept or called after it
// returns.
int TFormEditarUbicacion::Editar_Registro(int Modo, const QString& Texto) {
    tDataset* d = Dataset();
    // The "add child" request serves one command only, whatever becomes of it.
    const bool crear_hijo = fCrearHijo;
    fCrearHijo = false;
    if (!d) return QDialog::Rejected;
    m_modo = Modo;
    // Within this class only Actualizar_Boton_Aceptar enables the button again.
    BtnAceptar->setEnabled(false);
    setResult(QDialog::Rejected);
    bool hijo = false;
    tPasosEdicion pasos;
    pasos.Antes = [&] {
        const bool hay_filas = !d->IsEmpty();
        // A child needs a current record to hang from, so the request is dropped when the table is
        // empty or the mode is not meNuevo.
        hijo = crear_hijo && hay_filas && Modo == meNuevo;
        if (!hijo) {
            const tCampo* p = hay_filas ? d->FindField(QStringLiteral("pPadre")) : nullptr;
            // Decides whether the parent box starts empty. Editing a row whose pPadre is 7 shows
            // the full name of location 7; a new record shows the current row's parent only if
            // CopyOnAppend is set. The test on p also covers an empty table, and it keeps the next
            // line from using a null pointer.
            const bool sin_padre = (Modo == meNuevo && !d->CopyOnAppend) || !p || p->IsNull();
            edNivelPadre->setText(sin_padre ? QString() : Nombre_Completo(p->AsInteger()));
        }
    };
    pasos.Preparar_Controles = [this](int Modo_Color) {
        Colorear_Controles(PanelDatos, Modo_Color);
        // Disabling the panel disables every field and button in it, while the accept and cancel
        // buttons sit in PanelBotones and are not affected.
        PanelDatos->setEnabled(Modo_Color == 1);
    };
    pasos.Nuevo = [&] {
        qint64 id_padre = 0;
        QString nombre_padre;
        if (hijo) {
            // Read before Append, because afterwards the current record is the new one and the
            // parent's values are no longer at hand.
            id_padre = d->FieldByName(QStringLiteral("Id")).AsInteger();
            nombre_padre = d->FieldByName(QStringLiteral("sNombreCompleto")).AsString();
        }
        d->Append();
        if (hijo) {
            // The visible text and the field are set separately: edNivelPadre only displays the
            // name, and pPadre is what gets stored.
            edNivelPadre->setText(nombre_padre);
            d->FieldByName(QStringLiteral("pPadre")).SetValue(id_padre);
        }
        // Applied after Append so that the values land in the new record. A part that is empty is
        // not written, which leaves that field as Append left it.
        const tTextoComboUbicacion t = Interpretar_Texto_Combo_Ubicacion(Texto);
        if (!t.Nombre.isEmpty()) d->FieldByName(QStringLiteral("sNombre")).SetValue(t.Nombre);
        if (!t.Codigo.isEmpty()) d->FieldByName(QStringLiteral("sCodigo")).SetValue(t.Codigo);
    };
    pasos.Borrar = [this] { return Borrar_Registro(); };
    return Ejecutar_Edicion_Referencia(*this, *d, Modo, Singular(), BtnAceptar, pasos);
}

void TFormEditarUbicacion::FormShow() {
    if (m_modo != meBorrar) {
        Habilitar_Edicion_Control(edNivelPadre, 0, false);
        // Reached with the tab key all the same: typing into it opens the picker.
        edNivelPadre->setFocusPolicy(Qt::StrongFocus);
        // With no parent yet, focus starts on the parent field, where typing a letter or digit
        // opens the picker. Otherwise it starts on the name.
        if (edNivelPadre->text().isEmpty())
            edNivelPadre->setFocus();
        else
            edNombre->setFocus();
    }
    if (FormComun) FormComun->Asignar_Memo(mNotas);
    // From here on, changes in the controls may enable the accept button. Setting it earlier would
    // let the loading of the record count as a change.
    m_mostrado = true;
    // A new record may already carry a name taken from the combo text, so the button is evaluated
    // without waiting for a keystroke.
    if (m_modo == meNuevo) Actualizar_Boton_Aceptar();
}

void TFormEditarUbicacion::Actualizar_Boton_Aceptar() {
    // The flag is false before the dialog is shown and again once it is closing, so signals raised
    // while controls load or reset leave the button alone. Deleting does not depend on the name.
    if (!m_mostrado || m_modo == meBorrar) return;
    // The name is all a location needs; the code is optional.
    BtnAceptar->setEnabled(!edNombre->text().trimmed().isEmpty());
}

bool TFormEditarUbicacion::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == edNivelPadre && Evento->type() == QEvent::KeyPress && m_modo != meBorrar) {
        const QString t = static_cast<QKeyEvent*>(Evento)->text();
        // Arrow and modifier keys give no text, and Ctrl combinations give control characters that
        // fail the test below, so navigation and copying still work in the read-only field.
        if (t.size() == 1) {
            const QChar c = t.at(0);
            const bool letra = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                               (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c.isDigit() ||
                               c == QChar(0x00D1) || c == QChar(0x00F1);
            if (letra) {
                BtnSelecUbicacion->click();
                // The key is consumed here: it only opens the picker and is not handed on as text.
                return true;
            }
        }
    }
    return tFormBaseDialogo::eventFilter(Objeto, Evento);
}

void TFormEditarUbicacion::BtnSelecUbicacionClick() {
    tDataset* d = Dataset();
    if (!d || (d->State() != dsEdit && d->State() != dsInsert)) return;
    // Starts as an invalid Id, so a picker that returns without a choice leaves the record
    // untouched.
    qint64 id = -1;
    QString nombre;
    // The location itself and the ones under it are not offered.
    Seleccionar_Ubicacion(id, nombre, Id_Actual());
    if (id <= 0) return;
    Ejecutar_Protegido([&] {
        // The tree is read afresh and checked even though the picker hides the invalid choices. If
        // 9 lies under 4, making 9 the parent of 4 would close a loop. The return below leaves
        // only the lambda, so the name still gets the focus after a refusal.
        if (!Padre_Valido(Leer_Padres_Ubicaciones(d->Database()->Conexion()), Id_Actual(), id)) {
            Avisar(QString(), Texto_Padre_No_Valido(), taAdvertencia);
            return;
        }
        edNivelPadre->setText(nombre);
        d->FieldByName(QStringLiteral("pPadre")).SetValue(id);
    });
    edNombre->setFocus();
}

void TFormEditarUbicacion::BtnLimpiarPadreClick() {
    tDataset* d = Dataset();
    if (!d || (d->State() != dsEdit && d->State() != dsInsert)) return;
    edNivelPadre->clear();
    // A null parent means the top level; BtnAceptarClick and Borrar_Registro both test for it with
    // IsNull.
    d->FieldByName(QStringLiteral("pPadre")).Clear();
    // Called explicitly because textChanged is not emitted when the box was already empty.
    Actualizar_Boton_Aceptar();
    edNivelPadre->setFocus();
}

void TFormEditarUbicacion::BtnAceptarClick() {
    // Takes the focus away from the field being edited, so its focus-out handling runs before the
    // record is saved.
    BtnAceptar->setFocus();
    tDataset* d = Dataset();
    if (!d) return;
    if (m_modo == meEditar || m_modo == meNuevo) {
        // The parent is checked again against the table as it is now: another user may have
        // moved it under this location since it was picked.
        const auto padre_valido = [this, d] {
            const tCampo& padre = d->FieldByName(QStringLiteral("pPadre"));
            if (padre.IsNull() ||
                Padre_Valido(Leer_Padres_Ubicaciones(d->Database()->Conexion()), Id_Actual(), padre.AsInteger()))
                return true;
            Avisar(QString(), Texto_Padre_No_Valido(), taAdvertencia);
            edNivelPadre->setFocus();
            return false;
        };
        // On failure the dialog stays open with the record as the user left it, and accept() is
        // not reached.
        if (!Grabar_Con_Nombre(*d, edNombre, QStringLiteral("location"), padre_valido)) return;
    } else if (m_modo == meBorrar) {
        Borrar_Registro();
    }
    m_mostrado = false;
    accept();
}

// Returns true only when the location was deleted. It gives false when there is no record, when
// the user declines, and when an exception occurs, which is reported here and not passed on. A
// location without children goes through the dataset; one with children goes through the
// connection.
bool TFormEditarUbicacion::Borrar_Registro() {
    tDataset* d = Dataset();
    if (!d || !d->Active() || d->IsEmpty()) return false;
    try {
        const qint64 id = Id_Actual();
        const QString nombre = d->FieldByName(QStringLiteral("sNombreCompleto")).AsString();
        tConexion& c = d->Database()->Conexion();
        const qint64 hijos = Num_Hijos_Ubicacion(c, id);
        if (hijos == 0) {
            if (!Confirmar_Borrar_Usado(*d, edNombre->text(), true)) return false;
            d->Delete();
            return true;
        }
        // The locations under it would be left hanging from nothing: they move up one level, or
        // nothing is deleted. The user is always asked, whatever the deletion options say.
        const tCampo& p = d->FieldByName(QStringLiteral("pPadre"));
        // Names the new home of the children: deleting "Shelf" under "Room" offers to move them to
        // "Room", and deleting a location with no parent offers the top level.
        const QString destino = p.IsNull() ? QStringLiteral("the top level")
                                           : QStringLiteral("\"%1\"").arg(Nombre_Completo(p.AsInteger()));
        const QString texto =
            (hijos == 1 ? QStringLiteral("The location \"%1\" contains another location.").arg(nombre)
                        : QStringLiteral("The location \"%1\" contains %2 other locations.").arg(nombre).arg(hijos)) +
            QStringLiteral("\r\rIf you delete it, %1 will be moved to %2.\r\rDo you want to DELETE it?\r"
                           "(No: nothing is deleted.)")
                .arg(hijos == 1 ? QStringLiteral("that location") : QStringLiteral("those locations"), destino);
        if (!Confirmar(QStringLiteral("Delete record"), texto, true, taConfirmacion, tbSiNo)) return false;
        Borrar_Ubicacion_Subiendo_Hijos(c, id);
        // The deletion and the moves were made directly on the connection, so the dataset must be
        // reread to show them.
        d->Refresh();
        return true;
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return false;
    }
}

// Accept, cancel, Escape and the window's close button all end up here. Puede_Cerrar_Edicion can
// refuse, and then nothing has been changed. The pending edit is cancelled before the dialog
// closes; on accept, BtnAceptarClick has already saved by then.
void TFormEditarUbicacion::done(int Resultado) {
    if (!Puede_Cerrar_Edicion(*this, BtnCancelar, Dataset(), Resultado)) return;
    m_mostrado = false;
    Cancelar_Edicion(Dataset());
    QDialog::done(Resultado);
}

void TFormEditarUbicacion::FormClose() {
    Cancelar_Edicion(Dataset());
    // A child request still set when the dialog closes must not turn the next new location into a
    // child.
    fCrearHijo = false;
}

void TFormEditarUbicacion::Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
    // A lone carriage return: the user typed nothing.
    if (Interpretar_Texto_Combo_Ubicacion(Texto).Vacio()) return;
    // The editor lives only until this function returns, and the lambda holds a bare pointer to
    // it, so it must be called within Crear_Desde_Lookup and not stored.
    auto editor = std::make_unique<TFormEditarUbicacion>();
    TFormEditarUbicacion* e = editor.get();
    Crear_Desde_Lookup(Combo, Texto, [e](int Modo, const QString& T) { e->Editar_Registro(Modo, T); });
}

// Installs the handler for text that the combo does not find in its list. For "A-12", a combo by
// code sends "A-12\r" and one by name sends "\rA-12". Por_Codigo is captured by value because the
// handler outlives this call.
void TFormEditarUbicacion::Asignar_Crear_Desde_Combo(tDBLookupComboBox& Combo, bool Por_Codigo) {
    Combo.OnNewLookupDisplayText = [Por_Codigo](tDBLookupComboBox& C, const QString& T) {
        Crear_Desde_Combo(C, Por_Codigo ? QString(T + QLatin1Char('\r')) : QString(QLatin1Char('\r') + T));
    };
}
