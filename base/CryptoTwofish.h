// The program's cipher engine: the Twofish block cipher (128-bit key) run in 8-bit cipher
// feedback with an initial vector derived from the key. libgcrypt supplies the block function;
// the feedback mode, the key padding and the wiping are ours, because the stored passwords,
// backup titles and package headers depend on exactly this construction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class tTwofishCfb8 {
   public:
    static constexpr std::size_t TAMANO_BLOQUE = 16;
    static constexpr std::size_t TAMANO_CLAVE = 16;

    // Clave: up to 16 bytes, zero-filled behind to the 128-bit key; the shift register starts
    // as sixteen 0xFF bytes enciphered once under that key.
    // Throws std::invalid_argument for a longer key, std::runtime_error when libgcrypt fails.
    tTwofishCfb8(const std::uint8_t* Clave, std::size_t Longitud);
    // Overwrites the shift register, the key buffer and the library's key schedule.
    ~tTwofishCfb8();
    tTwofishCfb8(const tTwofishCfb8&) = delete;
    tTwofishCfb8& operator=(const tTwofishCfb8&) = delete;

    // Both continue from the register left by the previous call; Origen and Destino may be the
    // same buffer.
    void Encriptar(const std::uint8_t* Origen, std::uint8_t* Destino, std::size_t Longitud);
    void Desencriptar(const std::uint8_t* Origen, std::uint8_t* Destino, std::size_t Longitud);

    // The plain Twofish block function under this key.
    void Cifrar_Bloque(const std::uint8_t* Entrada, std::uint8_t* Salida);

   private:
    struct tEstado;
    std::unique_ptr<tEstado> e;
};

// Initialises libgcrypt once for the whole process (no secure memory pool: our key material is
// short-lived and wiped by hand). Safe to call more than once.
void Inicializar_Gcrypt();
