// The books module window over 1,000,000 generated books (or the number given as the first
// argument) with 2,000 authors, 50 groups and 200 subjects, on a copy of the program's default
// data: opening the module, a title filter typed, an author chosen and the state changed, each
// until the window shows its first rows, beside the same SQL run straight on SQLite (first 100
// rows and the count), in turns, best of three. Then memory while the grid is scrolled to the
// last book, and the engine's plan of every statement the window ran.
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
double Ms(qint64 Ns) { return Ns / 1e6; }

// Every statement the engine was handed while recording, in order, without repeats.
QStringList g_sentencias;
bool g_grabando = false;
QtMessageHandler g_anterior = nullptr;
// With TEVO_BENCH_TRAZA set, every statement goes to stderr with the time since the one before,
// which shows where a slow step spends it.
QElapsedTimer g_traza;
void Manejador(QtMsgType Tipo, const QMessageLogContext& Contexto, const QString& Texto) {
    if (g_grabando && Contexto.category && qstrcmp(Contexto.category, "tevo.db") == 0) {
        if (qEnvironmentVariableIsSet("TEVO_BENCH_TRAZA")) {
            fprintf(stderr, "%8.1f ms  %s\n", g_traza.isValid() ? g_traza.nsecsElapsed() / 1e6 : 0.0,
                    qPrintable(Texto.left(160).simplified()));
            g_traza.start();
        }
        static const QRegularExpression re(QStringLiteral("^SQLite(?: rows from \\d+ :)?:? (.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
        const auto m = re.match(Texto);
        if (m.hasMatch()) {
            QString s = m.captured(1).trimmed();
            s.replace(QRegularExpression(QStringLiteral(" LIMIT -1 OFFSET \\?$")), QString());
            if (!g_sentencias.contains(s)) g_sentencias << s;
        }
        return;
    }
    if (g_anterior) g_anterior(Tipo, Contexto, Texto);
}

double Rss_Mb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> c = f.readAll().split(' ');
    return c.size() > 1 ? c[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The list's statement straight on SQLite: its first 100 rows and its count.
double Directo(sqlite3* Db, const QString& Sql) {
    QElapsedTimer t;
    t.start();
    const QString sql = Dialecto::Traducir(Sql, tMotor::Sqlite).Sql;
    const QStringList sentencias{sql + QStringLiteral(" LIMIT 100"),
                                 QStringLiteral("SELECT count(*) FROM (%1)").arg(Dialecto::Sin_Orden(sql))};
    for (const QString& s : sentencias) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(Db, s.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            printf("    (%s: %s)\n", sqlite3_errmsg(Db), qPrintable(s));
            return -1;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_finalize(st);
    }
    return Ms(t.nsecsElapsed());
}

void Plan(sqlite3* Db, const QString& Sql) {
    printf("  %s\n", qPrintable(Sql));
    sqlite3_stmt* st = nullptr;
    const QByteArray s = ("EXPLAIN QUERY PLAN " + Sql).toUtf8();
    if (sqlite3_prepare_v2(Db, s.constData(), -1, &st, nullptr) != SQLITE_OK) {
        printf("    (%s)\n", sqlite3_errmsg(Db));
        return;
    }
    while (sqlite3_step(st) == SQLITE_ROW) printf("    %s\n", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
}

// Runs the events until the window's list has settled: the query open and its count shown.
void Esperar(TFormLibros& W) {
    QApplication::processEvents();
    while (W.TimerFiltro->isActive()) QApplication::processEvents();
    QApplication::processEvents();
}

QString Sql_Lista(TFormLibros& W) {
    auto* q = dynamic_cast<tQuery*>(W.Ds->DataSet());
    return q ? q->SQL.join(QLatin1Char(' ')) : QString();
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    const qint64 libros = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const QString origen = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    QTemporaryDir temporal;
    const QDir programa(temporal.path());
    const QString datos = programa.filePath(QStringLiteral("Datos"));
    QDir().mkpath(datos);
    const QString fichero = QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD));
    const QString claves = programa.filePath(QStringLiteral("ColeccionesTevo_claves.ini"));
    if (!QFile::copy(QDir(origen).filePath(QStringLiteral("Datos/")) + QLatin1String(NOMBRE_FICHERO_BD), fichero) ||
        !QFile::copy(QDir(origen).filePath(QStringLiteral("ColeccionesTevo_claves.ini")), claves)) {
        fprintf(stderr, "no program folder with default data at %s (build the program first)\n", qPrintable(origen));
        return 1;
    }
    QFile(fichero).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Usar_Carpeta_Programa(programa.path(), QStringLiteral("ColeccionesTevo"));
    Inicializar_Comun();
    Opciones.sDirectorioDatos = datos;
    Opciones.fRecordarParametros = 0;
    Servidor_Conectado = false;

    // A message would wait for a click nobody gives: it is printed and answered yes.
    Instalar_Manejador_Avisos([](const QString& Titulo, const QString& Mensaje, bool, uint8_t, uint8_t) {
        fprintf(stderr, "message: %s: %s\n", qPrintable(Titulo), qPrintable(Mensaje));
        return true;
    });
    setvbuf(stdout, nullptr, _IOLBF, 0);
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

    QLoggingCategory::setFilterRules(QStringLiteral("tevo.db.debug=true"));
    g_anterior = qInstallMessageHandler(Manejador);
    g_grabando = true;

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
    g_grabando = false;

    printf("plans of the statements the window ran:\n");
    for (const QString& s : g_sentencias) Plan(db, s);
    ventana.reset();
    sqlite3_close(db);
    return 0;
}
