// The RTF reader and writer: small fixtures read to the expected document, what the writer
// writes reads back to the same document, and RTF from another word processor opens with its
// text and main formatting.
#include "platform/richtext/DatosDocRtf.h"
#include "platform/richtext/EscritorRtf.h"
#include "platform/richtext/LectorRtf.h"
#include "platform/richtext/ObjetosRtf.h"

#include <QBuffer>
#include <QImage>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QRegularExpression>
#include <QTextTable>
#include <QtTest>

namespace {

// QFINDTESTDATA resolves the path from the test's source or build folder, so the run does not
// depend on the working directory. A missing or unreadable fixture comes back as an empty array;
// the callers turn that into a failure, since fixtures() checks for it and Leer refuses empty
// input.
QByteArray Leer_Fichero(const QString& Nombre) {
    const QString ruta = QFINDTESTDATA("../fixtures/rtf/" + Nombre);
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// An unset brush gives an empty string and not a colour name. QBrush() carries black, so without
// this test "no colour" and "explicit black" would both read #000000 and a lost colour could pass
// unseen.
QString Color(const QBrush& b) { return b.style() == Qt::NoBrush ? QString() : b.color().name(); }

// Everything the reader and writer promise to keep, one line per paragraph, so two documents
// compare as text and a failure shows where they part.
QString Describir(const QTextDocument& Doc) {
    QStringList lineas;
    for (QTextBlock b = Doc.begin(); b.isValid(); b = b.next()) {
        QString l;
        QTextCursor c(b);
        // The cell prefix is repeated on each paragraph inside a cell, so a cell with two
        // paragraphs gives two lines with the same coordinates. For a merged cell, cellAt gives
        // the cell's top-left place, whichever grid square was asked for.
        if (QTextTable* t = c.currentTable()) {
            const QTextTableCell celda = t->cellAt(c);
            l += QStringLiteral("[cell %1,%2 of %3x%4 span %5x%6 bg=%7] ")
                     .arg(celda.row())
                     .arg(celda.column())
                     .arg(t->rows())
                     .arg(t->columns())
                     .arg(celda.rowSpan())
                     .arg(celda.columnSpan())
                     .arg(Color(celda.format().background()));
        }
        const QTextBlockFormat f = b.blockFormat();
        // List items are described by their list's style, indent and zero-based position, in place
        // of the block's left margin and first-line indent. A reader that lays out list margins
        // differently still compares equal, but an item that lands in another list does not.
        if (QTextList* lista = b.textList())
            l += QStringLiteral("[list style=%1 indent=%2 item=%3] ")
                     .arg(lista->format().style())
                     .arg(lista->format().indent())
                     .arg(lista->itemNumber(b));
        else
            l += QStringLiteral("[left=%1 first=%2] ").arg(qRound(f.leftMargin())).arg(qRound(f.textIndent()));
        // Alignment prints as Qt's number: 1 left, 2 right, 4 centre, 8 justified; an unset
        // alignment also reads as 1. Distances are rounded to whole units so that conversion to
        // RTF's integer measures and back does not show up as a difference.
        l += QStringLiteral("[align=%1 right=%2 top=%3 bottom=%4 line=%5/%6 break=%7] ")
                 .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                 .arg(qRound(f.rightMargin()))
                 .arg(qRound(f.topMargin()))
                 .arg(qRound(f.bottomMargin()))
                 .arg(f.lineHeightType())
                 .arg(qRound(f.lineHeight()))
                 .arg(bool(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore));
        // A fragment is a stretch of text with one format, so each format change opens a new <...>
        // group. An empty paragraph has no fragments and leaves just its prefixes, which still
        // makes it count as a line.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat cf = fr.charFormat();
            if (cf.isImageFormat()) {
                const QTextImageFormat fi = cf.toImageFormat();
                const QVariant r = Doc.resource(QTextDocument::ImageResource, QUrl(fi.name()));
                // The resource may be held as a decoded QImage or as encoded bytes, and both are
                // accepted. If it is missing or cannot be decoded, the image is null: it prints as
                // 0x0 with an empty pixel, and the guard below keeps pixelColor off a null image.
                QImage img = r.userType() == QMetaType::QImage ? r.value<QImage>() : QImage::fromData(r.toByteArray());
                l += QStringLiteral("<image %1x%2 shown %3x%4 pixel=%5>")
                         .arg(img.width())
                         .arg(img.height())
                         .arg(qRound(fi.width()))
                         .arg(qRound(fi.height()))
                         .arg(img.isNull() ? QString() : img.pixelColor(0, 0).name());
                continue;
            }
            // Family and size fall back to the document's default font when the run sets none. A
            // run that names the default font and one that inherits it therefore read the same,
            // but two documents with different defaults do not.
            const QStringList fam = cf.fontFamilies().toStringList();
            l += QStringLiteral("<%1 %2pt%3%4 u%5%6 fg=%7 bg=%8 v%9")
                     .arg(fam.isEmpty() ? Doc.defaultFont().family() : fam.first())
                     .arg(cf.fontPointSize() > 0 ? cf.fontPointSize() : Doc.defaultFont().pointSizeF())
                     .arg(cf.fontWeight() > QFont::Medium ? " b" : "")
                     .arg(cf.fontItalic() ? " i" : "")
                     .arg(cf.underlineStyle())
                     .arg(cf.fontStrikeOut() ? " s" : "")
                     .arg(Color(cf.foreground()))
                     .arg(Color(cf.background()))
                     .arg(cf.verticalAlignment());
            if (cf.isAnchor() && !cf.anchorHref().isEmpty()) l += " href=" + cf.anchorHref();
            if (!cf.anchorNames().isEmpty()) l += " names=" + cf.anchorNames().join(',');
            // The document's own objects: fields with their last result, bookmark marks.
            if (cf.objectType() == ObjCampo)
                l += QStringLiteral(" field=%1:%2").arg(cf.intProperty(PropRtf::Tipo_Campo)).arg(cf.stringProperty(PropRtf::Resultado));
            else if (cf.objectType() == ObjMarcadorInicio || cf.objectType() == ObjMarcadorFin)
                l += QStringLiteral(" mark%1=%2").arg(cf.objectType() == ObjMarcadorInicio ? "" : "end").arg(cf.stringProperty(PropRtf::Nombre));
            // The text goes in raw, so a line separator (U+2028) stays distinct from a paragraph
            // end here. toPlainText turns both into a newline and would hide a swap of one for the
            // other.
            l += ">" + fr.text();
        }
        lineas << l;
    }
    return lineas.join('\n');
}

// One document per part that Leer fills and Escribir_Rtf takes. QTextDocument cannot be copied, so
// neither can this struct; the tests hand over the members' addresses and the struct must outlive
// those calls.
struct tDocs {
    QTextDocument Cuerpo, Cabecera, Pie;
};

}  // namespace

