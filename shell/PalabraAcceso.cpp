// Setting the program's password.
#include "shell/PalabraAcceso.h"

#include "platform/system/TiposBinarios.h"
#include "base/Avisos.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Asks for a new password twice and closes with OK only when both entries agree and pass the
// checks. Every edit goes to Habilitar_Aceptar, which enables OK once both boxes have text; the
// click then goes to BtnAceptarClick, which tests length, character set and equality in that order
// and warns about the first failure. One check box sets the echo mode of both entries through
// Aplicar_Enmascarado. The accepted text stays in EditPassword until the destructor clears it, so
// it must be read while the dialog object still exists.
TFormPalabraAcceso::TFormPalabraAcceso(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormPalabraAcceso"));
    setWindowTitle(QStringLiteral("Clave de acceso al programa"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Information panel of the second kind: white background, navy bold text.
    PanelInfo = new QFrame(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Without this a plain child frame does not paint its own background, and the white set in the
    // palette below would not show.
    PanelInfo->setAutoFillBackground(true);
    QPalette p = PanelInfo->palette();
    p.setColor(QPalette::Window, Qt::white);
    // LblInfo is a child of the panel and inherits this colour, so only its font has to be set
    // apart.
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    PanelInfo->setPalette(p);
    LblInfo = new QLabel(PanelInfo);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setWordWrap(true);
    QFont negrita = LblInfo->font();
    negrita.setBold(true);
    LblInfo->setFont(negrita);
    LblInfo->setText(QStringLiteral(
        "Enter the password that will allow you to access program and data. Please, take note of your password, "
        "because you will have to remember it exactly as you type it now, taking into account it is case sensitive. "
        "If you forget the password, you will not be able to gain access to your program and data."));
    // Set at creation over the design's text.
    Marcar_Texto_Programa(LblInfo);
    auto* info = new QVBoxLayout(PanelInfo);
    info->addWidget(LblInfo);

    chbEnmascarar = new QCheckBox(QStringLiteral("&Enmascarar la clave de acceso"), this);
    chbEnmascarar->setObjectName(QStringLiteral("chbEnmascarar"));
    // Opens masked: whoever looks over the user's shoulder should not read the new password.
    // The user may unmask it to check what was typed.
    chbEnmascarar->setChecked(true);

    LblPassword = new QLabel(QStringLiteral("&Clave de acceso:"), this);
    LblPassword->setObjectName(QStringLiteral("LblPassword"));
    EditPassword = new QLineEdit(this);
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    LblConfirmar = new QLabel(QStringLiteral("C&onfirmar clave:"), this);
    LblConfirmar->setObjectName(QStringLiteral("LblConfirmar"));
    EditConfirmar = new QLineEdit(this);
    EditConfirmar->setObjectName(QStringLiteral("EditConfirmar"));
    for (QLineEdit* e : {EditPassword, EditConfirmar}) {
        // The line edit itself stops typed or pasted text at the maximum, which is why
        // BtnAceptarClick tests only the minimum.
        e->setMaxLength(MAXIMO_PASSWORD);
        e->clear();
    }
    // The buddy makes the label's & shortcut move the focus to its entry.
    LblPassword->setBuddy(EditPassword);
    LblConfirmar->setBuddy(EditConfirmar);

    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    // Both entries start empty and no textChanged has been emitted yet, so the starting state is
    // set by hand to match what Habilitar_Aceptar would give.
    BtnAceptar->setEnabled(false);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));

    auto* datos = new QFormLayout;
    datos->addRow(LblPassword, EditPassword);
    datos->addRow(LblConfirmar, EditConfirmar);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(PanelInfo);
    principal->addWidget(chbEnmascarar);
    principal->addLayout(datos);
    principal->addStretch();
    principal->addLayout(botones);
    // The design's 413 x 401 outer size, less a usual frame.
    setFixedSize(405, 374);

    connect(chbEnmascarar, &QCheckBox::toggled, this, &TFormPalabraAcceso::Aplicar_Enmascarado);
    connect(EditPassword, &QLineEdit::textChanged, this, &TFormPalabraAcceso::Habilitar_Aceptar);
    connect(EditConfirmar, &QLineEdit::textChanged, this, &TFormPalabraAcceso::Habilitar_Aceptar);
    connect(BtnAceptar, &QPushButton::clicked, this, &TFormPalabraAcceso::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The box was checked before its signal was connected, so toggled never reached the slot; this
    // call gives the entries their first echo mode.
    Aplicar_Enmascarado();
    Preparar_Formulario();
}

// The entries are child widgets, deleted only after this body has run, so they can still be
// cleared here.
TFormPalabraAcceso::~TFormPalabraAcceso() {
    EditPassword->clear();
    EditConfirmar->clear();
}

// Runs on every showing: it matches the echo mode to the box again and starts the focus on the
// box, not on the password.
void TFormPalabraAcceso::showEvent(QShowEvent* Evento) {
    tFormBaseDialogo::showEvent(Evento);
    Aplicar_Enmascarado();
    chbEnmascarar->setFocus();
}

void TFormPalabraAcceso::Aplicar_Enmascarado() {
    const QLineEdit::EchoMode modo = chbEnmascarar->isChecked() ? QLineEdit::Password : QLineEdit::Normal;
    EditPassword->setEchoMode(modo);
    EditConfirmar->setEchoMode(modo);
}

// Looks only for empty entries. With "ab" and "x" OK is already enabled, and the click then
// explains that the password is too short.
void TFormPalabraAcceso::Habilitar_Aceptar() {
    BtnAceptar->setEnabled(!EditPassword->text().isEmpty() && !EditConfirmar->text().isEmpty());
}

void TFormPalabraAcceso::BtnAceptarClick() {
    const QString titulo = QStringLiteral("Warning");
    const QString password = EditPassword->text();
    bool representable = true;
    // Called only for its flag, which tells whether every character fits the code page; the
    // converted text is not used.
    Texto_A_Ansi(password, &representable);
    // Length comes first, so "abc" (3 < 4) gets this warning even when the confirmation differs
    // too.
    if (password.size() < MINIMO_PASSWORD) {
        Avisar(titulo, QStringLiteral("The password must have at least %1 characters").arg(MINIMO_PASSWORD),
               taAdvertencia);
        // Focus and selection together let the next key typed replace the rejected text.
        EditPassword->setFocus();
        EditPassword->selectAll();
    } else if (!representable) {
        // The block key of backups (and of packages of earlier versions) takes the password in
        // the Western European code page: another character would become "?" there, and
        // passwords that differ only in such characters would give the same key.
        Avisar(titulo,
               QStringLiteral("The password can only have letters, digits and signs of the Western European "
                              "character set"),
               taAdvertencia);
        EditPassword->setFocus();
        EditPassword->selectAll();
    } else if (password != EditConfirmar->text()) {
        // Only the confirmation is selected for retyping; the first entry has already passed its
        // own checks and is kept.
        Avisar(titulo, QStringLiteral("The passwords do not match"), taAdvertencia);
        EditConfirmar->setFocus();
        EditConfirmar->selectAll();
    } else {
        accept();
    }
}
