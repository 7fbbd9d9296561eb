// LZW coder and decoder of the data package's chunks.
#include "data/LZW.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace {
constexpr int CODIGO_ESCAPE = 256;
constexpr int CMD_ENSANCHAR = 1;
constexpr int CMD_REINICIAR = 2;
constexpr int CMD_FIN = 3;
constexpr int PRIMER_CODIGO = 257;
constexpr int ANCHO_MINIMO = 9;
constexpr int ANCHO_MAXIMO = 12;
constexpr int MAX_CODIGOS = 1 << ANCHO_MAXIMO;  // 4,096
constexpr std::uint16_t NINGUNO = 0;              // no dictionary string has a code below 257

// Packs codes lowest bits first into the caller's array, which must outlive the writer.
class tEscritorBits {
   public:
    explicit tEscritorBits(QByteArray& salida) : s(salida) {}
    void Emitir(int codigo, int ancho) {
        // At most 7 bits wait here, so a 12-bit code makes 19 and fits. The opening 256 and 2 at 9
        // bits give the bytes 0x00 and 0x05, with 2 bits left waiting.
        acumulador |= std::uint32_t(codigo) << bits;
        bits += ancho;
        while (bits >= 8) {
            s.append(char(acumulador & 0xFF));
            acumulador >>= 8;
            bits -= 8;
        }
    }

   private:
    QByteArray& s;
    std::uint32_t acumulador = 0;
    int bits = 0;
};

// Counterpart of tEscritorBits: takes bytes only until the asked width is covered and keeps the
// surplus bits for the next code.
class tLectorBits {
   public:
    tLectorBits(const std::uint8_t* datos, qsizetype longitud) : p(datos), fin(datos + longitud) {}
    // False when the stream ends before the code is complete.
    bool Leer(int ancho, int& codigo) {
        while (bits < ancho) {
            if (p == fin) return false;
            acumulador |= std::uint32_t(*p++) << bits;
            bits += 8;
        }
        codigo = int(acumulador & ((1u << ancho) - 1));
        acumulador >>= ancho;
        bits -= ancho;
        return true;
    }

   private:
    const std::uint8_t* p;
    const std::uint8_t* fin;
    std::uint32_t acumulador = 0;
    int bits = 0;
};
}  // namespace

// Greedy longest match: actual is the code of the string matched so far. A byte that does not
// extend it sends that code and defines the string plus that byte. "AAA" sends 65, defines 257 as
// "AA", then matches it and sends 257.
QByteArray Comprimir_LZW(const void* Datos, qsizetype Longitud) {
    QByteArray salida;
    salida.reserve(Longitud + Longitud / 2 + 16);
    tEscritorBits escritor(salida);
    // Dictionary as a tree: each code's first child, and each child's next sibling and byte.
    std::vector<std::uint16_t> primer_hijo(MAX_CODIGOS, NINGUNO);
    std::vector<std::uint16_t> hermano(MAX_CODIGOS, NINGUNO);
    std::vector<std::uint8_t> byte_de(MAX_CODIGOS, 0);

    int ancho = ANCHO_MINIMO;
    int siguiente = PRIMER_CODIGO;
    int actual = -1;
    escritor.Emitir(CODIGO_ESCAPE, ancho);
    escritor.Emitir(CMD_REINICIAR, ancho);

    const auto* datos = static_cast<const std::uint8_t*>(Datos);
    for (qsizetype i = 0; i < Longitud; ++i) {
        const std::uint8_t c = datos[i];
        if (actual < 0) {
            actual = c;
            continue;
        }
        int hijo = primer_hijo[actual];
        int ultimo = NINGUNO;
        // ultimo ends on the last child tried, so a missing byte is linked at the end of the list
        // without a second walk.
        while (hijo != NINGUNO && byte_de[hijo] != c) {
            ultimo = hijo;
            hijo = hermano[hijo];
        }
        if (hijo != NINGUNO) {
            actual = hijo;
            continue;
        }
        escritor.Emitir(actual, ancho);
        byte_de[siguiente] = c;
        hermano[siguiente] = NINGUNO;
        primer_hijo[siguiente] = NINGUNO;
        if (ultimo == NINGUNO)
            primer_hijo[actual] = std::uint16_t(siguiente);
        else
            hermano[ultimo] = std::uint16_t(siguiente);
        ++siguiente;
        // With code 511 just defined at 9 bits, siguiente is 512 and later codes may need a tenth
        // bit. The command itself still goes out at the old width, because the decoder reads it
        // before changing its own.
        if (siguiente == (1 << ancho)) {
            escritor.Emitir(CODIGO_ESCAPE, ancho);
            if (ancho == ANCHO_MAXIMO) {
                escritor.Emitir(CMD_REINICIAR, ancho);
                // Clearing the first children is enough: a code's sibling and byte are written
                // again when it is redefined. The pending byte c starts the first string of the
                // new dictionary.
                std::fill(primer_hijo.begin(), primer_hijo.end(), NINGUNO);
                ancho = ANCHO_MINIMO;
                siguiente = PRIMER_CODIGO;
            } else {
                escritor.Emitir(CMD_ENSANCHAR, ancho);
                ++ancho;
            }
        }
        actual = c;
    }
    // Empty input has no current string: writing one would decode as a stray byte.
    if (actual >= 0) escritor.Emitir(actual, ancho);
    escritor.Emitir(CODIGO_ESCAPE, ancho);
    escritor.Emitir(CMD_FIN, ancho);
    // The writer never flushes its last partial byte; these zeros push out the end command, so
    // only padding is lost.
    escritor.Emitir(0, ancho);
    escritor.Emitir(0, ancho);
    return salida;
}

