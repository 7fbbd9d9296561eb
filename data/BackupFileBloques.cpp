// Block codecs of the backup archive.
#include "data/BackupFileBloques.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <zlib.h>

struct tCompresorBloques::tEstado {
    z_stream z{};
    bool iniciado = false;
};

tCompresorBloques::tCompresorBloques(int Nivel) : e(std::make_unique<tEstado>()) {
    if (deflateInit2(&e->z, Nivel, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    e->iniciado = true;
}

tCompresorBloques::~tCompresorBloques() {
    if (e->iniciado) deflateEnd(&e->z);
}

int tCompresorBloques::Comprimir(const char* Datos, int Longitud, int Maximo, QByteArray& Salida) {
    if (deflateReset(&e->z) != Z_OK) throw std::runtime_error("deflateReset failed");
    Salida.resize(Maximo);
    e->z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Datos));
    e->z.avail_in = uInt(Longitud);
    e->z.next_out = reinterpret_cast<Bytef*>(Salida.data());
    e->z.avail_out = uInt(Maximo);
    const int r = deflate(&e->z, Z_FINISH);
    if (r == Z_STREAM_END) {
        Salida.resize(Maximo - int(e->z.avail_out));
        return int(Salida.size());
    }
    // The buffer ran full before the stream ended: compression does not pay for this block.
    if (r == Z_OK || r == Z_BUF_ERROR) {
        Salida = QByteArray(Datos, Longitud);
        return -Longitud;
    }
    throw std::runtime_error("deflate failed: " + std::to_string(r));
}

struct tDescompresorBloques::tEstado {
    z_stream z{};
    bool iniciado = false;
};

tDescompresorBloques::tDescompresorBloques() : e(std::make_unique<tEstado>()) {
    if (inflateInit2(&e->z, 15) != Z_OK) throw std::runtime_error("inflateInit2 failed");
    e->iniciado = true;
}

tDescompresorBloques::~tDescompresorBloques() {
    if (e->iniciado) inflateEnd(&e->z);
}

int tDescompresorBloques::Inflar(const char* Datos, int Longitud, char* Salida, int Maximo) {
    if (inflateReset(&e->z) != Z_OK) return -1;
    e->z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Datos));
    e->z.avail_in = uInt(Longitud);
    e->z.next_out = reinterpret_cast<Bytef*>(Salida);
    e->z.avail_out = uInt(Maximo);
    // One call with all the input and the whole output buffer: a stream that has not ended by
    // then either needs more room than a block may take or never ends; both are damage.
    const int r = inflate(&e->z, Z_FINISH);
    if (r != Z_STREAM_END || e->z.avail_in != 0) return -1;
    return Maximo - int(e->z.avail_out);
}

bool Descomprimir_LZRW1KH(const unsigned char* Datos, int Longitud, int Maximo, QByteArray& Salida) {
    Salida.clear();
    if (Longitud < 1) return false;
    if (Datos[0] == 128) {
        if (Longitud - 1 > Maximo) return false;
        Salida = QByteArray(reinterpret_cast<const char*>(Datos + 1), Longitud - 1);
        return true;
    }
    if (Longitud < 3) return false;
    Salida.resize(Maximo);
    auto* d = reinterpret_cast<unsigned char*>(Salida.data());
    int x = 3, y = 0, bits = 16;
    unsigned control = (unsigned(Datos[1]) << 8) | Datos[2];
    while (x < Longitud) {
        if (bits == 0) {
            if (x + 2 > Longitud) return false;
            control = (unsigned(Datos[x]) << 8) | Datos[x + 1];
            bits = 16;
            x += 2;
            // A control word with no item behind it is the end of the chunk.
            if (x >= Longitud) break;
        }
        if ((control & 0x8000) == 0) {
            if (y >= Maximo) return false;
            d[y++] = Datos[x++];
        } else {
            if (x + 2 > Longitud) return false;
            const int pos = (int(Datos[x]) << 4) | (Datos[x + 1] >> 4);
            if (pos == 0) {
                if (x + 4 > Longitud) return false;
                const int n = ((int(Datos[x + 1]) << 8) | Datos[x + 2]) + 16;
                if (n > Maximo - y) return false;
                std::memset(d + y, Datos[x + 3], size_t(n));
                y += n;
                x += 4;
            } else {
                const int n = (Datos[x + 1] & 0x0F) + 3;
                if (pos > y || n > Maximo - y) return false;
                // Byte by byte: the copy may overlap what it is producing.
                for (int k = 0; k < n; ++k, ++y) d[y] = d[y - pos];
                x += 2;
            }
        }
        control = (control << 1) & 0xFFFF;
        --bits;
    }
    Salida.resize(y);
    return true;
}
