// The collection manager's main window: creation, first showing, post-start work, close query,
// shut-down and the second-instance wake-up.
#include "shell/Principal.h"

#include "shell/AvisoDatosInseguros.h"

#include "data/ActualizarEstructuraBd.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "data/CarpetasTrabajo.h"
#include "data/MantenimientoBd.h"
#include "data/ModuloDatos.h"
#include "data/PaqueteDatos.h"
#include "data/RegistrosBd.h"
#include "data/NombreRegistros.h"
#include "data/RegistrosPrueba.h"
#include "platform/system/FinSesion.h"
#include "platform/system/vista/NotifyIcon.h"
#include "base/Avisos.h"
#include "base/CarpetaDatos.h"
#include "shell/Comun.h"
#include "base/Excepciones.h"
#include "shell/FormMdi.h"
#include "shell/HacerBackup.h"
#include "base/UtilFechas.h"
#include "base/ListasFunciones.h"
#include "base/NombresSistema.h"
#include "base/UtilTexto.h"
#include "base/Configuracion.h"
#include "shell/MensajesVentana.h"
#include "shell/Splash.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "shell/UtilSistema.h"
#include "base/Version.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QToolBar>

Q_LOGGING_CATEGORY(lcPrincipal, "tevo.shell.main", QtWarningMsg)


TFormPrincipal* FormPrincipal = nullptr;

tDecisionCierre Decidir_Cierre(const tEstadoCierre& Estado, const std::function<bool()>& Aviso_Datos_Inseguros,
                               const std::function<bool()>& Confirmar_Salida) {
    tDecisionCierre r;
    if (Estado.Fin_Sesion || Estado.Cierre_Forzado) {
        r.Cerrar = true;
        return r;
    }
    if (!Estado.Multiusuario && !Estado.Encriptar_Al_Cerrar && Estado.Avisar_Datos_Inseguros && Aviso_Datos_Inseguros) {
        // The warning replaces the exit question: OK asks for the data-protection help and keeps
        // the program open.
        r.Ayuda_Seguridad = Aviso_Datos_Inseguros();
        r.Cerrar = !r.Ayuda_Seguridad;
        return r;
    }
    if (Estado.Multiusuario && !Estado.Conectado) {
        r.Cerrar = true;
        return r;
    }
    r.Cerrar = Confirmar_Salida && Confirmar_Salida();
    return r;
}

