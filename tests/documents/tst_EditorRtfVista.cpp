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
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/EditorPrueba.h"
#include "tests/common/GrabadorAvisos.h"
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
#include <QtTest>

namespace {

bool Editar_Fichero() { return Editar_Documento_Rtf(1, nullptr, QStringLiteral("mDocRtf"), false, false, QString()); }

void Salir(TFormEditarDocRtf* E) {
    tGrabadorAvisos descartar({true});
    E->AccExit->trigger();
}

QString Pdftotext(const QString& Pdf) {
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (programa.isEmpty()) return QString();
    QProcess p;
    p.start(programa, {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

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
    tDestinoPdf(const QString& Fichero, int Fallar_En) : m_w(Fichero), m_fallar(Fallar_En) { m_w.setResolution(300); }
    QPagedPaintDevice* Dispositivo() override { return &m_w; }
    bool Nueva_Pagina() override { return ++m_nuevas != m_fallar && tDestinoImpresionRtf::Nueva_Pagina(); }

   private:
    QPdfWriter m_w;
    int m_fallar, m_nuevas = 0;
};

// Body pages "Page text N", each after a page break.
void Escribir_Paginas(TFormEditarDocRtf* E, int Paginas) {
    QTextCursor c(E->Cuerpo());
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    for (int i = 1; i <= Paginas; ++i) {
        if (i > 1) {
            QTextBlockFormat f;
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.insertBlock(f);
        }
        c.insertText(QStringLiteral("Page text %1").arg(i));
    }
}

int Saltos_Pagina(const QTextDocument* D) {
    int n = 0;
    for (QTextBlock b = D->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ++n;
    return n;
}

bool Parametros_Limpios(const tParametrosImpresionRtf& P) { return P.Todas && P.Copias == 1 && P.Caras == 0 && !P.Espejo; }

}  // namespace

class tst_EditorRtfVista : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        Registrar_Editor_Documento_Rtf(&Editar_Documento_Rtf);
    }
    void init() {
        m_programa = Nueva_Carpeta_Programa_Prueba();
        Editor_Prueba_Por_Defecto();
        Opciones.fRecordarParametros = 1;
        Opciones.fRecordarPosiciones = 1;
        TFormEditarDocRtf::Crear_Destino_Impresion = nullptr;
    }
    void cleanup() {
        QFile::remove(Fichero_Autoguardado());
        m_programa.reset();
    }

    // Each byte of the block checks its action when the editor opens.
    void bloque_a_acciones_data() {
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
        if (accion == QLatin1String("AccToolbar_tbView")) QVERIFY(!barra);
        if (accion == QLatin1String("AccShowRulers")) QVERIFY(!reglas);
        // Written back as it was read.
        QCOMPARE(int(Opciones.ConfigDocRtf.b[byte]), valor);
    }

    // With the option to remember the settings off, the editor opens with the defaults (the
    // stored block untouched), and the choices made are still written at close.
    void defectos_sin_opcion() {
        Opciones.fRecordarParametros = 0;
        tConfigDocRtf c = Leer_Config_DocRtf(Opciones.ConfigDocRtf);
        c.Diseno = 0;
        c.Barras[2].Visible = false;
        c.Intervalo_Autoguardado = 1200000;
        c.VerReglas = false;
        Escribir_Config_DocRtf(c, Opciones.ConfigDocRtf);
        const QByteArray antes(reinterpret_cast<const char*>(Opciones.ConfigDocRtf.b), TAMANIO_CONFIG_DOCRTF);
        bool completa = false, vista = false, cinco = false, reglas = false, intacto = false;
        Con_Editor([&](TFormEditarDocRtf* e) {
            completa = e->AccFullLayout->isChecked();
            vista = e->tbView->isVisible();
            cinco = e->findChild<QAction*>(QStringLiteral("AccAutoSave5"))->isChecked();
            reglas = e->RulerH->isVisible();
            intacto = QByteArray(reinterpret_cast<const char*>(Opciones.ConfigDocRtf.b), TAMANIO_CONFIG_DOCRTF) == antes;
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
        QCOMPARE(d.Diseno, 2);
        QCOMPARE(d.Intervalo_Autoguardado, 600000);
        QVERIFY(d.VerMargen);
        QVERIFY(d.Barras[2].Visible);
    }

    // An interval that is none of the choices shows "Disabled" and is stored back as 0.
    void autoguardado_fuera_de_lista() {
        tConfigDocRtf c = Leer_Config_DocRtf(Opciones.ConfigDocRtf);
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
        QCOMPARE(Leer_Config_DocRtf(Opciones.ConfigDocRtf).Intervalo_Autoguardado, 0);
    }

    // A toolbar whose row and position are 0 keeps its designed row; one with a place of its
    // own goes there; the places read back at close.
    void lugar_de_las_barras() {
        tConfigDocRtf c = Leer_Config_DocRtf(Opciones.ConfigDocRtf);
        c.Barras[0].Fila = 1;  // tbFile to the second row
        c.Barras[0].Posicion = 1;
        Escribir_Config_DocRtf(c, Opciones.ConfigDocRtf);
        int y_file = -1, y_edit = -1, y_style = -2, y_bookmark = -3;
        Con_Editor([&](TFormEditarDocRtf* e) {
            y_file = e->tbFile->y();
            y_edit = e->tbEdit->y();
            y_style = e->tbStyle->y();
            y_bookmark = e->tbBookmark->y();
            Salir(e);
        });
        Editar_Fichero();
        QCOMPARE(y_file, y_style);
        QCOMPARE(y_bookmark, y_style);
        QVERIFY(y_edit < y_style);
        const tConfigDocRtf d = Leer_Config_DocRtf(Opciones.ConfigDocRtf);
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
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }
    void documento_en_registro() {
        MODULO(p);
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {QStringLiteral("Aelita")});
        m.QryLibros->SQL = QStringList{QStringLiteral("select * from BdLibros")};
        m.QryLibros->Open();
        QVERIFY(!m.QryLibros->IsEmpty());
        QTemporaryDir dir;
        const QString foto = dir.filePath(QStringLiteral("cover.png"));
        QImage img(30, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(foto));
        const QString propuesto = TFormEditarDocRtf::Nombre_Marcador_Propuesto();
        tPaginaRtf pagina;
        pagina.Ancho = 16838;
        pagina.Alto = 11906;
        pagina.Horizontal = true;
        pagina.Izquierda = 1134;
        Con_Editor([&](TFormEditarDocRtf* e) {
            tGrabadorAvisos avisos({true});
            e->mDocRtf->Fijar_Pagina(pagina);
            QTextCursor c(e->Cuerpo());
            c.insertText(QStringLiteral("Chapter"));
            Fijar_Nivel_Esquema(c, 0);
            c.insertBlock();
            c.insertText(QStringLiteral("Section"));
            Fijar_Nivel_Esquema(c, 1);
            e->Estilo_Esquema(true);
            c.insertBlock();
            Fijar_Nivel_Esquema(c, -1);
            c.insertText(QStringLiteral("Marked"));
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
            e->Alinear_Celdas(1);
            e->AccHFNotFirst->trigger();
            e->AccEditFooter->trigger();
            QTextCursor pie(e->Pie());
            pie.insertText(QStringLiteral("Folio "));
            e->mDocRtf->setTextCursor(pie);
            e->Insertar_Campo(int(tCampoRtf::Pagina));
            e->AccEditBody->trigger();
            QVERIFY(e->AccSaveExit->isEnabled());
            e->AccSaveExit->trigger();
        });
        QVERIFY(Comando_Documento_Rtf(1, m.QryLibros, m.QryLibrosVivo, QStringLiteral("mDocRtf")));

        bool pagina_ok = false, cabeceras_ok = false, imagen_ok = false, celda_ok = false;
        QString marcador, numero, pie_texto;
        Con_Editor([&](TFormEditarDocRtf* e) {
            pagina_ok = e->mDocRtf->Pagina() == pagina;
            cabeceras_ok = e->AccHFNotFirst->isChecked();
            const QList<tMarcadorRtf> ms = Marcadores_Rtf(e->Cuerpo());
            marcador = ms.isEmpty() ? QString() : ms.first().Nombre;
            for (QTextBlock b = e->Cuerpo()->begin(); b.isValid(); b = b.next()) {
                if (b.text() == QLatin1String("Section")) numero = Numero_Parrafo(b).trimmed();
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    if (it.fragment().charFormat().isImageFormat())
                        imagen_ok = it.fragment().charFormat().toImageFormat().name() == foto &&
                                    it.fragment().charFormat().boolProperty(PropRtf::Vinculada);
                if (QTextTable* t = QTextCursor(b).currentTable())
                    celda_ok = t->cellAt(0, 0).format().verticalAlignment() == QTextCharFormat::AlignMiddle;
            }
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
        QCOMPARE(numero, QStringLiteral("1.1."));
        QVERIFY(imagen_ok);
        QVERIFY(celda_ok);
        QCOMPARE(pie_texto, QStringLiteral("Folio #"));
        QCOMPARE(TFormEditarDocRtf::Nombre_Marcador_Propuesto(),
                 QStringLiteral("Book%1").arg(propuesto.mid(4).toInt() + 1));
    }

    // The table of contents: created at the start with one page break after it, then updated in
    // place after its own question, following a heading that was retitled.
    void tabla_de_contenido() {
        int saltos_1 = -1, saltos_2 = -1;
        QString texto_1, texto_2;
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
            for (QTextBlock b = e->Cuerpo()->lastBlock(); b.isValid(); b = b.previous())
                if (b.text() == QLatin1String("Origins")) {
                    QTextCursor r(b);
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
        QCOMPARE(saltos_1, 1);
        QCOMPARE(saltos_2, 1);
        QVERIFY2(Texto_Visible_Rtf(texto_1).startsWith(QStringLiteral("Table Of Contents:")), qPrintable(texto_1));
        QVERIFY(Texto_Visible_Rtf(texto_2).contains(QRegularExpression(QStringLiteral("Beginnings\\t2"))));
        // Every heading has its line, in order, each with its page.
        QVERIFY2(Texto_Visible_Rtf(texto_2).contains(QRegularExpression(QStringLiteral("Beginnings\\t2\\n.*Stars\\t2\\n"))),
                 qPrintable(texto_2));
        QVERIFY(!Texto_Visible_Rtf(texto_2.section(QStringLiteral("Beginnings"), 0, 0)).contains(QStringLiteral("Origins")));
    }

    // A page break starts one page: the paragraphs Enter makes after it do not each start another.
    void salto_de_pagina_no_se_hereda() {
        int saltos = -1, paginas = -1;
        Con_Editor([&](TFormEditarDocRtf* e) {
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
            e->Parametros_Impresion.Caras = 1;
            e->Parametros_Impresion.Espejo = true;
            e->Parametros_Impresion.Copias = 2;
            QVERIFY(e->Imprimir_Documento());
            limpios = limpios && Parametros_Limpios(e->Parametros_Impresion);
            paginas << Paginas_Pdf(fichero);
            textos << Pdftotext(fichero);
            QVERIFY(e->Imprimir_Documento());
            paginas << Paginas_Pdf(fichero);
            textos << Pdftotext(fichero);
            // A printer that fails on its second new page.
            fallos = 1;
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
                d->edPages->setText(QStringLiteral("2, 7"));
                {
                    tGrabadorAvisos avisos;
                    d->Button1->click();
                    lista_mal = avisos.Textos.value(0);
                }
                dialogo_sigue = d->isVisible();
                d->edPages->setText(QStringLiteral("2-3"));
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
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: run scripts/install-deps.sh");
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
        QVERIFY2(qAbs(primera.width() - qMax(450, monitor.width() * 9 / 10)) <= 2, qPrintable(QString::number(primera.width())));
        QVERIFY(qAbs(primera.center().x() - monitor.center().x()) <= 2);
        QCOMPARE(segunda.size(), QSize(640, 480));
        QCOMPARE(zoom2, int(tDialogoVistaPreviaRtf::Zoom_Doble));
        QCOMPARE(zoom3, int(tDialogoVistaPreviaRtf::Zoom_Ancho));
        QCOMPARE(tercera.size(), primera.size());
        // Stored back whatever the options.
        const tVistaPreviaDocRtf v = Leer_Vista_Previa_DocRtf(Opciones.ConfigDocRtf);
        QCOMPARE(QSize(v.Ancho, v.Alto), primera.size());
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
            vacio = e->Cuerpo()->isEmpty();
            paginas_editor = e->mDocRtf->Paginas();
            QTest::qWait(50);
            estado = e->Panel[2]->text();
            Responder_Modal_De<tDialogoVistaPreviaRtf>([&](tDialogoVistaPreviaRtf* d) {
                paginas_vista = d->Paginas();
                d->reject();
            });
            e->AccPreview->trigger();
            TFormEditarDocRtf::Crear_Destino_Impresion = [&]() -> std::unique_ptr<tDestinoImpresionRtf> {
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
        TFormEditarDocRtf::Abrir_Pdf = [&](const QString& F) { abierto = F; };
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
            e->Panel[3]->setText(QStringLiteral("before"));
            {
                tGrabadorAvisos avisos({false});
                Responder_Modal_De<QFileDialog>(elegir);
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
        QVERIFY(texto.contains(QStringLiteral("Sheet 1")));
        QVERIFY(texto.contains(QStringLiteral("Sheet 2")));
    }
};

QTEST_MAIN(tst_EditorRtfVista)
#include "tst_EditorRtfVista.moc"
