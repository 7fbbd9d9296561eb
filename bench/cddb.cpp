// The CD look-up's exchange against a CDDB server on loopback: a query, the read of a 99-track
// entry and its parse, through our client and entry reader, beside the same two requests made
// with a bare QNetworkAccessManager and the answer split into lines, in the same run (the two
// sides alternate; best and median of the rounds). Run: build/bench/bench_cddb [rounds]
#include "data/ClienteCddb.h"
#include "data/EntradaCddb.h"
#include "tests/common/ServidorCddbPrueba.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// 99 is the most tracks an audio CD can hold, so this is the longest table of contents. The disc,
// the entry and the final check all use it.
constexpr int PISTAS = 99;

// Builds the disc from a textual table of contents. Tracks start every 1,500 frames, which is 20
// seconds at 75 frames a second: the last one at 147,000 and the lead-out at 148,500.
trDiscoCddb Disco() {
    trTocCd toc;
    QString t;
    for (int i = 0; i < PISTAS; ++i) t += QStringLiteral("track %1\n").arg(i * 1500);
    Leer_Toc_Texto(t + QStringLiteral("leadout %1\n").arg(PISTAS * 1500), toc);
    return Disco_Cddb(toc);
}

// Composes the server's whole answer to the read: the 210 status line, the entry in xmcd form and
// the line with a single dot that ends it. Offsets, length and id come from d, so the entry agrees
// with the disc being asked about.
QByteArray Entrada(const trDiscoCddb& d) {
    QByteArray e = "210 rock " + d.Id.toLatin1() + " CD database entry follows (until terminating `.')\r\n# xmcd\r\n#\r\n"
                   "# Track frame offsets:\r\n";
    for (int o : d.Offsets) e += "#\t" + QByteArray::number(o) + "\r\n";
    e += "#\r\n# Disc length: " + QByteArray::number(d.Segundos_Totales) + " seconds\r\n#\r\nDISCID=" + d.Id.toLatin1() +
         "\r\nDTITLE=Various Artists / A Very Long Compilation\r\nDYEAR=2001\r\nDGENRE=Pop\r\n";
    for (int i = 0; i < PISTAS; ++i)
        e += "TTITLE" + QByteArray::number(i) + "=Artist number " + QByteArray::number(i) + " / Song title number " +
             QByteArray::number(i) + " with some words\r\n";
    // The doubled backslash sends a backslash and an n, the format's own mark for a line break,
    // and the field stays on one line.
    e += "EXTD=Notes on the compilation\\nsecond line\r\n";
    for (int i = 0; i < PISTAS; ++i) e += "EXTT" + QByteArray::number(i) + "=\r\n";
    return e + "PLAYORDER=\r\n.\r\n";
}

// Takes its argument by value so that sorting leaves the caller's order alone. For an even count
// it gives the upper of the two middle values: with 200 rounds, index 100. The vector must not be
// empty, which the minimum of one round ensures.
double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and std::max turns that into one round.
    const int rondas = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const trDiscoCddb disco = Disco();
    const QByteArray query = "200 rock " + disco.Id.toLatin1() + " Various Artists / A Very Long Compilation\r\n";
    const QByteArray entrada = Entrada(disco);
    tServidorCddbPrueba servidor;
    const trServidorCddb destino{QStringLiteral("127.0.0.1"), QStringLiteral("/~cddb/cddb.cgi"),
                                 QString::number(servidor.Puerto()), QStringLiteral("bench@example.org")};

    tClienteCddb cliente;
    QEventLoop bucle;
    int pistas = 0;
    // Our side is a chain of signals: Consultar leads to Coincidencias, which asks for the first
    // match, and Entrada then parses the answer and leaves the loop. The parse is thus inside the
    // timed round.
    QObject::connect(&cliente, &tClienteCddb::Coincidencias, &app,
                     [&](const QVector<trCoincidenciaCddb>& l, int) { cliente.Leer(destino, l.first()); });
    QObject::connect(&cliente, &tClienteCddb::Entrada, &app, [&](const QStringList& l) {
        pistas = int(Analizar_Entrada_Cddb(l, &disco).Pistas.size());
        bucle.quit();
    });
    QObject::connect(&cliente, &tClienteCddb::Fallo, &app, [&](int, const QString& m) {
        std::fprintf(stderr, "failure: %s\n", qPrintable(m));
        // Leaving with 1 makes exec() return non-zero, so nuestro() gives false and the benchmark
        // stops; quit() on success returns 0.
        bucle.exit(1);
    });
    const auto nuestro = [&] {
        // The answers are lined up in the order of the requests, the query first and then the
        // read. Each round adds just the two it uses.
        servidor.Guion << tServidorCddbPrueba::tRespuesta{query} << tServidorCddbPrueba::tRespuesta{entrada};
        cliente.Consultar(destino, disco);
        return bucle.exec() == 0;
    };

    // One manager serves all the rounds, so its connections can be reused, and the addresses are
    // built once, outside the timing.
    QNetworkAccessManager red;
    const QUrl url_query(Peticion_Cddb(destino, Comando_Query_Cddb(disco), 6).Url());
    const QUrl url_read(Peticion_Cddb(destino, QStringLiteral("cddb read rock ") + disco.Id, 6).Url());
    int lineas = 0;
    const auto directo = [&] {
        servidor.Guion << tServidorCddbPrueba::tRespuesta{query} << tServidorCddbPrueba::tRespuesta{entrada};
        QNetworkReply* r = red.get(QNetworkRequest(url_query));
        QObject::connect(r, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
        bucle.exec();
        const QByteArray q = r->readAll();
        // The body must be read before this; the reply itself is deleted later, when control is
        // back in the event loop.
        r->deleteLater();
        r = red.get(QNetworkRequest(url_read));
        QObject::connect(r, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
        bucle.exec();
        // Decoding and splitting stand in for the parse on this side. Adding 1 for a non-empty
        // query answer makes use of the first body too.
        lineas = int(QString::fromUtf8(r->readAll()).split(QLatin1Char('\n')).size()) + int(q.size() > 0);
        r->deleteLater();
        return true;
    };

    // Warm-up of both sides (connections, first allocations).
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
    const double mn = *std::min_element(t_nuestro.begin(), t_nuestro.end()),
                 md = *std::min_element(t_directo.begin(), t_directo.end());
    std::printf("query + read of a %d-track entry (%lld bytes) + parse, %d rounds (%d songs, %d lines bare)\n", PISTAS,
                static_cast<long long>(entrada.size()), rondas, pistas, lineas);
    std::printf("  ours:  best %.3f ms, median %.3f ms\n", mn, Mediana(t_nuestro));
    std::printf("  bare:  best %.3f ms, median %.3f ms\n", md, Mediana(t_directo));
    // Ours over bare, so 1.2 ms against 1.0 ms prints 1.20x, and lower is better for our side.
    std::printf("  ratio: best %.2fx, median %.2fx (target within 1.2x)\n", mn / md, Mediana(t_nuestro) / Mediana(t_directo));
    // pistas holds the count from the last entry parsed; the run succeeds only if all 99 tracks
    // came through.
    return pistas == PISTAS ? 0 : 1;
}
