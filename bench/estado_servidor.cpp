// The status page's refresh with N sessions (500 by default) on the collection database of the
// test PostgreSQL server: Leer_Estado_Servidor as an administrator that is no superuser (the one
// round trip the page makes, its JSON read into the page's records) beside the same figures and
// sessions selected straight from pg_stat_activity and pg_stat_ssl as the superuser, rows read.
// Median of 50 alternating rounds each. (The statement the page sends, run straight by the
// superuser, is printed too: the difference to it is reading the answer into the page's records.) The throwaway server allows 100 connections: start it with
// more, e.g.
//   TEVO_PG_OPTS="-c max_connections=600" bash -c 'source scripts/pg-throwaway.sh;
//     pg_throwaway_start; trap pg_throwaway_stop EXIT; build/bench/bench_estado_servidor 500'
#include "data/EstadoServidorRed.h"
#include "tests/common/ServidorPrueba.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {
const QString kClave = QStringLiteral("Clave-Bench-1234");
double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    tServidorPrueba srv;
    if (!srv.Disponible()) {
        std::fprintf(stderr, "no test PostgreSQL server (TEVO_PG_HOST)\n");
        return 1;
    }
    const QString adm = srv.Nombre(QStringLiteral("adm")), usr = srv.Nombre(QStringLiteral("usr"));
    srv.Usuario(Usuario_Prueba(adm, QStringLiteral("A")), kClave);
    srv.Usuario(Usuario_Prueba(usr, QStringLiteral("CME")), kClave);
    std::vector<std::unique_ptr<tConexionPostgres>> sesiones;
    try {
        for (int i = 0; i < n; ++i) sesiones.push_back(srv.Conectar(usr.toLower(), kClave));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "only %zu sessions opened: %s\n", sesiones.size(), e.what());
        return 1;
    }
    auto c = srv.Conectar(adm.toLower(), kClave);
    // The figures once and the sessions as rows, straight from the statistics views.
    const QString directo = QStringLiteral(
        "WITH f AS (SELECT current_setting('server_version') v, current_setting('shared_buffers') m, "
        "current_setting('listen_addresses') l, current_setting('port') p, pg_postmaster_start_time() t, "
        "pg_database_size(current_database()) z, (SELECT xact_commit + xact_rollback FROM pg_stat_database "
        "WHERE datname = current_database()) x, (SELECT count(*) FROM pg_stat_activity WHERE backend_type = "
        "'client backend') n) "
        "SELECT f.*, a.pid, a.usename, host(a.client_addr), a.backend_start, a.state_change, s.ssl "
        "FROM f CROSS JOIN pg_stat_activity a LEFT JOIN pg_stat_ssl s ON s.pid = a.pid "
        "WHERE a.datname = current_database() ORDER BY a.pid");
    std::vector<double> nuestro, recto, misma;
    const QString kSentencia = Sentencia_Estado_Servidor();
    size_t vistas = 0, filas = 0;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer t;
        t.start();
        vistas = Leer_Estado_Servidor(*c).Sesiones.size();
        nuestro.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        filas = srv.Admin().Consultar(directo).size();
        recto.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        srv.Admin().Consultar(kSentencia);
        misma.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("status refresh with %zu sessions listed (%zu rows straight): ours %.2f ms, straight SELECT %.2f ms, "
                "ratio %.3f; the page's statement straight %.2f ms, ratio %.3f\n",
                vistas, filas, Mediana(nuestro), Mediana(recto), Mediana(nuestro) / Mediana(recto), Mediana(misma),
                Mediana(nuestro) / Mediana(misma));
    return 0;
}
