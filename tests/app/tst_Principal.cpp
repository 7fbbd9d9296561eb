// The main window on a copy of the generated sample data: module windows open, switch and
// close; the next module after a close; the open-modules bar; the module menu; the start module
// of the post-start work; and the close query's decisions.
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "documents/EditorRtf.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/Grid.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/FormMdi.h"
#include "shell/MensajesVentana.h"
#include "shell/Opciones.h"
#include "shell/Principal.h"
#include "base/TablaIdioma.h"
#include "base/UsuarioActual.h"
#include "base/PreguntaPassword.h"
#include "platform/system/vista/NotifyIcon.h"
#include "tests/common/CarpetaPrueba.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QComboBox>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <stdexcept>

namespace {
QString Fichero_Defecto() {
    return qEnvironmentVariable("TEVO_PROGRAM_DIR") + QLatin1String("/Datos/") + QLatin1String(NOMBRE_FICHERO_BD);
}

// A module window whose own close work fails once, as a real window's could (its settings
// cannot be written, say).
class tVentanaQueFalla : public tFormMdiProvisional {
   public:
    using tFormMdiProvisional::tFormMdiProvisional;
    static inline int Fallos_Pendientes = 0;

   protected:
    void FormClose() override {
        if (Fallos_Pendientes > 0) {
            --Fallos_Pendientes;
            throw std::runtime_error("the window's settings cannot be written");
        }
    }
};

using tPaginas = QList<int>;
}  // namespace

