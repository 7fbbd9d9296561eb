// The movie look-up dialog.
#include "catalogues/movies/AccesoIMDB.h"

#include "base/Avisos.h"
#include "base/ClaveApiPeliculas.h"
#include "base/Configuracion.h"
#include "base/Cursores.h"
#include "catalogues/common/PanelBusquedaInternet.h"
#include "catalogues/movies/AccesoIMDBWeb.h"
#include "platform/dbctrls/ImagenJpeg.h"
#include "shell/BotonesDialogo.h"
#include "shell/DireccionesPeliculas.h"
#include "shell/FormComun.h"
#include "shell/UtilSistemaEntrada.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Runs a movie look-up as a chain of asynchronous requests: matches first, then the details of the
// current row, then its cover. Navegar_Pagina sends the first two, and Modo_Detalles, set before
// each of them, decides how Terminar_Peticion reads the answer. Mostrar_Resultados picks a row and
// calls lbTitulosClick, which starts the details request by itself. Rows of lbTitulos and entries
// of Lista_Direcciones share their index. Detalles_Cargados is the gate for accepting:
// lbTitulosClick and edTituloChange close it, and Detalles_Listos or a stop during the cover
// download opens it.
constexpr int MINIMO_LISTA = 75;
// Also the base of the first tab's caption, which gets the number of matches added, as in "Movies
// found (3)".
const QString kPeliculasEncontradas = QStringLiteral("Movies found");
const QString kPaginaWeb = QStringLiteral("Movie web page");

QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const QString& Texto) {
    return Etiqueta_Busqueda(Padre, Nombre, Texto);
}

// A value label: bold, selectable, plain text from the service, never translated.
QLabel* Valor(QWidget* Padre, const char* Nombre, bool Ajustar = true) { return Valor_Busqueda(Padre, Nombre, true, Ajustar); }

QString Sin_Esquema(const QString& D) {
    for (const char* e : {"https://", "http://"})
        if (D.startsWith(QLatin1String(e), Qt::CaseInsensitive)) return D.mid(int(qstrlen(e)));
    return D;
}

// The service's addresses: the maker's settings, else the service's own hosts.
trServicioTmdb Servicio_Configurado() {
    // Starts with the structure's own defaults; an empty setting leaves its default in place.
    trServicioTmdb s;
    const tDireccionesPeliculas d = Direcciones_Peliculas();
    if (!d.Api.isEmpty()) s.Api = d.Api;
    if (!d.Web.isEmpty()) s.Web = d.Web;
    if (!d.Imagenes.isEmpty()) s.Imagenes = d.Imagenes;
    s.Clave = Clave_Api_Peliculas(Opciones).trimmed();
    return s;
}
}  // namespace

