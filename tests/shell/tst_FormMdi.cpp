// The list-window base on a copy of the generated sample data: which record actions the rights
// allow, the shared commands' relays reaching the active list (a modal list over a module while
// it is open, the module again after it), relays with no active list dropped, and a modal list
// giving its dataset back as it found it.
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "shell/FormMdi.h"
#include "shell/MensajesVentana.h"
#include "base/UsuarioActual.h"
#include "tests/common/CarpetaPrueba.h"

#include "platform/db/BaseDatos.h"

#include <QLabel>
#include <QToolButton>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {
QString Fichero_Defecto() {
    return qEnvironmentVariable("TEVO_PROGRAM_DIR") + QLatin1String("/Datos/") + QLatin1String(NOMBRE_FICHERO_BD);
}

// A list window that notes the record operations the shared commands relay to it.
class tListaAnotada : public tFormMdiProvisional {
   public:
    using tFormMdiProvisional::tFormMdiProvisional;
    QList<int> Operaciones;

   protected:
    void Operacion_Registro(int Operacion) override { Operaciones << Operacion; }
};

// A list window whose contents need 600 pixels, designed at Ancho; notes the widths its resize
// events bring.
class tListaAncha : public tFormMdi {
   public:
    explicit tListaAncha(int Ancho) : tFormMdi(nullptr, 1, 0, true) {
        auto* capa = new QVBoxLayout(this);
        auto* contenido = new QWidget(this);
        contenido->setMinimumWidth(600);
        capa->addWidget(contenido);
        resize(Ancho, 300);
        Preparar_Lista();
    }
    QList<int> Anchos;

   protected:
    void resizeEvent(QResizeEvent* E) override {
        Anchos << E->size().width();
        tFormMdi::resizeEvent(E);
    }
};

using tAcc = tAccionesLista;
tAcc Acc(bool Ver, bool Crear, bool Copiar, bool Editar, bool Eliminar, bool Informes, bool RepBuscar) {
    tAcc a;
    a.Ver = a.Localizar = a.Buscar = a.Prestamos = Ver;
    a.Crear = Crear;
    a.Copiar = Copiar;
    a.Editar = Editar;
    a.Eliminar = Eliminar;
    a.Informes = Informes;
    a.RepBuscar = RepBuscar;
    return a;
}
}  // namespace

Q_DECLARE_METATYPE(tAccionesLista)

