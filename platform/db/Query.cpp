#include "platform/db/Query.h"

#include "platform/db/BaseDatos.h"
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
    return o < 0 ? QString() : SQL[o].trimmed().mid(8).trimmed();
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
