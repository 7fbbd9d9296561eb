// The name filters of the movies and the music on both engines: a name looked for through the
// name links (SQLite) or the trigram indexes (PostgreSQL) finds exactly the rows the plain
// "upper(field) like '%NAME%'" finds, the engine's plan reads indexes, and on SQLite the links
// follow every way the items are written, the links being made for a file that lacks them.
#include "data/ActualizarEstructuraBd.h"
#include "data/EnlacesNombres.h"
#include "data/EstructuraBd.h"
#include "data/MantenimientoBd.h"
#include "data/ReconstruirBd.h"
#include "data/RegistrosPrueba.h"
#include "platform/db/Dialecto.h"
#include "platform/db/ResultadoPaginado.h"
#include "base/UtilTexto.h"
#include "tests/common/BdPrueba.h"
#include "tests/common/EnlacesPrueba.h"

#include <QStandardPaths>
#include <QtTest>
#include <map>
#include <memory>

namespace {
const QStringList kPeliculas{"sDirector",   "mReparto",   "sProductor",          "sGuion",
                             "sMusica",     "sFotografia", "sVestuario",         "sMontaje",
                             "sDireccionArtistica", "sEfectosEspeciales", "sEstudio", "sDistribuidora"};
const QStringList kAlbum{"sInterprete", "sCompositor", "sDirector", "sDiscografica"};
const QStringList kCancion{"sInterprete", "sCompositor", "sDirector"};

// The three item tables, empty, as each engine makes them (PostgreSQL with its trigram indexes).
void Crear_Tablas(tBaseDatos& Bd) {
    const bool pg = Bd.Motor() == tMotor::Postgres;
    for (const char* t : {"BdPeliculas", "BdMusica", "BdMusicaCanciones", "BdVersiones"})
        for (const QString& s : Sentencias_Crear_Tabla(*Buscar_Tabla_Bd(QLatin1String(t)), pg ? MotorBd::PostgreSQL : MotorBd::SQLite))
            Bd.Conexion().Ejecutar(s);
    if (pg) Bd.Conexion().Ejecutar(Sentencia_Trigramas_Postgres());
}

struct tItem {
    const char* Tabla;
    QStringList Campos;
    QVariantList Valores;
};

// Names as collections hold them: several to a field, a character in brackets, a line break in a
// cast, accents in both cases, one name inside another, quotes and wildcard characters, spaces
// at the ends, a field left empty or NULL, a sign beyond the basic plane (two UTF-16 units).
const std::vector<tItem>& Items() {
    static const std::vector<tItem> r{
        {"BdPeliculas", {"sTitulo", "sDirector", "mReparto", "sEstudio"},
         {"1", "Ana Belén", "Juana Reyes (Ana), Mariana Ortiz\nBob O'Brien", "Étoile Films"}},
        {"BdPeliculas", {"sTitulo", "sDirector", "mReparto", "sProductor"},
         {"2", "JOSÉ IBÁÑEZ", "Ann Smith (Lucy), Bob Jones, Cy Actor", "100% Films, A_B Studio, Ann %5 Smith"}},
        {"BdPeliculas", {"sTitulo", "sDirector", "mReparto", "sProductor", "sGuion"},
         {"3", "Jose Ibanez", "back\\slash, Ann  Smith", "The \"Boss\" Productions", "Ana"}},
        {"BdPeliculas", {"sTitulo", "sDirector", "mReparto", "sEstudio"}, {"4", QVariant(), "", "étoile films"}},
        {"BdPeliculas", {"sTitulo", "sDirector", "mReparto", "sDistribuidora"},
         {"5", " Ann Smith ", "Smith, Bob", "Ñu Distribución"}},
        {"BdMusica", {"sTitulo", "sInterprete", "sCompositor", "sEstilo"}, {"A", "Zed, Ann", "L'Atelier, Ann", "Rock"}},
        {"BdMusica", {"sTitulo", "sInterprete", "sDiscografica", "sEstilo"}, {"B", "Anna (live)", "50% Records", "Hard Rock, Pop"}},
        {"BdMusica", {"sTitulo", "sDirector", "sEstilo", "sDiscografica"}, {"C", "Zoë", "rock and roll", "Sello 𝄞 Records"}},
        {"BdMusicaCanciones", {"sTitulo", "sInterprete", "sCompositor", "sEstilo"}, {"a", "Ann", "María José", "Rock"}},
        {"BdMusicaCanciones", {"sTitulo", "sCompositor", "sDirector", "sEstilo"}, {"b", "MARÍA JOSÉ, Ann", "Zed", "Pop"}},
        {"BdMusicaCanciones", {"sTitulo", "sInterprete", "sEstilo"}, {"c", "Joanna", QVariant()}},
    };
    return r;
}

void Insertar(tBaseDatos& Bd, const tItem& I) {
    QStringList marcas;
    for (int i = 0; i < I.Campos.size(); ++i) marcas << QStringLiteral("?");
    Bd.Ejecutar_Sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(QLatin1String(I.Tabla), I.Campos.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                    I.Valores);
}

// The items: on SQLite the first half written before the links are made (their filling), the
// rest after (the triggers).
void Llenar(tBaseDatos& Bd) {
    Crear_Tablas(Bd);
    const auto& items = Items();
    const bool sqlite = Bd.Motor() == tMotor::Sqlite;
    for (size_t i = 0; i < items.size(); ++i) {
        if (sqlite && i == items.size() / 2) QVERIFY(Poner_Al_Dia_Enlaces_Nombres(Bd.Conexion()));
        Insertar(Bd, items[i]);
    }
}

// The keys a condition selects, in order.
QList<qint64> Claves(tBaseDatos& Bd, const QString& Tabla, const QString& Condicion) {
    QList<qint64> r;
    const QString sql = QStringLiteral("select Id from %1 where %2 order by Id").arg(Tabla, Condicion);
    for (const tFila& f : Bd.Conexion().Consultar(Dialecto::Traducir(sql, Bd.Motor()).Sql)) r << f.at(0).toLongLong();
    return r;
}

// The keys whose fields hold the name, as upper() compares (letters and the Spanish accented
// ones in capitals), worked out here.
QList<qint64> Esperadas(tBaseDatos& Bd, const QString& Tabla, const QStringList& Campos, const QString& Nombre) {
    QList<qint64> r;
    const QString n = Mayusculas_Con_Acentos(Nombre);
    for (const tFila& f : Bd.Conexion().Consultar(QStringLiteral("SELECT Id, %1 FROM %2 ORDER BY Id").arg(Campos.join(QStringLiteral(", ")), Tabla))) {
        bool esta = false;
        for (int i = 1; i < int(f.size()); ++i) esta = esta || Mayusculas_Con_Acentos(f.at(i).toString()).contains(n);
        if (esta) r << f.at(0).toLongLong();
    }
    return r;
}

QStringList Plan(tBaseDatos& Bd, const QString& Sql) {
    const QString s = Dialecto::Traducir(Sql, Bd.Motor()).Sql;
    QStringList r;
    if (Bd.Motor() == tMotor::Postgres) {
        for (const tFila& f : Bd.Conexion().Consultar(QStringLiteral("EXPLAIN ") + s)) r << f.at(0).toString();
    } else {
        for (const tFila& f : Bd.Conexion().Consultar(QStringLiteral("EXPLAIN QUERY PLAN ") + s)) r << f.back().toString();
    }
    return r;
}
}  // namespace

