// Export of 100,000 books (or the number given as the first argument) from a grid view in grid
// mode to each of the four kinds (text, HTML, XML, .xls), beside writing the same rows as plain
// ";"-separated text with QFile straight from SQLite (the plain library doing the same work).
// The plain write and the four kinds take turns; each figure is the best of three turns (or of the
// number given as the second argument). Each file's digest and the memory each kind took follow.
// A third argument names the kinds to run by number (text 0, HTML 1, XML 2, .xls 3), say "3"
// to profile one of them.
#include "platform/db/BaseDatos.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "shell/grids/ExportarGrid.h"
#include "shell/InstalarVentanas.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    const int libros = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    tSesion s(QStringLiteral("SesionBench"));
    tBaseDatos bd(s, QStringLiteral("DbBench"));
    bd.Directory = dir.path();
    bd.CrearSiFalta = true;
    bd.Open();
    // Rows as a real collection has them (about 480 bytes): a title and subtitle, an author and a
    // publisher that repeat, notes and a description of their own.
    bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdLibros (Id INTEGER PRIMARY KEY AUTOINCREMENT, sTitulo VARCHAR(70), "
                                   "sSubtitulo VARCHAR(70), sAutor VARCHAR(40), sEditorial VARCHAR(40), Anio INTEGER, "
                                   "Precio FLOAT, FechaCompra DATE, sNotas VARCHAR(255), sDescripcion VARCHAR(255))"));
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(bd.Fichero_Local().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        Leer_Mapeado(db, bd.Fichero_Local());
        const QByteArray sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                               QByteArray::number(libros) +
                               ") INSERT INTO BdLibros (sTitulo, sSubtitulo, sAutor, sEditorial, Anio, Precio, FechaCompra, sNotas, "
                               "sDescripcion) SELECT 'Libro \"' || printf('%07d', i) || '\" & <co> of the long river', "
                               "substr('A companion to the history of the northern coast and its people', 1 + i % 20, 25 + i % 30), "
                               "'Autor ' || (i % 997), 'Editorial ' || (i % 113), 1900 + i % 120, (i % 5000) / 100.0, "
                               "date('2000-01-01', '+' || (i % 4000) || ' days'), "
                               "'Bought at the fair; ' || printf('%d', i * 7919 % 100003) || ' pages read, the cover " 
                               "slightly worn at the corners, a dedication by the author on the first page and a few "
                               "notes in pencil in the margins of the second part, ' || substr('kept on the shelf of the "
                               "study beside the atlas and the dictionaries of the family', 1 + i % 30), "
                               "'The story of ' || printf('%d', i) || ' travellers who cross the mountains in winter, told by "
                               "the youngest of them many years later, when the roads have changed' FROM n";
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    tQuery q(bd, QStringLiteral("QryLibros"));
    q.SQL << QStringLiteral("SELECT Id, sTitulo, sSubtitulo, sAutor, sEditorial, Anio, Precio, FechaCompra, sNotas, "
                            "sDescripcion FROM BdLibros ORDER BY Id");
    tFuenteDatos ds;
    ds.SetDataSet(&q);
    q.Open();
    QWidget form;
    auto* grid = new tGrid(&form);
    tVistaGrid* vista = grid->CreateView(tTipoVista::Tabla);
    vista->DataController()->SetGridMode(true);
    vista->SetDataSource(&ds);
    vista->CreateAllItems();
    vista->GetColumnByFieldName(QStringLiteral("Id"))->SetVisible(false);

    // The plain library: the same rows and columns from SQLite as quoted ";" text through QFile.
    const QString plano = dir.filePath(QStringLiteral("plano.txt"));
    const auto escribir_plano = [&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(bd.Fichero_Local().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        Leer_Mapeado(db, bd.Fichero_Local());
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT sTitulo, sSubtitulo, sAutor, sEditorial, Anio, Precio, FechaCompra, sNotas, sDescripcion "
                           "FROM BdLibros ORDER BY Id",
                           -1, &st, nullptr);
        QFile f(plano);
        f.open(QIODevice::WriteOnly);
        QByteArray linea;
        while (sqlite3_step(st) == SQLITE_ROW) {
            linea.clear();
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c) linea += ';';
                linea += '"';
                linea += QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, c))).replace('"', "\"\"");
                linea += '"';
            }
            linea += "\r\n";
            f.write(linea);
        }
        f.close();
        sqlite3_finalize(st);
        sqlite3_close(db);
    };

    // In turns: the plain write, then each kind; each keeps its best time and the most memory it
    // took above what the process held before it (flat memory: the same figure at any row count).
    const char* nombres[] = {"text", "HTML", "XML", "xls"};
    const int vueltas = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 3;
    const QByteArray tipos = argc > 3 ? QByteArray(argv[3]) : QByteArray("0123");
    qint64 plano_ms = std::numeric_limits<qint64>::max();
    qint64 ms[4];
    std::fill(std::begin(ms), std::end(ms), std::numeric_limits<qint64>::max());
    long memoria[4] = {0, 0, 0, 0};
    // The process's resident memory now and at its peak (kB); the peak can be set back to now.
    const auto estado_kb = [](const char* Campo) {
        QFile f(QStringLiteral("/proc/self/status"));
        if (!f.open(QIODevice::ReadOnly)) return 0L;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith(Campo)) return l.mid(int(qstrlen(Campo))).trimmed().split(' ').value(0).toLong();
        return 0L;
    };
    const auto reiniciar_pico = [] {
        QFile f(QStringLiteral("/proc/self/clear_refs"));
        if (f.open(QIODevice::WriteOnly)) f.write("5");
    };
    const auto medir = [](const std::function<void()>& F) {
        QElapsedTimer t;
        t.start();
        F();
        return t.elapsed();
    };
    for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
        plano_ms = std::min(plano_ms, medir(escribir_plano));
        for (int tipo = 0; tipo < 4; ++tipo) {
            if (!tipos.contains(char('0' + tipo))) continue;
            const QString fichero = dir.filePath(QStringLiteral("libros.") + Extension_Exportacion(tipo));
            reiniciar_pico();
            const long antes = estado_kb("VmRSS:");
            ms[tipo] = std::min(ms[tipo], medir([&] { Exportar_Vista(*vista, tipo, fichero, QStringLiteral("Books")); }));
            memoria[tipo] = std::max(memoria[tipo], estado_kb("VmHWM:") - antes);
        }
    }
    // Each file's digest, to show the files are the same before and after a change of the writer.
    const auto huella = [](const QString& Fichero) {
        QFile f(Fichero);
        return f.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex().left(12)
                   : QByteArray("-");
    };

    printf("books: %d, best of %d turns\n", libros, vueltas);
    printf("plain SQLite + QFile, quoted ';' text: %lld ms (%lld bytes)\n", plano_ms, QFileInfo(plano).size());
    for (int tipo = 0; tipo < 4; ++tipo) {
        if (!tipos.contains(char('0' + tipo))) continue;
        const QString fichero = dir.filePath(QStringLiteral("libros.") + Extension_Exportacion(tipo));
        printf("export to %-4s: %6lld ms (%lld bytes, sha1 %s, %ld MB more at its peak); ratio ours/plain: %.2f\n",
               nombres[tipo], ms[tipo], QFileInfo(fichero).size(), huella(fichero).constData(), memoria[tipo] / 1024,
               double(ms[tipo]) / qMax<qint64>(1, plano_ms));
    }
    return 0;
}
