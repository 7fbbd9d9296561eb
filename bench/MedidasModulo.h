// What the module windows' benchmarks share: a program folder with a copy of the program's default
// data, the statements the engine was handed while recording (for their plans at the end), the
// same statement run straight on SQLite (its first 100 rows and its count), the engine's plan of
// a statement and the process's memory; a timed step beside the list's own statements run
// straight (Medir) and the plans of those statements with what a million rows make slow called
// out. Header only: each benchmark is one program of its own.
#pragma once

#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/Conexion.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/SumarioGrid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "base/ManejadorAvisos.h"
#include "base/UsuarioActual.h"
#include "shell/grids/Config.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/EnlaceGridsModulo.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QApplication>
#include <QStringList>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>
#include <sqlite3.h>
#include <unistd.h>

namespace MedidasModulo {

inline double Ms(qint64 Ns) { return Ns / 1e6; }

// Without a display, the offscreen platform on a 1920 x 1200 screen (its own default is 800 x
// 800): a window is fitted to its monitor when it first shows, and a bench's 1400 x 900 window
// must paint the rows a user's would. Called before the application is made.
inline void Pantalla_Sin_Display() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    const QString ruta = QDir::temp().filePath(QStringLiteral("tevo-bench-pantalla.json"));
    // Written whole under another name and put in place at once: benches started side by side
    // share the file, and one reading it while another had emptied it to write it stopped on
    // a parse error.
    QSaveFile f(ruta);
    bool escrito = false;
    if (f.open(QIODevice::WriteOnly)) {
        f.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1200, )"
                R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        escrito = f.commit();
    }
    qputenv("QT_QPA_PLATFORM", escrito ? "offscreen:configfile=" + QFile::encodeName(ruta) : QByteArray("offscreen"));
}

