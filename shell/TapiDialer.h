// The telephone dialer: hands a tel: address made of the number's digits (and a leading "+") to
// the desktop, whose telephony program places the call. Nothing else of the typed number reaches
// the desktop, so no text can make it run anything but its tel: handler. Errors are shown in a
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

// "tel:+34911234567" from "+34 (91) 123-45-67"; an empty address when no digit is left.
QUrl Url_Telefono(const QString& Numero);

class TTapiDialer : public QObject {
    Q_OBJECT
   public:
    using QObject::QObject;
    QString PhoneNumber;
    QString PartyToCall;
    // Places the call; False when it could not (the box has been shown).
    bool Dial();
};
