// The administration program's main window.
#include "servertool/Principal.h"

#include "base/Avisos.h"
#include "base/CarpetaPrograma.h"
#include "base/Cursores.h"
#include "base/Excepciones.h"
#include "data/ActualizarEstructuraBd.h"
#include "data/EstadoServidorRed.h"
#include "data/TlsServidorRed.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/FabricaConexion.h"
#include "servertool/AcercaDeAdmin.h"
#include "servertool/BasesAnteriores.h"
#include "servertool/ComunAdmin.h"
#include "servertool/EditarUsuario.h"
#include "servertool/HacerBackup.h"
#include "servertool/RestaurarBackup.h"
#include "shell/HacerBackup.h"
#include "shell/ConexionServidor.h"
#include "shell/IconosPrograma.h"
#include "shell/VisorAyuda.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Admin {

namespace {

// The lights of the status bar: 0 off (grey), 1 on (green), 2 server inactive (red).
QPixmap Led(int Imagen) {
    // The transparent fill leaves only the disc visible, so the status bar's own background shows
    // around the light.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = Imagen == 1 ? QColor(40, 180, 60) : (Imagen == 2 ? QColor(210, 40, 40) : QColor(150, 150, 150));
    // The gradient's centre at (6, 6) lies up and left of the disc's centre, which is (8, 8) for a
    // 13-wide ellipse starting at 1.5. That offset gives the light its highlight and makes it look
    // round.
    QRadialGradient g(QPointF(6, 6), 8);
    g.setColorAt(0, c.lighter(170));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.setPen(c.darker(150));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return pm;
}


}  // namespace

// Builds an action owned by Padre and splits its hint at the bar: "Editar usuario|Modificar los
// datos del usuario actual" gives the first half as tool tip and the second as status tip. A hint
// without a bar serves for both, and an empty one leaves Qt's defaults alone.
QAction* Accion(QObject* Padre, const char* Nombre, const QString& Texto, const QString& Hint, QStyle::StandardPixmap Icono) {
    auto* a = new QAction(QApplication::style()->standardIcon(Icono), Texto, Padre);
    a->setObjectName(QLatin1String(Nombre));
    if (!Hint.isEmpty()) {
        const int barra = Hint.indexOf(QLatin1Char('|'));
        a->setToolTip(barra < 0 ? Hint : Hint.left(barra));
        a->setStatusTip(barra < 0 ? Hint : Hint.mid(barra + 1));
    }
    return a;
}

// Used by the catch blocks whose failure the administrator should be told about. Checks that run
// unasked, such as opening the data session, call Escribir_Fichero_Errores instead and go on.
void Informar(const std::exception& e) { Control_Excepciones().Tratar_Excepcion(e, QString()); }

// The order matters. The actions exist before the tool bar, menus and pages that hold them; the
// saved session settings are read before Leer_Ini_Servidor, which looks for the cluster on their
// port; and the title and interface come last, since they read widgets and sessions prepared
// above.
TFormPrincipal::TFormPrincipal(QWidget* parent) : QMainWindow(parent), tFormBase(this) {
    setObjectName(QStringLiteral("FormPrincipal"));
    fSinPosicionGuardada = true;
    // 1. Help contexts.
    iContextoAyuda = AYUDA_PRINCIPAL;
    Contexto_Ayuda_Conexion_Servidor = 410;
    // 2. The options.
    Leer_Opciones_Admin();
    // 3. Both sessions closed, on the collection database.
    DBaseAdmin.RemoteDatabase = Base_Datos_Coleccion();
    DBaseRemota.RemoteDatabase = Base_Datos_Coleccion();
    SesionAdmin.SessionType = SesionBd.SessionType = tTipoSesion::stRemote;

    // The pointers set here are added below to the tool bar, the menus and the users page, so this
    // call cannot move down.
    Crear_Acciones();

    // The tool bar, its own gradient behind the buttons. The style's grey for a disabled
    // caption all but vanishes on that gradient: a darker grey keeps it readable.
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                           "stop:0 #CBE1FC, stop:1 #A2B4CA); border: 0; } "
                                           "QToolButton { min-width: 70px; min-height: 48px; } "
                                           "QToolButton:disabled { color: #4A5566; }"));
    ToolBar1->addAction(AccConectar);
    ToolBar1->addAction(AccDesconectar);
    ToolBar1->addSeparator();
    ToolBar1->addAction(AccConfigServidor);
    // A tool bar makes its own button for an action, and that button has no object name until it
    // gets one here. The test covers a tool bar that has no widget for the action.
    if (auto* b = ToolBar1->widgetForAction(AccConfigServidor)) b->setObjectName(QStringLiteral("BtnConfigServidor"));
    ToolBar1->addSeparator();
    ToolBar1->addAction(AccCerrar);
    addToolBar(ToolBar1);

    // The pages, hidden until connected.
    auto* central = new QWidget(this);
    auto* lc = new QVBoxLayout(central);
    lc->setContentsMargins(4, 4, 4, 4);
    MainPageControl = new QTabWidget(central);
    MainPageControl->setObjectName(QStringLiteral("MainPageControl"));
    MainPageControl->setDocumentMode(true);
    // The pages are made without a parent because addTab hands them to the tab widget, which then
    // owns and deletes them.
    tsStatus = new QWidget;
    tsStatus->setObjectName(QStringLiteral("tsStatus"));
    tsServer = new QWidget;
    tsServer->setObjectName(QStringLiteral("tsServer"));
    tsUsuarios = new QWidget;
    tsUsuarios->setObjectName(QStringLiteral("tsUsuarios"));
    MainPageControl->addTab(tsStatus, QStringLiteral("Estado del servidor"));
    MainPageControl->addTab(tsServer, QStringLiteral("Configuración del servidor"));
    MainPageControl->addTab(tsUsuarios, QStringLiteral("Gestión de usuarios"));
    // Conectar_Servidor_Admin shows the pages after a successful connection and
    // Desconectar_Servidor_Admin hides them again. Actualizar_Contexto_Ayuda also takes this
    // hidden state as the sign that nothing is connected.
    MainPageControl->hide();
    lc->addWidget(MainPageControl);
    setCentralWidget(central);
    Crear_Pagina_Estado();
    Crear_Pagina_Config();
    Crear_Pagina_Usuarios();
    // Connected after the three pages are filled: adding the first tab already emits
    // currentChanged, and the handler reaches the users grid, the notes and the tool bar, which
    // would not exist yet.
    connect(MainPageControl, &QTabWidget::currentChanged, this, &TFormPrincipal::MainPageControlChange);

    // The status bar: the hint at the left, the two lights at the right.
    StatusPanel = new QLabel(this);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    Marcar_Texto_Programa(StatusPanel);
    statusBar()->addWidget(StatusPanel, 1);
    auto* leds = new QWidget(this);
    leds->setObjectName(QStringLiteral("PanelLedsServidor"));
    auto* ll = new QHBoxLayout(leds);
    ll->setContentsMargins(2, 0, 2, 0);
    ImgLedConexion = new QLabel(leds);
    ImgLedConexion->setObjectName(QStringLiteral("ImgLedConexion"));
    ImgLedEstadoServidor = new QLabel(leds);
    ImgLedEstadoServidor->setObjectName(QStringLiteral("ImgLedEstadoServidor"));
    ll->addWidget(ImgLedConexion);
    ll->addWidget(ImgLedEstadoServidor);
    statusBar()->addPermanentWidget(leds);
    // The window has a fixed size, set further down and again in FormShow, so a grip would have
    // nothing to do.
    statusBar()->setSizeGripEnabled(false);

    // The menus.
    auto* mServidor = menuBar()->addMenu(QStringLiteral("&Servidor"));
    mServidor->setObjectName(QStringLiteral("MenuServidor"));
    mServidor->addAction(AccConectar);
    mServidor->addAction(AccDesconectar);
    mServidor->addSeparator();
    mServidor->addAction(AccCerrar);
    auto* mHerr = menuBar()->addMenu(QStringLiteral("Herramientas"));
    mHerr->setObjectName(QStringLiteral("MenuHerramientas"));
    mHerr->addAction(AccConfigServidor);
    mHerr->addSeparator();
    mHerr->addAction(AccBackup);
    mHerr->addAction(AccRestore);
    mHerr->addAction(AccBasesAnteriores);
    auto* mAyuda = menuBar()->addMenu(QStringLiteral("&Ayuda"));
    mAyuda->setObjectName(QStringLiteral("MenuAyuda"));
    mAyuda->addAction(AccAyuda);
    mAyuda->addSeparator();
    mAyuda->addAction(AccAcercaDe);

    // 10-11. The folder, the title, the hints.
    Carpeta_Aplicacion = Carpeta_Ejecutable().trimmed();
    // The separator is added just once, so "/opt/admin" and "/opt/admin/" both end as
    // "/opt/admin/". The same folder text is used to read the session settings here and to write
    // them back in the destructor.
    if (!Carpeta_Aplicacion.endsWith(QLatin1Char('/'))) Carpeta_Aplicacion += QLatin1Char('/');
    // The window filters its own events: eventFilter picks out the status tips that actions send
    // and puts their text in StatusPanel.
    installEventFilter(this);
    // F1 opens the help of the window or page in front, as the collection manager's does.
    Instalar_Tecla_Ayuda(this);
    // 12. The saved session settings.
    Leer_Conexion_Ini(Carpeta_Aplicacion, QFileInfo(Nombre_Ejecutable()).completeBaseName(), Param_Sesion);
    // The saved settings go to the administration session alone. SesionBd receives its copy in
    // Abrir_Sesion_Datos each time a data session is opened, so later changes to the
    // administration session reach it too.
    Aplicar_Conexion_Sesion(SesionAdmin, true, Param_Sesion);
    // 13. The local server's address and port.
    Leer_Ini_Servidor();
    // 15. What the connection dialog proposes.
    Inicializar_Conexion_Servidor(Conexion);
    Conexion.Host = Param_Sesion.Host;
    Conexion.Direccion = Ip_Tres_Digitos(Param_Sesion.Direccion);
    // The local machine is proposed only when neither a host name nor an address was saved; a
    // saved host with no address is left as it is. The address is written in the three-digit form
    // that Ip_Tres_Digitos produces for the dialog.
    if (Param_Sesion.Host.trimmed().isEmpty() && Conexion.Direccion.Texto().isEmpty())
        Conexion.Direccion = QStringLiteral("127.000.000.001");
    Conexion.Puerto = qint32(Param_Sesion.Puerto);
    Conexion.TipoConexion.b[0] = Param_Sesion.Compresion;
    // The name is cut to 15 characters, as it is again before each connection in
    // Conectar_Servidor_Admin.
    Conexion.Usuario = Opciones_Admin().Usuario.Texto().left(15);

    Preparar_Formulario();
    // The client area keeps its design size.
    setFixedSize(ANCHO_CLIENTE, ALTO_CLIENTE + menuBar()->sizeHint().height());
    // Both calls draw the disconnected state at the start, so the window never appears with the
    // enabled flags and captions the actions were created with.
    Actualizar_Titulo();
    Actualizar_Interfaz();
}

