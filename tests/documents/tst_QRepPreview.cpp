// The report preview: pages shown while the report is made, the page box and zoom limits as
// tables, the keys and the Escape rule (a cancelled dialog's Escape does not close), our report
// file loaded back with its caption, a missing file told, and the commands a preview without
// saving keeps disabled; the page styles a report offers, one picked laying the report out
// again from its first page.
#include "documents/QRepPreview.h"
#include "platform/report/Informe.h"
#include "platform/report/VistaPreviaInforme.h"
#include "base/Avisos.h"
#include "shell/FormAvisos.h"
#include "shell/FormBase.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QWindow>
#include <QStandardPaths>
#include <QtTest>

namespace {
// Makes N pages, one per call, each with its number as text.
class tGeneradorPrueba : public tGeneradorInforme {
   public:
    explicit tGeneradorPrueba(int N) : m_n(N) {}
    bool Generar_Pagina(tInforme& I) override {
        if (m_hechas >= m_n) return false;
        tPaginaInforme p;
        const quint16 f = p.Indice_Fuente({QString(), 20, true, false});
        p.Texto(QRect(200, 200, 1700, 200), QStringLiteral("Sheet %1").arg(++m_hechas), f, Qt::AlignCenter);
        p.Caja(QRect(150, 150, 1800, 2670), 0, 4);
        I.Anadir_Pagina(p);
        return true;
    }

   private:
    int m_n, m_hechas = 0;
};

std::shared_ptr<tInforme> Informe(int Paginas, const QString& Titulo = QStringLiteral("Test report")) {
    auto inf = std::make_shared<tInforme>();
    inf->Titulo = Titulo;
    inf->Poner_Generador(std::make_unique<tGeneradorPrueba>(Paginas));
    return inf;
}

void Pulsar(QWidget* W, int Tecla, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(W, Qt::Key(Tecla), M); }
}  // namespace

