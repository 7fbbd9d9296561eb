// The main window's server session (connect, disconnect, the switch to local data after a lost
// connection), its idle work, the status bar's date, time and padlock, and the tray.
#include "data/ActualizarEstructuraBd.h"
#include "base/ClavesPrograma.h"
#include "shell/ConexionServidor.h"
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "base/Seguridad.h"
#include "data/ServidorMultiusuario.h"
#include "data/TlsServidorRed.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/system/vista/NotifyIcon.h"
#include "shell/AcercaDe.h"
#include "base/Avisos.h"
#include "base/CarpetaPrograma.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/FormMdi.h"
#include "shell/HacerBackup.h"
#include "base/ListasFunciones.h"
#include "shell/MensajesVentana.h"
#include "shell/Password.h"
#include "base/PasswordDatos.h"
#include "base/PasswordServidor.h"
#include "shell/Principal.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "shell/grids/Config.h"
#include "base/UtilFechas.h"
#include "shell/UtilInternet.h"
#include "shell/UtilSistema.h"
#include "base/Version.h"

#include <QApplication>
#include <QDate>
#include <QHostAddress>
#include <QLabel>
#include <QLocale>
#include <QLoggingCategory>
#include <QMenu>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QPainter>
#include <QPixmap>
#include <QHelpEvent>
#include <cstring>

using namespace CodigosErrorBd;

// Only warnings and worse are written unless the logging rules turn on more.
Q_LOGGING_CATEGORY(lcPrincipalServidor, "tevo.shell.server", QtWarningMsg)

