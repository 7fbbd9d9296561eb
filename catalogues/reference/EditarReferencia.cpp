// The edit dialog of a lookup table.
#include "catalogues/reference/EditarReferencia.h"

#include "catalogues/common/PartesEditor.h"
#include "shell/FormComun.h"
#include "shell/IconosPrograma.h"
#include "catalogues/reference/EdicionReferencia.h"
#include "catalogues/reference/GrabarNombre.h"
#include "catalogues/reference/MiembrosReferencia.h"
#include "data/ModDatosAux.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/LookupSinLimpiar.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/DBNumero.h"
#include "base/Avisos.h"
#include "shell/BotonesDialogo.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/FormMdi.h"
#include "base/ListasFunciones.h"
#include "shell/PreguntasEdicion.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// Builds one modal dialog out of a table descriptor and uses it to edit, add, copy or delete the
// current record of the dataset behind Ds. The constructor creates the controls the descriptor
// asks for, and the optional ones stay null otherwise, which later methods test. Editar_Registro
// resets the state flags and hands the preparation steps to Ejecutar_Edicion_Referencia. FormShow
// then sets m_mostrado, from which point changes count as the user's and may enable the accept
// button. BtnAceptarClick saves or deletes, and closing goes through done, which may refuse and
// otherwise cancels what is still pending.
QString Singular(quint8 Funcion) { return Lista_Funciones_Singular.value(Funcion & 0x7F); }

// The list window a parent combo's button opens, as the main window's menu opens it.
void Abrir_Lista_Padre(quint8 Funcion) {
    // The window belongs to this call: exec blocks until the list is closed, and the pointer
    // destroys it afterwards. When no window could be created nothing opens.
    Ejecutar_Protegido([Funcion] {
        std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, Funcion, 0, true));
        if (!lista) return;
        lista->exec();
    });
}
}  // namespace

