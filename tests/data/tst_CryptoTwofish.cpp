// The cipher engine: the Twofish block function and the 8-bit feedback mode built on it.
#include "base/CryptoTwofish.h"

#include <gcrypt.h>

#include <QRandomGenerator>
#include <QtTest>

namespace {

std::unique_ptr<tTwofishCfb8> Cifra(const QByteArray& clave) {
    return std::make_unique<tTwofishCfb8>(reinterpret_cast<const std::uint8_t*>(clave.constData()),
                                          std::size_t(clave.size()));
}

QByteArray Cifrar_Bloque(tTwofishCfb8& c, const QByteArray& entrada) {
    QByteArray salida(16, '\0');
    c.Cifrar_Bloque(reinterpret_cast<const std::uint8_t*>(entrada.constData()),
                    reinterpret_cast<std::uint8_t*>(salida.data()));
    return salida;
}

QByteArray Encriptar(tTwofishCfb8& c, const QByteArray& texto) {
    QByteArray salida(texto.size(), '\0');
    c.Encriptar(reinterpret_cast<const std::uint8_t*>(texto.constData()),
                reinterpret_cast<std::uint8_t*>(salida.data()), std::size_t(texto.size()));
    return salida;
}
}  // namespace

class tst_CryptoTwofish : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    // Published Twofish-128 known answers (the designers' ECB table: key and plaintext of each
    // step are the previous two ciphertexts, starting from zeros).
    void bloque_conocido_data() {
        QTest::addColumn<QByteArray>("clave");
        QTest::addColumn<QByteArray>("claro");
        QTest::addColumn<QByteArray>("cifrado");
        const QByteArray cero(16, '\0');
        QTest::newRow("I=1") << cero << cero << QByteArray::fromHex("9F589F5CF6122C32B6BFEC2F2AE8C35A");
        QTest::newRow("I=2") << cero << QByteArray::fromHex("9F589F5CF6122C32B6BFEC2F2AE8C35A")
                             << QByteArray::fromHex("D491DB16E7B1C39E86CB086B789F5419");
        QTest::newRow("I=3") << QByteArray::fromHex("9F589F5CF6122C32B6BFEC2F2AE8C35A")
                             << QByteArray::fromHex("D491DB16E7B1C39E86CB086B789F5419")
                             << QByteArray::fromHex("019F9809DE1711858FAAC3A3BA20FBC3");
    }
    void bloque_conocido() {
        QFETCH(QByteArray, clave);
        QFETCH(QByteArray, claro);
        QFETCH(QByteArray, cifrado);
        auto c = Cifra(clave);
        QCOMPARE(Cifrar_Bloque(*c, claro).toHex().toUpper(), cifrado.toHex().toUpper());
    }

    void cadena_publicada_49_pasos() {
        QByteArray clave(16, '\0'), claro(16, '\0'), cifrado;
        for (int i = 1; i <= 49; ++i) {
            auto c = Cifra(clave);
            cifrado = Cifrar_Bloque(*c, claro);
            clave = claro;
            claro = cifrado;
        }
        QCOMPARE(cifrado.toHex().toUpper(), QByteArray("5D9D4EEFFA9151575524F115815A12E0"));
    }

    // A short key is zero-filled: "\0\0" is the all-zero key of the first published answer.
    void clave_corta_rellena_con_ceros() {
        auto c = Cifra(QByteArray(2, '\0'));
        QCOMPARE(Cifrar_Bloque(*c, QByteArray(16, '\0')).toHex().toUpper(),
                 QByteArray("9F589F5CF6122C32B6BFEC2F2AE8C35A"));
    }

    // Worked by hand from the mode's rules, key "Tevo" (zero-filled), text "abc":
    //   IV      = E(FF x16)                          = 955B59E9E312DC465A6904BE678A80BA
    //   byte 1: E(IV)    = E1B7...  'a' 61 ^ E1 = 80  register 5B59E9E312DC465A6904BE678A80BA80
    //   byte 2: E(reg)   = 25AF...  'b' 62 ^ 25 = 47  register 59E9E312DC465A6904BE678A80BA8047
    //   byte 3: E(reg)   = B7F5...  'c' 63 ^ B7 = D4
    // Each block result above is checked against the block function, then the whole output.
    void cfb8_derivado_a_mano() {
        auto bloques = Cifra("Tevo");
        QCOMPARE(Cifrar_Bloque(*bloques, QByteArray(16, char(0xFF))).toHex().toUpper(),
                 QByteArray("955B59E9E312DC465A6904BE678A80BA"));
        QCOMPARE(Cifrar_Bloque(*bloques, QByteArray::fromHex("955B59E9E312DC465A6904BE678A80BA")).toHex().toUpper(),
                 QByteArray("E1B7382B392746CCE0EC6928754C8D3D"));
        QCOMPARE(Cifrar_Bloque(*bloques, QByteArray::fromHex("5B59E9E312DC465A6904BE678A80BA80")).toHex().toUpper(),
                 QByteArray("25AF98A68B309D5322B0F6CDA88B8AE9"));
        QCOMPARE(Cifrar_Bloque(*bloques, QByteArray::fromHex("59E9E312DC465A6904BE678A80BA8047")).toHex().toUpper(),
                 QByteArray("B7F51E8FA31E4D26F2134D6AFD29DEEE"));
        auto c = Cifra("Tevo");
        QCOMPARE(Encriptar(*c, "abc").toHex().toUpper(), QByteArray("8047D4"));
    }

    // libgcrypt's own CFB-8, started from the same derived vector, must agree byte for byte.
    void igual_que_cfb8_de_libgcrypt_data() {
        QTest::addColumn<QByteArray>("clave");
        QTest::addColumn<int>("longitud");
        QTest::newRow("2-byte key, 1 byte") << QByteArray("ab") << 1;
        QTest::newRow("16-byte key, 16 bytes") << QByteArray("0123456789ABCDEF") << 16;
        QTest::newRow("binary key, 16384 bytes") << QByteArray::fromHex("00FF10E7C3800155") << 16384;
    }
    void igual_que_cfb8_de_libgcrypt() {
        QFETCH(QByteArray, clave);
        QFETCH(int, longitud);
        QByteArray texto(longitud, '\0');
        QRandomGenerator azar(4242);
        for (char& b : texto) b = char(azar.bounded(256));

        QByteArray clave16 = clave.leftJustified(16, '\0');
        QByteArray iv(16, char(0xFF));
        gcry_cipher_hd_t h = nullptr;
        QCOMPARE(gcry_cipher_open(&h, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_ECB, 0), 0u);
        QCOMPARE(gcry_cipher_setkey(h, clave16.constData(), 16), 0u);
        QCOMPARE(gcry_cipher_encrypt(h, iv.data(), 16, nullptr, 0), 0u);
        gcry_cipher_close(h);
        QCOMPARE(gcry_cipher_open(&h, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_CFB8, 0), 0u);
        QCOMPARE(gcry_cipher_setkey(h, clave16.constData(), 16), 0u);
        QCOMPARE(gcry_cipher_setiv(h, iv.constData(), 16), 0u);
        QByteArray esperado(texto.size(), '\0');
        QCOMPARE(gcry_cipher_encrypt(h, esperado.data(), esperado.size(), texto.constData(), texto.size()), 0u);
        gcry_cipher_close(h);

        auto c = Cifra(clave);
        QCOMPARE(Encriptar(*c, texto), esperado);
        // Deciphering in place gives the text back.
        auto d = Cifra(clave);
        QByteArray vuelta = esperado;
        auto* p = reinterpret_cast<std::uint8_t*>(vuelta.data());
        d->Desencriptar(p, p, std::size_t(vuelta.size()));
        QCOMPARE(vuelta, texto);
    }

    // Feeding the text in pieces continues the same stream.
    void por_trozos_igual_que_de_una_vez() {
        const QByteArray texto = "The register carries over between calls of one cipher object.";
        auto entero = Cifra("clave");
        auto trozos = Cifra("clave");
        const QByteArray primero = Encriptar(*trozos, texto.left(7));
        const QByteArray resto = Encriptar(*trozos, texto.mid(7));
        QCOMPARE(primero + resto, Encriptar(*entero, texto));
    }

    void clave_demasiado_larga() {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Cifra(QByteArray(17, 'k')));
    }
};

QTEST_GUILESS_MAIN(tst_CryptoTwofish)
#include "tst_CryptoTwofish.moc"
