// An active attacker between a program and the test PostgreSQL server, for the tests of the
// connection's TLS: a relay on a loopback port of its own that answers the client's request for
// TLS itself, either with "N" (the client goes on in clear, if it will) or by encrypting the
// client's leg with a certificate of its own; toward the server it asks for TLS whenever told to
// and the server offers it, and it strips SCRAM-SHA-256-PLUS from the server's offer of login
// mechanisms, so that neither end sees that their channels differ. It runs on a thread of its
// own, because the client's libpq waits for its login in the test's thread.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <memory>

class tRelayPostgres {
   public:
    enum class tCliente {
        Negar_Tls,   // answers the request for TLS with "N"
        Tls_Propio,  // answers "S" and encrypts with its own self-signed certificate
    };
    // Tls_Servidor: its own leg to the server is encrypted when the server offers TLS.
    tRelayPostgres(tCliente Cliente, bool Tls_Servidor);
    ~tRelayPostgres();
    tRelayPostgres(const tRelayPostgres&) = delete;
    tRelayPostgres& operator=(const tRelayPostgres&) = delete;

    // False when it could not start (no test server, no certificate could be made).
    bool Disponible() const { return m_puerto != 0; }
    quint16 Puerto() const { return m_puerto; }
    // Logins the server accepted through the relay: sessions it holds in the middle of.
    int Sesiones_Tomadas() const { return m_tomadas; }
    // Connections a client opened to it.
    int Conexiones() const { return m_conexiones; }

   private:
    QThread m_hilo;
    QObject* m_contexto = nullptr;
    QTemporaryDir m_carpeta;
    quint16 m_puerto = 0;
    std::atomic<int> m_tomadas{0}, m_conexiones{0};
};
