// The album editor.
#include "catalogues/music/EditarMusica.h"

#include "catalogues/common/DatoInternet.h"
#include "catalogues/music/AgendaMusica.h"
#include "catalogues/music/ClaveAlbum.h"
#include "catalogues/music/CondicionMusica.h"
#include "catalogues/music/ImportacionMp3.h"
#include "catalogues/music/MusicaCancionesAlbum.h"
#include "catalogues/music/NombresMusica.h"
#include "catalogues/music/AccesoCDDB.h"
#include "catalogues/music/PistasCDDB.h"
#include "catalogues/reference/EditarGrupo.h"
#include "catalogues/reference/MiembrosReferencia.h"
#include "catalogues/reference/SeleccionarValoresBd.h"
#include "data/ModDatosAux.h"
#include "data/ModuloDatos.h"
#include "data/RefrescoBd.h"
#include "platform/db/BaseDatos.h"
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
#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "base/Cursores.h"
#include "base/Excepciones.h"
#include "shell/AbrirDocumento.h"
#include "shell/BotonFecha.h"
#include "shell/BuscarTexto.h"
#include "shell/ElegirCarpeta.h"
#include "shell/Comun.h"
#include "shell/ComunImagenes.h"
#include "shell/FormBase.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "shell/Principal.h"
#include "shell/UtilSistemaEntrada.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <QScopeGuard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Builds and drives the dialog that edits one music album, and registers it so that list windows
// can create it. The constructor lays out the pages once; each run then starts in Mostrar_Propio,
// which takes a snapshot of shared state and settles the key in m_clave_album that ties the songs
// table to the album. While editing, the pickers, the collection's defaults and the CD look-up
// fill the record, and Bds_Aux_Modificadas remembers that names may have to go to their tables.
// Saving counts the songs, moves a new album's songs to its real key and adds the names; Liberar
// settles an abandoned run and puts the shared state back.
constexpr quint8 kMusica = 4, kEstilos = 45, kPaises = 26, kContactos = 46;

// Which picker a name field's button opens: the activity of the music contacts (0 to 3), or
// -1 for styles and -2 for countries.
int Actividad_Boton(const QString& Nombre) {
    // The choice rests on the object name set in Campo_Nombres, so renaming a button there without
    // changing it here sends it to the last line, the countries.
    if (Nombre == QLatin1String("BtnSelecInterprete")) return 0;
    if (Nombre == QLatin1String("BtnSelecCompositor")) return 1;
    if (Nombre == QLatin1String("BtnSelecDirector")) return 2;
    if (Nombre == QLatin1String("BtnSelecDiscografica")) return 3;
    if (Nombre == QLatin1String("BtnSelecEstilo")) return -1;
    return -2;
}
}  // namespace

// The four page builders run before the event filters are installed, because the data and
// additional pages create the name fields that the loop at the end walks over.
TFormEditarMusica::TFormEditarMusica(tFormMdi* Lista, QWidget* Padre)
    : TFormEditarItem(Lista, kMusica, 35020, false, QStringLiteral("sTitulo"), Padre) {
    setObjectName(QStringLiteral("FormEditarMusica"));
    Crear_Pagina_Datos();
    Crear_Pagina_Adicional();
    Crear_Pagina_Soporte();
    Crear_Pagina_Canciones();
    resize(680, 560);
    setMinimumSize(680, 560);
    Preparar();
    if (FormComun) FormComun->Asignar_Memo(mEtiqueta);
    // A name typed into an empty name field opens its picker; a blank into the empty title the
    // CD look-up.
    for (tDBEdit* e : {edInterprete, edCompositor, edDirector, edDiscografica, edEstilo, edPais, edTitulo})
        e->installEventFilter(this);
}

// Builds one row with a bound edit and its picker button. The edit and the button come back
// through the reference parameters and the row widget is the return value, so the caller still has
// to place the row in its own layout.
QWidget* TFormEditarMusica::Campo_Nombres(QWidget* Padre, tDBEdit*& Edit_, const QString& Nombre, const QString& Campo,
                                          int Longitud, QToolButton*& Boton, const QString& Nombre_Boton) {
    auto* fila = new QWidget(Padre);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    Edit_ = Edit(fila, Nombre, Campo, Longitud);
    h->addWidget(Edit_, 1);
    Boton = new QToolButton(fila);
    // Actividad_Boton reads this name to choose the picker: BtnSelecDirector gives 2,
    // BtnSelecEstilo gives -1.
    Boton->setObjectName(Nombre_Boton);
    Boton->setText(QStringLiteral("..."));
    Marcar_Texto_Programa(Boton);
    Boton->setAutoRaise(true);
    // A speed button: Tab goes from one name field to the next, typing into a field opens it.
    Boton->setFocusPolicy(Qt::NoFocus);
    h->addWidget(Boton);
    // The outer lambda copies the pointer that the reference parameter holds at this moment, so
    // the button must already be created here. The null QChar says that no typed key opened the
    // picker.
    connect(Boton, &QToolButton::clicked, this, [this, Boton] { Ejecutar_Protegido([&] { Abrir_Selector(Boton, QChar()); }); });
    // Only a change made while the dialog is shown counts: what a record shows when loaded does
    // not. Typed, picked, filled by the CD look-up or by the collection's defaults: the field's
    // value changed, so its names go to their tables at the save.
    Vigilar_Control(this, Edit_, [this] {
        // Listo() keeps out the changes that come from loading a record; without it, merely
        // opening an album would send its names to the tables at the next save.
        if (Listo()) Bds_Aux_Modificadas = true;
    });
    // The second watch covers values written straight into the dataset, as
    // Aplicar_Defectos_Coleccion does with sEstilo. The signal comes for the fields of the whole
    // record, so the name is compared, without regard to case.
    connect(Ds, &tFuenteDatos::RegistroCambiado, this, [this, Campo](tCampo* C) {
        if (Listo() && C && C->FieldName.compare(Campo, Qt::CaseInsensitive) == 0) Bds_Aux_Modificadas = true;
    });
    return fila;
}

