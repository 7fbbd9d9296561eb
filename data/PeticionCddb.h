// The CDDB request over HTTP: the server's address from the options, the hello that names the
// user's e-mail address and the program, and the command encoded as the protocol asks (a blank
// "+", ASCII letters and digits kept, every other byte of its UTF-8 form "%" and two upper-case
// hexadecimal digits).
#pragma once

#include <QByteArray>
#include <QString>

struct trServidorCddb {
    QString Servidor;  // host name, optionally written "https://host" or "http://host"
    QString Ruta;      // "/~cddb/cddb.cgi"
    QString Puerto;    // "80"
    QString Correo;    // the user's e-mail address: its user and host parts open the hello
};

QByteArray Codificar_Cddb(const QString& Texto);
// The user and host parts of an e-mail address; false when it is not one (no "@", an empty part,
// a blank or a control character in it).
bool Partes_Correo_Cddb(const QString& Correo, QString& Usuario, QString& Host);
// True when the server is to be asked over HTTPS: written "https://" or on port 443.
bool Https_Cddb(const trServidorCddb& Servidor);

// One request: where it goes and the request target sent byte for byte ("path?query").
struct trPeticionCddb {
    QString Host;
    quint16 Puerto = 0;
    bool Https = false;
    QByteArray Destino;
    bool Valida() const { return !Host.isEmpty(); }
    // "http://host:port/path?query", as the request is sent.
    QString Url() const;
};

// The request for Comando at protocol level Nivel; not valid when the address or the e-mail
// address in the options is not usable (Error says which).
trPeticionCddb Peticion_Cddb(const trServidorCddb& Servidor, const QString& Comando, int Nivel,
                             QString* Error = nullptr);