// Every statement the engine was handed while recording, in order, without repeats; worker
// threads (a footer summed on its own connection) record theirs under the lock.
inline QMutex& Cerrojo_Sentencias() {
    static QMutex m;
    return m;
}
inline QStringList& Sentencias() {
    static QStringList s;
    return s;
}
inline bool& Grabando() {
    static bool g = false;
    return g;
}
inline QtMessageHandler& Anterior() {
    static QtMessageHandler a = nullptr;
    return a;
}
// With TEVO_BENCH_TRAZA set, every statement goes to stderr with the time since the one before,
// which shows where a slow step spends it.
inline void Manejador(QtMsgType Tipo, const QMessageLogContext& Contexto, const QString& Texto) {
    static QElapsedTimer traza;
    const QMutexLocker cerrojo(&Cerrojo_Sentencias());
    if (Grabando() && Contexto.category && qstrcmp(Contexto.category, "tevo.db") == 0) {
        if (qEnvironmentVariableIsSet("TEVO_BENCH_TRAZA")) {
            fprintf(stderr, "%8.1f ms  %s\n", traza.isValid() ? traza.nsecsElapsed() / 1e6 : 0.0,
                    qPrintable(Texto.left(160).simplified()));
            traza.start();
        }
        static const QRegularExpression re(QStringLiteral("^SQLite(?: rows from \\d+ :)?:? (.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
        const auto m = re.match(Texto);
        if (m.hasMatch()) {
            QString s = m.captured(1).trimmed();
            // Made once: compiled for every statement logged, it cost the timed step itself (a
            // tenth of one issue's articles list).
            static const QRegularExpression sin_desplazamiento(QStringLiteral(" LIMIT -1 OFFSET \\?$"));
            s.replace(sin_desplazamiento, QString());
            // The connection's opening and the program's own questions about a plan are no list
            // statements: neither has a plan of its own nor stands for one of the straight side.
            const bool sentencia = !s.startsWith(QLatin1String("opened ")) &&
                                   !s.startsWith(QLatin1String("EXPLAIN"), Qt::CaseInsensitive);
            if (sentencia && !Sentencias().contains(s)) Sentencias() << s;
        }
        return;
    }
    if (Anterior()) Anterior()(Tipo, Contexto, Texto);
}
// Starts recording the engine's statements.
inline void Grabar() {
    QLoggingCategory::setFilterRules(QStringLiteral("tevo.db.debug=true"));
    Anterior() = qInstallMessageHandler(Manejador);
    Grabando() = true;
}

// The last statement recorded that holds Texto (without regard to case); empty when none.
inline QString Ultima_Sentencia(const QString& Texto) {
    const QMutexLocker cerrojo(&Cerrojo_Sentencias());
    const QStringList& s = Sentencias();
    for (auto i = s.crbegin(); i != s.crend(); ++i)
        if (i->contains(Texto, Qt::CaseInsensitive)) return *i;
    return QString();
}

// The process's peak resident memory so far (VmHWM), in MB.
inline double Pico_Mb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

inline double Rss_Mb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> c = f.readAll().split(' ');
    return c.size() > 1 ? c[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// A list's statement straight on SQLite: its first 100 rows and its count.
inline double Directo(sqlite3* Db, const QString& Sql) {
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

// Runs the events until a module window's list has settled: the query open and its count shown.
template <class Ventana>
void Esperar(Ventana& W) {
    QCoreApplication::processEvents();
    while (W.TimerFiltro->isActive()) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// One open of a module window (of the given module), made, shown and painted, then closed: a
// function of its own, so that an instruction count can take it alone:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*Abrir_Y_Cerrar*' ...
template <class Ventana>
Q_NEVER_INLINE double Abrir_Y_Cerrar(int Modulo) {
    QElapsedTimer a;
    a.start();
    auto v = std::make_unique<Ventana>(nullptr, Modulo, 0, false);
    v->resize(1400, 900);
    v->show();
    Esperar(*v);
    const double ms = a.nsecsElapsed() / 1e6;
    v.reset();
    return ms;
}

// A module window's list statement as one line.
template <class Ventana>
QString Sql_Lista(Ventana& W) {
    auto* q = dynamic_cast<tQuery*>(W.Ds->DataSet());
    return q ? q->SQL.join(QLatin1Char(' ')) : QString();
}

// A statement the program's own connection ran, as SQLite ran it (its bound values written in),
// with the rows the program read of it.
struct tSentenciaRastreada {
    QString Sql;
    qint64 Filas = 0;
    const void* Sentencia = nullptr;
    // When its last row was read, in ms on the step's clock (-1: none read).
    double Ultima_Fila = -1;
};
inline std::vector<tSentenciaRastreada>& Rastro() {
    static std::vector<tSentenciaRastreada> r;
    return r;
}
inline bool& Rastreando() {
    static bool r = false;
    return r;
}
// The clock of the step being timed, and when (in ms on it) the list's rows were first painted
// (Vigilar_Pintado), or, where nothing watches the paint, when the first footer sum began on the
// program's connection: a module list sums its footer only after its rows are painted.
inline QElapsedTimer& Reloj_Paso() {
    static QElapsedTimer r;
    return r;
}
inline double& Inicio_Pie() {
    static double i = -1;
    return i;
}
// With TEVO_BENCH_DESGLOSE set, each timed step's last round is printed as its course, in ms on
// the step's clock: each statement of the program's connection started, its first and last row
// read and its end, the window's item models reset or changed,
// and each widget's paint with its length. What lies between them is the program's own work.
inline bool Desglose() {
    static const bool d = qEnvironmentVariableIsSet("TEVO_BENCH_DESGLOSE");
    return d;
}
struct tSuceso {
    double Ms;
    QString Texto;
};
inline std::vector<tSuceso>& Sucesos() {
    static std::vector<tSuceso> s;
    return s;
}
inline double Ahora_Paso() { return Reloj_Paso().isValid() ? Reloj_Paso().nsecsElapsed() / 1e6 : -1; }
inline void Suceso(const QString& Texto, double Ms = -1) {
    if (Desglose() && Rastreando() && Reloj_Paso().isValid()) Sucesos().push_back({Ms >= 0 ? Ms : Ahora_Paso(), Texto});
}

// The engine's trace on the program's connection: each statement started and each row it gave,
// while Rastreando() is set. A trigger's own steps (their text a comment) are left out.
inline void Rastrear(sqlite3* Db) {
    sqlite3_trace_v2(
        Db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW | (Desglose() ? SQLITE_TRACE_PROFILE : 0),
        [](unsigned Tipo, void*, void* P, void* X) -> int {
            if (!Rastreando()) return 0;
            auto* st = static_cast<sqlite3_stmt*>(P);
            if (Tipo == SQLITE_TRACE_STMT) {
                const char* texto = static_cast<const char*>(X);
                if (texto && texto[0] == '-' && texto[1] == '-') return 0;
                char* s = sqlite3_expanded_sql(st);
                Rastro().push_back({QString::fromUtf8(s ? s : texto), 0, st});
                sqlite3_free(s);
                Suceso(QStringLiteral("#%1 started: %2").arg(Rastro().size()).arg(Rastro().back().Sql.simplified().left(90)));
                if (Inicio_Pie() < 0 && Reloj_Paso().isValid() &&
                    Rastro().back().Sql.startsWith(QLatin1String("select sum("), Qt::CaseInsensitive))
                    Inicio_Pie() = Reloj_Paso().nsecsElapsed() / 1e6;
            } else if (Tipo == SQLITE_TRACE_ROW) {
                for (auto i = Rastro().rbegin(); i != Rastro().rend(); ++i)
                    if (i->Sentencia == st) {
                        if (i->Filas++ == 0) Suceso(QStringLiteral("#%1 first row").arg(Rastro().rend() - i));
                        if (Desglose()) i->Ultima_Fila = Ahora_Paso();
                        break;
                    }
            } else if (Tipo == SQLITE_TRACE_PROFILE) {
                for (auto i = Rastro().rbegin(); i != Rastro().rend(); ++i)
                    if (i->Sentencia == st) {
                        Suceso(QStringLiteral("#%1 reset, %2 rows read (the last at %3 ms)")
                                   .arg(Rastro().rend() - i)
                                   .arg(i->Filas)
                                   .arg(i->Ultima_Fila, 0, 'f', 2));
                        break;
                    }
            }
            return 0;
        },
        nullptr);
}

// The paints and the item models' changes of the course (Desglose): an application-wide filter
// that hands each paint on itself, to time it, and the models of every window, heard as they
// appear.
class tVigiaDesglose : public QObject {
   public:
    using QObject::QObject;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() != QEvent::Paint || m_dentro.contains(Objeto) || !Rastreando() || !Reloj_Paso().isValid())
            return QObject::eventFilter(Objeto, Evento);
        m_dentro.insert(Objeto);
        const double inicio = Ahora_Paso();
        QCoreApplication::sendEvent(Objeto, Evento);
        m_dentro.remove(Objeto);
        const double fin = Ahora_Paso();
        Suceso(QStringLiteral("paint of %1 %2: %3 ms")
                   .arg(QString::fromLatin1(Objeto->metaObject()->className()),
                        Objeto->objectName().isEmpty() && Objeto->parent() ? Objeto->parent()->objectName() + QStringLiteral("/")
                                                                           : Objeto->objectName())
                   .arg(fin - inicio, 0, 'f', 2),
               inicio);
        return true;
    }
    // Every window's item models not heard yet.
    void Oir_Modelos() {
        for (QWidget* v : QApplication::topLevelWidgets())
            for (QAbstractItemModel* m : v->findChildren<QAbstractItemModel*>()) {
                if (m_oidos.contains(m)) continue;
                m_oidos.insert(m);
                connect(m, &QObject::destroyed, this, [this, m] { m_oidos.remove(m); });
                const QString nombre = QStringLiteral("%1 of %2").arg(QString::fromLatin1(m->metaObject()->className()),
                                                                      m->parent() ? m->parent()->objectName() : QString());
                connect(m, &QAbstractItemModel::modelAboutToBeReset, this, [nombre] { Suceso(nombre + QStringLiteral(" reset begins")); });
                connect(m, &QAbstractItemModel::modelReset, this, [nombre] { Suceso(nombre + QStringLiteral(" reset ends")); });
                connect(m, &QAbstractItemModel::dataChanged, this, [nombre] { Suceso(nombre + QStringLiteral(" data changed")); });
                connect(m, &QAbstractItemModel::layoutChanged, this, [nombre] { Suceso(nombre + QStringLiteral(" layout changed")); });
                connect(m, &QAbstractItemModel::rowsInserted, this, [nombre] { Suceso(nombre + QStringLiteral(" rows inserted")); });
            }
    }

   private:
    QSet<QObject*> m_dentro;
    QSet<QAbstractItemModel*> m_oidos;
};
inline tVigiaDesglose* Vigia_Desglose() {
    static tVigiaDesglose* v = nullptr;
    if (!v && Desglose()) {
        v = new tVigiaDesglose(qApp);
        qApp->installEventFilter(v);
    }
    return v;
}
// The course of the last round (Desglose): each event with its time; the paints shorter than
// 0.05 ms summed in one line.
inline void Imprimir_Desglose() {
    if (!Desglose()) return;
    printf("    course of the last round (ms since the step began):\n");
    int menudas = 0;
    double en_menudas = 0;
    static const QRegularExpression pintura(QStringLiteral("^paint of .*: ([0-9.]+) ms$"));
    for (const tSuceso& s : Sucesos()) {
        const auto m = pintura.match(s.Texto);
        if (m.hasMatch() && m.captured(1).toDouble() < 0.05) {
            ++menudas;
            en_menudas += m.captured(1).toDouble();
            continue;
        }
        printf("      %7.2f  %s\n", s.Ms, qPrintable(s.Texto));
    }
    if (menudas) printf("      (and %d paints of under 0.05 ms, %.2f ms in all)\n", menudas, en_menudas);
}

// Marks Inicio_Pie() at the first paint of a module window's table rows while a step is timed,
// once the step has run a statement: a paint before that still shows the rows of before.
class tVigiaPintado : public QObject {
   public:
    using QObject::QObject;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() == QEvent::Paint && Inicio_Pie() < 0 && Reloj_Paso().isValid() && !Rastro().empty())
            Inicio_Pie() = Reloj_Paso().nsecsElapsed() / 1e6;
        return QObject::eventFilter(Objeto, Evento);
    }
};
template <class Ventana>
void Vigilar_Pintado(Ventana& W) {
    auto* tabla = dynamic_cast<tVistaTablaGrid*>(W.gvTable);
    QWidget* zona = tabla && tabla->Tabla() ? tabla->Tabla()->viewport() : nullptr;
    if (zona) zona->installEventFilter(new tVigiaPintado(zona));
}

// Runs the events until the window's footer shows the totals of its list's condition (it is blank
// while they are counted, on a connection of its own; a sum of no values stays blank once
// known), at most 10 s; a list without rows has none to wait for.
template <class Ventana>
void Esperar_Pie(Ventana& W) {
    tSumarioVista& pie = W.gvTable->DataController()->Summary();
    QElapsedTimer limite;
    limite.start();
    while (limite.elapsed() < 10000 && !pie.FooterSummaryItems.empty() && !W.Pie_Al_Dia() &&
           W.PanelNumReg->text() != QLatin1String("0"))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// Whether a traced statement is the list's own reading of its table: its rows in the list's order
// (its first page, as far as the program read it) or its count (alone or with the current row's
// place, the footer's aggregates with it), not a row fetched by its key, a count of the whole
// table, a footer's own sum nor a read of another table.
inline bool Es_De_Lista(const QString& Sql, const QString& Tabla) {
    static const QRegularExpression por_clave(QStringLiteral("\\bwhere\\s+(\\w+\\.)?id\\s*=\\s*\\S+\\s*(limit\\s+\\d+)?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression de_tabla(QStringLiteral("\\bfrom\\s+%1\\b").arg(Tabla),
                                      QRegularExpression::CaseInsensitiveOption);
    // The count may bring the footer's aggregates along ("count(*), SUM(PrecioCompra) from (...").
    const QRegularExpression cuenta(
        QStringLiteral("count\\(\\*\\)(\\s*,\\s*\\w+\\([^()]*\\))*\\s+from\\s+\\(\\s*select\\s.*\\bfrom\\s+%1\\b").arg(Tabla),
        QRegularExpression::CaseInsensitiveOption);
    const QString s = Sql.simplified();
    if (!s.startsWith(QLatin1String("select"), Qt::CaseInsensitive) || !s.contains(de_tabla) || s.contains(por_clave))
        return false;
    return s.contains(QLatin1String(" order by "), Qt::CaseInsensitive) || s.contains(cuenta);
}

// The traced statements of a list run straight on another connection, each as the program ran
// it and as far as the program read it.
inline double Directo_Rastro(sqlite3* Db, const std::vector<tSentenciaRastreada>& Sentencias) {
    QElapsedTimer t;
    t.start();
    for (const tSentenciaRastreada& s : Sentencias) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(Db, s.Sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            printf("    (%s: %s)\n", sqlite3_errmsg(Db), qPrintable(s.Sql));
            return -1;
        }
        for (qint64 i = 0; i < std::max<qint64>(1, s.Filas) && sqlite3_step(st) == SQLITE_ROW; ++i) {
            for (int c = 0, n = sqlite3_column_count(st); c < n; ++c) {
                // Each column read as its type, as the engine reads it.
                switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER: (void)sqlite3_column_int64(st, c); break;
                    case SQLITE_FLOAT: (void)sqlite3_column_double(st, c); break;
                    case SQLITE_TEXT: (void)sqlite3_column_text16(st, c); break;
                    case SQLITE_BLOB: (void)sqlite3_column_blob(st, c); break;
                    default: break;
                }
            }
        }
        sqlite3_finalize(st);
    }
    return Ms(t.nsecsElapsed());
}

// The engine's plan of a statement, printed under it.
inline void Plan(sqlite3* Db, const QString& Sql) {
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

// The plans of every statement recorded.
inline void Planes(sqlite3* Db) {
    Grabando() = false;
    printf("plans of the statements the windows ran:\n");
    for (const QString& s : Sentencias()) Plan(Db, s);
}

// Words of the length a real collection's texts have, accented ones among them, from which the
// generated books take their subtitles, notes and descriptions.
inline const char* Texto_Relleno() {
    return "the history of the house of the river told by its last owner with letters and photographs "
           "from the family archive la canción del viajero en el camino de Santiago según Álvarez y Muñoz "
           "a study of old maps and the people who drew them across three centuries of trade and travel "
           "notas sobre la edición príncipe con grabados y un índice de nombres al final del volumen "
           "second printing with corrections bought at the fair spine faded dust jacket slightly torn "
           "relato de aventuras en el mar del norte con ilustraciones a color de la época victoriana "
           "an introduction to the gardens of the south with plans planting lists and seasonal notes "
           "edición bilingüe anotada por el traductor con un prólogo sobre la obra y su recepción crítica ";
}

// Inserts Libros books whose rows are as long as a real collection's (about 480 bytes: title,
// subtitle, original title, ISBN, code, place, numbers, dates, a description and notes), with
// authors among 2,000 and subjects among 200 starting at the given keys. Titles start "Libro "
// and the book's number in seven digits, so a title filter can aim at a known share of them.
inline void Generar_Libros(tConexion& Cx, qint64 Libros, qint64 Primer_Autor, qint64 Primera_Materia) {
    const QString relleno = QString::fromUtf8(Texto_Relleno());
    const int largo = int(relleno.size());
    Cx.Ejecutar(QStringLiteral("BEGIN"));
    Cx.Ejecutar(
        QString(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < @LIBROS), "
            "t(r) AS (SELECT '@RELLENO') "
            "INSERT INTO BdLibros (sTitulo, sSubtitulo, sTituloOriginal, sISBN, sCodigo, sLugarEdicion, pAutor, "
            "pMateria, AnioEdicion, NumEdicion, NumPaginas, NumEjemplares, PrecioCompra, FechaCompra, fPrestado, "
            "FechaFinLectura, mDescripcion, mNotas) "
            "SELECT 'Libro ' || printf('%07d', i) || ' ' || substr(r, 1 + (i * 37) % (@LARGO - 100), 12 + (i * 13) % 40), "
            "substr(r, 1 + (i * 53) % (@LARGO - 100), 20 + i % 45), "
            "CASE WHEN i % 3 = 0 THEN substr(r, 1 + (i * 11) % (@LARGO - 100), 15 + i % 30) END, "
            "printf('978-%010d', i), printf('B-%07d', i), "
            "CASE i % 4 WHEN 0 THEN 'Madrid' WHEN 1 THEN 'Barcelona' WHEN 2 THEN 'London' ELSE 'Buenos Aires' END, "
            "@AUTOR + (i * 7919) % 2000, @MATERIA + i % 200, 1900 + i % 120, 1 + i % 5, 80 + (i * 7) % 900, 1, "
            "(i % 5000) / 100.0, date('2000-01-01', '+' || (i % 9000) || ' days'), "
            "CASE WHEN i % 50 = 0 THEN 1 WHEN i % 3 = 0 THEN 0 ELSE NULL END, "
            "CASE WHEN i % 4 = 0 THEN '2020-01-01' ELSE NULL END, "
            "substr(r, 1 + (i * 7) % 300, 180 + i % 140) || ' ' || substr(r, 1 + (i * 17) % 400, 40 + i % 60), "
            "substr(r, 1 + (i * 29) % (@LARGO - 100), 30 + i % 70) FROM n, t"))
            // Named marks, not arg(): the printf formats hold "%0...".
            .replace(QLatin1String("@LIBROS"), QString::number(Libros))
            .replace(QLatin1String("@RELLENO"), relleno)
            .replace(QLatin1String("@AUTOR"), QString::number(Primer_Autor))
            .replace(QLatin1String("@MATERIA"), QString::number(Primera_Materia))
            .replace(QLatin1String("@LARGO"), QString::number(largo)));
    Cx.Ejecutar(QStringLiteral("COMMIT"));
}

