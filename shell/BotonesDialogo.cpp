// The record editors' button row.
#include "shell/BotonesDialogo.h"

#include "platform/dbctrls/DBLookupComboBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

// Builds the shared button row and hands both buttons back through the reference parameters. The
// panel owns the buttons and Ventana owns the panel, so the caller deletes neither; it still has
// to place the panel, connect the buttons and enable Aceptar. Equal stretches at both ends keep
// the pair centred, with a spacer between them.
QFrame* Nuevo_Panel_Botones(QWidget* Ventana, QPushButton*& Aceptar, QPushButton*& Cancelar) {
    auto* panel = new QFrame(Ventana);
    panel->setObjectName(QStringLiteral("PanelBotones"));
    // The designed 42 pixels, taller when a larger font makes the buttons taller.
    panel->setMinimumHeight(42);
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* botones = new QHBoxLayout(panel);
    botones->setContentsMargins(8, 6, 8, 6);
    Aceptar = new QPushButton(QStringLiteral("&Aceptar"), panel);
    Aceptar->setObjectName(QStringLiteral("BtnAceptar"));
    Aceptar->setDefault(true);
    Aceptar->setEnabled(false);
    Cancelar = new QPushButton(QStringLiteral("&Cancelar"), panel);
    Cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    Cancelar->setProperty(kPropiedadDescarta, true);
    botones->addStretch();
    botones->addWidget(Aceptar);
    botones->addSpacing(16);
    botones->addWidget(Cancelar);
    botones->addStretch();
    return panel;
}
