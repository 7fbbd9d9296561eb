// The shared commands on a copy of the generated sample data: each action relays its message
// to the active list window (a modal list over a module while it is open, the module after
// it), and nothing when no list is active; their keys; which of them a list enables by its
// records, the mode, the rights and the connection; the find keys of a window; the print
// styles kept in the program folder (a damaged file leaving the designed ones); the volume
// identity of a path and the backup file name; a list window's components wired by name.
#include "data/ModuloDatos.h"
#include "platform/db/Dataset.h"
#include "platform/grid/Grid.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "shell/EstiloBarraLista.h"
#include "shell/EstiloPestanasPanel.h"
#include "shell/EstilosImpresion.h"
#include "shell/FormComun.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/FormMdi.h"
#include "shell/HacerBackup.h"
#include "shell/IconosPrograma.h"
#include "shell/Principal.h"
#include "base/ListasFunciones.h"
#include "shell/MensajesVentana.h"
#include "base/TablaIdioma.h"
#include "shell/Unidades.h"
#include "base/UsuarioActual.h"
#include "base/UtilFicheros.h"
#include "base/Version.h"
#include "tests/common/DatosPrueba.h"
#include "tests/common/RespuestaModal.h"
#include "shell/grids/EnlaceGridsModulo.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSizeGrip>
#include <QSplitter>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QScopeGuard>
#include <QIcon>
#include <QPixmap>
#include <memory>
#include <QtTest>

namespace {
struct tMensaje {
    int Numero;
    qintptr wParam;
    bool operator==(const tMensaje& O) const { return Numero == O.Numero && wParam == O.wParam; }
};

// Counts the main window's requests to close the active module.
class tMensajesPrincipal : public QObject {
   public:
    int Cierres = 0;
    bool eventFilter(QObject*, QEvent* E) override {
        if (int(E->type()) == WM_CERRAR_MODULO_ACTIVO) {
            ++Cierres;
            return true;
        }
        return false;
    }
};

QAction* Accion(const QString& Nombre) { return FormComun->findChild<QAction*>(Nombre); }

bool Escribir(const QString& Ruta, const QByteArray& Datos) {
    QFile f(Ruta);
    return f.open(QIODevice::WriteOnly) && f.write(Datos) == Datos.size();
}

// A list window as the catalogues design them: the components the base wires by name.
class tListaDisenada : public tFormMdi {
   public:
    tListaDisenada(quint8 Funcion, bool Modal, bool Con_Prestamos = false, const QString& Hoja_Filtros = QString())
        : tFormMdi(nullptr, Funcion, 89, Modal) {
        setObjectName(QStringLiteral("FormListaDisenada"));
        auto* disposicion = new QVBoxLayout(this);
        auto* ppal = new QToolBar(this);
        ppal->setObjectName(QStringLiteral("tbPpal"));
        auto* titulo = new QToolBar(this);
        titulo->setObjectName(QStringLiteral("tbTitulo"));
        auto* filtros = new QToolBar(this);
        filtros->setObjectName(QStringLiteral("tbFiltros"));
        filtros->setStyleSheet(Hoja_Filtros);
        auto* eliminar = new QToolButton(this);
        eliminar->setObjectName(QStringLiteral("BtnEliminar"));
        ppal->addWidget(eliminar);
        if (Con_Prestamos) {
            auto* prestamos = new QToolButton(this);
            prestamos->setObjectName(QStringLiteral("BtnPrestamos"));
            ppal->addWidget(prestamos);
        }
        auto* informes = new QAction(this);
        informes->setObjectName(QStringLiteral("AccInformes"));
        auto* opc = new QMenu(this);
        opc->setObjectName(QStringLiteral("OpcPrestamos"));
        auto* ed = new QLineEdit(this);
        ed->setObjectName(QStringLiteral("edFiltroTitulo"));
        filtros->addWidget(ed);
        auto* sup = new QToolButton(this);
        sup->setObjectName(QStringLiteral("BtnSupFiltroTitulo"));
        filtros->addWidget(sup);
        auto* anio = new QComboBox(this);
        anio->setObjectName(QStringLiteral("cbFiltroAnio"));
        filtros->addWidget(anio);
        auto* sup_anio = new QToolButton(this);
        sup_anio->setObjectName(QStringLiteral("BtnSupFiltroAnio"));
        filtros->addWidget(sup_anio);
        auto* num = new QLabel(this);
        num->setObjectName(QStringLiteral("PanelNumReg"));
        ppal->addWidget(num);
        auto* separador = new QSplitter(Qt::Vertical, this);
        separador->setObjectName(QStringLiteral("Splitter"));
        auto* arriba = new QWidget(separador);
        auto* info = new QWidget(separador);
        info->setObjectName(QStringLiteral("PanelInfo"));
        auto* notas = new QPlainTextEdit(info);
        notas->setObjectName(QStringLiteral("mNotas"));
        notas->setReadOnly(true);
        auto* imagen = new QLabel(info);
        imagen->setObjectName(QStringLiteral("Imagen"));
        separador->addWidget(arriba);
        separador->addWidget(info);
        auto* temporizador = new QTimer(this);
        temporizador->setObjectName(QStringLiteral("TimerAfterScroll"));
        disposicion->addWidget(ppal);
        disposicion->addWidget(titulo);
        disposicion->addWidget(filtros);
        disposicion->addWidget(separador, 1);
        // Opened as the catalogue windows' builders open their queries.
        if (Dataset() && !Dataset()->Active()) Dataset()->Open();
        Preparar_Lista();
    }
};

// A list window that notes every message of the shared commands it receives.
class tListaAnotada : public tListaDisenada {
   public:
    using tListaDisenada::tListaDisenada;
    QList<tMensaje> Mensajes;

   protected:
    bool event(QEvent* E) override {
        switch (int(E->type())) {
            case WM_OPERACION_REGISTRO:
            case WM_BUSCAR:
            case WM_LOCALIZAR:
            case WM_BORRAR_DISPONIBLES:
            case WM_MENU_PRESTAMOS:
                Mensajes << tMensaje{int(E->type()), static_cast<tEventoMensaje*>(E)->wParam};
                return true;
            default:
                return tListaDisenada::event(E);
        }
    }
};

}  // namespace

Q_DECLARE_METATYPE(tMensaje)

