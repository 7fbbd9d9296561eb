// A table dataset: a whole table, optionally filtered, ranged on its index fields or linked
// to a master; always editable by its key field.
#pragma once
#include "platform/db/Dataset.h"

class tTabla : public tDataset {
   public:
    tTabla(tBaseDatos& Bd, const QString& Nombre) : tDataset(Bd, Nombre) {}
    QString TableName;
    QString IndexFieldNames;  // ";"-separated order; the key when empty
    // Rows whose first index field lies between the two values (both included).
    void SetRange(const QVariant& Desde, const QVariant& Hasta);
    void CancelRange();
    // The range in force, so that a caller can put it back after changing it.
    bool RangeActive() const { return m_rango; }
    const QVariant& RangeStart() const { return m_desde; }
    const QVariant& RangeEnd() const { return m_hasta; }
    // A list that reads the table a page at a time sorts and filters it by SQL, since it never
    // holds every row: Orden is an ORDER BY list in the system's SQL (taken instead of
    // IndexFieldNames' order when not empty, the key still breaking ties) and Condicion is
    // AND-joined with the filter and the range. An open table reads its rows again, on the same
    // record, when either changes. The caller writes only names of the known schema.
    void Fijar_Orden_Condicion(const QString& Orden, const QString& Condicion);
    const QString& Orden_Lista() const { return m_orden_lista; }
    const QString& Condicion_Lista() const { return m_condicion_lista; }

   protected:
    QString Sql_Base() const override;
    QString Tabla_Edicion() const override { return TableName; }
    bool Es_Tabla() const override { return true; }
    QStringList Condiciones() const override;
    QString Orden() const override;

   private:
    QVariant m_desde, m_hasta;
    bool m_rango = false;
    QString m_orden_lista, m_condicion_lista;
};
