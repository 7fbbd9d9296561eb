// The rich-text document editor on a book's document in a copy of the generated data: what is
// typed and formatted comes back after saving and reopening, misspellings are marked while
// typing, the view and delete modes change nothing, the autosave file is written at the
// interval (and not while another window has the user) and is offered back after a crash, and
// only web and mail links reach the desktop without a question.
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "documents/EditorRtf.h"
#include "platform/db/Campo.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/richtext/LectorRtf.h"
#include "platform/spell/CorrectorOrtografico.h"
#include "base/Avisos.h"
#include "shell/Comun.h"
#include "base/ConfigDocRtf.h"
#include "base/Configuracion.h"
#include "base/UsuarioActual.h"
#include "shell/UtilCorrector.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/DatosPrueba.h"
#include "tests/common/EditorPrueba.h"
#include "tests/common/GuionModal.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QMenuBar>
#include <QAction>
#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

namespace {
// With TEVO_CAPTURAS naming a folder, the window is saved there as a picture for a person to
// look at (the marks and formats are not something a comparison of pixels could judge).
void Capturar(QWidget* w, const char* Nombre) {
    const QString carpeta = qEnvironmentVariable("TEVO_CAPTURAS");
    if (!carpeta.isEmpty()) w->grab().save(QDir(carpeta).filePath(QLatin1String(Nombre)));
}

bool Hay_Marca_Ortografia(const QTextEdit* Editor, const QString& Palabra) {
    for (QTextBlock b = Editor->document()->begin(); b.isValid(); b = b.next()) {
        const int inicio = b.text().indexOf(Palabra);
        if (inicio < 0) continue;
        for (const QTextLayout::FormatRange& f : b.layout()->formats())
            if (f.start <= inicio && f.start + f.length >= inicio + Palabra.size() &&
                f.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                return true;
    }
    return false;
}
}  // namespace

class tst_EditorRtf : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_modulo;
    qint64 m_id = 0;

    tQuery& Libros() { return *m_modulo->QryLibros; }
    tQuery& Vivo() { return *m_modulo->QryLibrosVivo; }
    // The book's document as stored now, read from a fresh query.
    QVariant Documento_Guardado() {
        Vivo().Close();
        Vivo().Open();
        if (!Vivo().Locate(QStringLiteral("Id"), {m_id})) return QStringLiteral("<missing>");
        return Vivo().FieldByName(QStringLiteral("mDocRtf")).Value();
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!Hay_Datos_Defecto()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        Registrar_Editor_Documento_Rtf(&Editar_Documento_Rtf);
    }
    void init() {
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        m_modulo = std::make_unique<TFormModuloDatos>();
        Libros().Open();
        QVERIFY(!Libros().IsEmpty());
        Libros().First();
        m_id = Libros().FieldByName(QStringLiteral("Id")).AsInteger();
        QVERIFY(Configurar_Corrector(0, 0));
    }
    void cleanup() {
        QFile::remove(Fichero_Autoguardado());
        Liberar_Corrector();
        m_modulo.reset();
        m_programa.reset();
    }

