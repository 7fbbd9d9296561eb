// Saved grid layouts on a real BdConfig, on SQLite and on the test PostgreSQL server: the kinds
// of row and their sizes, users, the read-only table, damaged rows, names compared without case
// and the name dialog's clean-up; a stored column bound again by its name to the field it
// stored, and a view restored cut from its data source and bound again afterwards.
#include "data/EstructuraBd.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/FormBase.h"
#include "shell/grids/Config.h"
#include "shell/grids/EditarConfig.h"
#include "shell/grids/EntradasConfig.h"
#include "shell/grids/FormConfig.h"
#include "shell/grids/InformesGrid.h"
#include "platform/report/Informe.h"
#include "tests/common/BdPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

namespace {

// A window as the list windows build theirs: a table view and a card view of three columns (four
// when the design gained one).
class tVentanaPrueba : public tFormBaseDialogo {
   public:
    explicit tVentanaPrueba(bool Columna_Nueva = false) {
        setObjectName(QStringLiteral("FormPrueba"));
        Grid = new tGrid(this);
        Grid->setObjectName(QStringLiteral("cxGrid"));
        for (auto [tipo, nombre] : {std::pair{tTipoVista::Tabla, "gvTable"}, std::pair{tTipoVista::Tarjetas, "gvCards"}}) {
            tVistaGrid* v = Grid->CreateView(tipo, QLatin1String(nombre));
            v->CreateColumn(QStringLiteral("sTitulo"), QStringLiteral("Title"))->SetWidth(200);
            v->CreateColumn(QStringLiteral("sAutor"), QStringLiteral("Author"))->SetWidth(150);
            v->CreateColumn(QStringLiteral("Anio"), QStringLiteral("Year"))->SetWidth(60);
            if (Columna_Nueva) v->CreateColumn(QStringLiteral("sIsbn"), QStringLiteral("ISBN"))->SetWidth(90);
        }
    }
    tVistaGrid* Tabla() const { return Grid->Views(0); }
    tGrid* Grid;
};

// What a user arranges: the author first and wider, sorted by year descending, grouped by
// author, the cards active.
void Cambiar(tVentanaPrueba& V) {
    tVistaGrid* t = V.Tabla();
    t->Mover_Columna(t->GetColumnByFieldName(QStringLiteral("sAutor")), 0);
    t->GetColumnByFieldName(QStringLiteral("sAutor"))->SetWidth(321);
    t->GetColumnByFieldName(QStringLiteral("Anio"))->SetSortOrder(Qt::DescendingOrder);
    t->GetColumnByFieldName(QStringLiteral("sAutor"))->SetGroupIndex(0);
    V.Grid->SetActiveLevel(V.Grid->Levels(1));
}

// The arrangement of every view and the active level, as one comparable text.
QString Estado(const tGrid* G) {
    QStringList s;
    for (int i = 0; i < G->ViewCount(); ++i) {
        tVistaGrid* v = G->Views(i);
        for (int k = 0; k < v->ColumnCount(); ++k) {
            const tColumnaGrid* c = v->Columns(k);
            s << QStringLiteral("%1:%2:%3:%4:%5:%6")
                     .arg(c->FieldName())
                     .arg(c->Width())
                     .arg(c->Visible())
                     .arg(c->SortIndex())
                     .arg(int(c->SortOrder()))
                     .arg(c->GroupIndex());
        }
        s << QStringLiteral("|");
    }
    s << QString::number(G->ActiveLevel() ? G->ActiveLevel()->Index() : -1);
    return s.join(QLatin1Char(' '));
}

}  // namespace

class tst_Config : public QObject {
    Q_OBJECT

    std::unique_ptr<tBdPrueba> m_bd;
    QStringList m_informes;

    // A database with BdConfig for the row's engine; false (and the test skipped) without a server.
    bool Abrir() {
        QFETCH_GLOBAL(QString, motor);
        m_bd = std::make_unique<tBdPrueba>(motor);
        if (!m_bd->Disponible()) return false;
        const MotorBd m = motor == QLatin1String("sqlite") ? MotorBd::SQLite : MotorBd::PostgreSQL;
        for (const QString& sql : Sentencias_Crear_Tabla(*Buscar_Tabla_Bd(QStringLiteral("BdConfig")), m))
            m_bd->Bd().Ejecutar_Sql(sql);
        Usar_Base_Datos_Config(&m_bd->Bd());
        return true;
    }

