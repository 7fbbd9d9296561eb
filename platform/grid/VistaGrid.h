// A view of a grid level over one dataset: its columns, data controller (rows, sort, filter,
// grouping, grid mode, summaries), styles, item model, navigator and options. The table,
// banded table and card views derive from it and lay the parts out their own way.
#pragma once
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/EstiloGrid.h"
#include "platform/grid/HitTestGrid.h"

#include <QWidget>
#include <functional>

class tFuenteDatos;
class tModeloGrid;
class tNavegadorGrid;
class tGrid;

enum class tTipoVista { Tabla, Bandas, Tarjetas };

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
    // Incremental search: typing in the view finds the first row whose value of this column
    // begins with the typed text (without regard to case).
    tColumnaGrid* IncSearchItem = nullptr;
    // Finds from the row Desde onwards; the row found, -1 when none.
    int Buscar_Incremental(const QString& Texto, int Desde = 0);

    // The style of one cell, chosen by the shell; null keeps the content style.
    std::function<tEstiloGrid*(tVistaGrid&, qint64 Registro, tColumnaGrid&)> OnGetContentStyle;
    std::function<void(tVistaGrid&, int Fila, tColumnaGrid*)> OnCellDblClick;
    // Fills a column's filter drop-down list; when set it replaces the list the view would build
    // from the rows its controller holds (in grid mode only a window of them).
    std::function<void(tVistaGrid&, tColumnaGrid&, QVector<tValorListaFiltro>& Valores)> OnGetFilterValues;

   Q_SIGNALS:
    void FocusedRecordChanged(int Fila);
    void GroupingChanged();
    void SortingChanged();
    void ColumnasCambiadas();

   protected:
    // A column's layout changed (caption, width, visibility, editor).
    virtual void Columna_Cambiada(tColumnaGrid* C) = 0;
    virtual void Filas_Cambiadas() {}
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
    bool m_celdas = false;
    bool m_multiple = true;
};
