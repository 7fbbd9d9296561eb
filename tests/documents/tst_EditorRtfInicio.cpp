// What the document editor sets up when it starts (and on a new document): a typed address
// becomes a link that Ctrl+click hands to the desktop (a plain click only places the cursor),
// the undo and redo keys, files dropped on the document inserted (pictures as pictures,
// documents as their text), header and footer on all pages, the page read from the default
// printer's paper (tenths of a millimetre to twips; no printer keeps the page), and the header
// and footer printing item checked by the document's own choice; a damaged file opened, or
// loaded as the header, leaves the document as it was and says so.
#include "documents/EditorRtf.h"
#include "platform/richtext/DatosDocRtf.h"
#include "platform/richtext/EditorRtfPaginado.h"
#include "platform/richtext/EscritorRtf.h"
#include "base/Avisos.h"
#include "base/ConfigDocRtf.h"
#include "base/Configuracion.h"
#include "shell/Comun.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/EditorPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QAction>
#include <QDesktopServices>
#include <QMimeData>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

namespace {
bool Editar_Fichero() { return Editar_Documento_Rtf(1, nullptr, QStringLiteral("mDocRtf"), false, false, QString()); }

// Takes the addresses the desktop is asked to open.
class tEscritorio : public QObject {
    Q_OBJECT
   public:
    QList<QUrl> Abiertas;
   public Q_SLOTS:
    void Abrir(const QUrl& Url) { Abiertas << Url; }
};

bool Escribir(const QString& Ruta, const QByteArray& Datos) {
    QFile f(Ruta);
    return f.open(QIODevice::WriteOnly) && f.write(Datos) == Datos.size();
}

QByteArray Rtf_De(const QString& Texto, tImpresionCabecera Modo = tImpresionCabecera::Todas) {
    QTextDocument d, cabecera, pie;
    d.setPlainText(Texto);
    cabecera.setPlainText(QStringLiteral("Head of ") + Texto);
    pie.setPlainText(QStringLiteral("Foot of ") + Texto);
    Datos_Doc_Rtf(&d)->Cabeceras = Modo;
    return Escribir_Rtf(d, &cabecera, &pie);
}

// Drops the local files on the document as a file manager does.
void Soltar(QWidget* Destino, const QStringList& Ficheros) {
    QMimeData datos;
    QList<QUrl> urls;
    for (const QString& f : Ficheros) urls << QUrl::fromLocalFile(f);
    datos.setUrls(urls);
    const QPoint p(60, 60);
    QDragEnterEvent entrar(p, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Destino, &entrar);
    QDragMoveEvent mover(p, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Destino, &mover);
    QDropEvent soltar(p, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Destino, &soltar);
}

int Imagenes(const QTextDocument* D) {
    int n = 0;
    for (QTextBlock b = D->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) ++n;
    return n;
}
}  // namespace

