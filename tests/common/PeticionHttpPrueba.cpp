// The loopback HTTP servers' request reading and answer.
#include "tests/common/PeticionHttpPrueba.h"

#include <QTcpSocket>
#include <QVariant>

bool Leer_Peticion_Http(QTcpSocket* S, QString* Objetivo, QByteArray* Cabeceras) {
    // The bytes so far live in a property of the socket, so a request split over several arrivals
    // is joined across calls.
    const QByteArray pedido = S->property("pedido").toByteArray() + S->readAll();
    S->setProperty("pedido", pedido);
    const int fin = pedido.indexOf("\r\n\r\n");
    // The second property makes later calls on this connection return false, even when more bytes
    // come.
    if (fin < 0 || S->property("atendido").toBool()) return false;
    S->setProperty("atendido", true);
    // "GET /path?query HTTP/1.1"
    const QList<QByteArray> linea = pedido.left(pedido.indexOf("\r\n")).split(' ');
    // value(1) gives an empty target when the request line has no second word.
    if (Objetivo) *Objetivo = QString::fromLatin1(linea.value(1));
    if (Cabeceras) *Cabeceras = pedido.left(fin);
    return true;
}

void Enviar_Respuesta_Http(QTcpSocket* S, int Estado, const QByteArray& Razon,
                           const QList<QPair<QByteArray, QByteArray>>& Cabeceras, const QByteArray& Tipo,
                           const QByteArray& Cuerpo) {
    QByteArray cabecera = "HTTP/1.1 " + QByteArray::number(Estado) + ' ' + Razon + "\r\n";
    bool con_tipo = false;
    for (const auto& c : Cabeceras) {
        cabecera += c.first + ": " + c.second + "\r\n";
        // Header names compare without case, so "content-type" also counts as the type.
        con_tipo = con_tipo || c.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    }
    if (!con_tipo) cabecera += "Content-Type: " + Tipo + "\r\n";
    cabecera += "Content-Length: " + QByteArray::number(Cuerpo.size()) + "\r\nConnection: close\r\n\r\n";
    S->write(cabecera);
    S->write(Cuerpo);
    // The socket closes only after the pending bytes are written, so the body is not cut.
    S->disconnectFromHost();
}
