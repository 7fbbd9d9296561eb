// The navigator of a grid view.
#include "platform/grid/NavegadorGrid.h"

#include "platform/db/FuenteDatos.h"
#include "platform/system/vista/IconoEstandar.h"
#include "platform/grid/LogGrid.h"
#include "platform/grid/VistaGrid.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

// Builds a row of tool buttons from a table and turns a click into a move of the view's focused
// row, a dataset command or the FiltroPedido signal. Clicks arrive at Pulsar, which ends in
// Actualizar so that the buttons match the position and state the command left. Building the
// buttons does not set their enabled state, so Actualizar must also be called for the first state
// and after changes made elsewhere. One bookmark is held in m_marca, and saving another replaces
// it.
tNavegadorGrid::tNavegadorGrid(tVistaGrid* Vista) : QWidget(Vista), m_vista(Vista) {
    setObjectName(QStringLiteral("Navigator"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    struct tDef {
        const char* Nombre;
        QStyle::StandardPixmap Icono;
        const char* Texto;
    };
    // The entries must stay in the order of tBoton: the loop index picks the entry, the slot in
    // m_botones and the command passed to Pulsar.
    static const tDef defs[nbCount] = {
        {"First", QStyle::SP_MediaSkipBackward, "|<"},   {"PriorPage", QStyle::SP_MediaSeekBackward, "<<"},
        {"Prior", QStyle::SP_ArrowLeft, "<"},            {"Next", QStyle::SP_ArrowRight, ">"},
        {"NextPage", QStyle::SP_MediaSeekForward, ">>"}, {"Last", QStyle::SP_MediaSkipForward, ">|"},
        {"Insert", QStyle::SP_FileDialogNewFolder, "+"}, {"Delete", QStyle::SP_TrashIcon, "-"},
        {"Edit", QStyle::SP_FileDialogDetailedView, "^"}, {"Post", QStyle::SP_DialogApplyButton, "ok"},
        {"Cancel", QStyle::SP_DialogCancelButton, "x"}, {"Refresh", QStyle::SP_BrowserReload, "r"},
        {"SaveBookmark", QStyle::SP_DialogSaveButton, "m"}, {"GotoBookmark", QStyle::SP_DialogOpenButton, "g"},
        {"Filter", QStyle::SP_FileDialogContentsView, "f"}};
    for (int i = 0; i < nbCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(defs[i].Nombre));
        b->setIcon(Icono_Estandar(this, defs[i].Icono));
        b->setText(QString::fromLatin1(defs[i].Texto));
        b->setAutoRaise(true);
        // Without a focus policy a click leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        // The index is captured by value because the lambda runs long after the loop has ended.
        connect(b, &QToolButton::clicked, this, [this, i]() { Pulsar(tBoton(i)); });
        l->addWidget(b);
        m_botones[i] = b;
    }
    // The record commands are the window's, not the grid's: hidden unless a caller shows them.
    for (tBoton b : {nbInsert, nbDelete, nbEdit, nbPost, nbCancel}) m_botones[b]->hide();
    l->addStretch(1);
}

void tNavegadorGrid::SetHint(tBoton B, const QString& Texto) { m_botones[B]->setToolTip(Texto); }

void tNavegadorGrid::Pulsar(tBoton B) {
    tDataset* d = m_vista->DataController()->DataSet();
    const int n = m_vista->RowCount();
    const int f = m_vista->FocusedRow();
    // At least 1, so the page buttons still move when the view reports no full row.
    const int pagina = std::max(1, m_vista->Filas_Pagina());
    switch (B) {
        case nbFirst: m_vista->SetFocusedRow(0); break;
        case nbPriorPage: m_vista->SetFocusedRow(std::max(0, f - pagina)); break;
        case nbPrior: m_vista->SetFocusedRow(std::max(0, f - 1)); break;
        case nbNext: m_vista->SetFocusedRow(std::min(n - 1, f + 1)); break;
        // Clamped to the last row: with 30 rows, focus on 15 and a page of 20, the target is 29
        // and not 35.
        case nbNextPage: m_vista->SetFocusedRow(std::min(n - 1, f + pagina)); break;
        case nbLast: m_vista->SetFocusedRow(n - 1); break;
        case nbFilter: Q_EMIT FiltroPedido(); break;
        default:
            // Moves and the filter request are handled above without looking at the dataset; the
            // commands below need it present and active.
            if (!d || !d->Active()) break;
            switch (B) {
                case nbInsert: d->Insert(); break;
                case nbDelete: d->Delete(); break;
                case nbEdit: d->Edit(); break;
                case nbPost: d->Post(); break;
                case nbCancel: d->Cancel(); break;
                case nbRefresh: d->Refresh(); break;
                case nbSaveBookmark: m_marca = d->GetBookmark(); break;
                case nbGotoBookmark:
                    if (m_marca.Valido()) {
                        d->GotoBookmark(m_marca);
                        // The bookmark moves the dataset, so the view's focus is then set to the
                        // row the controller gives for that record.
                        m_vista->SetFocusedRow(m_vista->DataController()->Fila_Actual());
                    }
                    break;
                default: break;
            }
    }
    Actualizar();
}

void tNavegadorGrid::Actualizar() {
    tDataset* d = m_vista->DataController()->DataSet();
    const bool activo = d && d->Active();
    // True only with a dataset that is active and in browse state, so the later tests can use d
    // after it without a null check. In any other active state only post and cancel are enabled.
    const bool navegando = activo && d->State() == dsBrowse;
    const int n = m_vista->RowCount(), f = m_vista->FocusedRow();
    for (tBoton b : {nbFirst, nbPriorPage, nbPrior}) m_botones[b]->setEnabled(navegando && f > 0);
    // With no rows n - 1 is -1, so a focused row of -1 or above leaves these disabled.
    for (tBoton b : {nbNext, nbNextPage, nbLast}) m_botones[b]->setEnabled(navegando && f < n - 1);
    m_botones[nbInsert]->setEnabled(navegando && d->CanModify());
    m_botones[nbDelete]->setEnabled(navegando && d->CanModify() && n > 0);
    m_botones[nbEdit]->setEnabled(navegando && d->CanModify() && n > 0);
    m_botones[nbPost]->setEnabled(activo && !navegando);
    m_botones[nbCancel]->setEnabled(activo && !navegando);
    m_botones[nbRefresh]->setEnabled(navegando);
    m_botones[nbSaveBookmark]->setEnabled(navegando && n > 0);
    m_botones[nbGotoBookmark]->setEnabled(navegando && m_marca.Valido());
}
