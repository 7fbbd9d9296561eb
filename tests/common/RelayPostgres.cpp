// The relay between a program and the test server, as an attacker on the way runs it.
#include "tests/common/RelayPostgres.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QtEndian>

namespace {
constexpr quint32 PETICION_SSL = 80877103, PETICION_GSS = 80877104;
constexpr quint32 SASL = 10, AUTENTICADO = 0;

quint32 Entero(const QByteArray& b, int Desde) {
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(b.constData() + Desde));
}
QByteArray Bytes(quint32 n) {
    QByteArray b(4, '\0');
    qToBigEndian(n, reinterpret_cast<uchar*>(b.data()));
    return b;
}

struct tDatosRelay {
    tRelayPostgres::tCliente Cliente;
    bool Tls_Servidor;
    QString Host;
    quint16 Puerto;
    QSslCertificate Certificado;
    QSslKey Clave;
    std::atomic<int>* Tomadas;
    std::atomic<int>* Conexiones;
};

// One client's connection and the relay's own to the server.
class tSesionRelay : public QObject {
   public:
    tSesionRelay(const tDatosRelay& D, qintptr Descriptor, QObject* Padre) : QObject(Padre), d(D) {
        m_cliente = new QSslSocket(this);
        m_cliente->setSocketDescriptor(Descriptor);
        connect(m_cliente, &QSslSocket::readyRead, this, [this] { Del_Cliente(); });
        connect(m_cliente, &QSslSocket::disconnected, this, [this] { Fin(); });
        ++*d.Conexiones;
    }

   private:
    // The client's first packets: requests for encryption are answered here; the first other
    // one (the start-up packet) opens the relay's own connection to the server.
    void Del_Cliente() {
        m_del_cliente += m_cliente->readAll();
        while (!m_inicio && m_del_cliente.size() >= 8) {
            const quint32 largo = Entero(m_del_cliente, 0), codigo = Entero(m_del_cliente, 4);
            if (largo != 8 || (codigo != PETICION_SSL && codigo != PETICION_GSS)) {
                m_inicio = true;
                Abrir_Servidor();
                break;
            }
            m_del_cliente.remove(0, 8);
            if (codigo == PETICION_SSL && d.Cliente == tRelayPostgres::tCliente::Tls_Propio) {
                m_cliente->write("S");
                m_cliente->flush();
                m_cliente->setLocalCertificate(d.Certificado);
                m_cliente->setPrivateKey(d.Clave);
                m_cliente->startServerEncryption();
            } else {
                m_cliente->write("N");
            }
        }
        if (m_listo && !m_del_cliente.isEmpty()) {
            m_servidor->write(m_del_cliente);
            m_del_cliente.clear();
        }
    }

    void Abrir_Servidor() {
        m_servidor = new QSslSocket(this);
        connect(m_servidor, &QSslSocket::connected, this, [this] {
            if (d.Tls_Servidor) {
                m_esperando_ssl = true;
                m_servidor->write(Bytes(8) + Bytes(PETICION_SSL));
            } else {
                Listo();
            }
        });
        connect(m_servidor, &QSslSocket::encrypted, this, [this] { Listo(); });
        connect(m_servidor, &QSslSocket::readyRead, this, [this] { Del_Servidor(); });
        connect(m_servidor, &QSslSocket::disconnected, this, [this] { Fin(); });
        m_servidor->connectToHost(d.Host, d.Puerto);
    }

    void Listo() {
        m_listo = true;
        if (!m_del_cliente.isEmpty()) m_servidor->write(m_del_cliente);
        m_del_cliente.clear();
    }

