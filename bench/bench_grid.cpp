// A grid-mode table view over 1,000,000 generated books (or the number given as the first
// argument): time to the first paint, time per scroll step down to the end, pages read and the
// process's peak memory (VmHWM), beside the plain SQLite query over the same rows in the same
// run (first row, and every row stepped through).
#include "platform/db/BaseDatos.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "shell/InstalarVentanas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

// Both sides run this same text, so the plain query and the grid read the same seven columns of
// the same rows.
static const char* kSql = "SELECT Id, sTitulo, sAutor, Anio, Precio, fPrestado, FechaCompra FROM BdLibros";

// A line of /proc/self/status in kB.
static long Memoria_kB(const char* Clave) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // For a line such as "VmHWM:   123456 kB", cutting the key, trimming and splitting at the
    // space leaves 123456. The key is passed with its colon. The result is -1 if the file cannot
    // be opened or no line starts with the key.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(Clave)) return l.mid(int(qstrlen(Clave))).trimmed().split(' ').value(0).toLong();
    return -1;
}

int main(int argc, char** argv) {
    // QApplication picks its platform plugin while it is constructed, so this has to come first.
    // With neither variable set, the offscreen plugin lets the benchmark run without a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    const qint64 libros = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    QTemporaryDir dir;
    tSesion s(QStringLiteral("SesionBench"));
    tBaseDatos bd(s, QStringLiteral("DbBench"));
    bd.Directory = dir.path();
    bd.CrearSiFalta = true;
    bd.Open();
    bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdLibros (Id INTEGER PRIMARY KEY AUTOINCREMENT, sTitulo VARCHAR(70), "
                                   "sAutor VARCHAR(40), Anio INTEGER, Precio CURRENCY, fPrestado BOOLEAN, FechaCompra DATE)"));
    QElapsedTimer g;
    g.start();
    {
        sqlite3* db = nullptr;
        // Without SQLITE_OPEN_CREATE SQLite does not make a missing file, so the database and its
        // table must already have been created through bd above.
        sqlite3_open_v2(bd.Fichero_Local().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        Leer_Mapeado(db, bd.Fichero_Local());
        // A single INSERT fed by a recursive counter puts all the rows in one transaction, where a
        // commit per row would be far slower. Row 5001, for example, gets the title 'Libro
        // 0005001', 'Autor 16', the year 1981, the price 0.01, the loan flag 1 and the date
        // 2002-09-28.
        const QByteArray sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                               QByteArray::number(libros) +
                               ") INSERT INTO BdLibros (sTitulo, sAutor, Anio, Precio, fPrestado, FechaCompra) "
                               "SELECT 'Libro ' || printf('%07d', i), 'Autor ' || (i % 997), 1900 + i % 120, "
                               "(i % 5000) / 100.0, i % 2, date('2000-01-01', '+' || (i % 4000) || ' days') FROM n";
        char* error = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            fprintf(stderr, "generating: %s\n", error);
            return 1;
        }
        sqlite3_close(db);
    }
    printf("generated %lld books in %lld ms\n", libros, g.elapsed());
    // VmHWM is a high-water mark and does not fall when memory is freed. Each later reading
    // therefore includes every peak before it, and a stage shows up only by how far it raises the
    // mark.
    const long base_kB = Memoria_kB("VmHWM:");

    // The plain SQLite query: first row, then every row read.
    double sqlite_primera_ms = 0, sqlite_todas_ms = 0;
    {
        QElapsedTimer t;
        // The clock starts before the file is opened, so the first-row time includes opening the
        // database and preparing the query, just as the grid's time includes building its query
        // and widgets.
        t.start();
        sqlite3* db = nullptr;
        sqlite3_open_v2(bd.Fichero_Local().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        Leer_Mapeado(db, bd.Fichero_Local());
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kSql, -1, &st, nullptr);
        qint64 n = 0;
        if (sqlite3_step(st) == SQLITE_ROW) ++n;
        sqlite_primera_ms = t.nsecsElapsed() / 1e6;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Stepping alone does not hand over the values; asking for each column as text makes
            // SQLite decode and convert it, as a reader showing the rows would need.
            for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_text(st, c);
            ++n;
        }
        sqlite_todas_ms = t.nsecsElapsed() / 1e6;
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (n != libros) fprintf(stderr, "SQLite read %lld rows\n", n);
    }
    const long sqlite_kB = Memoria_kB("VmHWM:");

    // The grid-mode view.
    QElapsedTimer t;
    // Runs from creating the query to the end of the first grab, so opening the data, making the
    // columns and laying out the window are all in the first-paint figure.
    t.start();
    tQuery q(bd, QStringLiteral("QryLibros"));
    q.SQL << QString::fromLatin1(kSql);
    tFuenteDatos ds;
    ds.SetDataSet(&q);
    q.Open();
    tGrid grid;
    grid.resize(1000, 700);
    auto* v = static_cast<tVistaTablaGrid*>(grid.CreateView(tTipoVista::Tabla, QStringLiteral("cxGridDBTableView1")));
    // Grid mode is chosen before the data source is attached, so the view never meets these rows
    // in its default mode.
    v->DataController()->SetGridMode(true);
    v->SetDataSource(&ds);
    v->CreateAllItems();
    v->SetFooter(true);
    v->SetNavigatorVisible(true);
    grid.show();
    QApplication::processEvents();
    (void)grid.grab();
    const double primera_pintura_ms = t.nsecsElapsed() / 1e6;
    const long abierto_kB = Memoria_kB("VmHWM:");

    // Down to the end in 200 steps, each painted; then the last 2,000 rows one by one.
    QScrollBar* b = v->Tabla()->verticalScrollBar();
    double peor_ms = 0, total_ms = 0;
    int pasos = 0;
    // One timed scroll step. Grabbing the viewport paints it at once; with setValue alone the
    // repaint would wait for the event loop, and the time would miss the reading and drawing of
    // the rows.
    auto paso = [&](int Valor) {
        QElapsedTimer p;
        p.start();
        b->setValue(Valor);
        (void)v->Tabla()->viewport()->grab();
        const double ms = p.nsecsElapsed() / 1e6;
        peor_ms = std::max(peor_ms, ms);
        total_ms += ms;
        ++pasos;
    };
    // The product is computed in 64 bits because a maximum above 10,737,418 times 200 overflows an
    // int. With a maximum of 999,980 the first step goes to 4,999 and the last to 999,980 exactly.
    for (int i = 1; i <= 200; ++i) paso(int(qint64(b->maximum()) * i / 200));
    const long saltos_kB = Memoria_kB("VmHWM:");
    // These steps start at the end and move upwards one position at a time. On a short table the
    // scroll bar clamps values below its minimum.
    for (int i = 0; i < 2000; ++i) paso(b->maximum() - i);
    const long final_kB = Memoria_kB("VmHWM:");

    printf("rows %lld\n", libros);
    printf("plain SQLite:  first row %.2f ms, all rows %.1f ms, peak memory +%ld kB\n", sqlite_primera_ms, sqlite_todas_ms,
           sqlite_kB - base_kB);
    printf("grid mode:     first paint %.2f ms (ratio to SQLite's first row %.1f; to all rows %.3f)\n", primera_pintura_ms,
           primera_pintura_ms / std::max(sqlite_primera_ms, 1e-3), primera_pintura_ms / std::max(sqlite_todas_ms, 1e-3));
    // The average covers 2,200 steps, of which only 200 are long jumps, so it mostly reflects the
    // single-row ones; the worst time is taken over both kinds.
    printf("grid mode:     %d scroll steps, %.2f ms per step on average, worst %.2f ms\n", pasos, total_ms / pasos, peor_ms);
    printf("grid mode:     %llu pages read, %d in the window at the end\n",
           static_cast<unsigned long long>(v->DataController()->Paginas_Leidas()), v->DataController()->Paginas_En_Ventana());
    printf("peak memory (VmHWM): %ld kB after generating, %ld kB after SQLite, %ld kB after the first paint, "
           "%ld kB after 200 jumps, %ld kB after 2,000 more steps\n",
           base_kB, sqlite_kB, abierto_kB, saltos_kB, final_kB);
    // Unlike the peak, VmRSS is what the process holds at this moment and can go down.
    printf("current memory (VmRSS): %ld kB\n", Memoria_kB("VmRSS:"));
    return 0;
}
