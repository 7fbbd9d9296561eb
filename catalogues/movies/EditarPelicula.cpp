// The movie editor.
#include "catalogues/movies/EditarPelicula.h"

#include "catalogues/common/AnadirNombres.h"
#include "catalogues/movies/AccesoIMDB.h"
#include "catalogues/movies/ImportarPelicula.h"
#include "catalogues/movies/AgendaPeliculas.h"
#include "catalogues/movies/EditarAgendaPeliculas.h"
#include "catalogues/reference/EditarGrupo.h"
#include "catalogues/reference/MiembrosReferencia.h"
#include "catalogues/reference/SeleccionarValoresBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBCheckBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/EnlaceDatos.h"
#include "base/Configuracion.h"
#include "base/Cursores.h"
#include "base/Excepciones.h"
#include "shell/AbrirDocumento.h"
#include "shell/BotonFecha.h"
#include "shell/IconosPrograma.h"
#include "shell/ComunImagenes.h"
#include "shell/ImgComboBox.h"
#include "shell/Comun.h"
#include "shell/FormBase.h"
#include "shell/FormComun.h"
#include "shell/Principal.h"
#include "shell/UtilSistemaEntrada.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Builds the movie editor's pages over one record and handles what is special to movies: picking
// names, the internet look-up, the viewing rule and the marks on the tabs. The constructor makes
// the pages first and calls Preparar last. People are handled by a role number from 0 to 11, which
// indexes the control table, the field list, the widgets and the buttons alike, so these must keep
// one order. After a save, names found in the record's text fields can be passed on to the
// auxiliary lists, from which the pickers choose.
Q_LOGGING_CATEGORY(lcPeliculas, "tevo.catalogues.peliculas")

// The main window's command of that name (null without a main window).
QAction* Accion_Principal(const char* Nombre) {
    return FormPrincipal ? FormPrincipal->Accion(QLatin1String(Nombre)) : nullptr;
}

// One row describes a role's line on the artists page: the object name of the control, its dataset
// field, the object names of the picker button and the label, and the label's text. Only Texto may
// hold accented letters, so it is read as UTF-8 while the others are read as Latin-1.
struct tPersona {
    const char *Control, *Campo, *Boton, *Lbl, *Texto;
};
// In role order: the bit of each field's people in Actividad.
const tPersona kPersonas[12] = {
    {"edDirector", "sDirector", "BtnSelecDirector", "LblDirector", "&Director"},
    {"mReparto", "mReparto", "BtnSelecActores", "LblReparto", "&Reparto"},
    {"edProductor", "sProductor", "BtnSelecProductor", "LblProductor", "&Productor"},
    {"edGuion", "sGuion", "BtnSelecGuion", "LblGuion", "&Guión"},
    {"edMusica", "sMusica", "BtnSelecMusica", "LblMusica", "&Música"},
    {"edFotografia", "sFotografia", "BtnSelecFotografia", "LblFotografia", "&Fotografía"},
    {"edVestuario", "sVestuario", "BtnSelecVestuario", "LblVestuario", "&Vestuario"},
    {"edMontaje", "sMontaje", "BtnSelecMontaje", "LblMontaje", "M&ontaje"},
    {"edDirectorArtistico", "sDireccionArtistica", "BtnSelecDirectorArtistico", "LblDirectorArtistico",
     "Dirección &artística"},
    {"edEfectosEspeciales", "sEfectosEspeciales", "BtnSelecEfectosEspeciales", "LblEfectosEspeciales",
     "&Efectos especiales"},
    {"edEstudio", "sEstudio", "BtnSelecEstudio", "LblEstudio", "Es&tudio"},
    {"edDistribuidora", "sDistribuidora", "BtnSelecDistribuidora", "LblDistribuidora", "D&istribuidora"},
};

// Gives the length passed to Edit for a role's field: 150 for roles 2, 3 and 4 (producer,
// screenplay and music), 75 for the rest. Role 1, the cast, is a memo and does not ask for it.
int Longitud_Campo(int Rol) {
    switch (Rol) {
        case 2: case 3: case 4: return 150;
        default: return 75;
    }
}
}  // namespace

// The dataset fields in role order, the same order as kPersonas. Actualizar_Bds_Auxiliares takes
// the role from the position, so moving an entry would file people under the wrong role: sMusica
// at index 4 means its names are added as role 4.
const std::array<const char*, 12>& TFormEditarPelicula::Campos_Personas() {
    static const std::array<const char*, 12> c = {"sDirector",    "mReparto",   "sProductor",          "sGuion",
                                                  "sMusica",      "sFotografia", "sVestuario",         "sMontaje",
                                                  "sDireccionArtistica", "sEfectosEspeciales", "sEstudio",
                                                  "sDistribuidora"};
    return c;
}

// The base constructor has already made the first page, the title edit, the loan group and the
// property combo, which Crear_Pagina_Datos only lays out. Preparar comes last, when the controls
// of all the pages exist. The 3 is the function number under which Registrar_Editor_Peliculas
// registers this editor.
TFormEditarPelicula::TFormEditarPelicula(tFormMdi* Lista, QWidget* Padre)
    : TFormEditarItem(Lista, 3, 34020, true, QStringLiteral("sTitulo"), Padre) {
    setObjectName(QStringLiteral("FormEditarPelicula"));
    Crear_Pagina_Datos();
    Crear_Pagina_Artistas();
    Crear_Pagina_Adicional();
    Crear_Pagina_Soporte();
    Poner_Descripcion(QStringLiteral("mSinopsis"), QStringLiteral("Sinopsis"));
    // A second name for the base class's description memo, not another widget; it is taken after
    // Poner_Descripcion has bound the memo to the synopsis field.
    mSinopsis = mDescripcion;
    resize(659, 570);
    setMinimumSize(659, 570);
    Preparar();
}

