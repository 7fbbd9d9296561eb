// The rows of an open dataset, read page by page.
//
// Pages of kFilasPagina rows are read on demand and kept in a small least-recently-used cache,
// so memory stays flat whatever the result's size. Reading goes on from a running statement
// while the rows are wanted in order (SQLite steps on; PostgreSQL fetches windows that double
// while reading goes on in order); a jump far down opens the statement at that row (OFFSET: the
// engine skips rows without sending them). The row count is asked only when someone needs it
// (Last, RecordCount) and kept; reaching the end also tells it.
//
// Local patches (a canned result updated by key after a post elsewhere, or the dataset's own
// posts) lie over the engine's rows: replaced rows, deleted rows and added rows, each added row
// anchored before an engine row (or at the end), so a new record can show in its sorted place.
// When the database was written since the rows were read and a page is missing from the cache,
// everything is read again from the database (which then holds the patched rows itself). Rows
// read by the dataset itself around a place (by key, in the order) can be handed in as whole
// pages, with the row count counted on the same data.
//
// A page SQLite streams is read only as far as the row asked for (a list walked to row 101 reads
// 101 rows, not 200); the rest comes from the running statement when asked for, when the
// statement is to go elsewhere, and before any write through the connection (which tells the
// result first). So a page holds exactly the rows a read of the whole page at once would hold.
#pragma once
#include "platform/db/Conexion.h"

#include <functional>
#include <limits>
#include <list>
#include <map>
#include <optional>
#include <unordered_map>

class tResultadoPaginado final : private tLecturaAMedias {
   public:
    static constexpr int kFilasPagina = 100;
    static constexpr int kPaginasCache = 64;
    // Pages a running statement is stepped over rather than opened again further down.
    static constexpr int kPaginasPaso = 4;
    // The bound of the first read of a result SQLite sorts, where no aggregates are counted
    // with its rows (see Abrir): a result of fewer rows is counted on the way.
    static constexpr int kFilasAcotadas = kPaginasPaso * kFilasPagina;

    // Agregados: those to count with the rows from the start (see Pedir_Agregados).
    tResultadoPaginado(tConexion& Conexion, QString Sql, QVariantList Parametros, QStringList Agregados = {});

    // Other forms of a statement that an upper layer knows to give the same rows, in the same
    // order, for less of the engine's work: Lectura the statement to read the rows with, Cuenta
    // one whose single value is the number of its rows (Sql without its order). Each gives an
    // empty text where it has none. A form for reading is not taken where the engine would sort
    // every row of it first and reads the statement itself in its order. A form may hold what
    // the database holds when it is made: it is made again once the connection has written.
    struct tFormas {
        QString (*Lectura)(tConexion&, const QString& Sql) = nullptr;
        QString (*Cuenta)(tConexion&, const QString& Sql) = nullptr;
    };
    static void Registrar_Formas(const tFormas& Formas);
    ~tResultadoPaginado();
    tResultadoPaginado(const tResultadoPaginado&) = delete;
    tResultadoPaginado& operator=(const tResultadoPaginado&) = delete;
    const std::vector<tColumna>& Columnas() const { return m_columnas; }
    // Row I (0-based, patches applied); false past the end.
    bool Fila(qint64 I, tFila& Salida);
    qint64 Cuenta();
    void Reemplazar(qint64 I, const tFila& Fila);
    // Adds a row at the end and gives its index.
    qint64 Anadir(const tFila& Fila);
    // Adds a row so that it becomes row I (0 <= I <= Cuenta()) and gives I.
    qint64 Insertar(qint64 I, const tFila& Fila);
    void Borrar(qint64 I);

