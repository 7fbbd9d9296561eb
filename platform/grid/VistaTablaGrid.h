// The table view of a grid (and, with bands over the column headers, the banded table view):
// group-by box, filter box, band and column headers (click sorts, Ctrl+click adds a sort key,
// dragging a header onto the group-by box groups by it), indicator, rows with group rows and a
// preview line, footer with the summaries, navigator. In grid mode it shows the controller's
// window of rows like any other; only the rows drawn are ever read.
#pragma once
#include "platform/grid/VistaGrid.h"

#include <vector>

class QTableView;
class QLabel;
class QVBoxLayout;
class tDelegadoGrid;
class tCabeceraGrid;

struct tBandaGrid {
    QString Caption;
    bool Visible = true;
    int Width = 0;  // 0: the width of its columns
};

class tVistaTablaGrid : public tVistaGrid {
    Q_OBJECT
   public:
    explicit tVistaTablaGrid(QWidget* Padre = nullptr, bool Bandas = false);
    ~tVistaTablaGrid() override;

    QTableView* Tabla() const { return m_tabla; }
    int FocusedRow() const override;
    void SetFocusedRow(int Fila) override;
    QList<int> SelectedRows() const override;
    tInfoHitTest HitTest(const QPoint& P) const override;
    int Filas_Pagina() const override;
    void SetCellSelect(bool V) override;
    void SetMultiSelect(bool V) override;

    // Options of the view.
    void SetGroupByBox(bool V);
    bool GroupByBox() const;
    void SetHeader(bool V);
    bool Header() const;
    void SetFooter(bool V);
    bool Footer() const;
    void SetIndicator(bool V);
    bool Indicator() const;
    enum tLineas { glBoth, glNone, glVertical, glHorizontal };
    void SetGridLines(tLineas L);
    tLineas GridLines() const { return m_lineas; }
    void SetColumnAutoWidth(bool V);
    bool ColumnAutoWidth() const { return m_auto_ancho; }
    // Grouped columns leave the rows (their values show in the group rows).
    void SetColumnHidingOnGrouping(bool V);
    bool ColumnHidingOnGrouping() const { return m_ocultar_agrupadas; }
    // Filter box: shows the filter's text while there is one, with a box that switches the
    // filter off and on, a button that clears it and one that opens the filter builder.
    void SetFilterBox(bool V);
    // When the filter box shows: never, while there is a filter (the default), or always.
    enum tVisibilidadCajaFiltro { fvNever, fvNonEmpty, fvAlways };
    void SetFilterBoxVisibility(tVisibilidadCajaFiltro V);
    tVisibilidadCajaFiltro FilterBoxVisibility() const { return m_filtro_box; }
    enum tPosicionCajaFiltro { fpTop, fpBottom };
    void SetFilterBoxPosition(tPosicionCajaFiltro P);
    tPosicionCajaFiltro FilterBoxPosition() const { return m_pos_filtro; }
    // Group footers: a row under each group's records with the group-footer summaries.
    void SetGroupFooters(tModoPieGrupo M);
    tModoPieGrupo GroupFooters() const;
    // Long cell texts end with an ellipsis instead of being cut.
    void SetCellEndEllipsis(bool V);
    bool CellEndEllipsis() const { return m_elipsis; }
    // Rows grow to their texts, wrapped at the columns' widths, up to CellTextMaxLineCount lines
    // (0: no limit). Grid mode keeps one height for every row: the rows are not all here.
    void SetCellAutoHeight(bool V);
    bool CellAutoHeight() const { return m_alto_auto; }
    void SetCellTextMaxLineCount(int N);
    int CellTextMaxLineCount() const { return m_max_lineas; }
    // Column captions wrap over the lines their widths need.
    void SetHeaderAutoHeight(bool V);
    bool HeaderAutoHeight() const;
    // The text a cell paints (after the ellipsis, when that option is on).
    QString Texto_Celda(int Fila, int Columna) const;
    tCabeceraGrid* Cabecera() const { return m_cabecera; }
    // The "..." button of a memo-with-button cell in the viewport; null for other cells.
    QRect Rect_Boton_Memo(int Fila, int Columna) const;

    // The preview: a column's text shown under each record on lines of their own.
    void SetPreviewColumn(tColumnaGrid* C);
    tColumnaGrid* PreviewColumn() const { return m_vista_previa; }
    void SetPreviewVisible(bool V);
    bool PreviewVisible() const { return m_previa_visible; }
    // Lines the preview takes under each row (rows keep one height, so a million rows scroll alike).
    void SetPreviewLineCount(int N);
    int PreviewLineCount() const { return m_lineas_previa; }
    int PreviewMaxLineCount = 10;  // 0: no limit

