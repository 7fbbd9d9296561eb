// What a record keeps for a picture file: a JPEG's own bytes, any other picture as JPEG at its
// own size; and the files that must never reach a record (cut short, declaring a huge size, no
// picture at all), each refused with a reason rather than decoded.
#include "platform/dbctrls/ImagenJpeg.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>
#include <zlib.h>

namespace {
QImage Dibujo(int Ancho, int Alto, QImage::Format Formato = QImage::Format_RGB32) {
    QImage i(Ancho, Alto, Formato);
    for (int y = 0; y < Alto; ++y)
        for (int x = 0; x < Ancho; ++x) i.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    return i;
}

QByteArray Fichero(const QImage& I, const char* Formato, int Calidad = -1) {
    QByteArray r;
    QBuffer b(&r);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, Formato);
    if (Calidad >= 0) w.setQuality(Calidad);
    w.write(I);
    return r;
}

// A PNG whose header declares Ancho x Alto pixels, with a sound header checksum and a tiny body.
QByteArray Png_Declarado(quint32 Ancho, quint32 Alto) {
    QByteArray ihdr("IHDR");
    char n[4];
    qToBigEndian(Ancho, n);
    ihdr.append(n, 4);
    qToBigEndian(Alto, n);
    ihdr.append(n, 4);
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    QByteArray r("\x89PNG\r\n\x1a\n", 8);
    qToBigEndian(quint32(13), n);
    r.append(n, 4);
    r.append(ihdr);
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), uInt(ihdr.size()))), n);
    r.append(n, 4);
    // A few compressed rows and the end chunk: a file a reader takes for whole until it decodes.
    const auto trozo = [&](const QByteArray& Tipo, const QByteArray& Datos) {
        qToBigEndian(quint32(Datos.size()), n);
        r.append(n, 4);
        const QByteArray c = Tipo + Datos;
        r.append(c);
        qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(c.constData()), uInt(c.size()))), n);
        r.append(n, 4);
    };
    trozo("IDAT", qCompress(QByteArray(64, '\0')).mid(4));
    trozo("IEND", QByteArray());
    return r;
}
// Png with Trozo (a chunk's bytes as they stand in the file) put before its end chunk.
QByteArray Con_Trozo(const QByteArray& Png, const QByteArray& Trozo) {
    const qsizetype fin = Png.size() - 12;
    return Png.left(fin) + Trozo + Png.mid(fin);
}

// An icon file whose directory declares a 1 x 1 picture while the PNG inside it is Png: the
// size a reader declares before decoding is not the size it decodes.
QByteArray Icono_Con_Png(const QByteArray& Png) {
    QByteArray r("\x00\x00\x01\x00\x01\x00", 6);
    r.append("\x01\x01\x00\x00\x01\x00\x20\x00", 8);
    char n[4];
    qToLittleEndian(quint32(Png.size()), n);
    r.append(n, 4);
    qToLittleEndian(quint32(22), n);
    r.append(n, 4);
    return r + Png;
}
}  // namespace

class tst_ImagenJpeg : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    // A JPEG file is stored byte for byte, whatever its size or quality; any other picture
    // becomes a JPEG of its own size (not cut to a control), in colour or grey.
    void guardado_data() {
        QTest::addColumn<QByteArray>("fichero");
        QTest::addColumn<bool>("igual");
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("jpeg, high quality") << Fichero(Dibujo(640, 480), "jpeg", 95) << true << QSize(640, 480);
        QTest::newRow("jpeg, grey") << Fichero(Dibujo(33, 17, QImage::Format_Grayscale8), "jpeg") << true << QSize(33, 17);
        QTest::newRow("png") << Fichero(Dibujo(1200, 50), "png") << false << QSize(1200, 50);
        QTest::newRow("png with transparency") << Fichero(Dibujo(40, 60, QImage::Format_ARGB32), "png") << false
                                               << QSize(40, 60);
        QTest::newRow("bmp") << Fichero(Dibujo(300, 200), "bmp") << false << QSize(300, 200);
    }
    void guardado() {
        QFETCH(QByteArray, fichero);
        QFETCH(bool, igual);
        QFETCH(QSize, tamano);
        const QByteArray guardado = Bytes_Imagen_Campo(fichero);
        QVERIFY(Es_Jpeg(guardado));
        QCOMPARE(guardado == fichero, igual);
        tInfoImagen info;
        QCOMPARE(Decodificar_Imagen(guardado, &info).size(), tamano);
        QCOMPARE(info.Formato, QStringLiteral("JPEG"));
    }

    // Refused with a reason, never decoded into a picture.
    void rechazado_data() {
        QTest::addColumn<QByteArray>("fichero");
        QTest::addColumn<QString>("motivo");
        const QByteArray jpeg = Fichero(Dibujo(200, 150), "jpeg", 90);
        QTest::newRow("jpeg cut short") << jpeg.left(jpeg.size() * 2 / 3) << "incomplete";
        QTest::newRow("jpeg header only") << jpeg.left(300) << "";
        QTest::newRow("png declaring 100000 x 100000") << Png_Declarado(100000, 100000) << "too large";
        QTest::newRow("png declaring 20000 x 20000") << Png_Declarado(20000, 20000) << "too large";
        const QByteArray pequeno = Fichero(Dibujo(24, 16), "png");
        // The reader would take 1.9 GB for this text before finding the file ends.
        QTest::newRow("png text declaring 1.9 GB") << Con_Trozo(pequeno, QByteArray("\x71\x00\x00\x25tEXtComment", 15))
                                                   << "runs past the end";
        QTest::newRow("icon declaring 1 x 1 around a png 30001 pixels wide")
            << Icono_Con_Png(Fichero(Dibujo(LADO_MAXIMO_IMAGEN + 1, 1), "png")) << "too large";
        QByteArray azar(4096, '\0');
        QRandomGenerator g(28);
        for (char& c : azar) c = char(g.bounded(256));
        QTest::newRow("random bytes") << azar << "not a picture";
        QTest::newRow("empty file") << QByteArray() << "no picture";
        const QByteArray png = Fichero(Dibujo(100, 100), "png");
        QTest::newRow("png cut short") << png.left(png.size() / 2) << "";
    }
    void rechazado() {
        QFETCH(QByteArray, fichero);
        QFETCH(QString, motivo);
        try {
            Bytes_Imagen_Campo(fichero);
            QFAIL("a damaged or hostile file was accepted");
        } catch (const tErrorImagen& e) {
            QVERIFY2(QString::fromStdString(e.what()).contains(motivo), e.what());
        }
    }

    // The viewer tells 8-bit JPEGs from full colour ones.
    void ocho_bits() {
        tInfoImagen gris, color;
        Decodificar_Imagen(Fichero(Dibujo(8, 8, QImage::Format_Grayscale8), "jpeg"), &gris);
        Decodificar_Imagen(Fichero(Dibujo(8, 8), "jpeg"), &color);
        QVERIFY(gris.Ocho_Bits);
        QVERIFY(!color.Ocho_Bits);
    }
};

QTEST_MAIN(tst_ImagenJpeg)
#include "tst_ImagenJpeg.moc"
