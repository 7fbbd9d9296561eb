// The status page's refresh with N sessions (500 by default) on the collection database of the
// test PostgreSQL server, as an administrator that is no superuser, against the page's own
// statement run straight.
//  - ours: the administration program's main window (offscreen), connected, refreshes its status
//    page (Actualizar_Estado_Servidor): the one round trip, its rows read into the page's records,
//    the figures and the list of sessions brought up to date;
//  - straight: the same statement sent through libpq on a connection of the same role, every
//    value of every row read.
// The three (the page, the straight statement, and the page's read alone) alternate; 50 rounds,
// median and best of each. The throwaway server allows 100
// connections: start it with more, e.g.
//   TEVO_PG_OPTS="-c max_connections=600" bash -c 'source scripts/pg-throwaway.sh;
//     pg_throwaway_start; trap pg_throwaway_stop EXIT; QT_QPA_PLATFORM=offscreen build/bench/bench_estado_servidor 500'
#include "data/EstadoServidorRed.h"
#include "servertool/Principal.h"
#include "tests/common/ServidorPrueba.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <libpq-fe.h>

namespace {
const QString kClave = QStringLiteral("Clave-Bench-1234");
double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double Tiempo(const std::function<void()>& F) {
    QElapsedTimer t;
    t.start();
    F();
    return double(t.nsecsElapsed()) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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
    srv.Cerrar_Admin();

    Admin::TFormPrincipal w;
    w.SesionAdmin.SessionType = tTipoSesion::stRemote;
    w.SesionAdmin.RemoteAddress = qEnvironmentVariable("TEVO_PG_HOST");
    w.SesionAdmin.RemotePort = qEnvironmentVariableIntValue("TEVO_PG_PORT");
    w.SesionAdmin.RemoteUser = adm.toLower();
    w.SesionAdmin.RemotePassword = kClave;
    w.DBaseAdmin.RemoteDatabase = srv.Base_Datos();
    w.DBaseAdmin.Open();
    if (!w.Conexion_Admin()) {
        std::fprintf(stderr, "the window did not connect\n");
        return 1;
    }

    // The same role's connection, straight through libpq.
    const tDatosConexionPostgres d = srv.Datos(adm.toLower(), kClave);
    const QByteArray host = d.Servidor.toUtf8(), puerto = QByteArray::number(d.Puerto), base = d.Base_Datos.toUtf8(),
                     usuario = d.Usuario.toUtf8(), clave = d.Password.toUtf8();
    const char* claves[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* valores[] = {host.constData(), puerto.constData(), base.constData(), usuario.constData(),
                             clave.constData(), nullptr};
    PGconn* pg = PQconnectdbParams(claves, valores, 0);
    if (PQstatus(pg) != CONNECTION_OK) {
        std::fprintf(stderr, "straight connection: %s", PQerrorMessage(pg));
        return 1;
    }
    const QByteArray sentencia = Sentencia_Estado_Servidor().toUtf8();
    std::vector<double> nuestro, recto, lectura;
    size_t bytes = 0;
    int filas = 0;
    for (int i = 0; i < 51; ++i) {
        const double x = Tiempo([&] { w.Actualizar_Estado_Servidor(); });
        const double y = Tiempo([&] {
            PGresult* r = PQexec(pg, sentencia.constData());
            filas = PQntuples(r);
            for (int f = 0; f < filas; ++f)
                for (int c = 0; c < PQnfields(r); ++c) bytes += std::strlen(PQgetvalue(r, f, c));
            PQclear(r);
        });
        // Of the page's refresh, the round trip and the rows read into the page's records alone.
        const double z = Tiempo([&] { bytes += Leer_Estado_Servidor(*w.Conexion_Admin()).Sesiones.size(); });
        if (i == 0) continue;  // the first round warms the caches of both
        nuestro.push_back(x);
        recto.push_back(y);
        lectura.push_back(z);
    }
    PQfinish(pg);
    const auto mejor = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    const int vistas = w.SessionsListView->topLevelItemCount();
    std::printf("status refresh, %d sessions listed by the page (%d rows straight):\n"
                "  page's refresh %.2f ms (best %.2f), its statement straight %.2f ms (best %.2f), ratio %.3f "
                "(best to best %.3f; target 1.2)\n",
                vistas, filas, Mediana(nuestro), *std::min_element(nuestro.begin(), nuestro.end()), Mediana(recto),
                *std::min_element(recto.begin(), recto.end()), Mediana(nuestro) / Mediana(recto),
                mejor(nuestro) / mejor(recto));
    std::printf("  of which the statement's rows read into the page's records %.2f ms (best %.2f), ratio %.3f\n",
                Mediana(lectura), mejor(lectura), Mediana(lectura) / Mediana(recto));
    w.DBaseAdmin.Close();
    return vistas == filas - 1 ? 0 : 1;
}
