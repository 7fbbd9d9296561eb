// The tree list.
#include "platform/grid/TreeList.h"

#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/TextoEspanol.h"
#include "platform/grid/LogGrid.h"
#include "platform/grid/ModeloTreeList.h"
#include "platform/grid/TextoEditor.h"
#include "platform/grid/TextosGrid.h"

#include <QDateTime>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

// The footer under the columns: the summary text of each column, at its place under the header.
class tPieTreeList : public QWidget {
   public:
    explicit tPieTreeList(tTreeList* Tree) : QWidget(Tree), m_tree(Tree) {
        setObjectName(QStringLiteral("Footer"));
        setFixedHeight(fontMetrics().height() + 8);
    }

   protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(rect().topLeft(), rect().topRight());
        QHeaderView* h = m_tree->Vista()->header();
        // Section positions count from the header's viewport and already follow horizontal
        // scrolling. This offset carries them into the footer's own coordinates, so each text
        // stays under its header.
        const int x0 = m_tree->Vista()->viewport()->x() - x();
        p.setPen(palette().color(QPalette::ButtonText));
        for (int i = 0; i < m_tree->ColumnCount(); ++i) {
            if (h->isSectionHidden(i)) continue;
            const QString t = m_tree->Texto_Pie(m_tree->Columns(i));
            if (t.isEmpty()) continue;
            // The text keeps 4 pixels free on both sides: a section 100 wide leaves 92 for it, and
            // longer text is cut with an ellipsis.
            const QRect r(x0 + h->sectionViewportPosition(i) + 4, 0, h->sectionSize(i) - 8, height());
            p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, p.fontMetrics().elidedText(t, Qt::ElideRight, r.width()));
        }
    }

   private:
    tTreeList* m_tree;
};

namespace {
// Cells at most so many lines high, with or without the ellipsis of a cut text, and grid lines.
class tDelegadoTreeList : public QStyledItemDelegate {
   public:
    explicit tDelegadoTreeList(tTreeList* Tree) : QStyledItemDelegate(Tree), m_tree(Tree) {}
    void paint(QPainter* P, const QStyleOptionViewItem& Opcion, const QModelIndex& I) const override {
        QStyleOptionViewItem o(Opcion);
        // The options are read at each paint, so a change needs only a repaint, not a new
        // delegate.
        const tOpcionesTreeList op = m_tree->Opciones();
        o.textElideMode = op.CellEndEllipsis ? Qt::ElideRight : Qt::ElideNone;
        // Whole-row selection or the focused cell only, drawn plainly when not inverted.
        if (op.CellSelect && !op.InvertSelect && I.column() != m_tree->Vista()->currentIndex().column())
            o.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(P, o, I);
        // GridLines is a set of bits: 1 draws the line under the cell, 2 the one at its right, 3
        // both.
        if (op.GridLines == 0) return;
        // The painter is shared with the cells painted next, so the pen is put back afterwards.
        P->save();
        P->setPen(QColor(0xC0, 0xC0, 0xC0));
        if (op.GridLines & 1) P->drawLine(Opcion.rect.bottomLeft(), Opcion.rect.bottomRight());
        if (op.GridLines & 2) P->drawLine(Opcion.rect.topRight(), Opcion.rect.bottomRight());
        P->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& Opcion, const QModelIndex& I) const override {
        QSize s = QStyledItemDelegate::sizeHint(Opcion, I);
        const tOpcionesTreeList op = m_tree->Opciones();
        const int linea = Opcion.fontMetrics.lineSpacing();
        // Without auto height, rows are one text line plus 4 pixels. Aplicar_Opciones relies on
        // this when it tells the view that row heights are uniform.
        if (!op.CellAutoHeight) return QSize(s.width(), linea + 4);
        // A limit of 0 or less means no limit in practice: 1000 lines.
        const int max = op.CellTextMaxLineCount > 0 ? op.CellTextMaxLineCount : 1000;
        // Lines are counted by their breaks: "a\nb\nc" has two breaks and so three lines, and a
        // limit of 2 brings that to 2. The base hint still wins below when it is taller.
        const int lineas = std::clamp(int(I.data().toString().count(QLatin1Char('\n'))) + 1, 1, max);
        return QSize(s.width(), std::max(s.height(), lineas * linea + 4));
    }

