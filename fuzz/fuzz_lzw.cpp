// Fuzz harness of the LZW decoder: any stream decodes or throws tErrorLZW, never produces more
// than the caller allows; any bytes compress and decode back to themselves.
#include "data/LZW.h"
#include "fuzz/Fuzz.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano) {
    const qsizetype n = qsizetype(Tamano);
    constexpr qsizetype Maximo = 1 << 20;
    try {
        if (Descomprimir_LZW(Datos, n, Maximo).size() > Maximo) Fallo_Fuzz("more output than allowed");
    } catch (const tErrorLZW&) {
    }
    const QByteArray flujo = Comprimir_LZW(Datos, n);
    if (Descomprimir_LZW(flujo.constData(), flujo.size(), n) != QByteArray(reinterpret_cast<const char*>(Datos), n))
        Fallo_Fuzz("the bytes did not come back from their own stream");
    return 0;
}

std::vector<std::pair<std::string, std::string>> Semillas_Fuzz() {
    std::vector<std::pair<std::string, std::string>> r;
    QByteArray repetido;
    for (int i = 0; i < 3000; ++i) repetido += "abcabcabd"[i % 9];
    QByteArray todos;
    for (int i = 0; i < 8192; ++i) todos += char((i * 7919) >> 3);  // enough codes to widen to 12 bits and reset
    const std::pair<const char*, QByteArray> entradas[] = {
        {"empty.lzw", QByteArray()}, {"short.lzw", "TOBEORNOTTOBEORTOBEORNOT"}, {"repeated.lzw", repetido},
        {"varied.lzw", todos}};
    for (const auto& [nombre, datos] : entradas) r.emplace_back(nombre, Comprimir_LZW(datos.constData(), datos.size()).toStdString());
    return r;
}
