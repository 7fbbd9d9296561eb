// Printing a rich-text document in pages: the page list and copies boxes' texts, the pages
// printed (a list, even pages with mirrored margins, all) read back from a PDF printer with
// pdfinfo and pdftotext, a printer that fails half-way, and the PDF export (real text, page
// numbers from the footer's field, title and creator; a failed export leaves the old file); a
// document whose only paragraph is an empty list item copied, printed and exported.
#include "platform/richtext/DatosDocRtf.h"
#include "platform/richtext/LectorRtf.h"
#include "platform/richtext/ObjetosRtf.h"
#include "platform/richtext/PaginacionRtf.h"

#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Runs a command-line tool found through PATH and gives back what it wrote on standard output. A
// tool that is absent, or still running after 60 seconds, gives an empty string, so a caller's
// search in the text fails instead of the test hanging.
QString Ejecutar(const QString& Programa, const QStringList& Argumentos) {
    const QString ruta = QStandardPaths::findExecutable(Programa);
    if (ruta.isEmpty()) return QString();
    QProcess p;
    p.start(ruta, Argumentos);
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A document of Paginas pages, each starting with "Body page N", with "Page N of M" fields in
// its footer; margins of two inches on the left and half an inch on the right.
void Preparar(QTextDocument& Cuerpo, QTextDocument& Pie, int Paginas) {
    // Margins are in twentieths of a point, 1440 to the inch: 2880 is two inches and 720 half an
    // inch. In the printed PDF, measured in points, they become the 144 and 36 that
    // paginas_impresas looks for. They must differ, or a mirrored page could not be told from a
    // plain one.
    tPaginaRtf pagina;
    pagina.Izquierda = 2880;
    pagina.Derecha = 720;
    // The margins travel as data attached to the body document; the footer document gets no page
    // of its own.
    Datos_Doc_Rtf(&Cuerpo)->Pagina = pagina;
    QTextCursor c(&Cuerpo);
    // The new document already has one empty block, which takes page 1. Blocks are inserted from
    // page 2 on, each forcing a page break before it, so the document has exactly as many blocks
    // as pages and no blank page in front.
    for (int i = 1; i <= Paginas; ++i) {
        if (i > 1) {
            QTextBlockFormat f;
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.insertBlock(f);
        }
        c.insertText(QStringLiteral("Body page %1").arg(i));
    }
    Registrar_Objetos_Rtf(&Pie);
    QTextCursor p(&Pie);
    p.insertText(QStringLiteral("Page "));
    // A field is a single object replacement character whose format tells which number to show.
    // The number is filled in when a page is painted, which is how one footer document reads "Page
    // 2 of 5" on one page and "Page 3 of 5" on the next.
    p.insertText(QString(QChar::ObjectReplacementCharacter), Formato_Campo_Rtf(tCampoRtf::Pagina));
    p.insertText(QStringLiteral(" of "));
    p.insertText(QString(QChar::ObjectReplacementCharacter), Formato_Campo_Rtf(tCampoRtf::Paginas));
}

// A print destination that writes a PDF file instead of using a printer, and can pretend to break
// down at a chosen page change. The PDF is complete only once the object is destroyed, so tests
// that read it back keep it in an inner scope.
class tDestinoPrueba : public tDestinoImpresionRtf {
   public:
    explicit tDestinoPrueba(const QString& Fichero, int Fallar_En = 0) : m_w(Fichero), m_fallar(Fallar_En) {
        m_w.setResolution(300);
    }
    QPagedPaintDevice* Dispositivo() override { return &m_w; }
    bool Nueva_Pagina() override {
        // The first page needs no call, so call number n leads to page n + 1: with Fallar_En = 2
        // the change to page 2 works and the one to page 3 fails. The counter is at least 1 when
        // compared, so the default 0 never fails.
        if (++m_nuevas == m_fallar) return false;
        return tDestinoImpresionRtf::Nueva_Pagina();
    }

   private:
    QPdfWriter m_w;
    int m_fallar, m_nuevas = 0;
};

// Each page's body line and footer, in order, and where the body's first word starts (points).
struct tPaginaLeida {
    QString Cuerpo, Pie;
    // Stays -1 on a page where no word is found.
    int X = -1;
};
// Has pdftotext list the words with their boxes, cuts that text at each page element and rebuilds
// every page's line from its words. No output from the tool gives an empty list, which the callers
// catch by comparing the size.
QList<tPaginaLeida> Leer_Paginas(const QString& Pdf) {
    QList<tPaginaLeida> r;
    const QString html = Ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Pdf, QStringLiteral("-")});
    const QRegularExpression palabra(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    // The piece before the first page element is the heading of the tool's output, hence mid(1).
    for (const QString& pagina : html.split(QStringLiteral("<page ")).mid(1)) {
        tPaginaLeida p;
        QStringList palabras;
        for (auto it = palabra.globalMatch(pagina); it.hasNext();) {
            const auto m = it.next();
            // Only the first word sets X; it is the left edge of the body text, since the body
            // comes before the footer.
            if (p.X < 0) p.X = qRound(m.captured(1).toDouble());
            palabras << m.captured(2);
        }
        const QString texto = palabras.join(QLatin1Char(' '));
        // The search is case-sensitive, which is what separates the two parts: in "Body page 2
        // Page 2 of 5" the small "page" is passed over and the footer starts at "Page 2 of 5".
        const int pie = int(texto.indexOf(QStringLiteral("Page ")));
        // Without a footer the index is -1, and left(-1) gives the whole text, so everything
        // counts as body.
        p.Cuerpo = texto.left(pie).trimmed();
        p.Pie = pie < 0 ? QString() : texto.mid(pie).trimmed();
        r << p;
    }
    return r;
}

}  // namespace