// Books an earlier run kept in Guardado (a million realistic rows take minutes to make) copied
// over the program's database file, before the program opens it; false when there are none.
inline bool Copiar_Libros_Guardados(const QString& Fichero, const QString& Guardado) {
    if (Guardado.isEmpty() || !QFile::exists(Guardado)) return false;
    QFile::remove(Fichero);
    if (!QFile::copy(Guardado, Fichero)) return false;
    QFile(Fichero).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// The program's database given Libros generated books with 2,000 authors and 200 subjects
// (their first keys into Primer_Autor and Primera_Materia), made unless there, and kept in
// Guardado when it is named.
inline void Libros_Generados(tConexion& Cx, const QString& Guardado, qint64 Libros, qint64& Primer_Autor,
                             qint64& Primera_Materia) {
    const auto valor = [&Cx](const char* Sql) { return Cx.Valor(QString::fromLatin1(Sql)).toLongLong(); };
    if (valor("SELECT count(*) FROM BdAgenda WHERE sNombre LIKE 'Author %'") == 0) {
        Cx.Ejecutar(QStringLiteral("BEGIN"));
        Cx.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                   "INSERT INTO BdAgenda (sNombre, pFuncion) SELECT 'Author ' || printf('%04d', i), 9 FROM n"));
        Cx.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                   "INSERT INTO BdMaterias (sNombre) SELECT 'Subject ' || printf('%03d', i) FROM n"));
        Cx.Ejecutar(QStringLiteral("COMMIT"));
    }
    Primer_Autor = valor("SELECT MIN(Id) FROM BdAgenda WHERE sNombre LIKE 'Author %'");
    Primera_Materia = valor("SELECT MIN(Id) FROM BdMaterias WHERE sNombre LIKE 'Subject %'");
    if (valor("SELECT count(*) FROM BdLibros") >= Libros) return;
    Generar_Libros(Cx, Libros, Primer_Autor, Primera_Materia);
    Cx.Ejecutar(QStringLiteral("ANALYZE"));
    // Kept through SQLite's own backup: the file is open, and a copy of it could catch a page
    // not yet written.
    if (!Guardado.isEmpty()) {
        QDir().mkpath(QFileInfo(Guardado).path());
        Cx.Ejecutar(QStringLiteral("VACUUM INTO '%1'").arg(QString(Guardado).replace(QLatin1Char('\''), QLatin1String("''"))));
    }
}

