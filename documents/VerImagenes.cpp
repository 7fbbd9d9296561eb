// The picture viewer.
#include "documents/VerImagenes.h"

#include "documents/VerImagenesPrintDlg.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/dbctrls/DBNavigator.h"
#include "platform/dbctrls/Imagen.h"
#include "platform/dbctrls/ImagenJpeg.h"
#include "base/Avisos.h"
#include "base/CarpetaPrograma.h"
#include "shell/UtilSistemaEstilo.h"
#include "shell/ComunImagenes.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/UtilSistema.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSaveFile>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidgetAction>
#include <QtEndian>
#include <cmath>

// Shows the picture held in a field of a dataset's current record in a modal window, where it can
// be fitted, zoomed, dragged, replaced, saved, deleted and printed. Ver_Imagenes puts its own
// handler in the dataset's AfterScroll while the window is open, so a move of the record leads to
// Mostrar_Registro, which decodes the picture, applies the size mode, writes the caption and
// enables the commands. Two states decide the picture's geometry: the checked size mode, and
// m_nivel, a 1-based index into this table that overrides the mode while it is above 0. Placement
// and mode are read from the settings block in FormShow and written back in FormClose.
const int NIVELES_ZOOM[18] = {5, 7, 10, 15, 20, 30, 50, 70, 100, 150, 200, 300, 500, 700, 1000, 2000, 5000, 10000};

namespace {
// The viewer on screen, or null. It points to a local object of Ver_Imagenes, so it must not be
// kept beyond that call.
TFormVerImagenes* g_visor = nullptr;

// Byte offsets of the viewer's saved settings inside its block of the configuration.
constexpr int B_GUARDADO = 0, B_ESTADO = 1, B_IZQUIERDA = 2, B_ARRIBA = 6, B_ANCHO = 10, B_ALTO = 14, B_MODO = 68,
              B_COMPLETA = 69;
// The settings as raw bytes: writing through this pointer changes Opciones directly. The four
// placement values are 4-byte little-endian integers at offsets that need not be aligned, so they
// are read and written with the qFromLittleEndian and qToLittleEndian functions, not through an
// int pointer.
unsigned char* Bloque() { return reinterpret_cast<unsigned char*>(&Opciones.ConfigVisorImagenes); }
}  // namespace

// Returns a level from 1 to 18, where level n stands for NIVELES_ZOOM[n - 1] percent. With a level
// already set, Porcentaje is ignored and the level moves by one, stopping at the ends.
int Nivel_Zoom(int Nivel, int Porcentaje, bool Aumentar) {
    if (Nivel > 0) return Aumentar ? qMin(18, Nivel + 1) : qMax(1, Nivel - 1);
    if (Aumentar) {
        // Without a level the nearest step strictly beyond the shown percentage is taken, which
        // relies on the table being in ascending order. At 42 % zooming in gives level 7 (50 %)
        // and zooming out level 6 (30 %); at exactly 100 % they give 150 % and 70 %.
        for (int i = 0; i < 18; ++i)
            if (NIVELES_ZOOM[i] > Porcentaje) return i + 1;
        return 18;
    }
    for (int i = 17; i >= 0; --i)
        if (NIVELES_ZOOM[i] < Porcentaje) return i + 1;
    // Nothing in the table is smaller, so the lowest level is the answer.
    return 1;
}

