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

   protected:
    QString Sql_Base() const override;
    QString Tabla_Edicion() const override { return TableName; }
    bool Es_Tabla() const override { return true; }
    QStringList Condiciones() const override;
    QString Orden() const override;

   private:
    QVariant m_desde, m_hasta;
    bool m_rango = false;
};
