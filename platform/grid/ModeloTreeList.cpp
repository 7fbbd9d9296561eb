// The tree list's item model.
#include "platform/grid/ModeloTreeList.h"

#include "platform/db/Dataset.h"
#include "platform/db/TextoEspanol.h"
#include "platform/grid/LogGrid.h"
#include "platform/grid/TextoEditor.h"
#include "platform/grid/TreeList.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QSet>
#include <algorithm>

namespace {
// The format a dragged node travels under. mimeTypes() offers it, mimeData() writes it and
// Clave_Mime() accepts no other, so the three must keep using the same constant.
const QString kTipoMime = QStringLiteral("application/x-tevo-treelist-node");

// Booleans count as numbers here: Comparar() then puts false (0) before true (1), and
// Texto_Clave() writes them as "0" and "1". data() leaves them out again when it aligns numbers to
// the right.
bool Es_Numero(const QVariant& V) {
    switch (V.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Bool: return true;
        default: return false;
    }
}

// Nulls first, then numbers and dates by value, texts in the system's order without regard
// to case.
int Comparar(const QVariant& A, const QVariant& B, const QString& Ta, const QString& Tb) {
    // A null against a value gives 0 - 1 = -1, so it goes first; two nulls give 0 and leave the
    // decision to the next sorted column.
    if (A.isNull() || B.isNull()) return int(!A.isNull()) - int(!B.isNull());
    // Both sides go through double, so an integer 2 and a floating 2.5 compare by value although
    // their types differ.
    if (Es_Numero(A) && Es_Numero(B)) {
        const double a = A.toDouble(), b = B.toDouble();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (A.metaType() == B.metaType() && (A.metaType().id() == QMetaType::QDate || A.metaType().id() == QMetaType::QDateTime ||
                                         A.metaType().id() == QMetaType::QTime))
        return QVariant::compare(A, B) == QPartialOrdering::Less ? -1 : (QVariant::compare(A, B) == QPartialOrdering::Greater ? 1 : 0);
    // Values of different kinds, such as a number against a text, also end here and are ordered by
    // the texts their column shows.
    return TextoEspanol::Comparar_Orden(Ta, Tb);
}

// Reads with the dataset's controls disabled and puts it back on its record afterwards, its ends
// as they were (a dataset left at its end would tell its controls of a change).
class tLecturaTree {
   public:
    // The position and both ends are noted by the initialisers, before the body disables the
    // controls and before the caller moves the dataset. The flag goes up before DisableControls()
    // and comes down after EnableControls(), so whatever either call sets off still finds it
    // raised.
    tLecturaTree(tDataset& D, bool& Leyendo)
        : m_d(D), m_recno(D.RecNo()), m_bof(D.Bof()), m_eof(D.Eof()), m_leyendo(Leyendo) {
        m_leyendo = true;
        m_d.DisableControls();
    }
    ~tLecturaTree() {
        // A destructor that throws ends the program, all the more while another exception is
        // unwinding, so an error in going back to the record stops here. EnableControls() stands
        // outside the try so that it matches DisableControls() even then.
        try {
            if (m_recno > 0 && (m_d.RecNo() != m_recno || m_d.Bof() != m_bof || m_d.Eof() != m_eof))
                m_d.SetRecNo(m_recno);
        } catch (...) {
            // Put back as far as it goes; the read's own error, if any, is on its way.
        }
        m_d.EnableControls();
        m_leyendo = false;
    }
    tLecturaTree(const tLecturaTree&) = delete;
    tLecturaTree& operator=(const tLecturaTree&) = delete;

   private:
    tDataset& m_d;
    qint64 m_recno;
    bool m_bof, m_eof;
    bool& m_leyendo;
};
}  // namespace

tModeloTreeList::tModeloTreeList(tTreeList* Tree) : QAbstractItemModel(Tree), m_tree(Tree) {
    setObjectName(QStringLiteral("ModeloTreeList"));
}

tModeloTreeList::~tModeloTreeList() = default;

QString tModeloTreeList::Texto_Clave(const QVariant& V) {
    // The text is the key of m_por_clave. A 7 read as Int in the parent field and as LongLong in
    // the key field both give "7", so the child finds its parent. A null gives an empty text,
    // which Cargar() takes as no key.
    if (V.isNull()) return QString();
    // Keys of whole numbers compare as numbers whatever type the engine gave them.
    if (Es_Numero(V) && V.metaType().id() != QMetaType::Double) return QString::number(V.toLongLong());
    return V.toString();
}

tModeloTreeList::tNodo* tModeloTreeList::Nodo(const QVariant& Clave) const {
    return Clave.isNull() ? nullptr : m_por_clave.value(Texto_Clave(Clave));
}

tModeloTreeList::tNodo* tModeloTreeList::Nodo(const QModelIndex& I) const {
    // The index carries the bare node pointer, so it is good only while m_nodos holds that node.
    // This is why Cargar() empties the nodes inside a model reset, which makes the views drop
    // their indexes.
    return I.isValid() ? static_cast<tNodo*>(I.internalPointer()) : nullptr;
}

// The position found here also indexes a node's Valores, because Cargar() fills both in the order
// of the dataset's fields. It is -1 for an unknown field, which callers must test before they use
// it.
int tModeloTreeList::Indice_Campo(const QString& Campo) const {
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].compare(Campo, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QModelIndex tModeloTreeList::index(int Fila, int Columna, const QModelIndex& Padre) const {
    if (Fila < 0 || Columna < 0 || Columna >= columnCount(Padre)) return {};
    // Only the cells of column 0 have children, the usual rule of Qt's tree models; rowCount()
    // keeps to it too.
    if (Padre.isValid() && Padre.column() != 0) return {};
    const auto& h = Hijos(Nodo(Padre));
    if (size_t(Fila) >= h.size()) return {};
    return createIndex(Fila, Columna, h[size_t(Fila)]);
}

QModelIndex tModeloTreeList::parent(const QModelIndex& I) const {
    tNodo* n = Nodo(I);
    if (!n || !n->Padre) return {};
    // The parent's own row comes from its Fila, so Ordenar_Nivel() must have numbered the nodes
    // before a view asks.
    return createIndex(n->Padre->Fila, 0, n->Padre);
}

int tModeloTreeList::rowCount(const QModelIndex& Padre) const {
    if (Padre.isValid() && Padre.column() != 0) return 0;
    return int(Hijos(Nodo(Padre)).size());
}

int tModeloTreeList::columnCount(const QModelIndex&) const { return m_tree->ColumnCount(); }

QVariant tModeloTreeList::data(const QModelIndex& I, int Rol) const {
    tNodo* n = Nodo(I);
    if (!n || I.column() >= m_tree->ColumnCount()) return {};
    const tColumnaTreeList* c = m_tree->Columns(I.column());
    const int k = Indice_Campo(c->FieldName());
    // A column whose field the dataset lacks gives a null value, not an error, and its cells stay
    // empty.
    const QVariant v = k >= 0 ? n->Valores[size_t(k)] : QVariant();
    const tPropiedadesEditor* p = c->Properties();
    switch (Rol) {
        case Qt::DisplayRole: {
            // A boolean without editor properties has no text, since the check state below already
            // shows it.
            QString t = !p && v.metaType().id() == QMetaType::Bool ? QString() : Texto_Editor(p, v);
            // The preview: the field's text under the node's first cell, up to its line limit.
            const tOpcionesTreeList& o = m_tree->m_opciones;
            // The preview is added to the text of column 0 alone. With a limit of 2, a field
            // holding the lines a, b and c adds a and b; a limit of 0 adds them all. Carriage
            // returns are removed first, so Windows line ends leave no stray character.
            if (I.column() == 0 && !o.PreviewField.isEmpty()) {
                const int k_previa = Indice_Campo(o.PreviewField);
                const QString previa = k_previa >= 0 ? n->Valores[size_t(k_previa)].toString().remove(QLatin1Char('\r')) : QString();
                if (!previa.isEmpty()) {
                    QStringList lineas = previa.split(QLatin1Char('\n'));
                    if (o.PreviewMaxLineCount > 0) lineas = lineas.mid(0, o.PreviewMaxLineCount);
                    t += QLatin1Char('\n') + lineas.join(QLatin1Char('\n'));
                }
            }
            return t;
        }
        case Qt::ToolTipRole:
            return m_tree->Opciones().CellHints ? QVariant(Texto_Editor(p, v)) : QVariant();
        case Qt::CheckStateRole:
            // A boolean editor with a text for its checked state shows that text in place of a
            // box. Where there is a box, a null value shows as unchecked.
            if ((p && p->Tipo == tTipoEditor::Booleano && p->DisplayChecked.isEmpty()) ||
                (!p && v.metaType().id() == QMetaType::Bool))
                return v.toBool() ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::DecorationRole:
            if (p && p->Tipo == tTipoEditor::ImagenLookup) {
                const tItemImagen* it = p->Item(v);
                if (it && it->ImageIndex >= 0 && it->ImageIndex < p->Images.size()) return p->Images.at(it->ImageIndex);
            }
            return {};
        case Qt::TextAlignmentRole: return QVariant::fromValue(p ? p->Alignment : (Es_Numero(v) && v.metaType().id() != QMetaType::Bool ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
        case RolClave: return n->Clave;
        case RolValor: return v;
        default: return {};
    }
}

QVariant tModeloTreeList::headerData(int Seccion, Qt::Orientation O, int Rol) const {
    if (O != Qt::Horizontal || Seccion < 0 || Seccion >= m_tree->ColumnCount()) return {};
    if (Rol == Qt::DisplayRole) return m_tree->Columns(Seccion)->Caption();
    return {};
}

Qt::ItemFlags tModeloTreeList::flags(const QModelIndex& I) const {
    // The invalid index is the empty area around the nodes. It accepts drops because Clave() gives
    // a null key for it, which is how a move to the top level is asked for.
    if (!I.isValid()) return m_tree->DragDrop ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_tree->DragDrop) f |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return f;
}

QStringList tModeloTreeList::mimeTypes() const { return {kTipoMime}; }

// Only the key of the first index travels, so a drag carries one node even if several cells are
// selected. The caller owns the object returned.
QMimeData* tModeloTreeList::mimeData(const QModelIndexList& Indices) const {
    if (Indices.isEmpty()) return nullptr;
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s << Clave(Indices.constFirst());
    auto* m = new QMimeData;
    m->setData(kTipoMime, b);
    return m;
}

namespace {
// Gives a null key for data of another format or that cannot be read whole, and canDropMimeData()
// refuses a null key.
QVariant Clave_Mime(const QMimeData* Datos) {
    if (!Datos || !Datos->hasFormat(kTipoMime)) return {};
    QByteArray b = Datos->data(kTipoMime);
    QDataStream s(&b, QIODevice::ReadOnly);
    QVariant v;
    s >> v;
    return s.status() == QDataStream::Ok ? v : QVariant();
}
}  // namespace

bool tModeloTreeList::canDropMimeData(const QMimeData* Datos, Qt::DropAction Accion, int, int,
                                      const QModelIndex& Padre) const {
    if (Accion != Qt::MoveAction || !m_tree->DragDrop) return false;
    const QVariant clave = Clave_Mime(Datos);
    // The row and column of the drop are ignored: only the new parent counts, and the tree decides
    // whether the node may go there.
    return !clave.isNull() && m_tree->Puede_Mover(clave, Clave(Padre));
}

bool tModeloTreeList::dropMimeData(const QMimeData* Datos, Qt::DropAction Accion, int Fila, int Columna,
                                   const QModelIndex& Padre) {
    if (!canDropMimeData(Datos, Accion, Fila, Columna, Padre)) return false;
    m_tree->Soltar(Clave_Mime(Datos), Clave(Padre));
    // The rows were rebuilt from the dataset: the view must not remove the dragged row itself.
    return false;
}

// Reads every record into nodes inside one model reset. Without an open dataset or a key field the
// tree is left empty. The field names are read first, since Indice_Campo() searches them for the
// key.
void tModeloTreeList::Cargar() {
    beginResetModel();
    m_nodos.clear();
    m_por_clave.clear();
    m_raices.clear();
    m_campos.clear();
    tDataset* d = m_tree->DataSet();
    try {
        if (d && d->Active()) {
            for (int i = 0; i < d->FieldCount(); ++i) m_campos << d->Fields(i).FieldName;
            const int k = Indice_Campo(m_tree->KeyField());
            if (k < 0) {
                qCWarning(lcGrid) << m_tree->objectName() << "has no key field" << m_tree->KeyField();
            } else if (!d->IsEmpty()) {
                // The guard lives only in this block, so the dataset is back on its record with
                // its controls enabled before Enlazar() runs.
                tLecturaTree l(*d, m_leyendo);
                d->First();
                while (!d->Eof()) {
                    auto n = std::make_unique<tNodo>();
                    n->Valores.resize(size_t(d->FieldCount()));
                    for (int i = 0; i < d->FieldCount(); ++i) n->Valores[size_t(i)] = d->Fields(i).Value();
                    n->Clave = n->Valores[size_t(k)];
                    const QString t = Texto_Clave(n->Clave);
                    // A record without a key, or with the key of another, cannot be a node of its own.
                    if (!t.isEmpty() && !m_por_clave.contains(t)) {
                        // The first record with a key keeps it, and children naming that key hang
                        // from it. The map holds the bare pointer, which stays good when the
                        // unique_ptr moves into m_nodos because the node itself stays where it is
                        // on the heap.
                        m_por_clave.insert(t, n.get());
                        m_nodos.push_back(std::move(n));
                    }
                    d->Next();
                }
            }
        }
        Enlazar();
    } catch (...) {
        // An error leaves an empty tree, not half of one, and the reset is closed before the error
        // goes on: a view left inside an open reset would keep waiting for its end.
        m_nodos.clear();
        m_por_clave.clear();
        m_raices.clear();
        endResetModel();
        throw;
    }
    endResetModel();
    qCDebug(lcGrid) << m_tree->objectName() << "read" << m_nodos.size() << "nodes";
}

// Builds the tree from the values already read, without touching the dataset. All links are
// cleared before any is made, so it can run again on the same nodes, and a child may come before
// its parent in the records. It must run inside a model reset, as both callers do.
void tModeloTreeList::Enlazar() {
    m_raices.clear();
    for (auto& n : m_nodos) {
        n->Padre = nullptr;
        n->Hijos.clear();
    }
    const int p = Indice_Campo(m_tree->ParentField());
    for (auto& n : m_nodos) {
        // A null parent key, one that no node has, or a node naming itself leaves the node at the
        // top level. Without a parent field every node does, and the tree is a flat list.
        tNodo* padre = p >= 0 ? Nodo(n->Valores[size_t(p)]) : nullptr;
        if (padre && padre != n.get()) {
            n->Padre = padre;
            padre->Hijos.push_back(n.get());
        }
    }
    // Nodes whose parents form a loop hang from nowhere: the first of each loop is made a
    // top-level node, so that all of them show.
    QSet<const tNodo*> alcanzados;
    std::function<void(tNodo*)> marcar = [&](tNodo* n) {
        alcanzados.insert(n);
        for (tNodo* h : n->Hijos)
            if (!alcanzados.contains(h)) marcar(h);
    };
    for (auto& n : m_nodos)
        if (!n->Padre) {
            m_raices.push_back(n.get());
            marcar(n.get());
        }
    // If A names B as its parent and B names A, neither was reached from the top. A, read first,
    // is taken out of B's children and becomes a top-level node; marking from A then reaches B,
    // which stays under it. Padre cannot be null here, since nodes without a parent were marked
    // above.
    for (auto& n : m_nodos) {
        if (alcanzados.contains(n.get())) continue;
        auto& hermanos = n->Padre->Hijos;
        hermanos.erase(std::remove(hermanos.begin(), hermanos.end(), n.get()), hermanos.end());
        n->Padre = nullptr;
        m_raices.push_back(n.get());
        marcar(n.get());
    }
    // Also needed when no column is sorted, because this is what gives each node its Fila.
    Ordenar_Nivel(m_raices);
}

void tModeloTreeList::Ordenar_Nivel(std::vector<tNodo*>& Nivel) {
    std::vector<std::pair<int, const tColumnaTreeList*>> claves;
    for (int i = 0; i < m_tree->ColumnCount(); ++i)
        if (m_tree->Columns(i)->Sorted()) claves.push_back({m_tree->Columns(i)->SortIndex(), m_tree->Columns(i)});
    // SortIndex ranks the sorted columns: the lowest decides first and the others only break its
    // ties. Columns whose field is not in the dataset are then left out.
    std::sort(claves.begin(), claves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!claves.empty()) {
        std::vector<std::pair<int, const tColumnaTreeList*>> c;
        for (const auto& [_, col] : claves)
            if (Indice_Campo(col->FieldName()) >= 0) c.push_back({Indice_Campo(col->FieldName()), col});
        // The sort is stable, so nodes equal in every sorted column keep the order they had. A
        // descending column turns the whole comparison round, nulls included, so they go last
        // there.
        std::stable_sort(Nivel.begin(), Nivel.end(), [&c](const tNodo* a, const tNodo* b) {
            for (const auto& [k, col] : c) {
                const QVariant& va = a->Valores[size_t(k)];
                const QVariant& vb = b->Valores[size_t(k)];
                int r = Comparar(va, vb, Texto_Editor(col->Properties(), va), Texto_Editor(col->Properties(), vb));
                if (r != 0) return col->SortOrder() == Qt::AscendingOrder ? r < 0 : r > 0;
            }
            return false;
        });
    }
    for (size_t i = 0; i < Nivel.size(); ++i) {
        // Fila must match the node's place in its level, since the indexes are made from it. The
        // numbering goes down through the children even when nothing was sorted.
        Nivel[i]->Fila = int(i);
        Ordenar_Nivel(Nivel[i]->Hijos);
    }
}

// Sorts without a reset, so views keep their selection and expanded nodes. The nodes behind the
// persistent indexes are noted before sorting and their indexes made again afterwards: a node that
// goes from row 3 to row 0 keeps its pointer and only its Fila changes.
void tModeloTreeList::Ordenar() {
    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList antes = persistentIndexList();
    std::vector<tNodo*> nodos;
    for (const QModelIndex& i : antes) nodos.push_back(Nodo(i));
    Ordenar_Nivel(m_raices);
    QModelIndexList despues;
    for (int i = 0; i < antes.size(); ++i)
        despues << (nodos[size_t(i)] ? createIndex(nodos[size_t(i)]->Fila, antes[i].column(), nodos[size_t(i)]) : QModelIndex());
    changePersistentIndexList(antes, despues);
    Q_EMIT layoutChanged();
}

// Takes the values of the dataset's current record into its node without moving the dataset. It
// does nothing when the key has no node, as with a new record, or when the number of fields has
// changed; those need Cargar().
void tModeloTreeList::Actualizar_Registro() {
    tDataset* d = m_tree->DataSet();
    if (!d || !d->Active() || d->RecNo() < 1 || m_campos.isEmpty()) return;
    const int k = Indice_Campo(m_tree->KeyField());
    if (k < 0 || d->FieldCount() != m_campos.size()) return;
    tNodo* n = Nodo(d->Fields(k).Value());
    if (!n) return;
    std::vector<QVariant> nuevos(size_t(d->FieldCount()));
    for (int i = 0; i < d->FieldCount(); ++i) nuevos[size_t(i)] = d->Fields(i).Value();
    const int p = Indice_Campo(m_tree->ParentField());
    // Parents are compared by key text, so the same number in another integer type is no move. A
    // new parent, or a new value in a sorted column, can change the node's place and calls for
    // linking again.
    bool reordenar = p >= 0 && Texto_Clave(nuevos[size_t(p)]) != Texto_Clave(n->Valores[size_t(p)]);
    for (int i = 0; i < m_tree->ColumnCount() && !reordenar; ++i) {
        const int c = Indice_Campo(m_tree->Columns(i)->FieldName());
        if (m_tree->Columns(i)->Sorted() && c >= 0 && nuevos[size_t(c)] != n->Valores[size_t(c)]) reordenar = true;
    }
    // The values go in before Enlazar(), which reads the parent and the sort values from them.
    n->Valores = std::move(nuevos);
    if (reordenar) {
        beginResetModel();
        Enlazar();
        // With no columns the last index would have column -1, so nothing is signalled.
        endResetModel();
    } else if (columnCount() > 0) {
        Q_EMIT dataChanged(createIndex(n->Fila, 0, n), createIndex(n->Fila, columnCount() - 1, n));
    }
}

void tModeloTreeList::Columnas_Cambiadas() {
    // The reset is empty because columnCount() and data() ask the tree for its columns each time;
    // the nodes stay as they are.
    beginResetModel();
    endResetModel();
}

QModelIndex tModeloTreeList::Indice(const QVariant& Clave, int Columna) const {
    tNodo* n = Nodo(Clave);
    return n ? createIndex(n->Fila, Columna, n) : QModelIndex();
}

QVariant tModeloTreeList::Clave(const QModelIndex& I) const {
    tNodo* n = Nodo(I);
    return n ? n->Clave : QVariant();
}

// Null both for a top-level node and for a key without a node.
QVariant tModeloTreeList::Clave_Padre(const QVariant& Clave) const {
    tNodo* n = Nodo(Clave);
    return n && n->Padre ? n->Padre->Clave : QVariant();
}

QVariantList tModeloTreeList::Claves_Hijos(const QVariant& Clave) const {
    QVariantList r;
    const tNodo* n = Nodo(Clave);
    // A null key asks for the top-level nodes. An unknown key also gives a null node, and without
    // this test it would return them too.
    if (!Clave.isNull() && !n) return r;
    for (const tNodo* h : Hijos(n)) r << h->Clave;
    return r;
}

// Climbs from Otro towards the top looking for Clave. A node counts as its own descendant, and a
// key without a node gives false.
bool tModeloTreeList::Es_Descendiente(const QVariant& Otro, const QVariant& Clave) const {
    const tNodo* n = Nodo(Clave);
    for (const tNodo* o = Nodo(Otro); o && n; o = o->Padre)
        if (o == n) return true;
    return false;
}

QVariant tModeloTreeList::Valor(const QVariant& Clave, const QString& Campo) const {
    const tNodo* n = Nodo(Clave);
    const int k = Indice_Campo(Campo);
    return n && k >= 0 ? n->Valores[size_t(k)] : QVariant();
}

// Each node comes before its children, in the sorted order of every level, whether or not a view
// has them expanded.
QVariantList tModeloTreeList::Claves_En_Orden() const {
    QVariantList r;
    std::function<void(const std::vector<tNodo*>&)> recorrer = [&](const std::vector<tNodo*>& Nivel) {
        for (const tNodo* n : Nivel) {
            r << n->Clave;
            recorrer(n->Hijos);
        }
    };
    recorrer(m_raices);
    return r;
}

// One value per node in the order the records were read, not the tree's order, with nulls and
// repeated values kept.
QVariantList tModeloTreeList::Valores(const QString& Campo) const {
    QVariantList r;
    const int k = Indice_Campo(Campo);
    if (k < 0) return r;
    for (const auto& n : m_nodos) r << n->Valores[size_t(k)];
    return r;
}
