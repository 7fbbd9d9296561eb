// The column chooser of a view.
#include "platform/grid/PersonalizacionColumnas.h"

#include "platform/grid/TextosGrid.h"
#include "platform/grid/VistaGrid.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Columns with a caption of their own: the ones left with their field's name are the list's
// working columns (keys, lookup links), not meant to be shown.
bool tPersonalizacionColumnas::Ofrecida(const tColumnaGrid& C) {
    // The comparison is exact, so a caption that differs from the field name only by case counts
    // as its own: field "ID" with caption "Id" is offered.
    return !C.Caption().isEmpty() && C.Caption() != C.FieldName();
}

// The list is filled once before its itemChanged signal is connected, so the first load writes
// nothing back to the view. After that, a check goes to the view through SetVisible, and changes
// in the view or its columns come back through Cargar.
tPersonalizacionColumnas::tPersonalizacionColumnas(tVistaGrid& Vista, QWidget* Padre)
    : QDialog(Padre, Qt::Tool), m_vista(Vista) {
    setObjectName(QStringLiteral("ColumnsCustomization"));
    setWindowTitle(TextosGrid::Titulo_Columnas());
    auto* capas = new QVBoxLayout(this);
    capas->addWidget(new QLabel(TextosGrid::Explicacion_Columnas(), this));
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("ListaColumnas"));
    capas->addWidget(m_lista);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botones->button(QDialogButtonBox::Close)->setText(TextosGrid::Cerrar());
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::close);
    capas->addWidget(botones);
    resize(240, 320);
    Cargar();
    connect(m_lista, &QListWidget::itemChanged, this, [this](QListWidgetItem* I) {
        // Filling an item emits itemChanged as well; without this test Cargar would write its own
        // checks back to the view.
        if (m_cargando) return;
        // The item carries the column's index in the view, not its row here, because columns that
        // are not offered are skipped. With columns 0 and 2 offered, row 1 holds 2.
        const int c = I->data(Qt::UserRole).toInt();
        if (c >= 0 && c < m_vista.ColumnCount()) m_vista.Columns(c)->SetVisible(I->checkState() == Qt::Checked);
    });
    // Columns hidden or shown elsewhere, added or moved, while the window is open.
    connect(&m_vista, &tVistaGrid::ColumnasCambiadas, this, &tPersonalizacionColumnas::Cargar);
    for (int i = 0; i < m_vista.ColumnCount(); ++i)
        connect(m_vista.Columns(i), &tColumnaGrid::Cambiada, this, &tPersonalizacionColumnas::Cargar);
}

void tPersonalizacionColumnas::Cargar() {
    m_cargando = true;
    // The same columns: only the checks follow (the list is never rebuilt under a check the user
    // is making).
    QVector<int> columnas;
    for (int i = 0; i < m_vista.ColumnCount(); ++i)
        if (Ofrecida(*m_vista.Columns(i))) columnas << i;
    // An equal count does not mean the same columns: a move changes which column a row stands for.
    // Index, caption and check are therefore all rewritten in place.
    if (m_lista->count() == columnas.size()) {
        for (int j = 0; j < m_lista->count(); ++j) {
            const tColumnaGrid* c = m_vista.Columns(columnas[j]);
            QListWidgetItem* item = m_lista->item(j);
            item->setData(Qt::UserRole, columnas[j]);
            item->setText(c->Caption());
            item->setCheckState(c->Visible() ? Qt::Checked : Qt::Unchecked);
        }
        m_cargando = false;
        return;
    }
    // The row number is kept, not the column, because clear() drops the current row. A shorter
    // list may no longer have that row, hence the range test after filling.
    const int actual = m_lista->currentRow();
    m_lista->clear();
    for (const int i : columnas) {
        const tColumnaGrid* c = m_vista.Columns(i);
        auto* item = new QListWidgetItem(c->Caption(), m_lista);
        item->setData(Qt::UserRole, i);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(c->Visible() ? Qt::Checked : Qt::Unchecked);
    }
    if (actual >= 0 && actual < m_lista->count()) m_lista->setCurrentRow(actual);
    m_cargando = false;
}

// The window is found again by the object name its constructor sets, among the view's direct
// children, so a second call raises the open one. Closing deletes it, so callers must not keep the
// returned pointer past that.
tPersonalizacionColumnas* Mostrar_Personalizacion_Columnas(tVistaGrid& Vista) {
    auto* p = Vista.findChild<tPersonalizacionColumnas*>(QStringLiteral("ColumnsCustomization"), Qt::FindDirectChildrenOnly);
    if (!p) {
        p = new tPersonalizacionColumnas(Vista, &Vista);
        p->setAttribute(Qt::WA_DeleteOnClose);
    }
    p->show();
    p->raise();
    p->activateWindow();
    return p;
}
