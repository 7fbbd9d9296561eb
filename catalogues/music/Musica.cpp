// The music module window.
#include "catalogues/music/Musica.h"

#include "catalogues/common/ComboFiltroLookup.h"
#include "catalogues/common/DefinicionModulo.h"
#include "catalogues/music/AgendaMusica.h"
#include "catalogues/music/ClaveAlbum.h"
#include "catalogues/music/ColeccionesMusica.h"
#include "catalogues/music/CondicionMusica.h"
#include "catalogues/music/EditarMusica.h"
#include "catalogues/music/MusicaCancionesAlbum.h"
#include "data/ModuloDatos.h"
#include "data/RegistrosBd.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/system/vista/IconoEstandar.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/db/TransaccionBd.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/grid/VistaGrid.h"
#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "base/Cursores.h"
#include "base/Excepciones.h"
#include "base/ListasFunciones.h"
#include "shell/AbrirDocumento.h"
#include "shell/ComboUpDn.h"
#include "shell/ComunImagenes.h"
#include "shell/FormBase.h"
#include "shell/FormComun.h"
#include "shell/ListasImagenesComunes.h"
#include "shell/Principal.h"
#include "shell/grids/EstilosGrid.h"

#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtEndian>

namespace {
// kMusica is the function number this module is defined and registered under; kEstilos is the one
// the data module is asked with for the styles, both for the filter list's source and for the
// dataset that is opened and refreshed.
constexpr quint8 kMusica = 4, kEstilos = 45;
constexpr int kImagenCanciones = 77;
// The music block's own fields.
constexpr int kActividad1 = 5, kPersona1 = 9, kActividad2 = 13, kPersona2 = 17, kEstilo = 21;

// The saved window options seen as raw bytes, which the field offsets above index. It points into
// the global Opciones, so a write through it changes the options at once.
unsigned char* Bloque() { return reinterpret_cast<unsigned char*>(&Opciones.VentanaMusica); }

// The button starts disabled, since no filter is set yet. Its enabled state then tells whether
// there is a filter to remove, and eventFilter reads it for the same purpose.
QToolButton* Boton_Suprimir(QWidget* Padre, const QString& Nombre, const QString& Hint) {
    auto* b = new QToolButton(Padre);
    b->setObjectName(Nombre);
    b->setAutoRaise(true);
    b->setIcon(Icono_Estandar(Padre, QStyle::SP_DialogCloseButton));
    b->setToolTip(Hint);
    b->setEnabled(false);
    return b;
}

// The main window's command, when there is a main window.
QAction* Accion_Principal(const char* Nombre) {
    // A null result is a normal case that callers have to handle; Crear_Comandos_Canciones then
    // leaves its own commands disabled.
    return FormPrincipal ? FormPrincipal->Accion(QLatin1String(Nombre)) : nullptr;
}
}  // namespace

// The position in this list is the activity's number: 0 all, 1 artist, 2 composer, 3 conductor, 4
// record label. It is stored in the settings and handed to Filtro_Actividad_Musica and
// Condicion_Persona_Musica, so a new order would change what saved settings and both functions
// mean.
QStringList TFormMusica::Actividades() {
    QStringList r{QStringLiteral("All activities")};
    r << QStringLiteral("Artist;Composer;Conductor;Record label").split(QLatin1Char(';'));
    return r;
}