// Builds the whole window in code: actions first, then the toolbar that shows them, then the
// picture panel and the status bar. No picture is loaded here; that waits for FormShow, because
// Mostrar_Registro does nothing while the window is hidden.
TFormVerImagenes::TFormVerImagenes(tFuenteDatos* Fuente, const QString& Formato_Titulo, const QString& Campo_Titulo,
                                   const QString& Campo_Imagen, const QString& Cabecera, const QString& Pie,
                                   bool Modificar)
    : m_fuente(Fuente),
      m_formato(Formato_Titulo),
      m_campo_titulo(Campo_Titulo),
      m_campo_imagen(Campo_Imagen),
      m_cabecera(Cabecera),
      m_pie(Pie),
      m_modificar(Modificar) {
    setObjectName(QStringLiteral("FormVerImagenes"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    iContextoAyuda = 47011;
    // The viewer keeps its placement in its own settings block, not in the positions file.
    fSinPosicionGuardada = true;
    setMinimumSize(400, 300);

    ToolBarVerImagenes = new QToolBar(this);
    ToolBarVerImagenes->setObjectName(QStringLiteral("ToolBarVerImagenes"));
    ToolBarVerImagenes->setIconSize(QSize(24, 18));
    Asignar_Degradado_Toolbar(ToolBarVerImagenes, false);
    DbNavigator = new tDBNavigator(this);
    DbNavigator->setObjectName(QStringLiteral("DbNavigator"));
    DbNavigator->SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast});
    DbNavigator->Boton(nbFirst)->setToolTip(QStringLiteral("First record"));
    DbNavigator->Boton(nbPrior)->setToolTip(QStringLiteral("Previous record"));
    DbNavigator->Boton(nbNext)->setToolTip(QStringLiteral("Next record"));
    DbNavigator->Boton(nbLast)->setToolTip(QStringLiteral("Last record"));
    // The navigator's own hints are English already.
    Marcar_Texto_Programa(DbNavigator);
    // Goes through the hidden buttons too, not only the four made visible above.
    for (int b = 0; b < NUM_BOTONES_NAVEGADOR; ++b) Marcar_Texto_Programa(DbNavigator->Boton(tBotonNavegador(b)));
    ToolBarVerImagenes->addWidget(DbNavigator);

    const auto accion = [this](const char* Nombre, const QString& Texto, const QString& Pista,
                               QStyle::StandardPixmap Icono, const QKeySequence& Tecla = {}) {
        auto* a = new QAction(style()->standardIcon(Icono), Texto, this);
        a->setObjectName(QString::fromLatin1(Nombre));
        a->setToolTip(Pista);
        a->setStatusTip(Pista);
        if (!Tecla.isEmpty()) a->setShortcut(Tecla);
        // The window itself also owns the action, so its shortcut goes on working when full screen
        // hides the toolbar.
        addAction(a);
        return a;
    };
    AccImgAnterior = accion("AccImgAnterior", QStringLiteral("Imagen anterior"),
                            QStringLiteral("Ir al registro anterior con imagen"), QStyle::SP_ArrowBack,
                            QKeySequence(Qt::Key_PageUp));
    AccImgSiguiente = accion("AccImgSiguiente", QStringLiteral("Imagen siguiente"),
                             QStringLiteral("Ir al registro siguiente con imagen"), QStyle::SP_ArrowForward,
                             QKeySequence(Qt::Key_PageDown));
    AccTamanoReal = accion("AccTamanoReal", QStringLiteral("Ver imagen a tamaño real"),
                           QStringLiteral("Ver imagen a tamaño real"), QStyle::SP_DesktopIcon);
    AccAjustarStretch = accion("AccAjustarStretch", QStringLiteral("Ajustar imagen a la ventana"),
                               QStringLiteral("Ajustar imagen a la ventana "), QStyle::SP_TitleBarMaxButton);
    AccAjustarAspectRatio = accion("AccAjustarAspectRatio", QStringLiteral("Ajustar manteniendo las proporciones"),
                                   QStringLiteral("Ajustar manteniendo las proporciones"),
                                   QStyle::SP_TitleBarNormalButton);
    AccPantallaCompleta = accion("AccPantallaCompleta", QStringLiteral("Pantalla completa"), QString(),
                                 QStyle::SP_ComputerIcon);
    AccAumentarZoom = accion("AccAumentarZoom", QStringLiteral("Aumentar zoom"), QStringLiteral("Aumentar zoom"),
                             QStyle::SP_ArrowUp);
    AccReducirZoom = accion("AccReducirZoom", QStringLiteral("Reducir zoom"), QStringLiteral("Reducir zoom"),
                            QStyle::SP_ArrowDown);
    AccEliminarZoom = accion("AccEliminarZoom", QStringLiteral("Eliminar zoom"), QStringLiteral("Eliminar zoom"),
                             QStyle::SP_DialogResetButton);
    AccCargarImagen = accion("AccCargarImagen", QStringLiteral("Cargar imagen de disco"),
                             QStringLiteral("Cargar imagen desde un fichero de disco"), QStyle::SP_DialogOpenButton,
                             QKeySequence(Qt::Key_Insert));
    AccSalvarImagen = accion("AccSalvarImagen", QStringLiteral("Salvar imagen en disco"),
                             QStringLiteral("Salvar imagen en un fichero en disco"), QStyle::SP_DialogSaveButton);
    AccBorrarImagen = accion("AccBorrarImagen", QStringLiteral("Borrar imagen"),
                             QStringLiteral("Borrar imagen de la base de datos"), QStyle::SP_TrashIcon,
                             QKeySequence(Qt::Key_Delete));
    AccImprimir = accion("AccImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir la imagen"),
                         QStyle::SP_FileDialogDetailedView, QKeySequence(Qt::ControlModifier | Qt::Key_P));
    // The desktop theme's printer icon is used when there is one; otherwise the standard icon set
    // just before stays.
    AccImprimir->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), AccImprimir->icon()));
    AccSalir = accion("AccSalir", QStringLiteral("Cerrar la ventana"), QStringLiteral("Cerrar la ventana"),
                      QStyle::SP_DialogCloseButton, QKeySequence(Qt::Key_Escape));
    // An action group is exclusive by default, so checking one size mode unchecks the other two.
    // Modo_Tamano depends on this.
    auto* modos = new QActionGroup(this);
    for (QAction* a : {AccTamanoReal, AccAjustarStretch, AccAjustarAspectRatio}) {
        a->setCheckable(true);
        modos->addAction(a);
        // The triggered signal comes from the user's choice, not from setChecked, so code that
        // checks a mode itself must apply it afterwards, as FormShow does through
        // Mostrar_Registro.
        connect(a, &QAction::triggered, this, [this] { Aplicar_Modo_Tamano(); });
    }
    AccTamanoReal->setChecked(true);
    AccPantallaCompleta->setCheckable(true);

    // Runs a command through Ejecutar_Protegido with the action's text, read when it is triggered.
    // The commands that step through, change, save or print records go this way; the action and
    // the function are captured by value because this helper's parameters are gone by the time the
    // signal arrives.
    const auto protegido = [this](QAction* A, const std::function<void()>& Orden) {
        connect(A, &QAction::triggered, this, [A, Orden] { Ejecutar_Protegido(Orden, A->text()); });
    };
    protegido(AccImgAnterior, [this] { Imagen_Anterior_Siguiente(false); });
    protegido(AccImgSiguiente, [this] { Imagen_Anterior_Siguiente(true); });
    connect(AccPantallaCompleta, &QAction::triggered, this, [this] { Pantalla_Completa(); });
    connect(AccAumentarZoom, &QAction::triggered, this, [this] { Zoom(true); });
    connect(AccReducirZoom, &QAction::triggered, this, [this] { Zoom(false); });
    connect(AccEliminarZoom, &QAction::triggered, this, [this] { Eliminar_Zoom(); });
    protegido(AccCargarImagen, [this] { Cargar_Imagen(); });
    protegido(AccSalvarImagen, [this] { Salvar_Imagen(); });
    protegido(AccBorrarImagen, [this] { Borrar_Imagen(); });
    protegido(AccImprimir, [this] { Imprimir(); });
    connect(AccSalir, &QAction::triggered, this, &QDialog::reject);

    ToolBarVerImagenes->addActions({AccImgAnterior, AccImgSiguiente});
    ToolBarVerImagenes->addSeparator();
    ToolBarVerImagenes->addActions({AccTamanoReal, AccAjustarStretch, AccAjustarAspectRatio});
    ToolBarVerImagenes->addSeparator();
    ToolBarVerImagenes->addAction(AccPantallaCompleta);
    ToolBarVerImagenes->addSeparator();
    ToolBarVerImagenes->addActions({AccAumentarZoom, AccReducirZoom, AccEliminarZoom});
    ToolBarVerImagenes->addSeparator();
    ToolBarVerImagenes->addActions({AccCargarImagen, AccSalvarImagen, AccBorrarImagen});
    ToolBarVerImagenes->addSeparator();
    ToolBarVerImagenes->addAction(AccImprimir);
    ToolBarVerImagenes->addSeparator();
    ToolBarVerImagenes->addAction(AccSalir);

    PnlImagen = new QWidget(this);
    PnlImagen->setObjectName(QStringLiteral("PnlImagen"));
    PnlImagen->setAutoFillBackground(true);
    QPalette negro = PnlImagen->palette();
    negro.setColor(QPalette::Window, Qt::black);
    PnlImagen->setPalette(negro);
    PnlImagen->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    PnlImagen->installEventFilter(this);
    Imagen = new tImagen(PnlImagen);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Imagen->installEventFilter(this);
    // The picture's context menu offers the toolbar's commands in its order.
    Imagen->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Must come after the toolbar is filled, since it copies what the bar holds at this moment,
    // separators included.
    for (QAction* a : ToolBarVerImagenes->actions())
        if (!qobject_cast<QWidgetAction*>(a)) Imagen->addAction(a);  // the navigator stays on the bar

    PnlBarraEstado = new QWidget(this);
    PnlBarraEstado->setObjectName(QStringLiteral("PnlBarraEstado"));
    PnlTamano = new QLabel(PnlBarraEstado);
    PnlTamano->setObjectName(QStringLiteral("PnlTamano"));
    PnlTamano->setFixedWidth(120);
    PnlTamano->setToolTip(QStringLiteral("Tamaño de la imagen"));
    PnlFormato = new QLabel(PnlBarraEstado);
    PnlFormato->setObjectName(QStringLiteral("PnlFormato"));
    PnlFormato->setToolTip(QStringLiteral("Formato de la imagen"));
    PnlZoom = new QLabel(PnlBarraEstado);
    PnlZoom->setObjectName(QStringLiteral("PnlZoom"));
    PnlZoom->setFixedWidth(100);
    PnlZoom->setToolTip(QStringLiteral("Zoom"));
    for (QLabel* l : {PnlTamano, PnlFormato, PnlZoom}) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* barra = new QHBoxLayout(PnlBarraEstado);
    barra->setContentsMargins(2, 1, 2, 1);
    barra->addWidget(PnlTamano);
    // The stretch factor gives this field the spare width; the other two have fixed widths.
    barra->addWidget(PnlFormato, 1);
    barra->addWidget(PnlZoom);

    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->setSpacing(0);
    todo->addWidget(ToolBarVerImagenes);
    todo->addWidget(PnlImagen, 1);
    todo->addWidget(PnlBarraEstado);
    // The navigator moves the same dataset that the viewer reads, so its buttons reach the viewer
    // through AfterScroll.
    DbNavigator->SetDataSource(m_fuente);
    // The wheel zooms, as the typed "+" and "-" do.
    qApp->installEventFilter(this);
    Preparar_Formulario();
}

