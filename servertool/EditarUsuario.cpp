// The user editor of the administration program.
#include "servertool/EditarUsuario.h"

#include "base/Avisos.h"
#include "base/Cursores.h"
#include "base/Excepciones.h"
#include "platform/db/ExcepcionBd.h"
#include "servertool/OpcionesAdmin.h"
#include "shell/BotonesDialogo.h"
#include "shell/ConexionServidor.h"
#include "shell/PreguntasEdicion.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Admin {

namespace {
QCheckBox* Casilla(QWidget* Padre, const char* Nombre, const QString& Texto) {
    auto* c = new QCheckBox(Texto, Padre);
    c->setObjectName(QLatin1String(Nombre));
    return c;
}
QLineEdit* Edit(QWidget* Padre, const char* Nombre, int Maximo) {
    auto* e = new QLineEdit(Padre);
    e->setObjectName(QLatin1String(Nombre));
    e->setMaxLength(Maximo);
    return e;
}
// Works on a copy and removes every blank, inside the text as well as at its ends.
QString Sin_Blancos(const QString& t) {
    QString r = t;
    r.remove(QLatin1Char(' '));
    return r;
}
}  // namespace

// Builds the controls and connections once. The work then runs in order: Preparar fills the boxes
// from a row, FormShow settles their state, the handlers keep rights, address and OK button
// consistent, and BtnAceptarClick checks and saves or deletes. fMostrado tells the handlers
// whether the user is at work or the boxes are still being filled.
TFormEditarUsuario::TFormEditarUsuario(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormEditarUsuario"));
    setWindowTitle(QStringLiteral("Editar usuario"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    fCentradoPantalla = true;
    iContextoAyuda = AYUDA;
    auto* raiz = new QVBoxLayout(this);
    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    auto* lp = new QGridLayout(Panel);
    lp->setContentsMargins(0, 0, 0, 0);

    auto* datos = new QFormLayout;
    edUsuario = Edit(Panel, "edUsuario", 15);
    edPassword = Edit(Panel, "edPassword", 15);
    edPassword->setEchoMode(QLineEdit::Password);
    chbMostrarPassword = Casilla(Panel, "chbMostrarPassword", QStringLiteral("Mo&strar la password"));
    edNombre = Edit(Panel, "edNombre", 50);
    mNotas = new QTextEdit(Panel);
    mNotas->setObjectName(QStringLiteral("mNotas"));
    mNotas->setAcceptRichText(false);
    mNotas->setMinimumHeight(70);
    // Adds a label and its control as one row; the buddy makes the letter marked with & in the
    // label move the focus to the control.
    const auto etiqueta = [&](const char* Nombre, const QString& Texto, QWidget* Control) {
        auto* l = new QLabel(Texto, Panel);
        l->setObjectName(QLatin1String(Nombre));
        l->setBuddy(Control);
        datos->addRow(l, Control);
    };
    etiqueta("LblUsuario", QStringLiteral("&Usuario"), edUsuario);
    etiqueta("LblPassword", QStringLiteral("&Password"), edPassword);
    datos->addRow(QString(), chbMostrarPassword);
    etiqueta("LblNombre", QStringLiteral("&Nombre"), edNombre);
    etiqueta("LblNotas", QStringLiteral("N&otas"), mNotas);
    lp->addLayout(datos, 0, 0, 2, 1);

    gbDerechos = new QGroupBox(QStringLiteral(" Derechos de acceso del usuario "), Panel);
    gbDerechos->setObjectName(QStringLiteral("gbDerechos"));
    auto* ld = new QVBoxLayout(gbDerechos);
    auto* lperfil = new QLabel(QStringLiteral("Per&fil predefinido"), gbDerechos);
    lperfil->setObjectName(QStringLiteral("LblPrivilegios"));
    luPrivilegios = new QComboBox(gbDerechos);
    luPrivilegios->setObjectName(QStringLiteral("luPrivilegios"));
    lperfil->setBuddy(luPrivilegios);
    ld->addWidget(lperfil);
    ld->addWidget(luPrivilegios);
    // activated comes only from a choice made by the user. Setting the index from code, as
    // Preparar and Control_Privilegio_Modificado do, therefore does not apply a profile's rights.
    connect(luPrivilegios, &QComboBox::activated, this, &TFormEditarUsuario::luPrivilegiosClick);
    chbAdmin = Casilla(gbDerechos, "chbAdmin", QStringLiteral("A&dministrador"));
    chbCrear = Casilla(gbDerechos, "chbCrear", QStringLiteral("Cr&ear nuevos registros"));
    chbModificar = Casilla(gbDerechos, "chbModificar", QStringLiteral("&Modificar registros"));
    chbEliminar = Casilla(gbDerechos, "chbEliminar", QStringLiteral("E&liminar registros"));
    chbBdsAux = Casilla(gbDerechos, "chbBdsAux", QStringLiteral("&Bases de datos auxiliares"));
    chbImprimir = Casilla(gbDerechos, "chbImprimir", QStringLiteral("&Imprimir"));
    for (QCheckBox* c : {chbAdmin, chbCrear, chbModificar, chbEliminar, chbBdsAux, chbImprimir}) {
        ld->addWidget(c);
        // clicked, unlike toggled, is not sent by setChecked, so filling the boxes from a row or a
        // profile does not count as a right changed by hand.
        connect(c, &QCheckBox::clicked, this, &TFormEditarUsuario::Control_Privilegio_Modificado);
    }
    lp->addWidget(gbDerechos, 0, 1);

    gbIP = new QGroupBox(QStringLiteral(" Conexión "), Panel);
    gbIP->setObjectName(QStringLiteral("gbIP"));
    auto* li = new QFormLayout(gbIP);
    chbConexionFija = Casilla(gbIP, "chbConexionFija", QStringLiteral("Cone&xión desde un ordenador determinado"));
    edIp = Edit(gbIP, "edIp", 15);
    // An empty box reads "..." because the mask's dots stay in text(); Usuario_Editado and
    // chbConexionFijaClick allow for it.
    edIp->setInputMask(QStringLiteral("999.999.999.999; "));
    edIp->installEventFilter(this);
    li->addRow(chbConexionFija);
    auto* lip = new QLabel(QStringLiteral("Di&rección IP"), gbIP);
    lip->setObjectName(QStringLiteral("LblIp"));
    lip->setBuddy(edIp);
    li->addRow(lip, edIp);
    lp->addWidget(gbIP, 1, 1);
    raiz->addWidget(Panel);

    raiz->addWidget(Nuevo_Panel_Botones(this, BtnAceptar, BtnCancelar));
    connect(BtnAceptar, &QPushButton::clicked, this, &TFormEditarUsuario::BtnAceptarClick);
    // Connected to this class's own reject, which asks about unsaved changes first.
    connect(BtnCancelar, &QPushButton::clicked, this, &TFormEditarUsuario::reject);
    connect(chbMostrarPassword, &QCheckBox::toggled, this, &TFormEditarUsuario::chbMostrarPasswordClick);
    // toggled also fires when code changes the box, so the handler checks fMostrado before it
    // marks a change or moves the focus.
    connect(chbConexionFija, &QCheckBox::toggled, this, &TFormEditarUsuario::chbConexionFijaClick);
    // textEdited is sent for typing but not for setText, so filling the boxes leaves fModificado
    // alone.
    for (QLineEdit* e : {edUsuario, edPassword, edNombre, edIp})
        connect(e, &QLineEdit::textEdited, this, [this] {
            fModificado = true;
            Actualizar_Boton_Aceptar();
        });
    // QTextEdit has no signal for typing only: textChanged also comes from setPlainText, so
    // fMostrado tells the two apart.
    connect(mNotas, &QTextEdit::textChanged, this, [this] {
        if (fMostrado) fModificado = true;
    });
    Preparar_Formulario();
}

// done() already clears the password on closing; this covers a dialog destroyed without passing
// through it.
TFormEditarUsuario::~TFormEditarUsuario() { edPassword->clear(); }

// M is 1 to edit, 2 to create, and anything else is treated as a deletion, which the other methods
// test as 3. Perfiles must be filled before the call, because the profile list is built from it
// here. Call it before the dialog is shown: FormShow works from Modo and the boxes set here.
void TFormEditarUsuario::Preparar(int M, const tFilaUsuarioRed& F) {
    Modo = M;
    Fila = F;
    const tUsuarioRed& u = F.Usuario;
    fActualizando = true;
    edUsuario->setText(u.Usuario);
    // The password is never filled in from the row. When editing, an empty box means that it stays
    // as it is.
    edPassword->clear();
    edNombre->setText(u.NombreCompleto);
    mNotas->setPlainText(u.Notas);
    chbAdmin->setChecked(u.fAdmin);
    chbCrear->setChecked(u.fCrear);
    chbModificar->setChecked(u.fModificar);
    chbEliminar->setChecked(u.fEliminar);
    chbBdsAux->setChecked(u.fBdsAux);
    chbImprimir->setChecked(u.fImprimir);
    chbConexionFija->setChecked(u.fIpConexion);
    edIp->setText(u.IpConexion);
    luPrivilegios->clear();
    // Items are added in the order of Perfiles, so an index in the list is also an index in the
    // vector; luPrivilegiosClick depends on it. The record number goes along as item data for
    // Asignar_Perfil.
    for (const tPerfilRed& p : Perfiles) luPrivilegios->addItem(p.Perfil, p.IdRegistro);
    // The row's profile, when it still names one; otherwise none shown.
    luPrivilegios->setCurrentIndex(u.pPrivilegios > 0 ? luPrivilegios->findData(u.pPrivilegios) : -1);
    luPrivilegios->setEnabled(!Perfiles.empty());
    fActualizando = false;
    // OK starts disabled, and Actualizar_Boton_Aceptar decides once the dialog is shown. The
    // deletion case enables it itself, since that method leaves mode 3 alone.
    BtnAceptar->setEnabled(false);
    switch (Modo) {
        case 1:
            setWindowTitle(QStringLiteral("Edit user"));
            // A user's name is never changed: its login and its rows hang on it.
            edUsuario->setReadOnly(true);
            Panel->setEnabled(true);
            // Taken from the stored row and not from the box, so that BtnAceptarClick can tell the
            // refusal check what the user was before the edit.
            fEraAdmin = u.fAdmin;
            break;
        case 2:
            setWindowTitle(QStringLiteral("Create user"));
            fEraAdmin = false;
            edUsuario->setReadOnly(false);
            Panel->setEnabled(true);
            break;
        default:
            setWindowTitle(QStringLiteral("Delete user"));
            fEraAdmin = u.fAdmin;
            // Disabling the panel disables everything inside it, even boxes that a later handler
            // enables one by one; the row can be seen but not changed.
            Panel->setEnabled(false);
            BtnAceptar->setEnabled(true);
            break;
    }
    edPassword->setPlaceholderText(Modo == 1 ? QStringLiteral("(unchanged)") : QString());
    Marcar_Texto_Programa(this);
    // Done last: filling the boxes is not a change by the user.
    fModificado = false;
}

// Collects the boxes into a new record and changes nothing in the dialog. The password is not part
// of it; BtnAceptarClick reads it separately.
tUsuarioRed TFormEditarUsuario::Usuario_Editado() const {
    tUsuarioRed u;
    u.Usuario = edUsuario->text().trimmed();
    u.NombreCompleto = edNombre->text().trimmed();
    u.Notas = mNotas->toPlainText();
    u.fAdmin = chbAdmin->isChecked();
    u.fCrear = chbCrear->isChecked();
    u.fModificar = chbModificar->isChecked();
    u.fEliminar = chbEliminar->isChecked();
    u.fBdsAux = chbBdsAux->isChecked();
    u.fImprimir = chbImprimir->isChecked();
    u.fIpConexion = chbConexionFija->isChecked();
    // Without a fixed computer no address is kept, even if one is still in the box.
    u.IpConexion = chbConexionFija->isChecked() ? Sin_Blancos(edIp->text()) : QString();
    // A mask without digits leaves only its dots, which here means no address.
    if (u.IpConexion == QLatin1String("...")) u.IpConexion.clear();
    u.pPrivilegios = Asignar_Perfil();
    return u;
}

// fMostrado stays false while the handlers below set the first state, so they neither mark a
// change nor move the focus to the address. Only then is it set, and the OK button is worked out
// last because that method does nothing before.
void TFormEditarUsuario::FormShow() {
    fMostrado = false;
    (Modo == 2 ? edUsuario : edPassword)->setFocus();
    fActualizando = false;
    Actualizar_Derechos();
    chbMostrarPassword->setChecked(false);
    // Called directly because setChecked sends no signal when the box was already clear; the
    // password must be hidden at each showing.
    chbMostrarPasswordClick();
    chbConexionFijaClick();
    fMostrado = true;
    Actualizar_Boton_Aceptar();
}

// Needs a user, a full name and a password of 8 to 15 characters. When editing, an empty password
// is also accepted: a length of 0 or 8 passes and 7 does not. The address is not judged here but
// in Comprobar_Ip, when OK is pressed.
void TFormEditarUsuario::Actualizar_Boton_Aceptar() {
    if (!fMostrado || Modo == 3) return;
    const int n = edPassword->text().size();
    const bool password = Modo == 2 ? (n >= 8 && n <= 15) : (n == 0 || (n >= 8 && n <= 15));
    BtnAceptar->setEnabled(!edUsuario->text().trimmed().isEmpty() && !edNombre->text().trimmed().isEmpty() && password);
}

// Applies the rules between the rights. fActualizando keeps it from running inside itself or while
// a profile is being copied into the boxes.
void TFormEditarUsuario::Actualizar_Derechos() {
    if (fActualizando) return;
    fActualizando = true;
    const bool admin = chbAdmin->isChecked();
    // An administrator has every right, so the five single rights are ticked below and cannot be
    // changed one by one.
    for (QCheckBox* c : {chbCrear, chbModificar, chbEliminar, chbBdsAux, chbImprimir}) c->setEnabled(!admin);
    // A deletion shows the stored rights as they are, so no box is ticked or cleared.
    if (Modo != 3) {
        if (admin) {
            for (QCheckBox* c : {chbCrear, chbModificar, chbEliminar, chbBdsAux, chbImprimir}) c->setChecked(true);
        } else {
            // The auxiliary databases need both creating and modifying. With Crear ticked and
            // Modificar cleared, the box is cleared and disabled; ticking Modificar again enables
            // it but does not bring the tick back.
            const bool ambos = chbCrear->isChecked() && chbModificar->isChecked();
            chbBdsAux->setChecked(chbBdsAux->isChecked() && ambos);
            chbBdsAux->setEnabled(ambos);
        }
    }
    fActualizando = false;
    Actualizar_Boton_Aceptar();
}

void TFormEditarUsuario::Control_Privilegio_Modificado() {
    if (!fMostrado) return;
    if (!fActualizando) {
        // A right set by hand is no longer the profile's.
        fModificado = true;
        luPrivilegios->setCurrentIndex(-1);
    }
    // Runs after the change is noted, since it may alter other boxes as a result of this one.
    Actualizar_Derechos();
}

// Copies the profile's rights into the boxes and then lets Actualizar_Derechos apply the rules. A
// profile with the auxiliary databases but without Modificar thus loses that tick, while the
// profile itself stays chosen.
void TFormEditarUsuario::luPrivilegiosClick() {
    const int i = luPrivilegios->currentIndex();
    if (i < 0 || i >= int(Perfiles.size())) return;
    const tPerfilRed& p = Perfiles[size_t(i)];
    fActualizando = true;
    chbAdmin->setChecked(p.fAdmin);
    chbCrear->setChecked(p.fCrear);
    chbModificar->setChecked(p.fModificar);
    chbEliminar->setChecked(p.fEliminar);
    chbBdsAux->setChecked(p.fBdsAux);
    chbImprimir->setChecked(p.fImprimir);
    // Must be cleared before Actualizar_Derechos, which returns at once while it is set.
    fActualizando = false;
    if (fMostrado) fModificado = true;
    Actualizar_Derechos();
}

// 0 stands for no profile, which matches Preparar: it looks up only numbers above 0.
qint64 TFormEditarUsuario::Asignar_Perfil() const {
    const int i = luPrivilegios->currentIndex();
    return i >= 0 ? luPrivilegios->itemData(i).toLongLong() : 0;
}

void TFormEditarUsuario::chbMostrarPasswordClick() {
    edPassword->setEchoMode(chbMostrarPassword->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

// Serves both the user's click and FormShow. The address can be edited only while the box is
// ticked, and the focus moves to it only when the dialog is already in use.
void TFormEditarUsuario::chbConexionFijaClick() {
    const bool fija = chbConexionFija->isChecked();
    edIp->setReadOnly(!fija);
    edIp->setEnabled(fija && Modo != 3);
    if (fija && fMostrado) {
        // An empty address is typed from its start: the caret left at the mask's end would take
        // no digit.
        if (Sin_Blancos(edIp->text()).remove(QLatin1Char('.')).isEmpty()) edIp->setCursorPosition(0);
        edIp->setFocus();
    }
    if (fMostrado) fModificado = true;
    Actualizar_Boton_Aceptar();
}

bool TFormEditarUsuario::eventFilter(QObject* o, QEvent* e) {
    // Only digits and dots where a part may end reach the address.
    if (o == edIp && Tecla_Ip_Rechazada(edIp, e)) return true;
    return tFormBaseDialogo::eventFilter(o, e);
}

// Asks for a valid address only when the connection is tied to one computer. On failure it warns,
// puts the focus on the address and returns false, which makes BtnAceptarClick stop with the
// dialog open.
bool TFormEditarUsuario::Comprobar_Ip() {
    if (!chbConexionFija->isChecked() || IP_Valida(edIp->text())) return true;
    Avisar(QString(),
           QStringLiteral("If you want this user to always connect from the same computer, you must enter the IP address "
                          "of this computer."),
           taAdvertencia);
    edIp->setFocus();
    return false;
}

void TFormEditarUsuario::BtnAceptarClick() {
    // Moving the focus to the button makes the box being edited lose it, so its editing ends
    // before the values are read.
    BtnAceptar->setFocus();
    if (!Conexion) return;
    tUsuarioRed u = Usuario_Editado();
    // Rights are normalised on the record before both the refusal check and the save, so the two
    // see the same values.
    Normalizar_Derechos(u);
    const QString password = edPassword->text();
    if (Modo == 3) {
        // A deletion needs neither the address check nor a password, so it takes its own way out
        // before them. The refusal check comes before Eliminar_Usuario, so a refused deletion asks
        // no questions.
        const QString rechazo = Rechazo_Cambio_Usuario(3, u, Conectado, fEraAdmin, Num_Admins, Existentes, QString());
        if (!rechazo.isEmpty())
            Avisar(QString(), rechazo, taError);
        else
            Eliminar_Usuario();
        accept();
        return;
    }
    if (!Comprobar_Ip()) return;
    // Checked after the address and before anything is written; a refusal leaves the dialog open
    // for a correction.
    const QString rechazo = Rechazo_Cambio_Usuario(Modo, u, Conectado, fEraAdmin, Num_Admins, Existentes, password);
    if (!rechazo.isEmpty()) {
        Avisar(QString(), rechazo, taError);
        return;
    }
    if (u.fIpConexion) u.IpConexion = Ip_Tres_Digitos(u.IpConexion);
    // The change is built on a copy, so Fila still holds the old row if the save throws.
    tFilaUsuarioRed f = Fila;
    f.Usuario = u;
    // A new user has no record yet; 0 keeps the number of whatever row Preparar was given from
    // being used.
    if (Modo == 2) f.IdRegistro = 0;
    Poner_Cursor(Qt::WaitCursor);
    try {
        // The number returned by the save goes into Fila, so after OK the caller finds there the
        // saved row, new records included.
        Fila.IdRegistro = Guardar_Usuario_Red(*Conexion, f, password);
        Fila.Usuario = u;
    } catch (const std::exception& e) {
        // Nothing of the change was kept: the dialog stays open with what was typed.
        Restaurar_Cursor();
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return;
    }
    Restaurar_Cursor();
    // What was typed is now saved, so closing must not ask about lost changes.
    fModificado = false;
    accept();
}

// Looks for open sessions, asks, and only then deletes. It returns false when the user says no or
// the server fails. Conexion must not be null; BtnAceptarClick has checked it.
bool TFormEditarUsuario::Eliminar_Usuario() {
    const QString nombre = edUsuario->text().trimmed();
    QStringList sesiones;
    try {
        sesiones = Sesiones_Usuario(*Conexion, nombre);
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return false;
    }
    // This question appears only when the user is connected, and names the sessions that would
    // end. The usual question before deleting a record follows in either case.
    if (!sesiones.isEmpty() &&
        !Confirmar(QString(),
                   QStringLiteral("The user %1 is connected now (%2). Its sessions will be ended.\r\rDo you want to go "
                                  "on?")
                       .arg(nombre, sesiones.join(QStringLiteral(", "))),
                   true, taAdvertencia, tbSiNo))
        return false;
    if (!Confirmar_Eliminar_Registro(nombre)) return false;
    Poner_Cursor(Qt::WaitCursor);
    try {
        Borrar_Usuario_Red(*Conexion, nombre);
    } catch (const std::exception& e) {
        // The wait cursor goes before the message, so the user does not answer it under an
        // hourglass.
        Restaurar_Cursor();
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return false;
    }
    Restaurar_Cursor();
    return true;
}

// False keeps the dialog open. A deletion has nothing typed to lose, so only modes 1 and 2 ask,
// and only after a change. A dialog that is not visible may always close.
bool TFormEditarUsuario::FormCloseQuery() {
    if (!isVisible()) return true;
    BtnCancelar->setFocus();
    if (Modo != 3 && fModificado && !Confirmar_Cancelar_Modificaciones()) return false;
    // From here on, signals sent during closing no longer count as changes by the user.
    fMostrado = false;
    return true;
}

void TFormEditarUsuario::closeEvent(QCloseEvent* e) {
    if (!FormCloseQuery()) {
        // An ignored close event leaves the window open with everything typed still in it.
        e->ignore();
        return;
    }
    tFormBaseDialogo::closeEvent(e);
}

// The Cancel button and the Escape key arrive here, so they meet the same question as the window's
// close button.
void TFormEditarUsuario::reject() {
    if (!FormCloseQuery()) return;
    tFormBaseDialogo::reject();
}

void TFormEditarUsuario::done(int r) {
    // What was typed does not outlive the dialog.
    edPassword->clear();
    tFormBaseDialogo::done(r);
}

}  // namespace Admin