TFormAccesoIMDB::TFormAccesoIMDB(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormAccesoIMDB"));
    setWindowTitle(QStringLiteral("Información de Películas en Internet"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    iContextoAyuda = 34023;

    // Made before the search panel because the function that builds the panel takes the edit box
    // as an argument.
    edTitulo = new QLineEdit;
    edTitulo->setObjectName(QStringLiteral("edTitulo"));
    edTitulo->setMaxLength(200);
    const tPanelBusquedaInternet panel =
        Crear_Panel_Busqueda_Internet(this, "PanelDatos", "cbIMDB", "LblIMDB", edTitulo, "LblEdTitulo",
                                      QStringLiteral("&Título de la película"));
    PanelDatos = panel.Panel;
    cbIMDB = panel.cbSitio;
    BtnBuscar = panel.BtnBuscar;
    BtnDetener = panel.BtnDetener;
    BtnBuscar->setToolTip(QStringLiteral("Buscar información de la película en Internet"));
    BtnDetener->setToolTip(QStringLiteral("Detener la búsqueda de información"));

    auto* datos = new QWidget;
    datos->setObjectName(QStringLiteral("PanelDetalles"));
    ImgInfo = new QLabel(datos);
    ImgInfo->setObjectName(QStringLiteral("ImgInfo"));
    ImgInfo->setFixedSize(105, 150);
    ImgInfo->setAlignment(Qt::AlignCenter);
    ImgInfo->setFrameShape(QFrame::Box);
    LblTamanoImagen = Valor(datos, "LblTamanoImagen", false);
    // Valor makes bold labels; the dialog's own font turns this one back to normal weight.
    LblTamanoImagen->setFont(font());
    LblTamanoImagen->setAlignment(Qt::AlignHCenter);
    LblTitulo = Valor(datos, "LblTitulo");
    LblTituloOriginal = Valor(datos, "LblTituloOriginal");
    LblAnio = Valor(datos, "LblAnio");
    LblDuracion = Valor(datos, "LblDuracion");
    LblGenero = Valor(datos, "LblGenero");
    LblNacionalidad = Valor(datos, "LblNacionalidad");
    LblClasificacion = Valor(datos, "LblClasificacion");
    LblDirector = Valor(datos, "LblDirector");
    LblProductor = Valor(datos, "LblProductor");
    LblPuntuacion = Valor(datos, "LblPuntuacion");
    LblReparto = Valor(datos, "LblReparto");
    LblGuion = Valor(datos, "LblGuion");
    LblMusica = Valor(datos, "LblMusica");
    LblFotografia = Valor(datos, "LblFotografia");
    LblVestuario = Valor(datos, "LblVestuario");
    LblMontaje = Valor(datos, "LblMontaje");
    LblDireccionArtistica = Valor(datos, "LblDireccionArtistica");
    LblEfectosEspeciales = Valor(datos, "LblEfectosEspeciales");
    LblEstudio = Valor(datos, "LblEstudio");
    LblDistribuidora = Valor(datos, "LblDistribuidora");
    LblSinopsis = Valor(datos, "LblSinopsis");
    {
        auto* g = new QGridLayout(datos);
        auto* imagen = new QVBoxLayout;
        imagen->addWidget(ImgInfo, 0, Qt::AlignHCenter);
        imagen->addWidget(LblTamanoImagen);
        imagen->addStretch();
        // The picture block sits in column 0 beside the first six rows of captions and values, so
        // it does not stretch the first row to its height.
        g->addLayout(imagen, 0, 0, 6, 1);
        // Captions and the valores array below run in parallel: entry i of both goes to grid row
        // i. A new detail needs an entry at the same place in both, a higher loop limit and a new
        // number for the stretch row.
        const std::pair<const char*, const char*> caps[] = {
            {"LblEtTitulo", "Título:"},           {"LblEtTituloOriginal", "Título original:"},
            {"LblEtAnio", "Año:"},                {"LblEtDuracion", "Duración:"},
            {"LblEtGenero", "Género:"},           {"LblEtNacionalidad", "Nacionalidad:"},
            {"LblEtClasificacion", "Clasificación:"}, {"LblEtPuntuacion", "Puntuación:"},
            {"LblEtDirector", "Director:"},       {"LblEtReparto", "Reparto:"},
            {"LblEtProductor", "Productor:"},     {"LblEtGuion", "Guión:"},
            {"LblEtMusica", "Música:"},           {"LblEtFotografia", "Fotografía:"},
            {"LblEtVestuario", "Vestuario:"},     {"LblEtMontaje", "Montaje:"},
            {"LblEtDireccionArtistica", "Dir. Artístico:"}, {"LblEtEfectosEspeciales", "Ef. Especiales:"},
            {"LblEtEstudio", "Estudio:"},         {"LblEtDistribuidora", "Distribuidora:"},
            {"LblEtSinopsis", "Sinopsis:"}};
        QLabel* valores[] = {LblTitulo,   LblTituloOriginal, LblAnio,     LblDuracion,   LblGenero,
                             LblNacionalidad, LblClasificacion, LblPuntuacion, LblDirector, LblReparto,
                             LblProductor, LblGuion,         LblMusica,   LblFotografia, LblVestuario,
                             LblMontaje,  LblDireccionArtistica, LblEfectosEspeciales, LblEstudio,
                             LblDistribuidora, LblSinopsis};
        for (int i = 0; i < 21; ++i) {
            QLabel* c = Etiqueta(datos, caps[i].first, QString::fromUtf8(caps[i].second));
            c->setAlignment(Qt::AlignRight | Qt::AlignTop);
            g->addWidget(c, i, 1);
            // The duration shares its cell with a unit label. The stretch after them keeps the
            // unit next to the number instead of at the far edge.
            if (valores[i] == LblDuracion) {
                auto* h = new QHBoxLayout;
                h->addWidget(LblDuracion);
                h->addWidget(Etiqueta(datos, "LblMinutos", QStringLiteral("minutos")));
                h->addStretch();
                g->addLayout(h, i, 2);
            } else {
                g->addWidget(valores[i], i, 2);
            }
        }
        g->setColumnStretch(2, 1);
        // Rows 0 to 20 hold the details; the empty row 21 takes the spare height and keeps them
        // packed at the top.
        g->setRowStretch(21, 1);
    }
    const tPaginaTitulos pagina = Crear_Pagina_Titulos(this, kPeliculasEncontradas, "ScrollBox", datos, MINIMO_LISTA, 0, 1);
    PageControl = pagina.PageControl;
    tsTitulos = pagina.tsTitulos;
    Splitter = pagina.Splitter;
    lbTitulos = pagina.lbTitulos;
    ScrollBox = pagina.Datos;
    Marcar_Texto_Programa(lbTitulos);
    ScrollBox->setMinimumHeight(MINIMO_LISTA);
    // Cheap to make here: the tab creates its browser on the first call to Navegar, not in its
    // constructor.
    tsWeb = new tVistaWebPeliculas(PageControl);
    tsWeb->setObjectName(QStringLiteral("tsWeb"));
    PageControl->addTab(tsWeb, kPaginaWeb);

    PanelOpciones = new QFrame(this);
    PanelOpciones->setObjectName(QStringLiteral("PanelOpciones"));
    chbModificarCampos = new QCheckBox(QStringLiteral("&Modificar los campos con contenido con la información de internet"), PanelOpciones);
    chbModificarCampos->setObjectName(QStringLiteral("chbModificarCampos"));
    chbDescargarImagen = new QCheckBox(QStringLiteral("&Descargar la carátula"), PanelOpciones);
    chbDescargarImagen->setObjectName(QStringLiteral("chbDescargarImagen"));
    chbDescargarImagen->setToolTip(QStringLiteral("Descargar la imagen con la carátula de la película"));
    chbReducirImagen = new QCheckBox(QStringLiteral("&Reducir el tamaño de la carátula"), PanelOpciones);
    chbReducirImagen->setObjectName(QStringLiteral("chbReducirImagen"));
    chbReducirImagen->setToolTip(QStringLiteral("Intentar reducir el tamaño de la carátula de la película"));
    {
        auto* v = new QVBoxLayout(PanelOpciones);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(chbModificarCampos);
        auto* h = new QHBoxLayout;
        h->addWidget(chbDescargarImagen);
        h->addWidget(chbReducirImagen);
        h->addStretch();
        v->addLayout(h);
    }

    PanelBotones = Nuevo_Panel_Botones(this, BtnAceptar, BtnCancelar);
    PanelBotones->setObjectName(QStringLiteral("PanelBotones"));
    BtnAceptar->setEnabled(false);
    // Push buttons in a dialog are auto-default in Qt and take over the Enter key when focused.
    // With that off for these two, Enter in the title box starts the search.
    BtnAceptar->setAutoDefault(false);
    BtnCancelar->setAutoDefault(false);
    BtnBuscar->setDefault(true);
    if (FormComun) FormComun->Poner_Grip(PanelBotones);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 0);
    v->addWidget(PanelDatos);
    v->addWidget(PageControl, 1);
    v->addWidget(PanelOpciones);
    v->addWidget(PanelBotones);

    m_cliente = new tClienteTmdb(this);
    connect(m_cliente, &tClienteTmdb::Respuesta, this, &TFormAccesoIMDB::Respuesta_Recibida);
    connect(m_cliente, &tClienteTmdb::Fallo, this, &TFormAccesoIMDB::Fallo_Recibido);
    connect(BtnBuscar, &QPushButton::clicked, this, &TFormAccesoIMDB::BtnBuscarClick);
    connect(PageControl, &QTabWidget::currentChanged, this, &TFormAccesoIMDB::PageControlChange);
    connect(BtnDetener, &QPushButton::clicked, this, &TFormAccesoIMDB::BtnDetenerClick);
    connect(BtnAceptar, &QPushButton::clicked, this, &TFormAccesoIMDB::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited reports typing but not setText, so a title set by code before the dialog opens
    // does not come through here; FormShow calls edTituloChange for it.
    connect(edTitulo, &QLineEdit::textEdited, this, &TFormAccesoIMDB::edTituloChange);
    connect(cbIMDB, &QComboBox::activated, this, &TFormAccesoIMDB::cbIMDBChange);
    // Clearing, filling and selecting by code also change the current row. m_llenando silences
    // those changes, so that they start no details request.
    connect(lbTitulos, &QListWidget::currentRowChanged, this, [this] {
        if (!m_llenando) lbTitulosClick();
    });
    // A double click on the row that is already current changes no row, so this is the way to ask
    // for its details again, for instance after a failure.
    connect(lbTitulos, &QListWidget::itemDoubleClicked, this, [this] { lbTitulosClick(); });

    // Creation.
    Primera_Pintura = false;
    resize(550, 850);
    setMinimumSize(550, 550);
    // The tall size is kept when window positions are remembered; otherwise the dialog starts at
    // its minimum, 550 by 550.
    if (!Opciones.fRecordarPosiciones) resize(550, 550);
    cbIMDB->addItem(QStringLiteral("TMDB (The Movie Database)"));
    cbIMDB->setCurrentIndex(0);
    m_cliente->Servicio(Servicio_Configurado());
    Preparar_Formulario();
    // Kept as the bare caption, since FormShow adds the searched title to it each time.
    Titulo_Ventana = windowTitle();
}

// The client is a child object, destroyed by the QObject base after this class's own members.
// Stopping it first keeps a late answer from reaching a half-destroyed dialog.
TFormAccesoIMDB::~TFormAccesoIMDB() { m_cliente->Detener(); }

bool TFormAccesoIMDB::Misma_Pagina(const QString& A, const QString& B) {
    if (A.trimmed().isEmpty() || B.trimmed().isEmpty()) return false;
    return Sin_Esquema(A.trimmed()).compare(Sin_Esquema(B.trimmed()), Qt::CaseInsensitive) == 0;
}

void TFormAccesoIMDB::FormShow() {
    Asignar_Eventos_Foco(PanelDatos);
    Detalles_Cargados = false;
    LblTamanoImagen->clear();
    const QString texto = edTitulo->text();
    // Both texts go into one arg call, so a "%1" inside the movie title is not taken for a
    // placeholder.
    setWindowTitle(texto.isEmpty() ? Titulo_Ventana : QStringLiteral("%1: \"%2\"").arg(Titulo_Ventana, texto));
    const trDialogoBusquedaPeliculas& d = Opciones.DialogoPeliculas;
    // -1 stands for no stored height; the first paint then falls back to 110.
    int alto = -1;
    // Marcador is nonzero once FormClose has stored the options. Until then, or when parameters
    // are not remembered, the defaults below apply.
    if (Opciones.fRecordarParametros && d.Marcador) {
        chbModificarCampos->setChecked(d.fReemplazarCampos);
        chbDescargarImagen->setChecked(d.fDescargarCaratula);
        chbReducirImagen->setChecked(d.fReducirCaratula);
        alto = int32_t(d.iAlturaLista);
    } else {
        chbModificarCampos->setChecked(false);
        chbDescargarImagen->setChecked(true);
        chbReducirImagen->setChecked(true);
    }
    // The splitter has no final height yet, so the wanted list height waits in a property until
    // the first paint can apply it.
    lbTitulos->setProperty("altoGuardado", alto);
    cbIMDB->setCurrentIndex(0);
    if (!texto.isEmpty())
        edTituloChange();
    else
        edTitulo->setFocus();
    PageControl->setCurrentWidget(tsTitulos);
    ScrollBox->verticalScrollBar()->setValue(0);
    // From here on paintEvent may queue the opening steps; FormClose takes the permission back.
    m_mostrado = true;
}

// The first paint after FormShow queues the final layout and the first search. Primera_Pintura is
// not reset on closing, so the same dialog object does this once, even if it is shown again.
void TFormAccesoIMDB::paintEvent(QPaintEvent* e) {
    tFormBaseDialogo::paintEvent(e);
    if (Primera_Pintura || !m_mostrado) return;
    Primera_Pintura = true;
    // A dialog opened with a title starts its search once it is on the screen.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The call is queued, so the dialog may have closed between the paint and this moment.
            if (!m_mostrado) return;
            if (Opciones.fRecordarPosiciones && screen()) {
                // Leaves 10 pixels of the usable screen height free, so a tall remembered window
                // still fits on a smaller screen.
                const int alto = screen()->availableGeometry().height() - 10;
                if (height() > alto) resize(width(), alto);
            }
            // The handle takes its own space; the two panes can share just the rest.
            const int total = Splitter->height() - Splitter->handleWidth();
            const int guardado = lbTitulos->property("altoGuardado").toInt();
            // Keeps 75 pixels for the details and then at least 75 for the list, which wins if
            // both do not fit. With a total of 500, a stored 200 stays 200, a stored 450 becomes
            // 425, and -1 becomes 110.
            const int lista = qMax(MINIMO_LISTA, qMin(guardado >= MINIMO_LISTA ? guardado : 110, total - MINIMO_LISTA));
            Splitter->setSizes({lista, total - lista});
            // The button is enabled when the title is not blank, so a dialog opened without one
            // waits for typing.
            if (BtnBuscar->isEnabled()) BtnBuscar->click();
        },
        Qt::QueuedConnection);
}

