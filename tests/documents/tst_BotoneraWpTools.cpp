// The document toolbar of the item editors on a data-aware rich-text control bound to a book's
// document in a copy of the generated data: which buttons each mode and document allow, the
// size shown, deleting to a null field, changes reported only while the editor is shown, and
// the dataset's own after-scroll handler kept first and run once more at the end.
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "documents/BotoneraWpTools.h"
#include "documents/EditorRtf.h"
#include "platform/db/Campo.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/dbctrls/DBRichEdit.h"
#include "platform/richtext/EscritorRtf.h"
#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "base/UsuarioActual.h"
#include "shell/UtilCorrector.h"
#include "tests/common/RecortesVentana.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/DatosPrueba.h"
#include "tests/common/GuionModal.h"
#include "tests/common/GrabadorAvisos.h"

#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QFontInfo>
#include <QTextCursor>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

// An item editor's document page, as the catalogue editors lay it out.
struct tEditorPrueba {
    // Held by value and parent, directly or through the pages, of everything the pointers below
    // name. Destroying it deletes them all, the toolbar included, so none may be deleted
    // separately.
    QDialog Ventana;
    QTabWidget* Paginas;
    QWidget* tsDocRtf;
    QWidget* Panel;
    tDBRichEdit* mDocRtf;
    TFormBotoneraWpTools* Botonera;
    // Fuente is only borrowed and the tests declare it before the editor, so that it outlives the
    // control bound to it. The toolbar knows nothing of that control until the test calls
    // Asignar_Documento.
    explicit tEditorPrueba(tFuenteDatos* Fuente) {
        auto* l = new QVBoxLayout(&Ventana);
        Paginas = new QTabWidget(&Ventana);
        l->addWidget(Paginas);
        // The first page added becomes the current one, so the dialog opens with the document page
        // hidden and a test that needs it must bring it forward.
        Paginas->addTab(new QWidget, QStringLiteral("General"));
        tsDocRtf = new QWidget;
        tsDocRtf->setObjectName(QStringLiteral("tsDocRtf"));
        auto* lp = new QVBoxLayout(tsDocRtf);
        Panel = new QWidget(tsDocRtf);
        new QVBoxLayout(Panel);
        lp->addWidget(Panel);
        mDocRtf = new tDBRichEdit(tsDocRtf);
        mDocRtf->setObjectName(QStringLiteral("mDocRtf"));
        mDocRtf->SetDataField(QStringLiteral("mDocRtf"));
        mDocRtf->SetDataSource(Fuente);
        lp->addWidget(mDocRtf);
        Paginas->addTab(tsDocRtf, QStringLiteral("Document"));
        Botonera = new TFormBotoneraWpTools(&Ventana);
    }
};