    // Rows as "user/component/name/NumCampos", sorted.
    QStringList Filas(const QString& Condicion = QStringLiteral("1 = 1")) {
        QStringList r;
        for (const tFila& f : m_bd->Bd().Conexion().Consultar(
                 QStringLiteral("SELECT pUsuario, sComponente, sNombre, NumCampos FROM BdConfig WHERE %1").arg(Condicion)))
            r << QStringLiteral("%1/%2/%3/%4").arg(f[0].toInt()).arg(f[1].toString(), f[2].toString()).arg(f[3].toInt());
        r.sort();
        return r;
    }

    void Poner_Texto(int Usuario, const QString& Componente, const QString& Nombre, const QByteArray& Texto) {
        m_bd->Bd().Ejecutar_Sql(
            QStringLiteral("UPDATE BdConfig SET bConfig = ? WHERE pUsuario = ? AND sComponente = ? AND sNombre = ?"),
            {Texto, Usuario, Componente, Nombre});
    }

   private Q_SLOTS:
    void initTestCase_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // The error reporter's boxes are recorded, not shown.
        Instalar_Control_Excepciones(false, [this](const std::exception& E) {
            m_informes << QString::fromUtf8(E.what());
            return true;
        });
    }
    void init() { m_informes.clear(); }
    void cleanup() {
        Usar_Base_Datos_Config(nullptr);
        m_bd.reset();
    }

    // First show on an empty table: a default row per view, nothing applied; the close stores
    // the last rows; the next show brings the arrangement and the active level back.
    void Primera_Vez_Y_Vuelta() {
        if (!Abrir()) QSKIP("no PostgreSQL test server");
        tVentanaPrueba v;
        const QString disenio = Estado(v.Grid);
        Restaurar_Config_cxGrid(v.Grid, true, false, 0);
        QCOMPARE(Filas(), (QStringList{"0/gvCards/Defecto/3", "0/gvTable/Defecto/3"}));
        QCOMPARE(Estado(v.Grid), disenio);
        Cambiar(v);
        const QString cambiado = Estado(v.Grid);
        Guardar_Config_cxGrid(v.Grid, 0);
        QCOMPARE(Filas(QStringLiteral("sNombre = 'Ultima'")), (QStringList{"0/gvCards/Ultima/3", "0/gvTable/Ultima/3"}));

        tVentanaPrueba otra;
        Restaurar_Config_cxGrid(otra.Grid, true, false, 0);
        QCOMPARE(Estado(otra.Grid), cambiado);
        // With the option off the design shows, and the first level.
        tVentanaPrueba sin_opcion;
        Restaurar_Config_cxGrid(sin_opcion.Grid, false, false, 0);
        QCOMPARE(Estado(sin_opcion.Grid), disenio);
        QVERIFY(m_informes.isEmpty());
    }

    // A column added to the design renews the default and applies it instead of the last
    // layout; the close raises the last row's size, so the next show applies it again.
    void Columna_Nueva() {
        if (!Abrir()) QSKIP("no PostgreSQL test server");
        {
            tVentanaPrueba v;
            Restaurar_Config_cxGrid(v.Grid, true, false, 0);
            Cambiar(v);
            Guardar_Config_cxGrid(v.Grid, 0);
        }
        tVentanaPrueba nueva(true);
        const QString disenio = Estado(nueva.Grid);
        Restaurar_Config_cxGrid(nueva.Grid, true, false, 0);
        QCOMPARE(Estado(nueva.Grid), disenio);
        QCOMPARE(Filas(QStringLiteral("sNombre = 'Defecto'")), (QStringList{"0/gvCards/Defecto/4", "0/gvTable/Defecto/4"}));
        Cambiar(nueva);
        const QString cambiado = Estado(nueva.Grid);
        Guardar_Config_cxGrid(nueva.Grid, 0);
        QCOMPARE(Filas(QStringLiteral("sNombre = 'Ultima'")), (QStringList{"0/gvCards/Ultima/4", "0/gvTable/Ultima/4"}));
        tVentanaPrueba despues(true);
        Restaurar_Config_cxGrid(despues.Grid, true, false, 0);
        QCOMPARE(Estado(despues.Grid), cambiado);
    }

    // A column the stored layout names is bound again to the field it showed when it was
    // stored; a field another column shows is not taken twice.
    void Columna_Religada() {
        if (!Abrir()) QSKIP("no PostgreSQL test server");
        {
            tVentanaPrueba v;
            Restaurar_Config_cxGrid(v.Grid, true, false, 0);
            tColumnaGrid* c = v.Tabla()->GetColumnByFieldName(QStringLiteral("sAutor"));
            c->setObjectName(QStringLiteral("colPersona"));
            c->SetFieldName(QStringLiteral("sTraductor"));
            c->SetWidth(222);
            v.Tabla()->GetColumnByFieldName(QStringLiteral("Anio"))->setObjectName(QStringLiteral("colAnio"));
            Guardar_Config_cxGrid(v.Grid, 0);
        }
        tVentanaPrueba otra;
        tColumnaGrid* persona = otra.Tabla()->GetColumnByFieldName(QStringLiteral("sAutor"));
        persona->setObjectName(QStringLiteral("colPersona"));
        // The stored year column's name is on the title column here: the title keeps its field.
        tColumnaGrid* titulo = otra.Tabla()->GetColumnByFieldName(QStringLiteral("sTitulo"));
        titulo->setObjectName(QStringLiteral("colAnio"));
        Restaurar_Config_cxGrid(otra.Grid, true, false, 0);
        QCOMPARE(persona->FieldName(), QStringLiteral("sTraductor"));
        QCOMPARE(persona->Width(), 222);
        QCOMPARE(titulo->FieldName(), QStringLiteral("sTitulo"));
        QVERIFY(m_informes.isEmpty());
    }

    // While a view's last layout is applied the view is cut from its data source (its rows are
    // not read again at every restored column); it is bound again afterwards.
    void Restaurar_Sin_Datos() {
        if (!Abrir()) QSKIP("no PostgreSQL test server");
        tFuenteDatos ds;
        {
            tVentanaPrueba v;
            Restaurar_Config_cxGrid(v.Grid, true, false, 0);
            Cambiar(v);
            Guardar_Config_cxGrid(v.Grid, 0);
        }
        tVentanaPrueba otra;
        otra.Tabla()->SetDataSource(&ds);
        QList<bool> atada;
        connect(otra.Tabla(), &tVistaGrid::ColumnasCambiadas, this,
                [&] { atada << (otra.Tabla()->DataController()->DataSource() != nullptr); });
        Restaurar_Config_cxGrid(otra.Grid, true, false, 0);
        QVERIFY(!atada.isEmpty());
        QCOMPARE(atada.first(), false);
        QCOMPARE(otra.Tabla()->DataController()->DataSource(), &ds);
    }

    // A read-only table stores nothing (no default, no last) and still applies the last layout.
    void Tabla_Solo_Lectura() {
        if (!Abrir()) QSKIP("no PostgreSQL test server");
        QString cambiado;
        {
            tVentanaPrueba v;
            Restaurar_Config_cxGrid(v.Grid, true, false, 0);
            Cambiar(v);
            cambiado = Estado(v.Grid);
            Guardar_Config_cxGrid(v.Grid, 0);
        }
        m_bd->Bd().Ejecutar_Sql(QStringLiteral("DELETE FROM BdConfig WHERE sNombre = 'Defecto'"));
        QFETCH_GLOBAL(QString, motor);
        m_bd->Bd().Ejecutar_Sql(motor == QLatin1String("sqlite") ? QStringLiteral("PRAGMA query_only = ON")
                                                                 : QStringLiteral("SET default_transaction_read_only = on"));
        tVentanaPrueba v;
        Restaurar_Config_cxGrid(v.Grid, true, true, 0);
        QCOMPARE(Estado(v.Grid), cambiado);
        v.Tabla()->GetColumnByFieldName(QStringLiteral("sTitulo"))->SetWidth(77);
        Guardar_Config_cxGrid(v.Grid, 0);
        m_bd->Bd().Ejecutar_Sql(motor == QLatin1String("sqlite") ? QStringLiteral("PRAGMA query_only = OFF")
                                                                 : QStringLiteral("SET default_transaction_read_only = off"));
        QCOMPARE(Filas(), (QStringList{"0/gvCards/Ultima/3", "0/gvTable/Ultima/3"}));
        tVentanaPrueba otra;
        Restaurar_Config_cxGrid(otra.Grid, true, false, 0);
        QCOMPARE(Estado(otra.Grid), cambiado);
    }

    // Two users keep their own layouts; a reset by a server user deletes only that user's
    // automatic rows, a reset by user 0 every user's; named layouts stay.
    void Usuarios_Y_Reset() {
        if (!Abrir()) QSKIP("no PostgreSQL test server");
        tVentanaPrueba uno, dos;
        for (auto [v, u] : {std::pair{&uno, 1}, std::pair{&dos, 2}}) {
            Restaurar_Config_cxGrid(v->Grid, true, false, u);
            if (u == 1) Cambiar(*v);
            Guardar_Config_cxGrid(v->Grid, u);
        }
        tVentanaPrueba uno_otra, dos_otra;
        Restaurar_Config_cxGrid(uno_otra.Grid, true, false, 1);
        Restaurar_Config_cxGrid(dos_otra.Grid, true, false, 2);
        QCOMPARE(Estado(uno_otra.Grid), Estado(uno.Grid));
        QCOMPARE(Estado(dos_otra.Grid), Estado(dos.Grid));
        QVERIFY(Estado(uno.Grid) != Estado(dos.Grid));
        m_bd->Bd().Ejecutar_Sql(QStringLiteral(
            "INSERT INTO BdConfig (pUsuario, sForm, sComponente, fUsuario, fBorrar, sNombre, NumCampos) "
            "VALUES (1, 'FormPrueba', 'gvTable', ?, ?, 'Mine', 3), (2, 'FormPrueba', 'gvTable', ?, ?, 'Mine', 3)"),
                                {true, false, true, false});
        Borrar_Configuraciones_Automaticas(1);
        QCOMPARE(Filas(QStringLiteral("pUsuario = 1")), (QStringList{"1/gvTable/Mine/3"}));
        QCOMPARE(Filas(QStringLiteral("pUsuario = 2")).size(), 5);
        Borrar_Configuraciones_Automaticas(0);
        QCOMPARE(Filas(), (QStringList{"1/gvTable/Mine/3", "2/gvTable/Mine/3"}));
    }

    // A window's layouts are read from its own rows: rows stored under its name in other
    // capitals are still its own (found, applied and written over, never written twice), and
    // another window's or user's rows, whatever they hold, are left as they are.
    void Filas_De_La_Ventana() {
        if (!Abrir()) QSKIP("no PostgreSQL test server");
        tVentanaPrueba v;
        Restaurar_Config_cxGrid(v.Grid, true, false, 4);
        Cambiar(v);
        const QString cambiado = Estado(v.Grid);
        Guardar_Config_cxGrid(v.Grid, 4);
        m_bd->Bd().Ejecutar_Sql(QStringLiteral("UPDATE BdConfig SET sForm = 'FORMPRUEBA' WHERE pUsuario = 4"));
        m_bd->Bd().Ejecutar_Sql(
            QStringLiteral("INSERT INTO BdConfig (pUsuario, sForm, sComponente, fUsuario, fBorrar, sNombre, NumCampos, "
                           "bConfig) VALUES (4, 'FormOtra', 'gvTable', ?, ?, 'Ultima', 3, ?), "
                           "(5, 'FormPrueba', 'gvTable', ?, ?, 'Ultima', 3, ?)"),
            {false, false, QByteArray("not a layout"), false, false, QByteArray("not a layout")});
        const QStringList antes = Filas();
        tVentanaPrueba otra;
        Restaurar_Config_cxGrid(otra.Grid, true, false, 4);
        QCOMPARE(Estado(otra.Grid), cambiado);
        Guardar_Config_cxGrid(otra.Grid, 4);
        QCOMPARE(Filas(), antes);
        QCOMPARE(Filas(QStringLiteral("sForm = 'FORMPRUEBA'")).size(), 4);
        QVERIFY(m_informes.isEmpty());
    }

    // A stored text that cannot be read, or that another view stored, restores nothing: the
    // failure is reported once and the default (here the design) applies.
    void Texto_Danado_data() {
        QTest::addColumn<QByteArray>("texto");
        QTest::newRow("not a text of ours") << QByteArray("\x01\x02garbage{");
        QTest::newRow("cut short") << QByteArray("{\"view\": \"gvTable\", \"columns\": [");
        QTest::newRow("no columns") << QByteArray("{\"view\": \"gvTable\", \"columns\": 5}");
        QTest::newRow("another view's") << QByteArray("{\"view\": \"gvOther\", \"columns\": []}");
        QTest::newRow("an array") << QByteArray("[1, 2, 3]");
    }
    void Texto_Danado() {
        if (!Abrir()) QSKIP("no PostgreSQL test server");
        QFETCH(QByteArray, texto);
        {
            tVentanaPrueba v;
            Restaurar_Config_cxGrid(v.Grid, true, false, 0);
            Cambiar(v);
            Guardar_Config_cxGrid(v.Grid, 0);
        }
        Poner_Texto(0, QStringLiteral("gvTable"), QStringLiteral("Ultima"), texto);
        tVentanaPrueba v;
        const QString disenio = Estado(v.Grid);
        // The view alone refuses the text and stays as it is.
        QVERIFY(!Restaurar_Layout_Vista(v.Tabla(), QString::fromUtf8(texto)));
        QCOMPARE(Estado(v.Grid), disenio);
        Restaurar_Config_Ultima(v.Grid, false, 0);
        QCOMPARE(m_informes.size(), 1);
        QVERIFY(m_informes.first().contains(QLatin1String("stored layout cannot be read")));
        // The table view is the design again; the cards still take their own last layout.
        QCOMPARE(Estado(v.Grid).section(QLatin1Char('|'), 0, 0), disenio.section(QLatin1Char('|'), 0, 0));
    }

    // Names differing only in case (accented capitals too) are one named layout, which takes
    // the case last typed; a typed name then cancelled leaves no row, and rows a crashed
    // session left marked are gone once the dialog starts.
    void Nombres_Sin_Caso_Y_Cancelar() {
        if (!Abrir()) QSKIP("no PostgreSQL test server");
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        m_bd->Bd().Ejecutar_Sql(QStringLiteral(
            "INSERT INTO BdConfig (pUsuario, sForm, sComponente, fUsuario, fBorrar, sNombre, NumCampos) "
            "VALUES (0, 'FormPrueba', 'gvTable', ?, ?, 'Crashed', 0)"),
                                {true, true});
        tVentanaPrueba v;
        v.show();
        const auto guardar = [&](const QString& Nombre, bool Sobrescribir) {
            Responder_Modal_De<TFormEditarConfig>([Nombre, Sobrescribir](TFormEditarConfig* D) {
                D->luNombre->lineEdit()->setText(Nombre);
                tGrabadorAvisos avisos;
                if (Sobrescribir) avisos.Responder(true);
                D->BtnAceptar->click();
            });
            Guardar_Config_Nombre_cxGrid(v.Grid, 0);
        };
        guardar(QStringLiteral("Álvarez"), false);
        const QString nombradas = QStringLiteral("sNombre <> 'Defecto' AND sNombre <> 'Ultima'");
        QCOMPARE(Filas(nombradas), (QStringList{"0/gvTable/Álvarez/0"}));
        guardar(QStringLiteral("ÁLVAREZ"), true);
        QCOMPARE(Filas(nombradas), (QStringList{"0/gvTable/ÁLVAREZ/0"}));

        Responder_Modal_De<TFormEditarConfig>([](TFormEditarConfig* D) {
            D->luNombre->setFocus();
            D->luNombre->lineEdit()->setText(QStringLiteral("Only typed"));
            QVERIFY(D->luNombre->Confirmar_Texto());
            QVERIFY(D->TblConfigAux()->Locate(QStringLiteral("sNombre"), {QStringLiteral("Only typed")}));
            D->BtnCancelar->click();
        });
        Guardar_Config_Nombre_cxGrid(v.Grid, 0);
        QCOMPARE(Filas(nombradas), (QStringList{"0/gvTable/ÁLVAREZ/0"}));
        QVERIFY(m_informes.isEmpty());
    }

    // The layout list of one view, after named layouts were saved for two views: its count and
    // its commands follow the list (not the whole table), the report prints the list once, and
    // the chosen row is restored.
    void Lista_De_Configuraciones() {
        if (!Abrir()) QSKIP("no PostgreSQL test server");
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        const quint8 ver = Opciones.fVerDatosBorrado;
        const auto ver_de_nuevo = qScopeGuard([ver] { Opciones.fVerDatosBorrado = ver; });
        Opciones.fVerDatosBorrado = 1;
        tVentanaPrueba v;
        v.show();
        Restaurar_Config_cxGrid(v.Grid, true, false, 0);
        const auto guardar = [&](const QString& Nombre) {
            Responder_Modal_De<TFormEditarConfig>([Nombre](TFormEditarConfig* D) {
                D->luNombre->lineEdit()->setText(Nombre);
                D->BtnAceptar->click();
            });
            Guardar_Config_Nombre_cxGrid(v.Grid, 0);
        };
        tColumnaGrid* autor = v.Tabla()->GetColumnByFieldName(QStringLiteral("sAutor"));
        autor->SetWidth(321);
        guardar(QStringLiteral("Wide authors"));
        autor->SetWidth(150);
        guardar(QStringLiteral("By year"));
        v.Grid->SetActiveLevel(v.Grid->Levels(1));
        guardar(QStringLiteral("Cards"));
        v.Grid->SetActiveLevel(v.Grid->Levels(0));
        QVERIFY(Filas().size() >= 5);
        int informes = 0;
        Registrar_Previsualizador([&](std::shared_ptr<tInforme> I, bool) {
            ++informes;
            I->Generar_Todo();
            QVERIFY(I->Paginas() >= 1);
        });
        const auto fin = qScopeGuard([] { Registrar_Previsualizador({}); });
        const auto cuenta = [](TFormConfig* L) { return L->findChild<QLabel*>(QStringLiteral("PanelNumReg"))->text(); };
        Responder_Modal_De<TFormConfig>([&](TFormConfig* L) {
            QCOMPARE(cuenta(L), QStringLiteral("2"));
            for (QAction* a : {L->AccRestaurarConfig, L->AccEditar, L->AccEliminar, L->AccInformes}) QVERIFY(a->isEnabled());
            L->AccInformes->trigger();
            QCOMPARE(informes, 1);
            // The restore asks first; Yes closes the list with the chosen row.
            QVERIFY(L->TblConfig->Locate(QStringLiteral("sNombre"), {QStringLiteral("Wide authors")}));
            tGrabadorAvisos avisos({true});
            // Restore the one left after the question.
            L->AccRestaurarConfig->trigger();
        });
        Restaurar_Config_Grabada_cxGrid(v.Grid, 0);
        QCOMPARE(v.Tabla()->GetColumnByFieldName(QStringLiteral("sAutor"))->Width(), 321);
        QCOMPARE(Filas(QStringLiteral("fUsuario AND sComponente = 'gvTable'")),
                 (QStringList{"0/gvTable/By year/0", "0/gvTable/Wide authors/0"}));
        QCOMPARE(Filas(QStringLiteral("fUsuario AND sComponente = 'gvCards'")), (QStringList{"0/gvCards/Cards/0"}));
        QVERIFY2(m_informes.isEmpty(), qPrintable(m_informes.join('|')));
    }

    // The tree list's own section: keys in order, booleans as digits, defaults for what is
    // missing or unreadable, the preview's line count only with a preview field.
    void Opciones_TreeList_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("lineas");
        QTest::addColumn<int>("rejilla");
        QTest::newRow("empty: defaults") << QString() << QString() << 10 << 3;
        QTest::newRow("other section ignored") << QStringLiteral("[Otra]\nGridLines=1\n") << QString() << 10 << 3;
        QTest::newRow("read") << QStringLiteral("[ConfigUsr]\nGridLines=1\nPreviewField=mNotas\nPreviewMaxLineCount=5\n")
                              << QStringLiteral("mNotas") << 5 << 1;
        QTest::newRow("out of range kept default") << QStringLiteral("[ConfigUsr]\nGridLines=7\nPreviewMaxLineCount=x\n")
                                                   << QString() << 10 << 3;
    }
    void Opciones_TreeList() {
        QFETCH_GLOBAL(QString, motor);
        if (motor != QLatin1String("sqlite")) QSKIP("no database involved");
        QFETCH(QString, texto);
        QFETCH(QString, campo);
        QFETCH(int, lineas);
        QFETCH(int, rejilla);
        const tOpcionesTreeList o = Leer_Opciones_TreeList(texto);
        QCOMPARE(o.PreviewField, campo);
        QCOMPARE(o.PreviewMaxLineCount, lineas);
        QCOMPARE(o.GridLines, rejilla);
        QCOMPARE(Leer_Opciones_TreeList(Guardar_Opciones_TreeList(o)), o);
        const QString escrito = Guardar_Opciones_TreeList(o);
        QCOMPARE(escrito.contains(QLatin1String("PreviewMaxLineCount")), !campo.isEmpty());
        QVERIFY(escrito.indexOf(QLatin1String("CellAutoHeight=1")) < escrito.indexOf(QLatin1String("InvertSelect=1")));
    }
};

QTEST_MAIN(tst_Config)
#include "tst_Config.moc"