// Takes the settings from Conexion, which the connection dialog works on, rather than from the
// session, and saves them before closing. What is written here is what the constructor proposes at
// the next start.
TFormPrincipal::~TFormPrincipal() {
    // FormDestroy: the last connection's settings for the next start.
    Param_Sesion.Host = Conexion.Host.Texto();
    // An empty address does not replace the saved one, so connecting by host name keeps the last
    // address. The host, by contrast, is stored even when empty.
    const QString ip = Ip_Sin_Ceros(Conexion.Direccion.Texto());
    if (!ip.isEmpty()) Param_Sesion.Direccion = ip;
    Param_Sesion.Puerto = quint16(qint32(Conexion.Puerto));
    Param_Sesion.Compresion = Conexion.TipoConexion.b[0];
    Grabar_Conexion_Ini(Carpeta_Aplicacion, QFileInfo(Nombre_Ejecutable()).completeBaseName(), Param_Sesion);
    DBaseRemota.Close();
    DBaseAdmin.Close();
    // Both passwords are overwritten because Abrir_Sesion_Datos copies one session's into the
    // other. This comes after the sessions are closed, when nothing here needs them any more.
    SesionAdmin.RemotePassword.fill(QChar(0));
    SesionBd.RemotePassword.fill(QChar(0));
}

// Each action is created once and shared by the places that show it. Actualizar_Interfaz therefore
// enables or disables one object, and the menu entry, the tool button and the shortcut follow
// together.
void TFormPrincipal::Crear_Acciones() {
    AccConectar = Accion(this, "AccConectar", QStringLiteral("&Conectar"), QStringLiteral("Conectar con el servidor"),
                         QStyle::SP_DriveNetIcon);
    // The style's network drive has no picture of the tool bar's size; the bundled server has.
    AccConectar->setIcon(Icono_Programa(QStringLiteral("network-server")));
    AccDesconectar = Accion(this, "AccDesconectar", QStringLiteral("&Desconectar"),
                            QStringLiteral("Desconectar del servidor"), QStyle::SP_BrowserStop);
    AccConfigServidor = Accion(this, "AccConfigServidor", QStringLiteral("&Servidor"),
                               QStringLiteral("Configurar los parámetros del servidor de datos"),
                               QStyle::SP_FileDialogDetailedView);
    AccCerrar = Accion(this, "AccCerrar", QStringLiteral("&Salir"), QStringLiteral("Cerrar el programa"),
                       QStyle::SP_DialogCloseButton);
    AccBackup = Accion(this, "AccBackup", QStringLiteral("Hacer copia de seguridad"),
                       QStringLiteral("Hacer una copia de seguridad de los datos"), QStyle::SP_DialogSaveButton);
    AccRestore = Accion(this, "AccRestore", QStringLiteral("Restaurar copia de seguridad"),
                        QStringLiteral("Restaurar una copia de seguridad"), QStyle::SP_DialogOpenButton);
    AccBasesAnteriores = Accion(this, "AccBasesAnteriores", QStringLiteral("Bases de datos anteriores..."),
                                QStringLiteral("Ver y eliminar las bases de datos guardadas al restaurar"),
                                QStyle::SP_TrashIcon);
    AccAyuda = Accion(this, "AccAyuda", QStringLiteral("Contenidos"), QString(), QStyle::SP_DialogHelpButton);
    AccAcercaDe = Accion(this, "AccAcercaDe", QStringLiteral("Acerca de"), QString(), QStyle::SP_MessageBoxInformation);
    AccAnadirUsr = Accion(this, "AccAnadirUsr", QStringLiteral("&Añadir usuario"),
                          QStringLiteral("Añadir usuario|Añadir un nuevo usuario"), QStyle::SP_FileDialogNewFolder);
    AccEditarUsr = Accion(this, "AccEditarUsr", QStringLiteral("&Editar usuario"),
                          QStringLiteral("Editar usuario|Modificar los datos del usuario actual"),
                          QStyle::SP_FileDialogContentsView);
    AccEliminarUsr = Accion(this, "AccEliminarUsr", QStringLiteral("E&liminar usuario"),
                            QStringLiteral("Eliminar usuario|Eliminar el usuario actual"), QStyle::SP_TrashIcon);
    AccLimpiarUsr = Accion(this, "AccLimpiarUsr", QString(), QStringLiteral("Limpiar el campo de búsqueda de usuario"),
                           QStyle::SP_LineEditClearButton);
    // luUsuarioClick enables this one when a user is chosen in the search box; Actualizar_Interfaz
    // does not touch it.
    AccLimpiarUsr->setEnabled(false);
    // Insert and Delete work in the whole window, not just in the grid, which is why the slots
    // connected below test which page is in front.
    AccAnadirUsr->setShortcut(QKeySequence(Qt::Key_Insert));
    AccEliminarUsr->setShortcut(QKeySequence(Qt::Key_Delete));
    // Enter edits, from the grid (the search box keeps its own Enter).
    for (QAction* a : {AccAnadirUsr, AccEliminarUsr}) a->setShortcutContext(Qt::WindowShortcut);
    // Disabled until Actualizar_Interfaz finds a connection. The action for the earlier databases
    // also waits for Comprobar_Bases_Anteriores to find some.
    for (QAction* a : {AccBackup, AccRestore, AccBasesAnteriores}) a->setEnabled(false);

    connect(AccConectar, &QAction::triggered, this, &TFormPrincipal::AccConectarExecute);
    connect(AccDesconectar, &QAction::triggered, this, &TFormPrincipal::AccDesconectarExecute);
    // Leaving goes through close(), so the menu entry and the window's own close button meet the
    // same questions in closeEvent.
    connect(AccCerrar, &QAction::triggered, this, &QWidget::close);
    connect(AccConfigServidor, &QAction::triggered, this, &TFormPrincipal::AccConfigServidorExecute);
    connect(AccBackup, &QAction::triggered, this, &TFormPrincipal::AccBackupExecute);
    connect(AccRestore, &QAction::triggered, this, &TFormPrincipal::AccRestoreExecute);
    connect(AccBasesAnteriores, &QAction::triggered, this, &TFormPrincipal::AccBasesAnterioresExecute);
    connect(AccAyuda, &QAction::triggered, this, [this] { Mostrar_Contenido_Ayuda(this); });
    connect(AccAcercaDe, &QAction::triggered, this, [this] { Mostrar_About_Admin(this); });
    // The number is the mode of Editar_Usuario: 2 adds, 1 edits and 3 deletes. Without the page
    // test, pressing Insert while the status page is in front would reach the users' dialog.
    connect(AccAnadirUsr, &QAction::triggered, this, [this] {
        if (MainPageControl->currentWidget() == tsUsuarios) Editar_Usuario(2);
    });
    connect(AccEditarUsr, &QAction::triggered, this, [this] {
        if (MainPageControl->currentWidget() == tsUsuarios) Editar_Usuario(1);
    });
    connect(AccEliminarUsr, &QAction::triggered, this, [this] {
        if (MainPageControl->currentWidget() == tsUsuarios) Editar_Usuario(3);
    });
    connect(AccLimpiarUsr, &QAction::triggered, this, &TFormPrincipal::AccLimpiarUsrExecute);
    // A shortcut only works when its action belongs to a widget. Adding the two to the window
    // makes them work wherever the focus is inside it.
    addActions({AccAnadirUsr, AccEliminarUsr});
}

