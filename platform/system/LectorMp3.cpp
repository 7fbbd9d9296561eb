// The reader of MP3 files over TagLib: the file is opened read-only and never saved; the tags'
// frames are read as stored (TagLib turns v2.2 and v2.3 frame names into v2.4's), so the rules
// of which tag wins and how a genre text reads stay with the caller.
#include "platform/system/LectorMp3.h"

#include <QFile>
#include <QRegularExpression>

#include <commentsframe.h>
#include <id3v1tag.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <mpegproperties.h>
#include <tbytevectorstream.h>
#include <textidentificationframe.h>
#include <tfilestream.h>

#include <memory>

namespace {

QString Texto(const TagLib::String& S) { return QString::fromStdWString(S.toWString()).trimmed(); }

// The first text of a frame (empty when the tag lacks it).
QString Primer_Texto(const TagLib::ID3v2::Tag& Tag, const char* Id) {
    const TagLib::ID3v2::FrameList& l = Tag.frameListMap()[Id];
    if (l.isEmpty()) return {};
    if (auto* t = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(l.front())) {
        const TagLib::StringList campos = t->fieldList();
        return campos.isEmpty() ? QString() : Texto(campos.front());
    }
    return Texto(l.front()->toString());
}

// "3", "3/12", " 03 ": the leading number, 0 when there is none or it is past 255.
int Numero_Inicial(const QString& T) {
    static const QRegularExpression kNumero(QStringLiteral("^\\s*(\\d{1,9})"));
    const QRegularExpressionMatch m = kNumero.match(T);
    if (!m.hasMatch()) return 0;
    const int n = m.captured(1).toInt();
    return n <= 255 ? n : 0;
}

void Leer_Id3v2(const TagLib::ID3v2::Tag& Tag, trId3v2Mp3& V) {
    V.Existe = true;
    V.Titulo = Primer_Texto(Tag, "TIT2");
    V.Interprete = Primer_Texto(Tag, "TPE1");
    V.Album = Primer_Texto(Tag, "TALB");
    // TDRC holds a date ("2001-05-03"); a v2.3 TYER arrives as TDRC too. The year is its start.
    QString anio = Primer_Texto(Tag, "TDRC");
    if (anio.isEmpty()) anio = Primer_Texto(Tag, "TYER");
    static const QRegularExpression kAnio(QStringLiteral("^\\s*(\\d{1,4})"));
    const QRegularExpressionMatch m = kAnio.match(anio);
    V.Anio = m.hasMatch() ? m.captured(1) : QString();
    V.Pista = Numero_Inicial(Primer_Texto(Tag, "TRCK"));
    for (TagLib::ID3v2::Frame* f : Tag.frameListMap()["TCON"]) {
        if (auto* t = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(f))
            for (const TagLib::String& s : t->fieldList()) {
                const QString g = Texto(s);
                if (!g.isEmpty()) V.Generos << g;
            }
    }
    // The comment is the first one without a description (others hold programs' own data).
    for (TagLib::ID3v2::Frame* f : Tag.frameListMap()["COMM"]) {
        auto* c = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(f);
        if (c && c->description().isEmpty()) {
            V.Comentario = Texto(c->text());
            break;
        }
    }
}

}  // namespace

void tLectorMp3::Reiniciar() {
    Id3v1 = {};
    Id3v2 = {};
    Mpeg = {};
    Error.clear();
}

namespace {

void Leer_Etiquetas(TagLib::IOStream& Flujo, tLectorMp3& L) {
    TagLib::MPEG::File f(&Flujo, TagLib::ID3v2::FrameFactory::instance(), true,
                         TagLib::AudioProperties::Average);
    if (!f.isOpen()) {
        L.Error = QStringLiteral("The file can not be opened");
        return;
    }
    if (f.hasID3v1Tag()) {
        const TagLib::ID3v1::Tag* t = f.ID3v1Tag(false);
        L.Id3v1.Existe = true;
        L.Id3v1.Titulo = Texto(t->title());
        L.Id3v1.Interprete = Texto(t->artist());
        L.Id3v1.Album = Texto(t->album());
        L.Id3v1.Comentario = Texto(t->comment());
        L.Id3v1.Anio = t->year() ? QString::number(t->year()) : QString();
        L.Id3v1.Pista = int(t->track() & 0xFF);
        L.Id3v1.Genero = int(t->genreNumber() & 0xFF);
    }
    if (f.hasID3v2Tag()) Leer_Id3v2(*f.ID3v2Tag(false), L.Id3v2);
    const TagLib::MPEG::Properties* p = f.audioProperties();
    if (f.isValid() && p && p->bitrate() > 0 && p->sampleRate() > 0 && p->lengthInMilliseconds() >= 100) {
        L.Mpeg.Valido = true;
        L.Mpeg.Duracion = p->lengthInMilliseconds() / 1000.0;
        L.Mpeg.BitRate = p->bitrate();
        L.Mpeg.Frecuencia = p->sampleRate();
    }
}

}  // namespace

bool tLectorMp3::Leer(const QString& Ruta) {
    Reiniciar();
#ifdef Q_OS_WIN
    TagLib::FileStream flujo(reinterpret_cast<const wchar_t*>(Ruta.utf16()), true);
#else
    const QByteArray nombre = QFile::encodeName(Ruta);
    TagLib::FileStream flujo(nombre.constData(), true);
#endif
    if (!flujo.isOpen()) {
        Error = QFile::exists(Ruta) ? QStringLiteral("The file can not be opened")
                                    : QStringLiteral("The file does not exist");
        return false;
    }
    Leer_Flujo(flujo);
    return Error.isEmpty();
}

void tLectorMp3::Leer_Datos(const QByteArray& Datos) {
    Reiniciar();
    TagLib::ByteVectorStream flujo(TagLib::ByteVector(Datos.constData(), unsigned(Datos.size())));
    Leer_Flujo(flujo);
}

void tLectorMp3::Leer_Flujo(TagLib::IOStream& Flujo) {
    // TagLib reports through its return values; an allocation that fails (a tag claiming
    // gigabytes) is the one exception, and leaves nothing half read.
    try {
        Leer_Etiquetas(Flujo, *this);
    } catch (const std::exception& e) {
        const QString motivo = QString::fromUtf8(e.what());
        Reiniciar();
        Error = motivo;
    }
}
