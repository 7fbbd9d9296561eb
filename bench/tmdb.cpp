// The movie look-up's exchange against a loopback server speaking the movie database's protocol:
// a search, the details of a movie with 2,000 cast and crew entries and its cover, through our
// client and readers (the cover decoded as the dialog does), beside the same three requests made
// with a bare QNetworkAccessManager and the answers parsed with QJsonDocument (the cover decoded
// by QImage), in the same run; the two sides alternate; best and median of the rounds.
// Run: build/bench/bench_tmdb [rounds]
#include "data/ClienteTmdb.h"
#include "data/RespuestaTmdb.h"
#include "platform/dbctrls/ImagenJpeg.h"
#include "tests/common/ServidorHttpPrueba.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// The vector is taken by value, so sorting leaves the caller's round order alone. It must not be
// empty. With an even count the upper of the two middle values is returned: 100 rounds give index
// 50, the 51st smallest.
double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Twenty results with ids 1000 to 1019. Both sides follow the first one, so the details request
// asks for movie 1000.
QByteArray Busqueda() {
    QJsonArray r;
    for (int i = 0; i < 20; ++i)
        r.append(QJsonObject{{"id", 1000 + i}, {"title", QStringLiteral("Movie number %1").arg(i)}, {"release_date", "1999-01-01"},
                             {"overview", QString(300, QLatin1Char('x'))}});
    return QJsonDocument(QJsonObject{{"page", 1}, {"results", r}}).toJson(QJsonDocument::Compact);
}

QByteArray Detalles() {
    QJsonArray reparto, equipo;
    const char* oficios[] = {"Director", "Producer", "Screenplay", "Editor", "Caterer", "Gaffer"};
    for (int i = 0; i < 1000; ++i) {
        reparto.append(QJsonObject{{"name", QStringLiteral("Actor name %1").arg(i)}, {"character", QStringLiteral("Character %1").arg(i)},
                                   {"id", i}, {"order", i}, {"profile_path", "/abcdefgh.jpg"}});
        // The jobs repeat every six entries: 1000 = 6 * 166 + 4, so the first four jobs appear 167
        // times and the last two 166 times.
        equipo.append(QJsonObject{{"name", QStringLiteral("Crew name %1").arg(i)}, {"job", oficios[i % 6]}, {"id", i},
                                  {"department", "Crew"}});
    }
    return QJsonDocument(QJsonObject{{"id", 1000},
                                     {"title", "Movie"},
                                     {"original_title", "Movie"},
                                     {"release_date", "1999-01-01"},
                                     {"runtime", 120},
                                     {"vote_average", 7.3},
                                     {"overview", QString(600, QLatin1Char('y'))},
                                     {"poster_path", "/poster.jpg"},
                                     {"genres", QJsonArray{QJsonObject{{"name", "Drama"}}}},
                                     {"credits", QJsonObject{{"cast", reparto}, {"crew", equipo}}},
                                     {"release_dates", QJsonObject{{"results", QJsonArray{}}}}})
        .toJson(QJsonDocument::Compact);
}