// Evaluated as an argument of the base constructor, before any member of the window exists, so it
// can only build on constants, global options and free functions.
tDefinicionModulo TFormMusica::Definicion_Musica() {
    tDefinicionModulo d;
    d.Clase = QStringLiteral("TFormMusica");
    d.Funcion = kMusica;
    d.Contexto_Ayuda = 35010;
    d.Accion_Modulo = QStringLiteral("AccMusica");
    d.Menu = QStringLiteral("M&úsica");
    Textos_Acciones_Modulo(d, QStringLiteral("álbum"), QStringLiteral("álbumes"));
    d.Campo_Anio = QStringLiteral("Anio");
    // The frame's web button, with its picture, on the information row and page.
    d.Campo_Web = QStringLiteral("sWeb");
    d.Hint_Web = QStringLiteral("Visitar la página web del álbum");
    d.Etiqueta_Titulo = QStringLiteral("Título ");
    // Listened or not by the listening date; a NULL is "not listened" on both engines.
    d.Estados_Propios = {
        {QStringLiteral("Album listened"), QStringLiteral("FechaEscucha <> NULL")},
        {QStringLiteral("Album not listened"), QStringLiteral("FechaEscucha = NULL")},
    };
    // The frame keeps its year, state and title in the same block as the music fields. Those take
    // four bytes each, the style's being 21 to 24, so the frame's begin at 25; a field added or
    // widened before them would overlap.
    d.Bloque = Bloque();
    d.Offset_Anio = 25;
    d.Offset_Estado = 29;
    d.Offset_Titulo = 33;
    d.Columnas = QStringList{
        "Imagen", "sTitulo", "sTituloOriginal", "pPropiedad", "fOriginal", "sCodigo", "sColeccion", "sInterprete",
        "Anio", "DuracionMinutos", "sEstilo", "sPais", "NumCanciones", "sCompositor", "sDirector", "sDiscografica",
        "sTipo", "sGrupo", "sTipoSoporte", "NumDiscos", "NumOrdenDisco", "NumCopias", "mEtiqueta", "sIdioma",
        "sIdiomaOriginal", "sFuente", "sWeb", "Puntuacion", "sValoracion", "ValoracionNum", "FechaEscucha",
        "FechaCompra", "PrecioCompra", "sCentroCompra", "sPropietario", "sSoporte", "sUbicacionNombre",
        "sUbicacionCodigo", "sUbicacionCompleta", "sUbicacionDetallada", "sPath", "sFichero", "sExtension",
        "sTipoFichero", "fPrestado", "sPrestadoA", "FechaPrestamo", "FechaLimiteDevolucion", "VecesPrestado", "mNotas",
        "FechaModif", "FechaCreacion"};
    d.Columnas_Visibles = QStringList{"Imagen",      "sTitulo", "sInterprete",  "Anio",         "sEstilo",
                                      "NumCanciones", "sColeccion", "FechaCompra", "PrecioCompra", "ValoracionNum",
                                      "fPrestado"};
    d.Columnas_Centradas = QStringList{"NumCanciones", "DuracionMinutos", "NumDiscos",    "NumCopias",
                                       "ValoracionNum", "VecesPrestado",   "Puntuacion"};
    d.Primeras_Tarjetas = QStringList{"sTitulo", "sInterprete"};
    d.Ultimas_Tarjetas = QStringList{"Imagen", "FechaModif", "FechaCreacion"};
    d.Categorias = {
        {QStringLiteral("Album"),
         {"sTitulo", "sTituloOriginal", "pPropiedad", "fOriginal", "sCodigo", "sColeccion", "sInterprete", "Anio",
          "DuracionMinutos", "sEstilo", "sPais", "NumCanciones", "sTipo", "sGrupo"}},
        {QStringLiteral("Storage"),
         {"sTipoSoporte", "NumDiscos", "NumOrdenDisco", "NumCopias", "mEtiqueta", "sIdioma", "sIdiomaOriginal"}},
        {QStringLiteral("Purchase"), {"FechaCompra", "PrecioCompra", "sCentroCompra", "sPropietario"}},
    };
    d.Campos_Info = {
        {QStringLiteral("Título"), "sTitulo"},
        {QStringLiteral("Título original"), "sTituloOriginal"},
        {QStringLiteral("Intérprete"), "sInterprete"},
        {QStringLiteral("Compositor"), "sCompositor"},
        {QStringLiteral("Director"), "sDirector"},
        {QStringLiteral("Discográfica"), "sDiscografica"},
        {QStringLiteral("Colección"), "sColeccion"},
        {QStringLiteral("Año"), "Anio"},
        {QStringLiteral("Duración"), "DuracionMinutos"},
        {QStringLiteral("Estilo"), "sEstilo"},
        {QStringLiteral("Nacionalidad"), "sPais"},
        {QStringLiteral("Tipo de música"), "sTipo"},
        {QStringLiteral("Grupo"), "sGrupo"},
        {QStringLiteral("Canciones"), "NumCanciones"},
    };
    // The removal and the renaming below work on the categories as this call leaves them, so they
    // have to come after it.
    Completar_Definicion_Items(d);
    // Albums have no description; the categories end as the design orders them.
    for (tCategoriaModulo& c : d.Categorias) c.Campos.removeAll(QStringLiteral("mDescripcion"));
    for (tCategoriaModulo& c : d.Categorias)
        if (c.Titulo == QLatin1String("Miscellaneous")) c.Titulo = QStringLiteral("Miscelaneous");
    d.Categorias.push_back({QStringLiteral("Additional"),
                            {"sFuente", "sWeb", "Puntuacion", "sValoracion", "ValoracionNum", "FechaEscucha"}});
    // Placed second, right behind the first category, while the additional one above went to the
    // end.
    d.Categorias.insert(d.Categorias.begin() + 1,
                        {QStringLiteral("People"), {"sCompositor", "sDirector", "sDiscografica"}});
    d.Pagina_Propia = QStringLiteral("tsCanciones");
    d.Titulo_Pagina_Propia = QStringLiteral("Canciones");
    return d;
}

