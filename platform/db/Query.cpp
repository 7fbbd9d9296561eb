#include "platform/db/Query.h"

#include "platform/db/BaseDatos.h"
#include "platform/db/Dialecto.h"

#include <QRegularExpression>

int tQuery::Linea_Order_By() const {
    // Asked several times at each open: compared in place rather than on a lower-cased copy.
    for (int i = 0; i < SQL.size(); ++i)
        if (QStringView(SQL[i]).trimmed().startsWith(QLatin1String("order by"), Qt::CaseInsensitive)) return i;
    return -1;
}

QString tQuery::Sql_Base() const {
    QStringList lineas = SQL;
    const int o = Linea_Order_By();
    if (o >= 0) lineas.removeAt(o);
    return lineas.join(QLatin1Char('\n'));
}

QString tQuery::Orden() const {
    const int o = Linea_Order_By();
    if (o < 0) return QString();
    const QString orden = SQL[o].trimmed().mid(8).trimmed();
    // The rows are read window by window: ties on the order's keys would land in any order in
    // each window, so the key closes the order where every row is known to carry it.
    return Lleva_Clave() ? Dialecto::Orden_Con_Clave(orden, Campo_Clave) : orden;
}

bool tQuery::Lleva_Clave() const {
    const QString sql = Sql_Base();
    // What else could change which rows there are, or what a name in the order means.
    static const QRegularExpression otras(QStringLiteral(R"(\b(?:group\s+by|union|intersect|except|distinct|limit|into)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!Database() || otras.match(sql).hasMatch()) return false;
    QString tabla = Tabla_Sql();
    if (tabla.isEmpty()) {
        // "select a.*, <more columns> from T as a [where ...]": the browse lists with sorted
        // lookup columns brought along.
        static const QRegularExpression con_alias(
            QStringLiteral(R"(^\s*select\s+(\w+)\.\*.*\s+from\s+(\w+)\s+as\s+\1\s*(?:where\b.*)?$)"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const auto m = con_alias.match(sql);
        if (m.hasMatch()) tabla = m.captured(2);
    }
    if (!tabla.isEmpty()) return Database()->Tiene_Columna(tabla, Campo_Clave);
    // "select Id, sTitulo from T [where ...]": the key named among plain columns of one table.
    static const QRegularExpression columnas(
        QStringLiteral(R"(^\s*select\s+(\w+(?:\s*,\s*\w+)*)\s+from\s+\w+\s*(?:where\b.*)?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = columnas.match(sql);
    if (!m.hasMatch()) return false;
    for (const QString& c : m.captured(1).split(QLatin1Char(',')))
        if (c.trimmed().compare(Campo_Clave, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString tQuery::Tabla_Sql() const {
    static const QRegularExpression re(QStringLiteral(R"(^\s*select\s+\*\s+from\s+(\w+)\s*(?:where\b.*)?$)"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(Sql_Base());
    return m.hasMatch() ? m.captured(1) : QString();
}

qint64 tQuery::ExecSQL(const QVariantList& Parametros) {
    try {
        return Database()->Ejecutar_Sql(SQL.join(QLatin1Char('\n')), Parametros);
    } catch (const tExcepcionBd& e) {
        throw e.Con_Tabla(Name());
    }
}
