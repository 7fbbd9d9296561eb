#include "platform/db/ConsultaAparte.h"

#include "platform/db/Conexion.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/Fila.h"
#include "platform/db/LogBd.h"

#include <sqlite3.h>

tConsultaAparte::tConsultaAparte(tFabricaConexion Fabrica, QObject* Padre)
    : QObject(Padre), m_fabrica(std::move(Fabrica)) {
    m_hilo = std::thread([this] { Bucle(); });
}

tConsultaAparte::~tConsultaAparte() {
    int pid = 0;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_fin = true;
        m_cancelada = m_pedida;
        Interrumpir_Local();
        if (m_en_curso) pid = m_pid;
    }
    m_aviso.notify_all();
    if (pid) {
        // The server stops the statement of that session; the worker then sees an error and
        // ends. Should the cancel fail, the statement runs to its end and the join waits for it.
        try {
            std::unique_ptr<tConexion> c = m_fabrica();
            c->Consultar(QStringLiteral("SELECT pg_cancel_backend($1)"), {pid});
        } catch (const std::exception& e) {
            qCWarning(lcBd) << "cancelling a query on its own connection failed:" << e.what();
        }
    }
    if (m_hilo.joinable()) m_hilo.join();
}

void tConsultaAparte::Interrumpir_Local() {
    if (m_en_curso && m_sqlite) sqlite3_interrupt(static_cast<sqlite3*>(m_sqlite));
}

quint64 tConsultaAparte::Pedir(const QString& Sql, const QVariantList& Parametros) {
    quint64 n;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_sql = Sql;
        m_parametros = Parametros;
        n = ++m_pedida;
        // The one running answers a question no longer asked.
        Interrumpir_Local();
    }
    m_aviso.notify_all();
    return n;
}

void tConsultaAparte::Cancelar() {
    std::lock_guard<std::mutex> l(m_mutex);
    m_cancelada = m_pedida;
    Interrumpir_Local();
}

void tConsultaAparte::Marcar_Contestada(quint64 Numero) {
    std::lock_guard<std::mutex> l(m_mutex);
    if (Numero > m_contestada) m_contestada = Numero;
}

bool tConsultaAparte::Pendiente() const {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_pedida > m_cancelada && m_pedida > m_contestada;
}

void tConsultaAparte::Bucle() {
    std::unique_ptr<tConexion> conexion;
    quint64 hecha = 0;
    std::unique_lock<std::mutex> l(m_mutex);
    for (;;) {
        // Idle: no session held, no lock on the file.
        if (conexion && !m_fin && m_pedida == hecha) {
            m_sqlite = nullptr;
            m_pid = 0;
            l.unlock();
            conexion.reset();
            l.lock();
            continue;  // a request may have come meanwhile
        }
        m_aviso.wait(l, [&] { return m_fin || m_pedida != hecha; });
        if (m_fin) break;
        const quint64 n = m_pedida;
        hecha = n;
        if (n <= m_cancelada) continue;
        const QString sql = m_sql;
        const QVariantList parametros = m_parametros;
        m_en_curso = n;
        l.unlock();
        QVariantList fila;
        QString error;
        bool abandonada = false;
        try {
            if (!conexion) {
                conexion = m_fabrica();
                std::lock_guard<std::mutex> g(m_mutex);
                if (auto* s = dynamic_cast<tConexionSqlite*>(conexion.get())) m_sqlite = s->Manejador();
                if (auto* p = dynamic_cast<tConexionPostgres*>(conexion.get())) m_pid = p->Pid_Servidor();
                // Replaced or cancelled while it connected: the statement need not start.
                abandonada = m_fin || n <= m_cancelada || n != m_pedida;
            }
            if (!abandonada) {
                const std::vector<tFila> filas = conexion->Consultar(sql, parametros);
                if (!filas.empty())
                    for (size_t i = 0; i < filas.front().size(); ++i) fila << filas.front()[i];
            }
        } catch (const tExcepcionBd& e) {
            error = e.Mensaje();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        l.lock();
        m_en_curso = 0;
        // Interrupted, replaced or cancelled: no answer.
        if (abandonada || m_fin || n <= m_cancelada || n != m_pedida) continue;
        if (!error.isEmpty()) qCDebug(lcBd).noquote() << "query on its own connection failed:" << error;
        // Answered once the answer reaches the owner's thread: until then the owner, which has not
        // seen it, still waits for it.
        QMetaObject::invokeMethod(
            this,
            [this, n, fila, error] {
                Marcar_Contestada(n);
                if (error.isEmpty())
                    Q_EMIT Terminada(n, fila);
                else
                    Q_EMIT Fallida(n, error);
            },
            Qt::QueuedConnection);
    }
    m_sqlite = nullptr;
    m_pid = 0;
    l.unlock();
    conexion.reset();
    // The rows read here went to this thread's reserve, which ends with it.
    tFila::Vaciar_Reserva_Hilo();
}
