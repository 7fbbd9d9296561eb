// IPv4 address forms, the computer's own address and web text clean-up.
#include "shell/UtilInternet.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QStringList>
#include <optional>

namespace {
// A part of an address: a number of 0..255, 0 when it is not a number; none when out of range.
std::optional<int> Parte_IP(const QString& Texto) {
    bool ok = false;
    const int n = Texto.trimmed().toInt(&ok);
    if (!ok) return 0;
    if (n < 0 || n > 255) return std::nullopt;
    return n;
}

// The first IPv4 address of the list that is not a loopback one.
QString Primera_Direccion(const QList<QHostAddress>& Lista) {
    for (const QHostAddress& a : Lista)
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    return QString();
}

// Removes every opening text Abre up to its ">" and every Cierra; an opening text with no ">"
// after it ends the pass (nothing after it can close it).
void Quitar_Etiqueta(QString& Texto, const QString& Abre, const QString& Cierra) {
    for (;;) {
        const qsizetype p = Texto.indexOf(Abre);
        if (p < 0) return;
        if (!Cierra.isEmpty()) Texto.remove(Cierra);
        const qsizetype fin = Texto.indexOf(QLatin1Char('>'), p);
        if (fin < 0) return;
        Texto.remove(p, fin - p + 1);
    }
}
}  // namespace

QString Formatear_IP(const QString& IP) {
    QString resto = IP;
    QStringList partes;
    for (int i = 0; i < 3; ++i) {
        const qsizetype p = resto.indexOf(QLatin1Char('.'));
        if (p < 0) {
            partes << QString();
            continue;
        }
        partes << resto.left(p);
        resto = resto.mid(p + 1);
    }
    partes << resto;
    QStringList salida;
    for (const QString& t : partes) {
        const std::optional<int> n = Parte_IP(t);
        if (!n) return IP;
        salida << QStringLiteral("%1").arg(*n, 3, 10, QLatin1Char('0'));
    }
    const QString r = salida.join(QLatin1Char('.'));
    return r == QLatin1String("000.000.000.000") ? QString() : r;
}

QString Normalizar_IP(const QString& IP) {
    const QStringList partes = IP.split(QLatin1Char('.'));
    QStringList salida;
    for (int i = 0; i < partes.size(); ++i) {
        if (i == partes.size() - 1 && partes[i].isEmpty()) break;
        const std::optional<int> n = Parte_IP(partes[i]);
        if (!n) return IP;
        salida << QString::number(*n);
    }
    return salida.join(QLatin1Char('.'));
}

bool Nombre_IP_Equipo(QString& Nombre, QString& IP, QString& Error) {
    IP.clear();
    const QString nombre = QHostInfo::localHostName();
    if (nombre.isEmpty()) {
        Error = QStringLiteral("The name of this computer could not be read.");
        return false;
    }
    Nombre = nombre;
    // The name's own addresses first; when it resolves only to loopback ones (a Debian host
    // name is 127.0.1.1 in /etc/hosts), the address of a network interface.
    QString d = Primera_Direccion(QHostInfo::fromName(nombre).addresses());
    if (d.isEmpty()) d = Primera_Direccion(QNetworkInterface::allAddresses());
    if (!d.isEmpty()) IP = Formatear_IP(d);
    return true;
}

QString Limpiar_Html(const QString& Texto) {
    QString t = Texto;
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    t.replace(QLatin1String("&AMP;"), QLatin1String("&"));
    t.replace(QLatin1String("&nbsp;"), QLatin1String("\r\n"));
    t.replace(QLatin1String("&NBSP;"), QLatin1String("\r\n"));
    static const char* const pares[][2] = {{"<A ", "</A>"},   {"<a ", "</a>"}, {"<TD ", "</TD>"}, {"<td ", "</td>"},
                                          {"<IMG ", ""},      {"<img ", ""},   {"<TABLE ", ""},   {"<table ", ""}};
    for (const auto& par : pares) Quitar_Etiqueta(t, QLatin1String(par[0]), QLatin1String(par[1]));
    // Short tags: each one found goes everywhere with its closing form; the search looks again
    // from the same place, since what follows has moved up. Each round removes the tag it
    // found or moves past it, so it always ends.
    qsizetype desde = 0;
    for (;;) {
        const qsizetype abre = t.indexOf(QLatin1Char('<'), desde);
        if (abre < 0) break;
        const qsizetype cierra = t.indexOf(QLatin1Char('>'), abre);
        if (cierra < 0) break;
        const QString etiqueta = t.mid(abre, cierra - abre + 1);
        if (etiqueta.size() <= 7) {
            t.remove(etiqueta);
            t.remove(QLatin1String("</") + etiqueta.mid(1));
        } else {
            desde = cierra + 1;
        }
    }
    return t;
}