// Funcion must have an entry in the table descriptors: m_desc is bound to that entry, not to a
// copy, so the entry has to outlive the dialog.
TFormEditarReferencia::TFormEditarReferencia(quint8 Funcion, QWidget* Padre)
    : tFormBaseDialogo(Padre), m_desc(*Tabla_Referencia(Funcion)) {
    // Drops the first letter of the class name in the descriptor: TFormEditarGrupo would give
    // FormEditarGrupo.
    setObjectName(QString::fromLatin1(m_desc.Editor).mid(1));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    iContextoAyuda = 515;

    Ds = new tFuenteDatos(this);
    Ds->setObjectName(QStringLiteral("Ds"));
    Ds->AutoEdit = false;
    connect(Ds, &tFuenteDatos::RegistroCambiado, this, [this](tCampo*) {
        // Changes reported before FormShow come from preparing the record, not from the user, so
        // they must not count; done relies on this to let an untouched new record go without a
        // question.
        if (m_mostrado) m_tocado = true;
    });
    // The function's dataset: a table of the main module, or a view of the auxiliary one.
    if (FormModuloDatos) Ds->SetDataSet(FormModuloDatos->Dataset_De_Funcion(m_desc.Funcion));

    PanelDatos = new QFrame(this);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    PanelDatos->setFrameShape(QFrame::Panel);
    PanelDatos->setFrameShadow(QFrame::Sunken);
    auto* rejilla = new QGridLayout(PanelDatos);
    rejilla->setContentsMargins(8, 8, 8, 8);
    // Next free row of the grid. Each block advances it with its last widget, so an absent block
    // leaves no gap: with a number and no parent, the name takes row 0, the number row 1 and the
    // notes row 2.
    int fila = 0;

    LblNombre = new QLabel(QString::fromUtf8(m_desc.Etiqueta_Nombre), PanelDatos);
    LblNombre->setObjectName(QStringLiteral("LblNombre"));
    edNombre = new tDBEdit(PanelDatos);
    edNombre->setObjectName(QStringLiteral("edNombre"));
    edNombre->SetDataSource(Ds);
    edNombre->SetDataField(QStringLiteral("sNombre"));
    LblNombre->setBuddy(edNombre);
    rejilla->addWidget(LblNombre, fila, 0);
    // Spans columns 1 to 3, the ones the parent row divides among its combo and two buttons.
    rejilla->addWidget(edNombre, fila++, 1, 1, 3);
    connect(edNombre, &tDBEdit::Cambiado, this, &TFormEditarReferencia::Actualizar_Boton_Aceptar);

    if (m_desc.Extra == tExtraReferencia::Materia || m_desc.Extra == tExtraReferencia::Editorial) {
        const bool materia = m_desc.Extra == tExtraReferencia::Materia;
        LblPadre = new QLabel(materia ? QStringLiteral("&Materia") : QStringLiteral("&Editorial"), PanelDatos);
        LblPadre->setObjectName(materia ? QStringLiteral("LblMateria") : QStringLiteral("LblEditorial"));
        luPadre = new tDBLookupComboBox(PanelDatos);
        luPadre->setObjectName(materia ? QStringLiteral("luMateria") : QStringLiteral("luEditorial"));
        Quitar_Boton_Limpiar(luPadre);
        luPadre->SetDataSource(Ds);
        luPadre->SetDataField(materia ? QStringLiteral("pMateria") : QStringLiteral("pEditorial"));
        luPadre->SetKeyField(QStringLiteral("Id"));
        luPadre->SetListField(QStringLiteral("sNombre"));
        // The subjects come from the main module and the publishers from the auxiliary one.
        // Without the module the combo has no list, which FormShow and Preseleccionar_Padre allow
        // for.
        if (FormModuloDatos) {
            if (materia)
                luPadre->SetListSource(FormModuloDatos->Fuente_Datos(QStringLiteral("DsMaterias")));
            else if (FormModuloDatos->ModDatosAux())
                luPadre->SetListSource(FormModuloDatos->ModDatosAux()->Fuente_Datos(QStringLiteral("DsEditoriales")));
        }
        LblPadre->setBuddy(luPadre);
        connect(luPadre, &tDBLookupComboBox::Cambiado, this, &TFormEditarReferencia::Actualizar_Boton_Aceptar);
        // A subject or publisher typed that the list does not hold is created on the spot: the
        // publisher through the address book's dialog.
        luPadre->OnNewLookupDisplayText = [materia](tDBLookupComboBox& Combo, const QString& Texto) {
            Crear_Desde_Combo_Referencia(materia ? 10 : 6, Combo, Texto);
        };
        // 10 stands for the subjects and 6 for the publishers, as in the handler above. The one
        // number picks the icon, the hint, the window to open and the test that it is registered.
        const quint8 funcion_padre = materia ? 10 : 6;
        BtnListaPadre = new QToolButton(PanelDatos);
        BtnListaPadre->setObjectName(materia ? QStringLiteral("BtnMaterias") : QStringLiteral("BtnEditoriales"));
        BtnListaPadre->setIcon(Icono_Lista_Funcion(funcion_padre));
        BtnListaPadre->setToolTip(Lista_Funciones.value(funcion_padre));
        Marcar_Texto_Programa(BtnListaPadre);
        connect(BtnListaPadre, &QToolButton::clicked, this, [funcion_padre] { Abrir_Lista_Padre(funcion_padre); });
        // Off while the parent's list window is not registered (a program without it).
        BtnListaPadre->setEnabled(tFormMdi::Registrado(funcion_padre));
        BtnLimpiarPadre = new QToolButton(PanelDatos);
        BtnLimpiarPadre->setObjectName(materia ? QStringLiteral("BtnLimpiarMateria")
                                               : QStringLiteral("BtnLimpiarEditorial"));
        BtnLimpiarPadre->setIcon(Icono_Limpiar_Campo(this));
        BtnLimpiarPadre->setToolTip(QStringLiteral("Clear the content of the field"));
        Marcar_Texto_Programa(BtnLimpiarPadre);
        connect(BtnLimpiarPadre, &QToolButton::clicked, this, [this] {
            luPadre->Limpiar();
            Actualizar_Boton_Aceptar();
            luPadre->setFocus();
        });
        rejilla->addWidget(LblPadre, fila, 0);
        rejilla->addWidget(luPadre, fila, 1);
        rejilla->addWidget(BtnListaPadre, fila, 2);
        rejilla->addWidget(BtnLimpiarPadre, fila++, 3);
    }
    if (m_desc.Extra == tExtraReferencia::Numero) {
        LblNumero = new QLabel(QStringLiteral("Nú&mero"), PanelDatos);
        LblNumero->setObjectName(QStringLiteral("LblNumero"));
        edNumero = new tDBNumero(PanelDatos);
        edNumero->setObjectName(QStringLiteral("edNumero"));
        // Whole numbers of at most two digits, no sign.
        edNumero->SetFormato(2, false);
        edNumero->SetDataSource(Ds);
        edNumero->SetDataField(QStringLiteral("Numero"));
        edNumero->setMaximumWidth(60);
        LblNumero->setBuddy(edNumero);
        connect(edNumero, &tDBNumero::Cambiado, this, &TFormEditarReferencia::Actualizar_Boton_Aceptar);
        rejilla->addWidget(LblNumero, fila, 0);
        rejilla->addWidget(edNumero, fila++, 1, Qt::AlignLeft);
    }
    if (m_desc.Notas) {
        LblNotas = new QLabel(QStringLiteral("Not&as"), PanelDatos);
        LblNotas->setObjectName(QStringLiteral("LblNotas"));
        mNotas = new tDBMemo(PanelDatos);
        mNotas->setObjectName(QStringLiteral("mNotas"));
        mNotas->SetDataSource(Ds);
        mNotas->SetDataField(QStringLiteral("mNotas"));
        mNotas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        LblNotas->setBuddy(mNotas);
        connect(mNotas, &tDBMemo::Cambiado, this, &TFormEditarReferencia::Actualizar_Boton_Aceptar);
        rejilla->addWidget(LblNotas, fila, 0, Qt::AlignTop);
        rejilla->addWidget(mNotas, fila, 1, 1, 3);
        rejilla->setRowStretch(fila++, 1);
    } else {
        // Without notes the spare height goes to the empty row under the last field, which keeps
        // the fields together at the top.
        rejilla->setRowStretch(fila, 1);
    }
    rejilla->setColumnStretch(1, 1);

    // Fills in BtnAceptar and BtnCancelar, null until now, so the connections have to come after
    // it.
    PanelBotones = Nuevo_Panel_Botones(this, BtnAceptar, BtnCancelar);
    // The slot is virtual: a derived class that overrides BtnAceptarClick gets the click without
    // connecting again.
    connect(BtnAceptar, &QPushButton::clicked, this, &TFormEditarReferencia::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    disposicion->addWidget(PanelDatos, 1);
    disposicion->addWidget(PanelBotones);
    resize(m_desc.Ancho, m_desc.Alto);
    setMinimumSize(m_desc.Ancho, m_desc.Alto);
}

// Kept out of the constructor because there the object is still of this base class, for virtual
// calls and for metaObject() alike.
void TFormEditarReferencia::Preparar() {
    Preparar_Formulario();
    // The field with the focus is painted in the focus colour; the number takes digits only.
    Asignar_Eventos_Foco(PanelDatos);
    if (edNumero) Asignar_Control_Numero(edNumero, 0, false);
}

// Null when there was no data module at construction, as Ds then never received a dataset; callers
// have to test it.
tDataset* TFormEditarReferencia::Dataset() const { return Ds->DataSet(); }

// The leading :: reaches the free function, which this member of the same name hides.
void TFormEditarReferencia::Colorear_Controles(int Modo) { ::Colorear_Controles(PanelDatos, Modo); }

// Sets the state for one command and describes its steps; which of them run, and when, is up to
// Ejecutar_Edicion_Referencia. The steps capture locals and arguments by reference, so they are
// valid only during this call.
int TFormEditarReferencia::Editar_Registro(int Modo, const QString& Nombre, const QString& Nombre_Padre,
                                           bool Reservado) {
    Q_UNUSED(Reservado);
    tDataset* d = Dataset();
    if (!d) return QDialog::Rejected;
    // The noun for the caption goes by the dataset's own function, cut to its low byte; a zero
    // falls back on the descriptor's. Singular then ignores the top bit, so 147 (0x93) reads the
    // entry of 19 (0x13).
    const quint8 f = FormModuloDatos ? quint8(FormModuloDatos->Funcion_De_Dataset(d) & 0xFF) : m_desc.Funcion;
    const QString singular = Singular(f ? f : m_desc.Funcion);
    m_modo = Modo;
    m_solo_preparado = false;
    m_tocado = false;
    BtnAceptar->setEnabled(false);
    // Clears the result of an earlier use, so that a command which ends before the dialog is shown
    // does not still read as accepted.
    setResult(QDialog::Rejected);
    tPasosEdicion pasos;
    pasos.Preparar_Controles = [this](int Modo_Color) {
        Colorear_Controles(Modo_Color);
        PanelDatos->setEnabled(Modo_Color == 1);
    };
    pasos.Nuevo = [&] {
        // A copy starts as the current record (the copy-on-append of the list's command).
        d->Append();
        // Has to follow Append, since the name belongs in the new record; on a copy it replaces
        // the copied name.
        if (!Nombre.isEmpty()) d->FieldByName(QStringLiteral("sNombre")).SetValue(Nombre);
        if (luPadre && !Nombre.isEmpty() && !Nombre_Padre.isEmpty()) Preseleccionar_Padre(Nombre_Padre);
        Registro_Nuevo(d->CopyOnAppend);
        // True only for a plain new record. A name typed in a combo, or a copied record, is
        // content worth asking about, so both give false and cancelling goes through the usual
        // question.
        m_solo_preparado = !d->CopyOnAppend && Nombre.isEmpty();
    };
    pasos.Borrar = [this] { return Borrar_Registro(); };
    return Ejecutar_Edicion_Referencia(*this, *d, Modo, singular, BtnAceptar, pasos);
}

void TFormEditarReferencia::Preseleccionar_Padre(const QString& Nombre_Padre) {
    tDataset* lista = luPadre->ListDataSet();
    if (!lista) return;
    // The record is prepared before FormShow opens this list, and the search needs it open.
    if (!lista->Active()) lista->Open();
    // Only a parent of exactly that name, whatever the case; none found leaves it empty.
    if (lista->Locate(QStringLiteral("sNombre"), {Nombre_Padre}, loCaseInsensitive))
        luPadre->SetKeyValue(lista->FieldByName(QStringLiteral("Id")).Value());
}

void TFormEditarReferencia::FormShow() {
    // The parent combo offers the subjects or publishers: their table must be open to list them.
    if (luPadre) {
        // A table that fails to open is reported and the dialog still appears, just without
        // parents to choose from.
        try {
            if (tDataset* lista = luPadre->ListDataSet(); lista && !lista->Active()) lista->Open();
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, QString());
        }
    }
    // In mode delete the panel is disabled, so the name could not take the focus.
    if (m_modo != meBorrar) edNombre->setFocus();
    m_mostrado = true;
    // Comes after m_mostrado is set, or the call would return at once. A name brought from a combo
    // can thus be accepted immediately, while in mode edit the button waits for the first change.
    if (m_modo == meNuevo) Actualizar_Boton_Aceptar();
}

