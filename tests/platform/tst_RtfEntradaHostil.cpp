// The RTF reader on damaged and hostile input: a seeded loop mutates the fixtures (flipped
// bytes, cuts, deep nesting, huge \bin, wild \u values, endless picture data, stray table and
// list words) and every case must come back, read or refused, without a crash or a hang. A
// document that was read must also survive our writer and read back to the same text.
#include "platform/richtext/EscritorRtf.h"
#include "platform/richtext/LectorRtf.h"

#include <QTextBlock>
#include <QDir>
#include <QLoggingCategory>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <QtTest>

// The fixtures are loaded once in initTestCase and read by the mutation loop; the other tests
// build their input in their data functions.
class tst_RtfEntradaHostil : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void initTestCase();
    void casos_extremos_data();
    void casos_extremos();
    void mutaciones();
    void html_desmesurado_data();
    void html_desmesurado();

   private:
    QList<QByteArray> m_fixtures;
};

void tst_RtfEntradaHostil::initTestCase() {
    // Sends the standard paths to test locations, so a run does not touch the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // Broken pictures are expected here; the image decoders need not say so thousands of times.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    const QString carpeta = QFINDTESTDATA("../fixtures/rtf");
    QVERIFY(!carpeta.isEmpty());
    // Sorted by name because the mutation loop picks fixtures by index: another order would give
    // other cases from the same seed.
    for (const QFileInfo& fi : QDir(carpeta).entryInfoList({"*.rtf"}, QDir::Files, QDir::Name)) {
        QFile f(fi.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        m_fixtures << f.readAll();
    }
    QVERIFY(m_fixtures.size() >= 10);
}

void tst_RtfEntradaHostil::casos_extremos_data() {
    QTest::addColumn<QByteArray>("rtf");
    // The result expected from the reader: false means the input must be refused.
    QTest::addColumn<bool>("leido");
    QTest::addColumn<QString>("texto");  // checked when read
    QTest::newRow("deep nesting") << "{\\rtf1 " + QByteArray(200000, '{') << false << QString();
    // These braces balance, so the refusal comes from the depth alone; input that is merely left
    // open is still read, as further rows show.
    QTest::newRow("deep nesting closed") << "{\\rtf1 a" + QByteArray(5000, '{') + QByteArray(5000, '}') + "}" << false
                                         << QString();
    // The count exceeds both the input and a 32-bit integer; the binary run takes what is left and
    // the text before it stays.
    QTest::newRow("huge bin") << QByteArray("{\\rtf1 a\\bin999999999999 xyz}") << true << QString("a");
    // A negative count skips nothing, so the b after it is kept.
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << true << QString("ab");
    QTest::newRow("wild unicode") << QByteArray("{\\rtf1 \\u-99999?\\u99999?\\u-1?x}") << true
                                  << QString("\uFFFD\uFFFD\uFFFFx");
    QTest::newRow("huge uc skip") << QByteArray("{\\rtf1\\uc2147483647\\u65 abc}") << true << QString("A");
    QTest::newRow("endless hex") << "{\\rtf1 x{\\pict\\pngblip " + QByteArray(300000, 'a') << true << QString("x");
    // An inserted picture would appear in the plain text as a replacement character, so "xy" means
    // that it was dropped and reading went on after its group.
    QTest::newRow("bad png") << QByteArray("{\\rtf1 x{\\pict\\pngblip 89504e47ffff}y}") << true << QString("xy");
    QTest::newRow("dib lies about its palette")
        << QByteArray("{\\rtf1 x{\\pict\\dibitmap0 28000000ffffff7fffffff7f0100ff00000000000000000000000000000000ffffffff"
                      "00000000}y}")
        << true << QString("xy");
    QTest::newRow("dib wider than a png may be")
        << QByteArray("{\\rtf1 x{\\pict\\dibitmap0 280000000200200002000000010018000000000010000000130b0000130b0000"
                      "000000000000000000ff0000ff00000000ff0000ff000000}y}")
        << true << QString("xy");
    // An empty text turns off the comparison with a literal; the case must still be read and
    // survive being written and read again.
    QTest::newRow("cells without rows") << "{\\rtf1 " + QByteArray("\\intbl a\\cell ").repeated(500) + "}" << true
                                        << QString();
    QTest::newRow("rows without cells") << "{\\rtf1 \\intbl " + QByteArray("\\row ").repeated(500) + "x}" << true
                                        << QString("\nx\n");  // a table of one cell, paragraphs around it
    QTest::newRow("huge cellx") << QByteArray("{\\rtf1\\trowd\\cellx-2147483648\\cellx2147483647\\intbl a\\cell b\\cell\\row}")
                                << true << QString("\na\nb\n");
    // The lowest 32-bit integer has no positive counterpart, so changing its sign or subtracting
    // from it would overflow.
    QTest::newRow("old list level at the integer limits")
        << QByteArray("{\\rtf1{\\*\\pn\\pnlvl-2147483648\\pndec}a\\par{\\*\\pn\\pnlvl2147483647\\pnlvlblt}b\\par}") << true
        << QString("a\nb");
    // The final \par closes the second paragraph without opening an empty third one.
    QTest::newRow("lists out of range") << QByteArray("{\\rtf1\\ls-7\\ilvl99 a\\par\\ls99999\\ilvl-3 b\\par}") << true
                                        << QString("a\nb");
    QTest::newRow("headers inside headers") << QByteArray("{\\rtf1{\\header a{\\header b{\\footer c}}}d}") << true
                                            << QString("d");
    // The unclosed quote must not run past the brace that ends the instruction, or the e would be
    // lost.
    QTest::newRow("field without result") << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x}}e}") << true
                                          << QString("e");
    QTest::newRow("lone backslash") << QByteArray("{\\rtf1 a\\") << true << QString("a\\");
    QTest::newRow("truncated escape") << QByteArray("{\\rtf1 a\\'4") << true << QString("a");
    QTest::newRow("long control word") << "{\\rtf1\\" + QByteArray(100000, 'q') + "123456789012345 z}" << true
                                       << QString("z");
    // Reading ends with the brace that closes the root group, so the later braces and the b are
    // ignored.
    QTest::newRow("text after the root") << QByteArray("{\\rtf1 a}}}}{{{b") << true << QString("a");
}

