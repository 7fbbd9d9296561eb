/*
 * Brings picture files into a QTextDocument, either as a resource stored in the document or as a
 * path with the picture cached beside it, and turns the second kind into the first. A linked
 * picture is marked by PropRtf::Vinculada on its image format, and its format name is the path of
 * the file. The file size is checked before anything is read and the pixel count before anything
 * is decoded. What is shown depends on the format name matching a resource name, so each resource
 * is added before the format that uses it goes into the text.
 */
#include "platform/richtext/ImagenesRtf.h"

#include "platform/richtext/DatosDocRtf.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QUuid>

namespace {
constexpr qint64 Tamano_Maximo = 64 * 1024 * 1024;
// Compared with the size the picture's header declares, so a small file that declares a huge
// picture is turned down before memory is taken for its pixels.
constexpr qint64 Pixeles_Maximos = 100LL * 1000 * 1000;
}  // namespace

QImage Leer_Imagen_Vinculada_Rtf(const QString& Ruta) {
    const QFileInfo fi(Ruta);
    if (Ruta.isEmpty() || !fi.isFile() || fi.size() > Tamano_Maximo) return QImage();
    QImageReader r(Ruta);
    const QSize t = r.size();
    // A format that cannot tell its size without decoding gives an invalid QSize and is refused.
    // The product is made in 64 bits because 50000 x 50000 already passes what an int holds.
    if (!t.isValid() || qint64(t.width()) * t.height() > Pixeles_Maximos) return QImage();
    return r.read();
}

bool Insertar_Imagen_Rtf(QTextCursor& Cursor, const QString& Fichero, bool Vinculada, double Ancho_Maximo,
                         QString* Error) {
    QTextDocument* d = Cursor.document();
    const QFileInfo fi(Fichero);
    auto fallo = [&](const QString& Texto) {
        if (Error) *Error = Texto;
        return false;
    };
    if (!d || !fi.isFile()) return fallo(QStringLiteral("The file does not exist."));
    if (fi.size() > Tamano_Maximo) return fallo(QStringLiteral("The file is too large for a picture."));
    QFile f(Fichero);
    if (!f.open(QIODevice::ReadOnly)) return fallo(f.errorString());
    const QByteArray datos = f.readAll();
    QBuffer b;
    b.setData(datos);
    b.open(QIODevice::ReadOnly);
    QImageReader r(&b);
    const QSize t = r.size();
    if (!t.isValid() || qint64(t.width()) * t.height() > Pixeles_Maximos)
        return fallo(QStringLiteral("The file is not a picture that can be read."));
    const QImage imagen = r.read();
    if (imagen.isNull()) return fallo(QStringLiteral("The file is not a picture that can be read."));
    QTextImageFormat fmt;
    if (Vinculada) {
        fmt.setName(fi.absoluteFilePath());
        fmt.setProperty(PropRtf::Vinculada, true);
        d->addResource(QTextDocument::ImageResource, QUrl(fmt.name()), imagen);
    } else {
        // JPEG and PNG files are kept as they are; other pictures are kept decoded.
        const bool propio = datos.startsWith("\xFF\xD8") || datos.startsWith("\x89PNG");
        // A fresh UUID keeps two insertions of the same file from sharing one resource name, where
        // the later resource would replace the earlier.
        fmt.setName(QStringLiteral("imagen-%1.%2")
                        .arg(QUuid::createUuid().toString(QUuid::Id128))
                        .arg(datos.startsWith("\xFF\xD8") ? QStringLiteral("jpg") : QStringLiteral("png")));
        if (propio)
            d->addResource(QTextDocument::ImageResource, QUrl(fmt.name()), datos);
        else
            d->addResource(QTextDocument::ImageResource, QUrl(fmt.name()), imagen);
    }
    double ancho = imagen.width(), alto = imagen.height();
    // Pictures are only made smaller: 1600 x 900 with a limit of 800 becomes 800 x 450. A limit of
    // zero or less means no limit.
    if (Ancho_Maximo > 0 && ancho > Ancho_Maximo) {
        alto = alto * Ancho_Maximo / ancho;
        ancho = Ancho_Maximo;
    }
    fmt.setWidth(ancho);
    fmt.setHeight(alto);
    Cursor.insertImage(fmt);
    return true;
}

int Incrustar_Imagenes_Vinculadas_Rtf(QTextDocument* Documento) {
    if (!Documento) return 0;
    struct tCambio {
        int Posicion;
        QTextImageFormat Formato;
    };
    // Positions are gathered first, because changing formats during the walk would alter the
    // fragments being iterated.
    QList<tCambio> cambios;
    for (QTextBlock b = Documento->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat() || !f.boolProperty(PropRtf::Vinculada)) continue;
            // Neighbouring pictures with equal formats share one fragment, so each of its
            // characters gets an entry.
            for (int i = 0; i < it.fragment().length(); ++i) cambios.append({it.fragment().position() + i, f.toImageFormat()});
        }
    if (cambios.isEmpty()) return 0;
    QTextCursor c(Documento);
    c.beginEditBlock();
    for (const tCambio& k : cambios) {
        QTextImageFormat f = k.Formato;
        // The picture already loaded in the document is preferred; the file is read again only
        // when there is none.
        QImage imagen = Documento->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
        if (imagen.isNull()) imagen = Leer_Imagen_Vinculada_Rtf(f.name());
        if (imagen.isNull()) continue;  // a picture that cannot be read stays a link
        const QString nombre = QStringLiteral("imagen-%1.png").arg(QUuid::createUuid().toString(QUuid::Id128));
        Documento->addResource(QTextDocument::ImageResource, QUrl(nombre), imagen);
        f.setName(nombre);
        f.clearProperty(PropRtf::Vinculada);
        c.setPosition(k.Posicion);
        c.setPosition(k.Posicion + 1, QTextCursor::KeepAnchor);
        // Only the format of one character is replaced, so the positions gathered for the later
        // pictures stay right.
        c.setCharFormat(f);
    }
    c.endEditBlock();
    return int(cambios.size());
}