class tst_FormMdi : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_datos;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!QFile::exists(Fichero_Defecto())) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
    }
    void init() {
        m_programa = Nueva_Carpeta_Programa_Prueba();
        QVERIFY(m_programa->isValid());
        qputenv("TEVO_AVISOS_DESATENDIDOS", "1");
        const QString datos = m_programa->filePath(QStringLiteral("Datos"));
        QVERIFY(QDir().mkpath(datos));
        const QString bd = QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD));
        QVERIFY(QFile::copy(Fichero_Defecto(), bd));
        QFile(bd).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Opciones.sDirectorioDatos = datos;
        Servidor_Conectado = false;
        FormMdiActivo = nullptr;
        m_datos = std::make_unique<TFormModuloDatos>();
    }
    void cleanup() {
        QCOMPARE(FormMdiActivo, nullptr);
        m_datos.reset();
        m_programa.reset();
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }

    // ---- Record actions by records, rights, mode and connection.
    void acciones_data() {
        QTest::addColumn<bool>("registros");
        QTest::addColumn<bool>("multiusuario");
        QTest::addColumn<bool>("conectado");
        QTest::addColumn<int>("derechos");
        QTest::addColumn<bool>("texto");
        QTest::addColumn<tAccionesLista>("esperadas");
        // Single-user: every right, whatever the set says.
        QTest::newRow("monousuario con registros") << true << false << false << 0 << true
                                                   << Acc(true, true, true, true, true, true, true);
        QTest::newRow("monousuario vacia") << false << false << false << 0 << true
                                           << Acc(false, true, false, false, false, false, false);
        QTest::newRow("sin texto que repetir") << true << false << false << 0 << false
                                               << Acc(true, true, true, true, true, true, false);
        // Multi-user and connected: the set decides, one right at a time.
        QTest::newRow("administrador") << true << true << true << 0x9F << false
                                       << Acc(true, true, true, true, true, true, false);
        QTest::newRow("solo crear") << true << true << true << int(drCrear) << false
                                    << Acc(true, true, true, false, false, false, false);
        QTest::newRow("solo modificar") << true << true << true << int(drModificar) << false
                                        << Acc(true, false, false, true, false, false, false);
        QTest::newRow("solo eliminar") << true << true << true << int(drEliminar) << false
                                       << Acc(true, false, false, false, true, false, false);
        QTest::newRow("auxiliares e imprimir") << true << true << true << 0x82 << false
                                               << Acc(true, false, false, false, false, true, false);
        QTest::newRow("crear en lista vacia") << false << true << true << int(drCrear) << false
                                              << Acc(false, true, false, false, false, false, false);
        // The connection lost: only viewing, find and locate stay.
        QTest::newRow("conexion perdida") << true << true << false << 0x9F << true
                                          << Acc(true, false, false, false, false, false, true);
    }
    void acciones() {
        QFETCH(bool, registros);
        QFETCH(bool, multiusuario);
        QFETCH(bool, conectado);
        QFETCH(int, derechos);
        QFETCH(bool, texto);
        QFETCH(tAccionesLista, esperadas);
        QVERIFY(Acciones_Lista(registros, multiusuario, conectado, quint8(derechos), texto) == esperadas);
    }

    // ---- Relays.
    void relevo_sin_lista_activa_se_pierde() {
        tListaAnotada lista(nullptr, 1, 0, false);
        QCOMPARE(FormMdiActivo, nullptr);
        QVERIFY(!Enviar_Mensaje_Lista_Activa(WM_OPERACION_REGISTRO, orEliminar));
        QVERIFY(lista.Operaciones.isEmpty());
        // Shown, it is the target; closed, the commands go nowhere again.
        lista.show();
        QCOMPARE(FormMdiActivo, &lista);
        QVERIFY(Enviar_Mensaje_Lista_Activa(WM_OPERACION_REGISTRO, orEditar));
        lista.close();
        QCOMPARE(FormMdiActivo, nullptr);
        QVERIFY(!Enviar_Mensaje_Lista_Activa(WM_OPERACION_REGISTRO, orEliminar));
        QCOMPARE(lista.Operaciones, QList<int>{orEditar});
    }

    void lista_modal_recibe_las_operaciones() {
        tListaAnotada modulo(nullptr, 1, 0, false);
        modulo.show();
        QCOMPARE(FormMdiActivo, &modulo);
        tDataset* materias = m_datos->Dataset_De_Funcion(10);
        QVERIFY(materias);
        const bool abierta_antes = materias->Active();
        {
            tListaAnotada modal(nullptr, 10, 0, true);
            QList<int> durante;
            QTimer::singleShot(0, &modal, [&]() {
                durante << int(FormMdiActivo == &modal);
                Enviar_Mensaje_Lista_Activa(WM_OPERACION_REGISTRO, orNuevo);
                Enviar_Mensaje_Lista_Activa(WM_OPERACION_REGISTRO, orInformes);
                modal.accept();
            });
            modal.exec();
            QCOMPARE(durante, QList<int>{1});
            QCOMPARE(modal.Operaciones, (QList<int>{orNuevo, orInformes}));
            QCOMPARE(FormMdiActivo, &modulo);
            QVERIFY(Enviar_Mensaje_Lista_Activa(WM_OPERACION_REGISTRO, orEliminar));
            QCOMPARE(modal.Operaciones.size(), 2);
        }
        QCOMPARE(modulo.Operaciones, QList<int>{orEliminar});
        // The modal list opened its table to show it; gone, it leaves the table as it was.
        QCOMPARE(materias->Active(), abierta_antes);
        modulo.close();
    }

    // ---- Removing a global filter: asked only for the last filter of a large table; the
    // unattended answer is the default button, No.
    void quitar_filtros_data() {
        QTest::addColumn<bool>("sin_pregunta");
        QTest::addColumn<bool>("todos");
        QTest::addColumn<int>("botones_activos");
        QTest::addColumn<int>("registros_anadidos");
        QTest::addColumn<bool>("quitar");
        QTest::newRow("sin pregunta") << true << true << 2 << 2100 << true;
        QTest::newRow("queda otro filtro") << false << false << 3 << 2100 << true;
        QTest::newRow("solo el del titulo") << false << false << 1 << 2100 << true;
        QTest::newRow("ultimo filtro, tabla pequena") << false << false << 2 << 0 << true;
        QTest::newRow("ultimo filtro, tabla grande") << false << false << 2 << 2100 << false;
        QTest::newRow("todos, tabla pequena") << false << true << 0 << 0 << true;
        QTest::newRow("todos, tabla grande") << false << true << 0 << 2100 << false;
    }
    void quitar_filtros() {
        QFETCH(bool, sin_pregunta);
        QFETCH(bool, todos);
        QFETCH(int, botones_activos);
        QFETCH(int, registros_anadidos);
        QFETCH(bool, quitar);
        tDataset* idiomas = m_datos->Dataset_De_Funcion(12);
        idiomas->Open();
        if (registros_anadidos > 0)
            m_datos->DbBds->Ejecutar_Sql(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO BdIdiomas (sNombre) SELECT 'Idioma generado ' || i FROM n")
                    .arg(registros_anadidos));
        tListaAnotada lista(nullptr, 12, 0, true);
        const char* nombres[] = {"BtnSupFiltroTitulo", "BtnSupFiltroAnio", "BtnSupFiltroGrupo"};
        for (int i = 0; i < 3; ++i) {
            auto* b = new QToolButton(&lista);
            b->setObjectName(QLatin1String(nombres[i]));
            b->setEnabled(i < botones_activos);
        }
        QCOMPARE(lista.Confirmar_Quitar_Filtros(sin_pregunta, todos), quitar);
    }

    // A list designed narrower than its contents opens as wide as they need, a wider one at its
    // own width; either is laid out once, at the width it appears with.
    void primera_vista_al_ancho_del_contenido_data() {
        QTest::addColumn<int>("Disenado");
        QTest::newRow("narrower than its contents") << 400;
        QTest::newRow("wider than its contents") << 800;
    }
    void primera_vista_al_ancho_del_contenido() {
        QFETCH(int, Disenado);
        tListaAncha lista(Disenado);
        const int contenido = lista.layout()->totalMinimumSize().width();
        QVERIFY(contenido >= 600);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        const int esperado = std::max(Disenado, contenido);
        QCOMPARE(lista.width(), esperado);
        QCOMPARE(lista.Anchos, QList<int>{esperado});
        lista.close();
    }

    // A module window shows its browse query in the grid named "cxGrid", in grid mode, with the
    // count of its records.
    void modulo_con_grid() {
        tFormMdiProvisional modulo(nullptr, 1, 0, false);
        QVERIFY(modulo.cxGrid);
        QCOMPARE(modulo.cxGrid->objectName(), QStringLiteral("cxGrid"));
        tVistaGrid* v = modulo.cxGrid->ActiveView();
        QVERIFY(v && v->DataController()->GridMode());
        tDataset* d = m_datos->Dataset_De_Funcion(1);
        QVERIFY(d->Active());
        QVERIFY(d->RecordCount() > 0);
        auto* num = modulo.findChild<QLabel*>(QStringLiteral("PanelNumReg"));
        QVERIFY(num);
        QCOMPARE(num->text(), QString::number(d->RecordCount()));
        // The title column is searched as the user types and sorted as the function's default order says.
        QVERIFY(v->IncSearchItem);
        QCOMPARE(v->IncSearchItem->FieldName().toLower(), QStringLiteral("stitulo"));
        QVERIFY(v->SortedItemCount() > 0);
    }
};

QTEST_MAIN(tst_FormMdi)
#include "tst_FormMdi.moc"
