// The magazines module window over 1,000,000 generated issues (or the number given as the first
// argument) of 300 magazine types, and 1,000,000 articles in the first 100,000 issues, on a copy of
// the program's default data; rows as a real collection holds them (titles, subtitles, codes,
// ISSNs, complete numbers, descriptions of the lengths users write). Timed, each beside the list's
// own statements as the program ran them in the same round (taken from the engine's trace: its
// rows as far as the program read them, and its count) run straight on SQLite, in turns, best of
// three: the window opened until it shows its first rows; a magazine type chosen in its filter;
// the articles list of one issue by the magazines window's command (the articles table narrowed
// to the issue, the list shown modally until its rows are painted): its first use, which builds
// the list, once, then the uses after it, which find it kept; the whole articles list (every
// article, by the command without an issue, read a page at a time) opened until its rows are
// painted. Then the engine's plan of every statement the windows ran. With TEVO_BENCH_DATOS
// naming a folder, the generated data is kept there and used again by the next run.
#include "bench/MedidasModulo.h"
#include "catalogues/magazines/Articulos.h"
#include "catalogues/magazines/Revistas.h"
#include "platform/grid/Grid.h"
#include "shell/InstalarVentanas.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QMap>
#include <QPaintEvent>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {
using namespace MedidasModulo;

// The statements that fill the tables, as SQLite's recursive selects.
const char* const kTipos =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
    "INSERT INTO BdTipoRevista (sNombre, sISSN, sCodigo, pMateria, pGrupo, pIdioma, PrecioCompra, fSuscripcion, "
    "mDescripcion) SELECT "
    "(CASE i % 12 WHEN 0 THEN 'Amateur' WHEN 1 THEN 'Modern' WHEN 2 THEN 'Practical' WHEN 3 THEN 'Popular' "
    " WHEN 4 THEN 'Classic' WHEN 5 THEN 'Digital' WHEN 6 THEN 'Weekend' WHEN 7 THEN 'Family' WHEN 8 THEN 'Urban' "
    " WHEN 9 THEN 'Rural' WHEN 10 THEN 'Scientific' ELSE 'Vintage' END) || ' ' || "
    "(CASE (i / 12) % 25 WHEN 0 THEN 'Astronomy' WHEN 1 THEN 'Photography' WHEN 2 THEN 'Woodworking' "
    " WHEN 3 THEN 'Cooking' WHEN 4 THEN 'Gardening' WHEN 5 THEN 'Computing' WHEN 6 THEN 'Railways' "
    " WHEN 7 THEN 'Sailing' WHEN 8 THEN 'Cycling' WHEN 9 THEN 'History' WHEN 10 THEN 'Music' WHEN 11 THEN 'Chess' "
    " WHEN 12 THEN 'Aviation' WHEN 13 THEN 'Knitting' WHEN 14 THEN 'Fishing' WHEN 15 THEN 'Hiking' "
    " WHEN 16 THEN 'Design' WHEN 17 THEN 'Economics' WHEN 18 THEN 'Medicine' WHEN 19 THEN 'Archaeology' "
    " WHEN 20 THEN 'Wildlife' WHEN 21 THEN 'Travel' WHEN 22 THEN 'Football' WHEN 23 THEN 'Poetry' ELSE 'Cinema' END) "
    "|| ' ' || (CASE i % 8 WHEN 0 THEN 'Notebooks' WHEN 1 THEN 'Monthly' WHEN 2 THEN 'Review' WHEN 3 THEN 'Quarterly' "
    " WHEN 4 THEN 'Journal' WHEN 5 THEN 'Today' WHEN 6 THEN 'Magazine' ELSE 'Digest' END), "
    "printf('%04d-%04d', 1000 + i, (i * 37) % 10000), printf('MAG-%03d', i), {materia} + i % 200, NULL, NULL, "
    "3.5 + (i % 40) * 0.25, i % 3 = 0, "
    "'A magazine for readers who like to learn by doing, with reviews, interviews and a letters page.' FROM n";

