// The CD look-up dialog.
#include "catalogues/music/AccesoCDDB.h"

#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "base/Cursores.h"
#include "catalogues/common/PanelBusquedaInternet.h"
#include "data/ClienteCddb.h"
#include "shell/BotonesDialogo.h"
#include "shell/FormComun.h"
#include "shell/UtilSistemaEntrada.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QThread>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The least height, in pixels, for both halves of the splitter, the list and the entry. A saved
// list height below it counts as not saved.
constexpr int MINIMO_LISTA = 75;
const QString kAlbumesEncontrados = QStringLiteral("Albums found");

QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const QString& Texto) {
    return Etiqueta_Busqueda(Padre, Nombre, Texto);
}

// A label the entry fills: selectable, wrapped, already English.
QLabel* Valor(QWidget* Padre, const char* Nombre) { return Valor_Busqueda(Padre, Nombre, false); }

// Only direct children are taken, in the order they were created, so a button's position is its
// item number. BtnAceptarClick depends on that order.
QList<QRadioButton*> Radios(QGroupBox* Grupo) {
    return Grupo->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}
}  // namespace

// Builds the controls, connects them and the client, then fills the site and drive lists and
// starts a first read of the disc. Mostrado is still false by then, so a failed read gives no
// message before the dialog is up.
TFormAccesoCDDB::TFormAccesoCDDB(QWidget* padre) : tFormBaseDialogo(padre) {
    setObjectName(QStringLiteral("FormAccesoCDDB"));
    setWindowTitle(QStringLiteral("Información de música en Internet"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    iContextoAyuda = 35023;

    // Created before the panel because the shared builder takes it as an argument and places it
    // beside the site list.
    cbDrives = new QComboBox;
    cbDrives->setObjectName(QStringLiteral("cbDrives"));
    cbDrives->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Marcar_Texto_Programa(cbDrives);
    const tPanelBusquedaInternet panel = Crear_Panel_Busqueda_Internet(this, "PanelSuperior", "cbCDDB", "LblCDDB", cbDrives,
                                                                       "LblDrives", QStringLiteral("&Unidad lectora"));
    QWidget* superior = panel.Panel;
    cbCDDB = panel.cbSitio;
    BtnBuscar = panel.BtnBuscar;
    BtnDetener = panel.BtnDetener;

    auto* datos = new QWidget;
    datos->setObjectName(QStringLiteral("PanelDatos"));
    LblTitulo = Valor(datos, "LblTitulo");
    LblTituloOriginal = Valor(datos, "LblTituloOriginal");
    LblAnio = Valor(datos, "LblAnio");
    LblDuracion = Valor(datos, "LblDuracion");
    LblEstilo = Valor(datos, "LblEstilo");
    LblInterprete = Valor(datos, "LblInterprete");
    LblNotas = Valor(datos, "LblNotas");
    LblCanciones = Valor(datos, "LblCanciones");
    {
        auto* f = new QFormLayout(datos);
        f->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
        // Captions and value labels are paired by position, and the loop below counts the eight of
        // them; a new row needs an entry in both arrays and a new count.
        const std::pair<const char*, const char*> filas[] = {
            {"LblEtTitulo", "Título:"},   {"LblEtTituloOriginal", "Título original:"},
            {"LblEtAnio", "Año:"},        {"LblEtDuracion", "Duración:"},
            {"LblEtEstilo", "Estilo:"},   {"LblEtInterprete", "Intérprete:"},
            {"LblEtNotas", "Notas:"},     {"LblEtCanciones", "Canciones:"}};
        QLabel* valores[] = {LblTitulo, LblTituloOriginal, LblAnio, LblDuracion,
                             LblEstilo, LblInterprete,     LblNotas, LblCanciones};
        for (int i = 0; i < 8; ++i) f->addRow(Etiqueta(datos, filas[i].first, QString::fromUtf8(filas[i].second)), valores[i]);
    }
    const tPaginaTitulos pagina = Crear_Pagina_Titulos(this, kAlbumesEncontrados, "sbDatos", datos, MINIMO_LISTA, 1, 2);
    PageControl = pagina.PageControl;
    tsTitulos = pagina.tsTitulos;
    Splitter = pagina.Splitter;
    lbTitulos = pagina.lbTitulos;
    sbDatos = pagina.Datos;

    chbModificarCampos = new QCheckBox(QStringLiteral("&Modificar los campos con contenido con la información de internet"), this);
    chbModificarCampos->setObjectName(QStringLiteral("chbModificarCampos"));
    rgArtistas = new QGroupBox(QStringLiteral(" Seleccione el tipo de artistas que contienen los títulos de las canciones "), this);
    rgArtistas->setObjectName(QStringLiteral("rgArtistas"));
    {
        auto* h = new QHBoxLayout(rgArtistas);
        const char* items[] = {"&Intérpretes", "C&ompositores"};
        for (int i = 0; i < 2; ++i) {
            auto* r = new QRadioButton(QString::fromUtf8(items[i]), rgArtistas);
            r->setObjectName(QStringLiteral("rgArtistas_%1").arg(i));
            h->addWidget(r, 1);
        }
    }

    QFrame* botones = Nuevo_Panel_Botones(this, BtnAceptar, BtnCancelar);
    // The search is the default button, as the dialog is mostly there to search.
    BtnAceptar->setDefault(false);
    // In a Qt dialog a focused autoDefault button takes over as the default, so both buttons have
    // it switched off to keep Enter on the search.
    BtnAceptar->setAutoDefault(false);
    BtnCancelar->setAutoDefault(false);
    BtnBuscar->setDefault(true);
    if (FormComun) FormComun->Poner_Grip(botones);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 0);
    v->addWidget(superior);
    v->addWidget(PageControl, 1);
    v->addWidget(chbModificarCampos);
    v->addWidget(rgArtistas);
    v->addWidget(botones);

    m_cliente = new tClienteCddb(this);
    connect(m_cliente, &tClienteCddb::Coincidencias, this, &TFormAccesoCDDB::Coincidencias_Recibidas);
    connect(m_cliente, &tClienteCddb::Entrada, this, &TFormAccesoCDDB::Entrada_Recibida);
    connect(m_cliente, &tClienteCddb::Fallo, this, &TFormAccesoCDDB::Fallo_Recibido);
    // activated is sent only for a choice by the user. Setting the index from code, as the
    // constructor and FormShow do, does not send it, which is why they call cbDrivesChange
    // themselves.
    connect(cbDrives, &QComboBox::activated, this, [this] { cbDrivesChange(); });
    connect(cbCDDB, &QComboBox::activated, this, [this] { cbCDDBChange(); });
    connect(BtnBuscar, &QPushButton::clicked, this, &TFormAccesoCDDB::BtnBuscarClick);
    connect(BtnDetener, &QPushButton::clicked, this, &TFormAccesoCDDB::BtnDetenerClick);
    connect(BtnAceptar, &QPushButton::clicked, this, &TFormAccesoCDDB::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // currentRowChanged is also sent when code fills or clears the list; m_llenando_lista is what
    // tells those changes from the user's choice.
    connect(lbTitulos, &QListWidget::currentRowChanged, this, &TFormAccesoCDDB::Elegir_Coincidencia);

    // Creation: the state, the site list and the drives.
    Pintado = Mostrado = Sitio_Cambiado = false;
    Caption_Inicial = windowTitle();
    resize(550, 550);
    setMinimumSize(400, 400);
    cbCDDB->addItem(QStringLiteral("CDDB"));
    // Held by a shared pointer because each reading thread keeps its own reference and may outlast
    // the dialog.
    m_lector = Crear_Lector_Cd();
    cbDrives->addItems(m_lector->Unidades());
    cbDrives->setPlaceholderText(QStringLiteral("No CD drive has been found"));
    // Without a drive the index is -1, which makes the combo show its placeholder text.
    cbDrives->setCurrentIndex(cbDrives->count() > 0 ? 0 : -1);
    cbDrivesChange();
    Preparar_Formulario();
    // Taken again after Preparar_Formulario, so FormShow restores the title as that call left it.
    Caption_Inicial = windowTitle();
}

TFormAccesoCDDB::~TFormAccesoCDDB() = default;

bool TFormAccesoCDDB::Modificar_Campos() const { return chbModificarCampos->isChecked(); }

trServidorCddb TFormAccesoCDDB::Servidor() const {
    return {Opciones.sServidorCddb.Texto(), Opciones.sRutaCddb.Texto(), Opciones.sPuertoCddb.Texto(),
            Opciones.DialogoCddb.sCorreoCddb.Texto()};
}

// Resets the state for a new showing and restores the remembered choices. Mostrado is set last, so
// the disc read started here stays silent; the search that follows the first paint reports a
// problem instead.
void TFormAccesoCDDB::FormShow() {
    Asignar_Eventos_Foco(this);
    Entrada_Leida = false;
    Coincidencia_Elegida = 0;
    // Only a starting value: cbDrivesChange below sets it to true again until the read shows
    // otherwise.
    Hay_Disco = false;
    rgArtistas->setEnabled(false);
    if (QList<QRadioButton*> r = Radios(rgArtistas); !r.isEmpty()) r.first()->setChecked(true);
    setWindowTitle(Caption_Inicial);
    const trDialogoCddb& d = Opciones.DialogoCddb;
    // Marcador is non-zero once FormClose has saved the choices; before that the stored values
    // mean nothing and the defaults are used.
    if (Opciones.fRecordarParametros && d.Marcador) {
        // Read as signed numbers, so an index of -1 saved with no drive present comes back
        // negative and fails the range tests below.
        const int sitio = int32_t(d.iServidor), unidad = int32_t(d.iUnidad);
        cbCDDB->setCurrentIndex(sitio >= 0 && sitio < cbCDDB->count() ? sitio : 0);
        // A remembered drive that no longer exists falls back to the first one, or to -1 when
        // there is none.
        cbDrives->setCurrentIndex(unidad >= 0 && unidad < cbDrives->count() ? unidad : (cbDrives->count() ? 0 : -1));
        cbDrivesChange();
        chbModificarCampos->setChecked(d.fReemplazarCampos);
        m_alto_lista = int32_t(d.iAlturaLista);
    } else {
        // Below MINIMO_LISTA, so the first paint falls back to a quarter of the page.
        m_alto_lista = -1;
        cbCDDB->setCurrentIndex(0);
        cbDrives->setCurrentIndex(cbDrives->count() ? 0 : -1);
        cbDrivesChange();
        chbModificarCampos->setChecked(false);
    }
    PageControl->setCurrentWidget(tsTitulos);
    sbDatos->verticalScrollBar()->setValue(0);
    cbCDDB->setFocus();
    Mostrado = true;
}

void TFormAccesoCDDB::paintEvent(QPaintEvent* e) {
    tFormBaseDialogo::paintEvent(e);
    if (Pintado || !Mostrado) return;
    // Set before the work is queued, so further paints do not start a second search.
    Pintado = true;
    // The search starts once the dialog is on the screen, after this paint.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The dialog may have been closed between the paint and this queued call.
            if (!Mostrado) return;
            if (Opciones.fRecordarPosiciones && screen()) {
                const int alto = screen()->availableGeometry().height() - 10;
                if (height() > alto) resize(width(), alto);
            }
            // The list's saved height, or a quarter of the page: the entry needs the room more
            // than the few matches a disc usually has. Only a laid-out splitter keeps its sizes.
            const int total = Splitter->height() - Splitter->handleWidth();
            // With a splitter height of 405 and a handle of 5, total is 400 and the list gets 100
            // by default. A saved height of 350 is held to 325, which leaves the entry its 75.
            const int lista = m_alto_lista >= MINIMO_LISTA ? m_alto_lista : total / 4;
            const int alto_lista = qMax(MINIMO_LISTA, qMin(lista, total - MINIMO_LISTA));
            Splitter->setSizes({alto_lista, total - alto_lista});
            if (cbDrives->count() == 0) {
                Avisar(QString(), QStringLiteral("No CD drive has been found"), taAdvertencia);
                return;
            }
            // The disc read at show may still be under way: the search reads it again.
            BtnBuscarClick();
        },
        Qt::QueuedConnection);
}