// The tests share no state: those that need documents or a folder build their own, so they can run
// alone or in any order. Functions ending in _data supply the rows for the test of the same name.
class tst_ImpresionRtf : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        // Skipping here skips the whole class. Otherwise Ejecutar would return empty strings and
        // the tests reading PDFs would fail for want of a tool, not because of the printing code.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed: run scripts/install-deps.sh");
    }
    void lista_paginas_data();
    void lista_paginas();
    void copias_data();
    void copias();
    void paginas_impresas_data();
    void paginas_impresas();
    void impresora_que_falla();
    void exportar_pdf();
    void exportar_pdf_fallido();
    void parrafo_vacio_de_lista_data();
    void parrafo_vacio_de_lista();
};

// Every row is read against a document of 13 pages, the count lista_paginas passes.
void tst_ImpresionRtf::lista_paginas_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("paginas");  // empty: refused
    QTest::addColumn<QString>("parte");    // the part a refusal names
    QTest::newRow("list") << "1, 3, 5, 8-13" << "1 3 5 8 9 10 11 12 13" << "";
    // Page 4 comes first as typed, 2-3 adds 2 and 3, and the last 2 is dropped because it is
    // already in the list.
    QTest::newRow("order kept, repeats once") << "4,2-3,2" << "4 2 3" << "";
    QTest::newRow("single range") << " 2 - 3 " << "2 3" << "";
    QTest::newRow("page 0") << "1,0" << "" << "0";
    QTest::newRow("backwards") << "1, 5-3" << "" << "5-3";
    QTest::newRow("past the end") << "2, 14" << "" << "14";
    QTest::newRow("word") << "1, two" << "" << "two";
    // An empty part has nothing to quote, so the refusal is expected to show the whole text.
    QTest::newRow("empty part") << "1,,2" << "" << "1,,2";
    QTest::newRow("empty") << "  " << "" << "";
    QTest::newRow("open range") << "3-" << "" << "3-";
    QTest::newRow("negative") << "-2" << "" << "-2";
    QTest::newRow("two dashes") << "1-2-3" << "" << "1-2-3";
    // U+0663 is the Arabic-Indic digit three. Unicode-aware digit checks accept it, so this row
    // holds the parser to 0-9.
    QTest::newRow("not ascii digits") << QString::fromUtf8("\u0663") << "" << QString::fromUtf8("\u0663");
    // Too big for an int: it has to be refused, not wrapped round to some page that exists.
    QTest::newRow("huge") << "99999999999999" << "" << "99999999999999";
}

void tst_ImpresionRtf::lista_paginas() {
    QFETCH(QString, texto);
    QFETCH(QString, paginas);
    QFETCH(QString, parte);
    QList<int> r;
    QString error;
    const bool ok = Analizar_Lista_Paginas(texto, 13, &r, &error);
    // A row with no expected pages is one that must be refused.
    QCOMPARE(ok, !paginas.isEmpty());
    if (ok) {
        QStringList s;
        for (int p : r) s << QString::number(p);
        QCOMPARE(s.join(QLatin1Char(' ')), paginas);
    } else {
        QVERIFY(!error.isEmpty());
        if (!parte.isEmpty()) QVERIFY2(error.contains(parte), qPrintable(error));
    }
}