// Qt Test runs the private slots in declaration order and calls each "_data" slot to fill the
// table for the test of the same name. Each test builds its own documents and reader, so none
// relies on what an earlier one left.
class tst_RtfIdaVuelta : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    // Sends QStandardPaths to separate test folders, so a run cannot touch the user's own settings
    // or data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void fixtures_data();
    void fixtures();
    void documento_hecho_en_codigo();
    void imagen_gif_y_jpeg();
    void procesador_de_textos_data();
    void procesador_de_textos();
    void limites();
    void tabla_al_ancho_de_la_pagina_data();
    void tabla_al_ancho_de_la_pagina();
    void no_rtf();
};

// The column names and types here must match the QFETCH lines in fixtures(), or the fetch aborts
// the test. A detail string is matched as a substring of the description, so it may begin or stop
// in the middle of a run or of a prefix.
void tst_RtfIdaVuelta::fixtures_data() {
    QTest::addColumn<QString>("fichero");
    QTest::addColumn<QString>("texto");       // the body's plain text
    QTest::addColumn<QStringList>("detalles");  // pieces that the description must hold
    // In the last details, "left=96 first=-24" is a hanging indent: the first line starts at 96 -
    // 24 = 72 and the rest at 96. "line=1/150" is proportional line height at 150 percent.
    QTest::newRow("formats") << "formats.rtf"
                             << "Plain bold italic underline dashed struck red marked twenty mono updown\n"
                                "Centred with space\nRight\nJustified and indented, first line hanging.\n"
                                "One and a half lines"
                             << QStringList{"<Liberation Sans 12pt b u0 fg= bg= v0>bold",
                                            "<Liberation Sans 12pt i u0 fg= bg= v0>italic",
                                            "u1 fg= bg= v0>underline",
                                            "u2 fg= bg= v0>dashed",
                                            " s fg= bg= v0>struck",
                                            "fg=#ff0000 bg= v0>red",
                                            "bg=#ffff00 v0>marked",
                                            "<Liberation Sans 20pt u0 fg= bg= v0>twenty",
                                            "<Liberation Mono 12pt",
                                            "v1>up",
                                            "v2>down",
                                            "[align=4 right=0 top=16 bottom=8",
                                            "[left=96 first=-24] [align=8 right=48",
                                            "line=1/150"};
    // "two" and "lines" share the last cell. Each is looked for straight after a closing format,
    // so "lines" has to open a run of its own, which the newline in the plain text alone would not
    // prove.
    QTest::newRow("table") << "table.rtf"
                           << QString("Before\nName\nQty\nNote\nApples\n3\ntwo\nlines\nAfter")
                           << QStringList{"[cell 0,0 of 2x3 span 1x1 bg=#ffff00] ", "v0>Name", "[cell 1,2 of 2x3 span 1x1 bg=] ",
                                          "v0>two", "v0>lines"};
    // The 2x3 grid has six squares but four cells: Wide takes 0,0 and 0,1, Tall takes 0,2 and 1,2,
    // and x and y fill the rest. Covered squares add no paragraph to the text. The leading newline
    // is the empty paragraph Qt keeps before a table that starts a document.
    QTest::newRow("merged cells") << "table-merged.rtf" << QString("\nWide\nTall\nx\ny\nEnd")
                                  << QStringList{"[cell 0,0 of 2x3 span 1x2 bg=] ", "v0>Wide",
                                                 "[cell 0,2 of 2x3 span 2x1 bg=] ", "v0>Tall",
                                                 "[cell 1,1 of 2x3 span 1x1 bg=] "};
    QTest::newRow("png picture") << "picture-png.rtf" << QString("Red \uFFFC square")
                                 << QStringList{"<image 4x3 shown 40x30 pixel=#ff0000>"};
    // The colour is left open after "#" because JPEG is lossy and decoders may differ by a shade.
    // The "#" alone still proves that the picture decoded, since a null image prints nothing
    // there. The PNG and BMP rows can ask for an exact colour.
    QTest::newRow("jpeg picture") << "picture-jpeg.rtf" << QString("Blue \uFFFC box")
                                  << QStringList{"<image 3x2 shown 30x20 pixel=#"};
    QTest::newRow("bmp picture") << "picture-bmp.rtf" << QString("Green \uFFFC dots")
                                 << QStringList{"<image 2x2 shown 20x20 pixel=#00ff00>"};
    QTest::newRow("spanish") << "spanish.rtf"
                             << QString("Canción de cuna: el niño pagó 12€ por el café ¿verdad? ¡Sí! Pingüino, mañana.")
                             << QStringList{"<Liberation Serif 12pt"};
    QTest::newRow("unicode escapes") << "unicode.rtf"
                                     << QString("Greek αβγ, yen ¥, smile \U0001F600, two-byte fallback €!\n"
                                                "Привет αβγ")
                                     << QStringList{};
    // Font names outside the code page, with \uN and its fallback characters (one, then two
    // escapes): read whole, and written back without growing.
    QTest::newRow("font names outside the code page")
        << "font-names-unicode.rtf" << QString("Coffee\nMing")
        << QStringList{QString("<Caf\u00e9 Sans 12pt u0 fg= bg= v0>Coffee"), QString("<\u660e\u671d 12pt u0 fg= bg= v0>Ming")};
    // Style -1 is a disc, -2 a circle and -4 decimal. Rye starts a nested list at item 0 with
    // indent 2, and Milk must carry on the outer list as item 1. "Old style" is again item 0, so
    // it must not join the numbered list that ends with Eat.
    QTest::newRow("lists") << "list.rtf" << QString("Items:\nBread\nRye\nMilk\nWake\nEat\nOld style")
                           << QStringList{"[list style=-1 indent=1 item=0] [align=1 right=0 top=0 bottom=0 line=0/0 "
                                          "break=0] <Liberation Sans 12pt u0 fg= bg= v0>Bread",
                                          "[list style=-2 indent=2 item=0]", "[list style=-1 indent=1 item=1]",
                                          "[list style=-4 indent=1 item=1]", "v0>Eat",
                                          "[list style=-4 indent=1 item=0] [align=1 right=0 top=0 bottom=0 line=0/0 "
                                          "break=0] <Liberation Sans 12pt u0 fg= bg= v0>Old style"};
    // The three U+FFFC in the text are the field and the bookmark's start and end. The start mark
    // also carries the anchor name cap2, the target of the "#cap2" link.
    QTest::newRow("hyperlinks and bookmarks")
        << "hyperlink.rtf" << QString("Visit the site or chapter two and \uFFFC.\n\uFFFCChapter two\uFFFC")
        << QStringList{"u1 fg=#000080 bg= v0 href=https://example.org/a?b=1>the site", "href=#cap2>chapter two",
                       "v0> and ", "field=0:7>\uFFFC", "names=cap2 mark=cap2>\uFFFC", "v0>Chapter two",
                       "markend=cap2>\uFFFC"};
    // A page break is kept as a property of the paragraph that follows it, so the break adds no
    // paragraph or character. Header and footer text is not in this row; fixtures() compares both
    // after the round trip.
    QTest::newRow("header, footer, page breaks")
        << "header-footer-pagebreak.rtf" << QString("First page\nSecond page\nThird page")
        << QStringList{"break=0] <Liberation Sans 12pt u0 fg= bg= v0>First page",
                       "break=1] <Liberation Sans 12pt u0 fg= bg= v0>Second page",
                       "break=1] <Liberation Sans 12pt u0 fg= bg= v0>Third page"};
}