TFormPrincipal::TFormPrincipal(QWidget* parent) : QMainWindow(parent), tFormBase(this) {
    setObjectName(QStringLiteral("FormPrincipal"));
    // Its caption is the program's title, built at run time.
    Marcar_Texto_Programa(this);
    FormPrincipal = this;
    // Its placement lives in the configuration record, not in the window-positions file.
    fSinPosicionGuardada = true;
    iContextoAyuda = 210;
    setWindowIcon(QApplication::windowIcon());
    Aviso_Datos_Inseguros = Mostrar_Aviso_Datos_Inseguros;
    Registrar_Modulos_Provisionales();
    m_timer_posicion = new QTimer(this);
    m_timer_posicion->setSingleShot(true);
    m_timer_posicion->setInterval(400);
    connect(m_timer_posicion, &QTimer::timeout, this, [this]() { Posicion_Asentada(); });
    // The user may have changed the system's date or time format while away.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState Estado) {
        if (Estado == Qt::ApplicationActive) Configurar_Formato_Fecha();
    });

    Crear_Componentes();
    Crear_Menus();
    Crear_Comandos_Herramientas();
    Crear_Componentes_Servidor();
    Preparar_Formulario();

    // Single-user mode has no server session to connect or disconnect.
    if (!Es_Multiusuario()) {
        for (const char* n : {"AccConectarRed", "AccDesconectarRed"}) {
            Accion(QString::fromLatin1(n))->setVisible(false);
            Accion(QString::fromLatin1(n))->setEnabled(false);
        }
        findChild<QMenu*>(QStringLiteral("OpcConexionRed"))->menuAction()->setVisible(false);
        for (QAction* a : MenuFicheros->actions())
            if (a->objectName() == QLatin1String("SepConexionRed")) a->setVisible(false);
    }

    // Texts the program sets at creation over the design's.
    BtnBdAux->setText(QStringLiteral("&Auxiliary"));
    BtnBdAux->setToolTip(AccBdAux->text().remove(QLatin1Char('&')));
    Poner_Panel_Usuario();
    QAction* ortografia = Accion(QStringLiteral("AccOrtografia"));
    ortografia->setText(QStringLiteral("Spell Checker options"));
    ortografia->setStatusTip(QStringLiteral("Setup the Spell Checker options"));
    AccLocalizar->setText(QStringLiteral("&Locate a record"));
    AccLocalizar->setToolTip(QStringLiteral("Locate a record"));
    AccLocalizar->setStatusTip(QStringLiteral("Locate a record by its description"));
    for (QObject* o : {static_cast<QObject*>(ortografia), static_cast<QObject*>(AccLocalizar)})
        Marcar_Texto_Programa(o);

    // The open-modules bar: hidden, and so is each tab until its module window exists.
    m_cambios_barra = false;
    for (int i = 0; i < NUM_MODULOS; ++i) {
        cxPCModulos->addTab(AccModulos[size_t(i)]->icon(), Lista_Funciones.value(i + 1));
        cxPCModulos->setTabVisible(i, false);
    }
    cxPCModulos->setVisible(false);
    m_cambios_barra = true;
    connect(cxPCModulos, &QTabBar::currentChanged, this, [this](int Indice) {
        if (m_cambios_barra && !fCerrando) Abrir_Modulo(Indice);
    });
    // No application display name: the desktop's platform plug-in would add it, after a dash of
    // its own, to every window title, which already names the program where it should.
    setWindowTitle(Titulo_Programa_Modo(true));

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Ahora) {
        // The status bar's hint panel shows the long hint of what the pointer or focus is on, and
        // nothing when that has none: another window's hint would stay there for the wrong thing.
        if (Ahora) PanelHint->setText(Ahora->statusTip().isEmpty() ? QString() : QLatin1Char(' ') + Ahora->statusTip());
    });
    iBandejaOcupada = 1;
    Copiar_Menu(OpcEditarBDAux, PopupMenuBdAux);

    // The desktop session is ending (or the system asks us to stop): close at once, asking
    // nothing, so that the shut-down steps still run and the settings are kept.
    connect(new tFinSesion(this), &tFinSesion::Fin_Sesion, this, [this]() {
        fFinSesion = true;
        if (!fMostrado && !fTerminado) {
            // Still starting (a password or folder question is open): nothing has been opened
            // that needs the shut-down steps; the start-up sees the disabled window and ends.
            setEnabled(false);
        } else {
            close();
        }
        // A box or dialog open at this moment runs an event loop of its own, which would keep
        // the process alive after the shut-down: every loop ends now.
        QCoreApplication::exit(0);
    });
    // The second-instance wake-up is posted to the application, not to a window.
    qApp->installEventFilter(this);

    Crear_Dir_Datos_Temp();
}

TFormPrincipal::~TFormPrincipal() {
    qApp->removeEventFilter(this);
    Control_Excepciones().Filtro = nullptr;
    // The module windows are ours; they go before the rest of the window.
    for (auto& m : m_modulos) delete m.data();
    Borrar_Dir_Datos_Temp();
    if (FormPrincipal == this) FormPrincipal = nullptr;
}