TFormVerImagenes::~TFormVerImagenes() {
    // The application object may already be gone when the window is destroyed at exit.
    if (qApp) qApp->removeEventFilter(this);
}

// Null when there is no source or the source has no dataset, so callers must test it or go through
// Hay_Imagen first.
tDataset* TFormVerImagenes::Dataset() const { return m_fuente ? m_fuente->DataSet() : nullptr; }

// Gives 0 for real size, 1 for stretched and 2 for fitted in proportion. The same numbers are
// stored in the settings block, so changing them would misread saved settings.
int TFormVerImagenes::Modo_Tamano() const {
    if (AccAjustarStretch->isChecked()) return 1;
    if (AccAjustarAspectRatio->isChecked()) return 2;
    return 0;
}

// Tells whether the record holds picture data, not whether the data can be decoded: a damaged
// picture counts as present, so it can still be deleted or replaced. A true result also guarantees
// that the dataset and the field exist.
bool TFormVerImagenes::Hay_Imagen() const {
    tDataset* d = Dataset();
    if (!d || !d->Active() || d->IsEmpty()) return false;
    tCampo* c = d->FindField(m_campo_imagen);
    return c && !c->IsNull();
}

// Restores placement and size mode and shows the first picture. Only the first call has an effect;
// m_mostrado also tells event() that activations may now reload the record.
void TFormVerImagenes::FormShow() {
    if (m_mostrado) return;
    m_mostrado = true;
    AccPantallaCompleta->setText(QStringLiteral("Full screen"));
    AccPantallaCompleta->setToolTip(QStringLiteral("View images in full screen"));
    Marcar_Texto_Programa(AccPantallaCompleta);
    const unsigned char* b = Bloque();
    const bool guardado = b[B_GUARDADO] != 0;
    // The saved rectangle is used only if the user wants positions remembered and the block has
    // been written at least once.
    if (!Opciones.fRecordarPosiciones || !guardado) {
        Ajustar_Formulario_Monitor(this, 80);
    } else {
        setGeometry(qFromLittleEndian<qint32>(b + B_IZQUIERDA), qFromLittleEndian<qint32>(b + B_ARRIBA),
                    qFromLittleEndian<qint32>(b + B_ANCHO), qFromLittleEndian<qint32>(b + B_ALTO));
        Devolver_Formulario_Monitor(this);
        // Set after the geometry, so that the saved rectangle is the one the window returns to
        // when it leaves the maximized state.
        if (b[B_ESTADO] == 2) setWindowState(windowState() | Qt::WindowMaximized);
    }
    QAction* modo = AccTamanoReal;
    if (Opciones.fRecordarParametros && guardado) {
        modo = b[B_MODO] == 1 ? AccAjustarStretch : b[B_MODO] == 2 ? AccAjustarAspectRatio : AccTamanoReal;
        // Queued so that the switch happens back in the event loop, after the size mode and the
        // first picture below are in place.
        if (b[B_COMPLETA]) QMetaObject::invokeMethod(this, [this] { Pantalla_Completa(); }, Qt::QueuedConnection);
    }
    modo->setChecked(true);
    Mostrar_Registro();
}