void tst_RtfIdaVuelta::fixtures() {
    QFETCH(QString, fichero);
    QFETCH(QString, texto);
    QFETCH(QStringList, detalles);
    const QByteArray rtf = Leer_Fichero(fichero);
    // Stops here with the fixture's name, so a file that was not found does not look like a
    // parsing error.
    QVERIFY2(!rtf.isEmpty(), qPrintable(fichero));

    tDocs a;
    tLectorRtf lector;
    QVERIFY2(lector.Leer(rtf, &a.Cuerpo, &a.Cabecera, &a.Pie), qPrintable(lector.Error()));
    QCOMPARE(a.Cuerpo.toPlainText(), texto);
    const QString descripcion = Describir(a.Cuerpo);
    for (const QString& d : detalles) QVERIFY2(descripcion.contains(d), qPrintable(d + "\nnot in\n" + descripcion));

    // Written and read back: the same document, header and footer included.
    const QByteArray escrito = Escribir_Rtf(a.Cuerpo, &a.Cabecera, &a.Pie);
    tDocs b;
    // The same reader object is used again, so Leer must start clean on each call; fonts, colours
    // or lists left from the first read would show up in the comparison.
    QVERIFY2(lector.Leer(escrito, &b.Cuerpo, &b.Cabecera, &b.Pie), qPrintable(lector.Error()));
    QCOMPARE(Describir(b.Cuerpo), descripcion);
    QCOMPARE(Describir(b.Cabecera), Describir(a.Cabecera));
    QCOMPARE(Describir(b.Pie), Describir(a.Pie));
    // And writing that again gives the very same bytes.
    QCOMPARE(Escribir_Rtf(b.Cuerpo, &b.Cabecera, &b.Pie), escrito);
}

