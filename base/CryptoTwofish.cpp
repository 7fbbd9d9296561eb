// Twofish in 8-bit cipher feedback over libgcrypt's block function.
#include "base/CryptoTwofish.h"

#include <gcrypt.h>

#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>

namespace {
// A plain memset of buffers about to die may be dropped by the optimiser.
void Sobrescribir(void* p, std::size_t n) {
    // Stores through a volatile pointer count as visible effects, so the compiler has to keep
    // them.
    volatile std::uint8_t* v = static_cast<volatile std::uint8_t*>(p);
    while (n--) *v++ = 0xFF;
}

[[noreturn]] void Fallo_Gcrypt(const char* que, gcry_error_t err) {
    throw std::runtime_error(std::string("CryptoTwofish: ") + que + ": " + gcry_strsource(err) + "/" +
                             gcry_strerror(err));
}
}  // namespace

void Inicializar_Gcrypt() {
    static std::once_flag una_vez;
    // Concurrent callers wait here until the first one finishes. If the setup throws, the flag
    // stays unset and the next call tries again.
    std::call_once(una_vez, [] {
        if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) return;  // someone else set it up
        // libgcrypt requires this call before its other setup: it initialises the library as well
        // as comparing versions, and returns null when the library is too old.
        if (!gcry_check_version(GCRYPT_VERSION))
            throw std::runtime_error("CryptoTwofish: the libgcrypt library is older than the one the program was built with");
        // Secure memory has to be turned off before initialisation is declared finished.
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    });
}

// The register holds the last 16 cipher bytes, oldest first; bloque receives its encryption, which
// masks the next byte.
struct tTwofishCfb8::tEstado {
    gcry_cipher_hd_t hd = nullptr;
    std::uint8_t clave[TAMANO_CLAVE];
    std::uint8_t registro[TAMANO_BLOQUE];
    std::uint8_t bloque[TAMANO_BLOQUE];
};

tTwofishCfb8::tTwofishCfb8(const std::uint8_t* Clave, std::size_t Longitud) : e(std::make_unique<tEstado>()) {
    if (Longitud > TAMANO_CLAVE) throw std::invalid_argument("CryptoTwofish: the key is longer than 16 bytes");
    Inicializar_Gcrypt();
    // Short keys are padded with zeros: a 14-byte key ends in two zero bytes. With length 0, Clave
    // is not read.
    std::memset(e->clave, 0, TAMANO_CLAVE);
    if (Longitud) std::memcpy(e->clave, Clave, Longitud);
    // ECB gives the bare block function; the feedback is done by hand in Encriptar and
    // Desencriptar.
    gcry_error_t err = gcry_cipher_open(&e->hd, GCRY_CIPHER_TWOFISH128, GCRY_CIPHER_MODE_ECB, 0);
    if (err) Fallo_Gcrypt("gcry_cipher_open", err);
    err = gcry_cipher_setkey(e->hd, e->clave, TAMANO_CLAVE);
    // The destructor does not run when a constructor throws, so the handle and key are cleared
    // here.
    if (err) {
        gcry_cipher_close(e->hd);
        Sobrescribir(e->clave, TAMANO_CLAVE);
        Fallo_Gcrypt("gcry_cipher_setkey", err);
    }
    // The starting register is sixteen 0xFF bytes encrypted under the key, so both sides derive it
    // from the key alone.
    std::memset(e->registro, 0xFF, TAMANO_BLOQUE);
    Cifrar_Bloque(e->registro, e->registro);
}

tTwofishCfb8::~tTwofishCfb8() {
    // gcry_cipher_close wipes the key schedule it holds; ours goes here.
    gcry_cipher_close(e->hd);
    Sobrescribir(e->clave, TAMANO_CLAVE);
    Sobrescribir(e->registro, TAMANO_BLOQUE);
    Sobrescribir(e->bloque, TAMANO_BLOQUE);
}

void tTwofishCfb8::Cifrar_Bloque(const std::uint8_t* Entrada, std::uint8_t* Salida) {
    const gcry_error_t err = gcry_cipher_encrypt(e->hd, Salida, TAMANO_BLOQUE, Entrada, TAMANO_BLOQUE);
    if (err) Fallo_Gcrypt("gcry_cipher_encrypt", err);
}

// The register carries over between calls, so 5 bytes and then 3 give the same output as 8 at
// once. Each byte costs a whole block encryption, of which only the first byte is used.
void tTwofishCfb8::Encriptar(const std::uint8_t* Origen, std::uint8_t* Destino, std::size_t Longitud) {
    for (std::size_t i = 0; i < Longitud; ++i) {
        Cifrar_Bloque(e->registro, e->bloque);
        const std::uint8_t c = Origen[i] ^ e->bloque[0];
        // The ranges overlap, which memcpy does not allow.
        std::memmove(e->registro, e->registro + 1, TAMANO_BLOQUE - 1);
        e->registro[TAMANO_BLOQUE - 1] = c;  // the cipher byte feeds back
        Destino[i] = c;
    }
}

// Decryption also runs the block cipher forwards, since it needs the same mask. The register takes
// the cipher byte, not the plain one, to stay in step with Encriptar; a damaged byte therefore
// spoils itself and the next 16.
void tTwofishCfb8::Desencriptar(const std::uint8_t* Origen, std::uint8_t* Destino, std::size_t Longitud) {
    for (std::size_t i = 0; i < Longitud; ++i) {
        Cifrar_Bloque(e->registro, e->bloque);
        const std::uint8_t c = Origen[i];  // read first: Destino may be Origen
        std::memmove(e->registro, e->registro + 1, TAMANO_BLOQUE - 1);
        e->registro[TAMANO_BLOQUE - 1] = c;
        Destino[i] = c ^ e->bloque[0];
    }
}
