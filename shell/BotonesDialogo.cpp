// The record editors' button row.
#include "shell/BotonesDialogo.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

QFrame* Nuevo_Panel_Botones(QWidget* Ventana, QPushButton*& Aceptar, QPushButton*& Cancelar) {
    auto* panel = new QFrame(Ventana);
    panel->setObjectName(QStringLiteral("PanelBotones"));
    panel->setFixedHeight(42);
    auto* botones = new QHBoxLayout(panel);
    Aceptar = new QPushButton(QStringLiteral("&Aceptar"), panel);
    Aceptar->setObjectName(QStringLiteral("BtnAceptar"));
    Aceptar->setDefault(true);
    Aceptar->setEnabled(false);
    Cancelar = new QPushButton(QStringLiteral("&Cancelar"), panel);
    Cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botones->addStretch();
    botones->addWidget(Aceptar);
    botones->addSpacing(16);
    botones->addWidget(Cancelar);
    botones->addStretch();
    return panel;
}