void tst_RtfIdaVuelta::documento_hecho_en_codigo() {
    // A document as the editor makes it: nothing read from RTF, formats set through a cursor.
    tDocs a;
    // Most runs below set no font, so Describir reports the document's default for them. The
    // documents read back are given the same default further down; otherwise the descriptions
    // could differ although the RTF is right.
    a.Cuerpo.setDefaultFont(QFont("DejaVu Sans", 10));
    a.Cabecera.setDefaultFont(a.Cuerpo.defaultFont());
    a.Pie.setDefaultFont(a.Cuerpo.defaultFont());
    QTextCursor c(&a.Cuerpo);
    QTextCharFormat negrita;
    negrita.setFontWeight(QFont::Bold);
    negrita.setForeground(QColor("#336699"));
    c.insertText("Título ");
    // Braces and backslashes are RTF's own syntax. Unescaped, they would open or close groups and
    // turn "barra" into a control word.
    c.insertText("con {llaves} y \\barra\\", negrita);
    QTextCharFormat enlace;
    enlace.setAnchor(true);
    enlace.setAnchorHref("https://example.org/año y más?a=1&b=2");
    c.insertText(" enlace", enlace);
    QTextBlockFormat centrado;
    centrado.setAlignment(Qt::AlignHCenter);
    centrado.setTopMargin(12);
    c.insertBlock(centrado);
    // Chinese, Cyrillic and Greek letters are not in code page 1252, which the header declares, so
    // they can survive only as Unicode escapes. The line separator and the tab need control words
    // of their own.
    c.insertText("Línea 1\u2028línea 2\tcon tabulador; 中文 и ελληνικά");
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListUpperRoman);
    c.insertList(lf);
    c.insertText("uno");
    // A plain insertBlock copies the current block format, list membership included, so "dos"
    // becomes the second item. The insertBlock with a fresh format two lines down is what leaves
    // the list.
    c.insertBlock();
    c.insertText("dos");
    c.insertBlock(QTextBlockFormat());
    QTextTableFormat tf;
    tf.setBorder(1);
    QTextTable* t = c.insertTable(3, 3, tf);
    t->cellAt(0, 0).firstCursorPosition().insertText("a");
    t->cellAt(1, 1).firstCursorPosition().insertText("d");
    t->mergeCells(0, 0, 1, 2);  // across
    t->mergeCells(1, 2, 2, 1);  // down
    // The three merges leave four cells: 0,0 across two columns, 0,2 alone, 1,2 down two rows, and
    // a 2x2 block at 1,0. The "d" typed at 1,1 ends up in that block, so the writer meets a cell
    // that spans both ways.
    t->mergeCells(1, 0, 2, 2);  // a block
    // Square 2,1 must now resolve to the block that starts in column 0. This proves the merge took
    // effect before anything is written.
    QCOMPARE(t->cellAt(2, 1).column(), 0);
    c = t->lastCursorPosition();
    // Moves out of the table to the paragraph Qt keeps after it. setBlockFormat then puts the page
    // break on that paragraph, where insertBlock would have left an extra empty one.
    c.movePosition(QTextCursor::NextBlock);
    QTextBlockFormat salto;
    salto.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.setBlockFormat(salto);
    c.insertText("Nueva página");
    QTextCursor(&a.Cabecera).insertText("Cabecera €");
    QTextCursor(&a.Pie).insertText("Pie");

    const QByteArray rtf = Escribir_Rtf(a.Cuerpo, &a.Cabecera, &a.Pie);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // 0xC3 is the UTF-8 lead byte of í, ñ, á and ú, which this text contains, so finding it would
    // mean that raw UTF-8 reached the output.
    QVERIFY2(!rtf.contains("\xC3"), "non-ASCII bytes must be escaped");
    tDocs b;
    b.Cuerpo.setDefaultFont(a.Cuerpo.defaultFont());
    b.Cabecera.setDefaultFont(a.Cuerpo.defaultFont());
    b.Pie.setDefaultFont(a.Cuerpo.defaultFont());
    tLectorRtf lector;
    QVERIFY2(lector.Leer(rtf, &b.Cuerpo, &b.Cabecera, &b.Pie), qPrintable(lector.Error()));
    QCOMPARE(Describir(b.Cuerpo), Describir(a.Cuerpo));
    QCOMPARE(b.Cabecera.toPlainText(), QString("Cabecera €"));
    QCOMPARE(b.Pie.toPlainText(), QString("Pie"));
}

