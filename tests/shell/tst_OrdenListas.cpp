// The lists' order on both engines: names sorted without regard to case or accents (an accented
// capital sorts among its letter, not after "Z"), the unique name indexes still telling an
// accented name from the plain one, and each list's default order and its count served by an
// index (no sort of the whole table to show the first page or to count).
#include "data/EstructuraBd.h"
#include "data/MantenimientoBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/Dialecto.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/db/TextoEspanol.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "tests/common/BdPrueba.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/DatosPrueba.h"

#include <QSet>
#include <QStandardPaths>
#include <QtTest>
#include <algorithm>

namespace {
MotorBd Motor_Bd(tBaseDatos& Bd) { return Bd.Motor() == tMotor::Postgres ? MotorBd::PostgreSQL : MotorBd::SQLite; }

void Crear_Tablas(tBaseDatos& Bd, const QStringList& Tablas) {
    for (const QString& t : Tablas)
        for (const QString& s : Sentencias_Crear_Tabla(*Buscar_Tabla_Bd(t), Motor_Bd(Bd))) Bd.Conexion().Ejecutar(s);
}

// Each line of the engine's plan of Sql.
QStringList Plan(tBaseDatos& Bd, const QString& Sql) {
    const QString s = Dialecto::Traducir(Sql, Bd.Motor()).Sql;
    QStringList r;
    if (Bd.Motor() == tMotor::Postgres) {
        // With sorting priced out, a plan that still sorts has no index to read the order from.
        Bd.Conexion().Ejecutar(QStringLiteral("SET enable_sort = off"));
        for (const tFila& f : Bd.Conexion().Consultar(QStringLiteral("EXPLAIN ") + s)) r << f[0].toString();
    } else {
        for (const tFila& f : Bd.Conexion().Consultar(QStringLiteral("EXPLAIN QUERY PLAN ") + s)) r << f.back().toString();
    }
    return r;
}

// How many indexes of that name the database has (0 or 1).
int Num_Indices(tBaseDatos& Bd, const char* Nombre) {
    return Bd.Conexion()
        .Valor(Bd.Motor() == tMotor::Postgres ? QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = lower(?)")
                                              : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?"),
               {QString::fromLatin1(Nombre)})
        .toInt();
}

// Whether the plan sorts every row before the first: SQLite's temporary b-tree, a PostgreSQL Sort
// node. An incremental sort over an index read in the order's first keys is not: it sorts only
// rows alike on them (ties broken by the key), as it reads them.
bool Ordena_Todo(const QStringList& Plan) {
    for (const QString& l : Plan)
        if (l.contains(QLatin1String("TEMP B-TREE")) || l.trimmed().startsWith(QLatin1String("Sort  (")) ||
            l.contains(QLatin1String("->  Sort  (")))
            return true;
    return false;
}

// A table dataset whose order (as the engine is given it) can be looked at.
class tTablaOrden : public tTabla {
   public:
    using tTabla::tTabla;
    using tTabla::Orden;
};

bool Ordena(const QStringList& Plan) {
    for (const QString& l : Plan)
        if (l.contains(QLatin1String("TEMP B-TREE")) || l.trimmed().startsWith(QLatin1String("Sort")) ||
            l.contains(QLatin1String("->  Sort")))
            return true;
    return false;
}
}  // namespace

