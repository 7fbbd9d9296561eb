// SQL text helpers: quoted literals and joined filters as tables of cases, then the same texts
// run as SQL on SQLite and on the test PostgreSQL server.
#include "data/TextoSql.h"
#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "tests/common/BdPrueba.h"

#include <QtTest>

namespace {
// Pasted undoubled into a literal, the quote after the O would end it, and the DROP that follows
// the semicolon would be read as SQL, with the -- hiding whatever comes after.
const QString kInyeccion = QStringLiteral("O'Brien; DROP TABLE BdLibros; --");

// BdLibros with room for long titles; rows (title, n): ('A',1) ('B',2) ('C',3) (kInyeccion,4) ('D',NULL).
void Crear_Libros(tBaseDatos& Bd) {
    // The column types are asked of Dialecto for the engine in use, so one CREATE TABLE text
    // serves both SQLite and PostgreSQL.
    const tMotor m = Bd.Motor();
    Bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdLibros (Id %1, sTitulo %2, n %3, FechaModif %4)")
                        .arg(Dialecto::Tipo_Sql(tTipoCampo::AutoInc, 0, m), Dialecto::Tipo_Sql(tTipoCampo::String, 100, m),
                             Dialecto::Tipo_Sql(tTipoCampo::Integer, 0, m), Dialecto::Tipo_Sql(tTipoCampo::DateTime, 0, m)));
    // The awkward title goes in through a bound ?, so preparing the table does not lean on the
    // quoting under test. The row 'D' has a null n, which no comparison on n accepts: "n >= 1"
    // finds four of the five rows.
    Bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, n) VALUES ('A', 1), ('B', 2), ('C', 3), (?, 4), ('D', NULL)"),
                    {kInyeccion});
}

// Puts Where straight after the keyword, so it must hold a condition; the whole text is translated
// for the engine and the single value of the result is the count.
qint64 Contar(tBaseDatos& Bd, const QString& Where) {
    return Bd.Conexion().Valor(Dialecto::Traducir(QStringLiteral("SELECT count(*) FROM BdLibros WHERE ") + Where, Bd.Motor()).Sql).toLongLong();
}

}  // namespace

// A macro and not a function, because QSKIP returns from the function it stands in and p has to
// live until the end of the test. It leaves motor and p in scope, and the test's data table must
// have a "motor" column.
#define PREPARAR                                                                                   \
    QFETCH(QString, motor);                                                                        \
    tBdPrueba p(motor);                                                                            \
    if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server"); \
    Crear_Libros(p.Bd());

