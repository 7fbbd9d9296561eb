// The program's own LZW coder, which compresses each chunk of the encrypted data package.
// Stream: codes least significant bit first, 9 to 12 bits wide; code 256 escapes a command
// (1 widen by one bit, 2 reset the dictionary, 3 end of data), so the decoder never guesses a
// width change. A stream starts with 256 2 and ends with the last code, 256 3 and two padding
// zeros; the last partial byte of padding is not written.
#pragma once

#include <QByteArray>
#include <stdexcept>

// A stream that cannot be decoded: truncated, holding an undefined code or command, or
// growing past the caller's output limit.
class tErrorLZW : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

// One self-contained stream of the Longitud bytes at Datos. The result grows as needed (at most
// about 1.5 bytes per input byte plus a few for the commands), so no output buffer can overflow.
QByteArray Comprimir_LZW(const void* Datos, qsizetype Longitud);

// The bytes of the stream up to its end command. Reads no further than Longitud bytes and
// produces no more than Maximo_Salida bytes; throws tErrorLZW otherwise.
QByteArray Descomprimir_LZW(const void* Flujo, qsizetype Longitud, qsizetype Maximo_Salida);
