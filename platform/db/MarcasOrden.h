// Kept places in the order of a large SQLite result, so that where a row falls in it is known
// without the engine counting half the result each time (SQLite keeps no rank in its indexes).
//
// Every Cada-th row of the order (moved on to the first of its run of rows that sort alike)
// is kept with its order values and the number of rows that sort strictly before it, taken in
// one pass over the order's columns. The rows before any row are then the count kept at the
// nearest mark before it plus the few rows between that mark and the row, read by key.
//
// Marks hold only while the data they were taken on stands: they carry the connection's
// generation and SQLite's data_version (another connection or process wrote). A write whose
// rows are known (the list's own posts, through its twin; a write on the same connection whose
// every row SQLite reported) shifts the marks after each row it added or took away by one and
// keeps them; anything else drops them.
#pragma once
#include "platform/db/Conexion.h"

#include <functional>

class tMarcasOrden {
   public:
    // Whether row a sorts strictly before row b in the result's order.
    using tAntes = std::function<bool(const tFila&, const tFila&)>;

    explicit tMarcasOrden(qint64 Cada = 1024) : m_cada(std::max<qint64>(2, Cada)) {}
    qint64 Cada() const { return m_cada; }
    void Fijar_Cada(qint64 Cada);

    void Olvidar();
    bool Tomadas() const { return m_total >= 0; }
    // Whether they were taken on this statement and nothing but writes they followed changed the
    // data since (asks SQLite's data_version).
    bool Vigentes(tConexion& C, const QString& Sql, const QVariantList& Parametros);

    // Whether they were taken for this statement (current or not).
    bool De(const QString& Sql, const QVariantList& Parametros) const {
        return Tomadas() && m_sql == Sql && m_parametros == Parametros;
    }

    // Takes them in one pass of Sql_Orden: a statement giving the result's order columns in the
    // order, column j being column Columnas[j] of a row Ancho wide; Sql and Parametros name the
    // result they stand for. False (and none kept) when the pass cannot be made.
    bool Tomar(tConexion& C, const QString& Sql, const QVariantList& Parametros, const QString& Sql_Orden,
               const std::vector<size_t>& Columnas, size_t Ancho, tAntes Antes);

    // The result's row count when they were taken, followed through the writes since.
    qint64 Total() const { return m_total; }
    // The last mark strictly before Fila in the order, or -1 when none is (no row sorts before Fila).
    int Anterior(const tFila& Fila) const;
    int Numero() const { return int(m_marcas.size()); }
    const tFila& Fila_Marca(int I) const { return m_marcas[size_t(I)].Fila; }
    // Rows strictly before mark I.
    qint64 Antes_De(int I) const { return m_marcas[size_t(I)].Antes; }
    // Rows from mark I (its equals included) up to the next mark, or to the end.
    qint64 Tramo(int I) const;

    // A write whose row is known moved the connection from generation Antes to Despues: Fila
    // (order columns) was added to the result (Delta 1) or taken from it (Delta -1). Kept only
    // when they were current at Antes; dropped otherwise.
    void Seguir(const tFila& Fila, int Delta, quint64 Antes, quint64 Despues);
    // The generation moved from Antes to Despues by a write that left the result as it was.
    void Seguir_Sin_Cambio(quint64 Antes, quint64 Despues);
    quint64 Generacion() const { return m_generacion; }

   private:
    struct tMarca {
        tFila Fila;
        qint64 Antes;
    };
    qint64 m_cada;
    QString m_sql;
    QVariantList m_parametros;
    quint64 m_generacion = 0;
    qint64 m_version_datos = -1;
    qint64 m_total = -1;
    std::vector<tMarca> m_marcas;
    tAntes m_antes;
};