void TFormPrincipal::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!isEnabled()) {
        // The start-up could not go on (a refused password or data folder): end at once. Not
        // through quit(), which closes the windows first: the close would ask the exit question
        // and pack data that was never unlocked.
        QMetaObject::invokeMethod(qApp, []() { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return;
    }
    if (!fPrimeraVez) {
        fPrimeraVez = true;
        Copiar_Menu(OpcEditarBDAux, PopupMenuBdAux);
        fMaximizarPendiente = false;
        // Multi-user mode: the connection dialog first; a cancelled or failed connection ends
        // the program here, before anything was opened.
        if (Es_Multiusuario() && FormModuloDatos) {
            Conectar_Red();
            if (!Conectado_Servidor()) {
                fMostrado = true;
                QMetaObject::invokeMethod(qApp, []() { QCoreApplication::exit(0); }, Qt::QueuedConnection);
                return;
            }
        }
        // Single-user data written by an older program gets this program's fields before any
        // list reads it (the format pass at start-up never converts anything on our engines, so
        // the backup is offered here).
        if (!Es_Multiusuario() && FormModuloDatos)
            Actualizar_Estructura_Bd(Directorio_Datos(), true, true, Hacer_Backup);
        // The databases are opened here; a failure offers the repair, and when they stay
        // closed the application ends.
        // Multi-user mode opens them only once the server connection stands.
        if (FormModuloDatos && (!Es_Multiusuario() || Servidor_Conectado) && !FormModuloDatos->Bases_Datos_Abiertas() &&
            !FormModuloDatos->Abrir_Bases_Datos(false)) {
            update();
            fMostrado = true;
            Habilitar_Acciones_Busqueda();
            return;
        }
        Reiniciar_Cursor();
        Colocar_Ventana();
        Aplicar_Opciones_Vista();
        if (Opciones.fPermitirBandeja && Opciones.fIniciarEnBandeja) {
            // Off the screen until the post-start message puts the window in the tray.
            move(x(), y() + Area_Monitor(this).height());
        } else if (fMaximizarPendiente) {
            fMaximizarPendiente = false;
            setWindowState(windowState() | Qt::WindowMaximized);
        }
        // Storage types and music lists that data older than 1.70 lacks.
        if (FormModuloDatos && Programa_Actualizado && Version_Anterior < QLatin1String("1.70"))
            Ejecutar_Protegido([] { FormModuloDatos->Actualizar_Datos_Version_170(); });
        Reiniciar_Cursor();
        PageControlChange();
        Enviar_Mensaje_Diferido(this, WM_INICIO_PROGRAMA);
    }
    update();
    fMostrado = true;
    Habilitar_Acciones_Busqueda();
}

void TFormPrincipal::Colocar_Ventana() {
    const int ancho = Opciones.iVentanaAncho;
    const int alto = Opciones.iVentanaAlto;
    if (Opciones.fRecordarPosiciones && ancho + alto != 0) {
        ::Colocar_Ventana(this, QRect(Opciones.iVentanaIzquierda, Opciones.iVentanaArriba, ancho, alto));
        if (!Formulario_Dentro_Monitor(this)) Devolver_Formulario_Monitor(this);
        if (Opciones.bEstadoVentana == 2)
            fMaximizarPendiente = true;
        else
            setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    } else {
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
        Ajustar_Formulario_Monitor(this, Area_Monitor(this).width() > 640 ? 95 : 100);
        fPosicionConocida = true;
        Guardar_Posicion();
    }
}

// The window system reports a drag or a resize step by step, and under X11 a maximise arrives as
// a resize before the maximised state does: the bookkeeping waits until the window has been still
// for a moment and then looks at the state it has settled in.
void TFormPrincipal::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    if (e->spontaneous()) m_timer_posicion->start();
}

void TFormPrincipal::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (e->spontaneous()) m_timer_posicion->start();
}

void TFormPrincipal::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Back in the program window, the keys go to the active module's list.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && fListo && !fCerrando) Enfocar_Grid_Modulo();
    if (e->type() != QEvent::WindowStateChange) return;
    constexpr auto no_normal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
    const Qt::WindowStates antes = static_cast<QWindowStateChangeEvent*>(e)->oldState();
    if ((windowState() & Qt::WindowMinimized) && !(antes & Qt::WindowMinimized))
        Situar_Calculadora(false);
    else if ((antes & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
        Situar_Calculadora(true);
    if ((static_cast<QWindowStateChangeEvent*>(e)->oldState() & no_normal) && !(windowState() & no_normal)) {
        fRestauracionPendiente = true;
        m_timer_posicion->start();
    }
}

void TFormPrincipal::Posicion_Asentada() {
    // Only the user's own moves count: not the window manager's placing while the program
    // starts, not the start in the tray (the window waits off the screen), not a closing window.
    if (!fListo || fTerminado || fCerrando || !isVisible() || (NotifyIcon && NotifyIcon->Visible())) return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        qCInfo(lcPrincipal) << "Window settled out of its normal state: its bounds are left as they were";
        return;
    }
    if (fRestauracionPendiente) {
        fRestauracionPendiente = false;
        // A window started maximised has never had its own bounds: its first restore takes the
        // saved ones.
        if (!fPosicionConocida && Opciones.fRecordarPosiciones && Opciones.iVentanaAncho + Opciones.iVentanaAlto != 0) {
            ::Colocar_Ventana(this, QRect(Opciones.iVentanaIzquierda, Opciones.iVentanaArriba, Opciones.iVentanaAncho,
                                          Opciones.iVentanaAlto));
            if (!Formulario_Dentro_Monitor(this)) Devolver_Formulario_Monitor(this);
            fPosicionConocida = true;
        }
    } else {
        fPosicionConocida = true;
    }
    Guardar_Posicion();
    if (fPosicionConocida)
        qCInfo(lcPrincipal, "Window settled: bounds %d,%d %dx%d kept", int(Opciones.iVentanaIzquierda),
               int(Opciones.iVentanaArriba), int(Opciones.iVentanaAncho), int(Opciones.iVentanaAlto));
}