void TFormAccesoIMDB::resizeEvent(QResizeEvent* e) {
    tFormBaseDialogo::resizeEvent(e);
    // When shrinking the window squeezes the details pane below its minimum, the list gives up the
    // space: a total of 300 is split into 225 and 75.
    if (ScrollBox->height() < MINIMO_LISTA) {
        const int total = Splitter->height() - Splitter->handleWidth();
        Splitter->setSizes({qMax(MINIMO_LISTA, total - MINIMO_LISTA), MINIMO_LISTA});
    }
}

// Drops the old matches and details before asking for new ones. With the list empty,
// lbTitulosClick clears the details and returns before it would request any, so Modo_Detalles is
// still false when Navegar_Pagina reads it.
void TFormAccesoIMDB::BtnBuscarClick() {
    if (edTitulo->text().trimmed().isEmpty()) return;
    PageControl->setCurrentWidget(tsTitulos);
    Modo_Detalles = false;
    BtnBuscar->setEnabled(false);
    BtnDetener->setEnabled(true);
    Web_Pelicula.clear();
    m_llenando = true;
    lbTitulos->clear();
    m_llenando = false;
    lbTitulosClick();
    // A search takes its text from edTitulo; the address counts in details mode alone.
    Navegar_Pagina(QString());
}

// Sends the request that Modo_Detalles calls for and puts the window in its busy state. The ways
// out of that state are Inactivo, Detalles_Listos and BtnDetenerClick, which all restore the
// cursor.
void TFormAccesoIMDB::Navegar_Pagina(const QString& Direccion) {
    Poner_Cursor(Qt::WaitCursor);
    Respuesta.clear();
    // Cleared before the request, so that a stop before the new details arrive cannot make the
    // previous movie's details acceptable.
    m_leidos = false;
    BtnDetener->setEnabled(true);
    if (Modo_Detalles) {
        const int barra = Direccion.lastIndexOf(QLatin1Char('/'));
        if (barra < 0) {
            Inactivo();
            return;
        }
        m_cliente->Pedir_Detalles(Direccion.mid(barra + 1));
    } else {
        m_cliente->Buscar(edTitulo->text().trimmed());
    }
}

