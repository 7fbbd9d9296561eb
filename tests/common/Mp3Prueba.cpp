// MP3 files made by the tests.
#include "tests/common/Mp3Prueba.h"

#include <QFile>

#include <attachedpictureframe.h>
#include <commentsframe.h>
#include <id3v1tag.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <textidentificationframe.h>

namespace {

// One frame: MPEG-1 Layer III, no CRC, 44,100 Hz, stereo; Indice is the bit rate's index.
QByteArray Trama(quint8 Indice, int Bytes) {
    // The zero bytes after the header are the silence.
    QByteArray t(Bytes, '\0');
    t[0] = char(0xFF);
    t[1] = char(0xFB);
    // The index fills the high half of the byte and the low half stays 0, which means 44,100 Hz
    // and no padding. Index 9 gives 0x90, 128 kbit/s: 144 * 128000 / 44100 = 417.9, so 417 bytes.
    // Index 5 gives 0x50, 64 kbit/s and 208 bytes.
    t[2] = char(Indice << 4);
    t[3] = char(0x00);
    return t;
}

// Overwrites four bytes in place, the highest first, so B must already reach Pos + 4. The value
// 417 is written as 00 00 01 A1.
void Entero_Be(QByteArray& B, int Pos, quint32 V) {
    for (int i = 0; i < 4; ++i) B[Pos + i] = char((V >> (24 - 8 * i)) & 0xFF);
}

// Goes through UTF-8 with the type named, because TagLib reads a plain std::string as Latin-1.
TagLib::String S(const QString& T) { return TagLib::String(T.toStdString(), TagLib::String::UTF8); }

}  // namespace

QByteArray Audio_Mpeg(int Tramas) {
    QByteArray r;
    r.reserve(Tramas * 417);
    for (int i = 0; i < Tramas; ++i) r += Trama(9, 417);
    return r;
}

// The result holds Tramas + 1 frames, and the declared count goes in unchecked, so a header can
// disagree with its stream. For 100 declared frames the byte count is 100 * 625 / 2 = 31250.
QByteArray Audio_Vbr(int Tramas, int Tramas_Declaradas) {
    QByteArray xing = Trama(9, 417);
    // After the 4-byte header and the 32 bytes of side information of a stereo frame.
    xing.replace(36, 4, "Xing");
    Entero_Be(xing, 40, 3);   // frames and bytes present
    Entero_Be(xing, 44, quint32(Tramas_Declaradas));
    QByteArray r = xing;
    // Even positions get the 208-byte frame, so the first frame after the header is a 64 kbit/s
    // one.
    for (int i = 0; i < Tramas; ++i) r += i % 2 ? Trama(9, 417) : Trama(5, 208);
    // The byte count of the stream the header declares, at the mean of its frames' sizes.
    Entero_Be(r, 48, quint32(qint64(Tramas_Declaradas) * (417 + 208) / 2));
    return r;
}

