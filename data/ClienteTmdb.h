// The exchange with the movie database's web service: a title search, one movie's details and
// its cover, each a GET on Qt Network whose answer arrives by signal while the window goes on.
// The three base addresses come from the caller (settings, never the source); outside loopback
// only https addresses are used, certificates are verified, and a redirect is followed only to
// https on the same host. The user's API key goes as the service documents it: the query key
// "api_key", or an "Authorization: Bearer" header for a read-access token; it never reaches a
// message or the log (addresses there show "***" in its place). A request ends after
// Tiempo_Lectura_Ms without a byte or Tiempo_Total_Ms in all, an answer past its limit is cut
// off, and Detener withdraws what runs: nothing of a withdrawn request is reported afterwards.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

struct trServicioTmdb {
    QString Api = QStringLiteral("https://api.themoviedb.org");
    QString Web = QStringLiteral("https://www.themoviedb.org");
    QString Imagenes = QStringLiteral("https://image.tmdb.org");
    QString Clave;  // the user's API key or read-access token
};

enum tPeticionTmdb : int { ptBusqueda, ptDetalles, ptCaratula };

class tClienteTmdb : public QObject {
    Q_OBJECT
   public:
    explicit tClienteTmdb(QObject* Padre = nullptr);
    ~tClienteTmdb() override;

    void Servicio(const trServicioTmdb& S) { m_servicio = S; }
    const trServicioTmdb& Servicio() const { return m_servicio; }

    // Each withdraws what is running first; Respuesta or Fallo follows (Fallo may come at once,
    // from within the call, when nothing could be sent).
    void Buscar(const QString& Texto);
    void Pedir_Detalles(const QString& Id);
    void Pedir_Caratula(const QString& Ruta);
    void Detener();
    bool Ocupado() const { return !m_respuesta.isNull(); }

    // The address as it may be shown or logged: the key replaced by "***".
    QString Direccion_Visible(const QUrl& Direccion) const;
    QString Ocultar_Clave(QString Texto) const;

    int Tiempo_Lectura_Ms = 10000;
    int Tiempo_Total_Ms = 15000;
    qint64 Maximo_Bytes = 4 * 1024 * 1024;
    qint64 Maximo_Bytes_Caratula = 8 * 1024 * 1024;
    // Certificate authorities trusted besides the system's (the tests' throwaway one).
    QList<QSslCertificate> Certificados_Adicionales;

   Q_SIGNALS:
    void Respuesta(int Tipo, const QByteArray& Cuerpo);
    void Fallo(int Tipo, const QString& Mensaje);

   private:
    void Enviar(int Tipo, QUrl Direccion, qint64 Maximo);
    void Terminada();
    void Fallar(int Tipo, const QString& Mensaje);
    // The base address usable: https, or http on a loopback host.
    static bool Base_Valida(const QUrl& Base);

    trServicioTmdb m_servicio;
    QNetworkAccessManager* m_red = nullptr;
    QPointer<QNetworkReply> m_respuesta;
    int m_tipo = ptBusqueda;
    qint64 m_maximo = 0;
    bool m_demasiado = false;
    bool m_tiempo = false;
    QString m_fallo_redireccion;
    QTimer m_lectura, m_total;
};