void TFormVerImagenes::FormClose() { Guardar_Ajustes(); }

// Writes the placement, size mode and full screen flag to the settings block. In full screen
// geometry() is the whole screen, so the rectangle and state kept by Pantalla_Completa are saved
// instead.
void TFormVerImagenes::Guardar_Ajustes() {
    unsigned char* b = Bloque();
    const bool completa = AccPantallaCompleta->isChecked();
    b[B_GUARDADO] = 1;
    b[B_COMPLETA] = completa ? 1 : 0;
    QRect r = geometry();
    quint8 estado = (windowState() & Qt::WindowMaximized) ? 2 : 0;
    if (completa) {
        r = m_normal;
        estado = (m_estado_previo & Qt::WindowMaximized) ? 2 : 0;
    }
    b[B_ESTADO] = estado;
    // A window that is maximized but not in full screen leaves the stored rectangle alone, because
    // its geometry() is the maximized one. Only the state byte becomes 2, and the last normal
    // rectangle survives for the next opening.
    if (completa || estado == 0) {
        qToLittleEndian<qint32>(r.left(), b + B_IZQUIERDA);
        qToLittleEndian<qint32>(r.top(), b + B_ARRIBA);
        qToLittleEndian<qint32>(r.width(), b + B_ANCHO);
        qToLittleEndian<qint32>(r.height(), b + B_ALTO);
    }
    b[B_MODO] = quint8(Modo_Tamano());
}

// Redraws everything for the current record: picture, geometry, status bar, caption and commands.
// It also drops any zoom level, so each call returns the picture to the checked size mode. Without
// a usable record it leaves an empty picture and an empty title.
void TFormVerImagenes::Mostrar_Registro() {
    if (!isVisible()) return;
    tDataset* d = Dataset();
    m_nivel = 0;
    m_bytes = 0;
    m_ocho_bits = false;
    // Cleared before decoding, so a null or damaged picture does not leave the previous record's
    // picture on screen.
    Imagen->Clear();
    if (Hay_Imagen()) {
        const QByteArray bytes = d->FieldByName(m_campo_imagen).Value().toByteArray();
        m_bytes = int(bytes.size());
        try {
            tInfoImagen info;
            Imagen->SetImagen(Decodificar_Imagen(bytes, &info));
            m_ocho_bits = info.Ocho_Bits;
        } catch (const tErrorImagen&) {
            // A damaged picture shows nothing; the viewer goes on with the next.
        }
    }
    Aplicar_Modo_Tamano();
    QString titulo;
    if (d && d->Active() && !d->IsEmpty())
        if (tCampo* c = d->FindField(m_campo_titulo)) titulo = c->AsString();
    // A copy, because replace() changes the string in place and m_formato is needed again for the
    // next record. With the format "Photo: %s" and the title "Lamp" the caption becomes "Image
    // Viewer: Photo: Lamp".
    QString formato = m_formato;
    setWindowTitle(QStringLiteral("Image Viewer: %1").arg(formato.replace(QLatin1String("%s"), titulo)));
    Habilitar();
}

