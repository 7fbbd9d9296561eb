// A long session of the whole program as a user has it, on a copy of the sample data, with the
// program's own windows made and joined as its start-up makes them: every module opened and
// closed in several orders with its editor and its report's preview saved as PDF, every list
// window of the menus, the music windows (the album editor with MP3 files read in, a song typed
// and the CD look-up without a drive; the songs, contacts and collections windows; an album
// deleted), editors opened from an editor's pickers, header filters on looked-up columns of a
// sorted list, an export to .xls, the maintenance commands, and the exit. Every window goes
// cleanly (the checking build sees any use of a window that has gone), the modules the user had
// open come back after the maintenance commands, the options are written at the exit and the
// engine's work folder is removed.
#include "app/RegistrarVentanas.h"
#include "catalogues/common/ModuloLista.h"
#include "catalogues/music/EditarCancion.h"
#include "catalogues/music/EditarMusica.h"
#include "catalogues/music/MusicaCancionesAlbum.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/CriteriosFiltro.h"
#include "platform/grid/VistaGrid.h"
#include "shell/grids/ExportarGrid.h"
#include "tests/common/Mp3Prueba.h"
#include "data/CarpetasTrabajo.h"
#include "data/ModuloDatos.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "base/CarpetaDatos.h"
#include "base/Excepciones.h"
#include "base/Configuracion.h"
#include "base/TablaIdioma.h"
#include "base/Version.h"
#include "platform/web/NavegadorWeb.h"
#include "shell/Comun.h"
#include "shell/FormComun.h"
#include "shell/FormMdi.h"
#include "shell/Inicio.h"
#include "shell/Principal.h"
#include "tests/common/DatosPrueba.h"
#include "tests/common/GrabadorAvisos.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {
// Answers every modal window that opens while it lives: the step for its class runs once on it
// (it may open more windows, which are answered the same way), then the window is closed if it
// is still open, as a user closes it.
class tPilotoModal : public QObject {
   public:
    using tPaso = std::function<void(QWidget*)>;
    tPilotoModal() {
        connect(&m_reloj, &QTimer::timeout, this, [this] { Tic(); });
        m_reloj.start(20);
    }
    // The step for windows that inherit Clase (the first that matches is taken).
    void Paso(const char* Clase, tPaso P) { m_pasos.push_back({Clase, std::move(P)}); }
    // The class names of the windows answered, in order.
    QStringList Vistas;
    // What escaped the steps.
    QStringList Errores;

    // Runs Orden from the window Sobre (null: the main window with no modal one) and waits for a
    // window it opens to be answered and the program back at Sobre. False when none opened.
    bool Esperar_Ventana(QWidget* Sobre, const std::function<void()>& Orden, int Limite_Ms = 20000) {
        const int antes = int(Vistas.size());
        Orden();
        return QTest::qWaitFor([&] { return Vistas.size() > antes && QApplication::activeModalWidget() == Sobre; },
                               Limite_Ms);
    }

