// The data controller of a grid view: follows a dataset through a data source and gives the
// view its rows.
//
// Outside grid mode it reads every record of the dataset once (after each open or change) and
// filters them by the criteria tree, sorts them (several keys) and groups them in memory; the
// rows of the view are then group rows and the records of expanded groups; summaries are
// computed over the records that pass the filter.
//
// In grid mode it holds only a window of rows: pages of GridModeBufferCount records read from
// the dataset when a row of them is wanted (RecNo and Next on the dataset, with its controls
// disabled, and the dataset put back on its record), the least recently used page dropped when
// the window is full. Sort and filter changes are not applied here: they go to the handlers
// (OnSortingChanged, OnFilterChanged, and the signals of the same meaning) for the shell to
// turn into SQL and reopen the dataset, which the controller then follows. Grid mode does not
// group. A row the dataset patched by key (a record saved or added through its editor) is
// followed alone: its page's copy is updated, or the pages from it on dropped for an added row.
#pragma once
#include "platform/db/TiposCampo.h"
#include "platform/grid/CriteriosFiltro.h"
#include "platform/grid/SumarioGrid.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVector>
#include <QStringList>
#include <functional>
#include <list>
#include <unordered_map>

class tDataset;
class tFuenteDatos;
class tCampo;

// One entry of a column's filter drop-down: the value filtered for and the text shown for it.
struct tValorListaFiltro {
    QVariant Valor;
    QString Texto;
};

// When a group shows a footer row with its group-footer summaries under its records.
enum class tModoPieGrupo { gfNever, gfVisibleWhenExpanded, gfAlwaysVisible };

struct tClaveOrden {
    QString Campo;
    Qt::SortOrder Orden = Qt::AscendingOrder;
    bool operator==(const tClaveOrden& O) const { return Campo.compare(O.Campo, Qt::CaseInsensitive) == 0 && Orden == O.Orden; }
};

class tControladorDatos : public QObject {
    Q_OBJECT
   public:
    explicit tControladorDatos(QObject* Padre = nullptr);
    ~tControladorDatos() override;

    void SetDataSource(tFuenteDatos* F);
    tFuenteDatos* DataSource() const { return m_fuente; }
    tDataset* DataSet() const;

    bool GridMode() const { return m_modo_grid; }
    // Switching grid mode on drops grouping (grid mode does not group); both ways reread the rows.
    void SetGridMode(bool M);
    int GridModeBufferCount = 100;  // records per page
    int Paginas_Ventana = 6;        // pages the window holds
    // Pages read from the dataset since the last reset of the counter (grid mode).
    quint64 Paginas_Leidas() const { return m_paginas_leidas; }
    void Reiniciar_Contador() { m_paginas_leidas = 0; }
    int Paginas_En_Ventana() const { return int(m_ventana.size()); }

    // Sort keys in order; outside grid mode applied here, in grid mode handed to the handlers.
    const QVector<tClaveOrden>& Orden() const { return m_orden; }
    void SetOrden(const QVector<tClaveOrden>& O);
    // Grouping fields in order (outside grid mode only).
    const QStringList& Agrupacion() const { return m_grupos; }
    void SetAgrupacion(const QStringList& Campos);
    tCriteriosFiltro& Filter() { return *m_filtro; }
    tSumarioVista& Summary() { return *m_sumario; }

    std::function<void(const QVector<tClaveOrden>&)> OnSortingChanged;
    std::function<void(tCriteriosFiltro&)> OnFilterChanged;
    // Called after the footer summaries were computed (grid mode: the only way they get values).
    std::function<void(tSumarioVista&)> OnAfterSummary;

    // Group footer rows (outside grid mode): under an expanded group, or under every group.
    tModoPieGrupo GroupFooters() const { return m_pies; }
    void SetGroupFooters(tModoPieGrupo M);