// Lays the page on a grid of four columns, label and control twice over, with f as the next free
// row. Rows with a single field stretch their control over columns 1 to 3.
void TFormEditarMusica::Crear_Pagina_Datos() {
    auto* g = new QGridLayout(tsDatos);
    int f = 0;
    // Buddy is the control handed to the label when Control is only a container around it, as with
    // the title and its search button. Without a Buddy the label gets Control itself.
    auto fila = [&](const QString& Lbl, const QString& Texto, QWidget* Control, QWidget* Buddy = nullptr,
                    int Columnas = 3) {
        g->addWidget(Etiqueta(tsDatos, Lbl, Texto, Buddy ? Buddy : Control), f, 0);
        g->addWidget(Control, f++, 1, 1, Columnas);
    };
    edTitulo->setMaxLength(75);
    {
        auto* t = new QWidget(tsDatos);
        auto* h = new QHBoxLayout(t);
        h->setContentsMargins(0, 0, 0, 0);
        // Adding the title edit to this layout also makes the row widget its parent, so it moves
        // together with the search button.
        h->addWidget(edTitulo, 1);
        BtnCDDB = new QPushButton(QStringLiteral("&Buscar"), t);
        BtnCDDB->setObjectName(QStringLiteral("BtnCDDB"));
        BtnCDDB->setToolTip(QStringLiteral("Buscar la información del CD en Internet"));
        connect(BtnCDDB, &QPushButton::clicked, this, &TFormEditarMusica::BtnCDDBClick);
        h->addWidget(BtnCDDB);
        fila(QStringLiteral("LblTitulo"), QStringLiteral("&Título del álbum"), t, edTitulo);
    }
    edTituloOriginal = Edit(tsDatos, QStringLiteral("edTituloOriginal"), QStringLiteral("sTituloOriginal"), 75);
    fila(QStringLiteral("LblTituloOriginal"), QStringLiteral("Títu&lo original"), edTituloOriginal);
    edCodigo = Edit(tsDatos, QStringLiteral("edCodigo"), QStringLiteral("sCodigo"), 30);
    chbOriginal = new tDBCheckBox(tsDatos);
    chbOriginal->setObjectName(QStringLiteral("chbOriginal"));
    chbOriginal->setText(QStringLiteral("Á&lbum original"));
    chbOriginal->SetDataSource(Ds);
    chbOriginal->SetDataField(QStringLiteral("fOriginal"));
    Vigilar(chbOriginal);
    g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblCodigo"), QStringLiteral("Cód&igo"), edCodigo), f, 0);
    g->addWidget(edCodigo, f, 1);
    // Code and check box share a row: only the last widget placed advances f, so the earlier ones
    // must use f without increment.
    g->addWidget(chbOriginal, f++, 3);
    g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblPropiedad"), QStringLiteral("&Propiedad"), cbPropiedad), f, 0);
    g->addWidget(cbPropiedad, f++, 1);

    // The function number 47 is that of the collections, whose editor provides the defaults that
    // Aplicar_Defectos_Coleccion copies into the album.
    const tFilaLookup coleccion = Crear_Lookup(tsDatos, QStringLiteral("luColeccion"), QStringLiteral("pColeccion"), 47,
                                               QStringLiteral("BtnColeccion"), QStringLiteral("BtnLimpiarColeccion"));
    luColeccion = coleccion.Combo;
    fila(QStringLiteral("LblColeccion"), QStringLiteral("C&olección"), coleccion.Fila, luColeccion);
    luColeccion->installEventFilter(this);
    // A collection chosen, or created from the name typed, gives its defaults.
    connect(luColeccion, &tDBLookupComboBox::Cambiado, this, [this] { Ejecutar_Protegido([this] { Aplicar_Defectos_Coleccion(); }); });

    // The performer takes 150 characters while the other name fields take 75. Aplicar_Datos_CDDB
    // cuts its texts to these same lengths, so a change here has to be made there too.
    fila(QStringLiteral("LblInterprete"), QStringLiteral("Inté&rprete"),
         Campo_Nombres(tsDatos, edInterprete, QStringLiteral("edInterprete"), QStringLiteral("sInterprete"), 150,
                       BtnSelecInterprete, QStringLiteral("BtnSelecInterprete")),
         nullptr);
    edAnio = Edit(tsDatos, QStringLiteral("edAnio"), QStringLiteral("Anio"), 4);
    edAnio->setMaximumWidth(80);
    edDuracion = Edit(tsDatos, QStringLiteral("edDuracion"), QStringLiteral("DuracionMinutos"), 4);
    edDuracion->setMaximumWidth(80);
    {
        auto* d = new QWidget(tsDatos);
        auto* h = new QHBoxLayout(d);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(edDuracion);
        auto* minutos = new QLabel(QStringLiteral("minutos"), d);
        minutos->setObjectName(QStringLiteral("LblMinutos"));
        h->addWidget(minutos);
        h->addStretch();
        // Year and duration share one row; f moves on only with the duration's widget, the last of
        // the four.
        g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblAnio"), QStringLiteral("Añ&o"), edAnio), f, 0);
        g->addWidget(edAnio, f, 1, Qt::AlignLeft);
        g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblDuracion"), QStringLiteral("&Duración"), edDuracion), f, 2);
        g->addWidget(d, f++, 3);
    }
    fila(QStringLiteral("LblEstilo"), QStringLiteral("E&stilo"),
         Campo_Nombres(tsDatos, edEstilo, QStringLiteral("edEstilo"), QStringLiteral("sEstilo"), 75, BtnSelecEstilo,
                       QStringLiteral("BtnSelecEstilo")));
    fila(QStringLiteral("LblPais"), QStringLiteral("&Nacionalidad"),
         Campo_Nombres(tsDatos, edPais, QStringLiteral("edPais"), QStringLiteral("sPais"), 75, BtnSelecNacionalidad,
                       QStringLiteral("BtnSelecNacionalidad")));
    const tFilaLookup tipo = Crear_Lookup(tsDatos, QStringLiteral("luTipoMusica"), QStringLiteral("pTipo"), 44,
                                          QStringLiteral("BtnTipoMusica"), QStringLiteral("BtnLimpiarTipoMusica"));
    luTipoMusica = tipo.Combo;
    const tFilaLookup grupo = Crear_Lookup(tsDatos, QStringLiteral("luGrupo"), QStringLiteral("pGrupo"), 22,
                                           QStringLiteral("BtnGrupos"), QStringLiteral("BtnLimpiarGrupo"));
    luGrupo = grupo.Combo;
    g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblTipoMusica"), QStringLiteral("Tipo de &música"), luTipoMusica), f, 0);
    g->addWidget(tipo.Fila, f, 1);
    g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblGrupo"), QStringLiteral("Gr&upo"), luGrupo), f, 2);
    g->addWidget(grupo.Fila, f++, 3);
    g->addWidget(gbPrestamo, f++, 0, 1, 4);
    // After the last increment f is the first empty row. Giving it the stretch lets it take the
    // spare height, so the rows above stay together at the top.
    g->setRowStretch(f, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
}

// Stacks three groups, people, purchase and listening. The controls made by the shared helpers are
// copied into members because Marcar_Pestanas_Propias and Preparar_Entrada work on them later.
void TFormEditarMusica::Crear_Pagina_Adicional() {
    tsAdicional = new QWidget(PageControl);
    tsAdicional->setObjectName(QStringLiteral("tsAdicional"));
    auto* v = new QVBoxLayout(tsAdicional);
    v->setContentsMargins(2, 2, 2, 2);
    auto* personas = new QGroupBox(QStringLiteral(" Personas "), tsAdicional);
    personas->setObjectName(QStringLiteral("gbPersonas"));
    auto* g = new QGridLayout(personas);
    int f = 0;
    auto fila = [&](const QString& Lbl, const QString& Texto, QWidget* Control, QWidget* Buddy) {
        g->addWidget(Etiqueta(personas, Lbl, Texto, Buddy), f, 0);
        g->addWidget(Control, f++, 1, 1, 3);
    };
    // The row is built in a statement of its own because Campo_Nombres sets edCompositor, which
    // the next call passes by value as the label's control. In a single call the order of
    // evaluating the arguments is not fixed, and the old pointer could be passed.
    QWidget* c = Campo_Nombres(personas, edCompositor, QStringLiteral("edCompositor"), QStringLiteral("sCompositor"), 75,
                               BtnSelecCompositor, QStringLiteral("BtnSelecCompositor"));
    fila(QStringLiteral("LblCompositor"), QStringLiteral("C&ompositor"), c, edCompositor);
    c = Campo_Nombres(personas, edDirector, QStringLiteral("edDirector"), QStringLiteral("sDirector"), 75, BtnSelecDirector,
                      QStringLiteral("BtnSelecDirector"));
    fila(QStringLiteral("LblDirector"), QStringLiteral("&Director"), c, edDirector);
    c = Campo_Nombres(personas, edDiscografica, QStringLiteral("edDiscografica"), QStringLiteral("sDiscografica"), 75,
                      BtnSelecDiscografica, QStringLiteral("BtnSelecDiscografica"));
    fila(QStringLiteral("LblDiscografica"), QStringLiteral("D&iscográfica"), c, edDiscografica);
    const tFilaLookup fuente = Crear_Lookup(personas, QStringLiteral("luFuente"), QStringLiteral("pFuente"), 25,
                                            QStringLiteral("BtnFuente"), QStringLiteral("BtnLimpiarFuente"));
    luFuente = fuente.Combo;
    fila(QStringLiteral("LblFuente"), QStringLiteral("F&uente"), fuente.Fila, luFuente);
    {
        auto* w = new QWidget(personas);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(1);
        edWeb = Edit(w, QStringLiteral("edWeb"), QStringLiteral("sWeb"), 100);
        h->addWidget(edWeb, 1);
        BtnWeb = new QToolButton(w);
        BtnWeb->setObjectName(QStringLiteral("BtnWeb"));
        BtnWeb->setText(QStringLiteral("www"));
        Marcar_Texto_Programa(BtnWeb);
        BtnWeb->setAutoRaise(true);
        // Like the picker buttons, this one stays out of the Tab order, so the keyboard goes from
        // the address straight to the score.
        BtnWeb->setFocusPolicy(Qt::NoFocus);
        BtnWeb->setToolTip(QStringLiteral("Abrir la página web"));
        connect(BtnWeb, &QToolButton::clicked, this, [this] { BtnWebClick(); });
        h->addWidget(BtnWeb);
        fila(QStringLiteral("LblWeb"), QStringLiteral("&Web del álbum"), w, edWeb);
    }
    edPuntuacion = Edit(personas, QStringLiteral("edPuntuacion"), QStringLiteral("Puntuacion"), 4);
    edPuntuacion->setMaximumWidth(80);
    {
        auto* w = new QWidget(personas);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(edPuntuacion);
        auto* l = new QLabel(QStringLiteral("(en Internet)"), w);
        l->setObjectName(QStringLiteral("LblPuntuacion2"));
        h->addWidget(l);
        h->addStretch();
        fila(QStringLiteral("LblPuntuacion"), QStringLiteral("&Puntuación"), w, edPuntuacion);
    }
    g->setColumnStretch(1, 1);
    v->addWidget(personas);

    // The group arrives as a structure of pointers; each is kept in a member so that the price
    // gets its number entry and the date its date entry in Preparar_Entrada.
    const tGrupoCompra compra = Crear_Grupo_Compra(tsAdicional);
    gbCompra = compra.Grupo;
    luPropietario = compra.Propietario;
    luCompradoEn = compra.Comprado_En;
    edCompra = compra.Fecha;
    BtnCompra = compra.Boton_Fecha;
    edPrecio = compra.Precio;
    v->addWidget(gbCompra);

    auto* escucha = new QGroupBox(QStringLiteral(" Audición "), tsAdicional);
    escucha->setObjectName(QStringLiteral("gbEscucha"));
    auto* ge = new QGridLayout(escucha);
    const tFilaLookup valoracion = Crear_Lookup_Valoracion(escucha);
    luValoracion = valoracion.Combo;
    edFechaEscucha = Edit(escucha, QStringLiteral("edFechaEscucha"), QStringLiteral("FechaEscucha"));
    BtnFechaEscucha = Nuevo_Boton_Fecha(escucha, QStringLiteral("BtnFechaEscucha"), edFechaEscucha,
                                        QStringLiteral("Fecha de escucha"));
    ge->addWidget(Etiqueta(escucha, QStringLiteral("LblValoracion"), QStringLiteral("&Valoración"), luValoracion), 0, 0);
    ge->addWidget(valoracion.Fila, 0, 1);
    ge->addWidget(Etiqueta(escucha, QStringLiteral("LblFechaEscucha"), QStringLiteral("Fec&ha de escucha"), edFechaEscucha),
                  0, 2);
    ge->addLayout(Fila_Fecha(edFechaEscucha, BtnFechaEscucha), 0, 3);
    ge->setColumnStretch(1, 1);
    v->addWidget(escucha);
    v->addStretch(1);
    Insertar_Pagina(tsAdicional, QStringLiteral("Adicional"));
}

// Same grid of four columns as the data page, with f as the next free row and the last widget of
// each row advancing it.
void TFormEditarMusica::Crear_Pagina_Soporte() {
    tsSoporte = new QWidget(PageControl);
    tsSoporte->setObjectName(QStringLiteral("tsSoporte"));
    auto* g = new QGridLayout(tsSoporte);
    int f = 0;
    const tFilaLookup tipo = Crear_Lookup(tsSoporte, QStringLiteral("luTipoSoporte"), QStringLiteral("pTipoSoporte"), 17,
                                          QStringLiteral("BtnTipoSoporte"), QStringLiteral("BtnLimpiarTipoSoporte"));
    luTipoSoporte = tipo.Combo;
    g->addWidget(Etiqueta(tsSoporte, QStringLiteral("LblTipoSoporte"), QStringLiteral("&Tipo de soporte"), luTipoSoporte),
                 f, 0);
    g->addWidget(tipo.Fila, f++, 1, 1, 3);
    edNumDiscos = Edit(tsSoporte, QStringLiteral("edNumDiscos"), QStringLiteral("NumDiscos"), 5);
    edNumOrden = Edit(tsSoporte, QStringLiteral("edNumOrden"), QStringLiteral("NumOrdenDisco"), 5);
    edNumCopias = Edit(tsSoporte, QStringLiteral("edNumCopias"), QStringLiteral("NumCopias"), 5);
    edNumCopias->setToolTip(QStringLiteral("Poner 0 si no tenemos el álbum en nuestra colección"));
    for (tDBEdit* e : {edNumDiscos, edNumOrden, edNumCopias}) e->setMaximumWidth(80);
    g->addWidget(Etiqueta(tsSoporte, QStringLiteral("LblNumDiscos"), QStringLiteral("&Número de discos"), edNumDiscos), f, 0);
    g->addWidget(edNumDiscos, f, 1, Qt::AlignLeft);
    g->addWidget(Etiqueta(tsSoporte, QStringLiteral("LblNumOrden"), QStringLiteral("Nú&mero de orden del disco"), edNumOrden),
                 f, 2);
    g->addWidget(edNumOrden, f++, 3, Qt::AlignLeft);
    g->addWidget(Etiqueta(tsSoporte, QStringLiteral("LblNumCopias"), QStringLiteral("Número de c&opias"), edNumCopias), f, 0);
    g->addWidget(edNumCopias, f++, 1, Qt::AlignLeft);
    mEtiqueta = new tDBMemo(tsSoporte);
    mEtiqueta->setObjectName(QStringLiteral("mEtiqueta"));
    mEtiqueta->SetDataSource(Ds);
    mEtiqueta->SetDataField(QStringLiteral("mEtiqueta"));
    Vigilar(mEtiqueta);
    g->addWidget(Etiqueta(tsSoporte, QStringLiteral("LblEtiqueta"), QStringLiteral("&Etiqueta"), mEtiqueta), f, 0,
                 Qt::AlignTop);
    g->addWidget(mEtiqueta, f++, 1, 1, 3);
    // Both language combos use function 12 and so the same table; what separates them is the
    // field, pIdioma or pIdiomaOriginal, and the names of their buttons.
    const tFilaLookup idioma = Crear_Lookup(tsSoporte, QStringLiteral("luIdioma"), QStringLiteral("pIdioma"), 12,
                                            QStringLiteral("BtnIdiomas"), QStringLiteral("BtnLimpiarIdioma"));
    luIdioma = idioma.Combo;
    const tFilaLookup original = Crear_Lookup(tsSoporte, QStringLiteral("luIdiomaOriginal"), QStringLiteral("pIdiomaOriginal"),
                                              12, QStringLiteral("BtnIdiomas2"), QStringLiteral("BtnLimpiarIdioma2"));
    luIdiomaOriginal = original.Combo;
    g->addWidget(Etiqueta(tsSoporte, QStringLiteral("LblIdioma"), QStringLiteral("I&dioma principal"), luIdioma), f, 0);
    g->addWidget(idioma.Fila, f++, 1, 1, 3);
    g->addWidget(Etiqueta(tsSoporte, QStringLiteral("LblIdiomaOriginal"), QStringLiteral("Idioma o&riginal"),
                          luIdiomaOriginal),
                 f, 0);
    g->addWidget(original.Fila, f++, 1, 1, 3);
    g->setRowStretch(f, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    Insertar_Pagina(tsSoporte, QStringLiteral("Soporte"));
}

// Embeds the songs window as a page and hooks its callback, through which changes to the songs
// reach the tab mark, the search commands and the accept button of this dialog.
void TFormEditarMusica::Crear_Pagina_Canciones() {
    tsCanciones = new QWidget(PageControl);
    tsCanciones->setObjectName(QStringLiteral("tsCanciones"));
    auto* v = new QVBoxLayout(tsCanciones);
    v->setContentsMargins(2, 2, 2, 2);
    FormMusicaCancionesAlbumEd = new TFormMusicaCancionesAlbum(tsCanciones);
    FormMusicaCancionesAlbumEd->setObjectName(QStringLiteral("FormMusicaCancionesAlbumEd"));
    // The callback captures this and the songs window is a child of the page, so the two live and
    // end with the dialog.
    FormMusicaCancionesAlbumEd->Tras_Comando = [this] {
        const int n = FormMusicaCancionesAlbumEd->Num_Canciones();
        Marcar_Pestana(PageControl, tsCanciones, n > 0);
        Habilitar_Busqueda();
        // An album changed only through its songs can be accepted: saving writes its count.
        if (Editable() && !BtnAceptar->isEnabled()) {
            // The flag takes the button's state after the update, not simply true: it is set only
            // if the button really became enabled. The outer test skips this when the button was
            // already enabled by a change of the record, so done() can tell the two cases apart.
            Actualizar_Boton_Aceptar();
            m_aceptar_por_canciones = BtnAceptar->isEnabled();
        }
    };
    // Shown with the dialog, every run: while shown it is the list the shared commands reach.
    FormMusicaCancionesAlbumEd->hide();
    v->addWidget(FormMusicaCancionesAlbumEd);
    // After the location page, before the notes.
    PageControl->insertTab(PageControl->indexOf(tsUbicacion) + 1, tsCanciones, QStringLiteral("Canciones"));
}

// ---- Show, marks and entry

void TFormEditarMusica::done(int Resultado) {
    // Closing without accepting when only the songs had enabled the button. An accepted close, or
    // a button enabled by the record itself, goes straight to the base class below.
    if (Resultado != QDialog::Accepted && m_aceptar_por_canciones && BtnAceptar->isEnabled()) {
        // A change of the record itself still asks (the frame's own test of the dataset).
        BtnAceptar->setEnabled(false);
        TFormEditarItem::done(Resultado);
        // Still visible means that the base class did not close the dialog. The button is given
        // back then, or the album could no longer be accepted for its songs.
        if (isVisible()) BtnAceptar->setEnabled(true);
        return;
    }
    TFormEditarItem::done(Resultado);
}

// Starts a run: clears what the previous one left, stores the shared state that Liberar restores,
// and then settles the album key before the songs are shown. The snapshot has to come first, since
// the later steps change what it records.
void TFormEditarMusica::Mostrar_Propio() {
    m_aceptar_por_canciones = false;
    Bds_Aux_Modificadas = false;
    Tecla_Seleccion = QChar();
    m_trasladadas = false;
    // Taken before Refrescar_Canciones shows the songs window, which becomes the active list; read
    // later, it would hold that window and the list that opened the editor could not be restored.
    m_mdi_activo = FormMdiActivo;
    if (FormComun) {
        // Habilitar_Busqueda changes these actions further down, so their state is read here,
        // while it is still that of the window underneath.
        m_busqueda_activa = FormComun->AccBuscar && FormComun->AccBuscar->isEnabled();
        m_localizar_activo = FormComun->AccLocalizar && FormComun->AccLocalizar->isEnabled();
    }
    for (QToolButton* b : {BtnSelecInterprete, BtnSelecCompositor, BtnSelecDirector, BtnSelecDiscografica, BtnSelecEstilo,
                           BtnSelecNacionalidad}) {
        // Pairs each button with its field. The country is the remaining case, so a button added
        // to the loop needs its own branch here or it takes the country's label.
        tDBEdit* e = b == BtnSelecInterprete     ? edInterprete
                     : b == BtnSelecCompositor   ? edCompositor
                     : b == BtnSelecDirector     ? edDirector
                     : b == BtnSelecDiscografica ? edDiscografica
                     : b == BtnSelecEstilo       ? edEstilo
                                                 : edPais;
        const tCampo* c = e->Field();
        b->setToolTip(QStringLiteral("Select ") + (c && !c->DisplayLabel.isEmpty() ? c->DisplayLabel : QString()));
        QPixmap glifo;
        if (FormComun && FormComun->Glyph_De_Lista(FormComun->ilEdicion, 3, glifo)) b->setIcon(QIcon(glifo));
        // Selector_Valores is a static that can be replaced or left empty, and without it the
        // button would have nothing to open.
        b->setEnabled(Editable() && bool(Selector_Valores));
    }
    // The CD look-up only fills a record that can be changed.
    BtnCDDB->setEnabled(Editable());
    // The songs are kept under the album's key; a new album's under a key of this run.
    tDataset* d = Dataset();
    if (Modo_Edicion() == meNuevo && FormModuloDatos) {
        // A new album has no Id yet, so its songs hang from a provisional key. Tras_Post and
        // Liberar recognise such a key by its being below zero.
        m_clave_album = Nueva_Clave_Provisional(*FormModuloDatos);
    } else {
        const QVariant id = Valor_Registro(d, QStringLiteral("Id"));
        // With no Id the key is 0, which stands for no album: Preguntar_Canciones,
        // Refrescar_Fila_Lista and Liberar do nothing with it.
        m_clave_album = id.isValid() ? id.toLongLong() : 0;
    }
    if (FormModuloDatos) {
        tTabla* t = FormModuloDatos->TblMusicaCancionesAlbum;
        // Limits the shared songs table to this album, for key 12 with the text "pAlbum = 12". It
        // is set before Refrescar_Canciones so that the list and its count see only these songs.
        t->SetFilter(QStringLiteral("pAlbum = %1").arg(m_clave_album));
        t->SetFiltered(true);
    }
    Refrescar_Canciones();
    m_texto_coleccion = luColeccion->currentText();
    Habilitar_Busqueda();
    if (PageControl->currentWidget() == tsCanciones && Editable()) Actualizar_Boton_Aceptar();
}

// Reloads the songs for the current key and then marks their tab. The mark comes last because it
// depends on the count after the load. The second argument makes the list read-only when the album
// cannot be edited.
void TFormEditarMusica::Refrescar_Canciones() {
    if (!FormModuloDatos) return;
    FormMusicaCancionesAlbumEd->Mostrar_Album(m_clave_album, !Editable());
    // isHidden() tells only whether the window itself was hidden. isVisible() would also be false
    // when another tab is in front, and would call show() without need.
    if (FormMusicaCancionesAlbumEd->isHidden()) FormMusicaCancionesAlbumEd->show();
    Marcar_Pestana(PageControl, tsCanciones, FormMusicaCancionesAlbumEd->Num_Canciones() > 0);
}

void TFormEditarMusica::Marcar_Pestanas_Propias() {
    // In view mode the songs follow the record shown.
    if (Modo_Edicion() == meVer) {
        const QVariant id = Valor_Registro(Dataset(), QStringLiteral("Id"));
        const qint64 clave = id.isValid() ? id.toLongLong() : 0;
        // The songs are reloaded only when the record shown has changed; repeated calls on the
        // same album just renew the marks.
        if (clave != m_clave_album) {
            m_clave_album = clave;
            if (FormModuloDatos) {
                FormModuloDatos->TblMusicaCancionesAlbum->SetFilter(QStringLiteral("pAlbum = %1").arg(clave));
                Refrescar_Canciones();
            }
            Habilitar_Busqueda();
        }
    }
    // The tab is marked from what the controls show, so a control added to the page has to be
    // added to this list as well. The same holds for the next one.
    Marcar_Pestana(PageControl, tsAdicional,
                   Controles_Con_Texto({edCompositor, edDirector, edDiscografica, luPropietario, luCompradoEn, edCompra,
                                        edPrecio, luValoracion, edFechaEscucha, luFuente, edPuntuacion, edWeb}));
    Marcar_Pestana(PageControl, tsSoporte,
                   Controles_Con_Texto({luTipoSoporte, edNumDiscos, edNumOrden, edNumCopias, mEtiqueta, luIdioma,
                                        luIdiomaOriginal}));
    // The songs are rows of another table, not controls of the record, so this mark comes from
    // their count.
    Marcar_Pestana(PageControl, tsCanciones, FormMusicaCancionesAlbumEd->Num_Canciones() > 0);
}

void TFormEditarMusica::Preparar_Entrada(bool Editable_) {
    // The number entry is set in every mode, while the date entry below is set only when the album
    // can be edited.
    for (tDBEdit* e : {edNumDiscos, edNumOrden, edNumCopias, edAnio, edDuracion}) Asignar_Control_Numero(e, 0, false);
    Asignar_Control_Numero(edPrecio, 2, false);
    Asignar_Control_Numero(edPuntuacion, 2, false);
    if (Editable_)
        for (tDBEdit* e : {edFechaEscucha, edCompra}) Asignar_Control_Fecha(e, true);
}

// Search belongs to viewing: all three commands go off while the album can be edited. In view mode
// find and locate are on, and repeat only if there is a text to look for. Liberar later puts back
// the state from before the dialog.
void TFormEditarMusica::Habilitar_Busqueda() {
    if (!FormComun || !FormComun->AccBuscar) return;
    if (Editable()) {
        // The test above covers only AccBuscar, so each action is checked again before it is used.
        for (QAction* a : {FormComun->AccBuscar, FormComun->AccRepBuscar, FormComun->AccLocalizar})
            if (a) a->setEnabled(false);
        return;
    }
    FormComun->AccBuscar->setEnabled(true);
    if (FormComun->AccLocalizar) FormComun->AccLocalizar->setEnabled(true);
    if (FormComun->AccRepBuscar) {
        // The search window or its combo may not exist, so both pointers are tested before the
        // text is read.
        const bool texto = FormBuscarTexto && FormBuscarTexto->cbTextoBuscado &&
                           !FormBuscarTexto->cbTextoBuscado->currentText().isEmpty();
        FormComun->AccRepBuscar->setEnabled(texto);
    }
}

// ---- The songs' folder import

void TFormEditarMusica::AccLeerDirectorioClick() {
    // Importing writes songs, so it needs the data module and an album open for editing; otherwise
    // the command does nothing.
    if (!FormModuloDatos || !Editable()) return;
    FormMusicaCancionesAlbumEd->AccLeerDirectorioClick();
}

// Imports a folder given by the caller. When the album cannot be edited it returns an empty result
// instead of raising an error, so the caller has to be ready for that.
trResultadoImportacionMp3 TFormEditarMusica::Importar_Carpeta(const QString& Carpeta) {
    if (!FormModuloDatos || !Editable()) return {};
    // The songs window is first set to this album's key and made writable, so that the songs read
    // from the folder go under this album.
    FormMusicaCancionesAlbumEd->Mostrar_Album(m_clave_album, false);
    return FormMusicaCancionesAlbumEd->Leer_Directorio(Carpeta);
}

// ---- Name fields and their pickers

TFormEditarMusica::tSelectorValores TFormEditarMusica::Selector_Valores = &TFormEditarMusica::Seleccionar_Valores;

// The value Selector_Valores starts with. It chooses how a name missing from the list is created,
// by function number, and hands the rest to the shared picker. Of the two creators only one is
// set, and the first parameter is not used here.
void TFormEditarMusica::Seleccionar_Valores(QWidget*, tDBEdit* Edit, tFuenteDatos* Lista, quint8 Funcion,
                                            const QString& Accion, QChar Tecla) {
    if (!Edit) return;
    tCrearSimple simple;
    tCrearConFuncion con_funcion;
    // The creator for styles also takes the function number and passes it on to TFormEditarGrupo,
    // so it needs the other callback type.
    if (Funcion == kEstilos)
        con_funcion = [](tDBLookupComboBox& Combo, const QString& Texto, quint8 F) {
            TFormEditarGrupo::Crear_Desde_Combo(Combo, Texto, F);
        };
    else if (Funcion == kPaises)
        simple = &TFormEditarPais::Crear_Desde_Combo;
    else
        // A contact made here gets the activity being picked for (Actividad_Seleccion).
        simple = &TFormEditarAgendaMusica::Crear_Desde_Combo;
    const tCampo* c = Edit->Field();
    // Without a main window there is no action to pass, and the picker receives null.
    QAction* accion = FormPrincipal ? FormPrincipal->Accion(Accion) : nullptr;
    Seleccionar_Valores_Bd(c ? c->DisplayLabel : QString(), Edit, simple, {}, con_funcion, accion, Lista, Tecla,
                           Funcion, QStringLiteral("Id"), QStringLiteral("sNombre"));
}

// Common entry for the buttons and for typing into an empty field. Typing "m" into the empty
// performer gives activity 0, and so Seleccionar_Contactos(0, edInterprete) with "m" as the key.
void TFormEditarMusica::Abrir_Selector(QToolButton* Boton, QChar Tecla) {
    if (!Selector_Valores || !Editable()) return;
    Tecla_Seleccion = Tecla;
    // Clears the key on every way out, the early returns and an exception included, so the next
    // picker does not start with an old letter.
    const auto fin = qScopeGuard([this] { Tecla_Seleccion = QChar(); });
    const int a = Actividad_Boton(Boton->objectName());
    if (a >= 0) {
        tDBEdit* e = a == 0 ? edInterprete : a == 1 ? edCompositor : a == 2 ? edDirector : edDiscografica;
        Seleccionar_Contactos(a, e);
        return;
    }
    // Needed for the styles and countries below; the contacts branch makes the same test inside
    // Seleccionar_Contactos.
    if (!FormModuloDatos) return;
    if (a == -1)
        Selector_Valores(this, edEstilo, FormModuloDatos->DataSource_De_Funcion(kEstilos), kEstilos,
                         QStringLiteral("AccEstilosMusica"), Tecla_Seleccion);
    else
        Selector_Valores(this, edPais, FormModuloDatos->DataSource_De_Funcion(kPaises), kPaises,
                         QStringLiteral("AccPaises"), Tecla_Seleccion);
}

void TFormEditarMusica::Seleccionar_Contactos(int Actividad, tDBEdit* Edit_) {
    if (!Selector_Valores || !FormModuloDatos) return;
    // The activities here count from 0 but the filter is asked for with one more: for the
    // director, activity 2, it is Filtro_Actividad_Musica(3). Actividad_Seleccion goes with the
    // number not increased. The picker is passed as a callback so that it runs inside this call.
    Seleccionar_Para_Actividad(*FormModuloDatos->TblLuAgendaMusica, Filtro_Actividad_Musica(Actividad + 1),
                               TFormAgendaMusica::Actividad_Seleccion, Actividad, [&] {
                                   // Function 0 is neither styles nor countries, so
                                   // Seleccionar_Valores falls into its last branch, the contacts'
                                   // editor. The key is read from the member, which Abrir_Selector
                                   // holds until the picker returns.
                                   Selector_Valores(this, Edit_, FormModuloDatos->Fuente_Datos(QStringLiteral("DsLuAgendaMusica")),
                                                    0, QStringLiteral("AccAgendaMusica"), Tecla_Seleccion);
                               });
}

// Turns the first key typed into an empty field into a command. This works only with the dataset
// in edit or insert; whatever is not consumed goes on to the base class.
bool TFormEditarMusica::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(Evento);
        tDataset* d = Dataset();
        const bool editando = d && (d->State() == dsEdit || d->State() == dsInsert);
        const QString texto = k->text();
        // Codes below 32 are control characters, such as Tab (9) or Enter (13), and must keep
        // their usual effect. Ctrl and Alt combinations are left alone too, so shortcuts work in
        // an empty field.
        const bool imprimible = !texto.isEmpty() && texto.at(0).unicode() >= 32 &&
                                !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (editando && imprimible) {
            auto* e = qobject_cast<tDBEdit*>(Objeto);
            if (e && e == edTitulo) {
                // A blank into the empty title asks the CD look-up, once it is there.
                if (e->text().isEmpty() && texto == QLatin1String(" ") && BtnCDDB->isEnabled()) {
                    BtnCDDB->click();
                    // The blank is consumed, so it does not end up in the title after the look-up.
                    // Any other character, or a blank in a title with text, is typed as usual.
                    return true;
                }
            } else if (e && e->text().isEmpty() && Selector_Valores) {
                // Reached only with the field empty: in a field that already has text, keys just
                // edit it. The country is again the remaining case.
                QToolButton* b = e == edInterprete     ? BtnSelecInterprete
                                 : e == edCompositor   ? BtnSelecCompositor
                                 : e == edDirector     ? BtnSelecDirector
                                 : e == edDiscografica ? BtnSelecDiscografica
                                 : e == edEstilo       ? BtnSelecEstilo
                                                       : BtnSelecNacionalidad;
                // A blank only asks for the picker and is passed on as no key; a letter is passed
                // as it is.
                const QChar tecla = texto.at(0) == QLatin1Char(' ') ? QChar() : texto.at(0);
                Ejecutar_Protegido([&] { Abrir_Selector(b, tecla); });
                // Consuming the key keeps the letter from also being typed into the field whose
                // value the picker sets.
                return true;
            }
        }
    }
    if (Objeto == luColeccion && Evento->type() == QEvent::FocusIn) m_texto_coleccion = luColeccion->currentText();
    return TFormEditarItem::eventFilter(Objeto, Evento);
}