void tst_RtfEntradaHostil::casos_extremos() {
    QFETCH(QByteArray, rtf);
    QFETCH(bool, leido);
    QFETCH(QString, texto);
    QTextDocument d;
    tLectorRtf lector;
    QCOMPARE(lector.Leer(rtf, &d), leido);
    if (leido && !texto.isEmpty()) QCOMPARE(d.toPlainText(), texto);
    if (leido) {
        QTextDocument otra;
        // The same reader object is used again, so nothing from the first read may leak into the
        // second.
        QVERIFY(lector.Leer(Escribir_Rtf(d), &otra));
        QCOMPARE(otra.toPlainText(), d.toPlainText());
    }
}

void tst_RtfEntradaHostil::mutaciones() {
    // Several entries open groups and leave them open. Where an entry ends in a space, the space
    // closes the control word: \ls3 placed before a 7 stays 3 and does not become 37.
    static const QByteArray insertos[] = {
        "{",         "}",           "\\",          "\\'",        "\\'zz",        "\\u-99999 ", "\\u70000",
        "\\uc9 ",    "\\bin5 ",     "\\bin99999 ", "\\par ",     "\\page ",      "\\cell ",    "\\row ",
        "\\trowd ",  "\\intbl ",    "\\pard ",     "\\cellx-1 ", "\\ls3 ",       "\\ilvl7 ",   "\\fs-10 ",
        "\\fs99999 ", "\\sl-99999 ", "\\li2147483647 ", "{\\pict\\pngblip 89504e", "{\\pict\\dibitmap0 2800",
        "{\\header ", "{\\footer ", "{\\*\\unknown ", "{\\field{\\*\\fldinst HYPERLINK ", "{\\fldrslt ",
        "\\f999 ",   "\\cf-1 ",     "\\highlight99 ", "\\ansicpg932 ", "\\'81\\'40", "\\picscalex0 ",
        "{\\listtable{\\list{\\listlevel\\levelnfc23", "\\plain ", "\\*", "\\~\\-\\_"};
    // The fixed seed makes a case number stand for the same input on each run with the same
    // fixtures.
    QRandomGenerator rng(20261213);
    tLectorRtf lector;
    int leidos = 0;
    const int casos = 4000;
    for (int caso = 0; caso < casos; ++caso) {
        // The copy is detached on its first change, so the stored fixture stays intact for later
        // cases.
        QByteArray rtf = m_fixtures[int(rng.bounded(quint32(m_fixtures.size())))];
        const int cambios = 1 + int(rng.bounded(6u));
        for (int k = 0; k < cambios; ++k) {
            // The range includes the end of the data, so insertions can append; the extra one also
            // keeps the bound above zero.
            const int pos = int(rng.bounded(quint32(rtf.size() + 1)));
            switch (rng.bounded(5u)) {
                case 0:  // flip one byte
                    if (pos < rtf.size()) rtf[pos] = char(rng.bounded(256u));
                    break;
                case 1:  // cut
                    // Keeps at least six bytes, the length of "{\rtf1", so a cut does not by
                    // itself take away the signature that marks the input as RTF.
                    rtf.truncate(qMax(pos, 6));
                    break;
                case 2:  // insert a word that stresses the reader
                    rtf.insert(pos, insertos[rng.bounded(quint32(std::size(insertos)))]);
                    break;
                case 3:  // delete a stretch
                    rtf.remove(pos, int(rng.bounded(64u)));
                    break;
                case 4:  // duplicate a stretch
                    // Both mid() and remove() stop at the end of the data, so the random length
                    // needs no check.
                    rtf.insert(pos, rtf.mid(pos, int(rng.bounded(256u))));
                    break;
            }
        }
        QTextDocument cuerpo, cabecera, pie;
        const bool ok = lector.Leer(rtf, &cuerpo, &cabecera, &pie);
        if (!ok) {
            // A refusal must give a reason and leave the body empty, not half filled.
            QVERIFY(!lector.Error().isEmpty());
            QVERIFY(cuerpo.isEmpty());
            continue;
        }
        ++leidos;
        // Whatever was read, our writer writes and our reader reads back to the same text.
        QTextDocument otra;
        const QByteArray escrito = Escribir_Rtf(cuerpo, &cabecera, &pie);
        QVERIFY2(lector.Leer(escrito, &otra), qPrintable(QString("case %1").arg(caso)));
        // Compared by hand instead of with QCOMPARE so that the mutated input can be saved under
        // its case number before the test fails.
        if (otra.toPlainText() != cuerpo.toPlainText()) {
            QFile f(QDir::temp().filePath(QString("rtf-mutacion-%1.rtf").arg(caso)));
            if (f.open(QIODevice::WriteOnly)) f.write(rtf);
            QFAIL(qPrintable(QString("case %1 does not read back the same; input kept in %2").arg(caso).arg(f.fileName())));
        }
    }
    // The mutations must leave most documents readable, or the loop tests only the refusal.
    qInfo("%d of %d mutated documents were read", leidos, casos);
    // At least 2001 of the 4000 cases have to be read.
    QVERIFY2(leidos > casos / 2, qPrintable(QString::number(leidos)));
}


