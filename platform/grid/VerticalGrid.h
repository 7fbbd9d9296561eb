// The vertical grid: the current record of a data source shown one field per row, with a row
// header (the caption) on the left and the value on the right, rows grouped under category rows
// that expand and collapse. An editor row shows one field; a multi-editor row shows several
// side by side. Values show through editor properties (image lookups with their description,
// check texts, currency, lookups, memos).
//
// The grid never writes to its dataset: every row is read-only, except that the buttons of a
// button editor (an editor given buttons) can be clicked, which runs the editor's handler. Rows
// can be hidden and shown by code (the shell hides the empty ones after every move). The grid
// follows its data source: when the dataset scrolls, its data or the record change, the values
// shown are those of the new current record.
//
// Rows are named (objectName) so that the stored layout, which keeps the row header's width,
// the value column's width and each category's expanded state, finds them again.
#pragma once
#include "platform/grid/ColumnaGrid.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/ControlConfig.h"

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

class QTreeView;
class tCampo;
class tDataset;
class tFuenteDatos;
class tModeloVerticalGrid;
class tVerticalGrid;
class tFilaVerticalGrid;

enum class tTipoFilaVG { Categoria, Editor, MultiEditor };

// A button of a button editor.
struct tBotonEditorVG {
    QIcon Glyph;
    QString Caption;  // shown when there is no glyph
    QString Hint;
    bool Enabled = true;
};

// One field shown in a row: the field, its caption (multi-editor rows show the captions of their
// editors in the row header) and its editor properties; with buttons it is a button editor.
class tEditorVG {
   public:
    explicit tEditorVG(const QString& Campo = QString(), const QString& Titulo = QString())
        : FieldName(Campo), Caption(Titulo) {}
    QString FieldName;
    QString Caption;
    tPropiedadesEditor Properties{tTipoEditor::Texto};
    std::vector<tBotonEditorVG> Buttons;
    bool Es_Boton() const { return !Buttons.empty(); }
    // A button was clicked (its index).
    std::function<void(tFilaVerticalGrid& Fila, int Editor, int Boton)> OnButtonClick;
};

class tFilaVerticalGrid : public QObject {
    Q_OBJECT
   public:
    tFilaVerticalGrid(tVerticalGrid* Grid, tTipoFilaVG Tipo, tFilaVerticalGrid* Padre);
    tVerticalGrid* VerticalGrid() const { return m_grid; }
    tTipoFilaVG Kind() const { return m_tipo; }
    tFilaVerticalGrid* ParentRow() const { return m_padre; }
    int ChildCount() const { return int(m_hijos.size()); }
    tFilaVerticalGrid* Children(int I) const { return m_hijos.at(size_t(I)); }
    // Place among its parent's children.
    int Index() const;

    QString Caption() const;
    void SetCaption(const QString& C);
    bool Visible() const { return m_visible; }
    void SetVisible(bool V);
    // Categories (and any row with children): its children shown.
    bool Expanded() const { return m_expandido; }
    void SetExpanded(bool E);
    int Tag = 0;

    // Editor rows have one editor, multi-editor rows several, categories none.
    int EditorCount() const { return int(m_editores.size()); }
    tEditorVG& Editors(int I) { return m_editores.at(size_t(I)); }
    const tEditorVG& Editors(int I) const { return m_editores.at(size_t(I)); }
    // The (first) editor's field.
    QString FieldName() const { return m_editores.empty() ? QString() : m_editores.front().FieldName; }
    // Adds an editor to a multi-editor row (editor rows have theirs from the start).
    tEditorVG& AddEditor(const QString& Campo, const QString& Titulo = QString());
    // Tells the grid that the editors' properties or buttons changed.
    void Changed();

   private:
    friend class tVerticalGrid;
    friend class tModeloVerticalGrid;
    tVerticalGrid* m_grid;
    tTipoFilaVG m_tipo;
    tFilaVerticalGrid* m_padre;
    std::vector<tFilaVerticalGrid*> m_hijos;
    std::vector<tEditorVG> m_editores;
    QString m_titulo;
    bool m_visible = true;
    bool m_expandido = true;
};

// What lies under a point of the vertical grid.
struct tInfoHitTestVG {
    enum tZona { Nada, Cabecera, Valor, Categoria, Boton } Zona = Nada;
    tFilaVerticalGrid* Row = nullptr;
    int Editor = -1;  // the editor under the point (multi-editor rows), -1 when none
    int Button = -1;  // the button under the point (Zona Boton)
};

class tVerticalGrid : public QWidget, public tControlConfig {
    Q_OBJECT
   public:
    explicit tVerticalGrid(QWidget* Padre = nullptr);
    ~tVerticalGrid() override;

    void SetDataSource(tFuenteDatos* F);
    tFuenteDatos* DataSource() const { return m_fuente.data(); }
    tDataset* DataSet() const;

