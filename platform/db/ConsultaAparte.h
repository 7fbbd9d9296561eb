// A select run on a connection of its own, in a thread of its own, so that a long aggregate
// (the footer of a list of a million rows) never holds the thread that paints and takes the
// user's keys. One request at a time: a new one replaces the one before, whose answer is then
// never given. The connection is opened for a request and closed when no other waits, so that
// an idle window holds no second session on the server and no lock on the file. The answer
// comes back as a queued call on the owner's thread.
//
// Stopping: SQLite's statement is interrupted at once whenever its answer is no longer wanted.
// A server's statement is cancelled when the object goes (a window closing), through one more
// short connection; a request replaced meanwhile runs to its end and its answer is dropped.
#pragma once

#include "platform/db/FabricaConexion.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <condition_variable>
#include <mutex>
#include <thread>

class tConsultaAparte : public QObject {
    Q_OBJECT
   public:
    // Fabrica opens the connection (Fabrica_Conexion), on the worker's thread.
    explicit tConsultaAparte(tFabricaConexion Fabrica, QObject* Padre = nullptr);
    // Stops what runs and waits for the thread: nothing arrives after it.
    ~tConsultaAparte() override;
    tConsultaAparte(const tConsultaAparte&) = delete;
    tConsultaAparte& operator=(const tConsultaAparte&) = delete;

    // Asks for the first row of Sql, already in the engine's dialect. The request's number
    // (never 0) comes back with its answer.
    quint64 Pedir(const QString& Sql, const QVariantList& Parametros = {});
    // The request waiting or running gives no answer.
    void Cancelar();
    // The last request has been neither answered (its answer delivered here) nor cancelled.
    bool Pendiente() const;

   Q_SIGNALS:
    // The first row (empty when the select gave none).
    void Terminada(quint64 Numero, const QVariantList& Fila);
    void Fallida(quint64 Numero, const QString& Texto);

   private:
    void Bucle();
    // On the owner's thread, as the answer to request Numero is delivered.
    void Marcar_Contestada(quint64 Numero);
    // With the mutex held: stops the running statement where that costs nothing (SQLite).
    void Interrumpir_Local();
    tFabricaConexion m_fabrica;
    mutable std::mutex m_mutex;
    std::condition_variable m_aviso;
    QString m_sql;
    QVariantList m_parametros;
    quint64 m_pedida = 0;      // the last request's number
    quint64 m_en_curso = 0;    // the request running now, 0: none
    quint64 m_cancelada = 0;   // requests up to this one give no answer
    quint64 m_contestada = 0;  // the last request whose answer was delivered
    bool m_fin = false;
    // While a statement may run: SQLite's handle (interrupted from this thread), or the
    // server's process id of the connection (cancelled through another connection).
    void* m_sqlite = nullptr;
    int m_pid = 0;
    std::thread m_hilo;
};