    // Bands (banded view).
    bool Banded() const { return m_bandas_activas; }
    int AddBand(const QString& Titulo);
    int BandCount() const { return int(m_bandas.size()); }
    tBandaGrid& Bands(int I) { return m_bandas.at(size_t(I)); }
    void SetBandHeaders(bool V);
    bool BandHeaders() const;

    // Level indent of records under groups, and the height of a row of text.
    int Sangria_Nivel() const { return 16; }
    int Alto_Linea() const;
    // The height of the preview strip under each record (0 without preview).
    int Alto_Previa() const;
    // The x where records begin in the viewport (after the level indent of grouped rows) and
    // the preview strip's rectangle of a row, for painting and hit testing.
    int Ancho_Sangria() const;
    QRect Rect_Previa(int Fila) const;
    QRect Rect_Boton_Expandir(int Fila) const;

   protected:
    void Guardar_Opciones(QJsonObject& O) const override;
    void Restaurar_Opciones(const QJsonObject& O) override;
    void Columna_Cambiada(tColumnaGrid* C) override;
    void Filas_Cambiadas() override;
    void Fila_Insertada(int Fila) override;
    void resizeEvent(QResizeEvent* E) override;
    void showEvent(QShowEvent* E) override;
    bool eventFilter(QObject* O, QEvent* E) override;

   private:
    friend class tDelegadoGrid;
    void Aplicar_Columnas();
    // The columns fitted to the rows' width (column auto width); true when a width changed, and
    // with it the rows were measured again (cell auto height).
    bool Ajustar_Anchos();
    // The widths fitted, and the rows measured (cell auto height) unless the fitting did it.
    void Ajustar_Anchos_Y_Altos();
    void Actualizar_Spans();
    void Actualizar_Alto_Filas();
    void Actualizar_Caja_Filtro();
    void Clic_Cabecera(int Logica);
    void Fila_Actual_Cambiada(int Fila);
    void Sincronizar_Actual();
    void Colocar_Caja_Filtro();
    void Actualizar_Cabecera();
    // The height a record's texts need at the columns' widths (cell auto height); Columnas
    // tells each column's kind, found once for all rows: kAltoMedido, kAltoUnaLinea (keeps to
    // one line, Columna_Una_Linea) or kAltoNinguno (hidden, or a picture, which fits the row).
    enum : char { kAltoMedido, kAltoUnaLinea, kAltoNinguno };
    int Alto_Texto_Fila(int Fila, const std::vector<char>& Columnas) const;
    // A column showing its field's date, time or date and time as the field gives it: its text
    // never wraps (a date broken at its blanks reads as two values).
    bool Columna_Una_Linea(int Logica) const;
    // The width a one-line column's text takes with the cell's margins (auto width keeps it).
    int Ancho_Una_Linea(int Logica) const;

    QTableView* m_tabla;
    tCabeceraGrid* m_cabecera;
    QVBoxLayout* m_capas;
    tDelegadoGrid* m_delegado;
    QWidget* m_caja_grupos;
    QWidget* m_caja_filtro;
    QLabel* m_texto_filtro;
    QWidget* m_cabecera_bandas;
    QWidget* m_pie;
    std::vector<tBandaGrid> m_bandas;
    bool m_bandas_activas;
    tVisibilidadCajaFiltro m_filtro_box = fvNonEmpty;
    tPosicionCajaFiltro m_pos_filtro = fpBottom;
    bool m_elipsis = false;
    bool m_alto_auto = false;
    // The rows' heights are to be measured when the view shows (asked while it was hidden).
    bool m_altos_pendientes = false;
    int m_max_lineas = 10;
    bool m_moviendo = false;
    QPoint m_pos_pulsada;
    tLineas m_lineas = glBoth;
    bool m_auto_ancho = false;
    bool m_ocultar_agrupadas = false;
    bool m_ajustando = false;
    bool m_sincronizando = false;
    tColumnaGrid* m_vista_previa = nullptr;
    bool m_previa_visible = false;
    int m_lineas_previa = 2;
    int m_seccion_pulsada = -1;
    Qt::KeyboardModifiers m_modificadores;  // of the last click on the headers
    QString m_busqueda;
    // The filter buttons the column header was last drawn with: none, idle or filled, by column.
    QByteArray m_botones_filtro;
};

// The banded table view: a table view with band headers over its columns.
class tVistaBandasGrid : public tVistaTablaGrid {
    Q_OBJECT
   public:
    explicit tVistaBandasGrid(QWidget* Padre = nullptr) : tVistaTablaGrid(Padre, true) {}
};
