// The document editor's view settings, commands and printing: the settings block read into
// the actions and written at close (also with the option to remember them off), the toolbars'
// places, the show-tags rule; a document made with the editor's commands stored in a book's
// record on each engine and read back whole; the table of contents created and updated; the
// print-pages dialog and the print parameters reset after every print; the print preview's
// placement; and Create PDF over an existing file and into a folder that cannot take it.
#include "data/ModuloDatos.h"
#include "documents/EditarDocRtfPages.h"
#include "documents/EditorRtf.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/richtext/DatosDocRtf.h"
#include "platform/richtext/DialogoBuscarRtf.h"
#include "platform/richtext/DialogoTablaRtf.h"
#include "platform/richtext/EditorRtfPaginado.h"
#include "platform/richtext/EsquemaRtf.h"
#include "platform/richtext/IndiceRtf.h"
#include "platform/richtext/ObjetosRtf.h"
#include "platform/richtext/ReglaRtf.h"
#include "platform/richtext/VistaPreviaRtf.h"
#include "base/Avisos.h"
#include "base/ConfigDocRtf.h"
#include "base/Configuracion.h"
#include "shell/Comun.h"
#include "shell/IconosPrograma.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/EditorPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RecortesVentana.h"
#include "tests/common/GuionModal.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/RespuestaModal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextTable>
#include <QToolBar>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The tests queue their steps with Con_Editor and then call this. Results gathered in locals are
// read right after it returns, so the call has to last until the editor has closed.
bool Editar_Fichero() { return Editar_Documento_Rtf(1, nullptr, QStringLiteral("mDocRtf"), false, false, QString()); }

// Closes the editor from inside a queued step. The recorder is primed with one true answer and
// must be alive while the exit action runs, so that a question raised on closing gets its answer
// from here instead of waiting for a user.
void Salir(TFormEditarDocRtf* E) {
    tGrabadorAvisos descartar({true});
    E->AccExit->trigger();
}

