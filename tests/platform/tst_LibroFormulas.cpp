// Workbook formulas: cell names and their limits, the parser's precedence and references,
// the functions, errors in what users type, circular references, dependency-driven and manual
// recalculation, and a formula we cannot evaluate kept as it was.
#include "platform/sheet/EvaluadorFormulas.h"
#include "platform/sheet/Formula.h"
#include "platform/sheet/Libro.h"
#include "platform/sheet/NombresCelda.h"

#include <QDate>
#include <QtTest>

// Checks workbook formulas from typed text to result: Poner_Texto compiles the text to tokens, the
// book calculates it, and the cases read back the shown value and the edit text. A table-driven
// case is a pair of methods, where the _data one fills the columns and the other fetches them by
// the same name and type. Rows and columns are zero-based, so (0, 9, 2) is C10 on the first sheet.
// Books are local to a case, and no state passes between cases. The later cases follow a change
// through the cells that depend on it.
class tst_LibroFormulas : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void nombres_celda_data();
    void nombres_celda();
    void formulas_data();
    void formulas();
    void errores_sintaxis_data();
    void errores_sintaxis();
    void referencia_circular();
    void recalculo_por_dependencias();
    void recalculo_manual();
    void funcion_no_evaluada_se_conserva();
    void cadena_larga_sin_desbordar_pila();
    void hojas_borradas_e_insertadas();
    void fechas_de_hoy();

   private:
    // A book with a few values for the formulas to read.
    static void Preparar(tLibro& l) {
        // A new book already has one sheet, so it is renamed rather than added; the added one gets
        // index 1. The space in its name is what makes formulas quote it.
        l.Renombrar_Hoja(0, QStringLiteral("Datos"));
        l.Anadir_Hoja(QStringLiteral("Otra hoja"));
        // A4 stays blank, A5 is a text, A6 a Boolean and A7 a text with spare spaces. Expected
        // results in formulas_data rest on this mix: over A1:A7, SUM gives 6, COUNT 3 and COUNTA
        // 6, so changing a value here changes several rows there.
        const QStringList a = {"1", "2", "3", "", "texto", "TRUE", "  a   b  "};
        for (int i = 0; i < a.size(); ++i) l.Poner_Texto(0, i, 0, a[i]);  // A1:A7
        l.Poner_Texto(1, 0, 0, "10");                                     // 'Otra hoja'!A1
        l.Poner_Texto(1, 1, 0, "Ñandú €");                                // 'Otra hoja'!A2
    }
};

// Rows marked false carry zeros for row and column, which nombres_celda does not compare.
void tst_LibroFormulas::nombres_celda_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<int>("fila");
    QTest::addColumn<int>("columna");
    QTest::newRow("A1") << "A1" << true << 0 << 0;
    QTest::newRow("Z1") << "Z1" << true << 0 << 25;
    QTest::newRow("AA1") << "AA1" << true << 0 << 26;
    // Letters count in base 26 without a zero: AZ is 1*26 + 26 = 52, so column 51 from zero, and
    // row 7 becomes 6.
    QTest::newRow("AZ7") << "AZ7" << true << 6 << 51;
    QTest::newRow("BA1") << "BA1" << true << 0 << 52;
    // IV is 9*26 + 22 = 256, so 255 is the highest column index, and IW, one further, must be
    // refused.
    QTest::newRow("IV65536 last cell") << "IV65536" << true << 65535 << 255;
    QTest::newRow("lower case and dollars") << "$aa$10" << true << 9 << 26;
    QTest::newRow("IW past the last column") << "IW1" << false << 0 << 0;
    QTest::newRow("XFD not in these files") << "XFD1" << false << 0 << 0;
    QTest::newRow("row 65537") << "A65537" << false << 0 << 0;
    QTest::newRow("row 0") << "A0" << false << 0 << 0;
    QTest::newRow("no row") << "AB" << false << 0 << 0;
    QTest::newRow("trailing text") << "A1x" << false << 0 << 0;
}