namespace {
// This computer's IPv4 address on its network (not a loopback one), or empty.
QString Ip_Equipo() {
    QString nombre, ip, error;
    Nombre_IP_Equipo(nombre, ip, error);
    return Normalizar_IP(ip);
}

// The status bar's padlocks, drawn once each: a shackle over a body with a keyhole, the open
// one with its shackle raised and swung free on the left.
QPixmap Imagen_Candado(bool Cerrado = true) {
    static QPixmap cache[2];
    // Index 1 holds the closed padlock and 0 the open one. A null pixmap means not drawn yet, so
    // the painting below runs once for each. They are built on first use because a QPixmap needs
    // the application object to exist.
    QPixmap& p = cache[Cerrado ? 1 : 0];
    if (!p.isNull()) return p;
    p = QPixmap(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
    if (Cerrado) {
        // Qt counts angles in sixteenths of a degree, so 180 * 16 is the upper half of the
        // ellipse. Its box is centred on y = 6, which puts the ends at (4, 6) and (12, 6), where
        // the two legs start.
        g.drawArc(QRectF(4, 1, 8, 10), 0, 180 * 16);
        g.drawLine(QPointF(4, 6), QPointF(4, 8));
        g.drawLine(QPointF(12, 6), QPointF(12, 8));
    } else {
        // This box is centred on y = 3, three units higher than the closed one. Only the right leg
        // reaches down to the body, whose top is at y = 7; the left end hangs free at y = 3.
        g.drawArc(QRectF(4, -1, 8, 8), 0, 180 * 16);
        g.drawLine(QPointF(12, 3), QPointF(12, 8));
    }
    // The body is painted after the shackle so that it covers the lower ends of the legs, which
    // run one unit into it.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xC8, 0x9B, 0x1E));
    g.drawRoundedRect(QRectF(2, 7, 12, 8), 1.5, 1.5);
    g.setBrush(QColor(0x40, 0x30, 0x10));
    g.drawEllipse(QRectF(7, 9.5, 2, 2));
    g.drawRect(QRectF(7.5, 11, 1, 2.5));
    return p;
}

// True for no active window, the main window or a module or list window; false for any other
// dialog. Filtrar_Excepcion uses it to choose the notice, and Aplicacion_Inactiva to hold back the
// switch to local data until such a dialog has closed.
bool Ventana_Segura(QWidget* Activa, QWidget* Principal) {
    return !Activa || Activa == Principal || qobject_cast<tFormMdi*>(Activa);
}

// A server password that an older program kept in the options file, enciphered with the key
// that sits beside it in the keys file (anyone who reads both turns it back into the text): it
// goes where saved passwords are kept now, for the connection it was saved with, and its bytes
// leave the options file.
void Trasladar_Password_Antigua(const trConexionServidor& Conexion) {
    auto& campo = Opciones.Conexion.Password;
    // Bytes left behind a zero length count as well, so that they are also wiped from the options.
    bool habia = campo.Longitud != 0;
    for (char c : campo.Caracteres) habia = habia || c != 0;
    if (!habia) return;
    try {
        tCadenaCorta<15> clave{};
        clave.Asignar_Bytes(Desencripta(campo.Bytes(), Clave_Interna()));
        // A password already stored for this connection wins: it is newer than the one in the
        // options file and must not be overwritten.
        if (clave.Longitud > 0 && !Leer_Password_Servidor(Conexion)) Guardar_Password_Servidor(Conexion, clave.Texto());
        std::memset(&clave, 0, sizeof clave);
    } catch (const std::exception& e) {
        // A broken keys file: the password is typed again.
        qCWarning(lcPrincipalServidor) << "the server password of the options file could not be moved:" << e.what();
    }
    // Wiped whether or not the move worked, so a field that cannot be deciphered is not tried
    // again at each connection. If the save below fails, the error is only logged and the
    // connection goes on.
    std::memset(&campo, 0, sizeof campo);
    try {
        Guardar_Configuracion();
    } catch (const std::exception& e) {
        Control_Excepciones().Escribir_Fichero_Errores(QString::fromUtf8(e.what()));
    }
}
}  // namespace

// Compares part by part as numbers, not as text: 2.9 comes before 2.30 because 9 is less than 30.
// Missing parts count as 0, so 2.30 equals 2.30.0, and so does a part that is not a number. The
// result is -1, 0 or 1.
int Comparar_Versiones(const QString& A, const QString& B) {
    const QStringList a = A.trimmed().split(QLatin1Char('.')), b = B.trimmed().split(QLatin1Char('.'));
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[i].trimmed().toInt() : 0, y = i < b.size() ? b[i].trimmed().toInt() : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// True only when the control table opens, this program is not older than the minimum stored there,
// and the server databases were prepared by version 2.30 or later. Each refusal shows its own
// message here, so the caller only has to disconnect.
bool Comprobar_Version_Servidor() {
    tTabla* t = FormModuloDatos->TblRedConfig;
    // The exception is dropped because the Active test below decides, and it gives the user one
    // plain message whatever the cause.
    try {
        t->Open();
    } catch (...) {
    }
    bool r = false;
    if (!t->Active()) {
        Avisar(QString(),
               QStringLiteral("A connection to the server control database cannot be accomplished.\r\rPlease, contact "
                              "your system administrator to get more information."),
               taError);
    } else {
        // An empty minimum compares as 0 and lets any version through, whereas an empty
        // administration version falls below 2.30 and is refused.
        const QString minimo = t->FieldByName(QStringLiteral("sVersionMinPrograma")).AsString();
        const QString admin = t->FieldByName(QStringLiteral("sVersionAdmin")).AsString();
        if (Comparar_Versiones(Texto_Version(), minimo) < 0) {
            Avisar(QString(),
                   QStringLiteral("To connect to the server you must run at least version %1 of this program.\r\r"
                                  "Please, contact your system administrator to get more information.")
                       .arg(minimo),
                   taAdvertencia);
        } else if (Comparar_Versiones(admin, QStringLiteral("2.30")) < 0) {
            Avisar(QString(),
                   QStringLiteral("Before connecting to the server, the system administrator must run the Server "
                                  "Administration program to upgrade the server databases.\r\rPlease, contact your "
                                  "system administrator to get more information."),
                   taAdvertencia);
        } else {
            r = true;
        }
    }
    // Closed after success and refusal alike, and a failure to close does not change the answer.
    try {
        t->Close();
    } catch (...) {
    }
    return r;
}

// Runs before the first connection, which needs BaseDatosServidor and the button made here. The
// enabled state of the maintenance commands is noted in tevo_cableada before
// Habilitar_Mantenimiento first changes it; noted later, a command disabled for lack of rights
// would pass for one without work and stay disabled.
void TFormPrincipal::Crear_Componentes_Servidor() {
    BaseDatosServidor = QLatin1String(NOMBRE_BD_MULTIUSUARIO);
    // Which maintenance commands have their work wired (the others stay disabled).
    for (const char* n : {"AccReparar", "AccCompactar", "AccBorrarRegistrosPrueba", "AccLimpiarBdConfig", "AccBackup",
                          "AccRestore"})
        if (QAction* acc = Accion(QString::fromLatin1(n))) acc->setProperty("tevo_cableada", acc->isEnabled());
    // Both actions must exist by now, because they are used without a null test here and in
    // Poner_Boton_Conexion.
    QAction* conectar = Accion(QStringLiteral("AccConectarRed"));
    QAction* desconectar = Accion(QStringLiteral("AccDesconectarRed"));
    conectar->setEnabled(Es_Multiusuario());
    desconectar->setEnabled(false);
    connect(conectar, &QAction::triggered, this, &TFormPrincipal::Conectar_Red);
    connect(desconectar, &QAction::triggered, this, &TFormPrincipal::Desconectar_Red);
    BtnConexionRed = new QToolButton(this);
    BtnConexionRed->setObjectName(QStringLiteral("BtnConexionRed"));
    BtnConexionRed->setCheckable(true);
    BtnConexionRed->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Marcar_Texto_Programa(BtnConexionRed);
    // On an empty toolbar value(0) is null and the button is simply appended. A widget in a
    // toolbar is shown or hidden through the action returned here, not through the widget itself.
    QAction* boton = tbPrincipal->insertWidget(tbPrincipal->actions().value(0), BtnConexionRed);
    boton->setVisible(Es_Multiusuario());
    Poner_Boton_Conexion(false);

    PanelCandado = new QLabel(this);
    PanelCandado->setObjectName(QStringLiteral("PanelCandado"));
    PanelCandado->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Marcar_Texto_Programa(PanelCandado);
    PanelFecha = new QLabel(this);
    PanelFecha->setObjectName(QStringLiteral("PanelFecha"));
    PanelFecha->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelFecha->setAlignment(Qt::AlignCenter);
    Marcar_Texto_Programa(PanelFecha);
    PanelHora = new QLabel(this);
    PanelHora->setObjectName(QStringLiteral("PanelHora"));
    PanelHora->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelHora->setAlignment(Qt::AlignCenter);
    Marcar_Texto_Programa(PanelHora);
    statusBar()->addPermanentWidget(PanelCandado);
    statusBar()->addPermanentWidget(PanelFecha);
    statusBar()->addPermanentWidget(PanelHora);
    PanelCandado->setVisible(false);

    TimerHora = new QTimer(this);
    TimerHora->setObjectName(QStringLiteral("TimerHora"));
    // The same tick refreshes the clock and the padlock, so either may lag by about five seconds.
    TimerHora->setInterval(5000);
    connect(TimerHora, &QTimer::timeout, this, &TFormPrincipal::Mostrar_Fecha_Hora);
    TimerHora->start();
    // Filled at once, or the panels would stay blank until the first tick. It writes to all three
    // labels, so they must be created before this.
    Mostrar_Fecha_Hora();
    // Qt has no idle event of its own: a short timer stands in for it; it runs between events,
    // never inside a database call.
    TimerInactivo = new QTimer(this);
    TimerInactivo->setInterval(250);
    connect(TimerInactivo, &QTimer::timeout, this, &TFormPrincipal::Aplicacion_Inactiva);
    TimerInactivo->start();

    // The tray: its menu, and the command that puts the program there.
    PopupBarraTareas = new QMenu(this);
    PopupBarraTareas->setObjectName(QStringLiteral("PopupBarraTareas"));
    QAction* nombre = PopupBarraTareas->addAction(Titulo_Version_Modo(false));
    nombre->setObjectName(QStringLiteral("OpcBarraTareasNombreProg"));
    Marcar_Texto_Programa(nombre);
    PopupBarraTareas->addSeparator();
    QAction* restaurar = PopupBarraTareas->addAction(QStringLiteral("&Restaurar"));
    restaurar->setObjectName(QStringLiteral("OpcBarraTareasRestaurar"));
    PopupBarraTareas->setDefaultAction(restaurar);
    QAction* cerrar = PopupBarraTareas->addAction(QStringLiteral("&Cerrar"));
    cerrar->setObjectName(QStringLiteral("OpcBarraTareasCerrar"));
    cerrar->setEnabled(false);
    connect(PopupBarraTareas, &QMenu::aboutToShow, this,
            [nombre]() { nombre->setText(Titulo_Version_Modo(false)); });
    // Runs a job started from the tray with the tray menu taken away, so that a second one cannot
    // start over an open dialog. The destructor of fin puts the menu back even if the job throws,
    // and only when the last holder of the counter has finished.
    const auto ocupado = [this](const std::function<void()>& Trabajo) {
        ++iBandejaOcupada;
        NotifyIcon->SetPopupMenu(nullptr);
        struct tFin {
            TFormPrincipal* p;
            ~tFin() {
                p->iBandejaOcupada = qMax(0, p->iBandejaOcupada - 1);
                if (p->iBandejaOcupada == 0) p->NotifyIcon->SetPopupMenu(p->PopupBarraTareas);
            }
        } fin{this};
        Trabajo();
    };
    // The helper is captured by copy because the local one is gone by the time the user clicks.
    connect(nombre, &QAction::triggered, this, [this, ocupado]() {
        if (fListo && iBandejaOcupada == 0) ocupado([this]() { Mostrar_Acercade(this); });
    });
    connect(restaurar, &QAction::triggered, this, &TFormPrincipal::Restaurar_De_Bandeja);
    connect(cerrar, &QAction::triggered, this, [this, ocupado]() {
        if (iBandejaOcupada == 0) ocupado([this]() { close(); });
    });
    NotifyIcon = new tNotifyIcon(this);
    NotifyIcon->setObjectName(QStringLiteral("NotifyIcon"));
    // The tray needs some icon to show, so the style's computer stands in when the application has
    // none.
    NotifyIcon->SetIcon(QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                            : QApplication::windowIcon());
    NotifyIcon->SetPopupMenu(PopupBarraTareas);
    NotifyIcon->SetVisible(false);
    connect(NotifyIcon, &tNotifyIcon::OnLMouseUp, this, [this](tNotifyIcon*) { Restaurar_De_Bandeja(); });
    QAction* bandeja = Accion(QStringLiteral("AccBarraTareas"));
    connect(bandeja, &QAction::triggered, this, [this]() {
        if (fListo) Minimizar_A_Bandeja();
    });
    // Decided once, here. Minimizar_A_Bandeja tests the same two conditions again when it runs, as
    // they may have changed since.
    bandeja->setEnabled(Opciones.fPermitirBandeja != 0 && tNotifyIcon::Bandeja_Disponible());

    // Lets Filtrar_Excepcion see the errors on their way to the reporter and take over the ones
    // that mean a lost connection. The function holds this window's pointer, so the window has to
    // outlive its use.
    Control_Excepciones().Filtro = [this](const std::exception& E) { return Filtrar_Excepcion(E); };
}

void TFormPrincipal::Poner_Boton_Conexion(bool Conectado) {
    QAction* conectar = Accion(QStringLiteral("AccConectarRed"));
    QAction* desconectar = Accion(QStringLiteral("AccDesconectarRed"));
    // The old click connection goes first. Otherwise each change of state would add another, and
    // one click would run both connecting and disconnecting.
    BtnConexionRed->disconnect(this);
    // The button is checkable and toggles itself when clicked, so its look is set from the real
    // state and not left to the click.
    BtnConexionRed->setChecked(Conectado);
    BtnConexionRed->setText(Conectado ? QStringLiteral("Disconnect") : QStringLiteral("Connect"));
    BtnConexionRed->setToolTip((Conectado ? desconectar : conectar)->text().remove(QLatin1Char('&')));
    BtnConexionRed->setIcon(style()->standardIcon(Conectado ? QStyle::SP_DriveNetIcon : QStyle::SP_BrowserReload));
    connect(BtnConexionRed, &QToolButton::clicked, this,
            Conectado ? &TFormPrincipal::Desconectar_Red : &TFormPrincipal::Conectar_Red);
    conectar->setEnabled(Es_Multiusuario() && !Conectado);
    desconectar->setEnabled(Es_Multiusuario() && Conectado);
}

// Three endings: connected, the button and the last connection date are updated; refused by the
// server's rules, a deferred message asks for another try; anything else, a forced close is
// posted, but only if the window was already shown. During the start the caller has to look at the
// connection state itself. The messages are deferred so that this call has returned before they
// are handled.
void TFormPrincipal::Conectar_Red() {
    bool rechazado = false;
    Abrir_Conexion_Servidor(!fMostrado, Datos_Con_Password, rechazado);
    if (Conectado_Servidor()) {
        Poner_Boton_Conexion(true);
        if (Opciones.dUltimaConexion == 0.0) {
            // The very first connection is kept whatever the options say, for the next start.
            Opciones.Conexion.Host = Conexion_Actual.Host.Texto();
            Opciones.Conexion.Direccion = Ip_Tres_Digitos(Conexion_Actual.Direccion.Texto());
            Opciones.Conexion.Puerto = qint32(Conexion_Actual.Puerto);
            Opciones.Conexion.TipoConexion.b[0] = Conexion_Actual.TipoConexion.b[0];
            Opciones.Conexion.Usuario = Conexion_Actual.Usuario.Texto();
        }
        // Only the day is kept, with the time at midnight. Once it is not 0, later connections
        // start from the saved settings instead of the first-use ones, so it is set after the test
        // above.
        Opciones.dUltimaConexion = Valor_Fecha_Opciones(QDateTime(QDate::currentDate(), QTime()));
        return;
    }
    Poner_Boton_Conexion(false);
    if (rechazado)
        Enviar_Mensaje_Diferido(this, WM_RECONECTAR);
    else if (fMostrado)
        Enviar_Mensaje_Diferido(this, WM_CIERRE_FORZADO);
}

void TFormPrincipal::Desconectar_Red() {
    if (Conectado_Servidor() &&
        Confirmar(QString(), QStringLiteral("Do you want to disconnect from the server and use your local data?"), true,
                  taConfirmacion, tbSiNo)) {
        Desconectar_Servidor();
        Conectar_Red();
        return;
    }
    // The click has already toggled the button, so a No to the question must put it back to the
    // real state.
    BtnConexionRed->setChecked(Conectado_Servidor());
}

// Closes the local data, fills Conexion_Actual, connects, and then checks version, tables and
// address before the session counts as open. Whichever step fails, Desconectar_Servidor undoes
// what was done so far. Rechazado becomes true only for the version and address refusals; a failed
// connection or tables that do not open leave it false, and Conectar_Red treats the two cases
// differently.
void TFormPrincipal::Abrir_Conexion_Servidor(bool Conexion_Automatica, bool Mostrar_Password_Guardado, bool& Rechazado) {
    Rechazado = false;
    TFormModuloDatos* m = FormModuloDatos;
    if (!m) return;
    {
        tCursorEspera cursor(Qt::WaitCursor);
        // The databases are closed before the settings of the same objects change from local to
        // server.
        m->Cerrar_Bases_Datos_Permanentes();
        m->DbBds->Close();
        Inicializar_Conexion_Servidor(Conexion_Actual);
        // A last connection date of 0 means that no connection has ever succeeded, and
        // Conectar_Red tests the same value afterwards.
        const bool primera = Opciones.dUltimaConexion == 0.0;
        if (!primera) {
            Conexion_Actual.Usuario = Opciones.Conexion.Usuario.Texto();
            Conexion_Actual.Host = Opciones.Conexion.Host.Texto();
            Conexion_Actual.Direccion = Ip_Tres_Digitos(Opciones.Conexion.Direccion.Texto());
            Conexion_Actual.Puerto = qint32(Opciones.Conexion.Puerto);
            // Called once the user, host, address and port are filled in, because the password is
            // stored for that connection, and before connecting, so that the stored one can
            // already be found.
            Trasladar_Password_Antigua(Conexion_Actual);
        } else {
            // The first administrator's password is the one the server's set-up printed: no
            // password comes with the program. A password the user saved is filled in by the
            // dialog from the secret store.
            Conexion_Actual.Usuario = QStringLiteral("user1");
            // With nothing saved yet, the address proposed is this computer's own.
            Conexion_Actual.Direccion = Ip_Tres_Digitos(Ip_Equipo());
        }
        // Port and connection type come from the options in both cases, the first connection
        // included.
        Conexion_Actual.Puerto = qint32(Opciones.Conexion.Puerto);
        Conexion_Actual.TipoConexion.b[0] = Opciones.Conexion.TipoConexion.b[0];
        m->DbBds->RemoteDatabase = BaseDatosServidor;
        m->DbBds->Directory.clear();
        // Read before connecting, because the encryption mode and the root certificate take part
        // in opening the connection.
        Leer_Ssl_Configurado(m->SesionBds->RemoteSslMode, m->SesionBds->RemoteSslRootCert);
        const bool conectado =
            Conectar_Servidor(*m->DbBds, Conexion_Automatica, Mostrar_Password_Guardado, false, primera, Conexion_Actual);
        // The session keeps the typed password while it is connected, as the server's client
        // library keeps it for the connection: the footer sums run on a connection of their own,
        // opened in the background. It goes at the disconnection.
        if (!conectado) {
            m->SesionBds->RemotePassword.clear();
            // Also the way out of a failed attempt: it resets the user, the password, the button
            // and the title even though nothing was connected.
            Desconectar_Servidor();
        } else {
            // The table check and the rights read the users while connected.
            Servidor_Conectado = true;
            // The address the server sees this computer by: the one its access rules judge.
            QString ip;
            try {
                // host() drops the network mask, leaving the bare address. PostgreSQL returns null
                // for a connection through a local socket, and then, as after a failed query, the
                // address this computer finds for itself is used.
                ip = m->DbBds->Conexion().Valor(QStringLiteral("SELECT host(inet_client_addr())")).toString();
            } catch (...) {
            }
            if (ip.isEmpty()) ip = Ip_Equipo();
            // Checked before the structure update, so a program the server does not accept changes
            // nothing in its tables.
            if (!Comprobar_Version_Servidor()) {
                Desconectar_Servidor();
                Rechazado = true;
            } else {
                // A server database made by an older program gets this program's fields before
                // anything reads its tables (only when its owner connects).
                try {
                    Actualizar_Estructura_Bd(m->DbBds->Conexion(), true);
                } catch (const std::exception& e) {
                    // A failed update is only logged and the connection goes on; whether the
                    // tables can be used is decided just below.
                    Control_Excepciones().Escribir_Fichero_Errores(QString::fromUtf8(e.what()));
                }
                m->Abrir_Bases_Datos(true);
                if (!m->Tablas_Servidor_Abiertas()) {
                    Avisar(QString(),
                           QStringLiteral("A connection to the server control database cannot be accomplished.\r\r"
                                          "Please, contact your system administrator to get more information."),
                           taError);
                    // Rechazado stays false here: with the window already shown, Conectar_Red then
                    // posts the forced close and not another try.
                    Desconectar_Servidor();
                } else if (!m->Ip_Usuario_Permitida(Conexion_Actual.Usuario.Texto(), ip)) {
                    // The permitted addresses can only be looked up once the tables are open,
                    // which is why this check comes last. The message names the address that was
                    // judged, so the administrator knows which one to allow.
                    Avisar(QString(),
                           QStringLiteral("A connection to the server cannot be accomplished from this computer (IP "
                                          "%1).\r\rPlease, contact your system administrator to get more information.")
                               .arg(ip),
                           taAdvertencia);
                    Desconectar_Servidor();
                    Rechazado = true;
                } else {
                    // Set only after all the checks. The name comes first because the identifier
                    // is looked up from it, and Habilitar_Mantenimiento below judges the rights by
                    // that name.
                    Nombre_Usuario_Actual = Conexion_Actual.Usuario.Texto();
                    Id_Usuario_Actual = m->Id_Usuario_Red(Nombre_Usuario_Actual);
                    // What the user may have changed while connecting goes back to the options
                    // only if they asked for it to be remembered. The password is not among these
                    // fields.
                    if (Opciones.fRecordarParametros) {
                        Opciones.Conexion.Host = Conexion_Actual.Host.Texto();
                        Opciones.Conexion.Direccion = Ip_Tres_Digitos(Conexion_Actual.Direccion.Texto());
                        Opciones.Conexion.Puerto = qint32(Conexion_Actual.Puerto);
                        Opciones.Conexion.TipoConexion.b[0] = Conexion_Actual.TipoConexion.b[0];
                        Opciones.Conexion.Usuario = Conexion_Actual.Usuario.Texto();
                    }
                    // From here on Filtrar_Excepcion treats a broken connection as a reason to
                    // switch to local data. An error during the steps above is still an ordinary
                    // error.
                    fConectadoPrograma = true;
                    Actualizar_Titulo_Ventana();
                    if (m->Preparar_Primer_Uso()) Borrar_Configuraciones_Automaticas(Id_Usuario_Actual);
                }
            }
        }
    }
    // Reached after success and failure alike, so the maintenance commands match whatever state
    // the attempt left.
    Habilitar_Mantenimiento();
}

// The module windows close first, while the data they show is still there. The flag drops before
// the connection is closed, so an error while closing is not taken for a lost connection and does
// not start a second switch.
void TFormPrincipal::Desconectar_Servidor() {
    Cerrar_Modulos();
    fConectadoPrograma = false;
    Cerrar_Conexion_Datos();
    Habilitar_Mantenimiento();
    Poner_Boton_Conexion(false);
    Actualizar_Titulo_Ventana();
}

void TFormPrincipal::Cerrar_Conexion_Datos() {
    tCursorEspera cursor(Qt::WaitCursor);
    if (FormModuloDatos) {
        FormModuloDatos->Cerrar_Bases_Datos_Permanentes();
        // The connection may already be dead, so an error on closing is dropped and the session
        // state below is cleared in any case.
        try {
            FormModuloDatos->DbBds->Close();
        } catch (...) {
        }
        FormModuloDatos->Quitar_Solo_Lectura();
    }
    Servidor_Conectado = false;
    Nombre_Usuario_Actual.clear();
    Id_Usuario_Actual = 0;
    Conexion_Actual.Password = QString();
    if (FormModuloDatos) {
        // Overwritten with null characters before clearing, since clear alone would let go of the
        // buffer with the text still in it.
        FormModuloDatos->SesionBds->RemotePassword.fill(QChar(0));
        FormModuloDatos->SesionBds->RemotePassword.clear();
    }
}

// On local data the user may do everything. On the server, right 0 opens repair, compact and the
// deletion of test records, right 4 the cleaning of the configuration database, and backup and
// restore are closed to all. A user with right 4 alone gets only AccLimpiarBdConfig.
void TFormPrincipal::Habilitar_Mantenimiento() {
    const bool c = Conectado_Servidor();
    const bool a = !c || (FormModuloDatos && FormModuloDatos->Usuario_Tiene_Derecho(Nombre_Usuario_Actual, 0));
    const bool d = !c || (FormModuloDatos && FormModuloDatos->Usuario_Tiene_Derecho(Nombre_Usuario_Actual, 4));
    // A command that has no work wired yet stays disabled whatever the rights say.
    const std::pair<const char*, bool> reglas[] = {{"AccReparar", a},         {"AccCompactar", a},
                                                   {"AccBorrarRegistrosPrueba", a}, {"AccLimpiarBdConfig", d},
                                                   {"AccBackup", !c},         {"AccRestore", !c}};
    for (const auto& [n, permitido] : reglas)
        if (QAction* acc = Accion(QString::fromLatin1(n))) acc->setEnabled(acc->property("tevo_cableada").toBool() && permitido);
    // The tray text names the current mode, so it changes along with the commands.
    if (NotifyIcon) NotifyIcon->SetHintText(Titulo_Version_Modo(false));
}

// True means the error has been dealt with here and needs no report. Only an engine error with one
// of the two connection codes, raised after the session was fully open, starts the switch. It is
// only announced here; Aplicacion_Inactiva carries it out later.
bool TFormPrincipal::Filtrar_Excepcion(const std::exception& E) {
    if (!Es_Multiusuario()) return false;
    // Once the switch is pending, further errors are most likely the same lost connection again,
    // and the user has already been told.
    if (fCambioPendiente) return true;
    const auto* m = dynamic_cast<const EErrorMotor*>(&E);
    if (!fConectadoPrograma || !m || (m->Codigo != ERROR_NO_CONECTA && m->Codigo != ERROR_CONEXION_PERDIDA))
        return false;
    // Set before the notice, because the box handles events while it waits and another failing
    // query would otherwise open a second one.
    fCambioPendiente = true;
    const QString perdida = QStringLiteral(
        "The program is going to connect to your local data because the connection to the server has been lost.");
    if (Ventana_Segura(QApplication::activeWindow(), this))
        Avisar(QString(), perdida + QStringLiteral("\r\rThe disconnection from the server can take some time; please wait..."),
               taAdvertencia);
    else
        Avisar(QString(),
               perdida + QStringLiteral("\r\rPlease, close all the open windows to complete the disconnection from the "
                                        "server.\r\rThe disconnection from the server can take some time; please wait..."),
               taAdvertencia);
    // Pending messages are handled, but the idle work waits: the switch must never run inside
    // the failing call that brought us here.
    TimerInactivo->stop();
    QCoreApplication::processEvents();
    TimerInactivo->start();
    // Already switched (nothing can get here first today, but a window left disabled for good
    // would be far worse than a cursor).
    if (!fCambioPendiente) return true;
    // The window stays disabled under a wait cursor until Pasar_A_Datos_Locales undoes both, so
    // the user cannot start more work on the lost server.
    Poner_Cursor(Qt::WaitCursor);
    setEnabled(false);
    return true;
}

// Does the switch that Filtrar_Excepcion announced: notes the unsaved edits, drops the server
// session, opens the local data and tells the user. Each failure on the way is absorbed, because
// the window has to be usable again at the end.
void TFormPrincipal::Pasar_A_Datos_Locales() {
    // The messages shown on the way let timers run, and the idle work could call this again while
    // the switch is still marked as pending.
    if (fCambioEnCurso) return;
    fCambioEnCurso = true;
    // An edit that was never posted is lost with the server: the user is told which.
    QStringList sin_grabar;
    // Collected before anything is closed, because a closed dataset is no longer in edit or insert
    // state.
    if (FormModuloDatos)
        for (tDataset* d : FormModuloDatos->Datasets())
            if (d->State() == dsEdit || d->State() == dsInsert) {
                const quint8 f = FormModuloDatos->Funcion_De_Dataset(d);
                // A dataset that belongs to a function is shown under that function's singular
                // name, the others under their own.
                sin_grabar << (f ? Lista_Funciones_Singular.value(f, d->Name()) : d->Name());
            }
    try {
        if (FormModuloDatos) {
            try {
                // Closed before the module windows, with its error ignored, since an answer from
                // the server can no longer be expected.
                FormModuloDatos->DbBds->Close();
            } catch (...) {
            }
        }
        Desconectar_Servidor();
        // From here on the program works on the local data folder until it connects again.
        if (FormModuloDatos) {
            FormModuloDatos->SesionBds->SessionType = tTipoSesion::stLocal;
            try {
                FormModuloDatos->Abrir_Bd_Local();
            } catch (const std::exception& e) {
                Control_Excepciones().Tratar_Excepcion(e, QString());
            }
        }
    } catch (...) {
    }
    // Outside the try block, so the window is enabled again even when the local data could not be
    // opened.
    setEnabled(true);
    Restaurar_Cursor();
    QString texto = QStringLiteral(
        "The automatic server disconnection has finished.\r\rThe program is now connected to your local data.");
    if (!sin_grabar.isEmpty())
        texto += QStringLiteral("\r\rThe changes of the record being edited (%1) could not be saved on the server.")
                     .arg(sin_grabar.join(QStringLiteral(", ")));
    Avisar(QString(), texto, taAdvertencia);
    // Lowered only after the notice is closed, so late errors from the old connection are still
    // swallowed while the box is open.
    fCambioPendiente = false;
    fCambioEnCurso = false;
}

// Runs four times a second, so whatever is added here must be quick in the usual case. Nothing
// happens while the window is hidden or closing, and a pending switch waits until it is visible
// again.
void TFormPrincipal::Aplicacion_Inactiva() {
    if (!isVisible() || fCerrando) return;
    // Brings back a window whose monitor is no longer there. Minimized and maximized windows are
    // left alone, as their position is not one the user placed.
    if (!isMinimized() && !isMaximized() && !Formulario_Visible_En_Monitor(this)) Devolver_Formulario_Monitor(this);
    // Not while a box or dialog waits for the user: the switch comes after the lost-connection
    // notice, never over it.
    if (fCambioPendiente && !QApplication::activeModalWidget() && Ventana_Segura(QApplication::activeWindow(), this))
        Pasar_A_Datos_Locales();
    if (Conectado_Servidor() || !FormModuloDatos) return;
    // Now and then the open local tables write what they hold in memory to disk.
    const bool uno = QRandomGenerator::global()->bounded(100) == 7;
    const bool dos = QRandomGenerator::global()->bounded(100) == 7 &&
                     FormModuloDatos->SesionBds->SessionType == tTipoSesion::stLocal;
    if ((uno || dos) && FormModuloDatos->DbBds->Connected()) {
        try {
            FormModuloDatos->DbBds->Vaciar_Buffers();
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, QString());
        }
    }
}

void TFormPrincipal::Mostrar_Fecha_Hora() {
    const QDateTime ahora = QDateTime::currentDateTime();
    const QString fecha = Nombre_Dia(true, ahora.date()) + QLatin1Char(' ') +
                          (Ancho_Pantalla() >= 1024 ? Fecha_Texto(false, ahora.date())
                                                    : Fecha_Corta_Texto(false, ahora.date()));
    PanelFecha->setText(fecha);
    // Two extra letters of width leave a margin around the text inside the sunken frame.
    PanelFecha->setMinimumWidth(PanelFecha->fontMetrics().horizontalAdvance(fecha + QStringLiteral("xx")));
    const QString hora = QLocale::system().toString(ahora.time(), QLocale::ShortFormat);
    PanelHora->setText(hora);
    const int ancho = PanelHora->fontMetrics().horizontalAdvance(hora + QStringLiteral("xx"));
    if (PanelHora->minimumWidth() != ancho) PanelHora->setMinimumWidth(ancho);
    // The padlock has no signal of its own to follow, so a changed option or connection shows at
    // the next tick.
    Actualizar_Candado();
}

void TFormPrincipal::Actualizar_Candado() {
    if (!Es_Multiusuario()) {
        // Local data: whether the data files are encrypted when the program closes (option 5).
        const bool cerrado = Opciones.fEncriptarDatos != 0;
        const QString corto = cerrado ? QStringLiteral("Data protected after closing the program")
                                      : QStringLiteral("Data unprotected after closing the program");
        // The tooltip serves as the memory of the last state drawn, so an unchanged padlock is not
        // set again at each tick. isVisibleTo asks about the label's own state; isVisible would be
        // false whenever the main window is hidden.
        if (PanelCandado->toolTip() != corto || !PanelCandado->isVisibleTo(this)) {
            PanelCandado->setPixmap(Imagen_Candado(cerrado));
            PanelCandado->setToolTip(corto);
            PanelCandado->setStatusTip(cerrado ? QStringLiteral("Data will be encrypted after closing the program")
                                               : QStringLiteral("Data will not be encrypted after closing the program"));
            PanelCandado->setVisible(true);
        }
        return;
    }
    // Multi-user: shown only while the data travels encrypted to the server.
    bool candado = false;
    if (Conectado_Servidor() && FormModuloDatos && FormModuloDatos->DbBds->Connected())
        if (auto* pg = dynamic_cast<tConexionPostgres*>(&FormModuloDatos->DbBds->Conexion())) candado = pg->Usa_Ssl();
    PanelCandado->setVisible(candado);
    if (candado) {
        PanelCandado->setPixmap(Imagen_Candado(true));
        PanelCandado->setToolTip(QStringLiteral("The connection to the server is encrypted"));
        PanelCandado->setStatusTip(QString());
    }
}

void TFormPrincipal::Minimizar_A_Bandeja() {
    if (!Opciones.fPermitirBandeja || !tNotifyIcon::Bandeja_Disponible()) return;
    // The icon appears before the window goes, so that there is always something to bring the
    // program back with.
    NotifyIcon->SetVisible(true);
    Situar_Calculadora(false);
    Mostrar_Aplicacion(false);
    // The tray's menu is a window of its own made by this one: disabling this window greys every
    // item of it too, and the program could be neither restored nor closed from the tray.
    if (PopupBarraTareas) PopupBarraTareas->setEnabled(true);
}

void TFormPrincipal::Restaurar_De_Bandeja() {
    // The icon's click and the menu both lead here, so a second request while the password is
    // being asked is ignored.
    if (!NotifyIcon->Visible() || iBandejaOcupada != 0) return;
    ++iBandejaOcupada;
    NotifyIcon->SetPopupMenu(nullptr);
    // Undoes the busy mark and the missing menu on every way out, the refused password included.
    // In that case the return comes before the icon is hidden, so the program stays in the tray
    // and can be tried again.
    struct tFin {
        TFormPrincipal* p;
        ~tFin() {
            p->iBandejaOcupada = qMax(0, p->iBandejaOcupada - 1);
            if (p->iBandejaOcupada == 0) p->NotifyIcon->SetPopupMenu(p->PopupBarraTareas);
            Reiniciar_Cursor();
        }
    } fin{this};
    if (Opciones.fPasswordBandeja &&
        !Pedir_Password_Programa(QStringLiteral("Restore %1").arg(Titulo_Programa())))
        return;
    // A postponed request to maximize is used up here, before the window is shown, so that it
    // appears at its final size.
    if (fMaximizarPendiente) {
        fMaximizarPendiente = false;
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    Mostrar_Aplicacion(true);
    Situar_Calculadora(true);
    // The showing is processed first, so the window is really there when it is raised.
    QCoreApplication::processEvents();
    // A disabled window is waiting for something else, such as the switch to local data, and is
    // not brought to the front.
    if (isEnabled()) {
        raise();
        activateWindow();
    }
    NotifyIcon->SetVisible(false);
}

// The marker asks for a long display: a text ending in it gives the text without the marker and
// 90000 ms, and a text without it comes back unchanged with 3000 ms. A marker in the middle still
// gives the long time but is not cut out.
QString Texto_Hint(const QString& Texto, int& Duracion_Ms) {
    static const QString marca = QStringLiteral("{<90>}");
    if (!Texto.contains(marca)) {
        Duracion_Ms = 3000;
        return Texto;
    }
    Duracion_Ms = 90000;
    return Texto.endsWith(marca) ? Texto.chopped(marca.size()) : Texto;
}

// Must be called only with tooltip events, as the cast to QHelpEvent is not checked. False leaves
// the event to the normal handling, for objects that are not widgets or have no tooltip; true
// means the tip was shown here with its own duration.
bool TFormPrincipal::Mostrar_Hint(QObject* Objeto, QEvent* Evento) {
    auto* w = qobject_cast<QWidget*>(Objeto);
    if (!w || w->toolTip().isEmpty()) return false;
    int duracion = 0;
    const QString texto = Texto_Hint(w->toolTip(), duracion);
    QToolTip::showText(static_cast<QHelpEvent*>(Evento)->globalPos(), texto, w, QRect(), duracion);
    return true;
}
