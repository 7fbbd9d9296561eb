// The administration program's users at 5,000 users on the test PostgreSQL server (run through
// scripts/pg-throwaway.sh, as the suites are):
//  - the users page: its rows read and shown, and the first 100 rows of the grid read as it paints
//    them, beside the same SELECT run straight on a connection;
//  - the synchronisation after a connection, every user's rights applied again from its row and
//    the access rules written once, as a non-superuser administrator through the server's
//    functions, beside the same role and membership statements run straight by the superuser
//    (and the rules written once).
// The two sides alternate; best and median of the rounds. Everything it makes goes at the end.
// Run: build/bench/bench_usuarios_red [users] [rounds]
#include "data/GestionUsuariosRed.h"
#include "servertool/Principal.h"
#include "tests/common/ServidorPrueba.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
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

void Informe(const char* Nombre, const std::vector<double>& Nuestro, const std::vector<double>& Directo, double Meta) {
    const double n = Mediana(Nuestro), d = Mediana(Directo);
    const double bn = *std::min_element(Nuestro.begin(), Nuestro.end()), bd = *std::min_element(Directo.begin(), Directo.end());
    std::printf("%-44s ours %8.2f ms (best %8.2f)  straight %8.2f ms (best %8.2f)  ratio %.2f, of the bests %.2f "
                "(target %.1f)\n",
                Nombre, n, bn, d, bd, n / d, bn / bd, Meta);
}