const char* const kRevistas =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {revistas} - 1), "
    "r AS (SELECT i, {tipo} + i % 300 AS t, 1960 + (i / 3600) % 65 AS anio, (i / 300) % 9999 + 1 AS num, "
    " (i / 300) % 12 + 1 AS mes FROM n) "
    "INSERT INTO BdRevistas (pTipoRevista, sISSN, IdNumero, pPropiedad, pMes, IdAnio, sIdRevista, sCodigo, sTitulo, "
    "sSubtitulo, pMateria, NumEjemplares, NumPaginas, FechaCompra, PrecioCompra, FechaInicioLectura, FechaFinLectura, "
    "fPrestado, mDescripcion, mNotas) "
    "SELECT r.t, b.sISSN, r.num, 1, r.mes, r.anio, "
    "printf('%d-%04d/%02d ', r.anio, r.num, r.mes) || (SELECT sNombre FROM BdMeses WHERE Id = r.mes), "
    "printf('%s-%04d', b.sCodigo, r.num), b.sNombre, "
    "CASE WHEN r.i % 10 < 3 THEN 'Special issue: the best of ' || r.anio || ' in one volume' END, b.pMateria, 1, "
    "48 + r.i % 150, date('2000-01-01', '+' || (r.i % 9000) || ' days'), b.PrecioCompra, "
    "CASE WHEN r.i % 4 < 2 THEN date('2001-01-01', '+' || (r.i % 8000) || ' days') END, "
    "CASE WHEN r.i % 4 = 0 THEN date('2001-02-01', '+' || (r.i % 8000) || ' days') END, r.i % 50 = 0, "
    "CASE WHEN r.i % 5 = 0 THEN 'Cover story on the season''s projects, a long interview, tests of new tools "
    "and the readers'' own pages with their questions and answers.' END, "
    "CASE WHEN r.i % 10 = 0 THEN 'Bought at the station kiosk; the poster is missing.' END "
    "FROM r JOIN BdTipoRevista b ON b.Id = r.t";

const char* const kArticulos =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {articulos} - 1) "
    "INSERT INTO BdArticulos (pRevista, pTipoRevista, sTitulo, sSubtitulo, sCodigo, Pagina, NumPaginas, pAutor, "
    "pMateria, FechaFinLectura, mDescripcion) "
    "SELECT {revista} + i / 10, {tipo} + (i / 10) % 300, "
    "(CASE i % 6 WHEN 0 THEN 'How to build a ' WHEN 1 THEN 'Ten ideas for a ' WHEN 2 THEN 'The history of the ' "
    " WHEN 3 THEN 'A beginner''s guide to the ' WHEN 4 THEN 'Inside the ' ELSE 'Testing the new ' END) || "
    "(CASE (i / 6) % 8 WHEN 0 THEN 'garden shed' WHEN 1 THEN 'pocket telescope' WHEN 2 THEN 'model railway' "
    " WHEN 3 THEN 'sourdough starter' WHEN 4 THEN 'sailing dinghy' WHEN 5 THEN 'home computer' "
    " WHEN 6 THEN 'folding bicycle' ELSE 'chess opening' END), "
    "CASE WHEN i % 2 = 0 THEN 'What we learned in a year of trying' END, printf('A%07d', i), 4 + (i % 10) * 8, "
    "2 + i % 10, {autor} + (i * 7919) % 5000, {materia} + i % 200, CASE WHEN i % 3 = 0 THEN '2021-06-01' END, "
    "CASE WHEN i % 3 = 1 THEN 'Step by step, with the tools and the parts list, and the mistakes to avoid.' END "
    "FROM n";
