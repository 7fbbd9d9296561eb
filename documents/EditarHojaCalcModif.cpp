// The insert and delete cells dialog of the spreadsheet editor.
#include "documents/EditarHojaCalcModif.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The options are created without captions, since Ejecutar words them for each use. They share one
// parent, which makes Qt keep a single one checked at a time.
TFormEditarHojaCalcModif::TFormEditarHojaCalcModif(QWidget* Padre) : tFormBaseDialogo(Padre) {
    // The sheet's own words, already English.
    fIgnorarIdioma = true;
    fCentradoPantalla = true;
    setObjectName(QStringLiteral("FormEditarHojaCalcModif"));
    // With the customize hint Qt shows just the title bar asked for, without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* capa = new QVBoxLayout(this);
    auto radio = [this, capa](const char* Nombre) {
        auto* r = new QRadioButton(this);
        r->setObjectName(QLatin1String(Nombre));
        capa->addWidget(r);
        return r;
    };
    rbRw = radio("rbRw");
    rbCol = radio("rbCol");
    rbShiftCol = radio("rbShiftCol");
    rbShiftRw = radio("rbShiftRw");
    auto* botones = new QDialogButtonBox(this);
    QPushButton* aceptar = botones->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("BtnAceptar"));
    aceptar->setDefault(true);
    QPushButton* cancelar = botones->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    capa->addWidget(botones);
    Preparar_Formulario();
}

// The shift options cross names with values: rbShiftCol moves cells sideways and so gives dcFila,
// rbShiftRw moves them up or down and gives dcColumna. Whole columns are the answer when none of
// the other three is checked.
tDesplazamientoCeldas TFormEditarHojaCalcModif::Desplazamiento() const {
    if (rbShiftCol->isChecked()) return dcFila;
    if (rbShiftRw->isChecked()) return dcColumna;
    if (rbRw->isChecked()) return dcFilas_Enteras;
    return dcColumnas_Enteras;
}

// One dialog object can serve both uses, as the captions and the checked option are set again on
// each call. Modo is written only on OK, so after a cancel it still holds the earlier value and
// the caller must look at the result.
bool TFormEditarHojaCalcModif::Ejecutar(bool Insertar) {
    setWindowTitle(Insertar ? QStringLiteral("Insert") : QStringLiteral("Delete"));
    rbShiftCol->setText(Insertar ? QStringLiteral("Shift cells right") : QStringLiteral("Shift cells left"));
    rbShiftRw->setText(Insertar ? QStringLiteral("Shift cells bottom") : QStringLiteral("Shift cells top"));
    rbRw->setText(QStringLiteral("Entire row"));
    rbCol->setText(QStringLiteral("Entire column"));
    rbRw->setChecked(true);
    rbRw->setFocus();
    if (exec() != QDialog::Accepted) return false;
    Modo = Desplazamiento();
    return true;
}
