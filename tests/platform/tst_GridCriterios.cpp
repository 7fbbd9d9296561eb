// The grid's filter criteria: every operator on values of each kind, nested and negated lists,
// the date ranges counted from a fixed day, the change notification, and what a column's
// drop-down does to the tree (its conditions replaced, the rest kept) with the panel's text.
#include "platform/db/TextoEspanol.h"
#include "platform/grid/CriteriosFiltro.h"
#include "platform/grid/OrdenValores.h"

#include <QSignalSpy>
#include <QtTest>

using O = tOperadorCriterio;
// Lets the operator enum travel in a QVariant, which the QTest columns and QFETCH need.
Q_DECLARE_METATYPE(tOperadorCriterio)

class tst_GridCriterios : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    // Keeps standard paths inside Qt's test folders during the run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A row reads as "field operator value" with the field on the left, although the item's value
    // is listed first: "> fecha" asks whether the 25th is after the 24th.
    void operadores_data() {
        QTest::addColumn<tOperadorCriterio>("op");
        QTest::addColumn<QVariant>("valor");   // the item's value
        QTest::addColumn<QVariant>("campo");   // the row's value
        QTest::addColumn<bool>("cumple");
        // Null plays two parts: as the item's value it asks about blanks or goes unused by the
        // date ranges, and as the field it is an empty cell.
        const QVariant nulo;
        QTest::newRow("= texto sin mayúsculas") << O::foEqual << QVariant("QUIJOTE") << QVariant("quijote") << true;
        // Numbers of different types are compared by value, so an int matches a double.
        QTest::newRow("= número") << O::foEqual << QVariant(10) << QVariant(10.0) << true;
        QTest::newRow("= distinto") << O::foEqual << QVariant(10) << QVariant(11) << false;
        QTest::newRow("<> número") << O::foNotEqual << QVariant(10) << QVariant(11) << true;
        QTest::newRow("= acentos sin mayúsculas") << O::foEqual << QVariant("ÁLVAREZ") << QVariant("álvarez") << true;
        // The filter compares by character code, where "ñ" comes after "z". The display order in
        // orden_de_filas treats accents differently.
        QTest::newRow("> acentos tras la z, como el motor") << O::foGreater << QVariant("zoo") << QVariant("Ñandú") << true;
        QTest::newRow("<= igual") << O::foLessEqual << QVariant(5) << QVariant(5) << true;
        QTest::newRow("> fecha") << O::foGreater << QVariant(QDate(2010, 12, 24)) << QVariant(QDate(2010, 12, 25)) << true;
        // A plain date counts as its midnight, so a date and time at 0:00 on that day is equal to
        // it.
        QTest::newRow(">= fecha y hora frente a fecha") << O::foGreaterEqual << QVariant(QDate(2010, 12, 24))
                                                       << QVariant(QDateTime(QDate(2010, 12, 24), QTime(0, 0))) << true;
        // An empty cell fails both ">" and "<" under the default IgnoreNull, so it is not taken
        // for zero or for a lowest value.
        QTest::newRow("> nulo no cumple") << O::foGreater << QVariant(0) << nulo << false;
        QTest::newRow("< nulo no cumple") << O::foLess << QVariant(100) << nulo << false;
        QTest::newRow("like contiene") << O::foLike << QVariant("%abc%") << QVariant("xxABCyy") << true;
        // The pattern has to cover the whole text: without a leading % the extra "x" makes it
        // fail.
        QTest::newRow("like empieza") << O::foLike << QVariant("abc%") << QVariant("xabc") << false;
        QTest::newRow("like un carácter") << O::foLike << QVariant("a_c") << QVariant("abc") << true;
        // Apart from the LIKE wildcards, characters stand for themselves; a dot is not a wildcard.
        QTest::newRow("like con punto literal") << O::foLike << QVariant("a.c") << QVariant("abc") << false;
        QTest::newRow("not like") << O::foNotLike << QVariant("%z%") << QVariant("abc") << true;
        // A sign beyond the basic plane (two UTF-16 units) is one character, as the engines count it;
        // a lone half of one is the "?" a statement carries in its place.
        const QString mitad(QChar(0xD834));
        QTest::newRow("like signo de dos unidades") << O::foLike << QVariant("%o 𝄞 r%") << QVariant("Sello 𝄞 Records") << true;
        // Each "_" takes one letter and the emoji stands for itself between them.
        QTest::newRow("like _ por un signo de dos unidades") << O::foLike << QVariant("_😀_") << QVariant("x😀y") << true;
        // The backslash escapes the whole character, both of its units, and not just the first
        // half.
        QTest::newRow("like signo de dos unidades escapado") << O::foLike << QVariant("\\😀%") << QVariant("😀 fin") << true;
        QTest::newRow("like mitad suelta") << O::foLike << QVariant(u'a' + mitad + u'b') << QVariant("a?b") << true;
        QTest::newRow("like mitad suelta no es comodín") << O::foLike << QVariant(u'a' + mitad + u'b') << QVariant("axb") << false;
        QTest::newRow("like texto con mitad suelta") << O::foLike << QVariant("a%") << QVariant(u'a' + mitad) << true;
        // Both ends of the range belong to it, so 20 passes and 21 does not.
        QTest::newRow("between dentro") << O::foBetween << QVariant(QVariantList{10, 20}) << QVariant(20) << true;
        QTest::newRow("between fuera") << O::foBetween << QVariant(QVariantList{10, 20}) << QVariant(21) << false;
        QTest::newRow("not between") << O::foNotBetween << QVariant(QVariantList{10, 20}) << QVariant(9) << true;
        QTest::newRow("in") << O::foInList << QVariant(QVariantList{"a", "B", "c"}) << QVariant("b") << true;
        QTest::newRow("not in") << O::foNotInList << QVariant(QVariantList{1, 2, 3}) << QVariant(2) << false;
        QTest::newRow("blanco: nulo") << O::foEqual << nulo << nulo << true;
        // An empty text counts as blank just like a null, and LIKE without a value asks the same
        // question as equality.
        QTest::newRow("blanco: texto vacío") << O::foLike << nulo << QVariant("") << true;
        QTest::newRow("blanco: con valor") << O::foEqual << nulo << QVariant("x") << false;
        QTest::newRow("no blanco") << O::foNotEqual << nulo << QVariant("x") << true;
        // The negated operators without a value mean "not blank", so an empty cell fails them.
        QTest::newRow("no blanco: nulo") << O::foNotLike << nulo << nulo << false;
        // Dates counted from Friday 24 December 2010, weeks starting on Monday.
        QTest::newRow("hoy") << O::foToday << nulo << QVariant(QDateTime(QDate(2010, 12, 24), QTime(23, 59))) << true;
        QTest::newRow("hoy: mañana no") << O::foToday << nulo << QVariant(QDate(2010, 12, 25)) << false;
        QTest::newRow("ayer") << O::foYesterday << nulo << QVariant(QDate(2010, 12, 23)) << true;
        QTest::newRow("últimos 7 días incluye hoy") << O::foLast7Days << nulo << QVariant(QDate(2010, 12, 24)) << true;
        // Today is one of the seven days, so the range starts on the 18th and the 17th is out.
        QTest::newRow("últimos 7 días: hace 7 no") << O::foLast7Days << nulo << QVariant(QDate(2010, 12, 17)) << false;
        QTest::newRow("esta semana: lunes") << O::foThisWeek << nulo << QVariant(QDate(2010, 12, 20)) << true;
        // This week starts on Monday the 20th, so Sunday the 19th closes the previous one.
        QTest::newRow("semana pasada: domingo") << O::foLastWeek << nulo << QVariant(QDate(2010, 12, 19)) << true;
        QTest::newRow("mes pasado") << O::foLastMonth << nulo << QVariant(QDate(2010, 11, 30)) << true;
        QTest::newRow("año que viene") << O::foNextYear << nulo << QVariant(QDate(2011, 1, 1)) << true;
        QTest::newRow("pasado") << O::foPast << nulo << QVariant(QDate(1900, 1, 1)) << true;
        QTest::newRow("pasado: hoy no") << O::foPast << nulo << QVariant(QDate(2010, 12, 24)) << false;
        QTest::newRow("futuro: mañana") << O::foFuture << nulo << QVariant(QDate(2010, 12, 25)) << true;
        // A date stored as ISO text is read as a date.
        QTest::newRow("fecha en texto ISO") << O::foToday << nulo << QVariant("2010-12-24") << true;
        // "Past" has no lower bound, yet an empty cell does not fall into it.
        QTest::newRow("rango con nulo") << O::foPast << nulo << nulo << false;
    }
    void operadores() {
        QFETCH(tOperadorCriterio, op);
        QFETCH(QVariant, valor);
        QFETCH(QVariant, campo);
        QFETCH(bool, cumple);
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));  // weeks begin on Monday
        tCriteriosFiltro f;
        f.Root().AddItem(QStringLiteral("x"), op, valor);
        // The first argument looks up a field's value by name and here gives the same cell for any
        // name. The second fixes "today", so the date rows do not depend on the day of the run.
        QCOMPARE(f.Cumple([&](const QString&) { return campo; }, QDate(2010, 12, 24)), cumple);
        QLocale::setDefault(QLocale::system());
    }

    void rangos_de_fechas_data() {
        QTest::addColumn<tOperadorCriterio>("op");
        // The start belongs to the range and the end does not: today runs from the 24th up to, but
        // not including, the 25th. A null date stands for an open end.
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::newRow("hoy") << O::foToday << QDate(2010, 12, 24) << QDate(2010, 12, 25);
        QTest::newRow("pasado") << O::foPast << QDate() << QDate(2010, 12, 24);
        QTest::newRow("futuro") << O::foFuture << QDate(2010, 12, 25) << QDate();
        // Counts whole weeks before the current one: from Monday the 20th back 14 days to the 6th.
        // The current week is not part of it.
        QTest::newRow("últimas dos semanas") << O::foLastTwoWeeks << QDate(2010, 12, 6) << QDate(2010, 12, 20);
        // Starts on the Monday after the current week, the 27th, and runs 14 days to 10 January.
        QTest::newRow("próximas dos semanas") << O::foNextTwoWeeks << QDate(2010, 12, 27) << QDate(2011, 1, 10);
        // Thirty days counting today: 24 December plus 30 is 23 January, which is already outside.
        QTest::newRow("próximos 30 días") << O::foNext30Days << QDate(2010, 12, 24) << QDate(2011, 1, 23);
        QTest::newRow("este mes") << O::foThisMonth << QDate(2010, 12, 1) << QDate(2011, 1, 1);
        QTest::newRow("año pasado") << O::foLastYear << QDate(2009, 1, 1) << QDate(2010, 1, 1);
    }
    void rangos_de_fechas() {
        QFETCH(tOperadorCriterio, op);
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        const tRangoFechas r = tCriteriosFiltro::Rango_Fechas(op, QDate(2010, 12, 24), Qt::Monday);
        // An absent bound becomes a null QDate, which equals the null date the rows use for an
        // open end.
        QCOMPARE(r.Desde.value_or(QDate()), desde);
        QCOMPARE(r.Hasta.value_or(QDate()), hasta);
    }

    void semana_segun_el_primer_dia() {
        // With Sunday as the first day, Friday 24 December 2010 is in the week from Sunday the 19th.
        const tRangoFechas r = tCriteriosFiltro::Rango_Fechas(O::foThisWeek, QDate(2010, 12, 24), Qt::Sunday);
        QCOMPARE(*r.Desde, QDate(2010, 12, 19));
        // Seven days after the start, and excluded like the other upper bounds.
        QCOMPARE(*r.Hasta, QDate(2010, 12, 26));
    }

    // The cumple column belongs to the first tree only. The results of the negated trees are
    // worked out from a and b in the test.
    void listas_data() {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<bool>("cumple");
        // (a = 1) AND ((b = 2) OR (b = 3)), and NOT ((a = 1) AND (b = 2)) beside it.
        QTest::newRow("1,2") << 1 << 2 << true;
        QTest::newRow("1,3") << 1 << 3 << true;
        QTest::newRow("1,4") << 1 << 4 << false;
        QTest::newRow("2,2") << 2 << 2 << false;
    }
    void listas() {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(bool, cumple);
        // Any name other than "a" gives b.
        auto valor = [&](const QString& c) { return QVariant(c == QLatin1String("a") ? a : b); };
        tCriteriosFiltro f;
        f.Root().AddItem(QStringLiteral("a"), O::foEqual, 1);
        // The nested list comes back by reference and joins its own items with "or", while the
        // root joins it to the first item with "and".
        tListaCriterios& o = f.Root().AddItemList(tOperadorLogico::fboOr);
        o.AddItem(QStringLiteral("b"), O::foEqual, 2);
        o.AddItem(QStringLiteral("b"), O::foEqual, 3);
        QCOMPARE(f.Cumple(valor), cumple);
        // This text shows the structure of the tree, with parentheses around every item and list;
        // quitar_campo uses it to compare whole trees.
        QCOMPARE(f.Texto(), QStringLiteral("(a = 1) and ((b = 2) or (b = 3))"));

        tCriteriosFiltro n;
        n.Root().BoolOperatorKind = tOperadorLogico::fboNotAnd;
        n.Root().AddItem(QStringLiteral("a"), O::foEqual, 1);
        n.Root().AddItem(QStringLiteral("b"), O::foEqual, 2);
        // Only the pair 1,2 fails here, because both conditions hold; 1,3 passes with one of them
        // false.
        QCOMPARE(n.Cumple(valor), !(a == 1 && b == 2));

        tCriteriosFiltro no;
        no.Root().BoolOperatorKind = tOperadorLogico::fboNotOr;
        no.Root().AddItem(QStringLiteral("a"), O::foEqual, 2);
        no.Root().AddItem(QStringLiteral("b"), O::foEqual, 4);
        // One match is enough to fail: 1,4 matches on b and 2,2 on a, while 1,2 and 1,3 match
        // neither and pass.
        QCOMPARE(no.Cumple(valor), !(a == 2 || b == 4));
    }

    void inactivo_y_vacio_no_filtran() {
        tCriteriosFiltro f;
        auto valor = [](const QString&) { return QVariant(5); };
        QVERIFY(f.Cumple(valor));
        f.Root().AddItem(QStringLiteral("x"), O::foEqual, 6);
        QVERIFY(!f.Cumple(valor));
        // Switching the filter off keeps its items but stops applying them, and En_Uso() then
        // tells that nothing is being filtered.
        f.SetActive(false);
        QVERIFY(f.Cumple(valor));
        QVERIFY(!f.En_Uso());
        // An empty nested list restricts nothing either.
        tCriteriosFiltro g;
        // An "or" over nothing would be false in plain logic and hide every row; an empty list is
        // passed over instead.
        g.Root().AddItemList(tOperadorLogico::fboOr);
        QVERIFY(g.Cumple(valor));
    }

    void nulos_ordenan_abajo_sin_ignore_null() {
        tCriteriosFiltro f;
        // With IgnoreNull off a null takes part in comparisons as the lowest value, so it is less
        // than 0. The direct comparisons below show the same: under -1e9, and equal to another
        // null.
        f.IgnoreNull = false;
        f.Root().AddItem(QStringLiteral("x"), O::foLess, 0);
        QVERIFY(f.Cumple([](const QString&) { return QVariant(); }));
        QCOMPARE(Comparar_Valores(QVariant(), QVariant(-1e9), true), -1);
        QCOMPARE(Comparar_Valores(QVariant(), QVariant(), true), 0);
    }

    // The order rows are shown in puts an accented letter among its plain one, as the lists'
    // SQL order does, while the filter's comparisons stay the engine's (code order); both call
    // the same values equal.
    void orden_de_filas_data() {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<bool>("sin_caso");
        QTest::addColumn<int>("orden");   // Comparar_Orden_Valores
        QTest::addColumn<int>("filtro");  // Comparar_Valores
        // The two orders disagree here: "á" sorts with the a's for display, but its code is above
        // "z" for the filter.
        QTest::newRow("accent before Z") << QVariant("álvarez") << QVariant("Zola") << true << -1 << 1;
        // The plain letters decide first: "alvare" comes after "alvara", and the accent is not
        // needed.
        QTest::newRow("accented capital beside its letter") << QVariant("Álvarez") << QVariant("Alvarado") << true << 1 << 1;
        QTest::newRow("same name, other capitals") << QVariant("ÁLVAREZ") << QVariant("álvarez") << true << 0 << 0;
        // When the plain letters are all equal the accent breaks the tie, with the unaccented name
        // first. Without this the two names would count as equal.
        QTest::newRow("accent tells names apart") << QVariant("ALVAREZ") << QVariant("Álvarez") << true << -1 << -1;
        // When capitals matter, the display order also goes by character code and agrees with the
        // filter.
        QTest::newRow("with capitals: code order") << QVariant("árbol") << QVariant("Zoo") << false << 1 << 1;
        QTest::newRow("null first") << QVariant() << QVariant("abejas") << true << -1 << -1;
        QTest::newRow("numbers by value") << QVariant(9) << QVariant(10) << true << -1 << -1;
        // The length of the plain text weighs more than the accent, so the accent is looked at
        // only after the names match completely.
        QTest::newRow("a name before the longer one it begins") << QVariant("Álva") << QVariant("alvarez") << true << -1 << 1;
    }
    void orden_de_filas() {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(bool, sin_caso);
        QFETCH(int, orden);
        QFETCH(int, filtro);
        QCOMPARE(Comparar_Orden_Valores(a, b, sin_caso), orden);
        // Swapping the operands must flip the sign, which a sort needs to give a stable meaning to
        // "less than".
        QCOMPARE(Comparar_Orden_Valores(b, a, sin_caso), -orden);
        QCOMPARE(Comparar_Valores(a, b, sin_caso), filtro);
        // The sort key of a long value list gives the same order by plain comparison.
        if (sin_caso && a.metaType().id() == QMetaType::QString && b.metaType().id() == QMetaType::QString) {
            // The key has no case setting, so it is checked just for pairs of texts compared
            // without case. compare() may return any positive or negative number, so the result is
            // reduced to -1, 0 or 1.
            const int c = TextoEspanol::Clave_Orden(a.toString()).compare(TextoEspanol::Clave_Orden(b.toString()));
            QCOMPARE(c < 0 ? -1 : (c > 0 ? 1 : 0), orden);
        }
    }

    void avisa_una_vez_por_actualizacion() {
        tCriteriosFiltro f;
        QSignalSpy s(&f, &tCriteriosFiltro::Cambiado);
        // Between BeginUpdate and EndUpdate the notices are held back, and the two Changed() calls
        // come out as one when the block ends.
        f.BeginUpdate();
        f.Root().AddItem(QStringLiteral("a"), O::foEqual, 1);
        f.Changed();
        f.Root().AddItem(QStringLiteral("b"), O::foEqual, 2);
        f.Changed();
        QCOMPARE(s.count(), 0);
        f.EndUpdate();
        QCOMPARE(s.count(), 1);
        // Outside a block Clear() gives its notice at once, with no call to Changed().
        f.Clear();
        QCOMPARE(s.count(), 2);
        f.Clear();  // already empty: nothing to tell
        QCOMPARE(s.count(), 2);
    }

    // The despues and legible texts describe the tree after the conditions on "a" are removed and
    // "a = 9" is added, as a column's drop-down does.
    void quitar_campo_data() {
        QTest::addColumn<int>("raiz");  // the root's operator
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::addColumn<QString>("legible");
        // The column's items and its own lists go; other columns' conditions stay where they were.
        QTest::newRow("and root") << int(tOperadorLogico::fboAnd) << "(a = 1) and (b = 2) and ((a = 3) or (a = 4))"
                                  << "(b = 2) and (a = 9)" << "[B] = 2 AND [A] = 9";
        // An or-root moves down into a list of its own: the new condition narrows all of it.
        QTest::newRow("or root") << int(tOperadorLogico::fboOr) << "(a = 1) or (b = 2) or ((a = 3) or (a = 4))"
                                 << "((a = 1) or (b = 2) or ((a = 3) or (a = 4))) and (a = 9)"
                                 << "([A] = 1 OR [B] = 2 OR ([A] = 3 OR [A] = 4)) AND [A] = 9";
        // Everything under the root belongs to the column, so nothing is left to move into a list
        // and the new condition stands alone.
        QTest::newRow("or root of the column alone") << int(tOperadorLogico::fboOr) << "(a = 1) or ((a = 3) or (a = 4))"
                                                     << "(a = 9)" << "[A] = 9";
        // The root has no condition on "a", but it is negated. Adding "a = 9" inside it would put
        // the new condition under the NOT, so the old root moves down whole.
        QTest::newRow("not root") << int(tOperadorLogico::fboNotAnd) << "not ((b = 2))" << "(not ((b = 2))) and (a = 9)"
                                  << "NOT ([B] = 2) AND [A] = 9";
    }
    void quitar_campo() {
        QFETCH(int, raiz);
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        QFETCH(QString, legible);
        tCriteriosFiltro f;
        f.Root().BoolOperatorKind = tOperadorLogico(raiz);
        // The rows' fixture: a = 1, b = 2, a list (a = 3 or a = 4), without the items of b when
        // the row's text has none.
        f.Root().AddItem(QStringLiteral("a"), O::foEqual, 1);
        if (antes.contains(QLatin1String("b = 2"))) f.Root().AddItem(QStringLiteral("b"), O::foEqual, 2);
        // The first item was added without looking at the row, so it is taken out again for the
        // row that has no "a = 1".
        if (!antes.contains(QLatin1String("(a = 1)"))) f.Root().Remove(0);
        if (antes.contains(QLatin1String("a = 3"))) {
            tListaCriterios& l = f.Root().AddItemList(tOperadorLogico::fboOr);
            l.AddItem(QStringLiteral("a"), O::foEqual, 3);
            l.AddItem(QStringLiteral("a"), O::foEqual, 4);
        }
        // Checks that the tree built here is the one the row describes before anything is changed.
        QCOMPARE(f.Texto(), antes);
        QSignalSpy s(&f, &tCriteriosFiltro::Cambiado);
        // Removing the old conditions and adding the new one go in a single block, so listeners
        // get one notice and do not see the state in between.
        f.BeginUpdate();
        // Field names are matched without case: "A" removes the conditions on "a".
        f.Quitar_Campo(QStringLiteral("A"));
        f.Root().AddItem(QStringLiteral("a"), O::foEqual, 9);
        f.Changed();
        f.EndUpdate();
        QCOMPARE(s.count(), 1);
        QCOMPARE(f.Texto(), despues);
        // The function passed in turns a field name into its caption; upper case makes it easy to
        // see in the result.
        QCOMPARE(f.Texto_Legible([](const QString& C) { return C.toUpper(); }), legible);
        QVERIFY(f.Root().Usa_Campo(QStringLiteral("a")));
        // A copy of the tree reads the same and is its own.
        tListaCriterios copia;
        // The copy lives outside any filter. It has to survive f.Clear() and then fill another
        // filter with the same conditions.
        copia.Assign(f.Root());
        f.Clear();
        tCriteriosFiltro g;
        g.Root().Assign(copia);
        QCOMPARE(g.Texto(), despues);
    }

    void texto_legible_de_valores() {
        tCriteriosFiltro f;
        // The apostrophe stays single inside the quotes: this text is for people to read and is
        // not a statement to run.
        f.Root().AddItem(QStringLiteral("sTitulo"), O::foLike, QStringLiteral("O'%"));
        f.Root().AddItem(QStringLiteral("Anio"), O::foBetween, QVariantList{1900, 1950});
        f.Root().AddItem(QStringLiteral("pPropiedad"), O::foInList, QVariantList{1, 3});
        f.Root().AddItem(QStringLiteral("mNotas"), O::foNotEqual, QVariant());
        f.Root().AddItem(QStringLiteral("FechaCompra"), O::foToday, QVariant());
        // Replaces the codes of one field with a description. These come out quoted in the list,
        // while the years of the BETWEEN stay bare.
        const auto descripcion = [](const QString& C, const QVariant& V) {
            return C == QLatin1String("pPropiedad") ? QStringLiteral("code %1").arg(V.toInt()) : V.toString();
        };
        // An empty name function leaves the field names as they are. Conditions without a value
        // read as words, "is not blank" and "is today".
        QCOMPARE(f.Texto_Legible({}, descripcion),
                 QStringLiteral("[sTitulo] LIKE 'O'%' AND [Anio] BETWEEN 1900 AND 1950 AND [pPropiedad] IN ('code 1', 'code 3') AND "
                                "[mNotas] is not blank AND [FechaCompra] is today"));
    }
};

// Runs with a QCoreApplication, since criteria and comparisons need no window system.
QTEST_GUILESS_MAIN(tst_GridCriterios)
#include "tst_GridCriterios.moc"
