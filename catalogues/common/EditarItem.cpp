// The frame every catalogue item editor shares.
#include "catalogues/common/EditarItem.h"

#include "shell/ListasImagenesComunes.h"
#include "platform/dbctrls/EnlaceDatos.h"
#include "platform/system/vista/IconoEstandar.h"
#include <QScopeGuard>
#include <utility>
#include <QPlainTextEdit>
#include <QKeyEvent>

#include "catalogues/reference/MiembrosReferencia.h"
#include "catalogues/reference/EditarAgenda.h"
#include "catalogues/reference/EditarGrupo.h"
#include "catalogues/reference/EditarSoporte.h"
#include "catalogues/reference/EditarUbicacion.h"
#include "catalogues/reference/SelecUbicacion.h"
#include "catalogues/reference/TablasCompartidas.h"
#include "data/CarpetasTrabajo.h"
#include "data/ModuloDatos.h"
#include "data/TextoSql.h"
#include "documents/BotoneraWpTools.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/db/TransaccionBd.h"
#include "data/RefrescoBd.h"
#include "platform/dbctrls/DBComboBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/DBNavigator.h"
#include "platform/dbctrls/DBRichEdit.h"
#include "platform/dbctrls/Imagen.h"
#include "shell/AbrirDocumento.h"
#include "base/Avisos.h"
#include "shell/BotonFecha.h"
#include "shell/BotonesDialogo.h"
#include "base/CarpetaDatos.h"
#include "shell/Comun.h"
#include "shell/ComunDocumentos.h"
#include "shell/ComunImagenes.h"
#include "base/Configuracion.h"
#include "shell/CrearDesdeLookup.h"
#include "base/Excepciones.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "base/ListasFunciones.h"
#include "shell/PreguntasEdicion.h"
#include "shell/Principal.h"
#include "base/UtilFicheros.h"
#include "shell/UtilSistema.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The key column's name, shared by the lookups, the Locate calls and the recovery after a failed
// save, which leaves this field alone when it writes the values back.
const QString kId = QStringLiteral("Id");

// The location-detail combo fills its drop-down just before it opens.
class tComboDetalles : public tDBComboBox {
   public:
    using tDBComboBox::tDBComboBox;
    // Optional: an empty function is skipped when the list opens, since calling an empty
    // std::function throws.
    std::function<void()> Antes_De_Abrir;
    void showPopup() override {
        if (Antes_De_Abrir) Antes_De_Abrir();
        tDBComboBox::showPopup();
    }
};

QVariant Valor_Campo(tDataset* D, const QString& Campo) { return Valor_Registro(D, Campo); }

// The plural or singular display name of a function, lower-cased, for the captions.
QString Nombre_Funcion(quint8 Funcion, bool Plural) {
    // The mask drops the high bit of the function number, so 143 (0x8F) reads the same entry as
    // 15. QStringList::value gives an empty string for an index outside the list, so a caption
    // then loses its noun but nothing fails.
    const QStringList& l = Plural ? Lista_Funciones : Lista_Funciones_Singular;
    return l.value(Funcion & 0x7F).toLower();
}

}  // namespace

// The construction order matters. Crear_Componentes binds its controls to Ds and asks m_lookups
// for the lookup rows, so both must exist before it runs, and m_campo_titulo must already be set
// for the title edit and the page title bars. A dialog adds its own pages afterwards and then
// calls Preparar.
TFormEditarItem::TFormEditarItem(tFormMdi* Lista, quint8 Funcion, int Contexto_Ayuda, bool Con_Descripcion,
                                 const QString& Campo_Titulo, QWidget* Padre, tForma Forma)
    : tFormBaseDialogo(Padre),
      m_lista(Lista),
      m_funcion(Funcion),
      m_funcion_titulo(Funcion),
      m_forma(Forma),
      m_campo_titulo(Campo_Titulo) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setModal(true);
    iContextoAyuda = Contexto_Ayuda;
    fCentradoPantalla = true;
    Ds = new tFuenteDatos(this);
    Ds->setObjectName(QStringLiteral("Ds"));
    // Typing in a control does not start an edit by itself: Editar_Registro puts the dataset in
    // its state with Edit or Append, which keeps the view and delete modes from changing the
    // record.
    Ds->AutoEdit = false;
    m_lookups = std::make_unique<tLookupsDialogo>(this, Ds, [this] { Actualizar_Boton_Aceptar(); });
    Crear_Componentes(Con_Descripcion);
}

TFormEditarItem::~TFormEditarItem() {
    // A run never outlives the dialog, but a list closing mid-run must not leave its handler out.
    if (m_dataset_scroll && m_after_scroll) m_dataset_scroll->AfterScroll = m_after_scroll;
    // An accepted save can leave the twin's controls disabled for Restaurar_Tras_Ejecucion to
    // enable; if the dialog goes before that, the pending EnableControls is paid here.
    Soltar_Twin_Callado();
}

// Pays the EnableControls that BtnAceptarClick left pending after a save. The member is emptied
// before the call, so running this twice, from the end of a run and again from the destructor,
// enables the controls once. Without the data module the pointer is dropped and not used, because
// the twin is obtained from that module.
void TFormEditarItem::Soltar_Twin_Callado() {
    tDataset* d = std::exchange(m_twin_callado, nullptr);
    if (d && FormModuloDatos) d->EnableControls();
}

// Null when the function's dataset is not a query. That answer decides the kind of run: with a
// query the editor views on the list and writes through its twin, without one it works on the
// table itself.
tQuery* TFormEditarItem::Query_Browse() const {
    return FormModuloDatos ? dynamic_cast<tQuery*>(FormModuloDatos->Dataset_De_Funcion(m_funcion)) : nullptr;
}

// The twin is found by name: the list query's name followed by "Vivo", so a list called Q needs a
// dataset called QVivo in the data module. Null when the list is not a query or that dataset is
// missing, and Editar_Registro then refuses to run.
tQuery* TFormEditarItem::Query_Vivo() const {
    tQuery* q = Query_Browse();
    return q && FormModuloDatos ? dynamic_cast<tQuery*>(FormModuloDatos->Dataset(q->Name() + QStringLiteral("Vivo")))
                                : nullptr;
}

// The counterpart of Query_Browse for functions whose dataset is a table. Callers ask for it when
// Query_Browse gave null, so the twin's path is not mixed with the table's.
tTabla* TFormEditarItem::Tabla_Funcion() const {
    return FormModuloDatos ? dynamic_cast<tTabla*>(FormModuloDatos->Dataset_De_Funcion(m_funcion)) : nullptr;
}

// Null outside a run, because Ds is given its dataset by Editar_Registro and loses it in
// Restaurar_Tras_Ejecucion. That is why the handlers test the result before using it.
tDataset* TFormEditarItem::Dataset() const { return Ds->DataSet(); }

QLabel* TFormEditarItem::Etiqueta(QWidget* Padre, const QString& Nombre, const QString& Texto, QWidget* Control) {
    return Nueva_Etiqueta(Padre, Nombre, Texto, Control);
}

tDBEdit* TFormEditarItem::Edit(QWidget* Padre, const QString& Nombre, const QString& Campo, int Longitud) {
    tDBEdit* e = Nuevo_Edit(Padre, Ds, Nombre, Campo, Longitud);
    Vigilar(e);
    return e;
}

void TFormEditarItem::Crear_Filas_Lookup(QWidget* Padre, QGridLayout* Rejilla, int& Fila,
                                         std::initializer_list<tDefFilaLookup> Filas) {
    m_lookups->Crear_Filas(Padre, Rejilla, Fila, Filas);
}

// Connects a control's changes to the accept button's rule. While m_listo is false the rule
// returns at once, so filling the controls during the show step does not count as the user's
// change.
void TFormEditarItem::Vigilar(QWidget* Control) {
    Vigilar_Control(this, Control, [this] { Actualizar_Boton_Aceptar(); });
}

// Held in a static std::function so the picker can be replaced or emptied; an empty one keeps
// BtnSelecUbicacion disabled. The id starts at -1 and comes back so when the picker sets none,
// which the button's handler treats as nothing chosen. The leading :: is needed to reach the free
// function of the same name.
std::function<qint64(QWidget*)> TFormEditarItem::Seleccionar_Ubicacion = [](QWidget*) {
    qint64 id = -1;
    QString nombre;
    ::Seleccionar_Ubicacion(id, nombre);
    return id;
};

TFormEditarItem::tFilaLookup TFormEditarItem::Crear_Lookup(QWidget* Padre, const QString& Nombre,
                                                           const QString& Campo, quint8 Funcion_Lista,
                                                           const QString& Boton_Lista, const QString& Boton_Limpiar,
                                                           std::function<QString()> Padre_Nombre) {
    return m_lookups->Crear(Padre, Nombre, Campo, Funcion_Lista, Boton_Lista, Boton_Limpiar, std::move(Padre_Nombre));
}

// Memo is an output: Nueva_Pagina_Memo creates the control and stores it in the caller's member,
// so Vigilar has to come after it.
QWidget* TFormEditarItem::Crear_Pagina_Memo(const QString& Nombre, tDBMemo*& Memo, const QString& Campo) {
    QWidget* p = Nueva_Pagina_Memo(PageControl, Nombre, Ds, m_campo_titulo, Memo, Campo);
    Vigilar(Memo);
    return p;
}

