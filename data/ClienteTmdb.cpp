// The exchange with the movie database's web service.
#include "data/ClienteTmdb.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace {
// Sends one GET at a time to the movie service and reports its body or a message for the user. The
// public requests build an address for Enviar, which withdraws whatever runs, checks key and base
// address, and starts the reply with two timers. A timeout, an oversized answer or a refused
// redirect only leaves a mark and aborts the reply; the finished signal that follows brings
// Terminada, which turns mark, network error or status into a Fallo, or a 200 into Respuesta.
// m_respuesta points to the running reply and is null when idle.
Q_LOGGING_CATEGORY(lcTmdb, "tevo.data.tmdb", QtWarningMsg)

bool Es_Loopback(const QString& Host) {
    if (Host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress a(Host);
    return !a.isNull() && a.isLoopback();
}

// A query value with every character but the unreserved ones escaped, so "&", "#", "+", "="
// and "?" in a title travel as part of the one value.
QString Valor_Consulta(const QString& Valor) { return QString::fromLatin1(QUrl::toPercentEncoding(Valor)); }

// A read-access token (a JWT) rather than a 32-character key.
bool Es_Token(const QString& Clave) { return Clave.size() > 40 || Clave.contains(QLatin1Char('.')); }
}  // namespace

tClienteTmdb::tClienteTmdb(QObject* Padre) : QObject(Padre), m_red(new QNetworkAccessManager(this)) {
    m_lectura.setSingleShot(true);
    m_total.setSingleShot(true);
    const auto vencido = [this] {
        if (!m_respuesta) return;
        // Marked before the abort, because abort emits finished and Terminada reads the mark to
        // tell a timeout from a lost connection.
        m_tiempo = true;
        m_respuesta->abort();
    };
    connect(&m_lectura, &QTimer::timeout, this, vencido);
    connect(&m_total, &QTimer::timeout, this, vencido);
}

// Cuts the reply's connections while the members its handlers use still exist; m_red is destroyed
// later, as a child object.
tClienteTmdb::~tClienteTmdb() { Detener(); }

bool tClienteTmdb::Base_Valida(const QUrl& Base) {
    // Paths are appended to the base as text, so a query or fragment in it would swallow them;
    // user data in the address is refused too.
    if (!Base.isValid() || Base.host().isEmpty() || !Base.userInfo().isEmpty() || Base.hasQuery() || Base.hasFragment())
        return false;
    if (Base.scheme() == QLatin1String("https")) return true;
    return Base.scheme() == QLatin1String("http") && Es_Loopback(Base.host());
}

QString tClienteTmdb::Ocultar_Clave(QString Texto) const {
    const QString clave = m_servicio.Clave.trimmed();
    // Replacing an empty string would put "***" between all the characters.
    if (clave.isEmpty()) return Texto;
    Texto.replace(clave, QStringLiteral("***"));
    // In an address the key stands in its escaped form: "a+b" appears there as "a%2Bb", which the
    // plain replacement misses.
    Texto.replace(Valor_Consulta(clave), QStringLiteral("***"));
    return Texto;
}

QString tClienteTmdb::Direccion_Visible(const QUrl& Direccion) const {
    return Ocultar_Clave(Direccion.toString(QUrl::FullyEncoded));
}

void tClienteTmdb::Buscar(const QString& Texto) {
    QUrl u(m_servicio.Api + QStringLiteral("/3/search/movie"));
    QString q;
    // A token goes in a header set by Enviar, so the address carries only a short key. With key
    // "abc", the title "Up & Down" gives "api_key=abc&query=Up%20%26%20Down".
    if (!Es_Token(m_servicio.Clave.trimmed()))
        q = QStringLiteral("api_key=") + Valor_Consulta(m_servicio.Clave.trimmed()) + QLatin1Char('&');
    q += QStringLiteral("query=") + Valor_Consulta(Texto);
    u.setQuery(q, QUrl::StrictMode);
    Enviar(ptBusqueda, u, Maximo_Bytes);
}