// A program folder holding a copy of the default data folder and the keys file, made the
// program's folder, with the options the benchmarks run under. Empty when the program's own
// folder (beside the benchmark, "../bin") has not been built; the database file's path otherwise.
inline QString Preparar_Programa(QTemporaryDir& Temporal) {
    const QString origen = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    const QDir programa(Temporal.path());
    const QString datos = programa.filePath(QStringLiteral("Datos"));
    QDir().mkpath(datos);
    const QString fichero = QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD));
    const QString claves = programa.filePath(QStringLiteral("ColeccionesTevo_claves.ini"));
    if (!QFile::copy(QDir(origen).filePath(QStringLiteral("Datos/")) + QLatin1String(NOMBRE_FICHERO_BD), fichero) ||
        !QFile::copy(QDir(origen).filePath(QStringLiteral("ColeccionesTevo_claves.ini")), claves)) {
        fprintf(stderr, "no program folder with default data at %s (build the program first)\n", qPrintable(origen));
        return QString();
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
    return fichero;
}

// The list statements the program ran in the timed steps, for their plans at the end.
inline QStringList& Planes_Lista() {
    static QStringList p;
    return p;
}

// The engine's plan of a list statement, with what a million rows make slow called out: a table
// read whole where no index serves, and a sort the engine must build (for an order or a count).
inline void Plan_Revisado(sqlite3* Db, const QString& Sql) {
    printf("  %s\n", qPrintable(Sql.simplified().left(400)));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(Db, ("EXPLAIN QUERY PLAN " + Sql).toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        printf("    (%s)\n", sqlite3_errmsg(Db));
        return;
    }
    static const QRegularExpression completa(QStringLiteral("^SCAN \\w+( AS \\w+)?$"));
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString paso = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        const bool mal = paso.contains(completa) || paso.contains(QLatin1String("TEMP B-TREE"));
        printf("    %s%s\n", qPrintable(paso), mal ? "   <-- check" : "");
    }
    sqlite3_finalize(st);
}

