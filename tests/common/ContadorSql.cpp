#include "tests/common/ContadorSql.h"

#include <QLoggingCategory>

namespace {
tContadorSql* g_activo = nullptr;
}

tContadorSql::tContadorSql(const QRegularExpression& Patron) : m_patron(Patron), m_previo(g_activo) {
    g_activo = this;
    QLoggingCategory::setFilterRules(QStringLiteral("tevo.db.debug=true"));
    m_anterior = qInstallMessageHandler(&tContadorSql::Manejar);
}

tContadorSql::~tContadorSql() {
    qInstallMessageHandler(m_anterior);
    g_activo = m_previo;
    QLoggingCategory::setFilterRules(QStringLiteral("tevo.db.debug=false"));
}

void tContadorSql::Manejar(QtMsgType Tipo, const QMessageLogContext& Ctx, const QString& Texto) {
    tContadorSql* c = g_activo;
    if (c && Ctx.category && QByteArray(Ctx.category) == "tevo.db") {
        if (c->m_patron.match(Texto).hasMatch()) ++c->m_cuenta;
        return;
    }
    if (c && c->m_anterior) c->m_anterior(Tipo, Ctx, Texto);
}