// Turns the state of the last read into a message. A disc that was read needs none, so its case is
// empty.
void TFormAccesoCDDB::Avisar_Toc() {
    switch (m_toc.Estado) {
        case tEstadoToc::SinDisco:
            Avisar(QString(), QStringLiteral("There is not a music album in the selected drive"), taAdvertencia);
            break;
        case tEstadoToc::SinAudio:
            Avisar(QString(), QStringLiteral("The disc in the selected drive has no audio tracks"), taAdvertencia);
            break;
        case tEstadoToc::NoAbre:
            Avisar(QString(), QStringLiteral("The CD drive %1 could not be opened: %2").arg(m_toc.Unidad, m_toc.Error),
                   taAdvertencia);
            break;
        case tEstadoToc::SinUnidad:
            Avisar(QString(), QStringLiteral("No CD drive has been found"), taAdvertencia);
            break;
        case tEstadoToc::Leido:
            break;
    }
}

// The disc counts as present until the read says otherwise. The read only refreshes m_toc and
// m_disco; no search follows it.
void TFormAccesoCDDB::cbDrivesChange() {
    Coincidencia_Elegida = 0;
    Hay_Disco = true;
    Leer_Disco(false);
}

// Starts a read in a thread of its own and returns at once; Disco_Leido receives the result. With
// Buscar set, the search continues from there, since m_disco is not valid before.
void TFormAccesoCDDB::Leer_Disco(bool Buscar) {
    // The stop button is enabled while a read or a request is under way, so its state serves as
    // the busy flag. The earlier work is withdrawn before the new one starts.
    if (BtnDetener->isEnabled()) BtnDetenerClick();
    Entrada_Leida = false;
    BtnAceptar->setEnabled(false);
    // Each read gets its own number. If read 4 is still running when read 5 starts, the result of
    // 4 no longer matches m_lectura and is dropped.
    const int lectura = ++m_lectura;
    m_leyendo_disco = true;
    m_buscar_tras_lectura = Buscar;
    // Told only while the dialog is up; at creation and show the search tells it.
    m_avisar_lectura = Mostrado;
    BtnBuscar->setEnabled(false);
    BtnDetener->setEnabled(true);
    PageControl->setTabText(PageControl->indexOf(tsTitulos), QStringLiteral("Reading the disc..."));
    Poner_Cursor(Qt::WaitCursor);
    // The result lives in shared memory held by both the thread and the finished handler, so the
    // thread can still write it after the dialog is gone.
    auto leido = std::make_shared<trTocCd>();
    const std::shared_ptr<tLectorCd> lector = m_lector;
    // Taken here, in the interface thread, because widgets must not be used from another thread.
    const int unidad = cbDrives->currentIndex();
    QThread* hilo = QThread::create([lector, unidad, leido] { *leido = lector->Leer_Toc(unidad); });
    // The thread ends by itself; a dialog closed meanwhile no longer hears of it.
    connect(hilo, &QThread::finished, this, [this, lectura, leido] { Disco_Leido(lectura, *leido); });
    connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    // Started after the connections are made, so even a read that ends at once is reported.
    hilo->start();
}

