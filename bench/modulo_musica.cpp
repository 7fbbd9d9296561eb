// The music module window over 1,000,000 generated albums (or the number given as the first
// argument) and 2,000,000 songs in them (the second), with 20,000 music contacts (or the third), on
// a copy of the program's default data; rows as a real collection holds them (titles, artists,
// composers, a record label, styles, years, listening dates). Timed, each beside the list's own
// statements as the program ran them in the same round (from the engine's trace) run straight on
// SQLite, in turns, best of three: the window opened until it shows its first rows; an artist
// chosen in the first people slot under "All activities"; 1,000 albums stepped through with the
// songs page shown (the songs read for each album), also beside the same steps done with plain Qt
// widgets (a table view of the albums, one of the songs). After that, the songs page first shown on
// an album, beside its songs read straight plus a plain table view painting them; the peak resident
// memory, to set beside the books bench's at the same rows. Then the engine's plan of every
// statement it ran.
#include "bench/MedidasModulo.h"
#include "catalogues/music/Musica.h"
#include "catalogues/music/MusicaCancionesAlbum.h"
#include "platform/grid/Grid.h"
#include "platform/db/Query.h"
#include "shell/InstalarVentanas.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>

namespace {
using namespace MedidasModulo;

// A contact's name from its number: an artist, a composer, a band or a label (20,000 names).
const char* const kContacto =
    "(CASE {i} % 4 WHEN 0 THEN 'The ' WHEN 1 THEN '' WHEN 2 THEN 'Los ' ELSE 'DJ ' END) || "
    "(CASE ({i} / 4) % 25 WHEN 0 THEN 'Blue' WHEN 1 THEN 'Silver' WHEN 2 THEN 'Midnight' WHEN 3 THEN 'Electric' "
    " WHEN 4 THEN 'Golden' WHEN 5 THEN 'Velvet' WHEN 6 THEN 'Northern' WHEN 7 THEN 'Crystal' WHEN 8 THEN 'Wild' "
    " WHEN 9 THEN 'Lonely' WHEN 10 THEN 'Sonic' WHEN 11 THEN 'Café' WHEN 12 THEN 'Paper' WHEN 13 THEN 'Iron' "
    " WHEN 14 THEN 'Neon' WHEN 15 THEN 'Quiet' WHEN 16 THEN 'Royal' WHEN 17 THEN 'Summer' WHEN 18 THEN 'Urban' "
    " WHEN 19 THEN 'Little' WHEN 20 THEN 'Cosmic' WHEN 21 THEN 'Río' WHEN 22 THEN 'Black' WHEN 23 THEN 'Scarlet' "
    " ELSE 'Young' END) || ' ' || "
    "(CASE ({i} / 100) % 20 WHEN 0 THEN 'Rivers' WHEN 1 THEN 'Hearts' WHEN 2 THEN 'Machines' WHEN 3 THEN 'Strangers' "
    " WHEN 4 THEN 'Sisters' WHEN 5 THEN 'Quartet' WHEN 6 THEN 'Orchestra' WHEN 7 THEN 'Records' WHEN 8 THEN 'Wolves' "
    " WHEN 9 THEN 'Pilots' WHEN 10 THEN 'Dreamers' WHEN 11 THEN 'Tigers' WHEN 12 THEN 'Echoes' WHEN 13 THEN 'Saints' "
    " WHEN 14 THEN 'Kings' WHEN 15 THEN 'Trio' WHEN 16 THEN 'Ensemble' WHEN 17 THEN 'Sound' WHEN 18 THEN 'Band' "
    " ELSE 'Choir' END) || ' ' || ({i} / 2000 + 1)";

QString Contacto(const QString& I) { return QString::fromUtf8(kContacto).replace(QStringLiteral("{i}"), I); }

// Marks the songs page's rows painted (Inicio_Pie) once its list exists: the list is made by the
// step itself, so it is watched as soon as it is there.
class tVigiaCanciones : public QObject {
   public:
    explicit tVigiaCanciones(TFormMusica& W) : QObject(&W), m_w(W) {}
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() == QEvent::Paint && Inicio_Pie() < 0 && Reloj_Paso().isValid() && m_w.FormMusicaCancionesAlbumInfo) {
            auto* tabla = dynamic_cast<tVistaTablaGrid*>(m_w.FormMusicaCancionesAlbumInfo->gvTable);
            if (tabla && tabla->Tabla() && Objeto == tabla->Tabla()->viewport())
                Inicio_Pie() = Reloj_Paso().nsecsElapsed() / 1e6;
        }
        return false;
    }

   private:
    TFormMusica& m_w;
};
void Vigilar_Pintado_Canciones(TFormMusica& W) { qApp->installEventFilter(new tVigiaCanciones(W)); }