namespace {
// Must run after the grid has its model, because a header without sections ignores the widths. The
// model's last column also stretches to fill the remaining space.
void Anchos_Columnas_Usuarios(QTableView* Grid) {
    Grid->setColumnWidth(0, 122);
    Grid->setColumnWidth(1, 207);
    Grid->setColumnWidth(2, 169);
}
}  // namespace

// Builds the page around one model shared by the grid and the search box, so a row number means
// the same user in both. The rows arrive later, when Abrir_Usuarios loads them.
void TFormPrincipal::Crear_Pagina_Usuarios() {
    auto* l = new QVBoxLayout(tsUsuarios);
    l->setContentsMargins(0, 0, 0, 0);
    tbPrincipal = new QToolBar(tsUsuarios);
    tbPrincipal->setObjectName(QStringLiteral("tbPrincipal"));
    tbPrincipal->setToolTip(QStringLiteral("Buscar a un usuario"));
    tbPrincipal->setIconSize(QSize(24, 24));
    PanelNumUsuarios = new QLabel(QStringLiteral("0"), tbPrincipal);
    PanelNumUsuarios->setObjectName(QStringLiteral("PanelNumUsuarios"));
    PanelNumUsuarios->setToolTip(QStringLiteral("Número de usuarios"));
    PanelNumUsuarios->setMinimumWidth(40);
    PanelNumUsuarios->setAlignment(Qt::AlignCenter);
    PanelNumUsuarios->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont negrita = PanelNumUsuarios->font();
    negrita.setBold(true);
    PanelNumUsuarios->setFont(negrita);
    Marcar_Texto_Programa(PanelNumUsuarios);
    tbPrincipal->addWidget(PanelNumUsuarios);
    tbPrincipal->addSeparator();
    AccPrimero = Accion(this, "DBNavFirst", QString(), QStringLiteral("Primer registro"), QStyle::SP_MediaSkipBackward);
    AccAnterior = Accion(this, "DBNavPrior", QString(), QStringLiteral("Registro anterior"), QStyle::SP_MediaSeekBackward);
    AccSiguiente = Accion(this, "DBNavNext", QString(), QStringLiteral("Registro siguiente"), QStyle::SP_MediaSeekForward);
    AccUltimo = Accion(this, "DBNavLast", QString(), QStringLiteral("Ultimo registro"), QStyle::SP_MediaSkipForward);
    for (QAction* a : {AccPrimero, AccAnterior, AccSiguiente, AccUltimo}) tbPrincipal->addAction(a);
    // The four moves pass a row to Mover_Usuario, which ignores one outside the list. With 5
    // users, "next" on row 4 gives min(4, 5) = 4 and stays there; with none, "last" gives -1 and
    // nothing happens.
    connect(AccPrimero, &QAction::triggered, this, [this] { Mover_Usuario(0); });
    connect(AccUltimo, &QAction::triggered, this, [this] { Mover_Usuario(int(Usuarios().size()) - 1); });
    connect(AccAnterior, &QAction::triggered, this, [this] {
        Mover_Usuario(qMax(0, DBGrid->currentIndex().row() - 1));
    });
    connect(AccSiguiente, &QAction::triggered, this, [this] {
        Mover_Usuario(qMin(int(Usuarios().size()) - 1, DBGrid->currentIndex().row() + 1));
    });
    tbPrincipal->addSeparator();
    tbPrincipal->addAction(AccEditarUsr);
    tbPrincipal->addAction(AccAnadirUsr);
    tbPrincipal->addAction(AccEliminarUsr);
    auto* buscar = new QLabel(QStringLiteral("   &Buscar "), tbPrincipal);
    buscar->setObjectName(QStringLiteral("LblBuscar"));
    tbPrincipal->addWidget(buscar);
    luUsuario = new QComboBox(tbPrincipal);
    luUsuario->setObjectName(QStringLiteral("luUsuario"));
    luUsuario->setEditable(true);
    // The box can be typed in to search, but typed text must not become a new row: its model is
    // the grid's own list of users.
    luUsuario->setInsertPolicy(QComboBox::NoInsert);
    luUsuario->setMaxVisibleItems(15);
    luUsuario->setMinimumWidth(160);
    luUsuario->completer()->setCompletionMode(QCompleter::PopupCompletion);
    luUsuario->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    buscar->setBuddy(luUsuario);
    tbPrincipal->addWidget(luUsuario);
    tbPrincipal->addAction(AccLimpiarUsr);
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so clearing
    // the box in code does not move the grid. The index can be used as a grid row because both
    // views show the same model.
    connect(luUsuario, &QComboBox::activated, this, [this](int i) {
        if (i >= 0) Mover_Usuario(i);
        luUsuarioClick();
    });
    l->addWidget(tbPrincipal);

    Splitter = new QSplitter(Qt::Vertical, tsUsuarios);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    DBGrid = new QTableView(Splitter);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    ModeloUsuarios = new TModeloUsuarios(this);
    QFont negrita_grid = DBGrid->font();
    negrita_grid.setBold(true);
    ModeloUsuarios->Fuente_Usuario(negrita_grid);
    DBGrid->setModel(ModeloUsuarios);
    // The search look-up lists the grid's own rows (their first column).
    luUsuario->setModel(ModeloUsuarios);
    luUsuario->setModelColumn(0);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->verticalHeader()->hide();
    DBGrid->verticalHeader()->setDefaultSectionSize(20);
    Anchos_Columnas_Usuarios(DBGrid);
    DBGrid->horizontalHeader()->setStretchLastSection(true);
    // With this policy the grid's context menu is made from the actions added to it below,
    // including the separator, so their enabled state is the same as on the tool bar.
    DBGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* sep = new QAction(this);
    sep->setSeparator(true);
    DBGrid->addActions({AccEditarUsr, AccAnadirUsr, sep, AccEliminarUsr});
    // Lets eventFilter see the grid's key presses before the grid does, which is how Enter comes
    // to edit the user.
    DBGrid->installEventFilter(this);
    // A double click triggers the action instead of calling Editar_Usuario directly. A disabled
    // action ignores trigger(), so the rules in Actualizar_Interfaz apply here as well.
    connect(DBGrid, &QTableView::doubleClicked, this, [this] { AccEditarUsr->trigger(); });
    // The grid gets a new selection model whenever a model is set, so this connection has to
    // follow setModel. It is what refreshes the notes and the buttons as the current row changes.
    connect(DBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFormPrincipal::Actualizar_Busqueda_Usuarios);
    mNotas = new QTextEdit(Splitter);
    mNotas->setObjectName(QStringLiteral("mNotas"));
    mNotas->setReadOnly(true);
    mNotas->setMinimumHeight(50);
    Splitter->addWidget(DBGrid);
    Splitter->addWidget(mNotas);
    // When the splitter is resized the grid takes four parts of the change for each part the notes
    // take.
    Splitter->setStretchFactor(0, 4);
    Splitter->setStretchFactor(1, 1);
    Splitter->setChildrenCollapsible(false);
    connect(Splitter, &QSplitter::splitterMoved, this, &TFormPrincipal::SplitterMoved);
    l->addWidget(Splitter);
}

