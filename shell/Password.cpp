// The password question.
#include "shell/Password.h"

#include "base/Avisos.h"
#include "base/Cursores.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {
// Turns the typed letters into capitals as they are typed.
class tValidadorMayusculas : public QValidator {
   public:
    using QValidator::QValidator;
    // QLineEdit passes its text by reference and takes back the changed version, so "abC1" becomes
    // "ABC1". No input is refused.
    State validate(QString& Texto, int&) const override {
        Texto = Texto.toUpper();
        return Acceptable;
    }
};
}  // namespace

TFormPassword::TFormPassword(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormPassword"));
    setWindowTitle(QStringLiteral("Acceso"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    LblTexto = new QLabel(QStringLiteral("&Introduzca la clave de acceso"), this);
    LblTexto->setObjectName(QStringLiteral("LblTexto"));
    EditPassword = new QLineEdit(this);
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    EditPassword->setEchoMode(QLineEdit::Password);
    LblTexto->setBuddy(EditPassword);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnAceptar->setEnabled(false);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(16, 16, 16, 12);
    principal->addStretch();
    principal->addWidget(LblTexto);
    principal->addWidget(EditPassword);
    principal->addStretch();
    principal->addLayout(botones);
    // The design's 369 x 188 outer size, less a usual frame.
    setFixedSize(361, 161);

    // Keeps OK disabled while the entry is empty, so an empty password never reaches the check
    // through the button.
    connect(EditPassword, &QLineEdit::textChanged, this,
            [this](const QString& t) { BtnAceptar->setEnabled(!t.isEmpty()); });
    connect(BtnAceptar, &QPushButton::clicked, this, &TFormPassword::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Preparar_Formulario();
}

TFormPassword::~TFormPassword() { EditPassword->clear(); }

void TFormPassword::Establecer_Modo_Mayusculas(uint8_t Modo) {
    if (Modo == MODO_MAYUSCULAS) {
        // Owned by the line edit, which deletes it along with itself.
        EditPassword->setValidator(new tValidadorMayusculas(EditPassword));
        // Setting a validator does not rewrite text already present, so that is converted here.
        EditPassword->setText(EditPassword->text().toUpper());
    } else {
        EditPassword->setValidator(nullptr);
    }
}

QString TFormPassword::Texto() const { return EditPassword->text(); }

void TFormPassword::showEvent(QShowEvent* Evento) {
    tFormBaseDialogo::showEvent(Evento);
    // It may come up before the main window exists, or while the program sits in the tray.
    raise();
    activateWindow();
    EditPassword->setFocus();
}

// Runs the check on the typed text. A right answer accepts the dialog; a wrong one warns and
// leaves it open until the limit is reached.
void TFormPassword::BtnAceptarClick() {
    if (!m_comprobar) {
        accept();
        return;
    }
    // Counted before the check, so Intentos() includes the successful attempt too. Without a check
    // set, nothing is counted.
    ++m_intentos;
    // Declared outside the block so the result outlives espera, which is destroyed before any
    // warning opens.
    bool correcta = false;
    {
        // The check takes a moment (a slow verifier, on purpose).
        tCursorEspera espera;
        correcta = m_comprobar(EditPassword->text());
    }
    if (correcta) {
        accept();
        return;
    }
    Avisar(QString(), QStringLiteral("The password is not valid"), taAdvertencia);
    // With a limit of 3, the third wrong answer makes 3 >= 3: the user still sees the warning,
    // then the dialog closes as cancelled.
    if (m_limite != 0 && m_intentos >= m_limite) {
        EditPassword->clear();
        reject();
        return;
    }
    // Ready for another try, with the wrong text selected so that typing replaces it.
    EditPassword->setFocus();
    EditPassword->selectAll();
}

bool Pedir_Password_Texto(QString& Tecleado, const QString& Titulo, const tComprobarPassword& Comprobar,
                          uint8_t Modo_Mayusculas, int Limite) {
    // Emptied first, so cancelling and running out of attempts both leave the caller with no text.
    Tecleado.clear();
    TFormPassword dlg;
    dlg.setWindowTitle(Titulo);
    // Mode, check and limit must be in place before exec(), which returns only when the dialog has
    // closed.
    dlg.Establecer_Modo_Mayusculas(Modo_Mayusculas);
    dlg.Establecer_Comprobacion(Comprobar);
    dlg.Establecer_Limite(Limite);
    if (dlg.exec() != QDialog::Accepted) return false;
    Tecleado = dlg.Texto();
    return true;
}

// Gives back only the yes or no; the text received on the way is overwritten before returning.
bool Pedir_Password(const QString& Titulo, const tComprobarPassword& Comprobar, uint8_t Modo_Mayusculas, int Limite) {
    QString tecleado;
    const bool r = Pedir_Password_Texto(tecleado, Titulo, Comprobar, Modo_Mayusculas, Limite);
    tecleado.fill(QChar(0));
    return r;
}
