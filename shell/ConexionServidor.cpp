// The server connection dialog.
#include "shell/ConexionServidor.h"

#include "data/EstadoServidorRed.h"
#include "data/ServidorMultiusuario.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/FabricaConexion.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "base/PasswordServidor.h"
#include "base/PreguntaPassword.h"
#include "shell/UtilSistema.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace CodigosErrorBd;

// Asks the user for name, password and server, opens the database session with them and hands the
// accepted settings back to the caller. Conectar_Servidor fills the dialog's public fields and
// runs it modally; the first show copies Conexion into the controls, and a zero timer then gives
// the first-connection message or starts an automatic connection. BtnAceptarClick does the real
// work: it opens the session, has a provisional password replaced, checks administrator rights and
// only then writes the controls back to Conexion. The free functions at the top hold the rules and
// builders of the server fields, and take their widgets as parameters.
int Contexto_Ayuda_Conexion_Servidor = 0;

// The button rule: user, password and port must hold something other than blanks, and either a
// host name or an address that Ip_Tres_Digitos turns into text must be there. With user "ana", a
// password, host "srv", no address and port "5432" it gives true; without "srv" it gives false. Ip
// must come with its blanks removed, as Habilitar_Conectar passes it.
bool Conectar_Habilitado(const QString& Usuario, const QString& Password, const QString& Host, const QString& Ip,
                         const QString& Puerto) {
    return !Usuario.trimmed().isEmpty() && !Password.trimmed().isEmpty() &&
           (!Host.trimmed().isEmpty() || !Ip_Tres_Digitos(Ip).isEmpty()) && !Puerto.trimmed().isEmpty();
}

bool Tecla_Ip_Aceptada(QChar Tecla, int Posicion) {
    if (Tecla.isDigit() || Tecla == QLatin1Char('\b')) return true;
    if (Tecla == QLatin1Char('.')) return Posicion != 0 && Posicion != 4 && Posicion != 8 && Posicion != 12;
    return false;
}

// For use in an event filter: true means the key must not reach the edit. The event type is tested
// before the cast, since the filter receives events of every kind. The cursor position is the one
// before the character goes in, which is what Tecla_Ip_Aceptada expects.
bool Tecla_Ip_Rechazada(const QLineEdit* edIP, const QEvent* Evento) {
    if (Evento->type() != QEvent::KeyPress) return false;
    const QString t = static_cast<const QKeyEvent*>(Evento)->text();
    // Movement and editing keys without a character pass; a typed character obeys the rule.
    return t.size() == 1 && t[0].isPrint() && !Tecla_Ip_Aceptada(t[0], edIP->cursorPosition());
}

// The edits and labels are created on Padre, but adding them to the form gives them to the widget
// that owns the layout. In this dialog that is gbServidor, so hiding the group hides them all.
// Filtro_Ip only receives the events of edIP; its own eventFilter has to call Tecla_Ip_Rechazada
// for the key rule to apply.
tEditsServidor Crear_Edits_Servidor(QWidget* Padre, QFormLayout* Formulario, QObject* Filtro_Ip) {
    const auto edit = [Padre](const char* Nombre, int Max) {
        auto* e = new QLineEdit(Padre);
        e->setObjectName(QString::fromLatin1(Nombre));
        e->setMaxLength(Max);
        return e;
    };
    const auto fila = [Padre, Formulario](const char* Nombre, const QString& Texto, QLineEdit* Edit) {
        auto* l = new QLabel(Texto, Padre);
        l->setObjectName(QString::fromLatin1(Nombre));
        l->setBuddy(Edit);
        Formulario->addRow(l, Edit);
    };
    tEditsServidor r;
    r.edHost = edit("edHost", 255);
    r.edIP = edit("edIP", 15);
    // Four groups of three digits and three dots make the 15 characters of the edit's limit.
    // Unfilled places are spaces, and the dots belong to the text even when no digit was typed, so
    // a plain test for empty text would not tell whether there is an address. That is why readers
    // strip the blanks with Sin_Blancos and ask Ip_Tres_Digitos or Ip_Sin_Ceros.
    r.edIP->setInputMask(QStringLiteral("999.999.999.999; "));
    r.edIP->installEventFilter(Filtro_Ip);
    r.edPuerto = edit("edPuerto", 5);
    fila("LblHost", QStringLiteral("No&mbre del ordenador"), r.edHost);
    fila("LblIP", QStringLiteral("&Dirección IP"), r.edIP);
    fila("LblPuerto", QStringLiteral("P&uerto de acceso"), r.edPuerto);
    return r;
}