// Cover bytes go straight to their own handler and leave Respuesta alone. The other two kinds are
// stored there, and Terminar_Peticion tells them apart by mode.
void TFormAccesoIMDB::Respuesta_Recibida(int Tipo, const QByteArray& Cuerpo) {
    if (Tipo == ptCaratula) {
        Caratula_Recibida(Cuerpo);
        return;
    }
    Respuesta = Cuerpo;
    Terminar_Peticion();
}

void TFormAccesoIMDB::Terminar_Peticion() {
    if (Modo_Detalles) {
        Cargar_Detalles();
    } else {
        Mostrar_Resultados();
    }
}

// Back to rest after a failure or an empty result. Search is offered again if there is a title, so
// callers that want it off must disable it after this call.
void TFormAccesoIMDB::Inactivo() {
    m_cliente->Detener();
    BtnDetener->setEnabled(false);
    BtnBuscar->setEnabled(!edTitulo->text().trimmed().isEmpty());
    Reiniciar_Cursor();
}

void TFormAccesoIMDB::Mostrar_Resultados() {
    BtnDetener->setEnabled(false);
    trResultadosTmdb r;
    // An unreadable answer and a valid one without matches both end in the empty-list branch;
    // valida just chooses the message.
    const bool valida = Leer_Resultados_Tmdb(Respuesta, m_cliente->Servicio().Web, r);
    Lista_Titulos = r.Titulos;
    Lista_Direcciones = r.Direcciones;
    m_llenando = true;
    lbTitulos->clear();
    lbTitulos->addItems(Lista_Titulos);
    m_llenando = false;
    if (Lista_Titulos.isEmpty()) {
        Inactivo();
        PageControl->setTabText(0, QStringLiteral("%1 (%2)").arg(kPeliculasEncontradas).arg(0));
        Avisar(QString(),
               valida ? QStringLiteral("No matching movie has been found")
                      : QStringLiteral("The movie database sent an answer that could not be read"),
               taAdvertencia);
        return;
    }
    // The first match is preselected unless the record's present address is among the results. If
    // the third address is the same page, row 2 is chosen.
    int fila = 0;
    if (!Web_Registro.trimmed().isEmpty())
        for (int i = 0; i < Lista_Direcciones.size(); ++i)
            if (Misma_Pagina(Lista_Direcciones.at(i), Web_Registro)) {
                fila = i;
                break;
            }
    // Focus moves to the list when its page is in front, and does not leave the web page if the
    // user has gone there meanwhile.
    if (PageControl->currentWidget() == tsTitulos) lbTitulos->setFocus();
    m_llenando = true;
    // Selected in silence and followed by one explicit call, so the details are requested once,
    // and also when the row was already current.
    lbTitulos->setCurrentRow(fila);
    m_llenando = false;
    lbTitulosClick();
    // The list now answers the present title, so searching stays off until the title or site
    // changes, a request is stopped or one fails.
    BtnBuscar->setEnabled(false);
}

