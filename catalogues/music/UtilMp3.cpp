// The MP3 values of a read file and the genre names.
#include "catalogues/music/UtilMp3.h"

#include <QRegularExpression>

// Chooses one value per field from the tags of an MP3 file already read, and translates between
// genre numbers and names. The text fields prefer the v2 tag and fall back to v1 one by one, so a
// title may come from v2 and the year from v1. A v2 genre is text that Indice_Genero_Texto turns
// into a number, while v1 holds the number itself; Genero_Mp3 then looks up the name. A genre's
// number is its position in the list, so inserting, removing or reordering an entry would rename
// the genres of existing files.
const QStringList& Lista_Generos_Mp3() {
    // The spellings are the list's own (40, 67, 85, 92, 123, 144): files and other programs
    // store these numbers, and the names shown must be the ones users know from them.
    static const QStringList kGeneros = {
        "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
        "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
        "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal",
        "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip",
        "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
        "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk",
        "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk",
        "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi",
        "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk",
        "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic", "Bluegrass",
        "Avantgarde", "Gothic Rock", "Progessive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock",
        "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera",
        "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club",
        "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock",
        "Drum Solo", "A capella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore",
        "Terror", "Indie", "BritPop", "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal",
        "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa",
        "Trash Metal", "Anime", "JPop", "Synthpop"};
    return kGeneros;
}

// Tries a number first, then the list's names, then the corrected spellings, and gives kGeneroOtro
// when nothing matches, empty text included. "(17)Rock" gives 17 without reading the name, whereas
// "17 Rock" fits neither number form and is compared whole, matching nothing.
int Indice_Genero_Texto(const QString& Texto) {
    const QString t = Texto.trimmed();
    // "(17)" and "(17)Rock": the number in brackets names the genre; "17" alone too.
    static const QRegularExpression kNumero(QStringLiteral("^\\((\\d{1,3})\\)|^(\\d{1,3})$"));
    const QRegularExpressionMatch m = kNumero.match(t);
    if (m.hasMatch()) {
        // Group 1 is filled by the bracketed form and group 2 by the bare one. Three digits at
        // most, so the conversion cannot overflow.
        const int n = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt();
        if (n < Lista_Generos_Mp3().size()) return n;
        // A bracketed number beyond the list gives way to the text behind it: "(200)Rock" is tried
        // again as "Rock" and gives 17. Each round works on a shorter text, so the recursion ends;
        // "(200)" or "200" alone gives kGeneroOtro.
        const QString resto = m.captured(1).isEmpty() ? QString() : t.mid(m.capturedLength());
        return resto.isEmpty() ? kGeneroOtro : Indice_Genero_Texto(resto);
    }
    const QStringList& l = Lista_Generos_Mp3();
    for (int k = 0; k < l.size(); ++k)
        if (l.at(k).compare(t, Qt::CaseInsensitive) == 0) return k;
    // The right spellings of the misspelt entries, as other programs write them.
    static const struct {
        const char* Texto;
        int Indice;
    } kCorregidos[] = {{"Alternative Rock", 40}, {"Psychedelic", 67}, {"Bebop", 85},
                       {"Progressive Rock", 92}, {"A Cappella", 123}, {"Thrash Metal", 144}};
    // Reached only after the list's own spellings have failed: "Bebop" gives 85, the same as the
    // listed "Bebob".
    for (const auto& c : kCorregidos)
        if (t.compare(QLatin1String(c.Texto), Qt::CaseInsensitive) == 0) return c.Indice;
    return kGeneroOtro;
}

namespace {
// The v2 text when it is not empty, else the v1 text when that tag exists.
QString Elegir(const tLectorMp3& L, const QString& V2, const QString& V1) {
    if (L.Id3v2.Existe && !V2.isEmpty()) return V2;
    return L.Id3v1.Existe ? V1 : QString();
}
}  // namespace

// True for a tag whose fields are all empty too: it tells that a tag exists, not that it holds a
// value.
bool Tiene_Etiqueta(const tLectorMp3& L) { return L.Id3v1.Existe || L.Id3v2.Existe; }
QString Titulo_Mp3(const tLectorMp3& L) { return Elegir(L, L.Id3v2.Titulo, L.Id3v1.Titulo); }
QString Interprete_Mp3(const tLectorMp3& L) { return Elegir(L, L.Id3v2.Interprete, L.Id3v1.Interprete); }
QString Album_Mp3(const tLectorMp3& L) { return Elegir(L, L.Id3v2.Album, L.Id3v1.Album); }
QString Anio_Mp3(const tLectorMp3& L) { return Elegir(L, L.Id3v2.Anio, L.Id3v1.Anio); }
QString Comentario_Mp3(const tLectorMp3& L) { return Elegir(L, L.Id3v2.Comentario, L.Id3v1.Comentario); }

// A v2 track of 0 or less counts as not given and lets v1 answer; 0 is also the result when there
// is no v1 tag.
int Pista_Mp3(const tLectorMp3& L) {
    if (L.Id3v2.Existe && L.Id3v2.Pista > 0) return L.Id3v2.Pista;
    return L.Id3v1.Existe ? L.Id3v1.Pista : 0;
}

// Only the first v2 genre is used. Once there is one, v1 is not consulted, even if the text is
// unknown and yields kGeneroOtro. The v1 number is passed on without a range check, so callers
// must test it before indexing the list.
int Indice_Genero_Mp3(const tLectorMp3& L) {
    if (L.Id3v2.Existe && !L.Id3v2.Generos.isEmpty()) return Indice_Genero_Texto(L.Id3v2.Generos.first());
    if (L.Id3v1.Existe) return L.Id3v1.Genero;
    return kGeneroOtro;
}

QString Genero_Mp3(const tLectorMp3& L) {
    const int i = Indice_Genero_Mp3(L);
    // A number outside the list, such as 200 from a v1 tag, gives an empty name and not that of
    // kGeneroOtro.
    return i >= 0 && i < Lista_Generos_Mp3().size() ? Lista_Generos_Mp3().at(i) : QString();
}
