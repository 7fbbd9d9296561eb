// The books editor over 1,000,000 realistic generated books (or the number given as the first
// argument; a second names a folder where the generated books are kept for the next run), in the
// real books window, each step beside the same work straight on SQLite, in turns, best of three:
// - the editor's first open in a window (the window closed and shown again between rounds, so
//   that each round makes its editor anew), command to first paint, beside a plain QDialog with
//   the same number and kinds of controls on the same tabs (bench/VaraDialogo.h); with
//   TEVO_SOLO_PRIMERA set, this step alone (TEVO_BENCH_PRIMERAS sets its rounds, 3 at least);
// - the editor opened on a book in the middle of the list (the command to the dialog shown),
//   beside the same placement straight: the record read by its key and its page read by key in
//   the list's order on both sides of it;
// - a book saved in the editor with a new price, from the accept button to the window at rest
//   (the footer's sum shown again), beside the same UPDATE straight;
// - a new book posted through the live twin (carried into the list), beside a plain INSERT;
// - an author chosen in the filter bar, beside the list's statement straight (first 100 rows and
//   its count).
// Then the engine's plan of every statement the program ran.
#include "bench/MedidasModulo.h"
#include "bench/VaraDialogo.h"
#include "catalogues/books/EditarLibro.h"
#include "catalogues/books/Libros.h"
#include "data/ModuloDatos.h"
#include "platform/db/Query.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/SumarioGrid.h"
#include "platform/grid/VistaGrid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "shell/InstalarVentanas.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {
using namespace MedidasModulo;

// The editor open now, if any.
TFormEditarLibro* Editor_Abierto() {
    for (QWidget* v : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<TFormEditarLibro*>(v); e && e->isVisible()) return e;
    return nullptr;
}

// Runs Accion (which opens the editor and waits in it) and, once the editor shows, Con_Editor.
void Con_Editor(const std::function<void()>& Accion, const std::function<void(TFormEditarLibro&)>& Con_Editor) {
    QTimer sondeo;
    sondeo.setInterval(1);
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        if (TFormEditarLibro* e = Editor_Abierto()) {
            sondeo.stop();
            Con_Editor(*e);
        }
    });
    sondeo.start();
    Accion();
    sondeo.stop();
}

// One statement straight, its rows stepped through with each column read as its type.
double Paso_Directo(sqlite3* Db, const QString& Sql, const QVariantList& Valores) {
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(Db, Sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        printf("    (%s: %s)\n", sqlite3_errmsg(Db), qPrintable(Sql));
        return -1;
    }
    for (int i = 0; i < Valores.size(); ++i) {
        const QVariant& v = Valores[i];
        if (v.metaType().id() == QMetaType::QString) {
            const QByteArray b = v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        }
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0, n = sqlite3_column_count(st); c < n; ++c)
            if (sqlite3_column_type(st, c) == SQLITE_TEXT) (void)sqlite3_column_text16(st, c);
    sqlite3_finalize(st);
    return Ms(t.nsecsElapsed());
}

// Counts, while on, the list window's paint passes (each one its window drawn again), the paints
// of its table's rows and the paints of its information pane.
class tCuentaPintado : public QObject {
   public:
    tCuentaPintado(QWidget& Ventana, QWidget& Filas, QWidget& Panel) : m_ventana(Ventana), m_filas(Filas), m_panel(Panel) {
        qApp->installEventFilter(this);
    }
    bool Contando = false;
    int Pasadas = 0, Filas = 0, Panel = 0;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (!Contando) return false;
        if (Evento->type() == QEvent::UpdateRequest && Objeto == &m_ventana) ++Pasadas;
        if (Evento->type() == QEvent::Paint) {
            if (Objeto == &m_filas) ++Filas;
            if (Objeto == &m_panel) ++Panel;
        }
        return false;
    }

   private:
    QWidget& m_ventana;
    QWidget& m_filas;
    QWidget& m_panel;
};

// Notes the time of the first paint of a book editor while it is armed.
class tPinturaEditor : public QObject {
   public:
    tPinturaEditor() { qApp->installEventFilter(this); }
    QElapsedTimer Reloj;
    double Pintado = -1;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() == QEvent::Paint && Pintado < 0 && Reloj.isValid() && qobject_cast<TFormEditarLibro*>(Objeto))
            Pintado = Ms(Reloj.nsecsElapsed());
        return false;
    }
};

void Linea(const char* Nombre, double Nuestro, double Directo, const char* Que) {
    printf("%s: %.1f ms; %s %.2f ms; ratio %.2f\n", Nombre, Nuestro, Que, Directo, Nuestro / Directo);
}
}  // namespace

