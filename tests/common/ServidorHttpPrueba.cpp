// The loopback HTTP server of the look-up tests.
#include "tests/common/ServidorHttpPrueba.h"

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
    QByteArray pedido = s->property("pedido").toByteArray() + s->readAll();
    s->setProperty("pedido", pedido);
    const int fin = pedido.indexOf("\r\n\r\n");
    if (fin < 0 || s->property("atendido").toBool()) return;
    s->setProperty("atendido", true);
    const QList<QByteArray> linea = pedido.left(pedido.indexOf("\r\n")).split(' ');
    const QString objetivo = QString::fromLatin1(linea.value(1));
    Peticiones << objetivo;
    Cabeceras << pedido.left(fin);
    const tRespuesta r = Responder ? Responder(objetivo) : tRespuesta{404, "{}"};
    Q_EMIT Peticion_Recibida();
    if (r.Nunca) {
        m_mudas << s;
        return;
    }
    QByteArray cabecera = "HTTP/1.1 " + QByteArray::number(r.Estado) + " X\r\n";
    bool tipo = false;
    for (const auto& c : r.Cabeceras) {
        cabecera += c.first + ": " + c.second + "\r\n";
        tipo = tipo || c.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    }
    if (!tipo) cabecera += "Content-Type: application/json;charset=utf-8\r\n";
    cabecera += "Content-Length: " + QByteArray::number(r.Cuerpo.size()) + "\r\nConnection: close\r\n\r\n";
    s->write(cabecera);
    s->write(r.Cuerpo);
    s->disconnectFromHost();
}
