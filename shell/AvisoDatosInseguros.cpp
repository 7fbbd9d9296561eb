// The unprotected-data warning at close.
#include "shell/AvisoDatosInseguros.h"

#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "base/Version.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFormAvisoDatosInseguros::TFormAvisoDatosInseguros(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormAvisoDatosInseguros"));
    setWindowTitle(QStringLiteral("Aviso de seguridad"));
    Imagen = new QLabel(this);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Imagen->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
    Imagen->setAlignment(Qt::AlignTop);
    LblMensaje = new QLabel(this);
    LblMensaje->setObjectName(QStringLiteral("LblMensaje"));
    LblMensaje->setWordWrap(true);
    LblMensaje->setMinimumWidth(420);
    BtnAyuda = new QPushButton(QStringLiteral("Obtener &ayuda "), this);
    BtnAyuda->setObjectName(QStringLiteral("BtnAyuda"));
    BtnCerrar = new QPushButton(QStringLiteral("&Cerrar el programa"), this);
    BtnCerrar->setObjectName(QStringLiteral("BtnCerrar"));
    cbNoMostrar = new QCheckBox(QStringLiteral("&No volver a mostrar este mensaje"), this);
    cbNoMostrar->setObjectName(QStringLiteral("cbNoMostrar"));
    connect(BtnAyuda, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCerrar, &QPushButton::clicked, this, &QDialog::reject);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(Imagen);
    arriba->addWidget(LblMensaje, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(cbNoMostrar);
    botones->addStretch(1);
    botones->addWidget(BtnAyuda);
    botones->addWidget(BtnCerrar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addSpacing(8);
    todo->addLayout(botones);
    // Sized to its texts and buttons like the message boxes: a window the user could resize gets
    // a resize handle from the window manager, an empty strip below the buttons.
    todo->setSizeConstraint(QLayout::SetFixedSize);

    Preparar_Formulario();
    // Set after the translation: the caption carries the program's title, the message is the
    // program's own English text.
    setWindowTitle(windowTitle() + QStringLiteral(" \u2013 ") + Titulo_Programa());
    Marcar_Texto_Programa(this);
    LblMensaje->setText(QStringLiteral(
        "<b>The program is going to be closed without encrypting the data. This means that anyone with the "
        "appropriate software tools could have a look at your information.<br><br>If you want to keep your "
        "information safe after the program is closed, press the Help button and follow the instructions "
        "that will be shown.</b>"));
    Marcar_Texto_Programa(LblMensaje);
    BtnAyuda->setDefault(true);
    BtnAyuda->setFocus();
}

void TFormAvisoDatosInseguros::done(int Resultado) {
    Opciones.fAvisoDatosInseguros = cbNoMostrar->isChecked() ? 0 : 1;
    tFormBaseDialogo::done(Resultado);
}

bool Mostrar_Aviso_Datos_Inseguros() {
    // Unattended, the default button answers: the help, and the program stays open.
    if (Avisos_Desatendidos()) return true;
    TFormAvisoDatosInseguros f(QApplication::activeWindow());
    return f.exec() == QDialog::Accepted;
}