// Text that is not a positive number means one copy, so a bad entry neither stops the printing nor
// prints nothing.
void tst_ImpresionRtf::copias_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("copias");
    QTest::newRow("number") << "3" << 3;
    QTest::newRow("blanks") << " 2 " << 2;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("zero") << "0" << 1;
    QTest::newRow("negative") << "-4" << 1;
    QTest::newRow("word") << "two" << 1;
}

void tst_ImpresionRtf::copias() {
    QFETCH(QString, texto);
    QFETCH(int, copias);
    QCOMPARE(Copias_De_Texto(texto), copias);
}

// Caras picks the sides: 0 all pages, 1 the even ones, 2 the odd ones. The document has five
// pages, which is why even gives "2 4" and odd "1 3 5".
void tst_ImpresionRtf::paginas_impresas_data() {
    QTest::addColumn<bool>("todas");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<int>("caras");
    QTest::addColumn<bool>("espejo");
    QTest::addColumn<int>("copias");
    QTest::addColumn<QString>("esperadas");  // the pages printed, in order
    QTest::addColumn<QString>("x");          // where each page's text starts: L (left margin), R (mirrored)
    QTest::newRow("list") << false << "2-3" << 0 << false << 1 << "2 3" << "L L";
    // Mirroring goes by the page's number in the document, not its place in the printout: page 2
    // is printed first and still starts at the right-hand page's opposite margin, R.
    QTest::newRow("even mirrored") << true << "" << 1 << true << 1 << "2 4" << "R R";
    QTest::newRow("odd mirrored") << true << "" << 2 << true << 1 << "1 3 5" << "L L L";
    QTest::newRow("all mirrored") << true << "" << 0 << true << 1 << "1 2 3 4 5" << "L R L R L";
    QTest::newRow("plain") << true << "" << 0 << false << 1 << "1 2 3 4 5" << "L L L L L";
    // Copies come out as whole sets, 5 1 5 1 and not 5 5 1 1, and the list keeps its typed order.
    QTest::newRow("copies of a list") << false << "5,1" << 0 << false << 2 << "5 1 5 1" << "L L L L";
}

void tst_ImpresionRtf::paginas_impresas() {
    QFETCH(bool, todas);
    QFETCH(QString, lista);
    QFETCH(int, caras);
    QFETCH(bool, espejo);
    QFETCH(int, copias);
    QFETCH(QString, esperadas);
    QFETCH(QString, x);
    QTextDocument cuerpo, pie;
    Preparar(cuerpo, pie, 5);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("p.pdf"));
    tParametrosImpresionRtf p;
    p.Todas = todas;
    p.Lista = lista;
    p.Caras = caras;
    p.Espejo = espejo;
    p.Copias = copias;
    QString error;
    {
        // The scope ends the destination, and with it the PDF, before the tools open the file.
        tDestinoPrueba destino(pdf);
        QVERIFY2(Imprimir_Rtf(destino, cuerpo, nullptr, &pie, p, &error), qPrintable(error));
    }
    const QStringList numeros = esperadas.split(QLatin1Char(' '));
    // The line end in the pattern keeps an expected 2 from matching a count such as 20.
    QVERIFY(Ejecutar(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(
        QStringLiteral("Pages:\\s+%1\\n").arg(numeros.size()))));
    const QList<tPaginaLeida> leidas = Leer_Paginas(pdf);
    QCOMPARE(leidas.size(), numeros.size());
    const QStringList lados = x.split(QLatin1Char(' '));
    for (int i = 0; i < leidas.size(); ++i) {
        QCOMPARE(leidas[i].Cuerpo, QStringLiteral("Body page ") + numeros[i]);
        // The total is that of the document, 5, even when only two pages are printed.
        QCOMPARE(leidas[i].Pie, QStringLiteral("Page %1 of 5").arg(numeros[i]));
        // Two inches (144 points) from the left, or half an inch (36) on a mirrored page.
        QVERIFY2(qAbs(leidas[i].X - (lados[i] == QLatin1String("L") ? 144 : 36)) <= 3,
                 qPrintable(QStringLiteral("page %1 starts at %2").arg(i + 1).arg(leidas[i].X)));
    }
}

