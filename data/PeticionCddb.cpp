// The CDDB request's address and encoding.
#include "data/PeticionCddb.h"

#include "base/Version.h"

#include <QUrl>

namespace {
QString Host_Servidor(const QString& Servidor) {
    QString s = Servidor.trimmed();
    for (const char* esquema : {"https://", "http://"})
        if (s.startsWith(QLatin1String(esquema), Qt::CaseInsensitive)) s = s.mid(int(qstrlen(esquema)));
    while (s.endsWith(QLatin1Char('/'))) s.chop(1);
    return s;
}
}  // namespace

// Works on UTF-8 bytes, not characters: "é 1" becomes "%C3%A9+1". Three output bytes per input
// byte is the worst case, hence the reserve.
QByteArray Codificar_Cddb(const QString& Texto) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray r;
    const QByteArray b = Texto.toUtf8();
    r.reserve(b.size() * 3);
    for (const char c : b) {
        // Where char is signed, bytes from 0x80 up are negative, and u >> 4 would index outside
        // hex.
        const uchar u = uchar(c);
        if (u == ' ')
            r += '+';
        else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
            r += c;
        else
            r += '%', r += hex[u >> 4], r += hex[u & 15];
    }
    return r;
}

// Splits at the last "@". The host must also contain a dot, so "ana@localhost" is refused. Usuario
// and Host are already written when that last test fails: use them only on true.
bool Partes_Correo_Cddb(const QString& Correo, QString& Usuario, QString& Host) {
    const QString c = Correo.trimmed();
    const int arroba = c.lastIndexOf(QLatin1Char('@'));
    if (arroba <= 0 || arroba == c.size() - 1) return false;
    for (const QChar ch : c)
        if (ch.isSpace() || ch.category() == QChar::Other_Control) return false;
    Usuario = c.left(arroba);
    Host = c.mid(arroba + 1);
    return !Host.contains(QLatin1Char('@')) && Host.contains(QLatin1Char('.'));
}

bool Https_Cddb(const trServidorCddb& Servidor) {
    return Servidor.Servidor.trimmed().startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
           Servidor.Puerto.trimmed() == QLatin1String("443");
}

// Destino goes in last because its "%41"-like escapes would be taken as place markers by a later
// arg().
QString trPeticionCddb::Url() const {
    return QStringLiteral("%1://%2:%3%4")
        .arg(Https ? QStringLiteral("https") : QStringLiteral("http"), Host)
        .arg(Puerto)
        .arg(QString::fromLatin1(Destino));
}

// Each failure returns a default request, whose empty Host makes Valida() false. Error is left
// untouched on success.
trPeticionCddb Peticion_Cddb(const trServidorCddb& Servidor, const QString& Comando, int Nivel, QString* Error) {
    const auto fallo = [Error](const QString& Texto) {
        if (Error) *Error = Texto;
        return trPeticionCddb();
    };
    QString usuario, host;
    if (!Partes_Correo_Cddb(Servidor.Correo, usuario, host))
        return fallo(QStringLiteral("There is no valid e-mail address for the CDDB server. Enter yours in "
                                    "Tools > Options > Windows > Music, field \"E-mail\": public CDDB servers "
                                    "ask every request to name its sender."));
    trPeticionCddb r;
    r.Https = Https_Cddb(Servidor);
    bool ok = false;
    const QString texto_puerto = Servidor.Puerto.trimmed();
    const int puerto = texto_puerto.isEmpty() ? (r.Https ? 443 : 80) : texto_puerto.toInt(&ok);
    // Checked before the cast to quint16, which would turn 65537 into port 1. With an empty port
    // ok stays false, so that case is excluded first.
    if (!texto_puerto.isEmpty() && (!ok || puerto <= 0 || puerto > 65535))
        return fallo(QStringLiteral("The port of the CDDB server in the options is not valid: %1").arg(texto_puerto));
    r.Puerto = quint16(puerto);
    // Only a host name or address goes into the connection and the Host header.
    QUrl url;
    url.setHost(Host_Servidor(Servidor.Servidor), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return fallo(QStringLiteral("The address of the CDDB server in the options is not valid: %1").arg(Servidor.Servidor));
    r.Host = url.host(QUrl::FullyEncoded);
    // An empty path becomes "/". A "%" is kept, so "%20" is not escaped twice, but a "?" is
    // escaped, leaving "?cmd=" to open the query.
    QString ruta = Servidor.Ruta.trimmed();
    if (!ruta.startsWith(QLatin1Char('/'))) ruta.prepend(QLatin1Char('/'));
    // The path as written, with anything a request line cannot carry escaped.
    r.Destino = QUrl::toPercentEncoding(ruta, "/~-._!$&'()*+,;=:@%") + "?cmd=" + Codificar_Cddb(Comando) + "&hello=" +
                Codificar_Cddb(usuario) + '+' + Codificar_Cddb(host) + '+' + Codificar_Cddb(Titulo_Programa()) + '+' +
                Codificar_Cddb(Texto_Version()) + "&proto=" + QByteArray::number(Nivel);
    return r;
}
