// What the word processor's commands set in a document survives the RTF writer and reader,
// through a file on disk: the page (paper, margins, orientation), where the header and footer
// print, the paragraph styles, tab stops, the legal outline numbering, bookmarks, fields with
// their last result, hidden text, a horizontal line, the vertical alignment of table cells and
// a linked picture (its path, not its bytes).
#include "platform/richtext/DatosDocRtf.h"
#include "platform/richtext/EscritorRtf.h"
#include "platform/richtext/EsquemaRtf.h"
#include "platform/richtext/EstilosRtf.h"
#include "platform/richtext/ImagenesRtf.h"
#include "platform/richtext/LectorRtf.h"
#include "platform/richtext/ObjetosRtf.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

namespace {

// The objects of a document in order, each as "kind:name:result" (fields), "hidden:text",
// "line", "image:path:linked".
QStringList Objetos(const QTextDocument& Doc) {
    QStringList r;
    // Block iteration follows document order and goes into table cells too. A fragment is a run of
    // equal format, so two neighbouring objects with identical formats would be listed once.
    for (QTextBlock b = Doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Pictures are taken before the switch because they need their name and link flag; the
            // bool prints as 1 or 0, so a linked picture ends in ":1".
            if (f.isImageFormat()) {
                const QTextImageFormat fi = f.toImageFormat();
                r << QStringLiteral("image:%1:%2").arg(fi.name()).arg(fi.boolProperty(PropRtf::Vinculada));
                continue;
            }
            switch (f.objectType()) {
                // The field type prints as its number: a page field whose last result is 1 gives
                // "field:0:1".
                case ObjCampo:
                    r << QStringLiteral("field:%1:%2")
                             .arg(f.intProperty(PropRtf::Tipo_Campo))
                             .arg(f.stringProperty(PropRtf::Resultado));
                    break;
                case ObjOculto: r << QStringLiteral("hidden:") + f.stringProperty(PropRtf::Texto_Oculto); break;
                case ObjLinea: r << QStringLiteral("line"); break;
                default: break;
            }
        }
    return r;
}

QTextBlock Bloque_Con(const QTextDocument& Doc, const QString& Texto) {
    // Returns the first match after reducing the block to its visible text and trimming it, so
    // each text looked up must occur in only one paragraph.
    for (QTextBlock b = Doc.begin(); b.isValid(); b = b.next())
        if (Texto_Visible_Rtf(b.text()).trimmed() == Texto) return b;
    // An invalid block has a default format, so a paragraph that was not found fails the caller's
    // comparison instead of matching by accident.
    return {};
}

}  // namespace

class tst_RtfDocumentoCompleto : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void ida_y_vuelta_por_fichero();
    void esquema_por_defecto();
    void cabecera_y_pie_por_paginas_data();
    void cabecera_y_pie_por_paginas();
};

