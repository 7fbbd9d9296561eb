// The file types' dialog and list window.
#include "catalogues/reference/TiposFichero.h"

#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

bool Hay_Extensiones(const QString& Lista) { return !Lista.trimmed().isEmpty(); }

TFormEditarTipoFichero::TFormEditarTipoFichero(QWidget* Padre) : TFormEditarReferencia(16, Padre) {
    LblNotas->setText(QStringLiteral("&Notas"));
    LblExtensiones = new QLabel(QStringLiteral("&Extensiones"), PanelDatos);
    LblExtensiones->setObjectName(QStringLiteral("LblExtensiones"));
    mExtensiones = new tDBMemo(PanelDatos);
    mExtensiones->setObjectName(QStringLiteral("mExtensiones"));
    mExtensiones->SetDataSource(Ds);
    mExtensiones->SetDataField(QStringLiteral("mExtensiones"));
    LblExtensiones->setBuddy(mExtensiones);
    connect(mExtensiones, &tDBMemo::Cambiado, this, &TFormEditarTipoFichero::Actualizar_Boton_Aceptar);
    // The list goes between the name and the notes: the notes move one row down.
    auto* rejilla = static_cast<QGridLayout*>(PanelDatos->layout());
    rejilla->removeWidget(LblNotas);
    rejilla->removeWidget(mNotas);
    rejilla->addWidget(LblExtensiones, 1, 0, Qt::AlignTop);
    rejilla->addWidget(mExtensiones, 1, 1, 1, 3);
    rejilla->addWidget(LblNotas, 2, 0, Qt::AlignTop);
    rejilla->addWidget(mNotas, 2, 1, 1, 3);
    rejilla->setRowStretch(1, 1);
    rejilla->setRowStretch(2, 1);
    setTabOrder(edNombre, mExtensiones);
    setTabOrder(mExtensiones, mNotas);
    Preparar();
}

void TFormEditarTipoFichero::Actualizar_Boton_Aceptar() {
    if (!Mostrado() || Modo_Edicion() == meBorrar) return;
    // A type without extensions would never be found for a file: it needs one, and a list of
    // blank lines is no list.
    BtnAceptar->setEnabled(!edNombre->text().trimmed().isEmpty() && Hay_Extensiones(mExtensiones->toPlainText()));
}

TFormTiposFichero::TFormTiposFichero(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    // The one-line form of the list shows; the list itself is there for the user to bring back.
    if (auto* grid = findChild<tGrid*>(QStringLiteral("cxGrid")))
        for (int i = 0; i < grid->LevelCount(); ++i)
            if (tVistaGrid* v = grid->Levels(i)->GridView())
                if (tColumnaGrid* c = v->GetColumnByFieldName(QStringLiteral("mExtensiones"))) c->SetVisible(false);
    Preparar();
}
