// The memo viewer on a book's notes in a copy of the generated data: the search (whole words,
// case, start, not found, found again) as a table, the messages of a missed search, the
// write-back rule (a browsed record is only viewed; an edited one gets back what changed and keeps
// what was typed before), and printing: every line of the memo in the report, long ones wrapped;
// the viewer kept above every window while the program is minimised or in the tray, the text
// on the calling control's colours and the title on the information fields' colour.
#include "data/ModuloDatos.h"
#include "documents/VerMemo.h"
#include "platform/db/Campo.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/report/Informe.h"
#include "base/Configuracion.h"
#include "shell/FormComun.h"
#include "shell/Principal.h"
#include "tests/common/DatosPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTextEdit>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTimer>
#include <QtTest>

namespace {
// With TEVO_CAPTURAS naming a folder, the window is saved there as a picture for a person to look at.
void Capturar(QWidget* w, const char* Nombre) {
    const QString carpeta = qEnvironmentVariable("TEVO_CAPTURAS");
    if (!carpeta.isEmpty()) w->grab().save(QDir(carpeta).filePath(QLatin1String(Nombre)));
}
}  // namespace

class tst_VerMemo : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_modulo;
    std::unique_ptr<tFuenteDatos> m_ds;
    std::unique_ptr<tDBMemo> m_memo;

    tQuery& Vivo() { return *m_modulo->QryLibrosVivo; }

    // Runs Accion on the viewer opened on the book's notes, then closes it.
    void Con_Visor(const std::function<void(TFormVerMemo*)>& Accion) {
        bool hecho = false;
        QTimer::singleShot(0, this, [&] {
            auto* v = qobject_cast<TFormVerMemo*>(QApplication::activeModalWidget());
            if (v) Accion(v);
            hecho = v != nullptr;
            if (v && v->isVisible()) v->close();
        });
        Ver_Memo(m_memo.get(), m_ds.get(), QStringLiteral("mNotas"), QStringLiteral("sTitulo"));
        QVERIFY(hecho);
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!Hay_Datos_Defecto()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
    }
    void init() {
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        m_modulo = std::make_unique<TFormModuloDatos>();
        Vivo().Open();
        QVERIFY(!Vivo().IsEmpty());
        Vivo().First();
        Vivo().Edit();
        Vivo().FieldByName(QStringLiteral("mNotas")).SetValue(QStringLiteral("A cat.\r\nThe category of the catalogue: Cat, cat."));
        Vivo().Post();
        m_ds = std::make_unique<tFuenteDatos>();
        m_ds->SetDataSet(&Vivo());
        m_memo = std::make_unique<tDBMemo>();
        m_memo->SetDataSource(m_ds.get());
        m_memo->SetDataField(QStringLiteral("mNotas"));
    }
    void cleanup() {
        m_memo.reset();
        m_ds.reset();
        m_modulo.reset();
        m_programa.reset();
    }

    void buscar_texto_data() {
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<QString>("Buscado");
        QTest::addColumn<int>("Desde");
        QTest::addColumn<bool>("Palabra");
        QTest::addColumn<bool>("Mayusculas");
        QTest::addColumn<int>("Esperado");
        const QString t = QStringLiteral("The category of the Cat: cat, cats.");
        QTest::newRow("anywhere, any case") << t << "cat" << 0 << false << false << 4;
        QTest::newRow("whole word skips category") << t << "cat" << 0 << true << false << 20;
        QTest::newRow("whole word and case") << t << "cat" << 0 << true << true << 25;
        QTest::newRow("case only") << t << "Cat" << 0 << false << true << 20;
        QTest::newRow("from a position") << t << "cat" << 21 << false << false << 25;
        QTest::newRow("whole word at the end") << QStringLiteral("a cat") << "cat" << 0 << true << false << 2;
        QTest::newRow("not found") << t << "dog" << 0 << false << false << -1;
        QTest::newRow("not found again after the last") << t << "cats" << 31 << false << false << -1;
        QTest::newRow("empty search") << t << "" << 0 << false << false << -1;
        QTest::newRow("accented, any case") << QStringLiteral("ÁRBOL y árbol") << QStringLiteral("árbol") << 0 << true << false << 0;
    }
    void buscar_texto() {
        QFETCH(QString, Texto);
        QFETCH(QString, Buscado);
        QFETCH(int, Desde);
        QFETCH(bool, Palabra);
        QFETCH(bool, Mayusculas);
        QFETCH(int, Esperado);
        QCOMPARE(TFormVerMemo::Buscar_Texto(Texto, Buscado, Desde, Palabra, Mayusculas), Esperado);
    }

    // Find, find again to the last match, and the message that ends the search (ending in a blank).
    void buscar_en_la_ventana() {
        QStringList avisos;
        Con_Visor([&](TFormVerMemo* v) {
            v->edBuscar->setText(QStringLiteral("cat"));
            v->chkPalabra->setChecked(true);
            QVERIFY(v->Buscar(false));
            QCOMPARE(v->Memo()->textCursor().selectionStart(), 2);
            QVERIFY(v->Buscar(true));
            QCOMPARE(v->Memo()->textCursor().selectedText(), QStringLiteral("Cat"));
            Capturar(v, "visor-memo-buscado.png");
            v->AccRepBuscar->trigger();
            // The control keeps line breaks as one character.
            QCOMPARE(v->Memo()->textCursor().selectionStart(), 43);
            tGrabadorAvisos grabador;
            QVERIFY(!v->Buscar(true));
            v->edBuscar->setText(QStringLiteral("dog"));
            QVERIFY(!v->Buscar(false));
            avisos << grabador.Textos;
        });
        QCOMPARE(avisos.value(0), QStringLiteral("The text \"cat\"\nhas not been found again "));
        QCOMPARE(avisos.value(1), QStringLiteral("The text \"dog\"\nhas not been found "));
    }

    // Find again without a search text opens the find dialog.
    void repetir_sin_texto() {
        Con_Visor([](TFormVerMemo* v) {
            v->AccRepBuscar->trigger();
            QVERIFY(v->FindDialog->isVisible());
        });
    }

    void encima_y_colores_data() {
        QTest::addColumn<int>("Principal");  // 0 shown, 1 minimised, 2 hidden (the tray)
        QTest::addColumn<bool>("Encima");
        QTest::newRow("main window shown") << 0 << false;
        QTest::newRow("minimised") << 1 << true;
        QTest::newRow("in the tray") << 2 << true;
    }
    void encima_y_colores() {
        QFETCH(int, Principal);
        QFETCH(bool, Encima);
        Opciones.iModuloInicio = 6;
        tGrabadorAvisos avisos;
        auto principal = std::make_unique<TFormPrincipal>();
        if (Principal < 2) {
            principal->show();
            QVERIFY(QTest::qWaitFor([&] { return principal->Listo(); }));
        }
        if (Principal == 1) principal->setWindowState(Qt::WindowMinimized);
        QPalette pal = m_memo->palette();
        pal.setColor(QPalette::Base, QColor(0x12, 0x34, 0x56));
        pal.setColor(QPalette::Text, QColor(0xAB, 0xCD, 0xEF));
        m_memo->setPalette(pal);
        const auto antes = Opciones.cCamposInfo;
        Opciones.cCamposInfo = 0x102030;  // red in the low byte
        Con_Visor([&](TFormVerMemo* v) {
            QCOMPARE(bool(v->windowFlags() & Qt::WindowStaysOnTopHint), Encima);
            QCOMPARE(v->Memo()->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));
            QCOMPARE(v->Memo()->palette().color(QPalette::Text), QColor(0xAB, 0xCD, 0xEF));
            QCOMPARE(v->edDescripcion->palette().color(QPalette::Base), QColor(0x30, 0x20, 0x10));
        });
        Opciones.cCamposInfo = antes;
        principal->fCierreForzado = true;
        principal.reset();
    }

    void solo_ver_en_consulta() {
        QCOMPARE(Vivo().State(), dsBrowse);
        Con_Visor([](TFormVerMemo* v) {
            QVERIFY(!v->Editable());
            QVERIFY(v->Memo()->isReadOnly());
            QCOMPARE(v->windowTitle(), QStringLiteral("View field \"%1\" in \"%2\"").arg(v->windowTitle().section(QLatin1Char('"'), 1, 1), v->windowTitle().section(QLatin1Char('"'), 3, 3)));
            QVERIFY(v->windowTitle().startsWith(QStringLiteral("View field \"")));
            QVERIFY(!v->edDescripcion->text().isEmpty());
            v->Memo()->setReadOnly(false);
            v->Memo()->setPlainText(QStringLiteral("changed in a read-only viewer"));
        });
        QCOMPARE(m_memo->toPlainText(), QStringLiteral("A cat.\nThe category of the catalogue: Cat, cat."));
    }

    void escribir_al_cerrar_data() {
        QTest::addColumn<bool>("Cambiar");
        QTest::newRow("unchanged keeps what was typed") << false;
        QTest::newRow("changed goes back") << true;
    }
    void escribir_al_cerrar() {
        QFETCH(bool, Cambiar);
        Vivo().Edit();
        m_memo->setPlainText(QStringLiteral("typed before"));
        Con_Visor([&](TFormVerMemo* v) {
            QVERIFY(v->Editable());
            QVERIFY(v->windowTitle().startsWith(QStringLiteral("Edit field \"")));
            QCOMPARE(v->Memo()->toPlainText(), QStringLiteral("typed before"));
            if (Cambiar) v->Memo()->setPlainText(QStringLiteral("typed in the viewer"));
        });
        const QString esperado = Cambiar ? QStringLiteral("typed in the viewer") : QStringLiteral("typed before");
        QCOMPARE(m_memo->toPlainText(), esperado);
        QCOMPARE(Vivo().FieldByName(QStringLiteral("mNotas")).AsString(), esperado);
        Vivo().Cancel();
    }

    // Alt+Enter then Escape over a record being edited: the spell checker's marks in the viewer
    // change formats only, and the notes of the record are left alone (not set again, which
    // marks the record modified).
    void marcas_sin_cambio() {
        Vivo().Edit();
        m_memo->setPlainText(QStringLiteral("A cat. Teh category"));
        QSignalSpy cambios(m_memo.get(), &QPlainTextEdit::textChanged);
        Con_Visor([&](TFormVerMemo* v) {
            QVERIFY(v->Editable());
            // As the checker marks a word it does not know: a format over the text, after loading.
            QTextCursor c(v->Memo()->document());
            c.setPosition(7);
            c.setPosition(10, QTextCursor::KeepAnchor);
            QTextCharFormat marca;
            marca.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
            c.mergeCharFormat(marca);
            QTest::keyClick(v, Qt::Key_Escape);
        });
        QCOMPARE(cambios.count(), 0);
        QCOMPARE(m_memo->toPlainText(), QStringLiteral("A cat. Teh category"));
        Vivo().Cancel();
    }

    // 200 lines give 200 lines in the report; a long one is wrapped by the report.
    void imprimir_lineas() {
        QStringList lineas;
        for (int i = 1; i <= 200; ++i)
            lineas << (i == 100 ? QStringLiteral("Line 100 ") + QString(60, QLatin1Char('x')) + QLatin1Char(' ') + QString(300, QLatin1Char('y'))
                                : QStringLiteral("Line %1").arg(i));
        Vivo().Edit();
        Vivo().FieldByName(QStringLiteral("mNotas")).SetValue(lineas.join(QStringLiteral("\r\n")));
        Vivo().Post();
        int empiezan = 0, total = 0, paginas = 0;
        QString titulo;
        Con_Visor([&](TFormVerMemo* v) {
            auto inf = v->Informe_Memo();
            inf->Generar_Todo();
            paginas = inf->Paginas();
            titulo = inf->Titulo;
            for (int p = 0; p < inf->Paginas(); ++p)
                for (const QStringList& l : inf->Pagina(p)->Lineas_Texto(p + 1, inf->Paginas())) {
                    if (l.value(0).startsWith(QLatin1String("Line "))) ++empiezan;
                    if (l.size() == 1 && (l.value(0).startsWith(QLatin1String("Line ")) || l.value(0).startsWith(QLatin1Char('x')) ||
                                          l.value(0).startsWith(QLatin1Char('y'))))
                        ++total;
                }
        });
        QCOMPARE(empiezan, 200);
        QVERIFY(total > 200);
        QVERIFY(paginas >= 2);
        QVERIFY2(titulo.startsWith(QStringLiteral("Content of field \"")), qPrintable(titulo));
    }
};

QTEST_MAIN(tst_VerMemo)
#include "tst_VerMemo.moc"
