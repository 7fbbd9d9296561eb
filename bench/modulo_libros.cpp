// The books module window over 1,000,000 generated books (or the number given as the first
// argument) with 2,000 authors, 50 groups and 200 subjects, on a copy of the program's default
// data: opening the module, a title filter typed, an author chosen and the state changed, each
// until the window shows its first rows, beside the same SQL run straight on SQLite (first 100
// rows and the count), in turns, best of three. Then memory while the grid is scrolled to the
// last book, and the engine's plan of every statement the window ran.
#include "bench/MedidasModulo.h"
#include "catalogues/books/Libros.h"
#include "catalogues/common/ComboFiltroLookup.h"
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "base/ManejadorAvisos.h"
#include "base/UsuarioActual.h"
#include "shell/grids/Config.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/InstalarVentanas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

namespace {
using namespace MedidasModulo;

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    const qint64 libros = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    QTemporaryDir temporal;
    const QString fichero = Preparar_Programa(temporal);
    if (fichero.isEmpty()) return 1;
    TFormModuloDatos m;
    // As the program's start wires the grid framework to the data module.
    Inicializar_UtilDevExpress(
        m.QryAux, nullptr, [&m](tDataset& D) { m.Callback_Construir_Query(D); },
        [&m](tDataset& D, QString& Condicion) { m.Callback_Filtro_Externo(D, Condicion); },
        &Opciones.fRecordarParametros, &Opciones.fExpandirGrupos);
    Usar_Base_Datos_Config(m.DbBds.get());
    tConexion& cx = m.DbBds->Conexion();
    QElapsedTimer g;
    g.start();
    cx.Ejecutar(QStringLiteral("BEGIN"));
    cx.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                               "INSERT INTO BdAgenda (sNombre, pFuncion) SELECT 'Author ' || printf('%04d', i), 9 FROM n"));
    cx.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                               "INSERT INTO BdMaterias (sNombre) SELECT 'Subject ' || printf('%03d', i) FROM n"));
    const qint64 primer_autor =
        cx.Valor(QStringLiteral("SELECT MIN(Id) FROM BdAgenda WHERE sNombre LIKE 'Author %'")).toLongLong();
    const qint64 primera_materia =
        cx.Valor(QStringLiteral("SELECT MIN(Id) FROM BdMaterias WHERE sNombre LIKE 'Subject %'")).toLongLong();
    cx.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO BdLibros (sTitulo, pAutor, pMateria, AnioEdicion, PrecioCompra, fPrestado, "
                               "FechaFinLectura) SELECT 'Libro ' || printf('%07d', i), %2 + (i * 7919) % 2000, "
                               "%3 + i % 200, 1900 + i % 120, (i % 5000) / 100.0, "
                               "CASE WHEN i % 50 = 0 THEN 1 WHEN i % 3 = 0 THEN 0 ELSE NULL END, "
                               "CASE WHEN i % 4 = 0 THEN '2020-01-01' ELSE NULL END FROM n")
                    .arg(libros)
                    .arg(primer_autor)
                    .arg(primera_materia));
    cx.Ejecutar(QStringLiteral("COMMIT"));
    cx.Ejecutar(QStringLiteral("ANALYZE"));
    printf("generated %lld books in %.0f ms\n", libros, g.nsecsElapsed() / 1e6);

    sqlite3* db = nullptr;
    sqlite3_open_v2(fichero.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    Registrar_Funciones_Texto(db);

    Grabar();

    const double rss_inicio = Rss_Mb();
    QElapsedTimer t;
    t.start();
    auto ventana = std::make_unique<TFormLibros>(nullptr, 1, 0, false);
    const double crear = Ms(t.nsecsElapsed());
    ventana->resize(1400, 900);
    ventana->show();
    Esperar(*ventana);
    const double abrir = Ms(t.nsecsElapsed());
    printf("window built in %.1f ms (filter lists, grid, pages, layouts), then shown\n", crear);
    TFormLibros& w = *ventana;
    printf("module opened with its first rows: %.1f ms (%s books listed); straight SQL %.1f ms\n", abrir,
           qPrintable(w.PanelNumReg->text()), Directo(db, Sql_Lista(w)));

    struct tPaso {
        const char* Nombre;
        std::function<void()> Hacer, Deshacer;
    };
    w.TimerFiltro->setInterval(0);  // the typing pause is the user's
    const tPaso pasos[] = {
        {"title filter \"libro 0999\" typed",
         [&] { w.edFiltroTitulo->setText(QStringLiteral("libro 0999")); },
         [&] { w.edFiltroTitulo->setText(QString()); }},
        {"author chosen", [&] { w.Elegir_Filtro(0, primer_autor + 17); }, [&] { w.Elegir_Filtro(0, -1); }},
        {"state changed to \"Not on loan\"",
         [&] {
             w.cbEstado->setCurrentIndex(5);
             Q_EMIT w.cbEstado->activated(5);
         },
         [&] {
             w.cbEstado->setCurrentIndex(-1);
             Q_EMIT w.cbEstado->activated(-1);
         }},
        {"author and \"Read\" together",
         [&] {
             w.Elegir_Filtro(0, primer_autor + 17);
             w.cbEstado->setCurrentIndex(1);
             Q_EMIT w.cbEstado->activated(1);
         },
         [&] { w.Suprimir_Filtros(); }},
    };
    for (const tPaso& p : pasos) {
        double nuestro = 1e18, directo = 1e18;
        QString listados;
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            p.Deshacer();
            Esperar(w);
            t.start();
            p.Hacer();
            Esperar(w);
            nuestro = std::min(nuestro, Ms(t.nsecsElapsed()));
            listados = w.PanelNumReg->text();
            directo = std::min(directo, Directo(db, Sql_Lista(w)));
        }
        printf("%s: %.1f ms (%s listed); straight SQL (100 rows + count) %.1f ms; ratio %.2f\n", p.Nombre, nuestro,
               qPrintable(listados), directo, nuestro / directo);
        p.Deshacer();
        Esperar(w);
    }

    // Memory while the grid goes from the first book to the last, page by page.
    w.Suprimir_Filtros();
    Esperar(w);
    const double rss_antes = Rss_Mb();
    t.start();
    tDataset* d = w.Ds->DataSet();
    d->Last();
    QApplication::processEvents();
    printf("scrolled to the last book in %.1f ms: memory %.1f MB before, %.1f MB after (%.1f MB at start)\n",
           Ms(t.nsecsElapsed()), rss_antes, Rss_Mb(), rss_inicio);
    auto* vista = w.cxGrid->ActiveView()->findChild<QAbstractItemView*>();
    if (vista) {
        QScrollBar* barra = vista->verticalScrollBar();
        double pico = Rss_Mb();
        for (int paso = 0; paso <= 20; ++paso) {
            barra->setValue(barra->minimum() + (barra->maximum() - barra->minimum()) * paso / 20);
            QApplication::processEvents();
            pico = std::max(pico, Rss_Mb());
        }
        printf("scroll bar dragged over the whole list in 20 steps: peak %.1f MB\n", pico);
    }
    Planes(db);
    ventana.reset();
    sqlite3_close(db);
    return 0;
}
