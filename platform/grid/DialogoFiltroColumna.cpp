// The custom filter dialog of one column.
#include "platform/grid/DialogoFiltroColumna.h"

#include "platform/grid/OperadoresFiltro.h"
#include "platform/grid/TextosGrid.h"
#include "platform/grid/VistaGrid.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

// Builds a dialog with two rows, each an operator box and an editable value box, joined by "and"
// or "or", and turns them into one column's conditions in the view's filter. The constructor fills
// the boxes, then Cargar copies in the conditions the filter already holds. Choosing an operator
// runs Operador_Cambiado, which enables or disables that row's value box. On OK, accept reads each
// row through Leer_Valor and replaces the column's conditions, or keeps the dialog open when a
// value can't be read. The methods share the operator index kept as item data, which refers to the
// list Para_Tipo gives for m_tipo.
tDialogoFiltroColumna::tDialogoFiltroColumna(tVistaGrid& Vista, tColumnaGrid& Columna, QWidget* Padre,
                                             tListaValoresFiltro Valores)
    : QDialog(Padre), m_vista(Vista), m_columna(Columna), m_tipo(Vista.Tipo_Columna(Columna)) {
    setObjectName(QStringLiteral("DialogoFiltroColumna"));
    setWindowTitle(TextosGrid::Titulo_Filtro_Columna());
    // A caller may pass a ready list of values; only a null one is read from the view here. This
    // has to come before the list is moved into the model below.
    if (!Valores) Valores = std::make_shared<const QVector<tValorListaFiltro>>(m_vista.Valores_Filtro(m_columna));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(TextosGrid::Mostrar_Filas(), this));
    auto* titulo = new QLabel(QStringLiteral("<b>%1</b>").arg(m_columna.Caption().toHtmlEscaped()), this);
    titulo->setObjectName(QStringLiteral("Columna"));
    l->addWidget(titulo);
    auto* g = new QGridLayout;
    // Both value boxes show the one list, with a fixed width instead of one measured on every text.
    auto* modelo = new tModeloValoresFiltro(std::move(Valores), {}, this);
    for (int i = 0; i < 2; ++i) {
        m_operador[i] = new QComboBox(this);
        m_operador[i]->setObjectName(QStringLiteral("Operador%1").arg(i + 1));
        m_valor[i] = new QComboBox(this);
        m_valor[i]->setObjectName(QStringLiteral("Valor%1").arg(i + 1));
        m_valor[i]->setEditable(true);
        // Pressing Enter on typed text must not add it as an entry, since both boxes share one
        // model.
        m_valor[i]->setInsertPolicy(QComboBox::NoInsert);
        m_valor[i]->setMinimumWidth(180);
        // The first entry of the operators is "no condition".
        m_operador[i]->addItem(QString(), -1000);
        const QVector<tOperadorDialogo> ops = OperadoresFiltro::Para_Tipo(m_tipo);
        // The data is the index into ops, not the row in the box: the blank entry takes row 0, so
        // operator 0 sits in row 1.
        for (int o = 0; o < ops.size(); ++o) m_operador[i]->addItem(OperadoresFiltro::Texto(ops[o]), o);
        m_valor[i]->setModel(modelo);
        m_valor[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_valor[i]->setMinimumContentsLength(20);
        // One line per value: the pop-up lays out none of them to know its size. It opens as
        // wide as a sample of the texts needs (long titles would otherwise lose their middles).
        if (auto* v = qobject_cast<QListView*>(m_valor[i]->view())) {
            v->setUniformItemSizes(true);
            // The 30 is added before the cap: a sample 200 wide gives 230, one 600 wide gives 500.
            v->setMinimumWidth(std::min(modelo->Ancho_Texto(v->fontMetrics()) + 30, 500));
        }
        // Setting the model selects its first entry, so the selection and the text are cleared to
        // start with an empty value.
        m_valor[i]->setCurrentIndex(-1);
        m_valor[i]->setEditText(QString());
        connect(m_operador[i], qOverload<int>(&QComboBox::currentIndexChanged), this, [this, i]() { Operador_Cambiado(i); });
        // Takes away the red background Leer_Valor sets on a rejected value as soon as the text
        // changes.
        connect(m_valor[i], &QComboBox::editTextChanged, this, [this, i]() { m_valor[i]->lineEdit()->setStyleSheet(QString()); });
        // The blank operator became current before the signal was connected, so the value box's
        // first state is set by hand.
        Operador_Cambiado(i);
        g->addWidget(m_operador[i], i * 2, 0);
        g->addWidget(m_valor[i], i * 2, 1);
    }
    auto* uniones = new QHBoxLayout;
    m_y = new QRadioButton(TextosGrid::Y(), this);
    m_y->setObjectName(QStringLiteral("Y"));
    m_o = new QRadioButton(TextosGrid::O(), this);
    m_o->setObjectName(QStringLiteral("O"));
    m_y->setChecked(true);
    uniones->addWidget(m_y);
    uniones->addWidget(m_o);
    uniones->addStretch(1);
    // Row 1 of the grid, left free between the two conditions, which take rows 0 and 2.
    g->addLayout(uniones, 1, 0, 1, 2);
    l->addLayout(g);
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    b->setObjectName(QStringLiteral("Botones"));
    b->button(QDialogButtonBox::Ok)->setText(TextosGrid::Aceptar());
    b->button(QDialogButtonBox::Cancel)->setText(TextosGrid::Cancelar());
    connect(b, &QDialogButtonBox::accepted, this, &tDialogoFiltroColumna::accept);
    connect(b, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(b);
    // Runs last because it sets the boxes and radio buttons made above, and relies on the
    // connections to enable the value boxes.
    Cargar();
}

// Shows the column's present condition when it is one or two plain conditions.
void tDialogoFiltroColumna::Cargar() {
    const tCriteriosFiltro& f = m_vista.DataController()->Filter();
    const tListaCriterios* lista = nullptr;
    const tListaCriterios& raiz = f.Root();
    std::vector<const tItemCriterio*> items;
    // Only the root's direct children are looked at: loose conditions on this column, and sublists
    // that Solo_Campo accepts for it.
    for (int i = 0; i < raiz.Count(); ++i) {
        const tNodoCriterio& n = raiz.Items(i);
        if (n.IsItemList()) {
            const auto& l = static_cast<const tListaCriterios&>(n);
            if (l.Solo_Campo(m_columna.FieldName())) lista = &l;
        } else if (static_cast<const tItemCriterio&>(n).FieldName.compare(m_columna.FieldName(), Qt::CaseInsensitive) == 0) {
            items.push_back(&static_cast<const tItemCriterio&>(n));
        }
    }
    if (lista && items.empty() && lista->Count() <= 2) {
        bool planos = true;
        // A nested list can't be shown in two rows, and this check must precede the casts to
        // tItemCriterio below.
        for (int i = 0; i < lista->Count(); ++i) planos = planos && !lista->Items(i).IsItemList();
        if (!planos) return;
        for (int i = 0; i < lista->Count(); ++i) items.push_back(&static_cast<const tItemCriterio&>(lista->Items(i)));
        (lista->BoolOperatorKind == tOperadorLogico::fboOr ? m_o : m_y)->setChecked(true);
    }
    // There are two rows, so three loose conditions leave the dialog blank; this also keeps i
    // within the box arrays.
    if (items.size() > 2) return;
    const QVector<tOperadorDialogo> ops = OperadoresFiltro::Para_Tipo(m_tipo);
    for (size_t i = 0; i < items.size(); ++i) {
        const int o = ops.indexOf(OperadoresFiltro::De_Item(*items[i]));
        // An operator not offered for this column type leaves its row blank, while the other
        // condition keeps its own row.
        if (o < 0) continue;
        m_operador[i]->setCurrentIndex(m_operador[i]->findData(o));
        if (!items[i]->Value.isNull()) {
            const int v = m_valor[i]->findText(items[i]->DisplayValue);
            if (v >= 0) m_valor[i]->setCurrentIndex(v);
            else m_valor[i]->setEditText(OperadoresFiltro::Texto_Valor(items[i]->Value));
        }
    }
}

// Enables the value box only for an operator that takes a value. The blank entry's -1000 fails the
// range check before ops is indexed.
void tDialogoFiltroColumna::Operador_Cambiado(int I) {
    const int o = m_operador[I]->currentData().toInt();
    const QVector<tOperadorDialogo> ops = OperadoresFiltro::Para_Tipo(m_tipo);
    m_valor[I]->setEnabled(o >= 0 && o < ops.size() && OperadoresFiltro::Lleva_Valor(ops[o]));
}

// Needs a row with a real operator, as accept checks beforehand. For an operator without a value
// it succeeds and leaves Valor untouched.
bool tDialogoFiltroColumna::Leer_Valor(int I, QVariant& Valor, QString& Texto) {
    const QVector<tOperadorDialogo> ops = OperadoresFiltro::Para_Tipo(m_tipo);
    const tOperadorDialogo op = ops[m_operador[I]->currentData().toInt()];
    Texto = m_valor[I]->currentText();
    if (!OperadoresFiltro::Lleva_Valor(op)) return true;
    // A value picked from the list is the value itself (a lookup's code, not its text).
    const int v = m_valor[I]->findText(Texto);
    // Operators that take a list skip this shortcut, so their text is always parsed, even when it
    // equals one entry.
    if (v >= 0 && !OperadoresFiltro::Lleva_Lista(op)) {
        Valor = m_valor[I]->itemData(v);
        return true;
    }
    bool ok = false;
    Valor = OperadoresFiltro::Valor(Texto, m_tipo, OperadoresFiltro::Lleva_Lista(op), &ok);
    const QVariantList lista = Valor.toList();
    // A range needs exactly two values: one or three are rejected like unreadable text.
    if (ok && (op.Op == tOperadorCriterio::foBetween || op.Op == tOperadorCriterio::foNotBetween)) ok = lista.size() == 2;
    if (!ok) {
        m_valor[I]->lineEdit()->setStyleSheet(QStringLiteral("background: #ffd0d0;"));
        m_valor[I]->setFocus();
    }
    return ok;
}

// Gathers both rows in a local list first, so a bad second value returns with the filter unchanged
// and the dialog still open.
void tDialogoFiltroColumna::accept() {
    const QVector<tOperadorDialogo> ops = OperadoresFiltro::Para_Tipo(m_tipo);
    tListaCriterios condiciones(m_o->isChecked() ? tOperadorLogico::fboOr : tOperadorLogico::fboAnd);
    for (int i = 0; i < 2; ++i) {
        const int o = m_operador[i]->currentData().toInt();
        if (o < 0 || o >= ops.size()) continue;
        QVariant v;
        QString t;
        if (!Leer_Valor(i, v, t)) return;
        OperadoresFiltro::Anadir(condiciones, m_columna.FieldName(), ops[o], v, t);
    }
    tCriteriosFiltro& f = m_vista.DataController()->Filter();
    f.BeginUpdate();
    // The column's old conditions go before the new ones are added; with both rows blank, this is
    // how its filter is cleared.
    f.Quitar_Campo(m_columna.FieldName());
    if (condiciones.Count() == 1) {
        const auto& it = static_cast<const tItemCriterio&>(condiciones.Items(0));
        f.Root().AddItem(it.FieldName, it.Operator, it.Value, it.DisplayValue);
    } else if (condiciones.Count() == 2) {
        // Two conditions go into a sublist of their own, apart from other columns' conditions;
        // Cargar looks for such a sublist when the dialog opens again.
        f.Root().AddItemList(tOperadorLogico::fboAnd).Assign(condiciones);
    }
    // Clearing the column doesn't switch the filter on; only adding a condition does.
    if (condiciones.Count() > 0) f.SetActive(true);
    f.Changed();
    f.EndUpdate();
    m_vista.Repintar();
    QDialog::accept();
}