void TFormEditarReferencia::Actualizar_Boton_Aceptar() {
    // When deleting, the button is left as Ejecutar_Edicion_Referencia set it, since a field's
    // content has no bearing on whether the record may go.
    if (!m_mostrado || m_modo == meBorrar) return;
    // A name made only of blanks is no name: it would show as an empty entry in every list.
    bool ok = !edNombre->text().trimmed().isEmpty();
    if (edNumero) ok = ok && !edNumero->text().isEmpty();
    BtnAceptar->setEnabled(ok);
}

void TFormEditarReferencia::BtnAceptarClick() {
    // Leaving the control being edited settles it (a name typed into the parent combo).
    BtnAceptar->setFocus();
    if (luPadre) luPadre->Confirmar_Texto();
    tDataset* d = Dataset();
    if (!d) return;
    if (m_modo == meEditar || m_modo == meNuevo) {
        // If the save does not go through, the dialog stays open with its mode and flags
        // untouched, ready for another try.
        if (!Grabar_Con_Nombre(*d, edNombre, Singular(m_desc.Funcion).toLower())) return;
    } else if (m_modo == meBorrar) {
        Borrar_Registro();
    }
    // Also when the deletion was declined: the command is over.
    m_mostrado = false;
    // QDialog::accept ends in done, so the closing check and Cancelar_Edicion run after a save
    // too.
    accept();
}

// Serves both the delete step of Editar_Registro and the accept button. The name is taken from the
// box, as the user sees it.
bool TFormEditarReferencia::Borrar_Registro() { return Borrar_Registro_Referencia(Dataset(), edNombre->text()); }

// Accepting, the cancel button and the window's close button all arrive here, which makes it the
// one place to refuse a close. A refusal returns before QDialog::done, so the dialog stays open.
void TFormEditarReferencia::done(int Resultado) {
    if (!Puede_Cerrar_Edicion(*this, BtnCancelar, Dataset(), Resultado, m_solo_preparado && !m_tocado)) return;
    // Goes before the cancel, which can change the controls: their signals must no longer touch
    // the accept button or m_tocado.
    m_mostrado = false;
    Cancelar_Edicion(Dataset());
    QDialog::done(Resultado);
}

void TFormEditarReferencia::FormClose() { Cancelar_Edicion(Dataset()); }
