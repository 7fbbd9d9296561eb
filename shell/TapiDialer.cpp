// The telephone dialer.
#include "shell/TapiDialer.h"

#include "shell/Avisos.h"

#include <QDesktopServices>

QUrl Url_Telefono(const QString& Numero) {
    QString marcado;
    for (QChar c : Numero.trimmed()) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            marcado += c;
        else if (c == QLatin1Char('+') && marcado.isEmpty())
            marcado += c;  // the international prefix, only in front
    }
    if (marcado.isEmpty() || marcado == QLatin1String("+")) return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(marcado);
    return url;
}

bool TTapiDialer::Dial() {
    try {
        const QUrl url = Url_Telefono(PhoneNumber);
        if (url.isEmpty()) throw ETapiDialError("The phone number has no digits to dial");
        if (!QDesktopServices::openUrl(url))
            throw ETapiDialError(QStringLiteral("The desktop has no program to place phone calls.\nPlease dial %1%2")
                                     .arg(url.path(), PartyToCall.isEmpty() ? QString()
                                                                            : QStringLiteral(" (%1)").arg(PartyToCall))
                                     .toStdString());
        return true;
    } catch (const ETapiDialError& e) {
        Avisar(QStringLiteral("Phone Dialer"), QString::fromStdString(e.what()), taError);
        return false;
    }
}