    const QString& Sql() const { return m_sql; }
    // The statement the rows are read with (see tFormas), as the database stands now.
    const QString& Sql_Lectura();
    const QVariantList& Parametros() const { return m_parametros; }
    // Whether the database was written through the connection since the rows were read.
    bool Desfasado() const { return m_generacion != m_conexion.Generacion(); }
    // The engine's row count when it is known and still current.
    std::optional<qint64> Total_Conocido() const { return Desfasado() ? std::nullopt : m_total; }
    bool Con_Parches() const { return !m_cambiadas.empty() || !m_borradas.empty() || !m_anadidas.empty(); }
    // Whether row I can be given without asking the engine.
    bool En_Memoria(qint64 I) const;
    // The first row (in order) that can be given without asking the engine and that Es takes,
    // or -1. Pages not held are skipped whole; nothing is read. A row added at the end asks the
    // engine's row count for its place only when it is taken.
    qint64 Buscar_En_Memoria(const std::function<bool(const tFila&)>& Es);
    // Whether every row can be given without asking the engine.
    bool Todo_En_Memoria() const;
    // Whether the engine reads the rows in their order from an index (SQLite, no temporary sort,
    // no LIMIT), so that the rows from a place on can be read by key in the same order.
    bool Orden_Por_Indice();
    // Rows the caller read from the engine as it stands now: whole pages from engine row Desde (a
    // multiple of kFilasPagina; a short last page only at the end of the result) and the engine's
    // row count on the same data (-1: not counted). A result read before the database was
    // written drops what it held first (as a missing page would make it do); a current one keeps
    // its other pages. Patches must not lie over a current result that is given rows.
    void Tomar_Filas(qint64 Total, qint64 Desde, std::vector<tFila>&& Filas);
    // Aggregates of the rows (expressions on the result's columns, as "SUM(Precio)") that the
    // engine works out in the statement that counts them, in the same pass: under a condition
    // the count reads every row anyway, and a second statement for the aggregates would read
    // them all again. The caller asks for none where the count needs no pass over the rows (see
    // tDataset); on SQLite they are left out where they would make an index-only count read the
    // table (Cuenta_Admite_Agregados), and should the engine refuse them the rows count alone.
    void Pedir_Agregados(const QStringList& Expresiones);
    // Their values, one per expression, when the rows were counted with exactly these and nothing
    // was written through the connection nor patched here since; nothing otherwise.
    std::optional<QVariantList> Agregados(const QStringList& Expresiones) const;
    const QStringList& Agregados_Pedidos() const { return m_agregados_pedidos; }
    // The aggregates asked for, counted by the caller with the engine's rows as they stand now,
    // one value per expression.
    void Tomar_Agregados(const QVariantList& Valores);

   private:
    bool Fila_Cruda(qint64 R, tFila& Salida);
    // Page P with at least its row K read: the whole page, but for a page the running SQLite
    // statement streams, which is read only as far as K.
    const std::vector<tFila>* Pagina(qint64 P, qint64 K = kFilasPagina - 1);
    // Reads the page left part-read on from the running statement, up to its row K.
    void Completar(qint64 K = kFilasPagina - 1);
    // Which page is left part-read (-1: none); the connection knows while there is one.
    void Marcar_Incompleta(qint64 P);
    void Acabar_Lectura() override;
    void Conexion_Cerrada() override;
    qint64 Cruda(qint64 I) const;  // engine row of the I-th engine row still shown
    // Where row I lies: an added row (its index in m_anadidas) or an engine row.
    struct tUbicacion {
        bool Anadida;
        qint64 Indice;
    };
    tUbicacion Ubicar(qint64 I);
    qint64 Visibles_Antes(qint64 R) const;  // engine rows before engine row R still shown
    void Reiniciar();
    void Guardar_Pagina(qint64 P, std::vector<tFila>&& Filas);
    qint64 Total_Crudo();
    // Opens the statement at row Desde (SQLite: the first page with a bound).
    void Abrir(qint64 Desde);
    // Whether SQLite sorts the result's rows in a temporary b-tree (asked once).
    bool Ordena_En_Temporal();
    // The statement to read the rows with, made as the database stands now (SQLite).
    void Formar_Lectura();

    tConexion& m_conexion;
    QString m_sql;
    // The statement the rows are read with: m_sql or a registered form of it.
    QString m_sql_lectura;
    quint64 m_generacion_lectura = 0;  // the connection's generation when it was made
    QVariantList m_parametros;
    std::vector<tColumna> m_columnas;
    quint64 m_generacion;

    std::unordered_map<qint64, std::vector<tFila>> m_paginas;
    std::list<qint64> m_uso;  // pages, most recently used first
    std::unique_ptr<tLectorFilas> m_lector;
    qint64 m_pos_lector = -1;  // engine row the running statement gives next
    qint64 m_fin_ventana = -1;  // where the server's window ends; -1 for a stream
    qint64 m_tramo = kFilasPagina;
    std::optional<qint64> m_total;  // engine rows, once known
    QStringList m_agregados_pedidos;
    // The aggregates counted with the rows, the expressions they are of (empty: none), and the
    // connection's generation then: a write since may have changed them.
    QStringList m_agregados_de;
    QVariantList m_agregados;
    quint64 m_generacion_agregados = 0;
    std::optional<bool> m_ordena_en_temporal;
    // The page the running statement is filling (its rows end where the statement stands), or -1.
    qint64 m_incompleta = -1;
    bool m_conexion_abierta = true;

    std::map<qint64, tFila> m_cambiadas;  // engine row -> patched row
    std::vector<qint64> m_borradas;       // engine rows removed, sorted
    // Added rows in their order; Antes is the engine row they stand before, kAlFinal after all.
    static constexpr qint64 kAlFinal = std::numeric_limits<qint64>::max();
    struct tAnadida {
        qint64 Antes;
        tFila Fila;
    };
    std::vector<tAnadida> m_anadidas;
};
