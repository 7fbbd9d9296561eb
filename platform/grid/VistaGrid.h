// A view of a grid level over one dataset: its columns, data controller (rows, sort, filter,
// grouping, grid mode, summaries), styles, item model, navigator and options. The table,
// banded table and card views derive from it and lay the parts out their own way.
#pragma once
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/EstiloGrid.h"
#include "platform/grid/HitTestGrid.h"

#include <QJsonObject>
#include <QWidget>
#include <functional>

class tFuenteDatos;
class tModeloGrid;
class tNavegadorGrid;
class tGrid;

enum class tTipoVista { Tabla, Bandas, Tarjetas };

// What the user picked in a column's filter drop-down.
enum class tEleccionFiltro { Todos, Valor, Vacios, No_Vacios };

class tVistaGrid : public QWidget {
    Q_OBJECT
   public:
    tVistaGrid(tTipoVista Tipo, QWidget* Padre = nullptr);
    ~tVistaGrid() override;
    tTipoVista Kind() const { return m_tipo; }
    tGrid* Grid() const;

    tControladorDatos* DataController() const { return m_controlador; }
    void SetDataSource(tFuenteDatos* F) { m_controlador->SetDataSource(F); }
    tEstilosVista& Styles() const { return *m_estilos; }
    // Paints every part again (after styles or options changed by code).
    void Repintar();
    tModeloGrid* Modelo() const { return m_modelo; }
    tNavegadorGrid* Navigator() const { return m_navegador; }

    // Columns.
    tColumnaGrid* CreateColumn(const QString& Campo = QString(), const QString& Titulo = QString());
    // One column per field of the open dataset (caption: the field's display label).
    void CreateAllItems();
    void ClearItems();
    // Many columns added or set up at once: the model, the header and the layout hear of them
    // once, at the end (each column on its own lays out every column again).
    void BeginUpdate();
    void EndUpdate();
    int ColumnCount() const { return int(m_columnas.size()); }
    tColumnaGrid* Columns(int I) const { return m_columnas.at(size_t(I)); }
    tColumnaGrid* GetColumnByFieldName(const QString& Campo) const;
    int VisibleColumnCount() const;

    // Sorting and grouping follow the columns' sort and group indexes.
    void ClearSorting();
    int SortedItemCount() const;
    tColumnaGrid* SortedColumns(int I) const;
    int GroupedColumnCount() const;
    tColumnaGrid* GroupedColumns(int I) const;
    void ClearGrouping();

    // Rows and the focused record.
    int RowCount() const;
    virtual int FocusedRow() const = 0;
    virtual void SetFocusedRow(int Fila) = 0;
    virtual QList<int> SelectedRows() const = 0;
    // What lies under a point of this view (in the view's own coordinates).
    virtual tInfoHitTest HitTest(const QPoint& P) const = 0;
    // Rows to show the records of a page in the navigator's page moves.
    virtual int Filas_Pagina() const = 0;

    // Options shared by the view kinds.
    bool NavigatorVisible() const;
    void SetNavigatorVisible(bool V);
    // Selection of single cells instead of whole records, and of several records at once.
    virtual void SetCellSelect(bool V) { m_celdas = V; }
    bool CellSelect() const { return m_celdas; }
    virtual void SetMultiSelect(bool V) { m_multiple = V; }
    bool MultiSelect() const { return m_multiple; }
    // Hints with the whole text of a cell, and with a column's caption over its header.
    bool CellHints = true;
    bool HeaderHints = true;
    // With single-cell selection, the focused cell in highlight colours (off: drawn as an
    // unselected cell with the focus frame, so the value under the cursor reads plainly).
    bool InvertSelect = true;
    // Incremental search: typing in the view finds the first row whose value of this column
    // begins with the typed text (without regard to case).
    tColumnaGrid* IncSearchItem = nullptr;
    // Finds from the row Desde onwards; the row found, -1 when none.
    int Buscar_Incremental(const QString& Texto, int Desde = 0);

    // The style of one cell, chosen by the shell; null keeps the content style.
    std::function<tEstiloGrid*(tVistaGrid&, qint64 Registro, tColumnaGrid&)> OnGetContentStyle;
    std::function<void(tVistaGrid&, int Fila, tColumnaGrid*)> OnCellDblClick;
    // Fills a column's filter drop-down list; when set it replaces the list the view would build
    // from the rows its controller holds (in grid mode none: only a window of them is here).
    std::function<void(tVistaGrid&, tColumnaGrid&, QVector<tValorListaFiltro>& Valores)> OnGetFilterValues;

