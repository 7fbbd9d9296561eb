// The report of 100,000 books (or the number given as the first argument) from a grid view in
// grid mode, written to PDF: pages per second, the peak memory of the process, and the time
// against painting the same rows straight from SQLite into a QPdfWriter (the plain library
// doing the same work). The report keeps its pages on disk, so the peak must not grow with the
// number of pages.
#include "platform/db/BaseDatos.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "platform/report/FuenteInformeGrid.h"
#include "platform/report/Informe.h"
#include "platform/report/RenderizadorBandas.h"
#include "shell/InstalarVentanas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {
// Gives the highest resident memory the process has reached so far, which Linux reports in
// kilobytes. The figure never falls, so a step that frees what it took still shows, and two equal
// readings mean that the step between them stayed within an earlier peak.
long Pico_Kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}
}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, because Qt picks its platform plugin there; a value from
    // the environment is overwritten.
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
                                   "sAutor VARCHAR(40), Anio INTEGER, Precio FLOAT)"));
    {
        // The rows are generated on a connection of their own, closed at the end of this block,
        // before the grid's query opens.
        sqlite3* db = nullptr;
        sqlite3_open_v2(bd.Fichero_Local().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        Leer_Mapeado(db, bd.Fichero_Local());
        // One statement, so one implicit transaction, makes all the rows. Row 5000 becomes 'Libro
        // 0005000', 'Autor 15', year 1980 and price 0.0; dividing by 100.0 rather than 100 keeps
        // the cents. The zero padding gives the titles an equal width up to 9,999,999 books.
        const QByteArray sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                               QByteArray::number(libros) +
                               ") INSERT INTO BdLibros (sTitulo, sAutor, Anio, Precio) SELECT 'Libro ' || printf('%07d', i), "
                               "'Autor ' || (i % 997), 1900 + i % 120, (i % 5000) / 100.0 FROM n";
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Read once the data exists, so that the memory used in generating it is not put down to the
    // report.
    const long pico_inicio = Pico_Kb();

    tQuery q(bd, QStringLiteral("QryLibros"));
    q.SQL << QStringLiteral("SELECT Id, sTitulo, sAutor, Anio, Precio FROM BdLibros ORDER BY Id");
    tFuenteDatos ds;
    ds.SetDataSet(&q);
    q.Open();
    QWidget form;
    auto* grid = new tGrid(&form);
    tVistaGrid* vista = grid->CreateView(tTipoVista::Tabla);
    vista->DataController()->SetGridMode(true);
    vista->SetDataSource(&ds);
    vista->CreateAllItems();
    // Hiding the key leaves title, author, year and price, the same four columns that the plain
    // painting reads.
    vista->GetColumnByFieldName(QStringLiteral("Id"))->SetVisible(false);
    vista->GetColumnByFieldName(QStringLiteral("sTitulo"))->SetWidth(220);

    // Timing starts with the query open and the columns made: it covers the report's objects, its
    // pages and the PDF.
    QElapsedTimer t;
    t.start();
    tFuenteInformeGrid fuente(*vista);
    tDisenoInforme d;
    d.Titulo = QStringLiteral("Books");
    d.Cabecera = {QStringLiteral("Books (table)"), QString(), QStringLiteral("ColeccionesTevo")};
    d.Pie = {QString(), QStringLiteral("Page[Page # of Pages #]"), QStringLiteral("today")};
    tInforme inf;
    // The renderer is handed over to the report but works with the source and the design, so both
    // are declared before the report and are destroyed after it.
    inf.Poner_Generador(std::make_unique<tRenderizadorBandas>(fuente, d, inf));
    inf.Generar_Todo();
    const qint64 generar_ms = t.elapsed();
    // Taken between the two steps, so that growth from making the pages can be told from growth
    // from writing the PDF.
    const long pico_generado = Pico_Kb();
    t.restart();
    inf.Guardar_Pdf(dir.filePath(QStringLiteral("informe.pdf")));
    const qint64 pdf_ms = t.elapsed();
    const long pico_pdf = Pico_Kb();
    const double total_s = (generar_ms + pdf_ms) / 1000.0;

    // The plain library: the same rows from SQLite painted as text lines into a PDF.
    t.restart();
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(bd.Fichero_Local().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        Leer_Mapeado(db, bd.Fichero_Local());
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT sTitulo, sAutor, Anio, Precio FROM BdLibros ORDER BY Id", -1, &st, nullptr);
        QPdfWriter pdf(dir.filePath(QStringLiteral("directo.pdf")));
        // At 254 dots per inch one unit is a tenth of a millimetre: the 50-unit rows are 5 mm high
        // and the 500-unit columns 50 mm wide.
        pdf.setResolution(254);
        QPainter p(&pdf);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(9);
        p.setFont(f);
        int y = 300, filas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Rows start from 300 to 2700 in steps of 50, which makes 49 a page. Testing before
            // drawing means that a new page is begun only when there is a row to put on it.
            if (y > 2700) {
                pdf.newPage();
                y = 300;
            }
            int x = 100;
            for (int c = 0; c < 4; ++c) {
                // SQLite turns the year and the price into text here. Its pointer lasts only until
                // the next step, and fromUtf8 copies the bytes before that.
                p.drawText(QRect(x, y, 500, 50), Qt::AlignLeft | Qt::AlignVCenter,
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
                x += 500;
            }
            y += 50;
            ++filas;
        }
        // Ending the painter completes the PDF, so that work falls inside the measured time.
        p.end();
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    const qint64 directo_ms = t.elapsed();

    printf("books: %d, pages: %d\n", libros, inf.Paginas());
    printf("report pages made: %lld ms; PDF written: %lld ms; %.1f pages/s in all\n", generar_ms, pdf_ms,
           inf.Paginas() / total_s);
    printf("peak memory: %ld kB before, %ld kB after making the pages, %ld kB after the PDF\n", pico_inicio, pico_generado,
           pico_pdf);
    // The divisor is at least 1 ms, which avoids a division by zero on very small runs. With 3000
    // ms for the report and 1500 ms for the plain painting the ratio is 2.00.
    printf("plain SQLite + QPdfWriter, same rows: %lld ms; ratio ours/plain: %.2f\n", directo_ms,
           double(generar_ms + pdf_ms) / qMax<qint64>(1, directo_ms));
    return 0;
}
