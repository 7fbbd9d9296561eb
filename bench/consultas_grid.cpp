// The books list in grid mode over 1,000,000 generated books (or the number given as the first
// argument), on a copy of the program's default data: time for the user's title filter, for a
// sort by the author (a lookup column) and for the record count, each through the grid
// framework and the data module (the query rebuilt and reopened on its record, its first page
// read, the footer summed) beside the same SQL run straight on the connection in the same run
// (its first 100 rows; the count), as a ratio; then the way back to a record by its key in the
// sorted list, an editor opening on a record and a twin post. A second argument names a program
// folder to keep the generated data in (for a look at the program on it); by default a temporary
// one.
#include "base/ClavesPrograma.h"
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "data/TextoSql.h"
#include "platform/db/Dialecto.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/DialogoFiltroColumna.h"
#include "platform/grid/Grid.h"
#include "platform/grid/ListaFiltroGrid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "base/UsuarioActual.h"
#include "shell/grids/ConsultasSqlGrid.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/PrepararGrid.h"
#include "shell/grids/FiltroSqlVista.h"
#include "shell/InstalarVentanas.h"
#include "shell/grids/EnlaceGridsModulo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <tuple>

namespace {
double Ms(const QElapsedTimer& T) { return T.nsecsElapsed() / 1e6; }

// The processor time this thread has used, in milliseconds.
double Cpu_Ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The title the generator below gives its book number N ('Libro ' and seven digits).
QString Titulo_Generado(qint64 N) { return QStringLiteral("Libro %1").arg(N, 7, 10, QLatin1Char('0')); }

// The generated collection: 997 authors and the books, each titled by its number.
void Generar_Libros(tConexion& Cx, qint64 Libros) {
    Cx.Ejecutar(QStringLiteral("BEGIN"));
    Cx.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 996) "
                               "INSERT INTO BdAgenda (pFuncion, sNombre) SELECT 7, 'Autor ' || printf('%04d', (i * 379) % 997) FROM n"));
    const qint64 primer_autor = Cx.Valor(QStringLiteral("SELECT min(Id) FROM BdAgenda WHERE sNombre LIKE 'Autor %'")).toLongLong();
    Cx.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO BdLibros (sTitulo, pAutor, PrecioCompra, fPrestado) "
                               "SELECT 'Libro ' || printf('%07d', i), %2 + i % 997, (i % 5000) / 100.0, 0 FROM n")
                    .arg(Libros)
                    .arg(primer_autor));
    Cx.Ejecutar(QStringLiteral("COMMIT"));
}

// The query's SQL as the engine receives it.
QString Sql_Motor(const tQuery& Q, tMotor M) { return Dialecto::Traducir(Q.SQL.join(QLatin1Char(' ')), M).Sql; }

// Ours and the straight SQL taken in turns (ours, SQL, ours, SQL, ...), best of three each, so a
// change in the machine's load or in the engine's cache falls on both alike.
template <typename F, typename G>
std::pair<double, double> Alternando(F Nuestro, G Directo) {
    double a = 1e18, b = 1e18;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        Nuestro(i);
        a = std::min(a, Ms(t));
        t.restart();
        Directo(i);
        b = std::min(b, Ms(t));
    }
    return {a, b};
}
// The title column's filter drop-down shown and the custom filter dialog built, each beside
// the same DISTINCT read straight.
struct tMedidaLista {
    double Nuestra = 0, Directa = 0;  // the drop-down
    double Cpu = 0, Cpu_Directa = 0;  // its processor time, best of three each
    double Dialogo = 0, Dialogo_Directo = 0;
    int Valores = 0;  // the entries the drop-down held
};

tMedidaLista Medir_Lista_Filtro(tVistaGrid& Vista, tConexion& Cx) {
    tColumnaGrid* titulo = Vista.Columns(0);
    tMedidaLista r;
    // Also the processor time of each side, best of three: a run slow on the clock but not in
    // processor time waited for a processor; one slow in both, on both sides alike, ran on a
    // processor shared with other work. Neither is the list's own cost.
    r.Cpu = r.Cpu_Directa = 1e18;
    auto leer_directo = [&Cx]() {
        auto lector = Cx.Abrir_Lector(QStringLiteral("select DISTINCT sTitulo from BdLibros"), {}, 0, -1);
        tFila f;
        while (lector->Siguiente(f)) {
        }
    };
    std::tie(r.Nuestra, r.Directa) = Alternando(
        [&](int) {
            const double c = Cpu_Ms();
            QWidget* l = Vista.Mostrar_Lista_Filtro(*titulo, QPoint(0, 0));
            r.Valores = static_cast<tListaFiltroGrid*>(l)->Modelo()->rowCount();
            l->close();
            QApplication::processEvents();
            r.Cpu = std::min(r.Cpu, Cpu_Ms() - c);
        },
        [&](int) {
            const double c = Cpu_Ms();
            leer_directo();
            r.Cpu_Directa = std::min(r.Cpu_Directa, Cpu_Ms() - c);
        });
    std::tie(r.Dialogo, r.Dialogo_Directo) =
        Alternando([&](int) { tDialogoFiltroColumna d(Vista, *titulo); }, [&](int) { leer_directo(); });
    return r;
}

