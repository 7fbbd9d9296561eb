// A column of a grid view, bound to a dataset field by name: caption, width, visibility,
// alignment, sort order and index, grouping index, options and editor properties (how the
// value shows: text, mask, lookup, image lookup, Boolean check, currency, picture, memo, memo with
// button).
// The view listens to every change, so code can set a column's sort or grouping directly.
#pragma once
#include <QIcon>
#include <QObject>
#include <QVariant>
#include <memory>
#include <vector>

class tDataset;
class tVistaGrid;

// MemoBoton: the memo with a button; the cell shows the text's first line and a "..." button
// that opens the whole text in a small editor.
enum class tTipoEditor { Texto, Mascara, Lookup, ImagenLookup, Booleano, Moneda, Imagen, Memo, MemoBoton };

// One entry of an image lookup: a value, the picture of the image list and its description.
struct tItemImagen {
    QVariant Value;
    int ImageIndex = -1;
    QString Description;
};

class tPropiedadesEditor {
   public:
    explicit tPropiedadesEditor(tTipoEditor T) : Tipo(T) {}
    tTipoEditor Tipo;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Image lookup: the image list and its items; descriptions shown beside the picture or not.
    QList<QIcon> Images;
    std::vector<tItemImagen> Items;
    bool ShowDescriptions = true;
    // A null value shows as the item for False (a flag never set reads as off, as the filters
    // count it), instead of an empty cell.
    bool NullAsFalse = false;
    // Lookup: the key's value shows as the list field of the list dataset's row with that key.
    tDataset* ListSource = nullptr;
    QString KeyFieldNames;
    QString ListFieldNames;
    // Currency: decimals and the symbol (empty: the locale's).
    int Decimals = 2;
    QString CurrencySymbol;
    // Boolean check without image list: texts for the two values (empty: a check box only).
    QString DisplayChecked, DisplayUnchecked;
    // Picture: stretched to the cell keeping its proportions, or drawn at its size.
    bool Stretch = true;
    // Memo preview: lines shown of the text.
    int MemoLines = 1;
    // The item of an image lookup for a value; null when none.
    const tItemImagen* Item(const QVariant& Valor) const;
};

class tColumnaGrid : public QObject {
    Q_OBJECT
   public:
    explicit tColumnaGrid(tVistaGrid* Vista);
    ~tColumnaGrid() override;
    tVistaGrid* GridView() const { return m_vista; }
    int Index() const;

    QString FieldName() const { return m_campo; }
    void SetFieldName(const QString& F);
    QString Caption() const { return m_titulo; }
    void SetCaption(const QString& C);
    int Width() const { return m_ancho; }
    void SetWidth(int W);
    bool Visible() const { return m_visible; }
    void SetVisible(bool V);
    Qt::Alignment HeaderAlignmentHorz = Qt::AlignLeft;
    Qt::Alignment FooterAlignmentHorz = Qt::AlignLeft;
    // Horizontal alignment of the cells: the editor's when it has one, else left (numbers right).
    Qt::Alignment Alineacion_Horizontal() const;

    Qt::SortOrder SortOrder() const { return m_orden; }
    bool Sorted() const { return m_ordenada; }
    int SortIndex() const { return m_indice_orden; }
    // Sorts by this column; Anadir keeps the other sorted columns before it (Ctrl+click).
    void SetSortOrder(Qt::SortOrder O, bool Anadir = false);
    void ClearSort();
    int GroupIndex() const { return m_indice_grupo; }
    // -1 ungroups; a new index moves the others after it.
    void SetGroupIndex(int I);

    // Options.
    bool Sorting = true;
    bool Filtering = true;
    bool Grouping = true;
    bool Moving = true;
    int Tag = 0;
    int Band = 0;  // banded views: the band the column sits in

    // Editor properties; none until a service or the caller creates them.
    tPropiedadesEditor* Properties() const { return m_propiedades.get(); }
    tPropiedadesEditor& Crear_Propiedades(tTipoEditor Tipo);
    void Quitar_Propiedades() { m_propiedades.reset(); Q_EMIT Cambiada(); }

   Q_SIGNALS:
    void Cambiada();          // caption, width, visibility, editor
    void OrdenCambiado();     // sort order or index
    void GrupoCambiado();     // grouping index

   private:
    friend class tVistaGrid;
    tVistaGrid* m_vista;
    QString m_campo, m_titulo;
    int m_ancho = 100;
    bool m_visible = true;
    Qt::SortOrder m_orden = Qt::AscendingOrder;
    bool m_ordenada = false;
    int m_indice_orden = -1;
    int m_indice_grupo = -1;
    std::unique_ptr<tPropiedadesEditor> m_propiedades;
};
