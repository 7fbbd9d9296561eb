// The main window's components: toolbar, module pages, open-modules bar, status bar, and the
// menu tree with its actions. Captions are the design's Spanish texts; the translation table
// turns them into English when the window is created.
#include "shell/ImpresoraPrograma.h"
#include "shell/Principal.h"

#include "shell/FormComun.h"

#include "shell/HacerBackup.h"
#include "shell/IconosPrograma.h"
#include "shell/RestaurarBackup.h"
#include "shell/ReindexarBD.h"

#include "platform/db/FuenteDatos.h"
#include "shell/AbrirDocumento.h"
#include "shell/AcercaDe.h"
#include "shell/Comun.h"
#include "shell/ComunDocumentos.h"
#include "shell/ComunHojaCalculo.h"
#include "shell/ComunImagenes.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/FormMdi.h"
#include "shell/Fabricante.h"
#include "base/ListasFunciones.h"
#include "shell/MensajesVentana.h"
#include "shell/Opciones.h"
#include "shell/Password.h"
#include "base/PasswordDatos.h"
#include "shell/InfoCalculadora.h"
#include "shell/UtilSistemaEstilo.h"
#include "base/Version.h"
#include "base/ClavesPrograma.h"
#include "platform/system/InicioAutomatico.h"
#include "platform/system/vista/NotifyIcon.h"
#include "shell/UtilSistema.h"
#include "base/Avisos.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "data/ModuloDatos.h"
#include "shell/grids/Config.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// One row per module. The texts are plain char pointers read in two ways: Caption goes through
// fromUtf8 and may hold accented letters, while the other fields go through fromLatin1 as object
// or icon names and must stay plain ASCII.
struct tModulo {
    const char* Accion;
    const char* Caption;
    const char* Pagina;
    const char* Boton;
    const char* SubmenuAux;
    const char* Icono;  // freedesktop name of its picture in the bundled icon set
};
// The position in this table is the module's number, used unchanged for tsModulos, AccModulos,
// BtnModulos and the argument of Abrir_Modulo. kAuxModulos is indexed with the same number and
// without a bounds check, so a module added, removed or moved here needs the same change there.
const tModulo kModulos[NUM_MODULOS] = {
    {"AccLibros", "&Libros", "tsLibros", "BtnLibros", "OpcBdAuxLibros", "accessories-dictionary"},
    {"AccRevistas", "&Revistas", "tsRevistas", "BtnRevistas", "OpcBdAuxRevistas", "emblem-documents"},
    {"AccPeliculas", "&Películas", "tsPeliculas", "BtnPeliculas", "OpcBdAuxPeliculas", "video-x-generic"},
    {"AccMusica", "M&úsica", "tsMusica", "BtnMusica", "OpcBdAuxMusica", "audio-x-generic"},
    {"AccProgramas", "&Programas", "tsProgramas", "BtnProgramas", "OpcBdAuxProgramas", "application-x-executable"},
};

// The auxiliary-tables sub-menu of each module, by opener action.
const std::vector<std::vector<const char*>> kAuxModulos = {
    {"AccColecciones", "AccEncuadernacion", "AccGruposLibros", "AccAutores", "AccMaterias", "AccTemas", "AccNiveles",
     "AccFormatos", "AccEditoriales"},
    {"AccTipoRevista", "AccArticulos", "AccGruposRevistas", "AccAutores", "AccMaterias", "AccTemas", "AccNiveles",
     "AccFormatos", "AccEditoriales"},
    {"AccAgendaPeliculas", "AccTiposPeliculas", "AccGenerosPeliculas", "AccClasificacionPeliculas",
     "AccColorPeliculas", "AccFormatosVideo", "AccGruposPeliculas", "AccFormatosAudio"},
    {"AccMusicaCanciones", "AccAgendaMusica", "AccTiposMusica", "AccEstilosMusica", "AccColeccionesMusica",
     "AccGruposMusica", "AccFormatosAudio"},
    {"AccTipoPrograma", "AccTipoLicencia", "AccFabricantes", "AccPlataformas", "AccGruposProgramas"},
};
// These follow the per-module sub-menus, after a separator. Each name must also be a row of
// Abridores_Listas: Crear_Menus passes the result of Accion straight to addAction, and an unknown
// name would give it a null pointer.
const std::vector<const char*> kAuxComunes = {"AccUbicaciones", "AccContactos",    "AccCentrosCompra",
                                              "AccValoraciones", "AccTiposFichero", "AccTipoSoporte",
                                              "AccSoportes",    "AccIdiomas",      "AccPaises"};

}  // namespace