// Resets the data and the size text. The other labels and the picture keep their old content until
// Mostrar_Detalles runs, so callers pair the two.
void TFormAccesoIMDB::Limpiar_Detalles() {
    Detalles = {};
    Hay_Caratula = false;
    Caratula.clear();
    Imagen_Caratula = QImage();
    LblTamanoImagen->clear();
}

// Loads the movie of the current row. The old details are wiped and accepting is blocked first, so
// that a new row is never shown or accepted with the previous movie's data.
void TFormAccesoIMDB::lbTitulosClick() {
    PageControl->setTabText(0, QStringLiteral("%1 (%2)").arg(kPeliculasEncontradas).arg(lbTitulos->count()));
    Detalles_Cargados = false;
    BtnAceptar->setEnabled(false);
    Limpiar_Detalles();
    Mostrar_Detalles();
    const int fila = lbTitulos->currentRow();
    // This is the normal exit after the list has been cleared. Web_Pelicula is not touched on it;
    // the methods that clear the list empty it themselves.
    if (lbTitulos->count() == 0 || fila < 0 || fila >= Lista_Direcciones.size()) return;
    Web_Pelicula = Lista_Direcciones.at(fila);
    BtnBuscar->setEnabled(false);
    // Set before the call, because Navegar_Pagina and later Terminar_Peticion branch on it.
    Modo_Detalles = true;
    Navegar_Pagina(Web_Pelicula);
}