    // Rows of the view: group rows, records and group footers (grid mode: records only).
    int RowCount() const;
    bool Es_Grupo(int Fila) const;
    // A group footer row: it belongs to the group above it of the same level.
    bool Es_Pie_Grupo(int Fila) const;
    int Nivel(int Fila) const;               // grouping level of a group row, the number of levels for records
    qint64 Registro(int Fila) const;         // the record of a record row (dataset row, 0-based); -1 for groups
    bool Expandido(int Fila) const;
    void Expandir(int Fila, bool Si);
    void FullExpand(bool Si = true);
    // Groups that always show their records: collapsing does nothing while it is on.
    bool GroupsAlwaysExpanded() const { return m_siempre_expandidos; }
    void SetGroupsAlwaysExpanded(bool Si);
    // The value of a field of a record, read through the window in grid mode.
    QVariant Valor(qint64 Registro, int Campo);
    // All the values of a record (in Campos() order), for a reader of many rows: in grid mode
    // the page is read once for its rows. Valid until the next record is asked for; null past
    // the end.
    const tFila* Fila_Registro(qint64 R);
    QVariant Valor(qint64 Registro, const QString& Campo);
    int Indice_Campo(const QString& Nombre) const;
    const QStringList& Campos() const { return m_campos; }
    // A group row: its field, value and the number of records in it.
    QString Campo_Grupo(int Fila) const;
    QVariant Valor_Grupo(int Fila);
    int Registros_Grupo(int Fila) const;
    // A summary of a kind over a field: over the records of a group row or group footer row, or
    // over all filtered rows (Fila -1).
    QVariant Calcular_Sumario(tTipoSumario Tipo, const QString& Campo, int Fila_Grupo = -1);
    // The distinct values of a field over every record read (the filter is not applied, so the
    // list offers what the rest of the list allows), nulls and empty texts left out; ordered
    // by value, or by the shown text when Por_Texto; Texto gives each value's text. Empty in grid
    // mode, where the records are not all here.
    QVector<tValorListaFiltro> Valores_Distintos(const QString& Campo, const std::function<QString(const QVariant&)>& Texto,
                                                 bool Por_Texto) const;
    // Records that pass the filter (grid mode: the dataset's record count).
    qint64 FilteredRecordCount() const;
    // The record shown I-th among those that pass the filter, in the view's order (sort and
    // grouping), whether or not its group is expanded; 0 <= I < FilteredRecordCount().
    qint64 Registro_Filtrado(qint64 I) const;

    // The view row of the dataset's current record; -1 when it is not shown (collapsed, filtered out).
    int Fila_Actual() const;
    // Makes the record of a row the dataset's current record (group rows: their first record).
    void Ir_A_Fila(int Fila);
    int Fila_De_Registro(qint64 Registro) const;

    // Reads everything again from the dataset.
    void Refrescar();

   Q_SIGNALS:
    // The rows changed as a whole (reread, sorted, filtered, grouped, expanded).
    void FilasCambiadas();
    // One record's values changed (the current record while edited, or a record patched by key
    // in grid mode).
    void RegistroCambiado(qint64 Registro);
    // Grid mode: one record added to the dataset by a patch at row Fila, the rows from there on
    // one further down; told before the row count changes and after (the model's insert).
    void FilaPorInsertar(int Fila);
    void FilaInsertada(int Fila);
    void RegistroActualCambiado(int Fila);
    void SortingChanged(const QVector<tClaveOrden>& Orden);
    void FilterChanged();
    void SumariosCalculados();

   private:
    void Datos_Cambiados();
    // Grid mode: follows a patch of one row the dataset is telling of (Cambio_Datos) without
    // reading the rest again; false when the change is not such a patch.
    bool Seguir_Fila();
    void Filtro_Cambiado();
    void Cargar_Todo();
    void Reordenar();  // filter, sort, group and make the rows
    void Hacer_Filas();
    void Calcular_Pie();
    void Leer_Pagina(qint64 P);
    void Vaciar();
    bool Leyendo() const;

    tFuenteDatos* m_fuente = nullptr;
    std::vector<QMetaObject::Connection> m_conexiones;
    tCriteriosFiltro* m_filtro;
    tSumarioVista* m_sumario;
    bool m_modo_grid = false;
    QVector<tClaveOrden> m_orden;
    QStringList m_grupos;
    QStringList m_campos;  // the dataset's field names when the rows were read
    mutable QHash<QString, int> m_indices;  // their places, by the names as spelt there or as asked

    // Outside grid mode: every record, the filtered and sorted order, and the rows.
    std::vector<tFila> m_registros;
    std::vector<int> m_filtradas;  // record numbers in display order
    struct tFilaVista {
        int Nivel;
        int Desde, Hasta;  // range in m_filtradas: the group's records, or the one record
        bool Grupo;
        bool Pie = false;  // group footer: Desde..Hasta are its group's records
    };
    std::vector<tFilaVista> m_filas;
    QSet<QString> m_expandidos;  // paths of expanded groups
    bool m_todo_expandido = false;
    bool m_siempre_expandidos = false;
    tModoPieGrupo m_pies = tModoPieGrupo::gfNever;
    QString Ruta_Grupo(int Desde, int Nivel) const;

    // Grid mode: the window of pages.
    qint64 m_total = 0;
    std::unordered_map<qint64, std::vector<tFila>> m_ventana;
    std::list<qint64> m_uso;  // most recent first
    quint64 m_paginas_leidas = 0;
    bool m_leyendo = false;
};
