#include "platform/db/TransaccionBd.h"

#include "platform/db/BaseDatos.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/LogBd.h"

#include <atomic>
#include <exception>

namespace {
std::atomic<quint64> g_puntos{0};
}  // namespace

bool tTransaccionBd::En_Transaccion(const tConexion& C) {
    if (auto* s = dynamic_cast<const tConexionSqlite*>(&C)) return s->En_Transaccion();
    if (auto* p = dynamic_cast<const tConexionPostgres*>(&C)) return p->En_Transaccion();
    return false;
}

tTransaccionBd::tTransaccionBd(tBaseDatos& Bd) : tTransaccionBd(Bd.Conexion()) {}

tTransaccionBd::tTransaccionBd(tConexion& Conexion) : m_conexion(Conexion) {
    if (En_Transaccion(m_conexion)) {
        m_punto = QStringLiteral("tevo_punto_%1").arg(++g_puntos);
        m_conexion.Ejecutar(QStringLiteral("SAVEPOINT ") + m_punto);
    } else {
        m_conexion.Ejecutar(QStringLiteral("BEGIN"));
    }
}

tTransaccionBd::~tTransaccionBd() {
    if (!m_abierta) return;
    try {
        Rollback();
    } catch (const std::exception& e) {
        // Nothing can be thrown from here; the engine ends a transaction it cannot roll back
        // when the connection closes.
        qCWarning(lcBd) << "rolling back at the end of a transaction failed:" << e.what();
    }
}

void tTransaccionBd::Commit() {
    if (!m_abierta) return;
    m_conexion.Ejecutar(m_punto.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT ") + m_punto);
    m_abierta = false;
}

void tTransaccionBd::Rollback() {
    if (!m_abierta) return;
    m_abierta = false;
    if (m_punto.isEmpty()) {
        m_conexion.Ejecutar(QStringLiteral("ROLLBACK"));
    } else {
        // Back to the savepoint, then out of it, so the outer transaction goes on without it.
        m_conexion.Ejecutar(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_punto);
        m_conexion.Ejecutar(QStringLiteral("RELEASE SAVEPOINT ") + m_punto);
    }
    // Rows read while the transaction went on may hold what was just undone.
    m_conexion.Nueva_Generacion();
}