   private:
    tTreeList* m_tree;
};

// The view: incremental search by the tree list's own column.
class tVistaTreeList : public QTreeView {
   public:
    explicit tVistaTreeList(tTreeList* Tree) : QTreeView(Tree), m_tree(Tree) {}
    // This replaces the search built into QTreeView, so typed letters do nothing unless IncSearch
    // is on and IncSearchItem names a column.
    void keyboardSearch(const QString& Texto) override {
        if (m_tree->IncSearch && m_tree->IncSearchItem) m_tree->Buscar_Incremental(Texto);
    }

   private:
    tTreeList* m_tree;
};

// Keys are compared by their text throughout this file, so a number 7 and a text "7" are the same
// node. Null and empty text are the same too, which is why callers test for null first where it
// matters.
QString Clave_Texto(const QVariant& V) { return V.isNull() ? QString() : V.toString(); }
}  // namespace

// ---------------------------------------------------------------------------------------------
tColumnaTreeList::tColumnaTreeList(tTreeList* Tree) : QObject(Tree), m_tree(Tree) {}
tColumnaTreeList::~tColumnaTreeList() = default;

int tColumnaTreeList::Index() const {
    const auto& c = m_tree->m_columnas;
    // A column that is no longer in the tree gets the number of columns, one past the last valid
    // index.
    return int(std::find(c.begin(), c.end(), this) - c.begin());
}

void tColumnaTreeList::SetFieldName(const QString& F) {
    // The signal leads to tTreeList::Columna_Cambiada, connected in CreateColumn, which refreshes
    // the texts and the header. The other setters that emit it work the same way.
    m_campo = F;
    Q_EMIT Cambiada();
}

void tColumnaTreeList::SetCaption(const QString& C) {
    m_titulo = C;
    Q_EMIT Cambiada();
}

int tColumnaTreeList::Width() const { return m_ancho; }

void tColumnaTreeList::SetWidth(int W) {
    m_ancho = std::max(W, 10);
    Q_EMIT Cambiada();
}

void tColumnaTreeList::SetVisible(bool V) {
    m_visible = V;
    Q_EMIT Cambiada();
}

// A column not yet sorted joins as the last sort key: with two sorted columns, numbered 0 and 1,
// it gets 2. A sorted one keeps its place and changes only its direction.
void tColumnaTreeList::SetSortOrder(Qt::SortOrder O) {
    if (m_indice_orden < 0) {
        int n = 0;
        for (tColumnaTreeList* c : m_tree->m_columnas)
            if (c->Sorted()) ++n;
        m_indice_orden = n;
    }
    m_orden = O;
    m_tree->Orden_Cambiado();
}

// The keys after the removed one move up, so the numbers stay without gaps: taking 1 out of 0, 1,
// 2 leaves 0 and 1. SetSortOrder needs this, as it takes the count of sorted columns for the next
// number.
void tColumnaTreeList::ClearSort() {
    if (m_indice_orden < 0) return;
    const int quitado = m_indice_orden;
    m_indice_orden = -1;
    for (tColumnaTreeList* c : m_tree->m_columnas)
        if (c->m_indice_orden > quitado) --c->m_indice_orden;
    m_tree->Orden_Cambiado();
}

tPropiedadesEditor& tColumnaTreeList::Crear_Propiedades(tTipoEditor Tipo) {
    // Any properties created before are destroyed here, so a reference returned by an earlier call
    // must not be used again.
    m_propiedades = std::make_unique<tPropiedadesEditor>(Tipo);
    Q_EMIT Cambiada();
    return *m_propiedades;
}

