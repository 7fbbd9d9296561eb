// IPv4 address forms, the computer's own address and web text clean-up.
#include "shell/UtilInternet.h"

#include <QtTest>

// Checks the two text forms of an IPv4 address, the lookup of the computer's own address and the
// removal of tags from web text. Formatear_IP pads each part to three digits for storing, and
// Normalizar_IP takes the zeros away again. ida_vuelta runs an address through both, and
// nombre_ip_equipo uses the same pair in reverse to recognise the stored form. The tests share no
// state, so their order does not matter.
class tst_UtilInternet : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    // There are three outcomes: a padded address, an empty text when every part comes to zero, and
    // the unchanged input when a part lies outside 0 to 255. Callers can therefore get back text
    // that is not in the stored form.
    void formatear_ip_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("usual") << "192.168.1.10" << "192.168.001.010";
        QTest::newRow("already three digits") << "010.000.000.001" << "010.000.000.001";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no digits") << "abc" << "";
        QTest::newRow("two parts: middle ones read as 0") << "10.1" << "010.000.000.001";
        QTest::newRow("blanks trimmed") << " 10 . 2 .3. 4 " << "010.002.003.004";
        QTest::newRow("part above 255 refused") << "10.0.0.256" << "10.0.0.256";
        QTest::newRow("negative part refused") << "10.-1.0.1" << "10.-1.0.1";
        QTest::newRow("a letter part reads as 0") << "10.x.0.1" << "010.000.000.001";
        QTest::newRow("all zero") << "0.0.0.0" << "";
    }
    void formatear_ip() {
        QFETCH(QString, ip);
        QFETCH(QString, esperado);
        QCOMPARE(Formatear_IP(ip), esperado);
    }

    // Parts are read as decimal numbers, so 010 is ten and not an octal eight. An empty part
    // between dots becomes 0, but missing parts at the end are not made up: "10.1.2." stays with
    // three.
    void normalizar_ip_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("usual") << "192.168.001.010" << "192.168.1.10";
        QTest::newRow("empty part between dots") << "10..1.2" << "10.0.1.2";
        QTest::newRow("dot at the end adds nothing") << "10.1.2." << "10.1.2";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("part above 255 refused") << "300.001.001.001" << "300.001.001.001";
    }
    void normalizar_ip() {
        QFETCH(QString, ip);
        QFETCH(QString, esperado);
        QCOMPARE(Normalizar_IP(ip), esperado);
    }

    // Every valid address without leading zeros comes back from its stored form.
    void ida_vuelta() {
        for (const char* ip : {"1.2.3.4", "192.168.1.10", "255.255.255.255", "10.0.0.1", "0.0.0.1"})
            QCOMPARE(Normalizar_IP(Formatear_IP(QLatin1String(ip))), QLatin1String(ip));
    }

    void nombre_ip_equipo() {
        QString nombre, ip, error;
        QVERIFY2(Nombre_IP_Equipo(nombre, ip, error), qPrintable(error));
        QVERIFY(!nombre.isEmpty());
        // Never the loopback address of the host name, and always the stored form.
        QVERIFY(!ip.startsWith(QLatin1String("127.")));
        if (!ip.isEmpty()) QCOMPARE(Formatear_IP(Normalizar_IP(ip)), ip);
    }

    // Entities are matched in all small or all capital letters, so &Amp; stays. Links, pictures
    // and table cells are removed with their attributes at lengths where other tags are kept, and
    // the text between tags remains.
    void limpiar_html_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("entities") << "Tom &amp; Jerry&NBSP;x &AMP; &Amp;" << "Tom & Jerry\r\nx & &Amp;";
        QTest::newRow("bold word") << "a <b>word</b> here" << "a word here";
        QTest::newRow("link kept its text") << "see <a href=\"x\">the page</a>." << "see the page.";
        QTest::newRow("picture tag then text") << "<IMG src=\"p.jpg\">X" << "X";
        QTest::newRow("table cell") << "<td class=\"c\">v</td><TD x>w</TD>" << "vw";
        // "<span a>" is exactly eight characters long, the first length at which an ordinary tag
        // is no longer removed.
        QTest::newRow("tag of eight characters stays") << "<span a>t" << "<span a>t";
        QTest::newRow("short tag everywhere") << "<i>a</i> <i>b</i>" << "a b";
        QTest::newRow("unterminated link") << "text <A href" << "text <A href";
        QTest::newRow("unterminated short tag") << "x <b" << "x <b";
        QTest::newRow("empty") << "" << "";
    }
    void limpiar_html() {
        QFETCH(QString, html);
        QFETCH(QString, esperado);
        QCOMPARE(Limpiar_Html(html), esperado);
    }

    // Many open tags without an end: it returns (a hang ends in the suite's time-out) and
    // leaves them as they were.
    void limpiar_html_sin_cierre_no_se_cuelga() {
        // Each repetition has 18 characters and five openings, which makes 36000 characters and
        // 10000 openings without a single ">". A search that started again at the same opening
        // would never end.
        const QString t = QString(QStringLiteral("<A <a <TD <IMG <b ")).repeated(2000);
        QCOMPARE(Limpiar_Html(t), t);
    }
};

// Just text and network routines are used here, so no display is needed.
QTEST_GUILESS_MAIN(tst_UtilInternet)
#include "tst_UtilInternet.moc"
