// A CDDB server on loopback for the tests and the benchmark: it speaks HTTP/1.1, keeps every
// request it receives (path and query string as sent) and answers each with the next answer of
// its script. An answer may also be withheld (the server says nothing until Soltar), never come
// at all, or be a whole HTTP answer of the test's own sent in several writes, a moment apart.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A loopback port where nothing listens (a server that is down).
quint16 Puerto_Sin_Servidor();

class tServidorCddbPrueba : public QObject {
    Q_OBJECT
   public:
    struct tRespuesta {
        QByteArray Cuerpo;
        enum { Normal, Retenida, Nunca } Modo = Normal;
        // When there are any: the status line, headers and body exactly as these bytes say, each
        // one written on its own a tenth of a second after the one before, then the close.
        QList<QByteArray> Trozos;
    };

    tServidorCddbPrueba();
    quint16 Puerto() const { return m_servidor.serverPort(); }
    // Answers in the order the requests will arrive; a request past the script gets "500".
    QList<tRespuesta> Guion;
    // Each request's target: path, "?" and query string, exactly as received.
    QStringList Peticiones;
    // Sends the withheld answer (if any) now.
    void Soltar();
    bool Retenida() const { return !m_retenida.isNull(); }

   Q_SIGNALS:
    void Peticion_Recibida();

   private:
    void Leer(QTcpSocket* s);
    void Responder(QTcpSocket* s, const QByteArray& Cuerpo);
    void Enviar_Trozos(QPointer<QTcpSocket> s, QList<QByteArray> Trozos);

    QTcpServer m_servidor;
    QPointer<QTcpSocket> m_retenida;
    QByteArray m_cuerpo_retenido;
    QList<QPointer<QTcpSocket>> m_mudas;
};
