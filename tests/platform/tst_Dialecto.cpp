// The dialect adapter's rewriting of the system's SQL for each engine.
#include "platform/db/Dialecto.h"

#include <QtTest>

// Passes SQL text to the static functions of Dialecto and compares the strings they return
// exactly, so spacing and letter case in the expected text matter as much as meaning. No database
// is opened, and the slots share no state. Qt Test calls each _data slot before the slot of the
// same name, which then runs once per row and fetches values by column name, so names and types
// must agree between the two.
class tst_Dialecto : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void traducir_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("postgres");
        // The same "= NULL" is an assignment directly under SET and a comparison in either where.
        // Only the comparisons become IS NULL; changing the assignment would break the update.
        QTest::newRow("null assigned in SET, compared in WHERE")
            << "update T set a = NULL, b = (select c from U where d = NULL) where e = NULL"
            << "update T set a = NULL, b = (select c from U where d IS NULL) where e IS NULL"
            << "update T set a = NULL, b = (select c from U where d IS NULL) where e IS NULL";
        // The condition inside the case is a comparison even within SET, while after the comma "c
        // = null" is an assignment again.
        QTest::newRow("null compared inside a SET value")
            << "update T set a = case when b = NULL then 1 end, c = null"
            << "update T set a = case when b IS NULL then 1 end, c = null"
            << "update T set a = case when b IS NULL then 1 end, c = null";
        QTest::newRow("null test") << "select * from T where a = NULL and b <> null"
                                   << "select * from T where a IS NULL and b IS NOT null"
                                   << "select * from T where a IS NULL and b IS NOT null";
        // With fPrestado null, "<>" yields null and the row would drop out, hence the added OR,
        // parenthesised so a neighbouring AND cannot split it. True turns into 1 for SQLite alone.
        QTest::newRow("<> true takes nulls") << "where fPrestado <> True"
                                             << "where (fPrestado <> 1 OR fPrestado IS NULL)"
                                             << "where (fPrestado <> True OR fPrestado IS NULL)";
        // Outside a NOT, a null operand already drops the row, so neither comparison needs a null
        // test.
        QTest::newRow("= left alone for indexes") << "where x = 5 and y >= 'a'" << "where x = 5 and y >= 'a'"
                                                  << "where x = 5 and y >= 'a'";
        // With n null, "n > 0" is null and so is its negation, which loses the row. With the added
        // test the inside is false, and NOT makes it true.
        QTest::newRow("under not") << "where not (n > 0)" << "where not ((n > 0 AND n IS NOT NULL))"
                                   << "where not ((n > 0 AND n IS NOT NULL))";
        QTest::newRow("expression left alone") << "where a + b < 3" << "where a + b < 3" << "where a + b < 3";
        QTest::newRow("literal in a string untouched") << "where s = 'a = NULL or True'"
                                                       << "where s = 'a = NULL or True'"
                                                       << "where s = 'a = NULL or True'";
        // Only the FROM and FOR inside the call become commas; the blanks around them stay, which
        // gives "sTitulo , 1 , 3".
        QTest::newRow("substring") << "select SUBSTRING(sTitulo FROM 1 FOR 3) from T"
                                   << "select substr(sTitulo , 1 , 3) from T"
                                   << "select SUBSTRING(sTitulo FROM 1 FOR 3) from T";
        // 01 pm becomes 13 and the suffix goes. Compared as text, the 12-hour form would sort
        // before noon.
        QTest::newRow("12-hour date-time") << "where FechaModif >= '2009-03-05 01:02:03 pm'"
                                           << "where FechaModif >= '2009-03-05 13:02:03'"
                                           << "where FechaModif >= '2009-03-05 13:02:03'";
        // SQLite sorts nulls as the smallest values and Postgres as the largest, so Postgres needs
        // the placement spelled out in both directions.
        QTest::newRow("order with nulls first") << "select * from T order by a, b desc"
                                                << "select * from T order by a, b desc"
                                                << "select * from T order by a NULLS FIRST, b desc NULLS LAST";
        // The expected text calls the key function itself, so this row checks where the key lands,
        // not what it contains.
        QTest::newRow("case-insensitive order") << "select * from T as a order by a.sTitulo COLLATE TEVO_NOCASE DESC, n"
                                                << "select * from T as a order by a.sTitulo COLLATE TEVO_NOCASE DESC, n"
                                                << QString("select * from T as a order by " + Dialecto::Clave_Sin_Caso_Postgres("a.sTitulo") +
                                                               " DESC NULLS LAST, n NULLS FIRST");
        // The whole substr call has to be wrapped, not just its closing part, and each side of "<"
        // gets its own key.
        QTest::newRow("case-insensitive comparison") << "where substr(s, 1, 2) collate tevo_nocase < ? COLLATE TEVO_NOCASE"
                                                     << "where substr(s, 1, 2) collate tevo_nocase < ? COLLATE TEVO_NOCASE"
                                                     << QString("where " + Dialecto::Clave_Sin_Caso_Postgres("substr(s, 1, 2)") + " < " +
                                                                    Dialecto::Clave_Sin_Caso_Postgres("?"));
        QTest::newRow("memory table read") << "select count(*) from \"\\memory\\Bd\""
                                           << "select count(*) from memoria_Bd" << "select count(*) from memoria_Bd";
    }
    void traducir() {
        QFETCH(QString, entrada);
        QFETCH(QString, sqlite);
        QFETCH(QString, postgres);
        // A failed QCOMPARE leaves the slot, so a mismatch here hides the Postgres result for that
        // row.
        QCOMPARE(Dialecto::Traducir(entrada, tMotor::Sqlite).Sql, sqlite);
        QCOMPARE(Dialecto::Traducir(entrada, tMotor::Postgres).Sql, postgres);
    }

    void into_memoria() {
        const auto t = Dialecto::Traducir(QStringLiteral("select Id into \"\\memory\\BdAux\" from BdLibros"), tMotor::Sqlite);
        // The drop is kept apart from the create and names the temp schema, so a permanent table
        // of the same name is not its target.
        QCOMPARE(t.Previas, QStringList{QStringLiteral("DROP TABLE IF EXISTS temp.memoria_BdAux")});
        QCOMPARE(t.Sql, QStringLiteral("CREATE TEMPORARY TABLE memoria_BdAux AS select Id from BdLibros"));
    }

    // Counting a result does not sort it; an order that picks rows stays.
    void sin_orden_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("salida");
        // The cut starts at the word order, so the blank before it remains at the end.
        QTest::newRow("outer order") << "select * from T where a = 1 order by b desc, c" << "select * from T where a = 1 ";
        QTest::newRow("none") << "select * from T" << "select * from T";
        QTest::newRow("inner order stays") << "select * from (select * from T order by b) as x"
                                           << "select * from (select * from T order by b) as x";
        QTest::newRow("window order stays") << "select row_number() over (order by b) from T"
                                            << "select row_number() over (order by b) from T";
        QTest::newRow("with a limit") << "select * from T order by b limit 5" << "select * from T order by b limit 5";
        QTest::newRow("in a literal") << "select 'order by x' from T" << "select 'order by x' from T";
    }
    void sin_orden() {
        QFETCH(QString, entrada);
        // QTEST reads the expected value from the named column, so only the input is fetched.
        QTEST(Dialecto::Sin_Orden(entrada), "salida");
    }

    // A condition of the statement's own rows, not one of a sub-select's nor a word in a text.
    void tiene_where_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<bool>("salida");
        // The newline before where checks that a blank is not required there.
        QTest::newRow("outer where") << "select * from T\nwhere (a = 1) order by b" << true;
        QTest::newRow("none") << "select * from T order by b" << false;
        QTest::newRow("sub-select's only") << "select a.*, (select b.x from U as b where b.Id = a.pU) as x from T as a" << false;
        QTest::newRow("around a sub-select") << "SELECT * FROM (select * from T) AS f WHERE a = ?" << true;
        QTest::newRow("in a literal") << "select 'where' from T" << false;
    }
    void tiene_where() {
        QFETCH(QString, entrada);
        QTEST(Dialecto::Tiene_Where(entrada), "salida");
    }

    void literales_y_parametros() {
        // The input is taken as raw text: each quote is doubled, even two already side by side, so
        // two become four.
        QCOMPARE(Dialecto::Literal_Texto(QStringLiteral("O''Brien's")), QStringLiteral("'O''''Brien''s'"));
        // The backslash is escaped too, or a trailing one would act on whatever follows it in the
        // pattern.
        QCOMPARE(Dialecto::Escapar_Like(QStringLiteral("50%_a\\")), QStringLiteral("50\\%\\_a\\\\"));
        // The quoted question mark uses up no number, so c receives $2.
        QCOMPARE(Dialecto::Parametros_Postgres(QStringLiteral("where a = ? and b = '?' and c = ?")),
                 QStringLiteral("where a = $1 and b = '?' and c = $2"));
    }
};

QTEST_GUILESS_MAIN(tst_Dialecto)
#include "tst_Dialecto.moc"