// Styles pasted as HTML can ask for sizes no page has; the writer holds every number at what
// RTF can carry, keeps an "at least" line height "at least", and the result reads back.
void tst_RtfEntradaHostil::html_desmesurado_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QByteArray>("esperado");
    // Fits in a 32-bit integer, but not once it is converted: \fs counts half-points, so this size
    // would be 4000000000. The expected limit, 32767, is the largest signed 16-bit value.
    const QString g = QStringLiteral("2000000000");
    QTest::newRow("font size") << "<p style=\"font-size:" + g + "pt\">a</p>" << QByteArray("\\fs32767 ");
    // The words are matched as one run of bytes, so this row also depends on the order in which
    // the writer emits them.
    QTest::newRow("indents and spacing")
        << "<p style=\"margin-left:" + g + "px; margin-right:" + g + "px; margin-top:" + g + "px; margin-bottom:" + g +
               "px; text-indent:-" + g + "px\">a</p>"
        << QByteArray("\\li32767\\fi-32767\\ql\\ri32767\\sb32767\\sa32767");
    // In RTF a positive \sl means "at least" and a negative one "exactly", so the limit has to be
    // applied without changing the sign.
    QTest::newRow("at least line height") << "<p style=\"line-height:" + g + "px; -qt-line-height-type:minimum\">a</p>"
                                          << QByteArray("\\sl32767\\slmult0");
    QTest::newRow("exact line height") << "<p style=\"line-height:" + g + "px; -qt-line-height-type:fixed\">a</p>"
                                       << QByteArray("\\sl-32767\\slmult0");
    QTest::newRow("proportional line height") << "<p style=\"line-height:" + g + "%\">a</p>"
                                              << QByteArray("\\sl32767\\slmult1");
    // \cellx gives the right edge of a cell, not its width: two equal cells of 16382 end at 16382
    // and 32764, still within the limit.
    QTest::newRow("wide cells") << "<table><tr><td width=\"" + g + "\">a</td><td width=\"" + g + "\">b</td></tr></table>"
                                << QByteArray("\\cellx16382\\cellx32764");
    QTest::newRow("wide percentage cell") << "<table><tr><td width=\"" + g + "%\">a</td></tr></table>"
                                          << QByteArray("\\cellx32767");
    QTest::newRow("huge picture") << "<img src=\"punto.png\" width=\"" + g + "\" height=\"" + g + "\">"
                                  << QByteArray("\\picwgoal32767\\pichgoal32767");
}