// Counts the paint events the widgets of one window receive, by kind of widget: a view's viewport
// (its rows) by its view's kind, apart from the view's own frame and its scroll bars' containers,
// which a pass that paints the rows also paints where the scroll bar changed (one pass, not a
// second paint of the rows).
class tContadorPintado : public QObject {
   public:
    explicit tContadorPintado(QWidget* Ventana) : m_ventana(Ventana) {}
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() != QEvent::Paint) return false;
        auto* w = qobject_cast<QWidget*>(Objeto);
        if (!w || w->window() != m_ventana) return false;
        auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
        QString clase = QString::fromLatin1((area ? area : w)->metaObject()->className());
        const bool filas = area && area->viewport() == w;
        if (area && !filas) clase += QLatin1String(" scroll bar");
        else if (!area && qobject_cast<QAbstractScrollArea*>(w)) clase += QLatin1String(" frame");
        ++m_cuentas[clase];
        if (filas && clase == QLatin1String("QTableView") && Reloj_Paso().isValid())
            m_tabla += QStringLiteral(" %1 ms (%2 px high)")
                           .arg(Reloj_Paso().nsecsElapsed() / 1e6, 0, 'f', 1)
                           .arg(static_cast<QPaintEvent*>(Evento)->rect().height());
        return false;
    }
    QString Resumen() const {
        QString r;
        for (auto i = m_cuentas.cbegin(); i != m_cuentas.cend(); ++i) r += QStringLiteral(" %1 %2,").arg(i.key()).arg(i.value());
        r.chop(1);
        return r + QStringLiteral("; the table's rows painted at") + m_tabla;
    }

   private:
    QWidget* m_ventana;
    QMap<QString, int> m_cuentas;
    QString m_tabla;
};

// Closes the articles list shown modally once its grid has painted its rows, after Pintado.
class tCierreTrasPintar : public QObject {
   public:
    explicit tCierreTrasPintar(std::function<void(TFormArticulos&)> Pintado) : m_pintado(std::move(Pintado)) {}
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (m_hecho || Evento->type() != QEvent::Paint) return false;
        auto* zona = qobject_cast<QWidget*>(Objeto);
        auto* vista = zona ? qobject_cast<QAbstractItemView*>(zona->parentWidget()) : nullptr;
        auto* lista = vista ? dynamic_cast<TFormArticulos*>(vista->window()) : nullptr;
        if (!lista || vista->viewport() != zona) return false;
        m_hecho = true;
        // After this paint, in the modal loop.
        QTimer::singleShot(0, lista, [this, lista] {
            m_pintado(*lista);
            lista->reject();
        });
        return false;
    }

   private:
    std::function<void(TFormArticulos&)> m_pintado;
    bool m_hecho = false;
};
}  // namespace