void tst_RtfDocumentoCompleto::ida_y_vuelta_por_fichero() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The picture lives in the temporary directory, which is deleted with everything in it when
    // dir goes out of scope.
    const QString foto = dir.filePath(QStringLiteral("cover.png"));
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(foto));

    QTextDocument cuerpo, cabecera, pie;
    tDatosDocRtf* datos = Datos_Doc_Rtf(&cuerpo);
    tPaginaRtf pagina;
    // Width exceeds height, in agreement with Horizontal. The four margins and the two header and
    // footer distances all differ, so a pair swapped by the writer or the reader shows up in the
    // comparison.
    pagina.Ancho = 16838;
    pagina.Alto = 11906;
    pagina.Horizontal = true;
    pagina.Izquierda = 1000;
    pagina.Derecha = 1100;
    pagina.Arriba = 1200;
    pagina.Abajo = 1300;
    pagina.Cabecera = 500;
    pagina.Pie = 600;
    datos->Pagina = pagina;
    datos->Cabeceras = tImpresionCabecera::Salvo_Primera;

    tEstiloRtf estilo;
    // The number is asked for before the style is saved, and from the same document that will hold
    // it.
    estilo.Numero = Datos_Doc_Rtf(&cuerpo)->Numero_Libre();
    estilo.Nombre = QStringLiteral("Quote");
    estilo.Parrafo.setAlignment(Qt::AlignHCenter);
    estilo.Caracter.setFontItalic(true);
    Guardar_Estilo_Rtf(&cuerpo, estilo);

    QTextCursor c(&cuerpo);
    c.insertText(QStringLiteral("Chapter one"));
    Fijar_Nivel_Esquema(c, 0);
    c.insertBlock();
    c.insertText(QStringLiteral("Section one"));
    Fijar_Nivel_Esquema(c, 1);
    // Applied once both headings have their levels, 0 and 1; the section's number is checked after
    // reading.
    Aplicar_Esquema(&cuerpo, Esquema_Legal());
    c.insertBlock();
    // insertBlock() copies the block format of the paragraph before, outline level included; -1
    // turns the new paragraph back into body text.
    Fijar_Nivel_Esquema(c, -1);
    c.insertText(QStringLiteral("A quoted line"));
    Aplicar_Estilo_Rtf(c, estilo);
    c.insertBlock();
    // The new block starts as a copy of the quoted one, so the style is removed to leave a single
    // paragraph using it.
    Quitar_Estilo_Rtf(c);
    QTextBlockFormat tabs;
    tabs.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab), QTextOption::Tab(288, QTextOption::RightTab)});
    c.setBlockFormat(tabs);
    c.insertText(QStringLiteral("Name\tPrice"));
    // An empty format is passed so that the tab stops are not inherited from the previous
    // paragraph.
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("Marked"));
    // Selects back from the end of the text to the start of the block, which makes "Marked" the
    // bookmark's range.
    c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    Insertar_Marcador_Rtf(c, QStringLiteral("Book1"));
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" secret"));
    // Going back one word from the end selects "secret" without the space before it, so the space
    // stays visible and only the word is hidden.
    c.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
    Ocultar_Texto_Rtf(c, true);
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    Registrar_Objetos_Rtf(&cuerpo);
    // An object is one replacement character whose format tells what it is; the character without
    // the format would be plain text.
    c.insertText(QString(QChar::ObjectReplacementCharacter), Formato_Linea_Rtf());
    c.insertBlock();
    QString error;
    QVERIFY2(Insertar_Imagen_Rtf(c, foto, true, 1000, &error), qPrintable(error));
    c.insertBlock();
    QTextTable* tabla = c.insertTable(1, 2);
    QTextTableCell celda = tabla->cellAt(0, 1);
    // format() returns a copy, so the change has no effect until setFormat() puts it back in the
    // cell.
    QTextTableCellFormat fc = celda.format().toTableCellFormat();
    fc.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    celda.setFormat(fc);
    celda.firstCursorPosition().insertText(QStringLiteral("centred"));
    tabla->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("top"));

    QTextCursor cp(&pie);
    cp.insertText(QStringLiteral("Page "));
    Registrar_Objetos_Rtf(&pie);
    cp.insertText(QString(QChar::ObjectReplacementCharacter), Formato_Campo_Rtf(tCampoRtf::Pagina));
    QTextCursor(&cabecera).insertText(QStringLiteral("Collection notes"));

    const QString fichero = dir.filePath(QStringLiteral("doc.rtf"));
    {
        // The inner scope destroys this QFile, which flushes and closes it before the same path is
        // opened for reading.
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Escribir_Rtf(cuerpo, &cabecera, &pie));
    }
    QFile f(fichero);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QTextDocument leido, cab2, pie2;
    tLectorRtf lector;
    QVERIFY2(lector.Leer(f.readAll(), &leido, &cab2, &pie2), qPrintable(lector.Error()));

    const tDatosDocRtf& d2 = Leer_Datos_Doc_Rtf(&leido);
    QVERIFY(d2.Pagina == pagina);
    QCOMPARE(int(d2.Cabeceras), int(tImpresionCabecera::Salvo_Primera));
    QCOMPARE(Texto_Visible_Rtf(cab2.toPlainText()), QStringLiteral("Collection notes"));
    // The text "Page " is an ordinary fragment that Objetos skips, so the list holds just the
    // field with its last result.
    QCOMPARE(Objetos(pie2), QStringList{QStringLiteral("field:0:1")});

    // The style, by name, and the paragraph that applies it.
    QCOMPARE(d2.Estilos.size(), 1);
    // The size is compared first because QCOMPARE leaves the function on a mismatch, before an
    // empty list could be indexed.
    QCOMPARE(d2.Estilos[0].Nombre, QStringLiteral("Quote"));
    const QTextBlock citado = Bloque_Con(leido, QStringLiteral("A quoted line"));
    QVERIFY(citado.isValid());
    // Compared with the number in the table just read, not with estilo.Numero: a style may be
    // renumbered in the file as long as paragraph and table agree.
    QCOMPARE(Estilo_Parrafo(citado), d2.Estilos[0].Numero);
    QCOMPARE(citado.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // Tab stops, in their kinds and places.
    const QList<QTextOption::Tab> t2 = Bloque_Con(leido, QStringLiteral("Name\tPrice")).blockFormat().tabPositions();
    QCOMPARE(t2.size(), 2);
    // Rounded because positions are floating point and pass through the whole-number units of RTF
    // on the way.
    QCOMPARE(qRound(t2[0].position), 96);
    QCOMPARE(t2[1].type, QTextOption::RightTab);
    QCOMPARE(qRound(t2[1].position), 288);

    // The legal outline: the second level carries the first level's number.
    const QTextBlock seccion = Bloque_Con(leido, QStringLiteral("Section one"));
    QCOMPARE(Nivel_Esquema(Bloque_Con(leido, QStringLiteral("Chapter one"))), 0);
    QCOMPARE(Nivel_Esquema(seccion), 1);
    // "Chapter one" is the first chapter and this its first section, hence 1.1. with the chapter's
    // number in front.
    QCOMPARE(Numero_Parrafo(seccion).trimmed(), QStringLiteral("1.1."));
    // The flag is checked besides the visible number, since later renumbering depends on the
    // outline and not on the printed text.
    QVERIFY(Leer_Datos_Doc_Rtf(&leido).Esquema.value(1).Previos);

    // The bookmark around its text, hidden text, the line and the linked picture by its path.
    const QList<tMarcadorRtf> marcadores = Marcadores_Rtf(&leido);
    QCOMPARE(marcadores.size(), 1);
    QCOMPARE(marcadores[0].Nombre, QStringLiteral("Book1"));
    // The range must end before " secret", which follows in the same paragraph.
    QCOMPARE(Texto_Visible_Rtf(Seleccionar_Marcador_Rtf(&leido, marcadores[0]).selectedText()), QStringLiteral("Marked"));
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    QCOMPARE(Objetos(leido), (QStringList{QStringLiteral("hidden:secret"), QStringLiteral("line"),
                                          QStringLiteral("image:%1:1").arg(foto)}));
    // Writes the document that was read, so this also shows that the link survived as a link;
    // \pngblip is the RTF word that introduces PNG data.
    QVERIFY2(!Escribir_Rtf(leido).contains("\\pngblip"), "a linked picture must not carry its bytes");

    // The centred cell.
    QTextTable* t = nullptr;
    // A cursor placed in a block outside a table has no current table, so the walk stops at the
    // first block inside one.
    for (QTextBlock b = leido.begin(); b.isValid() && !t; b = b.next()) t = QTextCursor(b).currentTable();
    QVERIFY(t);
    QCOMPARE(t->cellAt(0, 1).format().verticalAlignment(), QTextCharFormat::AlignMiddle);
    // The untouched neighbour shows that the alignment belongs to one cell and did not spread
    // along the row.
    QCOMPARE(t->cellAt(0, 0).format().verticalAlignment(), QTextCharFormat::AlignNormal);
}