void TFormPrincipal::Guardar_Posicion() {
    if (!fPosicionConocida || windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const QRect r = Posicion_Ventana(this);
    Opciones.iVentanaIzquierda = r.left();
    Opciones.iVentanaArriba = r.top();
    Opciones.iVentanaAncho = r.width();
    Opciones.iVentanaAlto = r.height();
}

void TFormPrincipal::Actualizar_Titulo_Ventana() {
    QString titulo = Titulo_Version_Modo(true);
    if (!m_caption_modulo.isEmpty()) titulo += QStringLiteral(" [%1]").arg(m_caption_modulo);
    if (!Conectado_Servidor()) {
        if (Mayusculas_Con_Acentos(Directorio_Datos()) != Mayusculas_Con_Acentos(Carpeta_Datos()))
            titulo += QStringLiteral(" [Data in %1]").arg(Directorio_Datos());
    } else {
        const QString servidor = Conexion_Actual.Host.Texto().trimmed();
        titulo += QStringLiteral(" [%1 connected to %2]")
                      .arg(Nombre_Usuario_Actual, servidor.isEmpty() ? Conexion_Actual.Direccion.Texto() : servidor);
    }
    setWindowTitle(titulo);
    Poner_Panel_Usuario();
}

void TFormPrincipal::Poner_Panel_Usuario() {
    // Connected to a server the user who works is the program's user the session logged in
    // as, who signs every change; on the local data it is the system's user.
    if (!PanelUsuario) return;
    const bool servidor = Conectado_Servidor() && !Nombre_Usuario_Actual.isEmpty();
    const QString usuario = servidor ? Nombre_Usuario_Actual : Usuario_Windows();
    if (PanelUsuario->text() == usuario) return;
    PanelUsuario->setText(usuario);
    PanelUsuario->setToolTip(servidor ? QStringLiteral("Current program user: \"%1\"").arg(usuario)
                                      : QStringLiteral("Current Windows user: \"%1\"").arg(usuario));
    PanelUsuario->setMinimumWidth(PanelUsuario->fontMetrics().horizontalAdvance(QLatin1Char('X') + usuario + QLatin1Char('X')));
}

bool TFormPrincipal::event(QEvent* e) {
    switch (int(e->type())) {
        case WM_INICIO_PROGRAMA:
            Mensaje_Inicio_Programa();
            return true;
        case WM_CERRAR_MODULO_ACTIVO:
            Cerrar_Modulo(Pagina_Activa(), true);
            return true;
        case WM_CERRAR_MODULOS:
            Cerrar_Modulos();
            return true;
        case WM_AYUDA_SEGURIDAD:
            Mensaje_Ayuda_Seguridad();
            return true;
        case WM_CIERRE_FORZADO:
            fCierreForzado = true;
            close();
            return true;
        case WM_RECONECTAR:
            Conectar_Red();
            return true;
        default:
            return QMainWindow::event(e);
    }
}

bool Toca_Recordar_Backup(bool Recordar, double Ultimo, int Dias, const QDateTime& Ahora) {
    if (!Recordar || Ultimo <= 0.0) return false;
    return Dias_Entre_Fechas(Fecha_Opciones(Ultimo), Ahora) >= Dias;
}

void TFormPrincipal::Recordar_Backup() {
    if (!Toca_Recordar_Backup(Opciones.fRecordarBackup != 0, Opciones.dUltimoBackup, Opciones.iDiasBackup,
                              QDateTime::currentDateTime()))
        return;
    // The configured number of days, not the days counted, as the message always said.
    if (Confirmar(QString(),
                  QStringLiteral("%1 days have elapsed since you made the last backup of your local databases.\r\rDo you "
                                 "want to make a backup now?")
                      .arg(int(Opciones.iDiasBackup)),
                  false, taConfirmacion, tbSiNo))
        Hacer_Backup();
}

namespace {
// Watches the start module's list and says when its rows are first on the screen once the
// splash has gone: painted after it went, or painted behind it and uncovered as it went (the
// window shown again as it was, with no new paint). The figure of how soon a large collection
// shows after the splash; only installed while the start-up timing is logged.
class tVigiaPrimeraPintura : public QObject {
   public:
    // Owned by the main window, not by the grid: a grid going while it is still watched (the
    // session ending during the start) must not take the watcher with it while its viewports,
    // destroyed after it, still send their events through it.
    tVigiaPrimeraPintura(QObject* Dueno, tGrid* Grid, QWindow* Ventana) : QObject(Dueno), m_grid(Grid), m_ventana(Ventana) {}
    ~tVigiaPrimeraPintura() override { Dejar(); }
    void Vigilar(QObject* O) {
        O->installEventFilter(this);
        m_vigilados.push_back(O);
    }

   protected:
    bool eventFilter(QObject* Objeto, QEvent* e) override {
        // Only paints and exposures matter; other events (a grid's widgets being destroyed)
        // pass without touching the grid.
        if (e->type() != QEvent::Paint && e->type() != QEvent::Expose) return false;
        if (m_visto || !m_grid) return false;
        const bool detras = FormSplash && FormSplash->isVisible();
        const auto* zona = qobject_cast<QWidget*>(Objeto);
        if (e->type() == QEvent::Paint && zona && zona->isVisible() && Filas() > 0) {
            if (detras) {
                if (!m_pintada) qCInfo(lcArranque) << "Start module's list painted behind the splash with" << Filas()
                                                   << "rows";
                m_pintada = true;
            } else {
                Visto();
            }
        } else if (e->type() == QEvent::Expose && Objeto == m_ventana && m_pintada && !detras) {
            Visto();
        }
        return false;
    }

   private:
    void Visto() {
        m_visto = true;
        // Logged once the paint or the exposure under way is done, so the rows are on the screen.
        QTimer::singleShot(0, this, [this]() {
            qCInfo(lcArranque) << "Start module's list shown with" << Filas() << "rows";
            Dejar();
            deleteLater();
        });
    }
    void Dejar() {
        for (const QPointer<QObject>& o : m_vigilados)
            if (o) o->removeEventFilter(this);
        m_vigilados.clear();
    }
    int Filas() const {
        auto* grid = qobject_cast<tGrid*>(m_grid.data());
        tVistaGrid* vista = grid ? grid->ActiveView() : nullptr;
        return vista ? vista->RowCount() : 0;
    }
    QPointer<QObject> m_grid;
    QPointer<QWindow> m_ventana;
    std::vector<QPointer<QObject>> m_vigilados;
    bool m_pintada = false, m_visto = false;
};

}  // namespace

void TFormPrincipal::Vigilar_Lista_Inicio(tFormMdi* Ventana) {
    if (!m_vigilar_inicio || !lcArranque().isInfoEnabled() || !Ventana || !Ventana->cxGrid) return;
    // Before the window is first shown, so that its first paint is seen too.
    auto* vigia = new tVigiaPrimeraPintura(this, Ventana->cxGrid, windowHandle());
    for (QAbstractScrollArea* zona : Ventana->cxGrid->findChildren<QAbstractScrollArea*>()) vigia->Vigilar(zona->viewport());
    if (windowHandle()) vigia->Vigilar(windowHandle());
}

void TFormPrincipal::Abrir_Modulo_Inicio() {
    m_vigilar_inicio = true;
    const auto fin = qScopeGuard([this] { m_vigilar_inicio = false; });
    const int inicio = Opciones.iModuloInicio;
    if (inicio >= 0 && inicio < NUM_MODULOS)
        Abrir_Modulo(inicio);
    else if (inicio == 5)
        Abrir_Modulo(Opciones.iModuloActivo);  // -1 (none at the last close) opens nothing
}

void TFormPrincipal::Mensaje_Inicio_Programa() {
    const auto terminar = [this]() {
        fListo = true;
        update();
        qCInfo(lcPrincipal) << "Program ready";
        // The sample records are the local data's: a client of a server works on the server's
        // data, whose records its administrator keeps.
        if (Opciones.iNumEjecuciones == 1 && !Es_Multiusuario()) {
            Avisar(QStringLiteral("Deletion of Sample Records"),
                   QStringLiteral(
                       "Important Notice about sample records in this program\r\rAll sample records contained in this "
                       "program can be deleted at once without deleting records created by you:\r\rMain Menu => "
                       "Maintenance => Delete Sample Records\r\rWe recommend you to try this program creating all the "
                       "records you wish. When you want to delete all sample records, simply run the procedure "
                       "explained above and all sample data will be deleted, and only records created by you will "
                       "remain."),
                   taInformacion);
        }
    };
    try {
        update();
        Reiniciar_Cursor();
        if (Opciones.fPermitirBandeja && Opciones.fIniciarEnBandeja) {
            Minimizar_A_Bandeja();
            const int alto = Area_Monitor(this).height();
            if (y() >= alto) move(x(), y() - alto);
        }
        // The start module's list is read while the splash finishes its wait, so that it is there
        // when the splash goes; a due backup question keeps its place before the module.
        const bool recordar = !Es_Multiusuario() && Toca_Recordar_Backup(Opciones.fRecordarBackup != 0,
                                                                          Opciones.dUltimoBackup, Opciones.iDiasBackup,
                                                                          QDateTime::currentDateTime());
        if (!recordar) Abrir_Modulo_Inicio();
        if (FormSplash) FormSplash->Ocultar();
        if (recordar) {
            Recordar_Backup();
            Abrir_Modulo_Inicio();
        }
        iBandejaOcupada = qMax(0, iBandejaOcupada - 1);
        if (PopupBarraTareas)
            if (auto* cerrar = PopupBarraTareas->findChild<QAction*>(QStringLiteral("OpcBarraTareasCerrar")))
                cerrar->setEnabled(true);
    } catch (...) {
        terminar();
        throw;
    }
    terminar();
}

bool TFormPrincipal::eventFilter(QObject* watched, QEvent* e) {
    if (watched == qApp && int(e->type()) == WM_ACTIVAR_INSTANCIA) Mensaje_Activar_Instancia();
    // Hints are shown only while the option says so.
    if (e->type() == QEvent::ToolTip && !Opciones.fVerSugerencias) return true;
    if (e->type() == QEvent::ToolTip && Mostrar_Hint(watched, e)) return true;
    return QMainWindow::eventFilter(watched, e);
}

void TFormPrincipal::Mensaje_Activar_Instancia() {
    qCInfo(lcPrincipal) << "Activated by a later start of the program";
    if (isMinimized()) {
        showNormal();
    } else if (isHidden()) {
        Mostrar_Aplicacion(true);
    }
    raise();
    activateWindow();
}

bool TFormPrincipal::Cerrar_Consulta() {
    // The exit questions never open behind the splash.
    if (FormSplash) FormSplash->hide();
    tEstadoCierre estado;
    estado.Fin_Sesion = fFinSesion;
    estado.Cierre_Forzado = fCierreForzado;
    estado.Multiusuario = Es_Multiusuario();
    estado.Conectado = Conectado_Servidor();
    estado.Encriptar_Al_Cerrar = Opciones.fEncriptarDatos != 0;
    estado.Avisar_Datos_Inseguros = Opciones.fAvisoDatosInseguros != 0;
    const tDecisionCierre d = Decidir_Cierre(estado, Aviso_Datos_Inseguros, []() {
        return Confirmar(QStringLiteral("Exit %1").arg(Titulo_Programa()), QStringLiteral("Do you want to exit the program?"),
                         true, taConfirmacion, tbSiNo);
    });
    if (d.Ayuda_Seguridad) Enviar_Mensaje_Diferido(this, WM_AYUDA_SEGURIDAD);
    fCerrando = d.Cerrar;
    if (!d.Cerrar) fFinSesion = false;
    return d.Cerrar;
}

void TFormPrincipal::closeEvent(QCloseEvent* e) {
    if (!fTerminado && !Cerrar_Consulta()) {
        e->ignore();
        return;
    }
    if (!fTerminado) Cerrar_Formulario();
    e->accept();
}

void TFormPrincipal::Cerrar_Formulario() {
    const int activa = Pagina_Activa();
    Opciones.iModuloActivo = Ventana_Modulo(activa) ? activa : -1;
    Guardar_Estado_Ventana();
    // The options are written before each step of the shut-down that could still fail or be
    // cut short (a window's own close, the databases, the packing): whatever happens there, the
    // session's settings are kept. The module windows put their own settings in as they close.
    Guardar_Opciones_Cierre();
    Cerrar_Modulos();
    Guardar_Opciones_Cierre();
    update();
    Terminar_Programa();
    Guardar_Opciones_Cierre();
}

void TFormPrincipal::Guardar_Opciones_Cierre() {
    try {
        Guardar_Configuracion();
    } catch (const std::exception& ex) {
        // Said once: the later writes of the same shut-down fail the same way.
        if (m_error_opciones_dicho) return;
        m_error_opciones_dicho = true;
        Avisar(QString(), QString::fromStdString(ex.what()), taError);
    }
}

void TFormPrincipal::Guardar_Estado_Ventana() {
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        fPosicionConocida = true;
        Guardar_Posicion();
    }
    Opciones.bEstadoVentana = (windowState() & Qt::WindowMaximized) ? 2 : 0;
}