// The order matters: the filter combos, the song commands and the songs page are made first, and
// Preparar_Modulo comes last, so that anything it sets off finds them in place.
TFormMusica::TFormMusica(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormModuloLista(Propietario, Definicion_Con_Funcion(Definicion_Musica, Funcion), Imagen, Modal) {
    Crear_Filtros_Personas();
    Crear_Comandos_Canciones();
    // The page made for a description becomes the songs page. Both names point to the same widget,
    // which Filtrar_Canciones_Album compares with the current page.
    tsCanciones = tsDescripcion;
    // The album's songs are the album songs window itself, made when the page first shows them.
    auto* l = new QVBoxLayout(tsCanciones);
    // No margins, so the songs list fills the page to its edges.
    l->setContentsMargins(0, 0, 0, 0);
    // Copy or original, with the shared pictures.
    for (tVistaGrid* v : {gvTable, gvCards})
        if (tColumnaGrid* c = v ? v->GetColumnByFieldName(QStringLiteral("fOriginal")) : nullptr)
            Preparar_Columna_Booleana(c, Iconos_Comunes(tListaComun::Original), true, QStringLiteral("Copy"), QStringLiteral("Original"), true);
    // The information row takes over the editor settings of the table column, and so shows the
    // same pictures and texts. It has to follow the loop above, which prepares that column.
    if (tFilaVerticalGrid* r = cxVerticalGrid->RowByFieldName(QStringLiteral("fOriginal")); r && r->EditorCount() > 0)
        if (tColumnaGrid* c = gvTable->GetColumnByFieldName(QStringLiteral("fOriginal")); c && c->Properties())
            r->Editors(0).Properties = *c->Properties();
    Preparar_Modulo();
}

TFormMusica::~TFormMusica() = default;

// Builds two slots, each an activity combo with a list of people, and then the style list. Without
// a database the people tables stay null and the combos are made all the same, which is why
// Elegir_Actividad and Operacion_Registro test the table before using it.
void TFormMusica::Crear_Filtros_Personas() {
    // The people lists are the window's own tables on the music contacts.
    if (FormModuloDatos && FormModuloDatos->DbBds) {
        // Each slot needs a table of its own, because the activity chosen is set as a filter on
        // the table; with one shared table, choosing composers in the second slot would also
        // change the people of the first.
        m_tabla1 = std::make_unique<tTabla>(*FormModuloDatos->DbBds, QStringLiteral("TblActividad1"));
        m_tabla2 = std::make_unique<tTabla>(*FormModuloDatos->DbBds, QStringLiteral("TblActividad2"));
        for (tTabla* t : {m_tabla1.get(), m_tabla2.get()}) {
            t->TableName = QStringLiteral("BdAgendaMusica");
            t->ReadOnly = true;
        }
        TblActividad1 = m_tabla1.get();
        TblActividad2 = m_tabla2.get();
    }
    DsActividad1 = new tFuenteDatos(this);
    DsActividad1->setObjectName(QStringLiteral("DsActividad1"));
    DsActividad1->SetDataSet(TblActividad1);
    DsActividad2 = new tFuenteDatos(this);
    DsActividad2->setObjectName(QStringLiteral("DsActividad2"));
    DsActividad2->SetDataSet(TblActividad2);

    // Before the year on the first bar.
    QAction* antes = nullptr;
    // If the year label is not found, antes stays null and Qt adds the widgets at the end of the
    // bar instead.
    for (QAction* a : ToolBarFiltros1->actions())
        if (QWidget* w = ToolBarFiltros1->widgetForAction(a); w && w->objectName() == QLatin1String("LblAnio")) antes = a;
    // Every widget goes directly before the same action, so the order of the calls is the order on
    // the bar from left to right.
    const auto poner = [&](QWidget* W) { ToolBarFiltros1->insertWidget(antes, W); };
    for (int slot = 1; slot <= 2; ++slot) {
        auto* cb = new QComboBox(ToolBarFiltros1);
        cb->setObjectName(QStringLiteral("cbActividad%1").arg(slot));
        cb->setToolTip(QStringLiteral("Seleccione una actividad"));
        cb->addItems(Actividades());
        Marcar_Texto_Programa(cb);
        auto* lu = new tComboFiltroLookup(ToolBarFiltros1);
        lu->setObjectName(QStringLiteral("luActividad%1").arg(slot));
        lu->setToolTip(QStringLiteral("Filtrar registros por el contenido de este campo"));
        lu->SetListSource(slot == 1 ? DsActividad1 : DsActividad2);
        auto* b = Boton_Suprimir(ToolBarFiltros1, QStringLiteral("BtnSupFiltroActividad%1").arg(slot),
                                 QStringLiteral("Suprimir el filtro de esta actividad"));
        // The arrows step through the list as the frame's filter combos do.
        auto* paso = new tComboUpDn(ToolBarFiltros1);
        paso->setObjectName(QStringLiteral("UdActividad%1").arg(slot));
        paso->SetAssociate(lu);
        poner(cb);
        poner(lu);
        poner(paso);
        poner(b);
        ToolBarFiltros1->insertSeparator(antes);
        (slot == 1 ? cbActividad1 : cbActividad2) = cb;
        (slot == 1 ? luActividad1 : luActividad2) = lu;
        (slot == 1 ? BtnSupFiltroActividad1 : BtnSupFiltroActividad2) = b;
        // Enter that settles a choice in the lists is the filter's, not the grid's edit command.
        for (QComboBox* x : {cb, static_cast<QComboBox*>(lu)}) m_listas_filtro.Vigilar(x);
        // Qt emits activated for a choice of the user, not for an index set by code. Code that
        // sets a slot therefore calls Elegir_Actividad or Elegir_Persona itself. The slot is
        // captured by value, as the loop variable is gone when the handler runs.
        connect(cb, qOverload<int>(&QComboBox::activated), this,
                [this, slot](int I) { Ejecutar_Protegido([&] { Elegir_Actividad(slot, I); }); });
        connect(lu, qOverload<int>(&QComboBox::activated), this,
                [this, slot] { Ejecutar_Protegido([&] { Persona_Cambiada(slot); }); });
        connect(b, &QToolButton::clicked, this, [this, b] { Ejecutar_Protegido([&] { Quitar_Filtro_Propio(b); }); });
    }
    auto* lbl = new QLabel(QStringLiteral("Estilo "), ToolBarFiltros1);
    lbl->setObjectName(QStringLiteral("LblEstilo"));
    poner(lbl);
    luEstilo = new tComboFiltroLookup(ToolBarFiltros1);
    luEstilo->setObjectName(QStringLiteral("luEstilo"));
    luEstilo->setToolTip(QStringLiteral("Filtrar registros por el estilo del álbum"));
    if (FormModuloDatos) luEstilo->SetListSource(FormModuloDatos->DataSource_De_Funcion(kEstilos));
    BtnSupFiltroEstilo = Boton_Suprimir(ToolBarFiltros1, QStringLiteral("BtnSupFiltroEstilo"),
                                        QStringLiteral("Suprimir el filtro de estilo"));
    auto* paso_estilo = new tComboUpDn(ToolBarFiltros1);
    paso_estilo->setObjectName(QStringLiteral("UdEstilo"));
    paso_estilo->SetAssociate(luEstilo);
    poner(luEstilo);
    poner(paso_estilo);
    poner(BtnSupFiltroEstilo);
    ToolBarFiltros1->insertSeparator(antes);
    m_listas_filtro.Vigilar(luEstilo);
    connect(luEstilo, qOverload<int>(&QComboBox::activated), this, [this] {
        Ejecutar_Protegido([this] {
            // A key below 0 means that no style is chosen, so there is nothing for the button to
            // remove.
            BtnSupFiltroEstilo->setEnabled(luEstilo->KeyValue() >= 0);
            Aplicar_Filtros();
        });
    });
    connect(BtnSupFiltroEstilo, &QToolButton::clicked, this,
            [this] { Ejecutar_Protegido([this] { Quitar_Filtro_Propio(BtnSupFiltroEstilo); }); });
}

void TFormMusica::Crear_Comandos_Canciones() {
    // The songs list window of the main window, once it is there.
    QAction* canciones = Accion_Principal("AccMusicaCanciones");
    BtnCanciones = new QToolButton(tbPpal);
    BtnCanciones->setObjectName(QStringLiteral("BtnCanciones"));
    OpcCanciones = new QAction(QStringLiteral("Canciones"), this);
    OpcCanciones->setObjectName(QStringLiteral("OpcCanciones"));
    OpcGridCanciones = new QAction(QStringLiteral("Canciones"), this);
    OpcGridCanciones->setObjectName(QStringLiteral("OpcGridCanciones"));
    // The songs picture of the edit pictures, as the main window's command shows it.
    QIcon icono = FormComun && FormComun->ilEdicion ? FormComun->ilEdicion->Icono(kImagenCanciones) : QIcon();
    // The command's own picture is the fallback when the shared picture list is absent or has none
    // under that index.
    if (icono.isNull() && canciones) icono = canciones->icon();
    for (QAction* a : {OpcCanciones, OpcGridCanciones}) {
        a->setIcon(icono);
        if (canciones) {
            a->setText(canciones->text());
            Marcar_Texto_Programa(a);
            connect(a, &QAction::triggered, canciones, &QAction::trigger);
            a->setEnabled(canciones->isEnabled());
            connect(canciones, &QAction::changed, a, [a, canciones] { a->setEnabled(canciones->isEnabled()); });
        } else {
            a->setEnabled(false);
        }
    }
    // The button takes text, picture and enabled state from the action and follows its later
    // changes, so it needs no updating of its own.
    BtnCanciones->setDefaultAction(OpcCanciones);
    BtnCanciones->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbPpal->insertWidget(Tras_Copiar(tbPpal), BtnCanciones);
    MenucxGrid->insertAction(Tras_Copiar(MenucxGrid), OpcGridCanciones);
    MainMenu->insertAction(Tras_Copiar(MainMenu), OpcCanciones);
}

// ---- Settings

TFormMusica::tAjustesPersonas TFormMusica::Leer_Ajustes_Personas() {
    // The fields start at odd offsets such as 5 and 9, so they are read through the endian
    // functions, which accept any alignment and give the same number on every platform. A plain
    // cast to an integer pointer would not.
    const unsigned char* b = Bloque();
    tAjustesPersonas a;
    a.Actividad1 = qFromLittleEndian<qint32>(b + kActividad1);
    a.Persona1 = qFromLittleEndian<qint32>(b + kPersona1);
    a.Actividad2 = qFromLittleEndian<qint32>(b + kActividad2);
    a.Persona2 = qFromLittleEndian<qint32>(b + kPersona2);
    a.Estilo = qFromLittleEndian<qint32>(b + kEstilo);
    return a;
}

// The counterpart of Leer_Ajustes_Personas: offsets, width and byte order must stay the same in
// both, or saved choices come back as other values.
void TFormMusica::Escribir_Ajustes_Personas(const tAjustesPersonas& A) {
    unsigned char* b = Bloque();
    qToLittleEndian<qint32>(A.Actividad1, b + kActividad1);
    qToLittleEndian<qint32>(A.Persona1, b + kPersona1);
    qToLittleEndian<qint32>(A.Actividad2, b + kActividad2);
    qToLittleEndian<qint32>(A.Persona2, b + kPersona2);
    qToLittleEndian<qint32>(A.Estilo, b + kEstilo);
}

// Sets the default activities first and lays the saved choices over them, so a saved value that is
// negative or beyond the combo's range simply leaves the default standing.
void TFormMusica::Restaurar_Filtros_Propios(bool Recordar) {
    // Songs a run that ended mid-edit left under a provisional key lose it, once per run.
    static bool huerfanas = false;
    if (!huerfanas && FormModuloDatos && FormModuloDatos->DbBds) {
        // Set before the attempt, so a failure is not tried again at each opening. The failure is
        // only logged and the window goes on opening.
        huerfanas = true;
        try {
            Desvincular_Canciones_Huerfanas(*FormModuloDatos);
        } catch (const std::exception& e) {
            qWarning("songs left by an unfinished album: %s", e.what());
        }
    }
    // The defaults: artists in the first slot, composers in the second.
    Elegir_Actividad(1, 1);
    Elegir_Actividad(2, 2);
    // The styles have to be open before a saved style can be looked up by its key further down.
    if (FormModuloDatos)
        if (tDataset* estilos = FormModuloDatos->Dataset_De_Funcion(kEstilos); estilos && !estilos->Active())
            estilos->Open();
    if (!Recordar) return;
    const tAjustesPersonas a = Leer_Ajustes_Personas();
    // In each slot the activity goes before the person, because it decides which people the list
    // holds. With activity 3 and person 12 saved, the table is first narrowed to activity 3 and
    // key 12 is then looked up in that list; the other way round it would be sought among the
    // default activity's people.
    if (a.Actividad1 >= 0 && a.Actividad1 < cbActividad1->count()) Elegir_Actividad(1, a.Actividad1);
    if (a.Persona1 >= 0) Elegir_Persona(1, a.Persona1);
    if (a.Actividad2 >= 0 && a.Actividad2 < cbActividad2->count()) Elegir_Actividad(2, a.Actividad2);
    if (a.Persona2 >= 0) Elegir_Persona(2, a.Persona2);
    if (a.Estilo >= 0) Elegir_Estilo(a.Estilo);
}

// Stores -1 for an activity combo that shows no text, and the lists give a negative key when
// nothing is chosen; Restaurar_Filtros_Propios skips both.
void TFormMusica::Guardar_Filtros_Propios() {
    tAjustesPersonas a;
    a.Actividad1 = cbActividad1->currentText().isEmpty() ? -1 : cbActividad1->currentIndex();
    a.Persona1 = qint32(luActividad1->KeyValue());
    a.Actividad2 = cbActividad2->currentText().isEmpty() ? -1 : cbActividad2->currentIndex();
    a.Persona2 = qint32(luActividad2->KeyValue());
    a.Estilo = qint32(luEstilo->KeyValue());
    Escribir_Ajustes_Personas(a);
    // The window's own tables close with it; the next show opens them again.
    for (tTabla* t : {TblActividad1, TblActividad2})
        if (t && t->Active()) t->Close();
    // This table belongs to the data module and not to the window, so it would stay open after the
    // window has gone.
    if (FormModuloDatos && FormModuloDatos->TblMusicaCancionesAlbum->Active()) FormModuloDatos->TblMusicaCancionesAlbum->Close();
}

// ---- The filters

void TFormMusica::Elegir_Actividad(int Slot, int Indice) {
    // Selects the activity, narrows the slot's people to it, reloads the list and tries to keep
    // the person chosen before. The albums are filtered again only if a person was chosen.
    QComboBox* cb = Combo_Actividad(Slot);
    tTabla* t = Tabla_Persona(Slot);
    if (Indice < 0 || Indice >= cb->count()) return;
    {
        // Signals are blocked because the steps below do all that the change calls for.
        const QSignalBlocker b(cb);
        cb->setCurrentIndex(Indice);
    }
    if (!t) return;
    const QString filtro = Filtro_Actividad_Musica(Indice);
    // On a filtered table the texts are compared; on an unfiltered one only a non-empty filter is
    // a change. A table that is already open with the right filter is left alone, so choosing the
    // same activity twice does not reload the people.
    const bool cambia = t->Filtered() ? filtro != t->Filter() : !filtro.isEmpty();
    if (!cambia && t->Active()) return;
    t->SetFilter(filtro);
    t->SetFiltered(!filtro.isEmpty());
    // The list itself is read when the user drops it down; the person kept is asked by key.
    tComboFiltroLookup* lu = Combo_Persona(Slot);
    // Taken before Cargar, since the reload may lose the selection.
    const qint64 clave = lu->KeyValue();
    lu->Cargar();
    // The name chosen is kept when the new activity lists it too, and filters on its field now.
    lu->SetKeyValue(clave);
    // Three outcomes: the person is not in the new list, so the button goes off and the albums are
    // filtered without them; the person is still there and the condition is rebuilt for the new
    // activity; or nobody was chosen, and the albums shown stay as they are.
    if (clave >= 0 && lu->KeyValue() < 0) {
        Boton_Persona(Slot)->setEnabled(false);
        Aplicar_Filtros();
    } else if (lu->KeyValue() >= 0) {
        Persona_Cambiada(Slot);
    }
}

void TFormMusica::Elegir_Persona(int Slot, qint64 Clave) {
    Combo_Persona(Slot)->SetKeyValue(Clave);
    Persona_Cambiada(Slot);
}

// The button follows the key read back from the list and not the one passed in, so a style the
// list does not hold leaves it disabled.
void TFormMusica::Elegir_Estilo(qint64 Clave) {
    luEstilo->SetKeyValue(Clave);
    BtnSupFiltroEstilo->setEnabled(luEstilo->KeyValue() >= 0);
    Aplicar_Filtros();
}

// The common end of a user's choice, a restored setting and a change of activity. The button goes
// by the text shown, whereas Condiciones_Propias goes by the key.
void TFormMusica::Persona_Cambiada(int Slot) {
    Boton_Persona(Slot)->setEnabled(!Combo_Persona(Slot)->currentText().isEmpty());
    Aplicar_Filtros();
}

void TFormMusica::Quitar_Filtro_Propio(QToolButton* Boton) {
    // When the question is refused, the filter and its button stay as they were.
    if (!Confirmar_Quitar_Filtros(!Filtrar_Al_Cambiar, false)) return;
    Boton->setEnabled(false);
    if (Boton == BtnSupFiltroEstilo) {
        luEstilo->SetKeyValue(-1);
    } else {
        // Only the person is cleared; the slot keeps its activity and its list of people.
        Combo_Persona(Boton == BtnSupFiltroActividad1 ? 1 : 2)->SetKeyValue(-1);
    }
    Aplicar_Filtros();
}

// An activity alone adds no condition; it counts only together with a person, and then decides how
// the name is searched. With a composer chosen in slot 2, a style chosen and slot 1 empty, two
// conditions result. The conditions are built on the names shown, not on the keys.
QStringList TFormMusica::Condiciones_Propias() const {
    QStringList r;
    const bool enlaces = FormModuloDatos && FormModuloDatos->Enlaces_Nombres();
    for (int slot = 1; slot <= 2; ++slot) {
        const tComboFiltroLookup* lu = Combo_Persona(slot);
        if (lu->KeyValue() >= 0)
            r << Condicion_Persona_Musica(Combo_Actividad(slot)->currentIndex(), lu->currentText(), enlaces);
    }
    if (luEstilo->KeyValue() >= 0) r << Condicion_Estilo_Musica(luEstilo->currentText(), enlaces);
    return r;
}

std::vector<QToolButton*> TFormMusica::Botones_Filtro_Propios() const {
    return {BtnSupFiltroActividad1, BtnSupFiltroActividad2, BtnSupFiltroEstilo};
}

bool TFormMusica::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Evento->type() == QEvent::KeyRelease) {
        const auto* k = static_cast<QKeyEvent*>(Evento);
        const bool quitar = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Period;
        if (quitar && (Objeto == cbActividad1 || Objeto == cbActividad2)) {
            const int slot = Objeto == cbActividad1 ? 1 : 2;
            // The slot number doubles as its default activity: slot 1 goes back to 1, artists, and
            // slot 2 to 2, composers, as in Restaurar_Filtros_Propios.
            Ejecutar_Protegido([&] { Elegir_Actividad(slot, slot); });
            return true;
        }
        if (quitar && (Objeto == luActividad1 || Objeto == luActividad2 || Objeto == luEstilo)) {
            QToolButton* b = Objeto == luActividad1   ? BtnSupFiltroActividad1
                             : Objeto == luActividad2 ? BtnSupFiltroActividad2
                                                      : BtnSupFiltroEstilo;
            // Going through the button gives the key the same question and steps as a mouse click.
            // The key is consumed even when there is no filter to remove.
            if (b->isEnabled()) b->click();
            return true;
        }
    }
    return TFormModuloLista::eventFilter(Objeto, Evento);
}