// Ours and straight, in turns, best of three; the ratio printed. The straight side is what the
// program itself ran on the list's table in that same round, taken from the engine's trace: the
// list's statement as far as the program read it (its first page) and its count, with the values
// the program bound written in, on a connection of the bench's own. Whatever else the program ran
// (look-ups of other rows, settings) is ours to pay and listed under the figure.
// Directa, when given, chooses among the list's statements those the straight side runs (a step
// whose yardstick is one statement of the list, not all it ran); Cifras, when given, takes ours
// and the straight side's best.
inline void Medir(const char* Nombre, const std::function<void()>& Antes, const std::function<QString()>& Nuestro,
           sqlite3* Db, const QString& Tabla, const std::function<bool(const QString&)>& Directa = nullptr,
           std::pair<double, double>* Cifras = nullptr) {
    double nuestro = 1e18, directo = 1e18, con_pie = 1e18;
    QString listados;
    std::vector<tSentenciaRastreada> lista, otras;
    // Best of three, or of TEVO_VUELTAS rounds.
    const int vueltas = qEnvironmentVariableIsSet("TEVO_VUELTAS") ? qMax(1, qEnvironmentVariableIntValue("TEVO_VUELTAS")) : 3;
    for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
        if (Antes) Antes();
        if (tVigiaDesglose* v = Vigia_Desglose()) v->Oir_Modelos();
        Rastro().clear();
        Sucesos().clear();
        Rastreando() = true;
        Inicio_Pie() = -1;
        QElapsedTimer& t = Reloj_Paso();
        t.start();
        listados = Nuestro();
        const double todo = Ms(t.nsecsElapsed());
        // The rows are shown when the footer's sum begins (it waits for their paint); a step
        // without a footer sum is shown when it is over.
        nuestro = std::min(nuestro, Inicio_Pie() >= 0 ? Inicio_Pie() : todo);
        con_pie = std::min(con_pie, todo);
        t.invalidate();
        Rastreando() = false;
        lista.clear();
        otras.clear();
        for (const tSentenciaRastreada& s : Rastro())
            (Es_De_Lista(s.Sql, Tabla) && (!Directa || Directa(s.Sql)) ? lista : otras).push_back(s);
        directo = std::min(directo, Directo_Rastro(Db, lista));
    }
    printf("%s: rows shown in %.1f ms (%s listed; %.1f ms with the footer's sum); the same SQL straight %.1f ms; "
           "ratio %.2f\n",
           Nombre, nuestro, qPrintable(listados), con_pie, directo, nuestro / directo);
    if (Cifras) *Cifras = {nuestro, directo};
    Imprimir_Desglose();
    for (const tSentenciaRastreada& s : lista) {
        printf("    straight, %lld rows read: %s\n", s.Filas, qPrintable(s.Sql.simplified().left(400)));
        Planes_Lista() << s.Sql;
    }
    // The rest, with what those on the list's own table would cost straight, to show where the
    // time beyond the list's own SQL goes.
    std::vector<tSentenciaRastreada> misma_tabla;
    const QRegularExpression de_tabla(QStringLiteral("\\bfrom\\s+%1\\b").arg(Tabla), QRegularExpression::CaseInsensitiveOption);
    for (const tSentenciaRastreada& s : otras)
        if (s.Sql.contains(de_tabla)) misma_tabla.push_back(s);
    printf("    other statements the program ran in its last round: %zu (%zu on %s, %.1f ms of them straight)\n",
           otras.size(), misma_tabla.size(), qPrintable(Tabla), Directo_Rastro(Db, misma_tabla));
    for (size_t i = 0; i < otras.size() && i < 40; ++i)
        printf("      %s\n", qPrintable(otras[i].Sql.simplified().left(160)));
}


