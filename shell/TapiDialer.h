// The telephone dialer: hands the number's tel: address (Url_Telefono: digits, a leading "+",
// "*" and "#" only) to the desktop, whose telephony program places the call; nothing typed can
// make the desktop run anything but its tel: handler. Errors are shown in a
// box titled "Phone Dialer" and never reach the caller.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <stdexcept>

class ETapiDialError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

class TTapiDialer : public QObject {
    Q_OBJECT
   public:
    using QObject::QObject;
    QString PhoneNumber;
    QString PartyToCall;
    // Places the call; False when it could not (the box has been shown).
    bool Dial();
};