   private:
    void Tic() {
        // A window that closed is answered again when it opens again (an editor kept by its list
        // for the next record serves every run).
        m_vistas.erase(std::remove_if(m_vistas.begin(), m_vistas.end(),
                                      [this](const auto& V) { return !V.first || (!V.first->isVisible() && !m_en_paso.contains(V.first.data())); }),
                       m_vistas.end());
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        for (auto& [v, intentos] : m_vistas)
            if (v == w) {
                // Still open a while after it was answered (a question kept it, say): closed
                // again, harder each time.
                if (m_en_paso.contains(w) || ++intentos % 25 != 0) return;
                if (auto* d = qobject_cast<QDialog*>(w); d && intentos < 100)
                    d->reject();
                else if (auto* d2 = qobject_cast<QDialog*>(w))
                    d2->done(QDialog::Rejected);
                else
                    w->close();
                Olvidar_Si_Cerrada(w);
                return;
            }
        m_vistas.push_back({w, 0});
        // The step runs from the event loop, not from this timer's own event: a window it opens
        // is answered by this timer too (a timer does not fire again inside its own event).
        const QPointer<QWidget> p = w;
        QMetaObject::invokeMethod(
            this,
            [this, p] {
                if (!p) return;
                m_en_paso.insert(p.data());
                for (const auto& [clase, paso] : m_pasos)
                    if (p->inherits(clase.constData())) {
                        // What a step lets escape would leave the event loop: kept for the test.
                        try {
                            paso(p.data());
                        } catch (const std::exception& e) {
                            Errores << QStringLiteral("%1: %2").arg(QLatin1String(clase), QString::fromUtf8(e.what()));
                        }
                        break;
                    }
                m_en_paso.remove(p.data());
                // Counted once it is answered: the caller waits for the window to be gone.
                Vistas << QString::fromLatin1(p ? p->metaObject()->className() : "gone");
                if (p && p->isVisible()) {
                    if (auto* d = qobject_cast<QDialog*>(p.data()))
                        d->reject();
                    else
                        p->close();
                }
                Olvidar_Si_Cerrada(p.data());
            },
            Qt::QueuedConnection);
    }
    // A window the pilot has seen closed is a new one to answer when it opens again. Told at
    // once, not at the next tick: an editor kept by its list can be opened again by the very
    // next command, before the tick, and would then pass for the one answered, left unanswered
    // until the caller's wait ran out.
    void Olvidar_Si_Cerrada(QWidget* W) {
        if (!W || W->isVisible()) return;
        m_vistas.erase(std::remove_if(m_vistas.begin(), m_vistas.end(), [W](const auto& V) { return V.first == W; }),
                       m_vistas.end());
    }
    QTimer m_reloj;
    std::vector<std::pair<QByteArray, tPaso>> m_pasos;
    std::vector<std::pair<QPointer<QWidget>, int>> m_vistas;
    // The windows whose step is running.
    QSet<QWidget*> m_en_paso;
};

// Processes events for a moment: posted commands and deferred closes run.
void Asentar() {
    QCoreApplication::processEvents();
    QTest::qWait(20);
}
}  // namespace