// A valid name is read to indices, written back and read again in the R1C1 style, so the two
// directions must agree.
void tst_LibroFormulas::nombres_celda() {
    QFETCH(QString, nombre);
    QFETCH(bool, valido);
    // Neither starting value is a possible index, so a reader that returned true without filling
    // them would be caught by the comparisons below.
    int f = -1, c = -1;
    QCOMPARE(Leer_Nombre_Celda(nombre, &f, &c), valido);
    if (!valido) return;
    QFETCH(int, fila);
    QFETCH(int, columna);
    QCOMPARE(f, fila);
    QCOMPARE(c, columna);
    // and back, in both styles
    QCOMPARE(Nombre_Celda(f, c), nombre.toUpper().remove('$'));
    int f2, c2;
    QVERIFY(Leer_Nombre_Celda_R1C1(Nombre_Celda_R1C1(f, c), &f2, &c2));
    QCOMPARE(f2, f);
    QCOMPARE(c2, c);
}

void tst_LibroFormulas::formulas_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("valor");   // as Texto_Valor shows it
    QTest::addColumn<QString>("texto");   // the formula written back; empty = as typed
    // precedence and operators
    QTest::newRow("product before sum") << "=1+2*3" << "7" << "";
    QTest::newRow("brackets kept") << "=(1+2)*3" << "9" << "";
    // The sign binds tighter than the power, giving (-2)^2 = 4 and not -(2^2) = -4.
    QTest::newRow("negation before power") << "=-2^2" << "4" << "";
    // Powers group from the left: (2^3)^2 = 64, where grouping from the right would give 2^9 =
    // 512.
    QTest::newRow("power left to right") << "=2^3^2" << "64" << "";
    QTest::newRow("percent") << "=50%*3" << "1.5" << "";
    // The sum is done first and its result joined as text: 3 and 3 give "33".
    QTest::newRow("concatenation after sum") << "=1+2&3" << "33" << "";
    QTest::newRow("comparison last") << "=1+2=3" << "TRUE" << "";
    QTest::newRow("texts compare without case") << "=\"a\"<\"B\"" << "TRUE" << "";
    // The kind decides before the content: a number sorts below a text, even a text that looks
    // like a smaller number.
    QTest::newRow("numbers below texts") << "=9<\"1\"" << "TRUE" << "";
    QTest::newRow("text as number") << "=\"3\"+1" << "4" << "";
    QTest::newRow("text no number") << "=\"x\"+1" << "#VALUE!" << "";
    QTest::newRow("division by zero") << "=1/0" << "#DIV/0!" << "";
    QTest::newRow("error literal") << "=#N/A" << "#N/A" << "";
    // Edit text is rebuilt from the tokens, so typed spaces and lower case are lost; this row
    // therefore states its own written-back text.
    QTest::newRow("spaces and case") << "= sum( a1 : a3 )" << "6" << "=SUM(A1:A3)";
    QTest::newRow("absolute references") << "=$A$1+A$2+$A3" << "6" << "";
    QTest::newRow("empty cell is zero") << "=A4+1" << "1" << "";
    QTest::newRow("reference to empty cell") << "=A4" << "0" << "";
    // other sheets
    QTest::newRow("quoted sheet") << "='Otra hoja'!A1*2" << "20" << "";
    QTest::newRow("plain sheet") << "=Datos!A2" << "2" << "";
    // The text in 'Otra hoja'!A2 is skipped, leaving 10 + 6 = 16.
    QTest::newRow("sheet range") << "=SUM('Otra hoja'!A1:A2,Datos!A1:A3)" << "16" << "";
    QTest::newRow("unicode across sheets") << "=CONCATENATE('Otra hoja'!A2,\"!\")" << "Ñandú €!" << "";
    // functions
    QTest::newRow("SUM skips text") << "=SUM(A1:A7)" << "6" << "";
    QTest::newRow("AVERAGE") << "=AVERAGE(A1:A3)" << "2" << "";
    QTest::newRow("AVERAGE of nothing") << "=AVERAGE(A4)" << "#DIV/0!" << "";
    // Only the three numbers count; the Boolean in A6 does not when it is reached through a range.
    QTest::newRow("COUNT") << "=COUNT(A1:A7)" << "3" << "";
    QTest::newRow("COUNTA") << "=COUNTA(A1:A7)" << "6" << "";
    // 3*10 plus the minimum of A1:A3 and -4 gives 30 - 4 = 26.
    QTest::newRow("MAX MIN") << "=MAX(A1:A3)*10+MIN(A1:A3,-4)" << "26" << "";
    QTest::newRow("IF true") << "=IF(A1>0,\"yes\",\"no\")" << "yes" << "";
    QTest::newRow("IF false without else") << "=IF(A1>5,1)" << "FALSE" << "";
    QTest::newRow("AND OR NOT") << "=AND(A6,OR(FALSE,A1=1),NOT(FALSE))" << "TRUE" << "";
    // As a binary double 2.675 lies slightly below its decimal value, so rounding the stored
    // number directly would give 2.67. The result must follow the decimal digits as written.
    QTest::newRow("ROUND as written") << "=ROUND(2.675,2)" << "2.68" << "";
    QTest::newRow("ROUND halves away") << "=ROUND(-1.5,0)" << "-2" << "";
    QTest::newRow("ROUND tens") << "=ROUND(1234,-2)" << "1200" << "";
    // INT goes down, not towards zero: INT(-1.5) is -2, and 3 - 2 = 1.
    QTest::newRow("ABS INT") << "=ABS(-3)+INT(-1.5)" << "1" << "";
    // The result takes the divisor's sign: -3 - 2*(-2) = 1, where the C++ remainder would be -1.
    QTest::newRow("MOD sign of divisor") << "=MOD(-3,2)" << "1" << "";
    QTest::newRow("MOD by zero") << "=MOD(3,0)" << "#DIV/0!" << "";
    // For "texto" the pieces are 5, "te", "o" and "ext", joined in that order.
    QTest::newRow("LEN LEFT RIGHT MID") << "=LEN(A5)&LEFT(A5,2)&RIGHT(A5)&MID(A5,2,3)" << "5teoext" << "";
    QTest::newRow("LEFT past the end") << "=LEFT(\"ab\",9)" << "ab" << "";
    QTest::newRow("UPPER LOWER") << "=UPPER(\"ñandú\")&LOWER(\"ÑA\")" << "ÑANDÚña" << "";
    QTest::newRow("TRIM") << "=\"[\"&TRIM(A7)&\"]\"" << "[a b]" << "";
    QTest::newRow("DATE and parts") << "=DATE(2024,2,29)" << "45351" << "";
    // Month 14 of 2023 carries into the next year as February 2024.
    QTest::newRow("DATE rolls months") << "=DATE(2023,14,1)=DATE(2024,2,1)" << "TRUE" << "";
    QTest::newRow("YEAR MONTH DAY") << "=YEAR(45351)*10000+MONTH(45351)*100+DAY(45351)" << "20240229" << "";
    QTest::newRow("number formatting") << "=0.1+0.2" << "0.3" << "";
    QTest::newRow("big number") << "=1E+20*1" << "1E+20" << "";
    QTest::newRow("error through function") << "=SUM(1/0,2)" << "#DIV/0!" << "";
    // An argument left empty between commas is passed as a blank, which shows as 0.
    QTest::newRow("missing argument") << "=IF(TRUE,,2)" << "0" << "";
}

