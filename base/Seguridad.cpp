// Cipher entry points over byte strings.
#include "base/Seguridad.h"

#include "base/CryptoTwofish.h"

#include <QLoggingCategory>
#include <stdexcept>
#include <string>

// Enciphers and deciphers byte strings and raw buffers with tTwofishCfb8. The four public calls
// differ only in direction and in how the input arrives; all of them go through Procesar, which
// checks the length and the key before it fills a new array. A refused key is reported through the
// one handler kept in Aviso_Actual, or in the log when there is none.
Q_LOGGING_CATEGORY(lcCifrado, "tevo.data.cipher", QtWarningMsg)

namespace {
// A local static is built on first use, so a handler can be installed whatever the order in which
// static objects of other files are initialised.
tAvisoClave& Aviso_Actual() {
    static tAvisoClave aviso;
    return aviso;
}

bool Clave_Valida(const QByteArray& Clave, const char* operacion) {
    if (Clave.size() >= 2 && Clave.size() <= 16) return true;
    const QString titulo = QString::fromLatin1(operacion);
    const QString mensaje = QStringLiteral("El tamaño de la clave encriptadora no es correcto");
    if (Aviso_Actual())
        Aviso_Actual()(titulo, mensaje);
    else
        qCWarning(lcCifrado).noquote() << titulo << ":" << mensaje;
    return false;
}

enum class tSentido { Cifrar, Descifrar };

QByteArray Procesar(const void* Buffer, qsizetype Longitud, const QByteArray& Clave, tSentido Sentido,
                    const char* operacion) {
    // A negative length is a caller's error and throws, whereas a bad key gives a warning and an
    // empty result. Input of length 0 also gives an empty result, so emptiness alone does not
    // prove that the key was refused.
    if (Longitud < 0) throw std::invalid_argument(std::string(operacion) + ": negative length");
    if (!Clave_Valida(Clave, operacion)) return {};
    QByteArray salida(Longitud, Qt::Uninitialized);
    tTwofishCfb8 cifra(reinterpret_cast<const std::uint8_t*>(Clave.constData()), std::size_t(Clave.size()));
    const auto* origen = static_cast<const std::uint8_t*>(Buffer);
    auto* destino = reinterpret_cast<std::uint8_t*>(salida.data());
    if (Sentido == tSentido::Cifrar)
        cifra.Encriptar(origen, destino, std::size_t(Longitud));
    else
        cifra.Desencriptar(origen, destino, std::size_t(Longitud));
    return salida;
}
}  // namespace

void Asignar_Aviso_Clave(tAvisoClave Aviso) { Aviso_Actual() = std::move(Aviso); }

QByteArray Encripta(const QByteArray& Texto, const QByteArray& Clave) {
    return Procesar(Texto.constData(), Texto.size(), Clave, tSentido::Cifrar, "Encripta");
}

QByteArray Desencripta(const QByteArray& Texto, const QByteArray& Clave) {
    return Procesar(Texto.constData(), Texto.size(), Clave, tSentido::Descifrar, "Desencripta");
}

// Buffer must have at least Longitud readable bytes; it is only read, and the result is a separate
// array.
QByteArray EncriptaBuffer(const void* Buffer, qsizetype Longitud, const QByteArray& Clave) {
    return Procesar(Buffer, Longitud, Clave, tSentido::Cifrar, "Encripta buffer");
}

QByteArray DesencriptaBuffer(const void* Buffer, qsizetype Longitud, const QByteArray& Clave) {
    return Procesar(Buffer, Longitud, Clave, tSentido::Descifrar, "Desencripta buffer");
}