// The machine's load while measuring: figures taken on a busy machine say so.
void Carga() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (f.open(QIODevice::ReadOnly)) std::printf("load average: %s", f.readLine().constData());
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(10, std::atoi(argv[1])) : 5000;
    const int rondas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    tServidorPrueba srv;
    if (!srv.Disponible()) {
        std::fprintf(stderr, "no test PostgreSQL server: run through scripts/pg-throwaway.sh\n");
        return 1;
    }
    const QString clave = QStringLiteral("Bench-pass-1");
    const QString adm = srv.Nombre(QStringLiteral("badm"));
    tUsuarioRed a;
    a.Usuario = adm;
    a.NombreCompleto = QStringLiteral("Bench administrator");
    a.fAdmin = true;
    srv.Usuario(a, clave);
    tConexionPostgres& su = srv.Admin();
    const QString sufijo = srv.Nombre(QString());
    // The users: login roles of the program with the groups their rows' rights give (a quarter
    // each: reading, create, create and modify, every right with the auxiliary tables).
    std::printf("making %d users...\n", n);
    su.Ejecutar(QStringLiteral(
                    "DO $d$ DECLARE i int; r text; k int; BEGIN FOR i IN 1..%1 LOOP r := 'bu' || i || '%2'; k := i % 4; "
                    "EXECUTE format('CREATE ROLE %I LOGIN', r); EXECUTE format('GRANT tevo_lectura TO %I', r); "
                    "IF k >= 1 THEN EXECUTE format('GRANT tevo_crear TO %I', r); END IF; "
                    "IF k >= 2 THEN EXECUTE format('GRANT tevo_modificar TO %I', r); END IF; "
                    "IF k = 3 THEN EXECUTE format('GRANT tevo_eliminar, tevo_aux_crear, tevo_aux_modificar, "
                    "tevo_aux_eliminar TO %I', r); END IF; "
                    "INSERT INTO BdRedUsuarios (sUsuario, sNombreCompleto, mNotas, fAdmin, fBdsAux, fCrear, fModificar, "
                    "fEliminar, fImprimir, fIpConexion, sIpConexion) VALUES ('Bu' || i || '%2', 'User number ' || i, "
                    "'Notes of the user ' || i, false, k = 3, k >= 1, k >= 2, k = 3, true, false, ''); END LOOP; END $d$")
                    .arg(n)
                    .arg(sufijo));
    const auto limpiar = [&] {
        su.Ejecutar(QStringLiteral("DELETE FROM BdRedUsuarios WHERE sUsuario LIKE 'Bu%\\%1'").arg(sufijo));
        su.Ejecutar(QStringLiteral("DO $d$ DECLARE r text; BEGIN FOR r IN SELECT rolname FROM pg_roles WHERE rolname "
                                   "LIKE 'bu%\\%1' LOOP EXECUTE format('DROP ROLE %I', r); END LOOP; END $d$")
                        .arg(sufijo));
        su.Valor(QStringLiteral("SELECT tevo_escribir_reglas()::text"));
    };
    int fin = 0;
    try {
        su.Valor(QStringLiteral("SELECT tevo_escribir_reglas()::text"));
        su.Ejecutar(QStringLiteral("ANALYZE BdRedUsuarios"));

        // ---- The users page.
        Admin::TFormPrincipal w;
        w.SesionBd.SessionType = tTipoSesion::stRemote;
        w.SesionBd.RemoteAddress = qEnvironmentVariable("TEVO_PG_HOST");
        w.SesionBd.RemotePort = qEnvironmentVariableIntValue("TEVO_PG_PORT");
        w.SesionBd.RemoteUser = adm.toLower();
        w.SesionBd.RemotePassword = clave;
        w.DBaseRemota.RemoteDatabase = srv.Base_Datos();
        w.DBaseRemota.Open();
        auto directa = srv.Conectar(adm.toLower(), clave);
        // The very statement the page runs, on the server the set-up prepared.
        const QString sql = Sql_Usuarios_Red(true);
        std::vector<double> nuestro, directo;
        qint64 celdas = 0;
        for (int r = 0; r < rondas + 1; ++r) {
            const double x = Tiempo([&] {
                w.Recargar_Usuarios();
                const QAbstractItemModel* m = w.DBGrid->model();
                for (int f = 0; f < 100 && f < m->rowCount(); ++f)
                    for (int c = 0; c < m->columnCount(); ++c) celdas += m->data(m->index(f, c)).toString().size();
            });
            const double y = Tiempo([&] {
                for (const tFila& f : directa->Consultar(sql))
                    for (const QVariant& v : f) celdas += v.isNull() ? 0 : 1;
            });
            if (r == 0) continue;  // the first round warms the caches of both
            nuestro.push_back(x);
            directo.push_back(y);
        }
        Carga();
        if (w.ModeloUsuarios->rowCount() != n + 1) {
            std::fprintf(stderr, "the page shows %d rows, not %d\n", w.ModeloUsuarios->rowCount(), n + 1);
            fin = 1;
        }
        Informe("users page: open + first 100 rows", nuestro, directo, 1.2);
        {
            // Of which the rows read into the program's records: what is left is the page's own.
            std::vector<double> lectura;
            for (int r = 0; r < rondas; ++r)
                lectura.push_back(Tiempo([&] { celdas += qint64(Leer_Usuarios_Red(*w.Conexion_Datos()).size()); }));
            Informe("  of which the rows read", lectura, directo, 1.2);
        }
        std::printf("the page's query:\n");
        QString plan;
        for (const tFila& f : directa->Consultar(QStringLiteral("EXPLAIN ANALYZE ") + sql)) {
            std::printf("  %s\n", qPrintable(f[0].toString()));
            plan += f[0].toString() + QLatin1Char('\n');
        }
        // Read in name order through the set-up's index, never sorted at each opening.
        if (plan.contains(QLatin1String("Sort")) || !plan.contains(QLatin1String("bdredusuarios_orden"))) {
            std::fprintf(stderr, "the page's query does not read the users through their name index\n");
            fin = 1;
        }
        w.DBaseRemota.Close();
        directa.reset();

        // ---- The synchronisation.
        auto c = srv.Conectar(adm.toLower(), clave);
        QStringList grupos;
        for (const tGrupoServidor& g : Grupos_Servidor()) grupos << QString::fromLatin1(g.Rol);
        // The straight side: the roles and their groups as the rows say, one statement each.
        std::vector<std::pair<QString, QStringList>> roles;
        for (const tFilaUsuarioRed& f : Leer_Usuarios_Red(su)) {
            tUsuarioRed u = f.Usuario;
            Normalizar_Derechos(u);
            QStringList g;
            const tDerechosUsuario d = Derechos_De_Usuario(u);
            for (const tGrupoServidor& x : Grupos_Servidor())
                if (x.Miembro(d)) g << QString::fromLatin1(x.Rol);
            roles.emplace_back(u.Usuario.toLower(), g);
        }
        nuestro.clear();
        directo.clear();
        for (int r = 0; r < rondas + 1; ++r) {
            bool hecho = false;
            const double x = Tiempo([&] {
                hecho = Sincronizar_Usuarios_Red(*c, [](const QStringList&) { return QStringList(); });
            });
            if (!hecho) {
                std::fprintf(stderr, "the synchronisation did not run: another session is connected\n");
                fin = 1;
                break;
            }
            const double y = Tiempo([&] {
                su.Ejecutar(QStringLiteral("BEGIN"));
                for (const auto& [rol, g] : roles) {
                    su.Ejecutar(QStringLiteral("ALTER ROLE \"%1\" LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE "
                                               "NOREPLICATION NOBYPASSRLS")
                                    .arg(rol));
                    su.Ejecutar(QStringLiteral("GRANT %1 TO \"%2\"").arg(g.join(QStringLiteral(", ")), rol));
                }
                su.Valor(QStringLiteral("SELECT tevo_escribir_reglas()::text"));
                su.Ejecutar(QStringLiteral("COMMIT"));
            });
            if (r == 0) continue;
            nuestro.push_back(x);
            directo.push_back(y);
        }
        Carga();
        if (!nuestro.empty()) Informe("synchronisation: every user re-applied", nuestro, directo, 1.3);
        c.reset();
        std::printf("(%lld cells read)\n", celdas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failure: %s\n", e.what());
        fin = 1;
    }
    try {
        limpiar();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "clean-up: %s\n", e.what());
    }
    return fin;
}