void tst_RtfIdaVuelta::tabla_al_ancho_de_la_pagina_data() {
    QTest::addColumn<int>("ancho");
    QTest::addColumn<int>("margen");
    // Widths and margins are in twips, 1440 to the inch: 12240 is 8.5 inches.
    QTest::newRow("letter, inch margins") << 12240 << 1440;
    QTest::newRow("A4, narrow margins") << 11906 << 567;
    QTest::newRow("A4 landscape") << 16838 << 1134;
}

// A table as wide as the text, in equal shares, is written as wide as the page's text: saved
// and opened again it neither grows nor shrinks.
void tst_RtfIdaVuelta::tabla_al_ancho_de_la_pagina() {
    QFETCH(int, ancho);
    QFETCH(int, margen);
    QTextDocument d;
    tPaginaRtf p;
    p.Ancho = ancho;
    // The height just decides the orientation: 16838 wide gets 11906 high and is landscape, the
    // other two are portrait. The letter row gets the A4 height as well, which does not matter
    // because the check below uses widths alone.
    p.Alto = ancho > 12240 ? 11906 : 16838;
    p.Horizontal = ancho > p.Alto;
    p.Izquierda = p.Derecha = margen;
    // The page reaches the writer through the data attached to the document, not as an argument,
    // so it has to be set before Escribir_Rtf is called.
    Datos_Doc_Rtf(&d)->Pagina = p;
    QTextTableFormat tf;
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tf.setColumnWidthConstraints(QVector<QTextLength>(3, QTextLength(QTextLength::PercentageLength, 100.0 / 3)));
    QTextCursor(&d).insertTable(1, 3, tf);
    const QByteArray rtf = Escribir_Rtf(d);
    int derecha = 0;
    // \cellx gives a cell's right edge, not its width, so the largest value is the table's right
    // edge. For letter with inch margins the text is 12240 - 2880 = 9360 wide and the edges fall
    // near 3120, 6240 and 9360. With no \cellx at all the value stays 0 and the test fails.
    QRegularExpressionMatchIterator it = QRegularExpression("\\\\cellx(\\d+)").globalMatch(QString::fromLatin1(rtf));
    while (it.hasNext()) derecha = qMax(derecha, it.next().captured(1).toInt());
    // A few twips of slack allow for rounding the shares: on A4 with narrow margins, 10772 / 3 is
    // not a whole number.
    QVERIFY2(qAbs(derecha - (ancho - 2 * margen)) <= 3, qPrintable(QString::number(derecha)));
}