class tst_SesionLarga : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    // What the desktop was asked to open (the saved PDF files): nothing is started.
    QList<QUrl> m_abiertas;

    static qint64 Contar(const QString& Sql) { return FormModuloDatos->DbBds->Conexion().Valor(Sql).toLongLong(); }

    // The shared record command on the active module or list window, and the window it opens
    // answered by the pilot.
    static void Orden_Registro(tPilotoModal& Piloto, QWidget* Sobre, QAction* Accion) {
        if (!Accion || !Accion->isEnabled()) return;
        Piloto.Esperar_Ventana(Sobre, [Accion] { Accion->trigger(); }, 5000);
    }

   public Q_SLOTS:
    void Abrir(const QUrl& Url) { m_abiertas << Url; }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Abrir");
        if (!Hay_Datos_Defecto()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        Abrir_Tabla_Idioma(qEnvironmentVariable("TEVO_PROGRAM_DIR") + QStringLiteral("/ColeccionesTevo_eng.dat"));
        Registrar_Ventanas_Programa();
    }
    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        Cerrar_Tabla_Idioma();
    }

    void sesion_completa() {
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        // The program's own start: the options read (a first run writes them), then its windows.
        Inicializar_Programa();
        QCOMPARE(Directorio_Datos(), QDir::toNativeSeparators(m_programa->filePath(QStringLiteral("Datos"))));
        Opciones.iNumEjecuciones = 5;
        Opciones.iModuloInicio = 0;
        Opciones.fAvisoDatosInseguros = 0;
        Opciones.fRecordarBackup = 0;
        Opciones.fConfirmarBorrado = 1;
        Opciones.fPermitirBandeja = 0;
        Opciones.sDirBackup = QDir::toNativeSeparators(m_programa->filePath(QStringLiteral("Backup")));
        QVERIFY(QDir().mkpath(m_programa->filePath(QStringLiteral("Backup"))));
        const QString datos_temp = Carpeta_Datos_Temp();
        // Every question answered by its default button, every box recorded.
        tGrabadorAvisos avisos;
        tPilotoModal piloto;
        auto programa = std::make_unique<tProgramaAbierto>();
        TFormPrincipal* p = programa->Principal();
        p->setWindowTitle(Titulo_Con_Version());
        p->show();
        QVERIFY(QTest::qWaitFor([p] { return p->Listo(); }, 30000));
        QVERIFY(QFileInfo(datos_temp).isDir());
        QVERIFY2(p->Ventana_Modulo(0), "the start module is open");
        // Only the movie look-up's web page needs the web engine: the start neither loads it nor
        // makes the graphics context the engine shares.
        QVERIFY2(!Motor_Web_Cargado(), "the web engine is loaded at start");
        QVERIFY2(!QOpenGLContext::globalShareContext(), "a graphics context is made at start");

        // A report's preview saves itself as PDF into the program's folder, as Save as PDF does
        // when the user names a file.
        int pdfs = 0;
        piloto.Paso("TFormQRepPreview", [](QWidget* W) {
            if (auto* a = W->findChild<QAction*>(QStringLiteral("AccGrabarPDF")); a && a->isEnabled()) a->trigger();
            // Then closed by its Close command, as the user closes it: Escape reaches the
            // preview's own rule, not QDialog's reject.
            if (auto* a = W->findChild<QAction*>(QStringLiteral("AccSalir")); a && a->isEnabled()) a->trigger();
        });
        piloto.Paso("QFileDialog", [this, &pdfs](QWidget* W) {
            if (W->objectName() != QLatin1String("SaveDlgPdf")) return;
            auto* d = static_cast<QFileDialog*>(W);
            auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!nombre) return;
            // The name typed as a user types it.
            nombre->setText(m_programa->filePath(QStringLiteral("Report %1.pdf").arg(++pdfs)));
            static_cast<QDialog*>(d)->accept();
        });
        // The album editor, the first time it opens on a sample album: MP3 files read into its
        // songs, a song typed, the CD look-up with no drive, then the album saved. Opened by Add,
        // the same, but saved without a title: refused with its reason, then cancelled, the
        // changes dropped and the songs read in deleted with the new album.
        const QString mp3 = m_programa->filePath(QStringLiteral("Mp3"));
        QVERIFY(QDir().mkpath(mp3));
        for (int i = 0; i < 3; ++i) {
            trEtiquetaPrueba etiqueta;
            etiqueta.Version = 3;
            etiqueta.Titulo = QStringLiteral("Imported %1").arg(i);
            etiqueta.Interprete = QStringLiteral("Session Band");
            QVERIFY(Escribir_Mp3(QDir(mp3).filePath(QStringLiteral("%1.mp3").arg(i)), Audio_Mpeg(20), etiqueta));
        }
        int albumes_editados = 0, albumes_nuevos = 0;
        QStringList avisos_album_nuevo;
        bool album_nuevo_abierto = true;
        piloto.Paso("TFormEditarMusica", [&](QWidget* W) {
            auto* e = static_cast<TFormEditarMusica*>(W);
            if (!e->BtnAceptar || !e->FormMusicaCancionesAlbumEd) return;
            const bool nuevo = e->Modo_Edicion() == 2;
            if (nuevo ? albumes_nuevos++ > 0 : albumes_editados++ > 0) return;
            e->PageControl->setCurrentWidget(e->tsCanciones);
            TFormMusicaCancionesAlbum* canciones = e->FormMusicaCancionesAlbumEd;
            if (canciones->AccLeerDirectorio->isEnabled()) {
                // The question before the import, then its summary.
                tGrabadorAvisos si({true, true});
                canciones->Leer_Directorio(mp3);
            }
            if (canciones->AccCrear->isEnabled()) canciones->AccCrear->trigger();
            e->PageControl->setCurrentWidget(e->tsDatos);
            if (e->BtnCDDB && e->BtnCDDB->isEnabled()) e->BtnCDDB->click();
            if (!nuevo) {
                if (e->isVisible() && e->BtnAceptar->isEnabled()) e->BtnAceptarClick();
                return;
            }
            // No title: OK saves nothing (off, or refused with its reason) and the editor stays
            // for the user to mend or cancel. Cancel then asks whether to drop the changes (Yes)
            // and what to do with the songs read in for the album that will not be (deleted, Yes).
            tGrabadorAvisos respuestas({true, true});
            e->BtnAceptar->click();
            QCoreApplication::processEvents();
            album_nuevo_abierto = e->isVisible();
            if (!album_nuevo_abierto) return;
            e->BtnCancelar->click();
            QCoreApplication::processEvents();
            avisos_album_nuevo = respuestas.Textos;
            album_nuevo_abierto = e->isVisible();
        });
        piloto.Paso("TFormEditarCancion", [](QWidget* W) {
            auto* c = static_cast<TFormEditarCancion*>(W);
            if (!c->edTitulo || !c->BtnAceptar) return;
            c->edTitulo->Escribir_Texto(QStringLiteral("Typed in the session"));
            c->BtnAceptarClick();
        });
        piloto.Paso("TFormAccesoCDDB", [](QWidget* W) {
            if (auto* b = W->findChild<QAbstractButton*>(QStringLiteral("BtnBuscar")); b && b->isEnabled()) b->click();
        });
        // An editor's pickers: each opens its list over the editor (the pilot closes them).
        piloto.Paso("TFormEditarLibro", [](QWidget* W) {
            int abiertos = 0;
            for (QToolButton* b : W->findChildren<QToolButton*>())
                if (b->objectName().startsWith(QLatin1String("BtnSelec")) && b->isVisible() && b->isEnabled() && abiertos++ < 3)
                    b->click();
        });

        // The editors of a list window or module: view, add and copy, each window closed as it
        // opens (a changed record is dropped with the default answer).
        const auto editores = [&piloto](QWidget* Sobre) {
            for (QAction* a : {FormComun->AccEditar, FormComun->AccCrear, FormComun->AccCopiar})
                Orden_Registro(piloto, Sobre, a);
        };
        // ---- The modules in several orders, each with its editors and its report.
        std::mt19937 azar(20240731);
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            std::vector<int> orden{0, 1, 2, 3, 4};
            std::shuffle(orden.begin(), orden.end(), azar);
            for (int modulo : orden) {
                p->Abrir_Modulo(modulo);
                Asentar();
                QVERIFY(p->Ventana_Modulo(modulo));
                Orden_Registro(piloto, nullptr, FormComun->AccEditar);
                if (vuelta == 0) Orden_Registro(piloto, nullptr, FormComun->AccInformes);
            }
            std::shuffle(orden.begin(), orden.end(), azar);
            for (int i = 0; i < 3; ++i) {
                p->Cerrar_Modulo(orden[size_t(i)], vuelta % 2 == 0);
                Asentar();
            }
        }

        QVERIFY2(piloto.Errores.isEmpty(), qPrintable(piloto.Errores.join(QLatin1Char('\n'))));
        QVERIFY2(pdfs > 0, "a preview was saved as PDF");
        for (int i = 1; i <= pdfs; ++i)
            QVERIFY2(QFileInfo(m_programa->filePath(QStringLiteral("Report %1.pdf").arg(i))).size() > 0, qPrintable(QString::number(i)));
        QCOMPARE(int(m_abiertas.size()), pdfs);

        // ---- Header filters on looked-up columns of the books list, each after a sort by the
        // same column, then the list exported to .xls.
        p->Abrir_Modulo(0);
        Asentar();
        {
            auto* libros = qobject_cast<TFormModuloLista*>(p->Ventana_Modulo(0));
            QVERIFY(libros && libros->gvTable && libros->cxGrid);
            tVistaGrid* v = libros->gvTable;
            tGrabadorAvisos filtros;
            int filtradas = 0;
            // Picked as the header's list picks it; anything thrown goes to the program's
            // last-resort handler, as in the real window.
            for (const char* campo : {"sAutor", "sMateria", "sEditorial"}) {
                tColumnaGrid* col = v->GetColumnByFieldName(QLatin1String(campo));
                if (!col) continue;
                col->SetSortOrder(Qt::AscendingOrder);
                Asentar();
                const QVector<tValorListaFiltro> lista = v->Valores_Filtro(*col);
                const auto e = std::find_if(lista.cbegin(), lista.cend(),
                                            [](const tValorListaFiltro& V) { return !V.Valor.isNull() && !V.Texto.isEmpty(); });
                if (e == lista.cend()) continue;
                QVERIFY2(Ejecutar_Protegido([&] { v->Filtrar_Columna(*col, tEleccionFiltro::Valor, e->Valor, e->Texto); }),
                         campo);
                Asentar();
                ++filtradas;
                Ejecutar_Protegido([&] { v->Filtrar_Columna(*col, tEleccionFiltro::Todos); });
                Asentar();
                QVERIFY(libros->Ds->DataSet() && libros->Ds->DataSet()->Active());
            }
            QVERIFY(filtradas > 0);
            // Each of these filters the sorted list: nothing to tell, and never a field's name.
            QVERIFY2(filtros.Textos.isEmpty(), qPrintable(filtros.Textos.join(QLatin1Char('\n'))));
            QStringList exportados;
            Usar_Dialogo_Exportacion([this](QWidget*, const QString&, const QString&, const QString& Extension) {
                return m_programa->filePath(QStringLiteral("Books.") + Extension);
            });
            Usar_Apertura_Exportacion([&exportados](const QString& Fichero) { exportados << Fichero; });
            const auto fin = qScopeGuard([] {
                Usar_Dialogo_Exportacion({});
                Usar_Apertura_Exportacion({});
            });
            try {
                Exportar_Datos_cxGrid(libros->cxGrid, teExcel);
            } catch (const std::exception& e) {
                QFAIL(e.what());
            }
            QCOMPARE(exportados.size(), 1);
            QVERIFY(QFileInfo(m_programa->filePath(QStringLiteral("Books.xls"))).size() > 0);
        }

        // ---- Every list window of the menus, in an order of its own.
        std::vector<tAbridorLista> listas(Abridores_Listas().begin(), Abridores_Listas().end());
        std::shuffle(listas.begin(), listas.end(), azar);
        for (const tAbridorLista& l : listas) {
            QAction* a = p->Accion(QString::fromLatin1(l.Accion));
            QVERIFY(a);
            if (!a->isEnabled()) continue;
            QVERIFY2(piloto.Esperar_Ventana(nullptr, [a] { a->trigger(); }), l.Accion);
        }

        // Nor does any module, editor, report or list window of the menus.
        QVERIFY2(!Motor_Web_Cargado(), "the web engine is loaded without a web page shown");

        // ---- Music: an album with a song typed and MP3 files read in, the CD look-up without a
        // drive, the songs window with a report, the contacts and collections from the editor.
        p->Abrir_Modulo(3);
        Asentar();
        {
            const qint64 albumes = Contar(QStringLiteral("SELECT COUNT(*) FROM BdMusica"));
            const qint64 canciones = Contar(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones"));
            Orden_Registro(piloto, nullptr, FormComun->AccCrear);
            QCOMPARE(albumes_nuevos, 1);
            QVERIFY2(!album_nuevo_abierto, "the new album's editor closed on Cancel");
            QVERIFY2(avisos_album_nuevo.filter(QStringLiteral("CANCEL the modifications")).size() == 1 &&
                         avisos_album_nuevo.filter(QStringLiteral("Do you want to delete the 4 songs")).size() == 1,
                     qPrintable(avisos_album_nuevo.join(QLatin1Char('\n'))));
            QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM BdMusica")), albumes);
            QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones")), canciones);
            QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum < 0")), qint64(0));
        }
        Orden_Registro(piloto, nullptr, FormComun->AccEditar);
        for (const char* lista : {"AccMusicaCanciones", "AccAgendaMusica", "AccColeccionesMusica", "AccMusicaCanciones"})
            QVERIFY2(piloto.Esperar_Ventana(nullptr, [&] { p->Accion(QString::fromLatin1(lista))->trigger(); }), lista);
        QVERIFY2(albumes_editados > 0, "the album editor was driven");
        QVERIFY(Contar(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE sTitulo = 'Imported 0'")) > 0);
        QVERIFY(Contar(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE sTitulo = 'Typed in the session'")) > 0);
        // An album deleted (Yes to the question), its songs with it.
        const qint64 albumes = Contar(QStringLiteral("SELECT COUNT(*) FROM BdMusica"));
        {
            tGrabadorAvisos si({true, true, true});
            FormComun->AccEliminar->trigger();
            QVERIFY(QTest::qWaitFor([&] { return Contar(QStringLiteral("SELECT COUNT(*) FROM BdMusica")) < albumes; }, 10000));
            Asentar();
        }

        // ---- Maintenance with modules open: each command closes them for its work, and the
        // modules the user had open, with the one shown, come back after it.
        p->Abrir_Modulo(0);
        p->Abrir_Modulo(3);
        p->Abrir_Modulo(1);
        Asentar();
        const TFormPrincipal::tModulosAbiertos abiertos = p->Modulos_Abiertos();
        QCOMPARE(abiertos.Activo, 1);
        const auto mismos_modulos = [&]() {
            const TFormPrincipal::tModulosAbiertos ahora = p->Modulos_Abiertos();
            return ahora.Abiertos == abiertos.Abiertos && ahora.Activo == abiertos.Activo;
        };
        // Compacting: its window's button runs the work.
        piloto.Paso("TFormReindexarBD", [](QWidget* W) {
            if (auto* b = W->findChild<QAbstractButton*>(QStringLiteral("BtnAceptar"))) b->click();
        });
        QVERIFY(piloto.Esperar_Ventana(nullptr, [p] { p->Accion(QStringLiteral("AccCompactar"))->trigger(); }));
        QVERIFY2(mismos_modulos(), "the modules after compacting");
        // A backup to the program's backup folder.
        piloto.Paso("TFormHacerBackup", [](QWidget* W) {
            if (auto* b = W->findChild<QAbstractButton*>(QStringLiteral("BtnAceptar"))) b->click();
        });
        QVERIFY(piloto.Esperar_Ventana(nullptr, [p] { p->Accion(QStringLiteral("AccBackup"))->trigger(); }));
        QVERIFY2(mismos_modulos(), "the modules after a backup");
        // The grids' layouts set back to their designs.
        {
            tGrabadorAvisos si({true});
            p->Accion(QStringLiteral("AccLimpiarBdConfig"))->trigger();
            Asentar();
        }
        QVERIFY2(mismos_modulos(), "the modules after resetting the layouts");
        // The sample records deleted (Yes), the modules open again on what is left.
        QVERIFY(Contar(QStringLiteral("SELECT COUNT(*) FROM BdLibros WHERE fPrueba = 1")) > 0);
        {
            tGrabadorAvisos si({true});
            p->Accion(QStringLiteral("AccBorrarRegistrosPrueba"))->trigger();
            Asentar();
        }
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM BdLibros WHERE fPrueba = 1")), 0);
        QVERIFY2(mismos_modulos(), "the modules after deleting the sample records");
        QVERIFY(p->isEnabled());

        // ---- More opening and closing on what is left, then the exit.
        for (int modulo : {4, 2, 0, 2, 3}) {
            p->Abrir_Modulo(modulo);
            Asentar();
            editores(nullptr);
        }
        p->Abrir_Modulo(2);
        Asentar();
        QFile::remove(Fichero_Opciones);
        QVERIFY(!QFile::exists(Fichero_Opciones));
        // Exit, answered Yes; the program then ends as its start-up function ends it.
        {
            tGrabadorAvisos si({true});
            QVERIFY(p->close());
        }
        programa.reset();
        QVERIFY2(QFile::exists(Fichero_Opciones), "the options are written at the exit");
        QVERIFY2(!QFileInfo::exists(datos_temp), "the engine's work folder is removed");
        // The next start finds the session's settings: the module shown at the exit.
        Inicializar_Comun();
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        QCOMPARE(int(Opciones.iModuloActivo), 2);
        qInfo().noquote() << "Windows answered:" << piloto.Vistas.size();
    }
};

QTEST_MAIN(tst_SesionLarga)
#include "tst_SesionLarga.moc"