// Gives the administration connection, or null when it is closed or is not a PostgreSQL one.
// Callers ask for it at each use and test the result instead of storing the pointer, since the
// session is closed and opened again during a restore.
tConexionPostgres* TFormPrincipal::Conexion_Admin() {
    return DBaseAdmin.Connected() ? dynamic_cast<tConexionPostgres*>(&DBaseAdmin.Conexion()) : nullptr;
}

// The same for the data session, which is open for much shorter spells: while the users page is in
// front and during the checks made after connecting.
tConexionPostgres* TFormPrincipal::Conexion_Datos() {
    return DBaseRemota.Connected() ? dynamic_cast<tConexionPostgres*>(&DBaseRemota.Conexion()) : nullptr;
}

bool TFormPrincipal::eventFilter(QObject* o, QEvent* e) {
    if (o == this && e->type() == QEvent::StatusTip) Mostrar_Hint(static_cast<QStatusTipEvent*>(e)->tip());
    // Enter edits the user while the grid has the focus.
    if (o == DBGrid && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Return is the key of the main keyboard and Enter that of the numeric pad. Returning true
        // ends the event here, so the grid does not act on the same key press as well.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            AccEditarUsr->trigger();
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// ---- Interface

void TFormPrincipal::FormShow() {
    // The client area keeps its design size under the font the appearance gave the menu bar.
    setFixedSize(ANCHO_CLIENTE, ALTO_CLIENTE + menuBar()->sizeHint().height());
    Actualizar_Interfaz();
    // The panel is emptied before the local server is started, so that an error from that start
    // stays readable.
    StatusPanel->clear();
    luUsuario->setCurrentIndex(-1);
    if (Modo_Local()) {
        // An empty text means that the server started or needed nothing; otherwise the text is the
        // reason, shown in the status bar without stopping the program.
        const QString error = Arrancar_Servidor_Local(int(Param_Sesion.Puerto));
        if (!error.isEmpty()) StatusPanel->setText(QLatin1Char(' ') + error);
    }
}

// The first paint queues FormPaint once. The queued call runs after this event has returned, which
// is needed because FormPaint opens dialogs, and the flag is set first so that later paints do not
// queue it again.
void TFormPrincipal::paintEvent(QPaintEvent* e) {
    QMainWindow::paintEvent(e);
    if (!fPrimerPintado) {
        fPrimerPintado = true;
        QMetaObject::invokeMethod(this, &TFormPrincipal::FormPaint, Qt::QueuedConnection);
    }
}

// Asks about a backup when the version noted at the last successful check differs from this
// program's. Only the first four characters count: "1.25.3" and "1.25.7" are both "1.25" and raise
// no question. With nothing noted, as on a first start, there is nothing to compare.
void TFormPrincipal::FormPaint() {
    const QString version = Opciones_Admin().VersionDatos.Texto();
    if (version.isEmpty() || version == Version_Programa().left(4)) return;
    fBackupPendiente = Confirmar(QString(),
                                 QStringLiteral("Warning: you are running a new version of the Administration program, "
                                                "what means that the data structure may have changed.\r\rDo you want to "
                                                "make a backup of your data before continuing? (RECOMMENDED)"),
                                 true, taConfirmacion, tbSiNo);
    // The connection is attempted whatever the answer was. A "yes" travels in fBackupPendiente and
    // is used by Comprobar_Tras_Conectar once connected.
    AccConectarExecute();
    // Clears the request if the connection failed or was cancelled, so that a later connection
    // made by hand does not start a backup unexpectedly.
    fBackupPendiente = false;
}

// Derives the state of the lights, actions and tabs from the two sessions, so callers change a
// session first and then call this. It asks the server whether it is active, which makes it more
// than a cheap repaint when connected.
void TFormPrincipal::Actualizar_Interfaz() {
    const bool conectado = Conectado();
    AccConectar->setEnabled(!conectado);
    AccDesconectar->setEnabled(conectado);
    AccBackup->setEnabled(conectado);
    AccRestore->setEnabled(conectado);
    AccBasesAnteriores->setEnabled(conectado && fBasesAnteriores);
    // The server's settings can be edited only while disconnected, and only if Leer_Ini_Servidor
    // found a local cluster, which is what a filled Fichero_Conf tells.
    AccConfigServidor->setEnabled(!conectado && !Cluster.Fichero_Conf.isEmpty());
    const bool activo = conectado && Servidor_Activo();
    ImgLedConexion->setPixmap(Led(conectado ? 1 : 0));
    ImgLedConexion->setToolTip(conectado ? QStringLiteral("Connected to the server")
                                         : QStringLiteral("Not connected to the server"));
    // Active gives green, connected but inactive gives red, and no connection gives grey, because
    // then the state of the server is not known.
    ImgLedEstadoServidor->setPixmap(Led(activo ? 1 : (conectado ? 2 : 0)));
    ImgLedEstadoServidor->setToolTip(activo ? QStringLiteral("The server is active")
                                            : QStringLiteral("The server is inactive"));
    // Users are managed only on an active server. If the page is in front when it is hidden, the
    // tab widget moves to another one and MainPageControlChange closes the data session.
    MainPageControl->setTabVisible(MainPageControl->indexOf(tsUsuarios), activo);
    const bool datos = DBaseRemota.Connected();
    // Editing, deleting and moving need a current row as well as the data session; adding needs
    // only the session, so the first user can be added to an empty list.
    const bool fila = datos && Usuario_Actual() != nullptr;
    AccAnadirUsr->setEnabled(datos);
    AccEditarUsr->setEnabled(fila);
    AccEliminarUsr->setEnabled(fila);
    for (QAction* a : {AccPrimero, AccAnterior, AccSiguiente, AccUltimo}) a->setEnabled(fila);
    PanelNumUsuarios->setText(datos ? QString::number(Usuarios().size()) : QStringLiteral("0"));
}

void TFormPrincipal::Actualizar_Titulo() {
    if (!Conectado()) {
        setWindowTitle(QStringLiteral("%1 (disconnected)").arg(Titulo_Con_Version()));
        return;
    }
    const QString host = SesionAdmin.RemoteAddress;
    // A service name takes the place of the port in the title. The port goes in a separate arg
    // call because it is a number and the call with several arguments takes strings.
    if (!SesionAdmin.RemoteService.isEmpty())
        setWindowTitle(QStringLiteral("%1 (%2 connected to %3 at service %4)")
                           .arg(Titulo_Con_Version(), Conexion.Usuario.Texto(), host, SesionAdmin.RemoteService));
    else
        setWindowTitle(QStringLiteral("%1 (%2 connected to %3 at port %4)")
                           .arg(Titulo_Con_Version(), Conexion.Usuario.Texto(), host)
                           .arg(SesionAdmin.RemotePort));
}

void TFormPrincipal::Actualizar_Contexto_Ayuda() {
    // isHidden tells whether the pages themselves were hidden, so the answer does not change while
    // the main window is not on screen yet, as isVisible would.
    if (MainPageControl->isHidden())
        iContextoAyuda = AYUDA_PRINCIPAL;
    else if (MainPageControl->currentWidget() == tsServer)
        iContextoAyuda = AYUDA_CONFIG;
    else if (MainPageControl->currentWidget() == tsUsuarios)
        iContextoAyuda = AYUDA_USUARIOS;
    else
        iContextoAyuda = AYUDA_ESTADO;
}

void TFormPrincipal::Refrescar_Navegadores() {
    // Skips the update unless the users page can be seen, so callers may call it after any change
    // of state.
    if (MainPageControl->isVisible() && MainPageControl->currentWidget() == tsUsuarios) tbPrincipal->update();
}

void TFormPrincipal::Mostrar_Hint(const QString& Hint) { StatusPanel->setText(QLatin1Char(' ') + Hint); }

void TFormPrincipal::MainPageControlChange(int) {
    // MainPageControlChanging: an edit of the configuration pending keeps its page.
    if (PaginaAnterior == tsServer && MainPageControl->currentWidget() != tsServer && !Confirmar_Cancelar_Edicion()) {
        // The signal arrives when the page has already changed, so refusing means going back.
        // Signals are blocked to keep this return from entering the handler again, and
        // PaginaAnterior still holds tsServer for the next attempt.
        const QSignalBlocker b(MainPageControl);
        MainPageControl->setCurrentWidget(tsServer);
        return;
    }
    PaginaAnterior = MainPageControl->currentWidget();
    update();
    // The data session lives as long as the users page is in front. Leaving the page closes it,
    // which keeps this program's extra session off the server during the other work.
    if (MainPageControl->currentWidget() == tsUsuarios)
        Abrir_Usuarios();
    else
        Cerrar_Usuarios();
    if (MainPageControl->currentWidget() == tsStatus) Actualizar_Estado_Servidor();
    Actualizar_Timer_Estado();
    Actualizar_Contexto_Ayuda();
    Refrescar_Navegadores();
}

// ---- Connection

void TFormPrincipal::AccConectarExecute() {
    Conectar_Servidor_Admin();
    Actualizar_Interfaz();
    if (Conectado()) {
        Actualizar_Estado_Servidor();
        // repaint draws at once instead of waiting for the event loop, so the connected state is
        // visible before the checks, which may take a while or open dialogs.
        repaint();
        Comprobar_Tras_Conectar();
    }
    // Comprobar_Tras_Conectar stops the timer and leaves it stopped; this is where the refresh
    // resumes after a connection.
    Actualizar_Timer_Estado();
    Actualizar_Contexto_Ayuda();
    Refrescar_Navegadores();
}

// Runs the connection dialog and leaves one of two complete states: connected with the pages
// shown, or everything closed through Desconectar_Servidor_Admin. The checks of version and users
// are left to the caller.
void TFormPrincipal::Conectar_Servidor_Admin() {
    try {
        MainPageControl->setCurrentWidget(tsStatus);
        DBaseAdmin.Close();
        // The user proposed is the one of the last connection (the setup's first administrator
        // at first); the password is always typed: none comes with the program.
        Conexion.Usuario = Opciones_Admin().Usuario.Texto().left(15);
        Conexion.Password = QString();
        // TLS as the collection manager asks for it, from the same settings beside the program.
        Leer_Ssl_Configurado(SesionAdmin.RemoteSslMode, SesionAdmin.RemoteSslRootCert);
        const bool ok = Conectar_Servidor(DBaseAdmin, false, false, true, Primera_Conexion(), Conexion);
        if (!ok || !Conectado()) {
            Desconectar_Servidor_Admin();
        } else {
            // The user and the first-connection mark are saved only after success, so a mistyped
            // name is not proposed next time.
            Fijar_Primera_Conexion(false);
            Opciones_Admin().Usuario = Conexion.Usuario.Texto();
            Grabar_Opciones_Admin();
            // The configuration page starts locked and freshly read.
            fEdicionConfig = false;
            Bloquear_Config_Servidor();
            // Has its own try because a failure to read the configuration page should be reported
            // without giving up a connection that works. In the outer try it would disconnect.
            try {
                Leer_Config_Servidor();
            } catch (const std::exception& e) {
                Informar(e);
            }
            MainPageControl->show();
            MainPageControl->setCurrentWidget(tsStatus);
        }
    } catch (const std::exception& e) {
        Informar(e);
        Desconectar_Servidor_Admin();
    }
    Actualizar_Titulo();
}

void TFormPrincipal::AccDesconectarExecute() {
    // While the program closes, the questions are skipped because FormCloseQuery has already asked
    // them. Servidor_Activo is consulted only when connected, so the warning about an inactive
    // server does not appear without one.
    if (!fCerrando && !Confirmar_Cancelar_Edicion()) return;
    if (fCerrando || !Conectado() || Servidor_Activo() ||
        Confirmar(QStringLiteral("Warning"),
                  QStringLiteral("The server is inactive; the users will not be able to access the information until "
                                 "the server is activated.\r\rAlthough the server is inactive, do you want to disconnect "
                                 "now?"),
                  true, taConfirmacion, tbSiNo)) {
        Desconectar_Servidor_Admin();
        Actualizar_Interfaz();
    }
    Actualizar_Contexto_Ayuda();
}

// Also serves as the clean-up after a failed connection, so it must work with nothing open. The
// timer stops first, to keep a refresh from using a session that is being closed, and the users
// page is emptied before the administration session goes.
void TFormPrincipal::Desconectar_Servidor_Admin() {
    TimerEstado->stop();
    Pids_Cerrados.clear();
    MainPageControl->hide();
    Cerrar_Usuarios();
    Cerrar_Sesion_Datos();
    DBaseAdmin.Close();
    // The characters are overwritten before clear(), which on its own would only let go of the
    // text.
    SesionAdmin.RemotePassword.fill(QChar(0));
    SesionAdmin.RemotePassword.clear();
    SesionBd.RemotePassword.fill(QChar(0));
    SesionBd.RemotePassword.clear();
    Actualizar_Titulo();
}

// Without a connection, or when the question fails, the answer is "inactive". False is thus not
// proof that the server was deactivated, and callers that warn about it test Conectado first.
bool TFormPrincipal::Servidor_Activo() {
    tConexionPostgres* c = Conexion_Admin();
    if (!c) return false;
    try {
        return Servidor_Activo_Red(*c);
    } catch (const tExcepcionBd&) {
        return false;
    }
}

// Opens the second session as a copy of the administration one: same server, TLS settings, user
// and password. A failure is logged and not thrown, so callers must test the result before using
// Conexion_Datos.
bool TFormPrincipal::Abrir_Sesion_Datos() {
    // Closed first so that the session is opened with the settings copied below and not left on
    // earlier ones.
    if (DBaseRemota.Connected()) DBaseRemota.Close();
    if (!Conectado()) return false;
    SesionBd.SessionType = tTipoSesion::stRemote;
    SesionBd.RemoteAddress = SesionAdmin.RemoteAddress;
    SesionBd.RemotePort = SesionAdmin.RemotePort;
    SesionBd.RemoteService = SesionAdmin.RemoteService;
    SesionBd.RemoteCompression = SesionAdmin.RemoteCompression;
    SesionBd.RemoteTimeout = SesionAdmin.RemoteTimeout;
    SesionBd.RemoteKeepalive = SesionAdmin.RemoteKeepalive;
    SesionBd.RemoteKeepaliveInterval = SesionAdmin.RemoteKeepaliveInterval;
    SesionBd.RemoteSslMode = SesionAdmin.RemoteSslMode;
    SesionBd.RemoteSslRootCert = SesionAdmin.RemoteSslRootCert;
    SesionBd.RemoteUser = SesionAdmin.RemoteUser;
    SesionBd.RemotePassword = SesionAdmin.RemotePassword;
    try {
        DBaseRemota.Open();
    } catch (const tExcepcionBd& e) {
        // The data session simply stays closed; the reason goes to the error log.
        Control_Excepciones().Escribir_Fichero_Errores(e.Texto());
    }
    return DBaseRemota.Connected();
}

void TFormPrincipal::Cerrar_Sesion_Datos() {
    Poner_Cursor(Qt::WaitCursor);
    // The server lists a closed session for a moment after it is gone: it is still ours.
    if (tConexionPostgres* c = Conexion_Datos()) {
        // The number is noted before Close, because afterwards Conexion_Datos gives null and it
        // can no longer be asked for.
        Pids_Cerrados << c->Pid_Servidor();
        // Only the last few: a process number is given again to another session in time.
        while (Pids_Cerrados.size() > 4) Pids_Cerrados.removeFirst();
    }
    DBaseRemota.Close();
    Restaurar_Cursor();
}

// Runs after each connection and after a restore: it matches the users with the server's logins,
// makes the pending backup, compares versions and looks for earlier databases. Afterwards the data
// session is closed and the timer stopped.
void TFormPrincipal::Comprobar_Tras_Conectar() {
    // No refresh while the checks run; the caller starts the timer again.
    TimerEstado->stop();
    // Stays empty if the data session does not open or the query fails, and the comparison further
    // down is then made against an empty version.
    QString version;
    if (Abrir_Sesion_Datos()) {
        try {
            Sincronizar_Usuarios_Servidor();
            version = Conexion_Datos()
                          ->Valor(QStringLiteral("SELECT sVersionAdmin FROM BdRedConfig ORDER BY IdRegistro LIMIT 1"))
                          .toString()
                          .trimmed();
        } catch (const std::exception& e) {
            Control_Excepciones().Escribir_Fichero_Errores(QString::fromUtf8(e.what()));
        }
        // The data session ends before the backup and the structure check, which go ahead only
        // when no other session is connected.
        Cerrar_Sesion_Datos();
    }
    if (!Conectado()) return;
    // The backup the administrator asked for at the start is made whether or not the
    // structure turns out to need an upgrade.
    if (fBackupPendiente) {
        // Cleared before the backup, so it is tried once whether or not it succeeds. A restore
        // calls this method again and must not find the request still pending.
        fBackupPendiente = false;
        Backup_Antes_Actualizar();
    }
    if (Comparar_Versiones(Version_Programa().left(4), version) > 0) {
        Actualizar_Version_Datos();
    } else {
        // Nothing to upgrade: the version is noted locally, which stops FormPaint from asking at
        // the next start.
        Opciones_Admin().VersionDatos = Version_Programa().left(4);
        Grabar_Opciones_Admin();
    }
    Comprobar_Bases_Anteriores();
    Actualizar_Estado_Servidor();
}

void TFormPrincipal::Actualizar_Version_Datos() {
    // Tables this role may not alter: recording the new version would hide for good that
    // the structure is still the old one, so the version stays and the way out is said.
    bool solo_duenyo = false;
    // If the question itself fails, the error is logged and the method goes on as if the role
    // could alter the tables; Revisar_Estructura_Datos then reports what goes wrong.
    if (tConexionPostgres* c = Conexion_Admin()) try {
            solo_duenyo = Actualizacion_Solo_Duenyo(*c);
        } catch (const std::exception& e) {
            Control_Excepciones().Escribir_Fichero_Errores(QString::fromUtf8(e.what()));
        }
    if (solo_duenyo) {
        Avisar(QString(),
               QStringLiteral("The tables of this server need a structure upgrade that only their owner can make: run "
                              "the setup script on the server again (it keeps the users, their rights and the data). "
                              "Until then the rights profiles are not available."),
               taAdvertencia);
        return;
    }
    if (!Revisar_Estructura_Datos()) {
        Avisar(QString(),
               QStringLiteral("The data structure has not been checked, probably because other users are connected to "
                              "the server."),
               taAdvertencia);
        return;
    }
    if (!Abrir_Sesion_Datos()) return;
    try {
        // The server's version is written first and the local one after it. If the first fails,
        // the local note stays old and the next start still sees a difference.
        Conexion_Datos()->Ejecutar(QStringLiteral("UPDATE BdRedConfig SET sVersionAdmin = ?"),
                                   {Version_Programa().left(4)});
        Opciones_Admin().VersionDatos = Version_Programa().left(4);
        Grabar_Opciones_Admin();
    } catch (const std::exception& e) {
        Informar(e);
    }
    Cerrar_Sesion_Datos();
    Actualizar_Estado_Servidor();
}

// Upgrades the tables with the users kept out and returns true only if the upgrade ran without
// errors. Other sessions, no connection and a failed count all give false, and
// Actualizar_Version_Datos then leaves the recorded version alone.
bool TFormPrincipal::Revisar_Estructura_Datos() {
    tConexionPostgres* c = Conexion_Admin();
    if (!c) return false;
    try {
        if (Otras_Sesiones(*c, Sesiones_Propias()) > 0) return false;
    } catch (const tExcepcionBd&) {
        return false;
    }
    Poner_Cursor(Qt::WaitCursor);
    bool hecho = false;
    // Holds what the limiting query returned, which is given back at the end. It stays invalid if
    // that query failed, and then there is no limit to restore.
    QVariant limite;
    try {
        // Nobody logs in while the tables change; the limit is put back in every case below.
        limite = c->Valor(QStringLiteral("SELECT tevo_limitar_conexiones(0)"));
        // Counted a second time because someone may have logged in between the first count and the
        // limit. With new logins stopped, zero now holds while the tables change.
        if (Otras_Sesiones(*c, Sesiones_Propias()) == 0) {
            // A table's upgrade may take longer than a user's statement may.
            c->Ejecutar(QStringLiteral("SET statement_timeout = 0"));
            // Each failure comes back as a text in the list, so an empty list is what counts as
            // done.
            const QStringList errores = Actualizar_Estructura_Bd(*c, true);
            c->Ejecutar(QStringLiteral("RESET statement_timeout"));
            hecho = errores.isEmpty();
        }
    } catch (const std::exception& e) {
        Informar(e);
    }
    if (limite.isValid()) try {
            c->Valor(QStringLiteral("SELECT tevo_limitar_conexiones(?::integer)"), {limite});
        } catch (const std::exception& e) {
            Informar(e);
        }
    Actualizar_Interfaz();
    Restaurar_Cursor();
    return hecho;
}

// ---- Backup and restore

tDatosConexionPostgres TFormPrincipal::Datos_Conexion_Admin() const { return Datos_Conexion_Postgres(DBaseAdmin); }

// Counts the sessions that are not this program's own. The result starts as false, so a missing
// connection or a failed count refuses the operation with the same warning as a connected user.
bool TFormPrincipal::Precondicion_Backup() {
    bool libre = false;
    if (tConexionPostgres* c = Conexion_Admin()) try {
            libre = Otras_Sesiones(*c, Sesiones_Propias()) == 0;
        } catch (const std::exception& e) {
            Control_Excepciones().Escribir_Fichero_Errores(QString::fromUtf8(e.what()));
        }
    if (!libre)
        Avisar(QString(),
               QStringLiteral("To perform this operation a connection to the server must be established, and then the "
                              "server must be deactivated to avoid other users connections while the operation is "
                              "running.\r\rRemember that after deactivating the server all established connections "
                              "will be logged off."),
               taAdvertencia);
    return libre;
}

void TFormPrincipal::AccBackupExecute() {
    if (!Precondicion_Backup()) return;
    TimerEstado->stop();
    // The state is remembered so it can be put back: a server that was active is deactivated for
    // the copy and activated afterwards, while one the administrator had already deactivated stays
    // so.
    const bool activo = Servidor_Activo();
    if (activo) Cambiar_Actividad(false);
    if (Hacer_Backup_Servidor(Datos_Conexion_Admin(), this)) {
        // Only a backup that was written counts as the last one.
        Opciones_Admin().UltimoBackup = Valor_Fecha_Opciones(QDateTime::currentDateTime());
        Grabar_Opciones_Admin();
    }
    // The connection is tested again because it may have been lost while the backup ran.
    if (activo && Conectado()) Cambiar_Actividad(true);
    Actualizar_Interfaz();
    Actualizar_Timer_Estado();
}

// The backup made during the checks after connecting. Unlike AccBackupExecute it does not change
// the server's activity or restart the timer; AccConectarExecute does the latter when the checks
// end.
bool TFormPrincipal::Backup_Antes_Actualizar() {
    if (!Precondicion_Backup()) return false;
    TimerEstado->stop();
    const bool hecho = Hacer_Backup_Servidor(Datos_Conexion_Admin(), this);
    if (hecho) {
        Opciones_Admin().UltimoBackup = Valor_Fecha_Opciones(QDateTime::currentDateTime());
        Grabar_Opciones_Admin();
    }
    return hecho;
}

void TFormPrincipal::AccRestoreExecute() {
    if (!Precondicion_Backup()) return;
    if (!Confirmar(QStringLiteral("Warning"),
                   QStringLiteral("Restoring a backup brings back not only the data tables but also the users of the "
                                  "server as they were when the backup was made.\r\rBe sure to restore the last "
                                  "backup available.\r\rDo you want to continue restoring?"),
                   true, taConfirmacion, tbSiNo))
        return;
    TimerEstado->stop();
    const bool activo = Servidor_Activo();
    if (activo) Cambiar_Actividad(false);
    // Taken while the administration session is still open, since the restore itself runs with
    // that session closed.
    const tDatosConexionPostgres datos = Datos_Conexion_Admin();
    // The database is copied and renamed only while no session is connected to it, this
    // program's own included: they are opened again afterwards.
    Cerrar_Usuarios();
    Cerrar_Sesion_Datos();
    DBaseAdmin.Close();
    bool ejecutado = false;
    try {
        ejecutado = Restaurar_Backup_Servidor(datos, this);
    } catch (const std::exception& e) {
        Informar(e);
    }
    // The session is opened again whether the restore ran, was cancelled or failed. If that does
    // not work, everything is disconnected, so the window does not stay half connected.
    try {
        DBaseAdmin.Open();
    } catch (const std::exception& e) {
        Informar(e);
        Desconectar_Servidor_Admin();
    }
    // After a restore that ran, the server is activated even if it was inactive before. A
    // cancelled one only brings back the earlier state: inactive before and nothing restored means
    // that neither line runs.
    if (Conectado() && (activo || ejecutado)) {
        Cambiar_Actividad(true);
        // The restored data can carry other users and an older structure, so they need the same
        // checks as after connecting.
        Comprobar_Tras_Conectar();
    }
    Comprobar_Bases_Anteriores();
    Actualizar_Interfaz();
    Actualizar_Timer_Estado();
    Refrescar_Navegadores();
}

// The answer is kept in fBasesAnteriores because Actualizar_Interfaz runs often and should not
// query the list of databases each time. It has to be called again after whatever may add or
// remove one.
void TFormPrincipal::Comprobar_Bases_Anteriores() {
    tConexionPostgres* c = Conexion_Admin();
    fBasesAnteriores = c && Hay_Bases_Anteriores(*c, DBaseAdmin.RemoteDatabase);
    AccBasesAnteriores->setEnabled(Conectado() && fBasesAnteriores);
}

void TFormPrincipal::AccBasesAnterioresExecute() {
    tConexionPostgres* c = Conexion_Admin();
    if (!c) return;
    {
        // The inner block destroys the dialog before the databases are looked up again below.
        const tDatosConexionPostgres datos = Datos_Conexion_Admin();
        TFormBasesAnteriores f(*c, datos, this);
        f.exec();
    }
    Comprobar_Bases_Anteriores();
}

// ---- Users page

void TFormPrincipal::Abrir_Usuarios() {
    // With the session already open the rows are not read again; Recargar_Usuarios does that after
    // an edit. If the first reading fails, the page is emptied and its session closed.
    if (!DBaseRemota.Connected()) {
        Poner_Cursor(Qt::WaitCursor);
        if (Abrir_Sesion_Datos()) {
            try {
                Recargar_Usuarios();
            } catch (const std::exception& e) {
                Informar(e);
                Cerrar_Usuarios();
            }
        }
        Restaurar_Cursor();
    }
    Actualizar_Interfaz();
}

// The rows and notes are cleared even when the session was already closed, so the page never shows
// users from an earlier connection. It can be called repeatedly.
void TFormPrincipal::Cerrar_Usuarios() {
    if (DBaseRemota.Connected()) Cerrar_Sesion_Datos();
    ModeloUsuarios->Vaciar();
    mNotas->clear();
    Actualizar_Interfaz();
}

// Replaces the rows and then selects the record with the given Id. When the search yields a
// negative row, qMax turns it into 0 and the first user is selected.
void TFormPrincipal::Recargar_Usuarios(qint64 Id) {
    tConexionPostgres* c = Conexion_Datos();
    if (!c) return;
    {
        // The model is reset once; its cells are made as the grid paints them.
        const QSignalBlocker b(luUsuario);
        ModeloUsuarios->Asignar(Leer_Usuarios_Red(*c));
        // Resetting the shared model can leave the search box on a row; it is emptied while its
        // signals are still blocked.
        luUsuario->setCurrentIndex(-1);
    }
    if (!Usuarios().empty()) Mover_Usuario(qMax(0, ModeloUsuarios->Fila_De_Registro(Id)));
    Mostrar_Num_Usuarios();
    Actualizar_Interfaz();
}

// Moving the focus to the grid comes first on purpose. The change of row calls
// Actualizar_Busqueda_Usuarios, which clears the search box only when the box no longer has the
// focus.
void TFormPrincipal::Mover_Usuario(int Fila) {
    if (Fila < 0 || Fila >= int(Usuarios().size())) return;
    DBGrid->setFocus();
    DBGrid->setCurrentIndex(ModeloUsuarios->index(Fila, 0));
    DBGrid->selectRow(Fila);
}

// The current row is -1 when there is none, which gives null. The pointer refers to an element of
// the loaded list, so it must not be kept across Recargar_Usuarios, which replaces that list.
const tFilaUsuarioRed* TFormPrincipal::Usuario_Actual() const {
    const int f = DBGrid->currentIndex().row();
    return f >= 0 && f < int(Usuarios().size()) ? &Usuarios()[size_t(f)] : nullptr;
}

void TFormPrincipal::Mostrar_Num_Usuarios() { PanelNumUsuarios->setText(QString::number(Usuarios().size())); }

void TFormPrincipal::Actualizar_Busqueda_Usuarios() {
    Mostrar_Num_Usuarios();
    const tFilaUsuarioRed* u = Usuario_Actual();
    mNotas->setPlainText(u ? u->Usuario.Notas : QString());
    // While the administrator is typing in the search box its text is left alone; a move made from
    // the grid or the buttons makes the old search out of date and clears it.
    if (!luUsuario->hasFocus()) AccLimpiarUsrExecute();
    Actualizar_Interfaz();
}

void TFormPrincipal::luUsuarioClick() { AccLimpiarUsr->setEnabled(luUsuario->currentIndex() >= 0); }

void TFormPrincipal::AccLimpiarUsrExecute() {
    const QSignalBlocker b(luUsuario);
    luUsuario->setCurrentIndex(-1);
    luUsuario->setEditText(QString());
    // Called directly because the index was changed with the signals blocked. With the index at -1
    // it disables the clear button.
    luUsuarioClick();
}

// Keeps at least 100 pixels for the grid and 50 for the notes without changing their sum. Heights
// of 80 and 320 become 100 and 300; heights of 380 and 20 become 350 and 50.
void TFormPrincipal::SplitterMoved() {
    const int minimo = 50;
    const QList<int> t = Splitter->sizes();
    if (t.size() != 2) return;
    if (t[0] < 2 * minimo) Splitter->setSizes({2 * minimo, t[0] + t[1] - 2 * minimo});
    else if (t[1] < minimo) Splitter->setSizes({t[0] + t[1] - minimo, minimo});
}

// Opens the dialog for one user: mode 1 edits, 2 adds and 3 deletes. It needs the data session,
// and modes 1 and 3 also need a current row. The result tells whether the dialog was accepted.
bool TFormPrincipal::Editar_Usuario(int Modo) {
    tConexionPostgres* c = Conexion_Datos();
    if (!c) return false;
    const tFilaUsuarioRed* actual = Usuario_Actual();
    if (Modo != 2 && !actual) return false;
    TFormEditarUsuario f(this);
    try {
        // Both readings happen before the dialog opens. If one fails it is not shown at all, since
        // it would lack the count of administrators or the profiles.
        f.Num_Admins = Num_Administradores(*c);
        f.Perfiles = Leer_Perfiles_Red(*c);
    } catch (const std::exception& e) {
        Informar(e);
        return false;
    }
    f.Conectado = Conexion.Usuario.Texto();
    for (const tFilaUsuarioRed& u : Usuarios()) f.Existentes << u.Usuario.Usuario;
    f.Conexion = c;
    // A new user starts from an empty row. For the other modes the expression yields a copy of the
    // current one, not the list's own element.
    f.Preparar(Modo, Modo == 2 ? tFilaUsuarioRed{} : *actual);
    const bool ok = f.exec() == QDialog::Accepted;
    // Whatever happened on the server, the page shows what is there now.
    try {
        // Done after a cancel as well. The record's Id brings the selection back to the user just
        // edited; when it is no longer in the list, as after a deletion, the first row is taken.
        Recargar_Usuarios(f.Fila.IdRegistro);
    } catch (const std::exception& e) {
        Informar(e);
    }
    Actualizar_Estado_Servidor();
    return ok;
}

void TFormPrincipal::Sincronizar_Usuarios_Servidor() {
    tConexionPostgres* c = Conexion_Datos();
    if (!c) return;
    Poner_Cursor(Qt::WaitCursor);
    QStringList sin_password;
    // The function passed in is asked which of the surplus users to remove: a "yes" returns the
    // whole list and a "no" an empty one, so none is removed. Users without a login are collected
    // in sin_password for the notice at the end.
    try {
        Sincronizar_Usuarios_Red(
            *c,
            [](const QStringList& Sobran) {
                return Confirmar(QString(),
                                 QStringLiteral("These users of the program have no row in the users table: %1.\r\r"
                                                "Their logins serve every database of this server. Do you want to "
                                                "remove them?")
                                     .arg(Sobran.join(QStringLiteral(", "))),
                                 true, taConfirmacion, tbSiNo)
                           ? Sobran
                           : QStringList();
            },
            &sin_password, {Conexion_Admin() ? Conexion_Admin()->Pid_Servidor() : 0});
    } catch (const std::exception& e) {
        // An error is reported here and not passed on, so Comprobar_Tras_Conectar still reads the
        // version. The cursor is restored first, to keep the wait cursor off the message.
        Restaurar_Cursor();
        Informar(e);
        return;
    }
    Restaurar_Cursor();
    if (!sin_password.isEmpty())
        Avisar(QString(),
               QStringLiteral("These users have no login on the server and cannot connect until you give them a "
                              "password: %1.")
                   .arg(sin_password.join(QStringLiteral(", "))),
               taAdvertencia);
}

// ---- Closing

bool TFormPrincipal::FormCloseQuery() {
    // Up to three questions, and the first refusal keeps the window open: the pending edit of the
    // configuration, the inactive server and finally the exit itself.
    if (!Confirmar_Cancelar_Edicion()) return false;
    if (Conectado() && !Servidor_Activo() &&
        !Confirmar(QStringLiteral("Warning"),
                   QStringLiteral("The server is inactive; the users will not be able to access the information until "
                                  "the server is activated.\r\rDo you want to exit the program with the server "
                                  "inactive?"),
                   true, taConfirmacion, tbSiNo))
        return false;
    return Confirmar(QString(), QStringLiteral("Do you want to exit the program?"), false, taConfirmacion, tbSiNo);
}

void TFormPrincipal::closeEvent(QCloseEvent* e) {
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    // FormClose: disconnect without asking; nothing there keeps the window open.
    fCerrando = true;
    // Whatever disconnecting throws is dropped, so the event is still accepted and no exception
    // leaves a Qt event handler. The action's enabled state serves as the test for an open
    // connection.
    try {
        if (AccDesconectar->isEnabled()) AccDesconectarExecute();
    } catch (...) {
    }
    e->accept();
}

}  // namespace Admin

namespace Admin {

// ---- Local server settings

void TFormPrincipal::Leer_Ini_Servidor() {
    // The defaults and an empty Cluster are set before the search. If no cluster is found or its
    // files cannot be read, those values remain, and the empty Fichero_Conf keeps the settings
    // action disabled.
    Config_Servidor_Por_Defecto(Direcciones);
    Cluster = tConfigCluster();
    QString conf, aut;
    // A computer without a local server has nothing to read: the dialog is not offered. Of
    // several, the one on the port the program connects to.
    if (!Localizar_Cluster_Local(conf, aut, nullptr, int(Param_Sesion.Puerto))) return;
    try {
        Cluster = Leer_Config_Cluster(conf, aut);
    } catch (const std::exception&) {
        Cluster = tConfigCluster();
        Control_Excepciones().Tratar_Excepcion(std::runtime_error("The server configuration could not be read"),
                                               QString());
        return;
    }
    // The setting may list several addresses, and the dialog shows just one: "localhost, *" gives
    // "localhost", shown as 127.000.000.001. A first item of "*" leaves the default address in
    // place.
    const QString dir = Cluster.Direcciones.Valor.section(QLatin1Char(','), 0, 0).trimmed();
    if (dir == QLatin1String("localhost")) Direcciones.Direccion = QStringLiteral("127.000.000.001");
    else if (dir != QLatin1String("*")) Direcciones.Direccion = Ip_Tres_Digitos(dir);
    bool ok = false;
    const int p = Cluster.Puerto.Valor.trimmed().toInt(&ok);
    // Text that is not a number or lies outside 1 to 65535 gives 5432, PostgreSQL's usual port. So
    // "5433" is kept, while "70000" and an empty value become 5432.
    Direcciones.Puerto = ok && p > 0 && p <= 65535 ? p : 5432;
}

void TFormPrincipal::Escribir_Ini_Servidor(const tDireccionesServidor& D) {
    // An empty address in the dialog means listening on all of them, which PostgreSQL writes as
    // "*".
    QString dir = D.Direccion.isEmpty() ? QStringLiteral("*") : Ip_Sin_Ceros(D.Direccion);
    // "localhost" is shown as its IPv4 address: given back as it was, the file keeps its word
    // (which also covers IPv6), and changing only the port touches only the port.
    if (dir == QLatin1String("127.0.0.1") && Cluster.Direcciones.Valor.trimmed() == QLatin1String("localhost"))
        dir = Cluster.Direcciones.Valor.trimmed();
    Escribir_Config_Cluster(Cluster, dir, D.Puerto);
    // Read back from the files, so that Cluster matches what they now hold and the next edit
    // starts from there. Errors from writing or reading are left to AccConfigServidorExecute.
    Cluster = Leer_Config_Cluster(Cluster.Fichero_Conf, Cluster.Fichero_Auto);
    // The next connection proposes them.
    if (!D.Direccion.isEmpty()) Conexion.Direccion = D.Direccion;
    Conexion.Puerto = qint32(D.Puerto);
}

void TFormPrincipal::AccConfigServidorExecute() {
    if (Conectado()) return;
    // The start read the cluster of the saved settings' port; since then the administrator may
    // have connected to another one: the settings are those of the port last connected to.
    if (qint32(Conexion.Puerto) > 0 && qint32(Conexion.Puerto) != qint32(Param_Sesion.Puerto)) {
        // Changed before the reading, because Leer_Ini_Servidor looks for the cluster that uses
        // this port.
        Param_Sesion.Puerto = quint16(qint32(Conexion.Puerto));
        Leer_Ini_Servidor();
    }
    if (Cluster.Fichero_Conf.isEmpty()) return;
    // The dialog edits a copy. Direcciones takes it only after the files have been written, so a
    // cancel or a failed write leaves the previous values for the next time.
    tDireccionesServidor d = Direcciones;
    if (!Configurar_Servidor(this, d, Cluster.Direcciones.Incluido, Cluster.Puerto.Incluido)) return;
    try {
        Escribir_Ini_Servidor(d);
        Direcciones = d;
    } catch (const std::exception& e) {
        Avisar(QStringLiteral("Error"), QString::fromUtf8(e.what()), taError);
    }
}

}  // namespace Admin