// ---------------------------------------------------------------------------------------------
tTreeList::tTreeList(QWidget* Padre) : QWidget(Padre) {
    setObjectName(QStringLiteral("cxTreeList"));
    m_vista = new tVistaTreeList(this);
    m_vista->setObjectName(QStringLiteral("TreeView"));
    m_modelo = new tModeloTreeList(this);
    // setModel gives the view a new selection model, so the currentChanged connection further down
    // has to come after it.
    m_vista->setModel(m_modelo);
    m_vista->setItemDelegate(new tDelegadoTreeList(this));
    m_vista->setUniformRowHeights(false);
    m_vista->setWordWrap(true);
    // A double click is reported through OnDblClick instead of opening or closing the node.
    m_vista->setExpandsOnDoubleClick(false);
    m_vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_vista->setDragDropMode(QAbstractItemView::InternalMove);
    m_vista->setDefaultDropAction(Qt::MoveAction);
    m_vista->setDragEnabled(true);
    m_vista->setAcceptDrops(true);
    m_vista->setDropIndicatorShown(true);
    m_vista->header()->setSectionsClickable(true);
    m_vista->header()->setSectionsMovable(true);
    m_vista->header()->setSortIndicatorShown(false);
    m_vista->installEventFilter(this);
    m_pie = new tPieTreeList(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(m_vista);
    l->addWidget(m_pie);

    connect(m_vista->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Nodo_Enfocado(); });
    connect(m_vista, &QTreeView::doubleClicked, this, [this](const QModelIndex& I) {
        if (I.isValid() && OnDblClick) OnDblClick(*this);
    });
    connect(m_vista->header(), &QHeaderView::sectionClicked, this, [this](int Seccion) {
        if (Seccion < 0 || Seccion >= ColumnCount()) return;
        // A click sorts by that column alone; with Shift or Ctrl it adds the column to the sort.
        tColumnaTreeList* c = Columns(Seccion);
        // A column sorted upwards turns downwards; any other, sorted or not, starts upwards.
        const Qt::SortOrder o = c->Sorted() && c->SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        // The other columns lose their sort index directly, not through ClearSort, so the model
        // sorts once, when SetSortOrder runs below.
        if (!(QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
            for (tColumnaTreeList* otra : m_columnas)
                if (otra != c) otra->m_indice_orden = -1;
        if (!c->Sorted()) c->m_indice_orden = -1;
        c->SetSortOrder(o);
    });
    connect(m_vista->header(), &QHeaderView::sectionMoved, this, [this](int, int Desde, int Hasta) {
        // Aplicar_Columnas moves sections itself and raises this same signal; those moves must not
        // reorder the columns again.
        if (m_aplicando) return;
        // The header's order becomes the columns' order.
        QHeaderView* h = m_vista->header();
        // Logical sections match m_columnas, so reading them in visual order gives the new list:
        // A, B, C with C dragged to the front becomes C, A, B. Aplicar_Columnas then puts the
        // sections back in plain order, since section i must stand for m_columnas[i].
        std::vector<tColumnaTreeList*> nuevas;
        for (int v = 0; v < h->count(); ++v) nuevas.push_back(m_columnas.at(size_t(h->logicalIndex(v))));
        Q_UNUSED(Desde);
        Q_UNUSED(Hasta);
        m_columnas = nuevas;
        Aplicar_Columnas();
    });
    connect(m_vista->header(), &QHeaderView::sectionResized, this, [this](int Seccion, int, int Nuevo) {
        // A width the user drags is the column's width (auto width sizes them all itself).
        if (!m_aplicando && !m_opciones.ColumnAutoWidth && Seccion < ColumnCount() && Nuevo > 0)
            m_columnas[size_t(Seccion)]->m_ancho = Nuevo;
        m_pie->update();
    });
    connect(m_vista->header(), &QHeaderView::geometriesChanged, m_pie, qOverload<>(&QWidget::update));
    // The footer counts are worked out from the model's values while painting, so new data in the
    // model needs a repaint there.
    connect(m_modelo, &QAbstractItemModel::modelReset, m_pie, qOverload<>(&QWidget::update));
    connect(m_modelo, &QAbstractItemModel::dataChanged, m_pie, qOverload<>(&QWidget::update));
    Aplicar_Opciones();
}

tTreeList::~tTreeList() {
    // The data source may outlive the tree: nothing may reach a tree that is gone.
    if (tFuenteDatos* f = DataSource()) disconnect(f, nullptr, this, nullptr);
}

tFuenteDatos* tTreeList::DataSource() const { return m_fuente.data(); }

tDataset* tTreeList::DataSet() const {
    tFuenteDatos* f = DataSource();
    return f ? f->DataSet() : nullptr;
}

void tTreeList::SetDataSource(tFuenteDatos* F) {
    // The connections below use this tree as their context object, so one disconnect removes them
    // all, lambdas included. Without it, the old source would go on refreshing the tree.
    if (tFuenteDatos* antes = DataSource()) disconnect(antes, nullptr, this, nullptr);
    m_fuente = F;
    if (F) {
        // Reading the records walks the dataset, which can raise these same signals. The Leyendo
        // tests keep a read from starting another one inside itself.
        connect(F, &tFuenteDatos::DatosCambiados, this, [this] {
            if (!m_modelo->Leyendo()) Refrescar();
        });
        connect(F, &tFuenteDatos::RegistroCambiado, this, [this](tCampo*) {
            if (m_modelo->Leyendo()) return;
            // The open nodes are noted before the update and opened again after it, in case it
            // closes them.
            Guardar_Expandidos();
            m_modelo->Actualizar_Registro();
            Restaurar_Expandidos();
        });
        connect(F, &tFuenteDatos::Desplazado, this, [this] {
            if (!m_modelo->Leyendo()) Seguir_Dataset();
        });
        connect(F, &QObject::destroyed, this, [this] { Refrescar(); });
    }
    Refrescar();
}

void tTreeList::SetKeyField(const QString& Campo) {
    m_campo_clave = Campo;
    Refrescar();
}

void tTreeList::SetParentField(const QString& Campo) {
    m_campo_padre = Campo;
    Refrescar();
}

// Open nodes are kept by key text, not by model index, because indexes do not survive a rebuild of
// the model. This must run before the model changes, and Restaurar_Expandidos after it.
void tTreeList::Guardar_Expandidos() {
    m_expandidos.clear();
    for (const QVariant& k : m_modelo->Claves_En_Orden())
        if (m_vista->isExpanded(m_modelo->Indice(k))) m_expandidos.insert(Clave_Texto(k));
}

// This only opens nodes; it closes none. A noted key that is no longer in the tree is simply
// passed over.
void tTreeList::Restaurar_Expandidos() {
    for (const QVariant& k : m_modelo->Claves_En_Orden())
        if (m_expandidos.contains(Clave_Texto(k))) m_vista->setExpanded(m_modelo->Indice(k), true);
}

void tTreeList::Refrescar() {
    // Reading walks the dataset: never while a record is being edited or inserted (it would be
    // lost); the post or cancel tells the tree again.
    if (tDataset* d = DataSet(); d && (d->State() == dsEdit || d->State() == dsInsert)) return;
    Guardar_Expandidos();
    // While this is set, focus changes caused by the rebuild do not move the dataset. It is
    // cleared before Seguir_Dataset, which would otherwise return at once and leave the focus away
    // from the current record.
    m_moviendo = true;
    try {
        m_modelo->Cargar();
    } catch (const std::exception& e) {
        // A failed read is logged and goes no further, so the columns are still applied and
        // m_moviendo is still cleared.
        qCWarning(lcGrid) << objectName() << "could not read its records:" << e.what();
    }
    Restaurar_Expandidos();
    Aplicar_Columnas();
    m_moviendo = false;
    Seguir_Dataset();
}

// The fields are set directly and the signal is connected afterwards, so creating a column updates
// the model and the header once, at the end. An empty title takes the field's name.
tColumnaTreeList* tTreeList::CreateColumn(const QString& Campo, const QString& Titulo) {
    auto* c = new tColumnaTreeList(this);
    c->m_campo = Campo;
    c->m_titulo = Titulo.isEmpty() ? Campo : Titulo;
    // The name counts from 1 in order of creation: the third column is cxTreeListColumn3.
    // Restaurar_Layout looks columns up by this name first, so changing the order of creation can
    // make a saved layout land on other columns.
    c->setObjectName(QStringLiteral("cxTreeListColumn%1").arg(m_columnas.size() + 1));
    m_columnas.push_back(c);
    connect(c, &tColumnaTreeList::Cambiada, this, [this, c] { Columna_Cambiada(c); });
    m_modelo->Columnas_Cambiadas();
    Restaurar_Expandidos();
    Aplicar_Columnas();
    Q_EMIT ColumnasCambiadas();
    return c;
}

void tTreeList::ClearColumns() {
    Guardar_Expandidos();
    // The search column is one of those about to be deleted, so the pointer is dropped first;
    // Buscar_Incremental then returns false until a new one is set.
    IncSearchItem = nullptr;
    for (tColumnaTreeList* c : m_columnas) delete c;
    m_columnas.clear();
    m_modelo->Columnas_Cambiadas();
    Restaurar_Expandidos();
    Aplicar_Columnas();
    Q_EMIT ColumnasCambiadas();
}

tColumnaTreeList* tTreeList::GetColumnByFieldName(const QString& Campo) const {
    // The first match wins when several columns show the same field.
    for (tColumnaTreeList* c : m_columnas)
        if (c->FieldName().compare(Campo, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

// The target position counts with the column already taken out: moving A to 2 in A, B, C, D gives
// B, C, A, D. Values out of range go to the nearest end, and a column of another tree is ignored.
void tTreeList::MoveColumn(tColumnaTreeList* C, int Nuevo) {
    auto it = std::find(m_columnas.begin(), m_columnas.end(), C);
    if (it == m_columnas.end()) return;
    Guardar_Expandidos();
    m_columnas.erase(it);
    Nuevo = std::clamp(Nuevo, 0, int(m_columnas.size()));
    m_columnas.insert(m_columnas.begin() + Nuevo, C);
    m_modelo->Columnas_Cambiadas();
    Restaurar_Expandidos();
    Aplicar_Columnas();
    Q_EMIT ColumnasCambiadas();
}

void tTreeList::ClearSorting() {
    // The indexes are reset directly, so the model sorts once instead of once per column.
    for (tColumnaTreeList* c : m_columnas) c->m_indice_orden = -1;
    Orden_Cambiado();
}

void tTreeList::Columna_Cambiada(tColumnaTreeList*) {
    if (m_aplicando) return;
    // A field or editor change changes the texts: the model tells the view.
    if (m_modelo->columnCount() > 0 && m_modelo->rowCount() > 0)
        Q_EMIT m_modelo->dataChanged(m_modelo->index(0, 0), m_modelo->index(m_modelo->rowCount() - 1, m_modelo->columnCount() - 1));
    // Width and visibility changes arrive by the same signal and take effect here.
    Aplicar_Columnas();
}

void tTreeList::Orden_Cambiado() {
    m_modelo->Ordenar();
    Aplicar_Columnas();
}

// Copies order, visibility and width from the columns to the header. m_aplicando marks the header
// signals this raises as the tree's own, so the handlers in the constructor do not take them for
// the user's, and it stops a nested call.
void tTreeList::Aplicar_Columnas() {
    if (m_aplicando) return;
    m_aplicando = true;
    QHeaderView* h = m_vista->header();
    h->setSectionResizeMode(m_opciones.ColumnAutoWidth ? QHeaderView::Stretch : QHeaderView::Interactive);
    h->setStretchLastSection(m_opciones.ColumnAutoWidth);
    // The header may still have fewer sections than there are columns, so both counts limit the
    // loop.
    for (int i = 0; i < ColumnCount() && i < h->count(); ++i) {
        // The model's columns are in the columns' order: the header shows them unmoved.
        if (h->visualIndex(i) != i) h->moveSection(h->visualIndex(i), i);
        tColumnaTreeList* c = m_columnas[size_t(i)];
        h->setSectionHidden(i, !c->m_visible);
        if (!m_opciones.ColumnAutoWidth && c->m_visible) h->resizeSection(i, c->m_ancho);
    }
    m_aplicando = false;
    m_pie->update();
}

void tTreeList::SetOpciones(const tOpcionesTreeList& O) {
    m_opciones = O;
    Aplicar_Opciones();
}

// Also called at the end of the constructor, since it needs the view, the footer and the model in
// place.
void tTreeList::Aplicar_Opciones() {
    m_vista->setHeaderHidden(!m_opciones.Headers);
    m_pie->setVisible(m_opciones.Footer);
    m_vista->setSelectionBehavior(m_opciones.CellSelect ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    m_vista->setTextElideMode(m_opciones.CellEndEllipsis ? Qt::ElideRight : Qt::ElideNone);
    // With uniform heights the view measures one row and uses it for the rest, which holds only
    // while the delegate gives rows the same height, that is, without CellAutoHeight.
    m_vista->setUniformRowHeights(!m_opciones.CellAutoHeight);
    Aplicar_Columnas();
    // Row heights may differ under the new options, so the rows are laid out again before
    // repainting.
    m_vista->doItemsLayout();
    m_vista->viewport()->update();
}

void tTreeList::Quitar_Vista_Previa() { m_opciones.PreviewField.clear(); }

int tTreeList::NodeCount() const { return m_modelo->Num_Nodos(); }
bool tTreeList::HasNode(const QVariant& Clave) const { return m_modelo->Indice(Clave).isValid(); }
QVariant tTreeList::ParentKey(const QVariant& Clave) const { return m_modelo->Clave_Padre(Clave); }
QVariantList tTreeList::ChildKeys(const QVariant& Clave) const { return m_modelo->Claves_Hijos(Clave); }
QVariant tTreeList::FocusedKey() const { return m_modelo->Clave(m_vista->currentIndex()); }

// The ancestors are opened so the node can be seen. Setting the current index runs Nodo_Enfocado,
// which also moves the dataset to that record unless m_moviendo is set. An unknown key changes
// nothing and returns false.
bool tTreeList::SetFocusedKey(const QVariant& Clave) {
    const QModelIndex i = m_modelo->Indice(Clave);
    if (!i.isValid()) return false;
    for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) m_vista->setExpanded(p, true);
    m_vista->setCurrentIndex(i);
    m_vista->scrollTo(i);
    return true;
}

bool tTreeList::FocusFirst() {
    const QModelIndex i = m_modelo->index(0, 0);
    if (!i.isValid()) return false;
    m_vista->setCurrentIndex(i);
    return true;
}

bool tTreeList::Expanded(const QVariant& Clave) const { return m_vista->isExpanded(m_modelo->Indice(Clave)); }

void tTreeList::Expand(const QVariant& Clave, bool Recursivo) {
    const QModelIndex i = m_modelo->Indice(Clave);
    if (!i.isValid()) return;
    // The ancestors are opened too, so the node itself comes into sight, not just its children. An
    // unknown key does nothing.
    for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) m_vista->setExpanded(p, true);
    if (Recursivo)
        m_vista->expandRecursively(i);
    else
        m_vista->setExpanded(i, true);
}

void tTreeList::Collapse(const QVariant& Clave) { m_vista->setExpanded(m_modelo->Indice(Clave), false); }
void tTreeList::FullExpand() { m_vista->expandAll(); }
void tTreeList::FullCollapse() { m_vista->collapseAll(); }

bool tTreeList::Puede_Mover(const QVariant& Clave, const QVariant& Nuevo_Padre) const {
    if (!HasNode(Clave)) return false;
    // A null parent means the top level, which is refused for a node that is already there.
    if (Nuevo_Padre.isNull()) return !ParentKey(Clave).isNull();
    if (!HasNode(Nuevo_Padre)) return false;
    // Under itself or under one of its own nodes the branch would hang from nowhere.
    if (m_modelo->Es_Descendiente(Nuevo_Padre, Clave)) return false;
    const QVariant actual = ParentKey(Clave);
    // The parent it already has is refused: node 5 under 2 may go to 3 but not to 2. A top-level
    // node has no parent to compare, so it passes.
    return actual.isNull() || Clave_Texto(actual) != Clave_Texto(Nuevo_Padre);
}

// Moves the node in the data, not in the model: the parent field of its record is written, and the
// tree follows from the signals of the post. False means nothing was changed; errors while writing
// are thrown to the caller.
bool tTreeList::Mover_Nodo(const QVariant& Clave, const QVariant& Nuevo_Padre) {
    tDataset* d = DataSet();
    if (!d || !d->Active() || !Puede_Mover(Clave, Nuevo_Padre)) return false;
    tCampo* padre = d->FindField(m_campo_padre);
    if (!padre) return false;
    // Locate moves the dataset, and without this flag the tree would follow it and shift the focus
    // in the middle of the move.
    m_moviendo = true;
    const bool hallado = d->Locate(m_campo_clave, {Clave});
    m_moviendo = false;
    if (!hallado) return false;
    d->Edit();
    try {
        padre->SetValue(Nuevo_Padre);
        d->Post();
    } catch (...) {
        // A failed write leaves the record in edit, and Refrescar does nothing in that state, so
        // the edit is cancelled before the error goes on. After a failure that already left edit
        // there is nothing to cancel.
        if (d->State() == dsEdit) d->Cancel();
        throw;
    }
    // The post reread the tree; the moved node shows where it went.
    Expand(Nuevo_Padre);
    SetFocusedKey(Clave);
    Q_EMIT NodoMovido(Clave, Nuevo_Padre);
    return true;
}

void tTreeList::Soltar(const QVariant& Clave, const QVariant& Destino) {
    // Called from within the view's drop: the move waits until the drop is over, so the model is
    // not rebuilt under the view's feet.
    QPointer<tTreeList> yo(this);
    QMetaObject::invokeMethod(
        this,
        [yo, Clave, Destino] {
            if (!yo) return;
            try {
                yo->Mover_Nodo(Clave, Destino);
            } catch (const std::exception& e) {
                if (yo->OnMoveError)
                    yo->OnMoveError(e);
                else
                    qCWarning(lcGrid) << yo->objectName() << "could not move a node:" << e.what();
            }
        },
        Qt::QueuedConnection);
}

bool tTreeList::Buscar_Incremental(const QString& Texto) {
    if (!IncSearchItem) return false;
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
    // Typing on within a moment goes on with the same search; a pause starts a new one.
    if (ahora - m_busqueda_ms > 1000) m_busqueda.clear();
    m_busqueda_ms = ahora;
    m_busqueda += Texto;
    const QString buscado = TextoEspanol::Mayusculas(m_busqueda);
    // The search runs from the first node each time and takes the first text that begins with the
    // typed letters, both sides in capitals. It compares the text the cell shows, and
    // SetFocusedKey opens the ancestors of a hit. Without one the focus stays where it is.
    for (const QVariant& k : m_modelo->Claves_En_Orden()) {
        const QString t = TextoEspanol::Mayusculas(Texto_Celda(k, IncSearchItem));
        if (t.startsWith(buscado)) return SetFocusedKey(k);
    }
    return false;
}

QString tTreeList::Texto_Celda(const QVariant& Clave, const tColumnaTreeList* C) const {
    // The value goes through the column's editor properties, so a lookup gives its description
    // instead of its key. A null column gives empty text.
    return C ? Texto_Editor(C->Properties(), m_modelo->Valor(Clave, C->FieldName())) : QString();
}

QVariant tTreeList::Valor_Celda(const QVariant& Clave, const QString& Campo) const { return m_modelo->Valor(Clave, Campo); }

QString tTreeList::Texto_Pie(const tColumnaTreeList* C) const {
    if (!C || !C->FooterCount) return QString();
    // With SummaryIgnoreNulls on, an empty text is left out like a null: the values 4, null and ""
    // count 1, and 3 with it off.
    int n = 0;
    for (const QVariant& v : m_modelo->Valores(C->FieldName()))
        if (!m_opciones.SummaryIgnoreNulls || !(v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty())))
            ++n;
    return TextosGrid::Sumario_Cuenta().arg(n);
}

// The path from dataset to tree; Nodo_Enfocado is the way back. Both set m_moviendo around their
// own move and test it on entry, so a move on one side does not echo back from the other.
void tTreeList::Seguir_Dataset() {
    if (m_moviendo) return;
    tDataset* d = DataSet();
    // A record number below 1 is taken as no current record, and the focus stays as it is.
    if (!d || !d->Active() || d->RecNo() < 1) return;
    tCampo* k = d->FindField(m_campo_clave);
    if (!k) return;
    const QVariant clave = k->Value();
    // When the node is already focused nothing is done, which also avoids scrolling the view back
    // to it.
    if (Clave_Texto(clave) == Clave_Texto(FocusedKey())) return;
    m_moviendo = true;
    SetFocusedKey(clave);
    m_moviendo = false;
}

void tTreeList::Nodo_Enfocado() {
    const QVariant clave = FocusedKey();
    if (!m_moviendo && !clave.isNull()) {
        tDataset* d = DataSet();
        tCampo* k = d && d->Active() ? d->FindField(m_campo_clave) : nullptr;
        // The dataset moves only when it stands on another record, so focusing the node of the
        // current record does not cause a search.
        if (k && Clave_Texto(k->Value()) != Clave_Texto(clave)) {
            m_moviendo = true;
            try {
                d->Locate(m_campo_clave, {clave});
            } catch (const std::exception& e) {
                // A failed move is only logged; the flag is still cleared and the focus signal
                // still goes out with the new key.
                qCWarning(lcGrid) << objectName() << "could not move its dataset:" << e.what();
            }
            m_moviendo = false;
        }
    }
    // Emitted for moves from either side, and also when no node is focused, so handlers must
    // expect a null key.
    Q_EMIT FocusedNodeChanged(clave);
}

bool tTreeList::eventFilter(QObject* O, QEvent* E) {
    if (O == m_vista && E->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(E);
        // Plus and minus open and close the focused node, as in every tree.
        if (k->key() == Qt::Key_Plus || k->key() == Qt::Key_Minus) {
            const QModelIndex i = m_vista->currentIndex();
            // Open and closed belong to column 0 of a row, while the current cell may be in
            // another column.
            if (i.isValid()) m_vista->setExpanded(i.siblingAtColumn(0), k->key() == Qt::Key_Plus);
            // The key stops here, so plus and minus never reach the incremental search.
            return true;
        }
    }
    return QWidget::eventFilter(O, E);
}

// ---------------------------------------------------------------------------------------------
// The layout as text.
namespace {
constexpr int kVersionLayout = 1;
}

QString tTreeList::Guardar_Layout() const {
    QJsonObject o;
    o[QStringLiteral("version")] = kVersionLayout;
    o[QStringLiteral("kind")] = QStringLiteral("treelist");
    QJsonArray cols;
    // The order of the array is the order of the columns; no position is written apart.
    for (const tColumnaTreeList* c : m_columnas) {
        QJsonObject j;
        j[QStringLiteral("name")] = c->objectName();
        j[QStringLiteral("field")] = c->FieldName();
        j[QStringLiteral("width")] = c->Width();
        j[QStringLiteral("visible")] = c->Visible();
        // An unsorted column gets no sort entries, and Restaurar_Layout reads a missing sortIndex
        // as -1, which is unsorted.
        if (c->Sorted()) {
            j[QStringLiteral("sortIndex")] = c->SortIndex();
            j[QStringLiteral("sortOrder")] = c->SortOrder() == Qt::AscendingOrder ? QStringLiteral("asc") : QStringLiteral("desc");
        }
        cols.append(j);
    }
    o[QStringLiteral("columns")] = cols;
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Works in two passes: the text is read into leidas first, where a bad entry can still return
// false, and only then are the columns changed. The fields are written directly, so no column
// signal fires and the model, header and listeners are updated once at the end.
bool tTreeList::Restaurar_Layout(const QString& Texto) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(Texto.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("kind")).toString() != QLatin1String("treelist") || !o.value(QStringLiteral("columns")).isArray())
        return false;
    // Read everything first: a text that cannot be read leaves the tree as it was.
    struct tLeida {
        tColumnaTreeList* C;
        int Ancho;
        bool Visible;
        int Indice_Orden;
        Qt::SortOrder Orden;
    };
    std::vector<tLeida> leidas;
    for (const QJsonValue& v : o.value(QStringLiteral("columns")).toArray()) {
        if (!v.isObject()) return false;
        const QJsonObject j = v.toObject();
        // The column is looked for by object name and, failing that, by field, so a layout still
        // applies when columns were created in another order or number but the name is no longer
        // there.
        tColumnaTreeList* c = nullptr;
        for (tColumnaTreeList* x : m_columnas)
            if (x->objectName() == j.value(QStringLiteral("name")).toString()) c = x;
        if (!c) c = GetColumnByFieldName(j.value(QStringLiteral("field")).toString());
        if (!c) continue;  // a column this tree no longer has
        // Two entries can lead to the same column, one by name and one by field; the first one
        // counts, or the column would stand twice in the new order.
        if (std::any_of(leidas.begin(), leidas.end(), [c](const tLeida& l) { return l.C == c; })) continue;
        // What the text leaves out gets a default: the present width, visible, unsorted,
        // ascending.
        leidas.push_back({c, j.value(QStringLiteral("width")).toInt(c->m_ancho), j.value(QStringLiteral("visible")).toBool(true),
                          j.value(QStringLiteral("sortIndex")).toInt(-1),
                          j.value(QStringLiteral("sortOrder")).toString() == QLatin1String("desc") ? Qt::DescendingOrder
                                                                                                  : Qt::AscendingOrder});
    }
    Guardar_Expandidos();
    m_aplicando = true;
    // Columns the text does not mention go to the end in their present order: A, B, C with a text
    // listing C, A becomes C, A, B.
    std::vector<tColumnaTreeList*> orden;
    for (const tLeida& l : leidas) orden.push_back(l.C);
    for (tColumnaTreeList* c : m_columnas)
        if (std::find(orden.begin(), orden.end(), c) == orden.end()) orden.push_back(c);
    m_columnas = orden;
    // Every column starts unsorted, so one that the text does not mention loses its sort as well.
    for (tColumnaTreeList* c : m_columnas) c->m_indice_orden = -1;
    std::vector<const tLeida*> ordenadas;
    for (const tLeida& l : leidas) {
        l.C->m_ancho = std::max(l.Ancho, 10);
        l.C->m_visible = l.Visible;
        l.C->m_orden = l.Orden;
        // These pointers hold because leidas no longer grows.
        if (l.Indice_Orden >= 0) ordenadas.push_back(&l);
    }
    // Sort numbers are dealt out again from 0, since skipped columns can leave gaps: saved 0, 3, 5
    // become 0, 1, 2. Equal numbers keep the order of the text.
    std::stable_sort(ordenadas.begin(), ordenadas.end(), [](const tLeida* a, const tLeida* b) { return a->Indice_Orden < b->Indice_Orden; });
    for (size_t i = 0; i < ordenadas.size(); ++i) ordenadas[i]->C->m_indice_orden = int(i);
    m_aplicando = false;
    m_modelo->Columnas_Cambiadas();
    m_modelo->Ordenar();
    // The nodes are opened again only after both model steps, so what either of them closes is
    // covered.
    Restaurar_Expandidos();
    Aplicar_Columnas();
    Q_EMIT ColumnasCambiadas();
    return true;
}
