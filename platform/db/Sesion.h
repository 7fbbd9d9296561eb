// The engine session: local (SQLite files in a data folder) or remote (a PostgreSQL server),
// with the settings that mean something here. Lock conflicts are waited for inside the engine
// (LockRetryCount x LockWaitTime) before the lock error is raised.
#pragma once
#include <QString>

enum class tTipoSesion { stLocal, stRemote };

struct tSesion {
    explicit tSesion(const QString& Nombre) : SessionName(Nombre) {}
    QString SessionName;
    tTipoSesion SessionType = tTipoSesion::stLocal;
    int LockRetryCount = 15;
    int LockWaitTime = 100;  // ms between two tries
    bool StrictChangeDetection = true;
    QString PrivateDir;  // the engine's work folder in single-user mode
    QString RemoteAddress = QStringLiteral("127.0.0.1");
    int RemotePort = 12005;
    int RemoteTimeout = 300;  // s
    // libpq has no compression of its own; kept so that the connection settings round-trip.
    int RemoteCompression = 0;
    QString RemoteUser;
    QString RemotePassword;  // never logged
    // How the remote connection asks for TLS (libpq's sslmode); "prefer" unless a setting says.
    QString RemoteSslMode = QStringLiteral("prefer");
    // The root certificate file of verify-ca and verify-full; empty: libpq's default.
    QString RemoteSslRootCert;
    // A service name of libpq's service file (host, port and the like kept there); empty: none.
    QString RemoteService;
    // Keep-alive probes on the connection, and the idle seconds before the first.
    bool RemoteKeepalive = false;
    int RemoteKeepaliveInterval = 60;

    int Espera_Bloqueo_Ms() const { return LockRetryCount * LockWaitTime; }
};