void Imprimir_Lista_Filtro(const tMedidaLista& L) {
    printf("filter drop-down:  ours %8.1f ms, straight SQL %8.1f ms, ratio %.2f (entries %d; processor time %.1f and %.1f ms)\n",
           L.Nuestra, L.Directa, L.Nuestra / std::max(L.Directa, 1e-3), L.Valores, L.Cpu, L.Cpu_Directa);
    printf("custom filter:     ours %8.1f ms, straight SQL %8.1f ms, ratio %.2f\n", L.Dialogo, L.Dialogo_Directo,
           L.Dialogo / std::max(L.Dialogo_Directo, 1e-3));
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    const qint64 libros = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    // The program folder the build laid out holds the keys file and the default data.
    const QString origen = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    QTemporaryDir temporal;
    const QDir programa(argc > 2 ? QFile::decodeName(argv[2]) : temporal.path());
    const QString datos = programa.filePath(QStringLiteral("Datos"));
    QDir().mkpath(datos);
    const QString fichero = QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD));
    const QString claves = programa.filePath(QStringLiteral("ColeccionesTevo_claves.ini"));
    // TEVO_BENCH_SOLO_LISTA set: only the title column's filter drop-down and the custom filter
    // dialog are timed (for a profile of them); they write nothing, so the books a kept program
    // folder holds from an earlier run are read again instead of generated anew.
    const bool solo_lista = qEnvironmentVariableIsSet("TEVO_BENCH_SOLO_LISTA");
    const bool reusar = solo_lista && argc > 2 && QFile::exists(fichero);
    if (!reusar) QFile::remove(fichero);
    if ((!reusar && !QFile::copy(QDir(origen).filePath(QStringLiteral("Datos/")) + QLatin1String(NOMBRE_FICHERO_BD), fichero)) ||
        (!QFile::exists(claves) && !QFile::copy(QDir(origen).filePath(QStringLiteral("ColeccionesTevo_claves.ini")), claves))) {
        fprintf(stderr, "no program folder with default data at %s (build the program first)\n", qPrintable(origen));
        return 1;
    }
    QFile(fichero).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Usar_Carpeta_Programa(programa.path(), QStringLiteral("ColeccionesTevo"));
    Inicializar_Comun();
    Opciones.sDirectorioDatos = datos;
    Servidor_Conectado = false;

    TFormModuloDatos m;
    m.QryLibros->Open();
    m.QryLibros->Close();
    tConexion& cx = m.DbBds->Conexion();
    QElapsedTimer g;
    g.start();
    if (!reusar) Generar_Libros(cx, libros);
    const qint64 total = cx.Valor(QStringLiteral("SELECT count(*) FROM BdLibros")).toLongLong();
    printf("generated %lld books (%lld in the table) in %.0f ms\n", libros, total, Ms(g));

    // The list's grid as the module window has it: a table view in grid mode with a footer count.
    tGrid grid;
    grid.resize(1000, 700);
    tVistaGrid* vista = grid.CreateView(tTipoVista::Tabla, QStringLiteral("cxGridDBTableView"));
    vista->DataController()->SetGridMode(true);
    vista->SetDataSource(m.DataSource_De_Funcion(1));
    vista->CreateColumn(QStringLiteral("sTitulo"))->SetSortOrder(Qt::AscendingOrder);
    vista->CreateColumn(QStringLiteral("sAutor"));
    vista->CreateColumn(QStringLiteral("PrecioCompra"));
    vista->DataController()->Summary().Anadir_Pie(QStringLiteral("sTitulo"), tTipoSumario::skCount);
    vista->DataController()->Summary().Anadir_Pie(QStringLiteral("PrecioCompra"), tTipoSumario::skSum);
    if (auto* t = dynamic_cast<tVistaTablaGrid*>(vista)) {
        t->SetFooter(true);
        t->SetFilterBox(true);
    }
    const QString fotos = argc > 3 ? QFile::decodeName(argv[3]) : QString();
    auto foto = [&](const char* Nombre) {
        if (fotos.isEmpty()) return;
        if (!grid.isVisible()) grid.show();
        QApplication::processEvents();
        grid.grab().save(QDir(fotos).filePath(QLatin1String(Nombre)));
    };
    Enlazar_Grids_Modulo(m);
    m.Grid_Modulo_Activo = [&grid]() -> tGrid* { return &grid; };
    tQuery& q = *m.QryLibros;
    q.Open();
    m.Construir_Query_Libros(q, &grid);
    Cambiar_Modo_Grid(vista, true);
    tControladorDatos* c = vista->DataController();
    const tMotor motor = m.DbBds->Motor();
    auto primera_pagina = [&]() {
        for (int f = 0; f < std::min(100, c->RowCount()); ++f) (void)c->Valor(f, QStringLiteral("sTitulo"));
    };
    auto directo = [&](const QString& Sql) {
        auto lector = cx.Abrir_Lector(Sql, {}, 0, 100);
        tFila f;
        for (int i = 0; i < 100 && lector->Siguiente(f); ++i) {
        }
    };

    if (solo_lista) {
        printf("books %lld\n", total);
        Imprimir_Lista_Filtro(Medir_Lista_Filtro(*vista, cx));
        m.Grid_Modulo_Activo = nullptr;
        Reiniciar_UtilDevExpress();
        return 0;
    }

    // 1. The title filter typed by the user (a different text each run, so nothing is cached by us).
    const char* textos[] = {"%12345%", "%23456%", "%34567%"};
    QString sql_filtro;
    const auto [filtro_nuestro, filtro_directo] = Alternando(
        [&](int i) {
            // One change: the text replaced.
            c->Filter().BeginUpdate();
            c->Filter().Clear();
            c->Filter().Root().AddItem(QStringLiteral("sTitulo"), tOperadorCriterio::foLike, QLatin1String(textos[i]));
            c->Filter().Changed();
            c->Filter().EndUpdate();
            primera_pagina();
        },
        [&](int) {
            sql_filtro = Sql_Motor(q, motor);
            directo(sql_filtro);
            // The footer's figures come with the list: its count and sum over the same rows.
            cx.Valor(Dialecto::Traducir(QStringLiteral("select count(*), sum(PrecioCompra) from BdLibros where ") + Clausula_Where(q),
                                        motor)
                         .Sql);
        });
    const int filas_filtro = c->RowCount();
    foto("grid_filtro_titulo.png");

    // 2. Sorting by the author's name, the filter cleared.
    c->Filter().Clear();
    QString sql_orden;
    const auto [orden_nuestro, orden_directo] = Alternando(
        [&](int i) {
            vista->Columns(1)->SetSortOrder(i % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
            primera_pagina();
        },
        [&](int) {
            sql_orden = Sql_Motor(q, motor);
            directo(sql_orden);
            cx.Valor(Dialecto::Traducir(QStringLiteral("select count(*), sum(PrecioCompra) from BdLibros"), motor).Sql);
        });
    vista->Columns(1)->SetSortOrder(Qt::AscendingOrder);
    foto("grid_orden_autor.png");

    // 3. The record count of the sorted list.
    int n = 0;
    const auto [cuenta_nuestra, cuenta_directa] =
        Alternando([&](int) { n = Num_Registros_Disponibles(vista); },
                   [&](int) { (void)cx.Valor(QStringLiteral("select count(*) from BdLibros")); });
    // The count of the open result itself (what Last and the record number ask), its order
    // left out.
    qint64 n_resultado = 0;
    const auto [cuenta_resultado, cuenta_resultado_directa] = Alternando(
        [&](int) {
            q.Close();
            q.Open();
            n_resultado = q.RecordCount();
        },
        [&](int) {
            directo(Sql_Motor(q, motor));
            (void)cx.Valor(QStringLiteral("select count(*) from BdLibros"));
        });

    // 4. Back to a record by its key in the list sorted by title (what a sort or filter change
    // and a refresh do): the record found and its page read; beside the same done in SQL
    // straight (the rows before it counted, its page read from there).
    vista->Columns(0)->SetSortOrder(Qt::AscendingOrder);
    // Books at 40, 50 and 60% of those generated, named as the generator names them, so the
    // targets exist at any size.
    qint64 claves_destino[3];
    for (int i = 0; i < 3; ++i)
        claves_destino[i] = cx.Valor(QStringLiteral("SELECT Id FROM BdLibros WHERE sTitulo = ?"),
                                     {Titulo_Generado(std::max<qint64>(1, libros * (4 + i) / 10))})
                                .toLongLong();
    const QString sql_vuelta = Sql_Motor(q, motor);
    bool vuelta_ok = true;
    qint64 fila_vuelta = 0;
    const auto [vuelta_nuestra, vuelta_directa] = Alternando(
        [&](int i) {
            q.First();
            vuelta_ok = q.Locate(QStringLiteral("Id"), {claves_destino[i]}) && vuelta_ok;
            fila_vuelta = q.RecNo();
            primera_pagina();
        },
        [&](int i) {
            const qint64 antes =
                cx.Valor(QStringLiteral("SELECT count(*) FROM BdLibros WHERE sTitulo < (SELECT sTitulo FROM BdLibros WHERE Id = ?)"),
                         {claves_destino[i]})
                    .toLongLong();
            auto lector = cx.Abrir_Lector(sql_vuelta, {}, antes, 100);
            tFila f;
            for (int k = 0; k < 100 && lector->Siguiente(f); ++k) {
            }
        });

    // 4b. An editor opening on a book: the live twin opened for editing and set on the list's
    // record by its key; beside the same done in SQL straight (the table's rows counted, the rows
    // before the book in the key's order counted, its page read from there).
    qint64 fila_editor = 0;
    bool editor_ok = true;
    const auto [editor_nuestro, editor_directo] = Alternando(
        [&](int i) {
            m.Asignar_Sql_Vivo(1, TFormModuloDatos::meEditar, *m.QryLibrosVivo);
            m.QryLibrosVivo->Open();
            editor_ok = m.QryLibrosVivo->Locate(QStringLiteral("Id"), {claves_destino[i]}) && editor_ok;
            fila_editor = m.QryLibrosVivo->RecNo();
            m.QryLibrosVivo->Close();
        },
        [&](int i) {
            (void)cx.Valor(QStringLiteral("SELECT count(*) FROM BdLibros"));
            const qint64 antes =
                cx.Valor(QStringLiteral("SELECT count(*) FROM BdLibros WHERE Id < ?"), {claves_destino[i]}).toLongLong();
            auto lector = cx.Abrir_Lector(QStringLiteral("SELECT * FROM BdLibros ORDER BY Id"), {}, antes / 100 * 100, 100);
            tFila f;
            for (int k = 0; k < 100 && lector->Siguiente(f); ++k) {
            }
        });
    const QString sql_vivo = Sql_Motor(*m.QryLibrosVivo, motor);

    // 5. A book posted through the live twin reaching the list sorted by title, in the middle
    // of it; beside a plain INSERT of the same row (on the same connection: the list follows it
    // in its order's kept places, SQLite having reported the row it added).
    vista->Columns(0)->SetSortOrder(Qt::AscendingOrder);
    m.Asignar_Sql_Vivo(1, TFormModuloDatos::meNuevo, *m.QryLibrosVivo);
    m.QryLibrosVivo->Open();
    // Titles of the twin's books and of the straight ones differ by a word, so every run adds new ones.
    auto twin = [&](const QString& Nuestro, const QString& Directo) {
        return Alternando(
            [&](int i) {
                m.QryLibrosVivo->Append();
                m.QryLibrosVivo->FieldByName(QStringLiteral("sTitulo")).SetValue(Nuestro.arg(i));
                m.QryLibrosVivo->Post();
                primera_pagina();
            },
            [&](int i) { cx.Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {Directo.arg(i)}); });
    };
    const QString medio = Titulo_Generado(std::max<qint64>(1, libros / 2));
    const auto [twin_nuestro, twin_directo] = twin(medio + QStringLiteral(" copia %1"), medio + QStringLiteral(" directo %1"));
    const int filas_twin = c->RowCount();
    // The same post with the footer's count and sum left to after the paint, as the module
    // windows have it (they sum once the rows show): what the post itself costs.
    const auto pie = c->OnAfterSummary;
    c->OnAfterSummary = nullptr;
    const auto [twin_sin_pie, twin_directo_sin_pie] =
        twin(medio + QStringLiteral(" otra %1"), medio + QStringLiteral(" recta %1"));
    // The same posts one after another with nothing else written between, as a user adds books:
    // the list keeps places of its order from the second post on. Ours first, then as many
    // straight INSERTs; best of each.
    double serie = 1e18, serie_directa = 1e18;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        m.QryLibrosVivo->Append();
        m.QryLibrosVivo->FieldByName(QStringLiteral("sTitulo")).SetValue(QString(medio + QStringLiteral(" serie %1")).arg(i));
        m.QryLibrosVivo->Post();
        primera_pagina();
        serie = std::min(serie, Ms(t));
    }
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        cx.Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {QString(medio + QStringLiteral(" recta serie %1")).arg(i)});
        serie_directa = std::min(serie_directa, Ms(t));
    }
    c->OnAfterSummary = pie;

    // 6. The title column's filter drop-down shown, and the custom filter dialog built, over the
    // column's values (the view's SQL value list); beside the same DISTINCT read straight.
    vista->Columns(1)->ClearSort();
    const tMedidaLista lista = Medir_Lista_Filtro(*vista, cx);

    printf("books %lld, title filter rows %d, count %d\n", total, filas_filtro, n);
    printf("title filter:      ours %8.1f ms, straight SQL %8.1f ms, ratio %.2f\n", filtro_nuestro, filtro_directo,
           filtro_nuestro / std::max(filtro_directo, 1e-3));
    printf("sort by author:    ours %8.1f ms, straight SQL %8.1f ms, ratio %.2f\n", orden_nuestro, orden_directo,
           orden_nuestro / std::max(orden_directo, 1e-3));
    printf("record count:      ours %8.1f ms, straight SQL %8.1f ms, ratio %.2f\n", cuenta_nuestra, cuenta_directa,
           cuenta_nuestra / std::max(cuenta_directa, 1e-3));
    printf("open + count:      ours %8.1f ms, straight SQL %8.1f ms, ratio %.2f (rows %lld)\n", cuenta_resultado,
           cuenta_resultado_directa, cuenta_resultado / std::max(cuenta_resultado_directa, 1e-3), n_resultado);
    printf("back to record:    ours %8.1f ms, straight SQL %8.1f ms, ratio %.2f (row %lld%s)\n", vuelta_nuestra,
           vuelta_directa, vuelta_nuestra / std::max(vuelta_directa, 1e-3), fila_vuelta, vuelta_ok ? "" : ", NOT FOUND");
    printf("editor opens:      ours %8.1f ms, straight SQL %8.1f ms, ratio %.2f (twin row %lld%s)\n", editor_nuestro,
           editor_directo, editor_nuestro / std::max(editor_directo, 1e-3), fila_editor, editor_ok ? "" : ", NOT FOUND");
    printf("twin post:         ours %8.1f ms, straight INSERT %6.1f ms, ratio %.2f (list rows after: %d)\n", twin_nuestro,
           twin_directo, twin_nuestro / std::max(twin_directo, 1e-3), filas_twin);
    printf("  footer after it: ours %8.1f ms, straight INSERT %6.1f ms, ratio %.2f\n", twin_sin_pie, twin_directo_sin_pie,
           twin_sin_pie / std::max(twin_directo_sin_pie, 1e-3));
    printf("  posts in a row:  ours %8.1f ms, straight INSERT %6.1f ms, ratio %.2f\n", serie, serie_directa,
           serie / std::max(serie_directa, 1e-3));
    Imprimir_Lista_Filtro(lista);
    printf("filter SQL: %s\n", qPrintable(sql_filtro));
    printf("sort SQL:   %s\n", qPrintable(sql_orden));
    // The engine's plan of each list's default order and of its count, on this data: an index
    // read in order, no temporary b-tree for the order, none for the count.
    if (motor == tMotor::Sqlite) {
        QStringList sqls{sql_vuelta, sql_orden, sql_vivo};
        for (const char* t : {"BdLibros", "BdRevistas", "BdPeliculas", "BdMusica", "BdMusicaCanciones"})
            sqls << QStringLiteral("select * from %1 order by STITULO COLLATE TEVO_NOCASE ASC").arg(QLatin1String(t));
        sqls << QStringLiteral("select * from BdProgramas order by SNOMBRE COLLATE TEVO_NOCASE ASC");
        // The title column's filter drop-down: the title index read in order, nothing sorted.
        sqls << QStringLiteral("select sTitulo from BdLibros order by sTitulo COLLATE TEVO_NOCASE");
        for (const QString& s : sqls) {
            for (const QString& consulta : {s, QStringLiteral("select count(*) from (%1) as r").arg(Dialecto::Sin_Orden(s))}) {
                printf("plan of %s\n", qPrintable(consulta));
                for (const tFila& f : cx.Consultar(QStringLiteral("EXPLAIN QUERY PLAN ") + consulta))
                    printf("    %s\n", qPrintable(f.back().toString()));
            }
        }
    }
    m.Grid_Modulo_Activo = nullptr;
    Reiniciar_UtilDevExpress();
    return 0;
}