// The text goes to standard output ("-") and not to a file, so there is nothing to delete
// afterwards. A missing program gives an empty string, the same as a PDF without text, so callers
// look for the program themselves before they judge the text.
QString Pdftotext(const QString& Pdf) {
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (programa.isEmpty()) return QString();
    QProcess p;
    p.start(programa, {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the "Pages:" line that pdfinfo prints: "Pages:  4" gives 4. If the program is missing or
// cannot read the file, there is no such line and the result is -1, which cannot be mistaken for a
// real count.
int Paginas_Pdf(const QString& Pdf) {
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    QProcess p;
    p.start(programa, {Pdf});
    p.waitForFinished(60000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Prints into a PDF file; fails when asked for its Fallar_En-th new page.
class tDestinoPdf : public tDestinoImpresionRtf {
   public:
    // The resolution is fixed in the constructor, before any painter can be opened on the writer,
    // so the layout and the painting see the same 300 dots per inch.
    tDestinoPdf(const QString& Fichero, int Fallar_En) : m_w(Fichero), m_fallar(Fallar_En) { m_w.setResolution(300); }
    QPagedPaintDevice* Dispositivo() override { return &m_w; }
    // The counter goes up before the comparison. With Fallar_En 1 the first call returns false and
    // the base class is not asked for a page; with 0 the counter runs 1, 2, 3 and never matches,
    // so 0 means a printer that does not fail.
    bool Nueva_Pagina() override { return ++m_nuevas != m_fallar && tDestinoImpresionRtf::Nueva_Pagina(); }

   private:
    QPdfWriter m_w;
    int m_fallar, m_nuevas = 0;
};

// Body pages "Page text N", each after a page break.
void Escribir_Paginas(TFormEditarDocRtf* E, int Paginas) {
    // Replaces the whole body, whatever it held. Each page is exactly one paragraph, so page N is
    // block number N - 1 until something else is inserted; pdf_esquema_miniaturas relies on this
    // to find its pages.
    QTextCursor c(E->Cuerpo());
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    for (int i = 1; i <= Paginas; ++i) {
        // Clearing the document leaves one empty block, and page 1 is written into it. Only the
        // later pages insert a block with a break, so 4 pages make 4 blocks and 3 breaks; a break
        // on the first one too could put an empty page in front.
        if (i > 1) {
            QTextBlockFormat f;
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.insertBlock(f);
        }
        c.insertText(QStringLiteral("Page text %1").arg(i));
    }
}

// Counts paragraphs that carry the break-before flag, not pages. The policy is a set of flags, so
// it is tested with a mask and a paragraph that also breaks after itself is still counted.
int Saltos_Pagina(const QTextDocument* D) {
    int n = 0;
    for (QTextBlock b = D->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ++n;
    return n;
}


// The outline a PDF reader finds in a file (poppler's XML output): each item's level from 0,
// title and page from 1, in reading order.
QStringList Esquema_Pdf(const QString& Pdf) {
    // pdftohtml writes its XML as x.xml in a temporary folder that goes away on return. If the
    // program is missing or fails, the file is not there and the list holds just "no XML", so the
    // caller's comparison shows the reason.
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdftohtml"));
    QTemporaryDir dir;
    QProcess p;
    p.start(programa, {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-q"), Pdf, dir.filePath(QStringLiteral("x"))});
    p.waitForFinished(60000);
    QFile f(dir.filePath(QStringLiteral("x.xml")));
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("no XML")};
    QStringList r;
    QXmlStreamReader x(&f);
    // The depth counts the open outline elements. It starts at -1 so that items directly in the
    // outermost one are at level 0, and an outline nested in it raises them to 1.
    int nivel = -1;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("outline")) ++nivel;
        else if (x.isEndElement() && x.name() == QLatin1String("outline")) --nivel;
        else if (x.isStartElement() && x.name() == QLatin1String("item")) {
            // The page has to be taken before the text: readElementText moves the reader on to the
            // item's end tag, where the attributes are no longer available. An item comes out as,
            // for example, "0 First chapter p1".
            const QString pagina = x.attributes().value(QLatin1String("page")).toString();
            r << QStringLiteral("%1 %2 p%3").arg(nivel).arg(x.readElementText()).arg(pagina);
        }
    }
    return r;
}

// The thumbnails of a PDF file's pages: for each page in order, the size of the picture its
// /Thumb names, read straight from the file's last version of each object.
QList<QSize> Miniaturas_Pdf(const QByteArray& Pdf) {
    // Objects are keyed by number and inserted in file order, so an object that is written again
    // further down replaces its earlier form.
    QHash<int, QByteArray> objetos;  // the last definition of each object wins
    // The lazy match goes on until a ">>" followed directly by "stream" or "endobj", so
    // dictionaries nested inside an object do not cut it short. The dot has to match line ends
    // too, because a dictionary can span lines. Latin-1 gives each byte one character, so binary
    // streams do not upset the search.
    const QRegularExpression obj(QStringLiteral("(\\d+) 0 obj\\s*(<<.*?>>)\\s*(stream|endobj)"),
                                 QRegularExpression::DotMatchesEverythingOption);
    for (auto it = obj.globalMatch(QString::fromLatin1(Pdf)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        objetos.insert(m.captured(1).toInt(), m.captured(2).toLatin1());
    }
    // Follows a key to the object number it names: "/Pages 2 0 R" gives 2. Without the key it
    // gives -1, for which the table holds no object; the lookup then returns an empty array and
    // the next step finds nothing either.
    auto ref = [](const QByteArray& D, const QString& Clave) {
        const QRegularExpressionMatch m = QRegularExpression(QRegularExpression::escape(Clave) + QStringLiteral("\\s+(\\d+) 0 R"))
                                              .match(QString::fromLatin1(D));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    // Reads a plain number after a key, as in "/Height 128", or -1 if it is absent. A page without
    // a thumbnail therefore still adds an entry, of size -1 by -1: the list keeps one entry per
    // page and the size check is what fails.
    auto num = [](const QByteArray& D, const QString& Clave) {
        const QRegularExpressionMatch m =
            QRegularExpression(QRegularExpression::escape(Clave) + QStringLiteral("\\s+(\\d+)")).match(QString::fromLatin1(D));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    QList<QSize> r;
    // From here the path is trailer, catalogue, page tree, page, thumbnail. Each reference in
    // /Kids is taken to be a page, in the order listed, so the result is in page order for a tree
    // with a single level.
    const QRegularExpressionMatch raiz = QRegularExpression(QStringLiteral("/Root (\\d+) 0 R")).match(QString::fromLatin1(Pdf));
    const QByteArray catalogo = objetos.value(raiz.captured(1).toInt());
    const QByteArray paginas = objetos.value(ref(catalogo, QStringLiteral("/Pages")));
    const QRegularExpressionMatch kids = QRegularExpression(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]")).match(QString::fromLatin1(paginas));
    for (auto it = QRegularExpression(QStringLiteral("(\\d+) 0 R")).globalMatch(kids.captured(1)); it.hasNext();) {
        const QByteArray pagina = objetos.value(it.next().captured(1).toInt());
        const QByteArray img = objetos.value(ref(pagina, QStringLiteral("/Thumb")));
        r << QSize(num(img, QStringLiteral("/Width")), num(img, QStringLiteral("/Height")));
    }
    return r;
}

// The state that a print has to leave behind: all pages, one copy, both kinds of page and no
// mirrored margins. imprimir_paginas checks it after prints that succeed and after one that fails.
bool Parametros_Limpios(const tParametrosImpresionRtf& P) { return P.Todas && P.Copias == 1 && P.Caras == 0 && !P.Espejo; }

}  // namespace

// The tests share one pattern: queue the steps for the open editor, open it, let the last step
// close it, then compare the values the steps copied into locals. Widgets must be read within the
// steps, since they belong to an editor that is closed by the time of the comparisons. A failing
// QVERIFY returns only from the function it stands in, so inside a step it ends that step and not
// the test.
class tst_EditorRtfVista : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;

   private Q_SLOTS:
    // Runs once before all the tests. Test mode moves the standard paths away from the user's own
    // settings and data, and the variable is removed so that a value inherited from the shell
    // cannot change how messages behave. The function registered is the one Editar_Fichero calls
    // directly.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        Registrar_Editor_Documento_Rtf(&Editar_Documento_Rtf);
    }
    // Qt Test calls this before each test and before each data row, so a row starts with a new
    // program folder, default settings and both "remember" options on, whatever the row before it
    // changed.
    void init() {
        m_programa = Nueva_Carpeta_Programa_Prueba();
        Editor_Prueba_Por_Defecto();
        Opciones.fRecordarParametros = 1;
        Opciones.fRecordarPosiciones = 1;
        // A test may leave behind a factory that captures its own locals by reference. Clearing it
        // here keeps a later print from calling it after those locals are gone.
        TFormEditarDocRtf::Crear_Destino_Impresion = nullptr;
    }
    // Runs after each row, also when the row failed. The autosave file is removed so that the next
    // editor does not start with one left by this row, and its path is asked for while the program
    // folder still exists.
    void cleanup() {
        QFile::remove(Fichero_Autoguardado());
        m_programa.reset();
    }

    // Each byte of the block checks its action when the editor opens.
    void bloque_a_acciones_data() {
        // The columns are the position in the settings block, the value put there, the object name
        // of the action and whether that action must then be checked.
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("valor");
        QTest::addColumn<QString>("accion");
        QTest::addColumn<bool>("marcada");
        QTest::newRow("bookmarks") << 279 << 1 << "AccShowBookmarks" << true;
        QTest::newRow("gridlines off") << 280 << 0 << "AccShowGridlines" << false;
        QTest::newRow("special") << 281 << 1 << "AccShowSpecial" << true;
        QTest::newRow("anchors") << 282 << 1 << "AccShowAnchors" << true;
        QTest::newRow("word wrap") << 283 << 1 << "AccWordWrap" << true;
        QTest::newRow("rulers off") << 286 << 0 << "AccShowRulers" << false;
        QTest::newRow("pages") << 287 << 1 << "AccShowPages" << true;
        QTest::newRow("gutter") << 288 << 1 << "AccShowGutter" << true;
        QTest::newRow("area") << 289 << 1 << "AccShowArea" << true;
        QTest::newRow("hidden") << 291 << 1 << "AccShowHidden" << true;
        // Byte 292 is a choice and not a switch: 0 selects the normal layout and 2 the page
        // layout. Byte 296 works in the same way for the zoom, with 1 for page width and 2 for the
        // full page.
        QTest::newRow("normal layout") << 292 << 0 << "AccNormalLayout" << true;
        QTest::newRow("page layout") << 292 << 2 << "AccPageLayout" << true;
        QTest::newRow("page width") << 296 << 1 << "AccZoomWidth" << true;
        QTest::newRow("full page") << 296 << 2 << "AccZoomPage" << true;
        QTest::newRow("centimetres") << 300 << 1 << "AccCentimeters" << true;
        QTest::newRow("embedded") << 301 << 1 << "AccEmbeddedGraphics" << true;
        QTest::newRow("wysiwyg") << 306 << 1 << "AccWysiwyg" << true;
        QTest::newRow("toolbar hidden") << 18 << 0 << "AccToolbar_tbView" << false;
    }
    void bloque_a_acciones() {
        QFETCH(int, byte);
        QFETCH(int, valor);
        QFETCH(QString, accion);
        QFETCH(bool, marcada);
        Opciones.ConfigDocRtf.b[byte] = static_cast<unsigned char>(valor);
        // The starting values are chosen to fail. The state begins as the opposite of what is
        // expected and both visibility flags begin true, so if the steps do not run or the action
        // is not found the test cannot pass by accident.
        bool hallada = false, estado = !marcada, barra = true, reglas = true;
        Con_Editor([&](TFormEditarDocRtf* e) {
            auto* a = e->findChild<QAction*>(accion);
            hallada = a;
            if (a) estado = a->isChecked();
            barra = e->tbView->isVisible();
            reglas = e->RulerH->isVisible();
            Salir(e);
        });
        Editar_Fichero();
        QVERIFY(hallada);
        QCOMPARE(estado, marcada);
        // For the view toolbar and the rulers a cleared action is not enough: the widget itself
        // must be hidden as well.
        if (accion == QLatin1String("AccToolbar_tbView")) QVERIFY(!barra);
        if (accion == QLatin1String("AccShowRulers")) QVERIFY(!reglas);
        // Written back as it was read.
        QCOMPARE(int(Opciones.ConfigDocRtf.b[byte]), valor);
    }

    // With the option to remember the settings off, the editor opens with the defaults (the
    // stored block untouched), and the choices made are still written at close.
    void defectos_sin_opcion() {
        // The stored block is filled with choices that differ from what the editor must show:
        // layout 0, a hidden toolbar, an interval of 1200000 and no rulers. If any of them were
        // applied in spite of the option, one of the flags below would stay false.
        Opciones.fRecordarParametros = 0;
        tConfigDocRtf c = Leer_Config_DocRtf(Opciones.ConfigDocRtf);
        c.Diseno = 0;
        c.Barras[2].Visible = false;
        c.Intervalo_Autoguardado = 1200000;
        c.VerReglas = false;
        Escribir_Config_DocRtf(c, Opciones.ConfigDocRtf);
        // A byte copy of the block, compared while the editor is still open. It cannot be compared
        // afterwards, because closing the editor writes the block.
        const QByteArray antes(reinterpret_cast<const char*>(Opciones.ConfigDocRtf.b), TAMANIO_CONFIG_DOCRTF);
        bool completa = false, vista = false, cinco = false, reglas = false, intacto = false;
        Con_Editor([&](TFormEditarDocRtf* e) {
            completa = e->AccFullLayout->isChecked();
            vista = e->tbView->isVisible();
            cinco = e->findChild<QAction*>(QStringLiteral("AccAutoSave5"))->isChecked();
            reglas = e->RulerH->isVisible();
            intacto = QByteArray(reinterpret_cast<const char*>(Opciones.ConfigDocRtf.b), TAMANIO_CONFIG_DOCRTF) == antes;
            // These choices must reach the block although the option is off: the option governs
            // reading on opening, not writing on closing.
            e->AccPageLayout->trigger();
            e->findChild<QAction*>(QStringLiteral("AccAutoSave10"))->trigger();
            e->AccShowGutter->trigger();
            Salir(e);
        });
        Editar_Fichero();
        QVERIFY(completa);
        QVERIFY(vista);
        QVERIFY(cinco);
        QVERIFY(reglas);
        QVERIFY(intacto);
        const tConfigDocRtf d = Leer_Config_DocRtf(Opciones.ConfigDocRtf);
        // Layout 2 comes from AccPageLayout and 600000 from the ten-minute choice, at 60000 a
        // minute. The toolbar was stored as hidden but opened visible by default, and it is stored
        // as visible now: closing writes what the editor shows, not what it found.
        QCOMPARE(d.Diseno, 2);
        QCOMPARE(d.Intervalo_Autoguardado, 600000);
        QVERIFY(d.VerMargen);
        QVERIFY(d.Barras[2].Visible);
    }

    // An interval that is none of the choices shows "Disabled" and is stored back as 0.
    void autoguardado_fuera_de_lista() {
        tConfigDocRtf c = Leer_Config_DocRtf(Opciones.ConfigDocRtf);
        // 180000 would be three minutes, at the 60000 a minute that the ten-minute choice uses.
        // The value is written through the settings structure, so the editor meets it just as it
        // would meet one stored earlier.
        c.Intervalo_Autoguardado = 180000;
        Escribir_Config_DocRtf(c, Opciones.ConfigDocRtf);
        bool desactivado = false, temporizador = true;
        QString titulo;
        Con_Editor([&](TFormEditarDocRtf* e) {
            desactivado = e->AccAutoSaveDisabled->isChecked();
            titulo = e->MenuAutoSave->title();
            temporizador = e->Timer_Autoguardado()->isActive();
            Salir(e);
        });
        Editar_Fichero();
        QVERIFY(desactivado);
        QVERIFY(!temporizador);
        QCOMPARE(titulo, QStringLiteral("Auto save (disabled)"));
        // The odd interval is not carried along: after one opening and closing the block agrees
        // with the menu, and the next opening finds plain 0.
        QCOMPARE(Leer_Config_DocRtf(Opciones.ConfigDocRtf).Intervalo_Autoguardado, 0);
    }

    // A toolbar whose row and position are 0 keeps its designed row; one with a place of its
    // own goes there; the places read back at close.
    void lugar_de_las_barras() {
        tConfigDocRtf c = Leer_Config_DocRtf(Opciones.ConfigDocRtf);
        c.Barras[0].Fila = 1;  // tbFile to the second row
        c.Barras[0].Posicion = 1;
        Escribir_Config_DocRtf(c, Opciones.ConfigDocRtf);
        // The starting values differ so that the equalities below fail if the steps do not run: -1
        // for the file bar is not equal to -2 for the style bar.
        int y_file = -1, y_edit = -1, y_style = -2, y_bookmark = -3;
        Con_Editor([&](TFormEditarDocRtf* e) {
            y_file = e->tbFile->y();
            y_edit = e->tbEdit->y();
            y_style = e->tbStyle->y();
            y_bookmark = e->tbBookmark->y();
            Salir(e);
        });
        Editar_Fichero();
        // Equal heights mean the same row. The file bar has moved down to the row that the style
        // and bookmark bars share, while the edit bar stays in the row above.
        QCOMPARE(y_file, y_style);
        QCOMPARE(y_bookmark, y_style);
        QVERIFY(y_edit < y_style);
        const tConfigDocRtf d = Leer_Config_DocRtf(Opciones.ConfigDocRtf);
        // Rows count from 0. What is stored is the row a bar really occupies, so a bar left in its
        // designed second row comes back as 1.
        QCOMPARE(d.Barras[0].Fila, 1);
        QCOMPARE(d.Barras[1].Fila, 0);
        QCOMPARE(d.Barras[9].Fila, 1);
    }

    // Show tags sets the three marks; clearing one of them clears show tags.
    void regla_de_etiquetas() {
        bool tres = false, quitada = true, sigue = true;
        Con_Editor([&](TFormEditarDocRtf* e) {
            e->AccShowTags->trigger();
            tres = e->AccShowSpecial->isChecked() && e->AccShowBookmarks->isChecked() && e->AccShowAnchors->isChecked();
            // Only the bookmark mark is cleared. Show tags has to go off with it, since it stands
            // for all three together, but the special characters must stay on: the rule does not
            // clear the other marks.
            e->AccShowBookmarks->trigger();
            quitada = e->AccShowTags->isChecked();
            sigue = e->AccShowSpecial->isChecked();
            Salir(e);
        });
        Editar_Fichero();
        QVERIFY(tres);
        QVERIFY(!quitada);
        QVERIFY(sigue);
        QVERIFY(!Leer_Config_DocRtf(Opciones.ConfigDocRtf).VerEtiquetas);
    }

    // A document made with the editor's commands is in the book's record after "Save and
    // exit", and comes back whole in the view command.
    void documento_en_registro_data() {
        QTest::addColumn<QString>("motor");
        // The row's name selects the database engine. The body does not read the column by name;
        // the MODULO macro at its top provides the module m that the rest of the test works on.
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }
    void documento_en_registro() {
        MODULO(p);
        // The document is stored in a record, so there must be a book first, and the query has to
        // be open on it before the command is called.
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {QStringLiteral("Aelita")});
        m.QryLibros->SQL = QStringList{QStringLiteral("select * from BdLibros")};
        m.QryLibros->Open();
        QVERIFY(!m.QryLibros->IsEmpty());
        QTemporaryDir dir;
        // The picture is inserted as a link, and the reopened document is compared by this path.
        // The folder is therefore declared at the level of the test, so that it outlives both
        // openings of the editor.
        const QString foto = dir.filePath(QStringLiteral("cover.png"));
        QImage img(30, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(foto));
        // Taken before the editor opens, for two checks at the end: the bookmark must carry this
        // very name, and the next proposal must be one number higher.
        const QString propuesto = TFormEditarDocRtf::Nombre_Marcador_Propuesto();
        tPaginaRtf pagina;
        pagina.Ancho = 16838;
        pagina.Alto = 11906;
        pagina.Horizontal = true;
        pagina.Izquierda = 1134;
        Con_Editor([&](TFormEditarDocRtf* e) {
            tGrabadorAvisos avisos({true});
            // The page set here is wider than it is high and marked as horizontal, with a left
            // margin of its own, so a record that came back with default page settings would not
            // compare equal.
            e->mDocRtf->Fijar_Pagina(pagina);
            QTextCursor c(e->Cuerpo());
            c.insertText(QStringLiteral("Chapter"));
            Fijar_Nivel_Esquema(c, 0);
            c.insertBlock();
            c.insertText(QStringLiteral("Section"));
            Fijar_Nivel_Esquema(c, 1);
            e->Estilo_Esquema(true);
            c.insertBlock();
            // insertBlock copies the format of the paragraph before it. Without level -1 here,
            // "Marked" would stay a heading like "Section".
            Fijar_Nivel_Esquema(c, -1);
            c.insertText(QStringLiteral("Marked"));
            // c is a cursor of its own, and moving it does not move the editor's. The editor's
            // methods work at the cursor of the widget, so it has to be handed over before each of
            // them.
            e->mDocRtf->setTextCursor(c);
            e->Insertar_Marcador(QString());  // an empty name inserts nothing
            e->Insertar_Marcador(TFormEditarDocRtf::Nombre_Marcador_Propuesto());
            c.movePosition(QTextCursor::End);
            c.insertBlock();
            e->mDocRtf->setTextCursor(c);
            QVERIFY(e->Insertar_Imagen(foto, true));
            c.movePosition(QTextCursor::End);
            Insertar_Tabla_Rtf(c, 1, 2, true);
            e->mDocRtf->setTextCursor(c);
            // Works on the table cell that holds the editor's cursor. Value 1 is the middle: the
            // reopened document must show AlignMiddle in cell (0, 0).
            e->Alinear_Celdas(1);
            e->AccHFNotFirst->trigger();
            // The footer is a document separate from the body. It has to be the area being edited
            // before a cursor that belongs to it can be given to the widget, and AccEditBody goes
            // back to the body before saving.
            e->AccEditFooter->trigger();
            QTextCursor pie(e->Pie());
            pie.insertText(QStringLiteral("Folio "));
            e->mDocRtf->setTextCursor(pie);
            e->Insertar_Campo(int(tCampoRtf::Pagina));
            e->AccEditBody->trigger();
            QVERIFY(e->AccSaveExit->isEnabled());
            e->AccSaveExit->trigger();
        });
        // The first argument is the mode: 1 edits and 0 views. Saving makes the command return
        // true, while the later call with 0, left through the plain exit, must return false.
        QVERIFY(Comando_Documento_Rtf(1, m.QryLibros, m.QryLibrosVivo, QStringLiteral("mDocRtf")));

        bool pagina_ok = false, cabeceras_ok = false, imagen_ok = false, celda_ok = false;
        QString marcador, numero, pie_texto;
        Con_Editor([&](TFormEditarDocRtf* e) {
            pagina_ok = e->mDocRtf->Pagina() == pagina;
            cabeceras_ok = e->AccHFNotFirst->isChecked();
            const QList<tMarcadorRtf> ms = Marcadores_Rtf(e->Cuerpo());
            marcador = ms.isEmpty() ? QString() : ms.first().Nombre;
            // One pass over the paragraphs collects three checks: the number of the "Section"
            // heading, the picture's path together with its linked mark, and the alignment of the
            // table's cell. Each flag starts false or empty, so an element that was lost fails its
            // own check.
            for (QTextBlock b = e->Cuerpo()->begin(); b.isValid(); b = b.next()) {
                if (b.text() == QLatin1String("Section")) numero = Numero_Parrafo(b).trimmed();
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    if (it.fragment().charFormat().isImageFormat())
                        imagen_ok = it.fragment().charFormat().toImageFormat().name() == foto &&
                                    it.fragment().charFormat().boolProperty(PropRtf::Vinculada);
                if (QTextTable* t = QTextCursor(b).currentTable())
                    celda_ok = t->cellAt(0, 0).format().verticalAlignment() == QTextCharFormat::AlignMiddle;
            }
            // A field is an object in the text and not plain characters, so its fragment is noted
            // as "#". "Folio #" then proves that the page number came back as a field and was not
            // frozen into a digit.
            for (QTextBlock b = e->Pie()->begin(); b.isValid(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    pie_texto += it.fragment().charFormat().objectType() == ObjCampo ? QStringLiteral("#")
                                                                                      : it.fragment().text();
            e->AccExit->trigger();
        });
        QVERIFY(!Comando_Documento_Rtf(0, m.QryLibros, m.QryLibrosVivo, QStringLiteral("mDocRtf")));
        QVERIFY(pagina_ok);
        QVERIFY(cabeceras_ok);
        QCOMPARE(marcador, propuesto);
        // "Section" is the first heading of level 1 under the first one of level 0, which makes it
        // 1.1.
        QCOMPARE(numero, QStringLiteral("1.1."));
        QVERIFY(imagen_ok);
        QVERIFY(celda_ok);
        QCOMPARE(pie_texto, QStringLiteral("Folio #"));
        // Asking for a name does not use it up: it was asked for twice, here and at the insertion,
        // and the bookmark still got the first proposal. Inserting moves the number on by one, so
        // "Book3" is followed by "Book4"; mid(4) drops the word "Book". The empty name tried
        // before used no number.
        QCOMPARE(TFormEditarDocRtf::Nombre_Marcador_Propuesto(),
                 QStringLiteral("Book%1").arg(propuesto.mid(4).toInt() + 1));
    }

    // The table of contents: created at the start with one page break after it, then updated in
    // place after its own question, following a heading that was retitled.
    void tabla_de_contenido() {
        int saltos_1 = -1, saltos_2 = -1;
        QString texto_1, texto_2;
        // The first two answers go to the two calls of Tabla_Contenido, one to create and one to
        // update, and their questions are compared as Textos 0 and 1 after the editor has closed.
        tGrabadorAvisos avisos({true, true, true});
        Con_Editor([&](TFormEditarDocRtf* e) {
            QTextCursor c(e->Cuerpo());
            c.insertText(QStringLiteral("Origins"));
            Fijar_Nivel_Esquema(c, 0);
            c.insertBlock();
            Fijar_Nivel_Esquema(c, -1);
            c.insertText(QStringLiteral("Some text."));
            c.insertBlock();
            c.insertText(QStringLiteral("Stars"));
            Fijar_Nivel_Esquema(c, 1);
            c.insertBlock();
            Fijar_Nivel_Esquema(c, -1);
            c.insertText(QStringLiteral("More text."));
            QVERIFY(e->Tabla_Contenido());
            saltos_1 = Saltos_Pagina(e->Cuerpo());
            texto_1 = e->Cuerpo()->toPlainText();
            // The search runs from the end and needs the exact text, so it finds the heading in
            // the body. The line in the contents comes earlier and has a tab and a page number
            // after the title.
            for (QTextBlock b = e->Cuerpo()->lastBlock(); b.isValid(); b = b.previous())
                if (b.text() == QLatin1String("Origins")) {
                    QTextCursor r(b);
                    // The selection stops at the end of the paragraph and leaves out its
                    // separator, so the new title goes into the same paragraph and keeps the level
                    // that makes it a heading.
                    r.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                    r.insertText(QStringLiteral("Beginnings"));
                    break;
                }
            QVERIFY(e->Tabla_Contenido());
            saltos_2 = Saltos_Pagina(e->Cuerpo());
            texto_2 = e->Cuerpo()->toPlainText();
            Salir(e);
        });
        Editar_Fichero();
        QCOMPARE(avisos.Textos.value(0),
                 QStringLiteral("Do you want to create the Table of Contents at the beginning of the document?"));
        QCOMPARE(avisos.Textos.value(1), QStringLiteral("Do you want to update the Table of Contents"));
        // One break after creating and still one after updating: the old contents are replaced,
        // not followed by a second set with a break of its own.
        QCOMPARE(saltos_1, 1);
        QCOMPARE(saltos_2, 1);
        QVERIFY2(Texto_Visible_Rtf(texto_1).startsWith(QStringLiteral("Table Of Contents:")), qPrintable(texto_1));
        // The contents fill page 1 and end with the page break, so a document as short as this has
        // both of its headings on page 2.
        QVERIFY(Texto_Visible_Rtf(texto_2).contains(QRegularExpression(QStringLiteral("Beginnings\\t2"))));
        // Every heading has its line, in order, each with its page.
        QVERIFY2(Texto_Visible_Rtf(texto_2).contains(QRegularExpression(QStringLiteral("Beginnings\\t2\\n.*Stars\\t2\\n"))),
                 qPrintable(texto_2));
        // Looks only at the text before the first "Beginnings", where a line left over from the
        // old contents would stand.
        QVERIFY(!Texto_Visible_Rtf(texto_2.section(QStringLiteral("Beginnings"), 0, 0)).contains(QStringLiteral("Origins")));
    }

    // A page break starts one page: the paragraphs Enter makes after it do not each start another.
    void salto_de_pagina_no_se_hereda() {
        int saltos = -1, paginas = -1;
        Con_Editor([&](TFormEditarDocRtf* e) {
            // The text is typed through the widget and not inserted with a cursor, because the
            // rule under test belongs to how the editor handles the Enter key.
            Teclear(e->mDocRtf, QStringLiteral("One"));
            e->AccInsPageBreak->trigger();
            Teclear(e->mDocRtf, QStringLiteral("Two"));
            QTest::keyClick(e->mDocRtf, Qt::Key_Return);
            Teclear(e->mDocRtf, QStringLiteral("Three"));
            QTest::keyClick(e->mDocRtf, Qt::Key_Return);
            saltos = Saltos_Pagina(e->Cuerpo());
            paginas = e->mDocRtf->Paginas();
            Salir(e);
        });
        Editar_Fichero();
        // If the break were inherited, "Two", "Three" and the last empty paragraph would each
        // carry one, giving 3 breaks and 4 pages instead of 1 and 2.
        QCOMPARE(saltos, 1);
        QCOMPARE(paginas, 2);
    }

    // Even pages with mirrored margins, then a plain print of all pages; a printer failing
    // half-way; the print-pages dialog with a page list, and a list that does not hold.
    void imprimir_paginas() {
        QTemporaryDir dir;
        int fallos = 0;
        QString fichero;
        int n = 0;
        // The factory captures by reference, so it uses the value that fallos has when a print
        // starts, and fichero afterwards names the newest file. Each destination gets a file of
        // its own, so a failed print cannot spoil one that is still to be read.
        TFormEditarDocRtf::Crear_Destino_Impresion = [&]() -> std::unique_ptr<tDestinoImpresionRtf> {
            fichero = dir.filePath(QStringLiteral("print%1.pdf").arg(++n));
            return std::make_unique<tDestinoPdf>(fichero, fallos);
        };
        QList<int> paginas;
        QStringList textos;
        bool limpios = true, dialogo_sigue = false, mensaje = false;
        QString lista_mal;
        Con_Editor([&](TFormEditarDocRtf* e) {
            Escribir_Paginas(e, 4);
            // Caras 1 means the even pages. Of four pages these are 2 and 4, and two copies make a
            // file of 4 pages.
            e->Parametros_Impresion.Caras = 1;
            e->Parametros_Impresion.Espejo = true;
            e->Parametros_Impresion.Copias = 2;
            QVERIFY(e->Imprimir_Documento());
            limpios = limpios && Parametros_Limpios(e->Parametros_Impresion);
            paginas << Paginas_Pdf(fichero);
            textos << Pdftotext(fichero);
            // Nothing is set before this print. It shows the reset from the outside: had the
            // earlier parameters survived, the odd pages would be missing.
            QVERIFY(e->Imprimir_Documento());
            paginas << Paginas_Pdf(fichero);
            textos << Pdftotext(fichero);
            // A printer that fails on its second new page.
            fallos = 1;
            // A parameter other than the default, so that there is something to reset. The reset
            // has to happen on the failing path too, with exactly one message to the user.
            e->Parametros_Impresion.Caras = 2;
            {
                tGrabadorAvisos avisos;
                QVERIFY(!e->Imprimir_Documento());
                mensaje = avisos.Avisos.size() == 1;
            }
            limpios = limpios && Parametros_Limpios(e->Parametros_Impresion);
            fallos = 0;
            // The dialog: a list that does not hold keeps it open, then "2-3" prints.
            Responder_Modal_De<TFormEditarDocRtfPages>([&](TFormEditarDocRtfPages* d) {
                d->rbSelectedPages->setChecked(true);
                // The document has four pages, so 2 is valid and 7 is not. One bad entry refuses
                // the whole list, the message has to quote it, and the dialog stays open for
                // another try.
                d->edPages->setText(QStringLiteral("2, 7"));
                {
                    tGrabadorAvisos avisos;
                    d->Button1->click();
                    lista_mal = avisos.Textos.value(0);
                }
                dialogo_sigue = d->isVisible();
                d->edPages->setText(QStringLiteral("2-3"));
                // The number of copies is left unreadable on purpose. The file must still have 2
                // pages, which are pages 2 and 3 once, so such text counts as one copy.
                d->cbCopies->setEditText(QStringLiteral("x"));
                d->Button1->click();
            });
            e->AccPrintPages->trigger();
            limpios = limpios && Parametros_Limpios(e->Parametros_Impresion);
            paginas << Paginas_Pdf(fichero);
            textos << Pdftotext(fichero);
            Salir(e);
        });
        Editar_Fichero();
        // Without the poppler tools the helpers gave -1 and empty texts, which say nothing about
        // printing, so the test is skipped before it compares them.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: run scripts/install-deps.sh");
        // In order: even pages in two copies, the plain print, and "2-3" from the dialog. The
        // failed print adds no entry, because its file is not counted.
        QCOMPARE(paginas, (QList<int>{4, 4, 2}));
        QVERIFY(textos[0].indexOf(QStringLiteral("Page text 2")) < textos[0].indexOf(QStringLiteral("Page text 4")));
        QVERIFY(!textos[0].contains(QStringLiteral("Page text 1")));
        QCOMPARE(textos[0].count(QStringLiteral("Page text 2")), 2);
        for (int i = 1; i <= 4; ++i) QCOMPARE(textos[1].count(QStringLiteral("Page text %1").arg(i)), 1);
        QVERIFY(textos[2].contains(QStringLiteral("Page text 2")) && textos[2].contains(QStringLiteral("Page text 3")));
        QVERIFY(!textos[2].contains(QStringLiteral("Page text 1")));
        QVERIFY(limpios);
        QVERIFY(mensaje);
        QVERIFY(dialogo_sigue);
        QVERIFY2(lista_mal.contains(QStringLiteral("\"7\"")), qPrintable(lista_mal));
    }

    // The preview's first placement, and its placement and zoom reused by the options.
    void vista_previa() {
        QRect primera, segunda, tercera;
        int zoom1 = -1, zoom2 = -1, zoom3 = -1;
        QString titulo;
        QRect monitor;
        Con_Editor([&](TFormEditarDocRtf* e) {
            Escribir_Paginas(e, 2);
            monitor = e->screen()->availableGeometry();
            Responder_Modal_De<tDialogoVistaPreviaRtf>([&](tDialogoVistaPreviaRtf* d) {
                primera = d->geometry();
                zoom1 = d->Modo_Zoom();
                titulo = d->windowTitle();
                // The zoom and the geometry are changed and the preview is then closed with
                // reject. The second opening must still show both, so they are kept whichever way
                // the dialog closes.
                d->Fijar_Modo_Zoom(tDialogoVistaPreviaRtf::Zoom_Doble);
                d->setGeometry(40, 50, 640, 480);
                d->reject();
            });
            e->AccPreview->trigger();
            Responder_Modal_De<tDialogoVistaPreviaRtf>([&](tDialogoVistaPreviaRtf* d) {
                segunda = d->geometry();
                zoom2 = d->Modo_Zoom();
                d->reject();
            });
            e->AccPreview->trigger();
            // The options are switched off while the editor is open, and the third preview must
            // open like the first one: the preview reads them at each opening and not once with
            // the editor.
            Opciones.fRecordarPosiciones = 0;
            Opciones.fRecordarParametros = 0;
            Responder_Modal_De<tDialogoVistaPreviaRtf>([&](tDialogoVistaPreviaRtf* d) {
                tercera = d->geometry();
                zoom3 = d->Modo_Zoom();
                d->reject();
            });
            e->AccPreview->trigger();
            Salir(e);
        });
        Editar_Fichero();
        QCOMPARE(titulo, QStringLiteral("Print preview"));
        QCOMPARE(zoom1, int(tDialogoVistaPreviaRtf::Zoom_Ancho));
        // The first width is nine tenths of the available width, but at least 450: 1920 gives
        // 1728, while 400 would give 360 and so 450. Two pixels are allowed for rounding.
        QVERIFY2(qAbs(primera.width() - qMax(450, monitor.width() * 9 / 10)) <= 2, qPrintable(QString::number(primera.width())));
        QVERIFY(qAbs(primera.center().x() - monitor.center().x()) <= 2);
        QCOMPARE(segunda.size(), QSize(640, 480));
        QCOMPARE(zoom2, int(tDialogoVistaPreviaRtf::Zoom_Doble));
        QCOMPARE(zoom3, int(tDialogoVistaPreviaRtf::Zoom_Ancho));
        QCOMPARE(tercera.size(), primera.size());
        // Stored back whatever the options.
        const tVistaPreviaDocRtf v = Leer_Vista_Previa_DocRtf(Opciones.ConfigDocRtf);
        // The third preview ran with the options off, yet its size has replaced the stored 640 by
        // 480. As with the editor's own settings, the options decide what is read and not what is
        // written.
        QCOMPARE(QSize(v.Ancho, v.Alto), primera.size());
    }

    // The formatting, find and file commands wear the icon theme's pictures, not words; Create
    // PDF is not the disk of Save, and the preview's Print is the printer.
    void iconos_data() {
        QTest::addColumn<QString>("Accion");
        QTest::addColumn<QString>("Icono");
        const std::pair<const char*, const char*> filas[] = {
            {"AccBold", "format-text-bold"},          {"AccItalic", "format-text-italic"},
            {"AccUnderline", "format-text-underline"}, {"AccStrike", "format-text-strikethrough"},
            {"AccAlignLeft", "format-justify-left"},  {"AccAlignCenterPar", "format-justify-center"},
            {"AccAlignJustify", "format-justify-fill"}, {"AccAlignRight", "format-justify-right"},
            {"AccBullets", "view-list-bullet-symbolic.symbolic"}, {"AccNumbering", "view-list-ordered-symbolic.symbolic"},
            {"AccFind", "edit-find"},                 {"AccReplace", "edit-find-replace"},
            {"OpcMenuCrearPDF", "document-send"},     {"AccPrint", "document-print"},
            {"AccImprimir", "document-print"}};
        // The row is named after its action, so a failure tells at once which command has the
        // wrong picture.
        for (const auto& [a, i] : filas) QTest::newRow(a) << QString::fromLatin1(a) << QString::fromLatin1(i);
    }
    void iconos() {
        QFETCH(QString, Accion);
        QFETCH(QString, Icono);
        // The expected picture comes from the program's own icon function at the same 16 by 16
        // size as the one seen. Comparing pixels makes the test independent of which theme is
        // installed, as long as both come from it.
        QImage visto, esperado = Icono_Programa(Icono).pixmap(16, 16).toImage();
        Con_Editor([&](TFormEditarDocRtf* e) {
            // This action belongs to the preview and not to the editor, so a search among the
            // editor's children would not serve. The preview has to be opened on a page and its
            // icon taken while the dialog exists.
            if (Accion == QLatin1String("AccImprimir")) {
                Escribir_Paginas(e, 1);
                Responder_Modal_De<tDialogoVistaPreviaRtf>([&](tDialogoVistaPreviaRtf* d) {
                    visto = d->AccImprimir->icon().pixmap(16, 16).toImage();
                    d->reject();
                });
                e->AccPreview->trigger();
            } else if (auto* a = e->findChild<QAction*>(Accion)) {
                visto = a->icon().pixmap(16, 16).toImage();
            }
            Salir(e);
        });
        Editar_Fichero();
        QVERIFY(!esperado.isNull());
        // An action that is not found leaves this picture null, so a renamed action fails here and
        // does not pass unnoticed.
        QVERIFY(!visto.isNull());
        // Both pictures are brought to one pixel format first, because images in different formats
        // compare as different even when they look the same.
        QCOMPARE(visto.convertToFormat(QImage::Format_ARGB32), esperado.convertToFormat(QImage::Format_ARGB32));
    }

    // Find in the edited area: forwards and backwards from the cursor, matching case and whole
    // words when asked, going on from the other end once; a text that is not there leaves the
    // selection alone and says so.
    void buscar_data() {
        QTest::addColumn<QString>("Buscar");
        QTest::addColumn<bool>("Mayusculas");
        QTest::addColumn<bool>("Palabras");
        QTest::addColumn<bool>("Atras");
        QTest::addColumn<QList<int>>("Inicios");  // the selections' starts, one per find
        QTest::addColumn<QString>("Estado");      // the window's last word
        // "Cat cat concat CAT" (positions 0, 4, 11, 15)
        QTest::newRow("any case, forwards, round") << "cat" << false << false << false << QList<int>{0, 4, 11, 15, 0}
                                                   << "Continued from the start";
        // Only the lower-case text counts, so 0 ("Cat") and 15 ("CAT") drop out. The third find
        // passes the end and comes round to 4.
        QTest::newRow("match case") << "cat" << true << false << false << QList<int>{4, 11, 4} << "Continued from the start";
        // Position 11 is the end of "concat", not a word of its own, so whole words leave it out:
        // 0, 4, 15 and then round to 0.
        QTest::newRow("whole words") << "cat" << false << true << false << QList<int>{0, 4, 15, 0} << "Continued from the start";
        // Starts from the end of the text and also asks for whole words, so it goes 15, 4, 0 and
        // then round to 15, and the message names the end instead of the start.
        QTest::newRow("backwards") << "cat" << false << true << true << QList<int>{15, 4, 0, 15} << "Continued from the end";
        QTest::newRow("not there") << "dog" << false << false << false << QList<int>{-1} << "Text not found";
    }
    void buscar() {
        QFETCH(QString, Buscar);
        QFETCH(bool, Mayusculas);
        QFETCH(bool, Palabras);
        QFETCH(bool, Atras);
        QFETCH(QList<int>, Inicios);
        QFETCH(QString, Estado);
        QList<int> hallados;
        QString estado;
        bool buscar_activo = false, reemplazar_visible = true;
        Con_Editor([&](TFormEditarDocRtf* e) {
            e->mDocRtf->setPlainText(QStringLiteral("Cat cat concat CAT"));
            QTextCursor c = e->mDocRtf->textCursor();
            // A search starts at the cursor, so it is put at the end that the row begins from.
            // Without this, the first find could already have to go round.
            c.movePosition(Atras ? QTextCursor::End : QTextCursor::Start);
            e->mDocRtf->setTextCursor(c);
            buscar_activo = e->AccFind->isEnabled();
            e->AccFind->trigger();
            // The find window is not modal: the trigger returns with the window open and the steps
            // press its buttons directly, with the editor's selection readable after each one.
            tDialogoBuscarRtf* d = e->DlgBuscar;
            QVERIFY(d && d->isVisible());
            reemplazar_visible = d->BtnReemplazarTodo->isVisible();
            d->edBuscar->setText(Buscar);
            d->chbMayusculas->setChecked(Mayusculas);
            d->chbPalabras->setChecked(Palabras);
            for (int i = 0; i < Inicios.size(); ++i) {
                (Atras ? d->BtnAnterior : d->BtnSiguiente)->click();
                const QTextCursor s = e->mDocRtf->textCursor();
                // Without a selection the result is -1, since selectionStart would otherwise give
                // the plain cursor position, which looks like a match at that place.
                hallados << (s.hasSelection() ? s.selectionStart() : -1);
            }
            estado = d->LblEstado->text();
            Salir(e);
        });
        Editar_Fichero();
        QVERIFY(buscar_activo);
        QVERIFY(!reemplazar_visible);
        QCOMPARE(hallados, Inicios);
        QCOMPARE(estado, Estado);
    }

    // Replace takes the found text and moves to the next; Replace all changes every occurrence
    // in the found text's own format as one step, which one undo takes back; a read-only
    // document offers no replacing.
    void reemplazar() {
        QString tras_uno, tras_todo, tras_deshacer, tras_dos, estado;
        bool negrita = false, reemplazar_leer = true;
        int n = 0;
        Con_Editor([&](TFormEditarDocRtf* e) {
            QTextCursor c(e->Cuerpo());
            c.select(QTextCursor::Document);
            c.removeSelectedText();
            c.insertText(QStringLiteral("one two "));
            QTextCharFormat f;
            f.setFontWeight(QFont::Bold);
            c.insertText(QStringLiteral("one"), f);
            // The empty format is given explicitly. Without it the cursor would go on writing in
            // bold, and the check on the format of the replaced word would prove little.
            c.insertText(QStringLiteral(" three one"), QTextCharFormat());
            c.movePosition(QTextCursor::Start);
            e->mDocRtf->setTextCursor(c);
            // Drops the steps that built the text, so that the undo count at the end covers only
            // the replacing and can reach 0.
            e->mDocRtf->document()->clearUndoRedoStacks();
            e->AccReplace->trigger();
            tDialogoBuscarRtf* d = e->DlgBuscar;
            QVERIFY(d->Modo_Reemplazar() && d->BtnReemplazarTodo->isVisible());
            d->edBuscar->setText(QStringLiteral("one"));
            d->edReemplazar->setText(QStringLiteral("1"));
            d->BtnSiguiente->click();
            d->BtnReemplazar->click();  // the first "one", then on to the second
            tras_uno = e->Cuerpo()->toPlainText();
            // The first "one" has become "1", giving "1 two one three one", in which the next
            // "one" starts at 6. It must be selected already, ready for another replace.
            QCOMPARE(e->mDocRtf->textCursor().selectionStart(), 6);
            d->edReemplazar->setText(QStringLiteral("ONE!"));
            // Two occurrences are left at this point, hence "2 replacements" and both of them
            // changed to "ONE!".
            d->BtnReemplazarTodo->click();
            tras_todo = e->Cuerpo()->toPlainText();
            estado = d->LblEstado->text();
            Capturar_Ventana(d, QStringLiteral("find"));
            Capturar_Ventana(e, QStringLiteral("editor"));
            QTextCursor b(e->Cuerpo());
            // The replaced word covers positions 6 to 10. A cursor reports the format of the
            // character before it, so 7 reads the "O", whereas 6 would read the space in front.
            b.setPosition(7);  // inside the bold one
            negrita = b.charFormat().fontWeight() == QFont::Bold;
            e->AccUndo->trigger();
            tras_deshacer = e->Cuerpo()->toPlainText();
            e->AccUndo->trigger();
            tras_dos = e->Cuerpo()->toPlainText();
            // After two undos no step may remain. If Replace all had recorded one step per
            // occurrence, the two undos would not have brought back the original text.
            n = e->Cuerpo()->availableUndoSteps();
            d->close();
            e->mDocRtf->setReadOnly(true);
            // The enabled state is worked out again here, since the test changes the read-only
            // flag directly on the widget. The flag is put back before the editor is closed.
            e->Habilitar_Acciones();
            reemplazar_leer = e->AccReplace->isEnabled();
            e->mDocRtf->setReadOnly(false);
            Salir(e);
        });
        Editar_Fichero();
        QCOMPARE(tras_uno, QStringLiteral("1 two one three one"));
        QCOMPARE(tras_todo, QStringLiteral("1 two ONE! three ONE!"));
        QCOMPARE(estado, QStringLiteral("2 replacements"));
        QVERIFY(negrita);
        // Replace all is one undo step, the single replace another, and then nothing is left.
        QCOMPARE(tras_deshacer, tras_uno);
        QCOMPARE(tras_dos, QStringLiteral("one two one three one"));
        QCOMPARE(n, 0);
        QVERIFY(!reemplazar_leer);
    }

    // A preview closed while minimised opens again in its normal state; maximised stays so.
    void vista_previa_estado_data() {
        QTest::addColumn<int>("Guardado");
        QTest::addColumn<int>("Esperado");
        // The stored states are 0 for normal, 1 for minimised and 2 for maximised. Only 1 is
        // turned into something else on opening.
        QTest::newRow("minimised") << 1 << int(Qt::WindowNoState);
        QTest::newRow("maximised") << 2 << int(Qt::WindowMaximized);
        QTest::newRow("normal") << 0 << int(Qt::WindowNoState);
    }
    void vista_previa_estado() {
        QFETCH(int, Guardado);
        QFETCH(int, Esperado);
        Opciones.fRecordarPosiciones = 1;
        tVistaPreviaDocRtf v;
        v.Estado = Guardado;
        v.Izquierda = 30;
        v.Arriba = 40;
        v.Ancho = 700;
        v.Alto = 500;
        Escribir_Vista_Previa_DocRtf(v, Opciones.ConfigDocRtf);
        int estado = -1;
        Con_Editor([&](TFormEditarDocRtf* e) {
            Escribir_Paginas(e, 1);
            Responder_Modal_De<tDialogoVistaPreviaRtf>([&](tDialogoVistaPreviaRtf* d) {
                // The mask keeps just the two flags of interest. The window state can also hold
                // others, such as the active flag, which depend on the desktop and would upset the
                // comparison.
                estado = int(d->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
                d->reject();
            });
            e->AccPreview->trigger();
            Salir(e);
        });
        Editar_Fichero();
        QCOMPARE(estado, Esperado);
    }

    // The PDF file lists the document's headings as its outline, nested by level and leading to
    // their pages, and carries a thumbnail of each page.
    void pdf_esquema_miniaturas() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("outline.pdf"));
        bool ok = false;
        // The finished file is not handed to a viewer: the hook that opens it is replaced by one
        // that does nothing.
        TFormEditarDocRtf::Abrir_Pdf = [](const QString&) {};
        Con_Editor([&](TFormEditarDocRtf* e) {
            Escribir_Paginas(e, 3);
            auto titulo = [&](int Pagina, int Nivel, const QString& Texto) {
                QTextCursor c(e->Cuerpo()->findBlockByNumber(Pagina - 1));
                c.movePosition(QTextCursor::EndOfBlock);
                QTextBlockFormat f;
                f.setHeadingLevel(Nivel + 1);
                // The format is a new one, so the heading does not take over the page break of the
                // paragraph before it and stays on that page. Levels count from 0 here and from 1
                // in Qt, hence the + 1 above.
                c.insertBlock(f);  // the heading goes after the page's text
                c.insertText(Texto);
            };
            // The headings are added from the last page to the first. An insertion moves the
            // blocks behind it, so starting with page 1 would make block 1 the new heading instead
            // of "Page text 2".
            titulo(3, 0, QStringLiteral("Last chapter"));
            titulo(2, 1, QStringLiteral("A section \u00e9t\u00e9"));
            titulo(1, 0, QStringLiteral("First chapter"));
            ok = e->Crear_Pdf(pdf);
            Salir(e);
        });
        Editar_Fichero();
        QVERIFY(ok);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QSize> miniaturas = Miniaturas_Pdf(f.readAll());
        QCOMPARE(miniaturas.size(), 3);
        // The thumbnails are 128 high, and narrower than that because the page is upright. A page
        // of A4 proportions, 210 by 297, would be about 90 wide.
        for (const QSize& m : miniaturas) QVERIFY2(m.height() == 128 && m.width() > 60 && m.width() < 128, qPrintable(QString::number(m.width())));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftohtml")).isEmpty())
            QSKIP("pdftohtml (poppler-utils) is not installed: run scripts/install-deps.sh");
        QCOMPARE(Paginas_Pdf(pdf), 3);
        // The outline must follow the order of the document and not the order in which the
        // headings were added. The accents in the second title also show that text beyond ASCII
        // survives in the outline.
        QCOMPARE(Esquema_Pdf(pdf), (QStringList{QStringLiteral("0 First chapter p1"), QStringLiteral("1 A section \u00e9t\u00e9 p2"),
                                                QStringLiteral("0 Last chapter p3")}));
    }

    // A document whose only paragraph is an empty bullet: the status bar's page count, the
    // preview, the print and a PDF file each show its one page.
    void parrafo_vacio_de_lista() {
        bool lista = false, vacio = false;
        int paginas_vista = -1, paginas_editor = -1;
        QString estado;
        bool impreso = false, pdf_hecho = false;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
        Con_Editor([&](TFormEditarDocRtf* e) {
            e->mDocRtf->selectAll();
            e->mDocRtf->textCursor().removeSelectedText();
            e->AccBullets->trigger();
            lista = e->mDocRtf->textCursor().currentList();
            // Qt calls a document empty when it has no text, even though a bullet is drawn. This
            // is the case under test: a page count that rested on isEmpty would miss the page.
            vacio = e->Cuerpo()->isEmpty();
            paginas_editor = e->mDocRtf->Paginas();
            // Gives the event loop a moment, so that a status bar refreshed after the change shows
            // its new text before it is read.
            QTest::qWait(50);
            estado = e->Panel[2]->text();
            Responder_Modal_De<tDialogoVistaPreviaRtf>([&](tDialogoVistaPreviaRtf* d) {
                paginas_vista = d->Paginas();
                d->reject();
            });
            e->AccPreview->trigger();
            TFormEditarDocRtf::Crear_Destino_Impresion = [&]() -> std::unique_ptr<tDestinoImpresionRtf> {
                // The 0 means that this destination does not fail. The factory is cleared again
                // right after the print, because it refers to the folder of this test.
                return std::make_unique<tDestinoPdf>(dir.filePath(QStringLiteral("printed.pdf")), 0);
            };
            impreso = e->Imprimir_Documento();
            TFormEditarDocRtf::Crear_Destino_Impresion = nullptr;
            {
                tGrabadorAvisos avisos;
                pdf_hecho = e->Crear_Pdf(pdf);
            }
            Salir(e);
        });
        Editar_Fichero();
        QVERIFY(lista);
        QVERIFY(vacio);
        QCOMPARE(paginas_editor, 1);
        QCOMPARE(estado, QStringLiteral("1/1"));
        QCOMPARE(paginas_vista, 1);
        QVERIFY(impreso);
        QVERIFY(pdf_hecho);
        QCOMPARE(Paginas_Pdf(pdf), 1);
        QCOMPARE(Paginas_Pdf(dir.filePath(QStringLiteral("printed.pdf"))), 1);
    }

    // Create PDF over an existing file: No leaves its bytes and the status bar; Yes writes the
    // document with its page numbers and opens it. A folder that cannot take it: a message.
    void crear_pdf() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old bytes");
        f.close();
        QString abierto, panel_no, panel_si;
        QStringList preguntas;
        bool fallo = true;
        int mensajes = 0;
        // Records the path in place of opening a viewer, so the test can check that the file was
        // offered for opening and under which name.
        TFormEditarDocRtf::Abrir_Pdf = [&](const QString& F) { abierto = F; };
        // Works the file dialog as a user would: go to the folder, type the name and press Enter.
        // It looks for the name field by the object name Qt gives it in its own dialog. The name
        // has no extension, yet the file opened must be book.pdf, so the extension is added on the
        // way.
        auto elegir = [&](QFileDialog* d) {
            d->setDirectory(dir.path());
            auto* edicion = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edicion->clear();
            QTest::keyClicks(edicion, QStringLiteral("book"));
            QTest::keyClick(edicion, Qt::Key_Return);
        };
        Con_Editor([&](TFormEditarDocRtf* e) {
            Escribir_Paginas(e, 2);
            e->AccEditFooter->trigger();
            QTextCursor pie(e->Pie());
            pie.insertText(QStringLiteral("Sheet "));
            e->mDocRtf->setTextCursor(pie);
            e->Insertar_Campo(int(tCampoRtf::Pagina));
            e->AccEditBody->trigger();
            // A known text in the status panel. Refusing to overwrite must leave it as it is,
            // while a finished PDF replaces it with the time taken.
            e->Panel[3]->setText(QStringLiteral("before"));
            {
                tGrabadorAvisos avisos({false});
                Responder_Modal_De<QFileDialog>(elegir);
                // The first attempt goes through CreatePDFMenu and the second through
                // OpcMenuCrearPDF, so both commands are shown to lead to the same dialog and
                // question.
                e->CreatePDFMenu->trigger();
                preguntas = avisos.Textos;
                panel_no = e->Panel[3]->text();
            }
            {
                tGrabadorAvisos avisos({true});
                Responder_Modal_De<QFileDialog>(elegir);
                e->OpcMenuCrearPDF->trigger();
                panel_si = e->Panel[3]->text();
            }
            {
                tGrabadorAvisos avisos;
                // The path treats the PDF file as if it were a folder. Nothing can be created
                // below a regular file, whatever the user's permissions, so the failure does not
                // depend on who runs the tests. It must return false and give one message.
                fallo = e->Crear_Pdf(pdf + QStringLiteral("/inside.pdf"));
                mensajes = avisos.Avisos.size();
            }
            Salir(e);
        });
        Editar_Fichero();
        QCOMPARE(preguntas.size(), 1);
        QVERIFY(preguntas.first().startsWith(QStringLiteral("The selected PDF file already exists:")));
        QCOMPARE(panel_no, QStringLiteral("before"));
        QVERIFY2(QRegularExpression(QStringLiteral("^Created PDF file in \\d+\\.\\d seconds$")).match(panel_si).hasMatch(),
                 qPrintable(panel_si));
        QCOMPARE(abierto, pdf);
        QVERIFY(!fallo);
        QCOMPARE(mensajes, 1);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: run scripts/install-deps.sh");
        const QString texto = Pdftotext(pdf);
        QVERIFY2(texto.contains(QStringLiteral("Page text 1")) && texto.contains(QStringLiteral("Page text 2")), qPrintable(texto));
        // The footer was written once, with a page field in it. Finding both "Sheet 1" and "Sheet
        // 2" shows that the field is worked out for each page.
        QVERIFY(texto.contains(QStringLiteral("Sheet 1")));
        QVERIFY(texto.contains(QStringLiteral("Sheet 2")));
    }
};

// Supplies main with the application object that the widgets need, and runs the slots in the order
// they are declared. The class with Q_OBJECT is defined in a source file and not in a header, so
// its generated code has to be included below it.
QTEST_MAIN(tst_EditorRtfVista)
#include "tst_EditorRtfVista.moc"