// Two combos edit the same field, pUbicacion, one listing locations by name and the other by code,
// so a choice in either is a choice of the same record. This group is built for the Catalogo form
// alone; elsewhere its members stay unset, and luUbicacion is what the other methods test.
QGroupBox* TFormEditarItem::Crear_Ubicacion_Fisica(QWidget* p) {
    auto* fisica = new QGroupBox(QStringLiteral(" Ubicación física "), p);
    fisica->setObjectName(QStringLiteral("gbUbicacionFisica"));
    auto* g = new QGridLayout(fisica);
    const tFilaLookup nombre = Crear_Lookup(fisica, QStringLiteral("luUbicacion"), QStringLiteral("pUbicacion"), 15,
                                            QStringLiteral("BtnUbicaciones"), QStringLiteral("BtnLimpiarUbicacion"));
    luUbicacion = nombre.Combo;
    BtnUbicaciones = nombre.Lista;
    BtnLimpiarUbicacion = nombre.Limpiar;
    // No list button is named for the code row: BtnUbicaciones, on the name row, serves both, so
    // just the combo and the clear button are kept from this one.
    const tFilaLookup codigo = Crear_Lookup(fisica, QStringLiteral("luUbicacionCodigo"), QStringLiteral("pUbicacion"),
                                            15, QString(), QStringLiteral("BtnLimpiarCodigo"));
    luUbicacionCodigo = codigo.Combo;
    BtnLimpiarCodigo = codigo.Limpiar;
    Preparar_Lookup_Ubicacion(*luUbicacionCodigo, true);
    Preparar_Lookup_Ubicacion(*luUbicacion, false);
    // A new location keeps code and name apart by a carriage return: code before, name after.
    if (tLookupsDialogo::Puede_Crear_Desde_Combo(15)) {
        // Typing A12 here passes A12 followed by the return, a location with a code and no name;
        // the same text in the name combo passes the return first, a location with a name and no
        // code. The handlers are set when Puede_Crear_Desde_Combo allows function 15, and
        // otherwise the combos keep their default handling of unknown text.
        luUbicacionCodigo->OnNewLookupDisplayText = [](tDBLookupComboBox& Combo, const QString& Texto) {
            tLookupsDialogo::Crear_Desde_Combo(15, Combo, Texto + QLatin1Char('\r'), QString());
        };
        luUbicacion->OnNewLookupDisplayText = [](tDBLookupComboBox& Combo, const QString& Texto) {
            tLookupsDialogo::Crear_Desde_Combo(15, Combo, QLatin1Char('\r') + Texto, QString());
        };
    }
    BtnSelecUbicacion = new QToolButton(codigo.Fila);
    BtnSelecUbicacion->setObjectName(QStringLiteral("BtnSelecUbicacion"));
    BtnSelecUbicacion->setAutoRaise(true);
    BtnSelecUbicacion->setIcon(FormComun && !FormComun->ilEdicion->Icono(71).isNull()
                                   ? FormComun->ilEdicion->Icono(71)
                                   : Icono_Estandar(this, QStyle::SP_DirOpenIcon));
    BtnSelecUbicacion->setToolTip(QStringLiteral("Select a location"));
    Marcar_Texto_Programa(BtnSelecUbicacion);
    // Position 1 puts the button right after the row's first widget. The cast relies on the lookup
    // row being laid out with a QHBoxLayout.
    qobject_cast<QHBoxLayout*>(codigo.Fila->layout())->insertWidget(1, BtnSelecUbicacion);
    connect(BtnSelecUbicacion, &QToolButton::clicked, this, [this] {
        if (!Seleccionar_Ubicacion || !Editable()) return;
        const qint64 id = Seleccionar_Ubicacion(this);
        tDataset* lista = luUbicacion->ListDataSet();
        // Covers both the picker closed without a choice (-1) and a combo that has no list to
        // search.
        if (id <= 0 || !lista) return;
        if (!lista->Active()) lista->Open();
        const QVariant codigo = lista->Lookup(kId, id, QStringLiteral("sCodigo"));
        // An id the list does not hold is ignored, so the record is not given a key that neither
        // combo could show.
        if (lista->Lookup(kId, id, kId).isNull()) return;
        // A location without a code would leave the code combo with nothing to show, so it is
        // chosen through the name combo; one with a code goes through the code combo. Either way
        // the same field is written.
        tDBLookupComboBox* combo = codigo.toString().isEmpty() ? luUbicacion : luUbicacionCodigo;
        // Cambiado is emitted here when SetKeyValue reports a change, so what hangs on a choice by
        // hand also runs for a picked one, such as the request to reload the location details
        // below.
        if (combo->SetKeyValue(id)) Q_EMIT combo->Cambiado();
    });
    // Just a mark: the details are queried at the next opening of the drop-down, so passing
    // through several locations costs no query until the list is wanted.
    for (tDBLookupComboBox* c : {luUbicacion, luUbicacionCodigo})
        connect(c, &tDBLookupComboBox::Cambiado, this, [this] { m_recargar_detalles = true; });

    auto* detalles = new tComboDetalles(fisica);
    detalles->setEditable(true);
    detalles->setObjectName(QStringLiteral("cbUbicacion2"));
    detalles->SetDataSource(Ds);
    detalles->SetDataField(QStringLiteral("sUbicacionDetallada"));
    // Details beyond a thousand are not offered. The list is added already sorted, so with 1200
    // distinct texts the last 200 in alphabetical order are left out, though they can still be
    // typed.
    detalles->setMaxCount(1000);
    detalles->lineEdit()->setMaxLength(50);
    detalles->Antes_De_Abrir = [this] { Cargar_Detalles_Ubicacion(); };
    cbUbicacion2 = detalles;
    Vigilar(cbUbicacion2);
    g->addWidget(Etiqueta(fisica, QStringLiteral("LblUbicacion"), QStringLiteral("&Ubicación"), luUbicacion), 0, 0);
    g->addWidget(nombre.Fila, 0, 1);
    g->addWidget(Etiqueta(fisica, QStringLiteral("LblUbicacionCodigo"), QStringLiteral("Có&digo"), luUbicacionCodigo),
                 1, 0);
    g->addWidget(codigo.Fila, 1, 1);
    g->addWidget(Etiqueta(fisica, QStringLiteral("LblUbicacion2"), QStringLiteral("Ad&icional"), cbUbicacion2), 2, 0);
    g->addWidget(cbUbicacion2, 2, 1);
    g->setColumnStretch(1, 1);
    return fisica;
}

// Builds the physical group for the Catalogo form and the file, folder and medium group for both
// kinds. The file name is a bound field, but the folder is not: edPath is a plain edit that shows
// the path as text, while the record holds a key, pPath.
QWidget* TFormEditarItem::Crear_Pagina_Ubicacion() {
    auto* p = new QWidget(PageControl);
    p->setObjectName(QStringLiteral("tsUbicacion"));
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(Barra_Titulo_Pagina(p, QStringLiteral("PanelInfoUbicacion"), Ds, m_campo_titulo));

    if (m_forma == tForma::Catalogo) v->addWidget(Crear_Ubicacion_Fisica(p));
    auto* logica = new QGroupBox(QStringLiteral(" Ubicación lógica "), p);
    logica->setObjectName(QStringLiteral("gbUbicacionLogica"));
    auto* gl = new QGridLayout(logica);
    edFichero = new tDBEdit(logica);
    edFichero->setObjectName(QStringLiteral("edFichero"));
    edFichero->SetDataSource(Ds);
    edFichero->SetDataField(QStringLiteral("sFichero"));
    edFichero->SetReadOnly(true);
    // The edit is read-only, so its text changes when the field does: on moving to another record,
    // or when BtnFichClick writes the name. The m_listo test leaves out the changes of the show
    // step, which would otherwise mark the record as touched.
    connect(edFichero, &QLineEdit::textChanged, this, [this] {
        if (!m_listo) return;
        Actualizar_Boton_Fichero();
        Actualizar_Boton_Aceptar();
    });
    // Entering the empty file name while editing opens the file picker.
    edFichero->installEventFilter(this);
    BtnFich = new QToolButton(logica);
    BtnFich->setObjectName(QStringLiteral("BtnFich"));
    BtnFich->setAutoRaise(true);
    BtnFich->setIcon(Icono_Estandar(this, QStyle::SP_DialogOpenButton));
    BtnFich->setToolTip(QStringLiteral("Select a file"));
    Marcar_Texto_Programa(BtnFich);
    connect(BtnFich, &QToolButton::clicked, this, [this] { Ejecutar_Protegido([this] { BtnFichClick(); }); });
    BtnAccion = new QToolButton(logica);
    BtnAccion->setObjectName(QStringLiteral("BtnAccion"));
    BtnAccion->setAutoRaise(true);
    BtnAccion->setIcon(Icono_Estandar(this, QStyle::SP_FileIcon));
    Marcar_Texto_Programa(BtnAccion);
    connect(BtnAccion, &QToolButton::clicked, this, [this] { BtnAccionClick(); });
    // Not bound to Ds. Mostrar_Datos_Registro fills it from the record, BtnFichClick with a picked
    // folder, and BtnAceptarClick turns its text back into a key through Resolver_Path.
    edPath = new QLineEdit(logica);
    edPath->setObjectName(QStringLiteral("edPath"));
    edPath->setReadOnly(true);
    Marcar_Texto_Programa(edPath);
    BtnLimpiarUbicacionLogica = new QToolButton(logica);
    BtnLimpiarUbicacionLogica->setObjectName(QStringLiteral("BtnLimpiarUbicacionLogica"));
    BtnLimpiarUbicacionLogica->setAutoRaise(true);
    BtnLimpiarUbicacionLogica->setIcon(Icono_Limpiar_Campo(this));
    BtnLimpiarUbicacionLogica->setToolTip(QStringLiteral("Clear the folder and file fields"));
    Marcar_Texto_Programa(BtnLimpiarUbicacionLogica);
    connect(BtnLimpiarUbicacionLogica, &QToolButton::clicked, this, [this] { BtnLimpiarUbicacionLogicaClick(); });
    const tFilaLookup soporte = Crear_Lookup(logica, QStringLiteral("luSoporte"), QStringLiteral("pSoporte"), 18,
                                             QStringLiteral("BtnSoportes"), QStringLiteral("BtnLimpiarSoporte"));
    luSoporte = soporte.Combo;
    BtnSoportes = soporte.Lista;
    BtnLimpiarSoporte = soporte.Limpiar;
    auto* fila_fichero = new QHBoxLayout;
    fila_fichero->setSpacing(1);
    fila_fichero->addWidget(edFichero, 1);
    fila_fichero->addWidget(BtnFich);
    fila_fichero->addWidget(BtnAccion);
    auto* fila_path = new QHBoxLayout;
    fila_path->setSpacing(1);
    fila_path->addWidget(edPath, 1);
    fila_path->addWidget(BtnLimpiarUbicacionLogica);
    gl->addWidget(Etiqueta(logica, QStringLiteral("LblFichero"), QStringLiteral("&Fichero"), edFichero), 0, 0);
    gl->addLayout(fila_fichero, 0, 1);
    gl->addWidget(Etiqueta(logica, QStringLiteral("LblPath"), QStringLiteral("Directorio"), edPath), 1, 0);
    gl->addLayout(fila_path, 1, 1);
    gl->addWidget(Etiqueta(logica, QStringLiteral("LblSoporte"), QStringLiteral("&Soporte"), luSoporte), 2, 0);
    gl->addWidget(soporte.Fila, 2, 1);
    gl->setColumnStretch(1, 1);
    v->addWidget(logica);
    v->addStretch(1);
    return p;
}

QWidget* TFormEditarItem::Crear_Pagina_Documento() {
    auto* p = new QWidget(PageControl);
    p->setObjectName(QStringLiteral("tsDocRtf"));
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(1);
    v->addWidget(Barra_Titulo_Pagina(p, QStringLiteral("PanelInfoDocRtf"), Ds, m_campo_titulo));
    // An empty holder: Crear_Botonera puts the formatting toolbar here when the document page is
    // first shown in a run, and FormClose deletes that toolbar again.
    PanelBotonera = new QWidget(p);
    PanelBotonera->setObjectName(QStringLiteral("PanelBotonera"));
    auto* vb = new QVBoxLayout(PanelBotonera);
    vb->setContentsMargins(0, 0, 0, 0);
    v->addWidget(PanelBotonera);
    mDocRtf = new tDBRichEdit(p);
    mDocRtf->setObjectName(QStringLiteral("mDocRtf"));
    mDocRtf->SetDataSource(Ds);
    mDocRtf->SetDataField(QStringLiteral("mDocRtf"));
    // Starts read-only and follows the mode of the run afterwards, through Habilitar_Controles.
    mDocRtf->setReadOnly(true);
    v->addWidget(mDocRtf, 1);
    return p;
}

