// The books module window on the module windows' frame, on a small database of each engine:
// the filter condition (its order, the year's trailing blank, quotes, accents and wildcards of
// the title matching only themselves) run against real rows; every state over books whose
// flags were never set; the query rebuilt only when the condition changes and once when every
// filter goes; the settings block at its offsets and back; the information pages; the
// return-date colours; the record commands through the book editor; and the list standing on a
// book just added, wherever the order puts it.
#include "catalogues/books/EditarLibro.h"
#include "catalogues/books/Libros.h"
#include "catalogues/common/ComboFiltroLookup.h"
#include "catalogues/loans/EditarPrestamo.h"
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/FabricaConexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/Grid.h"
#include "platform/grid/ModeloGrid.h"
#include "platform/grid/SumarioGrid.h"
#include "platform/grid/VistaGrid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/sheet/Libro.h"
#include "platform/sheet/LibroXls.h"
#include "platform/sheet/ValorCelda.h"
#include "platform/sheet/vista/VistaHoja.h"
#include "shell/ComboUpDn.h"
#include "shell/ComunImagenes.h"
#include "shell/FormComun.h"
#include "shell/grids/Config.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/InformesGrid.h"
#include "shell/grids/MenucxVerticalGrid.h"
#include "base/Configuracion.h"
#include "shell/FormMdi.h"
#include "shell/ImgComboBox.h"
#include "shell/MensajesVentana.h"
#include "base/ListasFunciones.h"
#include "base/TablaIdioma.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/ContadorSql.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QMenu>
#include <QSplitter>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <QTabWidget>
#include <QToolButton>
#include <QTabBar>
#include <QtTest>
#include <memory>

namespace {

// The books window runs on the grid framework as the program's start wires it.
constexpr unsigned kOpcionesModulo = tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid;

qint64 Insertar(TFormModuloDatos& m, const QString& Tabla, const QStringList& Campos, const QVariantList& Valores) {
    QStringList marcas;
    for (int i = 0; i < Campos.size(); ++i) marcas << QStringLiteral("?");
    m.DbBds->Ejecutar_Sql(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabla, Campos.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
        Valores);
    return m.DbBds->Conexion().Valor(QStringLiteral("SELECT MAX(Id) FROM ") + Tabla).toLongLong();
}

// Books whose flags and dates are set, cleared or never written, and titles with quotes, accents
// and wildcards. Returns the author's and the subject's keys.
std::pair<qint64, qint64> Fixture(TFormModuloDatos& m) {
    const qint64 autor = Insertar(m, "BdAgenda", {"sNombre", "pFuncion"}, {"Baroja", 9});
    Insertar(m, "BdAgenda", {"sNombre", "pFuncion"}, {"Cela", 9});
    const qint64 materia = Insertar(m, "BdMaterias", {"sNombre"}, {"Novel"});
    const QDate hoy = QDate::currentDate();
    const QStringList campos{"sTitulo", "pAutor", "pMateria", "AnioEdicion", "FechaInicioLectura", "FechaFinLectura",
                             "fPrestado", "FechaLimiteDevolucion", "pPropiedad"};
    const QVariant n;
    Insertar(m, "BdLibros", campos, {"Árbol de la ciencia", autor, materia, 2011, hoy.addDays(-5), n, n, n, 1});
    Insertar(m, "BdLibros", campos, {"O'Brien Stories", autor, n, 1999, n, hoy.addDays(-1), true, hoy, 2});
    Insertar(m, "BdLibros", campos, {"100% Cotton", n, materia, n, n, n, false, n, 3});
    Insertar(m, "BdLibros", campos, {"1000 Cotton", n, n, n, n, n, true, hoy.addDays(3), n});
    Insertar(m, "BdLibros", {"sTitulo"}, {"Plain"});
    // Lent with no due date: on loan, but never expired.
    Insertar(m, "BdLibros", {"sTitulo", "fPrestado"}, {"Lent Undated", true});
    return {autor, materia};
}

QStringList Titulos(tDataset* D) {
    QStringList r;
    for (D->First(); !D->Eof(); D->Next()) r << D->FieldByName(QStringLiteral("sTitulo")).AsString();
    r.sort();
    return r;
}

// Counts, while on, the paints of the widgets given.
class tCuentaPintado : public QObject {
   public:
    explicit tCuentaPintado(const QList<QWidget*>& Vigilados) {
        for (QWidget* w : Vigilados) Pintados.insert(w, 0);
        qApp->installEventFilter(this);
    }
    ~tCuentaPintado() override { qApp->removeEventFilter(this); }
    bool Contando = false;
    QHash<const QObject*, int> Pintados;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Contando && Evento->type() == QEvent::Paint && Pintados.contains(Objeto)) ++Pintados[Objeto];
        return false;
    }
};

// Runs the events until the window is at rest: its footer current and nothing left to paint.
bool Reposo(TFormLibros& W) {
    const bool al_dia = QTest::qWaitFor([&W] { return W.Pie_Al_Dia(); });
    QTest::qWait(50);
    return al_dia;
}

// The books' prices summed straight: what the footer must show for the whole list.
double Suma_Precios(TFormModuloDatos& M) {
    return M.DbBds->Conexion().Valor(QStringLiteral("select coalesce(sum(PrecioCompra), 0) from BdLibros")).toDouble();
}

void Limpiar_Bloque() {
    std::memset(&Opciones.VentanaLibros, 0, sizeof(Opciones.VentanaLibros));
}

}  // namespace

