// The edit dialog of a storage medium.
#include "catalogues/reference/EditarSoporte.h"

#include "catalogues/reference/EdicionReferencia.h"
#include "catalogues/reference/EditarUbicacion.h"
#include "catalogues/reference/FlCtrlEx.h"
#include "catalogues/reference/GrabarNombre.h"
#include "catalogues/reference/MiembrosReferencia.h"
#include "catalogues/reference/SelecUbicacion.h"
#include "data/ModuloDatos.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBComboBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/LookupSinLimpiar.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/DBNumero.h"
#include "base/Avisos.h"
#include "catalogues/common/PartesEditor.h"
#include "shell/BotonesDialogo.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "shell/CrearDesdeLookup.h"
#include "base/Excepciones.h"
#include "shell/FormComun.h"
#include "shell/IconosPrograma.h"
#include "shell/FormMdi.h"
#include "base/ListasFunciones.h"
#include "shell/PreguntasEdicion.h"
#include "shell/UtilSistema.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"

#include <QCollator>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QAbstractItemView>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {
// Edits a storage medium on two pages, data and location, bound through Ds directly to the media
// table. Editar_Registro prepares the record by way of Ejecutar_Edicion_Referencia, FormShow opens
// the lookup lists and sets m_mostrado, and BtnAceptarClick and done finish or cancel the command.
// The identification is not typed but taken from a volume picked in a drive list laid over its
// box, with eventFilter handling the keys and the focus of both. The two location combos share one
// field, and a change in either marks the detailed-location suggestions as stale, to be read again
// when their list is next opened. Handlers that write to a field first check Editando.
constexpr quint8 FUNCION_SOPORTES = 18;

// The list window a button opens, as the main window's menu opens it.
void Abrir_Lista(quint8 Funcion) {
    // The list window lives only for this call: exec returns when it is closed and the pointer
    // then destroys it. If none was created, nothing opens.
    Ejecutar_Protegido([Funcion] {
        std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, Funcion, 0, true));
        if (lista) lista->exec();
    });
}

// The detailed-location combo fills its list just before it opens.
class tComboUbicacionDetallada : public tDBComboBox {
   public:
    using tDBComboBox::tDBComboBox;
    // Runs at each opening, so whoever sets it should return quickly when the list is still
    // current. Left empty, the combo opens with the items it has.
    std::function<void()> Antes_De_Abrir;
    void showPopup() override {
        // Must precede the base call, which lays the list out from the items present at that
        // moment.
        if (Antes_De_Abrir) Antes_De_Abrir();
        tDBComboBox::showPopup();
    }
};
}  // namespace

// Collects the distinct detailed locations already in use, for one location or, with a null
// Ubicacion, for the whole table. The texts "Shelf 2", "shelf 10", a blank one and a null come
// back as "shelf 10", "Shelf 2": digits are compared as characters, so 1 goes before 2.
QStringList Ubicaciones_Detalladas(tConexion& Conexion, const QVariant& Ubicacion) {
    QString sql = QStringLiteral("SELECT DISTINCT sUbicacionDetallada FROM BdSoportes");
    QVariantList parametros;
    if (!Ubicacion.isNull()) {
        sql += QStringLiteral(" WHERE pUbicacion = ?");
        parametros << Ubicacion;
    }
    QStringList r;
    for (const tFila& f : Conexion.Consultar(sql, parametros)) {
        const QString t = f.at(0).toString();
        // Trimming serves only to reject blank texts; what is kept is the text as stored. The
        // comparison here minds case, so "Box" and "box" are both offered.
        if (!f.at(0).isNull() && !t.trimmed().isEmpty() && !r.contains(t)) r << t;
    }
    QCollator orden;
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    // Uses the collator rather than plain string comparison so that accented letters sort where a
    // reader expects them. Texts differing only in case count as equal, and their relative order
    // is not fixed.
    std::sort(r.begin(), r.end(), [&](const QString& A, const QString& B) { return orden.compare(A, B) < 0; });
    return r;
}

// The data source goes with the dialog's children and empties the name box on its way out: by
// then this dialog is no longer whole, so the box no longer reaches it.
TFormEditarSoporte::~TFormEditarSoporte() { disconnect(edNombre, nullptr, this, nullptr); }

