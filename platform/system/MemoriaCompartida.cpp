// Single-instance guard on a per-user lock file and local socket.
#include "platform/system/MemoriaCompartida.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

// Lets one process per name hold a lock file and lets later ones wake it. The constructor decides
// the role: whoever gets the lock listens on the socket, whoever fails sets Existia and makes no
// server. A later instance then calls Activar_Instancia_Previa, which writes kMensajeActivar; in
// the first one Conexion_Entrante checks sender and line and posts an event to m_destino, which
// needs a running event loop there.
Q_LOGGING_CATEGORY(lcInstancia, "tevo.system.instance", QtWarningMsg)

namespace {
const QByteArray kMensajeActivar = QByteArrayLiteral("0x8005\n");

// Each character outside the set becomes an underscore, so "Mi App/2" gives "Mi_App_2" and the
// name cannot add a folder to the path. Names that differ only in such characters share one lock.
QString Nombre_Seguro(const QString& nombre) {
    QString r = nombre;
    r.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return r.isEmpty() ? QStringLiteral("instancia") : r;
}

// Only a process of our own user may wake us.
bool Mismo_Usuario(QLocalSocket* socket) {
#if defined(Q_OS_LINUX)
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == getuid();
#else
    Q_UNUSED(socket);
    return true;  // the server itself accepts only the user's own connections (UserAccessOption)
#endif
}
}  // namespace

QString tSharedMem::Carpeta_Instancias() {
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (carpeta.isEmpty()) carpeta = QDir::tempPath();
    return carpeta;
}

tSharedMem::tSharedMem(QObject* Destino, const QString& Nombre) : m_destino(Destino) {
    const QString base = Nombre_Seguro(Nombre);
    const QString carpeta = Carpeta_Instancias();
#ifdef Q_OS_WIN
    m_nombre_socket = base;
#else
    m_nombre_socket = carpeta + QLatin1Char('/') + base + QStringLiteral(".socket");
#endif
    m_bloqueo = std::make_unique<QLockFile>(carpeta + QLatin1Char('/') + base + QStringLiteral(".lock"));
    // A live first instance is never stale however long it runs; a dead one is detected by its pid.
    m_bloqueo->setStaleLockTime(0);
    if (!m_bloqueo->tryLock(0)) {
        Existia = true;
        // Only a lock held by someone else leaves an instance to wake; after a permission or other
        // error Activar_Instancia_Previa gives up at once.
        m_conectable = m_bloqueo->error() == QLockFile::LockFailedError;
        qCInfo(lcInstancia) << "Instance name" << base << "is taken:" << m_bloqueo->error();
        return;
    }
    // We hold the lock, so any socket file left there belongs to a dead instance.
    QLocalServer::removeServer(m_nombre_socket);
    m_servidor = new QLocalServer(this);
    m_servidor->setSocketOptions(QLocalServer::UserAccessOption);
    // If listening fails, the lock is still held and Existia stays false: this remains the first
    // instance, but one that cannot be woken.
    if (!m_servidor->listen(m_nombre_socket)) {
        qCWarning(lcInstancia) << "Cannot listen for later instances:" << m_servidor->errorString();
        return;
    }
    connect(m_servidor, &QLocalServer::newConnection, this, &tSharedMem::Conexion_Entrante);
}

tSharedMem::~tSharedMem() {
    // The server closes while the lock is still held; with the lock released first, a new instance
    // could create its socket at the same path just before close removes it.
    if (m_servidor) m_servidor->close();
    if (m_bloqueo && m_bloqueo->isLocked()) m_bloqueo->unlock();
}

void tSharedMem::Conexion_Entrante() {
    while (QLocalSocket* socket = m_servidor->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!Mismo_Usuario(socket)) {
            qCWarning(lcInstancia) << "Wake-up from another user refused";
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
            // The message is 7 bytes. Fewer without a newline wait for the next readyRead; a
            // shorter complete line goes on, fails the comparison and is disconnected.
            if (socket->bytesAvailable() < kMensajeActivar.size() && !socket->canReadLine()) return;
            const QByteArray linea = socket->readLine(64);
            if (linea == kMensajeActivar && m_destino) {
                qCInfo(lcInstancia) << "Wake-up received from a later instance";
                QCoreApplication::postEvent(m_destino, new QEvent(QEvent::Type(MENSAJE_ACTIVAR_INSTANCIA)));
            }
            socket->disconnectFromServer();
        });
    }
}

bool tSharedMem::Activar_Instancia_Previa() {
    if (!Existia || !m_conectable) return false;
    QLocalSocket socket;
    socket.connectToServer(m_nombre_socket);
    if (!socket.waitForConnected(2000)) {
        qCInfo(lcInstancia) << "First instance not reachable:" << socket.errorString();
        return false;
    }
    socket.write(kMensajeActivar);
    // True means the bytes were written out in time, not that the first instance has handled them.
    const bool ok = socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(1000);
    return ok;
}