// The buttons exclude each other because they share the group box as parent. Neither is checked
// here: the caller chooses the initial one. Both pointers are results, overwritten whatever they
// held.
QGroupBox* Crear_Tipo_Conexion(QWidget* Padre, QRadioButton*& Red_Local, QRadioButton*& Internet) {
    auto* g = new QGroupBox(QStringLiteral(" Tipo de conexión "), Padre);
    g->setObjectName(QStringLiteral("rgTipoConexion"));
    Red_Local = new QRadioButton(QStringLiteral("&Red local"), g);
    Red_Local->setObjectName(QStringLiteral("rbRedLocal"));
    Internet = new QRadioButton(QStringLiteral("&Internet"), g);
    Internet->setObjectName(QStringLiteral("rbInternet"));
    auto* l = new QHBoxLayout(g);
    l->addWidget(Red_Local);
    l->addWidget(Internet);
    return g;
}

namespace {
QString Sin_Blancos(const QString& t) {
    QString r = t;
    r.remove(QLatin1Char(' '));
    return r;
}
// Text that is not a whole number, the empty text included, gives 0: " 5432 " gives 5432 and "54x"
// gives 0.
int Puerto_De_Texto(const QString& t) {
    bool ok = false;
    const int p = t.trimmed().toInt(&ok);
    return ok ? p : 0;
}
}  // namespace