// Enters the formula in C10, clear of the cells Preparar fills, then checks both the value and the
// edit text.
void tst_LibroFormulas::formulas() {
    QFETCH(QString, formula);
    QFETCH(QString, valor);
    QFETCH(QString, texto);
    tLibro l;
    Preparar(l);
    QVERIFY2(l.Poner_Texto(0, 9, 2, formula), qPrintable(l.Error()));
    QCOMPARE(Texto_Valor(l.Valor(0, 9, 2)), valor);
    const QString esperado = texto.isEmpty() ? formula : texto;
    QCOMPARE(l.Texto_Edicion(0, 9, 2), esperado);
    // the written-back text compiles to the same tokens
    QByteArray otra;
    // Tokens hold sheets by index, so the compiler needs a way to turn a sheet name into one.
    // Equal tokens show that editing a cell and accepting its text unchanged does not alter the
    // formula.
    QVERIFY(Compilar_Formula(esperado, [&](const QString& n) { return l.Indice_Hoja(n); }, &otra, nullptr));
    QCOMPARE(otra, l.Celda(0, 9, 2)->Formula);
}

// The message column holds a fragment of the error, so a rewording that keeps the fragment still
// passes.
void tst_LibroFormulas::errores_sintaxis_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("dangling operator") << "=1+" << "ends too early";
    QTest::newRow("open bracket") << "=SUM(1" << "closing bracket";
    QTest::newRow("unknown function") << "=FOO(1)" << "Unknown function FOO";
    QTest::newRow("unknown sheet") << "=Nada!A1" << "no sheet named \"Nada\"";
    QTest::newRow("too few arguments") << "=IF(1)" << "IF takes 2 to 3";
    QTest::newRow("too many arguments") << "=ROUND(1,2,3)" << "ROUND takes 2";
    QTest::newRow("half range") << "=A1:" << "not complete";
    QTest::newRow("open text") << "=\"abc" << "no closing quote";
    QTest::newRow("past last column") << "=IW1" << "is not a cell";
    QTest::newRow("two operands") << "=1 2" << "Unexpected";
    QTest::newRow("text too long") << "=\"" + QString(300, 'x') + "\"" << "255";
}