// ---- Collection defaults

void TFormEditarMusica::Aplicar_Defectos_Coleccion() {
    // Listo() keeps a record that is just being loaded from receiving defaults; only a choice made
    // in the shown dialog counts.
    if (!Editable() || !Listo() || !FormModuloDatos) return;
    tDataset* d = Dataset();
    if (!d || (d->State() != dsEdit && d->State() != dsInsert)) return;
    const QVariant coleccion = Valor_Registro(d, QStringLiteral("pColeccion"));
    m_texto_coleccion = luColeccion->currentText();
    // Clearing the collection ends here: values copied from it earlier stay in the album.
    if (!coleccion.isValid()) return;
    // Read as it stands now: a collection another user deleted meanwhile gives nothing.
    const std::vector<tFila> filas = FormModuloDatos->DbBds->Conexion().Consultar(
        QStringLiteral("select sEstilo, sDiscografica, Precio from BdColeccionesMusica where Id = ?"), {coleccion});
    if (filas.empty()) return;
    const tFila& f = filas.front();
    // A field with only blanks counts as empty, just like a null one.
    const auto vacio = [d](const char* Campo) {
        const tCampo& c = d->FieldByName(QLatin1String(Campo));
        return c.IsNull() || c.AsString().trimmed().isEmpty();
    };
    // Defaults fill gaps only. An album with style "Jazz" keeps it whatever the collection says,
    // and an empty default is not written, so it does not mark the record as changed.
    if (vacio("sEstilo") && !f[0].toString().isEmpty()) d->FieldByName(QStringLiteral("sEstilo")).SetValue(f[0].toString());
    if (vacio("sDiscografica") && !f[1].toString().isEmpty())
        d->FieldByName(QStringLiteral("sDiscografica")).SetValue(f[1].toString());
    // The price is tested for null, not for being zero, so a collection price of 0 is copied as a
    // price.
    if (vacio("PrecioCompra") && !f[2].isNull()) d->FieldByName(QStringLiteral("PrecioCompra")).SetValue(f[2].toDouble());
    // The values went in through the dataset, so the tab marks and the accept button are renewed
    // here.
    Marcar_Pestanas();
    Actualizar_Boton_Aceptar();
}