    // Column filtering: the filter buttons of the headers (each column's Filtering allows its own).
    bool ColumnFiltering() const { return m_filtrar_columnas; }
    void SetColumnFiltering(bool V);
    bool Puede_Filtrar(const tColumnaGrid& C) const { return m_filtrar_columnas && C.Filtering; }
    // The values a column's drop-down offers: the handler's, else the distinct values of the rows.
    QVector<tValorListaFiltro> Valores_Filtro(tColumnaGrid& C);
    // Makes a pick of the drop-down the column's condition (replacing the column's old one);
    // Todos takes the column's condition out. The filter tells the controller once.
    void Filtrar_Columna(tColumnaGrid& C, tEleccionFiltro Eleccion, const QVariant& Valor = {}, const QString& Texto = {});
    // Whether the filter holds a condition on the column (its filter button shows it).
    bool Columna_Filtrada(const tColumnaGrid& C) const;
    // The filter as the panel shows it: captions for field names, values as the cells show them.
    QString Texto_Filtro() const;
    // A value as the filter's lists and texts show it: as its cell does, flags named.
    QString Texto_Valor_Filtro(const tColumnaGrid& C, const QVariant& V) const;
    // The drop-down of a column's filter under a point of the screen; the list it opened.
    QWidget* Mostrar_Lista_Filtro(tColumnaGrid& C, const QPoint& Global);
    // The custom filter of one column and the builder of the whole filter, modal; true when accepted.
    bool Filtro_Personalizado(tColumnaGrid& C);
    bool Constructor_Filtro();
    // The value type a column filters by: its dataset field's, else its values'.
    tTipoCampo Tipo_Columna(const tColumnaGrid& C) const;

    // Moving columns by their headers; each column's Moving allows its own.
    bool ColumnMoving = true;
    // Moves a column to another index (the others keep their order); false when not moved.
    bool Mover_Columna(tColumnaGrid* C, int Nuevo);

    // Whether the user may change data in the view (the memo editor writes its text back).
    bool Editing = false;
    // Opens the memo editor of a record's cell; writes the text back when the view edits and the
    // user accepts. True when the text was written.
    bool Editar_Memo(int Fila, tColumnaGrid& C);

    // The layout as text (column order, widths, visibility, sort, grouping, filter and the view's
    // options) and back. Restoring skips columns and fields it does not know and leaves the view
    // as it was when the text cannot be read; false then.
    QString Guardar_Layout() const;
    bool Restaurar_Layout(const QString& Texto);

   Q_SIGNALS:
    void FocusedRecordChanged(int Fila);
    void GroupingChanged();
    void SortingChanged();
    void ColumnasCambiadas();

   protected:
    // The view kind's own options in a stored layout (keys it does not know are ignored).
    virtual void Guardar_Opciones(QJsonObject& O) const;
    virtual void Restaurar_Opciones(const QJsonObject& O);
    // A column's layout changed (caption, width, visibility, editor).
    virtual void Columna_Cambiada(tColumnaGrid* C) = 0;
    virtual void Filas_Cambiadas() {}
    // One row added in grid mode, the model's rows inserted already: as any change of the rows
    // unless the view follows it more cheaply.
    virtual void Fila_Insertada(int Fila) {
        Q_UNUSED(Fila);
        Filas_Cambiadas();
    }
    void Actualizar_Orden();
    void Actualizar_Agrupacion();
    void Anadir_Navegador();
    QWidget* Contenedor_Navegador() const;

   private:
    friend class tColumnaGrid;
    void Columna_Anadida(tColumnaGrid* C);
    void Columna_Quitada(tColumnaGrid* C);
    tTipoVista m_tipo;
    tControladorDatos* m_controlador;
    tEstilosVista* m_estilos;
    tModeloGrid* m_modelo;
    tNavegadorGrid* m_navegador = nullptr;
    std::vector<tColumnaGrid*> m_columnas;
    bool m_actualizando = false;
    int m_lote = 0;  // BeginUpdate's depth
    bool Callado() const { return m_actualizando || m_lote > 0; }
    bool m_celdas = false;
    bool m_multiple = true;
    bool m_filtrar_columnas = true;
};