void tst_RtfIdaVuelta::imagen_gif_y_jpeg() {
    // JPEG and PNG travel as they are; a GIF (no RTF picture type of its own) becomes PNG.
    static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                                        0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                                        0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    QImage azul(5, 4, QImage::Format_RGB32);
    azul.fill(Qt::blue);
    QByteArray jpeg;
    {
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        QVERIFY(azul.save(&b, "JPEG"));
    }
    QTextDocument a;
    // Both pictures are stored as encoded bytes under the name their image format uses. A decoded
    // QImage would have lost the original JPEG stream that the test looks for later.
    a.addResource(QTextDocument::ImageResource, QUrl("uno.gif"), QByteArray(reinterpret_cast<const char*>(gif), sizeof gif));
    a.addResource(QTextDocument::ImageResource, QUrl("dos.jpg"), jpeg);
    QTextCursor c(&a);
    QTextImageFormat f;
    f.setName("uno.gif");
    c.insertImage(f);
    f.setName("dos.jpg");
    f.setWidth(50);
    f.setHeight(40);
    c.insertImage(f);
    const QByteArray rtf = Escribir_Rtf(a);
    QCOMPARE(rtf.count("\\pngblip"), 1);
    QCOMPARE(rtf.count("\\jpegblip"), 1);
    // RTF holds a picture as hex digits. This looks for the first 64 bytes as 128 lower-case
    // digits in one piece, so a writer that used capitals or broke the line sooner would fail
    // here.
    QVERIFY(rtf.contains(jpeg.toHex().left(128)));

    QTextDocument b;
    tLectorRtf lector;
    QVERIFY2(lector.Leer(rtf, &b), qPrintable(lector.Error()));
    const QString d = Describir(b);
    // The GIF was inserted without a width or height, yet it reads back with an explicit 1x1, its
    // own pixel size.
    QVERIFY2(d.contains("<image 1x1 shown 1x1 pixel=#ff0000>"), qPrintable(d));
    QVERIFY2(d.contains("<image 5x4 shown 50x40 pixel=#"), qPrintable(d));
    // The JPEG bytes are the very bytes that went in, not a recompressed copy.
    bool hallado = false;
    // Both images were inserted into one paragraph, so walking the first block is enough. The
    // search relies on the reader naming a JPEG resource with a ".jpg" ending and keeping it as
    // bytes; a stored QImage would give an empty array here.
    for (auto it = b.begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat cf = it.fragment().charFormat();
        if (cf.isImageFormat() && cf.toImageFormat().name().endsWith(".jpg")) {
            QCOMPARE(b.resource(QTextDocument::ImageResource, QUrl(cf.toImageFormat().name())).toByteArray(), jpeg);
            hallado = true;
        }
    }
    // Without this flag the loop could finish without having compared anything and still pass.
    QVERIFY(hallado);
}