// The width of 185 is checked again at the end of main, so the two must change together. Blue is
// the low byte of x * y (x = 100, y = 3 gives 300 & 255 = 44), which gives the encoder some detail
// to keep instead of a flat colour.
QByteArray Caratula() {
    QImage i(185, 278, QImage::Format_RGB32);
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x) i.setPixel(x, y, qRgb(x, y, (x * y) & 255));
    return Codificar_Jpeg(i, 80);
}
}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so the time vectors below are never
    // empty, as Mediana and min_element need.
    const int rondas = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    // Built once before any timing, so making the bodies costs neither side anything. The server's
    // lambda holds them by reference.
    const QByteArray busqueda = Busqueda(), detalles = Detalles(), caratula = Caratula();
    tServidorHttpPrueba servidor;
    // The two prefixes do not overlap, so their order is free. Any other path gets the cover,
    // which is how the image request is served.
    servidor.Responder = [&](const QString& Objetivo) -> tServidorHttpPrueba::tRespuesta {
        if (Objetivo.startsWith(QLatin1String("/3/search/movie"))) return {200, busqueda};
        if (Objetivo.startsWith(QLatin1String("/3/movie/"))) return {200, detalles};
        return {200, caratula, {{"Content-Type", "image/jpeg"}}};
    };
    const QString base = servidor.Base();
    const QString clave = QStringLiteral("0123456789abcdef0123456789abcdef");

    tClienteTmdb cliente;
    cliente.Servicio({base, QStringLiteral("https://www.themoviedb.org"), base, clave});
    QEventLoop bucle;
    int lineas = 0, reparto = 0, ancho = 0;
    // Each answer starts the next request from inside the handler, so one run of the event loop
    // covers search, details and cover in turn. Parsing and decoding happen here too, and so fall
    // inside the timed part.
    QObject::connect(&cliente, &tClienteTmdb::Respuesta, &app, [&](int Tipo, const QByteArray& Cuerpo) {
        if (Tipo == ptBusqueda) {
            trResultadosTmdb r;
            Leer_Resultados_Tmdb(Cuerpo, QStringLiteral("https://www.themoviedb.org"), r);
            lineas = int(r.Titulos.size());
            const QString d = r.Direcciones.first();
            // The id is what follows the last slash of the first result's address. The list must
            // have an entry, which the generated search answer is there to provide.
            cliente.Pedir_Detalles(d.mid(d.lastIndexOf(QLatin1Char('/')) + 1));
        } else if (Tipo == ptDetalles) {
            trDetallesTmdb d;
            Leer_Detalles_Tmdb(Cuerpo, d);
            // Names are counted by their separators: 15 of them mean 16 names. An empty text would
            // count as 1.
            reparto = int(d.Reparto.count(QLatin1String(", ")) + 1);
            cliente.Pedir_Caratula(d.Ruta_Caratula);
        } else {
            ancho = Decodificar_Imagen(Cuerpo).width();
            bucle.quit();
        }
    });
    // A non-zero exit code is what makes nuestro return false; the quit after the cover gives 0.
    QObject::connect(&cliente, &tClienteTmdb::Fallo, &app, [&](int, const QString& m) {
        std::fprintf(stderr, "failure: %s\n", qPrintable(m));
        bucle.exit(1);
    });
    const auto nuestro = [&] {
        cliente.Buscar(QStringLiteral("Movie"));
        return bucle.exec() == 0;
    };

    QNetworkAccessManager red;
    int lineas_bare = 0;
    // Turns one request into a blocking call by running the same event loop as our side, which
    // works because the two sides never overlap. The body is read before the reply is handed to
    // deleteLater.
    const auto pedir = [&](const QString& Url) {
        QNetworkReply* r = red.get(QNetworkRequest(QUrl(Url)));
        QObject::connect(r, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
        bucle.exec();
        const QByteArray b = r->readAll();
        r->deleteLater();
        return b;
    };
    // Follows the same chain as the handler above: the id comes from the search answer and the
    // poster path from the details, so no request can start before the previous one ends.
    const auto directo = [&] {
        const QJsonDocument b = QJsonDocument::fromJson(pedir(base + "/3/search/movie?api_key=" + clave + "&query=Movie"));
        lineas_bare = int(b.object().value(QLatin1String("results")).toArray().size());
        const QString id = QString::number(b.object().value(QLatin1String("results")).toArray().first().toObject().value(QLatin1String("id")).toInt());
        const QJsonDocument d = QJsonDocument::fromJson(pedir(base + "/3/movie/" + id + "?api_key=" + clave + "&append_to_response=credits,release_dates"));
        const QString poster = d.object().value(QLatin1String("poster_path")).toString();
        QImage i;
        i.loadFromData(pedir(base + "/t/p/w185" + poster));
        return !i.isNull();
    };

    // Five untimed rounds of each side, so that first-use costs stay out of the figures. They also
    // stop the program early if either side cannot complete the exchange.
    for (int i = 0; i < 5; ++i)
        if (!nuestro() || !directo()) return 1;
    std::vector<double> t_nuestro, t_directo;
    QElapsedTimer t;
    for (int i = 0; i < rondas; ++i) {
        t.start();
        if (!nuestro()) return 1;
        t_nuestro.push_back(double(t.nsecsElapsed()) / 1e6);
        t.start();
        directo();
        t_directo.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // Times are in milliseconds, one per round.
    const double mn = *std::min_element(t_nuestro.begin(), t_nuestro.end()),
                 md = *std::min_element(t_directo.begin(), t_directo.end());
    std::printf("search (%lld bytes) + details with 2,000 cast and crew (%lld bytes) + cover (%lld bytes), %d rounds\n",
                static_cast<long long>(busqueda.size()), static_cast<long long>(detalles.size()),
                static_cast<long long>(caratula.size()), rondas);
    std::printf("  (%d lines, %d cast shown, cover %d px wide; bare: %d lines)\n", lineas, reparto, ancho, lineas_bare);
    std::printf("  ours:  best %.3f ms, median %.3f ms\n", mn, Mediana(t_nuestro));
    std::printf("  bare:  best %.3f ms, median %.3f ms\n", md, Mediana(t_directo));
    // Ours over bare, so above 1 ours is slower: 6 ms against 5 ms prints 1.20x.
    std::printf("  ratio: best %.2fx, median %.2fx (target within 1.2x)\n", mn / md, Mediana(t_nuestro) / Mediana(t_directo));
    // The exit code depends on what was read in the last round, not on speed: 16 cast names and a
    // cover 185 pixels wide. The ratio is only printed.
    return reparto == 16 && ancho == 185 ? 0 : 1;
}
