// The item model of a grid view: one row per row of the view's data controller (group rows
// and records), one column per column of the view. Texts, pictures, check states and
// alignment come from the column's editor properties; colours and fonts from the view's
// styles and its content-style handler. The rows change as a whole when the controller's do; a
// list read page by page that keeps its number of rows only has its values drawn again, and a
// row it gained by a patch is inserted alone.
#pragma once
#include <QAbstractTableModel>
#include <QCache>
#include <QHash>
#include <QPixmap>

class tVistaGrid;
class tColumnaGrid;

class tModeloGrid : public QAbstractTableModel {
    Q_OBJECT
   public:
    enum tRol {
        RolGrupo = Qt::UserRole + 1,  // bool: a group row
        RolNivel,                     // grouping level of a group row; levels count for records
        RolRegistro,                  // qint64: the record (dataset row) of a record row
        RolExpandido,                 // bool: a group row that shows its records
        RolValor,                     // the field's value as the dataset gives it
        RolImagen,                    // QImage of a picture column
        RolVistaPrevia,               // text of the preview column
        RolPieGrupo                   // bool: a group footer row
    };
    explicit tModeloGrid(tVistaGrid* Vista);

    int rowCount(const QModelIndex& Padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& Padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& I, int Rol = Qt::DisplayRole) const override;
    // The roles a cell's paint asks together, answered as data() answers each: a record's cell
    // finds its record, its content style and its value once for all of them.
    void multiData(const QModelIndex& I, QModelRoleDataSpan Roles) const override;
    QVariant headerData(int Seccion, Qt::Orientation O, int Rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& I) const override;

    // The text a column shows for a value (editor properties applied).
    QString Texto_Valor(const tColumnaGrid& C, const QVariant& V) const;
    // The text of a group row: caption, value and the group-row summaries.
    QString Texto_Grupo(int Fila) const;
    // The text of a group footer's cell: the group-footer summaries of the column's field.
    QString Texto_Pie_Grupo(int Fila, const tColumnaGrid& C) const;
    // The row the indicator marks. Silent: the view repaints the two indicator cells itself. A
    // header-data signal would lay out the whole table and both headers again and repaint every
    // visible cell, on every move of the current row.
    void SetFilaActual(int Fila);
    int FilaActual() const { return m_fila_actual; }
    // Columns were added or removed.
    void Columnas_Cambiadas();
    // True while the model is reset for its rows alone: the columns, their captions and the
    // column header's sections stand as they were.
    bool Reiniciando_Filas() const { return m_reiniciando_filas; }

   private:
    void Filas_Cambiadas();
    // What a record's cell has looked up for the roles asked of it so far.
    struct tCelda;
    QVariant Datos_Celda(tCelda& Celda, const tColumnaGrid& C, int Rol) const;
    // The content style's colour or font of a record's cell (the window's own rule first).
    QVariant Estilo_Celda(tCelda& Celda, const tColumnaGrid& C, int Rol) const;
    tVistaGrid* m_vista;
    int m_fila_actual = -1;
    int m_columnas = 0;
    int m_filas = -1;  // the rows the view was last told of
    bool m_reiniciando_filas = false;
    mutable QCache<QString, QImage> m_imagenes;  // decoded pictures by record and field
    mutable QHash<QString, QVariant> m_lookups;   // lookup texts by column and key
    mutable QHash<const void*, quint64> m_version_lookup;
};