void tst_RtfIdaVuelta::procesador_de_textos_data() {
    QTest::addColumn<QString>("fichero");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("detalles");
    // Holds header and footer text joined by "|". An empty value means the row does not check
    // them.
    QTest::addColumn<QString>("cabecera");
    QTest::newRow("formats") << "libreoffice-formats.rtf"
                             << QString("Plain bold italic underlined struck red highlighted big mono.\n"
                                        "Centred paragraph\nRight paragraph\nIndented one inch\n"
                                        "Canción de Ñandú: 12 € para el niño.\nSee the example site now.")
                             << QStringList{"<Liberation Serif 12pt b u0 fg= bg= v0>bold",
                                            "<Liberation Serif 12pt i u0", "u1 fg= bg= v0>underlined",
                                            " s fg= bg= v0>struck", "fg=#ff0000 bg= v0>red",
                                            "bg=#ffff00 v0>highlighted", "<Liberation Serif 18pt u0 fg= bg= v0>big",
                                            "<Liberation Mono 12pt", "[align=4 ", "[align=2 ",
                                            "[left=96 first=0] [align=1 right=0 top=24",
                                            "href=https://example.org/page>the example site"}
                             << QString();
    QTest::newRow("list and table")
        << "libreoffice-list-table.rtf" << QString("Shopping:\nApples\nPears\nFirst\nSecond\nA1\nB1\nA2\nB2\nAfter the table.")
        << QStringList{"[list style=-1 indent=1 item=0] ", "v0>Apples", "[list style=-1 indent=1 item=1] ",
                       "[list style=-4 indent=1 item=1] ", "v0>Second", "[cell 0,0 of 2x2 span 1x1 bg=] ",
                       "[cell 1,1 of 2x2 span 1x1 bg=] "}
        << QString();
    QTest::newRow("picture") << "libreoffice-picture.rtf" << QString("Picture: \uFFFC end.")
                             << QStringList{"<image 4x3 shown 40x30 pixel=#ff0000>"} << QString();
    QTest::newRow("header and page break")
        << "libreoffice-header-pagebreak.rtf" << QString("First page\nSecond page")
        << QStringList{"break=0] <Liberation Serif 12pt u0 fg= bg= v0>First page",
                       "break=1] <Liberation Serif 12pt u0 fg= bg= v0>Second page"}
        << QString("Header text|Footer text");
}