// The yardstick of a list's paint: the rows of Sql read into a plain item model and painted by a
// plain table view of the given size, in ms (the read itself not counted).
double Pintar_Tabla_Plana(sqlite3* Db, const QString& Sql, const QSize& Tamano) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(Db, Sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) return 0;
    std::vector<QVariantList> filas;
    QStringList columnas;
    for (int c = 0, n = sqlite3_column_count(st); c < n; ++c) columnas << QString::fromUtf8(sqlite3_column_name(st, c));
    while (sqlite3_step(st) == SQLITE_ROW) {
        QVariantList f;
        for (int c = 0, n = sqlite3_column_count(st); c < n; ++c)
            f << (sqlite3_column_type(st, c) == SQLITE_NULL
                      ? QVariant()
                      : QVariant(QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_text16(st, c)))));
        filas.push_back(f);
    }
    sqlite3_finalize(st);
    double mejor = 1e18;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        QElapsedTimer t;
        t.start();
        QStandardItemModel modelo(int(filas.size()), int(columnas.size()));
        modelo.setHorizontalHeaderLabels(columnas);
        for (size_t f = 0; f < filas.size(); ++f)
            for (int c = 0; c < filas[f].size(); ++c) modelo.setData(modelo.index(int(f), c), filas[f][c]);
        QTableView vista;
        vista.setModel(&modelo);
        vista.resize(Tamano);
        vista.show();
        vista.viewport()->repaint();
        QCoreApplication::processEvents();
        mejor = std::min(mejor, Ms(t.nsecsElapsed()));
    }
    return mejor;
}

// A widget's place in its window and its size.
QRect En_Ventana(QWidget* Widget, QWidget* Ventana) { return QRect(Widget->mapTo(Ventana, QPoint(0, 0)), Widget->size()); }

