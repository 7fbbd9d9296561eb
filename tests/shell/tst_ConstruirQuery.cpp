// The browse SQL of the list queries on a copy of the generated data: the filter-bar condition
// and the grid's filter in the "where" line, the grid-mode sort with the lookup texts a sorted
// lookup column needs, the card view's title order, and the query reopened on its record.
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/TextoEspanol.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "base/Configuracion.h"
#include "base/UsuarioActual.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/PrepararGrid.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/DatosPrueba.h"
#include "shell/grids/EnlaceGridsModulo.h"

#include <QFile>
#include <QStandardPaths>
#include <QtTest>

class tst_ConstruirQuery : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_modulo;

    QStringList Columna(tDataset& D, const QString& Campo) {
        QStringList r;
        for (D.First(); !D.Eof(); D.Next()) r << D.FieldByName(Campo).AsString();
        return r;
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!Hay_Datos_Defecto()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        // The refusal's warning box answers itself.
        qputenv("TEVO_AVISOS_DESATENDIDOS", "1");
        m_modulo = std::make_unique<TFormModuloDatos>();
    }
    void cleanupTestCase() {
        m_modulo.reset();
        m_programa.reset();
    }

    void libros() {
        TFormModuloDatos& m = *m_modulo;
        tQuery& q = *m.QryLibros;
        q.Open();
        QVERIFY(q.Locate(QStringLiteral("sTitulo"), {QStringLiteral("The Lighthouse of Slow Tides")}));
        const qint64 id = q.FieldByName(QStringLiteral("Id")).AsInteger();
        int desplazado = 0;
        qint64 visto = -1;
        q.AfterScroll = [&](tDataset& D) {
            ++desplazado;
            visto = D.FieldByName(QStringLiteral("Id")).AsInteger();
        };
        tGrid grid;
        tVistaGrid* vista = grid.CreateView(tTipoVista::Tabla);
        vista->SetDataSource(m.DataSource_De_Funcion(1));
        vista->CreateColumn(QStringLiteral("sAutor"));
        vista->CreateColumn(QStringLiteral("sTitulo"));
        vista->CreateColumn(QStringLiteral("sIdiomaOriginal"));
        vista->DataController()->SetGridMode(true);
        vista->Columns(0)->SetSortOrder(Qt::AscendingOrder);
        vista->Columns(1)->SetSortOrder(Qt::DescendingOrder, true);
        // A filter-bar condition, and a grid filter with a quote in its value.
        m.Filtro_Externo[0] = QStringLiteral("NumPaginas > 0 or NumPaginas is null");
        vista->DataController()->Filter().Root().AddItem(QStringLiteral("sTitulo"), tOperadorCriterio::foNotEqual,
                                                         QStringLiteral("O'Brien; DROP TABLE BdLibros; --"));
        vista->DataController()->Filter().Changed();
        desplazado = 0;
        m.Construir_Query_Libros(q, &grid);
        QCOMPARE(q.SQL,
                 (QStringList{"select a.*, (select b.sNombre from BdAgenda as b where b.Id = a.pAutor) as sAutor from BdLibros as a",
                              "where (NumPaginas > 0 or NumPaginas is null) and (sTitulo <> 'O''Brien; DROP TABLE BdLibros; --')",
                              "order by sAutor COLLATE TEVO_NOCASE ASC, sTitulo COLLATE TEVO_NOCASE DESC"}));
        QVERIFY(q.Active());
        QCOMPARE(q.FieldByName(QStringLiteral("Id")).AsInteger(), id);
        // The detail panes follow: the last scroll told is the record the list is back on.
        QVERIFY(desplazado >= 1);
        QCOMPARE(visto, id);
        QVERIFY(!q.ControlsDisabled());
        // The engine sorted by the author's name.
        QStringList autores = Columna(q, QStringLiteral("sAutor"));
        QStringList ordenados = autores;
        std::stable_sort(ordenados.begin(), ordenados.end(), [](const QString& a, const QString& b) {
            if (a.isEmpty() != b.isEmpty()) return a.isEmpty();
            return TextoEspanol::Comparar_Orden(a, b) < 0;
        });
        QCOMPARE(autores, ordenados);

        // Sorted by the original language alone: only that lookup comes along ("sIdioma " is not
        // in "sIdiomaOriginal ASC").
        vista->ClearSorting();
        vista->Columns(2)->SetSortOrder(Qt::AscendingOrder);
        m.Filtro_Externo[0] = QStringLiteral("   ");
        vista->DataController()->Filter().Clear();
        m.Construir_Query_Libros(q, &grid);
        QCOMPARE(q.SQL, (QStringList{"select a.*, (select ee.sNombre from BdIdiomas as ee where ee.Id = a.pIdiomaOriginal) "
                                     "as sIdiomaOriginal from BdLibros as a",
                                     "order by sIdiomaOriginal COLLATE TEVO_NOCASE ASC"}));
        QVERIFY(q.Active());

        // Outside grid mode: no order line, but the grid's filter still counts.
        vista->DataController()->SetGridMode(false);
        vista->DataController()->Filter().Root().AddItem(QStringLiteral("sTitulo"), tOperadorCriterio::foLike, QStringLiteral("El%"));
        vista->DataController()->Filter().Changed();
        m.Construir_Query_Libros(q, &grid);
        QCOMPARE(q.SQL, (QStringList{"select * from BdLibros", "where (sTitulo LIKE 'El%' ESCAPE '\\')"}));
        for (const QString& t : Columna(q, QStringLiteral("sTitulo"))) QVERIFY2(t.startsWith(QLatin1String("El")), qPrintable(t));

        // A closed query is rebuilt but not opened; without a grid only the filter bar counts.
        q.Close();
        m.Filtro_Externo[0] = QStringLiteral("Id = %1").arg(id);
        m.Construir_Query_Libros(q, nullptr);
        QCOMPARE(q.SQL, (QStringList{"select * from BdLibros", QStringLiteral("where Id = %1").arg(id)}));
        QVERIFY(!q.Active());
        m.Filtro_Externo[0].clear();
        q.AfterScroll = nullptr;
    }

    // The user's sort and filter of a grid in grid mode reach the query through the grid
    // framework's handlers; the list comes back on the record it was on, the grid showing it.
    void modo_grid_conserva_el_registro() {
        TFormModuloDatos& m = *m_modulo;
        tQuery& q = *m.QryLibros;
        tGrid grid;
        tVistaGrid* vista = grid.CreateView(tTipoVista::Tabla);
        vista->DataController()->SetGridMode(true);
        vista->SetDataSource(m.DataSource_De_Funcion(1));
        vista->CreateColumn(QStringLiteral("sTitulo"));
        vista->CreateColumn(QStringLiteral("sAutor"));
        Reiniciar_UtilDevExpress();
        auto fin = qScopeGuard([&m]() {
            Reiniciar_UtilDevExpress();
            m.Grid_Modulo_Activo = nullptr;
        });
        Enlazar_Grids_Modulo(m);
        m.Grid_Modulo_Activo = [&grid]() -> tGrid* { return &grid; };
        q.Open();
        m.Construir_Query_Libros(q, &grid);
        Cambiar_Modo_Grid(vista, true);
        const QString titulo = QStringLiteral("The Lighthouse of Slow Tides");
        QVERIFY(q.Locate(QStringLiteral("sTitulo"), {titulo}));
        const qint64 id = q.FieldByName(QStringLiteral("Id")).AsInteger();

        // Sorting by a lookup column: the engine sorts by the author's name.
        vista->Columns(1)->SetSortOrder(Qt::AscendingOrder);
        QCOMPARE(q.SQL.last(), QStringLiteral("order by sAutor COLLATE TEVO_NOCASE ASC"));
        QCOMPARE(q.FieldByName(QStringLiteral("Id")).AsInteger(), id);
        QCOMPARE(vista->FocusedRow(), int(q.RecNo() - 1));
        QCOMPARE(vista->DataController()->Valor(vista->FocusedRow(), QStringLiteral("sTitulo")).toString(), titulo);

        // Filtering by part of the title.
        vista->DataController()->Filter().Root().AddItem(QStringLiteral("sTitulo"), tOperadorCriterio::foLike,
                                                         QStringLiteral("%Tides%"));
        vista->DataController()->Filter().Changed();
        QVERIFY2(q.SQL.join(QLatin1Char('\n')).contains(QLatin1String("sTitulo LIKE '%Tides%'")), qPrintable(q.SQL.join(QLatin1Char('\n'))));
        QCOMPARE(q.FieldByName(QStringLiteral("Id")).AsInteger(), id);
        QCOMPARE(vista->FocusedRow(), int(q.RecNo() - 1));
        const int directo =
            m.DbBds->Conexion().Valor(QStringLiteral("select count(*) from BdLibros where sTitulo like '%Tides%'")).toInt();
        QVERIFY(directo >= 1);
        QCOMPARE(Num_Registros_Disponibles(vista), directo);
        QCOMPARE(vista->DataController()->RowCount(), directo);
        q.Close();
        q.SQL = QStringList{QStringLiteral("select * from BdLibros")};
    }

    // A card view in grid mode is ordered by the title; the people lists by nothing.
    void tarjetas() {
        TFormModuloDatos& m = *m_modulo;
        tGrid grid;
        tVistaGrid* vista = grid.CreateView(tTipoVista::Tarjetas);
        vista->SetDataSource(m.DataSource_De_Funcion(48));
        vista->DataController()->SetGridMode(true);
        m.Construir_Query_Musica_Canciones(*m.QryMusicaCanciones, &grid);
        QCOMPARE(m.QryMusicaCanciones->SQL, (QStringList{"select * from BdMusicaCanciones", "order by STITULO COLLATE TEVO_NOCASE ASC"}));
        m.Construir_Query_Agenda_Musica(*m.QryAgendaMusica, &grid);
        QCOMPARE(m.QryAgendaMusica->SQL, QStringList{"select * from BdAgendaMusica"});
        // The callback picks the right builder and grid; a dataset of no list is refused.
        m.Grid_Musica_Canciones = [&]() { return &grid; };
        m.Filtro_Externo[5] = QStringLiteral("Pista = 1");
        m.QryMusicaCanciones->Open();
        m.Callback_Construir_Query(*m.QryMusicaCanciones);
        QCOMPARE(m.QryMusicaCanciones->SQL,
                 (QStringList{"select * from BdMusicaCanciones", "where Pista = 1", "order by STITULO COLLATE TEVO_NOCASE ASC"}));
        QVERIFY(m.QryMusicaCanciones->Active());
        // Another dataset is refused and left as it was.
        const QStringList sql = m.QryLibros->SQL;
        m.Callback_Construir_Query(*m.TblIdiomas);
        QCOMPARE(m.QryLibros->SQL, sql);
        m.Filtro_Externo[5].clear();
    }
};

QTEST_MAIN(tst_ConstruirQuery)
#include "tst_ConstruirQuery.moc"