void tst_ImpresionRtf::impresora_que_falla() {
    QTextDocument cuerpo, pie;
    Preparar(cuerpo, pie, 5);
    QTemporaryDir dir;
    tParametrosImpresionRtf p;
    QString error;
    // Fails at the second page change, after pages 1 and 2, so the message must name page 3.
    tDestinoPrueba destino(dir.filePath(QStringLiteral("f.pdf")), 2);
    QVERIFY(!Imprimir_Rtf(destino, cuerpo, nullptr, &pie, p, &error));
    QVERIFY2(error.contains(QLatin1String("page 3")), qPrintable(error));
    // A page list that does not hold is refused before anything prints.
    p.Todas = false;
    p.Lista = QStringLiteral("2, 9");
    // This destination never fails, so the refusal can only come from the list: 9 is past the last
    // of the five pages.
    tDestinoPrueba otro(dir.filePath(QStringLiteral("g.pdf")));
    QVERIFY(!Imprimir_Rtf(otro, cuerpo, nullptr, &pie, p, &error));
    QVERIFY2(error.contains(QLatin1String("\"9\"")), qPrintable(error));
}

void tst_ImpresionRtf::exportar_pdf() {
    QTextDocument cuerpo, pie;
    Preparar(cuerpo, pie, 3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    QString error;
    QVERIFY2(Exportar_Pdf_Rtf(pdf, cuerpo, nullptr, &pie, QStringLiteral("Book document"), QStringLiteral("tevo"),
                              &error),
             qPrintable(error));
    const QString info = Ejecutar(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Book document\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+tevo\\n"))), qPrintable(info));
    // Finding the words at all shows that the pages hold text; pages painted as pictures would
    // yield none.
    const QList<tPaginaLeida> leidas = Leer_Paginas(pdf);
    QCOMPARE(leidas.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(leidas[i].Cuerpo, QStringLiteral("Body page %1").arg(i + 1));
        QCOMPARE(leidas[i].Pie, QStringLiteral("Page %1 of 3").arg(i + 1));
    }
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("doc.pdf")});
}

void tst_ImpresionRtf::exportar_pdf_fallido() {
    QTextDocument cuerpo, pie;
    Preparar(cuerpo, pie, 1);
    QTemporaryDir dir;
    QString error;
    // A folder that is a file.
    const QString fichero = dir.filePath(QStringLiteral("file"));
    QFile f(fichero);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old bytes");
    f.close();
    // No file can be created below a path that is itself a regular file, whatever the user's
    // rights.
    QVERIFY(!Exportar_Pdf_Rtf(fichero + QStringLiteral("/doc.pdf"), cuerpo, nullptr, &pie, QString(), QString(), &error));
    QVERIFY(!error.isEmpty());
    // A read-only folder keeps the file that was there, and gets no new one.
#ifdef Q_OS_UNIX
    if (getuid() == 0) QSKIP("the super user writes into read-only folders");
#endif
    QDir(dir.path()).mkdir(QStringLiteral("ro"));
    const QString ro = dir.filePath(QStringLiteral("ro/doc.pdf"));
    QFile viejo(ro);
    QVERIFY(viejo.open(QIODevice::WriteOnly));
    viejo.write("old bytes");
    viejo.close();
    // Without write permission on the folder no file can be created, renamed or removed in it; the
    // execute bit still lets doc.pdf be reached. The old file itself stays writable, so an export
    // writing straight into it would succeed and lose the old bytes. The failure expected below
    // relies on the export needing a new file in the folder.
    QFile::setPermissions(dir.filePath(QStringLiteral("ro")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The message from the first failure would otherwise satisfy the check below.
    error.clear();
    QVERIFY(!Exportar_Pdf_Rtf(ro, cuerpo, nullptr, &pie, QString(), QString(), &error));
    QVERIFY(!error.isEmpty());
    // Write permission is given back so that the temporary folder can be deleted when dir goes out
    // of scope.
    QFile::setPermissions(dir.filePath(QStringLiteral("ro")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                  QFileDevice::ExeOwner);
    QVERIFY(viejo.open(QIODevice::ReadOnly));
    QCOMPARE(viejo.readAll(), QByteArray("old bytes"));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("ro"))).entryList(QDir::Files), QStringList{QStringLiteral("doc.pdf")});
}

