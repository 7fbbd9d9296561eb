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
    // The table whose every column the select gives, nothing joined (select * or select a.* with
    // more columns from one table); empty for anything else.
    QString Tabla_Entera() const;

   protected:
    QString Sql_Base() const override;
    QString Orden() const override;
    QString Tabla_Edicion() const override { return RequestLive ? Tabla_Sql() : QString(); }
};
