// The main window's configuration page: the running server's session time-out, keepalive
// settings and tablespace of temporary files, and the authorised and blocked client addresses;
// read-only until Edit, written by Save after the address checks, re-read by Cancel.
#include "servertool/Principal.h"

#include "base/Avisos.h"
#include "base/Cursores.h"
#include "base/Excepciones.h"
#include "data/ConfigServidorRed.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ExcepcionBd.h"
#include "servertool/DireccionesServidor.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace Admin {

// The page runs a small cycle between the server's settings and its edit boxes. Reading fills the
// boxes and locking makes them read-only; Edit unlocks them and sets fEdicionConfig, which Save
// requires and which Save and Cancel clear again. Save checks the addresses, then the numbers,
// writes everything in one call and reads the settings back, so the boxes end up showing what the
// server reports. A failed check or write leaves the page in edit mode with the flag still set.
// Building must come first, because the other methods use its widgets without testing them.
void TFormPrincipal::Crear_Pagina_Config() {
    auto* l = new QVBoxLayout(tsServer);
    l->setContentsMargins(0, 0, 0, 0);
    ToolBar3 = new QToolBar(tsServer);
    ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
    ToolBar3->setIconSize(QSize(24, 24));
    ToolBar3->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    AccEditarConfig = Accion(this, "AccEditarConfig", QStringLiteral("Edi&tar configuración"),
                                    QStringLiteral("Editar la configuración del servidor"), QStyle::SP_FileDialogDetailedView);
    AccSalvarConfig = Accion(this, "AccSalvarConfig", QStringLiteral("&Salvar configuración"),
                                    QStringLiteral("Salvar la configuración del servidor"), QStyle::SP_DialogSaveButton);
    AccCancelarConfig = Accion(this, "AccCancelarConfig", QStringLiteral("&Cancelar modificaciones"),
                                      QStringLiteral("Cancelar las modificaciones al servidor"),
                                      QStyle::SP_DialogCancelButton);
    ToolBar3->addAction(AccEditarConfig);
    ToolBar3->addAction(AccSalvarConfig);
    ToolBar3->addAction(AccCancelarConfig);
    connect(AccEditarConfig, &QAction::triggered, this, &TFormPrincipal::AccEditarConfigExecute);
    // The lambda drops the bool result, which is meant for a direct caller that has to know
    // whether the page was saved.
    connect(AccSalvarConfig, &QAction::triggered, this, [this] { AccSalvarConfigExecute(); });
    connect(AccCancelarConfig, &QAction::triggered, this, &TFormPrincipal::AccCancelarConfigExecute);
    l->addWidget(ToolBar3);

    PanelConfigServidor = new QWidget(tsServer);
    PanelConfigServidor->setObjectName(QStringLiteral("PanelConfigServidor"));
    auto* g = new QGridLayout(PanelConfigServidor);
    g->setContentsMargins(8, 6, 8, 6);
    // One row of the numeric settings. Edit is the address of the form's own pointer, so the loop
    // below can create the box and store it in the member; Segundos adds the unit label after the
    // box.
    struct tFilaNum {
        const char *Etiqueta, *Texto, *Caja;
        QLineEdit** Edit;
        int Largo;
        bool Segundos;
    };
    // The order of the entries is the order of the grid rows, 0 to 3. Largo limits the digits
    // typed: 5 allow up to 99999, 2 up to 99.
    const tFilaNum filas[] = {
        {"LblTimeout", "&Límite de inactividad de una sesión", "TimeoutEdit", &TimeoutEdit, 5, true},
        {"LblDeadSessionExpires", "Tie&mpo de permanencia de sesiones inactivas", "DeadSessionExpiresEdit",
         &DeadSessionExpiresEdit, 5, true},
        {"LblDeadSessionInterval", "&Intervalo de limpieza de sesiones inactivas", "DeadSessionIntervalEdit",
         &DeadSessionIntervalEdit, 5, true},
        {"LblMaxDeadSessions", "&Número máximo de sesiones inactivas", "MaxDeadSessionsEdit", &MaxDeadSessionsEdit, 2,
         false}};
    // The next free grid row, carried on after the loop: the four numbers take rows 0 to 3, the
    // temporary directory row 4, the two list labels row 5 and the lists themselves row 6.
    int fila = 0;
    // MaxConnectionsEditKeyPress: digits only (Backspace and Enter are no text).
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    // The four boxes share one validator, owned by the form. Its pattern also accepts an empty
    // text, so a box can be left blank while editing; whether its content counts as a number is
    // decided on saving.
    for (const tFilaNum& f : filas) {
        auto* lbl = new QLabel(QString::fromUtf8(f.Texto), PanelConfigServidor);
        lbl->setObjectName(QLatin1String(f.Etiqueta));
        auto* e = new QLineEdit(PanelConfigServidor);
        e->setObjectName(QLatin1String(f.Caja));
        e->setMaxLength(f.Largo);
        e->setValidator(digitos);
        e->setFixedWidth(70);
        Marcar_Texto_Programa(e);
        // The buddy makes the label's shortcut letter move the focus to this box.
        lbl->setBuddy(e);
        g->addWidget(lbl, fila, 0);
        g->addWidget(e, fila, 1);
        if (f.Segundos) {
            auto* s = new QLabel(QStringLiteral("segundos"), PanelConfigServidor);
            s->setObjectName(QStringLiteral("LblSegundos%1").arg(fila));
            g->addWidget(s, fila, 2);
        }
        *f.Edit = e;
        ++fila;
    }
    auto* lt = new QLabel(QStringLiteral("Direc&torio temporal"), PanelConfigServidor);
    lt->setObjectName(QStringLiteral("LblTempDirectory"));
    TempDirectoryEdit = new QLineEdit(PanelConfigServidor);
    TempDirectoryEdit->setObjectName(QStringLiteral("TempDirectoryEdit"));
    TempDirectoryEdit->setMaxLength(255);
    Marcar_Texto_Programa(TempDirectoryEdit);
    lt->setBuddy(TempDirectoryEdit);
    SelectTempFilesDirButton = new QPushButton(QStringLiteral("&Buscar"), PanelConfigServidor);
    SelectTempFilesDirButton->setObjectName(QStringLiteral("SelectTempFilesDirButton"));
    connect(SelectTempFilesDirButton, &QPushButton::clicked, this, &TFormPrincipal::SelectTempFilesDirButtonClick);
    g->addWidget(lt, fila, 0);
    // The box covers columns 1 and 2, which keeps the Search button in column 3, clear of the unit
    // labels of column 2.
    g->addWidget(TempDirectoryEdit, fila, 1, 1, 2);
    g->addWidget(SelectTempFilesDirButton, fila, 3);
    ++fila;
    auto* la = new QLabel(QStringLiteral("Di&recciones IP autorizadas"), PanelConfigServidor);
    la->setObjectName(QStringLiteral("LblAuthorizedAddresses"));
    auto* lb = new QLabel(QStringLiteral("Direcciones I&P no autorizadas"), PanelConfigServidor);
    lb->setObjectName(QStringLiteral("LblBlockedAddresses"));
    AuthorizedAddressesMemo = new QPlainTextEdit(PanelConfigServidor);
    AuthorizedAddressesMemo->setObjectName(QStringLiteral("AuthorizedAddressesMemo"));
    AuthorizedAddressesMemo->setToolTip(
        QStringLiteral("Introduzca un asterisco para seleccionar todas las direcciones IP como autorizadas"));
    BlockedAddressesMemo = new QPlainTextEdit(PanelConfigServidor);
    BlockedAddressesMemo->setObjectName(QStringLiteral("BlockedAddressesMemo"));
    // The lists hold one address per line and are checked line by line, so wrapping is off: a line
    // on the screen is then a line of the check.
    for (QPlainTextEdit* m : {AuthorizedAddressesMemo, BlockedAddressesMemo}) {
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Marcar_Texto_Programa(m);
    }
    la->setBuddy(AuthorizedAddressesMemo);
    lb->setBuddy(BlockedAddressesMemo);
    g->addWidget(la, fila, 0);
    g->addWidget(lb, fila, 1, 1, 3);
    ++fila;
    g->addWidget(AuthorizedAddressesMemo, fila, 0);
    g->addWidget(BlockedAddressesMemo, fila, 1, 1, 3);
    // The spare height goes to the row of the two lists, while the rows above keep their natural
    // height.
    g->setRowStretch(fila, 1);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(2, 1);
    l->addWidget(PanelConfigServidor, 1);
    // Comes last because it touches the boxes, the lists, the button and the three actions, which
    // must all exist by then. The page therefore starts read-only.
    Bloquear_Config_Servidor();
}

