// The report engine: a grid's rows laid out on pages (title once, column headers and page bands on
// every page, group rows, footer summaries, paper by width), written to PDF with real text (read
// back with pdftotext), saved to our report file and loaded again page for page, exported to
// text, CSV and HTML, and damaged report files refused without a crash.
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "platform/report/FuenteInformeGrid.h"
#include "platform/report/Informe.h"
#include "platform/report/RenderizadorBandas.h"
#include "tests/platform/LibrosGrid.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <zlib.h>

namespace {
// A books grid of N generated books, titles "Libro 0000001" on, in title order.
struct tGridLibros {
    // Member order matters: Qry takes its database from Libros, so Libros must come first.
    // Destruction runs the other way, so Form and the grid parented to it go before the data
    // source, the query and the database they read from.
    tLibrosGrid Libros;
    tQuery Qry{Libros.Bd(), QStringLiteral("QryLibros")};
    tFuenteDatos Ds;
    QWidget Form;
    tGrid* Grid;
    tVistaTablaGrid* Vista;
    // Modo_Grid is handed to the view's data controller. The tests that group or total pass false;
    // the plain listings keep the default.
    explicit tGridLibros(int N, bool Modo_Grid = true) {
        Libros.Generar(N);
        Qry.SQL << QStringLiteral("SELECT Id, sTitulo, sAutor, Anio, Precio FROM BdLibros ORDER BY sTitulo");
        Ds.SetDataSet(&Qry);
        Qry.Open();
        Grid = new tGrid(&Form);
        Vista = static_cast<tVistaTablaGrid*>(Grid->CreateView(tTipoVista::Tabla));
        Vista->DataController()->SetGridMode(Modo_Grid);
        Vista->SetDataSource(&Ds);
        Vista->CreateAllItems();
        // Id stays in the query, where a test picks a book by it, but hidden here it gets no
        // column on paper: the expected header row starts at Title.
        Vista->GetColumnByFieldName(QStringLiteral("Id"))->SetVisible(false);
        // The captions are what the report prints over its columns, so the tests look for
        // "Title|Author|Year|Price" and not for the field names.
        const std::pair<const char*, const char*> titulos[] = {
            {"sTitulo", "Title"}, {"sAutor", "Author"}, {"Anio", "Year"}, {"Precio", "Price"}};
        for (const auto& [campo, titulo] : titulos)
            Vista->GetColumnByFieldName(QString::fromLatin1(campo))->SetCaption(QString::fromLatin1(titulo));
        Vista->GetColumnByFieldName(QStringLiteral("sTitulo"))->SetWidth(200);
    }
};

tDisenoInforme Diseno(const QString& Titulo = QStringLiteral("Books")) {
    tDisenoInforme d;
    d.Titulo = Titulo;
    // The three parts go left, centre and right. The empty centre leaves no cell behind, so the
    // band reads back as "Books (table)|My header".
    d.Cabecera = {QStringLiteral("Books (table)"), QString(), QStringLiteral("My header")};
    // The bracketed part is a macro, replaced when a page is printed: on the first page of three
    // the centre reads "Page 1 of 3".
    d.Pie = {QStringLiteral("My footer"), QStringLiteral("Page[Page # of Pages #]"), QStringLiteral("today")};
    return d;
}

std::unique_ptr<tInforme> Informe_Grid(tVistaGrid& Vista, const tDisenoInforme& D, tFuenteInformeGrid& Fuente) {
    auto inf = std::make_unique<tInforme>();
    // The renderer refers to the report that will own it. The report is on the heap, so its
    // address stays the same when the pointer is returned.
    inf->Poner_Generador(std::make_unique<tRenderizadorBandas>(Fuente, D, *inf));
    // All pages are made before returning. Callers pass D as a temporary, which is gone once the
    // calling statement ends, so no page may be left for later.
    inf->Generar_Todo();
    Q_UNUSED(Vista);
    return inf;
}

// Every text of a page, one line per printed line, cells joined by "|".
QStringList Lineas(const tInforme& I, int Pagina) {
    QStringList r;
    // Pagina counts from 0, while the number given to Lineas_Texto is the printed one, from 1. It
    // and the page count fill in the page macro.
    for (const QStringList& l : I.Pagina(Pagina)->Lineas_Texto(Pagina + 1, I.Paginas())) r << l.join(QLatin1Char('|'));
    return r;
}

// A text's width on one line in a page font, in tenths of a millimetre.
double Ancho(const QString& Texto, const tFuentePagina& F) {
    // The image is there only to give the font metrics a resolution, and is made once. 10,000 dots
    // per metre are 10 per millimetre, or 254 per inch, so one pixel of width is a tenth of a
    // millimetre, the unit of the page rectangles.
    static QImage medida = [] {
        QImage i(4, 4, QImage::Format_RGB32);
        i.setDotsPerMeterX(10000);
        i.setDotsPerMeterY(10000);
        return i;
    }();
    // 254 must match the resolution of the image above; otherwise the widths could not be compared
    // with an element's rectangle.
    return QFontMetricsF(Fuente_Qt(F, 254), &medida).horizontalAdvance(Texto);
}

// A file that can't be opened gives an empty array, so a missing export shows up as a failed
// comparison in the caller.
QByteArray Leer(const QString& F) {
    QFile f(F);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The two-page fixture of the exports: texts with the characters each format must escape.
std::unique_ptr<tInforme> Dos_Paginas() {
    auto inf = std::make_unique<tInforme>();
    inf->Titulo = QStringLiteral("Fish & <Chips>");
    for (int n = 0; n < 2; ++n) {
        tPaginaInforme p;
        // Each page has its own font table, so the index is asked of every new page and means
        // nothing on another one.
        const quint16 f = p.Indice_Fuente({QString(), 9, false, false});
        // Cells with the same top edge make one printed line: the two texts at 100 are the headers
        // and the two at 140 the record.
        p.Texto(QRect(100, 100, 500, 40), QStringLiteral("Title"), f);
        p.Texto(QRect(600, 100, 500, 40), QStringLiteral("Price"), f);
        // The first page has the quotes and the comma that CSV must quote. The second has text
        // that already looks like markup, so an HTML export that skips escaping, or takes "&amp;"
        // for an escaped character, is caught.
        p.Texto(QRect(100, 140, 500, 40), n == 0 ? QStringLiteral("O'Neil, \"Jr\"") : QStringLiteral("<b>&amp;</b>"), f);
        p.Texto(QRect(600, 140, 500, 40), n == 0 ? QStringLiteral("1,5") : QStringLiteral("2"), f);
        // The Macros mark is what tells this text from a literal one with the same brackets. The
        // expected exports show it as "Page 1 of 2".
        p.Texto(QRect(900, 2800, 300, 40), QStringLiteral("Page[Page # of Pages #]"), f, Qt::AlignCenter, 0xFF000000,
                tElementoInforme::Macros);
        // A rule has no text, so the three exports must leave no trace of it.
        p.Linea(QPoint(100, 180), QPoint(1100, 180));
        inf->Anadir_Pagina(p);
    }
    return inf;
}
}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. The files the tests write go to m_dir, which is deleted with the object.
class tst_Informe : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Tests that are about the PDF text skip without the tool; papel_por_contenido still makes its
    // layout checks and leaves out just the PDF part.
    static bool Hay_Pdftotext() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }
    // The text pdftotext reads back from the page saved alone as the PDF file Nombre.
    QString Texto_Pdf(const tPaginaInforme& Pagina, const QString& Nombre) {
        // The page is copied into a report of its own, so the text read back can't come from any
        // other page.
        tInforme inf;
        inf.Anadir_Pagina(Pagina);
        const QString pdf = m_dir.filePath(Nombre);
        inf.Guardar_Pdf(pdf);
        QProcess pr;
        pr.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
        // The "-" argument sends the text to standard output. If the tool doesn't start or finish
        // within a minute the result is empty, and the callers' searches for expected words then
        // fail.
        return pr.waitForFinished(60000) ? QString::fromUtf8(pr.readAllStandardOutput()) : QString();
    }

   private Q_SLOTS:
    // Test mode sends the standard settings and data folders to separate test locations, so a run
    // doesn't touch the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Title on the first page only; column headers and both page bands on every page; records in
    // order; the page macro expanded with the page count.
    void bandas_por_pagina() {
        tGridLibros g(150);
        tFuenteInformeGrid fuente(*g.Vista);
        auto inf = Informe_Grid(*g.Vista, Diseno(), fuente);
        // Three pages or more give at least one that is neither first nor last, where a missing
        // band or header would show.
        QVERIFY(inf->Paginas() >= 3);
        QCOMPARE(inf->Apaisado(), false);
        QStringList titulos;
        for (int p = 0; p < inf->Paginas(); ++p) {
            const QStringList l = Lineas(*inf, p);
            QCOMPARE(l.first(), QStringLiteral("Books (table)|My header"));
            QCOMPARE(l.last(), QStringLiteral("My footer|Page %1 of %2|today").arg(p + 1).arg(inf->Paginas()));
            // On a string list, contains compares whole entries, so the band "Books (table)|My
            // header" doesn't count as the title line "Books".
            QCOMPARE(l.contains(QStringLiteral("Books")), p == 0);
            QVERIFY2(l.contains(QStringLiteral("Title|Author|Year|Price")), qPrintable(l.join(QLatin1Char('\n'))));
            for (const QString& s : l)
                if (s.startsWith(QLatin1String("Libro "))) titulos << s.section(QLatin1Char('|'), 0, 0);
        }
        // A record dropped or repeated at a page break changes the count. The order can be checked
        // as plain text because the numbers are padded with zeros to seven digits.
        QCOMPARE(titulos.size(), 150);
        QCOMPARE(titulos.first(), QStringLiteral("Libro 0000001"));
        QCOMPARE(titulos.last(), QStringLiteral("Libro 0000150"));
        QVERIFY(std::is_sorted(titulos.begin(), titulos.end()));
    }

    // Group rows as the view shows them, and the footer summaries after the last record.
    void grupos_y_pie() {
        tGridLibros g(30, false);
        // Index 0 makes the year the first grouping level.
        g.Vista->GetColumnByFieldName(QStringLiteral("Anio"))->SetGroupIndex(0);
        g.Vista->DataController()->FullExpand(true);
        g.Vista->SetFooter(true);
        // A count is easy to foresee: 30 books must print 30, whatever their prices.
        g.Vista->DataController()->Summary().Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skCount);
        // The summary item was added directly to the list, so the change is announced and the
        // controller refreshed before the report source is built.
        g.Vista->DataController()->Summary().Changed();
        g.Vista->DataController()->Refrescar();
        tFuenteInformeGrid fuente(*g.Vista);
        auto inf = Informe_Grid(*g.Vista, Diseno(), fuente);
        QStringList todo;
        for (int p = 0; p < inf->Paginas(); ++p) todo += Lineas(*inf, p);
        const int grupos = int(std::count_if(todo.begin(), todo.end(), [](const QString& s) { return s.contains(QLatin1String("1901")); }));
        QVERIFY2(grupos >= 1, qPrintable(todo.join(QLatin1Char('\n'))));
        const QStringList ultima = Lineas(*inf, inf->Paginas() - 1);
        // The last line of a page is its footer band, so the summary row is looked for on the line
        // before it.
        QVERIFY2(ultima.at(ultima.size() - 2).contains(QLatin1String("30")), qPrintable(ultima.join(QLatin1Char('\n'))));
    }

    // Columns as wide as their content, whatever their width on screen: portrait while they fit
    // its width, else landscape; wider still, the widest text wraps in its column. No text is
    // cut: every cell's text fits its box on one line, or in its lines when wrapped, and the
    // footer's total is printed whole.
    void papel_por_contenido_data() {
        QTest::addColumn<int>("Largo_Titulo");  // characters of the third book's title; 0: as generated
        QTest::addColumn<bool>("Apaisado");
        QTest::addColumn<bool>("Ajustado");
        QTest::newRow("fits portrait") << 0 << false << false;
        QTest::newRow("needs landscape") << 100 << true << false;
        QTest::newRow("wider than landscape: wrapped") << 320 << true << true;
    }
    void papel_por_contenido() {
        QFETCH(int, Largo_Titulo);
        QFETCH(bool, Apaisado);
        QFETCH(bool, Ajustado);
        tGridLibros g(5, false);
        QString titulo;
        if (Largo_Titulo > 0) {
            // The phrase has 65 characters with its final space: for 100 it is repeated twice and
            // cut from 130, for 320 five times and cut from 325. It is made of ordinary words so
            // that it has places to wrap.
            const QString palabras = QStringLiteral("A Beginner's Guide to the Natural History of the Northern Coasts ");
            while (titulo.size() < Largo_Titulo) titulo += palabras;
            titulo = titulo.left(Largo_Titulo).trimmed();
            g.Libros.Bd().Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET sTitulo = ? WHERE Id = 3"), {titulo});
            // The title was changed straight in the database, behind the open query, so the query
            // must be read again before the widths are worked out.
            g.Qry.Refresh();
        }
        // The screen's widths say nothing: a title column squeezed, the others wide.
        g.Vista->GetColumnByFieldName(QStringLiteral("sTitulo"))->SetWidth(40);
        for (const char* c : {"sAutor", "Anio", "Precio"}) g.Vista->GetColumnByFieldName(QLatin1String(c))->SetWidth(400);
        g.Vista->SetFooter(true);
        g.Vista->DataController()->Summary().Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skSum);
        g.Vista->DataController()->Summary().Changed();
        g.Vista->DataController()->Refrescar();
        tFuenteInformeGrid fuente(*g.Vista);
        tInforme inf;
        tDisenoInforme d = Diseno();
        // The report and its renderer are built here by hand, not with Informe_Grid, because the
        // test looks at the renderer before the report takes it over.
        auto r = std::make_unique<tRenderizadorBandas>(fuente, d, inf);
        // The orientation is chosen while the renderer is being built, from the content widths, so
        // it can be checked before any page exists.
        QCOMPARE(inf.Apaisado(), Apaisado);
        int total = 0;
        for (int a : r->Anchos()) total += a;
        // The columns must fit between the two margins of the paper chosen, whether or not a text
        // had to wrap.
        QVERIFY(total <= inf.Ancho_Papel - 2 * d.Margen);
        // From here the report owns the renderer and r is empty, so the widths had to be read
        // above.
        inf.Poner_Generador(std::move(r));
        inf.Generar_Todo();
        bool ajustado = false;
        QStringList cortados;
        QString todo;
        for (int n = 0; n < inf.Paginas(); ++n) {
            const auto pagina = inf.Pagina(n);
            for (const tElementoInforme& e : pagina->Elementos) {
                // Rules and other elements without text have nothing to measure. Macro texts are
                // passed over too, since what they hold is the macro and not the shorter or longer
                // text printed in its place.
                if (e.Tipo != tTipoElemento::Texto || (e.Marcas & tElementoInforme::Macros)) continue;
                const tFuentePagina& f = pagina->Fuentes.at(e.Fuente);
                todo += e.Texto + QLatin1Char('\n');
                if (e.Marcas & tElementoInforme::Ajustar) {
                    ajustado = true;
                    int lineas = 0;
                    // Line breaks in the text itself are split off first; each piece is then
                    // broken at the box's width, and all the resulting lines share the height of
                    // the box.
                    for (const QString& p : e.Texto.split(QLatin1Char('\n'))) lineas += int(Partir_Lineas(p, f, e.Rect.width()).size());
                    // One unit, a tenth of a millimetre, is allowed for rounding.
                    if (lineas * Alto_Linea(f) > e.Rect.height() + 1) cortados << e.Texto;
                } else if (Ancho(e.Texto, f) > e.Rect.width()) {
                    cortados << e.Texto;
                }
            }
        }
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QLatin1Char('\n'))));
        // Wrapping must happen in the widest case and in no other: a wrapped text in the landscape
        // row would mean that width was given up too soon.
        QCOMPARE(ajustado, Ajustado);
        if (!titulo.isEmpty()) QVERIFY2(todo.contains(titulo), qPrintable(todo));
        // The footer's total, whole, under its column.
        const tItemSumario& item = g.Vista->DataController()->Summary().FooterSummaryItems.front();
        // The expected total is formatted by the summary item itself, so the test doesn't depend
        // on the generated prices or on the number format.
        const QString suma = item.Texto(item.Value);
        QVERIFY2(!suma.isEmpty() && todo.contains(suma), qPrintable(suma + QLatin1String(" in:\n") + todo));
        if (!Hay_Pdftotext()) return;
        const QString pdf = m_dir.filePath(QStringLiteral("contenido.pdf"));
        inf.Guardar_Pdf(pdf);
        QProcess p;
        p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        // U+2026 is the ellipsis put at the end of a text that is cut when drawn. None in the PDF
        // means the drawing agrees with the measurements above.
        QVERIFY2(!texto.contains(QChar(0x2026)), qPrintable(texto));
        QVERIFY2(texto.contains(suma), qPrintable(texto));
    }

    // A three-page report as PDF: its texts are text, in the order of the pages.
    void pdf_con_texto() {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed: run scripts/install-deps.sh");
        // 110 books fill exactly three pages with this design; a change in row heights or margins
        // may need another number here.
        tGridLibros g(110);
        tFuenteInformeGrid fuente(*g.Vista);
        auto inf = Informe_Grid(*g.Vista, Diseno(QStringLiteral("Books of the test")), fuente);
        QCOMPARE(inf->Paginas(), 3);
        const QString pdf = m_dir.filePath(QStringLiteral("libros.pdf"));
        inf->Guardar_Pdf(pdf);
        QProcess p;
        // With -layout the tool keeps the cells of a row side by side on one line.
        p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        // pdftotext ends every page with a form feed, so counting them counts the pages.
        QCOMPARE(texto.count(QLatin1Char('\f')), 3);
        QCOMPARE(texto.count(QLatin1String("Books of the test")), 1);
        QCOMPARE(texto.count(QLatin1String("Title")), 3);
        qsizetype pos = 0;
        for (const QString& t : {QStringLiteral("Libro 0000001"), QStringLiteral("Page 1 of 3"), QStringLiteral("Page 2 of 3"),
                                 QStringLiteral("Libro 0000110"), QStringLiteral("Page 3 of 3")}) {
            // Each search starts where the last text was found, so a text that is present but
            // printed too early counts as missing.
            const qsizetype i = texto.indexOf(t, pos);
            QVERIFY2(i >= 0, qPrintable(t + QLatin1String(" missing or out of order in:\n") + texto));
            pos = i;
        }
    }

    // A line too long for its cell ends in an ellipsis on paper; one that fits is printed whole.
    void celda_recortada() {
        if (!Hay_Pdftotext()) QSKIP("pdftotext (poppler-utils) is not installed: run scripts/install-deps.sh");
        tPaginaInforme p;
        const quint16 f = p.Indice_Fuente({QString(), 9, false, false});
        // The cell is 300 units, or 3 cm, wide: room for the first words at 9 points but not for
        // all 42 characters.
        p.Texto(QRect(100, 100, 300, 40), QStringLiteral("The Left Hand of Darkness and other stories"), f);
        p.Texto(QRect(100, 200, 1500, 40), QStringLiteral("Dune"), f);
        const QString texto = Texto_Pdf(p, QStringLiteral("recortada.pdf"));
        QVERIFY2(texto.contains(QStringLiteral("The Left")) && texto.contains(QChar(0x2026)), qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral("stories")), qPrintable(texto));
        // One ellipsis in the whole page belongs to the long title, so "Dune" was printed without
        // one.
        QVERIFY(texto.contains(QStringLiteral("Dune")) && texto.count(QChar(0x2026)) == 1);
    }

    // A wrapped text cut at its cell's foot ends its last line in an ellipsis; one that fits is
    // printed whole, with none.
    void celda_ajustada_recortada() {
        if (!Hay_Pdftotext()) QSKIP("pdftotext (poppler-utils) is not installed: run scripts/install-deps.sh");
        tPaginaInforme p;
        const quint16 f = p.Indice_Fuente({QString(), 9, false, false});
        // The line height comes from the same function the layout uses, so the room given below is
        // two and a half lines whatever font is installed. The half line is too little for a third
        // one.
        const int alto = Alto_Linea({QString(), 9, false, false});
        // Room for two lines of a text that needs about five.
        p.Texto(QRect(100, 100, 400, 2 * alto + alto / 2),
                QStringLiteral("Alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike "
                               "november oscar papa quebec romeo sierra tango"),
                f, Qt::AlignLeft | Qt::AlignTop, 0xFF000000, tElementoInforme::Ajustar);
        p.Texto(QRect(100, 600, 1500, 3 * alto), QStringLiteral("Short wrapped text"), f,
                Qt::AlignLeft | Qt::AlignTop, 0xFF000000, tElementoInforme::Ajustar);
        const QString texto = Texto_Pdf(p, QStringLiteral("ajustada.pdf"));
        QVERIFY2(texto.contains(QStringLiteral("Alpha bravo")), qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral("tango")), qPrintable(texto));
        QVERIFY2(texto.count(QChar(0x2026)) == 1, qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("Short wrapped text")), qPrintable(texto));
    }

    // A picture column is left out of the report, which prints text only.
    void sin_columna_de_imagen() {
        tGridLibros g(3);
        // The column stays visible in the view; its picture editor alone must keep it off the
        // paper.
        g.Vista->GetColumnByFieldName(QStringLiteral("Precio"))->Crear_Propiedades(tTipoEditor::Imagen);
        tFuenteInformeGrid fuente(*g.Vista);
        auto inf = Informe_Grid(*g.Vista, Diseno(), fuente);
        QVERIFY2(Lineas(*inf, 0).contains(QStringLiteral("Title|Author|Year")), qPrintable(Lineas(*inf, 0).join('\n')));
    }

    void qrp_ida_y_vuelta() {
        tGridLibros g(100);
        tFuenteInformeGrid fuente(*g.Vista);
        auto inf = Informe_Grid(*g.Vista, Diseno(QStringLiteral("Título con acento")), fuente);
        // The grid's pages have no pictures, so a page with one and a coloured box is added to
        // take those elements through the file as well.
        tPaginaInforme foto;
        QImage img(20, 10, QImage::Format_ARGB32);
        img.fill(Qt::red);
        foto.Imagen(QRect(100, 100, 200, 100), img);
        foto.Caja(QRect(50, 50, 400, 300), 0xFF00FF00, 5);
        inf->Anadir_Pagina(foto);
        const QString f = m_dir.filePath(QStringLiteral("libros.qrp"));
        inf->Guardar_Qrp(f);
        auto otro = tInforme::Cargar_Qrp(f);
        QCOMPARE(otro->Titulo, inf->Titulo);
        QCOMPARE(otro->Paginas(), inf->Paginas());
        QCOMPARE(otro->Ancho_Papel, inf->Ancho_Papel);
        // Comparing the written form of each page checks everything that a page stores, without
        // naming its fields here.
        for (int i = 0; i < inf->Paginas(); ++i) QCOMPARE(otro->Pagina(i)->Escribir(), inf->Pagina(i)->Escribir());
        // The same painting, pixel for pixel.
        QImage a(210, 297, QImage::Format_RGB32), b(210, 297, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so both are filled; otherwise the parts left
        // unpainted could differ by chance.
        a.fill(Qt::white);
        b.fill(Qt::white);
        {
            // The block ends both painters before the images are compared.
            QPainter pa(&a), pb(&b);
            // At 0.1 pixels per tenth of a millimetre, one pixel is a millimetre, and the 210 x
            // 297 image takes a whole A4 sheet.
            inf->Pintar_Pagina(pa, 0, 0.1);
            otro->Pintar_Pagina(pb, 0, 0.1);
        }
        QCOMPARE(a, b);
    }

    void exportar_data() {
        QTest::addColumn<QString>("Extension");
        QTest::addColumn<QByteArray>("Esperado");
        // Cells are separated by two spaces and lines end in CR LF. The form feed stands between
        // pages, so there is none after the last.
        QTest::newRow("txt") << "txt"
                             << QByteArray("Title  Price\r\nO'Neil, \"Jr\"  1,5\r\nPage 1 of 2\r\n\fTitle  Price\r\n<b>&amp;</b>  2\r\nPage 2 of 2\r\n");
        // Fields with a comma or a quote are quoted and their quotes doubled; markup passes
        // unchanged. Pages follow each other with no separator.
        QTest::newRow("csv") << "csv"
                             << QByteArray("Title,Price\r\n\"O'Neil, \"\"Jr\"\"\",\"1,5\"\r\nPage 1 of 2\r\nTitle,Price\r\n<b>&amp;</b>,2\r\nPage 2 of 2\r\n");
        // The expected text starts at the title, and the test compares just the end of the file,
        // so what comes before the title is left open. The cell that already held "&amp;" must
        // come out as "&amp;amp;".
        QTest::newRow("htm") << "htm"
                             << QByteArray("<title>Fish &amp; &lt;Chips&gt;</title>\n</head>\n<body>\n<table class=\"page\" border=\"0\">\n"
                                           "<tr><td>Title</td><td>Price</td></tr>\n<tr><td>O'Neil, &quot;Jr&quot;</td><td>1,5</td></tr>\n"
                                           "<tr><td>Page 1 of 2</td></tr>\n</table>\n<hr>\n<table class=\"page\" border=\"0\">\n"
                                           "<tr><td>Title</td><td>Price</td></tr>\n<tr><td>&lt;b&gt;&amp;amp;&lt;/b&gt;</td><td>2</td></tr>\n"
                                           "<tr><td>Page 2 of 2</td></tr>\n</table>\n</body>\n</html>\n");
    }
    void exportar() {
        QFETCH(QString, Extension);
        QFETCH(QByteArray, Esperado);
        auto inf = Dos_Paginas();
        const QString f = m_dir.filePath(QStringLiteral("dos.") + Extension);
        if (Extension == QLatin1String("txt")) inf->Exportar_Texto(f);
        if (Extension == QLatin1String("csv")) inf->Exportar_Csv(f);
        if (Extension == QLatin1String("htm")) inf->Exportar_Html(f);
        const QByteArray hecho = Leer(f);
        if (Extension == QLatin1String("htm"))
            QVERIFY2(hecho.endsWith(Esperado), hecho.constData());
        else
            QCOMPARE(hecho, Esperado);
    }

    void rechazados_data() {
        QTest::addColumn<QByteArray>("Contenido");
        QTest::addColumn<QString>("Motivo");
        QByteArray bueno;
        {
            auto inf = Dos_Paginas();
            const QString f = m_dir.filePath(QStringLiteral("bueno.qrp"));
            inf->Guardar_Qrp(f);
            bueno = Leer(f);
        }
        QByteArray nueva = bueno;
        // The checksum is not made right again after this change, so the version must be looked at
        // first: a newer file is reported as newer and not as damaged.
        nueva[8] = 9;
        QTest::newRow("empty") << QByteArray() << "not a report";
        // Long enough that it is refused for what it starts with and not for its size.
        QTest::newRow("foreign") << QByteArray("%PDF-1.4\n% something else entirely, long enough\n") << "not a report";
        QTest::newRow("newer version") << nueva << "newer version";
        QTest::newRow("cut short") << bueno.left(bueno.size() / 2) << "damaged";
        QTest::newRow("one byte changed") << QByteArray(bueno).replace(bueno.size() - 40, 1, "\x7f") << "damaged";
        // One extra byte shifts the last four, where the checksum is looked for.
        QTest::newRow("trailing bytes") << bueno + "x" << "damaged";
    }
    void rechazados() {
        QFETCH(QByteArray, Contenido);
        QFETCH(QString, Motivo);
        const QString f = m_dir.filePath(QStringLiteral("malo.qrp"));
        QFile w(f);
        QVERIFY(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(Contenido);
        // Closing writes out what is still buffered, so the loader sees the whole content.
        w.close();
        try {
            tInforme::Cargar_Qrp(f);
            // Reached when the loader accepted the file, which fails the row.
            QFAIL("loaded");
        } catch (const std::runtime_error& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(Motivo), e.what());
        }
    }

    // Small files whose pictures would take hundreds of megabytes once decoded are refused
    // before decoding, by the page's allowance or the file's; pictures within both load.
    void imagenes_grandes_data() {
        QTest::addColumn<QString>("Fichero");
        QTest::addColumn<QString>("Motivo");
        // The reason names the page where loading stopped: the first file goes over the allowance
        // of a single page, the second over that of the whole report at its third page. An empty
        // reason means the file must load.
        QTest::newRow("a page of large pictures") << "page-of-large-pictures.qrp" << "on page 1, the pictures of the page";
        QTest::newRow("many pages of large pictures") << "many-large-pictures.qrp" << "on page 3, the pictures of the report";
        QTest::newRow("pictures within the allowance") << "two-large-pictures.qrp" << "";
    }
    void imagenes_grandes() {
        QFETCH(QString, Fichero);
        QFETCH(QString, Motivo);
        const QString f = QFINDTESTDATA(QStringLiteral("fixtures/qrp/") + Fichero);
        QVERIFY(!f.isEmpty());
        // The fixtures must stay small on disk: a 4000 x 4000 picture is 16 million pixels, about
        // 64 MB at four bytes each.
        QVERIFY(QFileInfo(f).size() < 200'000);
        try {
            auto r = tInforme::Cargar_Qrp(f);
            QVERIFY2(Motivo.isEmpty(), "loaded");
            QCOMPARE(r->Paginas(), 2);
            QCOMPARE(r->Pagina(1)->Elementos.value(0).Imagen.size(), QSize(4000, 4000));
        } catch (const std::runtime_error& e) {
            QVERIFY2(!Motivo.isEmpty(), e.what());
            QVERIFY2(QString::fromUtf8(e.what()).contains(Motivo), e.what());
        }
    }

    // A picture put on a page is kept at no more than 300 dpi over its rectangle, so that what
    // the program saves it can load again.
    void imagen_a_300_ppp() {
        tPaginaInforme p;
        QImage grande(6000, 3000, QImage::Format_RGB32);
        grande.fill(Qt::darkGreen);
        p.Imagen(QRect(0, 0, 1000, 500), grande);  // 10 x 5 cm
        // 10 cm at 300 dpi are 1181.1 pixels and 5 cm are 590.6; both are rounded up, giving 1182
        // x 591.
        QCOMPARE(p.Elementos.value(0).Imagen.size(), QSize(1182, 591));
        QImage pequena(40, 20, QImage::Format_RGB32);
        p.Imagen(QRect(0, 0, 1000, 500), pequena);
        // A picture below the limit keeps its size; it is not enlarged to fill the rectangle.
        QCOMPARE(p.Elementos.value(1).Imagen.size(), QSize(40, 20));
        QString motivo;
        // The allowance goes in as the pixels still free and comes back less those of the pictures
        // read, so one counter can be carried from page to page.
        qint64 libres = tInforme::MAX_PIXELES_QRP;
        tPaginaInforme leida;
        QVERIFY(leida.Leer(p.Escribir(), &libres, &motivo));
        // 1182 x 591 and 40 x 20 make 698,562 + 800 = 699,362 pixels taken.
        QCOMPARE(libres, tInforme::MAX_PIXELES_QRP - 1182 * 591 - 40 * 20);
    }

    // 2,000 seeded mutations of a sound file: each is refused with a reason or loads and paints;
    // half of them have their checksum made right again, so the page reader itself meets them.
    void mutaciones() {
        auto inf = Dos_Paginas();
        tPaginaInforme foto;
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::blue);
        foto.Imagen(QRect(0, 0, 80, 80), img);
        inf->Anadir_Pagina(foto);
        const QString bueno_f = m_dir.filePath(QStringLiteral("semilla.qrp"));
        inf->Guardar_Qrp(bueno_f);
        const QByteArray bueno = Leer(bueno_f);
        // The fixed seed gives the same mutations on every run, so a failure can be repeated.
        QRandomGenerator azar(20261213);
        const QString f = m_dir.filePath(QStringLiteral("mutado.qrp"));
        int cargados = 0, rechazados = 0;
        for (int n = 0; n < 2000; ++n) {
            QByteArray m = bueno;
            // One to four changes: a byte replaced at random, a byte set to 0xFF, the end cut off,
            // or a byte inserted.
            const int cambios = 1 + int(azar.bounded(4));
            for (int c = 0; c < cambios; ++c) {
                const int i = int(azar.bounded(m.size()));
                switch (azar.bounded(4)) {
                    case 0: m[i] = char(azar.bounded(256)); break;
                    case 1: m[i] = char(0xFF); break;
                    case 2: m.truncate(i); break;
                    case 3: m.insert(i, char(azar.bounded(256))); break;
                }
                // Cutting at position 0 leaves nothing, and the next change would have no position
                // to choose. This break leaves the loop of changes, being outside the switch.
                if (m.isEmpty()) break;
            }
            // The last four bytes are the CRC-32 of all those before them, low byte first. In even
            // rounds they are overwritten with the right value, even where a cut has left other
            // data there; the odd rounds test the checksum itself.
            if (n % 2 == 0 && m.size() > 4) {
                const quint32 crc = quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(m.constData()), uInt(m.size() - 4)));
                qToLittleEndian(crc, m.data() + m.size() - 4);
            }
            QFile w(f);
            QVERIFY(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
            w.write(m);
            w.close();
            try {
                auto r = tInforme::Cargar_Qrp(f);
                QImage lienzo(60, 80, QImage::Format_RGB32);
                QPainter p(&lienzo);
                for (int i = 0; i < r->Paginas(); ++i) {
                    // Loading is not enough: a damaged element could still do harm when used, so
                    // each page is painted and its text lines are taken too. At 0.02 an A4 page is
                    // about 42 x 59 pixels and fits the canvas.
                    r->Pintar_Pagina(p, i, 0.02);
                    r->Pagina(i)->Lineas_Texto(i + 1, r->Paginas());
                }
                ++cargados;
            } catch (const std::runtime_error& e) {
                // A refusal must be a runtime_error with some text; an exception of another type
                // is not caught here and fails the test.
                QVERIFY(qstrlen(e.what()) > 0);
                ++rechazados;
            }
        }
        QCOMPARE(cargados + rechazados, 2000);
        // The odd rounds are 1000, so more than 1000 refusals means that some files with a correct
        // checksum were refused as well, by the checks behind it.
        QVERIFY(rechazados > 1000);
    }
};

// The macro supplies main with the application object that the widgets and fonts need. The moc
// file is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(tst_Informe)
#include "tst_Informe.moc"