    void Del_Servidor() {
        if (m_esperando_ssl) {
            char r = 0;
            if (!m_servidor->getChar(&r)) return;
            m_esperando_ssl = false;
            if (r == 'S') {
                m_servidor->setPeerVerifyMode(QSslSocket::VerifyNone);
                m_servidor->startClientEncryption();
            } else {
                Listo();
            }
            return;
        }
        m_del_servidor += m_servidor->readAll();
        // Whole messages: a type byte and a length that counts itself.
        while (m_del_servidor.size() >= 5) {
            const int largo = int(Entero(m_del_servidor, 1));
            if (m_del_servidor.size() < 1 + largo) break;
            QByteArray m = m_del_servidor.left(1 + largo);
            m_del_servidor.remove(0, 1 + largo);
            if (m[0] == 'R' && largo >= 8) {
                const quint32 tipo = Entero(m, 5);
                if (tipo == AUTENTICADO) ++*d.Tomadas;
                if (tipo == SASL) {
                    // The mechanisms offered, each ended by a zero byte, the list by another.
                    QByteArray lista;
                    for (const QByteArray& n : m.mid(9).split('\0'))
                        if (!n.isEmpty() && n != "SCRAM-SHA-256-PLUS") lista += n + '\0';
                    lista += '\0';
                    m = 'R' + Bytes(quint32(8 + lista.size())) + Bytes(SASL) + lista;
                }
            }
            m_cliente->write(m);
        }
    }

    void Fin() {
        if (m_fin) return;
        m_fin = true;
        if (m_cliente) m_cliente->disconnectFromHost();
        if (m_servidor) m_servidor->disconnectFromHost();
        deleteLater();
    }

    tDatosRelay d;
    QSslSocket* m_cliente = nullptr;
    QSslSocket* m_servidor = nullptr;
    QByteArray m_del_cliente, m_del_servidor;
    bool m_inicio = false, m_listo = false, m_esperando_ssl = false, m_fin = false;
};

class tServidorRelay : public QTcpServer {
   public:
    tServidorRelay(const tDatosRelay& D, QObject* Padre) : QTcpServer(Padre), d(D) {}

   protected:
    void incomingConnection(qintptr Descriptor) override { new tSesionRelay(d, Descriptor, this); }

   private:
    tDatosRelay d;
};
}  // namespace

tRelayPostgres::tRelayPostgres(tCliente Cliente, bool Tls_Servidor) {
    if (qEnvironmentVariable("TEVO_PG_HOST").isEmpty()) return;
    tDatosRelay d{Cliente,
                  Tls_Servidor,
                  qEnvironmentVariable("TEVO_PG_HOST"),
                  quint16(qEnvironmentVariableIntValue("TEVO_PG_PORT")),
                  QSslCertificate(),
                  QSslKey(),
                  &m_tomadas,
                  &m_conexiones};
    if (Cliente == tCliente::Tls_Propio) {
        // A certificate of its own, for 127.0.0.1, that no one has signed.
        const QString cert = m_carpeta.filePath(QStringLiteral("relay.crt"));
        const QString clave = m_carpeta.filePath(QStringLiteral("relay.key"));
        QProcess p;
        p.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                 QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                 QStringLiteral("-keyout"), clave, QStringLiteral("-out"), cert});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) return;
        QFile c(cert), k(clave);
        if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly)) return;
        d.Certificado = QSslCertificate(c.readAll());
        d.Clave = QSslKey(k.readAll(), QSsl::Ec);
        if (d.Certificado.isNull() || d.Clave.isNull()) return;
    }
    m_contexto = new QObject;
    m_contexto->moveToThread(&m_hilo);
    m_hilo.start();
    QMetaObject::invokeMethod(
        m_contexto,
        [this, d] {
            auto* s = new tServidorRelay(d, m_contexto);
            if (s->listen(QHostAddress::LocalHost)) m_puerto = s->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

tRelayPostgres::~tRelayPostgres() {
    if (!m_contexto) return;
    QMetaObject::invokeMethod(m_contexto, [this] { qDeleteAll(m_contexto->children()); }, Qt::BlockingQueuedConnection);
    m_hilo.quit();
    m_hilo.wait();
    delete m_contexto;
}