int main(int argc, char** argv) {
    Pantalla_Sin_Display();
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    Registrar_Editor_Libros();  // as the program's start does
    const qint64 libros = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    QTemporaryDir temporal;
    const QString fichero = Preparar_Programa(temporal);
    if (fichero.isEmpty()) return 1;
    const QString guardado = argc > 2 ? QDir(QFile::decodeName(argv[2])).filePath(QStringLiteral("libros_%1.db").arg(libros))
                                      : QString();
    QElapsedTimer g;
    g.start();
    if (Copiar_Libros_Guardados(fichero, guardado)) printf("kept books copied from %s\n", qPrintable(guardado));
    TFormModuloDatos m;
    tConexion& cx = Preparar_Modulo(m);
    qint64 primer_autor = 0, primera_materia = 0;
    Libros_Generados(cx, guardado, libros, primer_autor, primera_materia);
    printf("%lld books ready in %.0f ms\n", libros, Ms(g.nsecsElapsed()));
    sqlite3* db = Abrir_Directo(fichero, cx);
    // The engine's trace gives the statements of the timed steps: the program's own statement
    // log stays quiet, as it is in use (formatting and matching every line would be the bench's
    // time counted as the program's).
    Grabando() = false;
    QLoggingCategory::setFilterRules(QStringLiteral("tevo.db.debug=false"));
    // The plain writes run on the program's own connection: another one would wait for the
    // list's open statement to let go of the file.
    auto* programa = dynamic_cast<tConexionSqlite*>(&cx);
    if (!programa) return 1;
    sqlite3* rw = programa->Manejador();

    auto ventana = std::make_unique<TFormLibros>(nullptr, 1, 0, false);
    TFormLibros& w = *ventana;
    w.resize(1400, 900);
    w.show();
    Esperar(w);
    Esperar_Pie(w);
    w.TimerFiltro->setInterval(0);
    tDataset* lista = w.Ds->DataSet();
    const QString orden = QStringLiteral(" ORDER BY sTitulo COLLATE TEVO_NOCASE %1, Id %1 LIMIT 50");

    // The editor's first open in a window (the window closed and shown again between rounds, so
    // that each round makes its editor anew): from the command to the dialog's first paint,
    // beside a plain dialog with the same controls on the same tabs (VaraDialogo), in turns.
    {
        const int vueltas = std::max(3, qEnvironmentVariableIntValue("TEVO_BENCH_PRIMERAS"));
        double primera = -1, nuestro = 1e18, vara = 1e18;
        VaraDialogo::tForma forma;
        tPinturaEditor pintura;
        for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
            if (vuelta > 0) {
                w.close();
                QCoreApplication::processEvents();
                w.show();
                Esperar(w);
                Esperar_Pie(w);
            }
            lista->SetRecNo(lista->RecordCount() / 2 + 7 * (vuelta % 5));
            Esperar(w);
            pintura.Pintado = -1;
            pintura.Reloj.start();
            Con_Editor([&] { w.AccEditar->trigger(); },
                       [&](TFormEditarLibro& e) {
                           while (pintura.Pintado < 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                           if (forma.Paginas.empty()) forma = VaraDialogo::Forma(e);
                           e.reject();
                       });
            pintura.Reloj.invalidate();
            if (pintura.Pintado < 0) {
                printf("editor's first open: the editor did not open; not measured\n");
                break;
            }
            if (vuelta == 0) primera = pintura.Pintado;
            nuestro = std::min(nuestro, pintura.Pintado);
            vara = std::min(vara, VaraDialogo::Medir(forma));
        }
        if (primera >= 0) {
            printf("editor's first open in a window (command to first paint): %.1f ms (the first in the process %.1f ms)\n",
                   nuestro, primera);
            printf("    yardstick: a plain QDialog with the same controls on the same %d tabs, shown until first painted: "
                   "%.1f ms; the editor's ratio to it %.2f\n",
                   int(forma.Paginas.size()), vara, nuestro / vara);
            for (const VaraDialogo::tControles& c : forma.Paginas)
                printf("      tab \"%s\": %s\n", qPrintable(c.Titulo), qPrintable(VaraDialogo::Texto(c)));
            printf("      outside the tabs: %s\n", qPrintable(VaraDialogo::Texto(forma.Fuera)));
        }
        if (qEnvironmentVariableIsSet("TEVO_SOLO_PRIMERA")) {
            ventana.reset();
            sqlite3_close(db);
            return 0;
        }
    }

    // The editor opened on a book in the middle, then closed unchanged.
    {
        double nuestro = 1e18, directo = 1e18;
        // TEVO_BENCH_VUELTAS sets the rounds: many of them give a profile of the open alone.
        const int vueltas = std::max(3, qEnvironmentVariableIntValue("TEVO_BENCH_VUELTAS"));
        for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
            lista->SetRecNo(lista->RecordCount() / 2 + 7 * (vuelta % 5));
            Esperar(w);
            const qint64 id = lista->FieldByName(QStringLiteral("Id")).AsInteger();
            const QString titulo = lista->FieldByName(QStringLiteral("sTitulo")).AsString();
            Rastro().clear();
            Rastreando() = true;
            QElapsedTimer reloj;
            reloj.start();
            double abierto = -1;
            Con_Editor([&] { w.AccEditar->trigger(); },
                       [&](TFormEditarLibro& e) {
                           abierto = Ms(reloj.nsecsElapsed());
                           e.reject();
                       });
            Rastreando() = false;
            if (abierto < 0) {
                printf("editor opens: the editor did not open; not measured\n");
                break;
            }
            nuestro = std::min(nuestro, abierto);
            // As the program reads a page by key: the rows that sort alike first, then the rest.
            const QString t = QStringLiteral("SELECT * FROM BdLibros WHERE ");
            const QString igual = QStringLiteral("sTitulo COLLATE TEVO_NOCASE = ? AND Id %1 ?");
            const QString otro = QStringLiteral("sTitulo COLLATE TEVO_NOCASE %1 ?");
            const double d = Paso_Directo(db, t + QStringLiteral("Id = ?"), {id}) +
                             Paso_Directo(db, t + igual.arg(QLatin1Char('<')) + orden.arg(QStringLiteral("DESC")), {titulo, id}) +
                             Paso_Directo(db, t + otro.arg(QLatin1Char('<')) + orden.arg(QStringLiteral("DESC")), {titulo}) +
                             Paso_Directo(db, t + igual.arg(QLatin1Char('>')) + orden.arg(QStringLiteral("ASC")), {titulo, id}) +
                             Paso_Directo(db, t + otro.arg(QLatin1Char('>')) + orden.arg(QStringLiteral("ASC")), {titulo});
            directo = std::min(directo, d);
        }
        Linea("editor opens on a book in the middle (command to dialog shown)", nuestro, directo,
              "its placement straight (record by key, its page by key in the list's order)");
        std::vector<tSentenciaRastreada> de_libros;
        for (const tSentenciaRastreada& s : Rastro())
            if (s.Sql.contains(QLatin1String("BdLibros"))) de_libros.push_back(s);
        printf("    every statement the program ran on BdLibros then, straight: %.2f ms (the rest is the dialog)\n",
               Directo_Rastro(db, de_libros));
        printf("    statements the program ran on BdLibros in its last round:\n");
        for (const tSentenciaRastreada& s : Rastro())
            if (s.Sql.contains(QLatin1String("BdLibros"))) {
                printf("      %lld rows: %s\n", s.Filas, qPrintable(s.Sql.simplified().left(240)));
                Planes_Lista() << s.Sql;
            }
        // The rest: the combos' names and lists, which cost the open as much as its own rows.
        std::vector<const tSentenciaRastreada*> otras;
        for (const tSentenciaRastreada& s : Rastro())
            if (!s.Sql.contains(QLatin1String("BdLibros"))) otras.push_back(&s);
        printf("    and %d statements on other tables:\n", int(otras.size()));
        for (const tSentenciaRastreada* s : otras) printf("      %lld rows: %s\n", s->Filas, qPrintable(s->Sql.simplified().left(160)));
    }

    // A book saved in the editor with a new price: accept to the window at rest.
    {
        double cerrar = 1e18, guardar = 1e18, directo = 1e18;
        // The pane's page shown, painted whole whenever the pane is drawn again.
        auto* tabla = dynamic_cast<tVistaTablaGrid*>(w.gvTable);
        QWidget* pagina = w.pcInfo->currentWidget();
        std::unique_ptr<tCuentaPintado> pintado;
        if (tabla && tabla->Tabla() && pagina) pintado = std::make_unique<tCuentaPintado>(w, *tabla->Tabla()->viewport(), *pagina);
        // Five rounds: the plain UPDATE's own commit swings with the disk.
        for (int vuelta = 0; vuelta < 5; ++vuelta) {
            lista->SetRecNo(lista->RecordCount() / 2 + vuelta);
            Esperar(w);
            QElapsedTimer reloj;
            Con_Editor([&] { w.AccEditar->trigger(); },
                       [&](TFormEditarLibro& e) {
                           e.Dataset()->FieldByName(QStringLiteral("PrecioCompra")).SetValue(10.0 + vuelta);
                           Rastro().clear();
                           Rastreando() = true;
                           if (pintado) {
                               pintado->Pasadas = pintado->Filas = pintado->Panel = 0;
                               pintado->Contando = true;
                           }
                           reloj.start();
                           e.BtnAceptarClick();
                       });
            if (!reloj.isValid()) {
                printf("book saved in the editor: the editor did not open; not measured\n");
                break;
            }
            cerrar = std::min(cerrar, Ms(reloj.nsecsElapsed()));
            Esperar(w);
            Esperar_Pie(w);
            guardar = std::min(guardar, Ms(reloj.nsecsElapsed()));
            Rastreando() = false;
            if (pintado) pintado->Contando = false;
            const qint64 id = lista->FieldByName(QStringLiteral("Id")).AsInteger();
            QElapsedTimer r;
            r.start();
            const QByteArray sql =
                QStringLiteral("UPDATE BdLibros SET PrecioCompra = %1 WHERE Id = %2").arg(20 + vuelta).arg(id).toUtf8();
            sqlite3_exec(rw, sql.constData(), nullptr, nullptr, nullptr);
            directo = std::min(directo, Ms(r.nsecsElapsed()));
        }
        printf("book saved in the editor: dialog gone %.1f ms; ", cerrar);
        Linea("at rest with the footer", guardar, directo, "straight UPDATE");
        if (pintado)
            printf("    in its last round the window was drawn %d times: its rows %d, its pane's page (%s) %d\n",
                   pintado->Pasadas, pintado->Filas, qPrintable(pagina->objectName()), pintado->Panel);
        // Each commit waits for the disk: the save is one write, as the plain UPDATE is.
        printf("    statements the program ran from accept to rest in its last round:\n");
        for (const tSentenciaRastreada& s : Rastro()) {
            printf("      %lld rows: %s\n", s.Filas, qPrintable(s.Sql.simplified().left(200)));
            if (s.Sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) Planes_Lista() << s.Sql;
        }
    }

    // A new book posted through the live twin and carried into the list, beside a plain INSERT.
    {
        double nuestro = 1e18, directo = 1e18;
        tQuery& vivo = *m.QryLibrosVivo;
        for (int vuelta = 0; vuelta < 5; ++vuelta) {
            QElapsedTimer t;
            t.start();
            m.Asignar_Sql_Vivo(1, TFormModuloDatos::meNuevo, vivo);
            vivo.Open();
            vivo.Append();
            vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Libro 0500000 twin %1").arg(vuelta));
            vivo.FieldByName(QStringLiteral("PrecioCompra")).SetValue(12.5);
            vivo.Post();
            vivo.Close();
            nuestro = std::min(nuestro, Ms(t.nsecsElapsed()));
            QElapsedTimer r;
            r.start();
            const QByteArray sql = QStringLiteral("INSERT INTO BdLibros (sTitulo, PrecioCompra) VALUES ('Libro 0500000 plain %1', 12.5)")
                                       .arg(vuelta)
                                       .toUtf8();
            sqlite3_exec(rw, sql.constData(), nullptr, nullptr, nullptr);
            directo = std::min(directo, Ms(r.nsecsElapsed()));
        }
        Linea("twin post of a new book (carried into the list)", nuestro, directo, "plain INSERT");
    }

    // An author chosen in the filter bar.
    {
        double nuestro = 1e18, directo = 1e18;
        QString listados;
        const int vueltas = std::max(3, qEnvironmentVariableIntValue("TEVO_BENCH_VUELTAS"));
        auto* tabla = dynamic_cast<tVistaTablaGrid*>(w.gvTable);
        QWidget* pagina = w.pcInfo->currentWidget();
        std::unique_ptr<tCuentaPintado> pintado;
        if (tabla && tabla->Tabla() && pagina) pintado = std::make_unique<tCuentaPintado>(w, *tabla->Tabla()->viewport(), *pagina);
        for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
            w.Elegir_Filtro(0, -1);
            Esperar(w);
            if (pintado) {
                pintado->Pasadas = pintado->Filas = pintado->Panel = 0;
                pintado->Contando = true;
            }
            QElapsedTimer t;
            t.start();
            w.Elegir_Filtro(0, primer_autor + 17 + vuelta % 5);
            Esperar(w);
            nuestro = std::min(nuestro, Ms(t.nsecsElapsed()));
            if (pintado) pintado->Contando = false;
            listados = w.PanelNumReg->text();
            directo = std::min(directo, Directo(db, Sql_Lista(w)));
            Planes_Lista() << Dialecto::Traducir(Sql_Lista(w), tMotor::Sqlite).Sql;
        }
        printf("author chosen (%s listed): ", qPrintable(listados));
        Linea("list shown", nuestro, directo, "its SQL straight (100 rows + count)");
        if (pintado)
            printf("    in its last round the window was drawn %d times: its rows %d, its pane's page (%s) %d\n",
                   pintado->Pasadas, pintado->Filas, qPrintable(pagina->objectName()), pintado->Panel);
        w.Elegir_Filtro(0, -1);
        Esperar(w);
    }
    ventana.reset();
    Terminar(db);
    return 0;
}