// Runs in the dialog's own thread, because the connection names the dialog as its receiver;
// changing widgets here is therefore allowed.
void TFormAccesoCDDB::Disco_Leido(int Lectura, const trTocCd& Toc) {
    if (Lectura != m_lectura || !m_leyendo_disco) return;  // withdrawn
    m_leyendo_disco = false;
    m_toc = Toc;
    // A failed read leaves an empty disc, so the data of an earlier one is not used for a query or
    // for song lengths.
    m_disco = m_toc.Estado == tEstadoToc::Leido ? Disco_Cddb(m_toc) : trDiscoCddb();
    Reiniciar_Cursor();
    BtnDetener->setEnabled(false);
    BtnBuscar->setEnabled(cbDrives->count() > 0);
    // Also replaces the "Reading the disc..." text on the tab.
    Mostrar_Albumes_Encontrados();
    if (m_toc.Estado != tEstadoToc::Leido) {
        Hay_Disco = false;
        // The read made at show has both flags false and fails silently. A read for a search, or
        // one after the user picks another drive, tells why it failed.
        if (m_avisar_lectura || m_buscar_tras_lectura) Avisar_Toc();
        return;
    }
    if (m_buscar_tras_lectura) Continuar_Busqueda();
}

void TFormAccesoCDDB::Mostrar_Albumes_Encontrados() {
    PageControl->setTabText(PageControl->indexOf(tsTitulos),
                            QStringLiteral("%1 (%2)").arg(kAlbumesEncontrados).arg(lbTitulos->count()));
}