// ---- Saving, deleting, closing

void TFormEditarMusica::Reglas_Campos() {
    tDataset* d = Dataset();
    if (!d || !FormModuloDatos) return;
    // Counts the rows of the songs table instead of adding up changes, so the stored number
    // follows the songs. For a new album this looks under the provisional key, where its songs
    // still are before Tras_Post moves them.
    d->FieldByName(QStringLiteral("NumCanciones")).SetValue(Contar_Canciones(*FormModuloDatos, m_clave_album));
}

// Acts only for a new album, the one case with a key below zero; an existing album's songs already
// hang from its real key.
void TFormEditarMusica::Tras_Post() {
    tDataset* d = Dataset();
    if (!d || !FormModuloDatos || m_clave_album >= 0) return;
    // The new album's key: its songs move to it inside the insert's transaction.
    QVariant id = Valor_Registro(d, QStringLiteral("Id"));
    // The record may not show its Id right after the insert, so the last inserted key is used
    // instead.
    if (!id.isValid()) id = d->Ultima_Clave_Insertada();
    // Without a real, positive key nothing is moved, and the flag stays off so that Liberar still
    // deals with the songs.
    if (!id.isValid() || id.toLongLong() <= 0) return;
    Trasladar_Canciones(*FormModuloDatos, m_clave_album, id.toLongLong());
    // m_clave_album keeps its provisional value, so this flag is what tells Liberar that the songs
    // are no longer under it.
    m_trasladadas = true;
}