// The frame's operation runs first, so that the reload below sees its result.
void TFormMusica::Operacion_Registro(int Operacion) {
    TFormModuloLista::Operacion_Registro(Operacion);
    // A save may have added people and styles: the filter lists offer them at once.
    Ejecutar_Protegido([this] {
        for (int slot = 1; slot <= 2; ++slot) {
            tTabla* t = Tabla_Persona(slot);
            if (t && t->Active()) t->Refresh();
            tComboFiltroLookup* lu = Combo_Persona(slot);
            // The reload would lose the choice, so the key is taken before it and set again after
            // it; the style list below is handled the same way.
            const qint64 clave = lu->KeyValue();
            lu->Cargar();
            lu->SetKeyValue(clave);
        }
        if (tDataset* estilos = FormModuloDatos ? FormModuloDatos->Dataset_De_Funcion(kEstilos) : nullptr;
            estilos && estilos->Active())
            estilos->Refresh();
        const qint64 estilo = luEstilo->KeyValue();
        luEstilo->Cargar();
        luEstilo->SetKeyValue(estilo);
    });
}

// ---- The songs page

void TFormMusica::Al_Desplazar_Propio() {
    // The tab is marked from the song count kept in the album's own record, so moving through the
    // albums reads no songs for it. With no dataset, a closed one or an empty list the mark is
    // taken off.
    tDataset* d = Ds->DataSet();
    const tCampo* n = d && d->Active() && !d->IsEmpty() ? d->FindField(QStringLiteral("NumCanciones")) : nullptr;
    Marcar_Pestana(pcInfo, tsCanciones, n && n->AsInteger() > 0);
    Filtrar_Canciones_Album();
}

