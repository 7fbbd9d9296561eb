// The loans list on an empty database of each engine: the four loan states and the kind filter
// over loans with and without due and return dates, within an item's own history; the colour
// table; the return command only on an open loan; the remembered choices; and the loan menu's
// rules for the module windows.
#include "catalogues/loans/EditarPrestamo.h"
#include "catalogues/loans/Prestamos.h"
#include "catalogues/common/ComboFiltroLookup.h"
#include "platform/db/Dataset.h"
#include "platform/db/Tabla.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "shell/grids/InfocxGrid.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"
#include "shell/grids/EnlaceGridsModulo.h"

#include <QAction>
#include <QLabel>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

namespace {
const QDate kHoy(2026, 3, 10);

// One loan: its name, item kind and item, and its dates relative to today (99: none).
struct tPrestamoPrueba {
    const char* Nombre;
    int Funcion, Registro;
    int Prestamo, Limite, Devolucion;
};
const tPrestamoPrueba kPrestamos[] = {
    {"open no due date", 1, 1, -20, 99, 99},   {"open due yesterday", 1, 2, -20, -1, 99},
    {"open due today", 1, 3, -20, 0, 99},      {"open due tomorrow", 5, 4, -20, 1, 99},
    {"returned no due date", 1, 1, -40, 99, -30}, {"returned on due date", 1, 1, -40, -35, -35},
    {"returned late", 5, 4, -40, -35, -30},     {"returned early", 1, 2, -40, -35, -38},
};

QVariant Dia(int D) { return D == 99 ? QVariant() : QVariant(kHoy.addDays(D)); }

void Insertar_Prestamos(tModuloPrueba& p) {
    // The kinds of item, as the shipped data names them.
    p.Modulo->DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdFunciones (Id, sNombre) VALUES (1, 'Books')"));
    p.Modulo->DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdFunciones (Id, sNombre) VALUES (5, 'Software')"));
    if (p.Modulo->TblFunciones->Active()) p.Modulo->TblFunciones->Refresh();
    for (const tPrestamoPrueba& l : kPrestamos)
        p.Modulo->DbBds->Ejecutar_Sql(
            QStringLiteral("INSERT INTO BdPrestamos (pFuncion, pRegistro, sNombre, FechaPrestamo, "
                           "FechaLimiteDevolucion, FechaDevolucion) VALUES (?, ?, ?, ?, ?, ?)"),
            {l.Funcion, l.Registro, QString::fromLatin1(l.Nombre), Dia(l.Prestamo), Dia(l.Limite), Dia(l.Devolucion)});
}

QStringList Nombres(tDataset& D) {
    QStringList r;
    for (D.First(); !D.Eof(); D.Next()) r << D.FieldByName(QStringLiteral("sNombre")).AsString();
    r.sort();
    return r;
}

QStringList Lista(std::initializer_list<const char*> L) {
    QStringList r;
    for (const char* n : L) r << QString::fromLatin1(n);
    r.sort();
    return r;
}
}  // namespace

