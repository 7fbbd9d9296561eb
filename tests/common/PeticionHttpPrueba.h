// What the loopback HTTP servers of the tests share: gathering one request on a connection and
// sending one answer with its length, closing the connection after it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QTcpSocket;

// Adds what arrived on S to the request kept on it; true once, when its header block is complete,
// with the request line's target (path and query string as sent) and the header block.
bool Leer_Peticion_Http(QTcpSocket* S, QString* Objetivo, QByteArray* Cabeceras = nullptr);

// "HTTP/1.1 <Estado> <Razon>", the headers given, Content-Type unless one of them is it,
// Content-Length and "Connection: close", then the body; the connection closes after it.
void Enviar_Respuesta_Http(QTcpSocket* S, int Estado, const QByteArray& Razon,
                           const QList<QPair<QByteArray, QByteArray>>& Cabeceras, const QByteArray& Tipo,
                           const QByteArray& Cuerpo);
