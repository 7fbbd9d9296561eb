// The CDDB exchange over HTTP: a query for a disc's matches and a read of one match's entry,
// each a GET whose answer arrives by signal while the window goes on. Our own small HTTP/1.0
// client on Qt's sockets, so the request target goes out exactly as the protocol encodes it and
// the answer's lines come back raw; HTTPS (with the certificate checked) when the options ask. Protocol level 6 (UTF-8
// entries) first; a server that refuses it (501) is asked again at level 5, whose entries are
// ISO-8859-1. An answer is cut off past Maximo_Bytes, a request ends after Tiempo_Lectura_Ms
// without a byte or Tiempo_Total_Ms in all, and Detener withdraws it: nothing of a withdrawn
// request is reported afterwards. Every failure is one Fallo with a message for the user.
#pragma once

#include "data/DiscoCddb.h"
#include "data/PeticionCddb.h"
#include "data/RespuestaCddb.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVector>

class QTcpSocket;

enum tFalloCddb : int {
    fcConfiguracion,    // no usable address or e-mail address in the options (nothing was sent)
    fcConexion,         // the server could not be reached
    fcTiempo,           // the server did not answer in time
    fcSinCoincidencia,  // 202, or no usable match line
    fcServidor,         // the server refused (403, 409, 401, any other code), or an HTTP error
    fcRespuesta,        // the answer does not read as the protocol's
    fcDemasiado,        // the answer was larger than allowed
};

class tClienteCddb : public QObject {
    Q_OBJECT
   public:
    explicit tClienteCddb(QObject* Padre = nullptr);
    ~tClienteCddb() override;

    // Withdraws what is running and asks for Disco's matches: Coincidencias or Fallo follows.
    void Consultar(const trServidorCddb& Servidor, const trDiscoCddb& Disco);
    // Withdraws what is running and reads a match's entry at the level the last query settled
    // on: Entrada or Fallo follows.
    void Leer(const trServidorCddb& Servidor, const trCoincidenciaCddb& Coincidencia);
    void Detener();
    bool Ocupado() const { return !m_socket.isNull(); }
    int Nivel() const { return m_nivel; }

    int Tiempo_Lectura_Ms = 10000;
    int Tiempo_Total_Ms = 20000;
    qint64 Maximo_Bytes = 1024 * 1024;

   Q_SIGNALS:
    // Codigo: 200, 210 (exact) or 211 (inexact matches).
    void Coincidencias(const QVector<trCoincidenciaCddb>& Lista, int Codigo);
    // The entry's lines, without the answer's first line and end mark.
    void Entrada(const QStringList& Lineas);
    void Fallo(int Tipo, const QString& Mensaje);

   private:
    void Enviar();
    void Terminar();
    void Fallar(tFalloCddb Tipo, const QString& Mensaje);
    // Takes what the socket holds; false when the answer grew past its limit (then failed).
    bool Leer_Socket();
    void Datos_Recibidos();
    void Respuesta_Terminada();
    void Error_Socket();

    QPointer<QTcpSocket> m_socket;
    QByteArray m_recibido;
    QTimer m_lectura, m_total;
    trServidorCddb m_servidor;
    trPeticionCddb m_peticion;
    QString m_comando;
    bool m_query = true;
    int m_nivel = 6;
};

// An HTTP answer read whole: its status code (0 when it is no HTTP answer) and its body
// (chunked transfer decoded, cut to its Content-Length); Completa false when the body came short.
// Fin_Marcado: the answer says where its body ends (a valid Content-Length, or the chunked
// coding), so it may be complete before the server closes; otherwise only the close ends it.
struct trRespuestaHttp {
    int Estado = 0;
    QByteArray Cuerpo;
    bool Completa = true;
    bool Fin_Marcado = false;
};
trRespuestaHttp Leer_Respuesta_Http(const QByteArray& Recibido);