// The yardstick of the albums stepped through with the songs page shown: the same work done with
// plain Qt widgets. A plain window of the music window's size holds, where the window shows its
// lists, a QTableView of the albums (the first rows of the list's statement as the window ran it,
// into a QStandardItemModel with its visible columns) and a QTableView of the songs (its visible
// columns). Each step makes the next album the current index (the view scrolling to it as the
// list does), reads its songs with the songs list's own statement, the album bound as a
// parameter, into the songs view's model, and runs the events, both views painting. Best of
// three rounds of Pasos steps from the first album, in ms.
double Vara_Pasos(sqlite3* Db, TFormMusica& W, const QString& Sql_Albumes, const QString& Sql_Canciones, int Pasos) {
    auto* lista = dynamic_cast<tVistaTablaGrid*>(W.gvTable);
    auto* lista_canciones =
        W.FormMusicaCancionesAlbumInfo ? dynamic_cast<tVistaTablaGrid*>(W.FormMusicaCancionesAlbumInfo->gvTable) : nullptr;
    if (!lista || !lista->Tabla() || !lista_canciones || !lista_canciones->Tabla() || Sql_Albumes.isEmpty() ||
        Sql_Canciones.isEmpty())
        return -1;
    QWidget ventana;
    ventana.resize(W.size());
    const auto vista_de = [&](QTableView* Real, tVistaGrid& Vista) {
        const auto [campos, titulos] = Columnas_Visibles(Vista);
        auto* vista = new QTableView(&ventana);
        vista->setGeometry(En_Ventana(Real, &W));
        vista->setSelectionBehavior(QAbstractItemView::SelectRows);
        auto* modelo = new QStandardItemModel(0, int(campos.size()), vista);
        modelo->setHorizontalHeaderLabels(titulos);
        vista->setModel(modelo);
        return std::make_tuple(vista, modelo, campos);
    };
    auto [albumes, modelo_albumes, campos_albumes] = vista_de(lista->Tabla(), *W.gvTable);
    auto [canciones, modelo_canciones, campos_canciones] = vista_de(lista_canciones->Tabla(), *lista_canciones);
    // The albums and their keys, read before the steps.
    std::vector<qint64> claves;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(Db, QStringLiteral("%1 LIMIT %2").arg(Sql_Albumes).arg(Pasos + 200).toUtf8().constData(), -1, &st,
                           nullptr) != SQLITE_OK) {
        printf("    (yardstick: %s)\n", sqlite3_errmsg(Db));
        return -1;
    }
    const std::vector<int> columnas = Columnas_De(st, campos_albumes);
    const int clave = Columnas_De(st, {QStringLiteral("Id")}).front();
    while (sqlite3_step(st) == SQLITE_ROW) {
        modelo_albumes->appendRow(Fila_Items(st, columnas));
        claves.push_back(sqlite3_column_int64(st, clave));
    }
    sqlite3_finalize(st);
    static const QRegularExpression album(QStringLiteral("\\bpAlbum\\s*=\\s*-?\\d+"), QRegularExpression::CaseInsensitiveOption);
    if (sqlite3_prepare_v2(Db, QString(Sql_Canciones).replace(album, QStringLiteral("pAlbum = ?")).toUtf8().constData(), -1,
                           &st, nullptr) != SQLITE_OK) {
        printf("    (yardstick: %s)\n", sqlite3_errmsg(Db));
        return -1;
    }
    const std::vector<int> columnas_canciones = Columnas_De(st, campos_canciones);
    const auto paso = [&](int Fila) {
        albumes->setCurrentIndex(modelo_albumes->index(Fila, 0));
        modelo_canciones->setRowCount(0);
        sqlite3_bind_int64(st, 1, claves[size_t(Fila)]);
        while (sqlite3_step(st) == SQLITE_ROW) modelo_canciones->appendRow(Fila_Items(st, columnas_canciones));
        sqlite3_reset(st);
        QCoreApplication::processEvents();
    };
    ventana.show();
    QCoreApplication::processEvents();
    double mejor = 1e18;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        paso(0);
        QElapsedTimer t;
        t.start();
        for (int i = 1; i <= Pasos && i < int(claves.size()); ++i) paso(i);
        mejor = std::min(mejor, Ms(t.nsecsElapsed()));
    }
    sqlite3_finalize(st);
    return mejor;
}

// Counts the paints each widget of a window receives and the area they cover (TEVO_BENCH_PINTURAS
// with the steps alone): what a step draws again.
class tContadorPinturas : public QObject {
   public:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() != QEvent::Paint) return false;
        auto* w = qobject_cast<QWidget*>(Objeto);
        if (!w) return false;
        QString nombre;
        for (QWidget* x = w; x && !x->isWindow(); x = x->parentWidget())
            nombre.prepend(QLatin1Char('/') + (x->objectName().isEmpty() ? QString::fromLatin1(x->metaObject()->className()) : x->objectName()));
        auto& c = m_cuentas[nombre];
        ++c.first;
        const QRect r = static_cast<QPaintEvent*>(Evento)->rect();
        c.second += qint64(r.width()) * r.height();
        return false;
    }
    void Imprimir() const {
        for (auto i = m_cuentas.cbegin(); i != m_cuentas.cend(); ++i)
            printf("    %6d paints %10lld px  %s\n", i.value().first, i.value().second, qPrintable(i.key()));
    }
    QMap<QString, std::pair<int, qint64>> m_cuentas;
};

// Count albums stepped through, one move and its events at a time: a function of its own, so
// that a profile can take this part alone (valgrind --toggle-collect='*Pasos_Albumes*').
Q_NEVER_INLINE double Pasos_Albumes(tQuery& Q, int Cuenta) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < Cuenta && !Q.Eof(); ++i) {
        Q.Next();
        QCoreApplication::processEvents();
    }
    return Ms(t.nsecsElapsed());
}

// The songs page shown and its events run: a function of its own, for a profile of the page's
// first show alone (valgrind --toggle-collect='*Primera_Pagina_Canciones*').
Q_NEVER_INLINE void Primera_Pagina_Canciones(TFormMusica& W) {
    W.Mostrar_Pagina_Info(W.pcInfo->indexOf(W.tsCanciones));
    QCoreApplication::processEvents();
}
}  // namespace