QWidget* TFormEditarItem::Crear_Pagina_Imagen() {
    auto* p = new QWidget(PageControl);
    p->setObjectName(QStringLiteral("tsImagen"));
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(1);
    v->addWidget(Barra_Titulo_Pagina(p, QStringLiteral("PanelInfoImagen"), Ds, m_campo_titulo));
    tbImagen = new QToolBar(p);
    tbImagen->setObjectName(QStringLiteral("tbImagen"));
    tbImagen->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BtnBuscarImg = new QToolButton(tbImagen);
    BtnBuscarImg->setObjectName(QStringLiteral("BtnBuscarImg"));
    BtnBuscarImg->setText(QStringLiteral("&Buscar"));
    BtnBuscarImg->setToolTip(QStringLiteral("Select an image"));
    BtnBuscarImg->setIcon(Icono_Estandar(this, QStyle::SP_DialogOpenButton));
    BtnBuscarImg->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BtnBuscarImg->setAutoRaise(true);
    connect(BtnBuscarImg, &QToolButton::clicked, this, [this] { BtnBuscarImgClick(); });
    BtnLimpiarImg = new QToolButton(tbImagen);
    BtnLimpiarImg->setObjectName(QStringLiteral("BtnLimpiarImg"));
    BtnLimpiarImg->setText(QStringLiteral("&Eliminar"));
    BtnLimpiarImg->setToolTip(QStringLiteral("Eliminar el gráfico"));
    BtnLimpiarImg->setIcon(Icono_Estandar(this, QStyle::SP_TrashIcon));
    BtnLimpiarImg->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BtnLimpiarImg->setAutoRaise(true);
    connect(BtnLimpiarImg, &QToolButton::clicked, this, [this] { BtnLimpiarImgClick(); });
    LblNumBytesImg = new QLabel(tbImagen);
    LblNumBytesImg->setObjectName(QStringLiteral("LblNumBytesImg"));
    Marcar_Texto_Programa(LblNumBytesImg);
    tbImagen->addWidget(BtnBuscarImg);
    tbImagen->addWidget(BtnLimpiarImg);
    tbImagen->addSeparator();
    tbImagen->addWidget(LblNumBytesImg);
    v->addWidget(tbImagen);
    ScrollBoxImg = new QScrollArea(p);
    ScrollBoxImg->setObjectName(QStringLiteral("ScrollBoxImg"));
    ScrollBoxImg->setWidgetResizable(true);
    // Not bound to Ds, so moving to another record does not refresh it by itself:
    // Mostrar_Datos_Registro has to load the picture again.
    Imagen = new tImagen(ScrollBoxImg);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Imagen->SetProportional(true);
    Imagen->SetCenter(true);
    ScrollBoxImg->setWidget(Imagen);
    v->addWidget(ScrollBoxImg, 1);
    return p;
}

void TFormEditarItem::Crear_Propiedad_Prestamo() {
    // Not bound to a field: pPropiedad holds the index plus one, so "Borrowed", at index 1, is
    // stored as 2. The order of these three entries is therefore part of the stored data and
    // cannot be changed freely. Mostrar_Datos_Registro reads the value and BtnAceptarClick writes
    // it.
    cbPropiedad = new TImgComboBox(tsDatos);
    cbPropiedad->setObjectName(QStringLiteral("cbPropiedad"));
    cbPropiedad->addItems({QStringLiteral("In my collection"), QStringLiteral("Borrowed"),
                           QStringLiteral("Not in my collection")});
    Asignar_Imagenes_Combo(cbPropiedad, tListaComun::Propiedad);
    Marcar_Texto_Programa(cbPropiedad);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so showing a
    // record does not count as a change of its ownership.
    connect(cbPropiedad, QOverload<int>::of(&QComboBox::activated), this, [this] { Actualizar_Boton_Aceptar(); });
    gbPrestamo = new QGroupBox(QStringLiteral(" Préstamo "), tsDatos);
    gbPrestamo->setObjectName(QStringLiteral("gbPrestamo"));
    auto* gp = new QGridLayout(gbPrestamo);
    // The table holds the addresses of the members, so the loop both creates each edit and stores
    // it where the rest of the class looks for it.
    const std::pair<tDBEdit**, std::pair<const char*, const char*>> prestamo[] = {
        {&edPrestadoA, {"edPrestadoA", "sPrestadoA"}},
        {&edFechaPrestamo, {"edFechaPrestamo", "FechaPrestamo"}},
        {&edFechaLimiteDevolucion, {"edFechaLimiteDevolucion", "FechaLimiteDevolucion"}}};
    for (const auto& [e, n] : prestamo) {
        *e = new tDBEdit(gbPrestamo);
        (*e)->setObjectName(QString::fromLatin1(n.first));
        (*e)->SetDataSource(Ds);
        (*e)->SetDataField(QString::fromLatin1(n.second));
        // Loans are made by the loan editor: shown here, never changed.
        (*e)->SetReadOnly(true);
    }
    gp->addWidget(Etiqueta(gbPrestamo, QStringLiteral("LblPrestadoA"), QStringLiteral("Prestado a"), edPrestadoA), 0, 0);
    gp->addWidget(edPrestadoA, 0, 1, 1, 3);
    gp->addWidget(Etiqueta(gbPrestamo, QStringLiteral("LblFechaPrestamo"), QStringLiteral("Prestado"), edFechaPrestamo),
                  1, 0);
    gp->addWidget(edFechaPrestamo, 1, 1);
    gp->addWidget(Etiqueta(gbPrestamo, QStringLiteral("LblFechaLimiteDevolucion"),
                           QStringLiteral("Límite de devolución"), edFechaLimiteDevolucion),
                  1, 2);
    gp->addWidget(edFechaLimiteDevolucion, 1, 3);
}

// Builds the parts common to the editors: the toolbar, the tabs and the button panel. The title
// edit, the ownership combo and the loan group are children of tsDatos but are given no layout
// here, so the dialog that derives from this class has to place them.
void TFormEditarItem::Crear_Componentes(bool Con_Descripcion) {
    Toolbar = new QToolBar(this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    PanelNav = new QWidget(Toolbar);
    PanelNav->setObjectName(QStringLiteral("PanelNav"));
    auto* hn = new QHBoxLayout(PanelNav);
    hn->setContentsMargins(0, 0, 0, 0);
    DbNav = new tDBNavigator(PanelNav);
    DbNav->setObjectName(QStringLiteral("DbNav"));
    DbNav->SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast});
    DbNav->SetDataSource(Ds);
    // The navigator's hints are the program's own English texts.
    for (QToolButton* b : DbNav->findChildren<QToolButton*>()) Marcar_Texto_Programa(b);
    hn->addWidget(DbNav);
    Toolbar->addWidget(PanelNav);
    Toolbar->addSeparator();
    const std::pair<QToolButton**, const char*> busqueda[] = {
        {&BtnBuscar, "BtnBuscar"}, {&BtnRepBuscar, "BtnRepBuscar"}, {&BtnLocalizar, "BtnLocalizar"}};
    for (const auto& [b, n] : busqueda) {
        *b = new QToolButton(Toolbar);
        (*b)->setObjectName(QString::fromLatin1(n));
        (*b)->setAutoRaise(true);
        Toolbar->addWidget(*b);
    }
    // A button with a default action takes its text, icon, hint and enabled state from it. Without
    // FormComun there is no command behind the three buttons, so they stay disabled.
    if (FormComun) {
        BtnBuscar->setDefaultAction(FormComun->AccBuscar);
        BtnRepBuscar->setDefaultAction(FormComun->AccRepBuscar);
        BtnLocalizar->setDefaultAction(FormComun->AccLocalizar);
    } else {
        for (QToolButton* b : {BtnBuscar, BtnRepBuscar, BtnLocalizar}) b->setEnabled(false);
    }
    // Done after setDefaultAction, which replaces the button's text and hint with the action's.
    for (QToolButton* b : {BtnBuscar, BtnRepBuscar, BtnLocalizar}) Marcar_Texto_Programa(b);

    PanelDatos = new QFrame(this);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    auto* vd = new QVBoxLayout(PanelDatos);
    vd->setContentsMargins(2, 2, 2, 2);
    PageControl = new QTabWidget(PanelDatos);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    vd->addWidget(PageControl);

    tsDatos = new QWidget(PageControl);
    tsDatos->setObjectName(QStringLiteral("tsDatos"));
    edTitulo = new tDBEdit(tsDatos);
    edTitulo->setObjectName(QStringLiteral("edTitulo"));
    edTitulo->SetDataSource(Ds);
    edTitulo->SetDataField(m_campo_titulo);
    Vigilar(edTitulo);
    if (m_forma == tForma::Catalogo) Crear_Propiedad_Prestamo();
    PageControl->addTab(tsDatos, QStringLiteral("Datos"));

    tsUbicacion = Crear_Pagina_Ubicacion();
    PageControl->addTab(tsUbicacion, QStringLiteral("Ubicación"));
    // Without a description page tsDescripcion and mDescripcion stay null, and the methods that
    // use them test for it.
    if (Con_Descripcion) {
        tsDescripcion = Crear_Pagina_Memo(QStringLiteral("tsDescripcion"), mDescripcion, QStringLiteral("mDescripcion"));
        PageControl->addTab(tsDescripcion, QStringLiteral("Descripción"));
    }
    tsNotas = Crear_Pagina_Memo(QStringLiteral("tsNotas"), mNotas, QStringLiteral("mNotas"));
    PageControl->addTab(tsNotas, QStringLiteral("Notas"));
    // The document and picture pages belong to the Catalogo form. Elsewhere their pointers stay
    // null, which is why mDocRtf, tsDocRtf, Imagen and BtnBuscarImg are tested before use.
    if (m_forma == tForma::Catalogo) {
        tsDocRtf = Crear_Pagina_Documento();
        PageControl->addTab(tsDocRtf, QStringLiteral("Documento"));
        tsImagen = Crear_Pagina_Imagen();
        PageControl->addTab(tsImagen, QStringLiteral("Imagen"));
    }
    // Connected once the tabs above are in place: adding the first tab already emits
    // currentChanged, at a time when BtnFich, which the handler uses, does not exist yet.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { Habilitar_Botones_Pagina(); });
    // The document page's toolbar is filled when the page is first shown: the order is laid
    // again then, so Tab goes from its controls on to the document.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        // The zero timer waits until the current page change has been handled, including the
        // handler above that builds the toolbar. With this dialog as its context, the call is
        // dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, [this] {
            QList<QWidget*> paginas;
            for (int i = 0; i < PageControl->count(); ++i) paginas << PageControl->widget(i);
            Ordenar_Tabulacion(paginas, {BtnAceptar, BtnCancelar});
        });
    });

    PanelBotones = Nuevo_Panel_Botones(this, BtnAceptar, BtnCancelar);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    if (FormComun) FormComun->Poner_Grip(PanelBotones);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    disposicion->addWidget(Toolbar);
    disposicion->addWidget(PanelDatos, 1);
    disposicion->addWidget(PanelBotones);
}

// Goes just before the location tab, so pages appear in the order of the calls: inserting A and
// then B gives Datos, A, B, Ubicación.
void TFormEditarItem::Insertar_Pagina(QWidget* Pagina, const QString& Titulo) {
    PageControl->insertTab(PageControl->indexOf(tsUbicacion), Pagina, Titulo);
}

