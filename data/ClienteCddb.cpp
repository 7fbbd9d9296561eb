// The CDDB exchange over HTTP.
#include "data/ClienteCddb.h"

#include "base/Version.h"

#include <QSslSocket>
#include <algorithm>

namespace {
const QString kSinConexion = QStringLiteral("It has not been possible to connect to the CDDB server");
const QString kSinCoincidencia = QStringLiteral("No matching album has been found in the CDDB server");
// Room for the status line and headers above the body's limit.
constexpr qint64 CABECERAS = 16 * 1024;

QString Codigo_Y_Texto(const trRespuestaCddb& R) { return QStringLiteral("%1 %2").arg(R.Codigo).arg(R.Texto.left(200)); }
}  // namespace

trRespuestaHttp Leer_Respuesta_Http(const QByteArray& Recibido) {
    trRespuestaHttp r;
    const int fin = int(Recibido.indexOf("\r\n\r\n"));
    if (fin < 0 || !Recibido.startsWith("HTTP/1.")) return r;
    const QList<QByteArray> cabeceras = Recibido.left(fin).split('\n');
    const QList<QByteArray> estado = cabeceras.first().trimmed().split(' ');
    bool ok = false;
    r.Estado = estado.value(1).toInt(&ok);
    if (!ok || r.Estado < 100 || r.Estado > 999) return trRespuestaHttp();
    // Where the body ends: the chunked coding when it is the last coding named, else one
    // Content-Length of digits only (several that disagree say nothing); anything else, as an
    // HTTP/1.0 answer without a length, ends when the server closes.
    qint64 longitud = -1;
    bool longitud_mala = false, codificado = false, troceado = false;
    for (int i = 1; i < cabeceras.size(); ++i) {
        const QByteArray c = cabeceras[i].trimmed();
        const int dos_puntos = int(c.indexOf(':'));
        if (dos_puntos <= 0) continue;
        const QByteArray nombre = c.left(dos_puntos).trimmed().toLower(), valor = c.mid(dos_puntos + 1).trimmed();
        if (nombre == "content-length") {
            const bool digitos = !valor.isEmpty() && valor.size() <= 18 &&
                                 std::all_of(valor.begin(), valor.end(), [](char d) { return d >= '0' && d <= '9'; });
            const qint64 n = digitos ? valor.toLongLong() : -1;
            if (n < 0 || (longitud >= 0 && n != longitud)) longitud_mala = true;
            else longitud = n;
        } else if (nombre == "transfer-encoding") {
            codificado = true;
            troceado = valor.split(',').last().trimmed().toLower() == "chunked";
        }
    }
    if (longitud_mala || codificado) longitud = -1;
    QByteArray cuerpo = Recibido.mid(fin + 4);
    if (troceado) {
        r.Fin_Marcado = true;
        // Size lines in hexadecimal, each chunk followed by a line break; a 0 size ends it.
        QByteArray r_cuerpo;
        qsizetype p = 0;
        r.Completa = false;
        while (p < cuerpo.size()) {
            const qsizetype eol = cuerpo.indexOf("\r\n", p);
            if (eol < 0) break;
            const qint64 n = cuerpo.mid(p, eol - p).split(';').first().trimmed().toLongLong(&ok, 16);
            if (!ok || n < 0) break;
            if (n == 0) {
                r.Completa = true;
                break;
            }
            // Compared without adding to n, which the server chooses.
            if (n > cuerpo.size() - (eol + 2)) break;
            r_cuerpo += cuerpo.mid(eol + 2, n);
            p = eol + 2 + n + 2;
        }
        r.Cuerpo = r_cuerpo;
        return r;
    }
    if (longitud >= 0) {
        r.Fin_Marcado = true;
        r.Completa = cuerpo.size() >= longitud;
        cuerpo.truncate(longitud);
    }
    r.Cuerpo = cuerpo;
    return r;
}

