/*
 * Builds a button box as a child of the dialog, which therefore owns it; the caller still has to
 * put it into a layout.
 */
#include "platform/richtext/BotonesDialogoRtf.h"

#include <QDialog>
#include <QDialogButtonBox>

QDialogButtonBox* Botones_Aceptar_Cancelar(QDialog* Dialogo) {
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Dialogo);
    QObject::connect(botones, &QDialogButtonBox::accepted, Dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, Dialogo, &QDialog::reject);
    return botones;
}