    // Typed text, a bold word and a misspelling (marked while typing) are in the record after
    // "Save and exit" through the list's edit command, and come back in the view command.
    void guardar_y_reabrir() {
        QVERIFY(Corrector_Compartido()->Disponible());
        bool marcada = false, modo_lectura_editable = true, guardar_salir_habilitado = true;
        Con_Editor([&](TFormEditarDocRtf* e) {
            QVERIFY(!e->mDocRtf->isReadOnly());
            QVERIFY(e->windowTitle().startsWith(QStringLiteral("Edit database document [")));
            e->mDocRtf->selectAll();
            Teclear(e->mDocRtf, QStringLiteral("The quick brwon fox "));
            e->AccBold->trigger();
            Teclear(e->mDocRtf, QStringLiteral("jumps"));
            e->AccBold->trigger();
            QVERIFY(e->Modificado());
            QVERIFY(e->windowTitle().endsWith(QStringLiteral(" - (modified)")));
            marcada = Hay_Marca_Ortografia(e->mDocRtf, QStringLiteral("brwon"));
            Capturar(e, "editor-escrito.png");
            QVERIFY(!Hay_Marca_Ortografia(e->mDocRtf, QStringLiteral("quick")));
            QVERIFY(e->AccSaveExit->isEnabled());
            e->AccSaveExit->trigger();
        });
        QVERIFY(Comando_Documento_Rtf(1, &Libros(), &Vivo(), QStringLiteral("mDocRtf")));
        QVERIFY(marcada);
        const QVariant guardado = Documento_Guardado();
        QVERIFY(Es_Rtf(guardado.toString().toLatin1()));
        // The browse list shows the stored document too, without being read again.
        QVERIFY(Libros().Locate(QStringLiteral("Id"), {m_id}));
        QCOMPARE(Libros().FieldByName(QStringLiteral("mDocRtf")).AsString(), guardado.toString());

        QString texto;
        bool negrita = false, normal = true;
        Con_Editor([&](TFormEditarDocRtf* e) {
            texto = e->mDocRtf->toPlainText();
            QTextCursor c(e->mDocRtf->document());
            c.setPosition(texto.indexOf(QStringLiteral("jumps")) + 2);
            negrita = c.charFormat().fontWeight() >= QFont::Bold;
            c.setPosition(texto.indexOf(QStringLiteral("quick")) + 2);
            normal = c.charFormat().fontWeight() < QFont::Bold;
            modo_lectura_editable = !e->mDocRtf->isReadOnly();
            Capturar(e, "editor-reabierto.png");
            guardar_salir_habilitado = e->AccSaveExit->isEnabled() || e->AccPaste->isEnabled() || e->AccBold->isEnabled();
            e->AccExit->trigger();
        });
        QVERIFY(!Comando_Documento_Rtf(0, &Libros(), &Vivo(), QStringLiteral("mDocRtf")));
        QCOMPARE(texto, QStringLiteral("The quick brwon fox jumps"));
        QVERIFY(negrita);
        QVERIFY(normal);
        QVERIFY(!modo_lectura_editable);
        QVERIFY(!guardar_salir_habilitado);
        QCOMPARE(Documento_Guardado(), guardado);
    }

    // View and delete modes show the document read-only in their colour; "Save and exit" stays
    // off and the record is left as it was.
    void modos_solo_lectura_data() {
        QTest::addColumn<int>("modo");
        QTest::newRow("view") << 0;
        QTest::newRow("delete") << 3;
    }
    void modos_solo_lectura() {
        QFETCH(int, modo);
        const QVariant antes = Documento_Guardado();
        Vivo().Edit();
        tFuenteDatos fuente;
        fuente.SetDataSet(&Vivo());
        bool solo_lectura = false, habilitado = true;
        QColor color;
        Con_Editor([&](TFormEditarDocRtf* e) {
            solo_lectura = e->mDocRtf->isReadOnly();
            color = e->mDocRtf->palette().color(QPalette::Base);
            QTest::keyClicks(e->mDocRtf, QStringLiteral("xyz"));
            habilitado = e->AccSaveExit->isEnabled();
            e->AccSaveExit->trigger();  // does nothing: the window stays open
            QVERIFY(e->isVisible());
            e->AccExit->trigger();
        });
        QVERIFY(!Editar_Documento_Rtf(modo, &fuente, QStringLiteral("mDocRtf"), false, true, QString()));
        QVERIFY(solo_lectura);
        QVERIFY(!habilitado);
        QCOMPARE(color, Color_Modo_Edicion(modo));
        QCOMPARE(Vivo().State(), dsEdit);
        QVERIFY(!Vivo().Modified());
        Vivo().Cancel();
        QCOMPARE(Documento_Guardado(), antes);
    }

