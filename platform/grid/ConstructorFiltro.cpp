// The filter builder dialog.
#include "platform/grid/ConstructorFiltro.h"

#include "platform/grid/OperadoresFiltro.h"
#include "platform/grid/TextosGrid.h"
#include "platform/grid/VistaGrid.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Marks in column 0 whether a tree row is a group (true) or a condition (false); Es_Grupo reads
// it.
constexpr int kRolGrupo = Qt::UserRole;
// Must stay in the order in which Nuevo_Grupo fills the union combo: Leer turns the combo's index
// straight into an entry here, and loading goes the other way.
const tOperadorLogico kUniones[] = {tOperadorLogico::fboAnd, tOperadorLogico::fboOr, tOperadorLogico::fboNotAnd,
                                    tOperadorLogico::fboNotOr};
}  // namespace

tConstructorFiltro::tConstructorFiltro(tVistaGrid& Vista, QWidget* Padre) : QDialog(Padre), m_vista(Vista) {
    setObjectName(QStringLiteral("ConstructorFiltro"));
    setWindowTitle(TextosGrid::Titulo_Constructor());
    auto* l = new QVBoxLayout(this);
    m_arbol = new QTreeWidget(this);
    m_arbol->setObjectName(QStringLiteral("Arbol"));
    m_arbol->setColumnCount(3);
    m_arbol->setHeaderLabels({TextosGrid::Campo(), TextosGrid::Operador(), TextosGrid::Valor()});
    m_arbol->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_arbol->setSelectionMode(QAbstractItemView::SingleSelection);
    l->addWidget(m_arbol, 1);
    auto* botones = new QHBoxLayout;
    auto* condicion = new QPushButton(TextosGrid::Anadir_Condicion(), this);
    condicion->setObjectName(QStringLiteral("AnadirCondicion"));
    auto* grupo = new QPushButton(TextosGrid::Anadir_Grupo(), this);
    grupo->setObjectName(QStringLiteral("AnadirGrupo"));
    m_borrar = new QPushButton(TextosGrid::Borrar(), this);
    m_borrar->setObjectName(QStringLiteral("Borrar"));
    for (QPushButton* b : {condicion, grupo, m_borrar}) {
        // Buttons in a dialog are auto-default unless told otherwise, and Enter in a value's line
        // edit could then press one of these.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    botones->addStretch(1);
    l->addLayout(botones);
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    b->setObjectName(QStringLiteral("Botones"));
    b->button(QDialogButtonBox::Ok)->setText(TextosGrid::Aceptar());
    b->button(QDialogButtonBox::Cancel)->setText(TextosGrid::Cancelar());
    connect(b, &QDialogButtonBox::accepted, this, &tConstructorFiltro::accept);
    connect(b, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(b);

    const tListaCriterios& raiz = m_vista.DataController()->Filter().Root();
    // The operator's place in kUniones is the combo index: fboOr is found at 1 and selects the
    // second text.
    m_raiz = Nuevo_Grupo(nullptr, int(std::find(std::begin(kUniones), std::end(kUniones), raiz.BoolOperatorKind) - std::begin(kUniones)));
    Cargar(raiz, m_raiz);
    m_arbol->expandAll();
    m_arbol->setCurrentItem(m_raiz);

    connect(condicion, &QPushButton::clicked, this, [this]() {
        QTreeWidgetItem* g = Grupo_Elegido();
        QTreeWidgetItem* c = Nueva_Condicion(g, nullptr);
        g->setExpanded(true);
        m_arbol->setCurrentItem(c);
    });
    connect(grupo, &QPushButton::clicked, this, [this]() {
        QTreeWidgetItem* g = Grupo_Elegido();
        QTreeWidgetItem* n = Nuevo_Grupo(g, 0);
        g->setExpanded(true);
        m_arbol->setCurrentItem(n);
    });
    connect(m_borrar, &QPushButton::clicked, this, [this]() {
        QTreeWidgetItem* i = m_arbol->currentItem();
        if (!i || i == m_raiz) return;  // the root group stays: an empty one is "no filter"
        // Deleting the item also takes it out of the tree, and a group goes with its whole
        // subtree.
        delete i;
    });
    connect(m_arbol, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Actual) {
        m_borrar->setEnabled(Actual && Actual != m_raiz);
    });
    // The root was made current before the signal above was connected, so the button's first state
    // is set by hand.
    m_borrar->setEnabled(false);
    resize(640, 400);
}

// Both kinds of row hold a combo in column 0, so the row's kind decides which of Union and Campo
// answers; the other returns null.
QComboBox* tConstructorFiltro::Union(QTreeWidgetItem* I) const {
    return Es_Grupo(I) ? qobject_cast<QComboBox*>(m_arbol->itemWidget(I, 0)) : nullptr;
}
QComboBox* tConstructorFiltro::Campo(QTreeWidgetItem* I) const {
    return Es_Grupo(I) ? nullptr : qobject_cast<QComboBox*>(m_arbol->itemWidget(I, 0));
}
// Null for a group row, which has no widgets in columns 1 and 2; the same goes for Valor.
QComboBox* tConstructorFiltro::Operador(QTreeWidgetItem* I) const { return qobject_cast<QComboBox*>(m_arbol->itemWidget(I, 1)); }
QLineEdit* tConstructorFiltro::Valor(QTreeWidgetItem* I) const { return qobject_cast<QLineEdit*>(m_arbol->itemWidget(I, 2)); }
bool tConstructorFiltro::Es_Grupo(QTreeWidgetItem* I) const { return I && I->data(0, kRolGrupo).toBool(); }

// A null parent makes a top-level row, which the constructor uses for the root alone. An index
// outside the combo is clamped to its ends.
QTreeWidgetItem* tConstructorFiltro::Nuevo_Grupo(QTreeWidgetItem* Padre, int Union) {
    auto* i = Padre ? new QTreeWidgetItem(Padre) : new QTreeWidgetItem(m_arbol);
    i->setData(0, kRolGrupo, true);
    auto* u = new QComboBox(m_arbol);
    u->setObjectName(QStringLiteral("Union"));
    u->addItems({TextosGrid::Y(), TextosGrid::O(), TextosGrid::No_Y(), TextosGrid::No_O()});
    u->setCurrentIndex(std::clamp(Union, 0, 3));
    m_arbol->setItemWidget(i, 0, u);
    return i;
}

// With a null Item the row starts on the first column's field and an empty value; otherwise it
// shows the stored condition.
QTreeWidgetItem* tConstructorFiltro::Nueva_Condicion(QTreeWidgetItem* Padre, const tItemCriterio* Item) {
    auto* i = new QTreeWidgetItem(Padre);
    i->setData(0, kRolGrupo, false);
    auto* campo = new QComboBox(m_arbol);
    campo->setObjectName(QStringLiteral("Campo"));
    // The caption is what the user sees, the field name goes along as item data: Tipo_De and Leer
    // work with that data. Columns without a field cannot be filtered on and are left out.
    for (int c = 0; c < m_vista.ColumnCount(); ++c) {
        const tColumnaGrid* col = m_vista.Columns(c);
        if (!col->FieldName().isEmpty()) campo->addItem(col->Caption(), col->FieldName());
    }
    // A condition on a field no column shows is kept as it is, under its field name.
    if (Item && campo->findData(Item->FieldName, Qt::UserRole, Qt::MatchFixedString) < 0) campo->addItem(Item->FieldName, Item->FieldName);
    // MatchFixedString ignores case, so a condition stored under another spelling of the name
    // still selects its column.
    if (Item) campo->setCurrentIndex(campo->findData(Item->FieldName, Qt::UserRole, Qt::MatchFixedString));
    auto* op = new QComboBox(m_arbol);
    op->setObjectName(QStringLiteral("Operador"));
    auto* valor = new QLineEdit(m_arbol);
    valor->setObjectName(QStringLiteral("Valor"));
    m_arbol->setItemWidget(i, 0, campo);
    m_arbol->setItemWidget(i, 1, op);
    m_arbol->setItemWidget(i, 2, valor);
    // Needs the three widgets already set on the row, since it finds them through the tree.
    Campo_Cambiado(i);
    if (Item) {
        const tColumnaGrid* col = m_vista.GetColumnByFieldName(Item->FieldName);
        // Filled a second time, now with the stored operator selected, over the list that
        // Campo_Cambiado has just made with a default one.
        OperadoresFiltro::Llenar_Combo(op, col ? m_vista.Tipo_Columna(*col) : tTipoCampo::Desconocido, OperadoresFiltro::De_Item(*Item));
        if (!Item->Value.isNull()) valor->setText(OperadoresFiltro::Texto_Valor(Item->Value));
        Operador_Cambiado(i);
    }
    // Connected last, so that filling the row above does not run these handlers; the code above
    // calls them itself where needed.
    connect(campo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, i]() { Campo_Cambiado(i); });
    connect(op, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, i]() { Operador_Cambiado(i); });
    // Takes away the red background that Leer gives a value it could not read, as soon as the text
    // is edited.
    connect(valor, &QLineEdit::textChanged, valor, [valor]() { valor->setStyleSheet(QString()); });
    return i;
}

