// Fuzz harness of the record pictures' decoder: whatever the bytes, a picture within the limits
// comes out or tErrorImagen is thrown; a picture that decodes can be stored and decodes again
// at the same size.
#include "fuzz/Fuzz.h"
#include "platform/dbctrls/ImagenJpeg.h"

#include <QBuffer>
#include <QImageWriter>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Preparar_Qt_Fuzz(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano) {
    const QByteArray bytes(reinterpret_cast<const char*>(Datos), qsizetype(Tamano));
    QImage imagen;
    try {
        imagen = Decodificar_Imagen(bytes);
    } catch (const tErrorImagen& e) {
        if (!*e.what()) Fallo_Fuzz("refused without a reason");
        return 0;
    }
    if (imagen.isNull()) Fallo_Fuzz("accepted without a picture");
    if (imagen.width() > LADO_MAXIMO_IMAGEN || imagen.height() > LADO_MAXIMO_IMAGEN ||
        qint64(imagen.width()) * imagen.height() > PIXELES_MAXIMOS_IMAGEN)
        Fallo_Fuzz("a picture above the limits was decoded");
    // Small pictures only: the round trip is about soundness, not speed.
    if (qint64(imagen.width()) * imagen.height() <= 1 << 20) {
        const QByteArray guardado = Bytes_Imagen_Campo(bytes);
        if (Decodificar_Imagen(guardado).size() != imagen.size()) Fallo_Fuzz("the stored picture changed size");
    }
    return 0;
}

std::vector<std::pair<std::string, std::string>> Semillas_Fuzz() {
    std::vector<std::pair<std::string, std::string>> r;
    QImage color(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) color.setPixel(x, y, qRgb(x * 10, y * 15, 128));
    const QImage gris = color.convertToFormat(QImage::Format_Grayscale8);
    const auto escribir = [](const QImage& I, const char* Formato, bool Progresivo = false) {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        QImageWriter w(&buf, Formato);
        w.setProgressiveScanWrite(Progresivo);
        w.write(I);
        return b.toStdString();
    };
    r.emplace_back("color.jpg", escribir(color, "jpeg"));
    r.emplace_back("grey.jpg", escribir(gris, "jpeg"));
    r.emplace_back("progressive.jpg", escribir(color, "jpeg", true));
    r.emplace_back("color.png", escribir(color, "png"));
    r.emplace_back("small.bmp", escribir(color, "bmp"));
    return r;
}