// Another site makes the matches listed worthless, so they are cleared along with the entry and
// the disc is read again. No search starts until the user asks for one.
void TFormAccesoCDDB::cbCDDBChange() {
    Sitio_Cambiado = true;
    Coincidencias.clear();
    // Clearing the list changes its current row; the flag keeps Elegir_Coincidencia from acting on
    // that.
    m_llenando_lista = true;
    lbTitulos->clear();
    m_llenando_lista = false;
    // With the list empty this only blanks the entry and disables the accept button; nothing is
    // requested.
    Leer_Album_Elegido();
    cbDrivesChange();
}

void TFormAccesoCDDB::BtnBuscarClick() {
    // The disc is read again first; the search goes on once it is there.
    Coincidencia_Elegida = 0;
    Hay_Disco = true;
    Leer_Disco(true);
}

// The second half of a search, called by Disco_Leido once the disc is known: it clears the earlier
// results, then sends the query.
void TFormAccesoCDDB::Continuar_Busqueda() {
    if (!Hay_Disco) return;
    Poner_Cursor(Qt::WaitCursor);
    Coincidencia_Elegida = 0;
    PageControl->setCurrentWidget(tsTitulos);
    BtnBuscar->setEnabled(false);
    BtnDetener->setEnabled(true);
    Coincidencias.clear();
    m_llenando_lista = true;
    lbTitulos->clear();
    m_llenando_lista = false;
    // Stays disabled until an entry arrives whose titles call for the choice of artist type.
    rgArtistas->setEnabled(false);
    Leer_Album_Elegido();
    Buscar_Album();
}