// Does nothing while another page is in front or the panel is folded, so stepping through the
// albums costs no song query that nobody would see.
void TFormMusica::Filtrar_Canciones_Album() {
    if (!FormModuloDatos || pcInfo->currentWidget() != tsCanciones || Panel_Info_Plegado()) return;
    tDataset* d = Ds->DataSet();
    if (!d || !d->Active()) return;
    // An empty list of albums passes key 0, so the page is not left on the songs of the album
    // shown before.
    const qint64 id = d->IsEmpty() ? 0 : d->FieldByName(QStringLiteral("Id")).AsInteger();
    if (!FormMusicaCancionesAlbumInfo) {
        // Read-only, without its toolbar. Built with the window it would cost a grid of its own
        // at every opening, for a page most openings never show.
        FormMusicaCancionesAlbumInfo = new TFormMusicaCancionesAlbum(tsCanciones, 49, 0, true);
        FormMusicaCancionesAlbumInfo->setObjectName(QStringLiteral("FormMusicaCancionesAlbumInfo"));
        FormMusicaCancionesAlbumInfo->Preparar_Informacion();
        tsCanciones->layout()->addWidget(FormMusicaCancionesAlbumInfo);
        // Narrowed to the album before it shows: shown first, the list would open its table
        // whole, every song of the collection with its album's title looked up one by one.
        FormMusicaCancionesAlbumInfo->Mostrar_Album(id, true);
        // The page is on the screen already: the list shows now, not when the events next run.
        FormMusicaCancionesAlbumInfo->show();
        // The new list has already been given this album, so the call below would only repeat it.
        return;
    }
    FormMusicaCancionesAlbumInfo->Mostrar_Album(id, true);
}

