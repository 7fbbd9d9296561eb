// An HTTP/1.1 server on loopback for the tests and benchmarks of the web-service look-ups: each
// request's target goes to Responder, whose answer (status, headers, body) is sent back; an
// answer may also never come (the request stalls). With a certificate and key it speaks TLS
// (QSslServer). Every request line and its headers are kept as received.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

class tServidorHttpPrueba : public QObject {
    Q_OBJECT
   public:
    struct tRespuesta {
        int Estado = 200;
        QByteArray Cuerpo;
        QList<QPair<QByteArray, QByteArray>> Cabeceras;
        bool Nunca = false;  // the answer never comes
    };

    // Plain HTTP; with a certificate and its key, HTTPS.
    tServidorHttpPrueba(const QSslCertificate& Certificado = QSslCertificate(), const QSslKey& Clave = QSslKey());
    ~tServidorHttpPrueba() override;
    quint16 Puerto() const;
    QString Base() const;  // "http://127.0.0.1:port" or "https://localhost:port"

    std::function<tRespuesta(const QString& Objetivo)> Responder;
    QStringList Peticiones;          // each request's target (path and query) as received
    QList<QByteArray> Cabeceras;     // each request's header block as received

   Q_SIGNALS:
    void Peticion_Recibida();

   private:
    void Nueva(QTcpSocket* s);
    void Leer(QTcpSocket* s);

    std::unique_ptr<QTcpServer> m_servidor;
    bool m_tls = false;
    QList<QPointer<QTcpSocket>> m_mudas;
};
