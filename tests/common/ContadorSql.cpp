#include "tests/common/ContadorSql.h"

#include <QLoggingCategory>
#include <QMutex>

namespace {
// Messages come from any thread; the counter in use changes on the test's own.
QMutex g_mutex;
tContadorSql* g_activo = nullptr;
}

tContadorSql::tContadorSql(const QRegularExpression& Patron) : m_patron(Patron) {
    {
        QMutexLocker l(&g_mutex);
        m_previo = g_activo;
        g_activo = this;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("tevo.db.debug=true"));
    m_anterior = qInstallMessageHandler(&tContadorSql::Manejar);
}

tContadorSql::~tContadorSql() {
    qInstallMessageHandler(m_anterior);
    {
        QMutexLocker l(&g_mutex);
        g_activo = m_previo;
    }
    // The log stays on while an earlier counter still counts.
    if (!m_previo) QLoggingCategory::setFilterRules(QStringLiteral("tevo.db.debug=false"));
}

void tContadorSql::Manejar(QtMsgType Tipo, const QMessageLogContext& Ctx, const QString& Texto) {
    QtMessageHandler anterior = nullptr;
    {
        QMutexLocker l(&g_mutex);
        tContadorSql* c = g_activo;
        // Counters alive together each count what matches theirs; the other messages go on to the
        // handler that was there before the first of them (a later one's is this very handler).
        if (c && Ctx.category && QByteArray(Ctx.category) == "tevo.db") {
            for (tContadorSql* i = c; i; i = i->m_previo)
                if (i->m_patron.match(Texto).hasMatch()) ++i->m_cuenta;
            return;
        }
        for (tContadorSql* i = c; i; i = i->m_previo) anterior = i->m_anterior;
    }
    if (anterior) anterior(Tipo, Ctx, Texto);
}