// Walks the criteria depth first and adds rows in the same order; Leer makes the reverse trip.
// IsItemList decides which of the two static casts is valid.
void tConstructorFiltro::Cargar(const tListaCriterios& L, QTreeWidgetItem* Grupo) {
    for (int i = 0; i < L.Count(); ++i) {
        const tNodoCriterio& n = L.Items(i);
        if (n.IsItemList()) {
            const auto& sub = static_cast<const tListaCriterios&>(n);
            QTreeWidgetItem* g = Nuevo_Grupo(
                Grupo, int(std::find(std::begin(kUniones), std::end(kUniones), sub.BoolOperatorKind) - std::begin(kUniones)));
            Cargar(sub, g);
        } else {
            Nueva_Condicion(Grupo, &static_cast<const tItemCriterio&>(n));
        }
    }
}

QTreeWidgetItem* tConstructorFiltro::Grupo_Elegido() const {
    QTreeWidgetItem* i = m_arbol->currentItem();
    if (!i) return m_raiz;
    // Conditions are created under a group, so the parent of one is the group it belongs to.
    return Es_Grupo(i) ? i : i->parent();
}

// A field without a column in the view has no known type and gets Desconocido, both when operators
// are listed and when the value is read.
static tTipoCampo Tipo_De(tVistaGrid& V, const QComboBox* Campo) {
    const tColumnaGrid* c = V.GetColumnByFieldName(Campo->currentData().toString());
    return c ? V.Tipo_Columna(*c) : tTipoCampo::Desconocido;
}