bool Escribir_Mp3(const QString& Ruta, const QByteArray& Audio, const trEtiquetaPrueba& E) {
    {
        // The block closes the file, and so flushes it, before TagLib opens the same path.
        QFile f(Ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(Audio) != Audio.size()) return false;
    }
    if (E.Version == 0 && !E.V1) return true;
    const QByteArray nombre = QFile::encodeName(Ruta);
    TagLib::MPEG::File f(nombre.constData(), false);
    if (!f.isOpen()) return false;
    const TagLib::String::Type cod = E.Codificacion == 1   ? TagLib::String::UTF16
                                     : E.Codificacion == 2 ? TagLib::String::UTF16BE
                                     : E.Codificacion == 3 ? TagLib::String::UTF8
                                                           : TagLib::String::Latin1;
    // Collects the tags made below, because save() writes only those named in it.
    int etiquetas = 0;
    if (E.Version) {
        etiquetas |= TagLib::MPEG::File::ID3v2;
        TagLib::ID3v2::Tag* t = f.ID3v2Tag(true);
        // An empty text makes no frame at all, rather than an empty one. Several values go into
        // one frame as a list. The tag owns each frame once added, so none is deleted here.
        const auto texto = [&](const char* Id, const QStringList& V) {
            if (V.isEmpty() || (V.size() == 1 && V.first().isEmpty())) return;
            auto* m = new TagLib::ID3v2::TextIdentificationFrame(Id, cod);
            TagLib::StringList l;
            for (const QString& v : V) l.append(S(v));
            m->setText(l);
            t->addFrame(m);
        };
        texto("TIT2", {E.Titulo});
        texto("TPE1", {E.Interprete});
        texto("TALB", {E.Album});
        texto("TRCK", {E.Pista});
        // The year's frame has a different id in each version of the tag.
        texto(E.Version == 3 ? "TYER" : "TDRC", {E.Anio});
        texto("TCON", E.Generos);
        if (!E.Comentario.isEmpty()) {
            // A program's own comment first, described, as players write them.
            auto* otro = new TagLib::ID3v2::CommentsFrame(cod);
            otro->setDescription("iTunNORM");
            otro->setText(" 00000A2B");
            t->addFrame(otro);
            auto* c = new TagLib::ID3v2::CommentsFrame(cod);
            c->setLanguage("eng");
            c->setText(S(E.Comentario));
            t->addFrame(c);
        }
        if (E.Imagen > 0) {
            auto* p = new TagLib::ID3v2::AttachedPictureFrame;
            p->setMimeType("image/jpeg");
            p->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
            // Filler of the wanted length, not a picture that can be decoded.
            p->setPicture(TagLib::ByteVector(unsigned(E.Imagen), '\x55'));
            t->addFrame(p);
        }
    }
    if (E.V1) {
        etiquetas |= TagLib::MPEG::File::ID3v1;
        TagLib::ID3v1::Tag* t = f.ID3v1Tag(true);
        // Null and empty differ here: a null v1 text takes the v2 one, while an empty one leaves
        // the v1 field blank.
        t->setTitle(S(E.Titulo_V1.isNull() ? E.Titulo : E.Titulo_V1));
        t->setArtist(S(E.Interprete_V1.isNull() ? E.Interprete : E.Interprete_V1));
        t->setAlbum(S(E.Album));
        t->setComment(S(E.Comentario));
        // Takes the year from a longer date: "2004-05-01" gives 2004. Text that is no number gives
        // 0.
        t->setYear(E.Anio.left(4).toUInt());
        // "3/12" gives track 3, and an empty text gives 0.
        t->setTrack(E.Pista.section(QLatin1Char('/'), 0, 0).toUInt());
        t->setGenreNumber(unsigned(E.Genero_V1));
    }
    // StripOthers removes tags outside the mask, and DoNotDuplicate stops TagLib from filling one
    // tag from the other, which keeps v1 and v2 texts different where the test asked for it.
    return f.save(etiquetas, TagLib::File::StripOthers, E.Version == 3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4,
                  TagLib::File::DoNotDuplicate);
}

QByteArray Etiqueta_V23(const QList<QPair<QByteArray, QByteArray>>& Marcos) {
    QByteArray cuerpo;
    for (const auto& m : Marcos) {
        QByteArray marco = m.first.left(4);
        // The leading zero byte names ISO-8859-1 and counts in the frame's size: "Hola" makes 5
        // bytes. Frame sizes are plain big-endian in this version, unlike the tag's own size.
        QByteArray datos = QByteArray(1, '\0') + m.second;
        QByteArray tam(4, '\0');
        Entero_Be(tam, 0, quint32(datos.size()));
        marco += tam + QByteArray(2, '\0') + datos;
        cuerpo += marco;
    }
    // The length is given because the literal holds zero bytes, where a plain C string would end.
    QByteArray r("ID3\x03\x00\x00", 6);
    // Counts the frames without the ten header bytes. A body of 300 bytes is written as 00 00 02
    // 2C, since 300 = 2 * 128 + 44.
    const quint32 n = quint32(cuerpo.size());
    // The tag's size is "synchsafe": seven bits a byte.
    r += char((n >> 21) & 0x7F);
    r += char((n >> 14) & 0x7F);
    r += char((n >> 7) & 0x7F);
    r += char(n & 0x7F);
    return r + cuerpo;
}
