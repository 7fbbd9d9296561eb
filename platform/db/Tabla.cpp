#include "platform/db/Tabla.h"

#include "platform/db/BaseDatos.h"
#include "platform/db/Dialecto.h"

namespace {
QString Literal(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QString) return Dialecto::Literal_Texto(v.toString());
    if (v.metaType().id() == QMetaType::QDate) return Dialecto::Literal_Texto(v.toDate().toString(Qt::ISODate));
    return QString::number(v.toDouble(), 'g', 17);
}
}  // namespace

QString tTabla::Sql_Base() const {
    return QStringLiteral("SELECT * FROM %1").arg(Database()->Nombre_Tabla_Valido(TableName));
}

QStringList tTabla::Condiciones() const {
    QStringList r;
    if (!m_condicion_lista.trimmed().isEmpty()) r << QLatin1Char('(') + m_condicion_lista + QLatin1Char(')');
    if (!m_rango) return r;
    // The range values are quoted literals: the condition is plain text like the filter's.
    const QString campo = Database()->Nombre_Tabla_Valido(IndexFieldNames.section(QLatin1Char(';'), 0, 0).trimmed());
    r << QStringLiteral("%1 >= %2 AND %1 <= %3").arg(campo, Literal(m_desde), Literal(m_hasta));
    return r;
}

void tTabla::Fijar_Orden_Condicion(const QString& Orden, const QString& Condicion) {
    if (Orden == m_orden_lista && Condicion == m_condicion_lista) return;
    m_orden_lista = Orden;
    m_condicion_lista = Condicion;
    if (Active()) Refresh();
}

QString tTabla::Orden() const {
    QStringList orden;
    if (!m_orden_lista.trimmed().isEmpty()) orden << m_orden_lista.trimmed();
    else {
        QStringList campos;
        for (const QString& c : IndexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) campos << c.trimmed();
        // Sorted as the index on those fields keys them (a name without regard to case, as the
        // lists sort it): an order the index does not give is a sort of every row. The server
        // keeps the columns' own order: there the case-insensitive key is an expression worked
        // out for each row sorted, and under a filter it cannot price (a people row's activity)
        // the planner sorts every matching row by it rather than read the index, several times
        // the cost of the plain order.
        if (Database()->Motor() == tMotor::Sqlite) orden = Database()->Orden_Por_Indices(TableName, campos);
        else
            for (const QString& c : campos) orden << Database()->Nombre_Tabla_Valido(c);
    }
    if (orden.isEmpty()) return Database()->Nombre_Tabla_Valido(Campo_Clave);
    // Ties on the index fields keep one order from one window of rows to the next.
    if (!Database()->Tiene_Columna(TableName, Campo_Clave)) return orden.join(QStringLiteral(", "));
    return Dialecto::Orden_Con_Clave(orden.join(QStringLiteral(", ")), Campo_Clave);
}

void tTabla::SetRange(const QVariant& Desde, const QVariant& Hasta) {
    m_desde = Desde;
    m_hasta = Hasta;
    m_rango = true;
    if (Active()) Refresh_First();
}

void tTabla::CancelRange() {
    m_rango = false;
    if (Active()) Refresh_First();
}