// Each row gives the action name, the Spanish caption, the function number and the picture number.
// The row of AccAutores, 9 and 60, becomes a command that calls Abrir_Lista(9, 60). Function
// numbers are not repeated, though 29 and 32 are not used; picture numbers may be, as 65 is by the
// five group lists.
const std::vector<tAbridorLista>& Abridores_Listas() {
    static const std::vector<tAbridorLista> v = {
        {"AccEditoriales", "Editoriales", 6, 87},
        {"AccFormatos", "Formatos", 7, 62},
        {"AccColecciones", "Colecciones", 8, 88},
        {"AccAutores", "Autores", 9, 60},
        {"AccMaterias", "Materias", 10, 89},
        {"AccTemas", "Temas", 11, 90},
        {"AccIdiomas", "Idiomas", 12, 38},
        {"AccNiveles", "Niveles", 13, 85},
        {"AccValoraciones", "Valoraciones", 14, 84},
        {"AccUbicaciones", "Ubicaciones", 15, 70},
        {"AccTiposFichero", "Tipos de fichero", 16, 69},
        {"AccTipoSoporte", "Tipos de soporte", 17, 73},
        {"AccSoportes", "Soportes", 18, 67},
        {"AccGruposLibros", "Grupos de libros", 19, 65},
        {"AccGruposRevistas", "Grupos de revistas", 20, 65},
        {"AccGruposPeliculas", "Grupos de peliculas", 21, 65},
        {"AccGruposMusica", "Grupos de música", 22, 65},
        {"AccGruposProgramas", "Grupos de programas", 23, 65},
        {"AccEncuadernacion", "Encuadernación", 24, 86},
        {"AccContactos", "Contactos", 25, 63},
        {"AccPaises", "Países", 26, 61},
        {"AccCentrosCompra", "Centros de compra", 27, 59},
        {"AccPrestamos", "Préstamos", 28, 74},
        {"AccTipoRevista", "Tipos de revistas", 30, 80},
        {"AccArticulos", "Artículos", 31, 66},
        {"AccPlataformas", "Plataformas", 33, 42},
        {"AccTipoPrograma", "Tipos de programa", 34, 81},
        {"AccFabricantes", "Fabricantes", 35, 83},
        {"AccTipoLicencia", "Tipos de licencia", 36, 82},
        {"AccFormatosVideo", "Formatos de vídeo", 37, 94},
        {"AccFormatosAudio", "Formatos de audio", 38, 95},
        {"AccAgendaPeliculas", "Agenda de películas", 39, 92},
        {"AccGenerosPeliculas", "Géneros de películas", 40, 96},
        {"AccTiposPeliculas", "Tipos de películas", 41, 91},
        {"AccColorPeliculas", "Color", 42, 93},
        {"AccClasificacionPeliculas", "Clasificación", 43, 97},
        {"AccTiposMusica", "Tipos de música", 44, 100},
        {"AccEstilosMusica", "Estilos de música", 45, 101},
        {"AccAgendaMusica", "Agenda de música", 46, 102},
        {"AccColeccionesMusica", "Colecciones de música", 47, 88},
        {"AccMusicaCanciones", "Canciones", 48, 99},
    };
    // The vector is built on the first call and lives until the program ends, so callers may keep
    // references to its rows.
    return v;
}

// Creates the action, files it under its name for Accion and leaves it disabled, so a command
// nobody wires stays grey instead of doing nothing when clicked. The window is the parent and
// deletes it. Names must be unique: a second action with the same name would replace the first in
// the map, while the first stayed alive in the window with its shortcut.
QAction* TFormPrincipal::Nueva_Accion(const char* Nombre, const QString& Caption, const QString& Atajo) {
    auto* a = new QAction(Caption, this);
    a->setObjectName(QString::fromLatin1(Nombre));
    if (!Atajo.isEmpty()) a->setShortcut(QKeySequence(Atajo));
    // Disabled until its command is wired below.
    a->setEnabled(false);
    m_acciones[a->objectName()] = a;
    // Adding the action to the window itself makes its shortcut work even when it sits in no menu
    // or toolbar, as is the case for AccF1.
    addAction(a);
    return a;
}

// Looks up with find, so asking for an unknown name adds no entry and returns null. Most callers
// here use the result without a test, which makes a misspelt name fail as soon as the menus are
// built.
QAction* TFormPrincipal::Accion(const QString& Nombre) const {
    const auto i = m_acciones.find(Nombre);
    return i == m_acciones.end() ? nullptr : i->second;
}

// Builds the fixed widgets, with pages above, module tabs below and toolbar and status bar around
// them, but fills none of them. It has to run before Crear_Menus, which puts its buttons in
// tbPrincipal. Everything gets a Qt parent, so nothing is deleted by hand.
void TFormPrincipal::Crear_Componentes() {
    setMinimumSize(635, 450);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanelPrincipal"));
    auto* disposicion = new QVBoxLayout(central);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);

    // The pages are switched by the program only: the page control shows no tabs.
    PageControl = new QStackedWidget(central);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The pages go into an empty stack in module order, so the stack index of a page equals its
    // module number: page 2 is tsPeliculas, the third row of kModulos.
    for (int i = 0; i < NUM_MODULOS; ++i) {
        tsModulos[size_t(i)] = new QWidget(PageControl);
        tsModulos[size_t(i)]->setObjectName(QString::fromLatin1(kModulos[i].Pagina));
        // Each page starts with an empty layout without margins, so that a module window docked in
        // it can reach the edges.
        auto* l = new QVBoxLayout(tsModulos[size_t(i)]);
        l->setContentsMargins(0, 0, 0, 0);
        PageControl->addWidget(tsModulos[size_t(i)]);
    }
    // The stretch of 1 gives all spare height to the pages; the tab bar, added without stretch,
    // keeps its natural height.
    disposicion->addWidget(PageControl, 1);

    cxPCModulos = new QTabBar(central);
    cxPCModulos->setObjectName(QStringLiteral("cxPCModulos"));
    // The tabs hang below the pages, so they are drawn with their rounded side down. Without
    // expansion each keeps the width of its text instead of sharing out the whole bar.
    cxPCModulos->setShape(QTabBar::RoundedSouth);
    cxPCModulos->setExpanding(false);
    cxPCModulos->setDrawBase(true);
    Marcar_Texto_Programa(cxPCModulos);
    disposicion->addWidget(cxPCModulos);
    setCentralWidget(central);

    Ds = new tFuenteDatos(this);
    Ds->setObjectName(QStringLiteral("Ds"));

    tbPrincipal = new QToolBar(this);
    tbPrincipal->setObjectName(QStringLiteral("tbPrincipal"));
    Asignar_Degradado_Toolbar(tbPrincipal, false);
    // The user cannot drag the bar: its side comes from Opciones.bPosicionBarra, and
    // Aplicar_Opciones_Vista would move it back anyway.
    tbPrincipal->setMovable(false);
    tbPrincipal->setIconSize(QSize(24, 24));
    Marcar_Texto_Programa(tbPrincipal);
    addToolBar(Qt::TopToolBarArea, tbPrincipal);

    PanelHint = new QLabel(this);
    PanelHint->setObjectName(QStringLiteral("PanelHint"));
    Marcar_Texto_Programa(PanelHint);
    PanelUsuario = new QLabel(this);
    PanelUsuario->setObjectName(QStringLiteral("PanelUsuario"));
    PanelUsuario->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Marcar_Texto_Programa(PanelUsuario);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // The hint label takes the free width on the left. The user panel is a permanent widget, so a
    // temporary status message covers the hint but not the user.
    statusBar()->addWidget(PanelHint, 1);
    statusBar()->addPermanentWidget(PanelUsuario);
}

