// Opening a books browse query and reading its first 100 rows through the engine, against the
// same SQL run directly with the SQLite library, on 100,000 generated books (or the number given
// as the first argument, e.g. 1000000; the second, if given, is the number of timed rounds).
#include "platform/db/BaseDatos.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

static const char* kSql =
    "select l.Id, l.sTitulo, l.AnioEdicion, a.sNombre as sAutor, e.sNombre as sEditorial from BdLibros l "
    "left join BdAutores a on a.Id = l.pAutor left join BdEditoriales e on e.Id = l.pEditorial";

// Each column read as its type, as the engine reads it (numbers as numbers, not made text).
template <bool Como_Texto>
__attribute__((noinline)) static void leer_directo(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kSql, -1, &st, nullptr);
    for (int n = 0; n < 100 && sqlite3_step(st) == SQLITE_ROW; ++n) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (Como_Texto) {
                (void)sqlite3_column_text(st, c);
                continue;
            }
            switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: (void)sqlite3_column_int64(st, c); break;
                case SQLITE_FLOAT: (void)sqlite3_column_double(st, c); break;
                case SQLITE_NULL: break;
                default: (void)sqlite3_column_text(st, c); (void)sqlite3_column_bytes(st, c);
            }
        }
    }
    sqlite3_finalize(st);
}

// The list opened through the engine and its first 100 rows read, the title asked of each; with
// Justo, no move past the hundredth row.
__attribute__((noinline)) static void leer_motor(tBaseDatos& Bd, bool Justo) {
    tQuery q(Bd, QStringLiteral("QryLibros"));
    q.SQL << QString::fromLatin1(kSql);
    q.Open();
    for (int n = 0; !q.Eof();) {
        (void)q.FieldByName(QStringLiteral("sTitulo")).AsString();
        if (++n == 100 && Justo) break;
        q.Next();
        if (n == 100) break;
    }
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int libros = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    tSesion s(QStringLiteral("SesionBench"));
    tBaseDatos bd(s, QStringLiteral("DbBench"));
    bd.Directory = dir.path();
    bd.CrearSiFalta = true;
    bd.Open();
    bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdAutores (Id INTEGER PRIMARY KEY AUTOINCREMENT, sNombre VARCHAR(100))"));
    bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdEditoriales (Id INTEGER PRIMARY KEY AUTOINCREMENT, sNombre VARCHAR(100))"));
    bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdLibros (Id INTEGER PRIMARY KEY AUTOINCREMENT, sTitulo VARCHAR(70), "
                                   "pAutor INTEGER, pEditorial INTEGER, AnioEdicion INTEGER, fPrestado BOOLEAN)"));
    QElapsedTimer g;
    g.start();
    bd.StartTransaction();
    for (int i = 1; i <= 5000; ++i) bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdAutores (sNombre) VALUES (?)"), {QStringLiteral("Autor %1").arg(i)});
    for (int i = 1; i <= 500; ++i) bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdEditoriales (sNombre) VALUES (?)"), {QStringLiteral("Editorial %1").arg(i)});
    for (int i = 1; i <= libros; ++i)
        bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, pAutor, pEditorial, AnioEdicion) VALUES (?, ?, ?, ?)"),
                        {QStringLiteral("Libro número %1").arg(i), 1 + i % 5000, 1 + i % 500, 1950 + i % 70});
    bd.Commit();
    printf("generated %d books in %lld ms\n", libros, g.elapsed());

    const int vueltas = argc > 2 ? QByteArray(argv[2]).toInt() : 20;  // more rounds for a profiler
    qint64 motor_ns = 0, justo_ns = 0, directo_ns = 0, nueva_ns = 0, sin_mutex_ns = 0;
    // The bare side on a connection open all along, as the engine's is: a connection opened for
    // each round would read the schema and fill a cold page cache inside the timed part.
    sqlite3* abierta = nullptr;
    sqlite3_open_v2(bd.Fichero_Local().toUtf8().constData(), &abierta, SQLITE_OPEN_READONLY, nullptr);
    Leer_Mapeado(abierta, bd.Fichero_Local());
    // The engine opens its connections without their own mutex (each is used by one thread):
    // the bare side so opened too, printed beside, shows what that alone is worth.
    sqlite3* sin_mutex = nullptr;
    sqlite3_open_v2(bd.Fichero_Local().toUtf8().constData(), &sin_mutex, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    Leer_Mapeado(sin_mutex, bd.Fichero_Local());
    // Each side is a function of its own, so that a profiler can count one side alone
    // (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='leer_motor*', or 'void leer_directo<false>*'
    // for the bare side).
    for (int v = 0; v < vueltas; ++v) {
        QElapsedTimer t;
        t.start();
        leer_motor(bd, false);
        motor_ns += t.nsecsElapsed();

        // The same with no move past the hundredth row: the loop above, as a list walked with
        // Next does, stands on row 101 at the end (one row more than the bare side reads).
        t.restart();
        leer_motor(bd, true);
        justo_ns += t.nsecsElapsed();

        t.restart();
        leer_directo<false>(abierta);
        directo_ns += t.nsecsElapsed();

        t.restart();
        leer_directo<false>(sin_mutex);
        sin_mutex_ns += t.nsecsElapsed();

        // As this bench measured before: a new connection each round (its opening not timed), every
        // column made text.
        sqlite3* db = nullptr;
        sqlite3_open_v2(bd.Fichero_Local().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        Leer_Mapeado(db, bd.Fichero_Local());
        t.restart();
        leer_directo<true>(db);
        nueva_ns += t.nsecsElapsed();
        sqlite3_close(db);
    }
    sqlite3_close(abierta);
    sqlite3_close(sin_mutex);
    const double motor = motor_ns / 1e6 / vueltas, directo = directo_ns / 1e6 / vueltas;
    printf("open + first 100 rows, %d books: engine %.3f ms, SQLite directly %.3f ms, ratio %.2f\n", libros, motor,
           directo, motor / directo);
    printf("open + exactly 100 rows (no move to row 101): engine %.3f ms, ratio %.2f\n", justo_ns / 1e6 / vueltas,
           justo_ns / 1e6 / vueltas / directo);
    printf("SQLite directly on a connection without its mutex, as the engine's: %.3f ms (first 100 rows ratio %.2f)\n",
           sin_mutex_ns / 1e6 / vueltas, motor / (sin_mutex_ns / 1e6 / vueltas));
    printf("SQLite directly, new connection each round, columns as text (the earlier bare side): %.3f ms (first 100 rows ratio %.2f)\n",
           nueva_ns / 1e6 / vueltas, motor / (nueva_ns / 1e6 / vueltas));

    QElapsedTimer t;
    t.start();
    tQuery q(bd, QStringLiteral("QryLibros"));
    q.SQL << QString::fromLatin1(kSql);
    q.Open();
    q.SetRecNo(libros / 2);
    printf("jump to row %d: %.3f ms; record count %lld\n", libros / 2, t.nsecsElapsed() / 1e6, q.RecordCount());
    return 0;
}
