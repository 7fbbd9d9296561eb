// Fuzz harness of the movie database's answer readers: any bytes read as a search answer and as
// a movie's details never fault; every page address that comes out ends in "/movie/" and digits,
// no line of the list breaks, and a cover path that comes out is one plain file name.
#include "data/RespuestaTmdb.h"
#include "fuzz/Fuzz.h"

#include <QByteArray>
#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano) {
    const QByteArray cuerpo(reinterpret_cast<const char*>(Datos), qsizetype(Tamano));
    static const QRegularExpression kPagina(QStringLiteral("^https://web\\.example/movie/[0-9]{1,12}$"));
    trResultadosTmdb r;
    Leer_Resultados_Tmdb(cuerpo, QStringLiteral("https://web.example"), r);
    if (r.Titulos.size() != r.Direcciones.size()) Fallo_Fuzz("lines and addresses out of step");
    for (const QString& d : r.Direcciones)
        if (!kPagina.match(d).hasMatch()) Fallo_Fuzz("a page address that is not the movie's");
    trDetallesTmdb d;
    Leer_Detalles_Tmdb(cuerpo, d);
    if (!d.Ruta_Caratula.isEmpty() && (!Ruta_Caratula_Valida(d.Ruta_Caratula) || d.Ruta_Caratula.contains(QLatin1String(".."))))
        Fallo_Fuzz("an unchecked cover path came out");
    (void)Limpiar_Texto_Lista(QString::fromUtf8(cuerpo));
    return 0;
}

std::vector<std::pair<std::string, std::string>> Semillas_Fuzz() {
    return {
        {"search-3.json",
         R"({"page":1,"results":[{"id":348,"title":"Alien","release_date":"1979-05-25"},{"id":"679","title":"Aliens"},{"id":-1,"title":"x"},{"id":1e20,"title":"y"}]})"},
        {"details.json",
         R"({"id":348,"title":"Alien","release_date":"1979","runtime":117,"vote_average":8.1,"overview":"A.\r\n\r\nB.","poster_path":"/a.jpg","genres":[{"name":"Horror"},{"name":null}],"credits":{"cast":[{"name":"A","character":"B"},{"name":""}],"crew":[{"name":"R","job":"DIRECTOR"}]},"release_dates":{"results":[{"iso_3166_1":"us","release_dates":[{"certification":"R"}]}]},"releases":{"countries":[{"iso_3166_1":"US","certification":"PG"}]}})"},
        {"wrong-types.json", R"({"title":[1],"runtime":"x","credits":[],"poster_path":"/../x","genres":"a"})"},
        {"array.json", "[1,2,3]"},
    };
}