void TFormAccesoIMDB::Cargar_Detalles() {
    if (!Leer_Detalles_Tmdb(Respuesta, Detalles)) {
        // A failed read may have filled some fields, so all of them are dropped before the labels
        // are refreshed.
        Detalles = {};
        Mostrar_Detalles();
        Inactivo();
        // Inactivo has just enabled the search; it goes off again because the matches are still
        // good and another row can be chosen.
        BtnBuscar->setEnabled(false);
        Avisar(QString(), QStringLiteral("The movie database sent an answer that could not be read"), taAdvertencia);
        return;
    }
    // From here a stop leaves the details acceptable, even while the cover is missing.
    m_leidos = true;
    Mostrar_Detalles();
    // Without a cover path there is nothing more to wait for. With one, the cover is requested for
    // display whatever the download checkbox says.
    if (Detalles.Ruta_Caratula.isEmpty()) {
        Detalles_Listos();
        return;
    }
    // The cover comes next; the details may be accepted once it is in (or failed).
    m_cliente->Pedir_Caratula(Detalles.Ruta_Caratula);
}

void TFormAccesoIMDB::Caratula_Recibida(const QByteArray& Cuerpo) {
    // Downloaded bytes are shown only once they decode as a picture.
    try {
        // Decoding comes first: if it throws, Caratula has not received the new bytes, and the
        // handler leaves the movie without a cover.
        Imagen_Caratula = Decodificar_Imagen(Cuerpo);
        Caratula = Cuerpo;
        Hay_Caratula = !Imagen_Caratula.isNull();
    } catch (const tErrorImagen&) {
        Imagen_Caratula = QImage();
        Caratula.clear();
        Hay_Caratula = false;
    }
    // The size is in units of 1024 bytes with one decimal in the locale's format, so 153600 bytes
    // read as 150.0. It is set before Mostrar_Detalles, which erases it when there is no cover.
    if (Hay_Caratula)
        LblTamanoImagen->setText(QStringLiteral("%1 Kbytes").arg(QLocale().toString(Caratula.size() / 1024.0, 'f', 1)));
    Mostrar_Detalles();
    Detalles_Listos();
}

