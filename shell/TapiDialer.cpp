// The telephone dialer.
#include "shell/TapiDialer.h"

#include "base/Avisos.h"
#include "shell/Comun.h"

#include <QDesktopServices>

// Turns PhoneNumber into a URL and hands it to the desktop, throwing on either failure and
// catching in the same method, so a caller sees just an error box and false.
bool TTapiDialer::Dial() {
    try {
        const QUrl url = Url_Telefono(PhoneNumber);
        if (url.isEmpty())
            throw ETapiDialError(
                QStringLiteral("The phone number \"%1\" cannot be dialed.").arg(PhoneNumber).toStdString());
        // A true result means the desktop accepted the request, not that a call was connected. On
        // failure the text shows url.path(), the number as it would have been dialed.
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
