// The item model of a tree list: one item per record, under the item of its parent record, one
// column per column of the tree list (hidden columns stay in the model; the view hides them).
// It reads every record of the dataset at once (with the dataset's controls disabled and the
// dataset put back on its record), links them by key and parent key, and sorts each level by
// the tree list's sorted columns. Nodes move between parents by drag and drop as the tree list
// allows.
#pragma once
#include <QAbstractItemModel>
#include <QHash>
#include <QVariant>
#include <memory>
#include <vector>

class tTreeList;
class tColumnaTreeList;

class tModeloTreeList : public QAbstractItemModel {
    Q_OBJECT
   public:
    enum tRol {
        RolClave = Qt::UserRole + 1,  // the node's key
        RolValor                      // the column's field value
    };
    explicit tModeloTreeList(tTreeList* Tree);
    ~tModeloTreeList() override;

    QModelIndex index(int Fila, int Columna, const QModelIndex& Padre = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& I) const override;
    int rowCount(const QModelIndex& Padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& Padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& I, int Rol = Qt::DisplayRole) const override;
    QVariant headerData(int Seccion, Qt::Orientation O, int Rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& I) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& Indices) const override;
    bool canDropMimeData(const QMimeData* Datos, Qt::DropAction Accion, int Fila, int Columna,
                         const QModelIndex& Padre) const override;
    bool dropMimeData(const QMimeData* Datos, Qt::DropAction Accion, int Fila, int Columna,
                      const QModelIndex& Padre) override;

    // Reads everything again from the dataset (or empties the tree without one).
    void Cargar();
    // Sorts every level again by the tree list's sorted columns.
    void Ordenar();
    // One record changed (the current one): its values are taken again; a changed parent or
    // sort value rebuilds the tree.
    void Actualizar_Registro();
    // Columns were added, removed or moved.
    void Columnas_Cambiadas();

    QModelIndex Indice(const QVariant& Clave, int Columna = 0) const;
    QVariant Clave(const QModelIndex& I) const;
    int Num_Nodos() const { return int(m_nodos.size()); }
    QVariant Clave_Padre(const QVariant& Clave) const;
    QVariantList Claves_Hijos(const QVariant& Clave) const;
    // Whether Otro is the node itself or lies below it.
    bool Es_Descendiente(const QVariant& Otro, const QVariant& Clave) const;
    QVariant Valor(const QVariant& Clave, const QString& Campo) const;
    // Every node's key in the order shown (depth first).
    QVariantList Claves_En_Orden() const;
    // The values of a field over every node (the footer's count).
    QVariantList Valores(const QString& Campo) const;
    // While the model reads the dataset (its own scrolling is no news to the tree).
    bool Leyendo() const { return m_leyendo; }

   private:
    struct tNodo {
        QVariant Clave;
        std::vector<QVariant> Valores;  // by field, as m_campos
        tNodo* Padre = nullptr;
        std::vector<tNodo*> Hijos;
        int Fila = 0;  // place among its parent's children
    };
    static QString Texto_Clave(const QVariant& V);
    tNodo* Nodo(const QVariant& Clave) const;
    tNodo* Nodo(const QModelIndex& I) const;
    const std::vector<tNodo*>& Hijos(const tNodo* N) const { return N ? N->Hijos : m_raices; }
    int Indice_Campo(const QString& Campo) const;
    void Enlazar();
    void Ordenar_Nivel(std::vector<tNodo*>& Nivel);
    tTreeList* m_tree;
    QStringList m_campos;
    std::vector<std::unique_ptr<tNodo>> m_nodos;
    QHash<QString, tNodo*> m_por_clave;
    std::vector<tNodo*> m_raices;
    bool m_leyendo = false;
};