int main(int argc, char** argv) {
    Pantalla_Sin_Display();
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    Registrar_Revistas();
    const qint64 revistas = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const qint64 articulos = argc > 2 ? QByteArray(argv[2]).toLongLong() : 1000000;
    QTemporaryDir temporal;
    const QString fichero = Preparar_Programa(temporal);
    if (fichero.isEmpty()) return 1;
    const QString guardado = QStringLiteral("revistas_%1_%2.db").arg(revistas).arg(articulos);
    const bool reutilizado = Reutilizar_Datos(fichero, guardado);
    TFormModuloDatos m;
    tConexion& cx = Preparar_Modulo(m);
    QElapsedTimer g;
    g.start();
    if (!reutilizado) {
        cx.Ejecutar(QStringLiteral("BEGIN"));
        cx.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                                   "INSERT INTO BdAgenda (sNombre, pFuncion) SELECT 'Writer ' || printf('%04d', i), 9 FROM n"));
        cx.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                   "INSERT INTO BdMaterias (sNombre) SELECT 'Subject ' || printf('%03d', i) FROM n"));
    }
    const qint64 primer_autor =
        cx.Valor(QStringLiteral("SELECT MIN(Id) FROM BdAgenda WHERE sNombre LIKE 'Writer %'")).toLongLong();
    const qint64 primera_materia =
        cx.Valor(QStringLiteral("SELECT MIN(Id) FROM BdMaterias WHERE sNombre LIKE 'Subject %'")).toLongLong();
    const auto sql = [](const char* Texto, std::initializer_list<std::pair<const char*, qint64>> Valores) {
        QString s = QString::fromLatin1(Texto);
        for (const auto& [nombre, valor] : Valores)
            s.replace(QLatin1Char('{') + QLatin1String(nombre) + QLatin1Char('}'), QString::number(valor));
        return s;
    };
    if (!reutilizado) cx.Ejecutar(sql(kTipos, {{"materia", primera_materia}}));
    const qint64 primer_tipo =
        cx.Valor(QStringLiteral("SELECT MIN(Id) FROM BdTipoRevista WHERE sCodigo LIKE 'MAG-%'")).toLongLong();
    // The generated issues are the last ones: the first of them is where they start.
    const qint64 primera_revista =
        cx.Valor(QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM BdRevistas")).toLongLong() + 1 - (reutilizado ? revistas : 0);
    if (!reutilizado) {
        cx.Ejecutar(sql(kRevistas, {{"revistas", revistas}, {"tipo", primer_tipo}}));
        cx.Ejecutar(sql(kArticulos, {{"articulos", articulos},
                                     {"revista", primera_revista},
                                     {"tipo", primer_tipo},
                                     {"autor", primer_autor},
                                     {"materia", primera_materia}}));
        cx.Ejecutar(QStringLiteral("COMMIT"));
        cx.Ejecutar(QStringLiteral("ANALYZE"));
        printf("generated %lld issues and %lld articles in %.0f ms\n", revistas, articulos, g.nsecsElapsed() / 1e6);
        Guardar_Datos(cx, guardado);
    }

    sqlite3* db = Abrir_Directo(fichero, cx);

    // The window opened, until its first rows are shown.
    std::unique_ptr<TFormRevistas> ventana;
    // TEVO_BENCH_SOLO=tipo times the type choice alone, =articulos the articles lists alone (the
    // window opened once, untimed): for a profile of one step with TEVO_VUELTAS rounds.
    const QString solo = qEnvironmentVariable("TEVO_BENCH_SOLO");
    const bool solo_articulos = solo == QLatin1String("articulos"), solo_tipo = solo == QLatin1String("tipo");
    if (!solo.isEmpty()) {
        ventana = std::make_unique<TFormRevistas>(nullptr, 2, 0, false);
        ventana->resize(1400, 900);
        Vigilar_Pintado(*ventana);
        ventana->show();
        Esperar(*ventana);
        Esperar_Pie(*ventana);
    } else {
        Medir_Apertura("magazines window opened with its first rows", ventana, 2, db, QStringLiteral("BdRevistas"));
    }
    TFormRevistas& w = *ventana;

    // A magazine type chosen in the filter bar (a third of the way down the list).
    const qint64 tipo = primer_tipo + 100;
    if (!solo_articulos) {
        Medir(
            "magazine type chosen",
            [&] {
                w.Elegir_Filtro(0, -1);
                Esperar(w);
            },
            [&] {
                w.Elegir_Filtro(0, tipo);
                Esperar(w);
                return w.PanelNumReg->text();
            },
            db, QStringLiteral("BdRevistas"));
        // What one choice repaints: the paint events each kind of widget of the window received.
        w.Elegir_Filtro(0, -1);
        Esperar(w);
        tContadorPintado pintados(&w);
        qApp->installEventFilter(&pintados);
        Reloj_Paso().start();
        w.Elegir_Filtro(0, tipo);
        Esperar(w);
        Esperar_Pie(w);
        qApp->removeEventFilter(&pintados);
        Reloj_Paso().invalidate();
        printf("    paints in one type choice:%s\n", qPrintable(pintados.Resumen()));
        w.Elegir_Filtro(0, -1);
        Esperar(w);
    }
    if (solo_tipo) {
        ventana.reset();
        Terminar(db);
        return 0;
    }

    // The articles of one issue half-way through the ones that have articles, as the window's
    // command lists them (the table narrowed to the issue, the list shown modally and closed once
    // its rows are painted): its first use, which builds the list, then the uses after it.
    const qint64 revista = primera_revista + std::max<qint64>(0, articulos / 20);
    const QString titulo =
        cx.Valor(QStringLiteral("SELECT sTitulo FROM BdRevistas WHERE Id = ?"), {revista}).toString();
    // The command run on Revistas; the list is closed once its grid has painted its rows, and the
    // time taken after that paint. The list's visible columns and its size, for the yardstick.
    std::pair<QStringList, QStringList> columnas;
    QSize tamano;
    const auto articulos_revista = [&](TFormRevistas& Revistas) {
        QString listados;
        tCierreTrasPintar cierre([&](TFormArticulos& a) {
            Inicio_Pie() = Reloj_Paso().nsecsElapsed() / 1e6;
            listados = a.findChild<QLabel*>(QStringLiteral("PanelNumReg"))->text();
            if (tGrid* g = a.findChild<tGrid*>(QStringLiteral("cxGrid")); g && g->ActiveView())
                columnas = Columnas_Visibles(*g->ActiveView());
            tamano = a.size();
        });
        qApp->installEventFilter(&cierre);
        Revistas.Editar_Articulos_Revista(revista, titulo);
        qApp->removeEventFilter(&cierre);
        return listados;
    };
    // Its first use from a magazines window, which builds the list (each round a magazines
    // window that has not used it yet).
    std::unique_ptr<TFormRevistas> nueva;
    std::pair<double, double> primera, otra;
    Medir(
        "articles list of one issue, first use (the list built)",
        [&] {
            nueva.reset();
            nueva = std::make_unique<TFormRevistas>(nullptr, 2, 0, false);
        },
        [&] { return articulos_revista(*nueva); }, db, QStringLiteral("BdArticulos"), nullptr, &primera);
    nueva.reset();
    // Used again: the list kept by the window.
    articulos_revista(w);
    Medir("articles list of one issue, used again", nullptr, [&] { return articulos_revista(w); }, db,
          QStringLiteral("BdArticulos"), nullptr, &otra);
    // The yardstick: a plain QDialog holding a QTableView over the same articles and columns,
    // shown modally at the list's size until its rows are painted.
    if (const auto [lectura, filas] = Lectura_Lista(QStringLiteral("BdArticulos")); !lectura.isEmpty() && !columnas.first.isEmpty()) {
        const double vara = Vara_Tabla(db, lectura, filas, columnas.first, columnas.second, tamano, true);
        printf("    yardstick: a plain QDialog with a QTableView over the same %lld articles and %lld columns, shown "
               "modally at %dx%d until its rows are painted: %.1f ms; first use %.2fx of it, used again %.2fx\n",
               filas, qlonglong(columnas.first.size()), tamano.width(), tamano.height(), vara, primera.first / vara,
               otra.first / vara);
    } else {
        printf("    yardstick: no list statement traced; not measured\n");
    }
    // The whole articles list, as the command opens it without an issue: every article, read a
    // page at a time, closed once its grid has painted its rows.
    Medir(
        "whole articles list opened", nullptr,
        [&] {
            QString listados;
            tCierreTrasPintar cierre([&](TFormArticulos& a) {
                Inicio_Pie() = Reloj_Paso().nsecsElapsed() / 1e6;
                listados = a.findChild<QLabel*>(QStringLiteral("PanelNumReg"))->text();
            });
            qApp->installEventFilter(&cierre);
            w.AccEditarArticulosExecute();
            qApp->removeEventFilter(&cierre);
            return listados;
        },
        db, QStringLiteral("BdArticulos"));
    ventana.reset();
    Terminar(db);
    return 0;
}
