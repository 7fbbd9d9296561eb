// The block codecs of the backup archive: one zlib stream per block of at most 16,384 bytes
// (stored raw when the stream would not fit), and the LZRW1/KH decoder of the older segments
// that archives of earlier versions hold. Both decoders take outside input and never write past
// the limit they are given.
#pragma once

#include <QByteArray>
#include <memory>

// Deflates blocks at one zlib level (window 15, memory level 8, default strategy), reusing one
// stream. Throws std::runtime_error when zlib fails.
class tCompresorBloques {
   public:
    explicit tCompresorBloques(int Nivel);
    ~tCompresorBloques();
    tCompresorBloques(const tCompresorBloques&) = delete;
    tCompresorBloques& operator=(const tCompresorBloques&) = delete;

    // The block as the archive stores it: Salida gets the bytes and the result is the count to
    // write before them, positive for a complete zlib stream that fit in Maximo bytes, negative
    // (minus Longitud) for the input kept as it is.
    int Comprimir(const char* Datos, int Longitud, int Maximo, QByteArray& Salida);

   private:
    struct tEstado;
    std::unique_ptr<tEstado> e;
};

// Inflates one block that must be exactly one complete zlib stream producing at most Maximo
// bytes into Salida (at least Maximo bytes long). Returns the bytes produced, or -1 when the
// stream is damaged, ends early, leaves input over, or would produce more than Maximo bytes.
class tDescompresorBloques {
   public:
    tDescompresorBloques();
    ~tDescompresorBloques();
    tDescompresorBloques(const tDescompresorBloques&) = delete;
    tDescompresorBloques& operator=(const tDescompresorBloques&) = delete;

    int Inflar(const char* Datos, int Longitud, char* Salida, int Maximo);

   private:
    struct tEstado;
    std::unique_ptr<tEstado> e;
};

// One LZRW1/KH chunk: a first byte of 128 marks a stored chunk (the rest as it is); 0 a
// compressed one, whose items follow 16-bit control words read high byte first (a set bit, from
// the top, is a copy item): a 12-bit offset with a length of 3 to 18, or, with offset 0, a run of
// 16 to 65,551 repeats of one byte. False when the chunk is damaged (an item reaching past the
// input, an offset before the start) or would produce more than Maximo bytes.
bool Descomprimir_LZRW1KH(const unsigned char* Datos, int Longitud, int Maximo, QByteArray& Salida);
