// The loopback HTTP server of the look-up tests.
#include "tests/common/ServidorHttpPrueba.h"

#include "tests/common/PeticionHttpPrueba.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>

tServidorHttpPrueba::tServidorHttpPrueba(const QSslCertificate& Certificado, const QSslKey& Clave) {
    if (!Certificado.isNull()) {
        auto* s = new QSslServer;
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setLocalCertificate(Certificado);
        c.setPrivateKey(Clave);
        c.setPeerVerifyMode(QSslSocket::VerifyNone);
        s->setSslConfiguration(c);
        m_servidor.reset(s);
        m_tls = true;
    } else {
        m_servidor = std::make_unique<QTcpServer>();
    }
    m_servidor->listen(QHostAddress::LocalHost, 0);
    connect(m_servidor.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* s = m_servidor->nextPendingConnection()) Nueva(s);
    });
}

tServidorHttpPrueba::~tServidorHttpPrueba() {
    for (const QPointer<QTcpSocket>& s : m_mudas)
        if (s) s->abort();
}

quint16 tServidorHttpPrueba::Puerto() const { return m_servidor->serverPort(); }

QString tServidorHttpPrueba::Base() const {
    return (m_tls ? QStringLiteral("https://localhost:") : QStringLiteral("http://127.0.0.1:")) + QString::number(Puerto());
}

void tServidorHttpPrueba::Nueva(QTcpSocket* s) {
    s->setParent(this);
    connect(s, &QTcpSocket::readyRead, this, [this, s] { Leer(s); });
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    if (s->bytesAvailable()) Leer(s);
}

void tServidorHttpPrueba::Leer(QTcpSocket* s) {
    QString objetivo;
    QByteArray cabeceras;
    if (!Leer_Peticion_Http(s, &objetivo, &cabeceras)) return;
    Peticiones << objetivo;
    Cabeceras << cabeceras;
    const tRespuesta r = Responder ? Responder(objetivo) : tRespuesta{404, "{}"};
    Q_EMIT Peticion_Recibida();
    if (r.Nunca) {
        m_mudas << s;
        return;
    }
    Enviar_Respuesta_Http(s, r.Estado, "X", r.Cabeceras, "application/json;charset=utf-8", r.Cuerpo);
}