void TFormAccesoCDDB::Buscar_Album() {
    // Only the first site has a look-up behind it; another index would send nothing.
    if (!Hay_Disco || cbCDDB->currentIndex() != 0) return;
    const trServidorCddb servidor = Servidor();
    QString usuario, host;
    // Without the user's own address nothing is sent: the server is never given a made-up one.
    if (!Partes_Correo_Cddb(servidor.Correo, usuario, host)) {
        QString error;
        // Called only for the text it leaves in error; its result is not used and nothing goes to
        // the client.
        Peticion_Cddb(servidor, QString(), 6, &error);
        BtnDetenerClick();
        Avisar(QString(), error, taAdvertencia);
        return;
    }
    Reiniciar_Cursor();
    // Set again because Leer_Album_Elegido, just before this in a search, resets the cursor.
    Poner_Cursor(Qt::WaitCursor);
    BtnBuscar->setEnabled(false);
    BtnDetener->setEnabled(true);
    // Returns without waiting for the server. The answer comes through Coincidencias_Recibidas or
    // Fallo_Recibido.
    m_cliente->Consultar(servidor, m_disco);
}

// Serves the stop button and is also how other methods return the buttons and cursor to rest after
// an answer, a failure or before a new read.
void TFormAccesoCDDB::BtnDetenerClick() {
    // The request, or the disc's read, is withdrawn: a late answer is dropped.
    m_cliente->Detener();
    if (m_leyendo_disco) {
        m_leyendo_disco = false;
        // The thread itself is not interrupted; with the number moved on, Disco_Leido ignores what
        // it brings.
        ++m_lectura;
        Mostrar_Albumes_Encontrados();
    }
    BtnBuscar->setEnabled(cbDrives->count() > 0);
    BtnDetener->setEnabled(false);
    Reiniciar_Cursor();
}

void TFormAccesoCDDB::Mostrar_Coincidencias(const QVector<trCoincidenciaCddb>& Lista) {
    // Row i of the list and element i of Coincidencias are the same match, so both are cut to the
    // same maximum and filled together. The texts count from 1.
    Coincidencias = Lista.mid(0, MAX_COINCIDENCIAS_CDDB);
    m_llenando_lista = true;
    lbTitulos->clear();
    for (int i = 0; i < Coincidencias.size(); ++i) lbTitulos->addItem(Texto_Coincidencia_Cddb(i + 1, Coincidencias[i]));
    m_llenando_lista = false;
}

