// The document commands of the list windows on a copy of the generated data: which commands
// the pop-up menu offers by records, document and rights; the hint of the document control; the
// double click by option and read-only state; editing a canned list's record through its live
// twin (and the list showing it), cancelling, and deleting after a question.
#include "data/ModuloDatos.h"
#include "documents/EditorRtf.h"
#include "platform/db/Campo.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/dbctrls/DBRichEdit.h"
#include "platform/richtext/LectorRtf.h"
#include "platform/richtext/PaginacionRtf.h"
#include "platform/richtext/VistaPreviaRtf.h"
#include "base/Avisos.h"
#include "shell/Comun.h"
#include "shell/ComunDocumentos.h"
#include "base/Configuracion.h"
#include "shell/FormMdi.h"
#include "base/UsuarioActual.h"
#include "tests/common/DatosPrueba.h"
#include "tests/common/EditorPrueba.h"
#include "tests/common/GuionModal.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// A list window whose information page shows the record's document, as the catalogue windows'.
class tListaConDocumento : public tFormMdi {
   public:
    // Ds comes from the base window, so the control is bound before Preparar_Lista runs. That call
    // goes last, once the control is a child of the window and sits in its layout; nothing in this
    // class sets a context menu policy, yet menu_en_ventana expects a custom one.
    tListaConDocumento() : tFormMdi(nullptr, 1, 0, false) {
        mDocRtf = new tDBRichEdit(this);
        mDocRtf->setObjectName(QStringLiteral("mDocRtf"));
        mDocRtf->setReadOnly(true);
        mDocRtf->SetDataSource(Ds);
        mDocRtf->SetDataField(QStringLiteral("mDocRtf"));
        auto* l = new QVBoxLayout(this);
        l->addWidget(mDocRtf);
        Preparar_Lista();
    }
    tDBRichEdit* mDocRtf;
};

// Plain ASCII, so its length in characters is also its length in bytes: 26, which the hint test
// relies on. Its text reads as "Old words" once trimmed.
const QString kDoc = QStringLiteral("{\\rtf1\\ansi Old words\\par}");

// A printer that writes its pages into a PDF file.
class tDestinoPdf : public tDestinoImpresionRtf {
   public:
    // The writer is held by value, so the pointer given by Dispositivo is good only as long as
    // this object lives.
    explicit tDestinoPdf(const QString& Fichero) : m_w(Fichero) { m_w.setResolution(300); }
    QPagedPaintDevice* Dispositivo() override { return &m_w; }

   private:
    QPdfWriter m_w;
};
}  // namespace

// Lets the struct travel through the columns of acciones_data and QFETCH. It has to stand at
// global scope, outside the unnamed namespace, because it specialises a Qt template.
Q_DECLARE_METATYPE(tAccionesDocRtf)