// To be called once a dialog has added its pages and controls, because the tab order is taken from
// the tabs as they stand and the focus events from what PanelDatos holds at that moment.
void TFormEditarItem::Preparar() {
    PageControl->setCurrentWidget(tsDatos);
    QList<QWidget*> paginas;
    for (int i = 0; i < PageControl->count(); ++i) paginas << PageControl->widget(i);
    Ordenar_Tabulacion(paginas, {BtnAceptar, BtnCancelar});
    Asignar_Eventos_Foco(PanelDatos);
    Asignar_Degradado_Toolbar(Toolbar, false);
    if (tbImagen) Asignar_Degradado_Toolbar(tbImagen, false);
    if (FormComun) {
        FormComun->Asignar_Memo(mNotas);
        if (mDescripcion) FormComun->Asignar_Memo(mDescripcion);
    }
    Preparar_Formulario();
}

// Opens a selection over a filtered list while Actividad_Seleccion names the activity it is for.
// The guard sets that variable back to -1 even when Abrir throws, so a later use of the list does
// not take itself for a selection. The filter is set before the table is opened and stays on it
// afterwards.
void TFormEditarItem::Seleccionar_Para_Actividad(tTabla& Lista, const QString& Filtro, int& Actividad_Seleccion,
                                                 int Actividad, const std::function<void()>& Abrir) {
    Actividad_Seleccion = Actividad;
    const auto fin = qScopeGuard([&Actividad_Seleccion] { Actividad_Seleccion = -1; });
    Lista.SetFilter(Filtro);
    Lista.SetFiltered(true);
    if (!Lista.Active()) Lista.Open();
    Abrir();
}

// Gives a field a button that opens a picker of values. The pair is kept in m_valores, where
// eventFilter finds the button to press when the user types into the empty field, and FormShow
// finds the buttons that need a hint.
QToolButton* TFormEditarItem::Campo_Valores(QWidget* Padre, QWidget* Control, const QString& Nombre_Boton,
                                             std::function<void()> Abrir) {
    auto* b = new QToolButton(Padre);
    b->setObjectName(Nombre_Boton);
    // The button takes no focus, so pressing it leaves the focus on the field being filled.
    b->setFocusPolicy(Qt::NoFocus);
    if (FormComun) {
        QPixmap g;
        if (FormComun->Glyph_De_Lista(FormComun->ilEdicion, 3, g)) b->setIcon(QIcon(g));
        else b->setIcon(Icono_Estandar(this, QStyle::SP_FileDialogListView));
    }
    connect(b, &QToolButton::clicked, this, [this, Abrir] { Ejecutar_Protegido([&] { Abrir(); }); });
    Control->installEventFilter(this);
    // Typed or written by the picker: any change of the field counts.
    QString campo;
    // The field's name is read once, here. A control whose SetDataField is called later would
    // still be watched under its earlier field, so bind it first.
    if (auto* e = qobject_cast<tDBEdit*>(Control)) campo = e->Enlace()->DataField();
    if (auto* m = qobject_cast<tDBMemo*>(Control)) campo = m->Enlace()->DataField();
    connect(Ds, &tFuenteDatos::RegistroCambiado, this, [this, campo](tCampo* Campo) {
        // Skips notices that name no field, those about other fields, and those that arrive while
        // the dialog is being filled or closed.
        if (!m_listo || !Campo || Campo->FieldName.compare(campo, Qt::CaseInsensitive) != 0) return;
        Bds_Aux_Modificadas = true;
        // What the picker wrote is a change like one typed: the record may be accepted now.
        Actualizar_Boton_Aceptar();
    });
    Vigilar(Control);
    m_valores.emplace_back(Control, b);
    return b;
}

// Points the description page at another field, with its own caption. m_campo_descripcion is kept
// in step because Marcar_Pestanas uses it to tell whether the page has data. The memo also takes
// the field's name as its object name, so a search for the old one no longer finds it.
void TFormEditarItem::Poner_Descripcion(const QString& Campo, const QString& Titulo) {
    if (!mDescripcion || !tsDescripcion) return;
    m_campo_descripcion = Campo;
    mDescripcion->setObjectName(Campo);
    mDescripcion->SetDataField(Campo);
    mDescripcion->setToolTip(Titulo);
    PageControl->setTabText(PageControl->indexOf(tsDescripcion), Titulo);
}