// An empty answer ends the search with a message; otherwise the first match is chosen and its
// entry is requested without waiting for the user.
void TFormAccesoCDDB::Coincidencias_Recibidas(const QVector<trCoincidenciaCddb>& Lista, int) {
    if (!Mostrado) return;
    Mostrar_Coincidencias(Lista);
    Reiniciar_Cursor();
    if (Coincidencias.isEmpty()) {
        BtnDetenerClick();
        Avisar(QString(), QStringLiteral("No matching album has been found in the CDDB server"), taAdvertencia);
        return;
    }
    Coincidencia_Elegida = 0;
    // Posted, not called, so the entry is requested from the event loop after the client's signal
    // has returned. Qt owns the event from here and deletes it.
    QCoreApplication::postEvent(this, new QEvent(Mensaje_Leer_Album));
    BtnBuscar->setEnabled(false);
}

bool TFormAccesoCDDB::event(QEvent* e) {
    if (e->type() == Mensaje_Leer_Album) {
        // The event may arrive after the dialog was closed; then it is consumed without a request.
        if (Mostrado) Leer_Album_Elegido();
        return true;
    }
    return tFormBaseDialogo::event(e);
}

// Type 0 means that no choice of artist type applies; BtnAceptarClick sets 1 or 2 when one does.
void TFormAccesoCDDB::Limpiar_Datos_Album() {
    m_datos_album = trInfoAlbum();
    m_tipo_artistas = 0;
}

void TFormAccesoCDDB::Mostrar_Datos_Album() {
    const trInfoAlbum& d = m_datos_album;
    LblTitulo->setText(d.Titulo);
    LblTituloOriginal->setText(d.TituloOriginal);
    LblAnio->setText(d.Anio);
    LblDuracion->setText(d.Duracion.isEmpty() ? QString() : d.Duracion + QStringLiteral(" minutes"));
    LblEstilo->setText(d.Estilo);
    LblInterprete->setText(d.Interprete);
    LblNotas->setText(d.Notas);
    LblCanciones->setText(d.Canciones);
}

// Blanks the entry shown, then requests the chosen match if there is one. Callers use it with an
// empty list just to blank the panel.
void TFormAccesoCDDB::Leer_Album_Elegido() {
    Reiniciar_Cursor();
    Mostrar_Albumes_Encontrados();
    Limpiar_Datos_Album();
    Mostrar_Datos_Album();
    if (lbTitulos->count() > 0 && Coincidencia_Elegida >= 0 && Coincidencia_Elegida < Coincidencias.size()) {
        Poner_Cursor(Qt::WaitCursor);
        // Without the flag, setting the row would call Elegir_Coincidencia, which would come back
        // into this method.
        m_llenando_lista = true;
        lbTitulos->setCurrentRow(Coincidencia_Elegida);
        m_llenando_lista = false;
        BtnBuscar->setEnabled(false);
        BtnDetener->setEnabled(true);
        Lineas_Entrada.clear();
        m_cliente->Leer(Servidor(), Coincidencias[Coincidencia_Elegida]);
    }
    // There is nothing to accept until Entrada_Recibida gets a usable entry.
    Entrada_Leida = false;
    BtnAceptar->setEnabled(false);
}

void TFormAccesoCDDB::Elegir_Coincidencia(int Fila) {
    // Ignores changes made by code and the row -1 that an emptied list reports.
    if (m_llenando_lista || !Mostrado || Fila < 0 || Fila >= Coincidencias.size()) return;
    // Read from the answer already held: no second query.
    Coincidencia_Elegida = Fila;
    Leer_Album_Elegido();
}

// Converts the entry's lines into the album data the caller will take. It also enables the artist
// choice when the titles contain a separator bar, so it is not a pure conversion.
trEntradaCddb TFormAccesoCDDB::Analizar_Entrada(const QStringList& Lineas, trInfoAlbum& Datos) {
    // The disc is passed only when its tracks are known; otherwise the entry is read on its own.
    const trEntradaCddb e = Analizar_Entrada_Cddb(Lineas, Hay_Disco && m_disco.Pistas() > 0 ? &m_disco : nullptr);
    Datos = trInfoAlbum();
    Datos.Titulo = e.Titulo;
    Datos.Anio = e.Anio;
    // Whole minutes, with the rest dropped: 3599 seconds give 59. A negative length means unknown
    // and gives an empty text, so no "minutes" is shown.
    Datos.Duracion = e.Segundos_Disco >= 0 ? QString::number(e.Segundos_Disco / 60) : QString();
    Datos.Estilo = e.Estilo;
    Datos.Interprete = e.Interprete;
    Datos.Notas = e.Notas;
    Datos.Canciones = e.Lineas_Canciones.join(QLatin1Char('\n'));
    for (const trPistaEntradaCddb& p : e.Pistas) Datos.Pistas.push_back({p.Titulo, p.Segundos});
    if (!rgArtistas->isEnabled() && e.Con_Barra) rgArtistas->setEnabled(true);
    return e;
}

