// Text routines: Spanish case rules and the small text helpers.
#include "shell/PreguntasEdicion.h"
#include "base/UtilTexto.h"

#include <QStandardPaths>
#include <QtTest>

// Runs the text helpers over tables of inputs and expected results: case changes, splitting a text
// into a list, shortcut letters, replacing and counting characters, extracting between markers,
// and the wording of questions. The rows are independent of each other. Two helpers change what
// they are given, so their tests look at more than a return value: Texto_A_Lista fills a list
// passed to it, and Extraer_Texto_Entre may shorten its source text.
class tst_UtilTexto : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row is used in both directions, so it may contain only characters that come back
    // unchanged after going up and down. Letters without such a pair belong in otras_letras.
    void mayusculas_data() {
        QTest::addColumn<QString>("minusculas");
        QTest::addColumn<QString>("mayusculas");
        QTest::newRow("nandu") << QString::fromUtf8("ñandú") << QString::fromUtf8("ÑANDÚ");
        QTest::newRow("all five vowels") << QString::fromUtf8("áéíóú") << QString::fromUtf8("ÁÉÍÓÚ");
        QTest::newRow("ascii and digits") << "abc xyz 09" << "ABC XYZ 09";
    }
    void mayusculas() {
        QFETCH(QString, minusculas);
        QFETCH(QString, mayusculas);
        QCOMPARE(Mayusculas_Con_Acentos(minusculas), mayusculas);
        QCOMPARE(Minusculas_Con_Acentos(mayusculas), minusculas);
    }

    // Letters outside a-z and the Spanish accented ones keep their case both ways.
    void otras_letras_data() {
        // Upper and lower results have their own columns because there is no way back here: in
        // pingüino every letter changes except the ü. QString::toUpper would change that one too,
        // so it can't stand in for these routines.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mayus");
        QTest::addColumn<QString>("minus");
        QTest::newRow("u with diaeresis") << QString::fromUtf8("pingüino") << QString::fromUtf8("PINGüINO")
                                          << QString::fromUtf8("pingüino");
        QTest::newRow("grave accents") << QString::fromUtf8("àÀ") << QString::fromUtf8("àÀ") << QString::fromUtf8("àÀ");
        QTest::newRow("capital diaeresis") << QString::fromUtf8("Ü") << QString::fromUtf8("Ü") << QString::fromUtf8("Ü");
    }
    void otras_letras() {
        QFETCH(QString, texto);
        QFETCH(QString, mayus);
        QFETCH(QString, minus);
        QCOMPARE(Mayusculas_Con_Acentos(texto), mayus);
        QCOMPARE(Minusculas_Con_Acentos(texto), minus);
    }

    void primera_mayuscula_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // An empty text has no first character to read and must simply come back empty.
        QTest::newRow("empty") << "" << "";
        QTest::newRow("accented") << QString::fromUtf8("ñu grande") << QString::fromUtf8("Ñu grande");
        // Only the first letter is touched; the remaining ones are not lowered, so tODAY becomes
        // TODAY and not Today.
        QTest::newRow("rest unchanged") << "tODAY" << "TODAY";
    }
    void primera_mayuscula() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(Primera_Mayuscula(texto), esperado);
    }

    void texto_a_lista_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("lista");
        // A separator ends a part, so the last one doesn't open another: "a;;b;" gives three
        // parts, where QString::split would give four. The empty part in the middle is kept.
        QTest::newRow("inner empty part, trailing separator") << "a;;b;" << QStringList{"a", "", "b"};
        QTest::newRow("leading empty part") << ";a" << QStringList{"", "a"};
        QTest::newRow("untrimmed") << " a ; b" << QStringList{" a ", " b"};
        QTest::newRow("empty text") << "" << QStringList{};
        // By the same rule a lone separator closes one empty part, while the empty text in the row
        // above has none at all.
        QTest::newRow("only a separator") << ";" << QStringList{""};
    }
    void texto_a_lista() {
        QFETCH(QString, texto);
        QFETCH(QStringList, lista);
        // Starts with an old entry, so a routine that appended without clearing the list first
        // would fail on every row.
        QStringList r{"old"};
        Texto_A_Lista(texto, r);
        QCOMPARE(r, lista);
    }

    void tecla_rapida_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QChar>("tecla");
        // The key is the character after the ampersand, returned as a capital so that it can be
        // compared whatever the case in the caption. Accented letters follow the same rule: ñ
        // gives 0x00D1, which is Ñ.
        QTest::newRow("first ampersand") << "&Accept" << QChar('A');
        QTest::newRow("lower to upper") << " &yes" << QChar('Y');
        QTest::newRow("accented") << QString::fromUtf8("A&ñadir") << QChar(0x00D1);
        QTest::newRow("none") << "Accept" << QChar(0);
        // Nothing follows this ampersand, so the answer is the null character, as for a caption
        // without one, and nothing is read past the end.
        QTest::newRow("ampersand last") << "Accept&" << QChar(0);
    }
    void tecla_rapida() {
        QFETCH(QString, texto);
        QFETCH(QChar, tecla);
        QCOMPARE(Tecla_Rapida(texto), tecla);
    }

    void caracteres() {
        QCOMPARE(Reemplazar_Caracter("a-b-c", '-', '/'), QStringLiteral("a/b/c"));
        // A null character as the replacement means removal, so the text gets shorter instead of
        // containing nulls.
        QCOMPARE(Reemplazar_Caracter("a-b-c", '-', QChar(0)), QStringLiteral("abc"));
        // Neighbouring separators count one by one: one after a and two after b make 3.
        QCOMPARE(Contar_Caracter("a;b;;c", ';'), 3);
    }

    void extraer_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QString>("resto");
        // The first three rows share one input and extract the same "bold"; the mode only decides
        // what stays in the source. Mode 0 leaves it whole, mode 1 cuts up to the end marker and
        // mode 2 cuts past it.
        QTest::newRow("mode 0") << "x<b>bold</b>y" << "<b>" << "</b>" << 0 << "bold" << "x<b>bold</b>y";
        QTest::newRow("mode 1 keeps end marker") << "x<b>bold</b>y" << "<b>" << "</b>" << 1 << "bold" << "</b>y";
        QTest::newRow("mode 2 cuts past end marker") << "x<b>bold</b>y" << "<b>" << "</b>" << 2 << "bold" << "y";
        // An empty start marker means the beginning of the text. With mode 2 this peels off "key"
        // and leaves "value;" ready for the next call.
        QTest::newRow("empty start from beginning") << "key=value;" << "" << "=" << 2 << "key" << "value;";
        // The end marker is looked for only after the start marker. Here the sole "]" comes
        // earlier, so nothing is found, and a failed search leaves the text uncut even in mode 1.
        QTest::newRow("end marker before start") << "]a[" << "[" << "]" << 1 << "" << "]a[";
        QTest::newRow("no start marker") << "abc" << "(" << ")" << 1 << "" << "abc";
    }
    void extraer() {
        QFETCH(QString, texto);
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(int, modo);
        QFETCH(QString, resultado);
        QFETCH(QString, resto);
        QCOMPARE(Extraer_Texto_Entre(texto, desde, hasta, uint8_t(modo)), resultado);
        // Compared after the call because texto is the variable the routine has just worked on.
        QCOMPARE(texto, resto);
    }

    void preguntas() {
        // Without a name the question speaks of the record in general; with one, the name is added
        // in quotes after two carriage returns.
        QCOMPARE(Texto_Eliminar_Registro(QString()), QStringLiteral("Do you want to DELETE this record?"));
        QCOMPARE(Texto_Eliminar_Registro(QStringLiteral("Dune")),
                 QStringLiteral("Do you want to DELETE this record?\r\r\"Dune\""));
        // An empty argument falls back to "the report". A given one is put into the sentence as it
        // is, without quotes, so it has to bring its own article.
        QCOMPARE(Texto_Imprimir(QString()), QStringLiteral("Do you want to print the report?"));
        QCOMPARE(Texto_Imprimir(QStringLiteral("the list")), QStringLiteral("Do you want to print the list?"));
    }
};

QTEST_MAIN(tst_UtilTexto)
#include "tst_UtilTexto.moc"