// Works in a fixed order: first the actions, then the menus that look them up by name, then the
// toolbar that reuses them. Crear_Comandos_Herramientas must come later, because it takes its
// actions from the same map without testing for null.
void TFormPrincipal::Crear_Menus() {
    menuBar()->setObjectName(QStringLiteral("MenuPrincipal"));

    // ---- Actions.
    GrupoModulos = new QActionGroup(this);
    // No module may be active (all closed): at most one of the actions is checked.
    GrupoModulos->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // For i = 2 this makes AccPeliculas with its caption and icon, and a click calls
    // Abrir_Modulo(2). The lambda copies i, since the loop variable is gone by the time of the
    // click.
    for (int i = 0; i < NUM_MODULOS; ++i) {
        QAction* a = Nueva_Accion(kModulos[i].Accion, QString::fromUtf8(kModulos[i].Caption));
        a->setCheckable(true);
        a->setEnabled(true);
        a->setIcon(Icono_Programa(QString::fromLatin1(kModulos[i].Icono)));
        GrupoModulos->addAction(a);
        // The signal is triggered, not toggled: code may set or clear the check marks to follow
        // the open module without opening one. In an optional group a click on the checked action
        // clears its mark and still fires, so Abrir_Modulo is also called for the module already
        // active.
        connect(a, &QAction::triggered, this, [this, i]() { Abrir_Modulo(i); });
        AccModulos[size_t(i)] = a;
    }
    for (const tAbridorLista& l : Abridores_Listas()) {
        QAction* a = Nueva_Accion(l.Accion, QString::fromUtf8(l.Caption));
        // The list window's own picture, in the menus and on the buttons that run the command.
        a->setIcon(Icono_Lista_Funcion(l.Funcion));
        // Only the windows that exist open; the others stay disabled until they are registered.
        a->setEnabled(tFormMdi::Registrado(l.Funcion));
        // The numbers are copied into locals for the lambda to hold by value, so the command does
        // not depend on the row it was built from.
        const quint8 funcion = l.Funcion;
        const int imagen = l.Imagen;
        connect(a, &QAction::triggered, this, [this, funcion, imagen]() { Abrir_Lista(funcion, imagen); });
    }
    // Loans are one of the list openers (function 28), so the action already exists from the loop
    // above. It is kept in a member because it goes in the Files menu next to the modules.
    AccPrestamos = Accion(QStringLiteral("AccPrestamos"));

    // The two connection commands are only created and placed in their sub-menu here; they stay
    // disabled until other code enables them.
    QAction* conectar = Nueva_Accion("AccConectarRed", QStringLiteral("Conectar con el servidor"));
    QAction* desconectar = Nueva_Accion("AccDesconectarRed", QStringLiteral("Desconectar del servidor"));
    QAction* impresora = Nueva_Accion("AccConfigurarImpresora", QStringLiteral("&Configurar impresora"));
    AccSalir = Nueva_Accion("AccSalir", QStringLiteral("&Salir"));
    AccSalir->setEnabled(true);
    // Leaving goes through close, the same route as the title bar's button, so the window's close
    // handling can still refuse.
    connect(AccSalir, &QAction::triggered, this, &QWidget::close);

    AccBuscar = Nueva_Accion("AccBuscar", QStringLiteral("&Buscar texto..."), QStringLiteral("Ctrl+F"));
    AccRepBuscar = Nueva_Accion("AccRepBuscar", QStringLiteral("&Repetir búsqueda"), QStringLiteral("Ctrl+R"));
    AccLocalizar = Nueva_Accion("AccLocalizar", QStringLiteral("&Localizar"), QStringLiteral("Ctrl+L"));
    // The record menu's commands are the shared ones: they act on the active list window.
    const std::pair<QAction*, QAction* TFormComun::*> comunes[] = {{AccBuscar, &TFormComun::AccBuscar},
                                                                   {AccRepBuscar, &TFormComun::AccRepBuscar},
                                                                   {AccLocalizar, &TFormComun::AccLocalizar}};
    for (const auto& [propia, comun] : comunes) {
        // The pointer to member is copied into a plain variable because a structured binding
        // cannot be captured by a lambda before C++20.
        QAction* TFormComun::*c = comun;
        connect(propia, &QAction::triggered, this, [c]() {
            // The shared action is looked up at the moment of the click. Without FormComun the
            // command does nothing, and if the shared action is disabled, trigger has no effect.
            if (FormComun) (FormComun->*c)->trigger();
        });
    }

    OpcVerBotonera = Nueva_Accion("OpcVerBotonera", QStringLiteral("Botonera principal"));
    OpcVerBarraModulos = Nueva_Accion("OpcVerBarraModulos", QStringLiteral("Barra de módulos abiertos"));
    OpcVerBarraEstado = Nueva_Accion("OpcVerBarraEstado", QStringLiteral("Barra de estado"));
    // A click flips a checkable action before triggered is sent, so Cambiar_Opcion_Vista finds the
    // new state in isChecked.
    for (QAction* v : {OpcVerBotonera, OpcVerBarraModulos, OpcVerBarraEstado}) {
        v->setCheckable(true);
        v->setEnabled(true);
        connect(v, &QAction::triggered, this, [this, v]() { Cambiar_Opcion_Vista(v); });
    }

    QAction* opciones = Nueva_Accion("AccOpciones", QStringLiteral("&Opciones"), QStringLiteral("Ctrl+O"));
    opciones->setEnabled(true);
    connect(opciones, &QAction::triggered, this, &TFormPrincipal::Abrir_Opciones);
    // From here to the notepad command the actions are only created, since the menus below need
    // them all to exist. Backup, restore, word processor, spreadsheet and picture viewer are wired
    // further down; the spelling options, the calculators and the notepad are wired by
    // Crear_Comandos_Herramientas.
    Nueva_Accion("AccOrtografia", QStringLiteral("Opciones de ortografía"));
    Nueva_Accion("AccBackup", QStringLiteral("Realizar &copia de seguridad"));
    Nueva_Accion("AccRestore", QStringLiteral("Re&staurar copia de seguridad"));
    Nueva_Accion("AccWPTools", QStringLiteral("Procesador de textos"));
    Nueva_Accion("AccHojaCalc", QStringLiteral("Hoja de cálculo"));
    Nueva_Accion("AccVerImagenes", QStringLiteral("Visualizador de imágenes"));
    Nueva_Accion("AccCalculadora", QStringLiteral("C&alculadora"));
    Nueva_Accion("AccCalculadoraWindows", QStringLiteral("Calculadora de &Windows"));
    Nueva_Accion("AccBlocNotas", QStringLiteral("&Bloc de notas de Windows"));

    Nueva_Accion("AccCompactar", QStringLiteral("Co&mpactar las bases de datos"));
    Nueva_Accion("AccReparar", QStringLiteral("Reparar las bases de datos"));
    Nueva_Accion("AccLimpiarBdConfig", QStringLiteral("Inicializar configuración de tablas"));
    Nueva_Accion("AccBorrarRegistrosPrueba", QStringLiteral("Borrar registros de prueba"));

    AccCerrarFuncionActiva = Nueva_Accion("AccCerrarFuncionActiva", QStringLiteral("Cerrar la ventana activa"));
    AccCerrarFuncion = Nueva_Accion("AccCerrarFuncion", QStringLiteral("Cerrar la ventana"));
    AccCerrarFunciones = Nueva_Accion("AccCerrarFunciones", QStringLiteral("Cerrar todas las ventanas"));
    // The page is asked for when the command runs, not when it is connected, so it is the one
    // active at the click.
    connect(AccCerrarFuncionActiva, &QAction::triggered, this, [this]() { Cerrar_Modulo(Pagina_Activa(), true); });
    // After the command that sent it has finished: the window may be the one that asked.
    connect(AccCerrarFuncion, &QAction::triggered, this,
            [this]() { Enviar_Mensaje_Diferido(this, WM_CERRAR_MODULO_ACTIVO); });
    connect(AccCerrarFunciones, &QAction::triggered, this, &TFormPrincipal::Cerrar_Modulos);
    QAction* centrar = Nueva_Accion("AccCentrarVentana", QStringLiteral("C&entrar ventana programa"));
    // Not wired here. Whether it is enabled is decided by Aplicar_Opciones_Vista, which needs both
    // the user's option and a desktop that has a tray.
    Nueva_Accion("AccBarraTareas", QStringLiteral("Minimizar a la bandeja"), QStringLiteral("Ctrl+I"));

    QAction* web = Nueva_Accion("AccPaginaWeb", QStringLiteral("Visitar nuestra página web"));
    Nueva_Accion("AccNoticias", QStringLiteral("Recibir noticias sobre el programa"));
    Nueva_Accion("AccDescargas", QStringLiteral("Descargar nuestros programas"));

    Nueva_Accion("AccContenidos", QStringLiteral("&Contenidos"));
    Nueva_Accion("AccIndice", QStringLiteral("&Indice"));
    Nueva_Accion("AccGuiaRapida", QStringLiteral("Guía rápida"));
    Nueva_Accion("AccPreguntas", QStringLiteral("Preguntas más frecuentes"));
    AccAcercaDe = Nueva_Accion("AccAcercaDe", QStringLiteral("&Acerca de"));
    // Has no caption and appears in no menu: it exists only to carry the F1 key, which works
    // because Nueva_Accion adds it to the window.
    Nueva_Accion("AccF1", QString(), QStringLiteral("F1"));
    AccBdAux = Nueva_Accion("AccBdAux", QStringLiteral("Tablas auxiliares"));
    AccBdAux->setEnabled(true);

    // Commands whose service exists and that wait for the program to be ready.
    // Backup and restore work on the local data folder: not while connected to a server.
    QAction* backup = Accion(QStringLiteral("AccBackup"));
    backup->setEnabled(true);
    connect(backup, &QAction::triggered, this, [this]() {
        if (fListo && !Conectado_Servidor()) Hacer_Backup();
    });
    QAction* restaurar = Accion(QStringLiteral("AccRestore"));
    restaurar->setEnabled(true);
    connect(restaurar, &QAction::triggered, this, [this]() {
        if (!fMostrado || Conectado_Servidor()) return;
        TFormRestaurarBackup f(this);
        // The restore closed every module window; the next one opened reads the restored data.
        f.exec();
        // Runs whatever the dialog answered, since its result is not looked at, and so brings the
        // window into step with the pages as they now are.
        PageControlChange();
    });
    AccAcercaDe->setEnabled(true);
    connect(AccAcercaDe, &QAction::triggered, this, [this]() {
        if (fListo) Mostrar_Acercade(this);
    });
    centrar->setEnabled(true);
    connect(centrar, &QAction::triggered, this, [this]() {
        // A maximised, minimised or full-screen window has no free position to centre, so any one
        // of those three state bits ends the command.
        if (!fListo || (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) return;
        Ajustar_Formulario_Monitor(this, 0);
        // Must follow the move; saved before it, the old place would be stored.
        Guardar_Posicion();
    });
    impresora->setEnabled(true);
    connect(impresora, &QAction::triggered, this, [this]() {
        if (fListo) Configurar_Impresora(this);
    });
    // The maker's web page is a setting of the program folder; without it there is nothing to open.
    web->setEnabled(!Datos_Fabricante().Web.isEmpty());
    // The setting is read again at each click, while the enabled state was fixed when the menu was
    // built. The test for an empty address covers a setting removed in between.
    connect(web, &QAction::triggered, this, []() {
        const QString destino = Datos_Fabricante().Web;
        if (!destino.isEmpty()) Abrir_Documento(destino, QString(), QString(), 1);
    });

    QAction* borrar_prueba = Accion(QStringLiteral("AccBorrarRegistrosPrueba"));
    borrar_prueba->setEnabled(true);
    connect(borrar_prueba, &QAction::triggered, this, &TFormPrincipal::Borrar_Registros_Prueba);

    // Compact and repair rewrite every table: on a server only while no other user is connected
    // (the exclusive opening refuses otherwise and says why), and given back in every case.
    for (const auto& [nombre, modo] : {std::pair<const char*, int>{"AccCompactar", TFormReindexarBD::mrCompactar},
                                       std::pair<const char*, int>{"AccReparar", TFormReindexarBD::mrReparar}}) {
        QAction* mantenimiento = Accion(QString::fromLatin1(nombre));
        mantenimiento->setEnabled(true);
        // The capture modo = modo makes a named copy, which is how a structured binding can be
        // taken into a lambda before C++20.
        connect(mantenimiento, &QAction::triggered, this, [this, modo = modo]() {
            if (!fListo || !FormModuloDatos) return;
            // The guard is set up before the opening is tried, so Cerrar_Exclusivo also runs after
            // a refusal and must accept that case. It uses FormModuloDatos without a test, which
            // is why the pointer is checked first.
            const auto devolver = qScopeGuard([]() { FormModuloDatos->Cerrar_Exclusivo(); });
            if (!FormModuloDatos->Abrir_Exclusivo()) return;
            Ejecutar_Protegido([this, modo]() {
                // The dialog lives inside the protected call, so it is gone before the guard gives
                // the exclusive access back.
                TFormReindexarBD f(this);
                if (modo == TFormReindexarBD::mrCompactar)
                    f.Compactar_Bases_Datos();
                else
                    f.Reparar_Bases_Datos();
            });
            update();
        });
    }

    // The word processor on a free document, kept in files rather than in a record.
    QAction* procesador = Accion(QStringLiteral("AccWPTools"));
    procesador->setEnabled(true);
    connect(procesador, &QAction::triggered, this, [this]() {
        if (fListo) Ejecutar_Protegido([] { Abrir_Documento_Rtf(1, nullptr, QString()); });
    });
    // The spreadsheet editor on disk files; the list windows' spreadsheet commands live as long
    // as this window.
    QAction* hoja = Accion(QStringLiteral("AccHojaCalc"));
    hoja->setEnabled(true);
    connect(hoja, &QAction::triggered, this, [this]() {
        if (fListo) Ejecutar_Protegido([] { Abrir_Hoja_Calculo(1, nullptr); });
    });
    // Made only when no instance exists yet, so a second pass does not create a rival set of
    // commands. This window is the parent and takes the object with it when it is destroyed.
    if (!tComandosHojaCalculo::Instancia()) new tComandosHojaCalculo(this);
    // The document commands of the list windows' information pages live as long as this window.
    if (!tComandosDocumentoRtf::Instancia()) new tComandosDocumentoRtf(this);
    // The picture commands likewise; Tools > Picture viewer runs their view command on the
    // active list (with no list, the viewer says there are no pictures to show).
    if (!tComandosImagen::Instancia()) new tComandosImagen(this);
    QAction* visor = Accion(QStringLiteral("AccVerImagenes"));
    visor->setEnabled(true);
    connect(visor, &QAction::triggered, this, [this]() {
        // Fetched at each click instead of being captured, so the lambda never holds a pointer to
        // an instance that has since been destroyed.
        tComandosImagen* c = tComandosImagen::Instancia();
        if (fListo && c) Ejecutar_Protegido([c] { c->Ver(); });
    });

    // ---- Menu tree.
    MenuFicheros = menuBar()->addMenu(QStringLiteral("&Ficheros"));
    MenuFicheros->setObjectName(QStringLiteral("MenuFicheros"));
    auto* conexion = MenuFicheros->addMenu(QStringLiteral("Conexión con el servidor"));
    conexion->setObjectName(QStringLiteral("OpcConexionRed"));
    conexion->addAction(conectar);
    conexion->addAction(desconectar);
    QAction* sep_conexion = MenuFicheros->addSeparator();
    sep_conexion->setObjectName(QStringLiteral("SepConexionRed"));
    // The same QAction objects serve this menu and the toolbar, so check mark, icon and enabled
    // state agree in both without further code.
    for (QAction* a : AccModulos) MenuFicheros->addAction(a);
    MenuFicheros->addAction(AccPrestamos);
    MenuFicheros->addSeparator();
    OpcEditarBDAux = MenuFicheros->addMenu(QStringLiteral("Tablas auxiliares"));
    OpcEditarBDAux->setObjectName(QStringLiteral("OpcEditarBDAux"));
    for (int i = 0; i < NUM_MODULOS; ++i) {
        QMenu* sub = OpcEditarBDAux->addMenu(AccModulos[size_t(i)]->icon(), QString::fromUtf8(kModulos[i].Caption));
        sub->setObjectName(QString::fromLatin1(kModulos[i].SubmenuAux));
        // One action may appear in several sub-menus: AccAutores is under both books and
        // magazines, AccFormatosAudio under both films and music. Enabling or disabling it once
        // changes every place where it is shown.
        for (const char* n : kAuxModulos[size_t(i)]) sub->addAction(Accion(QString::fromLatin1(n)));
    }
    OpcEditarBDAux->addSeparator();
    for (const char* n : kAuxComunes) OpcEditarBDAux->addAction(Accion(QString::fromLatin1(n)));
    MenuFicheros->addSeparator();
    MenuFicheros->addAction(impresora);
    MenuFicheros->addSeparator();
    MenuFicheros->addAction(AccSalir);

    MenuEditar = menuBar()->addMenu(QStringLiteral("&Editar"));
    MenuEditar->setObjectName(QStringLiteral("MenuEditar"));
    MenuEditar->addActions({AccBuscar, AccRepBuscar, AccLocalizar});

    MenuVer = menuBar()->addMenu(QStringLiteral("Ve&r"));
    MenuVer->setObjectName(QStringLiteral("MenuVer"));
    MenuVer->addActions({OpcVerBotonera, OpcVerBarraModulos, OpcVerBarraEstado});

    MenuHerramientas = menuBar()->addMenu(QStringLiteral("&Herramientas"));
    MenuHerramientas->setObjectName(QStringLiteral("MenuHerramientas"));
    for (const char* n : {"AccOpciones", "AccOrtografia", "", "AccBackup", "AccRestore", "", "AccWPTools",
                          "AccHojaCalc", "AccVerImagenes", "", "AccCalculadora", "AccCalculadoraWindows",
                          "AccBlocNotas"}) {
        // An entry with no characters stands for a separator. Testing its first char keeps it from
        // reaching Accion, which would return null for it.
        if (!*n)
            MenuHerramientas->addSeparator();
        else
            MenuHerramientas->addAction(Accion(QString::fromLatin1(n)));
    }

    MenuMantenimiento = menuBar()->addMenu(QStringLiteral("&Mantenimiento"));
    MenuMantenimiento->setObjectName(QStringLiteral("MenuMantenimiento"));
    for (const char* n : {"AccCompactar", "AccReparar", "AccLimpiarBdConfig", "AccBorrarRegistrosPrueba"})
        MenuMantenimiento->addAction(Accion(QString::fromLatin1(n)));

    // Reset of the grid layouts: every list opens again as designed; named layouts stay.
    QAction* limpiar_config = Accion(QStringLiteral("AccLimpiarBdConfig"));
    limpiar_config->setEnabled(true);
    connect(limpiar_config, &QAction::triggered, this, [this]() {
        if (!Confirmar(QString(), QStringLiteral("Do you want to set default values to the configuration of all data grids?"),
                       true, taConfirmacion, tbSiNo))
            return;
        // The whole window is disabled during the reset, so no menu command or key can reach a
        // list while it is being closed and opened again. It is enabled after Ejecutar_Protegido
        // returns, whether or not the work inside succeeded.
        setEnabled(false);
        Ejecutar_Protegido([this]() {
            // Open again afterwards, with the designed layouts.
            const tModulosCerrados cerrados(this);
            // Deletes the automatic layouts of the current user only. It has to run while cerrados
            // is alive: the lists are closed at this point, and they come back when that object is
            // destroyed at the end of the lambda, after the optional compacting too.
            Borrar_Configuraciones_Automaticas(Id_Usuario_Actual);
            // Compacting the tables is the administrator's work on a server.
            if (FormModuloDatos && (!Conectado_Servidor() ||
                                    FormModuloDatos->Usuario_Tiene_Derecho(Nombre_Usuario_Actual, 0)))
                FormModuloDatos->Optimizar_Bases_Datos();
        });
        setEnabled(true);
    });

    MenuVentanas = menuBar()->addMenu(QStringLiteral("&Ventanas"));
    MenuVentanas->setObjectName(QStringLiteral("MenuVentanas"));
    MenuVentanas->addActions({AccCerrarFuncionActiva, AccCerrarFunciones});
    MenuVentanas->addSeparator();
    MenuVentanas->addActions({centrar, Accion(QStringLiteral("AccBarraTareas"))});

    MenuInternet = menuBar()->addMenu(QStringLiteral("&Internet"));
    MenuInternet->setObjectName(QStringLiteral("MenuInternet"));
    for (const char* n : {"AccPaginaWeb", "AccNoticias", "AccDescargas"})
        MenuInternet->addAction(Accion(QString::fromLatin1(n)));

    MenuAyuda = menuBar()->addMenu(QStringLiteral("Ay&uda"));
    MenuAyuda->setObjectName(QStringLiteral("MenuAyuda"));
    for (const char* n : {"AccContenidos", "AccIndice", "", "AccGuiaRapida", "AccPreguntas", "", "AccAcercaDe"}) {
        if (!*n)
            MenuAyuda->addSeparator();
        else
            MenuAyuda->addAction(Accion(QString::fromLatin1(n)));
    }

    // ---- Toolbar.
    for (int i = 0; i < NUM_MODULOS; ++i) {
        tbPrincipal->addAction(AccModulos[size_t(i)]);
        // The toolbar creates the button when the action is added, so widgetForAction has an
        // answer only after addAction. The result is used at once without a null test, and the
        // order of these lines must be kept.
        BtnModulos[size_t(i)] = qobject_cast<QToolButton*>(tbPrincipal->widgetForAction(AccModulos[size_t(i)]));
        BtnModulos[size_t(i)]->setObjectName(QString::fromLatin1(kModulos[i].Boton));
    }
    tbPrincipal->addSeparator();
    PopupMenuBdAux = new QMenu(this);
    PopupMenuBdAux->setObjectName(QStringLiteral("PopupMenuBdAux"));
    BtnBdAux = new QToolButton(tbPrincipal);
    BtnBdAux->setObjectName(QStringLiteral("BtnBdAux"));
    BtnBdAux->setMenu(PopupMenuBdAux);
    // InstantPopup opens the menu on a plain click, so the button needs no action of its own. The
    // menu has no entries yet at this point.
    BtnBdAux->setPopupMode(QToolButton::InstantPopup);
    BtnBdAux->setIcon(Icono_Programa(QStringLiteral("x-office-spreadsheet")));
    Marcar_Texto_Programa(BtnBdAux);
    tbPrincipal->addWidget(BtnBdAux);
    // Can only be connected here, once the button exists. It makes the AccBdAux command open the
    // same drop-down as a click on the button.
    connect(AccBdAux, &QAction::triggered, BtnBdAux, &QToolButton::showMenu);
    tbPrincipal->addSeparator();
    // These actions were created without a picture; set now, it shows on the toolbar and also in
    // the menus that already hold them.
    AccCerrarFuncionActiva->setIcon(Icono_Programa(QStringLiteral("window-close")));
    AccSalir->setIcon(Icono_Programa(QStringLiteral("application-exit")));
    AccAcercaDe->setIcon(Icono_Programa(QStringLiteral("help-about")));
    tbPrincipal->addAction(AccCerrarFuncionActiva);
    tbPrincipal->addAction(AccAcercaDe);
    tbPrincipal->addAction(AccSalir);
}

// Writes the check mark into the options record and lets Aplicar_Opciones_Vista do the rest, so
// record and view cannot drift apart. Unchecking the status bar gives valor = 0, stores it in
// fVerBarraEstado, and the call below hides the bar.
void TFormPrincipal::Cambiar_Opcion_Vista(QAction* Opcion) {
    const tFlag valor = Opcion->isChecked() ? 1 : 0;
    if (Opcion == OpcVerBotonera)
        Opciones.fVerBarraHerramientas = valor;
    else if (Opcion == OpcVerBarraModulos)
        Opciones.fBarraModulos = valor;
    else if (Opcion == OpcVerBarraEstado)
        Opciones.fVerBarraEstado = valor;
    Aplicar_Opciones_Vista();
}

// The order matters: readiness first, then the fresh list of users, then the password, and only
// then the dialog. Leaving at any of these steps changes no option and does not reapply the view.
void TFormPrincipal::Abrir_Opciones() {
    // One dialog at a time, and only once the program is ready.
    static QPointer<TFormOpciones> abierto;
    // The pointer is static, so it outlasts the call: a second request made while the dialog runs
    // its own event loop finds it set and returns.
    if (!fListo || abierto) return;
    // Connected, the server's users are read again first (a user removed meanwhile shows).
    bool usuarios = true;
    // Two outcomes end the command: the protected call not succeeding, and the refresh running but
    // answering false. Without a data module nothing is refreshed, usuarios stays true and the
    // dialog can open.
    if (FormModuloDatos && !Ejecutar_Protegido([&usuarios]() { usuarios = FormModuloDatos->Refrescar_Usuarios_Red(); }))
        return;
    if (!usuarios) return;
    if (Opciones.fPasswordOpciones &&
        !Pedir_Password_Programa(QStringLiteral("Access to program options")))
        return;
    Ejecutar_Protegido([this]() {
        TFormOpciones dlg(this);
        // Marks the dialog as open for the length of exec. Should exec be left by an exception,
        // the QPointer clears itself when dlg is destroyed, so the command is not blocked
        // afterwards.
        abierto = &dlg;
        dlg.exec();
        abierto = nullptr;
    });
    // Whatever the answer: a Cancel has put the record back, and the view follows it either way.
    QApplication::processEvents();
    // The pending events, among them the repaint of the area the dialog covered, have been handled
    // by now, so the wait does not begin with a half-drawn window. The object is held until the
    // function ends, while the view is applied.
    const tCursorEspera espera(Qt::WaitCursor);
    Ejecutar_Protegido([this]() { Aplicar_Opciones_Vista(); });
}

// Brings the whole window into line with the options record. It runs after the options dialog and
// after each view command, so every step must bear being repeated with unchanged values. The
// toolbar, its buttons and the view actions must exist, which means after Crear_Componentes and
// Crear_Menus.
void TFormPrincipal::Aplicar_Opciones_Vista() {
    // Start with the desktop session: 1 always; 0 and 2 remove the entry (2 registers itself
    // only when the session ends while the program runs). A failure here changes nothing else.
    if (Opciones.bInicioWindows == 1)
        Registrar_Inicio_Automatico(Titulo_Programa(), QCoreApplication::applicationFilePath());
    else if (Opciones.bInicioWindows == 0 || Opciones.bInicioWindows == 2)
        Quitar_Inicio_Automatico(Titulo_Programa());
    // Hints: bold, on the pale yellow of the design.
    QFont fuente_hint = QToolTip::font();
    fuente_hint.setBold(true);
    QToolTip::setFont(fuente_hint);
    QPalette paleta_hint = QToolTip::palette();
    // Windows colours are written blue, green, red: 0xE3FFFF is blue 227, green 255 and red 255.
    // Read as ordinary RGB it would come out as a pale cyan.
    paleta_hint.setColor(QPalette::ToolTipBase, Color_De_Windows(0xE3FFFF));
    QToolTip::setPalette(paleta_hint);
    Actualizar_Titulo_Ventana();
    Aplicar_Opciones_Aspecto();
    tbPrincipal->setToolButtonStyle(Opciones.fVerTextosBarra ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    // A button of our own in the toolbar does not follow the toolbar's style by itself.
    BtnBdAux->setToolButtonStyle(tbPrincipal->toolButtonStyle());
    // 2, 3 and 4 mean bottom, left and right. Any other value, such as 0 or 1, keeps the top, so
    // an unexpected number in the record still gives a valid place.
    Qt::ToolBarArea zona = Qt::TopToolBarArea;
    switch (Opciones.bPosicionBarra) {
        case 2: zona = Qt::BottomToolBarArea; break;
        case 3: zona = Qt::LeftToolBarArea; break;
        case 4: zona = Qt::RightToolBarArea; break;
        default: break;
    }
    // addToolBar moves a bar that is already in the window. It is skipped when the side is
    // unchanged, which spares a new layout each time the options are applied.
    if (toolBarArea(tbPrincipal) != zona) addToolBar(zona, tbPrincipal);
    // Comes after the possible move, so the option has the last word on whether the bar is seen.
    tbPrincipal->setVisible(Opciones.fVerBarraHerramientas != 0);
    Actualizar_PageControl_Modulos();
    cxPCModulos->setToolTip(QStringLiteral("Open modules"));
    statusBar()->setVisible(Opciones.fVerBarraEstado != 0);
    if (QAction* bandeja = Accion(QStringLiteral("AccBarraTareas")))
        bandeja->setEnabled(Opciones.fPermitirBandeja != 0 && tNotifyIcon::Bandeja_Disponible());
    // Crear_Componentes does not create these two labels, so they may be null here and both are
    // tested.
    if (PanelFecha && PanelHora) {
        if (Opciones.fResaltarTexto) {
            // The casts carry the stored colour over bit by bit: a negative number keeps its
            // 32-bit pattern, so -1 arrives as 0xFFFFFFFF.
            Resaltar_Fuente(PanelFecha, true, uint32_t(int32_t(Opciones.cTextoResaltado)));
            Resaltar_Fuente(PanelHora, true, uint32_t(int32_t(Opciones.cTextoResaltado)));
        } else {
            // Undoes an earlier highlight. Only the bold is taken off the font, and an empty
            // palette drops the label's own colours so that it inherits its parent's again.
            for (QLabel* l : {PanelFecha, PanelHora}) {
                QFont f = l->font();
                f.setBold(false);
                l->setFont(f);
                l->setPalette(QPalette());
            }
        }
    }
    // Menu marks are set from the record, whoever changed it. setChecked does not send triggered,
    // so this does not lead back into Cambiar_Opcion_Vista and round again.
    OpcVerBotonera->setChecked(Opciones.fVerBarraHerramientas != 0);
    OpcVerBarraModulos->setChecked(Opciones.fBarraModulos != 0);
    OpcVerBarraEstado->setChecked(Opciones.fVerBarraEstado != 0);
    // The tray icon goes when the tray is no longer allowed.
    if (!Opciones.fPermitirBandeja && NotifyIcon && NotifyIcon->Visible()) {
        NotifyIcon->SetVisible(false);
        // With the icon gone, a main window hidden in the tray could no longer be called back by
        // it, so it is restored at once.
        if (!isVisible()) Restaurar_De_Bandeja();
    }
    Actualizar_Candado();
    Reiniciar_Info_Calculadora();
    // The text is measured with an X on each side, which leaves a margin of one letter that grows
    // with the font: for ANA the width of XANAX is used. With no user name the minimum is 90
    // pixels.
    PanelUsuario->setMinimumWidth(PanelUsuario->text().isEmpty()
                                      ? 90
                                      : PanelUsuario->fontMetrics().horizontalAdvance(
                                            QLatin1Char('X') + PanelUsuario->text() + QLatin1Char('X')));
    // Walks through all top-level widgets of the program, including menus and other windows of Qt;
    // Form_Base gives null for those that are not program forms, and they are skipped.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (tFormBase* f = Form_Base(w)) f->Aplicar_Aspecto_Visual();
    // The module windows docked in the pages are no windows of their own: they follow too.
    for (int i = 0; i < NUM_MODULOS; ++i)
        if (tFormMdi* m = Ventana_Modulo(i); m && !m->isWindow()) m->Aplicar_Aspecto_Visual();
    Habilitar_Mantenimiento();
}
