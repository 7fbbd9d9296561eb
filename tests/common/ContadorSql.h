// Counts, for its lifetime, the statements the database layer logs that match a pattern: what a
// test uses to tell how many times a list was read. The layer's log is turned on meanwhile and
// the other messages go on to the handler that was there before. Statements of worker threads
// (a footer summed on its own connection) count too. Several may count at once, each its pattern.
#pragma once

#include <QRegularExpression>
#include <QtGlobal>
#include <atomic>

class tContadorSql {
   public:
    explicit tContadorSql(const QRegularExpression& Patron);
    ~tContadorSql();
    tContadorSql(const tContadorSql&) = delete;
    tContadorSql& operator=(const tContadorSql&) = delete;

    int Cuenta() const { return m_cuenta.load(); }

   private:
    static void Manejar(QtMsgType Tipo, const QMessageLogContext& Ctx, const QString& Texto);
    QRegularExpression m_patron;
    std::atomic<int> m_cuenta{0};
    QtMessageHandler m_anterior = nullptr;
    tContadorSql* m_previo = nullptr;
};