// Each test has a _data slot that builds its table of cases. The plain tests compare texts only;
// those ending in _en_motor run the texts on a fresh BdLibros, once for each engine.
class tst_TextoSql : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The expected column holds the doubled text without its outer quotes, so one table serves
    // both Comillas_Sql and Literal_Sql, which adds them.
    void comillas_sql_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("sin comillas") << "Dune" << "Dune";
        QTest::newRow("vacio") << "" << "";
        QTest::newRow("una comilla") << "O'Brien" << "O''Brien";
        // Two quotes are two quotes of the text: taking them as one already doubled would let
        // "''' or 1=1 --" close the literal.
        QTest::newRow("ya doblada") << "O''Brien" << "O''''Brien";
        // The smallest case: one quote becomes two, and Literal_Sql then gives four in a row,
        // which SQL reads as a text of a single quote.
        QTest::newRow("sola") << "'" << "''";
        QTest::newRow("al final") << "abc'" << "abc''";
        QTest::newRow("inyeccion") << kInyeccion << "O''Brien; DROP TABLE BdLibros; --";
        // The backslash stays as it is and does not shield the quote after it, which is doubled
        // like any other.
        QTest::newRow("barra y comilla") << "\\'; DROP TABLE BdLibros; --" << "\\''; DROP TABLE BdLibros; --";
        // The NUL is left out and the quote behind it is still doubled: the four characters a,
        // NUL, quote, b become a''b. The text is joined with QChar(0) because a conversion from a
        // plain C string would stop at the NUL.
        QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("'b")) << "a''b";
    }
    void comillas_sql() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(Comillas_Sql(texto), esperado);
        QCOMPARE(Literal_Sql(texto), QStringLiteral("'") + esperado + QStringLiteral("'"));
    }

    // Each text goes in as a literal and is found again as the same title; no table is dropped.
    void comillas_sql_en_motor_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("texto");
        // Besides quotes, these carry what a layer on the way might take for its own: parameter
        // marks (? and $1), LIKE wildcards, a backslash followed by an n, and accented letters.
        // None holds a NUL, since Comillas_Sql drops it and the title read back would differ.
        const QStringList textos = {kInyeccion, QStringLiteral("O''Brien"), QStringLiteral("'"), QStringLiteral("''"),
                                    QStringLiteral("abc'"), QStringLiteral("\\'; DROP TABLE BdLibros; --"),
                                    QStringLiteral("Ñandú 'ü' \\n"), QStringLiteral("a ? b $1 %_"),
                                    QStringLiteral("x' OR '1'='1")};
        for (const QString& motor : {QStringLiteral("sqlite"), QStringLiteral("postgres")})
            for (const QString& t : textos) QTest::newRow(qPrintable(motor + QStringLiteral(": ") + t)) << motor << t;
    }
    void comillas_sql_en_motor() {
        PREPARAR
        QFETCH(QString, texto);
        tBaseDatos& bd = p.Bd();
        // The 9 sets this row apart from the prepared ones. kInyeccion is also a title there, with
        // n = 4, so a search by title alone would find two rows.
        bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, n) VALUES ('%1', 9)").arg(Comillas_Sql(texto)));
        // The literal also passes through Dialecto::Traducir here, so the translation has to leave
        // quoted text alone for the count to be 1.
        QCOMPARE(Contar(bd, QStringLiteral("n = 9 and sTitulo = ") + Literal_Sql(texto)), qint64(1));
        tQuery q(bd, QStringLiteral("QryLibros"));
        // The same search through a tQuery built from two lines; a ? inside the literal must not
        // be taken for a parameter.
        q.SQL << QStringLiteral("select * from BdLibros") << QStringLiteral("where sTitulo = '%1' and n = 9").arg(Comillas_Sql(texto));
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName(QStringLiteral("sTitulo")).AsString(), texto);
        QCOMPARE(q.FieldByName(QStringLiteral("n")).AsInteger(), 9);
        // PostgreSQL folds unquoted names to lower case, so the table may be listed as bdlibros.
        // The six records checked next are the five prepared ones and the one inserted.
        QVERIFY(bd.Tablas().contains(QStringLiteral("BdLibros"), Qt::CaseInsensitive));
        QCOMPARE(bd.Num_Registros_Fisicos(QStringLiteral("BdLibros")), 6);
    }

    // The filter goes on the left and the condition on the right, each in parentheses, and a blank
    // side gives the other one back bare. A filter that is already groups joined by "and" is not
    // wrapped again, so repeated calls give a flat chain.
    void anadir_filtro_data() {
        QTest::addColumn<QString>("condicion");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("filtro vacio") << "x = 1" << "" << "x = 1";
        QTest::newRow("filtro en blanco") << "x = 1" << "  " << "x = 1";
        QTest::newRow("condicion en blanco") << " " << "(a) and (b)" << "(a) and (b)";
        QTest::newRow("dos simples") << "b" << "a" << "(a) and (b)";
        QTest::newRow("encadenado") << "c" << "(a) and (b)" << "(a) and (b) and (c)";
        QTest::newRow("AND en mayusculas") << "c" << "(a) AND (b)" << "(a) AND (b) and (c)";
        // AND binds tighter than OR: without the outer pair, "(a) or (b) and (c)" would let
        // through the rows of a that fail c.
        QTest::newRow("or entre grupos") << "c" << "(a) or (b)" << "((a) or (b)) and (c)";
        QTest::newRow("or sin grupos") << "c" << "a or b" << "(a or b) and (c)";
        QTest::newRow("and y or") << "c" << "(a) and (b) or (d)" << "((a) and (b) or (d)) and (c)";
        QTest::newRow("condicion con or") << "c or d" << "a" << "(a) and (c or d)";
        QTest::newRow("condicion en grupo") << "(c)" << "a" << "(a) and (c)";
        // Starting with "(" and ending with ")" does not make one group. Left bare, "(z) and (x)
        // or (y)" would accept rows of y that fail z.
        QTest::newRow("condicion de dos grupos") << "(x) or (y)" << "z" << "(z) and ((x) or (y))";
        // Parentheses inside literals do not count; taking the quoted ")" as real would close the
        // first group too early.
        QTest::newRow("parentesis en literales") << "c" << "(s = ')') or (t = '(')" << "((s = ')') or (t = '(')) and (c)";
        // The doubled quote keeps the literal open, so ")(" is still part of it and the filter is
        // a chain of two groups, extended without a new outer pair.
        QTest::newRow("comilla doblada en literal") << "c" << "(s = 'a'')(') and (b)" << "(s = 'a'')(') and (b) and (c)";
        // Only the whole word "and" joins groups, so this filter is wrapped as one unknown
        // expression.
        QTest::newRow("palabra que empieza por and") << "c" << "(a) andx (b)" << "((a) andx (b)) and (c)";
    }
    void anadir_filtro() {
        QFETCH(QString, condicion);
        QFETCH(QString, filtro);
        QFETCH(QString, esperado);
        Anadir_Filtro(condicion, filtro);
        QCOMPARE(filtro, esperado);
    }

    // The joined filter as the dataset's filter: the rows it keeps are those of both sides.
    void anadir_filtro_en_motor_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("condicion");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<int>("filas");
        const QString titulo = QStringLiteral("sTitulo = '%1'").arg(Comillas_Sql(kInyeccion));
        struct tCaso {
            const char* nombre;
            QString condicion, filtro;
            int filas;
        };
        // Rows are picked so that lost grouping can show in the count. In the first, "(n = 1) or
        // (n = 2)" joined with "n = 2" keeps one row; without the outer parentheses it would keep
        // two. In the last, n >= 1 leaves four rows and the condition keeps n = 1 and n = 4.
        const QList<tCaso> casos = {
            {"or entre grupos", QStringLiteral("n = 2"), QStringLiteral("(n = 1) or (n = 2)"), 1},
            {"or sin grupos", QStringLiteral("n > 1"), QStringLiteral("n = 1 or n = 3"), 1},
            {"encadenado", QStringLiteral("n < 4"), QStringLiteral("(n > 1) and (n <> 2)"), 1},
            {"condicion con or", QStringLiteral("n = 1 or n = 4"), QStringLiteral("n > 1"), 1},
            {"titulo con comillas", titulo, QStringLiteral("(n = 1) or (n = 4)"), 1},
            {"titulo y or", QStringLiteral("(n = 1) or (%1)").arg(titulo), QStringLiteral("n >= 1"), 2},
        };
        for (const QString& motor : {QStringLiteral("sqlite"), QStringLiteral("postgres")})
            for (const tCaso& c : casos)
                QTest::newRow(qPrintable(motor + QStringLiteral(": ") + QLatin1String(c.nombre)))
                    << motor << c.condicion << c.filtro << c.filas;
    }
    void anadir_filtro_en_motor() {
        PREPARAR
        QFETCH(QString, condicion);
        QFETCH(QString, filtro);
        QFETCH(int, filas);
        Anadir_Filtro(condicion, filtro);
        tTabla t(p.Bd(), QStringLiteral("TblLibros"));
        t.TableName = QStringLiteral("BdLibros");
        t.SetFilter(filtro);
        t.SetFiltered(true);
        t.Open();
        QCOMPARE(t.RecordCount(), filas);
        // The same filter runs as a plain WHERE, so the dataset's filtering and the engine's own
        // must agree. The physical count after it shows that all five rows are still in the table.
        QCOMPARE(Contar(p.Bd(), filtro), qint64(filas));
        QCOMPARE(p.Bd().Num_Registros_Fisicos(QStringLiteral("BdLibros")), 5);
    }

    // The where and order columns are line indexes from 0, with -1 for none. The clause is the
    // line with "where" and one blank cut out, so any indent before it stays; the table name comes
    // back in lower case.
    void lineas_sql_data() {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<int>("where");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("clausula");
        QTest::addColumn<QString>("tabla");
        QTest::newRow("completa") << QStringList{"select * from BdLibros", "WHERE sTitulo = 'x'", "order by sTitulo"} << 1
                                  << 2 << "sTitulo = 'x'" << "bdlibros";
        // The field names contain "from" as part of a word, and neither may be taken for the
        // keyword.
        QTest::newRow("from en otra linea") << QStringList{"SELECT sFromato, FechaFrom", "FROM BdLibros", "  Where x = 1"}
                                            << 2 << -1 << "  x = 1" << "bdlibros";
        QTest::newRow("tabla en memoria") << QStringList{"select * from \"\\memory\\Temp\"", "  ORDER BY Id"} << -1 << 1
                                          << "" << "\"\\memory\\temp\"";
        QTest::newRow("sin tabla") << QStringList{"select 1"} << -1 << -1 << "" << "";
        QTest::newRow("where sin blanco") << QStringList{"select * from BdLibros", "wherex = 1"} << -1 << -1 << ""
                                          << "bdlibros";
        // Lower case has to reach letters beyond ASCII, and the comma ends the name, so only the
        // first table is returned.
        QTest::newRow("mayusculas acentuadas") << QStringList{"SELECT * FROM ÁRBOLES, BdLibros"} << -1 << -1 << ""
                                               << "árboles";
    }
    void lineas_sql() {
        QFETCH(QStringList, sql);
        // The query is never opened: only its lines are examined, so the tables named need not
        // exist.
        tBdPrueba p(QStringLiteral("sqlite"));
        tQuery q(p.Bd(), QStringLiteral("QryLibros"));
        q.SQL = sql;
        QTEST(Linea_Where(q), "where");
        QTEST(Linea_Order_By(q), "order");
        QTEST(Clausula_Where(q), "clausula");
        QTEST(Tabla_Sql(q), "tabla");
    }

    // The hour is written on a 12-hour clock: 13:02:03 becomes 01:02:03 pm, midnight is 12 am and
    // noon is 12 pm. The year is padded to four digits, so 33 gives 0033.
    void fechas_data() {
        QTest::addColumn<QDateTime>("fecha");
        QTest::addColumn<QString>("fecha_sql");
        QTest::addColumn<QString>("fecha_hora_sql");
        QTest::newRow("tarde") << QDateTime(QDate(2009, 3, 5), QTime(13, 2, 3)) << "2009-03-05" << "2009-03-05 01:02:03 pm";
        QTest::newRow("medianoche") << QDateTime(QDate(2009, 12, 31), QTime(0, 0, 0)) << "2009-12-31" << "2009-12-31 12:00:00 am";
        QTest::newRow("mediodia") << QDateTime(QDate(1999, 1, 1), QTime(12, 30, 59)) << "1999-01-01" << "1999-01-01 12:30:59 pm";
        QTest::newRow("anio corto") << QDateTime(QDate(33, 7, 9), QTime(9, 5, 0)) << "0033-07-09" << "0033-07-09 09:05:00 am";
    }
    void fechas() {
        QFETCH(QDateTime, fecha);
        QTEST(Fecha_Sql(fecha.date()), "fecha_sql");
        QTEST(Fecha_Hora_Sql(fecha), "fecha_hora_sql");
    }

    // A date and time written by Fecha_Hora_Sql is read back as the same value by both engines.
    void fecha_hora_en_motor_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }
    void fecha_hora_en_motor() {
        PREPARAR
        const QDateTime f(QDate(2009, 3, 5), QTime(13, 2, 3));
        p.Bd().Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET FechaModif = '%1' WHERE n = 1").arg(Fecha_Hora_Sql(f)));
        // This count alone would also pass if the engine misread both texts in the same way, so
        // the field is then compared with f itself. An afternoon hour is used because a lost "pm"
        // would give 01:02:03.
        QCOMPARE(Contar(p.Bd(), QStringLiteral("FechaModif = '%1'").arg(Fecha_Hora_Sql(f))), qint64(1));
        tQuery q(p.Bd(), QStringLiteral("QryLibros"));
        q.SQL << QStringLiteral("select * from BdLibros where n = 1");
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("FechaModif")).AsDateTime(), f);
    }
};

QTEST_MAIN(tst_TextoSql)
#include "tst_TextoSql.moc"