class tst_OrdenListas : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void acentos_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("SQLite") << "sqlite";
        QTest::newRow("PostgreSQL") << "postgres";
    }
    void acentos() {
        QFETCH(QString, motor);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        tBaseDatos& bd = p.Bd();
        Crear_Tablas(bd, {QStringLiteral("BdLibros"), QStringLiteral("BdPaises")});
        for (const char* t : {"Zola", "álvarez", "ALVAREZ", "Álvarez", "alvarado", "Ávila", "Oso", "Óscar"})
            bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {QString::fromUtf8(t)});
        bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (NULL)"));
        auto orden = [&](const char* Direccion) {
            tQuery q(bd, QStringLiteral("Q"));
            q.SQL << QStringLiteral("select sTitulo from BdLibros")
                  << QStringLiteral("order by sTitulo COLLATE TEVO_NOCASE %1").arg(QLatin1String(Direccion));
            q.Open();
            QStringList r;
            for (q.First(); !q.Eof(); q.Next()) r << (q.Fields(0).IsNull() ? QStringLiteral("<null>") : q.Fields(0).AsString());
            return r;
        };
        // "álvarez" and "Álvarez" are the same name in other capitals: either may come first.
        QStringList asc = orden("ASC");
        QCOMPARE(asc.size(), 9);
        QCOMPARE(asc.mid(0, 3), (QStringList{"<null>", "alvarado", "ALVAREZ"}));
        QCOMPARE(QSet<QString>(asc.begin() + 3, asc.begin() + 5), (QSet<QString>{"álvarez", "Álvarez"}));
        QCOMPARE(asc.mid(5), (QStringList{"Ávila", "Óscar", "Oso", "Zola"}));
        QStringList desc = orden("DESC");
        std::reverse(desc.begin(), desc.end());
        QCOMPARE(desc.mid(0, 3), asc.mid(0, 3));
        QCOMPARE(desc.mid(5), asc.mid(5));

        // A name index refuses only the same name in other capitals, accents kept apart.
        bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdPaises (sNombre) VALUES ('Perú')"));
        bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdPaises (sNombre) VALUES ('Peru')"));
        QVERIFY_THROWS_EXCEPTION(tExcepcionBd, bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdPaises (sNombre) VALUES ('PERÚ')")));
        // And a case-insensitive comparison finds it whatever its capitals.
        QCOMPARE(bd.Conexion()
                     .Valor(Dialecto::Traducir(QStringLiteral("SELECT count(*) FROM BdPaises WHERE sNombre COLLATE TEVO_NOCASE "
                                                              "= 'pERÚ' COLLATE TEVO_NOCASE"),
                                               bd.Motor())
                                .Sql)
                     .toInt(),
                 1);
    }

    // A table read in the order of its index fields (a people row's list of names, an album's
    // songs) comes in the lists' order, names without regard to case or accents, read from the
    // index that keys them so: no sort of every row before the first one. (The server keeps the
    // columns' own order: see tTabla::Orden.)
    void tablas_por_indice_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("campos");  // IndexFieldNames
        QTest::addColumn<QString>("columnas");  // what the rows are inserted with
        QTest::addColumn<QStringList>("filas");  // each row's values, "|"-separated; "~" is NULL
        // The unique name index takes no two names that differ only in capitals, but takes
        // "Perú" beside "Peru".
        const QStringList nombres{"Zola", "álvarez", "ALVARADO", "Ávila", "avellano", "Óscar", "Oso", "oscuro",
                                  "Perú", "Peru", "PERA", "~", "beta"};
        // Titles of one album that differ only in capitals or accents, on tracks in any order.
        const QStringList canciones{"3|2|Río", "3|1|zeta", "3|1|rio", "3|1|Rio", "3|1|RÍO", "3|2|alba", "3|~|Zulú",
                                    "3|1|Árbol", "3|1|arbol", "3|2|~", "2|1|Ola", "4|1|ala", "3|1|ÁRBOL"};
        {
            const char* m = "sqlite";
            QTest::addRow("%s people by name", m) << m << "BdAgendaMusica" << "sNombre" << "sNombre" << nombres;
            QTest::addRow("%s songs by album, track and title", m)
                << m << "BdMusicaCanciones" << "pAlbum;Pista;sTitulo" << "pAlbum|Pista|sTitulo" << canciones;
            QTest::addRow("%s groups by function and name", m)
                << m << "BdGrupos" << "pFuncion;sNombre" << "pFuncion|sNombre"
                << QStringList{"45|rock", "46|Blues", "45|Álbum", "45|ZZ", "46|arena", "45|alba", "45|Ópera", "45|opus"};
        }
    }
    void tablas_por_indice() {
        QFETCH(QString, motor);
        QFETCH(QString, tabla);
        QFETCH(QString, campos);
        QFETCH(QString, columnas);
        QFETCH(QStringList, filas);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        tBaseDatos& bd = p.Bd();
        Crear_Tablas(bd, {tabla});
        const QStringList cols = columnas.split(QLatin1Char('|'));
        const QString marcas = QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        for (const QString& f : filas) {
            QVariantList valores;
            for (const QString& v : f.split(QLatin1Char('|'))) valores << (v == QLatin1String("~") ? QVariant() : QVariant(v));
            bd.Ejecutar_Sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, cols.join(QStringLiteral(", ")), marcas),
                            valores);
        }
        // The rows as the lists order them: NULL first, texts by TEVO_NOCASE, ties by the key.
        const QStringList orden = campos.split(QLatin1Char(';'));
        auto comparar = [](const QVariant& A, const QVariant& B) {
            if (A.isNull() != B.isNull()) return A.isNull() ? -1 : 1;
            if (A.isNull()) return 0;
            if (A.metaType().id() == QMetaType::QString) return TextoEspanol::Comparar_Orden(A.toString(), B.toString());
            return A.toLongLong() < B.toLongLong() ? -1 : A.toLongLong() > B.toLongLong() ? 1 : 0;
        };
        std::vector<tFila> esperadas =
            bd.Conexion().Consultar(QStringLiteral("SELECT %1, Id FROM %2").arg(orden.join(QStringLiteral(", ")), tabla));
        std::stable_sort(esperadas.begin(), esperadas.end(), [&](const tFila& A, const tFila& B) {
            for (int i = 0; i < orden.size(); ++i)
                if (const int c = comparar(A[i], B[i])) return c < 0;
            return A[orden.size()].toLongLong() < B[orden.size()].toLongLong();
        });

        tTablaOrden t(bd, QStringLiteral("Tbl"));
        t.TableName = tabla;
        t.IndexFieldNames = campos;
        t.Open();
        QList<qint64> leidas, esperado;
        for (t.First(); !t.Eof(); t.Next()) leidas << t.FieldByName(QStringLiteral("Id")).AsInteger();
        for (const tFila& f : esperadas) esperado << f[orden.size()].toLongLong();
        QCOMPARE(leidas, esperado);
        // Backwards from the end, and a name found by Locate, in the same order.
        QList<qint64> atras;
        for (t.Last();; t.Prior()) {
            atras.prepend(t.FieldByName(QStringLiteral("Id")).AsInteger());
            if (t.RecNo() <= 1) break;
        }
        QCOMPARE(atras, esperado);
        QVERIFY(t.Locate(QStringLiteral("Id"), {esperado.at(5)}));
        QCOMPARE(t.RecNo(), 6);

        const QString sql = QStringLiteral("select * from %1 order by %2").arg(tabla, t.Orden());
        const QStringList plan = Plan(bd, sql);
        QVERIFY2(!Ordena_Todo(plan) && plan.join(QLatin1Char('\n')).contains(QLatin1String("Ind"), Qt::CaseInsensitive), qPrintable(QString(sql + QLatin1String("\n") + plan.join(QLatin1Char('\n')))));
    }

    // A database made before accents sorted with their letters has its indexes made again once:
    // it then gives the new order through the index, and the indexes added since exist. On the
    // server the old indexes were plain column indexes, which the lists' order expression cannot
    // use.
    void indices_al_dia_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("SQLite") << "sqlite";
        QTest::newRow("PostgreSQL") << "postgres";
    }
    void indices_al_dia() {
        QFETCH(QString, motor);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        tBaseDatos& bd = p.Bd();
        const bool pg = bd.Motor() == tMotor::Postgres;
        auto indice = [&](const char* Nombre) { return Num_Indices(bd, Nombre); };
        auto version = [&]() {
            return pg ? bd.Conexion()
                            .Valor(QStringLiteral("SELECT obj_description(to_regclass('bdversiones'), 'pg_class')"))
                            .toString()
                      : bd.Conexion().Valor(QStringLiteral("PRAGMA user_version")).toString();
        };
        // An older database: the books table with a title index of the old kind, none on the
        // magazines' title, and no version of its index set.
        Crear_Tablas(bd, {QStringLiteral("BdLibros"), QStringLiteral("BdRevistas"), QStringLiteral("BdVersiones")});
        bd.Conexion().Ejecutar(QStringLiteral("DROP INDEX BdRevistas_IndTitulo"));
        bd.Conexion().Ejecutar(QStringLiteral("DROP INDEX BdLibros_IndTitulo"));
        bd.Conexion().Ejecutar(QStringLiteral("CREATE INDEX BdLibros_IndTitulo ON BdLibros (sTitulo)"));
        for (int i = 0; i < 300; ++i)
            bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {QStringLiteral("Libro %1").arg(i)});
        const QString orden = QStringLiteral("select * from BdLibros order by sTitulo COLLATE TEVO_NOCASE");
        QVERIFY(version().isEmpty() || version() == QLatin1String("0"));
        QVERIFY(Ordena(Plan(bd, orden)));

        QVERIFY(Poner_Al_Dia_Indices_Bd(bd));
        QVERIFY2(version().endsWith(QString::number(VERSION_INDICES_BD)), qPrintable(version()));
        QCOMPARE(indice("BdRevistas_IndTitulo"), 1);
        QVERIFY2(!Ordena(Plan(bd, orden)), qPrintable(Plan(bd, orden).join(QLatin1Char('\n'))));
        if (!pg) QCOMPARE(bd.Conexion().Valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // Once is enough; tables the database lacks were skipped, not created.
        QVERIFY(!Poner_Al_Dia_Indices_Bd(bd));
        QVERIFY(!bd.Conexion().Tablas().contains(QStringLiteral("BdPeliculas"), Qt::CaseInsensitive));
    }

    // A database of the current index set made before indexes were added to it gets just those,
    // once, and loses the one they replace: the footer's sum over the books is read from an
    // index (the books', the movies' and the albums'), a magazine type's issues and one issue's
    // articles come in the list's order from one, and the songs without an album have theirs.
    void indices_nuevos_data() { indices_al_dia_data(); }
    void indices_nuevos() {
        QFETCH(QString, motor);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        tBaseDatos& bd = p.Bd();
        const bool pg = bd.Motor() == tMotor::Postgres;
        tConexion& c = bd.Conexion();
        auto indice = [&](const char* Nombre) { return Num_Indices(bd, Nombre); };
        Crear_Tablas(bd, {QStringLiteral("BdLibros"), QStringLiteral("BdRevistas"), QStringLiteral("BdMusicaCanciones"),
                          QStringLiteral("BdArticulos"), QStringLiteral("BdPeliculas"), QStringLiteral("BdMusica"),
                          QStringLiteral("BdVersiones")});
        c.Ejecutar(pg ? Sentencia_Version_Indices_Postgres() : QStringLiteral("PRAGMA user_version = %1").arg(VERSION_INDICES_BD));
        c.Ejecutar(QStringLiteral("DROP INDEX BdMusicaCanciones_IndSinAlbum"));
        c.Ejecutar(QStringLiteral("DROP INDEX BdArticulos_IndRevistaTitulo"));
        c.Ejecutar(QStringLiteral("CREATE INDEX BdArticulos_IndRevista ON BdArticulos (pRevista)"));
        c.Ejecutar(QStringLiteral("DROP INDEX BdLibros_IndTituloPrecio"));
        c.Ejecutar(QStringLiteral("DROP INDEX BdPeliculas_IndTituloPrecio"));
        c.Ejecutar(QStringLiteral("DROP INDEX BdMusica_IndTituloPrecio"));
        if (pg) {
            c.Ejecutar(QStringLiteral("DROP INDEX BdPeliculas_IndPrecio"));
            c.Ejecutar(QStringLiteral("DROP INDEX BdMusica_IndPrecio"));
        }
        c.Ejecutar(QStringLiteral("DROP INDEX BdRevistas_IndTipoTitulo"));
        c.Ejecutar(QStringLiteral("CREATE INDEX BdRevistas_IndTipoRevista ON BdRevistas (pTipoRevista)"));
        for (int i = 0; i < 300; ++i) {
            for (const char* t : {"BdLibros", "BdPeliculas", "BdMusica"})
                bd.Ejecutar_Sql(QStringLiteral("INSERT INTO %1 (sTitulo, PrecioCompra) VALUES (?, ?)").arg(QLatin1String(t)),
                                {QStringLiteral("Libro %1").arg(i), i * 0.5});
            bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdRevistas (sTitulo, pTipoRevista) VALUES (?, ?)"),
                            {QStringLiteral("Revista %1").arg(i), i % 7});
            bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdArticulos (sTitulo, pRevista) VALUES (?, ?)"),
                            {QStringLiteral("Articulo %1").arg(i), i % 40});
        }
        const QString tipo = QStringLiteral("select * from BdRevistas where pTipoRevista = 3 "
                                            "order by sTitulo COLLATE TEVO_NOCASE, Id");
        const QString articulos = QStringLiteral("select * from BdArticulos where pRevista = 3 "
                                                 "order by sTitulo COLLATE TEVO_NOCASE, Id");

        QVERIFY(Poner_Al_Dia_Indices_Bd(bd));
        QCOMPARE(indice("BdLibros_IndTituloPrecio"), 1);
        QCOMPARE(indice("BdPeliculas_IndTituloPrecio"), 1);
        QCOMPARE(indice("BdMusica_IndTituloPrecio"), 1);
        // The price alone is indexed for the server's planner only.
        QCOMPARE(indice("BdPeliculas_IndPrecio"), pg ? 1 : 0);
        QCOMPARE(indice("BdMusica_IndPrecio"), pg ? 1 : 0);
        QCOMPARE(indice("BdRevistas_IndTipoTitulo"), 1);
        QCOMPARE(indice("BdRevistas_IndTipoRevista"), 0);
        QCOMPARE(indice("BdLibros_IndTitulo"), 1);
        QCOMPARE(indice("BdMusicaCanciones_IndSinAlbum"), 1);
        QCOMPARE(indice("BdArticulos_IndRevistaTitulo"), 1);
        QCOMPARE(indice("BdArticulos_IndRevista"), 0);
        QVERIFY2(!Ordena(Plan(bd, articulos)), qPrintable(Plan(bd, articulos).join(QLatin1Char('\n'))));
        if (!pg) {
            for (const char* t : {"BdLibros", "BdPeliculas", "BdMusica"}) {
                const QStringList suma = Plan(bd, QStringLiteral("Select SUM(PrecioCompra) from %1").arg(QLatin1String(t)));
                QVERIFY2(suma.join(QLatin1Char('\n')).contains(QStringLiteral("COVERING INDEX %1_IndTituloPrecio").arg(QLatin1String(t))),
                         qPrintable(suma.join(QLatin1Char('\n'))));
            }
            const QStringList titulo = Plan(bd, QStringLiteral("Select SUM(PrecioCompra) from BdLibros where sTitulo "
                                                               "COLLATE TEVO_NOCASE like '%LIBRO 1%' ESCAPE '\\'"));
            QVERIFY2(titulo.join(QLatin1Char('\n')).contains(QLatin1String("COVERING INDEX BdLibros_IndTituloPrecio")),
                     qPrintable(titulo.join(QLatin1Char('\n'))));
        }
        QVERIFY2(!Ordena(Plan(bd, tipo)), qPrintable(Plan(bd, tipo).join(QLatin1Char('\n'))));
        if (!pg) {
            const QStringList suma = Plan(bd, QStringLiteral("Select SUM(PrecioCompra) from BdRevistas where pTipoRevista = 3"));
            QVERIFY2(suma.join(QLatin1Char('\n')).contains(QLatin1String("COVERING INDEX BdRevistas_IndTipoTitulo")),
                     qPrintable(suma.join(QLatin1Char('\n'))));
        }
        // Made once.
        QVERIFY(!Poner_Al_Dia_Indices_Bd(bd));
    }

    // The footer's sum over every movie or album on the server reads an index of the prices, not
    // the table: rows as wide as a collection's, the planner left to its own choice.
    void suma_pie_servidor_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("filas");
        QTest::newRow("movies") << "BdPeliculas"
                                << "INSERT INTO BdPeliculas (sTitulo, pPropiedad, Anio, DuracionMinutos, sGenero, sPais, "
                                   "sDirector, mReparto, sProductor, sEstudio, VecesVista, fPrestado, PrecioCompra) "
                                   "SELECT 'A Garden ' || i, 1, 1920 + i % 105, 80 + i % 70, 'Comedy, Drama', 'France', "
                                   "'Karen A. Abbott ' || (i % 700), 'Irene A. Abbott (Lead), Raúl A. Abbott, Wendy A. "
                                   "Abbott ' || (i % 500), 'Marta A. Abbott', 'Northern Lights Studio', 0, i % 50 = 0, "
                                   "(i % 40) + 0.99 FROM generate_series(1, 3000) AS g(i)";
        QTest::newRow("albums") << "BdMusica"
                                << "INSERT INTO BdMusica (sTitulo, pPropiedad, Anio, DuracionMinutos, sInterprete, "
                                   "sCompositor, sDiscografica, sEstilo, sPais, NumCanciones, FechaEscucha, fPrestado, "
                                   "PrecioCompra) SELECT 'Songs from the Harbour ' || i, 1, 1950 + i % 75, 35 + i % 40, "
                                   "'DJ Blue Rivers ' || (i % 700), 'Blue Rivers ' || (i % 700), 'Los Blue Rivers ' || "
                                   "(i % 300), CASE i % 3 WHEN 0 THEN 'Rock' ELSE 'Jazz, Blues' END, 'United Kingdom', 12, "
                                   "CASE WHEN i % 2 = 0 THEN DATE '2005-01-01' END, i % 50 = 0, (i % 30) + 4.5 "
                                   "FROM generate_series(1, 3000) AS g(i)";
    }
    void suma_pie_servidor() {
        QFETCH(QString, tabla);
        QFETCH(QString, filas);
        tBdPrueba p(QStringLiteral("postgres"));
        if (!p.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        tBaseDatos& bd = p.Bd();
        Crear_Tablas(bd, {tabla});
        tConexion& c = bd.Conexion();
        c.Ejecutar(filas);
        // As autovacuum leaves a table: its pages marked all visible, its statistics taken.
        c.Ejecutar(QStringLiteral("VACUUM ANALYZE %1").arg(tabla));
        const QString plan = Plan(bd, QStringLiteral("Select SUM(PrecioCompra) from %1").arg(tabla)).join(QLatin1Char('\n'));
        QVERIFY2(plan.contains(QStringLiteral("Index Only Scan using %1_indprecio").arg(tabla.toLower())), qPrintable(plan));
        QVERIFY2(!plan.contains(QLatin1String("Seq Scan")), qPrintable(plan));
    }

    // A server database the program creates carries the version of its index set: nothing to
    // make again when it is first opened.
    void indices_al_dia_desde_el_principio() {
        tBdPrueba p(QStringLiteral("postgres"));
        if (!p.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        for (const QString& s : Sentencias_Crear_Bd(MotorBd::PostgreSQL)) p.Bd().Conexion().Ejecutar(s);
        QVERIFY(!Poner_Al_Dia_Indices_Bd(p.Bd()));
    }

    // Every browse list's default order (the card view's and the table view's title sort) and the
    // count of its result are read from an index on both engines.
    void planes_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("SQLite") << "sqlite";
        QTest::newRow("PostgreSQL") << "postgres";
    }
    void planes() {
        QFETCH(QString, motor);
        if (!Hay_Datos_Defecto()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        tBaseDatos& bd = p.Bd();
        for (const QString& s : Sentencias_Crear_Bd(Motor_Bd(bd))) bd.Conexion().Ejecutar(s);

        // The SQL as the data module's builders write it for a card view in grid mode.
        auto programa = Carpeta_Con_Datos_Defecto();
        qputenv("TEVO_AVISOS_DESATENDIDOS", "1");
        TFormModuloDatos m;
        tGrid grid;
        tVistaGrid* vista = grid.CreateView(tTipoVista::Tarjetas);
        vista->DataController()->SetGridMode(true);
        struct tLista {
            tQuery* Query;
            void (TFormModuloDatos::*Construir)(tQuery&, tGrid*);
            const char* Campo;
        };
        const tLista listas[] = {
            {m.QryLibros, &TFormModuloDatos::Construir_Query_Libros, "sTitulo"},
            {m.QryRevistas, &TFormModuloDatos::Construir_Query_Revistas, "sTitulo"},
            {m.QryPeliculas, &TFormModuloDatos::Construir_Query_Peliculas, "sTitulo"},
            {m.QryMusica, &TFormModuloDatos::Construir_Query_Musica, "sTitulo"},
            {m.QryMusicaCanciones, &TFormModuloDatos::Construir_Query_Musica_Canciones, "sTitulo"},
            {m.QryProgramas, &TFormModuloDatos::Construir_Query_Programas, "sNombre"},
            {m.QryAgendaPeliculas, &TFormModuloDatos::Construir_Query_Agenda_Peliculas, "sNombre"},
            {m.QryAgendaMusica, &TFormModuloDatos::Construir_Query_Agenda_Musica, "sNombre"},
        };
        int vistas = 0;
        for (const tLista& l : listas) {
            vista->SetDataSource(m.Fuente_Datos(QStringLiteral("Ds") + l.Query->Name().mid(3)));
            (m.*l.Construir)(*l.Query, &grid);
            const QString tabla = l.Query->SQL.first().section(QLatin1Char(' '), -1);
            QStringList sqls;
            if (l.Query->SQL.size() > 1) sqls << l.Query->SQL.join(QLatin1Char(' '));
            // The table view: the title column sorted either way.
            for (const char* d : {"ASC", "DESC"})
                sqls << QStringLiteral("select * from %1 order by %2 COLLATE TEVO_NOCASE %3").arg(tabla, QLatin1String(l.Campo), QLatin1String(d));
            for (const QString& sql : sqls) {
                const QStringList plan = Plan(bd, sql);
                QVERIFY2(!Ordena(plan), qPrintable(QString(sql + QLatin1String("\n") + plan.join(QLatin1Char('\n')))));
                const QStringList cuenta = Plan(bd, QStringLiteral("select count(*) from (%1) as r").arg(Dialecto::Sin_Orden(sql)));
                QVERIFY2(!Ordena(cuenta), qPrintable(QString(sql + QLatin1String("\n") + cuenta.join(QLatin1Char('\n')))));
                ++vistas;
            }
        }
        QCOMPARE(vistas, 8 * 2 + 6);
        // The songs without an album, as the songs window filters them, in the list's order.
        {
            const int i = m.Indice_Filtro_Externo(*m.QryMusicaCanciones);
            QVERIFY(i >= 0);
            m.Filtro_Externo[size_t(i)] = QStringLiteral("(%1)").arg(QLatin1String(CONDICION_CANCIONES_SIN_ALBUM));
            vista->SetDataSource(m.Fuente_Datos(QStringLiteral("DsMusicaCanciones")));
            m.Construir_Query_Musica_Canciones(*m.QryMusicaCanciones, &grid);
            const QString sql = m.QryMusicaCanciones->SQL.join(QLatin1Char(' '));
            QVERIFY2(sql.contains(QLatin1String(CONDICION_CANCIONES_SIN_ALBUM)), qPrintable(sql));
            const QStringList plan = Plan(bd, sql);
            QVERIFY2(!Ordena(plan) && plan.join(QLatin1Char('\n')).contains(QLatin1String("IndSinAlbum"), Qt::CaseInsensitive),
                     qPrintable(QString(sql + QLatin1String("\n") + plan.join(QLatin1Char('\n')))));
            m.Filtro_Externo[size_t(i)].clear();
        }
        // The songs of an album in track order, and the loans by date.
        for (const char* sql : {"select * from BdMusicaCanciones where pAlbum = 3 order by Pista, sTitulo COLLATE TEVO_NOCASE",
                                "select * from BdPrestamos order by FechaPrestamo",
                                "select * from BdArticulos order by sTitulo COLLATE TEVO_NOCASE",
                                "select * from BdAgenda where pFuncion = 9 order by sNombre COLLATE TEVO_NOCASE"}) {
            const QStringList plan = Plan(bd, QLatin1String(sql));
            QVERIFY2(!Ordena(plan), qPrintable(QString(QLatin1String(sql) + QLatin1String("\n") + plan.join(QLatin1Char('\n')))));
        }
    }
};

QTEST_MAIN(tst_OrdenListas)
#include "tst_OrdenListas.moc"
