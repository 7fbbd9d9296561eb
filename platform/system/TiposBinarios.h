// Fixed-layout value types of the program's binary files (options file and friends):
// little-endian integers and doubles stored as bytes, and length-prefixed short strings
// in the Windows ANSI code page (Windows-1252). Every type has alignment 1, so records built
// from them have exactly the offsets of the file format on any compiler or processor.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Windows-1252 conversion. Characters that the code page cannot hold become '?'.
QByteArray Texto_A_Ansi(const QString& Texto, bool* Sin_Perdida = nullptr);
QString Ansi_A_Texto(const char* Datos, int Longitud);
inline QString Ansi_A_Texto(const QByteArray& Datos) { return Ansi_A_Texto(Datos.constData(), Datos.size()); }

namespace detalle {
template <typename T>
inline T Leer_LE(const unsigned char* b) {
    using U = std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
    U v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= U(b[i]) << (8 * i);
    T r;
    std::memcpy(&r, &v, sizeof(T));
    return r;
}
template <typename T>
inline void Escribir_LE(unsigned char* b, T valor) {
    using U = std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
    U v;
    std::memcpy(&v, &valor, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}
}  // namespace detalle

// A little-endian number of type T kept as its bytes.
template <typename T>
struct tNumeroLE {
    unsigned char b[sizeof(T)];
    operator T() const { return detalle::Leer_LE<T>(b); }
    tNumeroLE& operator=(T valor) {
        detalle::Escribir_LE<T>(b, valor);
        return *this;
    }
};

using tEntero = tNumeroLE<int32_t>;    // 32-bit signed integer
using tPalabra = tNumeroLE<uint16_t>;  // 16-bit word
using tDoble = tNumeroLE<double>;      // 64-bit IEEE double (dates: days since 1899-12-30)
using tFlag = uint8_t;                 // 0 off, anything else on
using tByte = uint8_t;

// A short string of at most N characters: one length byte and N character bytes.
template <int N>
struct tCadenaCorta {
    static_assert(N > 0 && N <= 255, "a short string holds 1 to 255 characters");
    uint8_t Longitud;
    char Caracteres[N];

    static constexpr int Capacidad = N;

    // The stored bytes; a length byte beyond the capacity (a damaged file) is cut to it.
    QByteArray Bytes() const { return QByteArray(Caracteres, Longitud > N ? N : Longitud); }
    QString Texto() const { return Ansi_A_Texto(Caracteres, Longitud > N ? N : Longitud); }
    operator QString() const { return Texto(); }

    void Asignar_Bytes(const QByteArray& Datos) {
        const int n = Datos.size() > N ? N : int(Datos.size());
        Longitud = static_cast<uint8_t>(n);
        if (n > 0) std::memcpy(Caracteres, Datos.constData(), size_t(n));
    }
    // Texts longer than the capacity are cut. Returns false when a character could not be kept.
    bool Asignar(const QString& Texto) {
        bool sin_perdida = true;
        QByteArray a = Texto_A_Ansi(Texto, &sin_perdida);
        if (a.size() > N) sin_perdida = false;
        Asignar_Bytes(a);
        return sin_perdida;
    }
    tCadenaCorta& operator=(const QString& Texto) {
        Asignar(Texto);
        return *this;
    }
};

template <int N>
struct tBloque {
    unsigned char b[N];
};