void tClienteTmdb::Pedir_Detalles(const QString& Id) {
    QUrl u(m_servicio.Api + QStringLiteral("/3/movie/") + Id);
    QString q;
    if (!Es_Token(m_servicio.Clave.trimmed()))
        q = QStringLiteral("api_key=") + Valor_Consulta(m_servicio.Clave.trimmed()) + QLatin1Char('&');
    // Credits and release dates come inside the same answer, which saves two further requests.
    q += QStringLiteral("append_to_response=credits,release_dates");
    u.setQuery(q, QUrl::StrictMode);
    // Id enters the path unescaped, so only 1 to 12 ASCII digits pass: "603" is sent, "603/x"
    // fails.
    bool digitos = !Id.isEmpty() && Id.size() <= 12;
    for (QChar c : Id) digitos = digitos && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digitos) {
        // Enviar is not reached on this path, so the running request is withdrawn here.
        Detener();
        Fallar(ptDetalles, QStringLiteral("The movie database sent an answer that could not be read"));
        return;
    }
    Enviar(ptDetalles, u, Maximo_Bytes);
}

void tClienteTmdb::Pedir_Caratula(const QString& Ruta) {
    // Ruta is joined as it stands and needs its leading slash: "/abc.jpg" ends as
    // "/t/p/w185/abc.jpg". No key is added to image addresses.
    Enviar(ptCaratula, QUrl(m_servicio.Imagenes + QStringLiteral("/t/p/w185") + Ruta), Maximo_Bytes_Caratula);
}

void tClienteTmdb::Detener() {
    m_lectura.stop();
    m_total.stop();
    if (QNetworkReply* r = m_respuesta.data()) {
        // Cleared and disconnected before the abort, so the finished signal it emits cannot reach
        // Terminada and report a withdrawn request.
        m_respuesta.clear();
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
}

void tClienteTmdb::Fallar(int Tipo, const QString& Mensaje) {
    qCInfo(lcTmdb) << "request failed:" << Ocultar_Clave(Mensaje);
    Q_EMIT Fallo(Tipo, Ocultar_Clave(Mensaje));
}

void tClienteTmdb::Enviar(int Tipo, QUrl Direccion, qint64 Maximo) {
    Detener();
    // Covers need no key, so they can be fetched with none entered.
    if (m_servicio.Clave.trimmed().isEmpty() && Tipo != ptCaratula) {
        Fallar(Tipo, QStringLiteral("Enter your API key of the movie database in the options"));
        return;
    }
    const QString base = Tipo == ptCaratula ? m_servicio.Imagenes : m_servicio.Api;
    if (!Base_Valida(QUrl(base)) || !Direccion.isValid()) {
        Fallar(Tipo, QStringLiteral("The address of the movie database is not valid: only https addresses are used"));
        return;
    }
    QNetworkRequest pedido(Direccion);
    // Under this policy Qt holds each redirect until redirectAllowed is emitted, which leaves the
    // decision to the handler below.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    pedido.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    pedido.setRawHeader("Accept", Tipo == ptCaratula ? "image/*" : "application/json");
    if (Tipo != ptCaratula && Es_Token(m_servicio.Clave.trimmed()))
        pedido.setRawHeader("Authorization", "Bearer " + m_servicio.Clave.trimmed().toLatin1());
    if (Direccion.scheme() == QLatin1String("https")) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!Certificados_Adicionales.isEmpty()) ssl.addCaCertificates(Certificados_Adicionales);
        pedido.setSslConfiguration(ssl);
    }
    m_tipo = Tipo;
    m_maximo = Maximo;
    // Marks left by the previous request would make Terminada report this one as failed.
    m_demasiado = m_tiempo = false;
    m_fallo_redireccion.clear();
    qCDebug(lcTmdb) << "GET" << Direccion_Visible(Direccion);
    QNetworkReply* r = m_red->get(pedido);
    m_respuesta = r;
    const QUrl original = Direccion;
    connect(r, &QNetworkReply::redirected, this, [this, r, original](const QUrl& Destino) {
        const QUrl d = original.resolved(Destino);
        const bool seguro = d.scheme() == QLatin1String("https") ||
                            (d.scheme() == original.scheme() && Es_Loopback(d.host()));
        // Host and port must match those first asked for, not just the scheme.
        if (seguro && d.host().compare(original.host(), Qt::CaseInsensitive) == 0 && d.port() == original.port()) {
            Q_EMIT r->redirectAllowed();
            return;
        }
        m_fallo_redireccion = QStringLiteral("The movie database sent the request to another address: %1")
                                  .arg(Ocultar_Clave(d.toString(QUrl::RemoveQuery)));
        r->abort();
    });
    connect(r, &QNetworkReply::downloadProgress, this, [this, r](qint64 Recibido, qint64 Total) {
        if (r != m_respuesta) return;
        // Each progress restarts the silence timer but not m_total, so a slow trickle still ends.
        // It comes before the abort, since Terminada stops both timers.
        m_lectura.start(Tiempo_Lectura_Ms);
        // Total is -1 while the length is unknown, and then only the bytes received count.
        if (Recibido > m_maximo || Total > m_maximo) {
            m_demasiado = true;
            r->abort();
        }
    });
    connect(r, &QNetworkReply::metaDataChanged, this, [this, r] {
        if (r != m_respuesta) return;
        bool ok = false;
        // A declared length over the limit ends the request at the headers, before the body is
        // downloaded.
        const qint64 largo = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && largo > m_maximo) {
            m_demasiado = true;
            r->abort();
        }
    });
    connect(r, &QNetworkReply::finished, this, &tClienteTmdb::Terminada);
    m_lectura.start(Tiempo_Lectura_Ms);
    m_total.start(Tiempo_Total_Ms);
}