// Fills the page from the server; without a connection it leaves the page alone. Errors are not
// caught here but go to the caller: Save then stays in edit mode, while Cancel reports them and
// locks the page.
void TFormPrincipal::Leer_Config_Servidor() {
    tConexionPostgres* c = Conexion_Admin();
    if (!c) return;
    // Everything is read before the first box is touched, so an exception here leaves the page as
    // it was.
    const tConfigServidor cfg = Leer_Config_Servidor_Red(*c);
    // These two settings have no box on this page and are kept in the form's members.
    fDenegarAccesos = cfg.fDenegarAccesos;
    MaxConexiones = cfg.MaxConexiones;
    TimeoutEdit->setText(QString::number(cfg.Timeout));
    DeadSessionIntervalEdit->setText(QString::number(cfg.Intervalo));
    DeadSessionExpiresEdit->setText(QString::number(cfg.Expiracion));
    MaxDeadSessionsEdit->setText(QString::number(cfg.MaxMuertas));
    TempDirectoryEdit->setText(cfg.Temporal);
    // Every address when no specific one is authorised.
    AuthorizedAddressesMemo->setPlainText(cfg.Autorizadas.isEmpty() ? QStringLiteral("*")
                                                                    : cfg.Autorizadas.join(QLatin1Char('\n')));
    // An empty blocked list is shown as an empty box, without the asterisk that stands in for an
    // empty authorised list.
    BlockedAddressesMemo->setPlainText(cfg.Bloqueadas.join(QLatin1Char('\n')));
}