// The default outline (no level carries the ones above it) is still the outline when read back.
void tst_RtfDocumentoCompleto::esquema_por_defecto() {
    // Aplicar_Esquema is not called here, so the document keeps the outline it starts with.
    QTextDocument cuerpo;
    QTextCursor c(&cuerpo);
    c.insertText(QStringLiteral("Origins"));
    Fijar_Nivel_Esquema(c, 0);
    c.insertBlock();
    c.insertText(QStringLiteral("Stars"));
    Fijar_Nivel_Esquema(c, 1);
    c.insertBlock();
    Fijar_Nivel_Esquema(c, -1);
    c.insertText(QStringLiteral("Text"));
    QTextDocument leido;
    QVERIFY(tLectorRtf().Leer(Escribir_Rtf(cuerpo), &leido));
    QCOMPARE(Nivel_Esquema(Bloque_Con(leido, QStringLiteral("Origins"))), 0);
    QCOMPARE(Nivel_Esquema(Bloque_Con(leido, QStringLiteral("Stars"))), 1);
    QCOMPARE(Nivel_Esquema(Bloque_Con(leido, QStringLiteral("Text"))), -1);
    // Block 1 of the source is "Stars". Comparing with its number there, not with a literal, keeps
    // the test valid whatever the default numbering looks like.
    QCOMPARE(Numero_Parrafo(Bloque_Con(leido, QStringLiteral("Stars"))).trimmed(), Numero_Parrafo(cuerpo.findBlockByNumber(1)).trimmed());
}

void tst_RtfDocumentoCompleto::cabecera_y_pie_por_paginas_data() {
    // The mode travels as an int and is cast back to the enum in the test.
    QTest::addColumn<int>("modo");
    QTest::newRow("never") << int(tImpresionCabecera::Nunca);
    QTest::newRow("all") << int(tImpresionCabecera::Todas);
    QTest::newRow("not first") << int(tImpresionCabecera::Salvo_Primera);
    QTest::newRow("only first") << int(tImpresionCabecera::Solo_Primera);
}

// Each choice of where the header and footer print reads back with the header's text.
void tst_RtfDocumentoCompleto::cabecera_y_pie_por_paginas() {
    QFETCH(int, modo);
    QTextDocument cuerpo, cabecera, pie;
    Datos_Doc_Rtf(&cuerpo)->Cabeceras = tImpresionCabecera(modo);
    QTextCursor(&cuerpo).insertText(QStringLiteral("Body"));
    QTextCursor(&cabecera).insertText(QStringLiteral("Top"));
    QTextCursor(&pie).insertText(QStringLiteral("Bottom"));
    QTextDocument c2, h2, f2;
    QVERIFY(tLectorRtf().Leer(Escribir_Rtf(cuerpo, &cabecera, &pie), &c2, &h2, &f2));
    QCOMPARE(int(Leer_Datos_Doc_Rtf(&c2).Cabeceras), modo);
    // The text is expected in every mode, "never" included: choosing not to print a header must
    // not delete it from the file.
    QCOMPARE(h2.toPlainText(), QStringLiteral("Top"));
    QCOMPARE(f2.toPlainText(), QStringLiteral("Bottom"));
}

QTEST_MAIN(tst_RtfDocumentoCompleto)
#include "tst_RtfDocumentoCompleto.moc"