class tst_Libros : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        Registrar_Editor_Libros();
    }
    void init() {
        Limpiar_Bloque();
        Opciones.fRecordarParametros = 1;
        Opciones.iDiasPrestamo = 7;
    }

    // The condition's parts in their order, and what each value becomes in it.
    void condicion_data() {
        QTest::addColumn<QVector<qint64>>("claves");
        QTest::addColumn<QString>("anio");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("esperada");
        const QString hoy = QDate::currentDate().toString(Qt::ISODate);
        QTest::newRow("none") << QVector<qint64>{-1, -1, -1} << "" << -1 << "" << "";
        QTest::newRow("author, subject, read") << QVector<qint64>{5, -1, 7} << "" << 1 << ""
                                               << "(pAutor = 5) and (pMateria = 7) and (FechaFinLectura <> NULL)";
        QTest::newRow("all, in order") << QVector<qint64>{1, 2, 3} << "2011 " << 4 << "x"
                                       << QStringLiteral("(pAutor = 1) and (pGrupo = 2) and (pMateria = 3) and "
                                                         "(AnioEdicion = 2011) and (fPrestado = True and "
                                                         "FechaLimiteDevolucion <> NULL and "
                                                         "FechaLimiteDevolucion <= '%1') and (sTitulo COLLATE TEVO_NOCASE like "
                                                         "'%X%' ESCAPE '\\')")
                                              .arg(hoy);
        QTest::newRow("year with its blank") << QVector<qint64>{-1, -1, -1} << "2011 " << -1 << ""
                                             << "(AnioEdicion = 2011)";
        QTest::newRow("quote doubled") << QVector<qint64>{-1, -1, -1} << "" << -1 << "O'Brien"
                                       << "(sTitulo COLLATE TEVO_NOCASE like '%O''BRIEN%' ESCAPE '\\')";
        QTest::newRow("accent upper-cased") << QVector<qint64>{-1, -1, -1} << "" << -1 << "árbol ñ"
                                            << "(sTitulo COLLATE TEVO_NOCASE like '%ÁRBOL Ñ%' ESCAPE '\\')";
        QTest::newRow("wildcards escaped") << QVector<qint64>{-1, -1, -1} << "" << -1 << "100%_\\"
                                           << "(sTitulo COLLATE TEVO_NOCASE like '%100\\%\\_\\\\%' ESCAPE '\\')";
        QTest::newRow("common state after own") << QVector<qint64>{-1, -1, -1} << "" << 5 << ""
                                                << "(fPrestado <> True)";
    }
    void condicion() {
        QFETCH(QVector<qint64>, claves);
        QFETCH(QString, anio);
        QFETCH(int, estado);
        QFETCH(QString, titulo);
        QFETCH(QString, esperada);
        tValoresFiltro v;
        v.Claves.assign(claves.begin(), claves.end());
        v.Anio = anio;
        v.Estado = estado;
        v.Titulo = titulo;
        QCOMPARE(TFormModuloLista::Condicion_Filtros(TFormLibros::Definicion_Libros(), v, QDate::currentDate()),
                 esperada);
    }

    // Each state over books whose flags were never written: a NULL flag counts as false.
    void estados_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("titulos");
        const QStringList esperados[] = {
            {"Árbol de la ciencia"},
            {"O'Brien Stories"},
            {"100% Cotton", "1000 Cotton", "Lent Undated", "Plain"},
            {"1000 Cotton", "Lent Undated", "O'Brien Stories"},
            {"O'Brien Stories"},  // due today: expired; no due date: never
            {"100% Cotton", "Plain", "Árbol de la ciencia"},
            {"Árbol de la ciencia"},
            {"O'Brien Stories"},
            {"100% Cotton"},
        };
        for (const char* motor : {"sqlite", "postgres"})
            for (int i = 0; i < 9; ++i) {
                QStringList t = esperados[i];
                t.sort();
                QTest::addRow("%s %d", motor, i) << QString::fromLatin1(motor) << i << t;
            }
    }
    void estados() {
        QFETCH(int, estado);
        QFETCH(QStringList, titulos);
        MODULO_CON(p, kOpcionesModulo);
        Fixture(m);
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.show();
        w.cbEstado->setCurrentIndex(estado);
        Q_EMIT w.cbEstado->activated(estado);
        QVERIFY(w.BtnSupFiltroEstado->isEnabled());
        QVERIFY(w.AccSupFiltrosCategorias->isEnabled());
        QCOMPARE(Titulos(w.Ds->DataSet()), titulos);
    }

    // A book returned while the list shows only the books on loan leaves the list, and the
    // record count follows it.
    void devuelto_deja_la_lista() {
        tModuloPrueba p(QStringLiteral("sqlite"), kOpcionesModulo);
        TFormModuloDatos& m = *p.Modulo;
        const qint64 libro = Insertar(m, "BdLibros", {"sTitulo", "fPrestado"}, {"Lent", true});
        Insertar(m, "BdLibros", {"sTitulo", "fPrestado"}, {"Kept", false});
        const qint64 prestamo = Insertar(m, "BdPrestamos", {"pFuncion", "pRegistro", "sNombre", "FechaPrestamo"},
                                         {1, libro, "Lent", QDate::currentDate()});
        m.DbBds->Ejecutar_Sql("UPDATE BdLibros SET pPrestamo = ? WHERE Id = ?", {prestamo, libro});
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.show();
        const int en_prestamo = w.cbEstado->findText(QStringLiteral("On loan"));
        w.cbEstado->setCurrentIndex(en_prestamo);
        Q_EMIT w.cbEstado->activated(en_prestamo);
        QCOMPARE(Titulos(w.Ds->DataSet()), QStringList{"Lent"});
        QCOMPARE(w.PanelNumReg->text(), QStringLiteral("1"));
        Responder_Modal_De<TFormEditarPrestamo>([](TFormEditarPrestamo* d) { d->BtnAceptarClick(); });
        TFormEditarPrestamo e;
        QVERIFY(e.Mostrar_Prestamo(TFormEditarPrestamo::meEditar, true, 1));
        QCOMPARE(w.Ds->DataSet()->RecordCount(), 0);
        QTRY_COMPARE(w.PanelNumReg->text(), QStringLiteral("0"));
        QVERIFY2(avisos.Textos.isEmpty(), qPrintable(avisos.Textos.join(QStringLiteral("; "))));
    }

    // Typed texts find exactly themselves on both engines; the year and the lookups join in.
    void filtros_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("anio");
        QTest::addColumn<bool>("autor");
        QTest::addColumn<QStringList>("titulos");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString mo = QString::fromLatin1(motor);
            // The title box matches without regard to case or accents, on either side.
            QTest::addRow("%s accent", motor) << mo << "á" << "" << false
                                              << QStringList{"Lent Undated", "Plain", "Árbol de la ciencia"};
            QTest::addRow("%s accents folded", motor) << mo << "ARBOL DE LA CIÉNCIA" << "" << false
                                                      << QStringList{"Árbol de la ciencia"};
            QTest::addRow("%s accent typed, none stored", motor) << mo << "cottón" << "" << false
                                                                 << QStringList{"100% Cotton", "1000 Cotton"};
            QTest::addRow("%s accent in a quoted name", motor) << mo << "o'bríen s" << "" << false
                                                               << QStringList{"O'Brien Stories"};
            QTest::addRow("%s glob characters are text", motor) << mo << "[a*" << "" << false << QStringList{};
            QTest::addRow("%s quote", motor) << mo << "o'brien" << "" << false << QStringList{"O'Brien Stories"};
            QTest::addRow("%s percent", motor) << mo << "100%" << "" << false << QStringList{"100% Cotton"};
            QTest::addRow("%s underscore", motor) << mo << "1_0" << "" << false << QStringList{};
            QTest::addRow("%s year", motor) << mo << "" << "2011 " << false << QStringList{"Árbol de la ciencia"};
            QTest::addRow("%s author", motor) << mo << "" << "" << true
                                              << QStringList{"O'Brien Stories", "Árbol de la ciencia"};
            QTest::addRow("%s author and year", motor) << mo << "" << "1999 " << true << QStringList{"O'Brien Stories"};
        }
    }
    void filtros() {
        QFETCH(QString, titulo);
        QFETCH(QString, anio);
        QFETCH(bool, autor);
        QFETCH(QStringList, titulos);
        MODULO_CON(p, kOpcionesModulo);
        const qint64 id_autor = Fixture(m).first;
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.show();
        if (autor) {
            w.Elegir_Filtro(0, id_autor);
            QVERIFY(w.findChild<QToolButton*>("BtnSupFiltroAutor")->isEnabled());
        }
        if (!anio.isEmpty()) {
            const int i = w.cbFiltroAnio->findText(anio);
            QVERIFY(i >= 0);
            w.cbFiltroAnio->setCurrentIndex(i);
            Q_EMIT w.cbFiltroAnio->activated(i);
        }
        if (!titulo.isEmpty()) {
            w.edFiltroTitulo->setText(titulo);
            // The timer waits for the pause; Enter applies at once.
            QVERIFY(w.TimerFiltro->isActive());
            w.Aplicar_Filtro_Titulo();
        }
        QCOMPARE(Titulos(w.Ds->DataSet()), titulos);
    }

    // Enter that settles a choice in a filter's drop-down list is the filter's: the grid's edit
    // command the same key reaches next opens nothing. The lists are made when first needed,
    // after the window shows (the year's and the state's), or with their combo (the lookups').
    void intro_en_lista_de_filtro_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("combo");
        for (const char* c : {"cbFiltroAnio", "cbEstado", "luAutor"}) QTest::newRow(c) << "sqlite" << QString::fromLatin1(c);
    }
    void intro_en_lista_de_filtro() {
        QFETCH(QString, combo);
        MODULO_CON(p, kOpcionesModulo);
        Fixture(m);
        TFormLibros w(nullptr, 1, 0, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.Ds->DataSet()->IsEmpty());
        auto* c = w.findChild<QComboBox*>(combo);
        QVERIFY(c);
        // Any dialog the key or the command opens is noted and closed.
        QString abierta;
        QTimer vigia;
        vigia.setInterval(10);
        QObject::connect(&vigia, &QTimer::timeout, [&abierta] {
            for (QWidget* v : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(v); d && d->isVisible()) {
                    abierta = QString::fromLatin1(d->metaObject()->className());
                    d->reject();
                }
        });
        vigia.start();
        c->setFocus();
        c->showPopup();
        QTRY_VERIFY(c->view()->isVisible());
        QTest::keyClick(c->view(), Qt::Key_Return);
        QTRY_VERIFY(!c->view()->isVisible());
        w.gvTable->setFocus();
        w.AccEditar->trigger();
        QCOMPARE(abierta, QString());
    }

    // The query is rebuilt when the condition changes, not when it stays; removing every
    // filter rebuilds once; a stepper picks the next author as a click would.
    void reconstrucciones() {
        MODULO_CON(p, kOpcionesModulo);
        const qint64 autor = Fixture(m).first;
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.show();
        const int inicio = w.Num_Construcciones;
        w.edFiltroTitulo->setText(QStringLiteral("cotton"));
        w.Aplicar_Filtro_Titulo();
        QCOMPARE(w.Num_Construcciones, inicio + 1);
        w.Aplicar_Filtro_Titulo();
        w.Aplicar_Filtros();
        QCOMPARE(w.Num_Construcciones, inicio + 1);
        // The stepper goes from nothing to the first author by name, then to the next.
        w.Steppers_Filtro[0]->Siguiente();
        QCOMPARE(w.Combos_Filtro[0]->KeyValue(), autor);
        QCOMPARE(w.Num_Construcciones, inicio + 2);
        w.Steppers_Filtro[0]->Siguiente();
        QCOMPARE(w.Combos_Filtro[0]->currentText(), QStringLiteral("Cela"));
        w.cbEstado->setCurrentIndex(2);
        Q_EMIT w.cbEstado->activated(2);
        const int antes = w.Num_Construcciones;
        w.AccSupFiltrosCategorias->trigger();
        QCOMPARE(w.Num_Construcciones, antes + 1);
        QCOMPARE(w.Combos_Filtro[0]->KeyValue(), qint64(-1));
        QCOMPARE(w.cbEstado->currentIndex(), -1);
        QVERIFY(w.edFiltroTitulo->text().isEmpty());
        QVERIFY(!w.AccSupFiltrosCategorias->isEnabled());
        QVERIFY(!w.BtnSupFiltroTitulo->isEnabled());
        QCOMPARE(Titulos(w.Ds->DataSet()).size(), 6);
        QVERIFY(avisos.Avisos.isEmpty());
    }
    void reconstrucciones_data() { Motores(); }

    // The first show runs the list once, with the remembered filter and the order it shows
    // in: the layouts restored before it do not run it first.
    void primera_vista_una_lectura_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<int>("filas");
        for (const char* motor : {"sqlite", "postgres"}) {
            QTest::addRow("%s, no filter", motor) << motor << QString() << 6;
            QTest::addRow("%s, remembered title filter", motor) << motor << QStringLiteral("cotton") << 2;
        }
    }
    void primera_vista_una_lectura() {
        MODULO_CON(p, kOpcionesModulo);
        QFETCH(QString, filtro);
        QFETCH(int, filas);
        Fixture(m);
        tGrabadorAvisos avisos;
        {
            TFormLibros w(nullptr, 1, 0, false);
            w.show();
            w.edFiltroTitulo->setText(filtro);
            w.Aplicar_Filtro_Titulo();
            w.close();
        }
        // The statements that run the books list itself (not a count or a record read around it;
        // PostgreSQL may read it through a sub-select).
        const tContadorSql lecturas_lista(QRegularExpression(
            QStringLiteral("^(?:SQLite rows from \\d+ :|PostgreSQL:)\\s*(?:select \\* from \\(\\s*)?select \\* from BdLibros\\b"),
            QRegularExpression::CaseInsensitiveOption));
        TFormLibros w(nullptr, 1, 0, false);
        const int al_crear = lecturas_lista.Cuenta();
        w.show();
        QCOMPARE(lecturas_lista.Cuenta() - al_crear, 1);
        tDataset* d = w.Ds->DataSet();
        QVERIFY(d && d->Active());
        QCOMPARE(w.edFiltroTitulo->text(), filtro);
        QCOMPARE(d->RecordCount(), filas);
        // On its first record in the title order.
        QCOMPARE(d->FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("100% Cotton"));
        QVERIFY(w.PanelNumReg->text().contains(QString::number(filas)));
        QVERIFY(avisos.Avisos.isEmpty());
    }

    // A window's show reads its rows of the layouts table once, for its toolbars, its grid's
    // views and its vertical grid together, and its close once to store them: the first time,
    // when it writes its default layouts, and the next, when they are there.
    void disposiciones_una_lectura_data() { Motores(); }
    void disposiciones_una_lectura() {
        MODULO_CON(p, kOpcionesModulo);
        Fixture(m);
        Usar_Base_Datos_Config(m.DbBds.get());
        const auto sin_disposiciones = qScopeGuard([] { Usar_Base_Datos_Config(nullptr); });
        tGrabadorAvisos avisos;
        const tContadorSql lecturas(QRegularExpression(
            QStringLiteral("^(?:SQLite rows from \\d+ :|PostgreSQL:)\\s*SELECT \\* FROM BdConfig WHERE \\("),
            QRegularExpression::CaseInsensitiveOption));
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            TFormLibros w(nullptr, 1, 0, false);
            w.resize(1000, 800);
            const int creada = lecturas.Cuenta();
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(Reposo(w));
            QCOMPARE(lecturas.Cuenta() - creada, 1);
            const int abierta = lecturas.Cuenta();
            w.close();
            QCOMPARE(lecturas.Cuenta() - abierta, 1);
        }
        QCOMPARE(m.DbBds->Conexion().Valor(QStringLiteral("SELECT count(*) FROM BdConfig WHERE sForm = 'FormLibros' AND sComponente = 'gvTable'")).toInt(), 2);
        QVERIFY2(avisos.Avisos.isEmpty(), qPrintable(avisos.Textos.join(QLatin1Char('|'))));
    }

    // Removing every filter of a large table asks once; declining keeps them all.
    void quitar_todos_pregunta_una_vez() {
        tModuloPrueba p(QStringLiteral("sqlite"), kOpcionesModulo);
        TFormModuloDatos& m = *p.Modulo;
        m.DbBds->Ejecutar_Sql(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2100) "
            "INSERT INTO BdLibros (sTitulo, AnioEdicion) SELECT 'Book ' || i, 2000 FROM n"));
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.show();
        w.cbFiltroAnio->setCurrentIndex(w.cbFiltroAnio->findText("2000 "));
        Q_EMIT w.cbFiltroAnio->activated(w.cbFiltroAnio->currentIndex());
        w.edFiltroTitulo->setText("Book 1");
        w.Aplicar_Filtro_Titulo();
        {
            tGrabadorAvisos no({false});
            w.AccSupFiltrosCategorias->trigger();
            QCOMPARE(no.Avisos.size(), 1);
            QCOMPARE(w.edFiltroTitulo->text(), QStringLiteral("Book 1"));
        }
        tGrabadorAvisos si({true});
        const int antes = w.Num_Construcciones;
        w.AccSupFiltrosCategorias->trigger();
        QCOMPARE(si.Avisos.size(), 1);
        QCOMPARE(w.Num_Construcciones, antes + 1);
        QCOMPARE(w.cbFiltroAnio->currentIndex(), -1);
    }

    // The block is written at close at the books' offsets and read back only with the option on.
    void ajustes() {
        MODULO_CON(p, kOpcionesModulo);
        const auto [autor, materia] = Fixture(m);
        const QString treinta = QStringLiteral("ÁbcdefghijklmnopqrstuvwxyzABCD");
        QCOMPARE(treinta.size(), 30);
        {
            tGrabadorAvisos avisos;
            TFormLibros w(nullptr, 1, 0, false);
            w.show();
            w.Elegir_Filtro(0, autor);
            w.Elegir_Filtro(2, materia);
            w.cbEstado->setCurrentIndex(1);
            Q_EMIT w.cbEstado->activated(1);
            w.cbFiltroAnio->setCurrentIndex(111);  // "2011 "
            Q_EMIT w.cbFiltroAnio->activated(111);
            w.edFiltroTitulo->setText(treinta + QStringLiteral("xyz"));  // the edit keeps 30
            w.Aplicar_Filtro_Titulo();
            w.Mostrar_Pagina_Info(3);
            w.AccVerBarraFiltros->trigger();  // hidden
            w.close();
        }
        const auto* b = reinterpret_cast<const unsigned char*>(&Opciones);
        QCOMPARE(int(b[7394]), 255);
        QCOMPARE(int(b[7395]), 0);
        QCOMPARE(int(b[7396]), 3);
        QVERIFY(qFromLittleEndian<quint16>(b + 7397) >= 120);
        QCOMPARE(qFromLittleEndian<qint32>(b + 7399), qint32(autor));
        QCOMPARE(qFromLittleEndian<qint32>(b + 7403), qint32(materia));
        QCOMPARE(qFromLittleEndian<qint32>(b + 7407), -1);
        QCOMPARE(qFromLittleEndian<qint32>(b + 7411), 1);
        QCOMPARE(qFromLittleEndian<qint32>(b + 7415), 111);
        QCOMPARE(int(b[7419]), 30);
        QCOMPARE(Opciones.VentanaLibros.sFiltroTitulo.Texto(), treinta);
        {
            tGrabadorAvisos avisos;
            TFormLibros w(nullptr, 1, 0, false);
            w.show();
            QVERIFY(!w.PanelFiltros->isVisibleTo(&w));
            QCOMPARE(w.Combos_Filtro[0]->KeyValue(), autor);
            QCOMPARE(w.Combos_Filtro[2]->KeyValue(), materia);
            QCOMPARE(w.Combos_Filtro[1]->KeyValue(), qint64(-1));
            QCOMPARE(w.cbEstado->currentIndex(), 1);
            QCOMPARE(w.cbFiltroAnio->currentText(), QStringLiteral("2011 "));
            QCOMPARE(w.edFiltroTitulo->text(), treinta);
            QCOMPARE(w.Pagina_Info(), 3);
            QVERIFY(w.BtnSupFiltroTitulo->isEnabled());
            QCOMPARE(w.Valores_Filtro().Claves[0], autor);
            // Only the book by that author, of that subject, read, of 2011 whose title holds the text: none.
            QCOMPARE(Titulos(w.Ds->DataSet()), QStringList{});
            w.close();
        }
        // With the option off the window opens plain, though its block was saved.
        Opciones.fRecordarParametros = 0;
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.show();
        QVERIFY(w.PanelFiltros->isVisibleTo(&w));
        QCOMPARE(w.Combos_Filtro[0]->KeyValue(), qint64(-1));
        QVERIFY(w.edFiltroTitulo->text().isEmpty());
        QCOMPARE(w.Pagina_Info(), 0);
        QCOMPARE(Titulos(w.Ds->DataSet()).size(), 6);
    }
    void ajustes_data() { Motores(); }

    // Reading and writing the block alone: a never-saved block reads as nothing saved, the
    // title is cut to 30 characters, every filter key lands at its own offset.
    void bloque_ida_y_vuelta() {
        const tDefinicionModulo d = TFormLibros::Definicion_Libros();
        QVERIFY(!TFormModuloLista::Leer_Ajustes(d).Guardado);
        tAjustesModulo a;
        a.Barra_Filtros = true;
        a.Pagina_Info = 7;
        a.Altura_Info = 412;
        a.Claves = {11, 22, 33};
        a.Estado = 8;
        a.Anio = 199;
        a.Titulo = QString(40, QLatin1Char('t'));
        TFormModuloLista::Escribir_Ajustes(d, a);
        const tAjustesModulo l = TFormModuloLista::Leer_Ajustes(d);
        QVERIFY(l.Guardado);
        QCOMPARE(l.Pagina_Info, 7);
        QCOMPARE(l.Altura_Info, 412);
        QCOMPARE(l.Claves, (std::vector<qint32>{11, 22, 33}));
        QCOMPARE(l.Estado, 8);
        QCOMPARE(l.Anio, 199);
        QCOMPARE(l.Titulo, QString(30, QLatin1Char('t')));
        QCOMPARE(qint32(Opciones.VentanaLibros.iAutor), 11);
        QCOMPARE(qint32(Opciones.VentanaLibros.iGrupo), 22);
        QCOMPARE(qint32(Opciones.VentanaLibros.iMateria), 33);
        QCOMPARE(int(Opciones.VentanaLibros.wAlturaPanel), 412);
    }

    // Which page a choice selects, whether the pane is collapsed, and the vertical grid bound
    // only while its page shows.
    void paginas_info_data() {
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("eleccion");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<bool>("plegado");
        QTest::newRow("next") << 0 << -1 << 1 << false;
        QTest::newRow("next reaches the spreadsheet") << 4 << -1 << 5 << false;
        QTest::newRow("next from the picture collapses") << 6 << -1 << 7 << true;
        QTest::newRow("next wraps") << 7 << -1 << 0 << false;
        QTest::newRow("past the last") << 0 << 40 << 7 << true;
        QTest::newRow("none") << 2 << 7 << 7 << true;
        QTest::newRow("back from none") << 7 << 3 << 3 << false;
        QTest::newRow("the spreadsheet is offered") << 2 << 5 << 5 << false;
    }
    void paginas_info() {
        QFETCH(int, desde);
        QFETCH(int, eleccion);
        QFETCH(int, pagina);
        QFETCH(bool, plegado);
        tModuloPrueba p(QStringLiteral("sqlite"), kOpcionesModulo);
        Fixture(*p.Modulo);
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.resize(1000, 800);
        w.show();
        w.Mostrar_Pagina_Info(desde);
        const int altura = w.Altura_Panel_Info();
        w.Mostrar_Pagina_Info(eleccion);
        QCOMPARE(w.Pagina_Info(), pagina);
        QCOMPARE(w.Panel_Info_Plegado(), plegado);
        QCOMPARE(w.PanelInfo->isVisibleTo(&w), !plegado);
        QCOMPARE(w.Altura_Panel_Info(), altura);
        QCOMPARE(w.cxVerticalGrid->DataSource() != nullptr, pagina == 0);
        // The menu checks the page shown; "None" when collapsed.
        const QList<QAction*> items = w.MenuInfo->actions();
        QAction* marcada = nullptr;
        for (QAction* a : items)
            if (a->isChecked()) marcada = a;
        QVERIFY(marcada);
        QCOMPARE(marcada->objectName(), plegado ? QStringLiteral("OpcInfoNinguna") : items.at(pagina)->objectName());
        // The page tabs as their style sheet sizes them, however late it came to the bar.
        if (!plegado) QCOMPARE(w.pcInfo->tabBar()->tabRect(w.pcInfo->currentIndex()).height(), 18);
    }

    // A page of the information pane is built when it is first shown, chosen in code or its tab
    // clicked: it then shows the record's values, follows a move, and speaks English as the rest
    // of the window does; the list and the pane keep the heights they opened with.
    void pagina_al_mostrarse_data() {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QString>("ingles");
        QTest::addColumn<bool>("pulsada");  // its tab clicked with the mouse, not chosen in code
        QTest::newRow("summary") << 1 << "edInfosTitulo" << "sTitulo" << "LblInfosTitulo" << "Title" << false;
        QTest::newRow("notes") << 3 << "mNotas" << "mNotas" << "" << "" << false;
        QTest::newRow("summary clicked") << 1 << "edInfosTitulo" << "sTitulo" << "LblInfosTitulo" << "Title" << true;
        QTest::newRow("description clicked") << 2 << "mDescripcion" << "mDescripcion" << "" << "" << true;
        QTest::newRow("notes clicked") << 3 << "mNotas" << "mNotas" << "" << "" << true;
    }
    void pagina_al_mostrarse() {
        QFETCH(int, pagina);
        QFETCH(QString, control);
        QFETCH(QString, campo);
        QFETCH(QString, etiqueta);
        QFETCH(QString, ingles);
        QFETCH(bool, pulsada);
        const QString tabla = qEnvironmentVariable("TEVO_PROGRAM_DIR") + QStringLiteral("/ColeccionesTevo_eng.dat");
        if (!QFile::exists(tabla)) QSKIP("TEVO_PROGRAM_DIR not set (run through ctest)");
        Abrir_Tabla_Idioma(tabla);
        const auto cerrar = qScopeGuard([] { Cerrar_Tabla_Idioma(); });
        tModuloPrueba p(QStringLiteral("sqlite"), kOpcionesModulo);
        Fixture(*p.Modulo);
        p.Modulo->DbBds->Ejecutar_Sql(
            QStringLiteral("UPDATE BdLibros SET mNotas = 'Notes of ' || sTitulo, mDescripcion = 'About ' || sTitulo"));
        tGrabadorAvisos avisos;
        // A colour of the information fields no page has by chance.
        const auto color_info = qScopeGuard([antes = Opciones.cCamposInfo] { Opciones.cCamposInfo = antes; });
        Opciones.cCamposInfo = 0x0080C0FF;
        TFormLibros w(nullptr, 1, 0, false);
        w.resize(1000, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTabBar* pestanas = w.pcInfo->tabBar();
        QCoreApplication::processEvents();
        // The pane keeps the height it opened with: a page built late does not push the list up.
        const QList<int> alturas = w.Splitter->sizes();
        const auto pulsar = [&](int Pagina) {
            QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(Pagina).center());
            QCoreApplication::processEvents();
            return w.Splitter->sizes() == alturas;
        };
        if (pulsada) {
            QVERIFY(pulsar(pagina));
        } else {
            w.Mostrar_Pagina_Info(0);
            w.Mostrar_Pagina_Info(pagina);
        }
        QCOMPARE(w.pcInfo->currentIndex(), pagina);
        tDataset* d = w.Ds->DataSet();
        const auto texto = [&w, &control]() -> QString {
            QObject* c = w.pcInfo->currentWidget()->findChild<QObject*>(control);
            if (auto* m = qobject_cast<QPlainTextEdit*>(c)) return m->toPlainText();
            return c ? c->property("text").toString() : QStringLiteral("(no %1)").arg(control);
        };
        auto* c = w.pcInfo->currentWidget()->findChild<QWidget*>(control);
        QVERIFY(c);
        QVERIFY(c->isVisible());
        // A memo page built late is an information field too: it wears their colour, and so do
        // the summary's fields, read-only.
        if (auto* m = qobject_cast<QPlainTextEdit*>(c)) {
            const QImage visto = m->viewport()->grab().toImage();
            QCOMPARE(QColor(visto.pixel(4, visto.height() - 4)), QColor(255, 192, 128));
        }
        if (auto* e = qobject_cast<QLineEdit*>(c)) {
            QCOMPARE(e->palette().color(QPalette::Base), QColor(255, 192, 128));
            QVERIFY(e->isReadOnly());
            QCOMPARE(e->focusPolicy(), Qt::ClickFocus);
        }
        QVERIFY(!d->FieldByName(campo).AsString().isEmpty());
        QCOMPARE(texto(), d->FieldByName(campo).AsString());
        if (!etiqueta.isEmpty()) {
            auto* l = w.pcInfo->currentWidget()->findChild<QLabel*>(etiqueta);
            QVERIFY(l);
            QCOMPARE(l->text(), ingles);
        }
        const QString antes = d->FieldByName(campo).AsString();
        d->Next();
        QVERIFY(d->FieldByName(campo).AsString() != antes);
        QCOMPARE(texto(), d->FieldByName(campo).AsString());
        if (pulsada)
            for (int i = 0; i < w.pcInfo->count() - 1; ++i) QVERIFY2(pulsar(i), qPrintable(QStringLiteral("page %1").arg(i)));
    }

    // The record's spreadsheet viewer is made when its page first shows, not with the window:
    // it then shows the record's own sheet, read-only, follows a move, prints as the other
    // controls of the window do (its report object with the window's printer and caption), and
    // the list and the pane keep their heights; shown again, it is the same viewer.
    void hoja_al_mostrarse() {
        tModuloPrueba p(QStringLiteral("sqlite"), kOpcionesModulo);
        TFormModuloDatos& m = *p.Modulo;
        Fixture(m);
        // Each book its own sheet, with its title in A1.
        const auto libros = m.DbBds->Conexion().Consultar(QStringLiteral("SELECT Id, sTitulo FROM BdLibros"));
        QVERIFY(libros.size() > 2);
        for (const auto& l : libros) {
            tLibro hoja;
            hoja.Poner_Texto(0, 0, 0, l.at(1).toString());
            QByteArray datos;
            QString error;
            QVERIFY2(Escribir_Libro_Xls(hoja, &datos, &error), qPrintable(error));
            m.DbBds->Ejecutar_Sql(
                QStringLiteral("INSERT INTO BdBlobs (TipoBlob, pFuncion, pRegistro, sNombre, Blob) VALUES (2, 1, ?, '', ?)"),
                {l.at(0), datos});
        }
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.resize(1000, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::processEvents();
        QVERIFY(!w.cxSSBook);
        QVERIFY(!w.tsHojaCalc->findChild<tVistaHoja*>());
        const QList<int> alturas = w.Splitter->sizes();
        const int pagina = w.pcInfo->indexOf(w.tsHojaCalc);
        w.Mostrar_Pagina_Info(pagina);
        QCoreApplication::processEvents();
        QVERIFY(w.cxSSBook);
        QVERIFY(w.cxSSBook->isVisible());
        QCOMPARE(w.Splitter->sizes(), alturas);
        tDataset* d = w.Ds->DataSet();
        const auto celda = [&w] { return Texto_Valor(w.cxSSBook->Libro()->Valor(0, 0, 0)); };
        QTRY_COMPARE(celda(), d->FieldByName(QStringLiteral("sTitulo")).AsString());
        QVERIFY(w.cxSSBook->Libro()->Solo_Lectura());
        QCOMPARE(w.cxSSBook->contextMenuPolicy(), Qt::DefaultContextMenu);
        tInfocxGrid* info = Info_Grid(w.cxSSBook, QStringLiteral("InfoSpreadSheet"));
        QVERIFY(info);
        QCOMPARE(info->Impresora, w.findChild<tImpresoraInforme*>(QStringLiteral("dxPrinter")));
        QCOMPARE(info->Caption, Lista_Funciones.value(1));
        const QString antes = celda();
        d->Next();
        QVERIFY(d->FieldByName(QStringLiteral("sTitulo")).AsString() != antes);
        QTRY_COMPARE(celda(), d->FieldByName(QStringLiteral("sTitulo")).AsString());
        tVistaHoja* hoja = w.cxSSBook;
        w.Mostrar_Pagina_Info(0);
        w.Mostrar_Pagina_Info(pagina);
        QCOMPARE(w.cxSSBook, hoja);
        QCOMPARE(w.tsHojaCalc->findChildren<tVistaHoja*>().size(), 1);
        QVERIFY2(avisos.Avisos.isEmpty(), qPrintable(avisos.Textos.join(QLatin1Char('|'))));
    }

    // The card view follows the list only once the user switches to it: until then it is bound
    // to nothing. Switched to with its tab, it shows the list's rows with the current record
    // focused and its title on the card's caption, follows a move and a filter, and lets go of
    // the list again when the table comes back; the table then sums its footer as before the
    // trip (on the window's own connection, after the rows), for the filter set meanwhile.
    void tarjetas_al_cambiar() {
        tModuloPrueba p(QStringLiteral("sqlite"), kOpcionesModulo);
        Fixture(*p.Modulo);
        p.Modulo->DbBds->Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET PrecioCompra = 10.5 WHERE sTitulo LIKE '%Cotton%'"));
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.resize(1000, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(Reposo(w));
        tDataset* d = w.Ds->DataSet();
        QVERIFY(d->Locate(QStringLiteral("sTitulo"), {QStringLiteral("1000 Cotton")}));
        QVERIFY(Reposo(w));
        QCOMPARE(w.gvCards->DataController()->DataSource(), nullptr);
        QCOMPARE(w.cxGrid->ActiveView(), w.gvTable);
        QTabBar* pestanas = w.cxGrid->Tabs();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
        QTRY_COMPARE(w.cxGrid->ActiveView(), w.gvCards);
        QCOMPARE(w.gvCards->DataController()->DataSource(), w.Ds);
        const auto titulo_tarjeta = [&w] {
            tColumnaGrid* c = w.gvCards->GetColumnByFieldName(QStringLiteral("sTitulo"));
            return w.gvCards->Modelo()->index(w.gvCards->FocusedRow(), c->Index()).data().toString();
        };
        QTRY_COMPARE(w.gvCards->RowCount(), int(d->RecordCount()));
        QCOMPARE(w.gvCards->FocusedRow(), int(d->RecNo() - 1));
        QCOMPARE(titulo_tarjeta(), QStringLiteral("1000 Cotton"));
        d->Prior();
        QCOMPARE(d->FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("100% Cotton"));
        QTRY_COMPARE(w.gvCards->FocusedRow(), int(d->RecNo() - 1));
        QCOMPARE(titulo_tarjeta(), QStringLiteral("100% Cotton"));
        w.edFiltroTitulo->setText(QStringLiteral("1000"));
        w.Aplicar_Filtro_Titulo();
        // The footer is the table's: it waits for the table to be shown again.
        QTRY_COMPARE(w.gvCards->RowCount(), 1);
        QCOMPARE(titulo_tarjeta(), QStringLiteral("1000 Cotton"));
        w.edFiltroTitulo->setText(QStringLiteral("cotton"));
        w.Aplicar_Filtro_Titulo();
        QTRY_COMPARE(w.gvCards->RowCount(), 2);
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
        QVERIFY(Reposo(w));
        QCOMPARE(w.cxGrid->ActiveView(), w.gvTable);
        QCOMPARE(w.gvCards->DataController()->DataSource(), nullptr);
        QCOMPARE(w.gvTable->RowCount(), 2);
        QCOMPARE(w.gvTable->DataController()->Summary().FooterSummaryItems.at(0).Value.toDouble(), 21.0);
        // And at the next filter too.
        w.edFiltroTitulo->setText(QStringLiteral("100%"));
        w.Aplicar_Filtro_Titulo();
        QVERIFY(Reposo(w));
        QCOMPARE(w.gvTable->RowCount(), 1);
        QCOMPARE(w.gvTable->DataController()->Summary().FooterSummaryItems.at(0).Value.toDouble(), 10.5);
        QVERIFY2(avisos.Avisos.isEmpty(), qPrintable(avisos.Textos.join(QLatin1Char('|'))));
    }

    // The record card (the vertical grid of the first page) colours the due date of the record
    // shown as the lists do: red when due, maroon when due soon, plain otherwise.
    void colores_ficha_data() {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QColor>("color");
        QTest::newRow("due today") << "O'Brien Stories" << QColor(255, 0, 0);
        QTest::newRow("due in three days") << "1000 Cotton" << QColor(128, 0, 0);
        QTest::newRow("lent, no due date") << "Lent Undated" << QColor();
        QTest::newRow("not lent") << "100% Cotton" << QColor();
    }
    void colores_ficha() {
        QFETCH(QString, titulo);
        QFETCH(QColor, color);
        tModuloPrueba p(QStringLiteral("sqlite"), kOpcionesModulo);
        Fixture(*p.Modulo);
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.resize(1000, 800);
        w.show();
        w.Mostrar_Pagina_Info(0);
        QVERIFY(w.Ds->DataSet()->Locate(QStringLiteral("sTitulo"), {titulo}));
        tFilaVerticalGrid* fila = w.cxVerticalGrid->RowByFieldName(QStringLiteral("FechaLimiteDevolucion"));
        QVERIFY(fila);
        QVERIFY(w.cxVerticalGrid->OnGetContentStyle);
        const auto estilo = w.cxVerticalGrid->OnGetContentStyle(*fila, 0);
        QCOMPARE(estilo.Color, color);
        QCOMPARE(estilo.Negrita, color.isValid());
        // Other rows are never coloured.
        tFilaVerticalGrid* otra = w.cxVerticalGrid->RowByFieldName(QStringLiteral("sTitulo"));
        QVERIFY(otra);
        QVERIFY(!w.cxVerticalGrid->OnGetContentStyle(*otra, 0).Color.isValid());
    }

    // A book saved in the editor: the information pane's first paint after the dialog closes
    // already has the rows the saved record fills (a field the save filled shown, one it
    // emptied hidden), as the pane has them at rest; it is not drawn first with the rows of the
    // record as it was.
    void panel_al_guardar_data() {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("visible");
        QTest::newRow("a subtitle written") << QStringLiteral("Plain") << QStringLiteral("sSubtitulo")
                                            << QVariant(QStringLiteral("Second part")) << true;
        QTest::newRow("an edition year emptied") << QStringLiteral("Árbol de la ciencia") << QStringLiteral("AnioEdicion")
                                                 << QVariant() << false;
    }
    void panel_al_guardar() {
        QFETCH(QString, titulo);
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(bool, visible);
        tModuloPrueba p(QStringLiteral("sqlite"), kOpcionesModulo);
        Fixture(*p.Modulo);
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.resize(1000, 800);
        w.show();
        w.Mostrar_Pagina_Info(w.pcInfo->indexOf(w.tsTodos));
        tDataset* d = w.Ds->DataSet();
        QVERIFY(d->Locate(QStringLiteral("sTitulo"), {titulo}));
        QVERIFY(Reposo(w));
        tFilaVerticalGrid* fila = w.cxVerticalGrid->RowByFieldName(campo);
        QVERIFY(fila);
        QCOMPARE(fila->Visible(), !visible);
        // The row as the pane's rows are painted, at each paint after the dialog has gone.
        QList<bool> pintada;
        class tAlPintar : public QObject {
           public:
            std::function<void()> Hecho;
            bool eventFilter(QObject*, QEvent* E) override {
                if (E->type() == QEvent::Paint) Hecho();
                return false;
            }
        } al_pintar;
        bool guardado = false;
        al_pintar.Hecho = [&] {
            if (guardado) pintada << fila->Visible();
        };
        w.cxVerticalGrid->Vista()->viewport()->installEventFilter(&al_pintar);
        // The pane follows the saved record once: one look for its spreadsheet.
        const tContadorSql hojas(QRegularExpression(QStringLiteral("select 1 from BdBlobs where pFuncion = \\? and pRegistro = \\? and TipoBlob = \\?"),
                                                    QRegularExpression::CaseInsensitiveOption));
        Responder_Modal_De<TFormEditarLibro>([&](TFormEditarLibro* e) {
            if (valor.isValid())
                e->Dataset()->FieldByName(campo).SetValue(valor);
            else
                e->Dataset()->FieldByName(campo).Clear();
            QObject::connect(e, &QDialog::finished, [&] { guardado = true; });
            e->BtnAceptarClick();
        });
        w.AccEditar->trigger();
        QVERIFY(guardado);
        QVERIFY(Reposo(w));
        QCOMPARE(fila->Visible(), visible);
        QVERIFY(!pintada.isEmpty());
        QCOMPARE(pintada.first(), visible);
        QCOMPARE(pintada.count(!visible), 0);
        QCOMPARE(hojas.Cuenta(), 1);
    }

    // A record reached while a dialog is open is shown by the information pane once the dialog
    // closes, not left at the record before it.
    void panel_tras_dialogo() {
        tModuloPrueba p(QStringLiteral("sqlite"), kOpcionesModulo);
        TFormModuloDatos& m = *p.Modulo;
        Fixture(m);
        m.DbBds->Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET sFichero = 'nowhere.pdf' WHERE sTitulo = 'Plain'"), {});
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.resize(1000, 800);
        w.show();
        QVERIFY(!w.AccAbrirDoc->toolTip().contains(QLatin1String("nowhere.pdf")));
        QDialog dialogo;
        dialogo.setWindowModality(Qt::ApplicationModal);
        dialogo.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &dialogo);
        QVERIFY(w.Ds->DataSet()->Locate(QStringLiteral("sTitulo"), {QStringLiteral("Plain")}));
        QVERIFY(!w.AccAbrirDoc->toolTip().contains(QLatin1String("nowhere.pdf")));
        dialogo.hide();
        QTRY_VERIFY(w.AccAbrirDoc->toolTip().contains(QLatin1String("nowhere.pdf")));
        // The card's report prints on the window's own printer.
        auto* impresora = w.findChild<tImpresoraInforme*>(QStringLiteral("dxPrinter"));
        QVERIFY(impresora);
        TFormMenucxVerticalGrid* menu = Menu_cxVerticalGrid(w.cxVerticalGrid);
        QVERIFY(menu);
        QCOMPARE(menu->Impresora.data(), impresora);
    }

    void estilo_prestamo_data() {
        QTest::addColumn<int>("dias");
        QTest::addColumn<int>("estilo");
        QTest::newRow("overdue") << -2 << 2;
        QTest::newRow("due today") << 0 << 2;
        QTest::newRow("three days ahead") << 3 << 1;
        QTest::newRow("on the last warning day") << 7 << 1;
        QTest::newRow("beyond the warning") << 8 << 0;
    }
    void estilo_prestamo() {
        QFETCH(int, dias);
        QFETCH(int, estilo);
        const QDate hoy(2024, 2, 28);
        QCOMPARE(TFormModuloLista::Estilo_Prestamo(hoy.addDays(dias), hoy, 7), estilo);
        QCOMPARE(TFormModuloLista::Estilo_Prestamo(QDate(), hoy, 7), 0);
    }

    // The record commands run the book editor; a new book starts with the filters shown; the
    // shared commands' messages reach the same commands; an empty list refuses politely.
    void comandos() {
        MODULO_CON(p, kOpcionesModulo);
        const qint64 autor = Fixture(m).first;
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.show();
        w.Elegir_Filtro(0, autor);
        tDataset* d = w.Ds->DataSet();
        QCOMPARE(int(d->RecordCount()), 2);
        // The pane shows the record the rebuilt list is on.
        QCOMPARE(w.cxVerticalGrid->Texto(w.cxVerticalGrid->RowByFieldName(QStringLiteral("sTitulo"))),
                 d->FieldByName(QStringLiteral("sTitulo")).AsString());
        QVERIFY(!d->FieldByName(QStringLiteral("sTitulo")).AsString().isEmpty());
        QCOMPARE(w.Clave_Filtro(QStringLiteral("pAutor")).toLongLong(), autor);
        QVERIFY(!w.Clave_Filtro(QStringLiteral("pGrupo")).isValid());
        Responder_Modal_De<TFormEditarLibro>([&](TFormEditarLibro* e) {
            QCOMPARE(e->windowTitle(), QStringLiteral("New book"));
            QCOMPARE(e->Dataset()->FieldByName("pAutor").AsInteger(), autor);
            e->edTitulo->Escribir_Texto(QStringLiteral("Zalacaín"));
            e->BtnAceptarClick();
        });
        tEventoMensaje nuevo(WM_OPERACION_REGISTRO, orNuevo, 0);
        QCoreApplication::sendEvent(&w, &nuevo);
        QCOMPARE(int(d->RecordCount()), 3);
        QCOMPARE(w.PanelNumReg->text(), QStringLiteral("3"));
        bool visto = false;
        Responder_Modal_De<TFormEditarLibro>([&](TFormEditarLibro* e) {
            visto = true;
            QVERIFY(e->windowTitle().startsWith(QLatin1String("View ")));
            e->reject();
        });
        w.AccVer->trigger();
        QVERIFY(visto);
        // A list of one book, stepped past its end, still shows that book in the pane.
        w.edFiltroTitulo->setText(QStringLiteral("zalaca"));
        w.Aplicar_Filtro_Titulo();
        QCOMPARE(int(d->RecordCount()), 1);
        d->Next();
        QVERIFY(d->Eof() && d->Bof());
        QCOMPARE(w.cxVerticalGrid->Texto(w.cxVerticalGrid->RowByFieldName(QStringLiteral("sTitulo"))),
                 QStringLiteral("Zalacaín"));
        // A title nobody has: the list is empty and editing refuses.
        w.edFiltroTitulo->setText(QStringLiteral("no such book"));
        w.Aplicar_Filtro_Titulo();
        QVERIFY(d->IsEmpty());
        QVERIFY(!w.AccEditar->isEnabled());
        w.AccEditar->setEnabled(true);
        w.cxGrid->setFocus();
        w.AccEditar->trigger();
        QCOMPARE(avisos.Cuantos(QStringLiteral("This list has no records")), 1);
    }
    void comandos_data() { Motores(); }

    // The footer's sum follows each save and new book from the record itself, at
    // once and without a new pass over the books: after every step it equals the sum the
    // database gives for the list's condition.
    // Sorted by a column, the list reads its rows again in the new order, as many as before: the
    // rows' indicator marks the current book where it went and no longer where it was. The screen
    // shows the indicator as it draws now.
    void indicador_tras_ordenar_data() { Motores(); }
    void indicador_tras_ordenar() {
        MODULO_CON(p, kOpcionesModulo);
        Fixture(m);
        TFormLibros w(nullptr, 1, 0, false);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(Reposo(w));
        tDataset* d = w.Ds->DataSet();
        auto* tabla = dynamic_cast<tVistaTablaGrid*>(w.gvTable);
        QVERIFY(tabla);
        QTableView* t = tabla->Tabla();
        d->First();
        QVERIFY(Reposo(w));
        const int antes = tabla->FocusedRow();
        const QString libro = d->FieldByName(QStringLiteral("sTitulo")).AsString();
        const int filas = tabla->RowCount();
        tabla->GetColumnByFieldName(QStringLiteral("sTitulo"))->SetSortOrder(Qt::DescendingOrder);
        QVERIFY(Reposo(w));
        QCOMPARE(d->FieldByName(QStringLiteral("sTitulo")).AsString(), libro);
        QCOMPARE(tabla->RowCount(), filas);
        const int ahora = tabla->FocusedRow();
        QVERIFY2(ahora != antes, qPrintable(QString::number(ahora)));
        QWidget* indicador = t->verticalHeader()->viewport();
        const QPoint en = indicador->mapTo(&w, QPoint(0, 0));
        const QImage pantalla =
            w.screen()->grabWindow(w.winId(), en.x(), en.y(), indicador->width(), indicador->height()).toImage();
        QCOMPARE(pantalla.convertToFormat(QImage::Format_RGB32), indicador->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    void pie_sigue_posts_data() { Motores(); }
    void pie_sigue_posts() {
        MODULO_CON(p, kOpcionesModulo);
        Fixture(m);
        m.DbBds->Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET PrecioCompra = Id * 1.25"));
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.show();
        tDataset* d = w.Ds->DataSet();
        tSumarioVista& s = w.gvTable->DataController()->Summary();
        QTRY_VERIFY(!s.FooterSummaryItems.at(0).Value.isNull());
        QCOMPARE(s.FooterSummaryItems[0].Value.toDouble(), Suma_Precios(m));
        // The footer's own statement (the checks here ask in another form).
        const tContadorSql sumas(QRegularExpression(QStringLiteral("Select SUM\\(PrecioCompra\\) from BdLibros")));
        // A price changed.
        QVERIFY(d->Locate(QStringLiteral("sTitulo"), {QStringLiteral("Plain")}));
        Responder_Modal_De<TFormEditarLibro>([&](TFormEditarLibro* e) {
            e->Dataset()->FieldByName(QStringLiteral("PrecioCompra")).SetValue(40.1);
            e->BtnAceptarClick();
        });
        w.AccEditar->trigger();
        QCOMPARE(s.FooterSummaryItems[0].Value.toDouble(), Suma_Precios(m));
        // A new book with a price.
        Responder_Modal_De<TFormEditarLibro>([&](TFormEditarLibro* e) {
            e->edTitulo->Escribir_Texto(QStringLiteral("Zalacaín"));
            e->Dataset()->FieldByName(QStringLiteral("PrecioCompra")).SetValue(3.3);
            e->BtnAceptarClick();
        });
        tEventoMensaje nuevo(WM_OPERACION_REGISTRO, orNuevo, 0);
        QCoreApplication::sendEvent(&w, &nuevo);
        QCOMPARE(s.FooterSummaryItems[0].Value.toDouble(), Suma_Precios(m));
        QCoreApplication::processEvents();
        QCOMPARE(sumas.Cuenta(), 0);
        // Under another condition the footer is counted again, for that condition.
        w.edFiltroTitulo->setText(QStringLiteral("cotton"));
        w.Aplicar_Filtro_Titulo();
        QTRY_VERIFY(sumas.Cuenta() == 1 && !s.FooterSummaryItems.at(0).Value.isNull());
        QCOMPARE(s.FooterSummaryItems[0].Value.toDouble(),
                 m.DbBds->Conexion()
                     .Valor(QStringLiteral("select coalesce(sum(PrecioCompra), 0) from BdLibros where sTitulo like '%Cotton%'"))
                     .toDouble());
    }

    // Read anew (the navigator's refresh), the list shows what another session changed, and so
    // does its footer, under the same condition.
    void pie_tras_refrescar_data() { Motores(); }
    void pie_tras_refrescar() {
        MODULO_CON(p, kOpcionesModulo);
        Fixture(m);
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.show();
        tDataset* d = w.Ds->DataSet();
        tSumarioVista& s = w.gvTable->DataController()->Summary();
        QTRY_VERIFY(w.Pie_Al_Dia());
        const double antes = Suma_Precios(m);
        QCOMPARE(s.FooterSummaryItems[0].Value.toDouble(), antes);
        // Written past the list, as another user's change reaches the database.
        m.DbBds->Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET PrecioCompra = coalesce(PrecioCompra, 0) + 100"));
        QVERIFY(Suma_Precios(m) != antes);
        d->Refresh();
        QTRY_VERIFY(w.Pie_Al_Dia());
        QCOMPARE(s.FooterSummaryItems[0].Value.toDouble(), Suma_Precios(m));
        QVERIFY2(avisos.Textos.isEmpty(), qPrintable(avisos.Textos.join(QLatin1Char('\n'))));
    }

    // Under a condition the list counts its books and sums their prices in one statement: the
    // footer shows the sum with the rows, before any paint, and no statement of its own runs; it
    // follows a save, and is the right sum again under the next condition. Without a condition
    // (counted from an index, without the rows) the footer's own statement sums after the paint.
    void pie_con_cuenta_de_lista_data() { Motores(); }
    void pie_con_cuenta_de_lista() {
        MODULO_CON(p, kOpcionesModulo);
        Fixture(m);
        // More books under each title filter than a page of the list: their count is a statement.
        for (int i = 1; i <= 300; ++i)
            Insertar(m, QStringLiteral("BdLibros"), {QStringLiteral("sTitulo"), QStringLiteral("PrecioCompra")},
                     {QStringLiteral("Book %1 %2").arg(i, 3, 10, QLatin1Char('0')).arg(i % 2 ? QLatin1String("lake") : QLatin1String("river")),
                      i % 5 ? QVariant(i * 0.5) : QVariant()});
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.show();
        tDataset* d = w.Ds->DataSet();
        tSumarioVista& s = w.gvTable->DataController()->Summary();
        const auto suma = [&](const QString& Texto) {
            return m.DbBds->Conexion()
                .Valor(QStringLiteral("select coalesce(sum(PrecioCompra), 0) from BdLibros") +
                       (Texto.isEmpty() ? QString() : QStringLiteral(" where sTitulo like '%%1%'").arg(Texto)))
                .toDouble();
        };
        QTRY_VERIFY(w.Pie_Al_Dia());
        QCOMPARE(s.FooterSummaryItems[0].Value.toDouble(), suma(QString()));
        const tContadorSql sumas(QRegularExpression(QStringLiteral("Select SUM\\(PrecioCompra\\) from BdLibros")));
        const auto filtrar = [&](const QString& Texto) {
            w.edFiltroTitulo->setText(Texto);
            w.Aplicar_Filtro_Titulo();
        };
        for (const QString& texto : {QStringLiteral("river"), QStringLiteral("lake")}) {
            filtrar(texto);
            QVERIFY(d->RecordCount() > 100);
            // Known before the rows are painted.
            QVERIFY(w.Pie_Al_Dia());
            QCOMPARE(s.FooterSummaryItems[0].Value.toDouble(), suma(texto));
            QCoreApplication::processEvents();
            QCOMPARE(sumas.Cuenta(), 0);
        }
        // A price changed in the editor: the footer follows the book.
        QVERIFY(d->Locate(QStringLiteral("sTitulo"), {QStringLiteral("Book 005 lake")}));
        Responder_Modal_De<TFormEditarLibro>([&](TFormEditarLibro* e) {
            e->Dataset()->FieldByName(QStringLiteral("PrecioCompra")).SetValue(40.1);
            e->BtnAceptarClick();
        });
        w.AccEditar->trigger();
        QCOMPARE(s.FooterSummaryItems[0].Value.toDouble(), suma(QStringLiteral("lake")));
        QCoreApplication::processEvents();
        QCOMPARE(sumas.Cuenta(), 0);
        filtrar(QStringLiteral("river"));
        QVERIFY(w.Pie_Al_Dia());
        QCOMPARE(s.FooterSummaryItems[0].Value.toDouble(), suma(QStringLiteral("river")));
        // No condition: the footer's own statement, after the paint.
        filtrar(QString());
        QTRY_VERIFY(sumas.Cuenta() == 1 && w.Pie_Al_Dia());
        QCOMPARE(s.FooterSummaryItems[0].Value.toDouble(), suma(QString()));
        QVERIFY2(avisos.Avisos.isEmpty(), qPrintable(avisos.Textos.join(QLatin1Char('|'))));
    }

    // A book saved in the editor, or an author chosen in the filter bar, paints the list's rows
    // and the information pane once each, from the command to the window at rest: the rows the
    // list reads while it paints do not tell the pane that the data changed, the rows read again
    // keep their columns' widths, and the pane's rows shown as they were are not laid out again.
    void pinta_una_vez_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("autor");
        for (const char* motor : {"sqlite", "postgres"}) {
            QTest::addRow("%s book saved", motor) << motor << false;
            QTest::addRow("%s author chosen", motor) << motor << true;
        }
    }
    void pinta_una_vez() {
        MODULO_CON(p, kOpcionesModulo);
        QFETCH(bool, autor);
        const qint64 id_autor = Fixture(m).first;
        // A new price, not a first one, of a book saved before: the pane keeps the same rows.
        m.DbBds->Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET PrecioCompra = Id * 1.25, FechaModif = ?"),
                              {QDateTime(QDate(2026, 1, 5), QTime(10, 0))});
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.resize(1000, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* tabla = dynamic_cast<tVistaTablaGrid*>(w.gvTable);
        QVERIFY(tabla && tabla->Tabla());
        QWidget* filas = tabla->Tabla()->viewport();
        QWidget* panel = w.cxVerticalGrid->Vista()->viewport();
        tCuentaPintado pintado({filas, panel});
        tDataset* d = w.Ds->DataSet();
        QVERIFY(d->Locate(QStringLiteral("sTitulo"), {QStringLiteral("O'Brien Stories")}));
        QVERIFY(Reposo(w));
        if (autor) {
            pintado.Contando = true;
            w.Elegir_Filtro(0, id_autor);
            QVERIFY(Reposo(w));
            QCOMPARE(int(d->RecordCount()), 2);
        } else {
            Responder_Modal_De<TFormEditarLibro>([&](TFormEditarLibro* e) {
                e->Dataset()->FieldByName(QStringLiteral("PrecioCompra")).SetValue(40.1);
                pintado.Contando = true;
                e->BtnAceptarClick();
            });
            w.AccEditar->trigger();
            QVERIFY(Reposo(w));
            QCOMPARE(m.DbBds->Conexion()
                         .Valor(QStringLiteral("select PrecioCompra from BdLibros where sTitulo = 'O''Brien Stories'"))
                         .toDouble(),
                     40.1);
        }
        QCOMPARE(pintado.Pintados[filas], 1);
        QCOMPARE(pintado.Pintados[panel], 1);
    }

    // After a filter, or a move made with the list's controls off, the list stands on the record
    // kept (when the filter keeps it) or its first, the information pane shows that record with
    // the spreadsheet page marked as the record has one, and the count shows the list's rows;
    // the pane asks the database about the record once, though the grid's first paint reads the
    // rows and comes back to it.
    void panel_tras_filtro_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("desde");     // the book the list stands on before
        QTest::addColumn<int>("filtro");        // 0 title text, 1 the first author, 2 state, 3 a move with the controls off
        QTest::addColumn<QString>("valor");     // the title text, the state's index, the book moved to ("a|b": to a, then b)
        QTest::addColumn<QString>("titulo");    // the book shown after
        QTest::addColumn<int>("filas");
        QTest::addColumn<bool>("hoja");         // the spreadsheet page marked
        for (const char* motor : {"sqlite", "postgres"}) {
            QTest::addRow("%s title keeps the book", motor) << motor << "O'Brien Stories" << 0 << "o'brien" << "O'Brien Stories" << 1 << true;
            QTest::addRow("%s title reaches the book", motor) << motor << "Plain" << 0 << "stories" << "O'Brien Stories" << 1 << true;
            QTest::addRow("%s title leaves the book", motor) << motor << "O'Brien Stories" << 0 << "100%" << "100% Cotton" << 1 << false;
            QTest::addRow("%s title matches none", motor) << motor << "O'Brien Stories" << 0 << "zzz" << "" << 0 << false;
            QTest::addRow("%s author keeps the book", motor) << motor << "O'Brien Stories" << 1 << "" << "O'Brien Stories" << 2 << true;
            QTest::addRow("%s state read", motor) << motor << "Plain" << 2 << "1" << "O'Brien Stories" << 1 << true;
            QTest::addRow("%s moved away", motor) << motor << "O'Brien Stories" << 3 << "Plain" << "Plain" << 6 << false;
            QTest::addRow("%s moved to the book", motor) << motor << "Plain" << 3 << "O'Brien Stories" << "O'Brien Stories" << 6 << true;
            QTest::addRow("%s moved away and back", motor) << motor << "O'Brien Stories" << 3 << "Plain|O'Brien Stories"
                                                           << "O'Brien Stories" << 6 << true;
        }
    }
    void panel_tras_filtro() {
        MODULO_CON(p, kOpcionesModulo);
        QFETCH(QString, desde);
        QFETCH(int, filtro);
        QFETCH(QString, valor);
        QFETCH(QString, titulo);
        QFETCH(int, filas);
        QFETCH(bool, hoja);
        const qint64 id_autor = Fixture(m).first;
        const qint64 id_hoja =
            m.DbBds->Conexion().Valor(QStringLiteral("SELECT Id FROM BdLibros WHERE sTitulo = 'O''Brien Stories'")).toLongLong();
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdBlobs (TipoBlob, pFuncion, pRegistro, sNombre) VALUES (2, 1, ?, 'Sheet')"),
                              {id_hoja});
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.resize(1000, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tDataset* d = w.Ds->DataSet();
        QVERIFY(d->Locate(QStringLiteral("sTitulo"), {desde}));
        QVERIFY(Reposo(w));
        const int pagina_hoja = w.pcInfo->indexOf(w.tsHojaCalc);
        QVERIFY(pagina_hoja >= 0);
        QCOMPARE(Pestana_Marcada(w.pcInfo, pagina_hoja), desde == QLatin1String("O'Brien Stories"));
        const tContadorSql preguntas(QRegularExpression(QStringLiteral("from BdBlobs where pFuncion")));
        switch (filtro) {
            case 0:
                w.edFiltroTitulo->setText(valor);
                w.Aplicar_Filtro_Titulo();
                break;
            case 1: w.Elegir_Filtro(0, id_autor); break;
            case 2:
                w.cbEstado->setCurrentIndex(valor.toInt());
                Q_EMIT w.cbEstado->activated(valor.toInt());
                break;
            default:
                d->DisableControls();
                for (const QString& t : valor.split(QLatin1Char('|'))) QVERIFY(d->Locate(QStringLiteral("sTitulo"), {t}));
                d->EnableControls();
        }
        QVERIFY(Reposo(w));
        QCOMPARE(int(d->RecordCount()), filas);
        QCOMPARE(w.PanelNumReg->text(), QString::number(filas));
        QCOMPARE(d->IsEmpty() ? QString() : d->FieldByName(QStringLiteral("sTitulo")).AsString(), titulo);
        QCOMPARE(w.cxVerticalGrid->Texto(w.cxVerticalGrid->RowByFieldName(QStringLiteral("sTitulo"))), titulo);
        QCOMPARE(Pestana_Marcada(w.pcInfo, pagina_hoja), hoja);
        // Asked once for a record reached; a list left without rows, or back where it was, has
        // none to ask about.
        const bool mismo = filtro == 3 && valor.section(QLatin1Char('|'), -1) == desde;
        QCOMPARE(preguntas.Cuenta(), filas == 0 || mismo ? 0 : 1);
    }

    // The footer's sum runs on a connection of its own, so the window answers while it runs,
    // and closing the window while it runs stops it and returns; nothing is reported and
    // nothing stays running. On the server another user holds the books table, so the sum
    // waits for it for as long as the test likes; on SQLite the sum has a few hundred thousand
    // books to go through.
    void cerrar_con_suma_en_curso_data() { Motores(); }
    void cerrar_con_suma_en_curso() {
        MODULO_CON(p, kOpcionesModulo);
        Fixture(m);
        const bool servidor = m.DbBds->Motor() == tMotor::Postgres;
        // Untitled: the books only weigh on the sum, and a title would cost the two indexes that
        // compare titles without regard to case most of the insert's time.
        if (!servidor)
            m.DbBds->Ejecutar_Sql(QStringLiteral(
                "INSERT INTO BdLibros (sTitulo, PrecioCompra) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                "FROM n WHERE i < 300000) SELECT NULL, i * 0.5 FROM n"));
        m.DbBds->Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET PrecioCompra = Id * 1.25 WHERE PrecioCompra IS NULL"));
        tGrabadorAvisos avisos;
        const tContadorSql sumas(QRegularExpression(QStringLiteral("Select SUM\\(PrecioCompra\\) from BdLibros")));
        auto w = std::make_unique<TFormLibros>(nullptr, 1, 0, false);
        w->show();
        tSumarioVista& s = w->gvTable->DataController()->Summary();
        QVERIFY(s.FooterSummaryItems.at(0).Value.isNull());
        std::unique_ptr<tConexion> otra;
        const auto en_curso = [&] {
            return p.Valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'Select SUM(PrecioCompra)%'"))
                .toLongLong();
        };
        if (servidor) {
            otra = Fabrica_Conexion(*m.DbBds)();
            otra->Ejecutar(QStringLiteral("BEGIN"));
            otra->Ejecutar(QStringLiteral("LOCK TABLE BdLibros IN ACCESS EXCLUSIVE MODE"));
        }
        // The sum is asked for once the rows are painted.
        QTRY_COMPARE(sumas.Cuenta(), 1);
        if (servidor) {
            QTRY_COMPARE(en_curso(), 1);
            // The window goes on taking events meanwhile.
            QTest::qWait(50);
            QVERIFY(s.FooterSummaryItems.at(0).Value.isNull());
        }
        w->close();
        w.reset();
        if (otra) {
            otra->Ejecutar(QStringLiteral("COMMIT"));
            otra.reset();
        }
        if (servidor) QTRY_COMPARE(en_curso(), 0);
        QCoreApplication::processEvents();
        QVERIFY2(avisos.Avisos.isEmpty(), qPrintable(avisos.Textos.join(QLatin1Char('|'))));
        QCOMPARE(sumas.Cuenta(), 1);
        // The window comes back with its footer, the sum of every book.
        TFormLibros otra_vez(nullptr, 1, 0, false);
        otra_vez.show();
        tSumarioVista& s2 = otra_vez.gvTable->DataController()->Summary();
        QTRY_VERIFY(!s2.FooterSummaryItems.at(0).Value.isNull());
        QCOMPARE(s2.FooterSummaryItems[0].Value.toDouble(), p.Valor(QStringLiteral("SELECT sum(PrecioCompra) FROM BdLibros")).toDouble());
    }

    // The editor opens on the list's book at the list's place: its twin reads the list's rows in
    // the list's order and stands where the list stands, with no count of the rows before it.
    // A filtered list gives the twin its condition too.
    void editor_en_lugar_de_lista_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("titulo");
        for (const char* motor : {"sqlite", "postgres"}) {
            QTest::addRow("%s whole list", motor) << motor << "" << "Lent Undated";
            QTest::addRow("%s filtered", motor) << motor << "cotton" << "1000 Cotton";
        }
    }
    void editor_en_lugar_de_lista() {
        MODULO_CON(p, kOpcionesModulo);
        QFETCH(QString, filtro);
        QFETCH(QString, titulo);
        Fixture(m);
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.show();
        if (!filtro.isEmpty()) {
            w.edFiltroTitulo->setText(filtro);
            w.Aplicar_Filtro_Titulo();
        }
        tDataset* d = w.Ds->DataSet();
        QVERIFY(d->Locate(QStringLiteral("sTitulo"), {titulo}));
        const qint64 lugar = d->RecNo();
        QVERIFY(lugar > 1);
        // Rows of the books counted (the editor's own counts of attachments aside).
        const tContadorSql cuentas(QRegularExpression(QStringLiteral("count\\(\\*\\) from \\(select \\* from BdLibros"),
                                                      QRegularExpression::CaseInsensitiveOption));
        qint64 en_editor = -1;
        QString visto, siguiente;
        Responder_Modal_De<TFormEditarLibro>([&](TFormEditarLibro* e) {
            tDataset* vivo = e->Dataset();
            en_editor = vivo->RecNo();
            visto = vivo->FieldByName(QStringLiteral("sTitulo")).AsString();
            // The rows beside it are the list's rows beside it.
            vivo->Next();
            siguiente = vivo->Eof() ? QString() : vivo->FieldByName(QStringLiteral("sTitulo")).AsString();
            vivo->Prior();
            e->reject();
        });
        w.AccEditar->trigger();
        QCOMPARE(visto, titulo);
        QCOMPARE(en_editor, lugar);
        QCOMPARE(cuentas.Cuenta(), 0);
        d->Next();
        QCOMPARE(siguiente, d->Eof() ? QString() : d->FieldByName(QStringLiteral("sTitulo")).AsString());
    }

    // A book deleted through the window's command: the list leaves it out and stands on a
    // neighbour, and the count and the footer's sum are those of the books left.
    void borrar_libro_data() { Motores(); }
    void borrar_libro() {
        MODULO_CON(p, kOpcionesModulo);
        Fixture(m);
        m.DbBds->Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET PrecioCompra = Id * 1.25"));
        TFormLibros w(nullptr, 1, 0, false);
        w.show();
        tDataset* d = w.Ds->DataSet();
        tSumarioVista& s = w.gvTable->DataController()->Summary();
        const auto valor = [&](const char* Sql) { return m.DbBds->Conexion().Valor(QLatin1String(Sql)); };
        QTRY_VERIFY(!s.FooterSummaryItems.at(0).Value.isNull());
        QVERIFY(d->Locate(QStringLiteral("sTitulo"), {QStringLiteral("Lent Undated")}));
        const qint64 id = d->FieldByName(QStringLiteral("Id")).AsInteger();
        tGrabadorAvisos avisos({true, true, true});
        Opciones.fConfirmarBorrado = 1;
        Opciones.fVerDatosBorrado = 0;
        QVERIFY(w.AccEliminar->isEnabled());
        w.AccEliminar->trigger();
        QTRY_VERIFY(!s.FooterSummaryItems.at(0).Value.isNull());
        QVERIFY(!avisos.Avisos.isEmpty());
        QCOMPARE(valor("select count(*) from BdLibros").toInt(), 5);
        QCOMPARE(m.DbBds->Conexion().Valor(QStringLiteral("select count(*) from BdLibros where Id = ?"), {id}).toInt(), 0);
        QCOMPARE(int(d->RecordCount()), 5);
        QCOMPARE(w.PanelNumReg->text(), QStringLiteral("5"));
        QVERIFY(!Titulos(d).contains(QStringLiteral("Lent Undated")));
        QCOMPARE(s.FooterSummaryItems[0].Value.toDouble(), valor("select sum(PrecioCompra) from BdLibros").toDouble());
        // Answered no, nothing goes.
        QVERIFY(d->Locate(QStringLiteral("sTitulo"), {QStringLiteral("Plain")}));
        tGrabadorAvisos no({false, false});
        w.AccEliminar->trigger();
        QCOMPARE(valor("select count(*) from BdLibros").toInt(), 5);
        QCOMPARE(int(d->RecordCount()), 5);
    }

    // A book added through the editor is the record the list then stands on, wherever the list's
    // order puts it, and the rows around it are the ones the order gives. The grid is told of
    // the one row inserted, not of all its rows anew: its rows, its current row and its footer
    // (the count and the price's sum) are those of the list with the book, also under a title
    // filter the book does not meet (the list shows what was just added, where its order puts it).
    void nuevo_libro_seleccionado_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("anterior");
        QTest::addColumn<QString>("siguiente");
        for (const char* motor : {"sqlite", "postgres"}) {
            QTest::addRow("%s before the current", motor) << motor << "" << "Aardvark" << "1000 Cotton" << "Árbol de la ciencia";
            QTest::addRow("%s after the current", motor) << motor << "" << "Zola" << "Plain" << "";
            QTest::addRow("%s first", motor) << motor << "" << "0 Zero" << "" << "100% Cotton";
            QTest::addRow("%s first of a filtered list", motor) << motor << "cotton" << "0 Cotton" << "" << "100% Cotton";
            QTest::addRow("%s filtered out", motor) << motor << "cotton" << "Zola" << "1000 Cotton" << "";
        }
    }
    void nuevo_libro_seleccionado() {
        MODULO_CON(p, kOpcionesModulo);
        QFETCH(QString, filtro);
        QFETCH(QString, titulo);
        QFETCH(QString, anterior);
        QFETCH(QString, siguiente);
        Fixture(m);
        m.DbBds->Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET PrecioCompra = Id * 1.25"));
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.show();
        tDataset* d = w.Ds->DataSet();
        if (!filtro.isEmpty()) {
            w.edFiltroTitulo->setText(filtro);
            w.Aplicar_Filtro_Titulo();
        }
        QVERIFY(d->Locate(QStringLiteral("sTitulo"), {filtro.isEmpty() ? QStringLiteral("Lent Undated") : QStringLiteral("1000 Cotton")}));
        QVERIFY(Reposo(w));
        const int antes = int(d->RecordCount());
        tSumarioVista& s = w.gvTable->DataController()->Summary();
        const double suma = s.FooterSummaryItems.at(0).Value.toDouble();
        tModeloGrid* modelo = w.gvTable->Modelo();
        QAbstractItemModelTester probador(modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reinicios(modelo, &QAbstractItemModel::modelReset);
        QSignalSpy insertadas(modelo, &QAbstractItemModel::rowsInserted);
        const auto titulo_actual = [d]() { return d->FieldByName(QStringLiteral("sTitulo")).AsString(); };
        Responder_Modal_De<TFormEditarLibro>([&](TFormEditarLibro* e) {
            e->edTitulo->Escribir_Texto(titulo);
            e->Dataset()->FieldByName(QStringLiteral("PrecioCompra")).SetValue(2.5);
            e->BtnAceptarClick();
        });
        tEventoMensaje nuevo(WM_OPERACION_REGISTRO, orNuevo, 0);
        QCoreApplication::sendEvent(&w, &nuevo);
        QVERIFY(Reposo(w));
        QCOMPARE(int(d->RecordCount()), antes + 1);
        QCOMPARE(titulo_actual(), titulo);
        const int fila = int(d->RecNo() - 1);
        QCOMPARE(reinicios.count(), 0);
        QCOMPARE(insertadas.count(), 1);
        QCOMPARE(insertadas.at(0).at(1).toInt(), fila);
        QCOMPARE(insertadas.at(0).at(2).toInt(), fila);
        // The grid's rows are the list's, in its order; its selection and the information pane
        // follow the list onto the new book; the footer counts and sums it.
        QCOMPARE(modelo->rowCount(), antes + 1);
        const int columna = w.gvTable->GetColumnByFieldName(QStringLiteral("sTitulo"))->Index();
        const auto texto_fila = [&](int Fila) {
            return Fila < 0 || Fila >= modelo->rowCount() ? QString() : modelo->index(Fila, columna).data().toString();
        };
        QCOMPARE(texto_fila(fila), titulo);
        QCOMPARE(texto_fila(fila - 1), anterior);
        QCOMPARE(texto_fila(fila + 1), siguiente);
        QCOMPARE(w.cxGrid->ActiveView()->FocusedRow(), fila);
        QCOMPARE(w.cxVerticalGrid->Texto(w.cxVerticalGrid->RowByFieldName(QStringLiteral("sTitulo"))), titulo);
        QCOMPARE(w.PanelNumReg->text(), QString::number(antes + 1));
        QCOMPARE(s.FooterSummaryItems.at(0).Value.toDouble(), suma + 2.5);
        const tMarcador aqui = d->GetBookmark();
        d->Prior();
        QCOMPARE(d->Bof() ? QString() : titulo_actual(), anterior);
        d->GotoBookmark(aqui);
        d->Next();
        QCOMPARE(d->Eof() ? QString() : titulo_actual(), siguiente);
        // Every row the grid shows is the list's row at its place.
        for (int i = 0; i < modelo->rowCount(); ++i) {
            d->SetRecNo(i + 1);
            QCOMPARE(texto_fila(i), titulo_actual());
        }
        QVERIFY2(avisos.Textos.isEmpty(), qPrintable(avisos.Textos.join(QLatin1Char('\n'))));
    }

    // The merged menu and the grid's two views; the main menu's copy of the pages follows them.
    void menus_y_vistas() {
        tModuloPrueba p(QStringLiteral("sqlite"), kOpcionesModulo);
        Fixture(*p.Modulo);
        tGrabadorAvisos avisos;
        TFormLibros w(nullptr, 1, 0, false);
        w.show();
        QCOMPARE(w.Fusionar_Menu(), w.MainMenu);
        QVERIFY(w.MainMenu->actions().contains(w.AccVerBarraFiltros));
        QCOMPARE(w.OpcMenuVentanaInfo->actions().size(), w.MenuInfo->actions().size());
        w.OpcMenuVentanaInfo->actions().at(2)->trigger();
        QCOMPARE(w.Pagina_Info(), 2);
        QVERIFY(w.OpcMenuVentanaInfo->actions().at(2)->isChecked());
        QCOMPARE(w.cxGrid->ViewCount(), 2);
        QCOMPARE(w.AccVer->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_J));
        // Hiding the bar toggles the command's text.
        w.AccVerBarraFiltros->trigger();
        QVERIFY(!w.PanelFiltros->isVisibleTo(&w));
        QCOMPARE(w.AccVerBarraFiltros->text(), QStringLiteral("Show filters panel"));
    }
};

QTEST_MAIN(tst_Libros)
#include "tst_Libros.moc"