class tst_BotoneraWpTools : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    // Declared after the folder, so that even without cleanup the module would be destroyed before
    // the folder holding its data.
    std::unique_ptr<TFormModuloDatos> m_modulo;
    // Borrowed from the data module: valid from init until cleanup resets the module.
    tQuery* m_vivo = nullptr;

    // Stores Texto as the document of the current record. An empty text clears the field to null,
    // because writing even an empty QTextDocument would store RTF, which is not null. It posts the
    // record, so a test that goes on changing it must call Edit again.
    void Poner_Documento(const QString& Texto) {
        m_vivo->Edit();
        if (Texto.isEmpty())
            m_vivo->FieldByName(QStringLiteral("mDocRtf")).Clear();
        else {
            QTextDocument d;
            d.setPlainText(Texto);
            m_vivo->FieldByName(QStringLiteral("mDocRtf")).SetValue(Texto_Campo_Rtf(Escribir_Rtf(d)));
        }
        m_vivo->Post();
    }

   private Q_SLOTS:
    // Skipping here skips every test of the class, as all of them need the generated data.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!Hay_Datos_Defecto()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
    }
    // Each row works on a fresh copy of the data, so documents written by one test do not reach
    // the next. The first book is made current because Poner_Documento edits whichever record the
    // dataset stands on.
    void init() {
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        m_modulo = std::make_unique<TFormModuloDatos>();
        m_vivo = m_modulo->QryLibrosVivo;
        m_vivo->Open();
        QVERIFY(!m_vivo->IsEmpty());
        m_vivo->First();
    }
    // The checker is released so that a later row starts without one, and the module goes before
    // the folder, whose files it has been using.
    void cleanup() {
        Liberar_Corrector();
        m_modulo.reset();
        m_programa.reset();
    }

    // Which buttons a mode allows, with and without a document, on and off the document page.
    void botones_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<bool>("editar");
        QTest::addColumn<bool>("eliminar");
        QTest::addColumn<QString>("texto_editar");
        const QString ver = QStringLiteral("&View with the wordprocessor");
        const QString editar = QStringLiteral("&Edit with the wordprocessor");
        QTest::newRow("view, no document") << 0 << "" << false << false << ver;
        QTest::newRow("view, document") << 0 << "Some text" << true << false << ver;
        QTest::newRow("edit, no document") << 1 << "" << true << false << editar;
        QTest::newRow("edit, document") << 1 << "Some text" << true << true << editar;
        QTest::newRow("new, document") << 2 << "Some text" << true << true << editar;
        QTest::newRow("delete, document") << 3 << "Some text" << false << false << ver;
    }
    void botones() {
        QFETCH(int, modo);
        QFETCH(QString, documento);
        QFETCH(bool, editar);
        QFETCH(bool, eliminar);
        QFETCH(QString, texto_editar);
        Poner_Documento(documento);
        tFuenteDatos fuente;
        fuente.SetDataSet(m_vivo);
        tEditorPrueba e(&fuente);
        e.Botonera->Asignar_Documento(e.Panel, e.mDocRtf, [] {}, [] {}, modo);
        e.Ventana.show();
        QCOMPARE(e.Botonera->BtnEditar->text(), texto_editar);
        QCOMPARE(e.mDocRtf->isReadOnly(), modo == 0 || modo == 3);
        QCOMPARE(e.Botonera->WPToolBar->isEnabled(), modo == 1 || modo == 2);
        // The background colour is checked only for the two read-only modes, which take it from
        // Color_Modo_Edicion.
        if (modo == 0 || modo == 3)
            QCOMPARE(e.mDocRtf->palette().color(QPalette::Base), Color_Modo_Edicion(modo));
        const qint64 tamano = e.Botonera->Tamano_Documento();
        QCOMPARE(tamano > 0, !documento.isEmpty());
        QCOMPARE(e.Botonera->LblNumBytes->text(), QStringLiteral("  Size: %1 bytes").arg(tamano));

        // The dialog opened on the General page, so the document page is brought forward before
        // the buttons are checked.
        e.Paginas->setCurrentWidget(e.tsDocRtf);
        // Passing true does not force the buttons on: the mode and the document still decide, as
        // in the row "view, no document", where both stay disabled. Passing false turns both off
        // in any mode.
        e.Botonera->Habilitar_Botones(true);
        QCOMPARE(e.Botonera->BtnEditar->isEnabled(), editar);
        QCOMPARE(e.Botonera->BtnEliminar->isEnabled(), eliminar);
        e.Botonera->Habilitar_Botones(false);
        QVERIFY(!e.Botonera->BtnEditar->isEnabled());
        QVERIFY(!e.Botonera->BtnEliminar->isEnabled());
    }

    // The formatting bar shows the icon theme's pictures, not words ("B I U Left Center").
    void iconos_formato_data() {
        QTest::addColumn<QString>("Accion");
        for (const char* a : {"WPBold", "WPItalic", "WPUnderline", "WPLeft", "WPCenter", "WPRight", "WPJustify", "WPBullets",
                              "WPNumbers", "WPUndo", "WPRedo"})
            QTest::newRow(a) << QString::fromLatin1(a);
    }
    void iconos_formato() {
        QFETCH(QString, Accion);
        tFuenteDatos fuente;
        fuente.SetDataSet(m_vivo);
        tEditorPrueba e(&fuente);
        // The actions are looked up by object name; a missing one stops the test here, before its
        // icon is read through a null pointer.
        auto* a = e.Botonera->WPToolBar->findChild<QAction*>(Accion);
        QVERIFY(a);
        QVERIFY(!a->icon().isNull());
        QCOMPARE(e.Botonera->WPToolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        // The bar is the same in all eleven rows, so its picture is taken in one of them only.
        if (Accion == QLatin1String("WPBold")) Capturar_Ventana(e.Botonera);
    }

    // Deleting asks, then the field is null (not an empty text) and the size reads 0.
    void eliminar_deja_nulo() {
        Poner_Documento(QStringLiteral("Text to delete"));
        tFuenteDatos fuente;
        fuente.SetDataSet(m_vivo);
        tEditorPrueba e(&fuente);
        e.Botonera->Asignar_Documento(e.Panel, e.mDocRtf, [] {}, [] {}, 1);
        e.Ventana.show();
        m_vivo->Edit();
        // Holds one prepared answer, true, for the question the click asks, and records the
        // notices. It has to exist before the click.
        tGrabadorAvisos avisos({true});
        e.Botonera->BtnEliminarClick();
        QCOMPARE(avisos.Avisos.size(), 1);
        QVERIFY(avisos.Avisos[0].Mensaje.contains(QStringLiteral("delete the document text")));
        QVERIFY(m_vivo->FieldByName(QStringLiteral("mDocRtf")).IsNull());
        QCOMPARE(e.Botonera->LblNumBytes->text(), QStringLiteral("  Size: 0 bytes"));
        // Mode 1 allows deleting, so the button is off only because no document is left.
        QVERIFY(!e.Botonera->BtnEliminar->isEnabled());
        m_vivo->Post();
        // Checked again after Post, since the bound control could otherwise put the RTF of an
        // empty text over the null when the record is saved.
        QVERIFY(m_vivo->FieldByName(QStringLiteral("mDocRtf")).IsNull());
    }

    // Typing reaches the change callback and the field only while the editor is shown; the
    // typed text is in the record as RTF.
    void cambios_solo_con_editor_visible() {
        Poner_Documento(QString());
        tFuenteDatos fuente;
        fuente.SetDataSet(m_vivo);
        tEditorPrueba e(&fuente);
        int cambios = 0;
        e.Botonera->Asignar_Documento(e.Panel, e.mDocRtf, [] {}, [&] { ++cambios; }, 1);
        // With the record already in edit state, the silence after the next insertion comes from
        // the hidden editor and not from a dataset that refuses changes.
        m_vivo->Edit();
        e.mDocRtf->insertPlainText(QStringLiteral("hidden"));
        QCOMPARE(cambios, 0);
        e.Ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e.Ventana));
        e.Paginas->setCurrentWidget(e.tsDocRtf);
        e.mDocRtf->setFocus();
        // One call of the change callback for each key typed, so two letters give 2.
        Teclear(e.mDocRtf, QStringLiteral("ab"));
        QCOMPARE(cambios, 2);
        m_vivo->Post();
        QTextDocument d;
        Leer_Documento_Campo(m_vivo->FieldByName(QStringLiteral("mDocRtf")), &d);
        // Only the ending is checked, so the test does not fix whether the text inserted while
        // hidden also reaches the record.
        QVERIFY2(d.toPlainText().endsWith(QStringLiteral("ab")), qPrintable(d.toPlainText()));
    }

    // The font and size boxes show the text where the cursor stands, as the style buttons do, so
    // the bar never offers a size the text does not have; showing them changes nothing.
    void fuente_y_tamano_del_cursor() {
        QTextDocument d;
        QTextCursor c(&d);
        QTextCharFormat nueve, catorce;
        nueve.setFontFamilies({QStringLiteral("DejaVu Sans")});
        nueve.setFontPointSize(9);
        catorce.setFontFamilies({QStringLiteral("DejaVu Serif")});
        catorce.setFontPointSize(14);
        c.insertText(QStringLiteral("nine "), nueve);
        c.insertText(QStringLiteral("fourteen"), catorce);
        m_vivo->Edit();
        m_vivo->FieldByName(QStringLiteral("mDocRtf")).SetValue(Texto_Campo_Rtf(Escribir_Rtf(d)));
        m_vivo->Post();
        // Read after Post, so it is the stored value that must still be there once the cursor has
        // been moved about.
        const QVariant antes = m_vivo->FieldByName(QStringLiteral("mDocRtf")).Value();
        tFuenteDatos fuente;
        fuente.SetDataSet(m_vivo);
        tEditorPrueba e(&fuente);
        int cambios = 0;
        e.Botonera->Asignar_Documento(e.Panel, e.mDocRtf, [] {}, [&] { ++cambios; }, 1);
        e.Ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e.Ventana));
        e.Paginas->setCurrentWidget(e.tsDocRtf);
        auto* tamano = e.Botonera->findChild<QComboBox*>(QStringLiteral("cbTamano"));
        auto* fuente_caja = e.Botonera->findChild<QFontComboBox*>(QStringLiteral("cbFuente"));
        QVERIFY(tamano && fuente_caja);
        // Moves the cursor without touching the text, then lets pending events run in case the
        // boxes are refreshed through the event loop.
        const auto ir = [&](int Posicion) {
            QTextCursor k = e.mDocRtf->textCursor();
            k.setPosition(Posicion);
            e.mDocRtf->setTextCursor(k);
            QCoreApplication::processEvents();
        };
        // Where the cursor stands as the page opens.
        QCOMPARE(tamano->currentText(), QString::number(e.mDocRtf->currentCharFormat().fontPointSize()));
        // characterCount includes the closing paragraph separator, so one less is the position
        // after the last letter, where the 14-point format holds.
        ir(e.mDocRtf->document()->characterCount() - 1);
        QCOMPARE(tamano->currentText(), QStringLiteral("14"));
        // QFontInfo gives the family really used, so where the font is not installed the
        // comparison is made with its substitute.
        QCOMPARE(fuente_caja->currentFont().family(), QFontInfo(QFont(QStringLiteral("DejaVu Serif"))).family());
        // Position 2 lies inside "nine ". The return to the end afterwards shows that the boxes
        // follow the cursor both ways and do not just keep the first change.
        ir(2);
        QCOMPARE(tamano->currentText(), QStringLiteral("9"));
        QCOMPARE(fuente_caja->currentFont().family(), QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).family());
        ir(e.mDocRtf->document()->characterCount() - 1);
        QCOMPARE(tamano->currentText(), QStringLiteral("14"));
        // Filling the boxes from code must not act like a choice by the user, which would format
        // the text: no callback, no modified mark and the same field value.
        QCOMPARE(cambios, 0);
        QVERIFY(!e.mDocRtf->document()->isModified());
        QCOMPARE(m_vivo->FieldByName(QStringLiteral("mDocRtf")).Value(), antes);
    }

    // The dataset's own after-scroll handler runs first while the toolbar is attached, the
    // size follows the record, and the handler runs once more when the toolbar goes.
    void desplazamiento_encadenado() {
        // Leaves a document on the first record and null on the second, so that moving between
        // them has to change both the size and the buttons.
        Poner_Documento(QStringLiteral("First book's document"));
        m_vivo->Next();
        Poner_Documento(QString());
        m_vivo->First();
        QStringList orden;
        // Set before the toolbar is attached, so this is the handler it finds and has to keep
        // calling.
        m_vivo->AfterScroll = [&](tDataset&) { orden << QStringLiteral("own"); };
        tFuenteDatos fuente;
        fuente.SetDataSet(m_vivo);
        {
            // The inner block ends the editor's life, and the toolbar's with it, while the dataset
            // stays open for the checks that follow.
            tEditorPrueba e(&fuente);
            e.Botonera->Asignar_Documento(e.Panel, e.mDocRtf, [] {}, [] {}, 0);
            e.Ventana.show();
            e.Paginas->setCurrentWidget(e.tsDocRtf);
            QVERIFY(e.Botonera->Tamano_Documento() > 0);
            m_vivo->Next();
            QCOMPARE(orden, QStringList{QStringLiteral("own")});
            QCOMPARE(e.Botonera->LblNumBytes->text(), QStringLiteral("  Size: 0 bytes"));
            QVERIFY(!e.Botonera->BtnEditar->isEnabled());  // view mode, no document
            m_vivo->Prior();
            QVERIFY(e.Botonera->BtnEditar->isEnabled());
            // Next and Prior have each recorded a call; clearing them means that the single entry
            // found after the block comes from the toolbar's going.
            orden.clear();
        }
        QCOMPARE(orden, QStringList{QStringLiteral("own")});
        // With the toolbar gone, one more scroll adds exactly one call, 1 + 1 = 2: the handler is
        // neither lost nor run twice.
        m_vivo->Next();
        QCOMPARE(orden.size(), 2);
    }

    // The spelling submenu shows only with a configured checker; checking as you type starts
    // only on an editable control.
    void ortografia_data() {
        QTest::addColumn<bool>("configurado");
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("marca");
        QTest::newRow("no checker") << false << 1 << false;
        QTest::newRow("checker, edit") << true << 1 << true;
        QTest::newRow("checker, view") << true << 0 << false;
    }
    void ortografia() {
        QFETCH(bool, configurado);
        QFETCH(int, modo);
        QFETCH(bool, marca);
        if (configurado) QVERIFY(Configurar_Corrector(0, 0));
        Poner_Documento(QStringLiteral("A mispeled word"));
        tFuenteDatos fuente;
        fuente.SetDataSet(m_vivo);
        tEditorPrueba e(&fuente);
        e.Botonera->Asignar_Documento(e.Panel, e.mDocRtf, [] {}, [] {}, modo);
        e.Ventana.show();
        // A QSyntaxHighlighter made for a document is its child, so finding one there shows that
        // checking has started.
        const bool hay = !e.mDocRtf->document()->findChildren<QSyntaxHighlighter*>().isEmpty();
        QCOMPARE(hay, marca);
        // Started before the signal is emitted: if the handler waits inside the menu's own event
        // loop, only a timer already pending can check the menu and close it.
        QTimer::singleShot(0, [&] {
            QVERIFY(e.Botonera->PopupMenu->isVisible());
            e.Botonera->PopupMenu->close();
        });
        Q_EMIT e.mDocRtf->customContextMenuRequested(QPoint(5, 5));
        // The submenu depends on the checker alone, so it also shows in view mode; Cut depends on
        // the mode alone.
        QCOMPARE(e.Botonera->OpcOrtografia->menuAction()->isVisible(), configurado);
        QCOMPARE(e.Botonera->OpcCut->isEnabled(), modo == 1);
    }
};

QTEST_MAIN(tst_BotoneraWpTools)
#include "tst_BotoneraWpTools.moc"
