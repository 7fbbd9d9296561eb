// The server's backup and restore at N books (1,000,000 by default) on the test PostgreSQL server
// (run it with the environment ./test.sh gives, e.g. inside scripts/pg-throwaway.sh): the
// administrator's backup (pg_dump, packed into the archive) beside pg_dump -Fc run straight plus
// packing its output with TBackupFile, and the administrator's restore (a new database, loaded,
// checked, swapped in) beside pg_restore into an empty database run straight. Best of three each,
// alternating.
#include "base/CarpetaPrograma.h"
#include "data/BackupFile.h"
#include "data/BackupServidorRed.h"
#include "tests/common/ServidorPrueba.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// The backup administrator is created with this password and the connection data below carries it
// too, so both uses have to share the one constant.
const QString kClave = QStringLiteral("Clave-Bench-1234");

// Wall time of one call to F, in seconds: 2,500,000,000 ns comes back as 2.5. Whatever F does is
// counted, so set-up and cleaning belong outside it.
double Segundos(const std::function<void()>& F) {
    QElapsedTimer t;
    t.start();
    F();
    return double(t.nsecsElapsed()) / 1e9;
}

// Runs a PostgreSQL client program to its end. The server and user travel in PGHOST, PGPORT and
// PGUSER, so Args names only the database, the files and the options. A non-zero exit code ends
// the whole benchmark, as the time of a failed run would mean nothing.
void Ejecutar(const QString& Programa, const QStringList& Args) {
    QProcess p;
    // Starting from the inherited environment keeps PATH and the other variables the client
    // programs may need; an empty one would drop them.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("PGHOST"), qEnvironmentVariable("TEVO_PG_HOST"));
    e.insert(QStringLiteral("PGPORT"), qEnvironmentVariable("TEVO_PG_PORT"));
    e.insert(QStringLiteral("PGUSER"), qEnvironmentVariable("TEVO_PG_USER"));
    p.setProcessEnvironment(e);
    p.start(Programa, Args);
    // -1 lifts QProcess's default limit of 30 seconds, which a dump of many rows can exceed.
    p.waitForFinished(-1);
    if (p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(Programa), p.readAllStandardError().constData());
        std::exit(1);
    }
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The archive's title is enciphered with the program's keys, beside the built program.
    Usar_Carpeta_Programa(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"),
                          QStringLiteral("AdminColeccionesTevo"));
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    tServidorPrueba srv;
    if (!srv.Disponible()) {
        std::fprintf(stderr, "no test PostgreSQL server (TEVO_PG_HOST)\n");
        return 1;
    }
    const QString adm = srv.Administrador_Backup(kClave);
    // Realistic rows: titles, authors' keys, notes, dates.
    srv.Admin().Ejecutar(QStringLiteral(
        "INSERT INTO BdLibros (sTitulo, sSubtitulo, sIsbn, mNotas, FechaCompra) "
        "SELECT 'Book ' || g || ' of the collection', 'Part ' || (g % 12), lpad((g::bigint * 7919 % 1000000007)::text, 13, '9'), "
        "repeat('A note about book ' || g || '. ', 1 + g % 5), DATE '2000-01-01' + (g % 8000) "
        "FROM generate_series(1, %1) g")
                             .arg(n));
    // Gives the planner statistics for the new rows now, so that the first timed round does not
    // depend on when autovacuum reaches them.
    srv.Admin().Ejecutar(QStringLiteral("ANALYZE"));
    // PostgreSQL refuses to rename or drop a database that other sessions are using, so the
    // loading connection is not kept open into the restores.
    srv.Cerrar_Admin();
    // PostgreSQL folds unquoted role names to lower case but compares a login name exactly, hence
    // toLower().
    const tDatosConexionPostgres d = srv.Datos(adm.toLower(), kClave);
    QTemporaryDir tmp;
    const QString pg_dump = Programa_Cliente_Postgres(QStringLiteral("pg_dump"), 15);
    const QString pg_restore = Programa_Cliente_Postgres(QStringLiteral("pg_restore"), 15);
    // The starting values exceed any real time in seconds, so the first round's std::min replaces
    // them.
    double nuestro = 1e9, directo = 1e9, r_nuestro = 1e9, r_directo = 1e9;
    // Each backup round writes both files again, and the restore loop reads the ones the third
    // round left. The backups must therefore run first.
    const QString archivo = tmp.filePath(QStringLiteral("copia.bck"));
    const QString volcado = tmp.filePath(QStringLiteral("directo.dump"));
    for (int i = 0; i < 3; ++i) {
        nuestro = std::min(nuestro, Segundos([&] { Hacer_Backup_Red(d, archivo); }));
        directo = std::min(directo, Segundos([&] {
                               // -Z0 leaves the custom-format dump uncompressed, so the data is
                               // compressed once, by TBackupFile below, and not twice.
                               Ejecutar(pg_dump, {QStringLiteral("-Fc"), QStringLiteral("-Z0"), QStringLiteral("-f"),
                                                  volcado, srv.Base_Datos()});
                               TBackupFile b;
                               b.BackupTitle = Titulo_Backup_Servidor(QStringLiteral("directo.bck"));
                               b.CompressionLevel = clMax;
                               if (!b.Backup({volcado}, tmp.filePath(QStringLiteral("directo.bck")))) std::exit(1);
                           }));
    }
    // A ratio above 1 means ours is slower: 12 s against 10 s prints 1.200.
    std::printf("backup of %d books: ours %.2f s, pg_dump -Fc + TBackupFile straight %.2f s, ratio %.3f\n", n, nuestro,
                directo, nuestro / directo);
    auto m = srv.Mantenimiento();
    for (int i = 0; i < 3; ++i) {
        r_nuestro = std::min(r_nuestro, Segundos([&] { Restaurar_Backup_Red(d, archivo, QStringLiteral("3.00")); }));
        srv.Quitar_Bases_Restauracion();
        // IF EXISTS covers a database left behind by a run that ended between the CREATE and the
        // final DROP.
        m->Ejecutar(QStringLiteral("DROP DATABASE IF EXISTS bench_vacia"));
        // template0 holds no local additions that could clash with the dumped objects. Creating
        // the database stays outside the timed call, so the straight side is charged for the load
        // alone.
        m->Ejecutar(QStringLiteral("CREATE DATABASE bench_vacia TEMPLATE template0"));
        r_directo = std::min(r_directo, Segundos([&] {
                                 Ejecutar(pg_restore, {QStringLiteral("-d"), QStringLiteral("bench_vacia"),
                                                       QStringLiteral("--no-owner"), QStringLiteral("--single-transaction"),
                                                       volcado});
                             }));
        m->Ejecutar(QStringLiteral("DROP DATABASE bench_vacia"));
    }
    std::printf("restore of %d books: ours %.2f s, pg_restore into an empty database straight %.2f s, ratio %.3f\n", n,
                r_nuestro, r_directo, r_nuestro / r_directo);
    return 0;
}