class tst_Principal : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_datos;
    std::unique_ptr<TFormPrincipal> m_principal;

    // The main window shown and ready, on the sample data, with no start module.
    TFormPrincipal* Mostrar() {
        m_principal = std::make_unique<TFormPrincipal>();
        m_principal->show();
        if (!QTest::qWaitFor([this]() { return m_principal->Listo(); })) QTest::qFail("the main window never became ready", __FILE__, __LINE__);
        return m_principal.get();
    }

    std::array<bool, NUM_MODULOS> Abiertas() const {
        std::array<bool, NUM_MODULOS> r{};
        for (int i = 0; i < NUM_MODULOS; ++i) r[size_t(i)] = m_principal->Ventana_Modulo(i) != nullptr;
        return r;
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!QFile::exists(Fichero_Defecto())) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        Abrir_Tabla_Idioma(qEnvironmentVariable("TEVO_PROGRAM_DIR") + QStringLiteral("/ColeccionesTevo_eng.dat"));
    }

    void init() {
        m_programa = Nueva_Carpeta_Programa_Prueba();
        QVERIFY(m_programa->isValid());
        // The first-run notice and the exit question answer with their default button.
        qputenv("TEVO_AVISOS_DESATENDIDOS", "1");
        const QString datos = m_programa->filePath(QStringLiteral("Datos"));
        QVERIFY(QDir().mkpath(datos));
        const QString bd = QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD));
        QVERIFY(QFile::copy(Fichero_Defecto(), bd));
        QFile(bd).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Opciones.sDirectorioDatos = datos;
        Opciones.iModuloInicio = 6;
        Opciones.fBarraModulos = 1;
        Servidor_Conectado = false;
        m_datos = std::make_unique<TFormModuloDatos>();
    }

    void cleanup() {
        m_principal.reset();
        m_datos.reset();
        m_programa.reset();
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }

    void cleanupTestCase() { Cerrar_Tabla_Idioma(); }

    // ---- The next module after a close.
    void pagina_siguiente_data() {
        QTest::addColumn<tPaginas>("abiertas");
        QTest::addColumn<int>("siguiente");
        QTest::newRow("ninguna") << tPaginas{} << -1;
        QTest::newRow("solo la primera") << tPaginas{0} << 0;
        QTest::newRow("solo la ultima") << tPaginas{4} << 4;
        QTest::newRow("0, 2 y 3") << tPaginas{0, 2, 3} << 2;
        QTest::newRow("todas") << tPaginas{0, 1, 2, 3, 4} << 0;
        QTest::newRow("0, 1 y 3") << tPaginas{0, 1, 3} << 3;
        QTest::newRow("1, 2 y 4") << tPaginas{1, 2, 4} << 4;
        QTest::newRow("0, 1 y 2") << tPaginas{0, 1, 2} << 0;
    }
    void pagina_siguiente() {
        QFETCH(tPaginas, abiertas);
        QFETCH(int, siguiente);
        std::array<bool, NUM_MODULOS> a{};
        for (int p : abiertas) a[size_t(p)] = true;
        QCOMPARE(Pagina_Modulo_Siguiente(a), siguiente);
    }

    // Closing the active module shows the one the rule picks, not simply a neighbour.
    void cerrar_activo_muestra_el_siguiente_data() {
        QTest::addColumn<tPaginas>("abrir");   // in this order; the last one is active
        QTest::addColumn<int>("cerrar");
        QTest::addColumn<int>("activa");       // -1: no module active afterwards
        QTest::newRow("la de en medio de tres") << tPaginas{0, 2, 1} << 1 << 2;
        QTest::newRow("0, 2 y 3: cierra 2") << tPaginas{0, 3, 2} << 2 << 3;
        QTest::newRow("todas: cierra la ultima") << tPaginas{0, 1, 2, 3, 4} << 4 << 0;
        QTest::newRow("la unica") << tPaginas{3} << 3 << -1;
    }
    void cerrar_activo_muestra_el_siguiente() {
        QFETCH(tPaginas, abrir);
        QFETCH(int, cerrar);
        QFETCH(int, activa);
        TFormPrincipal* p = Mostrar();
        for (int i : abrir) p->Abrir_Modulo(i);
        QCOMPARE(p->Pagina_Activa(), cerrar);
        p->AccCerrarFuncionActiva->trigger();
        QVERIFY(!p->Ventana_Modulo(cerrar));
        if (activa < 0) {
            QVERIFY(!FormMdiActivo);
            QVERIFY(!p->Grid_Modulo_Activo());
            QVERIFY(p->Caption_Modulo_Activo().isEmpty());
            QVERIFY(!p->AccCerrarFuncionActiva->isEnabled());
            QVERIFY(!p->AccCerrarFunciones->isEnabled());
            QVERIFY(p->cxPCModulos->isHidden());
            return;
        }
        QCOMPARE(p->Pagina_Activa(), activa);
        QCOMPARE(FormMdiActivo, p->Ventana_Modulo(activa));
        QCOMPARE(int(FormMdiActivo->pFuncion), activa + 1);
        QCOMPARE(p->Ds->DataSet(), Dataset_Funcion(quint8(activa + 1)));
        QVERIFY(p->AccModulos[size_t(activa)]->isChecked());
        QVERIFY(!p->AccModulos[size_t(cerrar)]->isChecked());
        QCOMPARE(p->cxPCModulos->currentIndex(), activa);
        QVERIFY(!p->cxPCModulos->isTabVisible(cerrar));
        QVERIFY(p->windowTitle().endsWith(QStringLiteral(" [%1]").arg(p->Caption_Modulo_Activo())));
    }

    // The module windows are English placeholders showing their browse queries in a grid until
    // the catalogues bring their own.
    void modulos_en_sus_datos() {
        TFormPrincipal* p = Mostrar();
        const QStringList consultas{"QryLibros", "QryRevistas", "QryPeliculas", "QryMusica", "QryProgramas"};
        const QStringList nombres{"Books", "Magazines", "Movies", "Music", "Programs"};
        for (int i = 0; i < NUM_MODULOS; ++i) {
            p->AccModulos[size_t(i)]->trigger();
            tFormMdi* v = p->Ventana_Modulo(i);
            QVERIFY(v);
            QCOMPARE(v->parentWidget(), p->tsModulos[size_t(i)]);
            QVERIFY(!v->isWindow());
            QCOMPARE(v->Ds->DataSet(), m_datos->Dataset(consultas[i]));
            QCOMPARE(p->Ds->DataSet(), m_datos->Dataset(consultas[i]));
            QCOMPARE(v->windowTitle(), nombres[i]);
            QCOMPARE(p->Caption_Modulo_Activo(), nombres[i]);
            QVERIFY(v->cxGrid);
            QCOMPARE(p->Grid_Modulo_Activo(), v->cxGrid);
        }
        // Switching through the open-modules bar.
        p->cxPCModulos->setCurrentIndex(1);
        QCOMPARE(p->Pagina_Activa(), 1);
        QCOMPARE(FormMdiActivo, p->Ventana_Modulo(1));
    }

    void reabre_el_dataset_cerrado() {
        TFormPrincipal* p = Mostrar();
        p->Abrir_Modulo(0);
        tFormMdi* v = p->Ventana_Modulo(0);
        m_datos->QryLibros->Open();
        m_datos->QryLibros->Close();
        p->Abrir_Modulo(0);
        QCOMPARE(p->Ventana_Modulo(0), v);
        QVERIFY(m_datos->QryLibros->Active());
    }

    // The module's menu sits right after the Files menu while its window is active, and only it.
    void menu_del_modulo() {
        TFormPrincipal* p = Mostrar();
        const int menus = int(p->menuBar()->actions().size());
        p->Abrir_Modulo(0);
        p->Abrir_Modulo(3);
        const auto comprobar = [p, menus](int pagina) {
            const QList<QAction*> a = p->menuBar()->actions();
            QCOMPARE(int(a.size()), menus + 1);
            QCOMPARE(a.at(0), p->MenuFicheros->menuAction());
            QCOMPARE(a.at(1), p->Ventana_Modulo(pagina)->Fusionar_Menu()->menuAction());
            QCOMPARE(a.at(1)->text(), p->Caption_Modulo_Activo());
        };
        comprobar(3);
        p->Abrir_Modulo(0);
        comprobar(0);
        p->Cerrar_Modulos();
        QCOMPARE(int(p->menuBar()->actions().size()), menus);
    }

    void barra_de_modulos_data() {
        QTest::addColumn<bool>("opcion");
        QTest::addColumn<bool>("con_modulo");
        QTest::addColumn<bool>("visible");
        QTest::newRow("opcion y modulo") << true << true << true;
        QTest::newRow("sin opcion") << false << true << false;
        QTest::newRow("sin modulo") << true << false << false;
    }
    void barra_de_modulos() {
        QFETCH(bool, opcion);
        QFETCH(bool, con_modulo);
        QFETCH(bool, visible);
        Opciones.fBarraModulos = opcion;
        TFormPrincipal* p = Mostrar();
        if (con_modulo) p->Abrir_Modulo(2);
        QCOMPARE(p->cxPCModulos->isVisible(), visible);
        // The View menu's item follows the option and switches the bar.
        QCOMPARE(p->OpcVerBarraModulos->isChecked(), opcion);
        p->OpcVerBarraModulos->trigger();
        QCOMPARE(bool(Opciones.fBarraModulos), !opcion);
        QCOMPARE(p->cxPCModulos->isVisible(), con_modulo && !opcion);
    }

    // Before the first show the close commands keep their state; afterwards they follow the
    // active module.
    void busqueda_antes_de_mostrar() {
        TFormPrincipal p;
        p.Abrir_Modulo(1);
        QVERIFY(p.Ventana_Modulo(1));
        QVERIFY(!p.AccCerrarFuncionActiva->isEnabled());
        p.Habilitar_Acciones_Busqueda();
        QVERIFY(!p.AccCerrarFunciones->isEnabled());
        p.show();
        QVERIFY(p.AccCerrarFuncionActiva->isEnabled());
        QVERIFY(p.AccCerrarFunciones->isEnabled());
        // Find and locate wait for the shared commands.
        QVERIFY(!p.AccBuscar->isEnabled());
        QVERIFY(!p.AccLocalizar->isEnabled());
    }

    // One window whose close work fails does not keep the others open, and the failure is reported.
    void cerrar_modulos_sigue_tras_un_fallo() {
        tFormMdi::Registrar(2, [](QWidget* o, quint8 f, int i, bool m) -> tFormMdi* {
            return new tVentanaQueFalla(o, f, i, m);
        });
        TFormPrincipal* p = Mostrar();
        // The failing window is the active one, the only one whose close work runs.
        for (int i : {0, 2, 1}) p->Abrir_Modulo(i);
        QFile::remove(Fichero_Errores());
        tVentanaQueFalla::Fallos_Pendientes = 1;
        p->AccCerrarFunciones->trigger();
        tFormMdi::Registrar(2, [](QWidget* o, quint8 f, int i, bool m) -> tFormMdi* {
            return new tFormMdiProvisional(o, f, i, m);
        });
        // The failure of a window's own close work is reported where it happens, and the hide
        // it came from still completes, so that window closes too instead of staying half closed.
        QVERIFY(!p->Ventana_Modulo(0));
        QVERIFY(!p->Ventana_Modulo(1));
        QVERIFY(!p->Ventana_Modulo(2));
        QFile log(Fichero_Errores());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("the window's settings cannot be written"));
        // The bar shows that nothing is open any more.
        for (int i : {0, 1, 2}) QVERIFY(!p->cxPCModulos->isTabVisible(i));
    }

    // The post-start work opens the configured start module.
    void modulo_de_inicio_data() {
        QTest::addColumn<int>("inicio");
        QTest::addColumn<int>("ultimo");
        QTest::addColumn<int>("activa");
        QTest::newRow("libros") << 0 << 3 << 0;
        QTest::newRow("programas") << 4 << -1 << 4;
        QTest::newRow("el ultimo activo") << 5 << 3 << 3;
        QTest::newRow("el ultimo, ninguno") << 5 << -1 << -1;
        QTest::newRow("ninguno") << 6 << 2 << -1;
        QTest::newRow("fuera de rango") << 9 << 2 << -1;
    }
    void modulo_de_inicio() {
        QFETCH(int, inicio);
        QFETCH(int, ultimo);
        QFETCH(int, activa);
        Opciones.iModuloInicio = inicio;
        Opciones.iModuloActivo = ultimo;
        Mostrar();
        const bool ninguna = Abiertas() == std::array<bool, NUM_MODULOS>{};
        QCOMPARE(ninguna, activa < 0);
        if (activa >= 0) {
            QCOMPARE(m_principal->Pagina_Activa(), activa);
            QCOMPARE(FormMdiActivo, m_principal->Ventana_Modulo(activa));
        }
    }

    // Declining the exit question keeps everything open; a close that goes through remembers
    // the active module and closes every module window.
    void cerrar_la_ventana() {
        TFormPrincipal* p = Mostrar();
        p->Abrir_Modulo(1);
        p->Abrir_Modulo(3);
        // Unattended, the exit question answers its default button, No.
        QVERIFY(!p->close());
        QVERIFY(p->isVisible());
        QVERIFY(!p->Cerrando());
        QVERIFY(p->Ventana_Modulo(3));
        p->fCierreForzado = true;
        Opciones.iModuloActivo = 0;
        QVERIFY(p->close());
        QVERIFY(p->Cerrando());
        QCOMPARE(Opciones.iModuloActivo, 3);
        QCOMPARE(Abiertas(), (std::array<bool, NUM_MODULOS>{}));
        QVERIFY(!FormMdiActivo);
    }

    // The tray: its Close item waits for the post-start work; minimising hides the program;
    // restoring asks option 7's password and stays in the tray when it is refused; a tray
    // command already running keeps the restore and the menu away. Offscreen there is no tray,
    // so the routines run as if there were one.
    void bandeja_data() {
        QTest::addColumn<bool>("con_password");
        QTest::addColumn<bool>("password_aceptado");
        QTest::addColumn<int>("ocupada");
        QTest::addColumn<bool>("restaurada");
        QTest::newRow("no password") << false << false << 0 << true;
        QTest::newRow("password accepted") << true << true << 0 << true;
        QTest::newRow("password refused") << true << false << 0 << false;
        QTest::newRow("tray busy") << false << false << 1 << false;
    }
    void bandeja() {
        QFETCH(bool, con_password);
        QFETCH(bool, password_aceptado);
        QFETCH(int, ocupada);
        QFETCH(bool, restaurada);
        tNotifyIcon::Simular_Bandeja(true);
        const auto fin = qScopeGuard([] {
            tNotifyIcon::Simular_Bandeja(false);
            Instalar_Pregunta_Password({});
        });
        Opciones.fPermitirBandeja = 1;
        Opciones.fPasswordBandeja = con_password ? 1 : 0;
        int preguntas = 0;
        Instalar_Pregunta_Password([&](QString& Tecleado, const QString& Titulo, const tComprobarPassword&, uint8_t, int) {
            ++preguntas;
            if (!Titulo.startsWith(QLatin1String("Restore "))) return false;
            Tecleado = password_aceptado ? QStringLiteral("right") : QString();
            return password_aceptado;
        });
        TFormPrincipal* p = Mostrar();
        QAction* cerrar = p->PopupBarraTareas->findChild<QAction*>(QStringLiteral("OpcBarraTareasCerrar"));
        QVERIFY(cerrar);
        QVERIFY(cerrar->isEnabled());
        QCOMPARE(p->iBandejaOcupada, 0);
        p->Minimizar_A_Bandeja();
        QVERIFY(p->isHidden());
        QVERIFY(p->NotifyIcon->Visible());
        p->iBandejaOcupada = ocupada;
        p->Restaurar_De_Bandeja();
        QCOMPARE(preguntas, con_password && ocupada == 0 ? 1 : 0);
        QCOMPARE(p->isVisible(), restaurada);
        QCOMPARE(p->NotifyIcon->Visible(), !restaurada);
        // The counter is given back whatever happened, and the menu with it.
        QCOMPARE(p->iBandejaOcupada, ocupada);
        if (ocupada == 0) QCOMPARE(p->NotifyIcon->PopupMenu(), p->PopupBarraTareas);
    }

    // Ctrl+I puts the program in the tray, whose menu then offers the program's name, Restore
    // and Close, each of them usable.
    void menu_bandeja() {
        tNotifyIcon::Simular_Bandeja(true);
        const auto fin = qScopeGuard([] { tNotifyIcon::Simular_Bandeja(false); });
        Opciones.fPermitirBandeja = 1;
        Opciones.fPasswordBandeja = 0;
        TFormPrincipal* p = Mostrar();
        p->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p));
        QTest::keyClick(p, Qt::Key_I, Qt::ControlModifier);
        QVERIFY(p->isHidden());
        QVERIFY(p->NotifyIcon->Visible());
        QMenu* menu = p->NotifyIcon->PopupMenu();
        QCOMPARE(menu, p->PopupBarraTareas);
        QVERIFY(menu->isEnabled());
        QStringList apagados;
        for (const char* n : {"OpcBarraTareasNombreProg", "OpcBarraTareasRestaurar", "OpcBarraTareasCerrar"}) {
            QAction* a = menu->findChild<QAction*>(QLatin1String(n));
            QVERIFY2(a, n);
            if (!a->isEnabled()) apagados << QLatin1String(n);
        }
        QVERIFY2(apagados.isEmpty(), qPrintable(apagados.join(QLatin1Char(' '))));
        // Restore from the menu brings the window back, and with it a usable window.
        menu->findChild<QAction*>(QStringLiteral("OpcBarraTareasRestaurar"))->trigger();
        QVERIFY(p->isVisible());
        QVERIFY(p->isEnabled());
    }

    // The status bar's padlock follows option 5 (encrypt the data at close) as soon as the
    // view options are applied.
    void candado_data() {
        QTest::addColumn<int>("encriptar");
        QTest::addColumn<QString>("texto");
        QTest::newRow("encrypted at close") << 1 << "Data protected after closing the program";
        QTest::newRow("not encrypted") << 0 << "Data unprotected after closing the program";
    }
    void candado() {
        QFETCH(int, encriptar);
        QFETCH(QString, texto);
        // The close at the end must not encrypt the copy of the data.
        const auto fin = qScopeGuard([] { Opciones.fEncriptarDatos = 0; });
        Opciones.fEncriptarDatos = quint8(1 - encriptar);
        TFormPrincipal* p = Mostrar();
        Opciones.fEncriptarDatos = quint8(encriptar);
        p->Aplicar_Opciones_Vista();
        QVERIFY(p->PanelCandado->isVisible());
        QCOMPARE(p->PanelCandado->toolTip(), texto);
        QVERIFY(!p->PanelCandado->pixmap().isNull());
    }

    // Coming back to the program window puts the keys in the active module's list, wherever
    // the focus was left.
    void activar_enfoca_el_grid() {
        TFormPrincipal* p = Mostrar();
        p->Abrir_Modulo(0);
        QWidget* grid = p->Grid_Modulo_Activo();
        QVERIFY(grid);
        p->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p));
        p->cxPCModulos->setFocus();
        QWidget otra;
        otra.show();
        otra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otra));
        QVERIFY(!p->isActiveWindow());
        p->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p));
        QTRY_VERIFY(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));
    }

    // The close query's decisions.
    void decidir_cierre_data() {
        QTest::addColumn<bool>("fin_sesion");
        QTest::addColumn<bool>("forzado");
        QTest::addColumn<bool>("multiusuario");
        QTest::addColumn<bool>("conectado");
        QTest::addColumn<bool>("encriptar");
        QTest::addColumn<bool>("avisar");
        QTest::addColumn<bool>("hay_aviso");       // the warning window exists
        QTest::addColumn<bool>("aviso_ok");        // its answer
        QTest::addColumn<bool>("salida_si");       // the exit question's answer
        QTest::addColumn<bool>("cerrar");
        QTest::addColumn<bool>("ayuda");
        QTest::addColumn<int>("avisos");           // times the warning was shown
        QTest::addColumn<int>("preguntas");        // times the exit question was asked
        //                                       fin    forz   multi  conec  encr   avisar hay    ok     si     cerrar ayuda  av pr
        QTest::newRow("fin de sesion") << true << false << false << false << false << true << true << true << false << true << false << 0 << 0;
        QTest::newRow("cierre forzado") << false << true << true << true << false << false << true << true << false << true << false << 0 << 0;
        QTest::newRow("datos inseguros, OK") << false << false << false << false << false << true << true << true << true << false << true << 1 << 0;
        QTest::newRow("datos inseguros, cerrado") << false << false << false << false << false << true << true << false << false << true << false << 1 << 0;
        QTest::newRow("encriptados: pregunta si") << false << false << false << false << true << true << true << true << true << true << false << 0 << 1;
        QTest::newRow("sin aviso: pregunta no") << false << false << false << false << false << false << true << true << false << false << false << 0 << 1;
        QTest::newRow("aviso aun sin ventana") << false << false << false << false << false << true << false << true << false << false << false << 0 << 1;
        QTest::newRow("servidor conectado, si") << false << false << true << true << false << true << true << true << true << true << false << 0 << 1;
        QTest::newRow("servidor conectado, no") << false << false << true << true << false << true << true << true << false << false << false << 0 << 1;
        QTest::newRow("multiusuario sin conexion") << false << false << true << false << false << true << true << true << false << true << false << 0 << 0;
    }
    void decidir_cierre() {
        QFETCH(bool, fin_sesion);
        QFETCH(bool, forzado);
        QFETCH(bool, multiusuario);
        QFETCH(bool, conectado);
        QFETCH(bool, encriptar);
        QFETCH(bool, avisar);
        QFETCH(bool, hay_aviso);
        QFETCH(bool, aviso_ok);
        QFETCH(bool, salida_si);
        tEstadoCierre e;
        e.Fin_Sesion = fin_sesion;
        e.Cierre_Forzado = forzado;
        e.Multiusuario = multiusuario;
        e.Conectado = conectado;
        e.Encriptar_Al_Cerrar = encriptar;
        e.Avisar_Datos_Inseguros = avisar;
        int avisos = 0, preguntas = 0;
        std::function<bool()> aviso;
        if (hay_aviso) aviso = [&]() { ++avisos; return aviso_ok; };
        const tDecisionCierre d = Decidir_Cierre(e, aviso, [&]() { ++preguntas; return salida_si; });
        QTEST(d.Cerrar, "cerrar");
        QTEST(d.Ayuda_Seguridad, "ayuda");
        QTEST(avisos, "avisos");
        QTEST(preguntas, "preguntas");
    }

    // Tools > Word processor opens the document editor on a free document kept in files, and
    // the list windows' document menu lives with the main window.
    void procesador_de_textos() {
        Registrar_Editor_Documento_Rtf(&Editar_Documento_Rtf);
        TFormPrincipal* p = Mostrar();
        QVERIFY(p->findChild<QMenu*>(QStringLiteral("MenuDocRtf")));
        QAction* procesador = p->findChild<QAction*>(QStringLiteral("AccWPTools"));
        QVERIFY(procesador);
        QVERIFY(procesador->isEnabled());
        bool abierto = false, en_ficheros = false, editable = false;
        QString titulo;
        QTimer::singleShot(0, [&] {
            TFormEditarDocRtf* e = TFormEditarDocRtf::Instancia();
            QVERIFY(e);
            abierto = true;
            en_ficheros = e->Fuente == nullptr;
            editable = !e->mDocRtf->isReadOnly();
            titulo = e->windowTitle();
            e->AccExit->trigger();
        });
        procesador->trigger();
        QVERIFY(abierto);
        QVERIFY(en_ficheros);
        QVERIFY(editable);
        QCOMPARE(titulo, QStringLiteral("Edit file document"));
        QVERIFY(!TFormEditarDocRtf::Instancia());
    }

    // The options command: one dialog at a time; whatever its answer the view options are applied
    // again (a Cancel with the record as it was, an OK with the new values).
    void opciones_data() {
        QTest::addColumn<bool>("aceptar");
        QTest::newRow("cancelar") << false;
        QTest::newRow("aceptar") << true;
    }
    void opciones() {
        QFETCH(bool, aceptar);
        TFormPrincipal* p = Mostrar();
        QAction* opciones = p->Accion(QStringLiteral("AccOpciones"));
        QVERIFY(opciones && opciones->isEnabled());
        QCOMPARE(p->toolBarArea(p->tbPrincipal), Qt::TopToolBarArea);
        // Changed behind the window's back: only the re-application after the dialog shows it.
        Opciones.fVerBarraEstado = 0;
        int dialogos = -1;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TFormOpciones*>(QApplication::activeModalWidget());
            QVERIFY(d);
            opciones->trigger();  // a second one does not open
            dialogos = int(p->findChildren<TFormOpciones*>().size());
            d->cbPosBotonera->setCurrentIndex(2);
            (aceptar ? d->BtnAceptar : d->BtnCancelar)->click();
        });
        opciones->trigger();
        QCOMPARE(dialogos, 1);
        QCOMPARE(p->toolBarArea(p->tbPrincipal), aceptar ? Qt::LeftToolBarArea : Qt::TopToolBarArea);
        QCOMPARE(int(Opciones.bPosicionBarra), aceptar ? 3 : 1);
        QVERIFY(!p->statusBar()->isVisible());
    }
};

QTEST_MAIN(tst_Principal)
#include "tst_Principal.moc"