    // A second editor cannot open while one is open.
    void una_instancia() {
        bool segundo = true;
        Con_Editor([&](TFormEditarDocRtf* e) {
            segundo = Editar_Documento_Rtf(1, nullptr, QString(), false, false, QString());
            e->AccExit->trigger();
        });
        QVERIFY(!Editar_Documento_Rtf(1, nullptr, QString(), false, false, QString()));
        QVERIFY(!segundo);
        QVERIFY(!TFormEditarDocRtf::Instancia());
    }

    // A document edited and left is written to the autosave file at the tick, while another
    // window is active the save waits and retries every ten seconds, and the file goes when
    // the editor closes normally.
    void autoguardado() {
        const QString ruta = Fichero_Autoguardado();
        int intervalo = 0, reintento = 0;
        QString titulo, contenido, contenido_reintento;
        bool existia_al_reintentar = false;
        Con_Editor([&](TFormEditarDocRtf* e) {
            intervalo = e->Timer_Autoguardado()->interval();
            QVERIFY(e->Timer_Autoguardado()->isActive());
            Teclear(e->mDocRtf, QStringLiteral("Autosaved words"));
            e->TimerAutoSaveTimer();
            titulo = e->windowTitle();
            QFile f(ruta);
            if (f.open(QIODevice::ReadOnly)) contenido = QString::fromLatin1(f.readAll());
            f.close();

            // Another window takes the user: the next tick only reschedules.
            QWidget otra;
            otra.show();
            otra.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&otra));
            Teclear(e->mDocRtf, QStringLiteral(" more"));
            e->TimerAutoSaveTimer();
            reintento = e->Timer_Autoguardado()->isActive() ? e->Timer_Autoguardado()->interval() : -1;
            if (f.open(QIODevice::ReadOnly)) contenido_reintento = QString::fromLatin1(f.readAll());
            f.close();
            existia_al_reintentar = QFile::exists(ruta);
            otra.close();
            tGrabadorAvisos descartar({true});  // discard the changes and exit
            e->AccExit->trigger();
        });
        QVERIFY(!Editar_Documento_Rtf(1, nullptr, QString(), false, false, QStringLiteral("Notes")));
        QCOMPARE(intervalo, 5 * 60000);
        QVERIFY2(titulo.endsWith(QStringLiteral(" - (autosaved)")), qPrintable(titulo));
        QTextDocument leido;
        QVERIFY(tLectorRtf().Leer(contenido.toLatin1(), &leido));
        QCOMPARE(leido.toPlainText(), QStringLiteral("Autosaved words"));
        QCOMPARE(reintento, 10000);
        QVERIFY(existia_al_reintentar);
        QCOMPARE(contenido_reintento, contenido);
        QVERIFY(!QFile::exists(ruta));
    }

    // After a crash the autosave file is still there; the next editor offers it at its first
    // paint. Yes saves it where the user says (a cancelled dialog asks again); no drops it.
    void recuperar_tras_fallo_data() {
        QTest::addColumn<bool>("guardar");
        QTest::newRow("saved where chosen") << true;
        QTest::newRow("declined") << false;
    }
    void recuperar_tras_fallo() {
        QFETCH(bool, guardar);
        const QString ruta = Fichero_Autoguardado();
        // The editor of the crashed run: autosaved, then the program ended without closing it.
        QByteArray dejado;
        Con_Editor([&](TFormEditarDocRtf* e) {
            Teclear(e->mDocRtf, QStringLiteral("Unsaved work"));
            e->TimerAutoSaveTimer();
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::ReadOnly));
            dejado = f.readAll();
            e->Marcar_Guardado();
            e->AccExit->trigger();
        });
        Editar_Documento_Rtf(1, nullptr, QString(), false, false, QString());
        QVERIFY(!dejado.isEmpty());
        {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(dejado);
        }

        const QString destino = m_programa->filePath(QStringLiteral("recuperado.rtf"));
        QString pregunta;
        int preguntas = 0;
        // The offer comes with the editor's first paint. Yes, then cancel the file dialog: the
        // question comes again; yes, and a name.
        tGrabadorAvisos avisos(guardar ? std::deque<bool>{true, true} : std::deque<bool>{false});
        if (guardar) {
            Responder_Modal_De<QFileDialog>([&](QFileDialog* d) {
                d->reject();
                Responder_Modal_De<QFileDialog>([&](QFileDialog* dialogo) {
                    dialogo->setDirectory(QFileInfo(destino).absolutePath());
                    auto* nombre = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    QVERIFY(nombre);
                    nombre->setText(QFileInfo(destino).fileName());
                    static_cast<QDialog*>(dialogo)->accept();
                });
            });
        }
        bool existia_tras_oferta = true;
        QTimer::singleShot(0, [&] {
            TFormEditarDocRtf* e = TFormEditarDocRtf::Instancia();
            QVERIFY(e);
            // The editor closes whatever the wait gives, so a failed step cannot leave it open.
            struct tCerrar {
                TFormEditarDocRtf* e;
                ~tCerrar() { e->AccExit->trigger(); }
            } cerrar{e};
            // The offer comes with the first paint, which a loaded machine can delay for seconds.
            QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(ruta), 60000);
            existia_tras_oferta = QFile::exists(ruta);
        });
        Editar_Documento_Rtf(1, nullptr, QString(), false, false, QString());
        pregunta = avisos.Textos.value(0);
        preguntas = int(avisos.Avisos.size());
        QVERIFY(pregunta.contains(QStringLiteral("There is a previous text document not saved.")));
        QVERIFY(!existia_tras_oferta);
        QCOMPARE(preguntas, guardar ? 2 : 1);
        QCOMPARE(QFile::exists(destino), guardar);
        if (guardar) {
            QFile f(destino);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), dejado);
        }
    }

    // The caption counts the minutes since the first change, and since the autosave once the
    // document changed again.
    void titulo_data() {
        QTest::addColumn<int>("segundos");
        QTest::addColumn<bool>("autoguardado");
        QTest::addColumn<QString>("sufijo");
        QTest::newRow("modified now") << 10 << false << " - (modified)";
        QTest::newRow("modified a minute ago") << 65 << false << " - (modified 1 min. ago)";
        QTest::newRow("autosaved and changed") << 125 << true << " - (autosaved 2 min. ago)";
    }
    void titulo() {
        QFETCH(int, segundos);
        QFETCH(bool, autoguardado);
        QFETCH(QString, sufijo);
        tFuenteDatos fuente;
        fuente.SetDataSet(&Vivo());
        Vivo().Open();
        QVERIFY(Vivo().Locate(QStringLiteral("Id"), {m_id}));
        Vivo().Edit();
        QString t;
        Con_Editor([&](TFormEditarDocRtf* e) {
            Teclear(e->mDocRtf, QStringLiteral("a"));
            if (autoguardado) {
                e->TimerAutoSaveTimer();
                Teclear(e->mDocRtf, QStringLiteral("b"));
            }
            const QDateTime antes = QDateTime::currentDateTime().addSecs(-segundos);
            e->Hora_Primer_Cambio = antes;
            e->Hora_Autoguardado = antes;
            e->Actualizar_Titulo();
            t = e->windowTitle();
            tGrabadorAvisos descartar({true});
            e->AccExit->trigger();
        });
        Editar_Documento_Rtf(1, &fuente, QStringLiteral("mDocRtf"), false, false, QStringLiteral("Book"));
        Vivo().Cancel();
        QCOMPARE(t, QStringLiteral("Edit database document [Book]") + sufijo);
    }

    // "Save" of a file whose format the editor does not write asks first; no leaves it alone.
    void guardar_formato_ajeno_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<bool>("pregunta");
        QTest::addColumn<bool>("escrito");
        QTest::newRow("doc, no") << "carta.doc" << false << true << false;
        QTest::newRow("doc, yes") << "carta.doc" << true << true << true;
        QTest::newRow("rtf") << "carta.rtf" << false << false << true;
        QTest::newRow("txt") << "carta.TXT" << false << false << true;
    }
    void guardar_formato_ajeno() {
        QFETCH(QString, nombre);
        QFETCH(bool, respuesta);
        QFETCH(bool, pregunta);
        QFETCH(bool, escrito);
        const QString ruta = m_programa->filePath(nombre);
        {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old text");
        }
        QString texto;
        Con_Editor([&](TFormEditarDocRtf* e) {
            QVERIFY(e->Abrir_Fichero(ruta));
            QVERIFY(e->windowTitle().contains(ruta));
            e->mDocRtf->moveCursor(QTextCursor::End);
            Teclear(e->mDocRtf, QStringLiteral(" and new"));
            QVERIFY(e->AccSave->isEnabled());
            tGrabadorAvisos avisos;
            if (pregunta) avisos.Responder(respuesta);
            e->AccSaveExecute();
            texto = avisos.Textos.value(0);
            if (!escrito) avisos.Responder(true);  // discard the changes and exit
            e->AccExit->trigger();
        });
        Editar_Documento_Rtf(1, nullptr, QString(), false, false, QString());
        QCOMPARE(texto.contains(QStringLiteral("not one of the default formats")), pregunta);
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray datos = f.readAll();
        if (!escrito) {
            QCOMPARE(datos, QByteArray("old text"));
            return;
        }
        QTextDocument d;
        if (Es_Rtf(datos))
            QVERIFY(tLectorRtf().Leer(datos, &d));
        else
            d.setPlainText(QString::fromUtf8(datos));
        QCOMPARE(d.toPlainText(), QStringLiteral("old text and new"));
    }

    // Web and mail addresses go to the desktop; a bookmark is a jump; anything else (files,
    // programs, scripts, other schemes) only after a question, and never as a program.
    void enlaces_data() {
        QTest::addColumn<QString>("enlace");
        QTest::addColumn<bool>("marcador");
        QTest::addColumn<int>("clase");
        QTest::newRow("http") << "http://example.org/a" << false << int(tClaseEnlace::Web);
        QTest::newRow("https") << "HTTPS://example.org" << false << int(tClaseEnlace::Web);
        QTest::newRow("mailto") << "mailto:someone@example.org" << false << int(tClaseEnlace::Web);
        QTest::newRow("bookmark") << "Chapter2" << true << int(tClaseEnlace::Marcador);
        QTest::newRow("file") << "file:///usr/bin/xterm" << false << int(tClaseEnlace::Otro);
        QTest::newRow("path") << "/tmp/run.sh" << false << int(tClaseEnlace::Otro);
        QTest::newRow("javascript") << "javascript:alert(1)" << false << int(tClaseEnlace::Otro);
        QTest::newRow("ftp") << "ftp://example.org" << false << int(tClaseEnlace::Otro);
        QTest::newRow("http without host") << "http:/etc/passwd" << false << int(tClaseEnlace::Otro);
    }
    void enlaces() {
        QFETCH(QString, enlace);
        QFETCH(bool, marcador);
        QFETCH(int, clase);
        QCOMPARE(int(Clase_Enlace(enlace, marcador)), clase);
    }

    // Following a link that is neither web nor mail asks; no opens nothing.
    void enlace_ajeno_pregunta() {
        QString pregunta;
        Con_Editor([&](TFormEditarDocRtf* e) {
            tGrabadorAvisos avisos({false});
            e->Seguir_Enlace(QStringLiteral("file:///bin/sh"));
            pregunta = avisos.Textos.value(0);
            e->AccExit->trigger();
        });
        Editar_Documento_Rtf(1, nullptr, QString(), false, false, QString());
        QVERIFY(pregunta.contains(QStringLiteral("file:///bin/sh")));
    }

    // The editor writes RTF and text itself; any other extension is a format it would change.
    void es_formato_rtf_txt_data() {
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<bool>("propio");
        QTest::newRow("rtf") << "/tmp/carta.rtf" << true;
        QTest::newRow("upper-case TXT") << "C:/Docs/CARTA.TXT" << true;
        QTest::newRow("doc") << "carta.doc" << false;
        QTest::newRow("rtf inside the name only") << "carta.rtf.doc" << false;
        QTest::newRow("no extension") << "carta" << false;
        QTest::newRow("folder with a dot") << "/tmp/a.rtf/carta" << false;
        QTest::newRow("extension holding .rtf") << "carta.rtfd" << true;
    }
    void es_formato_rtf_txt() {
        QFETCH(QString, fichero);
        QFETCH(bool, propio);
        QCOMPARE(Es_Formato_Rtf_Txt(fichero), propio);
    }

    // Ctrl+S in the document runs the editor's "Save" when it is on; otherwise it reaches the
    // word processor's own save, which is refused: a record's document is never written by it.
    void guardado_estandar_data() {
        QTest::addColumn<bool>("registro");
        QTest::newRow("record: refused") << true;
        QTest::newRow("file: saved") << false;
    }
    void guardado_estandar() {
        QFETCH(bool, registro);
        const QVariant antes = Documento_Guardado();
        const QString ruta = m_programa->filePath(QStringLiteral("carta.txt"));
        {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        tFuenteDatos fuente;
        fuente.SetDataSet(&Vivo());
        Vivo().Open();
        QVERIFY(Vivo().Locate(QStringLiteral("Id"), {m_id}));
        Vivo().Edit();
        QString aviso;
        bool guardado_habilitado = true;
        Con_Editor([&](TFormEditarDocRtf* e) {
            if (!registro) QVERIFY(e->Abrir_Fichero(ruta));
            e->mDocRtf->moveCursor(QTextCursor::End);
            Teclear(e->mDocRtf, QStringLiteral(" new"));
            guardado_habilitado = e->AccSave->isEnabled();
            tGrabadorAvisos avisos({true});  // the changes discarded on exit
            QTest::keySequence(e->mDocRtf, QKeySequence::Save);
            if (registro) {
                QTRY_VERIFY(!avisos.Textos.isEmpty());
                aviso = avisos.Textos.value(0);
            }
            e->AccExit->trigger();
        });
        Editar_Documento_Rtf(1, registro ? &fuente : nullptr, QStringLiteral("mDocRtf"), false, false, QString());
        Vivo().Cancel();
        QCOMPARE(guardado_habilitado, !registro);
        QCOMPARE(aviso, registro ? QStringLiteral("This action should not be executed") : QString());
        QCOMPARE(Documento_Guardado(), antes);
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), registro ? QByteArray("old") : QByteArray("old new"));
    }

    // A new document has no file: "Save" (its button or Ctrl+S) asks for one. A name typed without
    // an extension gets the chosen type's, and the file is written in that type.
    void guardar_documento_nuevo_data() {
        QTest::addColumn<bool>("teclado");
        QTest::addColumn<bool>("texto");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("fichero");
        QTest::newRow("Save, RTF") << false << false << "letter" << "letter.rtf";
        QTest::newRow("Ctrl+S, text") << true << true << "letter" << "letter.txt";
        QTest::newRow("Ctrl+S, own extension kept") << true << false << "notes.txt" << "notes.txt";
    }
    void guardar_documento_nuevo() {
        QFETCH(bool, teclado);
        QFETCH(bool, texto);
        QFETCH(QString, nombre);
        QFETCH(QString, fichero);
        const QString carpeta = m_programa->path();
        const QString esperado = QDir(carpeta).filePath(fichero);
        bool habilitado = false, dialogo = false;
        QString actual;
        Con_Editor([&](TFormEditarDocRtf* e) {
            Teclear(e->mDocRtf, QStringLiteral("Dear reader"));
            habilitado = e->AccSave->isEnabled();
            Responder_Modal_De<QFileDialog>([&](QFileDialog* d) {
                dialogo = true;
                d->setDirectory(carpeta);
                // The type chosen as a user does, in the dialog's type list.
                if (texto) QTest::keyClick(d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")), Qt::Key_Down);
                auto* edicion = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                edicion->clear();
                QTest::keyClicks(edicion, nombre);
                QTest::keyClick(edicion, Qt::Key_Return);
            });
            if (teclado)
                QTest::keySequence(e->mDocRtf, QKeySequence::Save);
            else
                e->AccSave->trigger();
            actual = e->Fichero_Actual();
            e->AccExit->trigger();
        });
        Editar_Documento_Rtf(1, nullptr, QStringLiteral("mDocRtf"), false, false, QString());
        QVERIFY(habilitado);
        QVERIFY(dialogo);
        QCOMPARE(actual, esperado);
        QFile f(esperado);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray contenido = f.readAll();
        if (fichero.endsWith(QLatin1String(".txt")))
            QCOMPARE(contenido, QByteArray("Dear reader"));
        else
            QVERIFY(Es_Rtf(contenido));
    }

    // With the default view settings (full page layout) a long paragraph wraps inside the page's
    // margins instead of running on out of sight.
    void ajuste_de_linea_por_defecto() {
        Valores_Defecto_Config_DocRtf(Opciones.ConfigDocRtf);
        QTextEdit::LineWrapMode modo = QTextEdit::NoWrap;
        qreal margen = 0;
        int lineas = 0;
        Con_Editor([&](TFormEditarDocRtf* e) {
            e->mDocRtf->setPlainText(QStringLiteral("word ").repeated(300));
            e->mDocRtf->document()->documentLayout()->documentSize();
            modo = e->mDocRtf->lineWrapMode();
            // The text runs between the page's margins (laid out on pages of their width).
            margen = e->mDocRtf->Diseno() == tEditorRtfPaginado::Pagina_Completa
                         ? e->mDocRtf->Pagina().Izquierda / 15.0
                         : 0;
            lineas = e->mDocRtf->document()->firstBlock().layout()->lineCount();
            tGrabadorAvisos descartar({true});  // discard the text
            e->AccExit->trigger();
        });
        Editar_Documento_Rtf(1, nullptr, QStringLiteral("mDocRtf"), false, false, QString());
        QVERIFY(modo != QTextEdit::NoWrap);
        QVERIFY2(lineas > 1, qPrintable(QString::number(lineas)));
        QVERIFY2(margen >= 20, qPrintable(QString::number(margen)));
    }

    // "Save and exit" on a record that is not being edited leaves the window open and the field
    // as it was.
    void guardar_y_salir_sin_edicion() {
        const QVariant antes = Documento_Guardado();
        tFuenteDatos fuente;
        fuente.SetDataSet(&Vivo());
        Vivo().Open();
        QVERIFY(Vivo().Locate(QStringLiteral("Id"), {m_id}));
        bool habilitado = false, abierta = false;
        Con_Editor([&](TFormEditarDocRtf* e) {
            Teclear(e->mDocRtf, QStringLiteral("lost"));
            habilitado = e->AccSaveExit->isEnabled();
            e->AccSaveExit->trigger();
            abierta = e->isVisible();
            tGrabadorAvisos descartar({true});
            e->AccExit->trigger();
        });
        QVERIFY(!Editar_Documento_Rtf(1, &fuente, QStringLiteral("mDocRtf"), false, true, QString()));
        QVERIFY(habilitado);
        QVERIFY(abierta);
        QCOMPARE(Vivo().State(), dsBrowse);
        QCOMPARE(Documento_Guardado(), antes);
    }

    // A double click in the document closes the editor only when asked to and on a record.
    void doble_click_cierra_data() {
        QTest::addColumn<bool>("cerrar");
        QTest::addColumn<bool>("registro");
        QTest::addColumn<bool>("cerrada");
        QTest::newRow("asked, record") << true << true << true;
        QTest::newRow("asked, file") << true << false << false;
        QTest::newRow("not asked, record") << false << true << false;
    }
    void doble_click_cierra() {
        QFETCH(bool, cerrar);
        QFETCH(bool, registro);
        QFETCH(bool, cerrada);
        tFuenteDatos fuente;
        fuente.SetDataSet(&Libros());
        bool visible = true;
        Con_Editor([&](TFormEditarDocRtf* e) {
            QTest::mouseDClick(e->mDocRtf->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
            visible = e->isVisible();
            e->AccExit->trigger();
        });
        Editar_Documento_Rtf(0, registro ? &fuente : nullptr, QStringLiteral("mDocRtf"), cerrar, false, QString());
        QCOMPARE(!visible, cerrada);
    }

    // The current file changing refreshes the caption, except for the autosave file, which is
    // written under the current name's back.
    void fichero_actual_titulo() {
        QString con_fichero, con_autoguardado;
        Con_Editor([&](TFormEditarDocRtf* e) {
            e->Fijar_Fichero(QStringLiteral("/tmp/carta.rtf"));
            con_fichero = e->windowTitle();
            e->Fijar_Fichero(QStringLiteral("/tmp/DOCRTF.TMP"));
            con_autoguardado = e->windowTitle();
            e->AccExit->trigger();
        });
        Editar_Documento_Rtf(1, nullptr, QString(), false, false, QString());
        QCOMPARE(con_fichero, QStringLiteral("Edit file document [/tmp/carta.rtf]"));
        QCOMPARE(con_autoguardado, con_fichero);
    }

    // The long part of a command's hint shows in the fourth panel of the status bar.
    void hint_en_barra_estado() {
        QString panel, dividido;
        int paneles = 0;
        Con_Editor([&](TFormEditarDocRtf* e) {
            paneles = e->StatusBar1->findChildren<QLabel*>().size();
            e->AccSaveAs->showStatusText(e->MenuPrincipal);
            panel = e->Panel[3]->text();
            QStatusTipEvent t(QStringLiteral("Short|The long part"));
            QCoreApplication::sendEvent(e->mDocRtf, &t);
            dividido = e->Panel[3]->text();
            e->AccExit->trigger();
        });
        Editar_Documento_Rtf(1, nullptr, QString(), false, false, QString());
        QCOMPARE(paneles, 4);
        QCOMPARE(panel, QStringLiteral("Save the document to another file"));
        QCOMPARE(dividido, QStringLiteral("The long part"));
    }

    // With the program's appearance on, its edit fields are bold, but a document takes only the
    // edit font's face and size: the typed text looks as it is saved and read back.
    void texto_como_se_guarda() {
        Aplicar_Opciones_Aspecto();
        const QString ruta = m_programa->filePath(QStringLiteral("plano.rtf"));
        bool control_negrita = false, documento_negrita = true;
        Con_Editor([&](TFormEditarDocRtf* e) {
            control_negrita = e->mDocRtf->font().bold();
            Teclear(e->mDocRtf, QStringLiteral("plain words"));
            documento_negrita = QFontInfo(e->mDocRtf->document()->defaultFont()).bold();
            QVERIFY(e->Guardar_Fichero(ruta));
            e->Marcar_Guardado();
            e->AccExit->trigger();
        });
        Editar_Documento_Rtf(1, nullptr, QString(), false, false, QString());
        QVERIFY(!control_negrita);
        QVERIFY(!documento_negrita);
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTextDocument leido;
        QVERIFY(tLectorRtf().Leer(f.readAll(), &leido));
        QTextCursor c(&leido);
        c.setPosition(2);
        QCOMPARE(c.charFormat().fontWeight() >= QFont::Bold, documento_negrita);
    }

    // The delete command asks, then leaves the field null.
    void eliminar_documento() {
        Vivo().Open();
        QVERIFY(Vivo().Locate(QStringLiteral("Id"), {m_id}));
        Vivo().Edit();
        Vivo().FieldByName(QStringLiteral("mDocRtf")).SetValue(QStringLiteral("{\\rtf1 x}"));
        Vivo().Post();
        Vivo().Close();
        tGrabadorAvisos avisos({true});
        QVERIFY(Comando_Documento_Rtf(3, &Libros(), &Vivo(), QStringLiteral("mDocRtf")));
        QVERIFY(Documento_Guardado().isNull());
    }
};

QTEST_MAIN(tst_EditorRtf)
#include "tst_EditorRtf.moc"
