// The tree list: the records of a dataset shown as a tree of nodes, each record a node whose
// ParentField holds the KeyField of its parent record, with columns bound to fields.
//
// What it offers: columns (caption, width, visibility, sort, editor properties) with a footer
// that can count a column's values; expanding and collapsing (kept across every reread by key);
// moving a node under another by drag and drop, refused onto the node itself and anywhere below
// it, written through the dataset; incremental search on one column; the layout as text; and
// the layout interface of the saved layouts (tControlConfig).
//
// The tree follows its data source: it reads every record whenever the dataset's data change
// (tree lists filter and sort in memory), focuses the node of the dataset's current record when
// the dataset scrolls, and moves the dataset to the node the user focuses. Records whose parent
// key names no record, or whose parents form a loop, are shown as top-level nodes, so nothing the
// table holds is ever out of sight.
#pragma once
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ControlConfig.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QTreeView;
class tFuenteDatos;
class tDataset;
class tTreeList;
class tModeloTreeList;
class tPieTreeList;

class tColumnaTreeList : public QObject {
    Q_OBJECT
   public:
    explicit tColumnaTreeList(tTreeList* Tree);
    ~tColumnaTreeList() override;
    tTreeList* TreeList() const { return m_tree; }
    // Place among the columns (the order they show in).
    int Index() const;

    QString FieldName() const { return m_campo; }
    void SetFieldName(const QString& F);
    QString Caption() const { return m_titulo; }
    void SetCaption(const QString& C);
    int Width() const;
    void SetWidth(int W);
    bool Visible() const { return m_visible; }
    void SetVisible(bool V);

    // Sorting: the sorted columns sort the nodes of every level, in the order of their index.
    bool Sorted() const { return m_indice_orden >= 0; }
    Qt::SortOrder SortOrder() const { return m_orden; }
    int SortIndex() const { return m_indice_orden; }
    // Sorts by this column; a column not sorted yet becomes the last sort key, so the columns
    // sorted before keep their place.
    void SetSortOrder(Qt::SortOrder O);
    void ClearSort();

    // The footer shows the number of this column's values (all nodes, or only those with a
    // value when the tree list ignores nulls in its summaries).
    bool FooterCount = false;
    int Tag = 0;

    tPropiedadesEditor* Properties() const { return m_propiedades.get(); }
    tPropiedadesEditor& Crear_Propiedades(tTipoEditor Tipo);

   Q_SIGNALS:
    void Cambiada();

   private:
    friend class tTreeList;
    tTreeList* m_tree;
    QString m_campo, m_titulo;
    int m_ancho = 100;
    bool m_visible = true;
    Qt::SortOrder m_orden = Qt::AscendingOrder;
    int m_indice_orden = -1;
    std::unique_ptr<tPropiedadesEditor> m_propiedades;
};

class tTreeList : public QWidget, public tControlConfig {
    Q_OBJECT
   public:
    explicit tTreeList(QWidget* Padre = nullptr);
    ~tTreeList() override;

    // Data.
    void SetDataSource(tFuenteDatos* F);
    tFuenteDatos* DataSource() const;
    tDataset* DataSet() const;
    QString KeyField() const { return m_campo_clave; }
    void SetKeyField(const QString& Campo);
    QString ParentField() const { return m_campo_padre; }
    void SetParentField(const QString& Campo);
    // Reads every record again and rebuilds the tree (expanded nodes stay expanded).
    void Refrescar();

    // Columns.
    tColumnaTreeList* CreateColumn(const QString& Campo = QString(), const QString& Titulo = QString());
    void ClearColumns();
    int ColumnCount() const { return int(m_columnas.size()); }
    tColumnaTreeList* Columns(int I) const { return m_columnas.at(size_t(I)); }
    tColumnaTreeList* GetColumnByFieldName(const QString& Campo) const;
    // Moves a column to another place; the others keep their order.
    void MoveColumn(tColumnaTreeList* C, int Nuevo);
    void ClearSorting();

    // Nodes, named by their record's key.
    int NodeCount() const;
    bool HasNode(const QVariant& Clave) const;
    // The parent's key of a node (null for a top-level node), and its children's keys in the
    // order shown.
    QVariant ParentKey(const QVariant& Clave) const;
    QVariantList ChildKeys(const QVariant& Clave = QVariant()) const;
    // The node under the focus (null when none); focusing one moves the dataset to its record.
    QVariant FocusedKey() const;
    bool SetFocusedKey(const QVariant& Clave);
    bool FocusFirst();
    bool Expanded(const QVariant& Clave) const;
    // Expanding a node shows its children (Recursivo: and every node below it); collapsing
    // hides them. Expanding shows the node too (its parents are expanded).
    void Expand(const QVariant& Clave, bool Recursivo = false);
    void Collapse(const QVariant& Clave);
    void FullExpand();
    void FullCollapse();