// The mirror image of Bloquear_Config_Servidor: a widget added to one must be added to the other.
// It changes the widgets but not fEdicionConfig, which its caller sets.
void TFormPrincipal::Editar_Config_Servidor() {
    for (QLineEdit* e : {TimeoutEdit, DeadSessionExpiresEdit, DeadSessionIntervalEdit, MaxDeadSessionsEdit, TempDirectoryEdit}) {
        e->setReadOnly(false);
        e->setFocusPolicy(Qt::StrongFocus);
        // An empty style sheet removes the grey background set while locked and gives the box its
        // normal look back.
        e->setStyleSheet(QString());
    }
    for (QPlainTextEdit* m : {AuthorizedAddressesMemo, BlockedAddressesMemo}) {
        m->setReadOnly(false);
        m->setFocusPolicy(Qt::StrongFocus);
        m->setStyleSheet(QString());
    }
    SelectTempFilesDirButton->show();
    AccSalvarConfig->setEnabled(true);
    AccCancelarConfig->setEnabled(true);
    AccEditarConfig->setEnabled(false);
}

// Leaves fEdicionConfig alone, so a caller that ends an edition must clear the flag as well, as
// Save and Cancel do.
void TFormPrincipal::Bloquear_Config_Servidor() {
    // palette(button) takes the button colour of the current palette, so the grey follows the
    // desktop's colour scheme.
    const QString gris = QStringLiteral("background: palette(button);");
    for (QLineEdit* e : {TimeoutEdit, DeadSessionExpiresEdit, DeadSessionIntervalEdit, MaxDeadSessionsEdit, TempDirectoryEdit}) {
        e->setReadOnly(true);
        // Without a focus policy the Tab key passes over the locked boxes.
        e->setFocusPolicy(Qt::NoFocus);
        e->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(gris));
    }
    for (QPlainTextEdit* m : {AuthorizedAddressesMemo, BlockedAddressesMemo}) {
        m->setReadOnly(true);
        m->setFocusPolicy(Qt::NoFocus);
        m->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(gris));
    }
    SelectTempFilesDirButton->hide();
    AccSalvarConfig->setEnabled(false);
    AccCancelarConfig->setEnabled(false);
    AccEditarConfig->setEnabled(true);
}