void tst_ImpresionRtf::parrafo_vacio_de_lista_data() {
    QTest::addColumn<QString>("fichero");  // our own RTF of the document, or none
    // 0 can stand for no list because the list styles used here are negative numbers in Qt, which
    // also makes them true in the test's "if (estilo)".
    QTest::addColumn<int>("estilo");       // of the paragraph's list, 0 for none
    QTest::addColumn<int>("sangria");
    QTest::addColumn<int>("alineacion");
    QTest::newRow("bullet") << "" << int(QTextListFormat::ListDisc) << 1 << int(Qt::AlignLeft);
    QTest::newRow("numbered, indented, centred") << "" << int(QTextListFormat::ListDecimal) << 2 << int(Qt::AlignHCenter);
    QTest::newRow("no list") << "" << 0 << 0 << int(Qt::AlignRight);
    // As a record's document saved so comes back from the database.
    QTest::newRow("bullet read from our RTF") << "empty-list-item.rtf" << int(QTextListFormat::ListDisc) << 1
                                              << int(Qt::AlignLeft);
}

// Printing, the preview and PDF files work on a copy of the document: one whose only paragraph
// is an empty list item is copied with its list and paragraph formats, and prints one page.
void tst_ImpresionRtf::parrafo_vacio_de_lista() {
    QFETCH(QString, fichero);
    QFETCH(int, estilo);
    QFETCH(int, sangria);
    QFETCH(int, alineacion);
    QTextDocument cuerpo;
    if (fichero.isEmpty()) {
        QTextCursor c(&cuerpo);
        // Only formats are set, on the block the new document already has; inserting anything
        // would end the case being tested.
        QTextBlockFormat f;
        f.setAlignment(Qt::Alignment(alineacion));
        c.setBlockFormat(f);
        if (estilo) {
            QTextListFormat l;
            l.setStyle(QTextListFormat::Style(estilo));
            l.setIndent(sangria);
            // createList merges the list into the block's format, so the alignment set just before
            // stays.
            c.createList(l);
        }
    } else {
        QFile f(QFINDTESTDATA("../fixtures/rtf/" + fichero));
        QVERIFY(f.open(QIODevice::ReadOnly));
        tLectorRtf lector;
        QVERIFY2(lector.Leer(f.readAll(), &cuerpo), qPrintable(lector.Error()));
    }
    // isEmpty() looks at characters only, so a lone list item counts as empty. There is no text
    // for a cursor to select either, so a copy made from a selection alone would lose the list and
    // the alignment.
    QVERIFY(cuerpo.isEmpty());
    QCOMPARE(cuerpo.begin().textList() != nullptr, estilo != 0);

    // The copy belongs to the caller, hence the unique_ptr.
    const std::unique_ptr<QTextDocument> copia(Copiar_Documento_Rtf(cuerpo));
    QVERIFY(copia->isEmpty());
    const QTextBlock b = copia->begin();
    // The mask leaves out any vertical alignment bits, as the rows give only the horizontal part.
    QCOMPARE(int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask), alineacion);
    QCOMPARE(b.textList() != nullptr, estilo != 0);
    if (estilo) {
        QCOMPARE(int(b.textList()->format().style()), estilo);
        QCOMPARE(b.textList()->format().indent(), sangria);
    }
    // The layout splits into pages only when a page height is set.
    copia->setPageSize(QSizeF(600, 800));
    QCOMPARE(copia->pageCount(), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("vacio.pdf"));
    QString error;
    QVERIFY2(Exportar_Pdf_Rtf(pdf, cuerpo, nullptr, nullptr, QString(), QString(), &error), qPrintable(error));
    QVERIFY(Ejecutar(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    {
        tDestinoPrueba destino(dir.filePath(QStringLiteral("impreso.pdf")));
        // Default parameters print the whole document; here only success is asked for, the page
        // count having been checked on the export.
        QVERIFY2(Imprimir_Rtf(destino, cuerpo, nullptr, nullptr, tParametrosImpresionRtf(), &error), qPrintable(error));
    }
    // The original is as it was.
    QVERIFY(cuerpo.isEmpty());
    QCOMPARE(cuerpo.begin().textList() != nullptr, estilo != 0);
}

// Laying out text needs fonts, and so a GUI application object, which this main creates before the
// tests run.
QTEST_MAIN(tst_ImpresionRtf)
#include "tst_ImpresionRtf.moc"
