#include "platform/db/Query.h"

#include "platform/db/BaseDatos.h"
#include "platform/db/Dialecto.h"
#include "platform/db/TextoEspanol.h"

#include <QRegularExpression>

int tQuery::Linea_Order_By() const {
    for (int i = 0; i < SQL.size(); ++i)
        if (TextoEspanol::Minusculas(SQL[i].trimmed()).startsWith(QLatin1String("order by"))) return i;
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
    // each window, so the key closes the order where the result is known to carry it.
    const QString tabla = Tabla_Entera();
    if (tabla.isEmpty() || !Database() || !Database()->Tiene_Columna(tabla, Campo_Clave)) return orden;
    return Dialecto::Orden_Con_Clave(orden, Campo_Clave);
}

QString tQuery::Tabla_Entera() const {
    const QString sql = Sql_Base();
    // What else could change which rows there are, or what a name in the order means.
    static const QRegularExpression otras(QStringLiteral(R"(\b(?:group\s+by|union|intersect|except|distinct|limit|into)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (otras.match(sql).hasMatch()) return QString();
    const QString t = Tabla_Sql();
    if (!t.isEmpty()) return t;
    // "select a.*, <more columns> from T as a [where ...]": the browse lists with sorted lookup
    // columns brought along.
    static const QRegularExpression con_alias(
        QStringLiteral(R"(^\s*select\s+(\w+)\.\*.*\s+from\s+(\w+)\s+as\s+\1\s*(?:where\b.*)?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = con_alias.match(sql);
    return m.hasMatch() ? m.captured(2) : QString();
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