// Sets the commands by the state of the record. Loading needs a record but no picture in it, so an
// empty field can be filled; deleting needs both a picture and the right to modify. The tests on
// abierto come first because the dataset may be null.
void TFormVerImagenes::Habilitar() {
    tDataset* d = Dataset();
    const bool abierto = d && d->Active();
    const bool hay = Hay_Imagen();
    AccImgAnterior->setEnabled(abierto && !d->Bof());
    AccImgSiguiente->setEnabled(abierto && !d->Eof());
    for (QAction* a : {AccAumentarZoom, AccReducirZoom, AccEliminarZoom, AccSalvarImagen, AccImprimir})
        a->setEnabled(hay);
    AccBorrarImagen->setEnabled(hay && m_modificar);
    AccCargarImagen->setEnabled(abierto && !d->IsEmpty() && m_modificar);
}

// Fills the three status fields, for example "48213 bytes", "800 x 600 16M" and "150 %". The zoom
// field is blank while a size mode rules the picture, even when that mode scales it.
void TFormVerImagenes::Barra_Estado() {
    if (Imagen->Vacia()) {
        PnlTamano->clear();
        PnlFormato->clear();
        PnlZoom->clear();
        return;
    }
    PnlTamano->setText(QStringLiteral("%1 bytes").arg(m_bytes));
    PnlFormato->setText(QStringLiteral("%1 x %2 %3")
                            .arg(Imagen->Imagen().width())
                            .arg(Imagen->Imagen().height())
                            .arg(m_ocho_bits ? QStringLiteral("256") : QStringLiteral("16M")));
    PnlZoom->setText(m_nivel > 0 ? QStringLiteral("%1 %").arg(NIVELES_ZOOM[m_nivel - 1]) : QString());
}

// Lays the picture out by the checked mode and ends any zoom. Real size and stretched give the
// control the whole panel and differ only in the stretch and centre settings; the proportional
// mode computes a rectangle of its own.
void TFormVerImagenes::Aplicar_Modo_Tamano() {
    m_nivel = 0;
    const QRect panel = PnlImagen->rect();
    const int modo = Modo_Tamano();
    Imagen->SetStretch(modo != 0);
    Imagen->SetCenter(modo == 0);
    // An empty picture is left out because the ratio below divides by its height.
    if (modo == 2 && !Imagen->Vacia()) {
        const double r = double(Imagen->Imagen().width()) / Imagen->Imagen().height();
        const int W = panel.width(), H = panel.height();
        // Tries the full width first and falls back to the full height when that is too tall. In
        // an 800 x 600 panel a 1600 x 900 picture gives h = 450, which fits; a 600 x 900 one gives
        // h = 1200, so it becomes w = 400 and h = 600.
        int w = W, h = int(std::lround(W / r));
        if (H < h) {
            w = int(std::lround(r * H));
            h = H;
        }
        // One pixel is taken off the height, but never down to zero. The 1600 x 900 picture above
        // ends as 800 x 449 at (0, 76).
        h = qMax(1, h - 1);
        Imagen->setGeometry(int(std::lround((W - w) / 2.0)), int(std::lround((H - h) / 2.0)), w, h);
    } else {
        Imagen->setGeometry(panel);
    }
    Barra_Estado();
}

// Moves one zoom step. The first step from a fitted mode starts at the scale on screen, so the
// picture does not jump: 1600 pixels shown 800 wide are 50 %, and zooming in goes to 70 %. From
// real size it starts at 100 %. Once a level is set, p no longer matters.
void TFormVerImagenes::Zoom(bool Aumentar) {
    if (Imagen->Vacia()) return;
    int p = 100;
    if (m_nivel == 0 && Modo_Tamano() != 0)
        p = int(std::lround(double(Imagen->width()) / Imagen->Imagen().width() * 100));
    m_nivel = Nivel_Zoom(m_nivel, p, Aumentar);
    Aplicar_Nivel();
}

// Gives the control the zoomed size and centres it in the panel, which undoes any dragging. A
// picture larger than the panel gets a negative position: 1600 pixels wide at 100 % in an 800
// panel starts at x = -400, and the panel cuts off the rest.
void TFormVerImagenes::Aplicar_Nivel() {
    if (m_nivel <= 0 || Imagen->Vacia()) return;
    const double f = NIVELES_ZOOM[m_nivel - 1] / 100.0;
    const int w = qMax(1, int(std::lround(Imagen->Imagen().width() * f)));
    const int h = qMax(1, int(std::lround(Imagen->Imagen().height() * f)));
    // The control now has the exact zoomed size, so the picture must fill it.
    Imagen->SetStretch(true);
    Imagen->SetCenter(false);
    Imagen->setGeometry((PnlImagen->width() - w) / 2, (PnlImagen->height() - h) / 2, w, h);
    Barra_Estado();
}