// Lays out the first page from top to bottom: the two titles with the search button, the loan
// group inherited from the base, and a grid of basic data with two label and control pairs per
// row.
void TFormEditarPelicula::Crear_Pagina_Datos() {
    auto* v = new QVBoxLayout(tsDatos);
    auto* cabecera = new QGridLayout;
    edTitulo->setMaxLength(75);
    cabecera->addWidget(Etiqueta(tsDatos, QStringLiteral("LblTitulo"), QStringLiteral("&Título"), edTitulo), 0, 0);
    cabecera->addWidget(edTitulo, 0, 1, 1, 2);
    edTituloOriginal = Edit(tsDatos, QStringLiteral("edTituloOriginal"), QStringLiteral("sTituloOriginal"), 75);
    cabecera->addWidget(Etiqueta(tsDatos, QStringLiteral("LblTituloOriginal"), QStringLiteral("Título &original"),
                                 edTituloOriginal),
                        1, 0);
    cabecera->addWidget(edTituloOriginal, 1, 1);
    BtnIMDB = new QPushButton(QStringLiteral("&Buscar"), tsDatos);
    BtnIMDB->setObjectName(QStringLiteral("BtnIMDB"));
    BtnIMDB->setToolTip(QStringLiteral("Buscar en internet información sobre la película"));
    // While the button is disabled the search cannot start: BtnIMDBClick checks the state again,
    // and click() on a disabled button does nothing.
    BtnIMDB->setEnabled(false);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter could then
    // start a search instead of accepting the dialog.
    BtnIMDB->setAutoDefault(false);
    connect(BtnIMDB, &QPushButton::clicked, this, [this] { Ejecutar_Protegido([this] { BtnIMDBClick(); }); });
    // Lets eventFilter see the keys typed in the title before the edit does, which the space bar
    // shortcut for the search needs.
    edTitulo->installEventFilter(this);
    cabecera->addWidget(BtnIMDB, 1, 2);
    cabecera->setColumnStretch(1, 1);
    v->addLayout(cabecera);
    v->addWidget(gbPrestamo);

    gbInformacion = new QGroupBox(QStringLiteral(" Información básica "), tsDatos);
    gbInformacion->setObjectName(QStringLiteral("gbInformacion"));
    auto* g = new QGridLayout(gbInformacion);
    // The current grid row. The last item placed in a row advances it with f++, so the order of
    // the statements decides the layout: type and year are row 0, genre 1, nationality 2, group
    // and classification 3, colour and code 4, property and the two check boxes 5.
    int f = 0;
    const tFilaLookup tipo = Crear_Lookup(gbInformacion, QStringLiteral("luTipoPelicula"), QStringLiteral("pTipo"), 41,
                                          QStringLiteral("BtnTipoPelicula"), QStringLiteral("BtnLimpiarTipoPelicula"));
    luTipoPelicula = tipo.Combo;
    g->addWidget(Etiqueta(gbInformacion, QStringLiteral("LblTipoPelicula"), QStringLiteral("T&ipo"), luTipoPelicula), f, 0);
    g->addWidget(tipo.Fila, f, 1);
    edAnio = Edit(gbInformacion, QStringLiteral("edAnio"), QStringLiteral("Anio"), 4);
    edDuracion = Edit(gbInformacion, QStringLiteral("edDuracion"), QStringLiteral("DuracionMinutos"), 4);
    {
        // Year, duration and the unit share one nested row, so that together they take only the
        // grid's fourth column.
        auto* h = new QHBoxLayout;
        h->addWidget(edAnio);
        h->addWidget(Etiqueta(gbInformacion, QStringLiteral("LblDuracion"), QStringLiteral("D&uración"), edDuracion));
        h->addWidget(edDuracion);
        auto* minutos = new QLabel(QStringLiteral("minutos"), gbInformacion);
        minutos->setObjectName(QStringLiteral("LblMinutos"));
        h->addWidget(minutos);
        g->addWidget(Etiqueta(gbInformacion, QStringLiteral("LblAnio"), QStringLiteral("A&ño"), edAnio), f, 2);
        g->addLayout(h, f++, 3);
    }
    // Adds one full-width row made of a label, a text edit and its picker button, and stores both
    // widgets in the members passed by reference. Abrir runs on later clicks, long after this
    // function has returned, so the callbacks given to it capture only this and read the member
    // edit at that moment.
    const auto fila_valores = [&](tDBEdit*& Edit_, QToolButton*& Boton, const char* Nombre, const char* Campo,
                                  const char* Nombre_Boton, const char* Lbl, const char* Texto, int Longitud,
                                  std::function<void()> Abrir) {
        Edit_ = Edit(gbInformacion, QLatin1String(Nombre), QLatin1String(Campo), Longitud);
        Boton = Campo_Valores(gbInformacion, Edit_, QLatin1String(Nombre_Boton), std::move(Abrir));
        auto* h = new QHBoxLayout;
        h->setSpacing(1);
        h->addWidget(Edit_);
        h->addWidget(Boton);
        g->addWidget(Etiqueta(gbInformacion, QLatin1String(Lbl), QString::fromUtf8(Texto), Edit_), f, 0);
        g->addLayout(h, f++, 1, 1, 3);
    };
    // The number passed on must be one that Seleccionar_Lista tells apart: 40 leads to the genre
    // creator and 26 to the country one.
    fila_valores(edGenero, BtnSelecGenero, "edGenero", "sGenero", "BtnSelecGenero", "LblGenero", "&Género", 75,
                 [this] { Seleccionar_Lista(edGenero, 40, "AccGenerosPeliculas"); });
    fila_valores(edPais, BtnSelecNacionalidad, "edPais", "sPais", "BtnSelecNacionalidad", "LblPais", "&Nacionalidad", 75,
                 [this] { Seleccionar_Lista(edPais, 26, "AccPaises"); });
    const tFilaLookup grupo = Crear_Lookup(gbInformacion, QStringLiteral("luGrupo"), QStringLiteral("pGrupo"), 21,
                                           QStringLiteral("BtnGrupos"), QStringLiteral("BtnLimpiarGrupo"));
    luGrupo = grupo.Combo;
    const tFilaLookup clasif = Crear_Lookup(gbInformacion, QStringLiteral("luClasificacion"),
                                            QStringLiteral("pClasificacion"), 43, QStringLiteral("BtnClasificacion"),
                                            QStringLiteral("BtnLimpiarClasificacion"));
    luClasificacion = clasif.Combo;
    const tFilaLookup color = Crear_Lookup(gbInformacion, QStringLiteral("luColor"), QStringLiteral("pColor"), 42,
                                           QStringLiteral("BtnColor"), QStringLiteral("BtnLimpiarColor"));
    luColor = color.Combo;
    g->addWidget(Etiqueta(gbInformacion, QStringLiteral("LblGrupo"), QStringLiteral("Gr&upo"), luGrupo), f, 0);
    g->addWidget(grupo.Fila, f, 1);
    g->addWidget(Etiqueta(gbInformacion, QStringLiteral("LblClasificacion"), QStringLiteral("C&lasificación"),
                          luClasificacion),
                 f, 2);
    g->addWidget(clasif.Fila, f++, 3);
    edCodigo = Edit(gbInformacion, QStringLiteral("edCodigo"), QStringLiteral("sCodigo"), 30);
    g->addWidget(Etiqueta(gbInformacion, QStringLiteral("LblColor"), QStringLiteral("Co&lor"), luColor), f, 0);
    g->addWidget(color.Fila, f, 1);
    g->addWidget(Etiqueta(gbInformacion, QStringLiteral("LblCodigo"), QStringLiteral("Cód&igo"), edCodigo), f, 2);
    g->addWidget(edCodigo, f++, 3);
    // The property combo comes from the base class; only its label and its place in the grid are
    // decided here.
    g->addWidget(Etiqueta(gbInformacion, QStringLiteral("LblPropiedad"), QStringLiteral("&Propiedad"), cbPropiedad), f, 0);
    g->addWidget(cbPropiedad, f, 1);
    chbOriginal = new tDBCheckBox(gbInformacion);
    chbOriginal->setObjectName(QStringLiteral("chbOriginal"));
    chbOriginal->setText(QStringLiteral("&Película original"));
    chbOriginal->SetDataSource(Ds);
    chbOriginal->SetDataField(QStringLiteral("fOriginal"));
    chbVersionOriginal = new tDBCheckBox(gbInformacion);
    chbVersionOriginal->setObjectName(QStringLiteral("chbVersionOriginal"));
    chbVersionOriginal->setText(QStringLiteral("&Versión original"));
    chbVersionOriginal->SetDataSource(Ds);
    chbVersionOriginal->SetDataField(QStringLiteral("fVersionOriginal"));
    // These boxes are made by hand and not through the Edit or Crear_Lookup helpers, so their
    // change signal is connected here; ticking one then re-evaluates the accept button.
    for (tDBCheckBox* c : {chbOriginal, chbVersionOriginal}) connect(c, &tDBCheckBox::Cambiado, this, [this] { Actualizar_Boton_Aceptar(); });
    {
        auto* h = new QHBoxLayout;
        h->addWidget(chbOriginal);
        h->addWidget(chbVersionOriginal);
        h->addStretch();
        g->addLayout(h, f++, 2, 1, 2);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    v->addWidget(gbInformacion);
    v->addStretch(1);
}

// Makes one row for each role out of kPersonas. The role number serves at once as table index,
// grid row and slot in Personas and Botones_Personas.
void TFormEditarPelicula::Crear_Pagina_Artistas() {
    tsArtistas = new QWidget(PageControl);
    tsArtistas->setObjectName(QStringLiteral("tsArtistas"));
    auto* v = new QVBoxLayout(tsArtistas);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(Barra_Titulo_Pagina(tsArtistas, QStringLiteral("PanelInfoArtistas"), Ds, QStringLiteral("sTitulo")));
    gbPersonas = new QGroupBox(QStringLiteral(" Personas y empresas que intervienen en la película "), tsArtistas);
    gbPersonas->setObjectName(QStringLiteral("gbPersonas"));
    auto* g = new QGridLayout(gbPersonas);
    for (int rol = 0; rol < 12; ++rol) {
        const tPersona& p = kPersonas[rol];
        QWidget* control = nullptr;
        // The cast is the one role held in a memo, since it needs several lines. Its label and
        // button are aligned to the top so that they stay beside the first line of the taller
        // control.
        if (rol == 1) {
            mReparto = new tDBMemo(gbPersonas);
            mReparto->setObjectName(QStringLiteral("mReparto"));
            mReparto->SetDataSource(Ds);
            mReparto->SetDataField(QStringLiteral("mReparto"));
            mReparto->setFixedHeight(60);
            control = mReparto;
        } else {
            control = Edit(gbPersonas, QLatin1String(p.Control), QLatin1String(p.Campo), Longitud_Campo(rol));
        }
        Personas[size_t(rol)] = control;
        // The click handler copies rol, because the loop variable is gone by the time of a click,
        // and fetches the control from Personas through it. The same number later selects which
        // people the picker offers.
        Botones_Personas[size_t(rol)] = Campo_Valores(gbPersonas, control, QLatin1String(p.Boton),
                                                      [this, rol] { Seleccionar_Personas(Personas[size_t(rol)], rol); });
        auto* h = new QHBoxLayout;
        h->setSpacing(1);
        h->addWidget(control);
        h->addWidget(Botones_Personas[size_t(rol)], 0, Qt::AlignTop);
        g->addWidget(Etiqueta(gbPersonas, QLatin1String(p.Lbl), QString::fromUtf8(p.Texto), control), rol, 0,
                     rol == 1 ? Qt::AlignTop : Qt::Alignment());
        g->addLayout(h, rol, 1);
    }
    g->setColumnStretch(1, 1);
    v->addWidget(gbPersonas);
    v->addStretch(1);
    Insertar_Pagina(tsArtistas, QStringLiteral("Artistas"));
}

// Stacks three groups: viewing, purchase and additional data. The controls kept in members here
// are read again by Preparar_Entrada, which sets their input rules, and by
// Marcar_Pestanas_Propias, which decides whether the tab is marked.
void TFormEditarPelicula::Crear_Pagina_Adicional() {
    tsAdicional = new QWidget(PageControl);
    tsAdicional->setObjectName(QStringLiteral("tsAdicional"));
    auto* v = new QVBoxLayout(tsAdicional);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(Barra_Titulo_Pagina(tsAdicional, QStringLiteral("PanelInfoAdicional"), Ds, QStringLiteral("sTitulo")));

    gbVisionado = new QGroupBox(QStringLiteral(" Visionado "), tsAdicional);
    gbVisionado->setObjectName(QStringLiteral("gbVisionado"));
    auto* gv = new QGridLayout(gbVisionado);
    edFechaVista = Edit(gbVisionado, QStringLiteral("edFechaVista"), QStringLiteral("FechaVista"));
    // The date button is tied to the edit passed to it, so the edit has to be made first. A date
    // entered here also affects the times seen, through Regla_Veces_Vista.
    BtnFechaVista = Nuevo_Boton_Fecha(gbVisionado, QStringLiteral("BtnFechaVista"), edFechaVista,
                                      QStringLiteral("Fecha en que se vio la película"));
    edVecesVista = Edit(gbVisionado, QStringLiteral("edVecesVista"), QStringLiteral("VecesVista"), 4);
    const tFilaLookup valoracion = Crear_Lookup_Valoracion(gbVisionado);
    luValoracion = valoracion.Combo;
    gv->addWidget(Etiqueta(gbVisionado, QStringLiteral("LblFechaVista"), QStringLiteral("&Fecha visionado"), edFechaVista), 0, 0);
    gv->addLayout(Fila_Fecha(edFechaVista, BtnFechaVista), 0, 1);
    gv->addWidget(Etiqueta(gbVisionado, QStringLiteral("LblVecesVista"), QStringLiteral("&Veces vista"), edVecesVista), 0, 2);
    gv->addWidget(edVecesVista, 0, 3);
    gv->addWidget(Etiqueta(gbVisionado, QStringLiteral("LblValoracion"), QStringLiteral("Valo&ración"), luValoracion), 1, 0);
    gv->addWidget(valoracion.Fila, 1, 1, 1, 3);
    gv->setColumnStretch(1, 1);
    gv->setColumnStretch(3, 1);
    v->addWidget(gbVisionado);

    // The base class builds the whole purchase group and returns its widgets in a struct; their
    // pointers are copied into members because the struct is gone when this function ends.
    const tGrupoCompra compra = Crear_Grupo_Compra(tsAdicional);
    gbCompra = compra.Grupo;
    luPropietario = compra.Propietario;
    luCompradoEn = compra.Comprado_En;
    edCompra = compra.Fecha;
    BtnCompra = compra.Boton_Fecha;
    edPrecio = compra.Precio;
    v->addWidget(gbCompra);

    gbAdicional = new QGroupBox(QStringLiteral(" Información adicional "), tsAdicional);
    gbAdicional->setObjectName(QStringLiteral("gbAdicional"));
    auto* ga = new QGridLayout(gbAdicional);
    const tFilaLookup fuente = Crear_Lookup(gbAdicional, QStringLiteral("luFuente"), QStringLiteral("pFuente"), 25,
                                            QStringLiteral("BtnFuente"), QStringLiteral("BtnLimpiarFuente"));
    luFuente = fuente.Combo;
    edPuntuacion = Edit(gbAdicional, QStringLiteral("edPuntuacion"), QStringLiteral("Puntuacion"), 4);
    edWeb = Edit(gbAdicional, QStringLiteral("edWeb"), QStringLiteral("sWeb"), 100);
    BtnWeb = new QToolButton(gbAdicional);
    BtnWeb->setObjectName(QStringLiteral("BtnWeb"));
    BtnWeb->setToolTip(QStringLiteral("Visitar la página web de la película"));
    // Without a focus policy the button is skipped by Tab, and clicking it leaves the focus in the
    // control being edited.
    BtnWeb->setFocusPolicy(Qt::NoFocus);
    BtnWeb->setIcon(Icono_Programa(QStringLiteral("web-browser")));
    BtnWeb->setIconSize(QSize(24, 18));
    connect(BtnWeb, &QToolButton::clicked, this, [this] { Ejecutar_Protegido([this] { BtnWebClick(); }); });
    ga->addWidget(Etiqueta(gbAdicional, QStringLiteral("LblFuente"), QStringLiteral("Fuen&te"), luFuente), 0, 0);
    ga->addWidget(fuente.Fila, 0, 1);
    ga->addWidget(Etiqueta(gbAdicional, QStringLiteral("LblPuntuacion"), QStringLiteral("&Puntuación"), edPuntuacion), 0, 2);
    ga->addWidget(edPuntuacion, 0, 3);
    ga->addWidget(Etiqueta(gbAdicional, QStringLiteral("LblWeb"), QStringLiteral("&Web"), edWeb), 1, 0);
    {
        auto* h = new QHBoxLayout;
        h->setSpacing(1);
        h->addWidget(edWeb);
        h->addWidget(BtnWeb);
        ga->addLayout(h, 1, 1, 1, 3);
    }
    ga->setColumnStretch(1, 1);
    v->addWidget(gbAdicional);
    v->addStretch(1);
    Insertar_Pagina(tsAdicional, QStringLiteral("Adicional"));
}

// Holds the data of the medium and the languages. The language group is made by the base class,
// and this page adds two rows of its own to that group's grid.
void TFormEditarPelicula::Crear_Pagina_Soporte() {
    tsSoporte = new QWidget(PageControl);
    tsSoporte->setObjectName(QStringLiteral("tsSoporte"));
    auto* v = new QVBoxLayout(tsSoporte);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(Barra_Titulo_Pagina(tsSoporte, QStringLiteral("PanelInfoSoporte"), Ds, QStringLiteral("sTitulo")));
    gbSoporte = new QGroupBox(QStringLiteral(" Información sobre el soporte de la película "), tsSoporte);
    gbSoporte->setObjectName(QStringLiteral("gbSoporte"));
    auto* gs = new QGridLayout(gbSoporte);
    const tFilaLookup tipo = Crear_Lookup(gbSoporte, QStringLiteral("luTipoSoporte"), QStringLiteral("pTipoSoporte"), 17,
                                          QStringLiteral("BtnTipoSoporte"), QStringLiteral("BtnLimpiarTipoSoporte"));
    luTipoSoporte = tipo.Combo;
    const tFilaLookup video = Crear_Lookup(gbSoporte, QStringLiteral("luFormatoVideo"), QStringLiteral("pFormatoVideo"),
                                           37, QStringLiteral("BtnFormatoVideo"), QStringLiteral("BtnLimpiarFormatoVideo"));
    luFormatoVideo = video.Combo;
    const tFilaLookup audio = Crear_Lookup(gbSoporte, QStringLiteral("luFormatoAudio"), QStringLiteral("pFormatoAudio"),
                                           38, QStringLiteral("BtnFormatoAudio"), QStringLiteral("BtnLimpiarFormatoAudio"));
    luFormatoAudio = audio.Combo;
    edNumDiscos = Edit(gbSoporte, QStringLiteral("edNumDiscos"), QStringLiteral("NumDiscos"), 5);
    edNumCopias = Edit(gbSoporte, QStringLiteral("edNumCopias"), QStringLiteral("NumCopias"), 5);
    edNumCopias->setToolTip(QStringLiteral("Poner 0 si no tenemos la película en nuestra colección"));
    mEtiqueta = new tDBMemo(gbSoporte);
    mEtiqueta->setObjectName(QStringLiteral("mEtiqueta"));
    mEtiqueta->SetDataSource(Ds);
    mEtiqueta->SetDataField(QStringLiteral("mEtiqueta"));
    mEtiqueta->setFixedHeight(54);
    Vigilar(mEtiqueta);
    gs->addWidget(Etiqueta(gbSoporte, QStringLiteral("LblTipoSoporte"), QStringLiteral("&Tipo de soporte"), luTipoSoporte), 0, 0);
    gs->addWidget(tipo.Fila, 0, 1, 1, 3);
    gs->addWidget(Etiqueta(gbSoporte, QStringLiteral("LblFormatoVideo"), QStringLiteral("Formato de &vídeo"), luFormatoVideo), 1, 0);
    gs->addWidget(video.Fila, 1, 1);
    gs->addWidget(Etiqueta(gbSoporte, QStringLiteral("LblFormatoAudio"), QStringLiteral("Formato de &audio"), luFormatoAudio), 1, 2);
    gs->addWidget(audio.Fila, 1, 3);
    gs->addWidget(Etiqueta(gbSoporte, QStringLiteral("LblNumDiscos"), QStringLiteral("Nº de &discos"), edNumDiscos), 2, 0);
    gs->addWidget(edNumDiscos, 2, 1);
    gs->addWidget(Etiqueta(gbSoporte, QStringLiteral("LblNumCopias"), QStringLiteral("Nº de &copias"), edNumCopias), 2, 2);
    gs->addWidget(edNumCopias, 2, 3);
    gs->addWidget(Etiqueta(gbSoporte, QStringLiteral("LblEtiqueta"), QStringLiteral("&Etiqueta"), mEtiqueta), 3, 0, Qt::AlignTop);
    gs->addWidget(mEtiqueta, 3, 1, 1, 3);
    gs->setColumnStretch(1, 1);
    gs->setColumnStretch(3, 1);
    v->addWidget(gbSoporte);

    const tGrupoIdiomas idiomas = Crear_Grupo_Idiomas(tsSoporte);
    gbIdiomas = idiomas.Grupo;
    luIdioma = idiomas.Idioma;
    luIdiomaOriginal = idiomas.Idioma_Original;
    // The grid of the group the base class made. The rows added below are 1 and 2, so row 0 is
    // left to what the builder placed there.
    QGridLayout* gi = idiomas.Rejilla;
    // Like fila_valores on the first page, but the row is given as F and the picker is the
    // language list for each edit made with it.
    const auto fila = [&](tDBEdit*& E, QToolButton*& B, const char* Nombre, const char* Campo, const char* Boton,
                          const char* Lbl, const char* Texto, int Longitud, int F) {
        E = Edit(gbIdiomas, QLatin1String(Nombre), QLatin1String(Campo), Longitud);
        // E is a reference parameter and the click handler outlives this call, so the handler
        // keeps its own copy of the pointer.
        tDBEdit* e = E;
        B = Campo_Valores(gbIdiomas, E, QLatin1String(Boton), [this, e] { Seleccionar_Lista(e, 12, "AccIdiomas"); });
        auto* h = new QHBoxLayout;
        h->setSpacing(1);
        h->addWidget(E);
        h->addWidget(B);
        gi->addWidget(Etiqueta(gbIdiomas, QLatin1String(Lbl), QString::fromUtf8(Texto), E), F, 0);
        gi->addLayout(h, F, 1, 1, 3);
    };
    fila(edIdiomas, BtnSelecIdiomas, "edIdiomas", "sIdiomas", "BtnSelecIdiomas", "LblIdiomas", "Idio&mas", 75, 1);
    fila(edSubtitulos, BtnSelecSubtitulos, "edSubtitulos", "sSubtitulos", "BtnSelecSubtitulos", "LblSubtitulos",
         "&Subtítulos", 125, 2);
    v->addWidget(gbIdiomas);
    v->addStretch(1);
    Insertar_Pagina(tsSoporte, QStringLiteral("Soporte"));
}

// Opens the value picker for a field that holds names as text. Funcion_Lista chooses both the list
// to show and the dialog that creates a missing name; a number other than 40 or 26 is treated as
// languages, so another kind of list needs a branch of its own. Without a data module nothing
// happens.
void TFormEditarPelicula::Seleccionar_Lista(QWidget* Control, quint8 Funcion_Lista, const char* Accion) {
    if (!FormModuloDatos) return;
    tCampo* c = nullptr;
    if (auto* e = qobject_cast<tDBEdit*>(Control)) c = e->Field();
    // The picker is titled with the field's display label; a control that is not a tDBEdit, or
    // that has no field, gives an empty title.
    const QString titulo = c ? c->DisplayLabel : QString();
    tCrearSimple simple;
    tCrearConFuncion con_funcion;
    quint8 funcion = 0;
    // Genres are kept in the groups table, and their creator takes a function number besides the
    // name, so con_funcion and funcion are filled together. Countries and languages use the simple
    // creator and leave funcion at 0.
    if (Funcion_Lista == 40) {
        con_funcion = &TFormEditarGrupo::Crear_Desde_Combo;
        funcion = 40;
    } else if (Funcion_Lista == 26) {
        simple = &TFormEditarPais::Crear_Desde_Combo;
    } else {
        simple = &TFormEditarIdioma::Crear_Desde_Combo;
    }
    Seleccionar_Valores_Bd(titulo, Control, simple, {}, con_funcion, Accion_Principal(Accion),
                           FormModuloDatos->DataSource_De_Funcion(Funcion_Lista), Tecla_Seleccion, funcion,
                           QStringLiteral("Id"), QStringLiteral("sNombre"));
}

// Opens the value picker for one role. Seleccionar_Para_Actividad runs it with the people's lookup
// table, the condition for that role and the shared Actividad_Seleccion, through which the
// people's window and edit dialog know the role. The inner callback captures local variables by
// reference, so it must run before this method returns.
void TFormEditarPelicula::Seleccionar_Personas(QWidget* Control, int Rol) {
    if (!FormModuloDatos) return;
    const tCampo* c = nullptr;
    // Role 1 is a memo, which gives its field through its data link, while the other controls give
    // it directly. If neither cast succeeds, c stays null and the title is empty.
    if (auto* e = qobject_cast<tDBEdit*>(Control)) c = e->Field();
    if (auto* m = qobject_cast<tDBMemo*>(Control)) c = m->Enlace()->Field();
    Seleccionar_Para_Actividad(*FormModuloDatos->TblLuAgendaPeliculas, Condicion_Actividad(Rol), Actividad_Seleccion, Rol, [&] {
        Seleccionar_Valores_Bd(c ? c->DisplayLabel : QString(), Control, {},
                               [](tDBLookupComboBox& Combo, const QString& Texto, const QString& Padre) {
                                   TFormEditarAgendaPeliculas::Crear_Desde_Combo(Combo, Texto, Padre);
                               },
                               {}, Accion_Principal("AccAgendaPeliculas"),
                               FormModuloDatos->Fuente_Datos(QStringLiteral("DsLuAgendaPeliculas")), Tecla_Seleccion, 0,
                               QStringLiteral("Id"), QStringLiteral("sNombre"));
    });
}

// A movie with a viewing date counts as seen at least once. With a date and an empty or zero
// count, the count becomes 1; a count of 3 is kept, and without a date the count is left as it is.
// A dataset lacking either field is not touched.
void TFormEditarPelicula::Regla_Veces_Vista(tDataset& D) {
    tCampo* fecha = D.FindField(QStringLiteral("FechaVista"));
    tCampo* veces = D.FindField(QStringLiteral("VecesVista"));
    if (fecha && veces && !fecha->IsNull() && (veces->IsNull() || veces->AsInteger() == 0)) veces->SetValue(1);
}

void TFormEditarPelicula::Reglas_Campos() {
    if (tDataset* d = Dataset()) Regla_Veces_Vista(*d);
}

// Runs the list update only when the auxiliary lists are flagged as modified, so that other saves
// are spared the pass over the name fields.
void TFormEditarPelicula::Tras_Grabar() {
    if (Bds_Aux_Modificadas) Actualizar_Bds_Auxiliares();
}

// Passes the names in the record's text fields to the auxiliary tables: genres, countries, the
// twelve roles of people, then spoken and subtitle languages. Each call to Anadir_Nombres gets a
// destination that says which table and dataset receive the names and, for people, which role. The
// lists already open are refreshed at the end.
void TFormEditarPelicula::Actualizar_Bds_Auxiliares() {
    if (!FormModuloDatos) return;
    Poner_Cursor(Qt::WaitCursor);
    tQuery* vivo = FormModuloDatos->QryAgendaPeliculasVivo;
    // Runs however the method ends, also by an exception: it drops a record left half edited,
    // closes the live query and restores the cursor. Errors are swallowed because an exception
    // leaving a scope guard's destructor would end the program, and the cursor is restored after
    // the try block so that a failed cancel does not leave it waiting.
    const auto al_final = qScopeGuard([vivo] {
        try {
            if (vivo->State() == dsEdit || vivo->State() == dsInsert) vivo->Cancel();
            vivo->Close();
        } catch (...) {
        }
        Restaurar_Cursor();
    });
    tConexion& conexion = FormModuloDatos->DbBds->Conexion();
    tDataset* d = Dataset();
    // A missing dataset or field gives an empty text instead of an error, so one absent column
    // does not stop the other lists from being updated.
    const auto texto = [d](const char* Campo) {
        tCampo* c = d ? d->FindField(QLatin1String(Campo)) : nullptr;
        return c ? c->AsString() : QString();
    };
    // A new person goes in through the live query on no rows: its post rule writes sActividad.
    const auto preparar_vivo = [vivo] {
        // The query is closed before its SQL is replaced, and its filter is switched off so that
        // one left from earlier use does not apply to the rows added here.
        if (vivo->Active()) vivo->Close();
        vivo->SetFiltered(false);
        vivo->SQL = QStringList{QStringLiteral("select * from BdAgendaPeliculas where Id = -1")};
        vivo->Open();
    };
    // Genres go to the groups table with function 40, the number the genre picker also uses. The
    // -1 stands where people carry a role number, since genres have none.
    tDestinoNombres generos{QStringLiteral("BdGrupos"), FormModuloDatos->Dataset_De_Funcion(40), 40, true, -1, {}};
    Anadir_Nombres(conexion, texto("sGenero"), generos);
    tDestinoNombres paises{QStringLiteral("BdPaises"), FormModuloDatos->Dataset_De_Funcion(26), 0, false, -1, {}};
    Anadir_Nombres(conexion, texto("sPais"), paises);
    // The live query is reopened for each role, so each one starts again from an empty result. If
    // it cannot be opened, the remaining roles are given up with a warning, but the languages
    // after the loop are still processed.
    for (int rol = 0; rol < 12; ++rol) {
        try {
            preparar_vivo();
        } catch (const std::exception& e) {
            qCWarning(lcPeliculas, "movie people: %s", e.what());
            break;
        }
        tDestinoNombres personas{QStringLiteral("BdAgendaPeliculas"), vivo, 39, false, rol, {}};
        // Someone who is already in the table needs the role added to the existing row, not a
        // second row; this callback does that by Id through the same live query. For example, a
        // name in sDirector is handled with role 0 and one in sGuion with role 3.
        personas.Anadir_Rol = [vivo](qint64 Id, qint64 Bit) {
            Anadir_Rol_Persona(*vivo, QStringLiteral("BdAgendaPeliculas"), Id, Bit);
        };
        Anadir_Nombres(conexion, texto(Campos_Personas()[size_t(rol)]), personas);
    }
    // One destination serves both calls, because spoken and subtitle languages are names from the
    // same table.
    tDestinoNombres idiomas{QStringLiteral("BdIdiomas"), FormModuloDatos->Dataset_De_Funcion(12), 0, false, -1, {}};
    Anadir_Nombres(conexion, texto("sIdiomas"), idiomas);
    Anadir_Nombres(conexion, texto("sSubtitulos"), idiomas);
    // The name lists the pickers and filters show see the new names.
    for (tDataset* t : {static_cast<tDataset*>(FormModuloDatos->TblLuAgendaPeliculas), FormModuloDatos->Dataset_De_Funcion(40),
                        FormModuloDatos->Dataset_De_Funcion(26), FormModuloDatos->Dataset_De_Funcion(12)})
        try {
            // Each dataset has its own try, so a failed refresh is logged and the next list is
            // still brought up to date. Lists that are null or closed are skipped.
            if (t && t->Active()) t->Refresh();
        } catch (const std::exception& e) {
            qCWarning(lcPeliculas, "refreshing a list: %s", e.what());
        }
}

// Takes the address from the edit and not from the record, so what is on screen is what gets
// opened.
void TFormEditarPelicula::BtnWebClick() { Abrir_Web(edWeb->text()); }

// Runs the internet look-up in three steps: it opens the search dialog with a title, copies the
// dialog's results and options into one structure, and lets Importar_Datos_Internet apply them to
// this editor. Cancelling the dialog, or accepting it with no details loaded, leaves the movie as
// it was.
void TFormEditarPelicula::BtnIMDBClick() {
    // The conditions are checked here too and not left to the button's state alone: the look-up
    // needs the first page in front and a record that can be edited.
    if (PageControl->currentWidget() != tsDatos || !BtnIMDB->isEnabled() || !Editable()) return;
    TFormAccesoIMDB dialogo(this);
    // The title the options name first, else the other one.
    const bool original = int32_t(Opciones.iCampoPeliculas) == 1;
    // Blanks are trimmed before the test, so a title of spaces counts as empty. With option value
    // 1 and an original title of two spaces, the text becomes empty and the next line falls back
    // to the main title.
    QString texto = (original ? edTituloOriginal : edTitulo)->text().trimmed();
    if (texto.isEmpty()) texto = (original ? edTitulo : edTituloOriginal)->text().trimmed();
    dialogo.edTitulo->setText(texto);
    dialogo.Web_Registro = edWeb->text();
    // When Mostrar_Acceso_IMDB is set it is called in place of exec(), and its result is judged in
    // the same way.
    const int r = Mostrar_Acceso_IMDB ? Mostrar_Acceso_IMDB(dialogo) : dialogo.exec();
    if (r != QDialog::Accepted || !dialogo.Detalles_Cargados) return;
    // repaint() draws at once instead of waiting for the event loop, so the area the dialog
    // covered is redrawn before the import begins.
    repaint();
    // Everything the import needs is gathered here, including the three check boxes, so the import
    // works from this structure and does not have to know the dialog.
    trImportacionPelicula datos;
    datos.Detalles = dialogo.Detalles;
    datos.Web_Pelicula = dialogo.Web_Pelicula;
    datos.Web_Base = dialogo.Cliente()->Servicio().Web;
    datos.Caratula = dialogo.Caratula;
    datos.Hay_Caratula = dialogo.Hay_Caratula;
    datos.Modificar_Campos = dialogo.chbModificarCampos->isChecked();
    datos.Descargar_Imagen = dialogo.chbDescargarImagen->isChecked();
    datos.Reducir_Imagen = dialogo.chbReducirImagen->isChecked();
    Importar_Datos_Internet(*this, datos);
    // The import may have filled fields on other pages, so the tab marks and the accept button are
    // worked out again.
    Marcar_Pestanas();
    Actualizar_Boton_Aceptar();
}

// Makes the space bar a shortcut for the search while the title is empty and the record is in edit
// or insert state. The result says whether the key was used up: a space in an empty title gives
// true, while a letter, or a space after "El", gives false and is typed as usual. With the search
// button disabled the click has no effect, but the space is still used up.
bool TFormEditarPelicula::edTituloKeyPress(const QString& Texto) {
    tDataset* d = Dataset();
    if (Texto != QLatin1String(" ") || !d || (d->State() != dsEdit && d->State() != dsInsert) ||
        !edTitulo->text().isEmpty())
        return false;
    BtnIMDB->click();
    return true;
}

bool TFormEditarPelicula::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == edTitulo && Evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(Evento);
        // Combinations with Ctrl or Alt are left alone so that they keep their usual meaning;
        // Shift is not excluded. Returning true stops the event here, so the space never reaches
        // the edit.
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && edTituloKeyPress(k->text())) return true;
    }
    // Other events go on to the base class, whose own filtering would otherwise be lost.
    return TFormEditarItem::eventFilter(Objeto, Evento);
}