void tClienteTmdb::Terminada() {
    // Depends on sender(), so it works only when called through a signal; a direct call finds no
    // reply.
    auto* r = qobject_cast<QNetworkReply*>(sender());
    if (!r) return;
    r->deleteLater();
    if (r != m_respuesta) return;  // withdrawn: a late answer is dropped
    // Cleared before anything is emitted, so a slot sees Ocupado false and may start another
    // request at once; the type is copied because that request would overwrite m_tipo.
    m_respuesta.clear();
    m_lectura.stop();
    m_total.stop();
    const int tipo = m_tipo;
    // The marks come before the network error: an aborted reply also carries an error and would
    // otherwise read as a failed connection.
    if (m_demasiado) {
        Fallar(tipo, tipo == ptCaratula ? QStringLiteral("The cover of the movie database is too large: it was not downloaded")
                                        : QStringLiteral("The answer of the movie database is too large: it was cut off"));
        return;
    }
    if (m_tiempo) {
        Fallar(tipo, QStringLiteral("The movie database has not answered in time"));
        return;
    }
    if (!m_fallo_redireccion.isEmpty()) {
        Fallar(tipo, m_fallo_redireccion);
        return;
    }
    const int estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt reports statuses from 400 up as errors too; those go on to the switch for their own
    // message. A 200 whose connection broke midway stops here.
    if (estado == 0 || (r->error() != QNetworkReply::NoError && estado < 400)) {
        switch (r->error()) {
            case QNetworkReply::SslHandshakeFailedError:
                Fallar(tipo, QStringLiteral("The certificate of the movie database could not be verified: the connection was refused"));
                break;
            case QNetworkReply::TooManyRedirectsError:
            case QNetworkReply::InsecureRedirectError:
                Fallar(tipo, QStringLiteral("The movie database sent the request to another address"));
                break;
            default:
                Fallar(tipo, QStringLiteral("It has not been possible to connect to the movie database"));
        }
        return;
    }
    switch (estado) {
        case 200:
            break;
        case 401:
            Fallar(tipo, QStringLiteral("The movie database has refused the API key: check it in the options"));
            return;
        case 404:
            Fallar(tipo, tipo == ptCaratula ? QStringLiteral("The movie database has no cover at that address")
                                            : QStringLiteral("The movie database has not found the movie"));
            return;
        case 429: {
            bool ok = false;
            const int segundos = QString::fromLatin1(r->rawHeader("Retry-After")).trimmed().toInt(&ok);
            Fallar(tipo, QStringLiteral("The movie database is receiving too many requests: try again in %1 seconds")
                             .arg(ok && segundos > 0 && segundos < 86400 ? segundos : 10));
            return;
        }
        default:
            Fallar(tipo, QStringLiteral("The movie database answered with the error %1").arg(estado));
            return;
    }
    const QByteArray cuerpo = r->readAll();
    // Last check, on the bytes really read; a body of exactly m_maximo is accepted.
    if (cuerpo.size() > m_maximo) {
        Fallar(tipo, QStringLiteral("The answer of the movie database is too large: it was cut off"));
        return;
    }
    Q_EMIT Respuesta(tipo, cuerpo);
}