// Asks before an open edition is lost. True means that the caller may go on, either because
// nothing was being edited or because the user agreed to drop the changes; False means that the
// edition continues with the typed text intact.
bool TFormPrincipal::Confirmar_Cancelar_Edicion() {
    if (!fEdicionConfig) return true;
    // Brings the page to the front first, so the user sees the changes the question is about.
    MainPageControl->setCurrentWidget(tsServer);
    if (!Confirmar(QString(),
                   QStringLiteral("The edition of the server configuration has not been completed.\r\rDo you want to "
                                  "cancel the modifications made to the server?"),
                   true, taConfirmacion, tbSiNo))
        return false;
    // Cancel catches its own read errors, so the answer stays True even if the settings could not
    // be read again.
    AccCancelarConfigExecute();
    return true;
}

void TFormPrincipal::AccEditarConfigExecute() {
    fEdicionConfig = true;
    Editar_Config_Servidor();
    TimeoutEdit->setFocus();
}

// True lets Save go on. A wrong line stops it at once, an asterisk passes without a question, and
// a list of specific addresses needs the user's consent.
bool TFormPrincipal::Validar_Direcciones_Autorizadas() {
    const QStringList lineas = AuthorizedAddressesMemo->toPlainText().split(QLatin1Char('\n'));
    bool estrella = false;
    // The result is an index into lineas, negative when no line is wrong; that is why the text is
    // split here, so the message can quote the offending line.
    const int mala = Linea_Ip_Incorrecta(lineas, &estrella);
    if (mala >= 0) {
        Avisar(QString(), QStringLiteral("This IP address is not correct:\r\r%1").arg(lineas[mala]), taAdvertencia);
        AuthorizedAddressesMemo->setFocus();
        return false;
    }
    // With an asterisk in the list no computer is shut out, so neither the warning nor the check
    // of this computer's own address applies.
    if (estrella) return true;
    QString texto = QStringLiteral(
        "You have selected specific IP addresses to connect to the server. Be sure that all the addresses are "
        "correct, otherwise you will not be able to connect to the server.\r\rIf you are not sure, enter an asterisk "
        "(*) to allow all IP addresses to connect to the server.");
    // The list would shut this computer out: say so by its address.
    const QStringList lista = Direcciones_De_Lista(AuthorizedAddressesMemo->toPlainText(), true);
    if (tConexionPostgres* c = Conexion_Admin(); c && !lista.isEmpty()) try {
            // This is the client address as the server sees it, which can differ from the one this
            // computer knows when there is address translation between them. A connection over a
            // Unix-domain socket has no such address, and an empty text adds no warning. If the
            // query fails, the question is still asked, just without this paragraph.
            const QString propia = c->Valor(QStringLiteral("SELECT host(inet_client_addr())")).toString();
            if (!propia.isEmpty() && !lista.contains(propia))
                texto += QStringLiteral("\r\rThis connection comes from %1, which is not in the list: once the list is "
                                        "saved, this computer will not be able to connect to the server again.")
                             .arg(propia);
        } catch (const tExcepcionBd&) {
        }
    texto += QStringLiteral("\r\rDo you want to set the entered IP addresses as the valid ones to connect to the "
                            "server?");
    return Confirmar(QString(), texto, true, taConfirmacion, tbSiNo);
}

// Unlike the authorised list, this one takes no asterisk result and asks nothing: a wrong line is
// the single reason for False.
bool TFormPrincipal::Validar_Direcciones_Bloqueadas() {
    const QStringList lineas = BlockedAddressesMemo->toPlainText().split(QLatin1Char('\n'));
    const int mala = Linea_Ip_Incorrecta(lineas);
    if (mala >= 0) {
        Avisar(QString(), QStringLiteral("This IP address is not correct:\r\r%1").arg(lineas[mala]), taAdvertencia);
        BlockedAddressesMemo->setFocus();
        return false;
    }
    return true;
}

