// The loopback CDDB server of the tests.
#include "tests/common/ServidorCddbPrueba.h"

#include "tests/common/PeticionHttpPrueba.h"

#include <QHostAddress>
#include <QTimer>

tServidorCddbPrueba::tServidorCddbPrueba() {
    m_servidor.listen(QHostAddress::LocalHost, 0);
    connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { Leer(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

void tServidorCddbPrueba::Leer(QTcpSocket* s) {
    QString objetivo;
    if (!Leer_Peticion_Http(s, &objetivo)) return;
    Peticiones << objetivo;
    const tRespuesta r = Guion.isEmpty() ? tRespuesta{"500 No answer in the test's script\r\n"} : Guion.takeFirst();
    if (!r.Trozos.isEmpty())
        Enviar_Trozos(s, r.Trozos);
    else if (r.Modo == tRespuesta::Normal)
        Responder(s, r.Cuerpo);
    else if (r.Modo == tRespuesta::Retenida)
        m_retenida = s, m_cuerpo_retenido = r.Cuerpo;
    else
        m_mudas << s;
    Q_EMIT Peticion_Recibida();
}

void tServidorCddbPrueba::Responder(QTcpSocket* s, const QByteArray& Cuerpo) {
    Enviar_Respuesta_Http(s, 200, "OK", {}, "text/plain", Cuerpo);
}

void tServidorCddbPrueba::Enviar_Trozos(QPointer<QTcpSocket> s, QList<QByteArray> Trozos) {
    if (!s) return;  // the client went away
    if (Trozos.isEmpty()) {
        s->disconnectFromHost();
        return;
    }
    s->write(Trozos.takeFirst());
    s->flush();
    QTimer::singleShot(100, this, [this, s, Trozos] { Enviar_Trozos(s, Trozos); });
}

void tServidorCddbPrueba::Soltar() {
    if (m_retenida) Responder(m_retenida, m_cuerpo_retenido);
    m_retenida.clear();
}

quint16 Puerto_Sin_Servidor() {
    QTcpServer libre;
    if (!libre.listen(QHostAddress::LocalHost, 0)) return 9;  // the discard port: nothing answers there either
    return libre.serverPort();
}