// Only builds and connects the controls. The connection's values are not known yet, because
// Conectar_Servidor sets the fields after construction; showEvent fills them in.
TFormConexionServidor::TFormConexionServidor(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormConexionServidor"));
    setWindowTitle(QStringLiteral("Conexión con el servidor de datos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    PanelInfo = new QWidget(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setAutoFillBackground(true);
    LblInfo = new QLabel(QStringLiteral("Introduzca la información necesaria para establecer una conexión con el "
                                        "servidor donde se encuentran las bases de datos a las que desea acceder."),
                         PanelInfo);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setWordWrap(true);
    (new QVBoxLayout(PanelInfo))->addWidget(LblInfo);

    const auto etiqueta = [this](const char* Nombre, const QString& Texto, QWidget* Edit) {
        auto* l = new QLabel(Texto, this);
        l->setObjectName(QString::fromLatin1(Nombre));
        l->setBuddy(Edit);
        return l;
    };
    const auto edit = [this](const char* Nombre, int Max) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(Nombre));
        e->setMaxLength(Max);
        return e;
    };

    gbUsuario = new QGroupBox(QStringLiteral(" Información de conexión del usuario "), this);
    gbUsuario->setObjectName(QStringLiteral("gbUsuario"));
    edUsuario = edit("edUsuario", 15);
    edPassword = edit("edPassword", LONGITUD_MAXIMA_PASSWORD_SERVIDOR);
    edPassword->setEchoMode(QLineEdit::Password);
    cbGuardarPassword = new QCheckBox(QStringLiteral("&Guardar la palabra de acceso"), gbUsuario);
    cbGuardarPassword->setObjectName(QStringLiteral("cbGuardarPassword"));
    LblLugarEscritorio = new QLabel(QStringLiteral("(en el almacén de claves del escritorio)"), gbUsuario);
    LblLugarEscritorio->setObjectName(QStringLiteral("LblLugarEscritorio"));
    LblLugarEquipo = new QLabel(QStringLiteral("(guardada en este ordenador)"), gbUsuario);
    LblLugarEquipo->setObjectName(QStringLiteral("LblLugarEquipo"));
    // Both labels exist, and just the one that tells where a kept password will be stored on this
    // computer is shown.
    const bool escritorio = Passwords_Servidor_En_Escritorio();
    LblLugarEscritorio->setVisible(escritorio);
    LblLugarEquipo->setVisible(!escritorio);
    auto* guardar = new QHBoxLayout;
    guardar->addWidget(cbGuardarPassword);
    guardar->addWidget(LblLugarEscritorio);
    guardar->addWidget(LblLugarEquipo);
    guardar->addStretch();
    auto* fu = new QFormLayout(gbUsuario);
    fu->addRow(etiqueta("LblUsuario", QStringLiteral("&Nombre de usuario"), edUsuario), edUsuario);
    fu->addRow(etiqueta("LblPassword", QStringLiteral("&Palabra de acceso"), edPassword), edPassword);
    fu->addRow(QString(), guardar);

    gbServidor = new QGroupBox(QStringLiteral(" Información de conexión del servidor "), this);
    gbServidor->setObjectName(QStringLiteral("gbServidor"));
    auto* fs = new QFormLayout(gbServidor);
    const tEditsServidor servidor = Crear_Edits_Servidor(this, fs, this);
    edHost = servidor.edHost;
    edIP = servidor.edIP;
    edPuerto = servidor.edPuerto;
    rgTipoConexion = Crear_Tipo_Conexion(gbServidor, rbRedLocal, rbInternet);
    rbRedLocal->setChecked(true);
    fs->addRow(rgTipoConexion);

    BtnConfig = new QPushButton(QStringLiteral("Con&figurar"), this);
    BtnConfig->setObjectName(QStringLiteral("BtnConfig"));
    BtnConfig->setCheckable(true);
    BtnAceptar = new QPushButton(QStringLiteral("C&onectar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnAceptar->setEnabled(false);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnConfig);
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);

    auto* principal = new QVBoxLayout(this);
    // The window follows the size its contents ask for, so it shrinks and grows by itself when
    // Colapsar and Expandir hide and show the server group.
    principal->setSizeConstraint(QLayout::SetFixedSize);
    principal->setContentsMargins(0, 0, 0, 10);
    principal->addWidget(PanelInfo);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(10, 0, 10, 0);
    cuerpo->addWidget(gbUsuario);
    cuerpo->addWidget(gbServidor);
    cuerpo->addLayout(botones);
    principal->addLayout(cuerpo);
    // Gives the word-wrapped text a definite width to break at, and the dialog a minimum width
    // that stays the same whether the server group is shown or not.
    PanelInfo->setFixedWidth(420);

    // Any change in the five fields re-evaluates the button. Passwords filled in by code count as
    // well, since textChanged is also emitted for setText when the text differs.
    for (QLineEdit* e : {edUsuario, edPassword, edHost, edIP, edPuerto})
        connect(e, &QLineEdit::textChanged, this, &TFormConexionServidor::Habilitar_Conectar);
    connect(BtnAceptar, &QPushButton::clicked, this, &TFormConexionServidor::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The signal brings the state after the click, so pressed down means expand. Both methods set
    // the button's state again, which keeps it right when they are called from code; setChecked
    // emits no clicked signal, so this does not come back here.
    connect(BtnConfig, &QPushButton::clicked, this, [this](bool Abajo) { Abajo ? Expandir() : Colapsar(); });

    Colorear_Controles(gbUsuario, 1);
    Colorear_Controles(gbServidor, 1);
    Asignar_Eventos_Foco(gbUsuario);
    Asignar_Eventos_Foco(gbServidor);
    Colorear_Panel(PanelInfo, 0);
    Asignar_Control_Numero(edPuerto, 0, false);
    Colapsar();
    Preparar_Formulario();
}

// Once the window is visible, the focus must not stay on a server field that is about to disappear
// or on the button just clicked, so it goes to the user name. The call from the constructor leaves
// the focus alone.
void TFormConexionServidor::Colapsar() {
    BtnConfig->setChecked(false);
    gbServidor->setVisible(false);
    if (isVisible() && !edUsuario->hasFocus() && !edPassword->hasFocus()) edUsuario->setFocus();
}

void TFormConexionServidor::Expandir() {
    BtnConfig->setChecked(true);
    gbServidor->setVisible(true);
}

// Besides following the text changes, this is called explicitly after the fields are filled and
// after a connection attempt, because the button's state may then be out of step with the fields.
void TFormConexionServidor::Habilitar_Conectar() {
    BtnAceptar->setEnabled(Conectar_Habilitado(edUsuario->text(), edPassword->text(), edHost->text(),
                                               Sin_Blancos(edIP->text()), edPuerto->text()));
}

// Returning true swallows the key before the edit sees it; everything else goes on to the base
// dialog's filter.
bool TFormConexionServidor::eventFilter(QObject* o, QEvent* e) {
    if (o == edIP && Tecla_Ip_Rechazada(edIP, e)) return true;
    return tFormBaseDialogo::eventFilter(o, e);
}

// Fills the controls from Conexion until the first painting is done. Later shows return early, so
// that hiding and showing the window again does not overwrite what the user has typed.
void TFormConexionServidor::showEvent(QShowEvent* e) {
    tFormBaseDialogo::showEvent(e);
    if (m_pintado) return;
    edHost->setText(Conexion.Host.Texto());
    edIP->setText(Conexion.Direccion.Texto());
    edPuerto->setText(QString::number(qint32(Conexion.Puerto)));
    edUsuario->setText(Conexion.Usuario.Texto());
    // A password the user asked to keep for this very connection is filled in.
    std::optional<QString> guardado;
    // A password store that cannot be read counts as one without a password for this connection:
    // the dialog still opens and the user types it.
    try {
        guardado = Leer_Password_Servidor(Conexion);
    } catch (const std::exception&) {
    }
    cbGuardarPassword->setChecked(guardado.has_value());
    edPassword->setText(guardado.value_or(QString()));
    (Conexion.TipoConexion.b[0] != 0 ? rbInternet : rbRedLocal)->setChecked(true);
    // The server group is open when the user has to say which server to use: on a first
    // connection, or when neither a host name nor an address is known.
    if (Primera_Conexion)
        Expandir();
    else if (!edHost->text().trimmed().isEmpty() || !Ip_Tres_Digitos(Sin_Blancos(edIP->text())).isEmpty())
        Colapsar();
    else
        Expandir();
    if (!edPassword->text().isEmpty())
        edUsuario->setFocus();
    else if (!edUsuario->text().isEmpty())
        edPassword->setFocus();
    else
        edUsuario->setFocus();
    // Setting a field to the text it already had emits no signal, so the button is worked out once
    // more here.
    Habilitar_Conectar();
    // Runs from the event loop once this show event has returned, so that a message or a long
    // connection attempt does not start inside it.
    QTimer::singleShot(0, this, &TFormConexionServidor::Primer_Pintado);
}

void TFormConexionServidor::Primer_Pintado() {
    if (m_pintado) return;
    // Set before processEvents and the message box, as both handle events: a show event arriving
    // meanwhile would refill the fields, and a second queued timer would repeat this method.
    m_pintado = true;
    // Lets the window paint itself before an automatic connection blocks the program.
    QCoreApplication::processEvents();
    if (Primera_Conexion) {
        // No password comes with the program: the server's set-up made one and showed it once.
        // A client's first start on this computer says nothing about the server, whose
        // administrator has most likely made its users already: their credentials come first.
        const QString credenciales =
            QStringLiteral("Username:    %1\r\rPassword:    the one shown when the server was set up").arg(Conexion.Usuario.Texto());
        // An administrator is told to use the initial credentials. Any other user is told to
        // prefer those the administrator gave, since a computer new to the server does not mean a
        // new server.
        const QString texto =
            Modo_Administrador
                ? QStringLiteral("In this First Connection to the Server the following credentials will be used:\r\r") +
                      credenciales +
                      QStringLiteral("\r\r\rYou will choose your own password as soon as you are connected. In future "
                                     "connections use the credentials provided by the Server Administrator.")
                : QStringLiteral("This computer connects to the Program Server for the first time.\r\rIf the Server "
                                 "Administrator has given you a username and password, enter them.\r\rOnly on a server "
                                 "that has just been set up, before any user was made, use:\r\r") +
                      credenciales +
                      QStringLiteral("\r\rand choose your own password as soon as you are connected.");
        Avisar(QStringLiteral("First connection"),
               texto + QStringLiteral("\r\rIMPORTANT: enter the Name or IP Address of the computer where the Program "
                                      "Server has been installed."),
               taInformacion);
        return;
    }
    // An enabled button means that all the data is there. Without a kept password it is disabled,
    // and the dialog waits for the user even when an automatic connection was asked for.
    if (Conexion_Automatica && BtnAceptar->isEnabled()) BtnAceptarClick();
}

// Tries to connect with what the fields hold. Success needs an open session, no pending
// provisional password and, in administrator mode, administrator rights; the dialog then closes as
// accepted. In every other case it stays open for another try. Exceptions derived from
// std::exception are reported here and do not leave the method.
void TFormConexionServidor::BtnAceptarClick() {
    if (!BaseDatos) return;
    tBaseDatos& bd = *BaseDatos;
    tSesion& s = bd.Session();
    Poner_Cursor(Qt::BusyCursor);
    // The dialog itself is disabled too, so that no field can change and no second attempt can
    // start while this one handles events, as it does in its message boxes.
    for (QWidget* w : {static_cast<QWidget*>(BtnAceptar), static_cast<QWidget*>(BtnCancelar),
                       static_cast<QWidget*>(BtnConfig), static_cast<QWidget*>(this)})
        w->setEnabled(false);
    bool conectado = false;
    try {
        // The session's parameters are changed with the database closed. A connection that was
        // open before is therefore gone even if the new attempt fails.
        bd.Close();
        s.SessionType = tTipoSesion::stRemote;
        // The login role is the user name in lower case (names match without regard to case).
        s.RemoteUser = Rol_Usuario(edUsuario->text());
        s.RemotePassword = edPassword->text();
        const QString ip = Ip_Sin_Ceros(Sin_Blancos(edIP->text()));
        // When both are filled in, the address wins over the host name.
        s.RemoteAddress = ip.isEmpty() ? edHost->text().trimmed() : ip;
        s.RemotePort = Puerto_De_Texto(edPuerto->text());
        // The same 6 or 0 goes into TipoConexion on success, where showEvent reads any value other
        // than 0 as Internet.
        s.RemoteCompression = rbInternet->isChecked() ? 6 : 0;
        // One retry at most. The tests run in this order so that Reabrir_Base_Red is called only
        // in administrator mode and for this one message; any other failure goes on to the outer
        // handlers.
        try {
            bd.Open();
        } catch (const tExcepcionBd& e) {
            // An administrator's structure check whose session ended half way left the database
            // closed to logins: the server's routine opens it again once that session is gone.
            if (!Modo_Administrador || !e.Mensaje().contains(QLatin1String("too many connections for database")) ||
                !Reabrir_Base_Red(Datos_Conexion_Postgres(bd)))
                throw;
            // Outside the inner try: if this second attempt fails too, the outer handlers report
            // it.
            bd.Open();
        }
        // A provisional password is replaced before anything else is done on the connection.
        if (auto* pg = dynamic_cast<tConexionPostgres*>(&bd.Conexion()); pg && Password_Provisional(*pg)) {
            QString nueva;
            // If the user gives up choosing, the database is closed. The steps below test
            // Connected, so they are skipped and the dialog stays open with nothing stored.
            if (Elegir_Password_Propia(*pg, edPassword->text(), nueva)) {
                // The edit must hold the new password because the code below saves its text when
                // the user asked to keep it.
                edPassword->setText(nueva);
                // The session's next connections (the administration program's data session)
                // log in with the password the server now holds.
                s.RemotePassword = nueva;
            }
            else
                bd.Close();
            nueva.fill(QChar(0));
        }
        if (bd.Connected() && Modo_Administrador) {
            // Asks the server about the role that really logged in: a superuser or a member of
            // tevo_admin passes. If the query finds no row or gives false, the connection is
            // closed again.
            const bool admin = bd.Conexion()
                                   .Valor(QStringLiteral("SELECT rolsuper OR pg_has_role(current_user, 'tevo_admin', "
                                                         "'MEMBER') FROM pg_roles WHERE rolname = current_user"))
                                   .toBool();
            if (!admin) {
                Avisar(QString(),
                       QStringLiteral("The selected user is not an administrator user \ror the connection information "
                                      "does not allow an administration connection."),
                       taError);
                bd.Close();
            }
        }
        // Conexion changes only from here on, so a failed attempt leaves the earlier settings as
        // they were.
        if (bd.Connected()) {
            Conexion.Host = edHost->text().trimmed();
            // Kept in the form Ip_Tres_Digitos gives, while the session received the one from
            // Ip_Sin_Ceros. 15 characters hold a full address such as 192.168.001.010.
            Conexion.Direccion = Ip_Tres_Digitos(Sin_Blancos(edIP->text())).left(15);
            Conexion.Puerto = Puerto_De_Texto(edPuerto->text());
            Conexion.Usuario = edUsuario->text().left(15);
            // The record goes back to the caller without the password, which is kept only through
            // the password store, and only when the box is checked.
            Conexion.Password = QString();
            Conexion.TipoConexion.b[0] = rbInternet->isChecked() ? 6 : 0;
            // Set before the password is stored or erased: trouble with the store is warned of or
            // logged, but the connection made stands.
            conectado = true;
            try {
                // Conexion must already hold the new host, port and user, because the store is
                // told through it which connection the password belongs to. Unchecking the box
                // erases one kept earlier for it.
                if (!cbGuardarPassword->isChecked())
                    Borrar_Password_Servidor(Conexion);
                else if (!Guardar_Password_Servidor(Conexion, edPassword->text()))
                    Avisar(QString(), QStringLiteral("The password could not be saved: type it at the next connection."),
                           taAdvertencia);
            } catch (const std::exception& e) {
                Control_Excepciones().Escribir_Fichero_Errores(QString::fromUtf8(e.what()));
            }
        }
    } catch (const tExcepcionBd& e) {
        // The session is not kept half open; a lost connection while opening is "cannot connect".
        s.RemotePassword.clear();
        // The administration program works on the collection database: a server that has none
        // was never prepared, and saying so helps more than the server's words.
        if (Modo_Administrador && e.Codigo() == ERROR_NO_CONECTA && e.Mensaje().contains(QLatin1String("database \"")) &&
            e.Mensaje().contains(QLatin1String("does not exist")))
            Avisar(QString(),
                   QStringLiteral("This server holds no collection database: prepare it with the setup script first"),
                   taError);
        else if (e.Codigo() == ERROR_CONEXION_PERDIDA)
            Control_Excepciones().Tratar_Excepcion(tExcepcionBd(ERROR_NO_CONECTA, e.Mensaje(), e.Tabla(), e.Contexto(),
                                                                e.Codigo_Nativo()),
                                                   QString());
        else
            Control_Excepciones().Tratar_Excepcion(e, QString());
    } catch (const std::exception& e) {
        s.RemotePassword.clear();
        Control_Excepciones().Tratar_Excepcion(e, QString());
    }
    // BtnAceptar is left out on purpose: its state depends on the fields, and Habilitar_Conectar
    // sets it next.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(BtnCancelar),
                       static_cast<QWidget*>(BtnConfig)})
        w->setEnabled(true);
    Habilitar_Conectar();
    Restaurar_Cursor();
    if (conectado) {
        accept();
        return;
    }
    edPassword->setFocus();
    edUsuario->setFocus();
}

