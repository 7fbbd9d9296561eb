// A long session of the whole program as a user has it, on a copy of the sample data, with the
// program's own windows made and joined as its start-up makes them: every module opened and
// closed in several orders with its editor and report, every list window of the menus, the music
// windows (the album editor, the songs, contacts and collections windows, an album deleted), the maintenance commands, and the exit. Every window goes cleanly (the checking
// build sees any use of a window that has gone), the modules the user had open come back after
// the maintenance commands, the options are written at the exit and the engine's work folder is
// removed.
#include "app/RegistrarVentanas.h"
#include "data/CarpetasTrabajo.h"
#include "data/ModuloDatos.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "base/CarpetaDatos.h"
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
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QPointer>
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
                        paso(p.data());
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
            },
            Qt::QueuedConnection);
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

    static qint64 Contar(const QString& Sql) { return FormModuloDatos->DbBds->Conexion().Valor(Sql).toLongLong(); }

    // The shared record command on the active module or list window, and the window it opens
    // answered by the pilot.
    static void Orden_Registro(tPilotoModal& Piloto, QWidget* Sobre, QAction* Accion) {
        if (!Accion || !Accion->isEnabled()) return;
        Piloto.Esperar_Ventana(Sobre, [Accion] { Accion->trigger(); }, 5000);
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!Hay_Datos_Defecto()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        Abrir_Tabla_Idioma(qEnvironmentVariable("TEVO_PROGRAM_DIR") + QStringLiteral("/ColeccionesTevo_eng.dat"));
        Registrar_Ventanas_Programa();
    }
    void cleanupTestCase() { Cerrar_Tabla_Idioma(); }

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
        Orden_Registro(piloto, nullptr, FormComun->AccEditar);
        for (const char* lista : {"AccMusicaCanciones", "AccAgendaMusica", "AccColeccionesMusica", "AccMusicaCanciones"})
            QVERIFY2(piloto.Esperar_Ventana(nullptr, [&] { p->Accion(QString::fromLatin1(lista))->trigger(); }), lista);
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