class tst_Prestamos : public QObject {
    Q_OBJECT
    std::unique_ptr<TFormComun> m_comun;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        TFormPrestamos::Hoy = [] { return kHoy; };
        m_comun = std::make_unique<TFormComun>();
        Registrar_Prestamos();
    }
    void cleanupTestCase() { m_comun.reset(); }
    void init() {
        Opciones.fRecordarParametros = 0;
        Opciones.VentanaPrestamos.Marcador = 0;
        Opciones.iDiasPrestamo = 7;
    }

    // Each state over loans with missing dates: an open loan without a due date is never
    // expired, a loan returned on its due date is not late. The kind narrows within the state,
    // and an item's own history (the caller's filter) within both.
    void filtros_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("funcion");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("nombres");
        const QStringList abiertos = Lista({"open no due date", "open due yesterday", "open due today", "open due tomorrow"});
        const QStringList devueltos =
            Lista({"returned no due date", "returned on due date", "returned late", "returned early"});
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " every loan")) << m << "" << -1 << -1 << (abiertos + devueltos);
            QTest::newRow(qPrintable(m + " on loan")) << m << "" << -1 << 0 << abiertos;
            QTest::newRow(qPrintable(m + " on loan and expired"))
                << m << "" << -1 << 1 << Lista({"open due yesterday", "open due today"});
            QTest::newRow(qPrintable(m + " returned")) << m << "" << -1 << 2 << devueltos;
            QTest::newRow(qPrintable(m + " returned and expired")) << m << "" << -1 << 3 << Lista({"returned late"});
            QTest::newRow(qPrintable(m + " software on loan")) << m << "" << 5 << 0 << Lista({"open due tomorrow"});
            QTest::newRow(qPrintable(m + " one book's history"))
                << m << "pFuncion = 1 and pRegistro = 1" << -1 << -1
                << Lista({"open no due date", "returned no due date", "returned on due date"});
            QTest::newRow(qPrintable(m + " one book's returned loans"))
                << m << "pFuncion = 1 and pRegistro = 1" << -1 << 2
                << Lista({"returned no due date", "returned on due date"});
        }
    }
    void filtros() {
        MODULO(p);
        QFETCH(QString, base);
        QFETCH(int, funcion);
        QFETCH(int, estado);
        QFETCH(QStringList, nombres);
        Insertar_Prestamos(p);
        tTabla& t = *m.TblPrestamos;
        t.SetFilter(base);
        t.SetFiltered(!base.isEmpty());
        {
            TFormPrestamos w(nullptr, 28, 0, true);
            QCOMPARE(w.Filtro_Base(), base);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            if (funcion >= 0) {
                w.luFuncion->SetKeyValue(funcion);
                QCOMPARE(w.luFuncion->currentText(), QStringLiteral("Software"));
                w.luFuncionClick();
                QVERIFY(w.BtnSupFiltroFuncion->isEnabled());
            }
            if (estado >= 0) {
                w.cbEstado->setCurrentIndex(estado);
                w.cbEstadoClick();
                QVERIFY(w.BtnSupFiltroEstado->isEnabled());
            }
            QCOMPARE(w.findChild<QLabel*>(QStringLiteral("PanelNumReg"))->text(), QString::number(nombres.size()));
            QCOMPARE(Nombres(t), nombres);
            // Removing the state filter leaves the caller's filter alone, or switches filtering off.
            if (estado >= 0) {
                w.BtnSupFiltroEstadoClick();
                QCOMPARE(t.Filtered(), !base.isEmpty() || funcion >= 0);
                QVERIFY(!w.BtnSupFiltroEstado->isEnabled());
            }
            w.close();
        }
        // The window leaves the table as it found it.
        QCOMPARE(t.Filter(), base);
        QCOMPARE(t.Filtered(), !base.isEmpty());
    }

    // The cell colours, N = 7 days: due in N maroon, due in N + 1 plain, due today or before red
    // while open; a returned loan's due date plain; its return date red when late.
    void colores_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("limite");
        QTest::addColumn<int>("devolucion");
        QTest::addColumn<int>("color");
        QTest::newRow("due in N days") << "FechaLimiteDevolucion" << 7 << 99 << 1;
        QTest::newRow("due in N+1 days") << "FechaLimiteDevolucion" << 8 << 99 << 0;
        QTest::newRow("due tomorrow") << "FechaLimiteDevolucion" << 1 << 99 << 1;
        QTest::newRow("due today") << "FechaLimiteDevolucion" << 0 << 99 << 2;
        QTest::newRow("overdue") << "FechaLimiteDevolucion" << -3 << 99 << 2;
        QTest::newRow("no due date") << "FechaLimiteDevolucion" << 99 << 99 << 0;
        QTest::newRow("returned, overdue date") << "FechaLimiteDevolucion" << -3 << -1 << 0;
        QTest::newRow("returned late") << "FechaDevolucion" << -3 << -1 << 2;
        QTest::newRow("returned on the due date") << "FechaDevolucion" << -3 << -3 << 0;
        QTest::newRow("returned, no due date") << "FechaDevolucion" << 99 << -1 << 0;
        QTest::newRow("other column") << "sNombre" << -3 << 99 << 0;
    }
    void colores() {
        QFETCH(QString, campo);
        QFETCH(int, limite);
        QFETCH(int, devolucion);
        QFETCH(int, color);
        auto dia = [](int D) { return D == 99 ? QDate() : kHoy.addDays(D); };
        QCOMPARE(Color_Celda_Prestamo(campo, dia(limite), dia(devolucion), kHoy, 7), color);
    }

    // The grid draws those colours: the due date of an open overdue loan and the return date of
    // a late one are styled, the rest plain.
    void colores_grid() {
        QFETCH(QString, motor);
        tModuloPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        Insertar_Prestamos(p);
        TFormPrestamos w(nullptr, 28, 0, true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tVistaGrid* v = w.cxGrid->Views(0);
        tColumnaGrid* limite = nullptr;
        tColumnaGrid* devolucion = nullptr;
        for (int i = 0; i < v->ColumnCount(); ++i) {
            if (v->Columns(i)->FieldName() == QLatin1String("FechaLimiteDevolucion")) limite = v->Columns(i);
            if (v->Columns(i)->FieldName() == QLatin1String("FechaDevolucion")) devolucion = v->Columns(i);
        }
        QVERIFY(limite && devolucion);
        int estilados = 0;
        for (qint64 r = 0; r < v->DataController()->FilteredRecordCount(); ++r) {
            const qint64 reg = v->DataController()->Registro_Filtrado(r);
            const QString n = v->DataController()->Valor(reg, QStringLiteral("sNombre")).toString();
            const bool con_limite = v->OnGetContentStyle(*v, reg, *limite) != nullptr;
            const bool con_devolucion = v->OnGetContentStyle(*v, reg, *devolucion) != nullptr;
            QCOMPARE(con_limite, n == QLatin1String("open due yesterday") || n == QLatin1String("open due today") ||
                                     n == QLatin1String("open due tomorrow"));
            QCOMPARE(con_devolucion, n == QLatin1String("returned late"));
            estilados += con_limite + con_devolucion;
        }
        QCOMPARE(estilados, 4);
        w.close();
    }
    void colores_grid_data() { Motores(); }

    // Return only on an open loan of a list with records; a returned loan and an empty list
    // leave it off. Adding and copying are not this list's commands.
    void devolver_data() { Motores(); }
    void devolver() {
        MODULO(p);
        TFormPrestamos vacia(nullptr, 28, 0, true);
        vacia.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vacia));
        QVERIFY(!FormComun->AccDevolverPrestamo->isEnabled());
        vacia.close();
        Insertar_Prestamos(p);
        TFormPrestamos w(nullptr, 28, 0, true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(FormComun->AccEditar->isEnabled());
        QVERIFY(!FormComun->AccCrear->isEnabled());
        QVERIFY(!FormComun->AccCopiar->isEnabled());
        tDataset& t = *m.TblPrestamos;
        for (const tPrestamoPrueba& l : kPrestamos) {
            QVERIFY(t.Locate(QStringLiteral("sNombre"), {QString::fromLatin1(l.Nombre)}));
            QCOMPARE(FormComun->AccDevolverPrestamo->isEnabled(), l.Devolucion == 99);
        }
        w.close();
    }

    // With the remember option on, the kind and state chosen come back, already applied.
    void recordar_data() { Motores(); }
    void recordar() {
        MODULO(p);
        Insertar_Prestamos(p);
        Opciones.fRecordarParametros = 1;
        {
            TFormPrestamos w(nullptr, 28, 0, true);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.cbEstado->setCurrentIndex(epDevueltoVencido);
            w.cbEstadoClick();
            w.close();
        }
        QCOMPARE(int(Opciones.VentanaPrestamos.Marcador), 255);
        QCOMPARE(int(Opciones.VentanaPrestamos.iEstado), int(epDevueltoVencido));
        QCOMPARE(int(Opciones.VentanaPrestamos.iFuncion), -1);
        TFormPrestamos w(nullptr, 28, 0, true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.cbEstado->currentIndex(), int(epDevueltoVencido));
        QVERIFY(w.BtnSupFiltroEstado->isEnabled());
        QCOMPARE(Nombres(*m.TblPrestamos), Lista({"returned late"}));
        w.close();
    }

    // An item's loans: the list shows that item's history only, says whose in its caption, and
    // leaves the loans table as it was.
    void prestamos_objeto_data() { Motores(); }
    void prestamos_objeto() {
        MODULO(p);
        Insertar_Prestamos(p);
        // An Id no fixture loan points at (their items are 1 to 4).
        const qint64 libro = p.Insertar(QStringLiteral("INSERT INTO BdLibros (Id, sTitulo, pPropiedad) VALUES (1000, 'Dune', 1)"));
        p.Modulo->DbBds->Ejecutar_Sql(
            QStringLiteral("UPDATE BdPrestamos SET pRegistro = ? WHERE sNombre IN ('returned early', 'open due yesterday')"),
            {libro});
        m.QryLibros->SQL = QStringList{QStringLiteral("select * from BdLibros"), QStringLiteral("order by sTitulo")};
        m.QryLibros->Open();
        QVERIFY(m.QryLibros->Locate(QStringLiteral("Id"), {libro}));
        // The books list under the loans window sums its footer through the grids' query, as
        // the program's start wires it; any message it would show is kept, not shown.
        tGrabadorAvisos avisos;
        TFormModuloDatos* md = p.Modulo.get();
        Enlazar_Grids_Modulo(*md);
        struct tSinGrids {
            ~tSinGrids() { Inicializar_UtilDevExpress(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }
        } sin_grids;
        tFormMdiProvisional libros(nullptr, 1, 0, false);
        tFormMdi* antes = FormMdiActivo;
        FormMdiActivo = &libros;
        QString titulo;
        QStringList nombres;
        Responder_Modal_De<TFormPrestamos>([&](TFormPrestamos* w) {
            titulo = w->windowTitle();
            nombres = Nombres(*m.TblPrestamos);
            w->close();
        });
        Prestamos_Objeto();
        FormMdiActivo = antes;
        QVERIFY2(titulo.endsWith(QStringLiteral(" - Book: Dune")), qPrintable(titulo));
        QCOMPARE(nombres, Lista({"returned early", "open due yesterday"}));
        QVERIFY(!m.TblPrestamos->Filtered());
        QVERIFY(m.TblPrestamos->Filter().isEmpty());
        QVERIFY2(avisos.Textos.isEmpty(), qPrintable(avisos.Textos.join(QLatin1Char('|'))));
    }

    // The loan menu of a module window: lend what is not lent and may be, modify and return
    // what is lent; nothing without the modify right in multi-user mode.
    void menu_data() {
        QTest::addColumn<bool>("registros");
        QTest::addColumn<bool>("prestado");
        QTest::addColumn<bool>("prestable");
        QTest::addColumn<bool>("multiusuario");
        QTest::addColumn<int>("derechos");
        QTest::addColumn<QString>("activas");  // C lend, M modify, D return, O loans of the item
        QTest::newRow("not lent") << true << false << true << false << 0 << "CO";
        QTest::newRow("lent") << true << true << true << false << 0 << "MDO";
        QTest::newRow("not in the collection") << true << false << false << false << 0 << "O";
        QTest::newRow("empty list") << false << false << true << false << 0 << "";
        QTest::newRow("multi-user with modify right") << true << true << true << true << int(drModificar) << "MDO";
        QTest::newRow("multi-user without rights") << true << false << true << true << 0 << "O";
        QTest::newRow("multi-user view only, lent") << true << true << true << true << int(drImprimir) << "O";
    }
    void menu() {
        QFETCH(bool, registros);
        QFETCH(bool, prestado);
        QFETCH(bool, prestable);
        QFETCH(bool, multiusuario);
        QFETCH(int, derechos);
        QFETCH(QString, activas);
        tEstadoPrestamos e;
        e.Hay_Registros = registros;
        e.Prestado = prestado;
        e.Prestable = prestable;
        e.Multiusuario = multiusuario;
        e.Derechos = quint8(derechos);
        e.Editor = e.Lista_Prestamos = true;
        const tAccionesPrestamos a = Acciones_Prestamos(e);
        QString r;
        if (a.Crear) r += QLatin1Char('C');
        if (a.Modificar) r += QLatin1Char('M');
        if (a.Devolver) r += QLatin1Char('D');
        if (a.Prestamos_Objeto) r += QLatin1Char('O');
        QCOMPARE(r, activas);
    }
};

QTEST_MAIN(tst_Prestamos)
#include "tst_Prestamos.moc"