class tst_ComunDocumentos : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    // From here on each member is built in init after the one above it, and cleanup resets them in
    // the opposite order, so the commands go before their owner widget and the data module before
    // its folder.
    std::unique_ptr<TFormModuloDatos> m_modulo;
    std::unique_ptr<tComandosDocumentoRtf> m_comandos;
    std::unique_ptr<QWidget> m_dueno;
    // Id of the first book, read in init. Guardado and Poner_Documento use it to come back to the
    // same record after a query is opened again.
    qint64 m_id = 0;

    tQuery& Libros() { return *m_modulo->QryLibros; }
    // The first book's document as stored, read through a fresh query.
    QVariant Guardado() {
        // A separate query on the same database does not share the rows that Libros() already
        // holds, so comparing the two tells a change that was stored from one that only the list
        // shows.
        tQuery q(*Libros().Database(), QStringLiteral("QryComprobar"));
        q.SQL = QStringList{QStringLiteral("select mDocRtf from BdLibros where Id = %1").arg(m_id)};
        q.Open();
        return q.FieldByName(QStringLiteral("mDocRtf")).Value();
    }
    // Writes the document through the live twin, since the list's own result is canned, and then
    // reruns the list. A null Valor leaves the record without a document. A QVERIFY that fails in
    // here returns from this helper only; the test is marked as failed but its remaining lines
    // still run.
    void Poner_Documento(const QVariant& Valor) {
        tQuery& v = *m_modulo->QryLibrosVivo;
        // The twin needs its SQL before Open, and the right row before Edit, or another book would
        // receive the document.
        m_modulo->Asignar_Sql_Vivo(1, TFormModuloDatos::meEditar, v);
        v.Open();
        QVERIFY(v.Locate(QStringLiteral("Id"), {m_id}));
        v.Edit();
        v.FieldByName(QStringLiteral("mDocRtf")).SetValue(Valor);
        v.Post();
        // Left closed, so that a test can later check that a command closed the twin again after
        // using it.
        v.Close();
        // The canned rows were fetched before the write and would still hold the old document.
        // Reopening loses the position, hence the Locate that follows.
        Libros().Close();
        Libros().Open();
        QVERIFY(Libros().Locate(QStringLiteral("Id"), {m_id}));
    }

   private Q_SLOTS:
    void initTestCase() {
        // Must come before anything asks for a standard path, so that the run uses Qt's test
        // locations and not the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        // A skip in initTestCase skips the whole class, not just this function.
        if (!Hay_Datos_Defecto()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        Registrar_Editor_Documento_Rtf(&Editar_Documento_Rtf);
    }
    void init() {
        // A new folder for each test, or data row, keeps one test's writes from reaching the next.
        // It is made before the data module that works on it.
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        // This pointer and the option below are global and outlive a test. The double click tests
        // turn the option on and do not put it back, so it is reset here.
        FormMdiActivo = nullptr;
        Opciones.fMemoAmpliado = 0;
        m_modulo = std::make_unique<TFormModuloDatos>();
        m_dueno = std::make_unique<QWidget>();
        m_comandos = std::make_unique<tComandosDocumentoRtf>(m_dueno.get());
        // A static hook, shared by all command objects. Null stands for having no printer, which
        // keeps the print command disabled even when there is a document.
        tComandosDocumentoRtf::Imprimir_Documento = nullptr;
        Libros().Open();
        QVERIFY(!Libros().IsEmpty());
        Libros().First();
        m_id = Libros().FieldByName(QStringLiteral("Id")).AsInteger();
    }
    void cleanup() {
        // The editor's autosave file is not inside a member that is reset here, so it is removed
        // by name and cannot reach the editor of a later test.
        QFile::remove(Fichero_Autoguardado());
        tComandosDocumentoRtf::Imprimir_Documento = nullptr;
        m_comandos.reset();
        m_dueno.reset();
        m_modulo.reset();
        m_programa.reset();
        // Checked last: a list window that is still registered as the active one after its test
        // makes that test fail.
        QCOMPARE(FormMdiActivo, nullptr);
    }

    // ---- What the pop-up menu offers.
    void acciones_data() {
        QTest::addColumn<bool>("registros");
        QTest::addColumn<bool>("vacio");
        QTest::addColumn<bool>("multiusuario");
        QTest::addColumn<bool>("conectado");
        QTest::addColumn<int>("derechos");
        QTest::addColumn<tAccionesDocRtf>("esperado");
        // Arguments in the order view, edit, delete, print; each row below ends with these four
        // flags.
        auto a = [](bool v, bool e, bool d, bool i) {
            tAccionesDocRtf r;
            r.Ver = v;
            r.Editar = e;
            r.Eliminar = d;
            r.Imprimir = i;
            return r;
        };
        const int todos = drModificar | drImprimir | drCrear | drEliminar;
        // Without records nothing is offered, not even editing, whereas a record with an empty
        // document can still be edited to create one.
        QTest::newRow("no records") << false << true << false << false << 0 << a(false, false, false, false);
        QTest::newRow("single-user, empty document") << true << true << false << false << 0 << a(false, true, false, false);
        // The rights are 0 and yet everything is offered: in single-user mode they are not looked
        // at.
        QTest::newRow("single-user, document") << true << false << false << false << 0 << a(true, true, true, true);
        QTest::newRow("server, all rights") << true << false << true << true << todos << a(true, true, true, true);
        // Viewing depends on the modify right too: with only drImprimir the user may print the
        // document but not open it. The next row is the reverse, where drModificar alone gives
        // view, edit and delete but no printing.
        QTest::newRow("server, no modify right") << true << false << true << true << int(drImprimir)
                                                  << a(false, false, false, true);
        QTest::newRow("server, modify but no print") << true << false << true << true << int(drModificar)
                                                      << a(true, true, true, false);
        QTest::newRow("server, empty document") << true << true << true << true << todos << a(false, true, false, false);
        // Full rights do not help once the connection is gone; the lost connection overrides them.
        QTest::newRow("server connection lost") << true << false << true << false << todos
                                                << a(false, false, false, false);
    }
    void acciones() {
        QFETCH(bool, registros);
        QFETCH(bool, vacio);
        QFETCH(bool, multiusuario);
        QFETCH(bool, conectado);
        QFETCH(int, derechos);
        QFETCH(tAccionesDocRtf, esperado);
        QCOMPARE(Acciones_Doc_Rtf(registros, vacio, multiusuario, conectado, quint8(derechos)), esperado);
    }

    // The menu of a real list window follows the record shown; printing waits for a printer.
    void menu_en_ventana() {
        Poner_Documento(QVariant());
        tListaConDocumento lista;
        lista.show();
        QCOMPARE(FormMdiActivo, &lista);
        QCOMPARE(lista.mDocRtf->contextMenuPolicy(), Qt::CustomContextMenu);
        // The signal is emitted by hand because the commands refresh their enabled state on it;
        // really opening the menu would wait for the user.
        Q_EMIT m_comandos->MenuDocRtf->aboutToShow();
        QVERIFY(!m_comandos->AccVerDocRtf->isEnabled());
        QVERIFY(m_comandos->AccEditarDocRtf->isEnabled());
        QVERIFY(!m_comandos->AccEliminarDocRtf->isEnabled());

        // Closed while the query is rerun with the new document. The same window is then shown
        // again, which also covers a second showing.
        lista.close();
        Poner_Documento(kDoc);
        lista.show();
        QVERIFY(lista.mDocRtf->toPlainText().contains(QStringLiteral("Old words")));
        Q_EMIT m_comandos->MenuDocRtf->aboutToShow();
        QVERIFY(m_comandos->AccVerDocRtf->isEnabled());
        QVERIFY(m_comandos->AccEditarDocRtf->isEnabled());
        QVERIFY(m_comandos->AccEliminarDocRtf->isEnabled());
        // There is a document now, so the only thing that keeps printing off is the null hook set
        // in init.
        QVERIFY(!m_comandos->AccImprimirDocRtf->isEnabled());
        QString impreso;
        // The hook captures a local by reference, so it must not be called after this test;
        // cleanup sets it back to null. The menu signal has to be sent again before the print
        // action notices the hook.
        tComandosDocumentoRtf::Imprimir_Documento = [&](QTextEdit* c, const QString&) { impreso = c->toPlainText(); };
        Q_EMIT m_comandos->MenuDocRtf->aboutToShow();
        QVERIFY(m_comandos->AccImprimirDocRtf->isEnabled());
        m_comandos->AccImprimirDocRtf->trigger();
        QVERIFY(impreso.contains(QStringLiteral("Old words")));
        lista.close();
    }

    // Print document from a list: the preview shows the record's document with its header and
    // footer, and its Print button prints them, read back from the PDF the printer wrote.
    void imprimir_documento() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: run scripts/install-deps.sh");
        // Header, footer and body get different words, so that a part shown or printed in the
        // wrong place can be told apart.
        Poner_Documento(QStringLiteral("{\\rtf1\\ansi{\\header Head words\\par}{\\footer Foot words\\par}Body words\\par}"));
        // init left the print hook null; this registration is what lets the print action below be
        // enabled.
        Registrar_Documentos_Rtf();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        // The factory refers to the local path, so it must be gone before pdf is. The guard below
        // is declared later and therefore runs earlier, also when a QVERIFY returns halfway.
        TFormEditarDocRtf::Crear_Destino_Impresion = [&pdf]() -> std::unique_ptr<tDestinoImpresionRtf> {
            return std::make_unique<tDestinoPdf>(pdf);
        };
        const auto fin = qScopeGuard([] { TFormEditarDocRtf::Crear_Destino_Impresion = nullptr; });
        tListaConDocumento lista;
        lista.show();
        Q_EMIT m_comandos->MenuDocRtf->aboutToShow();
        QVERIFY(m_comandos->AccImprimirDocRtf->isEnabled());
        QStringList vistos;
        // The answer has to be arranged before the trigger, because the modal preview does not
        // return until it is closed.
        Responder_Modal_De<tDialogoVistaPreviaRtf>([&vistos](tDialogoVistaPreviaRtf* d) {
            // Order of the expected list: body, header, footer. A missing part is noted as an
            // empty string, so the comparison reports it where a null pointer would crash.
            for (const QTextDocument* t : {d->Documento_Cuerpo(), d->Documento_Cabecera(), d->Documento_Pie()})
                vistos << (t ? t->toPlainText().trimmed() : QString());
            // Prints first and then closes the dialog; without the reject the modal loop would go
            // on and the trigger would never return.
            d->AccImprimir->trigger();
            d->reject();
        });
        m_comandos->AccImprimirDocRtf->trigger();
        QCOMPARE(vistos, (QStringList{QStringLiteral("Body words"), QStringLiteral("Head words"), QStringLiteral("Foot words")}));
        QVERIFY(QFileInfo::exists(pdf));
        QProcess texto;
        // The final "-" sends the text to standard output, so there is no second file to read.
        texto.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(texto.waitForFinished(60000));
        const QString impreso = QString::fromUtf8(texto.readAllStandardOutput());
        for (const char* t : {"Head words", "Body words", "Foot words"})
            QVERIFY2(impreso.contains(QLatin1String(t)), qPrintable(impreso));
        lista.close();
    }

    // ---- The hint of the document control.
    void hint_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("abierto");
        QTest::addColumn<QString>("hint");
        QTest::newRow("no document") << QVariant() << true << "Text document";
        // For kDoc this gives "Text document (26 bytes)": the size is that of the stored RTF, not
        // of the nine visible letters and spaces.
        QTest::newRow("document") << QVariant(kDoc) << true << QStringLiteral("Text document (%1 bytes)").arg(kDoc.size());
        // A closed dataset must clear the hint; the test sets "stale" beforehand so that leaving
        // the old text alone would show up.
        QTest::newRow("closed dataset") << QVariant(kDoc) << false << "";
    }
    void hint() {
        QFETCH(QVariant, valor);
        QFETCH(bool, abierto);
        QFETCH(QString, hint);
        Poner_Documento(valor);
        if (!abierto) Libros().Close();
        QTextEdit control;
        control.setToolTip(QStringLiteral("stale"));
        Hint_Documento_Rtf(&control, &Libros());
        QCOMPARE(control.toolTip(), hint);
    }

    // ---- The double click.
    void doble_click_data() {
        QTest::addColumn<bool>("opcion");
        QTest::addColumn<bool>("solo_lectura");
        QTest::addColumn<int>("esperado");
        // With the option off the read-only state makes no difference. With it on, that state
        // decides between viewing and editing.
        QTest::newRow("option off, read-only") << false << true << int(tDobleClickDocRtf::Nada);
        QTest::newRow("option off, editable") << false << false << int(tDobleClickDocRtf::Nada);
        QTest::newRow("option on, read-only") << true << true << int(tDobleClickDocRtf::Ver);
        QTest::newRow("option on, editable") << true << false << int(tDobleClickDocRtf::Editar);
    }
    void doble_click() {
        QFETCH(bool, opcion);
        QFETCH(bool, solo_lectura);
        QFETCH(int, esperado);
        // Compared as int so that the table needs no metatype for the enum.
        QCOMPARE(int(Doble_Click_Doc_Rtf(opcion, solo_lectura)), esperado);
    }

    // On a real list window: with the option on, a double click on the read-only document opens
    // the editor to view it; with the option off nothing opens.
    void doble_click_en_ventana_data() {
        QTest::addColumn<bool>("opcion");
        QTest::newRow("option on") << true;
        QTest::newRow("option off") << false;
    }
    void doble_click_en_ventana() {
        QFETCH(bool, opcion);
        Poner_Documento(kDoc);
        Opciones.fMemoAmpliado = opcion ? 1 : 0;
        tListaConDocumento lista;
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        bool abierto = false, solo_lectura = false;
        // The script for the editor is set up only when an editor is due; with the option off none
        // would come to use it up.
        if (opcion)
            Con_Editor([&](TFormEditarDocRtf* e) {
                abierto = true;
                solo_lectura = e->mDocRtf->isReadOnly();
                e->AccExit->trigger();
            });
        QTest::mouseDClick(lista.mDocRtf->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(abierto, opcion);
        // Both flags follow the option: on, the editor opened and was read-only; off, no editor
        // ran and both are still false.
        QCOMPARE(solo_lectura, opcion);
        QVERIFY(!TFormEditarDocRtf::Instancia());
        lista.close();
    }

    // ---- Edit, cancel, delete on a canned list.
    void editar_por_el_gemelo() {
        Poner_Documento(kDoc);
        QVERIFY(!Libros().RequestLive);  // a canned result: the command must go through the twin
        tListaConDocumento lista;
        lista.show();
        int desplazamientos = 0;
        // Counts through a local variable, so the handler is taken off again before the test ends.
        Libros().AfterScroll = [&](tDataset&) { ++desplazamientos; };
        Con_Editor([&](TFormEditarDocRtf* e) {
            QVERIFY(!e->mDocRtf->isReadOnly());
            // Without this the typed text would go in at the start of the document; at the end,
            // "Old words" becomes "Old words and new".
            e->mDocRtf->moveCursor(QTextCursor::End);
            Teclear(e->mDocRtf, QStringLiteral(" and new"));
            e->AccSaveExit->trigger();
        });
        m_comandos->Habilitar_Acciones();  // as the menu does when it opens
        m_comandos->AccEditarDocRtf->trigger();
        Libros().AfterScroll = nullptr;
        QVERIFY(!TFormEditarDocRtf::Instancia());
        // The stored RTF is parsed and its text compared, because the editor writes its own markup
        // and the raw string need not match kDoc plus the new words.
        QTextDocument d;
        QVERIFY(tLectorRtf().Leer(Guardado().toString().toLatin1(), &d));
        QCOMPARE(d.toPlainText().trimmed(), QStringLiteral("Old words and new"));
        // The list shows it without being run again, and is left browsing.
        QCOMPARE(Libros().State(), dsBrowse);
        QCOMPARE(Libros().FieldByName(QStringLiteral("mDocRtf")).AsString(), Guardado().toString());
        QCOMPARE(lista.mDocRtf->toPlainText().trimmed(), QStringLiteral("Old words and new"));
        QVERIFY(lista.mDocRtf->toolTip().startsWith(QStringLiteral("Text document (")));
        // The refreshed record must be announced by at least one scroll, the event that listeners
        // of the list follow; the exact number is left open.
        QVERIFY(desplazamientos >= 1);
        QVERIFY(!m_modulo->QryLibrosVivo->Active());
        lista.close();
    }

    void cancelar_no_cambia() {
        Poner_Documento(kDoc);
        tListaConDocumento lista;
        lista.show();
        Con_Editor([&](TFormEditarDocRtf* e) {
            Teclear(e->mDocRtf, QStringLiteral("typed then dropped"));
            // Lives only inside the script, so its single yes answers the question raised by
            // leaving the editor with changes pending.
            tGrabadorAvisos descartar({true});  // discard the changes and exit
            e->AccExit->trigger();
        });
        m_comandos->Habilitar_Acciones();  // as the menu does when it opens
        m_comandos->AccEditarDocRtf->trigger();
        // Here the raw RTF can be compared exactly: nothing was posted, so the stored string must
        // still be kDoc itself.
        QCOMPARE(Guardado().toString(), kDoc);
        QCOMPARE(Libros().State(), dsBrowse);
        QVERIFY(!m_modulo->QryLibrosVivo->Active());
        QCOMPARE(Libros().FieldByName(QStringLiteral("mDocRtf")).AsString(), kDoc);
        lista.close();
    }

    void eliminar_pregunta_data() {
        QTest::addColumn<bool>("si");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void eliminar_pregunta() {
        QFETCH(bool, si);
        Poner_Documento(kDoc);
        tListaConDocumento lista;
        lista.show();
        // Must exist before the delete command is triggered, since the question is asked during
        // the trigger.
        tGrabadorAvisos avisos({si});
        m_comandos->Habilitar_Acciones();  // as the menu does when it opens
        m_comandos->AccEliminarDocRtf->trigger();
        // value(0) gives an empty string when no question was asked, so the next check fails
        // cleanly instead of reading past the list.
        const QString pregunta = avisos.Textos.value(0);
        QVERIFY(pregunta.contains(QStringLiteral("Do you want to delete the document text?")));
        // The same flag is expected at three levels: the stored field, the list's copy of it and
        // the control on screen. After yes all are empty; after no all keep the document.
        QCOMPARE(Guardado().isNull(), si);
        QCOMPARE(Libros().FieldByName(QStringLiteral("mDocRtf")).IsNull(), si);
        QCOMPARE(lista.mDocRtf->toPlainText().isEmpty(), si);
        QCOMPARE(Libros().State(), dsBrowse);
        lista.close();
    }

    // One click follows a link in the list's document; in an item editor's document only while
    // it is read-only, or with Ctrl. A link that is not web or mail is only opened after a
    // question (answered no here, so nothing is opened).
    void enlace_un_click_data() {
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("solo_lectura");
        QTest::addColumn<bool>("control");
        QTest::addColumn<bool>("pregunta");
        // The last column tells whether the click follows the link, seen as one question asked.
        // The list rows ask with or without read-only; in an editor only the editable row without
        // Ctrl stays silent.
        QTest::newRow("list, read-only") << false << true << false << true;
        QTest::newRow("list, editable") << false << false << false << true;
        QTest::newRow("editor, read-only") << true << true << false << true;
        QTest::newRow("editor, editable") << true << false << false << false;
        QTest::newRow("editor, editable, Ctrl") << true << false << true << true;
    }
    void enlace_un_click() {
        QFETCH(bool, editor);
        QFETCH(bool, solo_lectura);
        QFETCH(bool, control);
        QFETCH(bool, pregunta);
        QWidget ventana;
        auto* texto = new QTextEdit(&ventana);
        // Preparar_DocRtf_Info receives only the window, so the control has to be recognisable
        // among its children; the name is the one the list windows give it.
        texto->setObjectName(QStringLiteral("mDocRtf"));
        texto->setReadOnly(solo_lectura);
        texto->setHtml(QStringLiteral("<p><a href=\"file:///bin/sh\">a link to a program</a></p>"));
        texto->resize(300, 100);
        if (editor)
            Preparar_Texto_Rtf(texto);
        else
            Preparar_DocRtf_Info(&ventana);
        // A read-only document takes the focus by click but not by Tab; an editable one takes it
        // both ways.
        QCOMPARE(texto->focusPolicy(), solo_lectura ? Qt::ClickFocus : Qt::StrongFocus);
        QCOMPARE(texto->palette().color(QPalette::Link), QColor(0, 0, 128));
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QTextCursor c(texto->document());
        // Position 3 falls between the "l" and the "i" of "link", well inside the anchor.
        // cursorRect answers in viewport coordinates, which is where the events below are sent.
        c.setPosition(3);
        const QPoint en_enlace = texto->cursorRect(c).center();
        // The question before a link that runs a program is answered No.
        tGrabadorAvisos avisos({false});
        // Sent directly, with no button down, so the pointing hand is set at once and does not
        // depend on where the real pointer is.
        QMouseEvent mover(QEvent::MouseMove, en_enlace, texto->viewport()->mapToGlobal(en_enlace), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(texto->viewport(), &mover);
        QCOMPARE(texto->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(texto->viewport(), Qt::LeftButton, control ? Qt::ControlModifier : Qt::NoModifier, en_enlace);
        // Exactly one question when the link is followed, so a click handled twice would fail as
        // well; none when the click only places the caret.
        QCOMPARE(avisos.Textos.size(), pregunta ? 1 : 0);
        if (pregunta) QVERIFY(avisos.Textos[0].contains(QStringLiteral("file:///bin/sh")));
    }

    // A prepared control destroyed while its window lives on: the events of its viewport's end
    // must not reach into the half-destroyed control.
    void control_destruido() {
        QWidget ventana;
        ventana.resize(300, 200);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // Both ways of preparing a control are tried in the same living window, which must survive
        // the first deletion to host the second control.
        for (const bool editor : {false, true}) {
            auto* texto = new QTextEdit(&ventana);
            texto->setObjectName(QStringLiteral("mDocRtf"));
            texto->setHtml(QStringLiteral("<p><a href=\"https://example.org\">link</a></p>"));
            if (editor)
                Preparar_Texto_Rtf(texto);
            else
                Preparar_DocRtf_Info(&ventana);
            // The window is already visible, and a child added after that stays hidden until it is
            // shown itself.
            texto->show();
            QTest::mouseMove(texto->viewport(), QPoint(5, 5));
            // Deleted directly, not through its parent. Getting past this line without a crash is
            // the real test; the check after the loop only confirms that no control was left
            // behind.
            delete texto;
        }
        QVERIFY(ventana.findChildren<QTextEdit*>().isEmpty());
    }

    // An item editor's control, with the option on: a double click opens the full editor on the
    // control's own field, which the item editor posts (the record stays in edit state).
    void doble_click_control_editor() {
        Poner_Documento(kDoc);
        Opciones.fMemoAmpliado = 1;
        tQuery& v = *m_modulo->QryLibrosVivo;
        m_modulo->Asignar_Sql_Vivo(1, TFormModuloDatos::meEditar, v);
        v.Open();
        QVERIFY(v.Locate(QStringLiteral("Id"), {m_id}));
        v.Edit();
        // Declared before the window, so it is destroyed after the control that points to it.
        tFuenteDatos fuente;
        fuente.SetDataSet(&v);
        QWidget ventana;
        auto* control = new tDBRichEdit(&ventana);
        control->SetDataSource(&fuente);
        control->SetDataField(QStringLiteral("mDocRtf"));
        control->resize(300, 100);
        Preparar_Texto_Rtf(control);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // -1 means that no editor opened, 0 that it was read-only and 1 that it could be edited,
        // so a failure tells which case occurred.
        int modo_visto = -1;
        Con_Editor([&](TFormEditarDocRtf* e) {
            modo_visto = e->mDocRtf->isReadOnly() ? 0 : 1;
            e->mDocRtf->moveCursor(QTextCursor::End);
            Teclear(e->mDocRtf, QStringLiteral(" more"));
            e->AccSaveExit->trigger();
        });
        QTest::mouseDClick(control->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(modo_visto, 1);
        // Save and exit in the full editor changes the field but does not post: the record must
        // still be in edit state, with the new text already in the control.
        QCOMPARE(v.State(), dsEdit);
        QCOMPARE(control->toPlainText().trimmed(), QStringLiteral("Old words more"));
        // Drops the pending change. The stored document being kDoc afterwards proves that the
        // editor had not posted it behind the item editor's back.
        v.Cancel();
        v.Close();
        QCOMPARE(Guardado().toString(), kDoc);
    }

    // Without a list window in front the commands are off and do nothing.
    void sin_lista_activa() {
        // init left FormMdiActivo null and no window is made here, so the refresh finds no list to
        // work on.
        Q_EMIT m_comandos->MenuDocRtf->aboutToShow();
        for (QAction* a : {m_comandos->AccVerDocRtf, m_comandos->AccEditarDocRtf, m_comandos->AccEliminarDocRtf,
                           m_comandos->AccImprimirDocRtf})
            QVERIFY(!a->isEnabled());
        // Calls the command directly, past the disabled actions, to show that it also refuses by
        // itself by returning false.
        QVERIFY(!m_comandos->Ejecutar(1));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(tst_ComunDocumentos)
#include "tst_ComunDocumentos.moc"