void TFormAccesoIMDB::Detalles_Listos() {
    BtnDetener->setEnabled(false);
    Detalles_Cargados = true;
    // On the web page tab the button stays off; PageControlChange turns it on when the user
    // returns to the matches.
    BtnAceptar->setEnabled(PageControl->currentWidget() == tsTitulos);
    Reiniciar_Cursor();
    if (PageControl->currentWidget() == tsTitulos) lbTitulos->setFocus();
}

// A lost cover costs just the picture, and the movie can still be accepted. A failed search or
// details request returns the window to idle with searching enabled. The message comes last, once
// buttons and labels have settled.
void TFormAccesoIMDB::Fallo_Recibido(int Tipo, const QString& Mensaje) {
    if (Tipo == ptCaratula) {
        // The details stand without their cover.
        Hay_Caratula = false;
        Mostrar_Detalles();
        Detalles_Listos();
        Avisar(QString(), Mensaje, taAdvertencia);
        return;
    }
    Respuesta.clear();
    Inactivo();
    if (Tipo == ptDetalles) {
        // The details stay empty and cannot be accepted; another line may be chosen.
        Detalles = {};
        Mostrar_Detalles();
    }
    Avisar(QString(), Mensaje, taAdvertencia);
}

// Copies Detalles to the labels, so an empty structure also blanks them. Each pair ties a label to
// its text; a detail added to the form needs a pair here to be shown.
void TFormAccesoIMDB::Mostrar_Detalles() {
    const trDetallesTmdb& d = Detalles;
    const std::pair<QLabel*, const QString*> filas[] = {
        {LblTitulo, &d.Titulo},         {LblTituloOriginal, &d.TituloOriginal},
        {LblAnio, &d.Anio},             {LblDuracion, &d.Duracion},
        {LblGenero, &d.Genero},         {LblNacionalidad, &d.Nacionalidad},
        {LblClasificacion, &d.Clasificacion}, {LblPuntuacion, &d.Puntuacion},
        {LblDirector, &d.Director},     {LblReparto, &d.Reparto},
        {LblProductor, &d.Productor},   {LblGuion, &d.Guion},
        {LblMusica, &d.Musica},         {LblFotografia, &d.Fotografia},
        {LblVestuario, &d.Vestuario},   {LblMontaje, &d.Montaje},
        {LblDireccionArtistica, &d.DireccionArtistica}, {LblEfectosEspeciales, &d.EfectosEspeciales},
        {LblEstudio, &d.Estudio},       {LblDistribuidora, &d.Distribuidora},
        {LblSinopsis, &d.Sinopsis}};
    for (const auto& f : filas) f.first->setText(*f.second);
    if (Hay_Caratula) {
        // Fits the cover inside the 105 by 150 frame without distortion: a picture of 1000 by 1500
        // is drawn at 100 by 150.
        ImgInfo->setPixmap(QPixmap::fromImage(Imagen_Caratula.scaled(ImgInfo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } else {
        ImgInfo->clear();
        LblTamanoImagen->clear();
    }
}

void TFormAccesoIMDB::BtnDetenerClick() {
    m_cliente->Detener();
    BtnBuscar->setEnabled(!edTitulo->text().trimmed().isEmpty());
    BtnDetener->setEnabled(false);
    // Details already read stand without the cover that was on its way.
    if (Modo_Detalles && m_leidos && !Detalles_Cargados) {
        Detalles_Cargados = true;
        BtnAceptar->setEnabled(PageControl->currentWidget() == tsTitulos);
    }
    Reiniciar_Cursor();
}

void TFormAccesoIMDB::edTituloChange() {
    // The stop goes first: if a cover was on its way, BtnDetenerClick marks the details as loaded
    // and may enable accepting. The lines below undo that, since the title no longer belongs to
    // the movie shown.
    if (BtnDetener->isEnabled()) BtnDetener->click();
    BtnBuscar->setEnabled(!edTitulo->text().trimmed().isEmpty());
    Detalles_Cargados = false;
    BtnAceptar->setEnabled(false);
}

// Empties the address, the list and the details, then lets edTituloChange stop a running request
// and offer the search again.
void TFormAccesoIMDB::cbIMDBChange() {
    Web_Pelicula.clear();
    m_llenando = true;
    lbTitulos->clear();
    m_llenando = false;
    lbTitulosClick();
    edTituloChange();
}

void TFormAccesoIMDB::PageControlChange() {
    // The page is loaded when its tab comes to the front, not for every row passed over in the
    // list. Without a chosen movie the tab is left as it is.
    if (PageControl->currentWidget() == tsWeb && !Web_Pelicula.isEmpty()) tsWeb->Navegar(Web_Pelicula);
    // The choice is accepted from the matches page only.
    BtnAceptar->setEnabled(Detalles_Cargados && PageControl->currentWidget() == tsTitulos);
}

void TFormAccesoIMDB::BtnAceptarClick() {
    // Tests the flag itself, so accepting does not depend on the button's state alone.
    if (Detalles_Cargados) accept();
}

void TFormAccesoIMDB::FormClose() {
    // Cleared first, so opening steps still queued by paintEvent find the dialog closed and do
    // nothing.
    m_mostrado = false;
    m_cliente->Detener();
    trDialogoBusquedaPeliculas& d = Opciones.DialogoPeliculas;
    d.iSitio = cbIMDB->currentIndex();
    d.fReemplazarCampos = chbModificarCampos->isChecked() ? 1 : 0;
    d.fDescargarCaratula = chbDescargarImagen->isChecked() ? 1 : 0;
    d.fReducirCaratula = chbReducirImagen->isChecked() ? 1 : 0;
    // The list's real height, including what the user dragged; the next FormShow passes it on to
    // the first paint.
    d.iAlturaLista = lbTitulos->height();
    // Nonzero tells FormShow that these options have been stored and may replace its defaults.
    d.Marcador = 255;
    // Closing in the middle of a request would otherwise leave the hourglass on.
    Reiniciar_Cursor();
}