// Rebuilds the dictionary one entry behind the coder: the first byte of a code's string completes
// the entry left open by the code before it.
QByteArray Descomprimir_LZW(const void* Flujo, qsizetype Longitud, qsizetype Maximo_Salida) {
    // The reader stops only when p equals fin, which a negative length would place behind p.
    if (Longitud < 0) throw tErrorLZW("LZW: negative stream length");
    tLectorBits lector(static_cast<const std::uint8_t*>(Flujo), Longitud);
    std::vector<std::uint16_t> anterior_de(MAX_CODIGOS, 0);
    std::vector<std::uint8_t> byte_de(MAX_CODIGOS, 0);
    std::vector<std::uint8_t> primero_de(MAX_CODIGOS, 0);  // first byte of each code's string
    // The longest chain is codes 257 to 4095 plus its root byte, 3,840 bytes, so it fits.
    std::array<std::uint8_t, MAX_CODIGOS> pila{};
    QByteArray salida;

    int ancho = ANCHO_MINIMO;
    int siguiente = PRIMER_CODIGO;
    int anterior = -1;

    auto Leer = [&](int& codigo) {
        if (!lector.Leer(ancho, codigo)) throw tErrorLZW("LZW: the stream ends before its end mark");
    };
    auto Anadir = [&](int prefijo, std::uint8_t b) {
        // Keeps the writes inside the tables. Comprimir_LZW resets when its own count reaches
        // 4,096, while this one is still at 4,095.
        if (siguiente >= MAX_CODIGOS)
            throw tErrorLZW("LZW: the dictionary is full and the stream does not reset it");
        anterior_de[siguiente] = std::uint16_t(prefijo);
        byte_de[siguiente] = b;
        primero_de[siguiente] = primero_de[prefijo];
        ++siguiente;
    };
    for (int b = 0; b < 256; ++b) primero_de[b] = std::uint8_t(b);

    for (;;) {
        int codigo;
        Leer(codigo);
        if (codigo == CODIGO_ESCAPE) {
            int orden;
            Leer(orden);
            if (orden == CMD_FIN) return salida;  // the padding after it carries nothing
            if (orden == CMD_ENSANCHAR) {
                if (ancho == ANCHO_MAXIMO) throw tErrorLZW("LZW: the stream widens its codes past 12 bits");
                ++ancho;
            } else if (orden == CMD_REINICIAR) {
                ancho = ANCHO_MINIMO;
                siguiente = PRIMER_CODIGO;
                // The first code after a reset has no predecessor in the new dictionary, so it
                // defines nothing and must be a plain byte.
                anterior = -1;
            } else {
                throw tErrorLZW(QStringLiteral("LZW: unknown command %1 in the stream").arg(orden).toStdString());
            }
            continue;
        }
        // The coder may use an entry at once: in 65, 257 the second code equals siguiente, so 257
        // becomes "AA" and the output is "AAA".
        if (codigo == siguiente) {
            // The string being defined right now: the previous one plus its own first byte.
            if (anterior < 0) throw tErrorLZW("LZW: the stream refers to a string before defining any");
            Anadir(anterior, primero_de[anterior]);
        } else if (codigo > siguiente) {
            throw tErrorLZW(QStringLiteral("LZW: code %1 in the stream is not defined yet (next is %2)")
                                .arg(codigo)
                                .arg(siguiente)
                                .toStdString());
        } else if (anterior >= 0) {
            Anadir(anterior, primero_de[codigo]);
        }
        // Every prefix is a lower code, so the chain ends within the dictionary's size.
        std::size_t n = 0;
        // The walk goes from the last byte to the root, so pila holds the string reversed.
        for (int k = codigo; k >= PRIMER_CODIGO; k = anterior_de[k]) pila[n++] = byte_de[k];
        pila[n++] = std::uint8_t(primero_de[codigo]);
        // Checked before the output grows; subtracting avoids a sum that could overflow.
        if (qsizetype(n) > Maximo_Salida - salida.size())
            throw tErrorLZW(QStringLiteral("LZW: the stream decodes to more than %1 bytes")
                                .arg(Maximo_Salida)
                                .toStdString());
        const qsizetype base = salida.size();
        salida.resize(base + qsizetype(n));
        for (std::size_t i = 0; i < n; ++i) salida[base + qsizetype(i)] = char(pila[n - 1 - i]);
        anterior = codigo;
    }
}