void tst_RtfEntradaHostil::html_desmesurado() {
    QFETCH(QString, html);
    QFETCH(QByteArray, esperado);
    QTextDocument d;
    QImage punto(1, 1, QImage::Format_RGB32);
    punto.fill(Qt::red);
    // Registered under the name used in the huge picture row, so the image resolves without a
    // file.
    d.addResource(QTextDocument::ImageResource, QUrl("punto.png"), punto);
    d.setHtml(html);
    const QByteArray rtf = Escribir_Rtf(d);
    QVERIFY2(rtf.contains(esperado), rtf.constData());
    static const QRegularExpression numero(QStringLiteral("\\\\[a-z]+(-?[0-9]+)"));
    // Read as 64-bit because toInt() gives 0 for a number that does not fit, and an oversized
    // value would then pass.
    for (const QRegularExpressionMatch& m : numero.globalMatch(QString::fromLatin1(rtf)))
        QVERIFY2(qAbs(m.captured(1).toLongLong()) <= 32767, qPrintable(m.captured(0)));
    QTextDocument otra;
    tLectorRtf lector;
    QVERIFY(lector.Leer(rtf, &otra));
    QCOMPARE(otra.toPlainText(), d.toPlainText());
    // Applies just to rows whose first paragraph has a minimum line height; reading that back as
    // exact would clip taller lines.
    if (d.begin().blockFormat().lineHeightType() == QTextBlockFormat::MinimumHeight)
        QCOMPARE(otra.begin().blockFormat().lineHeightType(), int(QTextBlockFormat::MinimumHeight));
}

QTEST_MAIN(tst_RtfEntradaHostil)
#include "tst_RtfEntradaHostil.moc"