void tConstructorFiltro::Campo_Cambiado(QTreeWidgetItem* I) {
    QComboBox* op = Operador(I);
    // Read before the combo is refilled, so that the operator chosen for the old field can be
    // asked for again with the new one. An empty combo, as in a new row, starts from a default
    // operator.
    const tOperadorDialogo antes = op->count() ? OperadoresFiltro::Del_Combo(op, Tipo_De(m_vista, Campo(I))) : tOperadorDialogo{};
    // Refilling changes the combo's current index; unblocked, that would run Operador_Cambiado on
    // a half-filled list. It is called once below instead.
    const QSignalBlocker b(op);
    OperadoresFiltro::Llenar_Combo(op, Tipo_De(m_vista, Campo(I)), antes);
    Operador_Cambiado(I);
}

void tConstructorFiltro::Operador_Cambiado(QTreeWidgetItem* I) {
    const tOperadorDialogo o = OperadoresFiltro::Del_Combo(Operador(I), Tipo_De(m_vista, Campo(I)));
    Valor(I)->setEnabled(OperadoresFiltro::Lleva_Valor(o));
    Valor(I)->setPlaceholderText(OperadoresFiltro::Lleva_Lista(o) ? QStringLiteral("a;b") : QString());
}

// Reads a group and its subgroups into L, and stops at the first value that cannot be read. L is
// then only partly filled, so the caller must discard it.
bool tConstructorFiltro::Leer(QTreeWidgetItem* Grupo, tListaCriterios& L) {
    L.BoolOperatorKind = kUniones[std::clamp(Union(Grupo)->currentIndex(), 0, 3)];
    for (int h = 0; h < Grupo->childCount(); ++h) {
        QTreeWidgetItem* i = Grupo->child(h);
        if (Es_Grupo(i)) {
            // The operator passed here is provisional: the nested call first sets the one shown in
            // the subgroup's combo.
            if (!Leer(i, L.AddItemList(tOperadorLogico::fboAnd))) return false;
            continue;
        }
        const tTipoCampo tipo = Tipo_De(m_vista, Campo(i));
        const tOperadorDialogo o = OperadoresFiltro::Del_Combo(Operador(i), tipo);
        QVariant v;
        if (OperadoresFiltro::Lleva_Valor(o)) {
            bool ok = false;
            v = OperadoresFiltro::Valor(Valor(i)->text(), tipo, OperadoresFiltro::Lleva_Lista(o), &ok);
            // A range needs exactly two values: a list of one or of three fails here even if each
            // value was read well.
            if (ok && (o.Op == tOperadorCriterio::foBetween || o.Op == tOperadorCriterio::foNotBetween)) ok = v.toList().size() == 2;
            if (!ok) {
                // The faulty condition is coloured, selected and given the focus, so the user
                // lands on what has to be corrected.
                Valor(i)->setStyleSheet(QStringLiteral("background: #ffd0d0;"));
                m_arbol->setCurrentItem(i);
                Valor(i)->setFocus();
                return false;
            }
        }
        OperadoresFiltro::Anadir(L, Campo(i)->currentData().toString(), o, v, Valor(i)->text());
    }
    return true;
}

void tConstructorFiltro::accept() {
    // Built apart from the live filter: when a value fails, the return below leaves the dialog
    // open and the filter untouched.
    tListaCriterios nueva;
    if (!Leer(m_raiz, nueva)) return;
    tCriteriosFiltro& f = m_vista.DataController()->Filter();
    f.BeginUpdate();
    f.Root().Assign(nueva);
    // A filter with conditions is switched on even if it was off before; for an empty one the flag
    // stays as it was.
    if (!f.IsEmpty()) f.SetActive(true);
    f.Changed();
    f.EndUpdate();
    m_vista.Repintar();
    QDialog::accept();
}