bool TFormEditarItem::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Evento->type() == QEvent::KeyPress && !m_valores.empty()) {
        for (const auto& [control, boton] : m_valores) {
            // The first matching field settles the matter: either its picker opens and the key is
            // consumed, or the loop is left and the key goes on to the control as usual.
            if (Objeto != control) continue;
            auto* k = static_cast<QKeyEvent*>(Evento);
            const QString t = k->text();
            tDataset* d = Dataset();
            const bool editando = d && (d->State() == dsEdit || d->State() == dsInsert);
            const bool vacio = qobject_cast<QLineEdit*>(control)
                                   ? qobject_cast<QLineEdit*>(control)->text().isEmpty()
                                   : qobject_cast<QPlainTextEdit*>(control) &&
                                         qobject_cast<QPlainTextEdit*>(control)->toPlainText().isEmpty();
            // Only a printable key into the empty field opens the picker; with text it types.
            if (!editando || !vacio || t.isEmpty() || t.at(0).unicode() < 32 || !boton->isEnabled() ||
                (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                break;
            // The picker can start from the key that opened it: pressing m leaves m in
            // Tecla_Seleccion while click() runs, and a space opens it with no starting character.
            // The guard empties it afterwards, so opening the picker with the mouse later does not
            // find an old key.
            Tecla_Seleccion = t.at(0) == QLatin1Char(' ') ? QChar() : t.at(0);
            const auto limpiar = qScopeGuard([this] { Tecla_Seleccion = QChar(); });
            boton->click();
            // The key is consumed, so it is not typed into the field as well.
            return true;
        }
    }
    // Needs m_listo so that the focus moves of the show step do not open the picker, and BtnFich
    // enabled, which is so while the location page is the active one.
    if (Objeto == edFichero && Evento->type() == QEvent::FocusIn && m_listo && Editable() &&
        edFichero->text().isEmpty() && BtnFich->isEnabled()) {
        // Queued: the picker must not open in the middle of the focus change.
        QMetaObject::invokeMethod(this, [this] { Ejecutar_Protegido([this] { BtnFichClick(); }); },
                                  Qt::QueuedConnection);
    }
    return tFormBaseDialogo::eventFilter(Objeto, Evento);
}

// ---- A run

bool TFormEditarItem::Editar_Registro(int Modo, bool Copiar) {
    // Stored before anything else, because Editable, Habilitar_Controles, FormShow and
    // Restaurar_Tras_Ejecucion work from it. The copy's details are cleared too, since the same
    // dialog may be run again.
    m_modo = Modo;
    m_copia = false;
    m_id_origen_copia = 0;
    setResult(QDialog::Rejected);
    tQuery* lista = Query_Browse();
    tQuery* vivo = Query_Vivo();
    tTabla* tabla = lista ? nullptr : Tabla_Funcion();
    // A run needs either a table or both the list and its twin. Leaving here touches no dataset,
    // so there is nothing to restore.
    if (!FormModuloDatos || (!tabla && (!lista || !vivo))) return false;
    // mostrar tells whether the dialog is shown, hecho is the result, vivo_abierto says that this
    // run opened the twin and so must close it, and en_registro says that the twin stands on the
    // list's record.
    bool mostrar = true, hecho = false, vivo_abierto = false, en_registro = false;
    m_dataset_scroll = nullptr;
    m_after_scroll = nullptr;
    // The twin's controls are told once, when it is open, placed and in its state: each notice
    // on the way (open, placement, edit) had every control read its field again, and each combo
    // its name.
    struct tSilencio {
        tDataset* D = nullptr;
        void Soltar() {
            if (D) D->EnableControls();
            D = nullptr;
        }
        // Covers the early return and the exceptions, so the DisableControls of this run is
        // matched on those paths too. What EnableControls throws is swallowed, because an
        // exception leaving a destructor ends the program.
        ~tSilencio() {
            try {
                Soltar();
            } catch (...) {
            }
        }
    } silencio;
    try {
        if (tabla) {
            // The table itself, on the record its caller stands on: nothing to re-read.
            Ds->SetDataSet(tabla);
            // Viewing takes the table as its caller left it; the other modes open it when needed.
            if (Modo != meVer && !tabla->Active()) tabla->Open();
            if ((Modo == meEditar || Modo == meBorrar) && (!tabla->Active() || tabla->IsEmpty())) {
                Ds->SetDataSet(nullptr);
                Avisar(QString(), QStringLiteral("The record you are trying to access has been deleted"), taAdvertencia);
                return false;
            }
            // Copying needs a record to copy from: on an empty table the flag is not set and the
            // command goes on as a plain new record.
            if (Modo == meNuevo && Copiar && tabla->Active() && !tabla->IsEmpty()) tabla->CopyOnAppend = true;
        } else if (Modo == meVer) {
            // Viewing works on the list itself, so the navigator's moves are moves of the list,
            // which is left on the last record seen.
            Ds->SetDataSet(lista);
        } else {
            FormModuloDatos->Asignar_Sql_Vivo(m_funcion, Modo, *vivo);
            vivo->DisableControls();
            silencio.D = vivo;
            Ds->SetDataSet(vivo);
            // Opened on the list's record itself: the controls show no other record on the way
            // (each combo would read its name for it).
            const QVariant id = Modo != meNuevo || Copiar ? Valor_Campo(lista, kId) : QVariant();
            vivo->Open(id);
            vivo_abierto = true;
            if (id.isValid()) {
                const QVariant aqui = Valor_Campo(vivo, kId);
                // Compares keys as numbers and accepts the record the twin opened on. Only when
                // that is another one, or none, is Locate tried.
                en_registro = (aqui.isValid() && aqui.toLongLong() == id.toLongLong()) || vivo->Locate(kId, {id});
            }
            if (Modo != meNuevo) {
                // The row the list shows may have gone since the list read it.
                if (!en_registro) {
                    vivo->Close();
                    Ds->SetDataSet(nullptr);
                    Avisar(QString(), QStringLiteral("The record you are trying to access has been deleted"),
                           taAdvertencia);
                    return false;
                }
            }
        }
        tDataset* d = Ds->DataSet();
        // If the source row could not be found, the flag stays off and the user gets a plain new
        // record instead of a copy.
        if (!tabla && Modo == meNuevo && Copiar && en_registro) vivo->CopyOnAppend = true;
        // The dataset's handler is set aside for the run, so that placing, editing or browsing
        // records here does not trigger it. Restaurar_Tras_Ejecucion puts it back, or the
        // destructor if the run does not get that far.
        m_dataset_scroll = d;
        m_after_scroll = d->AfterScroll;
        d->AfterScroll = nullptr;
        // Starts disabled in each mode. The delete case enables it below, a copy gets it in
        // FormShow, and otherwise the first change made by the user decides.
        BtnAceptar->setEnabled(false);
        switch (Modo) {
            case meVer:
                setWindowTitle(QStringLiteral("View ") + Nombre_Funcion(m_funcion_titulo, true));
                Colorear_Controles(PanelDatos, 0);
                Habilitar_Controles(false);
                break;
            case meEditar:
                setWindowTitle(QStringLiteral("Edit ") + Nombre_Funcion(m_funcion_titulo, false));
                Colorear_Controles(PanelDatos, 1);
                Habilitar_Controles(true);
                d->Edit();
                break;
            case meNuevo: {
                // Taken from the dataset and not from the Copiar argument, because a requested
                // copy becomes a plain new record when there is nothing to copy.
                m_copia = d->CopyOnAppend;
                setWindowTitle((m_copia ? QStringLiteral("Copy ") : QStringLiteral("New ")) +
                               Nombre_Funcion(m_funcion_titulo, false));
                Colorear_Controles(PanelDatos, 1);
                PageControl->setCurrentWidget(tsDatos);
                Habilitar_Controles(true);
                // Read before Append, which leaves the source row for the new one. BtnAceptarClick
                // needs this key to copy the attachments.
                if (m_copia) m_id_origen_copia = d->FieldByName(kId).AsInteger();
                d->Append();
                // The list's filters are applied to copies as well, over the copied values. The
                // default ownership and the first values of the dialog are for new records alone,
                // so a copy keeps those of its source.
                Prellenar_Desde_Filtros();
                if (!m_copia) {
                    if (cbPropiedad) d->FieldByName(QStringLiteral("pPropiedad")).SetValue(1);
                    Valores_Nuevo();
                }
                break;
            }
            case meBorrar:
                // With the option on, the record is shown and the accept button deletes it. With
                // it off, the dialog is not shown and Borrar_Registro asks and deletes at once.
                if (Opciones.fVerDatosBorrado) {
                    setWindowTitle(QStringLiteral("Delete ") + Nombre_Funcion(m_funcion_titulo, false));
                    Colorear_Controles(PanelDatos, 2);
                    Habilitar_Controles(false);
                    BtnAceptar->setEnabled(true);
                } else {
                    mostrar = false;
                    hecho = Borrar_Registro();
                }
                break;
            default:
                mostrar = false;
                break;
        }
        // From here the controls hear of the dataset, in its final state, before the dialog is
        // shown.
        silencio.Soltar();
        Marcar_Texto_Programa(this);
        if (Editable()) {
            // Habilitar_Controles has just enabled the whole page, so the two edits that are
            // filled through the picker are set back to not editable.
            for (QWidget* w : {static_cast<QWidget*>(edFichero), static_cast<QWidget*>(edPath)})
                Habilitar_Edicion_Control(w, 0, false);
            // Entering the file name opens the picker, so it keeps its place in the tab order.
            edFichero->setFocusPolicy(Qt::StrongFocus);
        }
        if (Modo == meVer) Asignar_Teclas_Busqueda(this, true);
        if (mostrar) {
            // The session's end closes the program's windows while this dialog waits for the
            // user, and this editor goes with its list window: nothing of it may be touched then.
            const QPointer<TFormEditarItem> vivo(this);
            // Tells BtnAceptarClick that a run is waiting behind exec() and will clean up after
            // it, which is the condition for leaving the twin's controls disabled on acceptance.
            m_en_ejecucion = true;
            hecho = exec() == QDialog::Accepted;
            if (!vivo) return false;
            m_en_ejecucion = false;
            // Events left over from the closing are handled before the datasets are released. One
            // of them may destroy this dialog, so the pointer is tested a second time.
            QCoreApplication::processEvents();
            if (!vivo) return false;
        }
    } catch (const std::exception& e) {
        m_en_ejecucion = false;
        // The pending edit is cancelled first, so that the clean-up finds the dataset in its
        // browsing state.
        if (tDataset* d = Ds->DataSet(); d && (d->State() == dsEdit || d->State() == dsInsert)) d->Cancel();
        Restaurar_Tras_Ejecucion(vivo_abierto);
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return false;
    }
    Restaurar_Tras_Ejecucion(vivo_abierto);
    // Set again because a deletion done without showing the dialog did not pass through exec(),
    // and the result would still be the initial Rejected.
    setResult(hecho ? QDialog::Accepted : QDialog::Rejected);
    return hecho;
}

// Undoes what Editar_Registro set up, whether the run ended well or threw: the scroll handler, the
// copy flag, the search keys, the twin and the link from Ds. Vivo_Abierto says whether this run
// opened the twin, since one that it did not open is not closed here.
void TFormEditarItem::Restaurar_Tras_Ejecucion(bool Vivo_Abierto) {
    if (m_dataset_scroll) {
        m_dataset_scroll->AfterScroll = m_after_scroll;
        tDataset* d = m_dataset_scroll;
        const tDataset::tEvento h = m_after_scroll;
        // Emptied before the handler is called, so that neither the destructor nor a nested call
        // puts it back again.
        m_dataset_scroll = nullptr;
        m_after_scroll = nullptr;
        // The list refreshes its detail pane for wherever it is now.
        if (h && d->Active()) {
            // A failure of the handler is reported and goes no further, because the twin still has
            // to be closed and Ds released.
            try {
                h(*d);
            } catch (const std::exception& e) {
                Control_Excepciones().Tratar_Excepcion(e, QString());
            }
        }
    }
    if (tTabla* tabla = Query_Browse() ? nullptr : Tabla_Funcion()) {
        // The table stays open for its caller, on the record the run ended on.
        tabla->CopyOnAppend = false;
        if (m_modo == meVer) Asignar_Teclas_Busqueda(this, false);
        if (tabla->State() == dsEdit || tabla->State() == dsInsert) tabla->Cancel();
    } else if (tQuery* vivo = Query_Vivo()) {
        // Left on, the flag would make the next plain new record a copy of the current one.
        vivo->CopyOnAppend = false;
        if (m_modo == meVer) Asignar_Teclas_Busqueda(this, false);
        if (Vivo_Abierto && vivo->Active()) {
            if (vivo->State() == dsEdit || vivo->State() == dsInsert) vivo->Cancel();
            vivo->Close();
        }
    }
    Ds->SetDataSet(nullptr);
    if (m_twin_callado) {
        // The controls last heard of the twin being edited: they learn that what they show now
        // is being edited no more, as the posted row would have told them.
        Q_EMIT Ds->EstadoCambiado();
        // Done once Ds has let go of the twin, so enabling its notices does not make this dialog's
        // controls read their fields again.
        Soltar_Twin_Callado();
    }
}

// Starts a new record with what the list is filtered by: with a key of 7 in one of the filters,
// the field of that name starts as 7. Filters without a key and fields this dataset does not have
// are skipped, and without a list window nothing is filled in.
void TFormEditarItem::Prellenar_Desde_Filtros() {
    tDataset* d = Dataset();
    if (!m_lista || !d) return;
    for (const QString& campo : Campos_Filtro()) {
        const QVariant clave = m_lista->Clave_Filtro(campo);
        if (!clave.isValid() || clave.isNull()) continue;
        if (tCampo* c = d->FindField(campo)) c->SetValue(clave);
    }
}

// Read from the dataset and not from the edit, so it also serves a deletion made without showing
// the dialog. Empty when there is no open dataset or no such field.
QString TFormEditarItem::Titulo_Actual() const {
    tDataset* d = Dataset();
    tCampo* c = d && d->Active() ? d->FindField(m_campo_titulo) : nullptr;
    return c ? c->AsString() : QString();
}

// ---- The show step and the close

void TFormEditarItem::FormShow() {
    // Off until the end of the show step. The filling below changes many controls, and with it on
    // each change would mark the record as touched and work out the accept button again.
    m_listo = false;
    Bds_Aux_Modificadas = false;
    Tecla_Seleccion = QChar();
    for (const auto& [control, boton] : m_valores) {
        const tCampo* c = nullptr;
        if (auto* e = qobject_cast<tDBEdit*>(control)) c = e->Field();
        if (auto* m = qobject_cast<tDBMemo*>(control)) c = m->Enlace()->Field();
        boton->setToolTip(QStringLiteral("Select ") + (c ? c->DisplayLabel : control->objectName()));
        Marcar_Texto_Programa(boton);
    }
    // Looked for once: the pages are built with the dialog, and a search by name walks every
    // control of every page.
    if (!m_buscados) {
        m_buscados = true;
        m_edit_precio = findChild<tDBEdit*>(QStringLiteral("edPrecio"));
        for (const char* n : {"PanelInfoUbicacion", "PanelInfoNotas", "PanelInfoDocRtf", "PanelInfoImagen",
                              "PanelInfoDescripcion", "PanelInfoAdicional", "PanelInfoEdicion"})
            if (auto* w = findChild<QWidget*>(QLatin1String(n))) m_paneles_info.push_back(w);
    }
    // The price is entered from the left; the lists keep showing it as the field has it.
    if (tDBEdit* precio = m_edit_precio; precio && precio->Field()) {
        // The alignment belongs to the field object, which other controls on the same dataset also
        // read, so the former value is kept and FormClose gives it back.
        m_alineacion_precio = precio->Field()->Alignment;
        m_precio_alineado = true;
        Alinear_Campo(precio, Qt::AlignLeft);
    }
    // Emptied by hand because Mostrar_Datos_Registro returns without touching it when the dataset
    // is not open.
    edPath->clear();
    m_recargar_detalles = true;
    if (mDocRtf) Preparar_Texto_Rtf(mDocRtf);

    tDataset* d = Dataset();
    // The lists the combos offer must be open to show their names.
    m_lookups->Abrir_Listas();
    // The bound controls follow the navigator alone, but the folder, the picture, the ownership
    // and the tab marks do not, so they are shown again after each move. The other modes stay on
    // one record and need no handler.
    if (m_modo == meVer && d) d->AfterScroll = [this](tDataset&) { Mostrar_Datos_Registro(); };
    Mostrar_Datos_Registro();
    if (Editable()) {
        // A dialog opened again on the document page stays there with the focus in the text; from
        // another page it goes to the data page and the title.
        if (PageControl->currentWidget() == tsDocRtf)
            mDocRtf->setFocus();
        else {
            PageControl->setCurrentWidget(tsDatos);
            edTitulo->setFocus();
        }
    } else {
        BtnCancelar->setFocus();
    }
    Preparar_Entrada(Editable());
    for (const QPointer<QWidget>& w : m_paneles_info)
        if (w) Colorear_Controles(w, 0);
    // A toolbar left from an earlier run is deleted, because it was set up with that run's mode.
    // The guarded pointer turns null with it, which lets Crear_Botonera build a new one.
    if (Botonera) delete Botonera.data();
    // Built once the document page shows (Habilitar_Botones_Pagina, below or on a page change).
    m_con_botonera = true;
    Mostrar_Propio();
    Preparar_PageControl_Info(PageControl, false);
    Habilitar_Botones_Pagina();
    m_listo = true;
    m_tocado = false;
    // A copy is complete from the start, so the accept button is worked out now without waiting
    // for a change. That call also marks the record as touched, which is taken back because the
    // user has done nothing yet.
    if (m_copia) {
        Actualizar_Boton_Aceptar();
        m_tocado = false;
    }
}

// Each way of closing comes through here, so this is where unsaved changes are asked about.
// Returning without calling the base method keeps the dialog open with the record still being
// edited.
void TFormEditarItem::done(int Resultado) {
    if (isVisible()) {
        // Takes the focus from the control being edited, so that what it does on losing it happens
        // before the dataset is asked whether it was modified.
        BtnCancelar->setFocus();
        tDataset* d = Dataset();
        // What the dialog itself filled in (ownership, the list's filters) is no change of the user's.
        const bool pendiente = d && (d->State() == dsEdit || d->State() == dsInsert) && d->Modified() && m_tocado;
        // Catches what the previous test misses: a copy not yet touched has m_tocado false but can
        // already be accepted, so cancelling it asks as well. A plain new record left as it was
        // has its button disabled and closes without a question.
        const bool aceptable = Resultado != QDialog::Accepted && Editable() && BtnAceptar->isEnabled();
        if ((Resultado != QDialog::Accepted) && (pendiente || aceptable) && !Confirmar_Cancelar_Modificaciones())
            return;
    }
    m_listo = false;
    tFormBaseDialogo::done(Resultado);
}

void TFormEditarItem::Crear_Botonera() {
    // Does nothing when the toolbar exists, when the form has no document page, or outside the
    // time between FormShow and FormClose. The last case matters because the tab can also change
    // while the dialog is hidden.
    if (Botonera || !PanelBotonera || !m_con_botonera) return;
    Botonera = new TFormBotoneraWpTools(this);
    Botonera->setObjectName(QStringLiteral("Botonera"));
    PanelBotonera->layout()->addWidget(Botonera);
    Botonera->Asignar_Documento(PanelBotonera, mDocRtf, [this] { Editar_Documento(); },
                                [this] { Actualizar_Boton_Aceptar(); }, m_modo);
    Botonera->show();
}

void TFormEditarItem::FormClose() {
    // The toolbar gives the dataset back the handler it chained first; then the dialog's own goes.
    m_con_botonera = false;
    // The flag above is cleared first, so a page change during the closing cannot build the
    // toolbar again.
    if (Botonera) delete Botonera.data();
    if (m_precio_alineado) {
        m_precio_alineado = false;
        Alinear_Campo(m_edit_precio, m_alineacion_precio);
    }
    tDataset* d = Dataset();
    if (d) {
        d->AfterScroll = nullptr;
        // After a save the dataset is no longer being edited, so this cancels just what was
        // abandoned.
        if (d->State() == dsEdit || d->State() == dsInsert) d->Cancel();
    }
    Liberar();
}

void TFormEditarItem::resizeEvent(QResizeEvent* E) {
    tFormBaseDialogo::resizeEvent(E);
    // The buttons stay centred by their layout.
}

// ---- States

void TFormEditarItem::Habilitar_Controles(bool Editable) {
    // The navigator and the find commands serve browsing records: view mode only.
    const bool ver = m_modo == meVer;
    // The find buttons follow the shared commands: the bar itself is what turns them off.
    Toolbar->setEnabled(ver);
    // Besides the look, this keeps the user on one record while it is edited or deleted: leaving
    // it in the middle of an edit would involve posting or dropping the change.
    DbNav->setEnabled(ver);
    if (ver && FormComun) {
        // Those bound to the shared commands follow them.
        BtnBuscar->setEnabled(FormComun->AccBuscar->isEnabled());
        BtnRepBuscar->setEnabled(FormComun->AccRepBuscar->isEnabled());
        BtnLocalizar->setEnabled(FormComun->AccLocalizar->isEnabled());
    }
    Habilitar_Controles_Pagina(PageControl, Editable);
    m_lookups->Habilitar_Botones(Editable);
    // The picker stays disabled while the program does not have it.
    if (BtnSelecUbicacion) BtnSelecUbicacion->setEnabled(Editable && bool(Seleccionar_Ubicacion));
    BtnLimpiarUbicacionLogica->setEnabled(Editable);
    if (cbPropiedad) cbPropiedad->setEnabled(Editable);
    BtnFich->setEnabled(Editable);
    // Off until Actualizar_Boton_Fichero, called when the record is shown, finds that the file
    // exists.
    BtnAccion->setEnabled(false);
    if (mDocRtf) mDocRtf->setReadOnly(!Editable);
    if (BtnBuscarImg) BtnBuscarImg->setEnabled(Editable);
    if (m_modo != meBorrar && gbPrestamo)
        for (QWidget* w : {edPrestadoA, edFechaPrestamo, edFechaLimiteDevolucion}) Habilitar_Edicion_Control(w, 0, false);
}

// Run at each tab change and at the end of the show step. It builds the document toolbar on the
// first visit to its page and narrows the buttons that Habilitar_Controles enabled to those of the
// page in view.
void TFormEditarItem::Habilitar_Botones_Pagina() {
    QWidget* activa = PageControl->currentWidget();
    // The first test is needed because tsDocRtf is null in forms without a document page, and a
    // null current page would compare equal to it.
    if (activa && activa == tsDocRtf) Crear_Botonera();
    if (Botonera) Botonera->Habilitar_Botones(activa == tsDocRtf);
    BtnFich->setEnabled(Editable() && activa == tsUbicacion);
    if (BtnBuscarImg) {
        BtnBuscarImg->setEnabled(Editable() && activa == tsImagen);
        // There must also be a picture to remove: an empty Imagen field gives an invalid value.
        BtnLimpiarImg->setEnabled(Editable() && activa == tsImagen &&
                                  Valor_Campo(Dataset(), QStringLiteral("Imagen")).isValid());
    }
    Marcar_Pestanas();
}

// A light test for use at each keystroke. A title made of spaces passes here and lights the
// button, and is then refused by Validar_Datos, which trims it.
bool TFormEditarItem::Aceptable() const { return !edTitulo->text().isEmpty(); }

void TFormEditarItem::Actualizar_Boton_Aceptar() {
    if (!m_listo) return;
    // Set before the rule is applied and whatever its outcome, so that emptying the title, which
    // disables the button, still makes the cancel question appear.
    m_tocado = true;
    BtnAceptar->setEnabled(m_modo == meBorrar || (m_modo != meVer && Aceptable()));
}

// Fills what is not bound to a field: the folder, the picture and its size, the ownership and the
// tab marks. Used by the show step and, when viewing, after each move to another record.
void TFormEditarItem::Mostrar_Datos_Registro() {
    tDataset* d = Dataset();
    if (!d || !d->Active()) return;
    QString path;
    if (d->State() == dsInsert) {
        // A copy's folder: the row its key names (the looked-up text is not computed yet).
        const QVariant p = Valor_Campo(d, QStringLiteral("pPath"));
        if (p.isValid() && FormModuloDatos)
            path = FormModuloDatos->DbBds->Conexion()
                       .Valor(QStringLiteral("SELECT sPath FROM BdPaths WHERE Id = ?"), {p})
                       .toString();
    } else {
        path = Valor_Campo(d, QStringLiteral("sPath")).toString();
    }
    edPath->setText(path);
    // With the folder known: whether the file is there to be opened.
    Actualizar_Boton_Fichero();
    if (Imagen) {
        Mostrar_Imagen_Registro(d, Imagen, LblNumBytesImg, false);
        LblNumBytesImg->setText(QStringLiteral("  ") + LblNumBytesImg->text());
    }
    if (cbPropiedad) {
        const QVariant propiedad = Valor_Campo(d, QStringLiteral("pPropiedad"));
        // The field counts from 1 and the combo from 0: a 3 selects index 2, and a record without
        // a value selects nothing.
        cbPropiedad->setCurrentIndex(propiedad.isValid() ? propiedad.toInt() - 1 : -1);
    }
    Marcar_Pestanas();
}

// The description, notes, document and picture tabs are marked from the record's fields, and the
// location tab from what its controls show, so that one also counts a name that has been typed or
// picked.
void TFormEditarItem::Marcar_Pestanas() {
    tDataset* d = Dataset();
    if (!d || !d->Active()) return;
    if (tsDescripcion) Marcar_Pestana_Datos(d, PageControl, tsDescripcion, m_campo_descripcion);
    Marcar_Pestana_Datos(d, PageControl, tsNotas, QStringLiteral("mNotas"));
    if (tsDocRtf) Marcar_Pestana_Datos(d, PageControl, tsDocRtf, QStringLiteral("mDocRtf"));
    if (tsImagen) Marcar_Pestana_Datos(d, PageControl, tsImagen, QStringLiteral("Imagen"));
    // cbUbicacion2 is created together with luUbicacion, so testing the first is enough for both;
    // forms without the physical group give false.
    const bool fisica = luUbicacion && (!luUbicacion->currentText().isEmpty() || !cbUbicacion2->currentText().isEmpty());
    Marcar_Pestana(PageControl, tsUbicacion,
                   fisica || !edFichero->text().isEmpty() || !luSoporte->currentText().isEmpty());
    Marcar_Pestanas_Propias();
}

// ---- Acceptance, validation, deletion

bool TFormEditarItem::Validar_Datos() {
    // Trims before testing, so spaces alone are not a title. The page is changed before the focus
    // is set, because a control on a hidden page cannot receive it.
    if (edTitulo->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Warning"), QStringLiteral("This field cannot be empty"), taAdvertencia);
        PageControl->setCurrentWidget(tsDatos);
        edTitulo->setFocus();
        return false;
    }
    return true;
}

// Returns the key of a folder, adding it to BdPaths when it is new. BtnAceptarClick calls it
// inside its transaction, so a folder added for a record whose save fails is undone with it.
qint64 TFormEditarItem::Resolver_Path(const QString& Carpeta) {
    // The exact spelling: on this system two folders whose names differ only in case are two
    // folders, and a record must point at its own (an engine comparing without case may offer
    // both; only the exact one is taken).
    tQuery q(*FormModuloDatos->DbBds, QStringLiteral("QryPaths"));
    q.SQL = QStringList{QStringLiteral("select Id, sPath from BdPaths"),
                        QStringLiteral("where sPath = ") + Literal_Sql(Carpeta), QStringLiteral("order by Id")};
    q.Open();
    // With rows for both /Docs/ and /docs/ an engine that ignores case returns the two, and this
    // comparison takes the one spelled like Carpeta. Among identical rows the lowest Id wins,
    // thanks to the order of the query.
    for (q.First(); !q.Eof(); q.Next())
        if (q.FieldByName(QStringLiteral("sPath")).AsString() == Carpeta) return q.FieldByName(kId).AsInteger();
    q.Close();
    tTabla* t = FormModuloDatos->TblPaths;
    if (!t->Active()) t->Open();
    t->Append();
    t->FieldByName(QStringLiteral("sPath")).SetValue(Carpeta);
    t->Post();
    return t->Ultima_Clave_Insertada().toLongLong();
}

void TFormEditarItem::BtnAceptarClick() {
    // What the user typed last is settled first, as leaving the control would; a check that
    // failed keeps the dialog open with the focus on its control.
    if (!m_lookups->Asentar_Entrada(BtnAceptar)) return;
    tDataset* d = Dataset();
    if (!d) return;
    if (m_modo == meVer) {
        accept();
        return;
    }
    if (m_modo == meBorrar) {
        // Stays false when the user declines or the deletion fails, and the dialog then remains
        // open on the record.
        bool borrado = false;
        Ejecutar_Protegido([&] { borrado = Borrar_Registro(); });
        if (borrado) accept();
        return;
    }
    if (!Validar_Datos()) return;
    // What the user sees, to be put back should the write be undone half-way.
    const bool insertando = d->State() == dsInsert;
    // Read now because an edited record has to be found again by this key if the save is undone.
    const QVariant id = Valor_Campo(d, kId);
    QVariantList valores;
    for (int i = 0; i < d->FieldCount(); ++i) valores << d->Fields(i).Value();
    // The dialog closes on the record it saves through the twin: its controls are not told of
    // the posted row (each would read its field again, and each combo its name) unless the
    // write fails and the dialog stays.
    const bool callar = m_en_ejecucion && !m_twin_callado && d == Query_Vivo();
    if (callar) d->DisableControls();
    // Matches the DisableControls above on any way out that does not settle it explicitly.
    auto hablar = qScopeGuard([d, callar] {
        if (callar) d->EnableControls();
    });
    try {
        // The item, its folder and a copy's attachments are written together or not at all.
        tTransaccionBd transaccion(*FormModuloDatos->DbBds);
        QString titulo;
        QDateTime momento;
        // The new row is looked for afterwards by its title and the moment of saving, so both are
        // taken before the post.
        if (m_copia) {
            titulo = d->FieldByName(TFormModuloDatos::Campo_Titulo(m_funcion)).AsString();
            momento = QDateTime::currentDateTime();
        }
        // An empty folder box leaves pPath as it is; the button that empties the box has already
        // cleared the field.
        if (!edPath->text().isEmpty())
            d->FieldByName(QStringLiteral("pPath")).SetValue(Resolver_Path(edPath->text()));
        Preparar_Aceptacion();
        if (cbPropiedad && cbPropiedad->currentIndex() >= 0)
            d->FieldByName(QStringLiteral("pPropiedad")).SetValue(cbPropiedad->currentIndex() + 1);
        // A copied record would carry its source's loan with it, so the loan is removed before the
        // post.
        if (m_copia && gbPrestamo) FormModuloDatos->Limpiar_Prestamo_Copia(*d);
        Reglas_Campos();
        d->Post();
        Tras_Post();
        if (m_copia && m_forma == tForma::Catalogo) {
            // The attachments can be copied only once the row is posted and its key is known. The
            // source is the key kept in m_id_origen_copia before Append.
            const qint64 nuevo = FormModuloDatos->Id_Registro_Nuevo(m_funcion, titulo, momento);
            FormModuloDatos->Copiar_Blobs(m_funcion, m_id_origen_copia, nuevo);
        }
        transaccion.Commit();
    } catch (const std::exception& e) {
        // By now the transaction object has been destroyed without its Commit. The guard is
        // dismissed before enabling the controls by hand, since otherwise they would be enabled
        // twice, and they must be listening before the values are put back or they would not show
        // them.
        hablar.dismiss();
        if (callar) d->EnableControls();
        // The record stays in the dialog, still being edited, for the user to mend or cancel.
        Recuperar_Tras_Fallo(valores, insertando, id);
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return;
    }
    // The item is saved: what comes after it is logged when it fails, never undoes it.
    try {
        Tras_Grabar();
    } catch (const std::exception& e) {
        qWarning("%s: after saving: %s", qPrintable(objectName()), e.what());
    }
    if (callar) {
        // The pending EnableControls passes from the guard to m_twin_callado, and
        // Restaurar_Tras_Ejecucion pays it once the twin is closed.
        hablar.dismiss();
        m_twin_callado = d;
    }
    // Off before accept(), so the changes that closing causes in the controls are not taken for
    // the user's.
    m_listo = false;
    accept();
    Tras_Aceptar();
}

// Puts the dialog back as it was when something failed after the post itself had succeeded.
// Valores holds the fields in dataset order as read before the save, Insertando tells whether to
// append again or return to the row, and Id is the key of the row that was being edited.
void TFormEditarItem::Recuperar_Tras_Fallo(const QVariantList& Valores, bool Insertando, const QVariant& Id) {
    tDataset* d = Dataset();
    // A post that failed itself left the record being edited as the user had it.
    if (!d || !d->Active() || d->State() == dsEdit || d->State() == dsInsert) return;
    try {
        // The posted row was undone with the rest: the twin and the list forget it (or go back
        // to the version that stands), and the dialog edits what the user had typed again.
        const QVariant escrito = Valor_Campo(d, kId);
        d->Refresh();
        if (tQuery* lista = Query_Browse(); lista && lista->Active() && escrito.isValid())
            Replicar_Registro_Queries_Similares(*d, *lista, kId, escrito.toLongLong());
        // An undone new record has no row to return to, so a new one is started. An edited one is
        // located by its old key, and if it is gone the recovery stops there.
        if (Insertando) {
            d->Append();
        } else {
            if (!Id.isValid() || !d->Locate(kId, {Id})) return;
            d->Edit();
        }
        for (int i = 0; i < d->FieldCount() && i < Valores.size(); ++i) {
            tCampo& c = d->Fields(i);
            // Calculated fields cannot be given a value, and the key belongs to the row now being
            // edited, not to the one that was undone.
            if (c.Calculado() || c.FieldName.compare(kId, Qt::CaseInsensitive) == 0) continue;
            if (c.Value() != Valores.at(i)) c.SetValue(Valores.at(i));
        }
    } catch (const std::exception& e) {
        // A failure here is reported but not thrown, so the error that made the save fail is still
        // shown by the caller.
        Control_Excepciones().Tratar_Excepcion(e, QString());
    }
}

// Used by the accept button in delete mode and by Editar_Registro when the record is not shown
// first. False means there was no record or the user declined; a failure is thrown, and both
// callers deal with it.
bool TFormEditarItem::Borrar_Registro() {
    tDataset* d = Dataset();
    if (!d || !d->Active()) return false;
    if (!Pedir_Confirmacion_Borrar(Titulo_Actual(), false)) return false;
    // Taken before Delete, after which the dataset stands on another row or on none. The
    // attachments and Tras_Borrar need the key of the deleted one.
    const qint64 id = d->FieldByName(kId).AsInteger();
    Antes_De_Borrar();
    d->Delete();
    if (m_forma == tForma::Catalogo) FormModuloDatos->Borrar_Blobs(m_funcion, id);
    Tras_Borrar(id);
    return true;
}

// ---- The file on disk

void TFormEditarItem::Actualizar_Boton_Fichero() {
    const QString fichero = edFichero->text();
    const QString ruta = Componer_Ruta(edPath->text(), fichero);
    // An empty name is ruled out first, because the path would then be that of the folder alone.
    const bool existe = !fichero.isEmpty() && Existe_Fichero(ruta);
    BtnAccion->setEnabled(existe);
    if (existe)
        BtnAccion->setToolTip(QStringLiteral("Open this file: %1").arg(fichero));
    else if (!fichero.isEmpty())
        BtnAccion->setToolTip(QStringLiteral("This file does not exist: %1").arg(fichero));
    else
        BtnAccion->setToolTip(QStringLiteral("Open the file with the associated program"));
}

void TFormEditarItem::BtnAccionClick() {
    // Shown by the desktop as a document; a program is never run from a record.
    const QString ruta = Componer_Ruta(edPath->text(), edFichero->text());
    if (!Abrir_Documento(ruta, QString(), QString(), 1))
        Avisar(QString(), QStringLiteral("This file cannot be opened: %1").arg(ruta), taAdvertencia);
}

void TFormEditarItem::BtnFichClick() {
    tDataset* d = Dataset();
    if (!Editable() || !d) return;
    const QString actual = Componer_Ruta(edPath->text(), edFichero->text());
    // Starts on the file itself when it exists. Otherwise Directorio_Inicial chooses a folder from
    // the record's own and the last one used.
    const QString inicial = !edFichero->text().isEmpty() && Existe_Fichero(actual)
                                ? actual
                                : Directorio_Inicial(QFileInfo(actual).path(), Opciones.sDirFicheros.Texto());
    // When Dialogo_Abrir_Fichero is set it replaces the standard file dialog; both give an empty
    // text when nothing is chosen, and the record is then left alone.
    const QString elegido = Dialogo_Abrir_Fichero
                                ? Dialogo_Abrir_Fichero(this, QStringLiteral("Select a file"), inicial)
                                : QFileDialog::getOpenFileName(this, QStringLiteral("Select a file"), inicial);
    if (elegido.isEmpty()) return;
    const QFileInfo info(elegido);
    // The folder is kept with its final separator: picking /data/docs/a.pdf gives the folder
    // /data/docs/ and the file a.pdf. Resolver_Path compares the text exactly, so another form of
    // the same folder would be stored as a second one.
    const QString carpeta = QDir::toNativeSeparators(info.absolutePath()) + QDir::separator();
    // Set before the file field: writing that field changes edFichero, whose handler looks for the
    // file in the folder shown here.
    edPath->setText(carpeta);
    d->FieldByName(QStringLiteral("sFichero")).SetValue(info.fileName());
    // A folder longer than 255 characters is used for this record but not remembered as the next
    // starting point.
    if (carpeta.size() <= 255) Opciones.sDirFicheros = carpeta;
    // The medium holding the folder, when one is catalogued with that volume's identity.
    const QString volumen = Identificador_Volumen(carpeta);
    QVariant soporte;
    if (!volumen.isEmpty())
        soporte = FormModuloDatos->DbBds->Conexion().Valor(
            QStringLiteral("SELECT Id FROM BdSoportes WHERE UPPER(sIdentificacion) = ? ORDER BY Id"),
            {volumen.toUpper()});
    // A volume that is unknown, or not among the media, empties the medium, so the record does not
    // keep the one of its previous file.
    if (soporte.isValid() && !soporte.isNull())
        luSoporte->SetKeyValue(soporte);
    else
        luSoporte->SetKeyValue(QVariant());
    Actualizar_Boton_Fichero();
    Actualizar_Boton_Aceptar();
    Marcar_Pestanas();
    // With an empty name the focus would open the picker again, through eventFilter.
    if (!edFichero->text().isEmpty()) edFichero->setFocus();
}

void TFormEditarItem::BtnLimpiarUbicacionLogicaClick() {
    tDataset* d = Dataset();
    if (!Editable() || !d) return;
    // The key and the visible text are cleared together: were the text to remain, BtnAceptarClick
    // would turn it into a key again. The medium is left as it is, since it has its own clear
    // button.
    d->FieldByName(QStringLiteral("pPath")).Clear();
    d->FieldByName(QStringLiteral("sFichero")).Clear();
    edPath->clear();
    Actualizar_Boton_Fichero();
    Actualizar_Boton_Aceptar();
    Marcar_Pestanas();
}

void TFormEditarItem::Cargar_Detalles_Ubicacion() {
    if (!m_recargar_detalles || !FormModuloDatos) return;
    // Cleared before the query, so a failed one is not repeated at each opening of the list, but
    // when the location or the record shown changes.
    m_recargar_detalles = false;
    tCursorEspera cursor;
    QStringList detalles;
    try {
        tQuery q(*FormModuloDatos->DbBds, QStringLiteral("QryDetalles"));
        q.SQL = QStringList{QStringLiteral("select distinct sUbicacionDetallada from ") + Nombre_Tabla_Funcion(m_funcion)};
        // Without a location the details of the whole table are offered; with one, those used by
        // the records in that same location.
        const QVariant ubicacion = luUbicacion->KeyValue();
        if (ubicacion.isValid()) q.SQL << QStringLiteral("where pUbicacion = ") + QString::number(ubicacion.toLongLong());
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const tCampo& c = q.Fields(0);
            if (!c.IsNull() && !c.AsString().isEmpty()) detalles << c.AsString();
        }
        q.Close();
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
    }
    std::sort(detalles.begin(), detalles.end(),
              [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    // Clearing the combo also empties its edit box, so the text is kept and put back. The signals
    // are blocked meanwhile, or filling the list would count as a change of the field.
    const QString texto = cbUbicacion2->currentText();
    const QSignalBlocker bloqueo(cbUbicacion2);
    cbUbicacion2->clear();
    cbUbicacion2->addItems(detalles);
    cbUbicacion2->setEditText(texto);
}

// ---- Picture and document

void TFormEditarItem::BtnBuscarImgClick() {
    tDataset* d = Dataset();
    if (!Editable() || !d) return;
    // The label is written anew only by a picture loaded: a file refused leaves it as it was
    // (set apart again, it drifted right by two spaces at every refusal).
    if (Cargar_Imagen_Registro(*d, Imagen, LblNumBytesImg))
        LblNumBytesImg->setText(QStringLiteral("  ") + LblNumBytesImg->text());
    Actualizar_Boton_Aceptar();
    // Read from the field and not from the picture shown, so the button reflects what the record
    // will hold when it is saved.
    BtnLimpiarImg->setEnabled(Valor_Campo(d, QStringLiteral("Imagen")).isValid());
    Marcar_Pestanas();
}

void TFormEditarItem::BtnLimpiarImgClick() {
    tDataset* d = Dataset();
    if (!Editable() || !d) return;
    if (!Confirmar(QString(), QStringLiteral("Do you want to delete the image from current record?"), true,
                   taConfirmacion, tbSiNo))
        return;
    Imagen->Clear();
    // The picture on screen is separate from the field: clearing the first changes the view, and
    // this line is what removes it from the record.
    d->FieldByName(QStringLiteral("Imagen")).Clear();
    LblNumBytesImg->setText(QStringLiteral("  ") + QStringLiteral("Image size: %1 bytes").arg(0));
    Actualizar_Boton_Aceptar();
    BtnLimpiarImg->setEnabled(false);
    Marcar_Pestanas();
}

void TFormEditarItem::Editar_Documento() {
    // Nothing is updated unless the document editor returns true, so leaving it without a result
    // does not mark the record as touched.
    if (Abrir_Documento_Rtf(m_modo, Ds, QStringLiteral("mDocRtf"))) {
        Actualizar_Boton_Aceptar();
        Marcar_Pestanas();
    }
}

void TFormEditarItem::Crear_Materia_Tema(QWidget* Padre, tFilaLookup& Materia, tFilaLookup& Tema) {
    // The dataset is passed as a function because these rows are created in the constructor, when
    // Ds has none, and each run may set a different one.
    m_lookups->Crear_Materia_Tema(Padre, [this] { return Dataset(); }, Materia, Tema);
}

// Narrows a child combo to the rows that belong to the parent chosen in the record. It works only
// while the record is being edited and the dialog is ready, so showing a record does not alter its
// child value or mark it as touched.
void TFormEditarItem::Filtrar_Hijo(tDBLookupComboBox* Hijo, const QString& Campo_Padre, const QString& Campo_Hijo,
                                   tDataset* Tabla) {
    tDataset* d = Dataset();
    if (!m_listo || !d || (d->State() != dsEdit && d->State() != dsInsert)) return;
    Filtrar_Lista_Hija(Hijo, d, Campo_Padre, Campo_Hijo, Tabla);
    Actualizar_Boton_Aceptar();
}

TFormEditarItem::tFilaLookup TFormEditarItem::Crear_Lookup_Valoracion(QWidget* Padre) {
    const tFilaLookup r = Crear_Lookup(Padre, QStringLiteral("luValoracion"), QStringLiteral("pValoracion"), 14,
                                       QStringLiteral("BtnValoraciones"), QStringLiteral("BtnLimpiarValoracion"));
    // The drop-down shows the name and the number of each rating; its width of 300 is the sum of
    // the two columns, 200 and 100, and has to change with them.
    r.Combo->SetListField(QStringLiteral("sNombre;Numero"));
    r.Combo->SetDropDownWidth(300, {200, 100});
    return r;
}

// Builds the group and its controls but does not place it: the caller gets it in the result and
// adds it to its own layout. The rating row spans three columns, to line up with the two dates and
// the label between them below.
TFormEditarItem::tGrupoLectura TFormEditarItem::Crear_Grupo_Lectura(QWidget* Padre) {
    tGrupoLectura r;
    r.Grupo = new QGroupBox(QStringLiteral(" Lectura "), Padre);
    r.Grupo->setObjectName(QStringLiteral("gbLectura"));
    auto* gl = new QGridLayout(r.Grupo);
    const tFilaLookup valoracion = Crear_Lookup_Valoracion(r.Grupo);
    r.Valoracion = valoracion.Combo;
    r.Inicio = Edit(r.Grupo, QStringLiteral("edInicioLectura"), QStringLiteral("FechaInicioLectura"));
    r.Boton_Inicio = Nuevo_Boton_Fecha(r.Grupo, QStringLiteral("BtnInicioLectura"), r.Inicio,
                                       QStringLiteral("Fecha de inicio de lectura"));
    r.Fin = Edit(r.Grupo, QStringLiteral("edFinLectura"), QStringLiteral("FechaFinLectura"));
    r.Boton_Fin = Nuevo_Boton_Fecha(r.Grupo, QStringLiteral("BtnFinLectura"), r.Fin,
                                    QStringLiteral("Fecha de finalización de lectura"));
    gl->addWidget(Etiqueta(r.Grupo, QStringLiteral("LblValoracion"), QStringLiteral("&Valoración"), r.Valoracion), 0, 0);
    gl->addWidget(valoracion.Fila, 0, 1, 1, 3);
    gl->addWidget(Etiqueta(r.Grupo, QStringLiteral("LblInicioLectura"), QStringLiteral("I&nicio de lectura"), r.Inicio),
                  1, 0);
    gl->addLayout(Fila_Fecha(r.Inicio, r.Boton_Inicio), 1, 1);
    gl->addWidget(Etiqueta(r.Grupo, QStringLiteral("LblFinLectura"), QStringLiteral("Fin de lect&ura"), r.Fin), 1, 2);
    gl->addLayout(Fila_Fecha(r.Fin, r.Boton_Fin), 1, 3);
    gl->setColumnStretch(1, 1);
    gl->setColumnStretch(3, 1);
    return r;
}

// Both combos take their entries from the list of function 12 and write different fields. The grid
// is returned too, so a dialog can add rows of its own to the group.
TFormEditarItem::tGrupoIdiomas TFormEditarItem::Crear_Grupo_Idiomas(QWidget* Padre) {
    tGrupoIdiomas g;
    g.Grupo = new QGroupBox(QStringLiteral(" Idiomas "), Padre);
    g.Grupo->setObjectName(QStringLiteral("gbIdiomas"));
    g.Rejilla = new QGridLayout(g.Grupo);
    const tFilaLookup idioma = Crear_Lookup(g.Grupo, QStringLiteral("luIdioma"), QStringLiteral("pIdioma"), 12,
                                            QStringLiteral("BtnIdiomas"), QStringLiteral("BtnLimpiarIdioma"));
    const tFilaLookup original = Crear_Lookup(g.Grupo, QStringLiteral("luIdiomaOriginal"),
                                              QStringLiteral("pIdiomaOriginal"), 12, QStringLiteral("BtnIdiomas2"),
                                              QStringLiteral("BtnLimpiarIdioma2"));
    g.Idioma = idioma.Combo;
    g.Idioma_Original = original.Combo;
    g.Rejilla->addWidget(Etiqueta(g.Grupo, QStringLiteral("LblIdioma"), QStringLiteral("Idi&oma"), g.Idioma), 0, 0);
    g.Rejilla->addWidget(idioma.Fila, 0, 1);
    g.Rejilla->addWidget(Etiqueta(g.Grupo, QStringLiteral("LblIdiomaOriginal"), QStringLiteral("Idioma o&riginal"),
                                  g.Idioma_Original),
                         0, 2);
    g.Rejilla->addWidget(original.Fila, 0, 3);
    g.Rejilla->setColumnStretch(1, 1);
    g.Rejilla->setColumnStretch(3, 1);
    return g;
}

TFormEditarItem::tGrupoCompra TFormEditarItem::Crear_Grupo_Compra(QWidget* Padre) {
    tGrupoCompra r;
    r.Grupo = new QGroupBox(QStringLiteral(" Compra "), Padre);
    r.Grupo->setObjectName(QStringLiteral("gbCompra"));
    auto* gc = new QGridLayout(r.Grupo);
    const tFilaLookup propietario = Crear_Lookup(r.Grupo, QStringLiteral("luPropietario"),
                                                 QStringLiteral("pPropietario"), 25, QStringLiteral("BtnPropietario"),
                                                 QStringLiteral("BtnLimpiarPropietario"));
    r.Propietario = propietario.Combo;
    const tFilaLookup comprado = Crear_Lookup(r.Grupo, QStringLiteral("luCompradoEn"), QStringLiteral("pCentroCompra"),
                                              27, QStringLiteral("BtnCompradoEn"), QStringLiteral("BtnLimpiarCompradoEn"));
    r.Comprado_En = comprado.Combo;
    r.Fecha = Edit(r.Grupo, QStringLiteral("edCompra"), QStringLiteral("FechaCompra"));
    r.Boton_Fecha = Nuevo_Boton_Fecha(r.Grupo, QStringLiteral("BtnCompra"), r.Fecha, QStringLiteral("Fecha de compra"));
    // The object name matters: FormShow looks for edPrecio by name to align the price to the left
    // while the dialog is open. The entry is limited to 10 characters.
    r.Precio = Edit(r.Grupo, QStringLiteral("edPrecio"), QStringLiteral("PrecioCompra"), 10);
    gc->addWidget(Etiqueta(r.Grupo, QStringLiteral("LblPropietario"), QStringLiteral("P&ropietario"), r.Propietario), 0, 0);
    gc->addWidget(propietario.Fila, 0, 1, 1, 3);
    gc->addWidget(Etiqueta(r.Grupo, QStringLiteral("LblCompradoEn"), QStringLiteral("Co&mprado en"), r.Comprado_En), 1, 0);
    gc->addWidget(comprado.Fila, 1, 1, 1, 3);
    QHBoxLayout* fecha_compra = Fila_Fecha(r.Fecha, r.Boton_Fecha);
    gc->addWidget(Etiqueta(r.Grupo, QStringLiteral("LblCompra"), QStringLiteral("&Fecha de compra"), r.Fecha), 2, 0);
    gc->addLayout(fecha_compra, 2, 1);
    gc->addWidget(Etiqueta(r.Grupo, QStringLiteral("LblPrecio"), QStringLiteral("Pr&ecio de compra"), r.Precio), 2, 2);
    gc->addWidget(r.Precio, 2, 3);
    gc->setColumnStretch(1, 1);
    gc->setColumnStretch(3, 1);
    return r;
}
