// The collection manager's main window: start-up, shut-down and the second-instance wake-up.
#include "shell/Principal.h"

#include "data/CarpetasTrabajo.h"
#include "data/MantenimientoBd.h"
#include "data/ModuloDatos.h"
#include "platform/system/FinSesion.h"
#include "shell/Avisos.h"
#include "shell/CarpetaDatos.h"
#include "shell/Configuracion.h"
#include "shell/MensajesVentana.h"
#include "shell/Splash.h"
#include "shell/TevoSoft.h"
#include "shell/UsuarioActual.h"
#include "shell/UtilSistema.h"
#include "shell/Version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcPrincipal, "tevo.shell.main", QtWarningMsg)

TFormPrincipal* FormPrincipal = nullptr;

TFormPrincipal::TFormPrincipal(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormPrincipal"));
    FormPrincipal = this;
    setWindowTitle(Titulo_Programa_Modo(true));
    setWindowIcon(QApplication::windowIcon());

    auto* menu_ficheros = menuBar()->addMenu(QStringLiteral("&File"));
    menu_ficheros->setObjectName(QStringLiteral("MenuFicheros"));
    QAction* salir = menu_ficheros->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    salir->setObjectName(QStringLiteral("AccSalir"));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanelModulos"));
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("BarraEstado"));

    // The desktop session is ending (or the system asks us to stop): close at once, asking
    // nothing, so that the shut-down steps still run and the settings are kept.
    connect(new tFinSesion(this), &tFinSesion::Fin_Sesion, this, [this]() {
        fFinSesion = true;
        close();
    });
    // The second-instance wake-up is posted to the application, not to a window.
    qApp->installEventFilter(this);

    iBandejaOcupada = 1;
    Crear_Dir_Datos_Temp();
}

TFormPrincipal::~TFormPrincipal() {
    qApp->removeEventFilter(this);
    Borrar_Dir_Datos_Temp();
    if (FormPrincipal == this) FormPrincipal = nullptr;
}

void TFormPrincipal::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!isEnabled()) {
        // The start-up could not go on: end at once.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    if (!fPrimeraVez) {
        fPrimeraVez = true;
        fMaximizarPendiente = false;
        // The databases are opened here; a failure offers the repair, and when they stay
        // closed the application ends.
        // Multi-user mode opens them only once the server connection stands.
        if (FormModuloDatos && (!Es_Multiusuario() || Servidor_Conectado) && !FormModuloDatos->Bases_Datos_Abiertas() &&
            !FormModuloDatos->Abrir_Bases_Datos(false)) {
            update();
            fMostrado = true;
            return;
        }
        Reiniciar_Cursor();
        Colocar_Ventana();
        if (Opciones.fPermitirBandeja && Opciones.fIniciarEnBandeja) {
            // Off the screen until the post-start message puts the window in the tray.
            move(x(), y() + Area_Monitor(this).height());
        } else if (fMaximizarPendiente) {
            fMaximizarPendiente = false;
            setWindowState(windowState() | Qt::WindowMaximized);
        }
        Reiniciar_Cursor();
        Enviar_Mensaje_Diferido(this, WM_INICIO_PROGRAMA);
    }
    update();
    fMostrado = true;
}

void TFormPrincipal::Colocar_Ventana() {
    const int ancho = Opciones.iVentanaAncho;
    const int alto = Opciones.iVentanaAlto;
    if (Opciones.fRecordarPosiciones && ancho + alto != 0) {
        Establecer_Limites_Formulario(
            this, QRect(Opciones.iVentanaIzquierda, Opciones.iVentanaArriba, qMax(ancho, 1), qMax(alto, 1)));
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

void TFormPrincipal::Guardar_Posicion() {
    if (!fPosicionConocida || windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const QRect r = Limites_Formulario(this);
    Opciones.iVentanaIzquierda = r.left();
    Opciones.iVentanaArriba = r.top();
    Opciones.iVentanaAncho = r.width();
    Opciones.iVentanaAlto = r.height();
}

bool TFormPrincipal::event(QEvent* e) {
    if (int(e->type()) == WM_INICIO_PROGRAMA) {
        Mensaje_Inicio_Programa();
        return true;
    }
    return QMainWindow::event(e);
}

void TFormPrincipal::Mensaje_Inicio_Programa() {
    const auto terminar = [this]() {
        fListo = true;
        update();
        qCInfo(lcPrincipal) << "Program ready";
        if (Opciones.iNumEjecuciones == 1) {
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
            const int alto = Area_Monitor(this).height();
            if (y() >= alto) move(x(), y() - alto);
        }
        if (FormSplash) FormSplash->Ocultar();
        iBandejaOcupada = qMax(0, iBandejaOcupada - 1);
    } catch (...) {
        terminar();
        throw;
    }
    terminar();
}

bool TFormPrincipal::eventFilter(QObject* watched, QEvent* e) {
    if (watched == qApp && int(e->type()) == WM_ACTIVAR_INSTANCIA) Mensaje_Activar_Instancia();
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

bool TFormPrincipal::FormCloseQuery() {
    if (fFinSesion || fCierreForzado) return true;
    bool cerrar = true;
    if (Es_Multiusuario() && !Servidor_Conectado) {
        cerrar = true;
    } else {
        cerrar = Confirmar(QStringLiteral("Exit %1").arg(Titulo_Programa()), QStringLiteral("Do you want to exit the program?"),
                           true, taConfirmacion, tbSiNo);
    }
    fCerrando = cerrar;
    if (!cerrar) fFinSesion = false;
    return cerrar;
}

void TFormPrincipal::closeEvent(QCloseEvent* e) {
    if (!fTerminado && !FormCloseQuery()) {
        e->ignore();
        return;
    }
    if (!fTerminado) FormClose();
    e->accept();
}

void TFormPrincipal::FormClose() {
    Terminar_Programa();
    try {
        Guardar_Configuracion();
    } catch (const std::exception& ex) {
        Avisar(QString(), QString::fromStdString(ex.what()), taError);
    }
}

void TFormPrincipal::Terminar_Programa() {
    if (fTerminado) return;
    fTerminado = true;
    setEnabled(true);
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        fPosicionConocida = true;
        Guardar_Posicion();
    }
    Opciones.bEstadoVentana = (windowState() & Qt::WindowMaximized) ? 2 : 0;
    if (FormModuloDatos) {
        FormModuloDatos->Cerrar_Bases_Datos_Permanentes();
        Borrar_Ficheros_Obsoletos_Bd(FormModuloDatos->DbBds->Directory.isEmpty() ? Directorio_Datos()
                                                                                 : FormModuloDatos->DbBds->Directory,
                                     QStringLiteral("Bd*"), false);
    }
    Borrar_Dir_Temp();
}
