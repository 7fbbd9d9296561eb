// Record pictures as bytes: decoding within limits and the bytes a record stores.
#include "platform/dbctrls/ImagenJpeg.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSet>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>
// libjpeg's header needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace {
// A progressive file may hold any number of scans, each a full pass over the picture: past
// this many the file is taken for hostile rather than waited for.
constexpr int ESCANEOS_MAXIMOS = 400;

struct tErrorJpeg {
    jpeg_error_mgr Base;
    jmp_buf Salto;
    char Mensaje[JMSG_LENGTH_MAX] = {};
    bool Fin_Prematuro = false;
};

void Salir_Error(j_common_ptr C) {
    auto* e = reinterpret_cast<tErrorJpeg*>(C->err);
    (*C->err->format_message)(C, e->Mensaje);
    std::longjmp(e->Salto, 1);
}

void Mensaje_Jpeg(j_common_ptr C, int Nivel) {
    // Warnings only; traces are not wanted. A file that ends before its pictures does is damaged,
    // even though the library would fill the rest with grey and carry on.
    auto* e = reinterpret_cast<tErrorJpeg*>(C->err);
    if (Nivel < 0 && C->err->msg_code == JWRN_JPEG_EOF) e->Fin_Prematuro = true;
}

void Progreso_Jpeg(j_common_ptr C) {
    if (!C->is_decompressor) return;
    auto* d = reinterpret_cast<j_decompress_ptr>(C);
    if (d->input_scan_number > ESCANEOS_MAXIMOS) {
        auto* e = reinterpret_cast<tErrorJpeg*>(C->err);
        std::snprintf(e->Mensaje, sizeof e->Mensaje, "too many scans");
        std::longjmp(e->Salto, 1);
    }
}

// The decode itself. Everything it changes after setjmp lives behind Estado (not in locals), so
// a jump back from the library leaves it well defined; the caller owns and frees the picture.
struct tEstadoJpeg {
    QImage Imagen;
    QString Error;
    bool Ocho_Bits = false;
    std::vector<unsigned char> Fila_Cmyk;  // a line of a CMYK picture before its conversion
};