// ---- Deleting the listed albums

void TFormMusica::Mensaje_Borrar_Disponibles() {
    tDataset* d = Ds->DataSet();
    if (!d || !d->Active() || !FormModuloDatos) return;
    QVector<qint64> claves;
    // The keys are collected now because the deleted rows cannot be asked for them later. The
    // controls are switched off so that the grid does not follow the scan, and the guard switches
    // them on again even if reading throws.
    d->DisableControls();
    {
        const auto fin = qScopeGuard([d] { d->EnableControls(); });
        claves = Claves_Registros(*d);
    }
    // The command is a replaceable function that may be unset; without it, or when it returns
    // false, the songs are not touched.
    if (!Comando_Borrar_Disponibles || !Comando_Borrar_Disponibles(*this)) return;
    Habilitar_Acciones(0);
    // Only the albums that are gone: a deletion refused or undone keeps every song.
    const QVector<qint64> borrados = Albumes_Borrados(*FormModuloDatos, claves);
    if (borrados.isEmpty()) return;
    tCursorEspera cursor;
    // The answer does not decide whether the songs are dealt with, only how: with yes or no,
    // Soltar_Canciones_Albumes runs for the deleted albums and receives the choice.
    const bool borrar = Confirmar(QString(), QStringLiteral("Do you want to delete the songs of the deleted albums?"),
                                  true, taConfirmacion, tbSiNo);
    Soltar_Canciones_Albumes(*FormModuloDatos, borrados, borrar);
}

// Registers the window under the same number that Definicion_Musica gives, along with the editor,
// the collections and the contacts that belong to the module.
void Registrar_Musica() {
    Registrar_Ventana_Modulo<TFormMusica>(kMusica);
    Registrar_Editor_Musica();
    Registrar_Colecciones_Musica();
    Registrar_Agenda_Musica();
}