TFormEditarSoporte::TFormEditarSoporte(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormEditarSoporte"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    iContextoAyuda = 515;

    Ds = new tFuenteDatos(this);
    Ds->setObjectName(QStringLiteral("Ds"));
    Ds->AutoEdit = false;
    // Without the data module the dialog is still built, but Ds gets no dataset and the combos no
    // lists; Editar_Registro then returns Rejected at once.
    if (FormModuloDatos) Ds->SetDataSet(FormModuloDatos->TblSoportes);
    tFuenteDatos* ds_tipos = FormModuloDatos ? FormModuloDatos->Fuente_Datos(QStringLiteral("DsTipoSoporte")) : nullptr;
    tFuenteDatos* ds_ubicaciones =
        FormModuloDatos ? FormModuloDatos->Fuente_Datos(QStringLiteral("DsUbicaciones")) : nullptr;

    // The buddy is what makes the letter after the ampersand work: the shortcut moves the focus to
    // that control.
    auto etiqueta = [](const char* Nombre, const QString& Texto, QWidget* Padre_, QWidget* Buddy) {
        auto* l = new QLabel(Texto, Padre_);
        l->setObjectName(QString::fromLatin1(Nombre));
        l->setBuddy(Buddy);
        return l;
    };
    auto boton = [](const char* Nombre, const QIcon& Icono, const QString& Hint, QWidget* Padre_) {
        auto* b = new QToolButton(Padre_);
        b->setObjectName(QString::fromLatin1(Nombre));
        b->setIcon(Icono);
        b->setToolTip(Hint);
        // The tab key goes from field to field, as the identification's own opening relies on.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto limpiar = [&](const char* Nombre, QWidget* Padre_) {
        QToolButton* b = boton(Nombre, Icono_Limpiar_Campo(this),
                               QStringLiteral("Clear the content of the field"), Padre_);
        Marcar_Texto_Programa(b);
        return b;
    };

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // ---- The data page.
    tsDatos = new QWidget(PageControl);
    tsDatos->setObjectName(QStringLiteral("tsDatos"));
    auto* r1 = new QGridLayout(tsDatos);
    edNombre = new tDBEdit(tsDatos);
    edNombre->setObjectName(QStringLiteral("edNombre"));
    edNombre->SetDataSource(Ds);
    edNombre->SetDataField(QStringLiteral("sNombre"));
    r1->addWidget(etiqueta("LblNombre", QStringLiteral("&Soporte"), tsDatos, edNombre), 0, 0);
    r1->addWidget(edNombre, 0, 1, 1, 3);

    luTipoSoporte = new tDBLookupComboBox(tsDatos);
    luTipoSoporte->setObjectName(QStringLiteral("luTipoSoporte"));
    Quitar_Boton_Limpiar(luTipoSoporte);
    luTipoSoporte->SetDataSource(Ds);
    luTipoSoporte->SetDataField(QStringLiteral("pTipoSoporte"));
    luTipoSoporte->SetKeyField(QStringLiteral("Id"));
    luTipoSoporte->SetListField(QStringLiteral("sNombre"));
    if (ds_tipos) luTipoSoporte->SetListSource(ds_tipos);
    luTipoSoporte->OnNewLookupDisplayText = [](tDBLookupComboBox& C, const QString& T) {
        TFormEditarTipoSoporte::Crear_Desde_Combo(C, T);
    };
    // 17 is the storage types' function; the same number gives the icon, the hint, the window
    // opened on a click and the test that it is registered.
    BtnTipoSoporte = boton("BtnTipoSoporte", Icono_Lista_Funcion(17), Lista_Funciones.value(17), tsDatos);
    Marcar_Texto_Programa(BtnTipoSoporte);
    BtnLimpiarTipoSoporte = limpiar("BtnLimpiarTipoSoporte", tsDatos);
    r1->addWidget(etiqueta("LblTipoSoporte", QStringLiteral("&Tipo de soporte"), tsDatos, luTipoSoporte), 1, 0);
    r1->addWidget(luTipoSoporte, 1, 1);
    r1->addWidget(BtnTipoSoporte, 1, 2);
    r1->addWidget(BtnLimpiarTipoSoporte, 1, 3);

    edIdentificacion = new tDBEdit(tsDatos);
    edIdentificacion->setObjectName(QStringLiteral("edIdentificacion"));
    edIdentificacion->SetDataSource(Ds);
    edIdentificacion->SetDataField(QStringLiteral("sIdentificacion"));
    // The text arrives through Asignar_Volumen, from the drive list. The event filter adds what a
    // read-only box lacks: Backspace and Delete empty the field.
    edIdentificacion->setReadOnly(true);
    edIdentificacion->installEventFilter(this);
    BtnEtiqueta = boton("BtnEtiqueta", style()->standardIcon(QStyle::SP_DriveHDIcon),
                        QStringLiteral("Seleccionar el dispositivo para localizar su identificación"), tsDatos);
    BtnLimpiarEtiqueta = limpiar("BtnLimpiarEtiqueta", tsDatos);
    r1->addWidget(etiqueta("LblIdentificacion", QStringLiteral("&Identificación"), tsDatos, edIdentificacion), 2, 0);
    r1->addWidget(edIdentificacion, 2, 1);
    r1->addWidget(BtnEtiqueta, 2, 2);
    r1->addWidget(BtnLimpiarEtiqueta, 2, 3);
    // Laid over the identification, and shown only while a volume is being chosen.
    DriveComboBox = new TDriveComboBoxEx(tsDatos);
    DriveComboBox->Mayusculas = true;
    // It is in no layout, so it has no place of its own; BtnEtiquetaClick gives it the geometry of
    // the identification box at each opening.
    DriveComboBox->hide();
    // Its items are the volumes' own names.
    Marcar_Texto_Programa(DriveComboBox);
    // The filter chooses on Enter, closes on Escape and hides the combo when the focus leaves it.
    DriveComboBox->installEventFilter(this);

    mEtiqueta = new tDBMemo(tsDatos);
    mEtiqueta->setObjectName(QStringLiteral("mEtiqueta"));
    mEtiqueta->SetDataSource(Ds);
    mEtiqueta->SetDataField(QStringLiteral("mEtiqueta"));
    r1->addWidget(etiqueta("LblEtiqueta", QStringLiteral("T&exto en la Etiqueta del soporte"), tsDatos, mEtiqueta), 3,
                  0, 1, 4);
    r1->addWidget(mEtiqueta, 4, 0, 1, 4);
    edCopias = new tDBNumero(tsDatos);
    edCopias->setObjectName(QStringLiteral("edCopias"));
    // At most five digits and no sign, so the largest count is 99999.
    edCopias->SetFormato(5, false);
    edCopias->SetDataSource(Ds);
    edCopias->SetDataField(QStringLiteral("NumCopias"));
    edCopias->setMaxLength(5);
    edCopias->setMaximumWidth(70);
    r1->addWidget(etiqueta("LblCopias", QStringLiteral("C&opias"), tsDatos, edCopias), 5, 0);
    r1->addWidget(edCopias, 5, 1, Qt::AlignLeft);
    mNotas = new tDBMemo(tsDatos);
    mNotas->setObjectName(QStringLiteral("mNotas"));
    mNotas->SetDataSource(Ds);
    mNotas->SetDataField(QStringLiteral("mNotas"));
    r1->addWidget(etiqueta("LblNotas", QStringLiteral("&Notas"), tsDatos, mNotas), 6, 0, 1, 4);
    r1->addWidget(mNotas, 7, 0, 1, 4);
    // Rows 4 and 7 hold the two memos, which share the height as the window grows: about one part
    // for the label text and two for the notes.
    r1->setRowStretch(4, 1);
    r1->setRowStretch(7, 2);
    r1->setColumnStretch(1, 1);
    PageControl->addTab(tsDatos, QStringLiteral("Datos"));

    // ---- The location page.
    tsUbicacion = new QWidget(PageControl);
    tsUbicacion->setObjectName(QStringLiteral("tsUbicacion"));
    auto* v2 = new QVBoxLayout(tsUbicacion);
    edNombreUbicacion = new tDBEdit(tsUbicacion);
    edNombreUbicacion->setObjectName(QStringLiteral("edNombreUbicacion"));
    edNombreUbicacion->SetDataSource(Ds);
    // The same field as edNombre, repeated so that the medium's name is in view on this page as
    // well. It is read-only, which leaves one place to change the name.
    edNombreUbicacion->SetDataField(QStringLiteral("sNombre"));
    edNombreUbicacion->SetReadOnly(true);
    edNombreUbicacion->setFocusPolicy(Qt::NoFocus);
    v2->addWidget(edNombreUbicacion);
    gbUbicacion = new QGroupBox(QStringLiteral("Ubicación física del soporte"), tsUbicacion);
    gbUbicacion->setObjectName(QStringLiteral("gbUbicacion"));
    auto* r2 = new QGridLayout(gbUbicacion);
    // Builds both location combos. They are bound to the same pUbicacion and differ only in
    // Por_Codigo, so a location chosen by name also appears under its code, and the other way
    // round.
    auto combo_ubicacion = [&](const char* Nombre, bool Por_Codigo) {
        auto* c = new tDBLookupComboBox(gbUbicacion);
        c->setObjectName(QString::fromLatin1(Nombre));
        Quitar_Boton_Limpiar(c);
        c->SetDataSource(Ds);
        c->SetDataField(QStringLiteral("pUbicacion"));
        c->SetKeyField(QStringLiteral("Id"));
        if (ds_ubicaciones) c->SetListSource(ds_ubicaciones);
        Preparar_Lookup_Ubicacion(*c, Por_Codigo);
        TFormEditarUbicacion::Asignar_Crear_Desde_Combo(*c, Por_Codigo);
        connect(c, &tDBLookupComboBox::Cambiado, this, &TFormEditarSoporte::Ubicacion_Cambiada);
        return c;
    };
    luUbicacion = combo_ubicacion("luUbicacion", false);
    BtnUbicaciones = boton("BtnUbicaciones", Icono_Lista_Funcion(15), Lista_Funciones.value(15), gbUbicacion);
    Marcar_Texto_Programa(BtnUbicaciones);
    BtnLimpiarUbicacion = limpiar("BtnLimpiarUbicacion", gbUbicacion);
    r2->addWidget(etiqueta("LblUbicacion", QStringLiteral("&Ubicación"), gbUbicacion, luUbicacion), 0, 0);
    r2->addWidget(luUbicacion, 0, 1);
    r2->addWidget(BtnUbicaciones, 0, 2);
    r2->addWidget(BtnLimpiarUbicacion, 0, 3);
    luUbicacionCodigo = combo_ubicacion("luUbicacionCodigo", true);
    BtnSelecUbicacion = boton("BtnSelecUbicacion", style()->standardIcon(QStyle::SP_DirOpenIcon), QStringLiteral("Seleccionar una ubicación"),
                              gbUbicacion);
    BtnLimpiarCodigo = limpiar("BtnLimpiarCodigo", gbUbicacion);
    r2->addWidget(etiqueta("LblUbicacionCodigo", QStringLiteral("Có&digo"), gbUbicacion, luUbicacionCodigo), 1, 0);
    r2->addWidget(luUbicacionCodigo, 1, 1);
    r2->addWidget(BtnSelecUbicacion, 1, 2);
    r2->addWidget(BtnLimpiarCodigo, 1, 3);
    // Kept in a variable of its own type while the hook is set, because cbUbicacion2 is a plain
    // tDBComboBox and does not have it.
    auto* detallada = new tComboUbicacionDetallada(gbUbicacion);
    detallada->Antes_De_Abrir = [this] { Cargar_Ubicaciones_Detalladas(); };
    cbUbicacion2 = detallada;
    cbUbicacion2->setObjectName(QStringLiteral("cbUbicacion2"));
    // The list holds only suggestions: a text not yet used by another medium can be typed.
    cbUbicacion2->setEditable(true);
    cbUbicacion2->SetDataSource(Ds);
    cbUbicacion2->SetDataField(QStringLiteral("sUbicacionDetallada"));
    r2->addWidget(etiqueta("LblUbicacion2", QStringLiteral("Ad&icional"), gbUbicacion, cbUbicacion2), 2, 0);
    r2->addWidget(cbUbicacion2, 2, 1);
    r2->setColumnStretch(1, 1);
    v2->addWidget(gbUbicacion);
    v2->addStretch();
    PageControl->addTab(tsUbicacion, QStringLiteral("Ubicación"));

    // ---- Buttons.
    PanelBotones = Nuevo_Panel_Botones(this, BtnAceptar, BtnCancelar);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(4, 4, 4, 0);
    disposicion->setSpacing(0);
    disposicion->addWidget(PageControl, 1);
    disposicion->addWidget(PanelBotones);
    resize(620, 450);
    setMinimumSize(620, 450);

    // ---- Wiring.
    connect(BtnAceptar, &QPushButton::clicked, this, &TFormEditarSoporte::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    for (tDBEdit* e : {edNombre, edIdentificacion})
        connect(e, &tDBEdit::Cambiado, this, &TFormEditarSoporte::Actualizar_Boton_Aceptar);
    // textChanged follows each keystroke and also text set by the program, so the accept button
    // reacts while the name is being typed. It also fires when the box is emptied during
    // destruction, hence the disconnect in the destructor.
    connect(edNombre, &QLineEdit::textChanged, this, &TFormEditarSoporte::Actualizar_Boton_Aceptar);
    connect(edCopias, &tDBNumero::Cambiado, this, &TFormEditarSoporte::Actualizar_Boton_Aceptar);
    for (tDBMemo* m : {mEtiqueta, mNotas})
        connect(m, &tDBMemo::Cambiado, this, &TFormEditarSoporte::Actualizar_Boton_Aceptar);
    connect(luTipoSoporte, &tDBLookupComboBox::Cambiado, this, &TFormEditarSoporte::Actualizar_Boton_Aceptar);
    connect(cbUbicacion2, &tDBComboBox::Cambiado, this, [this] {
        Marcar_Pagina_Ubicacion();
        Actualizar_Boton_Aceptar();
    });
    connect(BtnTipoSoporte, &QToolButton::clicked, this, [] { Abrir_Lista(17); });
    // Disabled while no list window is registered for the storage types, as a click would then
    // open nothing.
    BtnTipoSoporte->setEnabled(tFormMdi::Registrado(17));
    connect(BtnUbicaciones, &QToolButton::clicked, this, [] { Abrir_Lista(15); });
    connect(BtnLimpiarTipoSoporte, &QToolButton::clicked, this,
            [this] { Limpiar_Referencia("pTipoSoporte", luTipoSoporte); });
    // This button and the next clear the same field; they differ only in the combo that gets the
    // focus afterwards.
    connect(BtnLimpiarUbicacion, &QToolButton::clicked, this, [this] { Limpiar_Referencia("pUbicacion", luUbicacion); });
    connect(BtnLimpiarCodigo, &QToolButton::clicked, this,
            [this] { Limpiar_Referencia("pUbicacion", luUbicacionCodigo); });
    connect(BtnEtiqueta, &QToolButton::clicked, this, &TFormEditarSoporte::BtnEtiquetaClick);
    connect(BtnLimpiarEtiqueta, &QToolButton::clicked, this, &TFormEditarSoporte::BtnLimpiarEtiquetaClick);
    connect(BtnSelecUbicacion, &QToolButton::clicked, this, &TFormEditarSoporte::BtnSelecUbicacionClick);
    // activated is sent only when the user chooses, not when the program changes the current item,
    // so filling the list assigns no volume. The index is dropped because Elegir_Unidad asks the
    // combo for the volume.
    connect(DriveComboBox, QOverload<int>::of(&QComboBox::activated), this, [this] { Elegir_Unidad(); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { Marcar_Pagina_Ubicacion(); });

    Preparar_Formulario();
    Asignar_Eventos_Foco(tsDatos);
    Asignar_Eventos_Foco(tsUbicacion);
    Asignar_Control_Numero(edCopias, 0, false);
    if (FormComun) FormComun->Poner_Grip(PanelBotones);
}

tDataset* TFormEditarSoporte::Dataset() const { return Ds->DataSet(); }

// Fields can be written only while the dataset is editing or inserting. False as well with no
// dataset, so a caller that passes this test may use Dataset() without checking it.
bool TFormEditarSoporte::Editando() const {
    tDataset* d = Dataset();
    return d && (d->State() == dsEdit || d->State() == dsInsert);
}

// Prepares one command and returns its result. Nombre is used only by the step for a new record;
// the steps capture by reference and must not outlive the call.
int TFormEditarSoporte::Editar_Registro(int Modo, const QString& Nombre) {
    tDataset* d = Dataset();
    if (!d) return QDialog::Rejected;
    m_modo = Modo;
    BtnAceptar->setEnabled(false);
    setResult(QDialog::Rejected);
    // A drive list left over from an earlier showing would cover the identification of this
    // record.
    Ocultar_Unidades();
    tPasosEdicion pasos;
    pasos.Preparar_Controles = [this](int Modo_Color) {
        // 1 is the colour mode of an editable record. With another value, as when the record is
        // only shown for deletion, the fields below are disabled.
        const bool editable = Modo_Color == 1;
        Colorear_Controles(tsDatos, Modo_Color);
        Colorear_Controles(tsUbicacion, Modo_Color);
        Habilitar_Controles_Pagina(PageControl, editable);
        // The casts give the controls one common type, without which the loop's list could not be
        // deduced.
        for (QWidget* w : {static_cast<QWidget*>(edNombre), static_cast<QWidget*>(mEtiqueta),
                           static_cast<QWidget*>(edCopias), static_cast<QWidget*>(mNotas),
                           static_cast<QWidget*>(luTipoSoporte), static_cast<QWidget*>(luUbicacion),
                           static_cast<QWidget*>(luUbicacionCodigo), static_cast<QWidget*>(cbUbicacion2)})
            w->setEnabled(editable);
        if (editable) {
            // Read-only, yet reached with the tab key: entering it empty opens the drive list.
            Habilitar_Edicion_Control(edIdentificacion, 0, false);
            // The strong policy accepts the tab key as well as the click, and eventFilter needs
            // the first of them to open the drive list.
            edIdentificacion->setFocusPolicy(Qt::StrongFocus);
        }
    };
    pasos.Nuevo = [&] {
        // A new record starts at its name: FormShow puts the focus there only if this page is in
        // front.
        PageControl->setCurrentWidget(tsDatos);
        d->Append();
        // After Append, so that the name typed in the combo goes into the new record and not into
        // the one that was current.
        if (!Nombre.isEmpty()) d->FieldByName(QStringLiteral("sNombre")).SetValue(Nombre);
    };
    pasos.Borrar = [this] { return Borrar_Registro(); };
    return Ejecutar_Edicion_Referencia(*this, *d, Modo, Lista_Funciones_Singular.value(FUNCION_SOPORTES), BtnAceptar,
                                       pasos);
}

void TFormEditarSoporte::FormShow() {
    // The combos offer only what their tables hold: closed, the storage types would be an empty
    // list, and every letter typed there a name to create.
    try {
        // The two location combos share a data source, so the second normally finds its table
        // open. A failure ends the loop and is reported, and the dialog still appears.
        for (tDBLookupComboBox* c : {luTipoSoporte, luUbicacion, luUbicacionCodigo})
            if (tDataset* lista = c->ListDataSet(); lista && !lista->Active()) lista->Open();
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
    }
    // The dialog may come up on the location page, where the name box is hidden and could not take
    // the focus.
    if (m_modo != meBorrar && PageControl->currentWidget() == tsDatos) edNombre->setFocus();
    if (FormComun) {
        FormComun->Asignar_Memo(mEtiqueta);
        FormComun->Asignar_Memo(mNotas);
    }
    Habilitar_Edicion_Control(edNombreUbicacion, 0, false);
    Preparar_PageControl_Info(PageControl, false);
    // Every showing may follow changes to other media: the suggestions are read again.
    m_lista_obsoleta = true;
    Marcar_Pagina_Ubicacion();
    m_mostrado = true;
    // Needs m_mostrado set on the line before. A medium created from a combo already has its name
    // and can be accepted without another keystroke.
    if (m_modo == meNuevo) Actualizar_Boton_Aceptar();
}

void TFormEditarSoporte::Actualizar_Boton_Aceptar() {
    // Before the showing, changes come from loading the record and must not enable the button.
    // When deleting, its state belongs to Ejecutar_Edicion_Referencia.
    if (!m_mostrado || m_modo == meBorrar) return;
    // Only the name is required, and blanks alone do not count as one. In mode edit the button
    // starts disabled, so this call after a first change is what enables it.
    BtnAceptar->setEnabled(!edNombre->text().trimmed().isEmpty());
}

void TFormEditarSoporte::Marcar_Pagina_Ubicacion() {
    // Reads the texts on screen and not the fields, so something typed but not yet stored already
    // marks the page.
    const bool algo = !luUbicacion->currentText().isEmpty() || !luUbicacionCodigo->currentText().isEmpty() ||
                      !cbUbicacion2->currentText().isEmpty();
    // The mark tells, from the data page, that the other one holds something. An empty QIcon takes
    // it away once the three texts are blank.
    PageControl->setTabIcon(PageControl->indexOf(tsUbicacion),
                            algo ? style()->standardIcon(QStyle::SP_DialogApplyButton) : QIcon());
}

void TFormEditarSoporte::Ubicacion_Cambiada() {
    // Only notes that the suggestions belong to another location. The query waits until the list
    // is opened, so several changes in a row cost a single read.
    m_lista_obsoleta = true;
    Marcar_Pagina_Ubicacion();
    Actualizar_Boton_Aceptar();
}

void TFormEditarSoporte::Cargar_Ubicaciones_Detalladas() {
    // The suggestions are read once per showing and location; further openings reuse the items in
    // the combo.
    if (!m_lista_obsoleta) return;
    tDataset* d = Dataset();
    if (!d || !d->Database()) return;
    Ejecutar_Protegido([&] {
        tCursorEspera cursor(Qt::BusyCursor);
        // With no location chosen every medium's texts are offered.
        const tCampo* u = d->Active() ? d->FindField(QStringLiteral("pUbicacion")) : nullptr;
        // An empty field becomes a null QVariant, which Ubicaciones_Detalladas takes as no filter.
        const QVariant ubicacion = u && !u->IsNull() ? QVariant(u->AsInteger()) : QVariant();
        const QStringList lista = Ubicaciones_Detalladas(d->Database()->Conexion(), ubicacion);
        // Saved before the refill, since clear and addItems replace the text in the edit box.
        const QString texto = cbUbicacion2->currentText();
        // Refilling is not a change by the user: with signals on, it could reach the handler that
        // marks the page and enables the accept button.
        const QSignalBlocker bloqueo(cbUbicacion2);
        cbUbicacion2->clear();
        cbUbicacion2->addItems(lista);
        // If "Box 7" is not among the suggestions, findText gives -1 and the combo is left with no
        // current item and an empty box; the next line puts "Box 7" back.
        cbUbicacion2->setCurrentIndex(cbUbicacion2->findText(texto));
        cbUbicacion2->setEditText(texto);
        // Last, so that a query that fails leaves the list stale and the next opening tries again.
        m_lista_obsoleta = false;
    });
}

void TFormEditarSoporte::BtnEtiquetaClick() {
    // The button works as a switch: pressed while the drive list is in view, it puts the
    // identification back. It takes no focus itself, so the press does not hide the combo first.
    if (DriveComboBox->isVisible()) {
        Ocultar_Unidades();
        return;
    }
    if (!Editando()) return;
    // Copied at each opening because the layout moves and resizes the box with the window. Both
    // widgets have the same parent, so the coordinates agree.
    DriveComboBox->setGeometry(edIdentificacion->geometry());
    DriveComboBox->show();
    DriveComboBox->raise();
    // With the focus here, Enter and Escape reach the filter, and leaving the combo produces the
    // FocusOut that hides it.
    DriveComboBox->setFocus();
    DriveComboBox->showPopup();
}

void TFormEditarSoporte::Ocultar_Unidades() {
    if (!DriveComboBox->isVisible()) return;
    DriveComboBox->hide();
    // Its items are the volumes' own names.
    Marcar_Texto_Programa(DriveComboBox);
}

void TFormEditarSoporte::Elegir_Unidad() {
    if (!m_mostrado || !Editando()) return;
    // A volume gone since the list was read: nothing is stored, the list shows what is left.
    if (const std::optional<tVolumen> v = DriveComboBox->Volumen_Elegido()) Asignar_Volumen(*v);
    Ocultar_Unidades();
    // Focus set by code does not carry a tab reason, so eventFilter does not open the list again
    // even if the identification is still empty.
    edIdentificacion->setFocus();
}

void TFormEditarSoporte::Asignar_Volumen(const tVolumen& V) {
    if (!Editando()) return;
    // Written to the field, not to the box, which is bound to it and is read-only. The value goes
    // to the table only when the record is saved.
    Dataset()->FieldByName(QStringLiteral("sIdentificacion")).SetValue(Identificacion_Volumen(V));
    Actualizar_Boton_Aceptar();
}

void TFormEditarSoporte::BtnLimpiarEtiquetaClick() {
    // The list is closed even when the record is not being edited; only the clearing depends on
    // that.
    Ocultar_Unidades();
    if (!Editando()) return;
    Dataset()->FieldByName(QStringLiteral("sIdentificacion")).Clear();
    Actualizar_Boton_Aceptar();
}

// Empties the lookup field named by Campo and returns the focus to Control, as the clear buttons
// take none. It does nothing outside an edit.
void TFormEditarSoporte::Limpiar_Referencia(const char* Campo, QWidget* Control) {
    if (!Editando()) return;
    tCampo& c = Dataset()->FieldByName(QString::fromLatin1(Campo));
    // Through -1 first, so the combos see a change even when the field was already empty.
    c.SetValue(qint64(-1));
    c.Clear();
    // Only the location decides which detailed texts are offered, so clearing the storage type
    // leaves the suggestions as they are.
    if (QString::fromLatin1(Campo) == QLatin1String("pUbicacion")) Ubicacion_Cambiada();
    Actualizar_Boton_Aceptar();
    Control->setFocus();
}

void TFormEditarSoporte::BtnSelecUbicacionClick() {
    if (!Editando()) return;
    // Stays at -1 unless a location is chosen, and values of zero or less are taken as no choice.
    qint64 id = -1;
    QString nombre;
    Seleccionar_Ubicacion(id, nombre);
    if (id <= 0) return;
    Ejecutar_Protegido([&] {
        tDataset* d = Dataset();
        // Only a location the table still holds (another user may have deleted it meanwhile).
        const QVariant hay = d->Database()->Conexion().Valor(
            QStringLiteral("SELECT COUNT(*) FROM BdUbicaciones WHERE Id = ?"), {id});
        // Leaves the protected block only: the field keeps its value and the focus still goes to
        // the code combo below.
        if (hay.toLongLong() == 0) return;
        // Goes before the assignment, so that a location added since the list was read is already
        // there when the combos look up its name and code.
        if (tDataset* lista = luUbicacion->ListDataSet(); lista && lista->Active()) lista->Refresh();
        d->FieldByName(QStringLiteral("pUbicacion")).SetValue(id);
        Ubicacion_Cambiada();
    });
    luUbicacionCodigo->setFocus();
}

bool TFormEditarSoporte::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == edIdentificacion) {
        // Limited to a shown dialog in mode edit or new with the box empty: an existing
        // identification is not something to choose again each time the tab key passes.
        if (Evento->type() == QEvent::FocusIn && m_mostrado && (m_modo == meEditar || m_modo == meNuevo) &&
            edIdentificacion->text().isEmpty()) {
            // The opening is queued because it moves the focus itself, which must wait until this
            // focus change is over. By the time it runs the list may already be in view, so it
            // checks again; otherwise the call would close it.
            const auto razon = static_cast<QFocusEvent*>(Evento)->reason();
            // Tabbing into the empty field opens the drive list; a click or a return from the
            // list itself does not, so the list cannot keep coming back.
            if (razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason)
                QMetaObject::invokeMethod(this, [this] { if (!DriveComboBox->isVisible()) BtnEtiquetaClick(); },
                                          Qt::QueuedConnection);
        } else if (Evento->type() == QEvent::KeyPress && Editando()) {
            // A read-only box ignores these two keys, so they are taken here and consumed. Other
            // keys go on to the box.
            const int k = static_cast<QKeyEvent*>(Evento)->key();
            if (k == Qt::Key_Backspace || k == Qt::Key_Delete) {
                BtnLimpiarEtiquetaClick();
                return true;
            }
        }
    } else if (Objeto == DriveComboBox) {
        if (Evento->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(Evento)->key();
            // Consumed because Enter would otherwise go on to the dialog, where it can press the
            // default button and accept the record in the middle of the choice.
            if ((k == Qt::Key_Return || k == Qt::Key_Enter) && Editando()) {
                DriveComboBox->hidePopup();
                Elegir_Unidad();
                return true;
            }
            // Consumed for the same reason: passed on, Escape would reject the whole dialog
            // instead of closing just the drive list.
            if (k == Qt::Key_Escape) {
                Ocultar_Unidades();
                edIdentificacion->setFocus();
                return true;
            }
        } else if (Evento->type() == QEvent::FocusOut &&
                   static_cast<QFocusEvent*>(Evento)->reason() != Qt::PopupFocusReason) {
            // Leaving the combo (not for its own list) puts the identification back in view.
            // Under a window manager the open list takes the focus as a window of its own.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Runs once the focus has settled, so it sees where it ended up: with the
                    // combo or its open list still in use, nothing is hidden.
                    if (!DriveComboBox->hasFocus() && !DriveComboBox->view()->isVisible()) Ocultar_Unidades();
                },
                Qt::QueuedConnection);
        }
    }
    return tFormBaseDialogo::eventFilter(Objeto, Evento);
}

