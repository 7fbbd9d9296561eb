// The tables behind datasets, their record counts and deletes across every table, on SQLite
// and on the test PostgreSQL server.
#include "data/RegistrosBd.h"
#include "data/TextoSql.h"
#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "tests/common/BdPrueba.h"

#include <QtTest>

namespace {
// Counts the rows in the table itself, so the delete tests can check their effect without going
// through a dataset.
qint64 Filas(tBaseDatos& Bd, const QString& Tabla) { return Bd.Num_Registros_Fisicos(Tabla); }
}  // namespace

// Each test builds its own tBdPrueba, so rows deleted in one case cannot affect the next.
// nombre_tabla needs only names and runs on SQLite alone; the other tests repeat each case per
// engine and skip it when that engine is unavailable. They create the schema first, call the
// function under test, then count what is left. Their expected numbers rest on the starting rows:
// 4 in BdLibros, 3 in BdCapitulos and 3 in BdAutores.
class tst_RegistrosBd : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // Set once for the whole process, before any test opens a database.
        qputenv("TEVO_AVISOS_DESATENDIDOS", "1");
    }

    void nombre_tabla_data() {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("esperado");
        // The query gets no SQL, so BdLibros can only come from its name, QryLibros. The empty
        // table column is not used for queries.
        QTest::newRow("query") << "query" << "QryLibros" << "DbPrueba" << "" << "BdLibros";
        QTest::newRow("tabla") << "tabla" << "TblLibros" << "DbPrueba" << "BdLibros" << "BdLibros";
        QTest::newRow("tabla .dat") << "tabla" << "TblLibros" << "DbPrueba" << "BdLibros.dat" << "BdLibros";
        // The C++ escapes hide the real values: the base is \Memory, and the expected result is
        // \memory\Temp inside double quotes, with the prefix in small letters.
        QTest::newRow("en memoria") << "tabla" << "TblTemp" << "\\Memory" << "Temp" << "\"\\memory\\Temp\"";
        // These rows fix where Memory may start in the base name: at position 0 here or 1 in the
        // row above it counts as in memory, but at position 2, as in MiMemory, the plain table
        // name comes back.
        QTest::newRow("memoria en primera") << "tabla" << "TblTemp" << "MemoryBd" << "Temp" << "\"\\memory\\Temp\"";
        QTest::newRow("memoria mas adentro") << "tabla" << "TblTemp" << "MiMemory" << "Temp" << "Temp";
    }
    void nombre_tabla() {
        QFETCH(QString, clase);
        QFETCH(QString, nombre);
        QFETCH(QString, base);
        QFETCH(QString, tabla);
        tBdPrueba p(QStringLiteral("sqlite"));
        p.Bd().DatabaseName = base;
        // Declared after p, so the dataset is destroyed before the database it refers to.
        std::unique_ptr<tDataset> d;
        if (clase == QLatin1String("tabla")) {
            // TableName is set through a tTabla pointer first; ownership then moves to the base
            // pointer that both branches share.
            auto t = std::make_unique<tTabla>(p.Bd(), nombre);
            t->TableName = tabla;
            d = std::move(t);
        } else {
            d = std::make_unique<tQuery>(p.Bd(), nombre);
        }
        QTEST(Nombre_Tabla_Bd(*d), "esperado");
    }

    void registros_fisicos_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }
    void registros_fisicos() {
        QFETCH(QString, motor);
        tBdPrueba p(motor);
        // Skips this engine's row only; the other row still runs.
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        p.Crear_Esquema();
        tTabla t(p.Bd(), QStringLiteral("TblLibros"));
        t.TableName = QStringLiteral("BdLibros");
        t.SetFilter(QStringLiteral("pAutor = 1"));
        t.SetFiltered(true);
        t.Open();
        // The filter leaves 2 of the 4 books. The next line must still give 4, since the physical
        // count ignores filters.
        QCOMPARE(t.RecordCount(), 2);
        QCOMPARE(Num_Registros_Fisicos_Bd(t), 4);
        tQuery q(p.Bd(), QStringLiteral("QryLibros"));
        // The condition picks by a single Id, yet 4 is expected: the count takes the table from
        // the SQL and drops the where. The query is never opened.
        q.SQL << QStringLiteral("select sTitulo") << QStringLiteral("from BdLibros") << QStringLiteral("where Id = 1");
        QCOMPARE(Num_Registros_Fisicos_Bd(q), 4);
        tQuery sin_tabla(p.Bd(), QStringLiteral("QryNada"));
        sin_tabla.SQL << QStringLiteral("select 1");
        // -1 tells "no table to count" apart from 0, an empty result.
        QCOMPARE(Num_Registros_Fisicos_Bd(sin_tabla), -1);
        tQuery memoria(p.Bd(), QStringLiteral("QryTemp"));
        memoria.SQL << QStringLiteral("select * from \"\\memory\\Temp\"");
        // An in-memory table counts as 0 rather than failing, though this test never creates it.
        QCOMPARE(Num_Registros_Fisicos_Bd(memoria), 0);
        tQuery falta(p.Bd(), QStringLiteral("QryFalta"));
        falta.SQL << QStringLiteral("select * from BdNoExiste");
        // A table that does not exist raises the database error; it is not turned into -1 or 0.
        QVERIFY_THROWS_EXCEPTION(tExcepcionBd, Num_Registros_Fisicos_Bd(falta));
    }

    // The delete reaches every table that has the condition's field; the others are passed over.
    void borrar_registros_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<int>("libros");
        QTest::addColumn<int>("capitulos");
        QTest::addColumn<int>("autores");
        // The quoted text holds a whole second statement. If its quote ended the literal early,
        // BdAutores would be emptied; the row that uses it expects all 3 authors to remain.
        const QString inyeccion = QStringLiteral("sNombre = '%1'").arg(Comillas_Sql(QStringLiteral("b'; DELETE FROM BdAutores; --")));
        for (const QString& motor : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
            // The numbers are rows left in books, chapters and authors. Here two of the 3 chapters
            // go; in the next row one chapter and one author go, and the books stay.
            QTest::newRow(qPrintable(motor + ": pLibro")) << motor << "pLibro = 1" << true << 4 << 1 << 3;
            QTest::newRow(qPrintable(motor + ": sNombre")) << motor << "sNombre = 'a' or sNombre = 'Pérez'" << true << 4 << 2 << 2;
            QTest::newRow(qPrintable(motor + ": ningun campo")) << motor << "sNoExiste = 1" << false << 4 << 3 << 3;
            // A blank condition must delete nothing and return false, never act as a delete
            // without a where.
            QTest::newRow(qPrintable(motor + ": vacio")) << motor << "  " << false << 4 << 3 << 3;
            // True with every count unchanged: the result says that some table accepted the
            // condition, not that rows were removed.
            QTest::newRow(qPrintable(motor + ": texto con comillas")) << motor << inyeccion << true << 4 << 3 << 3;
        }
    }
    void borrar_registros() {
        QFETCH(QString, motor);
        QFETCH(QString, where);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        p.Crear_Esquema();
        QTEST(Borrar_Registros_Bd(p.Bd(), where, true), "resultado");
        QTEST(int(Filas(p.Bd(), QStringLiteral("BdLibros"))), "libros");
        QTEST(int(Filas(p.Bd(), QStringLiteral("BdCapitulos"))), "capitulos");
        QTEST(int(Filas(p.Bd(), QStringLiteral("BdAutores"))), "autores");
        // No transaction is left open: a later write is committed on its own.
        p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdCapitulos (pLibro, sNombre) VALUES (9, 'z')"));
        // A second connection is needed because the first would see its own row even uncommitted.
        // The copied session settings lead it to the same server.
        auto otra = tSesion(QStringLiteral("Otra"));
        otra.SessionType = p.Sesion().SessionType;
        otra.RemoteAddress = p.Sesion().RemoteAddress;
        otra.RemotePort = p.Sesion().RemotePort;
        otra.RemoteUser = p.Sesion().RemoteUser;
        auto bd2 = p.Otra_Conexion(otra);
        QCOMPARE(bd2->Conexion().Valor(QStringLiteral("SELECT count(*) FROM BdCapitulos WHERE pLibro = 9")).toInt(), 1);
    }

    // A real failure on a later table (a bad condition, or here a trigger refusing the delete)
    // undoes the deletes already made and reaches the caller.
    void borrar_registros_todo_o_nada_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("where");
        for (const QString& motor : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
            QTest::newRow(qPrintable(motor + ": trigger")) << motor << "pLibro = 1";
            // A syntax error must not be mistaken for a missing field, which is passed over
            // quietly; it has to reach the caller.
            QTest::newRow(qPrintable(motor + ": sintaxis")) << motor << "pLibro = = 1";
        }
    }
    void borrar_registros_todo_o_nada() {
        QFETCH(QString, motor);
        QFETCH(QString, where);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        p.Crear_Esquema();
        tConexion& c = p.Bd().Conexion();
        // The undo is put to the test only if BdCapitulos is emptied before this table fails; the
        // name sorts after it.
        c.Ejecutar(QStringLiteral("CREATE TABLE BdZetas (Id INTEGER, pLibro INTEGER)"));
        c.Ejecutar(QStringLiteral("INSERT INTO BdZetas (Id, pLibro) VALUES (1, 1)"));
        if (p.Bd().Motor() == tMotor::Sqlite) {
            // ABORT undoes only the failing statement and leaves the transaction open in SQLite,
            // so earlier deletes come back only through a rollback.
            c.Ejecutar(QStringLiteral("CREATE TRIGGER NoBorrar BEFORE DELETE ON BdZetas BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        } else {
            // PostgreSQL triggers call a function, which must exist before the trigger that names
            // it.
            c.Ejecutar(QStringLiteral("CREATE FUNCTION no_borrar() RETURNS trigger LANGUAGE plpgsql AS "
                                      "$$ BEGIN RAISE EXCEPTION 'kept'; END $$"));
            c.Ejecutar(QStringLiteral("CREATE TRIGGER NoBorrar BEFORE DELETE ON BdZetas FOR EACH ROW EXECUTE FUNCTION no_borrar()"));
        }
        QVERIFY_THROWS_EXCEPTION(tExcepcionBd, Borrar_Registros_Bd(p.Bd(), where, false));
        // Without the undo the trigger row would leave 1 chapter, as the same condition does in
        // borrar_registros; 3 means both deleted rows are back.
        QCOMPARE(Filas(p.Bd(), QStringLiteral("BdCapitulos")), 3);
        QCOMPARE(Filas(p.Bd(), QStringLiteral("BdZetas")), 1);
        // The connection is usable again, outside any transaction.
        p.Bd().Ejecutar_Sql(QStringLiteral("DELETE FROM BdCapitulos WHERE Id = 3"));
        QCOMPARE(Filas(p.Bd(), QStringLiteral("BdCapitulos")), 2);
    }
};

QTEST_MAIN(tst_RegistrosBd)
#include "tst_RegistrosBd.moc"