// The stored layouts of a user who has arranged two dozen windows: for each, its table and card
// views, its information pane and its toolbars, as last left and as designed, of the sizes the
// program writes them (16 and 14 KB for the views). Every window's open and close reads and
// writes its own among them. Written once; a kept database has them already.
inline void Disenos_En_Uso(tConexion& Cx) {
    Cx.Ejecutar(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 24), "
        "c(nombre, tamano) AS (VALUES ('gvTable', 16000), ('gvCards', 14000), ('cxVerticalGrid', 400), "
        "('dxBarManager', 500)), d(nombre) AS (VALUES ('Defecto'), ('Ultima')) "
        "INSERT OR IGNORE INTO BdConfig (pUsuario, sForm, sComponente, fUsuario, fBorrar, sNombre, NumCampos, bConfig) "
        "SELECT 0, printf('FormArreglada%02d', n.i), c.nombre, 0, 0, d.nombre, 50, "
        "CAST(printf('%.*c', c.tamano, 'x') AS BLOB) FROM n, c, d"));
}

// The data module as the program's start wires it to the grid framework, with the grid layouts
// kept in its database (a user's stored layouts among them) and the records of a first use
// written; its connection.
inline tConexion& Preparar_Modulo(TFormModuloDatos& M) {
    Enlazar_Grids_Modulo(M, &Opciones.fRecordarParametros, &Opciones.fExpandirGrupos);
    Usar_Base_Datos_Config(M.DbBds.get());
    M.Escribir_Registros_Primer_Uso();
    if (M.DbBds->Motor() == tMotor::Sqlite) Disenos_En_Uso(M.DbBds->Conexion());
    return M.DbBds->Conexion();
}

// The data module on a database of the server, as a multi-user start opens it, then wired as
// Preparar_Modulo does.
inline void Abrir_En_Servidor(TFormModuloDatos& M, const tDatosConexionPostgres& Pg, const QString& Base) {
    M.SesionBds->SessionType = tTipoSesion::stRemote;
    M.SesionBds->RemoteAddress = Pg.Servidor;
    M.SesionBds->RemotePort = Pg.Puerto;
    M.SesionBds->RemoteUser = Pg.Usuario;
    M.DbBds->RemoteDatabase = Base;
    Servidor_Conectado = true;
    M.DbBds->Open();
    Preparar_Modulo(M);
}

// The straight side's own read-only connection to the file (with our text functions and
// collation); from here on the engine's statements are recorded and the program's connection traced.
inline sqlite3* Abrir_Directo(const QString& Fichero, tConexion& Programa) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Fichero.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    Leer_Mapeado(db, Fichero);
    Registrar_Funciones_Texto(db);
    Grabar();
    if (auto* s = dynamic_cast<tConexionSqlite*>(&Programa)) Rastrear(s->Manejador());
    return db;
}

// The plans of the timed steps' list statements and of every statement recorded; the straight
// connection closed.
inline void Terminar(sqlite3* Db) {
    printf("plans of the list statements of the timed steps:\n");
    Planes_Lista().removeDuplicates();
    for (const QString& s : Planes_Lista()) Plan_Revisado(Db, s);
    Planes(Db);
    sqlite3_close(Db);
}


// Sets a flag at the first paint of the widget it watches.
class tPrimeraPintura : public QObject {
   public:
    explicit tPrimeraPintura(QWidget* W) : QObject(W) { W->installEventFilter(this); }
    bool Pintado = false;
    // Called at the first paint, when given.
    std::function<void()> Al_Pintar;
    bool eventFilter(QObject* O, QEvent* E) override {
        if (E->type() == QEvent::Paint && !Pintado) {
            Pintado = true;
            if (Al_Pintar) Al_Pintar();
        }
        return QObject::eventFilter(O, E);
    }
};

// The columns of a prepared statement that give each of Campos, in their order (-1 where it
// gives none: a name looked up elsewhere).
inline std::vector<int> Columnas_De(sqlite3_stmt* St, const QStringList& Campos) {
    std::vector<int> columna(size_t(Campos.size()), -1);
    for (int c = 0, n = sqlite3_column_count(St); c < n; ++c)
        for (qsizetype k = 0; k < Campos.size(); ++k)
            if (Campos[k].compare(QString::fromUtf8(sqlite3_column_name(St, c)), Qt::CaseInsensitive) == 0) columna[size_t(k)] = c;
    return columna;
}