// Runs the additions only if a name field changed in this run; an album saved for another reason
// does not go through the name tables.
void TFormEditarMusica::Tras_Aceptar() {
    if (Bds_Aux_Modificadas) Actualizar_Bds_Auxiliares();
}

void TFormEditarMusica::Actualizar_Bds_Auxiliares() {
    tDataset* d = Dataset();
    if (!d || !FormModuloDatos) return;
    const auto texto = [d](const char* Campo) { return d->FieldByName(QLatin1String(Campo)).AsString(); };
    // The texts as saved, read before the contacts' twin is touched.
    const QString estilo = texto("sEstilo"), pais = texto("sPais"), interprete = texto("sInterprete"),
                  compositor = texto("sCompositor"), director = texto("sDirector"), discografica = texto("sDiscografica");
    try {
        // One object takes all six texts. The last number is the activity, the same 0 to 3 that
        // Actividad_Boton gives. The texts share one try block, so an exception skips those still
        // to come.
        tAdicionNombresMusica adicion(*FormModuloDatos);
        adicion.Anadir(estilo, kEstilos);
        adicion.Anadir(pais, kPaises);
        adicion.Anadir(interprete, kContactos, 0);
        adicion.Anadir(compositor, kContactos, 1);
        adicion.Anadir(director, kContactos, 2);
        adicion.Anadir(discografica, kContactos, 3);
    } catch (const std::exception& e) {
        // The album is saved; a list that cannot take its names is only noted.
        Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Actualizar_Bds_Auxiliares\r") +
                                                        QString::fromUtf8(e.what()));
    }
}