void TFormPrincipal::Terminar_Programa() {
    if (fTerminado) return;
    fTerminado = true;
    Cerrar_Herramientas();
    setEnabled(true);
    Guardar_Estado_Ventana();
    if (FormModuloDatos) {
        FormModuloDatos->Cerrar_Bases_Datos_Permanentes();
        Borrar_Ficheros_Obsoletos_Bd(FormModuloDatos->DbBds->Directory.isEmpty() ? Directorio_Datos()
                                                                                 : FormModuloDatos->DbBds->Directory,
                                     QStringLiteral("Bd*"), false);
    }
    if (!Es_Multiusuario()) Empaqueta_Datos();
    Borrar_Dir_Temp();
}

void TFormPrincipal::Borrar_Registros_Prueba() {
    if (!fListo || !FormModuloDatos) return;
    QVector<trTablaPrueba> plan;
    if (!Ejecutar_Protegido([&] { plan = Registros_Prueba_A_Borrar(*FormModuloDatos->DbBds); })) return;
    if (plan.isEmpty()) {
        Avisar(QString(), QStringLiteral("There are no sample records left to delete."), taInformacion);
        return;
    }
    QStringList partes;
    for (const trTablaPrueba& t : plan) partes << Nombre_Registros(t.Tabla, t.Filas);
    if (!Confirmar(QString(),
                   QStringLiteral("Do you want to delete all the sample records of the program?\r\r"
                                  "These will be deleted: %1.\r\r"
                                  "Records entered by you are not deleted, and neither is any sample entry they use "
                                  "(an author, a subject, a location...). The basic lists (languages, countries, "
                                  "formats, ratings, bindings, levels, storage types, platforms, program types, "
                                  "licence types and file types) are kept whole.")
                       .arg(partes.join(QLatin1String(", "))),
                   true, taConfirmacion, tbSiNo))
        return;
    // Enabled again whatever happens below.
    setEnabled(false);
    Ejecutar_Protegido([this] {
        // The modules show none of the deleted rows: closed during the work, open again after it.
        const tModulosCerrados cerrados(this);
        const QVector<trTablaPrueba> hecho = ::Borrar_Registros_Prueba(*FormModuloDatos->DbBds);
        qint64 total = 0;
        for (const trTablaPrueba& t : hecho) total += t.Filas;
        FormModuloDatos->Optimizar_Bases_Datos();
        Avisar(QString(), QStringLiteral("The sample records have been deleted (%1 records).").arg(total),
               taInformacion);
    });
    setEnabled(true);
}

void TFormPrincipal::Mensaje_Ayuda_Seguridad() {
    // The help viewer does not exist yet: the topic's text is shown in a message box.
    Avisar(QStringLiteral("Data protection"),
           QStringLiteral(
               "How to keep your information safe when the program is closed\r\r"
               "While the program runs, your collection is kept in the data folder:\r%1\r\r"
               "When the program closes, it can store the data files encrypted, so that nobody can read them "
               "without the program password. To do so, store a program password and turn on the option "
               "\"Encrypt data\" in the program's options. The data is then unpacked only when the password is "
               "given at the next start.\r\r"
               "Until then, keep the data folder where only you can read it, and keep your backups (Tools => "
               "Make a backup) in a safe place.")
               .arg(QDir::toNativeSeparators(Directorio_Datos())),
           taInformacion);
}