    // Drag and drop of nodes: a node may go under any node but itself and those below it; the
    // move writes the new parent's key into the node's ParentField through the dataset. Errors
    // of a move made by dropping go to OnMoveError (with none they are only logged).
    bool DragDrop = true;
    bool Puede_Mover(const QVariant& Clave, const QVariant& Nuevo_Padre) const;
    // Moves a node; Nuevo_Padre null makes it a top-level node. False when refused; the
    // engine's errors are raised.
    bool Mover_Nodo(const QVariant& Clave, const QVariant& Nuevo_Padre);
    std::function<void(const std::exception&)> OnMoveError;

    // Incremental search: typing in the tree focuses the first node, in the order shown,
    // whose text in this column begins with what was typed (without regard to case); a node
    // inside a collapsed one is shown.
    bool IncSearch = true;
    tColumnaTreeList* IncSearchItem = nullptr;
    bool Buscar_Incremental(const QString& Texto);

    // The view's options (the user's options of the saved layouts).
    tOpcionesTreeList Opciones() const { return m_opciones; }
    void SetOpciones(const tOpcionesTreeList& O);
    // Double-clicking a node; the tree list never expands a node on a double click itself.
    std::function<void(tTreeList&)> OnDblClick;

    // The layout as text (columns in order with widths, visibility and sort; the options) and
    // back. Restoring skips columns it does not know and changes nothing when it cannot read
    // the text; false then.
    QString Guardar_Layout() const;
    bool Restaurar_Layout(const QString& Texto);

    // The text a node shows in a column.
    QString Texto_Celda(const QVariant& Clave, const tColumnaTreeList* C) const;
    QVariant Valor_Celda(const QVariant& Clave, const QString& Campo) const;
    // The footer text under a column (empty without a summary).
    QString Texto_Pie(const tColumnaTreeList* C) const;

    // The parts that paint the tree (hit tests, tests, painting helpers).
    QTreeView* Vista() const { return m_vista; }
    tModeloTreeList* Modelo() const { return m_modelo; }

    // tControlConfig
    QWidget* Widget_Config() override { return this; }
    int Num_Campos_Config() const override { return ColumnCount(); }
    QString Guardar_Layout_Config() const override { return Guardar_Layout(); }
    bool Restaurar_Layout_Config(const QString& Texto) override { return Restaurar_Layout(Texto); }
    bool Es_TreeList() const override { return true; }
    tOpcionesTreeList Opciones_TreeList() const override { return Opciones(); }
    void Aplicar_Opciones_TreeList(const tOpcionesTreeList& O) override { SetOpciones(O); }
    void Quitar_Vista_Previa() override;
    tDataset* Dataset_Config() const override { return DataSet(); }
    void Ir_Primero_Config() override { FocusFirst(); }

   Q_SIGNALS:
    void FocusedNodeChanged(const QVariant& Clave);
    void NodoMovido(const QVariant& Clave, const QVariant& Nuevo_Padre);
    void ColumnasCambiadas();

   protected:
    bool eventFilter(QObject* O, QEvent* E) override;

   private:
    friend class tColumnaTreeList;
    friend class tModeloTreeList;
    void Columna_Cambiada(tColumnaTreeList* C);
    void Orden_Cambiado();
    void Aplicar_Columnas();
    void Aplicar_Opciones();
    void Seguir_Dataset();
    void Nodo_Enfocado();
    void Soltar(const QVariant& Clave, const QVariant& Destino);
    void Guardar_Expandidos();
    void Restaurar_Expandidos();

    QPointer<tFuenteDatos> m_fuente;
    QSet<QString> m_expandidos;  // keys of the expanded nodes, kept across rereads
    QTreeView* m_vista;
    tModeloTreeList* m_modelo;
    tPieTreeList* m_pie;
    std::vector<tColumnaTreeList*> m_columnas;
    QString m_campo_clave = QStringLiteral("Id");
    QString m_campo_padre = QStringLiteral("pPadre");
    tOpcionesTreeList m_opciones;
    QString m_busqueda;
    qint64 m_busqueda_ms = 0;
    bool m_moviendo = false;  // the tree moves the dataset: its scroll is no news
    bool m_aplicando = false;
};