void TFormEditarMusica::Anadir_Nombres(const QString& Texto, quint8 Funcion, int Actividad) {
    // The leading :: is needed: without it the name would resolve to this method, not to the free
    // function that takes the data module.
    if (FormModuloDatos) ::Anadir_Nombres(*FormModuloDatos, Texto, Funcion, Actividad);
}

// Settles the songs of an album that no longer exists or was never saved. Negative keys are valid
// here, since Liberar passes the provisional one; only 0 is refused.
void TFormEditarMusica::Preguntar_Canciones(qint64 Album) {
    if (!FormModuloDatos || Album == 0) return;
    const int n = Contar_Canciones(*FormModuloDatos, Album);
    // An album without songs is left without asking the user.
    if (n <= 0) return;
    const bool borrar =
        Confirmar(QString(), QStringLiteral("Do you want to delete the %1 songs contained in the album?").arg(n), true,
                  taConfirmacion, tbSiNo);
    // Called for both answers; a No reaches it as false, so it is this call that decides what
    // becomes of songs that are kept.
    Soltar_Canciones(*FormModuloDatos, Album, borrar);
    // The rows were changed without going through this table object, so if it is open it is read
    // again.
    if (tTabla* t = FormModuloDatos->TblMusicaCancionesAlbum; t->Active()) t->Refresh();
}

