// The books module window over 1,000,000 generated books (or the number given as the first
// argument) with 2,000 authors, 50 groups and 200 subjects, on a copy of the program's default
// data: opening the module, a title filter typed, an author chosen and the state changed, each
// until the window shows its first rows, beside the same SQL run straight on SQLite (first 100
// rows and the count), in turns, best of three; Enter pressed in the title box, beside the plain
// LIKE straight. Then memory while the grid is scrolled to the
// last book, and the engine's plan of every statement the window ran.
#include "bench/MedidasModulo.h"
#include "catalogues/books/EditarLibro.h"
#include "catalogues/books/Libros.h"
#include "catalogues/common/ComboFiltroLookup.h"
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/Grid.h"
#include "platform/grid/SumarioGrid.h"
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
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <cstdio>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

using namespace MedidasModulo;

int main(int argc, char** argv) {
    Pantalla_Sin_Display();
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    Registrar_Editor_Libros();  // as the program's start does: the save line opens it
    const qint64 libros = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    QTemporaryDir temporal;
    const QString fichero = Preparar_Programa(temporal);
    if (fichero.isEmpty()) return 1;
    // A second argument names a folder where the generated books are kept for the next run (a
    // million realistic rows take minutes to make): they are copied in instead of made again.
    const QString guardado = argc > 2 ? QDir(QFile::decodeName(argv[2])).filePath(QStringLiteral("libros_%1.db").arg(libros))
                                      : QString();
    QElapsedTimer g;
    g.start();
    if (Copiar_Libros_Guardados(fichero, guardado)) printf("kept books copied from %s\n", qPrintable(guardado));
    TFormModuloDatos m;
    tConexion& cx = Preparar_Modulo(m);
    qint64 primer_autor = 0, primera_materia = 0;
    Libros_Generados(cx, guardado, libros, primer_autor, primera_materia);
    printf("%lld books ready in %.0f ms\n", libros, g.nsecsElapsed() / 1e6);

    // From here the program's statements are traced, for the straight side of each step.
    sqlite3* db = Abrir_Directo(fichero, cx);

    // For a profiler: the window opened and closed the given number of times, and nothing else.
    if (const int vueltas = qEnvironmentVariableIntValue("TEVO_SOLO_APERTURAS"); vueltas > 0) {
        for (int i = 0; i < vueltas; ++i) printf("opened in %.1f ms\n", Abrir_Y_Cerrar<TFormLibros>(1));
        return 0;
    }
    const double rss_inicio = Rss_Mb();
    // The window made and shown until its first rows are painted, beside its first page and
    // count straight (what the program itself ran on BdLibros), in turns, best of three.
    std::unique_ptr<TFormLibros> ventana;
    Medir_Apertura("books module opened with its first rows", ventana, 1, db, QStringLiteral("BdLibros"));
    TFormLibros& w = *ventana;
    QElapsedTimer t;
    // The footer's sum comes after the rows are painted: the window is at rest once it shows.
    Esperar_Pie(w);
    // With TEVO_SOLO_APERTURA set, the open alone (and the plans of its statements).
    if (qEnvironmentVariableIsSet("TEVO_SOLO_APERTURA")) {
        ventana.reset();
        Terminar(db);
        return 0;
    }

    struct tPaso {
        const char* Nombre;
        std::function<void()> Hacer, Deshacer;
    };
    w.TimerFiltro->setInterval(0);  // the typing pause is the user's
    const tPaso pasos[] = {
        {"title filter \"libro 0999\" typed",
         [&] { w.edFiltroTitulo->setText(QStringLiteral("libro 0999")); },
         [&] { w.edFiltroTitulo->setText(QString()); }},
        {"title filter \"river\" typed (a word in one title of six)",
         [&] { w.edFiltroTitulo->setText(QStringLiteral("river")); },
         [&] { w.edFiltroTitulo->setText(QString()); }},
        {"title filter \"canción\" typed (accented)",
         [&] { w.edFiltroTitulo->setText(QStringLiteral("canción")); },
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
    // For a profiler: the step whose name starts with TEVO_REPETIR_PASO, done and undone 100
    // times, and nothing else after it. With TEVO_REPETIR_MARCAS set, each turn's span from the
    // step to its rows shown is printed on the monotonic clock (perf record -k mono), so that a
    // profile can be cut to those spans and leave the undoing and the footer's sum out.
    if (const QString solo = qEnvironmentVariable("TEVO_REPETIR_PASO"); !solo.isEmpty()) {
        const bool marcas = qEnvironmentVariableIsSet("TEVO_REPETIR_MARCAS");
        const auto monotono = [] {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            return ts.tv_sec + ts.tv_nsec / 1e9;
        };
        for (const tPaso& p : pasos) {
            if (!QString::fromUtf8(p.Nombre).startsWith(solo)) continue;
            double hacer = 0;
            for (int i = 0; i < 100; ++i) {
                const double desde = monotono();
                t.start();
                p.Hacer();
                Esperar(w);
                if (marcas) printf("span %.6f %.6f\n", desde, monotono());
                Esperar_Pie(w);
                hacer += Ms(t.nsecsElapsed());
                p.Deshacer();
                Esperar(w);
                Esperar_Pie(w);
            }
            printf("%s: %.1f ms on average over 100 turns\n", p.Nombre, hacer / 100);
        }
        ventana.reset();
        Terminar(db);
        return 0;
    }
    for (const tPaso& p : pasos) {
        double nuestro = 1e18, directo = 1e18, like = 1e18, con_pie = 1e18;
        QString listados;
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            p.Deshacer();
            Esperar(w);
            Esperar_Pie(w);
            t.start();
            p.Hacer();
            Esperar(w);
            nuestro = std::min(nuestro, Ms(t.nsecsElapsed()));
            Esperar_Pie(w);
            con_pie = std::min(con_pie, Ms(t.nsecsElapsed()));
            listados = w.PanelNumReg->text();
            directo = std::min(directo, Directo(db, Sql_Lista(w)));
            // The title box beside the engine's own LIKE (case-insensitive as far as it goes).
            QString plano = Sql_Lista(w);
            plano.replace(QRegularExpression(QStringLiteral("(\\w+) COLLATE TEVO_NOCASE like"), QRegularExpression::CaseInsensitiveOption),
                          QStringLiteral("\\1 like"));
            if (plano != Sql_Lista(w)) like = std::min(like, Directo(db, plano));
        }
        printf("%s: %.1f ms (%s listed), %.1f ms with the footer's sum; straight SQL (100 rows + count) %.1f ms; "
               "ratio %.2f (%.2f with the sum)\n",
               p.Nombre, nuestro, qPrintable(listados), con_pie, directo, nuestro / directo, con_pie / directo);
        if (like < 1e17)
            printf("    beside the plain LIKE straight (100 rows + count) %.1f ms; ratio %.2f (%.2f with the sum)\n", like,
                   nuestro / like, con_pie / like);
        p.Deshacer();
        Esperar(w);
    }

    // Enter pressed in the title box as a user presses it, right after typing (the typing pause
    // at its own length, the window active): from the key until the list shows its rows, beside
    // the same plain LIKE straight (first 100 rows and the count), in turns, best of three.
    {
        w.TimerFiltro->setInterval(500);
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        double nuestro = 1e18, con_pie = 1e18, like = 1e18;
        QString listados;
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            w.edFiltroTitulo->setText(QString());
            Esperar(w);
            Esperar_Pie(w);
            w.edFiltroTitulo->setFocus();
            w.edFiltroTitulo->setText(QStringLiteral("river"));
            t.start();
            QTest::keyClick(w.edFiltroTitulo, Qt::Key_Return);
            Esperar(w);
            nuestro = std::min(nuestro, Ms(t.nsecsElapsed()));
            Esperar_Pie(w);
            con_pie = std::min(con_pie, Ms(t.nsecsElapsed()));
            listados = w.PanelNumReg->text();
            QString plano = Sql_Lista(w);
            plano.replace(QRegularExpression(QStringLiteral("(\\w+) COLLATE TEVO_NOCASE like"), QRegularExpression::CaseInsensitiveOption),
                          QStringLiteral("\\1 like"));
            like = std::min(like, Directo(db, plano));
        }
        printf("Enter in the title box after \"river\" typed: %.1f ms (%s listed), %.1f ms with the footer's sum; "
               "the plain LIKE straight (100 rows + count) %.1f ms; ratio %.2f (%.2f with the sum)\n",
               nuestro, qPrintable(listados), con_pie, like, nuestro / like, con_pie / like);
        w.edFiltroTitulo->setText(QString());
        Esperar(w);
        w.TimerFiltro->setInterval(0);
        // The record commands are the grid's: the next steps work there.
        w.cxGrid->setFocus();
    }

    // A book in the middle of the list saved in its editor with a new price: from the accept
    // button to the window at rest (the footer's sum shown again), beside the same UPDATE
    // straight, in turns, best of three. The plain UPDATE runs on the program's own connection:
    // another one would wait for the list's open statement to let go of the file.
    {
        w.Suprimir_Filtros();
        Esperar(w);
        auto* programa = dynamic_cast<tConexionSqlite*>(&cx);
        if (!programa) return 1;
        sqlite3* rw = programa->Manejador();
        tDataset* lista = w.Ds->DataSet();
        Esperar_Pie(w);
        double guardar = 1e18, cerrar = 1e18, directo = 1e18;
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            lista->SetRecNo(lista->RecordCount() / 2 + vuelta);
            Esperar(w);
            QElapsedTimer reloj;
            QTimer sondeo;
            sondeo.setInterval(5);
            QObject::connect(&sondeo, &QTimer::timeout, [&] {
                TFormEditarLibro* e = nullptr;
                for (QWidget* v : QApplication::topLevelWidgets())
                    if (auto* x = qobject_cast<TFormEditarLibro*>(v); x && x->isVisible()) e = x;
                if (!e) return;
                sondeo.stop();
                e->Dataset()->FieldByName(QStringLiteral("PrecioCompra")).SetValue(10.0 + vuelta);
                reloj.start();
                e->BtnAceptarClick();
            });
            sondeo.start();
            w.AccEditar->trigger();
            sondeo.stop();
            if (!reloj.isValid()) {
                printf("book saved in the editor: the editor did not open (command %s); not measured\n",
                       w.AccEditar->isEnabled() ? "enabled" : "disabled");
                break;
            }
            cerrar = std::min(cerrar, Ms(reloj.nsecsElapsed()));
            Esperar(w);
            Esperar_Pie(w);
            guardar = std::min(guardar, Ms(reloj.nsecsElapsed()));
            const qint64 id = lista->FieldByName(QStringLiteral("Id")).AsInteger();
            QElapsedTimer r;
            r.start();
            const QByteArray sql = QStringLiteral("UPDATE BdLibros SET PrecioCompra = %1 WHERE Id = %2").arg(20 + vuelta).arg(id).toUtf8();
            sqlite3_exec(rw, sql.constData(), nullptr, nullptr, nullptr);
            directo = std::min(directo, Ms(r.nsecsElapsed()));
        }
        if (directo < 1e17)
            printf("book saved in the editor: dialog gone %.1f ms, at rest with the footer %.1f ms; straight UPDATE %.2f ms; "
               "ratio %.1f\n",
               cerrar, guardar, directo, guardar / directo);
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
    ventana.reset();
    printf("peak resident memory of the whole run: %.0f MB\n", Pico_Mb());
    Terminar(db);
    return 0;
}
