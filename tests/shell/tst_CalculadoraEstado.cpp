// The desk calculator's working without its window: key sequences and what the display, the
// operation panels, memory and constant show afterwards, the faults that reset the calculation
// with a message, and the number formatting.
#include "shell/CalculadoraEstado.h"
#include "shell/InfoCalculadora.h"
#include "tests/common/GrabadorAvisos.h"

#include <QtTest>
#include <limits>

namespace {
// Presses the keys of a script: tokens separated by blanks ("12" types two digits).
void Pulsar(tEstadoCalculadora& c, const QString& Guion) {
    // Blanks are the only separators, so operators need blanks around them: "2+3" would be sent to
    // Entrada character by character instead of calling Operador.
    const QStringList tokens = Guion.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& t : tokens) {
        if (t == "+") c.Operador(tEstadoCalculadora::opSumar);
        else if (t == "-") c.Operador(tEstadoCalculadora::opRestar);
        else if (t == "*") c.Operador(tEstadoCalculadora::opMultiplicar);
        else if (t == "/") c.Operador(tEstadoCalculadora::opDividir);
        else if (t == "%") c.Operador(tEstadoCalculadora::opPorcentaje);
        else if (t == "=") c.Igual();
        else if (t == "+/-") c.Signo();
        else if (t == "1/x") c.Inverso();
        else if (t == "sqrt") c.Raiz_Cuadrada();
        else if (t == "CL") c.Borrar();
        else if (t == "CA") c.Borrar_Todo();
        else if (t == "BS") c.Retroceso();
        else if (t == "MS") c.Memoria_Guardar();
        else if (t == "MR") c.Memoria_Recuperar();
        else if (t == "MC") c.Memoria_Borrar();
        else if (t == "M+") c.Memoria_Operar(tEstadoCalculadora::mSumar);
        else if (t == "M-") c.Memoria_Operar(tEstadoCalculadora::mRestar);
        else if (t == "M*") c.Memoria_Operar(tEstadoCalculadora::mMultiplicar);
        else if (t == "M/") c.Memoria_Operar(tEstadoCalculadora::mDividir);
        else if (t == "KS") c.Constante_Guardar();
        else if (t == "KR") c.Constante_Recuperar();
        else if (t == "KC") c.Constante_Borrar();
        else if (t == "K+") c.Constante_Operar(tEstadoCalculadora::mSumar);
        else if (t == "K-") c.Constante_Operar(tEstadoCalculadora::mRestar);
        else if (t == "K/") c.Constante_Operar(tEstadoCalculadora::mDividir);
        else if (t.startsWith("paste:")) c.Pegar(t.mid(6));
        else
            for (const QChar ch : t) c.Entrada(QString(ch));
    }
}

// The operation panels as "first|symbol|second|new".
QString Paneles(const tEstadoCalculadora& c) {
    // Empty panels keep their bars, so "|||" means that no operation is shown.
    return QStringList{c.Operando1, c.Operacion, c.Operando2, c.OperacionNueva}.join('|');
}
}  // namespace