int main(int argc, char** argv) {
    Pantalla_Sin_Display();
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    Registrar_Musica();
    const qint64 albumes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const qint64 canciones = argc > 2 ? QByteArray(argv[2]).toLongLong() : 2 * albumes;
    const qint64 contactos = Contactos_Pedidos(argc, argv);
    QTemporaryDir temporal;
    const QString fichero = Preparar_Programa(temporal);
    if (fichero.isEmpty()) return 1;
    const QString guardado =
        QStringLiteral("musica_%1_%2%3.db").arg(albumes).arg(canciones).arg(Sufijo_Contactos(contactos));
    const bool reutilizado = Reutilizar_Datos(fichero, guardado);
    QElapsedTimer apertura;
    apertura.start();
    TFormModuloDatos m;
    tConexion& cx = Preparar_Modulo(m);
    if (reutilizado) Datos_Al_Dia(cx, guardado, Ms(apertura.nsecsElapsed()));
    if (!reutilizado) {
        QElapsedTimer g;
        g.start();
        cx.Ejecutar(QStringLiteral("BEGIN"));
        // Contacts: artists mostly, some composers, a few record labels, as sActividad holds them.
        Generar_Contactos_Musica(cx, contactos, Contacto(QStringLiteral("i")), 8);
        const auto contacto_de = [&](const QString& Expresion) {
            return Contacto(QStringLiteral("((%1) % %2)").arg(Expresion).arg(contactos));
        };
        cx.Ejecutar(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
                "INSERT INTO BdMusica (Id, sTitulo, pPropiedad, Anio, DuracionMinutos, sInterprete, sCompositor, "
                "sDiscografica, sEstilo, sPais, NumCanciones, FechaEscucha, fPrestado) SELECT i + 1, "
                "(CASE i % 8 WHEN 0 THEN 'Songs from the ' WHEN 1 THEN 'Live at the ' WHEN 2 THEN 'Back to the ' "
                " WHEN 3 THEN 'Nights in the ' WHEN 4 THEN 'Best of the ' WHEN 5 THEN 'Dancing in the ' "
                " WHEN 6 THEN 'Letters from the ' ELSE 'Echoes of the ' END) || "
                "(CASE (i / 8) % 10 WHEN 0 THEN 'Harbour' WHEN 1 THEN 'Desert' WHEN 2 THEN 'City' WHEN 3 THEN 'Mountain' "
                " WHEN 4 THEN 'Garden' WHEN 5 THEN 'Ocean' WHEN 6 THEN 'Station' WHEN 7 THEN 'Forest' WHEN 8 THEN 'Border' "
                " ELSE 'Moon' END) || ' ' || (i / 80 + 1), 1, 1950 + i % 75, 35 + i % 40, %2, %3, %4, "
                "(CASE i % 6 WHEN 0 THEN 'Rock' WHEN 1 THEN 'Jazz, Blues' WHEN 2 THEN 'Pop' WHEN 3 THEN 'Classical' "
                " WHEN 4 THEN 'Folk, Country' ELSE 'Electronic' END), "
                "(CASE i % 4 WHEN 0 THEN 'United Kingdom' WHEN 1 THEN 'Spain' WHEN 2 THEN 'United States' ELSE 'Brazil' END), "
                "0, CASE WHEN i % 3 = 0 THEN date('2005-01-01', '+' || (i % 7000) || ' days') END, i % 60 = 0 FROM n")
                .arg(albumes)
                .arg(contacto_de(QStringLiteral("i * 8 + 3")), contacto_de(QStringLiteral("i * 8 + 1")),
                     contacto_de(QStringLiteral("i * 8 + 2"))));
        // The songs: the first albums get them, twelve each at most, as a real collection has them.
        cx.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
                                   "INSERT INTO BdMusicaCanciones (pAlbum, Pista, sTitulo, sInterprete, Duracion) "
                                   "SELECT 1 + i / 12, 1 + i % 12, "
                                   "(CASE i % 9 WHEN 0 THEN 'Waiting for ' WHEN 1 THEN 'Song for ' WHEN 2 THEN 'Call me ' "
                                   " WHEN 3 THEN 'Goodbye ' WHEN 4 THEN 'Dreaming of ' WHEN 5 THEN 'Ballad of ' "
                                   " WHEN 6 THEN 'Dance with ' WHEN 7 THEN 'Where is ' ELSE 'Blue ' END) || "
                                   "(CASE (i / 9) % 7 WHEN 0 THEN 'Maria' WHEN 1 THEN 'the sun' WHEN 2 THEN 'tomorrow' "
                                   " WHEN 3 THEN 'the night' WHEN 4 THEN 'Lucía' WHEN 5 THEN 'the river' ELSE 'you' END), "
                                   "(SELECT sInterprete FROM BdMusica WHERE Id = 1 + i / 12), "
                                   "printf('00:%02d:%02d', 2 + i % 6, (i * 7) % 60) FROM n")
                        .arg(canciones));
        cx.Ejecutar(QStringLiteral("UPDATE BdMusica SET NumCanciones = 12 WHERE Id <= %1").arg(canciones / 12));
        cx.Ejecutar(QStringLiteral("COMMIT"));
        cx.Ejecutar(QStringLiteral("ANALYZE"));
        printf("generated %lld albums, %lld songs and %lld contacts in %.0f ms\n", albumes, canciones, contactos,
               g.nsecsElapsed() / 1e6);
        Guardar_Datos(cx, guardado);
    }

    sqlite3* db = Abrir_Directo(fichero, cx);

    // For a profiler: the window opened and closed the given number of times, and nothing else.
    if (const int vueltas = qEnvironmentVariableIntValue("TEVO_SOLO_APERTURAS"); vueltas > 0) {
        for (int i = 0; i < vueltas; ++i) printf("opened in %.1f ms\n", Abrir_Y_Cerrar<TFormMusica>(4));
        return 0;
    }

    std::unique_ptr<TFormMusica> ventana;
    Medir_Apertura("music window opened with its first rows", ventana, 4, db, QStringLiteral("BdMusica"));
    // The albums list's statement as the window ran it, for the steps' plain-widgets yardstick.
    const QString sql_albumes = Lectura_Lista(QStringLiteral("BdMusica")).first;
    TFormMusica& w = *ventana;
    // With TEVO_SOLO_APERTURA set, the open alone (and the plans of its statements).
    if (qEnvironmentVariableIsSet("TEVO_SOLO_APERTURA")) {
        ventana.reset();
        Terminar(db);
        return 0;
    }

    // With TEVO_BENCH_SOLO=pasos, the steps alone (TEVO_VUELTAS rounds of 1,000, three by
    // default) with the page TEVO_BENCH_PAGINA names shown (the songs page by default), for a
    // profile of a step.
    if (qEnvironmentVariable("TEVO_BENCH_SOLO") == QLatin1String("pasos")) {
        auto* q = dynamic_cast<tQuery*>(w.Ds->DataSet());
        QWidget* pagina = w.pcInfo->findChild<QWidget*>(qEnvironmentVariable("TEVO_BENCH_PAGINA", QStringLiteral("tsCanciones")));
        // With TEVO_BENCH_VISITAR, every page shown once first, as a user looks at them.
        if (qEnvironmentVariableIsSet("TEVO_BENCH_VISITAR"))
            for (int i = 0; i + 1 < w.pcInfo->count(); ++i) {
                w.Mostrar_Pagina_Info(i);
                QCoreApplication::processEvents();
            }
        w.Mostrar_Pagina_Info(pagina ? w.pcInfo->indexOf(pagina) : w.pcInfo->indexOf(w.tsCanciones));
        QCoreApplication::processEvents();
        const int vueltas = qEnvironmentVariableIntValue("TEVO_VUELTAS") > 0 ? qEnvironmentVariableIntValue("TEVO_VUELTAS") : 3;
        tContadorPinturas pinturas;
        for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
            q->First();
            QCoreApplication::processEvents();
            if (vuelta == vueltas - 1 && qEnvironmentVariableIsSet("TEVO_BENCH_PINTURAS")) qApp->installEventFilter(&pinturas);
            printf("albums stepped through on %s: %.1f ms\n", qPrintable(w.pcInfo->currentWidget()->objectName()),
                   Pasos_Albumes(*q, qEnvironmentVariableIntValue("TEVO_BENCH_PASOS") > 0 ? qEnvironmentVariableIntValue("TEVO_BENCH_PASOS") : 1000));
        }
        qApp->removeEventFilter(&pinturas);
        pinturas.Imprimir();
        // With TEVO_BENCH_CAPTURAS naming a folder, the window as the screen shows it after each
        // of the first steps (TEVO_BENCH_PASOS of them, 300 by default), to set one build's
        // pictures beside another's; a pane that differs from the same pane drawn afresh is
        // reported (what a step left on the screen that the record does not show).
        if (const QString carpeta = qEnvironmentVariable("TEVO_BENCH_CAPTURAS"); !carpeta.isEmpty()) {
            QDir().mkpath(carpeta);
            const int pasos = qEnvironmentVariableIntValue("TEVO_BENCH_PASOS") > 0 ? qEnvironmentVariableIntValue("TEVO_BENCH_PASOS") : 300;
            QWidget* ventana_real = w.window();
            QWidget* panel = w.pcInfo->currentWidget();
            // The pane dragged up over most of the list, as a user does to see more of its rows.
            const int alto = w.Splitter->height();
            w.Splitter->setSizes({220, alto - 220});
            int distintos = 0, capturas = 0;
            q->First();
            QCoreApplication::processEvents();
            for (int i = 0; i <= pasos && !q->Eof(); ++i) {
                if (i > 0) {
                    q->Next();
                    QCoreApplication::processEvents();
                }
                const QImage pantalla =
                    ventana_real->screen()->grabWindow(ventana_real->winId()).toImage().convertToFormat(QImage::Format_RGB32);
                pantalla.save(QDir(carpeta).filePath(QString::asprintf("%04d.png", i)));
                ++capturas;
                const QImage en_pantalla = pantalla.copy(QRect(panel->mapTo(ventana_real, QPoint(0, 0)), panel->size()));
                if (en_pantalla != panel->grab().toImage().convertToFormat(QImage::Format_RGB32)) ++distintos;
            }
            printf("%d grabs in %s; %d panes differ from the pane drawn afresh\n", capturas, qPrintable(carpeta), distintos);
        }
        ventana.reset();
        Terminar(db);
        return 0;
    }

    // With TEVO_BENCH_SOLO=primera, straight on to the songs page's first show.
    const bool solo_primera = qEnvironmentVariable("TEVO_BENCH_SOLO") == QLatin1String("primera");
    if (!solo_primera) {
    // An artist looked for in every people field: the 701st, or the middle one with fewer contacts.
    // Of every five artists (contacts 3 to 7 of each eight) the first is an album's artist, so
    // the place is a multiple of five.
    const qint64 id =
        cx.Valor(QStringLiteral("SELECT Id FROM BdAgendaMusica WHERE Actividad = 1 ORDER BY Id LIMIT 1 OFFSET "
                                "(SELECT min(700, count(*) / 2) / 5 * 5 FROM BdAgendaMusica WHERE Actividad = 1)"))
            .toLongLong();
    w.Elegir_Actividad(1, 0);
    Esperar(w);
    Medir(
        "an artist under \"All activities\"", [&] {
            w.Elegir_Persona(1, -1);
            Esperar(w);
        },
        [&] {
            w.Elegir_Persona(1, id);
            Esperar(w);
            return w.PanelNumReg->text();
        },
        db, QStringLiteral("BdMusica"));
    w.Elegir_Persona(1, -1);
    Esperar(w);
    // With TEVO_BENCH_SOLO=artista, the artist alone (TEVO_VUELTAS rounds).
    if (qEnvironmentVariable("TEVO_BENCH_SOLO") == QLatin1String("artista")) return 0;

    // The same 1,000 moves with the information pane on its first page, best of three: what the
    // window's own moves cost, for the songs page's share of the step below.
    auto* q = dynamic_cast<tQuery*>(w.Ds->DataSet());
    const auto mil_pasos = [&] {
        q->First();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 1000 && !q->Eof(); ++i) {
            q->Next();
            QCoreApplication::processEvents();
        }
        return Ms(t.nsecsElapsed());
    };
    w.pcInfo->setCurrentIndex(0);
    QCoreApplication::processEvents();
    double sin_canciones = 1e18;
    for (int vuelta = 0; vuelta < 3; ++vuelta) sin_canciones = std::min(sin_canciones, mil_pasos());

    // 1,000 albums stepped through with the songs page shown: each move reads the album's songs.
    w.pcInfo->setCurrentWidget(w.tsCanciones);
    QCoreApplication::processEvents();
    std::pair<double, double> pasos{0, 0};
    Medir(
        "1,000 albums stepped through with the songs page shown", [&] {
            q->First();
            QCoreApplication::processEvents();
        },
        [&] {
            for (int i = 0; i < 1000 && !q->Eof(); ++i) {
                q->Next();
                QCoreApplication::processEvents();
            }
            // The moves are shown when the last one is: the list's first repaint on the way (the
            // mark that its rows are shown when a list opens) says nothing of a thousand moves.
            Inicio_Pie() = -1;
            return QString::number(q->RecNo());
        },
        db, QStringLiteral("BdMusicaCanciones"), nullptr, &pasos);
    printf("    the same 1,000 moves on the information pane's first page: %.1f ms (the window's own moves); "
           "the songs page adds %.1f ms, %.2f times its reads\n",
           sin_canciones, pasos.first - sin_canciones, (pasos.first - sin_canciones) / std::max(0.001, pasos.second));
    {
        QString sql_canciones;
        for (const tSentenciaRastreada& s : Rastro())
            if (Es_De_Lista(s.Sql, QStringLiteral("BdMusicaCanciones")) && s.Sql.contains(QLatin1String("pAlbum"), Qt::CaseInsensitive))
                sql_canciones = s.Sql;
        const double vara = Vara_Pasos(db, w, sql_albumes, sql_canciones, 1000);
        printf("    yardstick: the same 1,000 steps with plain Qt widgets (a window of the same size, a QTableView of the "
               "albums made current one row down, a QTableView of the songs read again with the same statement, both "
               "painted): %.1f ms; the window's ratio to it %.2f (to the reads straight %.2f)\n",
               vara, pasos.first / vara, pasos.first / std::max(0.001, pasos.second));
    }
    }
    ventana.reset();

    // The songs page first shown on an album with songs, in a window that has not shown it yet
    // (a new one each round, its list at rest on the album; alone, as the list's query is the
    // windows' shared one): its list made, narrowed to the album and painted. Beside the album's songs read straight ("pAlbum = ?", as the program ran it)
    // and, for the paint, the same rows shown by a plain table view of the page's size.
    const qint64 album = std::max<qint64>(1, std::min(albumes, canciones / 12) / 2);
    std::unique_ptr<TFormMusica> otra;
    const auto solo_album = [](const QString& Sql) { return Sql.contains(QLatin1String("pAlbum"), Qt::CaseInsensitive); };
    std::pair<double, double> primera{0, 0};
    Medir(
        "songs page first shown", [&] {
            otra.reset();
            otra = std::make_unique<TFormMusica>(nullptr, 4, 0, false);
            otra->resize(1400, 900);
            otra->show();
            Esperar(*otra);
            Esperar_Pie(*otra);
            otra->Ds->DataSet()->Locate(QStringLiteral("Id"), {album});
            Esperar(*otra);
        },
        [&] {
            Vigilar_Pintado_Canciones(*otra);
            Primera_Pagina_Canciones(*otra);
            return otra->FormMusicaCancionesAlbumInfo ? QString::number(otra->FormMusicaCancionesAlbumInfo->Num_Canciones())
                                                      : QStringLiteral("no list");
        },
        db, QStringLiteral("BdMusicaCanciones"), solo_album, &primera);
    {
        QString sql;
        for (const tSentenciaRastreada& s : Rastro())
            if (Es_De_Lista(s.Sql, QStringLiteral("BdMusicaCanciones")) && solo_album(s.Sql)) sql = s.Sql;
        QWidget* zona = otra && otra->FormMusicaCancionesAlbumInfo ? otra->FormMusicaCancionesAlbumInfo->cxGrid : nullptr;
        const double pintura = sql.isEmpty() || !zona ? 0 : Pintar_Tabla_Plana(db, sql, zona->size());
        printf("    yardstick: the read straight %.1f ms plus a plain table view painting its rows %.1f ms; "
               "ratio %.2f\n",
               primera.second, pintura, primera.first / (primera.second + pintura));
    }
    otra.reset();
    printf("peak resident memory of the whole run: %.0f MB\n", Pico_Mb());

    Terminar(db);
    return 0;
}