// Marks each of the three extra tabs when its page holds data, so the user can tell without
// opening it.
void TFormEditarPelicula::Marcar_Pestanas_Propias() {
    tDataset* d = Dataset();
    // The two dates are judged by the record's values and not by the text in their edits; a
    // missing dataset or field counts as no date.
    const QString fecha_compra = d && d->FindField(QStringLiteral("FechaCompra")) ? d->FieldByName(QStringLiteral("FechaCompra")).AsString() : QString();
    const QString fecha_vista = d && d->FindField(QStringLiteral("FechaVista")) ? d->FieldByName(QStringLiteral("FechaVista")).AsString() : QString();
    Marcar_Pestana(PageControl, tsAdicional,
                   Controles_Con_Texto({luFuente, edPuntuacion, edWeb, luPropietario, luCompradoEn, edPrecio,
                                        luValoracion, edVecesVista}) ||
                       !fecha_compra.isEmpty() || !fecha_vista.isEmpty());
    Marcar_Pestana(PageControl, tsSoporte,
                   Controles_Con_Texto({luTipoSoporte, luFormatoVideo, luFormatoAudio, edNumDiscos, edNumCopias,
                                        mEtiqueta, luIdioma, luIdiomaOriginal, edIdiomas, edSubtitulos}));
    bool personas = false;
    // One filled role is enough to mark the page, and once one is found the remaining controls are
    // no longer examined.
    for (QWidget* p : Personas) personas = personas || Controles_Con_Texto({p});
    Marcar_Pestana(PageControl, tsArtistas, personas);
}