void tst_LibroFormulas::errores_sintaxis() {
    QFETCH(QString, formula);
    QFETCH(QString, mensaje);
    tLibro l;
    Preparar(l);
    // A10 holds a value before the bad formula arrives, so a refusal that cleared or overwrote the
    // cell would show.
    l.Poner_Texto(0, 9, 0, "5");
    QVERIFY(!l.Poner_Texto(0, 9, 0, formula));
    QVERIFY2(l.Error().contains(mensaje), qPrintable(l.Error()));
    QCOMPARE(Texto_Valor(l.Valor(0, 9, 0)), QString("5"));  // the cell kept what it had
}

void tst_LibroFormulas::referencia_circular() {
    tLibro l;
    l.Poner_Texto(0, 0, 0, "=B1+1");   // A1
    l.Poner_Texto(0, 0, 1, "=A1+1");   // B1: closes the circle
    // Accepting this formula succeeds as an entry; the circle appears as an error value in the
    // cells, including C1, which is outside the circle but reads it.
    l.Poner_Texto(0, 0, 2, "=A1*2");   // C1 reads the circle
    l.Poner_Texto(0, 0, 3, "=D1");     // D1 reads itself
    for (int c : {0, 1, 2, 3}) QCOMPARE(Texto_Valor(l.Valor(0, 0, c)), QString("#REF!"));
    l.Recalcular();
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 2)), QString("#REF!"));
    // breaking the circle brings the numbers back
    l.Poner_Texto(0, 0, 1, "5");
    // B1 is now 5, so A1 is 5+1 = 6 and C1 is 6*2 = 12, with no call to Recalcular.
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 0)), QString("6"));
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 2)), QString("12"));
}

void tst_LibroFormulas::recalculo_por_dependencias() {
    tLibro l;
    Preparar(l);
    // A6 on the second sheet is (1+2+3)*2 = 12, and B6 adds Datos!A1 for 13. With A1 at 11 they
    // become (11+2+3)*2 = 32 and 32+11 = 43, so B6 must be calculated after A6.
    l.Poner_Texto(1, 5, 0, "=SUM(Datos!A1:A3)*2");     // through a range on another sheet
    l.Poner_Texto(1, 5, 1, "=A6+Datos!A1");            // through a formula
    QCOMPARE(Texto_Valor(l.Valor(1, 5, 1)), QString("13"));
    l.Poner_Texto(0, 0, 0, "11");
    QCOMPARE(Texto_Valor(l.Valor(1, 5, 0)), QString("32"));
    QCOMPARE(Texto_Valor(l.Valor(1, 5, 1)), QString("43"));
    // undo recalculates too
    QVERIFY(l.Deshacer());
    QCOMPARE(Texto_Valor(l.Valor(1, 5, 1)), QString("13"));
}

void tst_LibroFormulas::recalculo_manual() {
    tLibro l;
    l.Poner_Texto(0, 0, 0, "1");
    l.Poner_Texto(0, 1, 0, "=A1*10");
    l.Poner_Calculo_Automatico(false);
    l.Poner_Texto(0, 0, 0, "2");
    // The stale 10 is the expected value here: with automatic calculation off, a new input leaves
    // its dependents alone until Recalcular.
    QCOMPARE(Texto_Valor(l.Valor(0, 1, 0)), QString("10"));
    l.Recalcular();
    QCOMPARE(Texto_Valor(l.Valor(0, 1, 0)), QString("20"));
    l.Poner_Texto(0, 0, 0, "3");
    l.Poner_Calculo_Automatico(true);  // switching back settles what was left
    QCOMPARE(Texto_Valor(l.Valor(0, 1, 0)), QString("30"));
}