// Each script is played by Pulsar on a fresh tEstadoCalculadora, and the outcome is read from its
// public fields. One table holds sequences that must raise no message, another holds faults that
// must raise exactly one. Formatting, separators and currency conversion have their own tests.
class tst_CalculadoraEstado : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void secuencias_data() {
        QTest::addColumn<QString>("guion");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("paneles");
        // Each operator first completes the pending one: 2+3=5, then 5x4=20, where precedence
        // would give 14.
        QTest::newRow("left to right, no precedence") << "2 + 3 * 4 =" << "20" << "5|x|4|";
        // The finished sum stays in the first three panels and the new operator waits in the
        // fourth. Only the next digit moves 5 and x to the front, as the following row shows.
        QTest::newRow("chained result shown with the next operator") << "2 + 3 *" << "5" << "2|+|3|x";
        QTest::newRow("digit after a chained result moves it up") << "2 + 3 * 4" << "4" << "5|x||";
        // Percentage takes the second operand as a part of the first: 200 x 15 / 100 = 30.
        QTest::newRow("percentage") << "200 % 15 =" << "30" << "200|%|15|";
        QTest::newRow("24 digits keep 23") << "123456789012345678901234" << "12345678901234567890123" << "|||";
        // A leading separator brings its own zero, and the second one is dropped: "0.", "0.5",
        // "0.5", "0.52".
        QTest::newRow("the separator once") << ". 5 . 2" << "0.52" << "|||";
        QTest::newRow("a lone zero is replaced") << "0 7" << "7" << "|||";
        // Without a second operand there is nothing to compute, so 5 and + stay pending for the
        // next row's 3.
        QTest::newRow("equals with an empty display keeps the pending operation") << "5 + =" << "" << "5|+||";
        QTest::newRow("digits after equals with the pending operation") << "5 + = 3 =" << "8" << "5|+|3|";
        // The panel shows subtraction as a dash longer than the "-" of the script.
        QTest::newRow("operator replaced while waiting") << "5 + -" << "" << "5|–||";
        // 6+2=8 is already computed when * is replaced, so / works on the 8 and 8/4=2.
        QTest::newRow("operator replaced after a chained result") << "6 + 2 * / 4 =" << "2" << "8|/|4|";
        QTest::newRow("reciprocal with nothing pending does nothing") << "1/x" << "" << "|||";
        QTest::newRow("reciprocal of the first operand") << "4 1/x" << "0.25" << "4|1/x||";
        // The root applies to the entry alone: 9 becomes 3 in the second panel and the pending sum
        // gives 13.
        QTest::newRow("root of the second operand") << "10 + 9 sqrt =" << "13" << "10|+|3|";
        // With no second operand the root takes the first one, and the pending + is dropped.
        QTest::newRow("root of the pending first operand") << "16 + sqrt" << "4" << "16|√||";
        QTest::newRow("sign") << "12 +/- + 2 =" << "-10" << "-12|+|2|";
        QTest::newRow("backspace") << "123 BS" << "12" << "|||";
        // -5 would become a bare "-", which is no number, so the display is emptied instead.
        QTest::newRow("backspace leaves no lone minus") << "5 +/- BS" << "" << "|||";
        // A result is not an entry, so its digits cannot be removed.
        QTest::newRow("backspace does nothing on a result") << "2 + 3 = BS" << "5" << "2|+|3|";
        QTest::newRow("CL drops the entry") << "5 + 3 CL 4 =" << "9" << "5|+|4|";
        // No entry has been typed yet, so CL cancels the + and returns 5 to the display.
        QTest::newRow("CL with a pending operation gives the operand back") << "5 + CL" << "5" << "|||";
        // After a chained operator CL drops the whole chain: the 1 starts afresh as first operand
        // and the 5 plays no part.
        QTest::newRow("CL after a chained operator") << "2 + 3 * CL 1 +" << "" << "1|+||";
        QTest::newRow("CA") << "5 + 3 CA" << "" << "|||";
        QTest::newRow("memory recall enters the value") << "7 MS CA 1 + MR =" << "8" << "1|+|7|";
        QTest::newRow("constant add") << "3 KS CA 10 K+" << "13" << "|||";
        // The entry is divided by the memory, 2/4=0.5, and the quotient is stored in the memory,
        // where MR finds it.
        QTest::newRow("memory divide") << "4 MS 2 M/ MR" << "0.5" << "|||";
        // The keys differ in which side the entry takes.
        QTest::newRow("memory subtract takes the entry from the memory") << "10 MS 3 M- MR" << "7" << "|||";
        // Also 10-3=7, but here 10 is the entry, 3 the constant, and the result goes to the
        // display.
        QTest::newRow("constant subtract takes the constant from the entry") << "3 KS CA 10 K-" << "7" << "|||";
        QTest::newRow("paste") << "paste:12.5 * 2 =" << "25" << "12.5|x|2|";
        QTest::newRow("paste of no number is ignored") << "3 paste:abc" << "3" << "|||";
        // Results carry at most 15 significant digits.
        QTest::newRow("one third") << "1 / 3 =" << "0.333333333333333" << "1|/|3|";
        QTest::newRow("two thirds round") << "2 / 3 =" << "0.666666666666667" << "2|/|3|";
        // The product has 18 integer digits, more than the 15 shown in full, so it turns to an
        // exponent, written without a plus sign.
        QTest::newRow("large result in scientific notation") << "123456789 * 1000000000 =" << "1.23456789E17"
                                                             << "123456789|x|1000000000|";
        // The change to an exponent comes below 0.00001; that value itself, in the next row, is
        // still written out.
        QTest::newRow("tiny result") << "1 / 1000000 =" << "1E-6" << "1|/|1000000|";
        QTest::newRow("small result stays fixed") << "1 / 100000 =" << "0.00001" << "1|/|100000|";
    }
    void secuencias() {
        QFETCH(QString, guion);
        QFETCH(QString, display);
        QFETCH(QString, paneles);
        tGrabadorAvisos avisos;
        tEstadoCalculadora c(QLatin1Char('.'));
        Pulsar(c, guion);
        QCOMPARE(c.Display, display);
        QCOMPARE(Paneles(c), paneles);
        // A sequence that ends on the right display but raises a message still fails, and the
        // texts are printed.
        QVERIFY2(avisos.Avisos.isEmpty(), qPrintable(avisos.Textos.join('\n')));
    }

    // Each fault resets the calculation with its message and leaves no infinity or NaN behind;
    // memory and constant survive it.
    void errores_data() {
        QTest::addColumn<QString>("guion");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("divide") << "8 / 0 =" << "Division by zero";
        // The second operator has to complete 8/0 first, so the fault comes without an equals key.
        QTest::newRow("divide in a chain") << "8 / 0 +" << "Division by zero";
        QTest::newRow("reciprocal of zero") << "0 1/x" << "Division by zero";
        // Nothing follows the +, so the reciprocal takes the pending first operand, the 0.
        QTest::newRow("reciprocal of a pending zero") << "0 + 1/x" << "Division by zero";
        QTest::newRow("reciprocal of a second zero") << "3 + 0 1/x" << "Division by zero";
        // An empty memory counts as 0, so this is 5/0.
        QTest::newRow("memory divide by an empty memory") << "5 M/" << "Division by zero";
        QTest::newRow("constant divide by zero") << "0 KS 5 K/" << "Division by zero";
        QTest::newRow("root of a negative number") << "4 +/- sqrt" << "square root of a negative number";
        QTest::newRow("root of a negative second operand") << "1 + 4 +/- sqrt" << "square root of a negative number";
        QTest::newRow("overflow") << "paste:1e308 * 10 =" << "Overflow";
        // 1e308 + 1e308 is beyond the largest double, about 1.8e308.
        QTest::newRow("overflow of the memory") << "paste:1e308 MS M+" << "Overflow";
        // The divisor is tiny but not zero: its reciprocal, about 1e320, does not fit a double, so
        // the message is overflow and not division by zero.
        QTest::newRow("overflow of a reciprocal") << "paste:1e-320 1/x" << "Overflow";
    }
    void errores() {
        QFETCH(QString, guion);
        QFETCH(QString, mensaje);
        tGrabadorAvisos avisos;
        tEstadoCalculadora c(QLatin1Char('.'));
        Pulsar(c, guion);
        QCOMPARE(avisos.Avisos.size(), 1);
        // The expected text is only a part of the message, so its surrounding words are left free.
        QVERIFY2(avisos.Avisos[0].Mensaje.contains(mensaje), qPrintable(avisos.Avisos[0].Mensaje));
        QCOMPARE(avisos.Avisos[0].Tipo, uint8_t(taError));
        QCOMPARE(c.Display, QString());
        QCOMPARE(Paneles(c), QStringLiteral("|||"));
        // The operation and first operand must go as well as the panels, or the next calculation
        // would pick them up.
        QCOMPARE(c.Op, 0);
        QCOMPARE(c.A, 0.0);
        // An overflowing M+ must not leave an infinity in the memory, where a later MR would bring
        // it back.
        QVERIFY(std::isfinite(c.M) && std::isfinite(c.K));
        // The calculator goes on working.
        Pulsar(c, "2 + 2 =");
        QCOMPARE(c.Display, QStringLiteral("4"));
    }

    void ca_conserva_memoria_y_constante() {
        tEstadoCalculadora c(QLatin1Char('.'));
        Pulsar(c, "6 MS 9 KS 1 + 2 CA");
        QCOMPARE(c.Memoria, QStringLiteral("M"));
        QCOMPARE(c.Constante, QStringLiteral("K"));
        QCOMPARE(c.M, 6.0);
        QCOMPARE(c.K, 9.0);
        // The hint holds two texts split by a bar: the short value first, then the full sentence.
        QCOMPARE(c.Hint_Memoria, QStringLiteral("6|The value of the memory is 6"));
        Pulsar(c, "MC KC");
        QCOMPARE(c.Memoria, QString());
        QCOMPARE(c.Hint_Constante, QStringLiteral("Empty|The calculator constant is empty"));
    }

    void formato_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QString>("texto");
        QTest::newRow("one third") << 1.0 / 3 << "." << "0.333333333333333";
        QTest::newRow("comma") << -2.5 << "," << "-2,5";
        // The sign of a negative zero must not reach the display.
        QTest::newRow("negative zero") << -0.0 << "." << "0";
        QTest::newRow("15 integer digits") << 123456789012345.0 << "." << "123456789012345";
        // One digit more than the row above: the value is rounded to 15 significant digits,
        // ...3456 to ...346, and gets an exponent.
        QTest::newRow("16 integer digits") << 1234567890123456.0 << "." << "1.23456789012346E15";
        // Rounding to 15 digits goes up, so this text lies slightly above the largest double; the
        // read-back below must still return the same text.
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << "," << "1,79769313486232E308";
        QTest::newRow("below 0.00001") << 0.0000012 << "." << "1.2E-6";
        // Rounding gives 1.00000000000000, and the trailing zeros are dropped.
        QTest::newRow("rounding carries") << 0.9999999999999999 << "." << "1";
    }
    void formato() {
        QFETCH(double, valor);
        QFETCH(QString, separador);
        QFETCH(QString, texto);
        QCOMPARE(tEstadoCalculadora::Formatear(valor, separador.at(0)), texto);
        // Read back through the display it gives the same text.
        tEstadoCalculadora c(separador.at(0));
        // Texts are compared, not doubles: 0.333333333333333 reads back as a slightly different
        // number than 1/3 but prints the same.
        QCOMPARE(c.Formatear(c.Valor(texto)), texto);
    }

    // The decimal key writes the locale's separator, and the number is read with it.
    void separador_del_idioma() {
        tEstadoCalculadora c(QLatin1Char(','));
        // The script's "." stands for the decimal key. Were the comma it writes not read back, 1,5
        // x 2 would not give 3.
        Pulsar(c, "1 . 5 * 2 =");
        QCOMPARE(c.Display, QStringLiteral("3"));
        Pulsar(c, "CA 1 / 4 =");
        QCOMPARE(c.Display, QStringLiteral("0,25"));
    }

    void monedas() {
        tGrabadorAvisos avisos;
        trInfoCalculadora info;
        info.Simbolo_Local = QStringLiteral("€");
        info.Simbolo_Extranjero = QStringLiteral("$");
        info.Cambio = 1.5;
        tEstadoCalculadora c(QLatin1Char('.'));
        Pulsar(c, "10");
        // True converts local to foreign by multiplying, 10 x 1.5 = 15. The panels show the
        // amount, its symbol and, in the fourth, the target symbol.
        c.Convertir_Moneda(true, info);
        QCOMPARE(c.Display, QStringLiteral("15"));
        QCOMPARE(Paneles(c), QStringLiteral("10|€||$"));
        // False goes back by dividing the displayed value, 15 / 1.5 = 10, with the symbols
        // swapped.
        c.Convertir_Moneda(false, info);
        QCOMPARE(c.Display, QStringLiteral("10"));
        QCOMPARE(Paneles(c), QStringLiteral("15|$||€"));
        // With a rate of 0 the division fails like any other: one message and an empty display.
        info.Cambio = 0;
        c.Convertir_Moneda(false, info);
        QCOMPARE(avisos.Cuantos(QStringLiteral("Division by zero")), 1);
        QCOMPARE(c.Display, QString());
    }
};

// The state needs no window, so a core application without a screen is enough.
QTEST_GUILESS_MAIN(tst_CalculadoraEstado)
#include "tst_CalculadoraEstado.moc"