// Reads the record again, which brings back the size mode that was checked before the zoom.
void TFormVerImagenes::Eliminar_Zoom() {
    m_nivel = 0;
    Mostrar_Registro();
}

// Moves the picture without letting a gap open at the panel's edges. With a panel 800 wide and a
// picture 1600 wide, x stays between -800 and 0. In a direction where the picture fits, it keeps
// its place, so nothing moves when the control is no larger than the panel.
void TFormVerImagenes::Mover_Imagen(QPoint Posicion) {
    const QSize panel = PnlImagen->size(), tam = Imagen->size();
    if (tam.width() > panel.width()) Posicion.setX(qBound(panel.width() - tam.width(), Posicion.x(), 0));
    else Posicion.setX(Imagen->x());
    if (tam.height() > panel.height()) Posicion.setY(qBound(panel.height() - tam.height(), Posicion.y(), 0));
    else Posicion.setY(Imagen->y());
    Imagen->move(Posicion);
}

// Steps to the nearest record with a picture, or returns to the starting one with a message when
// there is none in that direction.
void TFormVerImagenes::Imagen_Anterior_Siguiente(bool Siguiente) {
    tDataset* d = Dataset();
    if (!d || !d->Active() || d->IsEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const tMarcador marca = d->GetBookmark();
    // The handler is taken out during the search, otherwise each record passed would be shown.
    // Both ways out, normal and by exception, must put back the handler, the controls and the
    // cursor.
    tDataset::tEvento desplazar = d->AfterScroll;
    d->AfterScroll = nullptr;
    d->DisableControls();
    bool encontrado = false;
    try {
        // A missing field counts as null, so the search then runs to the edge and reports nothing
        // found.
        const auto nula = [&] {
            tCampo* c = d->FindField(m_campo_imagen);
            return !c || c->IsNull();
        };
        // Stepping stops at a record with a picture or at the list's edge; only a record other
        // than the starting one, with a picture, counts as found.
        const qint64 inicio = d->RecNo();
        qint64 antes = inicio;
        // A record number that does not change after a step means the edge was reached. Starting
        // at 3 with pictures only in 3 and 6, Next passes 4 and 5 and stops at 6; from 6 it runs
        // to the last record, finds it null and goes back to 6.
        do {
            antes = d->RecNo();
            Siguiente ? d->Next() : d->Prior();
        } while (nula() && d->RecNo() != antes);
        encontrado = !nula() && d->RecNo() != inicio;
        if (!encontrado) d->GotoBookmark(marca);
    } catch (...) {
        d->EnableControls();
        d->AfterScroll = desplazar;
        QApplication::restoreOverrideCursor();
        throw;
    }
    d->EnableControls();
    d->AfterScroll = desplazar;
    QApplication::restoreOverrideCursor();
    if (encontrado) {
        // The moves were made with no handler in place, so it is called once by hand for the
        // record found; while Ver_Imagenes runs, this is what shows the picture.
        if (d->AfterScroll) d->AfterScroll(*d);
        return;
    }
    // Must come before the message: it rewrites the status bar through Barra_Estado and would wipe
    // the text.
    Mostrar_Registro();
    PnlFormato->setText(Siguiente ? QStringLiteral("There are no subsequent records with images")
                                  : QStringLiteral("There are no previous records with images"));
    QApplication::beep();
}

// Asks only when a picture would be replaced; an empty field is filled without a question.
void TFormVerImagenes::Cargar_Imagen() {
    if (Hay_Imagen() &&
        !Confirmar(AccCargarImagen->text(), QStringLiteral("Do you want to load a new image from disk into current record?"),
                   true, taConfirmacion, tbSiNo))
        return;
    const QString titulo = QStringLiteral("Select an image");
    const QString ultima = Opciones.sDirImagenes.Texto();
    // The remembered folder may have been deleted or unplugged since, so it is used only while it
    // still exists.
    const QString carpeta = !ultima.isEmpty() && QFileInfo(ultima).isDir() ? ultima : Carpeta_Programa();
    // When the Dialogo_Abrir_Imagen hook is set it takes the place of the standard file dialog. An
    // empty answer from the dialog means that the user cancelled.
    const QString fichero = Dialogo_Abrir_Imagen
                                ? Dialogo_Abrir_Imagen(this, titulo, carpeta, Filtro_Formatos_Imagen())
                                : QFileDialog::getOpenFileName(this, titulo, carpeta, Filtro_Formatos_Imagen());
    if (fichero.isEmpty() || !QFileInfo::exists(fichero)) return;
    Cargar_Fichero(fichero);
}

// Stores the file in the current record. The folder is remembered even if the load then fails.
// Standard exceptions are reported here and do not reach the caller, and the record is shown again
// in either case.
void TFormVerImagenes::Cargar_Fichero(const QString& Fichero) {
    Recordar_Carpeta_Imagenes(Fichero);
    tDataset* d = Dataset();
    try {
        Cambiar_Imagen_Registro(d, [&](tDataset& Destino) {
            Cargar_Imagen_Fichero(Destino, Fichero, nullptr, nullptr);
            return true;
        });
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, AccCargarImagen->text());
    }
    // The dataset's after-scroll handler (this viewer's) has shown the stored picture.
    Mostrar_Registro();
}