// Shows the entry first and judges it afterwards: one without tracks or titles is blanked again,
// and the accept button is enabled only for one that has both.
void TFormAccesoCDDB::Entrada_Recibida(const QStringList& Lineas) {
    if (!Mostrado) return;
    Lineas_Entrada = Lineas;
    const trEntradaCddb e = Analizar_Entrada(Lineas_Entrada, m_datos_album);
    Mostrar_Datos_Album();
    // The request is over, so this brings the buttons and cursor back to rest before a message can
    // appear.
    BtnDetenerClick();
    if (e.Pistas.isEmpty() || !e.Con_Titulos) {
        // Nothing of such an entry is offered to the album.
        Limpiar_Datos_Album();
        Mostrar_Datos_Album();
        rgArtistas->setEnabled(false);
        Entrada_Leida = false;
        BtnAceptar->setEnabled(false);
        Avisar(QString(), QStringLiteral("The entry of the CDDB server holds no tracks"), taAdvertencia);
        return;
    }
    Entrada_Leida = true;
    BtnAceptar->setEnabled(true);
    if (e.Difiere)
        Avisar(QString(),
               QStringLiteral("The entry of the CDDB server counts %1 tracks and the disc %2: the songs keep the "
                              "lengths of the disc")
                   .arg(e.Pistas_Entrada)
                   .arg(m_disco.Pistas()),
               taInformacion);
}

void TFormAccesoCDDB::Fallo_Recibido(int, const QString& Mensaje) {
    if (!Mostrado) return;
    // Puts the buttons back first, so the user can search again once the message is closed.
    BtnDetenerClick();
    Avisar(QString(), Mensaje, taAdvertencia);
}

void TFormAccesoCDDB::BtnAceptarClick() {
    // Guards against a call made without a usable entry, whatever the state of the button.
    if (!Entrada_Leida) return;
    int item = 0;
    const QList<QRadioButton*> r = Radios(rgArtistas);
    for (int i = 0; i < r.size(); ++i)
        if (r[i]->isChecked()) item = i;
    // Shifted by one so that 0 stays free for "no choice": performers give 1, composers 2, and a
    // disabled group gives 0 even though one of its buttons is checked.
    m_tipo_artistas = rgArtistas->isEnabled() ? item + 1 : 0;
    accept();
}

// Withdraws the work in progress and saves the choices for the next showing, whether the dialog
// was accepted or cancelled.
void TFormAccesoCDDB::FormClose() {
    // Cleared first: the handlers of late answers test it and do nothing from here on.
    Mostrado = false;
    m_cliente->Detener();
    m_leyendo_disco = false;
    // A read still running finishes in its thread, but its number no longer matches.
    ++m_lectura;
    trDialogoCddb& d = Opciones.DialogoCddb;
    // The site is saved only if the user changed it in this dialog, so a fallback made by FormShow
    // does not replace the stored one.
    if (Sitio_Cambiado) d.iServidor = cbCDDB->currentIndex();
    d.iUnidad = cbDrives->currentIndex();
    d.fReemplazarCampos = chbModificarCampos->isChecked() ? 1 : 0;
    // The first paint of a later showing uses this as the list's part of the splitter.
    d.iAlturaLista = lbTitulos->height();
    // Marks the values above as saved; FormShow tests it for non-zero.
    d.Marcador = 255;
    Reiniciar_Cursor();
}

void TFormAccesoCDDB::resizeEvent(QResizeEvent* e) {
    tFormBaseDialogo::resizeEvent(e);
    // When the window shrinks, the entry keeps its minimum and the list gives up the room: with a
    // total of 300 the list gets 225 and the entry 75.
    if (sbDatos->height() < MINIMO_LISTA) {
        const int total = Splitter->height() - Splitter->handleWidth();
        Splitter->setSizes({qMax(MINIMO_LISTA, total - MINIMO_LISTA), MINIMO_LISTA});
    }
}
