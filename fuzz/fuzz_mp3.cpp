// Fuzz harness of the MP3 reader: any bytes read as an MP3 file never fault; valid audio always
// lasts at least a tenth of a second with a positive bit rate and rate; a track is 0 to 255; the
// genre is a name of the list or empty; a second reading keeps nothing of the first.
#include "catalogues/music/UtilMp3.h"
#include "fuzz/Fuzz.h"
#include "tests/common/Mp3Prueba.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano) {
    const QByteArray bytes(reinterpret_cast<const char*>(Datos), qsizetype(Tamano));
    tLectorMp3 l;
    l.Leer_Datos(bytes);
    if (l.Mpeg.Valido && (l.Mpeg.Duracion < 0.1 || l.Mpeg.BitRate <= 0 || l.Mpeg.Frecuencia <= 0))
        Fallo_Fuzz("valid audio without a length, bit rate or rate");
    if (Pista_Mp3(l) < 0 || Pista_Mp3(l) > 255) Fallo_Fuzz("a track out of range");
    const QString genero = Genero_Mp3(l);
    if (!genero.isEmpty() && !Lista_Generos_Mp3().contains(genero)) Fallo_Fuzz("a genre not in the list");
    (void)Titulo_Mp3(l);
    (void)Interprete_Mp3(l);
    (void)Album_Mp3(l);
    (void)Anio_Mp3(l);
    (void)Comentario_Mp3(l);
    l.Leer_Datos(QByteArray());
    if (Tiene_Etiqueta(l) || l.Mpeg.Valido || !Titulo_Mp3(l).isEmpty()) Fallo_Fuzz("a value kept from the last file");
    return 0;
}

std::vector<std::pair<std::string, std::string>> Semillas_Fuzz() {
    std::vector<std::pair<std::string, std::string>> r;
    const auto anadir = [&r](const char* Nombre, const QByteArray& B) { r.emplace_back(Nombre, B.toStdString()); };
    anadir("cbr.mp3", Audio_Mpeg(12));
    anadir("vbr-xing.mp3", Audio_Vbr(8, 500));
    anadir("v23-genre.mp3", Etiqueta_V23({{"TIT2", "Title"}, {"TCON", "(17)Rock"}, {"TRCK", "3/12"}}) + Audio_Mpeg(6));
    // Tags written by TagLib, as a tagging program writes them.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("s.mp3"));
    const auto etiquetado = [&](const char* Nombre, const trEtiquetaPrueba& E) {
        if (!Escribir_Mp3(ruta, Audio_Mpeg(6), E)) return;
        QFile f(ruta);
        if (f.open(QIODevice::ReadOnly)) anadir(Nombre, f.readAll());
    };
    trEtiquetaPrueba e;
    e.Version = 4;
    e.Codificacion = 2;
    e.Titulo = QString::fromUtf8("Ελληνικά");
    e.Interprete = QStringLiteral("Artist");
    e.Generos = {QStringLiteral("Jazz"), QStringLiteral("17")};
    e.Comentario = QStringLiteral("Note");
    e.Anio = QStringLiteral("2001-05-03");
    e.Imagen = 300;
    etiquetado("v24-utf16be.mp3", e);
    e.Version = 3;
    e.Codificacion = 1;
    e.V1 = true;
    e.Genero_V1 = 8;
    etiquetado("v23-v1.mp3", e);
    return r;
}
