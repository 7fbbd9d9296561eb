// The data-aware navigator.
#include "platform/dbctrls/DBNavigator.h"

#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/dbctrls/EnlaceDatos.h"
#include "platform/system/vista/IconoEstandar.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QStyle>
#include <QToolButton>

namespace {
// Shows a row of buttons that move through and edit the dataset behind a tEnlaceDatos link. The
// constructor builds the buttons from kBotones, and a click goes through BtnClick to the matching
// dataset call. Actualizar recomputes which buttons are enabled whenever the link signals, the
// source is set or an action ends. The button's number ties it all together: the enum, kBotones,
// m_botones and the enabled table must keep the same order.
struct tDefBoton {
    const char* Nombre;
    const char* Hint;
    QStyle::StandardPixmap Icono;
};
// The hints are the engine component's own English texts, as the original control shows them.
const tDefBoton kBotones[NUM_BOTONES_NAVEGADOR] = {
    {"BtnFirst", "First record", QStyle::SP_MediaSkipBackward},
    {"BtnPrior", "Prior record", QStyle::SP_MediaSeekBackward},
    {"BtnNext", "Next record", QStyle::SP_MediaSeekForward},
    {"BtnLast", "Last record", QStyle::SP_MediaSkipForward},
    {"BtnInsert", "Insert record", QStyle::SP_FileDialogNewFolder},
    {"BtnDelete", "Delete record", QStyle::SP_TrashIcon},
    {"BtnEdit", "Edit record", QStyle::SP_FileDialogDetailedView},
    {"BtnPost", "Post edit", QStyle::SP_DialogApplyButton},
    {"BtnCancel", "Cancel edit", QStyle::SP_DialogCancelButton},
    {"BtnRefresh", "Refresh data", QStyle::SP_BrowserReload},
};
}  // namespace

tDBNavigator::tDBNavigator(QWidget* Padre) : QWidget(Padre), m_enlace(new tEnlaceDatos(this)) {
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    for (int i = 0; i < NUM_BOTONES_NAVEGADOR; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(kBotones[i].Nombre));
        b->setIcon(Icono_Estandar(this, kBotones[i].Icono));
        b->setToolTip(QString::fromLatin1(kBotones[i].Hint));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, i] { BtnClick(tBotonNavegador(i)); });
        fila->addWidget(b);
        m_botones[size_t(i)] = b;
    }
    // An owner may replace this, or empty it to delete without asking.
    Confirmar_Borrado = [this] {
        return QMessageBox::question(this, QString(), QStringLiteral("Delete record?")) == QMessageBox::Yes;
    };
    connect(m_enlace, &tEnlaceDatos::Cargar, this, &tDBNavigator::Actualizar);
    connect(m_enlace, &tEnlaceDatos::EstadoCambiado, this, &tDBNavigator::Actualizar);
    Actualizar();
}

void tDBNavigator::SetDataSource(tFuenteDatos* Fuente) {
    m_enlace->SetDataSource(Fuente);
    Actualizar();
}

// Buttons left out of the list are hidden. The list's order has no effect: the layout keeps the
// order of the enum.
void tDBNavigator::SetVisibleButtons(std::initializer_list<tBotonNavegador> Botones) {
    for (QToolButton* b : m_botones) b->setVisible(false);
    for (tBotonNavegador b : Botones) m_botones[size_t(b)]->setVisible(true);
}

void tDBNavigator::Actualizar() {
    tDataset* d = m_enlace->DataSet();
    const bool activo = d && d->Active();
    const bool navegando = activo && d->State() == dsBrowse;
    const bool editando = activo && (d->State() == dsEdit || d->State() == dsInsert);
    // An inactive or missing dataset counts as empty, and the short circuit keeps d from being
    // used when it is null.
    const bool vacio = !activo || d->IsEmpty();
    const bool modificable = activo && d->CanModify();
    // Standing on the first row is enough to turn First and Prior off, even when Bof() is not yet
    // true.
    const bool bof = !activo || d->Bof() || d->RecNo() <= 1;
    // Asked only while it decides something; the rows are not counted for it.
    const bool eof = !navegando || vacio || d->Eof() || d->En_Ultimo();
    // In enum order. Browsing row 1 of 3 in a modifiable dataset enables Next, Last, Insert,
    // Delete, Edit and Refresh; while editing, just Post and Cancel; on an empty modifiable
    // dataset, Insert and Refresh.
    const bool habilitado[NUM_BOTONES_NAVEGADOR] = {
        navegando && !vacio && !bof, navegando && !vacio && !bof, navegando && !vacio && !eof,
        navegando && !vacio && !eof, modificable && !editando,    modificable && navegando && !vacio,
        modificable && navegando && !vacio, editando, editando, navegando};
    for (int i = 0; i < NUM_BOTONES_NAVEGADOR; ++i) m_botones[size_t(i)]->setEnabled(habilitado[i]);
}

void tDBNavigator::BtnClick(tBotonNavegador B) {
    tDataset* d = m_enlace->DataSet();
    // Code can call this directly, so the enabled state is checked here too. A button that is
    // merely hidden still runs.
    if (!d || !m_botones[size_t(B)]->isEnabled()) return;
    switch (B) {
        case nbFirst: d->First(); break;
        case nbPrior: d->Prior(); break;
        case nbNext: d->Next(); break;
        case nbLast: d->Last(); break;
        case nbInsert: d->Insert(); break;
        case nbDelete:
            if (!Confirmar_Borrado || Confirmar_Borrado()) d->Delete();
            break;
        case nbEdit: d->Edit(); break;
        case nbPost: d->Post(); break;
        case nbCancel: d->Cancel(); break;
        case nbRefresh: d->Refresh(); break;
    }
    // Brings the buttons up to date with the dataset's new position and state, also after a
    // declined delete.
    Actualizar();
}