// Brings one row of the list up to date after the song count was rewritten in storage. Only a
// positive key has a stored row, so provisional keys and 0 leave at once.
void TFormEditarMusica::Refrescar_Fila_Lista(qint64 Album) {
    tQuery* lista = Query_Browse();
    if (!lista || !lista->Active() || !FormModuloDatos || Album <= 0) return;
    // The album's row as stored now, read alone: the list takes that one row instead of being
    // read again. Nothing to do when the list's row already says what is stored (a save
    // carried it there).
    tQuery fila(*FormModuloDatos->DbBds, QStringLiteral("QryAlbumGuardado"));
    fila.SQL = QStringList{QStringLiteral("select * from BdMusica")};
    fila.SetFilter(QStringLiteral("Id = ?"), {Album});
    fila.SetFiltered(true);
    fila.Open();
    // The album is no longer stored, so there is nothing to copy.
    if (fila.IsEmpty()) return;
    const tCampo* id = lista->FindField(QStringLiteral("Id"));
    const tCampo* num = lista->FindField(QStringLiteral("NumCanciones"));
    const tCampo& guardado = fila.FieldByName(QStringLiteral("NumCanciones"));
    // Nothing is copied when the list stands on this album with the same count. Nulls are compared
    // apart, so that a missing count is not taken for a stored 0.
    if (id && num && !lista->IsEmpty() && !id->IsNull() && id->AsInteger() == Album && num->IsNull() == guardado.IsNull() &&
        num->AsInteger() == guardado.AsInteger())
        return;
    Replicar_Registro_Queries_Similares(fila, *lista, QStringLiteral("Id"), Album);
}