// The statement's current row as a plain item model's items, one for each of Columnas (empty
// where it is -1), each value as its type.
inline QList<QStandardItem*> Fila_Items(sqlite3_stmt* St, const std::vector<int>& Columnas) {
    QList<QStandardItem*> fila;
    for (int c : Columnas) {
        auto* item = new QStandardItem;
        if (c >= 0) {
            switch (sqlite3_column_type(St, c)) {
                case SQLITE_INTEGER: item->setData(qlonglong(sqlite3_column_int64(St, c)), Qt::DisplayRole); break;
                case SQLITE_FLOAT: item->setData(sqlite3_column_double(St, c), Qt::DisplayRole); break;
                case SQLITE_TEXT:
                    item->setText(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(St, c))));
                    break;
                default: break;
            }
        }
        fila << item;
    }
    return fila;
}

// The yardstick of a window that shows a list: a plain window holding a QTableView over the same
// first page and the same columns, read straight with the list's own statement (as far as the
// program read it) into a QStandardItemModel, made and shown at the same size, until its rows
// are first painted; best of three, or of TEVO_VUELTAS rounds as the step it is set beside. Campos are the columns' fields and Titulos their captions; a
// field the statement does not give (a name looked up elsewhere) is an empty column. Modal: a
// plain QDialog instead, shown modally (exec) and closed from its loop once its rows have painted,
// as a modal list is timed.
inline double Vara_Tabla(sqlite3* Db, const QString& Sql, qint64 Filas, const QStringList& Campos, const QStringList& Titulos,
                         const QSize& Tamano = QSize(1400, 900), bool Modal = false) {
    double mejor = 1e18;
    const int vueltas = qEnvironmentVariableIsSet("TEVO_VUELTAS") ? qMax(1, qEnvironmentVariableIntValue("TEVO_VUELTAS")) : 3;
    // One round more than timed, the first untimed, as the windows measured against it get.
    for (int vuelta = -1; vuelta < vueltas; ++vuelta) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QWidget> ventana;
        if (Modal) ventana = std::make_unique<QDialog>();
        else ventana = std::make_unique<QWidget>();
        auto* capa = new QVBoxLayout(ventana.get());
        capa->setContentsMargins(0, 0, 0, 0);
        auto* vista = new QTableView(ventana.get());
        capa->addWidget(vista);
        auto* modelo = new QStandardItemModel(0, int(Campos.size()), vista);
        modelo->setHorizontalHeaderLabels(Titulos);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(Db, Sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            printf("    (yardstick: %s)\n", sqlite3_errmsg(Db));
            return -1;
        }
        const std::vector<int> columna = Columnas_De(st, Campos);
        for (qint64 f = 0; f < std::max<qint64>(1, Filas) && sqlite3_step(st) == SQLITE_ROW; ++f)
            modelo->appendRow(Fila_Items(st, columna));
        sqlite3_finalize(st);
        vista->setModel(modelo);
        auto* pintura = new tPrimeraPintura(vista->viewport());
        ventana->resize(Tamano);
        if (auto* dialogo = qobject_cast<QDialog*>(ventana.get())) {
            // Closed from its own loop just after the paint of its rows, the time taken there.
            double pintado = -1;
            pintura->Al_Pintar = [&] {
                QTimer::singleShot(0, dialogo, [&] {
                    pintado = Ms(t.nsecsElapsed());
                    dialogo->reject();
                });
            };
            dialogo->exec();
            if (vuelta >= 0) mejor = std::min(mejor, pintado);
        } else {
            ventana->show();
            while (!pintura->Pintado) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (vuelta >= 0) mejor = std::min(mejor, Ms(t.nsecsElapsed()));
        }
        ventana.reset();
        QCoreApplication::processEvents();
    }
    return mejor;
}

// The list statement a window ran in the last timed round (its rows in the list's order, the most
// rows read), as Vara_Tabla takes it; empty when none.
inline std::pair<QString, qint64> Lectura_Lista(const QString& Tabla) {
    std::pair<QString, qint64> r;
    for (const tSentenciaRastreada& s : Rastro())
        if (Es_De_Lista(s.Sql, Tabla) && s.Sql.simplified().contains(QLatin1String(" order by "), Qt::CaseInsensitive) &&
            s.Filas >= r.second)
            r = {s.Sql, s.Filas};
    return r;
}

// The visible columns of a window's table view, in their order: fields and captions.
inline std::pair<QStringList, QStringList> Columnas_Visibles(tVistaGrid& Vista) {
    std::pair<QStringList, QStringList> r;
    for (int i = 0; i < Vista.ColumnCount(); ++i)
        if (tColumnaGrid* c = Vista.Columns(i); c && c->Visible()) {
            r.first << c->FieldName();
            r.second << (c->Caption().isEmpty() ? c->FieldName() : c->Caption());
        }
    return r;
}

// The step every module benchmark times first: the window made, shown at a working size and
// waited for until its list has settled (a new window each round); the window is left open.
// Then the yardstick: a plain window with a QTableView over the same first page and columns
// (Vara_Tabla), and the window's ratio to it.
template <class Ventana>
void Medir_Apertura(const char* Nombre, std::unique_ptr<Ventana>& W, quint8 Funcion, sqlite3* Db, const QString& Tabla) {
    std::pair<double, double> cifras;
    // Both sides are timed in a process whose memory is already drawn from the system: the
    // yardstick runs after the window's rounds and finds it so, and the window gets one open and
    // close before its rounds, untimed (its first rounds otherwise pay the first touch of the
    // pages a top-level window's picture and a long list's rows header take, which the rounds
    // after them and the yardstick do not).
    W = std::make_unique<Ventana>(nullptr, Funcion, 0, false);
    W->resize(1400, 900);
    W->show();
    Esperar(*W);
    Esperar_Pie(*W);
    Medir(
        Nombre, [&] { W.reset(); },
        [&] {
            W = std::make_unique<Ventana>(nullptr, Funcion, 0, false);
            W->resize(1400, 900);
            Vigilar_Pintado(*W);
            W->show();
            Esperar(*W);
            Esperar_Pie(*W);
            return W->PanelNumReg->text();
        },
        Db, Tabla, nullptr, &cifras);
    const auto [sql, filas] = Lectura_Lista(Tabla);
    if (sql.isEmpty() || !W->gvTable) {
        printf("    yardstick: no list statement traced; not measured\n");
        return;
    }
    const auto [campos, titulos] = Columnas_Visibles(*W->gvTable);
    const double vara = Vara_Tabla(Db, sql, filas, campos, titulos);
    printf("    yardstick: a plain window with a QTableView over the same first page (%lld rows) and %lld columns, "
           "until its rows are painted: %.1f ms; the window's ratio to it %.2f\n",
           filas, qlonglong(campos.size()), vara, cifras.first / vara);
}