class tst_EnlacesNombres : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        Pausa_Fin_Estructura_Ms = 0;
    }
    void cleanupTestCase() {
        m_filas.clear();
        m_lista.reset();
    }

    // A name chosen in a filter finds the rows the plain match finds, on both engines.
    void filas_iguales_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("filas");  // how many rows it finds (the case is not an empty one)
        struct tCaso {
            const char* Fila;
            const char* Tabla;
            QStringList Campos;
            const char* Nombre;
            int Filas;
        };
        const std::vector<tCaso> casos{
            {"inside other names", "BdPeliculas", kPeliculas, "Ana", 2},
            {"small letters", "BdPeliculas", kPeliculas, "ana", 2},
            {"whole name", "BdPeliculas", {"sDirector"}, "Ana Belén", 1},
            {"inside another name", "BdPeliculas", {"mReparto"}, "Juana", 1},
            {"in brackets", "BdPeliculas", {"mReparto"}, "Lucy", 1},
            {"after a line break", "BdPeliculas", {"mReparto"}, "Bob O'Brien", 1},
            {"accented capital", "BdPeliculas", {"sEstudio"}, "ÉTOILE", 2},
            {"accent left out", "BdPeliculas", kPeliculas, "Etoile", 0},
            {"accents in capitals", "BdPeliculas", {"sDirector"}, "José Ibáñez", 1},
            {"without accents", "BdPeliculas", {"sDirector"}, "jose ibanez", 1},
            {"spaces at a field's ends", "BdPeliculas", kPeliculas, "Ann Smith", 2},
            {"spanning a comma", "BdPeliculas", {"mReparto"}, "Smith, Bob", 1},
            {"space in front", "BdPeliculas", kPeliculas, " Ann", 3},
            {"two letters", "BdPeliculas", kPeliculas, "Cy", 1},
            {"one letter", "BdPeliculas", {"sDirector"}, "a", 3},
            {"percent", "BdPeliculas", {"sProductor"}, "100%", 1},
            {"underscore", "BdPeliculas", {"sProductor"}, "A_B", 1},
            {"a substitution mark", "BdPeliculas", {"sProductor"}, "Ann %5", 1},
            {"double quotes", "BdPeliculas", {"sProductor"}, "The \"Boss\"", 1},
            {"backslash", "BdPeliculas", {"mReparto"}, "back\\slash", 1},
            {"ñ in capitals", "BdPeliculas", {"sDistribuidora"}, "ñU DISTRIBUCIÓN", 1},
            {"none", "BdPeliculas", kPeliculas, "Nobody", 0},
            {"album people", "BdMusica", kAlbum, "Ann", 2},
            {"album artist", "BdMusica", {"sInterprete"}, "Ann", 2},
            {"album quote", "BdMusica", {"sCompositor"}, "L'Atelier", 1},
            {"album label", "BdMusica", {"sDiscografica"}, "50%", 1},
            {"album style", "BdMusica", {"sEstilo"}, "Rock", 3},
            {"album label with a sign of two units", "BdMusica", {"sDiscografica"}, "o 𝄞 rec", 1},
            {"three characters, four units", "BdMusica", kAlbum, "𝄞 R", 1},
            {"song people", "BdMusicaCanciones", kCancion, "Ann", 3},
            {"song composer", "BdMusicaCanciones", {"sCompositor"}, "maría josé", 2},
            {"song style", "BdMusicaCanciones", {"sEstilo"}, "ROCK", 1},
        };
        for (const char* m : {"sqlite", "postgres"})
            for (const tCaso& c : casos)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(m), QLatin1String(c.Fila))))
                    << QString::fromLatin1(m) << QString::fromLatin1(c.Tabla) << c.Campos << QString::fromUtf8(c.Nombre) << c.Filas;
    }
    void filas_iguales() {
        QFETCH(QString, motor);
        QFETCH(QString, tabla);
        QFETCH(QStringList, campos);
        QFETCH(QString, nombre);
        QFETCH(int, filas);
        // One database of each engine for all the rows: they only read it.
        std::unique_ptr<tBdPrueba>& p = m_filas[motor];
        if (!p) {
            p = std::make_unique<tBdPrueba>(motor);
            if (p->Disponible()) Llenar(p->Bd());
        }
        if (!p->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        tBaseDatos& bd = p->Bd();
        const bool sqlite = bd.Motor() == tMotor::Sqlite;
        const QString antes = Condicion_Nombre_En_Campos(tabla, campos, nombre, false);
        const QString ahora = Condicion_Nombre_En_Campos(tabla, campos, nombre, sqlite && Enlaces_Nombres_Al_Dia(bd.Conexion()));
        // SQLite takes every name the links can serve from them.
        QCOMPARE(ahora.contains(QLatin1String("BdEnlacesNombres")), sqlite && Nombre_En_Piezas(nombre));
        const QList<qint64> esperadas = Esperadas(bd, tabla, campos, nombre);
        QCOMPARE(esperadas.size(), filas);
        QCOMPARE(Claves(bd, tabla, antes), esperadas);
        QCOMPARE(Claves(bd, tabla, ahora), esperadas);
        if (!sqlite) {
            // The same through the trigram indexes alone.
            bd.Conexion().Ejecutar(QStringLiteral("SET enable_seqscan = off"));
            const QList<qint64> indices = Claves(bd, tabla, antes);
            bd.Conexion().Ejecutar(QStringLiteral("RESET enable_seqscan"));
            QCOMPARE(indices, esperadas);
        } else {
            QCOMPARE(Diferencias_Enlaces(bd.Conexion()), QString());
        }
    }

    // A name with a character beyond the basic plane is looked for among the names by its
    // characters' trigrams, none of them cut between the two halves of that character.
    void fuera_del_plano_basico() {
        tBdPrueba p(QStringLiteral("sqlite"));
        Llenar(p.Bd());
        const QString ahora =
            Condicion_Nombre_En_Campos(QStringLiteral("BdMusica"), {QStringLiteral("sDiscografica")}, QStringLiteral("o \U0001D11E Rec"), true);
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("MATCH ('(?:[^']|'')*')")).match(ahora);
        QVERIFY2(m.hasMatch(), qPrintable(ahora));
        const std::vector<tFila> f = p.Bd().Conexion().Consultar(
            QStringLiteral("SELECT sNombre FROM BdNombresCampos WHERE Id IN (SELECT rowid FROM BdNombresCamposTrg WHERE "
                           "BdNombresCamposTrg MATCH %1)").arg(m.captured(1)));
        QCOMPARE(f.size(), size_t(1));
        QCOMPARE(f[0].at(0).toString(), QStringLiteral("Sello \U0001D11E Records"));
    }

    // A list filtered by a name alone, as the list windows read it page by page: the same count
    // and the same rows in the same order as the plain match, whether the rows are read in the
    // list's order and tested against the links (a name most items share) or looked up from the
    // links and sorted (a name few share), and counted from the links alone.
    void lista_paginada_data() {
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("orden");
        QTest::addColumn<int>("filas");
        QTest::addColumn<bool>("en_orden");  // read in the list's order
        const QString titulo = QStringLiteral("sTitulo COLLATE TEVO_NOCASE ASC, Id ASC");
        QTest::newRow("many, by title") << QStringList{"sEstilo"} << "Rock" << titulo << 340 << true;
        QTest::newRow("many, by title descending")
            << QStringList{"sEstilo"} << "Rock" << QStringLiteral("sTitulo COLLATE TEVO_NOCASE DESC, Id DESC") << 340 << true;
        // Two names of one item ("Rock" and "Hard Rock"), and two fields: counted once.
        QTest::newRow("many, two names in an item") << QStringList{"sEstilo"} << "ock" << titulo << 340 << true;
        QTest::newRow("many, two fields") << QStringList{"sInterprete", "sCompositor"} << "Ann" << titulo << 357 << true;
        // One name in one field: its links counted as they are.
        QTest::newRow("many, one name in one field") << QStringList{"sInterprete"} << "Ann" << titulo << 237 << true;
        QTest::newRow("few, one name in one field") << QStringList{"sEstilo"} << "Hard" << titulo << 49 << false;
        QTest::newRow("few, by title") << QStringList{"sEstilo"} << "Jazz" << titulo << 4 << false;
        QTest::newRow("few, two fields") << QStringList{"sInterprete", "sCompositor"} << "Zed" << titulo << 12 << false;
        // Two fields, the name linked in one of them: counted as one name in one field.
        QTest::newRow("few, two fields, linked in one")
            << QStringList{"sInterprete", "sEstilo"} << "Hard" << titulo << 49 << false;
        // An order no index serves is left to the lookups.
        QTest::newRow("many, by year") << QStringList{"sEstilo"} << "Rock" << QStringLiteral("Anio ASC, Id ASC") << 340 << false;
        QTest::newRow("none") << QStringList{"sEstilo"} << "Nobody" << titulo << 0 << false;
    }
    void lista_paginada() {
        QFETCH(QStringList, campos);
        QFETCH(QString, nombre);
        QFETCH(QString, orden);
        QFETCH(int, filas);
        QFETCH(bool, en_orden);
        if (!m_lista) {
            m_lista = std::make_unique<tBdPrueba>(QStringLiteral("sqlite"));
            tBaseDatos& bd = m_lista->Bd();
            Crear_Tablas(bd);
            QVERIFY(Poner_Al_Dia_Enlaces_Nombres(bd.Conexion()));
            // 400 songs: titles repeated in both cases (the order's second key decides), most of
            // them rock, a few of those hard rock too, most by Ann as artist or composer.
            for (int i = 0; i < 400; ++i)
                bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdMusicaCanciones (sTitulo, Anio, sInterprete, sCompositor, "
                                               "sEstilo) VALUES (?, ?, ?, ?, ?)"),
                                {QStringLiteral("%1 Song %2").arg(i % 2 ? "a" : "A").arg(i % 37), 1950 + i % 23,
                                 i % 10 < 6 ? QStringLiteral("Ann, Bo") : QStringLiteral("Cy"),
                                 i % 10 == 6 || i % 10 == 7 || i % 10 == 8 ? QStringLiteral("Ann") : i % 33 == 0 ? QStringLiteral("Zed") : QString(),
                                 i % 100 < 85 ? (i % 7 == 0 ? QStringLiteral("Hard Rock, Rock") : QStringLiteral("Rock"))
                                              : i % 100 < 86 ? QStringLiteral("Jazz") : QStringLiteral("Pop")});
            bd.Ejecutar_Sql(QStringLiteral("UPDATE BdMusicaCanciones SET sInterprete = 'Zed' WHERE Id IN (2, 3, 5)"));
        }
        tBaseDatos& bd = m_lista->Bd();
        tConexion& c = bd.Conexion();
        const QString tabla = QStringLiteral("BdMusicaCanciones");
        const auto sql = [&](bool Enlaces) {
            return Dialecto::Traducir(QStringLiteral("select * from %1\nwhere (%2) ORDER BY %3")
                                          .arg(tabla, Condicion_Nombre_En_Campos(tabla, campos, nombre, Enlaces), orden),
                                      tMotor::Sqlite)
                .Sql;
        };
        tResultadoPaginado llano(c, sql(false), {});
        tResultadoPaginado enlazado(c, sql(true), {});
        QVERIFY(enlazado.Sql().contains(QLatin1String("BdEnlacesNombres")));
        // Read in the list's order and tested against the links, or looked up from them; either
        // way by the matched names' keys, the names looked up once.
        QCOMPARE(enlazado.Sql_Lectura().contains(QLatin1String("EXISTS")), en_orden);
        QVERIFY2(!enlazado.Sql_Lectura().contains(QLatin1String(" MATCH ")), qPrintable(enlazado.Sql_Lectura()));
        QCOMPARE(llano.Sql_Lectura(), llano.Sql());
        QCOMPARE(enlazado.Cuenta(), qint64(filas));
        QCOMPARE(llano.Cuenta(), qint64(filas));
        const int id = 0;
        tFila a, b;
        for (qint64 i = 0; i < filas; ++i) {
            QVERIFY(llano.Fila(i, a));
            QVERIFY(enlazado.Fila(i, b));
            QCOMPARE(b.at(id).toLongLong(), a.at(id).toLongLong());
        }
        QVERIFY(!enlazado.Fila(filas, b));
        // The list's count from the links, its rows read from the title index.
        if (en_orden) {
            QString plan;
            for (const tFila& f : c.Consultar(QStringLiteral("EXPLAIN QUERY PLAN ") + enlazado.Sql_Lectura())) plan += f.back().toString() + QLatin1Char('\n');
            QVERIFY2(!plan.contains(QLatin1String("TEMP B-TREE")) && plan.contains(QLatin1String("USING INDEX")), qPrintable(plan));
        }
    }

    // The list's form names the names it matched by their keys: once the database is written, a
    // name written since (a new item's, or an item's changed) is in the form the result reads
    // with, and an item whose name no longer matches is not, as the list's own statement has it.
    void lista_paginada_escrita() {
        tBdPrueba p(QStringLiteral("sqlite"));
        tBaseDatos& bd = p.Bd();
        Crear_Tablas(bd);
        QVERIFY(Poner_Al_Dia_Enlaces_Nombres(bd.Conexion()));
        for (int i = 0; i < 40; ++i)
            bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdMusicaCanciones (sTitulo, sEstilo) VALUES (?, ?)"),
                            {QStringLiteral("Song %1").arg(i, 2, 10, QLatin1Char('0')), i % 10 == 0 ? QStringLiteral("Jazz") : QStringLiteral("Pop")});
        const QString tabla = QStringLiteral("BdMusicaCanciones");
        const QString sql =
            Dialecto::Traducir(QStringLiteral("select * from %1\nwhere (%2) ORDER BY sTitulo COLLATE TEVO_NOCASE ASC, Id ASC")
                                   .arg(tabla, Condicion_Nombre_En_Campos(tabla, {QStringLiteral("sEstilo")}, QStringLiteral("Jazz"), true)),
                               tMotor::Sqlite)
                .Sql;
        tConexion& c = bd.Conexion();
        tResultadoPaginado r(c, sql, {});
        size_t titulo = 0;
        while (titulo < r.Columnas().size() && r.Columnas()[titulo].Nombre.compare(QLatin1String("sTitulo"), Qt::CaseInsensitive) != 0)
            ++titulo;
        const auto titulos = [&] {
            QStringList t;
            tFila f;
            for (qint64 i = 0; r.Fila(i, f); ++i) t << f.at(titulo).toString();
            return t;
        };
        QCOMPARE(r.Cuenta(), qint64(4));
        QCOMPARE(titulos(), (QStringList{"Song 00", "Song 10", "Song 20", "Song 30"}));
        QVERIFY(r.Sql_Lectura() != r.Sql());
        // A new name holding the text, on a new item and on an item that had another.
        bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdMusicaCanciones (sTitulo, sEstilo) VALUES ('Song 05', 'Acid Jazz')"));
        bd.Ejecutar_Sql(QStringLiteral("UPDATE BdMusicaCanciones SET sEstilo = 'Jazz Fusion' WHERE sTitulo = 'Song 31'"));
        // An item's name no longer the text.
        bd.Ejecutar_Sql(QStringLiteral("UPDATE BdMusicaCanciones SET sEstilo = 'Swing' WHERE sTitulo = 'Song 20'"));
        // The rows the result shows are those it read until it reads again (a page it does not
        // hold, a record looked up by key): then in the form made as the database is now.
        const auto leidos = [&](const QString& Sql) {
            QStringList t;
            for (const tFila& f : c.Consultar(QStringLiteral("SELECT sTitulo FROM (%1) AS r ORDER BY sTitulo").arg(Dialecto::Sin_Orden(Sql))))
                t << f.at(0).toString();
            return t;
        };
        const QStringList ahora{"Song 00", "Song 05", "Song 10", "Song 30", "Song 31"};
        QCOMPARE(leidos(sql), ahora);
        QCOMPARE(leidos(r.Sql_Lectura()), ahora);
        tResultadoPaginado otra(c, sql, {});
        QCOMPARE(otra.Cuenta(), qint64(5));
    }

    // The plan of a filtered list reads the items by key from the links, never the whole table;
    // on the server each field's trigram index serves its match.
    void plan_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QStringList>("pasos");
        const QStringList claves{"SEARCH en USING PRIMARY KEY (pNombre=? AND iCampo=?)", "USING INTEGER PRIMARY KEY (rowid=?)"};
        QTest::newRow("sqlite movie person") << "sqlite" << "BdPeliculas" << kPeliculas << "Ann Smith"
                                             << (QStringList{"SCAN BdNombresCamposTrg VIRTUAL TABLE"} + claves);
        QTest::newRow("sqlite album artist") << "sqlite" << "BdMusica" << QStringList{"sInterprete"} << "Zed"
                                             << (QStringList{"SCAN BdNombresCamposTrg VIRTUAL TABLE"} + claves);
        QTest::newRow("sqlite song style") << "sqlite" << "BdMusicaCanciones" << QStringList{"sEstilo"} << "Rock"
                                           << (QStringList{"SCAN BdNombresCamposTrg VIRTUAL TABLE"} + claves);
        QTest::newRow("sqlite two letters") << "sqlite" << "BdMusicaCanciones" << kCancion << "Jo"
                                            << (QStringList{"SEARCH nc USING COVERING INDEX BdNombresCampos_IndNombre (iTabla=?)"} + claves);
        QTest::newRow("postgres movie person") << "postgres" << "BdPeliculas" << kPeliculas << "Ann Smith"
                                               << QStringList{"Bitmap Index Scan on bdpeliculas_trg_sdirector",
                                                              "Bitmap Index Scan on bdpeliculas_trg_mreparto",
                                                              "Bitmap Index Scan on bdpeliculas_trg_sdistribuidora"};
        QTest::newRow("postgres song style") << "postgres" << "BdMusicaCanciones" << QStringList{"sEstilo"} << "Rock"
                                             << QStringList{"Bitmap Index Scan on bdmusicacanciones_trg_sestilo"};
    }
    void plan() {
        QFETCH(QString, motor);
        QFETCH(QString, tabla);
        QFETCH(QStringList, campos);
        QFETCH(QString, nombre);
        QFETCH(QStringList, pasos);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        tBaseDatos& bd = p.Bd();
        Llenar(bd);
        const bool sqlite = bd.Motor() == tMotor::Sqlite;
        // Tables of some size, each name on a few of their rows, so that the planner weighs its
        // choices as it would over a collection.
        for (const char* t : {"BdPeliculas", "BdMusica", "BdMusicaCanciones"}) {
            const bool estilo = qstrcmp(t, "BdPeliculas") != 0;
            bd.Conexion().Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                                                  "i < 3000) INSERT INTO %1 (sTitulo, sDirector%2) SELECT 'T' || i, "
                                                  "'Person ' || (i %% 700)%3 FROM n")
                                       .arg(QLatin1String(t), estilo ? QStringLiteral(", sEstilo") : QString(),
                                            estilo ? QStringLiteral(", 'Style ' || (i %% 300)") : QString())
                                       .replace(QLatin1String("%%"), QLatin1String("%")));
        }
        bd.Conexion().Ejecutar(QStringLiteral("ANALYZE"));
        // The server reads a table this small whole, or in its title order: its trigram indexes
        // are shown able to serve the match (the plans at a million rows are the bench's).
        if (!sqlite) {
            bd.Conexion().Ejecutar(QStringLiteral("SET enable_seqscan = off"));
            bd.Conexion().Ejecutar(QStringLiteral("SET enable_indexscan = off"));
        }
        const QString sql = QStringLiteral("select * from %1 where (%2) order by sTitulo COLLATE TEVO_NOCASE, Id")
                                .arg(tabla, Condicion_Nombre_En_Campos(tabla, campos, nombre, sqlite));
        const QStringList plan = Plan(bd, sql);
        const QString texto = plan.join(QLatin1Char('\n'));
        for (const QString& paso : pasos) QVERIFY2(texto.contains(paso), qPrintable(texto));
        if (sqlite)
            QVERIFY2(!texto.contains(QStringLiteral("SCAN %1").arg(tabla)), qPrintable(texto));
        else
            QVERIFY2(!texto.contains(QLatin1String("Seq Scan")), qPrintable(texto));
    }

    // Every way of writing the items: the links follow (each piece linked to its row and field,
    // nothing else).
    void escrituras_data() {
        QTest::addColumn<QStringList>("sentencias");
        QTest::newRow("insert") << QStringList{
            "INSERT INTO BdPeliculas (sTitulo, sDirector, mReparto) VALUES ('N', 'Zoe (x)', 'Ana, Ana, Bob')"};
        QTest::newRow("one field") << QStringList{"UPDATE BdPeliculas SET mReparto = 'Zed, Ann Smith' WHERE sTitulo = '2'"};
        QTest::newRow("to null") << QStringList{"UPDATE BdPeliculas SET sDirector = NULL, mReparto = NULL WHERE sTitulo = '1'"};
        QTest::newRow("letter case") << QStringList{"UPDATE BdPeliculas SET sDirector = lower(sDirector)"};
        QTest::newRow("same value") << QStringList{"UPDATE BdMusica SET sEstilo = sEstilo, sTitulo = 'Z'"};
        QTest::newRow("key") << QStringList{"UPDATE BdPeliculas SET Id = 100 WHERE sTitulo = '2'"};
        QTest::newRow("every row") << QStringList{"UPDATE BdMusicaCanciones SET sEstilo = coalesce(sEstilo, 'Jazz') || ', Pop'"};
        QTest::newRow("album of songs") << QStringList{"UPDATE BdMusicaCanciones SET pAlbum = 7"};
        QTest::newRow("delete") << QStringList{"DELETE FROM BdPeliculas WHERE sTitulo = '1'"};
        QTest::newRow("delete a table") << QStringList{"DELETE FROM BdMusica"};
        QTest::newRow("written over") << QStringList{
            "INSERT OR REPLACE INTO BdMusicaCanciones (Id, sTitulo, sInterprete) SELECT Id, 'r', 'Other' FROM "
            "BdMusicaCanciones WHERE sTitulo = 'b'"};
        // The name another song holds keeps its key under the replacing statement's policy.
        QTest::newRow("written over with a held name") << QStringList{
            "INSERT OR REPLACE INTO BdMusicaCanciones (Id, sTitulo, sInterprete, sEstilo) SELECT Id, 'r', 'Ann, Ann', "
            "'Rock' FROM BdMusicaCanciones WHERE sTitulo = 'b'"};
        QTest::newRow("a name twice") << QStringList{"UPDATE BdMusica SET sEstilo = 'Pop, Pop (Pop)' WHERE sTitulo = 'A'"};
        QTest::newRow("insert again") << QStringList{"DELETE FROM BdPeliculas WHERE sTitulo = '2'",
                                                     "INSERT INTO BdPeliculas (Id, sTitulo, sDirector) VALUES (2, 'x', 'Ann Smith')"};
        QTest::newRow("in a transaction undone") << QStringList{
            "SAVEPOINT s", "DELETE FROM BdPeliculas", "UPDATE BdMusica SET sInterprete = 'New'", "ROLLBACK TO s", "RELEASE s"};
    }
    void escrituras() {
        QFETCH(QStringList, sentencias);
        tBdPrueba p(QStringLiteral("sqlite"));
        tBaseDatos& bd = p.Bd();
        Llenar(bd);
        for (const QString& s : sentencias) bd.Conexion().Ejecutar(s);
        QCOMPARE(Diferencias_Enlaces(bd.Conexion()), QString());
        QVERIFY(Enlaces_Nombres_Al_Dia(bd.Conexion()));
        // The filters after the writes: through the links, the rows the plain match finds.
        const std::vector<std::pair<QString, QStringList>> tablas{
            {"BdPeliculas", kPeliculas}, {"BdMusica", kAlbum + QStringList{"sEstilo"}}, {"BdMusicaCanciones", kCancion + QStringList{"sEstilo"}}};
        for (const auto& [tabla, campos] : tablas)
            for (const char* n : {"Ann", "Ana", "Ann Smith", "Zoe", "Zed", "Rock", "Pop", "Jazz", "Other", "New", "Bob", "Jo"}) {
                const QString nombre = QString::fromLatin1(n);
                const QString enlaces = Condicion_Nombre_En_Campos(tabla, campos, nombre, true);
                QVERIFY(enlaces.contains(QLatin1String("BdEnlacesNombres")));
                QCOMPARE(Claves(bd, tabla, enlaces), Claves(bd, tabla, Condicion_Nombre_En_Campos(tabla, campos, nombre, false)));
            }
    }

    // The sample records' removal takes their links with them.
    void registros_prueba() {
        tBdPrueba p(QStringLiteral("sqlite"));
        tBaseDatos& bd = p.Bd();
        Llenar(bd);
        bd.Ejecutar_Sql(QStringLiteral("UPDATE BdPeliculas SET fPrueba = ? WHERE sTitulo IN ('1', '2')"), {true});
        bd.Ejecutar_Sql(QStringLiteral("UPDATE BdMusicaCanciones SET fPrueba = ?"), {true});
        Borrar_Registros_Prueba(bd);
        QCOMPARE(bd.Conexion().Valor(QStringLiteral("SELECT count(*) FROM BdMusicaCanciones")).toInt(), 0);
        QCOMPARE(Diferencias_Enlaces(bd.Conexion()), QString());
        QCOMPARE(bd.Conexion().Valor(QStringLiteral("SELECT count(*) FROM BdEnlacesNombres WHERE iCampo BETWEEN 301 AND 399")).toInt(), 0);
    }

    // A file without links (an older program's, or one whose links were dropped or changed by
    // hand) gets them at the structure pass, filled from its items; once made, nothing again.
    void al_abrir_data() {
        QTest::addColumn<QStringList>("cambio");
        // Items written after the change (a trigger that names a dropped table refuses them).
        QTest::addColumn<bool>("escribir");
        // Whether the links stay as they were (only what is missing beside them made): a name
        // linked to nothing, which links made afresh would not hold, stays among the names.
        QTest::addColumn<bool>("enlaces_quedan");
        QTest::newRow("older program") << QStringList() << false << false;
        QTest::newRow("a trigger dropped") << QStringList{"DROP TRIGGER BdEnlacesNombres_BdMusica_sEstilo"} << true << false;
        QTest::newRow("a trigger changed") << QStringList{
            "DROP TRIGGER BdEnlacesNombres_BdPeliculas_Baja",
            "CREATE TRIGGER BdEnlacesNombres_BdPeliculas_Baja AFTER DELETE ON BdPeliculas BEGIN SELECT 1; END"} << true << false;
        QTest::newRow("links dropped") << QStringList{"DROP TABLE BdEnlacesNombres"} << false << false;
        QTest::newRow("full-text dropped") << QStringList{"DROP TABLE BdNombresCamposTrg"} << false << false;
        // Links kept by a program before the counts: items written since moved the links only,
        // and the counts are made from them without making the links again.
        QTest::newRow("links without their counts")
            << QStringList{"DROP TRIGGER BdEnlacesNombres_CuentaAlta", "DROP TRIGGER BdEnlacesNombres_CuentaBaja",
                           "DROP TABLE BdEnlacesNombresCuentas"} << true << true;
        QTest::newRow("counts' trigger dropped") << QStringList{"DROP TRIGGER BdEnlacesNombres_CuentaBaja"} << true << false;
    }
    void al_abrir() {
        QFETCH(QStringList, cambio);
        QFETCH(bool, escribir);
        QFETCH(bool, enlaces_quedan);
        tBdPrueba p(QStringLiteral("sqlite"));
        tBaseDatos& bd = p.Bd();
        tConexion& c = bd.Conexion();
        Crear_Tablas(bd);
        for (const tItem& i : Items()) Insertar(bd, i);
        const QString huerfano = QStringLiteral("SELECT count(*) FROM BdNombresCampos WHERE sNombre = 'Nobody at all'");
        if (!cambio.isEmpty()) {
            QVERIFY(Poner_Al_Dia_Enlaces_Nombres(c));
            c.Ejecutar(QStringLiteral("INSERT INTO BdNombresCampos (iTabla, sNombre) VALUES (1, 'Nobody at all')"));
            for (const QString& s : cambio) c.Ejecutar(s);
        }
        if (escribir) {
            // Written meanwhile without the links' rules.
            c.Ejecutar(QStringLiteral("UPDATE BdMusica SET sEstilo = 'Swing'"));
            c.Ejecutar(QStringLiteral("DELETE FROM BdPeliculas WHERE sTitulo = '3'"));
        }
        QVERIFY(!Enlaces_Nombres_Al_Dia(c));
        QVERIFY(Faltan_Enlaces_Nombres(c));
        const QString carpeta = bd.Directory;
        bd.Close();
        QVERIFY(Actualizar_Estructura_Bd(carpeta, false, false, nullptr));
        bd.Open();
        QVERIFY(Enlaces_Nombres_Al_Dia(bd.Conexion()));
        QCOMPARE(Diferencias_Enlaces(bd.Conexion()), QString());
        QCOMPARE(bd.Conexion().Valor(huerfano).toInt(), enlaces_quedan ? 1 : 0);
        QVERIFY(!Poner_Al_Dia_Enlaces_Nombres(bd.Conexion()));
        // The triggers work on what was filled.
        bd.Conexion().Ejecutar(QStringLiteral("UPDATE BdPeliculas SET sDirector = 'Zoe' WHERE sTitulo = '1'"));
        QCOMPARE(Diferencias_Enlaces(bd.Conexion()), QString());
    }

    // A damaged file's rebuild leaves the links out (a damaged copy of them could miss rows);
    // they are made again from the rows saved.
    void tras_reconstruir() {
        tBdPrueba p(QStringLiteral("sqlite"));
        tBaseDatos& bd = p.Bd();
        Llenar(bd);
        const QString fichero = bd.Conexion().Valor(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'")).toString();
        bd.Close();
        const tResultadoReconstruccion r = Reconstruir_Bd_Sqlite(fichero);
        QVERIFY2(r.Hecha, qPrintable(r.Error));
        for (const tFilasTabla& t : r.Tablas) QVERIFY2(!Es_Objeto_Enlaces_Nombres(t.Tabla), qPrintable(t.Tabla));
        bd.Open();
        tConexion& c = bd.Conexion();
        QCOMPARE(c.Valor(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'BdEnlacesNombres%' OR "
                                        "name LIKE 'BdNombresCampos%'"))
                     .toInt(),
                 0);
        QCOMPARE(c.Valor(QStringLiteral("SELECT count(*) FROM BdPeliculas")).toInt(), 5);
        QVERIFY(Poner_Al_Dia_Enlaces_Nombres(c));
        QCOMPARE(Diferencias_Enlaces(c), QString());
    }

    // The server's trigram indexes: a database that lacks them (made by an older program, of the
    // current index set or an older one) gets them when its indexes are brought up to date, once.
    void trigramas_servidor_data() {
        QTest::addColumn<bool>("indices_al_dia");
        QTest::newRow("current index set") << true;
        QTest::newRow("older index set") << false;
    }
    void trigramas_servidor() {
        QFETCH(bool, indices_al_dia);
        tBdPrueba p(QStringLiteral("postgres"));
        if (!p.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        tConexion& c = p.Bd().Conexion();
        for (const char* t : {"BdPeliculas", "BdMusica", "BdVersiones"})
            for (const QString& s : Sentencias_Crear_Tabla(*Buscar_Tabla_Bd(QLatin1String(t)), MotorBd::PostgreSQL)) c.Ejecutar(s);
        if (indices_al_dia) c.Ejecutar(Sentencia_Version_Indices_Postgres());
        const auto indices = [&c] {
            return c.Valor(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname LIKE '%\\_trg\\_%'")).toInt();
        };
        QCOMPARE(indices(), 0);
        QVERIFY(Poner_Al_Dia_Indices_Bd(c));
        // Those of the two tables there; the songs' wait for their table.
        QCOMPARE(indices(), 12 + 5);
        QVERIFY(!Poner_Al_Dia_Indices_Bd(c));
        QVERIFY(!Poner_Al_Dia_Trigramas(c));
    }

   private:
    std::map<QString, std::unique_ptr<tBdPrueba>> m_filas;
    std::unique_ptr<tBdPrueba> m_lista;
};

QTEST_MAIN(tst_EnlacesNombres)
#include "tst_EnlacesNombres.moc"