class tst_EditorRtfInicio : public QObject {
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
    }
    void cleanup() {
        QFile::remove(Fichero_Autoguardado());
        m_programa.reset();
    }

    // A typed address is a link; a click places the cursor in it, Ctrl+click opens it in the
    // desktop's browser.
    void enlace_tecleado() {
        tEscritorio escritorio;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &escritorio, "Abrir");
        QString href;
        int tras_click = -1;
        Con_Editor([&](TFormEditarDocRtf* e) {
            QTest::keyClicks(e->mDocRtf, QStringLiteral("Visit www.example.org today"));
            QTextCursor c(e->Cuerpo());
            c.setPosition(9);
            c.setPosition(10, QTextCursor::KeepAnchor);
            href = c.charFormat().anchorHref();
            e->mDocRtf->setTextCursor(c);
            const QPoint en_enlace = e->mDocRtf->Rect_Cursor().center();
            QTest::mouseClick(e->mDocRtf->viewport(), Qt::LeftButton, Qt::NoModifier, en_enlace);
            tras_click = int(escritorio.Abiertas.size());
            QTest::mouseClick(e->mDocRtf->viewport(), Qt::LeftButton, Qt::ControlModifier, en_enlace);
            tGrabadorAvisos descartar({true});
            e->AccExit->trigger();
        });
        Editar_Fichero();
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(href, QStringLiteral("http://www.example.org"));
        QCOMPARE(tras_click, 0);
        QCOMPARE(escritorio.Abiertas, QList<QUrl>{QUrl(QStringLiteral("http://www.example.org"))});
    }

    // Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, in the editor window.
    void deshacer_rehacer() {
        QStringList textos;
        Con_Editor([&](TFormEditarDocRtf* e) {
            QTest::keyClicks(e->mDocRtf, QStringLiteral("abc"));
            QTest::keyClick(e->mDocRtf, Qt::Key_Z, Qt::ControlModifier);
            textos << e->Cuerpo()->toPlainText();
            QTest::keyClick(e->mDocRtf, Qt::Key_Y, Qt::ControlModifier);
            textos << e->Cuerpo()->toPlainText();
            QTest::keyClick(e->mDocRtf, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(e->mDocRtf, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            textos << e->Cuerpo()->toPlainText();
            tGrabadorAvisos descartar({true});
            e->AccExit->trigger();
        });
        Editar_Fichero();
        QCOMPARE(textos, (QStringList{QString(), QStringLiteral("abc"), QStringLiteral("abc")}));
    }

    // A picture and a document dropped on the editor are inserted; a read-only document takes
    // nothing.
    void ficheros_soltados_data() {
        QTest::addColumn<int>("modo");
        QTest::newRow("edit") << 1;
        QTest::newRow("view") << 0;
    }
    void ficheros_soltados() {
        QFETCH(int, modo);
        const QString imagen = m_programa->filePath(QStringLiteral("drop.png")),
                      rtf = m_programa->filePath(QStringLiteral("drop.rtf"));
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(imagen));
        QVERIFY(Escribir(rtf, Rtf_De(QStringLiteral("Dropped words"))));
        int imagenes = -1;
        QString texto;
        Con_Editor([&](TFormEditarDocRtf* e) {
            Soltar(e->mDocRtf->viewport(), {imagen, rtf});
            imagenes = Imagenes(e->Cuerpo());
            texto = e->Cuerpo()->toPlainText();
            tGrabadorAvisos descartar({true});
            e->AccExit->trigger();
        });
        Editar_Documento_Rtf(modo, nullptr, QStringLiteral("mDocRtf"), false, false, QString());
        QCOMPARE(imagenes, modo == 1 ? 1 : 0);
        QCOMPARE(texto.contains(QStringLiteral("Dropped words")), modo == 1);
    }

    // Header and footer print on all pages in a new editor and after File > New.
    void cabecera_en_todas() {
        bool al_abrir = false, tras_nuevo = false;
        Con_Editor([&](TFormEditarDocRtf* e) {
            al_abrir = e->AccHFAll->isChecked() && e->mDocRtf->Impresion_Cabecera() == tImpresionCabecera::Todas;
            e->AccHFOnlyFirst->trigger();
            tGrabadorAvisos descartar({true, true});
            e->AccNew->trigger();
            tras_nuevo = e->AccHFAll->isChecked() && e->mDocRtf->Impresion_Cabecera() == tImpresionCabecera::Todas;
            e->AccExit->trigger();
        });
        Editar_Fichero();
        QVERIFY(al_abrir);
        QVERIFY(tras_nuevo);
    }

    // Insert > Table leaves the cursor in the first cell; Tab walks the cells row by row and adds
    // a row after the last one; Shift+Tab goes back and selects the cell's text, which typing
    // replaces.
    void tabla_con_tabulador() {
        QStringList celdas;
        int filas = 0;
        Con_Editor([&](TFormEditarDocRtf* e) {
            Responder_Modal([](QWidget* d) { static_cast<QDialog*>(d)->accept(); });
            e->AccInsTable->trigger();
            for (const char* t : {"a", "b", "c", "d", "e", "f", "g"}) {
                if (*t != 'a') QTest::keyClick(e->mDocRtf, Qt::Key_Tab);
                QTest::keyClicks(e->mDocRtf, QString::fromLatin1(t));
            }
            QTest::keyClick(e->mDocRtf, Qt::Key_Backtab, Qt::ShiftModifier);
            QTest::keyClicks(e->mDocRtf, QStringLiteral("F"));
            QTextTable* t = nullptr;
            for (QTextFrame* f : e->Cuerpo()->rootFrame()->childFrames())
                if ((t = qobject_cast<QTextTable*>(f))) break;
            if (t) {
                filas = t->rows();
                for (int r = 0; r < t->rows(); ++r)
                    for (int c = 0; c < t->columns(); ++c) {
                        QTextCursor x = t->cellAt(r, c).firstCursorPosition();
                        x.setPosition(t->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
                        celdas << x.selectedText();
                    }
            }
            tGrabadorAvisos descartar({true});
            e->AccExit->trigger();
        });
        Editar_Fichero();
        QCOMPARE(filas, 3);
        QCOMPARE(celdas, (QStringList{"a", "b", "c", "d", "e", "F", "g", "", ""}));
    }

    void papel_impresora_data() {
        QTest::addColumn<QPageLayout>("papel");
        QTest::addColumn<bool>("hay");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("alto");
        QTest::addColumn<bool>("horizontal");
        QTest::newRow("A4") << QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()) << true << 11906
                            << 16838 << false;
        QTest::newRow("A4 landscape") << QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF())
                                      << true << 16838 << 11906 << true;
        QTest::newRow("Letter") << QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()) << true
                                << 12240 << 15840 << false;
        // 123.4 mm = 1234 tenths = 6995.9 twips; 56.7 mm = 567 tenths = 3214.5 twips; wider than
        // tall, so a landscape page (margins cut to leave an inch of text: no change of the user's).
        QTest::newRow("user size")
            << QPageLayout(QPageSize(QSizeF(123.4, 56.7), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                           QPageLayout::Portrait, QMarginsF())
            << true << 6996 << 3214 << true;
        QTest::newRow("no printer") << QPageLayout() << false << 10000 << 14000 << false;
        QTest::newRow("a paper that cannot be read") << QPageLayout() << true << 10000 << 14000 << false;
    }
    // The page is the printer's paper in twips; with no printer, or a paper that cannot be read,
    // the page stays as it was.
    void papel_impresora() {
        QFETCH(QPageLayout, papel);
        QFETCH(bool, hay);
        QFETCH(int, ancho);
        QFETCH(int, alto);
        QFETCH(bool, horizontal);
        tPaginaRtf leida;
        bool resultado = false, modificado = true;
        // Reading the paper is no change of the user's: closing asks nothing.
        tGrabadorAvisos avisos;
        avisos.No_Sin_Guion = true;
        Con_Editor([&](TFormEditarDocRtf* e) {
            tPaginaRtf p = e->mDocRtf->Pagina();
            p.Ancho = 10000;
            p.Alto = 14000;
            e->mDocRtf->Fijar_Pagina(p);
            TFormEditarDocRtf::Papel_Impresora = [hay, papel] { return hay ? std::optional<QPageLayout>(papel) : std::nullopt; };
            resultado = e->Leer_Papel_Impresora();
            leida = e->mDocRtf->Pagina();
            modificado = e->Cuerpo()->isModified();
            e->AccExit->trigger();
        });
        Editar_Fichero();
        QVERIFY2(avisos.Avisos.isEmpty(), qPrintable(avisos.Textos.join('|')));
        QVERIFY(!modificado);
        QCOMPARE(resultado, papel.isValid() && hay);
        QCOMPARE(leida.Ancho, ancho);
        QCOMPARE(leida.Alto, alto);
        QCOMPARE(leida.Horizontal, horizontal);
    }

    void impresion_cabecera_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("accion");
        QTest::newRow("on all pages") << int(tImpresionCabecera::Todas) << "AccHFAll";
        QTest::newRow("not on first page") << int(tImpresionCabecera::Salvo_Primera) << "AccHFNotFirst";
        QTest::newRow("only on first page") << int(tImpresionCabecera::Solo_Primera) << "AccHFOnlyFirst";
    }
    // A document opened checks the header and footer item of its own choice.
    void impresion_cabecera() {
        QFETCH(int, modo);
        QFETCH(QString, accion);
        const QString ruta = m_programa->filePath(QStringLiteral("modo.rtf"));
        QVERIFY(Escribir(ruta, Rtf_De(QStringLiteral("Mode"), tImpresionCabecera(modo))));
        QString marcada;
        Con_Editor([&](TFormEditarDocRtf* e) {
            e->AccHFNever->setChecked(true);
            QVERIFY(e->Abrir_Fichero(ruta));
            for (QAction* a : {e->AccHFNever, e->AccHFAll, e->AccHFNotFirst, e->AccHFOnlyFirst})
                if (a->isChecked()) marcada = a->objectName();
            e->AccExit->trigger();
        });
        Editar_Fichero();
        QCOMPARE(marcada, accion);
    }

    void fichero_danado_data() {
        QTest::addColumn<QByteArray>("datos");
        const QByteArray entero = Rtf_De(QStringLiteral("A whole document with some words"));
        QByteArray azar(4096, '\0');
        quint32 x = 12345;
        for (char& c : azar) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 24);
        }
        QTest::newRow("cut in half") << entero.left(entero.size() / 2);
        QTest::newRow("random bytes") << azar;
    }
    // A damaged file through File > Open and as the header: a message naming the file, and the
    // document, its header and footer as they were.
    void fichero_danado() {
        QFETCH(QByteArray, datos);
        const QString ruta = m_programa->filePath(QStringLiteral("damaged.rtf"));
        QVERIFY(Escribir(ruta, datos));
        QString cuerpo, cabecera, pie, aviso_abrir, aviso_cabecera;
        bool abierto = true, cargada = true;
        Con_Editor([&](TFormEditarDocRtf* e) {
            QTextCursor(e->Cuerpo()).insertText(QStringLiteral("My text"));
            QTextCursor(e->Cabecera()).insertText(QStringLiteral("My head"));
            QTextCursor(e->Pie()).insertText(QStringLiteral("My foot"));
            {
                tGrabadorAvisos avisos;
                abierto = e->Abrir_Fichero(ruta);
                aviso_abrir = avisos.Textos.value(0);
            }
            {
                tGrabadorAvisos avisos;
                cargada = e->Cargar_Cabecera_Pie(true, ruta);
                aviso_cabecera = avisos.Textos.value(0);
            }
            cuerpo = e->Cuerpo()->toPlainText();
            cabecera = e->Cabecera()->toPlainText();
            pie = e->Pie()->toPlainText();
            tGrabadorAvisos descartar({true});
            e->AccExit->trigger();
        });
        Editar_Fichero();
        QVERIFY(!abierto);
        QVERIFY(!cargada);
        QVERIFY2(aviso_abrir.contains(QStringLiteral("damaged.rtf")), qPrintable(aviso_abrir));
        QVERIFY2(aviso_cabecera.contains(QStringLiteral("damaged.rtf")), qPrintable(aviso_cabecera));
        QCOMPARE(cuerpo, QStringLiteral("My text"));
        QCOMPARE(cabecera, QStringLiteral("My head"));
        QCOMPARE(pie, QStringLiteral("My foot"));
    }
};

QTEST_MAIN(tst_EditorRtfInicio)
#include "tst_EditorRtfInicio.moc"