class tst_QRepPreview : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;

    // A shown preview whose report is finished.
    TFormQRepPreview* Abrir(int Paginas, bool Grabar = true) {
        auto* f = Previsualizar_Informe(Informe(Paginas), true, Grabar);
        if (!QTest::qWaitForWindowExposed(f)) return nullptr;
        if (!QTest::qWaitFor([f] { return f->Informe()->Terminado(); }, 20000)) return nullptr;
        return f;
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        m_programa = Nueva_Carpeta_Programa_Prueba();
    }

    void zoom_data() {
        QTest::addColumn<int>("Zoom");
        QTest::addColumn<bool>("Acercar");
        QTest::addColumn<int>("Nuevo");
        QTest::newRow("in from 100") << 100 << true << 120;
        QTest::newRow("in from 290 stops at 300") << 290 << true << 300;
        QTest::newRow("in at 300 stays") << 300 << true << 300;
        QTest::newRow("out from 100") << 100 << false << 80;
        QTest::newRow("out from 60 stops at 50") << 60 << false << 50;
        QTest::newRow("out at 50 stays") << 50 << false << 50;
        QTest::newRow("out below 50 stays") << 37 << false << 37;
    }
    void zoom() {
        QFETCH(int, Zoom);
        QFETCH(bool, Acercar);
        QFETCH(int, Nuevo);
        QCOMPARE(TFormQRepPreview::Zoom_Siguiente(Zoom, Acercar), Nuevo);
    }

    void desplazamiento_tras_zoom_data() {
        QTest::addColumn<int>("Posicion");
        QTest::addColumn<int>("Antes");
        QTest::addColumn<int>("Despues");
        QTest::addColumn<int>("Nueva");
        QTest::newRow("middle stays middle") << 50 << 100 << 300 << 150;
        QTest::newRow("end stays end") << 100 << 100 << 140 << 140;
        QTest::newRow("nothing to scroll before") << 0 << 0 << 200 << 0;
        QTest::newRow("nothing to scroll after") << 80 << 100 << 0 << 0;
        QTest::newRow("rounded") << 1 << 3 << 10 << 3;
    }
    void desplazamiento_tras_zoom() {
        QFETCH(int, Posicion);
        QFETCH(int, Antes);
        QFETCH(int, Despues);
        QFETCH(int, Nueva);
        QCOMPARE(TFormQRepPreview::Posicion_Tras_Zoom(Posicion, Antes, Despues), Nueva);
    }

    void caja_pagina_data() {
        QTest::addColumn<QString>("Tecleado");
        QTest::addColumn<int>("Pagina");
        QTest::addColumn<QString>("Caja");
        QTest::newRow("a page") << "3" << 3 << "3";
        QTest::newRow("zero") << "0" << 2 << "2";
        QTest::newRow("past the end") << "9" << 2 << "2";
        QTest::newRow("the last") << "4" << 4 << "4";
    }
    // In the window: typed into the page box with page 2 shown, on a report of 4 pages.
    void caja_pagina() {
        QFETCH(QString, Tecleado);
        QFETCH(int, Pagina);
        QFETCH(QString, Caja);
        QPointer<TFormQRepPreview> f = Abrir(4);
        QVERIFY(f);
        QCOMPARE(f->PanelNumPag->text(), QStringLiteral(" Page 1 of 4"));
        f->AccPagSiguiente->trigger();
        QCOMPARE(f->QRPreview->PageNumber(), 2);
        f->sePage->setFocus();
        f->sePage->selectAll();
        QTest::keyClicks(f->sePage, Tecleado);
        QCOMPARE(f->QRPreview->PageNumber(), Pagina);
        QCOMPARE(f->sePage->text(), Caja);
        QCOMPARE(f->PanelNumPag->text(), QStringLiteral(" Page %1 of 4").arg(Pagina));
        f->close();
    }

    // Pages arrive while the window is up: the caption says which is being made, then only the title.
    void paginas_mientras_se_generan() {
        QPointer<TFormQRepPreview> f = Previsualizar_Informe(Informe(30), true, true);
        QStringList titulos;
        connect(f->Informe(), &tInforme::PaginaDisponible, f, [&](int) { titulos << f->windowTitle(); });
        QVERIFY(QTest::qWaitFor([&] { return f->Informe()->Terminado(); }, 20000));
        QVERIFY(titulos.contains(QStringLiteral(" Test report               (processing page 5)")));
        QCOMPARE(f->windowTitle(), QStringLiteral(" Test report               "));
        QVERIFY(f->AccSalir->isEnabled());
        QVERIFY(f->AccGrabar->isEnabled());
        f->close();
    }

    void teclas() {
        QPointer<TFormQRepPreview> f = Abrir(5);
        QVERIFY(f);
        QWidget* w = f->QRPreview;
        w->setFocus();
        Pulsar(w, Qt::Key_End);
        QCOMPARE(f->QRPreview->PageNumber(), 5);
        Pulsar(w, Qt::Key_PageUp);
        QCOMPARE(f->QRPreview->PageNumber(), 4);
        Pulsar(w, Qt::Key_Home);
        QCOMPARE(f->QRPreview->PageNumber(), 1);
        Pulsar(w, Qt::Key_PageDown);
        QCOMPARE(f->QRPreview->PageNumber(), 2);
        f->AccZoomTo100->trigger();
        Pulsar(w, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(f->QRPreview->Zoom(), 120);
        Pulsar(w, Qt::Key_Minus, Qt::KeypadModifier);
        Pulsar(w, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(f->QRPreview->Zoom(), 80);
        QVERIFY(!f->AccZoomTo100->isChecked());
        f->QRPreview->SetZoom(200);
        const int v = f->QRPreview->verticalScrollBar()->value();
        Pulsar(w, Qt::Key_Down);
        QCOMPARE(f->QRPreview->verticalScrollBar()->value(), v + 30);
        Pulsar(w, Qt::Key_P);
        QVERIFY(f->sePage->hasFocus());
        QCOMPARE(f->sePage->selectedText(), f->sePage->text());
        f->close();
    }

    // The Escape that cancels the save dialog leaves the preview open; the next one closes it.
    void escape_tras_dialogo_cancelado() {
        QPointer<TFormQRepPreview> f = Abrir(2);
        QVERIFY(f);
        Responder_Modal_De<QFileDialog>([](QFileDialog* D) { D->reject(); });
        f->AccGrabar->trigger();
        QVERIFY(!f->Escape_Cierra());
        Pulsar(f->QRPreview, Qt::Key_Escape);
        QVERIFY(f);
        QVERIFY(f->isVisible());
        Pulsar(f->QRPreview, Qt::Key_Escape);
        QTRY_VERIFY(!f);
    }

    void cargar_qrp() {
        QTemporaryDir dir;
        auto inf = Informe(3, QStringLiteral("Saved"));
        inf->Generar_Todo();
        const QString qrp = dir.filePath(QStringLiteral("tres.qrp"));
        inf->Guardar_Qrp(qrp);
        QPointer<TFormQRepPreview> f = Abrir(1);
        QVERIFY(f);
        QVERIFY(f->Cargar_Fichero(qrp));
        QCOMPARE(f->windowTitle(), QStringLiteral("Saved - 3 páginas"));
        QCOMPARE(f->PanelNumPag->text(), QStringLiteral(" Page 1 of 3"));
        QCOMPARE(f->sePage->text(), QStringLiteral("1"));
        // A file that is not there is told, and the preview keeps its report.
        tGrabadorAvisos avisos;
        QVERIFY(!f->Cargar_Fichero(dir.filePath(QStringLiteral("none.qrp"))));
        const QString aviso = avisos.Textos.value(0);
        QVERIFY2(aviso.contains(QStringLiteral("This file cannot be loaded: \"")), qPrintable(aviso));
        QCOMPARE(f->Informe()->Paginas(), 3);
        f->close();
    }

    void sin_grabar() {
        QPointer<TFormQRepPreview> f = Abrir(2, false);
        QVERIFY(f);
        for (QAction* a : {f->AccGrabar, f->AccGrabarPDF, f->AccCargar}) QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(f->AccPrint->isEnabled());
        f->close();
    }

    // A report that offers page styles lists them, the current one checked; picking another
    // drops the pages and shows the report made again in it from its first page. A report
    // without styles shows no style command.
    void estilos_de_pagina() {
        auto inf = Informe(3);
        QList<int> pedidos;
        inf->Poner_Estilos({QStringLiteral("A4 Portrait"), QStringLiteral("A4 Landscape")}, 0,
                           [&pedidos](int Estilo, tInforme&) {
                               pedidos << Estilo;
                               return std::make_unique<tGeneradorPrueba>(5);
                           });
        QPointer<TFormQRepPreview> f = Previsualizar_Informe(inf, true, true);
        QVERIFY(QTest::qWaitFor([&] { return inf->Terminado(); }, 20000));
        QVERIFY(f->AccEstilos->isVisible());
        QVERIFY(f->AccEstilos->isEnabled());
        QList<QAction*> items = f->MenuEstilos->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[1]->text(), QStringLiteral("A4 Landscape"));
        QVERIFY(items[0]->isChecked() && !items[1]->isChecked());
        Pulsar(f->QRPreview, Qt::Key_End);
        QCOMPARE(f->QRPreview->PageNumber(), 3);
        items[1]->trigger();
        QCOMPARE(pedidos, QList<int>{1});
        QVERIFY(QTest::qWaitFor([&] { return inf->Terminado(); }, 20000));
        QCOMPARE(inf->Paginas(), 5);
        QCOMPARE(inf->Estilo_Actual(), 1);
        QCOMPARE(f->QRPreview->PageNumber(), 1);
        QCOMPARE(f->sePage->text(), QStringLiteral("1"));
        QCOMPARE(f->PanelNumPag->text(), QStringLiteral(" Page 1 of 5"));
        QCOMPARE(f->windowTitle(), QStringLiteral(" Test report               "));
        QVERIFY(f->AccPrint->isEnabled());
        items = f->MenuEstilos->actions();
        QVERIFY(!items[0]->isChecked() && items[1]->isChecked());
        // The current style again changes nothing.
        items[1]->trigger();
        QCOMPARE(pedidos, QList<int>{1});
        f->close();
        QTRY_VERIFY(!f);
        QPointer<TFormQRepPreview> sin = Abrir(1);
        QVERIFY(sin);
        QVERIFY(!sin->AccEstilos->isVisible());
        sin->close();
    }

    // Left for another window, the preview fills its monitor again.
    void llena_monitor_al_desactivarse() {
        QPointer<TFormQRepPreview> f = Abrir(1);
        QVERIFY(f);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        const QRect lleno = f->geometry();
        f->setGeometry(lleno.x() + 40, lleno.y() + 40, lleno.width() / 2, lleno.height() / 2);
        QVERIFY(f->geometry() != lleno);
        QWidget otra;
        otra.resize(200, 100);
        otra.show();
        otra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otra));
        QTRY_COMPARE(f->geometry(), lleno);
        f->close();
    }

    // A box the full-screen preview opens (Print's question; a printing error goes the same
    // way) belongs to the preview, so the desktop keeps it in front of it, never behind.
    void caja_delante_de_la_vista() {
        const QByteArray desatendidos = qgetenv("TEVO_AVISOS_DESATENDIDOS");
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        const auto fin = qScopeGuard([desatendidos] {
            if (!desatendidos.isNull()) qputenv("TEVO_AVISOS_DESATENDIDOS", desatendidos);
            Instalar_Caja_Avisos(nullptr);
        });
        Instalar_Caja_Avisos_Programa();
        QPointer<TFormQRepPreview> f = Abrir(1);
        QVERIFY(f);
        f->hide();
        f->setWindowModality(Qt::ApplicationModal);
        f->showMaximized();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QWidget* padre = nullptr;
        QWindow* delante_de = nullptr;
        bool visto = false;
        Responder_Modal_De<TFormAvisos>([&](TFormAvisos* A) {
            visto = true;
            padre = A->parentWidget();
            delante_de = A->windowHandle() ? A->windowHandle()->transientParent() : nullptr;
            // Not printed: nothing reaches a printer.
            A->BtnCancelar->click();
        });
        f->AccPrint->trigger();
        QVERIFY(visto);
        QCOMPARE(padre, static_cast<QWidget*>(f.data()));
        QCOMPARE(delante_de, f->windowHandle());
        f->close();
        QTRY_VERIFY(!f);
    }

    // Several previews at once, each freeing itself.
    void varias_a_la_vez() {
        QPointer<TFormQRepPreview> a = Abrir(2), b = Abrir(3);
        QVERIFY(a && b);
        QVERIFY(a->isVisible() && b->isVisible());
        QCOMPARE(b->Informe()->Paginas(), 3);
        a->close();
        QTRY_VERIFY(!a);
        QVERIFY(b);
        b->close();
        QTRY_VERIFY(!b);
    }
};

QTEST_MAIN(tst_QRepPreview)
#include "tst_QRepPreview.moc"
