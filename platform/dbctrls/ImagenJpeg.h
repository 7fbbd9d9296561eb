// Record pictures as bytes: every record keeps its picture as the bytes of a JPEG file. Pictures
// come from files and from the database, so they are outside bytes: each is decoded only after
// its declared size has been checked against the limits below, and a damaged file (a JPEG cut
// short included, which the usual readers would show with a grey bottom) is refused with a
// readable reason instead of reaching the record.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <stdexcept>

// A picture that cannot be decoded or stored; what() is a sentence for the user.
class tErrorImagen : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

// The largest picture decoded: sides up to 30,000 pixels and 100 million pixels in all (a
// 100-megapixel camera's photo passes; a file declaring more is refused before any memory is
// taken for it).
constexpr int LADO_MAXIMO_IMAGEN = 30000;
constexpr qint64 PIXELES_MAXIMOS_IMAGEN = 100'000'000;

// Whether the bytes start like a JPEG file (the start-of-image marker).
bool Es_Jpeg(const QByteArray& Datos);

// What a decode tells besides the picture: the format's short name ("JPEG", "PNG", ...) and, for
// a JPEG, whether it is 8-bit (grey levels) rather than full colour.
struct tInfoImagen {
    QString Formato;
    bool Ocho_Bits = false;
};

// Decodes picture bytes of any registered format (JPEG through libjpeg, the others through the
// Qt readers) within the limits. Throws tErrorImagen when the bytes are no picture, are damaged
// or cut short, or declare a size above the limits.
QImage Decodificar_Imagen(const QByteArray& Datos, tInfoImagen* Info = nullptr);

// A picture as JPEG bytes at its own size; transparent parts are laid on white first.
QByteArray Codificar_Jpeg(const QImage& Imagen, int Calidad);

// The bytes a record stores for a picture file's bytes: a JPEG file unchanged, byte for byte;
// any other picture re-encoded as JPEG of quality 25 at its own size. Throws tErrorImagen when
// the file is not a sound picture (then nothing is to be stored).
QByteArray Bytes_Imagen_Campo(const QByteArray& Fichero);
// The quality of the re-encoded pictures.
constexpr int CALIDAD_JPEG_CAMPO = 25;

// The name filter of the open dialogs: every format the program reads.
QString Filtro_Formatos_Imagen();
