// The local server settings dialog.
#include "servertool/ConfigServidor.h"

#include "base/Avisos.h"
#include "data/ServidorMultiusuario.h"
#include "shell/BotonesDialogo.h"
#include "shell/ConexionServidor.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace Admin {

namespace {
// The masked address box holds only its dots and blanks: every address.
bool Sin_Ip(const QString& Texto) {
    QString t = Texto;
    t.remove(QLatin1Char('.')).remove(QLatin1Char(' '));
    return t.isEmpty();
}
}  // namespace

// Overwrites both fields, whatever D held before.
void Config_Servidor_Por_Defecto(tDireccionesServidor& D) {
    D.Direccion.clear();
    D.Puerto = 5432;
}

TFormConfigServidor::TFormConfigServidor(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormConfigServidor"));
    setWindowTitle(QStringLiteral("Configuración del servidor"));
    // The flags are listed in full, so the title bar has the system menu and the close button and
    // no others.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    fCentradoPantalla = true;
    iContextoAyuda = AYUDA;
    auto* raiz = new QVBoxLayout(this);
    PanelInfo = new QLabel(QStringLiteral("Introduzca la información necesaria para configurar el servidor de datos. "
                                          "Esta información será efectiva la próxima vez que arranque el servidor."),
                           this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setWordWrap(true);
    PanelInfo->setMargin(8);
    PanelInfo->setStyleSheet(QStringLiteral("QLabel { background: #FFFFE1; border: 1px solid #C0C0A0; }"));
    raiz->addWidget(PanelInfo);
    auto* g = new QGroupBox(QStringLiteral(" Conexión al servidor "), this);
    g->setObjectName(QStringLiteral("gbConexion"));
    auto* f = new QFormLayout(g);
    edIPAdmin = new QLineEdit(g);
    edIPAdmin->setObjectName(QStringLiteral("edIPAdmin"));
    // Four parts of up to three digits with a blank as filler. text() drops the blanks but keeps
    // the dots, so an empty box reads "..." and never as an empty string; hence Sin_Ip.
    edIPAdmin->setInputMask(QStringLiteral("999.999.999.999; "));
    // Lets eventFilter see the keys before the box does.
    edIPAdmin->installEventFilter(this);
    edPuertoAdmin = new QLineEdit(g);
    edPuertoAdmin->setObjectName(QStringLiteral("edPuertoAdmin"));
    edPuertoAdmin->setMaxLength(5);
    // The length and the validator only keep the text to at most five digits, which still admits 0
    // or 99999; the range is checked in Actualizar_Boton_Aceptar.
    edPuertoAdmin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    auto* li = new QLabel(QStringLiteral("&Dirección IP"), g);
    li->setObjectName(QStringLiteral("LblIPAdmin"));
    li->setBuddy(edIPAdmin);
    auto* lp = new QLabel(QStringLiteral("&Puerto de acceso"), g);
    lp->setObjectName(QStringLiteral("LblPuertoAdmin"));
    lp->setBuddy(edPuertoAdmin);
    f->addRow(li, edIPAdmin);
    f->addRow(lp, edPuertoAdmin);
    raiz->addWidget(g);
    raiz->addWidget(Nuevo_Panel_Botones(this, BtnAceptar, BtnCancelar));
    connect(BtnAceptar, &QPushButton::clicked, this, &TFormConfigServidor::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged also fires for setText, so the button follows the values that
    // Configurar_Servidor puts in as well as those typed.
    for (QLineEdit* e : {edIPAdmin, edPuertoAdmin})
        connect(e, &QLineEdit::textChanged, this, &TFormConfigServidor::Actualizar_Boton_Aceptar);
    Preparar_Formulario();
}

// A locked box still shows its value, and Configurar_Servidor reads it back like the other one.
void TFormConfigServidor::Solo_Lectura(bool Direccion, bool Puerto) {
    edIPAdmin->setReadOnly(Direccion);
    edPuertoAdmin->setReadOnly(Puerto);
    if (Direccion || Puerto)
        edIPAdmin->setToolTip(QStringLiteral("A value set in a file that the configuration includes is changed there."));
}

void TFormConfigServidor::FormShow() {
    edIPAdmin->setFocus();
    Actualizar_Boton_Aceptar();
}

bool TFormConfigServidor::eventFilter(QObject* o, QEvent* e) {
    // edIPAdminKeyPress: the address key filter of the connection dialog.
    if (o == edIPAdmin && Tecla_Ip_Rechazada(edIPAdmin, e)) return true;
    // Everything that is not a refused key goes on to the base dialog, so the box keeps its normal
    // handling.
    return tFormBaseDialogo::eventFilter(o, e);
}

// OK needs a port from 1 to 65535 and an address that is either empty or accepted by
// Ip_Tres_Digitos, whose empty result means refusal. An empty port converts to 0 and is out of
// range; 65535 passes and 65536 does not.
void TFormConfigServidor::Actualizar_Boton_Aceptar() {
    const int p = edPuertoAdmin->text().trimmed().toInt();
    BtnAceptar->setEnabled(!edPuertoAdmin->text().trimmed().isEmpty() && p >= 1 && p <= 65535 &&
                           (Sin_Ip(edIPAdmin->text()) || !Ip_Tres_Digitos(edIPAdmin->text().remove(QLatin1Char(' '))).isEmpty()));
}

void TFormConfigServidor::BtnAceptarClick() {
    // The method is public and can be called without the button, so the same condition is held
    // here.
    if (!BtnAceptar->isEnabled()) return;
    // A specific address only brings a warning, and the dialog then closes with OK all the same.
    // An empty one, meaning every address, needs no warning.
    if (!Sin_Ip(edIPAdmin->text()))
        Avisar(QString(),
               QStringLiteral("If you experience problems connecting to the Server, come back to this dialog and empty "
                              "the IP Address fields.\r\rThis way, the program will use any available IP address in the "
                              "computer to perform the connection to the Server."),
               taAdvertencia);
    accept();
}

// Copies D into the boxes, runs the dialog and copies the boxes back. D is written only after OK;
// on cancel it keeps its old values.
bool Configurar_Servidor(QWidget* Padre, tDireccionesServidor& D, bool Solo_Direccion, bool Solo_Puerto) {
    TFormConfigServidor f(Padre);
    f.edIPAdmin->setText(D.Direccion);
    f.edPuertoAdmin->setText(QString::number(D.Puerto));
    // Set after the texts and before exec, so the user never gets an editable box for a value that
    // is locked.
    f.Solo_Lectura(Solo_Direccion, Solo_Puerto);
    if (f.exec() != QDialog::Accepted) return false;
    // Blanks are removed before the conversion, as in the button's check, so that both judge the
    // same text.
    D.Direccion = Ip_Tres_Digitos(f.edIPAdmin->text().remove(QLatin1Char(' ')));
    bool ok = false;
    const int p = f.edPuertoAdmin->text().trimmed().toInt(&ok);
    // The button has already required a valid port; 5432 only stands in if the text does not
    // convert.
    D.Puerto = ok ? p : 5432;
    return true;
}

}  // namespace Admin