    // Rows. Parent null: a top-level row. The grid owns them.
    tFilaVerticalGrid* AddCategory(const QString& Titulo, tFilaVerticalGrid* Padre = nullptr);
    tFilaVerticalGrid* AddEditorRow(const QString& Campo, const QString& Titulo, tFilaVerticalGrid* Padre = nullptr);
    tFilaVerticalGrid* AddMultiEditorRow(tFilaVerticalGrid* Padre = nullptr);
    void ClearRows();
    // Every row in order (depth first: a category, then its rows).
    int RowCount() const { return int(m_todas.size()); }
    tFilaVerticalGrid* Rows(int I) const { return m_todas.at(size_t(I)); }
    tFilaVerticalGrid* RowByName(const QString& Nombre) const;
    // The first editor row or multi-editor row with an editor of the field (without regard to case).
    tFilaVerticalGrid* RowByFieldName(const QString& Campo) const;
    int TopRowCount() const { return int(m_raices.size()); }
    tFilaVerticalGrid* TopRows(int I) const { return m_raices.at(size_t(I)); }

    void FullExpand();
    void FullCollapse();
    // Many changes at once (rows added, shown or hidden, captions changed) lay the view out and
    // paint it once, at the end; an update that changed nothing leaves the view as it was.
    void BeginUpdate();
    void EndUpdate();

    // The current record's value of an editor's field (null without record or field), and its
    // text as the editor shows it.
    QVariant Valor(const tFilaVerticalGrid* Fila, int Editor = 0) const;
    QString Texto(const tFilaVerticalGrid* Fila, int Editor = 0) const;
    // Whether the data source has an open dataset with at least one record.
    bool Hay_Registro() const;

    // Widths of the row header and of the value column, in pixels. The row header's is the width
    // given (and stored with the layout); it is shown wider where the captions need more in the
    // font in use, within what leaves the values their room.
    int RowHeaderWidth() const;
    void SetRowHeaderWidth(int W);
    // What the captions need in the view's font: the widest one with its indentation and margins.
    int Ancho_Titulos() const;
    // The row header's width as shown.
    int Ancho_Cabecera_Visible() const;
    int ValueWidth() const { return m_ancho_valor; }
    void SetValueWidth(int W);
    // Lines a value may take (cells size to their text up to it), and whether a cut text ends
    // in an ellipsis.
    int CellTextMaxLineCount = 5;
    bool CellEndEllipsis = true;
    QColor GridLineColor = QColor(0xC0, 0xC0, 0xC0);
    // The owner's say on how an editor's value is drawn (a due date in red, say): a text
    // colour (invalid: the palette's) and bold. Asked for every value painted.
    struct tEstiloValorVG {
        QColor Color;
        bool Negrita = false;
    };
    std::function<tEstiloValorVG(const tFilaVerticalGrid& Fila, int Editor)> OnGetContentStyle;

    tInfoHitTestVG HitTest(const QPoint& P) const;  // in the grid's own coordinates
    // The rectangle of an editor's value (and of one of its buttons), in the grid's coordinates.
    QRect Rect_Valor(const tFilaVerticalGrid* Fila, int Editor = 0) const;
    QRect Rect_Boton(const tFilaVerticalGrid* Fila, int Editor, int Boton) const;
    // Clicks a button of a button editor as the user would; false when it cannot be clicked.
    bool Pulsar_Boton(tFilaVerticalGrid* Fila, int Editor, int Boton);

    // The layout as text, and back (false and nothing changed when it cannot be read).
    QString Guardar_Layout() const;
    bool Restaurar_Layout(const QString& Texto);

    QTreeView* Vista() const { return m_vista; }
    tModeloVerticalGrid* Modelo() const { return m_modelo; }

    // tControlConfig
    QWidget* Widget_Config() override { return this; }
    int Num_Campos_Config() const override { return RowCount(); }
    QString Guardar_Layout_Config() const override { return Guardar_Layout(); }
    bool Restaurar_Layout_Config(const QString& Texto) override { return Restaurar_Layout(Texto); }
    tDataset* Dataset_Config() const override { return DataSet(); }

   Q_SIGNALS:
    // The values shown changed (another record, or the record's data).
    void RegistroMostrado();

   protected:
    bool eventFilter(QObject* O, QEvent* E) override;
    void resizeEvent(QResizeEvent* E) override;
    void changeEvent(QEvent* E) override;

   private:
    friend class tFilaVerticalGrid;
    tFilaVerticalGrid* Nueva_Fila(tTipoFilaVG Tipo, tFilaVerticalGrid* Padre);
    void Fila_Cambiada(tFilaVerticalGrid* F);
    void Aplicar_Visibilidad(tFilaVerticalGrid* F);
    void Aplicar_Todo();
    void Ajustar_Cabecera();
    void Valores_Cambiados();
    void Rehacer_Lista();
    QPointer<tFuenteDatos> m_fuente;
    QTreeView* m_vista;
    tModeloVerticalGrid* m_modelo;
    std::vector<tFilaVerticalGrid*> m_raices;
    std::vector<tFilaVerticalGrid*> m_todas;
    int m_ancho_cabecera = 150;
    int m_ancho_valor = 250;
    int m_actualizando = 0;
    // Inside an update: rows were added (the view is reset and every row's state set at its
    // end), or a caption changed (the header is measured again at its end).
    bool m_rehacer_pendiente = false;
    bool m_cabecera_pendiente = false;
    // Inside an update, the view stopped drawing at the first change (Cambio_En_Actualizacion).
    bool m_vista_parada = false;
    void Cambio_En_Actualizacion();
};