// The Id comes as an argument because the album's record is already gone when this runs.
void TFormEditarMusica::Tras_Borrar(qint64 Id) { Preguntar_Canciones(Id); }

// Ends a run. The steps that touch data come first, each with its own error handling, since they
// need m_clave_album; then the key is cleared and the shared commands and the active list go back
// to how Mostrar_Propio found them.
void TFormEditarMusica::Liberar() {
    // A new album abandoned after songs were added to it.
    if (Modo_Edicion() == meNuevo && !m_trasladadas && m_clave_album < 0) {
        // An error is reported but does not leave the method, so the restoring steps below still
        // run.
        try {
            Preguntar_Canciones(m_clave_album);
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, QString());
        }
    }
    // Songs changed while the album was edited and the edit then dropped: the album's count
    // follows its songs all the same.
    if (m_clave_album > 0 && FormModuloDatos && Modo_Edicion() == meEditar) {
        try {
            // The stored count is corrected first, because Refrescar_Fila_Lista reads the row from
            // storage and would otherwise find the old number.
            FormModuloDatos->Actualizar_Num_Canciones(m_clave_album);
            Refrescar_Fila_Lista(m_clave_album);
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, QString());
        }
    }
    // Cleared only after the two blocks above have used it.
    m_clave_album = 0;
    // The songs window lets the shared commands go back to the list before it.
    FormMusicaCancionesAlbumEd->hide();
    if (FormComun && FormComun->AccBuscar) {
        FormComun->AccBuscar->setEnabled(m_busqueda_activa);
        // Repeat search has no snapshot of its own: it follows the saved state of find and the
        // search text as it is now.
        if (FormComun->AccRepBuscar)
            FormComun->AccRepBuscar->setEnabled(m_busqueda_activa && FormBuscarTexto && FormBuscarTexto->cbTextoBuscado &&
                                                !FormBuscarTexto->cbTextoBuscado->currentText().isEmpty());
        if (FormComun->AccLocalizar) FormComun->AccLocalizar->setEnabled(m_localizar_activo);
    }
    // The songs window shown inside became the active list: the list that opened the editor is again.
    if (m_mdi_activo) FormMdiActivo = m_mdi_activo;
}

void TFormEditarMusica::BtnWebClick() { Abrir_Web(edWeb->text()); }

// ---- The CD look-up

void TFormEditarMusica::BtnCDDBClick() {
    // The title's blank key also arrives here through click(), so page and button are checked for
    // both ways in.
    if (PageControl->currentWidget() != tsDatos || !BtnCDDB->isEnabled()) return;
    TFormAccesoCDDB dialogo(this);
    if (dialogo.exec() != QDialog::Accepted) return;
    // repaint() draws at once instead of waiting for the event loop, so the area the look-up
    // dialog covered is redrawn before the work below starts.
    repaint();
    Aplicar_Datos_CDDB(dialogo.Datos_Album(), dialogo.Tipo_Artistas(), dialogo.Modificar_Campos());
}

// Writes the data found into the album first and its songs second, since the songs take over
// values of the album. Modificar goes to each of these steps and to the track writer.
void TFormEditarMusica::Aplicar_Datos_CDDB(const trInfoAlbum& Info, int Tipo_Artistas, bool Modificar) {
    tDataset* d = Dataset();
    if (!d || !FormModuloDatos || (d->State() != dsEdit && d->State() != dsInsert)) return;
    tCursorEspera cursor;
    Asignar_Dato_Internet(edTitulo, Cortar_Texto(Info.Titulo, 75), Modificar);
    Asignar_Dato_Internet(edTituloOriginal, Cortar_Texto(Info.TituloOriginal, 75), Modificar);
    Asignar_Dato_Internet(edAnio, Info.Anio, Modificar);
    Asignar_Dato_Internet(edEstilo, Cortar_Texto(Info.Estilo, 75), Modificar);
    Asignar_Dato_Internet(edDuracion, Info.Duracion, Modificar);
    Asignar_Dato_Internet(edInterprete, Cortar_Texto(Info.Interprete, 150), Modificar);
    Asignar_Memo_Internet(mNotas, Info.Notas, Modificar);
    trDatosAlbumPistas album;
    album.Album = m_clave_album;
    // Read back from the dataset after the assignments, not taken from Info, so the songs get the
    // performer, style and year that the album really holds, including values it kept.
    album.Interprete = d->FieldByName(QStringLiteral("sInterprete")).AsString();
    album.Estilo = d->FieldByName(QStringLiteral("sEstilo")).AsString();
    album.Anio = d->FieldByName(QStringLiteral("Anio")).AsString();
    tTabla* canciones = FormModuloDatos->TblMusicaCancionesAlbum;
    canciones->SetFilter(QStringLiteral("pAlbum = %1").arg(m_clave_album));
    canciones->SetFiltered(true);
    // Remembers whether the table was open, so that it is closed again, on success or on a track
    // error, only if this method opened it.
    const bool abierta = canciones->Active();
    if (!abierta) canciones->Open();
    QStringList personas;
    try {
        personas = Escribir_Pistas_CDDB(*FormModuloDatos, *canciones, Info, album, Tipo_Artistas, Modificar);
    } catch (const tErrorPista& e) {
        if (!abierta) canciones->Close();
        // After a failed track the list is loaded again to show what the table holds now. The
        // return skips the names and the accept button; exceptions of other types go on to the
        // caller.
        Refrescar_Canciones();
        Avisar(QString(), QString::fromUtf8(e.what()), taError);
        return;
    }
    if (!abierta) canciones->Close();
    // Artist type 1 adds the people as performers (activity 0) and type 2 as composers (activity
    // 1). With another type no contacts are added. They are added here and now, without waiting
    // for the album's save.
    if (!personas.isEmpty() && (Tipo_Artistas == 1 || Tipo_Artistas == 2)) {
        tAdicionNombresMusica adicion(*FormModuloDatos);
        for (const QString& p : personas) adicion.Anadir(p, kContactos, Tipo_Artistas == 1 ? 0 : 1);
    }
    // The songs count goes with the album when it is saved; an album being edited shows it now.
    Refrescar_Canciones();
    Marcar_Pestanas();
    Actualizar_Boton_Aceptar();
}

// Ties the album function number to a factory, so a list obtains this editor without knowing its
// class. It has to be called before a list asks for the editor; each call makes a new dialog owned
// by the returned pointer.
void Registrar_Editor_Musica() {
    tFormMdi::Registrar_Editor(kMusica, [](tFormMdi& Lista) -> std::unique_ptr<tEditorItem> {
        return std::make_unique<TFormEditarMusica>(&Lista);
    });
}