void tst_RtfIdaVuelta::procesador_de_textos() {
    QFETCH(QString, fichero);
    QFETCH(QString, texto);
    QFETCH(QStringList, detalles);
    QFETCH(QString, cabecera);
    tDocs a;
    tLectorRtf lector;
    QVERIFY2(lector.Leer(Leer_Fichero(fichero), &a.Cuerpo, &a.Cabecera, &a.Pie), qPrintable(lector.Error()));
    QCOMPARE(a.Cuerpo.toPlainText(), texto);
    const QString descripcion = Describir(a.Cuerpo);
    for (const QString& d : detalles) QVERIFY2(descripcion.contains(d), qPrintable(d + "\nnot in\n" + descripcion));
    if (!cabecera.isEmpty())
        QCOMPARE(a.Cabecera.toPlainText() + "|" + a.Pie.toPlainText(), cabecera);
    // What we write of it reads back the same.
    tDocs b;
    // This round trip compares the body alone; header and footer are written and read but not
    // compared again.
    QVERIFY(lector.Leer(Escribir_Rtf(a.Cuerpo, &a.Cabecera, &a.Pie), &b.Cuerpo, &b.Cabecera, &b.Pie));
    QCOMPARE(Describir(b.Cuerpo), descripcion);
}

void tst_RtfIdaVuelta::limites() {
    tLimitesRtf limites;
    limites.Profundidad_Maxima = 50;
    tLectorRtf lector(limites);
    QTextDocument d;
    // The outer group counts as a level: 1 + 48 = 49 is within the limit of 50, while the next
    // input reaches 1 + 50 = 51 and is refused.
    const QByteArray dentro = "{\\rtf1" + QByteArray(48, '{') + "hola" + QByteArray(48, '}') + "}";
    QVERIFY2(lector.Leer(dentro, &d), qPrintable(lector.Error()));
    QCOMPARE(d.toPlainText(), QString("hola"));
    const QByteArray fuera = "{\\rtf1" + QByteArray(50, '{') + "hola" + QByteArray(50, '}') + "}";
    QVERIFY(!lector.Leer(fuera, &d));
    QVERIFY(lector.Error().contains("deeper"));
    // The document still held "hola" from the successful read, so a refusal must also clear what
    // was there before, not just avoid adding to it.
    QVERIFY2(d.isEmpty(), "a refused document leaves nothing half-read");

    limites.Tamano_Maximo = 100;
    tLectorRtf pequeno(limites);
    // The input is 7 + 100 + 1 = 108 bytes against a limit of 100. It nests one level deep, so the
    // depth limit cannot be what refuses it.
    QVERIFY(!pequeno.Leer("{\\rtf1 " + QByteArray(100, 'x') + "}", &d));
    QVERIFY(pequeno.Error().contains("larger"));
}

void tst_RtfIdaVuelta::no_rtf() {
    QTextDocument d;
    tLectorRtf lector;
    QVERIFY(!lector.Leer("plain text, not rtf", &d));
    QVERIFY(!lector.Leer("", &d));
    QVERIFY(!Es_Rtf("{\\rtx"));
    // Line breaks and spaces before the opening brace are skipped, whereas a near miss such as
    // "{\rtx" is not taken for RTF.
    QVERIFY(Es_Rtf("\r\n {\\rtf1}"));
    // A file cut short keeps what was read: word processors open such files too.
    QVERIFY(lector.Leer("{\\rtf1\\ansi {\\b Cut short", &d));
    QCOMPARE(d.toPlainText(), QString("Cut short"));
}

// Text documents and fonts need a GUI application object, which QTEST_MAIN creates before running
// the slots. The .moc include must stay because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(tst_RtfIdaVuelta)
#include "tst_RtfIdaVuelta.moc"