void tst_LibroFormulas::funcion_no_evaluada_se_conserva() {
    tLibro l;
    l.Poner_Texto(0, 0, 0, "2");
    // VLOOKUP and PRODUCT are known to the parser but not calculated, unlike FOO in
    // errores_sintaxis_data, which is refused on entry. The formula is stored, writes back
    // unchanged and shows #NAME?.
    QVERIFY(l.Poner_Texto(0, 5, 5, "=VLOOKUP(A1,A1:B2,2)+PRODUCT(2,3)"));
    QCOMPARE(l.Texto_Edicion(0, 5, 5), QString("=VLOOKUP(A1,A1:B2,2)+PRODUCT(2,3)"));
    QCOMPARE(Texto_Valor(l.Valor(0, 5, 5)), QString("#NAME?"));
    QVERIFY(!Formula_Evaluable(l.Celda(0, 5, 5)->Formula));
    l.Recalcular();
    QCOMPARE(Texto_Valor(l.Valor(0, 5, 5)), QString("#NAME?"));
}

void tst_LibroFormulas::cadena_larga_sin_desbordar_pila() {
    // 65,536 formulas, each reading the one above: evaluation must not recurse per link
    tLibro l;
    // The fill is grouped as one action, so it takes a single place in the undo history.
    l.Comenzar_Accion(QStringLiteral("Fill"));
    l.Poner_Texto(0, 0, 0, "1");
    // Index f is row f+1, so "=A" followed by f names the row above. Starting from 1, the value in
    // each row equals its row number, hence 65536 in the last.
    for (int f = 1; f < Max_Filas_Hoja; ++f) l.Poner_Formula(0, f, 0, "=A" + QString::number(f) + "+1");
    l.Terminar_Accion();
    QCOMPARE(Texto_Valor(l.Valor(0, Max_Filas_Hoja - 1, 0)), QString("65536"));
    // Changing the head of the chain makes the whole column follow, so the dependency update must
    // cope with the same depth as the first calculation.
    l.Poner_Texto(0, 0, 0, "2");
    QCOMPARE(Texto_Valor(l.Valor(0, Max_Filas_Hoja - 1, 0)), QString("65537"));
}

void tst_LibroFormulas::hojas_borradas_e_insertadas() {
    tLibro l;
    Preparar(l);
    l.Anadir_Hoja(QStringLiteral("Tercera"));
    l.Poner_Texto(2, 0, 0, "='Otra hoja'!A1+Datos!A1");
    QCOMPARE(Texto_Valor(l.Valor(2, 0, 0)), QString("11"));
    QVERIFY(l.Borrar_Hoja(1));
    // Deleting index 1 moves the third sheet down to it. The reference to the lost sheet turns
    // into #REF!, while the one to Datos keeps its target.
    QCOMPARE(l.Texto_Edicion(1, 0, 0), QString("=#REF!+Datos!A1"));
    l.Recalcular();
    QCOMPARE(Texto_Valor(l.Valor(1, 0, 0)), QString("#REF!"));
    QVERIFY(l.Deshacer());
    // Undo restores the sheet at its old place, so the third sheet is index 2 again and the
    // reference regains its name.
    QCOMPARE(l.Texto_Edicion(2, 0, 0), QString("='Otra hoja'!A1+Datos!A1"));
    l.Recalcular();
    QCOMPARE(Texto_Valor(l.Valor(2, 0, 0)), QString("11"));
}

void tst_LibroFormulas::fechas_de_hoy() {
    tLibro l;
    // The date is taken before the formulas are entered, so TODAY can be equal or one day later,
    // not earlier.
    const QDate hoy = QDate::currentDate();
    l.Poner_Texto(0, 0, 0, "=TODAY()");
    l.Poner_Texto(0, 0, 1, "=NOW()-TODAY()");
    const double serie = l.Valor(0, 0, 0).Numero;
    // a run across midnight may see tomorrow
    QVERIFY(serie == Serie_De_Fecha(hoy.year(), hoy.month(), hoy.day()) ||
            serie == Serie_De_Fecha(hoy.year(), hoy.month(), hoy.day()) + 1);
    // NOW is a date serial with the time as its fraction, so taking TODAY away leaves a part of a
    // day.
    const double fraccion = l.Valor(0, 0, 1).Numero;
    QVERIFY(fraccion >= 0 && fraccion < 1);
}

// Runs under a QCoreApplication, so the cases cannot use anything that needs a GUI application.
QTEST_GUILESS_MAIN(tst_LibroFormulas)
#include "tst_LibroFormulas.moc"