tClienteCddb::tClienteCddb(QObject* Padre) : QObject(Padre) {
    m_lectura.setSingleShot(true);
    m_total.setSingleShot(true);
    const auto tiempo = [this] {
        if (m_socket) Fallar(fcTiempo, QStringLiteral("The CDDB server has not answered in time"));
    };
    connect(&m_lectura, &QTimer::timeout, this, tiempo);
    connect(&m_total, &QTimer::timeout, this, tiempo);
}

tClienteCddb::~tClienteCddb() { Terminar(); }

void tClienteCddb::Consultar(const trServidorCddb& Servidor, const trDiscoCddb& Disco) {
    Terminar();
    m_servidor = Servidor;
    m_comando = Comando_Query_Cddb(Disco);
    m_query = true;
    m_nivel = 6;
    Enviar();
}

void tClienteCddb::Leer(const trServidorCddb& Servidor, const trCoincidenciaCddb& Coincidencia) {
    Terminar();
    m_servidor = Servidor;
    trCoincidenciaCddb c;
    // Only a checked category and disc id reach the command.
    if (!Leer_Coincidencia_Cddb(Coincidencia.Categoria + QLatin1Char(' ') + Coincidencia.Id, c)) {
        Fallar(fcRespuesta, QStringLiteral("The match \"%1 %2\" cannot be read from the CDDB server")
                                .arg(Coincidencia.Categoria.left(40), Coincidencia.Id.left(40)));
        return;
    }
    m_comando = QStringLiteral("cddb read %1 %2").arg(c.Categoria, c.Id);
    m_query = false;
    Enviar();
}

void tClienteCddb::Detener() { Terminar(); }

void tClienteCddb::Enviar() {
    QString error;
    m_peticion = Peticion_Cddb(m_servidor, m_comando, m_nivel, &error);
    if (!m_peticion.Valida()) {
        Fallar(fcConfiguracion, error);
        return;
    }
    m_recibido.clear();
    // A TLS socket only where TLS is asked for: making one costs more than the whole plain request.
    QSslSocket* ssl = m_peticion.Https ? new QSslSocket(this) : nullptr;
    QTcpSocket* s = ssl ? ssl : new QTcpSocket(this);
    m_socket = s;
    const QByteArray pedido = "GET " + m_peticion.Destino + " HTTP/1.0\r\nHost: " + m_peticion.Host.toLatin1() +
                              (m_peticion.Puerto == (m_peticion.Https ? 443 : 80)
                                   ? QByteArray()
                                   : ':' + QByteArray::number(m_peticion.Puerto)) +
                              "\r\nUser-Agent: " + (Titulo_Programa() + QLatin1Char('/') + Texto_Version()).toLatin1() +
                              "\r\nAccept: text/plain\r\nConnection: close\r\n\r\n";
    const auto escribir = [this, s, pedido] {
        if (m_socket == s) s->write(pedido);
    };
    if (ssl)
        connect(ssl, &QSslSocket::encrypted, this, escribir);
    else
        connect(s, &QTcpSocket::connected, this, escribir);
    connect(s, &QTcpSocket::readyRead, this, &tClienteCddb::Datos_Recibidos);
    connect(s, &QTcpSocket::disconnected, this, &tClienteCddb::Respuesta_Terminada);
    connect(s, &QTcpSocket::errorOccurred, this, &tClienteCddb::Error_Socket);
    m_lectura.start(Tiempo_Lectura_Ms);
    m_total.start(Tiempo_Total_Ms);
    // The certificate is checked against the host name: a failure is a failed connection.
    if (ssl)
        ssl->connectToHostEncrypted(m_peticion.Host, m_peticion.Puerto);
    else
        s->connectToHost(m_peticion.Host, m_peticion.Puerto);
}