class tst_FormComun : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_datos;
    std::unique_ptr<TFormComun> m_comun;

    void Limpiar_Enganches() {
        tFormMdi::Comando_Buscar = nullptr;
        tFormMdi::Texto_Buscar = nullptr;
        tFormMdi::Comando_Localizar = nullptr;
        tFormMdi::Derechos_Usuario_Dataset = nullptr;
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!Hay_Datos_Defecto()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        Abrir_Tabla_Idioma(qEnvironmentVariable("TEVO_PROGRAM_DIR") + QStringLiteral("/ColeccionesTevo_eng.dat"));
    }
    void cleanupTestCase() { Cerrar_Tabla_Idioma(); }
    void init() {
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        FormMdiActivo = nullptr;
        m_datos = std::make_unique<TFormModuloDatos>();
        // As at start-up: the grids count and sum on the data module's work query.
        TFormModuloDatos* m = m_datos.get();
        Enlazar_Grids_Modulo(*m);
        m_comun = std::make_unique<TFormComun>();
        QCOMPARE(FormComun, m_comun.get());
    }
    void cleanup() {
        QCOMPARE(FormMdiActivo, nullptr);
        Limpiar_Enganches();
        Servidor_Conectado = false;
        m_comun.reset();
        QCOMPARE(FormComun, nullptr);
        Reiniciar_UtilDevExpress();
        m_datos.reset();
        m_programa.reset();
    }

    // ---- Relays: each action's message reaches the active list; none is active, nothing happens.
    void relevos_data() {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<tMensaje>("mensaje");
        QTest::newRow("nuevo") << "AccCrear" << tMensaje{0x81C7, 0};
        QTest::newRow("editar") << "AccEditar" << tMensaje{0x81C7, 1};
        QTest::newRow("copiar") << "AccCopiar" << tMensaje{0x81C7, 2};
        QTest::newRow("eliminar") << "AccEliminar" << tMensaje{0x81C7, 3};
        QTest::newRow("informes") << "AccInformes" << tMensaje{0x81C7, 4};
        QTest::newRow("buscar") << "AccBuscar" << tMensaje{0x80B4, 0};
        QTest::newRow("repetir busqueda") << "AccRepBuscar" << tMensaje{0x80B4, 1};
        QTest::newRow("localizar") << "AccLocalizar" << tMensaje{0x80B6, 0};
        QTest::newRow("borrar disponibles") << "AccBorrarDisponibles" << tMensaje{0x81A9, 0};
        QTest::newRow("prestamos") << "AccPrestamos" << tMensaje{0x81D1, 0};
    }
    void relevos() {
        QFETCH(QString, accion);
        QFETCH(tMensaje, mensaje);
        QAction* a = Accion(accion);
        QVERIFY(a);
        tListaAnotada lista(12, true);
        // Whether it is allowed is another matter (below): here only where it goes.
        a->setEnabled(true);
        a->trigger();
        QVERIFY(lista.Mensajes.isEmpty());
        lista.show();
        QCOMPARE(FormMdiActivo, &lista);
        a->setEnabled(true);
        a->trigger();
        QCOMPARE(lista.Mensajes, QList<tMensaje>{mensaje});
        lista.close();
        a->setEnabled(true);
        a->trigger();
        QCOMPARE(lista.Mensajes.size(), 1);
    }

    // Escape closes the active list: a window of its own at once.
    void cerrar_funcion() {
        tListaAnotada lista(12, true);
        lista.show();
        QVERIFY(lista.isVisible());
        Accion("AccCerrarFuncion")->trigger();
        QVERIFY(!lista.isVisible());
        QCOMPARE(FormMdiActivo, nullptr);
    }

    // A modal list over a module gets the commands while it is open, the module after it; and
    // the commands allow again what the module allows.
    void lista_modal_sobre_modulo() {
        tListaAnotada modulo(1, false);
        modulo.show();
        modulo.Habilitar_Acciones(-1);
        QVERIFY(FormComun->AccEditar->isEnabled());
        QList<int> durante;
        {
            tListaAnotada modal(12, true);
            QTimer::singleShot(0, &modal, [&]() {
                durante << int(FormMdiActivo == &modal);
                FormComun->AccCrear->trigger();
                // An empty list allows no editing while it is the active one.
                modal.Habilitar_Acciones(0);
                durante << int(FormComun->AccEditar->isEnabled());
                modal.accept();
            });
            modal.exec();
            QCOMPARE(durante, (QList<int>{1, 0}));
            QCOMPARE(modal.Mensajes, QList<tMensaje>{(tMensaje{0x81C7, 0})});
        }
        QCOMPARE(FormMdiActivo, &modulo);
        QVERIFY(FormComun->AccEditar->isEnabled());
        FormComun->AccEliminar->trigger();
        QCOMPARE(modulo.Mensajes, QList<tMensaje>{(tMensaje{0x81C7, 3})});
        modulo.close();
    }

    // Escape in a module docked in the main window closes nothing: neither by the shortcut nor as
    // a key reaching the window (a key meant for a dialog that has just closed must not throw the
    // module away), and the module never just hides itself as a dismissed dialog would. The close
    // command asks the main window to close it.
    void escape_en_modulo_acoplado() {
        QMainWindow principal;
        auto* central = new QWidget(&principal);
        auto* l = new QVBoxLayout(central);
        principal.setCentralWidget(central);
        auto* modulo = new tListaAnotada(1, false);
        modulo->setParent(central, Qt::Widget);
        l->addWidget(modulo);
        principal.show();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        QCOMPARE(FormMdiActivo, modulo);
        tMensajesPrincipal cierres;
        principal.installEventFilter(&cierres);
        // By the shortcut, and as a key reaching the window itself.
        QTest::keyClick(modulo, Qt::Key_Escape);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(modulo, &escape);
        QTest::qWait(50);
        QVERIFY(modulo->isVisible());
        QCOMPARE(cierres.Cierres, 0);
        FormComun->AccCerrarFuncion->trigger();
        QTRY_COMPARE(cierres.Cierres, 1);
        // The main window's own close still closes it, and asks for nothing more.
        QVERIFY(modulo->close());
        QVERIFY(!modulo->isVisible());
        QCOMPARE(FormMdiActivo, nullptr);
        QCoreApplication::processEvents();
        QCOMPARE(cierres.Cierres, 1);
        delete modulo;
        QCOMPARE(FormMdiActivo, nullptr);
    }

    // ---- Keys.
    void atajos_data() {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QKeySequence>("atajo");
        QTest::newRow("nuevo") << "AccCrear" << QKeySequence(Qt::Key_Insert);
        QTest::newRow("editar") << "AccEditar" << QKeySequence(Qt::Key_Return);
        QTest::newRow("copiar") << "AccCopiar" << QKeySequence(QStringLiteral("Alt+Ins"));
        QTest::newRow("eliminar") << "AccEliminar" << QKeySequence(Qt::Key_Delete);
        QTest::newRow("informes") << "AccInformes" << QKeySequence(QStringLiteral("Ctrl+P"));
        QTest::newRow("buscar") << "AccBuscar" << QKeySequence(QStringLiteral("Ctrl+F"));
        QTest::newRow("repetir busqueda") << "AccRepBuscar" << QKeySequence(QStringLiteral("Ctrl+R"));
        QTest::newRow("localizar") << "AccLocalizar" << QKeySequence(QStringLiteral("Ctrl+L"));
        QTest::newRow("cerrar") << "AccCerrarFuncion" << QKeySequence(Qt::Key_Escape);
        QTest::newRow("borrar disponibles") << "AccBorrarDisponibles" << QKeySequence();
    }
    void atajos() {
        QFETCH(QString, accion);
        QFETCH(QKeySequence, atajo);
        QCOMPARE(Accion(accion)->shortcut(), atajo);
    }

    // A record key pressed in a list window reaches that list.
    void teclas_en_lista_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<tMensaje>("mensaje");
        QTest::newRow("Ins") << int(Qt::Key_Insert) << int(Qt::NoModifier) << tMensaje{0x81C7, 0};
        QTest::newRow("Alt+Ins") << int(Qt::Key_Insert) << int(Qt::AltModifier) << tMensaje{0x81C7, 2};
        QTest::newRow("Del") << int(Qt::Key_Delete) << int(Qt::NoModifier) << tMensaje{0x81C7, 3};
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << int(Qt::ControlModifier) << tMensaje{0x81C7, 4};
        // The find keys come through the window's key hook, on release.
        QTest::newRow("Ctrl+F") << int(Qt::Key_F) << int(Qt::ControlModifier) << tMensaje{0x80B4, 0};
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier) << tMensaje{0x80B4, 1};
        QTest::newRow("Ctrl+L") << int(Qt::Key_L) << int(Qt::ControlModifier) << tMensaje{0x80B6, 0};
    }
    void teclas_en_lista() {
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(tMensaje, mensaje);
        tListaAnotada lista(1, true);
        lista.show();
        lista.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&lista));
        lista.Habilitar_Acciones(-1);
        for (QAction* a : {FormComun->AccBuscar, FormComun->AccRepBuscar, FormComun->AccLocalizar}) a->setEnabled(true);
        QTest::keyClick(&lista, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
        QCOMPARE(lista.Mensajes, QList<tMensaje>{mensaje});
        lista.close();
    }

    // The find keys can be taken off again; a window that has them already is told so and keeps one set.
    void teclas_busqueda() {
        tListaAnotada lista(12, true);
        lista.show();
        lista.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&lista));
        FormComun->AccBuscar->setEnabled(true);
        bool aviso = false;
        Responder_Modal([&](QWidget* w) {
            aviso = true;
            QTest::keyClick(w, Qt::Key_Escape);
        });
        Asignar_Teclas_Busqueda(&lista, true);
        QVERIFY(aviso);
        QCOMPARE(lista.findChildren<QObject*>(QStringLiteral("TeclasBusqueda")).size(), 1);
        QTest::keyClick(&lista, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(lista.Mensajes.size(), 1);
        Asignar_Teclas_Busqueda(&lista, false);
        QTest::keyClick(&lista, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(lista.Mensajes.size(), 1);
        lista.close();
    }

    // ---- Enabling of the shared actions by the active list: records, mode, rights, connection.
    void habilitar_data() {
        QTest::addColumn<int>("registros");
        QTest::addColumn<bool>("multiusuario");
        QTest::addColumn<bool>("conectado");
        QTest::addColumn<int>("derechos");
        QTest::addColumn<bool>("texto");
        // Crear Copiar Editar Eliminar Informes Localizar Buscar RepBuscar Prestamos
        QTest::addColumn<QString>("esperadas");
        QTest::newRow("monousuario") << 5 << false << false << 0 << true << "111111111";
        QTest::newRow("monousuario sin texto") << 5 << false << false << 0 << false << "111111101";
        QTest::newRow("monousuario vacia") << 0 << false << false << 0 << true << "100000000";
        QTest::newRow("administrador") << 5 << true << true << 0x9F << true << "111111111";
        QTest::newRow("solo crear") << 5 << true << true << int(drCrear) << false << "110001101";
        QTest::newRow("solo modificar") << 5 << true << true << int(drModificar) << false << "001001101";
        QTest::newRow("solo eliminar") << 5 << true << true << int(drEliminar) << false << "000101101";
        QTest::newRow("solo imprimir") << 5 << true << true << int(drImprimir) << false << "000011101";
        QTest::newRow("crear en vacia") << 0 << true << true << int(drCrear) << false << "100000000";
        QTest::newRow("conexion perdida") << 5 << true << false << 0x9F << true << "000001111";
    }
    void habilitar() {
        QFETCH(int, registros);
        QFETCH(bool, multiusuario);
        QFETCH(bool, conectado);
        QFETCH(int, derechos);
        QFETCH(bool, texto);
        QFETCH(QString, esperadas);
        const QString marca = Fichero_Programa(QStringLiteral(".mu"), false);
        if (multiusuario) QVERIFY(Escribir(marca, QByteArray()));
        Servidor_Conectado = conectado;
        tFormMdi::Comando_Buscar = [](tFormMdi&, bool) {};
        tFormMdi::Comando_Localizar = [](tFormMdi&) -> qint64 { return 0; };
        tFormMdi::Texto_Buscar = [texto]() { return texto ? QStringLiteral("dune") : QString(); };
        tFormMdi::Derechos_Usuario_Dataset = [derechos](const QString&, tDataset&) { return quint8(derechos); };
        tListaDisenada lista(12, true, true);
        lista.Dataset()->Open();
        lista.Habilitar_Acciones(registros);
        QString r;
        for (QAction* a : {FormComun->AccCrear, FormComun->AccCopiar, FormComun->AccEditar, FormComun->AccEliminar,
                           FormComun->AccInformes, FormComun->AccLocalizar, FormComun->AccBuscar,
                           FormComun->AccRepBuscar, FormComun->AccPrestamos})
            r += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(r, esperadas);
        QFile::remove(marca);
    }

    // Find and locate stay off while their windows do not exist, records or not.
    void buscar_sin_ventana() {
        tListaDisenada lista(12, true, false);
        lista.Dataset()->Open();
        lista.Habilitar_Acciones(5);
        QVERIFY(FormComun->AccEditar->isEnabled());
        QVERIFY(!FormComun->AccBuscar->isEnabled());
        QVERIFY(!FormComun->AccLocalizar->isEnabled());
        // Without a loans button the loans command is the other list's business.
        FormComun->AccPrestamos->setEnabled(false);
        lista.Habilitar_Acciones(5);
        QVERIFY(!FormComun->AccPrestamos->isEnabled());
    }

    // A module window with no editor of its own shows the record commands, but does not offer them;
    // its report works on the grid as it stands, so it follows the records like any list's.
    void modulo_provisional() {
        tFormMdiProvisional modulo(nullptr, 1, 0, false);
        auto* barra = modulo.findChild<QToolBar*>(QStringLiteral("tbPpal"));
        QVERIFY(barra->actions().contains(FormComun->AccCrear));
        QVERIFY(barra->actions().contains(FormComun->AccEliminar));
        QVERIFY(barra->actions().contains(FormComun->AccInformes));
        modulo.Habilitar_Acciones(-1);
        for (QAction* a : {FormComun->AccCrear, FormComun->AccEditar, FormComun->AccCopiar, FormComun->AccEliminar})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        modulo.Habilitar_Acciones(0);
        QVERIFY(!FormComun->AccInformes->isEnabled());
    }

    // ---- Print styles.
    void estilos_diseno() {
        const tEstilosImpresion* e = FormComun->dxPrintStyleManager();
        QCOMPARE(int(e->Estilos().size()), 8);
        QCOMPARE(e->Actual(), 0);
        QStringList nombres;
        for (const tEstiloImpresion& s : e->Estilos()) {
            nombres << s.Nombre;
            QCOMPARE(s.Izquierdo, 12700);
            QCOMPARE(s.Inferior, 12700);
            QCOMPARE(s.Cabecera, 6350);
            QCOMPARE(s.Pie, 6350);
        }
        QCOMPARE(nombres, (QStringList{"A4 Portrait", "A4 Landscape", "A5 Portrait", "A5 Landscape", "A3 Portrait",
                                       "A3 Landscape", "Letter Portrait", "Letter Landscape"}));
        QCOMPARE(e->Estilo_Actual().Papel, QPageSize::A4);
        QCOMPARE(e->Estilo_Actual().Orientacion, QPageLayout::Portrait);
    }

    // What the user chose is there at the next start.
    void estilos_ida_y_vuelta() {
        tEstilosImpresion* e = FormComun->dxPrintStyleManager();
        tEstiloImpresion carta = e->Estilos().at(7);
        carta.Izquierdo = 20000;
        carta.Cabecera = 0;
        carta.Nombre = QStringLiteral("Letter wide margin");
        e->Modificar(7, carta);
        e->Poner_Actual(7);
        const QString fichero = e->Fichero();
        QCOMPARE(QFileInfo(fichero).dir().absolutePath(), QDir(m_programa->path()).absolutePath());
        QVERIFY(!QFile::exists(fichero));
        m_comun.reset();
        QVERIFY(QFile::exists(fichero));
        m_comun = std::make_unique<TFormComun>();
        const tEstilosImpresion* leidos = FormComun->dxPrintStyleManager();
        QCOMPARE(leidos->Actual(), 7);
        QVERIFY(leidos->Estilo_Actual() == carta);
        QCOMPARE(leidos->Estilos().at(2).Nombre, QStringLiteral("A5 Portrait"));
        QVERIFY(!leidos->Modificado());
    }

    // A damaged store leaves the designed styles; the program starts all the same.
    void estilos_danados_data() {
        QTest::addColumn<QByteArray>("contenido");
        QTest::newRow("basura") << QByteArray("\x00\xff\x13[[[=\n\x01", 9);
        QTest::newRow("vacio") << QByteArray();
        QTest::newRow("sin estilos") << QByteArray("[Estilos]\nNumero=0\nActual=0\n");
        QTest::newRow("actual fuera") << QByteArray("[Estilos]\nNumero=1\nActual=3\n[Estilo0]\nNombre=X\nPapel=A4\n"
                                                    "Orientacion=Portrait\nIzquierdo=1\nSuperior=1\nDerecho=1\n"
                                                    "Inferior=1\nCabecera=1\nPie=1\n");
        QTest::newRow("papel desconocido") << QByteArray("[Estilos]\nNumero=1\nActual=0\n[Estilo0]\nNombre=X\n"
                                                         "Papel=Papiro\nOrientacion=Portrait\nIzquierdo=1\n"
                                                         "Superior=1\nDerecho=1\nInferior=1\nCabecera=1\nPie=1\n");
        QTest::newRow("margen negativo") << QByteArray("[Estilos]\nNumero=1\nActual=0\n[Estilo0]\nNombre=X\n"
                                                       "Papel=A4\nOrientacion=Portrait\nIzquierdo=-5\nSuperior=1\n"
                                                       "Derecho=1\nInferior=1\nCabecera=1\nPie=1\n");
        QTest::newRow("falta un estilo") << QByteArray("[Estilos]\nNumero=2\nActual=0\n[Estilo0]\nNombre=X\n"
                                                       "Papel=A4\nOrientacion=Portrait\nIzquierdo=1\nSuperior=1\n"
                                                       "Derecho=1\nInferior=1\nCabecera=1\nPie=1\n");
        QTest::newRow("numero enorme") << QByteArray("[Estilos]\nNumero=99999999\nActual=0\n");
    }
    void estilos_danados() {
        QFETCH(QByteArray, contenido);
        const QString fichero = FormComun->dxPrintStyleManager()->Fichero();
        m_comun.reset();
        QVERIFY(Escribir(fichero, contenido));
        m_comun = std::make_unique<TFormComun>();
        const tEstilosImpresion* e = FormComun->dxPrintStyleManager();
        tEstilosImpresion diseno;
        diseno.Traducir_Nombres();
        QCOMPARE(e->Estilos().size(), diseno.Estilos().size());
        for (size_t i = 0; i < e->Estilos().size(); ++i) QVERIFY(e->Estilos()[i] == diseno.Estilos()[i]);
        QCOMPARE(e->Actual(), 0);
        // Nothing changed: the file is left as it was for the user to look at.
        m_comun.reset();
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), contenido);
        m_comun = std::make_unique<TFormComun>();
    }

    // Captions read from a store are put into English whatever their case.
    void estilos_nombres() {
        const QString fichero = m_programa->filePath(QStringLiteral("otros.ini"));
        QVERIFY(Escribir(fichero, "[Estilos]\nNumero=1\nActual=0\n[Estilo0]\nNombre=carta APAISADO\nPapel=Letter\n"
                                  "Orientacion=Landscape\nIzquierdo=1\nSuperior=1\nDerecho=1\nInferior=1\n"
                                  "Cabecera=1\nPie=1\n"));
        tEstilosImpresion e;
        e.Usar_Fichero(fichero);
        QVERIFY(e.Cargar());
        e.Traducir_Nombres();
        QCOMPARE(e.Estilos().at(0).Nombre, QStringLiteral("Letter Landscape"));
        QCOMPARE(e.Estilos().at(0).Papel, QPageSize::Letter);
    }

    // ---- Volume identity and backup name.
    void unidad_de_ruta_data() {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("unidad");
        QTest::newRow("letra") << "D:\\Fotos\\viaje.jpg" << "D:\\";
        QTest::newRow("letra sola") << "d:" << "d:\\";
        QTest::newRow("con blancos") << "  E:\\Musica " << "E:\\";
        QTest::newRow("recurso de red") << "\\\\servidor\\fotos\\2011\\a.jpg" << "\\\\servidor\\fotos\\";
        QTest::newRow("recurso con barras") << "//servidor/fotos/a.jpg" << "//servidor/fotos\\";
        QTest::newRow("relativa") << "fotos/a.jpg" << "";
        QTest::newRow("vacia") << "" << "";
    }
    void unidad_de_ruta() {
        QFETCH(QString, ruta);
        QFETCH(QString, unidad);
        QCOMPARE(Unidad_De_Ruta(ruta), unidad);
    }

    void identificador_data() {
        QTest::addColumn<QString>("unidad");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("identificador");
        QTest::newRow("con nombre") << "D:\\" << "FOTOS" << "1A2B-3C4D" << "FOTOS-1A2B-3C4D";
        QTest::newRow("nombre con blancos") << "D:\\" << "  FOTOS " << " 1A2B-3C4D " << "FOTOS-1A2B-3C4D";
        QTest::newRow("sin nombre") << "D:\\" << "" << "1A2B-3C4D" << "D:\\-1A2B-3C4D";
        QTest::newRow("nombre en blanco") << "D:\\" << "   " << "1A2B-3C4D" << "D:\\-1A2B-3C4D";
        QTest::newRow("sin unidad ni nombre") << "" << "" << "0000-0000" << "-0000-0000";
    }
    void identificador() {
        QFETCH(QString, unidad);
        QFETCH(QString, nombre);
        QFETCH(QString, serie);
        QFETCH(QString, identificador);
        QCOMPARE(Componer_Identificador_Volumen(unidad, nombre, serie), identificador);
    }

    // A real folder on a volume whose label and serial the device tree gives: with the label,
    // then (the label gone) with the mount point.
    void identificador_volumen_real() {
        const QString carpeta = m_programa->path();
        const QStorageInfo info(carpeta);
        const QString dispositivo = QString::fromLocal8Bit(info.device());
        if (!dispositivo.startsWith(QLatin1String("/dev/"))) QSKIP("the temporary folder is on no block device");
        QTemporaryDir raiz;
        const QString r = raiz.path();
        QVERIFY(QDir().mkpath(QFileInfo(r + dispositivo).absolutePath()));
        QVERIFY(Escribir(r + dispositivo, QByteArray()));
        QVERIFY(QDir().mkpath(r + "/dev/disk/by-uuid"));
        QVERIFY(QDir().mkpath(r + "/dev/disk/by-label"));
        QVERIFY(QFile::link(r + dispositivo, r + "/dev/disk/by-uuid/1A2B-3C4D"));
        QVERIFY(QFile::link(r + dispositivo, r + "/dev/disk/by-label/Fotos"));
        Usar_Raiz_Sistema(r);
        const QString con_nombre = Identificador_Volumen(carpeta);
        QFile::remove(r + "/dev/disk/by-label/Fotos");
        const QString sin_nombre = Identificador_Volumen(carpeta);
        Usar_Raiz_Sistema(QString());
        QString montaje = info.rootPath();
        if (!montaje.endsWith('/')) montaje += '/';
        // Linux paths start with "/": labels read through them are in capitals.
        QCOMPARE(con_nombre, QStringLiteral("FOTOS-1A2B-3C4D"));
        QCOMPARE(sin_nombre, montaje + QStringLiteral("-1A2B-3C4D"));
    }

    void nombre_backup_data() {
        QTest::addColumn<bool>("sin_fecha");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("final");
        QTest::newRow("con fecha") << false << QDate(2011, 3, 2) << " 2011-03-02.bck";
        QTest::newRow("fin de año") << false << QDate(1999, 12, 31) << " 1999-12-31.bck";
        QTest::newRow("año de tres cifras") << false << QDate(987, 1, 9) << " 0987-01-09.bck";
        QTest::newRow("sin fecha") << true << QDate(2011, 3, 2) << "";
    }
    void nombre_backup() {
        QFETCH(bool, sin_fecha);
        QFETCH(QDate, fecha);
        QFETCH(QString, final);
        const QString base = QStringLiteral("Backup %1 %2").arg(Titulo_Programa(), Texto_Version().left(4));
        QCOMPARE(Nombre_Fichero_Backup(sin_fecha, fecha), base + final + (sin_fecha ? ".bck" : ""));
    }

    // ---- Grip and glyphs.
    void grip_y_glifos() {
        QWidget panel;
        panel.resize(200, 100);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        FormComun->Poner_Grip(&panel);
        auto* grip = panel.findChild<QSizeGrip*>();
        QVERIFY(grip);
        QCOMPARE(grip->size(), QSize(16, 16));
        QCOMPARE(grip->pos(), QPoint(200 - 17, 100 - 17));
        QCOMPARE(grip->toolTip(), QStringLiteral("The dialog can be resized"));
        panel.resize(300, 250);
        QCOMPARE(grip->pos(), QPoint(300 - 17, 250 - 17));
        QPixmap glifo;
        QVERIFY(FormComun->Glyph_De_Lista(FormComun->ilEdicion, 7, glifo));
        QCOMPARE(glifo.size(), QSize(24, 18));
        QVERIFY(glifo.toImage() != FormComun->ImgTransp.toImage());
        QVERIFY(!FormComun->Glyph_De_Lista(FormComun->ilEdicion, 500, glifo));
        QCOMPARE(glifo.toImage(), FormComun->ImgTransp.toImage());
    }

    // ---- The bundled icon set: every name the program uses is there with a picture, its licence
    // beside it, and each list window and record command has its own picture by its image index.
    void iconos() {
        const QStringList nombres = Nombres_Iconos_Programa();
        QVERIFY(nombres.size() > 30);
        for (const QString& n : nombres) {
            const QImage imagen = Icono_Programa(n).pixmap(24, 24).toImage();
            QVERIFY2(!imagen.isNull(), qPrintable(n));
            int pintados = 0;
            for (int y = 0; y < imagen.height(); ++y)
                for (int x = 0; x < imagen.width(); ++x) pintados += qAlpha(imagen.pixel(x, y)) > 0;
            QVERIFY2(pintados > 40, qPrintable(n));
        }
        QVERIFY(Icono_Programa(QStringLiteral("no-such-icon")).isNull());
        QVERIFY(Imagen_Programa(QStringLiteral("no-such-icon"), 24, 18).isNull());
        QVERIFY(Licencia_Iconos_Programa().contains(QLatin1String("CC-BY-SA-3.0 or LGPL-3")));

        // Different image indexes, different pictures; every opener's index has one.
        QHash<int, QImage> por_indice;
        for (const tAbridorLista& l : Abridores_Listas()) {
            const QImage i = FormComun->ilMenuPpal->Imagen(l.Imagen).toImage();
            QVERIFY2(!i.isNull(), l.Accion);
            QCOMPARE(i.size(), QSize(24, 18));
            por_indice.insert(l.Imagen, i);
        }
        const QList<int> indices = por_indice.keys();
        for (int a = 0; a < indices.size(); ++a)
            for (int b = a + 1; b < indices.size(); ++b)
                QVERIFY2(por_indice[indices[a]] != por_indice[indices[b]],
                         qPrintable(QStringLiteral("%1 and %2").arg(indices[a]).arg(indices[b])));
        QList<QImage> edicion;
        for (int i : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 61, 73, 74}) {
            const QImage imagen = FormComun->ilEdicion->Imagen(i).toImage();
            QVERIFY2(!imagen.isNull(), qPrintable(QString::number(i)));
            QVERIFY2(!edicion.contains(imagen), qPrintable(QString::number(i)));
            edicion << imagen;
        }
        // A field's lookup button shows the icon of the command that opens its list.
        QCOMPARE(Icono_Lista_Funcion(9).pixmap(24, 24).toImage(), Icono_Programa(QStringLiteral("user-info")).pixmap(24, 24).toImage());
        QCOMPARE(Imagen_Programa(QStringLiteral("user-info"), 24, 18).toImage(), FormComun->ilMenuPpal->Imagen(60).toImage());
        QVERIFY(Icono_Lista_Funcion(200).isNull());
    }

    // ---- A list window's components wired by name.
    void componentes_de_lista() {
        m_datos->Dataset_De_Funcion(12)->Open();
        tListaDisenada lista(12, true, true);
        auto* informes = lista.findChild<QAction*>(QStringLiteral("AccInformes"));
        QCOMPARE(informes->text(), FormComun->AccInformes->text());
        QCOMPARE(informes->text(), QStringLiteral("Show report"));
        auto* eliminar = lista.findChild<QToolButton*>(QStringLiteral("BtnEliminar"));
        QCOMPARE(eliminar->menu(), FormComun->MenuBorrarDisponibles);
        auto* prestamos = lista.findChild<QToolButton*>(QStringLiteral("BtnPrestamos"));
        QCOMPARE(prestamos->defaultAction(), FormComun->AccPrestamos);
        QCOMPARE(prestamos->menu(), FormComun->MenuPrestamos);
        auto* opc = lista.findChild<QMenu*>(QStringLiteral("OpcPrestamos"));
        QCOMPARE(opc->actions().size(), FormComun->MenuPrestamos->actions().size());
        QVERIFY(opc->actions().contains(FormComun->AccCrearPrestamo));
        QCOMPARE(lista.findChild<QTimer*>(QStringLiteral("TimerAfterScroll"))->interval(), 250);
        QCOMPARE(lista.findChild<QWidget*>(QStringLiteral("PanelInfo"))->maximumHeight(), 320);
        QCOMPARE(lista.findChild<QWidget*>(QStringLiteral("PanelInfo"))->minimumHeight(), 320);
        QCOMPARE(lista.findChild<QLabel*>(QStringLiteral("PanelNumReg"))->maximumWidth(), 55);
        QCOMPARE(lista.findChild<QLabel*>(QStringLiteral("PanelNumReg"))->toolTip(),
                 QStringLiteral("Number of available records"));
        auto* separador = lista.findChild<QSplitter*>(QStringLiteral("Splitter"));
        QCOMPARE(separador->handleWidth(), 2);
        QVERIFY(!separador->childrenCollapsible());
        QVERIFY(separador->widget(0)->minimumHeight() >= 100);
        QCOMPARE(lista.findChild<QLabel*>(QStringLiteral("Imagen"))->alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);
        const QString etiqueta = lista.Dataset()->FindField(TFormModuloDatos::Campo_Titulo(12))->DisplayLabel;
        QVERIFY(!etiqueta.isEmpty());
        QCOMPARE(lista.findChild<QWidget*>(QStringLiteral("edFiltroTitulo"))->toolTip(),
                 QStringLiteral("Filter records by the content of field %1").arg(etiqueta));
        QCOMPARE(lista.findChild<QWidget*>(QStringLiteral("BtnSupFiltroTitulo"))->toolTip(),
                 QStringLiteral("Cancel the filter of field %1").arg(etiqueta));
        QCOMPARE(lista.findChild<QWidget*>(QStringLiteral("cbFiltroAnio"))->toolTip(),
                 QStringLiteral("Filter records by year"));
        QCOMPARE(lista.findChild<QWidget*>(QStringLiteral("BtnSupFiltroAnio"))->toolTip(),
                 QStringLiteral("Cancel the year filter"));
        QCOMPARE(lista.minimumWidth(), 300);
        QCOMPARE(lista.minimumHeight(), 200);
        QCOMPARE(lista.iContextoAyuda, 510);
        QVERIFY(!lista.windowIcon().isNull());
        // The record keys work in it; the memo has the memo menu.
        QVERIFY(lista.actions().contains(FormComun->AccEliminar));
        QVERIFY(lista.actions().contains(FormComun->AccCerrarFuncion));
        auto* notas = lista.findChild<QPlainTextEdit*>(QStringLiteral("mNotas"));
        QCOMPARE(notas->contextMenuPolicy(), Qt::CustomContextMenu);
        QVERIFY(lista.findChild<QObject*>(QStringLiteral("TeclasBusqueda")));
        // The loans menu offers only what exists: every loan when the loans list can be opened.
        FormComun->MenuPrestamosPopup();
        for (QAction* a : {FormComun->AccCrearPrestamo, FormComun->AccModificarPrestamo,
                           FormComun->AccDevolverPrestamo, FormComun->AccPrestamosObjeto})
            QVERIFY(!a->isEnabled());
    }

    // The title bar takes the function's colour; a bar the window paints its own way keeps its
    // painting, and the warning names it.
    void barras_propias() {
        QString aviso;
        Responder_Modal([&](QWidget* w) {
            for (QLabel* l : w->findChildren<QLabel*>()) aviso += l->text();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        const QString propia = QStringLiteral("QToolBar { background: red; }");
        tListaDisenada lista(1, true, false, propia);
        QVERIFY2(aviso.contains(QStringLiteral("tbFiltros.OnCustomDraw")), qPrintable(aviso));
        QCOMPARE(lista.findChild<QToolBar*>(QStringLiteral("tbFiltros"))->styleSheet(), propia);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        // The gradient's top row is the function's colour (give or take its first step down).
        const QImage titulo = lista.findChild<QToolBar*>(QStringLiteral("tbTitulo"))->grab().toImage();
        const QColor arriba = titulo.pixelColor(titulo.width() / 2, 0);
        const uint32_t c = Colores_Funciones[1];
        const QColor color(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        QVERIFY2(qAbs(arriba.red() - color.red()) <= 2 && qAbs(arriba.green() - color.green()) <= 2 &&
                     qAbs(arriba.blue() - color.blue()) <= 2,
                 qPrintable(arriba.name() + QLatin1String(" for ") + color.name()));
    }

    // The coloured bars look and measure as a border-less style sheet with the colour (or the
    // gradient) as background drew them, pixel for pixel, while their buttons, labels and boxes
    // keep the application's style (a style sheet on the bar would send them all through Qt's
    // style sheet machinery).
    void barras_como_hoja_estilo_data() {
        QTest::addColumn<bool>("degradado");
        QTest::newRow("gradient") << true;
        QTest::newRow("flat") << false;
    }
    void barras_como_hoja_estilo() {
        QFETCH(bool, degradado);
        const quint8 antes = Opciones.fBarrasDegradado;
        const auto fin = qScopeGuard([&] { Opciones.fBarrasDegradado = antes; });
        Opciones.fBarrasDegradado = degradado;
        const uint32_t c = Colores_Funciones[1];
        const QColor color(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        const QColor oscuro(color.red() * 80 / 100, color.green() * 80 / 100, color.blue() * 80 / 100);
        tListaDisenada lista(1, true), hoja(1, true);
        for (const char* n : {"tbTitulo", "tbPpal", "tbFiltros"}) {
            auto* b = hoja.findChild<QToolBar*>(QLatin1String(n));
            Quitar_Fondo_Barra(b);
            if (degradado)
                b->setStyleSheet(QStringLiteral("QToolBar { border: 0px; background: qlineargradient(x1:0, y1:0, "
                                                "x2:0, y2:1, stop:0 %1, stop:1 %2); }")
                                     .arg(color.name(), oscuro.name()));
            else if (qstrcmp(n, "tbTitulo") == 0)
                b->setStyleSheet(QStringLiteral("QToolBar { background: %1; border: 0px; }").arg(color.name()));
        }
        for (tListaDisenada* w : {&lista, &hoja}) {
            w->resize(640, 480);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        QCOMPARE(lista.sizeHint(), hoja.sizeHint());
        QCOMPARE(lista.minimumSizeHint(), hoja.minimumSizeHint());
        // Each grabbed as the active window, as a style may paint an inactive one otherwise.
        const auto barras = [](tListaDisenada& w) {
            QApplication::setActiveWindow(&w);
            QList<QImage> r;
            for (const char* n : {"tbTitulo", "tbPpal", "tbFiltros"}) r << w.findChild<QToolBar*>(QLatin1String(n))->grab().toImage();
            return r;
        };
        const QList<QImage> pintadas = barras(lista), con_hoja = barras(hoja);
        int i = 0;
        for (const char* n : {"tbTitulo", "tbPpal", "tbFiltros"}) {
            auto* b = lista.findChild<QToolBar*>(QLatin1String(n));
            auto* r = hoja.findChild<QToolBar*>(QLatin1String(n));
            QCOMPARE(b->geometry(), r->geometry());
            QCOMPARE(b->sizeHint(), r->sizeHint());
            QVERIFY2(pintadas[i] == con_hoja[i], n);
            ++i;
            for (QWidget* h : b->findChildren<QWidget*>()) QCOMPARE(h->style(), QApplication::style());
        }
    }

    // The information pane's tab bar looks and measures as the style sheet of low tabs with room
    // each side of their text drew it, pixel for pixel: tabs marked with an icon, a disabled one,
    // a hidden one, another current tab, and a bar too narrow for its tabs (its scroll buttons).
    void pestanas_como_hoja_estilo_data() {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("actual");
        QTest::addColumn<bool>("marcas");
        QTest::newRow("wide") << 700 << 0 << false;
        QTest::newRow("other tab current") << 700 << 3 << false;
        QTest::newRow("marked and disabled tabs") << 700 << 2 << true;
        QTest::newRow("narrow, scroll buttons") << 300 << 1 << true;
    }
    void pestanas_como_hoja_estilo() {
        QFETCH(int, ancho);
        QFETCH(int, actual);
        QFETCH(bool, marcas);
        const auto panel = [&](bool Hoja) {
            auto w = std::make_unique<QTabWidget>();
            w->setDocumentMode(true);
            const QStringList titulos{QStringLiteral("Información completa"), QStringLiteral("Información"),
                                      QStringLiteral("Descripción"), QStringLiteral("Notas"),
                                      QStringLiteral("Documento de texto"), QStringLiteral("Hoja de cálculo"),
                                      QStringLiteral("Imagen"), QStringLiteral("Ninguna")};
            for (const QString& t : titulos) w->addTab(new QWidget, t);
            w->setTabVisible(7, false);
            if (marcas) {
                QPixmap p(4, 4);
                p.fill(QColor(0, 0, 128));
                w->setTabIcon(2, QIcon(p));
                w->setTabIcon(3, QIcon(p));
                w->setTabEnabled(5, false);
            }
            if (Hoja)
                w->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 18px; padding: 0 8px; }"));
            else
                Estilo_Pestanas_Panel(w->tabBar());
            w->resize(ancho, 120);
            w->setCurrentIndex(actual);
            w->show();
            return w;
        };
        const auto propio = panel(false), hoja = panel(true);
        QVERIFY(QTest::qWaitForWindowExposed(propio.get()));
        QVERIFY(QTest::qWaitForWindowExposed(hoja.get()));
        QCOMPARE(propio->tabBar()->sizeHint(), hoja->tabBar()->sizeHint());
        QCOMPARE(propio->tabBar()->geometry(), hoja->tabBar()->geometry());
        for (int i = 0; i < propio->count(); ++i) QCOMPARE(propio->tabBar()->tabRect(i), hoja->tabBar()->tabRect(i));
        QCOMPARE(propio->tabBar()->tabRect(0).height(), 18);
        QVERIFY(propio->grab().toImage() == hoja->grab().toImage());
        for (QWidget* h : propio->tabBar()->findChildren<QWidget*>()) QCOMPARE(h->style(), QApplication::style());
    }

    // ---- The memo menu on a read-only memo offers copy only (and the viewer when there is one).
    void menu_memo_data() {
        QTest::addColumn<bool>("solo_lectura");
        QTest::addColumn<QString>("activas");  // Deshacer Cortar Copiar Pegar Eliminar
        QTest::newRow("solo lectura") << true << "00100";
        QTest::newRow("editable") << false << "11101";
    }
    void menu_memo() {
        QFETCH(bool, solo_lectura);
        QFETCH(QString, activas);
        QPlainTextEdit memo;
        memo.setPlainText(QStringLiteral("uno"));
        memo.setReadOnly(false);
        QTest::keyClicks(&memo, QStringLiteral("x"));
        memo.selectAll();
        memo.setReadOnly(solo_lectura);
        FormComun->Asignar_Memo(&memo);
        QGuiApplication::clipboard()->clear();
        FormComun->MenuMemoPopup(&memo);
        QString r;
        for (QAction* a : {FormComun->OpcDeshacer, FormComun->OpcCortar, FormComun->OpcCopiar, FormComun->OpcPegar,
                           FormComun->OpcEliminar})
            r += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(r, activas);
    }

    // The information pages follow the options: the tab row only while their names are shown
    // (only where the caller asks for it), the empty last page never a tab, multi-line tabs
    // squeezed into the width instead of scrolling; the active page stays.
    void paginas_info_data() {
        QTest::addColumn<bool>("nombres");
        QTest::addColumn<int>("opcion_nombres");
        QTest::addColumn<int>("multilinea");
        QTest::addColumn<bool>("fila_visible");
        QTest::newRow("names shown") << true << 1 << 0 << true;
        QTest::newRow("names hidden") << true << 0 << 0 << false;
        QTest::newRow("names hidden, multi-line") << true << 0 << 1 << false;
        QTest::newRow("editor pages keep their tabs") << false << 0 << 1 << true;
    }
    void paginas_info() {
        QFETCH(bool, nombres);
        QFETCH(int, opcion_nombres);
        QFETCH(int, multilinea);
        QFETCH(bool, fila_visible);
        const auto antes = std::make_pair(Opciones.fNombresPestanas, Opciones.fPestanasMultilinea);
        const auto fin = qScopeGuard([&] { std::tie(Opciones.fNombresPestanas, Opciones.fPestanasMultilinea) = antes; });
        Opciones.fNombresPestanas = quint8(opcion_nombres);
        Opciones.fPestanasMultilinea = quint8(multilinea);
        QTabWidget paginas;
        for (const char* n : {"Complete information", "Notes", "Picture"}) {
            auto* p = new QWidget(&paginas);
            new QLabel(QLatin1String(n), p);
            paginas.addTab(p, QLatin1String(n));
        }
        paginas.addTab(new QWidget(&paginas), QStringLiteral("None"));
        paginas.setCurrentIndex(1);
        paginas.resize(150, 120);
        paginas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&paginas));
        Preparar_PageControl_Info(&paginas, nombres);
        QCOMPARE(paginas.tabBar()->isVisible(), fila_visible);
        QCOMPARE(paginas.isTabVisible(3), !nombres);
        QCOMPARE(paginas.currentIndex(), 1);
        QCOMPARE(paginas.usesScrollButtons(), multilinea == 0);
        QCOMPARE(paginas.elideMode(), multilinea ? Qt::ElideRight : Qt::ElideNone);
        // The option changes back: the row comes back with it.
        Opciones.fNombresPestanas = 1;
        Preparar_PageControl_Info(&paginas, nombres);
        QVERIFY(paginas.tabBar()->isVisible());
    }

    // Delete without a selection takes the character after the caret.
    void memo_eliminar() {
        QPlainTextEdit memo;
        memo.setPlainText(QStringLiteral("ab\ncd"));
        FormComun->Asignar_Memo(&memo);
        QTextCursor c = memo.textCursor();
        c.setPosition(2);
        memo.setTextCursor(c);
        memo.show();
        memo.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&memo));
        memo.setFocus();
        FormComun->OpcEliminar->setEnabled(true);
        FormComun->OpcEliminar->trigger();
        QCOMPARE(memo.toPlainText(), QStringLiteral("abcd"));
    }

    // Alt+Enter in a memo maximises the memo, even where the window has a command on that key
    // (a module window's "open the record's file"); elsewhere in the window the command runs.
    void memo_alt_enter() {
        QWidget ventana;
        auto* memo = new QPlainTextEdit(&ventana);
        auto* otro = new QLineEdit(&ventana);
        auto* v = new QVBoxLayout(&ventana);
        v->addWidget(memo);
        v->addWidget(otro);
        memo->setPlainText(QStringLiteral("uno"));
        FormComun->Asignar_Memo(memo);
        int abiertos = 0, maximizados = 0;
        auto* abrir = new QAction(&ventana);
        abrir->setShortcut(QKeySequence(Qt::AltModifier | Qt::Key_Return));
        connect(abrir, &QAction::triggered, &ventana, [&] { ++abiertos; });
        ventana.addAction(abrir);
        const auto anterior = TFormComun::Ver_Memo;
        auto devolver = qScopeGuard([&] { TFormComun::Ver_Memo = anterior; });
        TFormComun::Ver_Memo = [&](QWidget* C) {
            QCOMPARE(C, static_cast<QWidget*>(memo));
            ++maximizados;
        };
        ventana.show();
        ventana.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(maximizados, 1);
        QCOMPARE(abiertos, 0);
        QCOMPARE(memo->toPlainText(), QStringLiteral("uno"));
        otro->setFocus();
        QTest::keyClick(otro, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(abiertos, 1);
        QCOMPARE(maximizados, 1);
    }
};

QTEST_MAIN(tst_FormComun)
#include "tst_FormComun.moc"