// Sets the kind of input the edits accept. The numeric rules are applied in either mode, the date
// rules only when the record can be edited.
void TFormEditarPelicula::Preparar_Entrada(bool Editable) {
    for (tDBEdit* e : {edNumDiscos, edNumCopias, edAnio, edDuracion, edVecesVista}) Asignar_Control_Numero(e, 0, false);
    for (tDBEdit* e : {edPuntuacion, edPrecio}) Asignar_Control_Numero(e, 1, false);
    if (Editable)
        for (tDBEdit* e : {edFechaVista, edCompra}) Asignar_Control_Fecha(e, true);
}

// Movie-specific work when a record is shown: it resets the picture size label's colour and hands
// the three memos to the shared form, if that form exists.
void TFormEditarPelicula::Mostrar_Propio() {
    // Undoes a colour an earlier look-up left on the picture's size.
    if (LblNumBytesImg) {
        // Works on a copy of the label's palette and replaces only the text colour with the
        // editor's own, so the other colours stay as they were.
        QPalette p = LblNumBytesImg->palette();
        p.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
        LblNumBytesImg->setPalette(p);
    }
    if (FormComun) {
        FormComun->Asignar_Memo(mEtiqueta);
        FormComun->Asignar_Memo(mReparto);
        FormComun->Asignar_Memo(mSinopsis);
    }
}

// Makes this editor the one opened for function 3, the number its constructor gives the base
// class. Each request creates a new editor for the list that asks, and the caller owns it through
// the returned pointer.
void Registrar_Editor_Peliculas() {
    tFormMdi::Registrar_Editor(3, [](tFormMdi& Lista) -> std::unique_ptr<tEditorItem> {
        return std::make_unique<TFormEditarPelicula>(&Lista);
    });
}