// Repeats both questions until the user enters the same new password twice or cancels either one.
// Cancelling returns false with the server and Nueva untouched. A failure of the change itself
// passes to the caller as an exception, also before Nueva is set.
bool Elegir_Password_Propia(tConexionPostgres& C, const QString& Anterior, QString& Nueva) {
    for (;;) {
        QString una, otra;
        if (!Preguntar_Password(una, QStringLiteral("Choose your own password"), {}, 0, 1))
            return false;
        // An exact comparison, so a change of case alone counts as a new password. Anterior is the
        // password that has just logged in.
        if (una == Anterior) {
            Avisar(QString(), QStringLiteral("The password you were given must be replaced: choose another one."),
                   taAdvertencia);
            continue;
        }
        if (!Preguntar_Password(otra, QStringLiteral("Type your new password again"), {}, 0, 1))
            return false;
        const bool iguales = una == otra;
        otra.fill(QChar(0));
        // After a mismatch the user starts again from the first question, since either of the two
        // may hold the typing error.
        if (!iguales) {
            una.fill(QChar(0));
            Avisar(QString(), QStringLiteral("The two passwords are not the same."), taAdvertencia);
            continue;
        }
        Cambiar_Password_Propia(C, una);
        Nueva = una;
        // Nueva keeps its text: a QString separates from its copies before it is written to, so
        // the fill touches only this variable.
        una.fill(QChar(0));
        Avisar(QString(), QStringLiteral("Your password has been changed."), taInformacion);
        return true;
    }
}

// Returns true with Bd connected and Conexion updated. On false Conexion is unchanged, but Bd may
// have been closed by an attempt made before the user cancelled.
bool Conectar_Servidor(tBaseDatos& Bd, bool Conexion_Automatica, bool Mostrar_Password_Guardado, bool Modo_Administrador,
                       bool Primera_Conexion, trConexionServidor& Conexion) {
    TFormConexionServidor f(QApplication::activeWindow());
    f.iContextoAyuda = Contexto_Ayuda_Conexion_Servidor;
    // The dialog works on its own copy of the settings. This and the fields below must be set
    // before exec, because showEvent and Primer_Pintado read them.
    f.Conexion = Conexion;
    f.BaseDatos = &Bd;
    f.Conexion_Automatica = Conexion_Automatica;
    f.Mostrar_Password_Guardado = Mostrar_Password_Guardado;
    f.Modo_Administrador = Modo_Administrador;
    f.Primera_Conexion = Primera_Conexion;
    const bool ok = f.exec() == QDialog::Accepted;
    if (ok) Conexion = f.Conexion;
    // Handles the events left pending by the closed dialog, such as repainting the windows it
    // covered, before the caller goes on.
    QCoreApplication::processEvents();
    return ok;
}