void tClienteCddb::Terminar() {
    m_lectura.stop();
    m_total.stop();
    if (QTcpSocket* s = m_socket.data()) {
        m_socket.clear();
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    m_recibido.clear();
}

void tClienteCddb::Fallar(tFalloCddb Tipo, const QString& Mensaje) {
    Terminar();
    Q_EMIT Fallo(Tipo, Mensaje);
}

bool tClienteCddb::Leer_Socket() {
    m_lectura.start(Tiempo_Lectura_Ms);
    // Never more than the limit in memory: what is over it is not even read.
    if (m_recibido.size() + m_socket->bytesAvailable() > Maximo_Bytes + CABECERAS) {
        Fallar(fcDemasiado, QStringLiteral("The answer of the CDDB server is larger than %1 KB: it has been cut off "
                                           "and nothing of it is used")
                                .arg(Maximo_Bytes / 1024));
        return false;
    }
    m_recibido += m_socket->readAll();
    return true;
}

void tClienteCddb::Datos_Recibidos() {
    if (!m_socket || !Leer_Socket()) return;
    // A body that has come whole by its length or its last chunk needs no wait for the server
    // to close; without either only the close ends it.
    if (!m_recibido.contains("\r\n\r\n")) return;
    const trRespuestaHttp h = Leer_Respuesta_Http(m_recibido);
    if (h.Estado && h.Fin_Marcado && h.Completa) Respuesta_Terminada();
}

void tClienteCddb::Error_Socket() {
    if (!m_socket) return;
    // The server closing after its answer is how an HTTP/1.0 answer ends.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError && !m_recibido.isEmpty()) {
        Respuesta_Terminada();
        return;
    }
    Fallar(fcConexion, kSinConexion + QStringLiteral("\n\n") + m_socket->errorString());
}

void tClienteCddb::Respuesta_Terminada() {
    if (!m_socket || !Leer_Socket()) return;
    const QByteArray recibido = m_recibido;
    Terminar();

    const trRespuestaHttp http = Leer_Respuesta_Http(recibido);
    if (http.Estado == 0) {
        Fallar(fcRespuesta, QStringLiteral("The answer of the CDDB server cannot be read: it is not an HTTP answer"));
        return;
    }
    if (http.Estado != 200) {
        Fallar(fcServidor, QStringLiteral("The CDDB server answered with the HTTP error %1").arg(http.Estado));
        return;
    }
    if (!http.Completa) {
        Fallar(fcRespuesta, QStringLiteral("The answer of the CDDB server cannot be read: it came cut short"));
        return;
    }
    const trRespuestaCddb respuesta = Analizar_Respuesta_Cddb(http.Cuerpo, m_nivel);
    if (respuesta.Codigo == 0) {
        Fallar(fcRespuesta, QStringLiteral("The answer of the CDDB server cannot be read: it does not start with an "
                                           "answer code"));
        return;
    }
    // A server without level 6 is asked again at level 5.
    if (respuesta.Codigo == 501 && m_nivel == 6) {
        m_nivel = 5;
        Enviar();
        return;
    }
    if (Respuesta_Con_Lineas(respuesta.Codigo, m_query) && !respuesta.Terminada) {
        Fallar(fcRespuesta, QStringLiteral("The answer of the CDDB server cannot be read: it ended before its end mark"));
        return;
    }
    const int codigo = respuesta.Codigo;
    if (m_query && (codigo == 200 || codigo == 210 || codigo == 211)) {
        const QVector<trCoincidenciaCddb> lista = Coincidencias_Cddb(respuesta);
        if (lista.isEmpty())
            Fallar(fcSinCoincidencia, kSinCoincidencia);
        else
            Q_EMIT Coincidencias(lista, codigo);
        return;
    }
    if (!m_query && codigo == 210) {
        Q_EMIT Entrada(respuesta.Lineas);
        return;
    }
    // The refusals the protocol names; any other code is shown with its text.
    if (m_query && codigo == 202) {
        Fallar(fcSinCoincidencia, kSinCoincidencia);
        return;
    }
    QString motivo;
    if (!m_query && codigo == 401)
        motivo = QStringLiteral("The CDDB server has no entry for this album (%1)");
    else if (codigo == 403)
        motivo = QStringLiteral("The CDDB server reports that its database entry is corrupt (%1)");
    else if (codigo == 409)
        motivo = QStringLiteral("The CDDB server refused the request: no handshake (%1)");
    else
        motivo = QStringLiteral("The CDDB server answered: %1");
    Fallar(fcServidor, motivo.arg(Codigo_Y_Texto(respuesta)));
}
