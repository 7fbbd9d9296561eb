// A query dataset: SQL held as a list of lines (code replaces line 0 or drops the "order by"
// line), with a canned (read-only) result, or a live one when RequestLive is set and the SQL
// reads one table: posts then go to that table by its key.
#pragma once
#include "platform/db/Dataset.h"

class tQuery : public tDataset {
   public:
    tQuery(tBaseDatos& Bd, const QString& Nombre) : tDataset(Bd, Nombre) {}
    QStringList SQL;
    bool RequestLive = false;
    // Whether the open result is live (editable).
    bool ResultIsLive() const { return Active() && RequestLive && !Tabla_Sql().isEmpty(); }
    // Runs a statement that gives no rows (insert, update, delete, select into a memory table).
    qint64 ExecSQL(const QVariantList& Parametros = {});
    // Index of the line that begins with "order by", -1 when none.
    int Linea_Order_By() const;
    // The one table a single-table select reads; empty for joins and the like.
    QString Tabla_Sql() const;

   protected:
    QString Sql_Base() const override;
    QString Orden() const override;
    QString Tabla_Edicion() const override { return RequestLive ? Tabla_Sql() : QString(); }

   private:
    // Whether every row of the result carries the key column of the one table it reads (select
    // *, select a.* with more columns, or the key named among plain columns; nothing joined,
    // grouped or limited).
    bool Lleva_Clave() const;
};