void TFormEditarSoporte::BtnAceptarClick() {
    // Taking the focus away from the control being edited makes it settle its content before the
    // record is saved.
    BtnAceptar->setFocus();
    // A storage type typed but not yet confirmed is resolved now, while the record is still being
    // edited and can receive it.
    luTipoSoporte->Confirmar_Texto();
    tDataset* d = Dataset();
    if (!d) return;
    if (m_modo == meEditar || m_modo == meNuevo) {
        // The last argument brings the data page to the front, since a name that has to be
        // corrected could not be reached from the location page. A save that does not go through
        // leaves the dialog open.
        if (!Grabar_Con_Nombre(*d, edNombre, QStringLiteral("storage medium"), {},
                               [this] { PageControl->setCurrentWidget(tsDatos); }))
            return;
    } else if (m_modo == meBorrar) {
        Borrar_Registro();
    }
    // A declined deletion ends here as well, because the result of Borrar_Registro is not looked
    // at. accept then continues in done.
    m_mostrado = false;
    accept();
}

bool TFormEditarSoporte::Borrar_Registro() { return Borrar_Registro_Referencia(Dataset(), edNombre->text()); }

void TFormEditarSoporte::done(int Resultado) {
    // A refusal returns before anything is changed: the record stays in edit and the drive list as
    // it was.
    if (!Puede_Cerrar_Edicion(*this, BtnCancelar, Dataset(), Resultado)) return;
    // Cleared before the cancel, whose effect on the bound controls would otherwise recompute the
    // accept button.
    m_mostrado = false;
    Ocultar_Unidades();
    Cancelar_Edicion(Dataset());
    QDialog::done(Resultado);
}

void TFormEditarSoporte::FormClose() { Cancelar_Edicion(Dataset()); }

// Works on a dialog of its own, owned by this function. The handler holds a plain pointer to it
// and so may be called only before this returns; the mode and the text it receives go straight to
// Editar_Registro.
void TFormEditarSoporte::Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
    auto editor = std::make_unique<TFormEditarSoporte>();
    TFormEditarSoporte* e = editor.get();
    Crear_Desde_Lookup(Combo, Texto, [e](int Modo, const QString& T) { e->Editar_Registro(Modo, T); });
}
