// Export of 100,000 books (or the number given as the first argument) from a grid view in grid
// mode to each of the four kinds (text, HTML, XML, .xls), beside writing the same rows as plain
// ";"-separated text with QFile straight from SQLite (the plain library doing the same work).
// Each figure is the best of three runs.
#include "platform/db/BaseDatos.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "shell/grids/ExportarGrid.h"
#include "shell/InstalarVentanas.h"

#include <QApplication>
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
    bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdLibros (Id INTEGER PRIMARY KEY AUTOINCREMENT, sTitulo VARCHAR(70), "
                                   "sAutor VARCHAR(40), Anio INTEGER, Precio FLOAT, FechaCompra DATE)"));
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(bd.Fichero_Local().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                               QByteArray::number(libros) +
                               ") INSERT INTO BdLibros (sTitulo, sAutor, Anio, Precio, FechaCompra) SELECT 'Libro \"' || "
                               "printf('%07d', i) || '\" & <co>', 'Autor ' || (i % 997), 1900 + i % 120, (i % 5000) / 100.0, "
                               "date('2000-01-01', '+' || (i % 4000) || ' days') FROM n";
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    tQuery q(bd, QStringLiteral("QryLibros"));
    q.SQL << QStringLiteral("SELECT Id, sTitulo, sAutor, Anio, Precio, FechaCompra FROM BdLibros ORDER BY Id");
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

    auto mejor = [](const std::function<void()>& F) {
        qint64 m = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            F();
            m = std::min(m, t.elapsed());
        }
        return m;
    };

    // The plain library: the same rows and columns from SQLite as quoted ";" text through QFile.
    const QString plano = dir.filePath(QStringLiteral("plano.txt"));
    const qint64 plano_ms = mejor([&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(bd.Fichero_Local().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT sTitulo, sAutor, Anio, Precio, FechaCompra FROM BdLibros ORDER BY Id", -1, &st, nullptr);
        QFile f(plano);
        f.open(QIODevice::WriteOnly);
        QByteArray linea;
        while (sqlite3_step(st) == SQLITE_ROW) {
            linea.clear();
            for (int c = 0; c < 5; ++c) {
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
    });

    printf("books: %d\n", libros);
    printf("plain SQLite + QFile, quoted ';' text: %lld ms (%lld bytes)\n", plano_ms, QFileInfo(plano).size());
    const char* nombres[] = {"text", "HTML", "XML", "xls"};
    for (int tipo = 0; tipo < 4; ++tipo) {
        const QString fichero = dir.filePath(QStringLiteral("libros.") + Extension_Exportacion(tipo));
        const qint64 ms = mejor([&] { Exportar_Vista(*vista, tipo, fichero, QStringLiteral("Books")); });
        printf("export to %-4s: %6lld ms (%lld bytes); ratio ours/plain: %.2f\n", nombres[tipo], ms,
               QFileInfo(fichero).size(), double(ms) / qMax<qint64>(1, plano_ms));
    }
    return 0;
}