void Decodificar_Jpeg(const QByteArray& Datos, tEstadoJpeg* Estado) {
    jpeg_decompress_struct cinfo;
    tErrorJpeg err;
    jpeg_progress_mgr progreso;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.Base);
    err.Base.error_exit = Salir_Error;
    err.Base.emit_message = Mensaje_Jpeg;
    progreso.progress_monitor = Progreso_Jpeg;
    if (setjmp(err.Salto)) {
        Estado->Error = QStringLiteral("The JPEG picture is damaged (%1).").arg(QString::fromLocal8Bit(err.Mensaje));
        Estado->Imagen = QImage();
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progreso;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(Datos.constData()), static_cast<unsigned long>(Datos.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (err.Fin_Prematuro) {
        Estado->Error = QStringLiteral("The JPEG picture is incomplete: the file ends before the picture does.");
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    const qint64 ancho = cinfo.image_width, alto = cinfo.image_height;
    if (ancho <= 0 || alto <= 0 || ancho > LADO_MAXIMO_IMAGEN || alto > LADO_MAXIMO_IMAGEN ||
        ancho * alto > PIXELES_MAXIMOS_IMAGEN) {
        Estado->Error = QStringLiteral("The picture is too large (%1 x %2 pixels).").arg(ancho).arg(alto);
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool gris = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    cinfo.out_color_space = gris ? JCS_GRAYSCALE : (cmyk ? JCS_CMYK : JCS_RGB);
    jpeg_start_decompress(&cinfo);
    Estado->Imagen = QImage(int(ancho), int(alto), gris ? QImage::Format_Grayscale8
                                                        : (cmyk ? QImage::Format_RGB32 : QImage::Format_RGB888));
    if (Estado->Imagen.isNull()) {
        Estado->Error = QStringLiteral("There is not enough memory for the picture.");
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    Estado->Ocho_Bits = gris;
    if (cmyk) Estado->Fila_Cmyk.resize(size_t(ancho) * 4);
    const unsigned char* fila_cmyk = Estado->Fila_Cmyk.data();
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        if (!cmyk) {
            JSAMPROW fila = Estado->Imagen.scanLine(y);
            jpeg_read_scanlines(&cinfo, &fila, 1);
            continue;
        }
        JSAMPROW fila = Estado->Fila_Cmyk.data();
        jpeg_read_scanlines(&cinfo, &fila, 1);
        auto* destino = reinterpret_cast<QRgb*>(Estado->Imagen.scanLine(y));
        // Adobe writes CMYK inverted; the others plain.
        const bool invertido = cinfo.saw_Adobe_marker;
        for (qint64 x = 0; x < ancho; ++x) {
            int c = fila_cmyk[size_t(x) * 4], m = fila_cmyk[size_t(x) * 4 + 1], a = fila_cmyk[size_t(x) * 4 + 2],
                k = fila_cmyk[size_t(x) * 4 + 3];
            if (!invertido) c = 255 - c, m = 255 - m, a = 255 - a, k = 255 - k;
            destino[x] = qRgb(c * k / 255, m * k / 255, a * k / 255);
        }
    }
    if (err.Fin_Prematuro) {
        Estado->Error = QStringLiteral("The JPEG picture is incomplete: the file ends before the picture does.");
        Estado->Imagen = QImage();
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}
// The PNG reader takes memory for a chunk as its header declares, before reading it: a few
// hundred hostile bytes declaring a 2 GB text would make it take 2 GB. A PNG (alone, or inside
// an icon) is therefore walked first, and every chunk must lie within the file.
const char FIRMA_PNG[] = "\x89PNG\r\n\x1a\n";

bool Es_Png(const QByteArray& Datos, qsizetype Desde) {
    return Datos.size() - Desde >= 8 && std::memcmp(Datos.constData() + Desde, FIRMA_PNG, 8) == 0;
}

quint32 Entero_Png(const char* P) {
    const auto* u = reinterpret_cast<const unsigned char*>(P);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

void Comprobar_Png(const QByteArray& Datos, qsizetype Desde, qsizetype Hasta) {
    const auto danado = [](const char* Motivo) {
        throw tErrorImagen(QStringLiteral("The picture is damaged (%1).").arg(QLatin1String(Motivo)).toStdString());
    };
    qsizetype i = Desde + 8;
    while (i < Hasta) {
        if (Hasta - i < 12) danado("it is cut short");
        const qint64 largo = Entero_Png(Datos.constData() + i);
        const QByteArray tipo = Datos.mid(i + 4, 4);
        if (largo > Hasta - i - 12) danado("a part of it runs past the end of the file");
        i += 12 + qsizetype(largo);
        if (tipo == "IEND") return;
    }
}

// The PNG pictures an icon file holds, each checked as above.
void Comprobar_Pngs_Icono(const QByteArray& Datos) {
    if (Datos.size() < 6 || Datos[0] != 0 || Datos[1] != 0 || (Datos[2] != 1 && Datos[2] != 2) || Datos[3] != 0) return;
    const int cuantos = uchar(Datos[4]) | (uchar(Datos[5]) << 8);
    for (int e = 0; e < cuantos && 6 + 16 * (e + 1) <= Datos.size(); ++e) {
        const auto* u = reinterpret_cast<const unsigned char*>(Datos.constData() + 6 + 16 * e);
        const qint64 tamano = qint64(u[8]) | (qint64(u[9]) << 8) | (qint64(u[10]) << 16) | (qint64(u[11]) << 24);
        const qint64 desde = qint64(u[12]) | (qint64(u[13]) << 8) | (qint64(u[14]) << 16) | (qint64(u[15]) << 24);
        if (desde >= Datos.size() || !Es_Png(Datos, qsizetype(desde))) continue;
        Comprobar_Png(Datos, qsizetype(desde), qsizetype(std::min<qint64>(Datos.size(), desde + tamano)));
    }
}

bool Fuera_De_Limites(const QSize& Tam) {
    return Tam.width() <= 0 || Tam.height() <= 0 || Tam.width() > LADO_MAXIMO_IMAGEN || Tam.height() > LADO_MAXIMO_IMAGEN ||
           qint64(Tam.width()) * Tam.height() > PIXELES_MAXIMOS_IMAGEN;
}

std::string Texto_Demasiado_Grande(const QSize& Tam) {
    return QStringLiteral("The picture is too large (%1 x %2 pixels).").arg(Tam.width()).arg(Tam.height()).toStdString();
}
}  // namespace

bool Es_Jpeg(const QByteArray& Datos) {
    // The same two bytes by which the other readers take a file for JPEG, so that every JPEG
    // goes through the reader that tells a cut file from a whole one.
    return Datos.size() >= 2 && uchar(Datos[0]) == 0xFF && uchar(Datos[1]) == 0xD8;
}

QImage Decodificar_Imagen(const QByteArray& Datos, tInfoImagen* Info) {
    if (Datos.isEmpty()) throw tErrorImagen("The file holds no picture.");
    if (Es_Jpeg(Datos)) {
        tEstadoJpeg estado;
        Decodificar_Jpeg(Datos, &estado);
        if (!estado.Error.isEmpty()) throw tErrorImagen(estado.Error.toStdString());
        if (Info) *Info = {QStringLiteral("JPEG"), estado.Ocho_Bits};
        return estado.Imagen;
    }
    if (Es_Png(Datos, 0))
        Comprobar_Png(Datos, 0, Datos.size());
    else
        Comprobar_Pngs_Icono(Datos);
    QBuffer b;
    b.setData(Datos);
    b.open(QIODevice::ReadOnly);
    QImageReader r(&b);
    r.setDecideFormatFromContent(true);
    if (!r.canRead()) throw tErrorImagen("The file is not a picture in a format the program reads.");
    // Declared sizes are checked before anything is allocated; a reader that declares none is
    // still held to the memory the largest allowed picture takes.
    const QSize tam = r.size();
    if (tam.isValid() && Fuera_De_Limites(tam)) throw tErrorImagen(Texto_Demasiado_Grande(tam));
    const int limite_anterior = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(int(PIXELES_MAXIMOS_IMAGEN * 4 / (1024 * 1024)) + 1);
    QImage imagen;
    const bool leida = r.read(&imagen);
    QImageReader::setAllocationLimit(limite_anterior);
    if (!leida || imagen.isNull())
        throw tErrorImagen(QStringLiteral("The picture is damaged (%1).").arg(r.errorString()).toStdString());
    // What a reader declares is not always what it decodes (an icon's directory gives one size,
    // the PNG inside it another): the picture itself is held to the limits too.
    if (Fuera_De_Limites(imagen.size())) throw tErrorImagen(Texto_Demasiado_Grande(imagen.size()));
    if (Info) *Info = {QString::fromLatin1(r.format()).toUpper(), false};
    return imagen;
}

QByteArray Codificar_Jpeg(const QImage& Imagen, int Calidad) {
    QImage fuente = Imagen;
    if (fuente.hasAlphaChannel()) {
        QImage blanco(fuente.size(), QImage::Format_RGB32);
        blanco.fill(Qt::white);
        QPainter p(&blanco);
        p.drawImage(0, 0, fuente);
        p.end();
        fuente = blanco;
    }
    QByteArray r;
    QBuffer b(&r);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "jpeg");
    w.setQuality(Calidad);
    if (!w.write(fuente)) throw tErrorImagen(QStringLiteral("The picture cannot be stored as JPEG (%1).").arg(w.errorString()).toStdString());
    return r;
}

QByteArray Bytes_Imagen_Campo(const QByteArray& Fichero) {
    const QImage imagen = Decodificar_Imagen(Fichero);
    if (Es_Jpeg(Fichero)) return Fichero;
    return Codificar_Jpeg(imagen, CALIDAD_JPEG_CAMPO);
}

QString Filtro_Formatos_Imagen() {
    QStringList patrones;
    QSet<QString> vistos;
    for (const QByteArray& f : QImageReader::supportedImageFormats()) {
        const QString p = QStringLiteral("*.") + QString::fromLatin1(f).toLower();
        if (!vistos.contains(p)) {
            vistos.insert(p);
            patrones << p;
        }
    }
    return QStringLiteral("Pictures (%1);;JPEG pictures (*.jpg *.jpeg);;All files (*)").arg(patrones.join(QLatin1Char(' ')));
}