// The music contacts of a generated collection: Contactos rows named by Nombre_Sql (an SQL
// expression of the row's number i), one in eight of activity 2 (composer), one of 3 (artist and
// composer), one of Tercera_Actividad (a bit of its own: 4 conductor, 8 record label), the rest
// artists, with sActividad holding the same bits as text. The songs, albums and contacts there
// before are removed; the caller holds the transaction.
inline void Generar_Contactos_Musica(tConexion& Cx, qint64 Contactos, const QString& Nombre_Sql, int Tercera_Actividad) {
    Cx.Ejecutar(QStringLiteral("DELETE FROM BdMusicaCanciones"));
    Cx.Ejecutar(QStringLiteral("DELETE FROM BdMusica"));
    Cx.Ejecutar(QStringLiteral("DELETE FROM BdAgendaMusica"));
    Cx.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1), "
                               "p AS (SELECT i, (CASE i % 8 WHEN 0 THEN 2 WHEN 1 THEN 3 WHEN 2 THEN %3 ELSE 1 END) AS a "
                               "FROM n) "
                               "INSERT INTO BdAgendaMusica (pFuncion, sNombre, Actividad, sActividad) "
                               "SELECT 46, %2, a, (CASE WHEN a & 1 THEN '1' ELSE '0' END) || "
                               "(CASE WHEN a & 2 THEN '1' ELSE '0' END) || (CASE WHEN a & 4 THEN '1' ELSE '0' END) || "
                               "(CASE WHEN a & 8 THEN '1' ELSE '0' END) || '0000000000000000000000000000' FROM p")
                    .arg(QString::number(Contactos), Nombre_Sql, QString::number(Tercera_Actividad)));
}

// The music benches' number of contacts: 20,000, or the third argument. Fewer contacts give each
// name more items: 400 contacts at 20,000 items name each artist or composer in as many items as
// 20,000 contacts do at 1,000,000, so that a name filter's cost at both sizes can be set side by
// side with as many rows found (the lists as generated find a handful at 20,000 and a full page
// at 1,000,000).
inline qint64 Contactos_Pedidos(int Argc, char** Argv) {
    const qint64 pedidos = Argc > 3 ? QByteArray(Argv[3]).toLongLong() : 0;
    return pedidos > 0 ? pedidos : 20000;
}
// What a kept database's name adds for a number of contacts other than the usual 20,000.
inline QString Sufijo_Contactos(qint64 Contactos) {
    return Contactos == 20000 ? QString() : QStringLiteral("_%1c").arg(Contactos);
}

// Generated data kept between runs: with TEVO_BENCH_DATOS naming a folder, the database a
// benchmark generated is kept there under Nombre, and a later run with the same Nombre starts
// from that copy instead of generating again. True when the copy was put in place of Fichero
// (call before the data module opens it).
inline bool Reutilizar_Datos(const QString& Fichero, const QString& Nombre) {
    const QString carpeta = qEnvironmentVariable("TEVO_BENCH_DATOS");
    if (carpeta.isEmpty()) return false;
    const QString copia = QDir(carpeta).filePath(Nombre);
    if (!QFile::exists(copia)) return false;
    QFile::remove(Fichero);
    if (!QFile::copy(copia, Fichero)) return false;
    QFile(Fichero).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    printf("data from %s\n", qPrintable(copia));
    return true;
}
// A kept database that an older program generated is brought up to date when the data module
// opens it (indexes, the name filters' links): kept again as it is now, so that the next run does
// not redo that. The time the module took to open is printed, which is that upgrade's.
inline void Guardar_Datos(tConexion& Cx, const QString& Nombre);
inline void Datos_Al_Dia(tConexion& Cx, const QString& Nombre, double Apertura_Ms) {
    const QString carpeta = qEnvironmentVariable("TEVO_BENCH_DATOS");
    if (carpeta.isEmpty()) return;
    // The kept copy's name links (their tables, indexes and triggers) against the opened file's,
    // which the data module made as this program keeps them.
    const char* const enlaces = "SELECT group_concat(name || ':' || coalesce(sql, ''), ';') FROM (SELECT name, sql FROM "
                                "sqlite_master WHERE name LIKE 'BdEnlacesNombres%' OR name LIKE 'BdNombresCampos%' ORDER BY name)";
    sqlite3* db = nullptr;
    QString guardados;
    if (sqlite3_open_v2(QDir(carpeta).filePath(Nombre).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, enlaces, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            guardados = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    if (!guardados.isEmpty() && guardados == Cx.Valor(QString::fromLatin1(enlaces)).toString()) return;
    printf("the kept data brought up to date when the data module opened it, in %.0f ms; kept so\n", Apertura_Ms);
    Guardar_Datos(Cx, Nombre);
}
// Keeps the generated database for later runs (see Reutilizar_Datos).
inline void Guardar_Datos(tConexion& Cx, const QString& Nombre) {
    const QString carpeta = qEnvironmentVariable("TEVO_BENCH_DATOS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    const QString copia = QDir(carpeta).filePath(Nombre);
    QFile::remove(copia);
    Cx.Ejecutar(QStringLiteral("VACUUM INTO %1").arg(Dialecto::Literal_Texto(copia)));
}

}  // namespace MedidasModulo