void TFormVerImagenes::Salvar_Imagen() {
    const QString ultima = Opciones.sDirImagenes.Texto();
    const QString carpeta = !ultima.isEmpty() && QFileInfo(ultima).isDir() ? ultima : Carpeta_Programa();
    QFileDialog dlg(this, AccSalvarImagen->text(), carpeta, QStringLiteral("JPEG pictures (*.jpg *.jpeg)"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("jpg"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    const QString fichero = dlg.selectedFiles().first();
    if (fichero.isEmpty()) return;
    Salvar_Fichero(fichero);
}

// Throws when the file cannot be written, so the caller has to report it; without a picture it
// returns quietly.
void TFormVerImagenes::Salvar_Fichero(const QString& Fichero) {
    if (!Hay_Imagen()) return;
    // The stored JPEG itself: saving never costs quality.
    const QByteArray bytes = Dataset()->FieldByName(m_campo_imagen).Value().toByteArray();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves an existing file as it was.
    QSaveFile f(Fichero);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(QStringLiteral("The picture cannot be written to %1: %2")
                                     .arg(QDir::toNativeSeparators(Fichero), f.errorString())
                                     .toStdString());
    // Reached only after a successful save, so a folder that could not be written is not
    // remembered.
    Recordar_Carpeta_Imagenes(Fichero);
}

// Sets the field to null after asking. The redraw that follows then finds no picture and disables
// saving, printing, zooming and deleting.
void TFormVerImagenes::Borrar_Imagen() {
    if (!Confirmar(AccBorrarImagen->text(), QStringLiteral("Do you want to delete the image from current record?"), true,
                   taConfirmacion, tbSiNo))
        return;
    Cambiar_Imagen_Registro(Dataset(), [this](tDataset& Destino) {
        Destino.FieldByName(m_campo_imagen).Clear();
        return true;
    });
    Mostrar_Registro();
}

// Decodes the stored picture afresh, so the zoom and size mode on screen have no effect on what is
// printed. A damaged picture ends the command without a message.
void TFormVerImagenes::Imprimir() {
    if (!Hay_Imagen()) return;
    tDataset* d = Dataset();
    QImage imagen;
    try {
        imagen = Decodificar_Imagen(d->FieldByName(m_campo_imagen).Value().toByteArray());
    } catch (const tErrorImagen&) {
        return;
    }
    tCampo* t = d->FindField(m_campo_titulo);
    QString titulo = m_formato;
    titulo.replace(QLatin1String("%s"), t ? t->AsString() : QString());
    Imprimir_Imagen(imagen, titulo, m_cabecera, m_pie);
}

// Switches by the window's real state, not by the action's check mark, and then sets the mark
// itself. This keeps the two in step when FormShow calls it without the action having been
// triggered.
void TFormVerImagenes::Pantalla_Completa() {
    if (!(windowState() & Qt::WindowFullScreen)) {
        m_estado_previo = windowState();
        const unsigned char* b = Bloque();
        // For a maximized window geometry() is not the normal rectangle, so the one in the
        // settings block is taken if it was ever saved. Guardar_Ajustes relies on m_normal and
        // m_estado_previo while full screen lasts.
        if ((m_estado_previo & Qt::WindowMaximized) && b[B_GUARDADO])
            m_normal = QRect(qFromLittleEndian<qint32>(b + B_IZQUIERDA), qFromLittleEndian<qint32>(b + B_ARRIBA),
                             qFromLittleEndian<qint32>(b + B_ANCHO), qFromLittleEndian<qint32>(b + B_ALTO));
        else
            m_normal = geometry();
        ToolBarVerImagenes->hide();
        PnlBarraEstado->hide();
        showFullScreen();
        AccPantallaCompleta->setText(QStringLiteral("Normal screen"));
        AccPantallaCompleta->setToolTip(QStringLiteral("View images in normal screen"));
        AccPantallaCompleta->setChecked(true);
    } else {
        ToolBarVerImagenes->show();
        PnlBarraEstado->show();
        if (m_estado_previo & Qt::WindowMaximized) {
            showMaximized();
        } else {
            showNormal();
            // The rectangle kept on entering full screen is applied once the window is back in its
            // normal state.
            setGeometry(m_normal);
        }
        AccPantallaCompleta->setText(QStringLiteral("Full screen"));
        AccPantallaCompleta->setToolTip(QStringLiteral("View images in full screen"));
        AccPantallaCompleta->setChecked(false);
    }
}

// Compares the typed text instead of the key code, so "+" and "-" work from the main keys and the
// numeric pad on different keyboard layouts.
void TFormVerImagenes::keyPressEvent(QKeyEvent* E) {
    const QString t = E->text();
    if (t == QLatin1String("+")) {
        Zoom(true);
        return;
    }
    if (t == QLatin1String("-")) {
        Zoom(false);
        return;
    }
    // An arrow moves the view by a quarter of the panel, so the picture goes the opposite way: in
    // an 800 wide panel the left arrow shifts it 200 pixels to the right. Mover_Imagen keeps it
    // within the limits.
    const int paso_x = PnlImagen->width() / 4, paso_y = PnlImagen->height() / 4;
    switch (E->key()) {
        case Qt::Key_Left: Mover_Imagen(Imagen->pos() + QPoint(paso_x, 0)); return;
        case Qt::Key_Right: Mover_Imagen(Imagen->pos() - QPoint(paso_x, 0)); return;
        case Qt::Key_Up: Mover_Imagen(Imagen->pos() + QPoint(0, paso_y)); return;
        case Qt::Key_Down: Mover_Imagen(Imagen->pos() - QPoint(0, paso_y)); return;
        default: break;
    }
    tFormBaseDialogo::keyPressEvent(E);
}

void TFormVerImagenes::resizeEvent(QResizeEvent* E) {
    tFormBaseDialogo::resizeEvent(E);
}

// Handles three things: the panel's resizing, the wheel anywhere in this window, and dragging the
// picture with the left button. Returning true consumes the event; whatever is not handled must
// return false, or the rest of the program would lose its events.
bool TFormVerImagenes::eventFilter(QObject* O, QEvent* E) {
    if (O == PnlImagen && E->type() == QEvent::Resize) {
        // Zoomed: centred again; otherwise the size mode again.
        if (m_nivel > 0)
            Aplicar_Nivel();
        else
            Aplicar_Modo_Tamano();
        return false;
    }
    if (E->type() == QEvent::Wheel) {
        auto* w = qobject_cast<QWidget*>(O);
        // Only widgets of this window count, and only while it is active, so lists and dialogs
        // elsewhere keep their own wheel scrolling.
        if (w && w->window() == this && isActiveWindow()) {
            Zoom(static_cast<QWheelEvent*>(E)->angleDelta().y() > 0);
            return true;
        }
        return false;
    }
    if (O != Imagen) return false;
    switch (E->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(E);
            // Other buttons go through, which leaves the right button to the context menu.
            if (m->button() != Qt::LeftButton) return false;
            m_arrastrando = true;
            m_inicio_imagen = m->position().toPoint();
            m_inicio_panel = Imagen->pos();
            Imagen->setCursor(Qt::SizeAllCursor);
            return true;
        }
        case QEvent::MouseMove: {
            if (!m_arrastrando) return false;
            auto* m = static_cast<QMouseEvent*>(E);
            // The pointer's position is relative to the picture, which moves along with it, so the
            // difference from the grabbed point is just the shift still to make. Grabbed at (100,
            // 50) with the pointer now at (110, 50), the picture moves 10 to the right and the
            // pointer is over (100, 50) again.
            Mover_Imagen(Imagen->pos() + m->position().toPoint() - m_inicio_imagen);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (!m_arrastrando) return false;
            m_arrastrando = false;
            Imagen->unsetCursor();
            return true;
        default: return false;
    }
}

// Coming back to the window reads the record again, so a change made meanwhile is seen; it also
// resets the zoom. Before FormShow has run there is nothing to refresh.
bool TFormVerImagenes::event(QEvent* E) {
    if (E->type() == QEvent::WindowActivate && m_mostrado) Mostrar_Registro();
    return tFormBaseDialogo::event(E);
}

void TFormVerImagenes::changeEvent(QEvent* E) { tFormBaseDialogo::changeEvent(E); }

TFormVerImagenes* Visor_Imagenes_Abierto() { return g_visor; }

// Opens the viewer on the source's current record and returns when it is closed. Only one can be
// open: a second call while it runs does nothing. The source's dataset must contain the picture
// field, or the user gets a warning instead.
void Ver_Imagenes(tFuenteDatos* Fuente, const QString& Formato_Titulo, const QString& Campo_Titulo,
                  const QString& Campo_Imagen, const QString& Cabecera, const QString& Pie, bool Modificar) {
    if (g_visor) return;
    tDataset* d = Fuente ? Fuente->DataSet() : nullptr;
    if (!d || !d->FindField(Campo_Imagen)) {
        Avisar(QString(), QStringLiteral("Current database does not contain an image field"), taAdvertencia);
        return;
    }
    const tDataset::tEvento anterior = d->AfterScroll;
    // Puts the handler back and clears g_visor if an exception leaves the function. It is declared
    // before the viewer, so it is destroyed after it.
    struct tRestaurar {
        tDataset* d;
        tDataset::tEvento e;
        ~tRestaurar() {
            g_visor = nullptr;
            d->AfterScroll = e;
        }
    } restaurar{d, anterior};
    {
        TFormVerImagenes visor(Fuente, Formato_Titulo, Campo_Titulo, Campo_Imagen, Cabecera, Pie, Modificar);
        g_visor = &visor;
        // Replaces the earlier handler instead of chaining to it, so the caller's own reaction to
        // scrolling rests while the viewer is open. The lambda refers to a local object and must
        // be removed before anyone scrolls the dataset after this block.
        d->AfterScroll = [&visor](tDataset&) { visor.Mostrar_Registro(); };
        visor.exec();
    }
    d->AfterScroll = anterior;
    g_visor = nullptr;
    // The user may have moved to another record in the viewer; one call lets the earlier handler
    // catch up with the final position.
    if (anterior) anterior(*d);
}

// Fills the hooks of tComandosImagen with the viewer and the print function, so that code knowing
// only that class can reach them. It has to run before those commands are used.
void Registrar_Visor_Imagenes() {
    tComandosImagen::Ver_Imagenes = &Ver_Imagenes;
    tComandosImagen::Imprimir_Imagen = &Imprimir_Imagen;
}