// Returns True once the settings are written and read back. It returns False without a connection,
// outside edit mode, when a check or the user refuses, and when the server call fails.
bool TFormPrincipal::AccSalvarConfigExecute() {
    tConexionPostgres* c = Conexion_Admin();
    if (!c || !fEdicionConfig) return false;
    // The order matters to the user: the authorised list is checked and confirmed first, and the
    // blocked list is looked at after that consent.
    if (!Validar_Direcciones_Autorizadas() || !Validar_Direcciones_Bloqueadas()) return false;
    // The normalised list goes back into the box and is read from there below, so what is sent is
    // what the page shows.
    AuthorizedAddressesMemo->setPlainText(Normalizar_Autorizadas(AuthorizedAddressesMemo->toPlainText()));
    tConfigServidor cfg;
    // Pairs each box with the field of cfg it fills, so the loop can check, convert and store the
    // four numbers alike.
    std::pair<QLineEdit*, qint64*> numeros[] = {{TimeoutEdit, &cfg.Timeout},
                                                {DeadSessionIntervalEdit, &cfg.Intervalo},
                                                {DeadSessionExpiresEdit, &cfg.Expiracion},
                                                {MaxDeadSessionsEdit, &cfg.MaxMuertas}};
    for (auto& [e, v] : numeros) {
        if (!Valor_Limitado(e->text(), *v)) {
            Avisar(QStringLiteral("Error"), QStringLiteral("'%1' is not a valid integer value").arg(e->text()), taError);
            e->setFocus();
            return false;
        }
        // Shows the number that was stored in cfg in place of the typed text, so leading zeros
        // disappear: a stored 60 reads 60 even if 00060 was typed.
        e->setText(QString::number(*v));
    }
    // An empty box is a valid value here: the tablespace choice writes an empty text for
    // pg_default.
    cfg.Temporal = TempDirectoryEdit->text().trimmed();
    cfg.Autorizadas = Direcciones_De_Lista(AuthorizedAddressesMemo->toPlainText(), true);
    cfg.Bloqueadas = Direcciones_De_Lista(BlockedAddressesMemo->toPlainText(), false);
    QStringList pendientes;
    Poner_Cursor(Qt::WaitCursor);
    try {
        // The call returns the names of settings that were stored but are not in effect as saved.
        // Writing and reading back share one try block, so a failure in either keeps the page in
        // edit mode.
        pendientes = Guardar_Config_Servidor_Red(*c, cfg);
        Leer_Config_Servidor();
    } catch (const std::exception& e) {
        // The page stays in edit mode with what was typed.
        Restaurar_Cursor();
        // The wait cursor is taken off before the message, so the box opens with the normal
        // pointer.
        Informar(e);
        return false;
    }
    Restaurar_Cursor();
    Bloquear_Config_Servidor();
    fEdicionConfig = false;
    // These settings are a notice, not a failure: the page is already locked by now and the result
    // is still True.
    if (!pendientes.isEmpty())
        Avisar(QString(),
               QStringLiteral("These settings were saved for the collection database, but the system does not apply "
                              "them as saved (a value beyond its own limit, or a connection that has no such setting): "
                              "%1.")
                   .arg(pendientes.join(QStringLiteral(", "))),
               taInformacion);
    return true;
}

// Undoes the edition by reading the server's settings again, since no copy of the old values is
// kept. The page is locked and the flag cleared even when that read fails, after the error has
// been shown.
void TFormPrincipal::AccCancelarConfigExecute() {
    try {
        Leer_Config_Servidor();
    } catch (const std::exception& e) {
        Informar(e);
    }
    Bloquear_Config_Servidor();
    fEdicionConfig = false;
}

void TFormPrincipal::SelectTempFilesDirButtonClick() {
    // Temporary files go to tablespaces of the server, not to folders of this computer: the
    // choice is among the server's tablespaces.
    tConexionPostgres* c = Conexion_Admin();
    if (!c) return;
    QStringList lista;
    try {
        lista = Tablespaces_Servidor(*c);
    } catch (const std::exception& e) {
        Informar(e);
        return;
    }
    bool ok = false;
    // indexOf gives -1 for a text that is not in the list, such as the empty box, and qMax turns
    // it into 0, so the dialog opens on the first tablespace. The text is trimmed just as Save
    // does.
    const int actual = qMax(0, lista.indexOf(TempDirectoryEdit->text().trimmed()));
    const QString t = QInputDialog::getItem(this, QStringLiteral("Temporary files"),
                                            QStringLiteral("Tablespace for the server's temporary files:"), lista,
                                            actual, false, &ok);
    // When the dialog is cancelled, the box keeps its text. Choosing pg_default empties it, which
    // is how this page writes that choice.
    if (ok) TempDirectoryEdit->setText(t == QLatin1String("pg_default") ? QString() : t);
}

}  // namespace Admin
