// The spell checker's options.
#include "shell/OpcionesOrtografia.h"

#include "platform/spell/CorrectorOrtografico.h"
#include "shell/UtilCorrector.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the spell checker's options dialog and saves its one setting. The constructor fills the
// check box from the current configuration and shows where the main and user dictionaries are,
// with a fallback message in either label when the checker cannot supply it. The box is the only
// thing the user can change: Aceptar passes its state on and then closes, while Cancel and the
// window's close button leave the setting alone. Opciones_Ortografia runs the dialog from start to
// end.
TFormOpcionesOrtografia::TFormOpcionesOrtografia(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormOpcionesOrtografia"));
    setWindowTitle(QStringLiteral("Opciones de ortografía"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fCentradoPantalla = true;
    const tConfigCorrector& c = Config_Corrector();
    tCorrectorOrtografico* corrector = Corrector_Compartido();

    ChkRevisarAlEscribir = new QCheckBox(QStringLiteral("Revisar la ortografía al escribir"), this);
    ChkRevisarAlEscribir->setObjectName(QStringLiteral("ChkRevisarAlEscribir"));
    ChkRevisarAlEscribir->setChecked(c.Revisar_Al_Escribir);
    LblTituloDiccionario = new QLabel(QStringLiteral("Diccionario:"), this);
    LblTituloDiccionario->setObjectName(QStringLiteral("LblTituloDiccionario"));
    LblDiccionario = new QLabel(this);
    LblDiccionario->setObjectName(QStringLiteral("LblDiccionario"));
    // The pointer is tested first because the shared checker may be null. A checker that exists
    // but is not Disponible gets the same message as none at all.
    LblDiccionario->setText(corrector && corrector->Disponible()
                                ? QDir::toNativeSeparators(corrector->Ruta_Diccionario())
                                : QStringLiteral("No dictionary found: words are not checked"));
    Marcar_Texto_Programa(LblDiccionario);
    LblTituloUsuario = new QLabel(QStringLiteral("Diccionario del usuario:"), this);
    LblTituloUsuario->setObjectName(QStringLiteral("LblTituloUsuario"));
    LblUsuario = new QLabel(this);
    LblUsuario->setObjectName(QStringLiteral("LblUsuario"));
    // Needs only the checker object, not a loaded dictionary, so the user's file and word count
    // can appear even while the label above says that no dictionary was found.
    LblUsuario->setText(corrector ? QStringLiteral("%1 (%2 words)")
                                        .arg(QDir::toNativeSeparators(corrector->Fichero_Usuario()))
                                        .arg(corrector->Palabras_Usuario().size())
                                  : QStringLiteral("The spell checker has not been started"));
    Marcar_Texto_Programa(LblUsuario);
    // Makes both paths selectable so they can be copied; a QLabel does not allow that by default.
    for (QLabel* l : {LblDiccionario, LblUsuario}) l->setTextInteractionFlags(Qt::TextSelectableByMouse);

    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Goes through Aceptar rather than straight to accept(), which would close the dialog without
    // storing the choice.
    connect(BtnAceptar, &QPushButton::clicked, this, &TFormOpcionesOrtografia::Aceptar);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* datos = new QGridLayout;
    datos->addWidget(LblTituloDiccionario, 0, 0);
    datos->addWidget(LblDiccionario, 0, 1);
    datos->addWidget(LblTituloUsuario, 1, 0);
    datos->addWidget(LblUsuario, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(ChkRevisarAlEscribir);
    raiz->addSpacing(8);
    raiz->addLayout(datos);
    raiz->addSpacing(8);
    raiz->addLayout(botones);
    Preparar_Formulario();
}

// Stores the box's state before closing, whether or not it was changed.
void TFormOpcionesOrtografia::Aceptar() {
    Usar_Revision_Al_Escribir(ChkRevisarAlEscribir->isChecked());
    accept();
}

void Opciones_Ortografia(QWidget* Padre) {
    TFormOpcionesOrtografia f(Padre);
    // The result of exec() is not needed: by the time it returns, Aceptar has already applied the
    // choice, or nothing has to change.
    f.exec();
}
