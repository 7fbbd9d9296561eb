// Work on many records at once, on both engines: deleting what a list shows (both questions, the
// count guard, one transaction with the attachments), an album's songs, and the rows the program
// writes on its first run and for data older than 1.70, which a second run never repeats.
#include "data/EstructuraBd.h"
#include "data/ModDatosAux.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Query.h"
#include "platform/grid/CriteriosFiltro.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "base/Avisos.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "base/UsuarioActual.h"
#include "shell/BorrarDisponibles.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/PrepararGrid.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "shell/grids/EnlaceGridsModulo.h"

#include <QStandardPaths>
#include <QtTest>

namespace {

// Audit fields are checked against a fixed clock; the lists are the data module's, without the
// server's rights of a list window.
constexpr unsigned kOpcionesModulo = tModuloPrueba::opRelojFijo;

qint64 Cuenta(TFormModuloDatos& m, const QString& Sql) { return m.DbBds->Conexion().Valor(Sql).toLongLong(); }

QStringList Nombres(TFormModuloDatos& m, const QString& Sql) {
    QStringList r;
    for (const tFila& f : m.DbBds->Conexion().Consultar(Sql)) r << f.at(0).toString();
    return r;
}

// Thirty books, each with one attachment: twenty "Mesa" books (the filter bar), twelve of them
// with one page (the grid's filter), so the list shows twelve.
void Libros(TFormModuloDatos& m) {
    for (int i = 0; i < 30; ++i) {
        const QString titulo = (i < 20 ? QStringLiteral("Mesa %1") : QStringLiteral("Otro %1")).arg(i, 2, 10, QLatin1Char('0'));
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, NumPaginas) VALUES (?, ?)"),
                              {titulo, i < 12 ? 1 : 2});
    }
    m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdBlobs (TipoBlob, pFuncion, pRegistro, sNombre) "
                                         "SELECT 1, 1, Id, sTitulo FROM BdLibros"));
}

}  // namespace

class tst_OperacionesRegistros : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }

    // The books list shows 12 of 30 (filter bar and grid filter). Both Yes: exactly those 12 and
    // their attachments go. No to either question: nothing. Another user's matching book (13
    // found): nothing, and the warning names the table. A failure on the seventh attachment:
    // nothing, and the failure passes on.
    void borrar_disponibles_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QList<bool>>("respuestas");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<int>("quedan");
        for (const char* mo : {"sqlite", "postgres"}) {
            QTest::addRow("%s si si", mo) << mo << QList<bool>{true, true} << "" << true << 18;
            QTest::addRow("%s no", mo) << mo << QList<bool>{false} << "" << false << 30;
            QTest::addRow("%s si no", mo) << mo << QList<bool>{true, false} << "" << false << 30;
            QTest::addRow("%s otro usuario", mo) << mo << QList<bool>{true, true} << "otro" << true << 31;
            QTest::addRow("%s fallo a mitad", mo) << mo << QList<bool>{true, true} << "fallo" << true << 30;
        }
        // A book another user is editing (its record lock held) stops the whole deletion.
        QTest::newRow("postgres bloqueado") << "postgres" << QList<bool>{true, true} << "bloqueado" << true << 30;
    }
    void borrar_disponibles() {
        QFETCH(QList<bool>, respuestas);
        QFETCH(QString, caso);
        QFETCH(bool, resultado);
        QFETCH(int, quedan);
        MODULO_CON(p, kOpcionesModulo);
        Libros(m);
        tGrid grid;
        tVistaGrid* vista = grid.CreateView(tTipoVista::Tabla);
        vista->DataController()->SetGridMode(true);
        vista->SetDataSource(m.DataSource_De_Funcion(1));
        vista->CreateColumn(QStringLiteral("sTitulo"))->SetSortOrder(Qt::AscendingOrder);
        vista->CreateColumn(QStringLiteral("NumPaginas"));
        Reiniciar_UtilDevExpress();
        auto fin_grids = qScopeGuard([]() { Reiniciar_UtilDevExpress(); });
        Enlazar_Grids_Modulo(m);
        m.Grid_Modulo_Activo = [&grid]() -> tGrid* { return &grid; };
        m.Filtro_Externo[0] = QStringLiteral("sTitulo like 'Mesa%'");
        m.QryLibros->Open();
        m.Construir_Query_Libros(*m.QryLibros, &grid);
        Cambiar_Modo_Grid(vista, true);
        // The grid's filter rebuilds the query, as a click in its filter row would.
        vista->DataController()->Filter().Root().AddItem(QStringLiteral("NumPaginas"), tOperadorCriterio::foEqual, 1);
        vista->DataController()->Filter().Changed();
        QCOMPARE(m.QryLibros->RecordCount(), 12);

        if (caso == QLatin1String("otro")) {
            auto otro = p.Otro_Usuario();
            otro->DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, NumPaginas) VALUES ('Mesa 99', 1)"));
        } else if (caso == QLatin1String("fallo")) {
            const qint64 septimo = Cuenta(m, QStringLiteral("SELECT Id FROM BdLibros WHERE sTitulo = 'Mesa 06'"));
            if (motor == QLatin1String("sqlite")) {
                m.DbBds->Conexion().Ejecutar(QStringLiteral("CREATE TRIGGER NoBorrar BEFORE DELETE ON BdBlobs WHEN "
                                                            "old.pRegistro = %1 BEGIN SELECT RAISE(ABORT, 'kept'); END")
                                                 .arg(septimo));
            } else {
                m.DbBds->Conexion().Ejecutar(QStringLiteral(
                    "CREATE FUNCTION no_borrar() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'kept'; END $$ LANGUAGE plpgsql"));
                m.DbBds->Conexion().Ejecutar(QStringLiteral("CREATE TRIGGER NoBorrar BEFORE DELETE ON BdBlobs FOR EACH ROW "
                                                            "WHEN (old.pRegistro = %1) EXECUTE FUNCTION no_borrar()")
                                                 .arg(septimo));
            }
        }

        std::unique_ptr<TFormModuloDatos> editor;
        if (caso == QLatin1String("bloqueado")) {
            editor = p.Otro_Usuario();
            QVERIFY(editor->DbBds->Conexion().Intentar_Bloqueo(
                QStringLiteral("BdLibros"), Cuenta(m, QStringLiteral("SELECT Id FROM BdLibros WHERE sTitulo = 'Mesa 09'"))));
        }
        tGrabadorAvisos avisos(std::deque<bool>(respuestas.begin(), respuestas.end()));
        avisos.No_Sin_Guion = true;
        bool r = false, fallo = false;
        try {
            r = Borrar_Registros_Disponibles(m, 1, &grid, 0);
        } catch (const std::exception&) {
            fallo = true;
        }
        QCOMPARE(fallo, caso == QLatin1String("fallo") || caso == QLatin1String("bloqueado"));
        if (!fallo) QCOMPARE(r, resultado);
        QCOMPARE(avisos.Respuestas_Pendientes(), 0);
        QCOMPARE(avisos.Avisos.first().Titulo, QStringLiteral("Delete available records"));
        QVERIFY(avisos.Avisos.first().Mensaje.startsWith(QLatin1String("The 12 records this list shows")));
        QCOMPARE(Cuenta(m, QStringLiteral("SELECT count(*) FROM BdLibros")), qint64(quedan));
        // Every book left keeps its attachment; none is left without its book.
        QCOMPARE(Cuenta(m, QStringLiteral("SELECT count(*) FROM BdBlobs")),
                 Cuenta(m, QStringLiteral("SELECT count(*) FROM BdLibros WHERE sTitulo <> 'Mesa 99'")));
        if (quedan == 18) {
            QCOMPARE(Cuenta(m, QStringLiteral("SELECT count(*) FROM BdLibros WHERE NumPaginas = 1 AND sTitulo LIKE 'Mesa%'")), 0);
            QCOMPARE(m.QryLibros->RecordCount(), 0);
        }
        const bool aviso_tabla = caso == QLatin1String("otro");
        QCOMPARE(avisos.Cuantos(QStringLiteral("The following database cannot be modified: BdLibros")), aviso_tabla ? 1 : 0);
        if (aviso_tabla) QCOMPARE(avisos.Avisos.last().Titulo, QStringLiteral("Error"));
    }

    // A table list (storage types) with a filter: only its shown rows go.
    void borrar_disponibles_tabla_data() { Motores(); }
    void borrar_disponibles_tabla() {
        MODULO_CON(p, kOpcionesModulo);
        for (const char* n : {"Caja 1", "Caja 2", "Disco"})
            m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdTipoSoporte (sNombre) VALUES (?)"), {QString::fromUtf8(n)});
        tDataset* d = m.Dataset_De_Funcion(m.Funcion_De_Dataset(m.TblTipoSoporte));
        QCOMPARE(d, static_cast<tDataset*>(m.TblTipoSoporte));
        d->SetFilter(QStringLiteral("sNombre like 'Caja%'"));
        d->SetFiltered(true);
        d->Open();
        tGrid grid;
        tVistaGrid* vista = grid.CreateView(tTipoVista::Tabla);
        vista->SetDataSource(m.DataSource_De_Funcion(m.Funcion_De_Dataset(d)));
        vista->CreateColumn(QStringLiteral("sNombre"));
        tGrabadorAvisos avisos({true, true});
        QVERIFY(Borrar_Registros_Disponibles(m, m.Funcion_De_Dataset(d), &grid, 0));
        QVERIFY(avisos.Avisos.first().Mensaje.startsWith(QLatin1String("The 2 records this list shows")));
        QCOMPARE(Nombres(m, QStringLiteral("SELECT sNombre FROM BdTipoSoporte")), QStringList{"Disco"});
        QCOMPARE(d->RecordCount(), 0);
    }

    // The first-run rows: written on an empty database, never twice; a table whose row 1 holds
    // its name in any case is the user's and stays, one with another name is written again.
    void primer_uso_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("fila1");
        QTest::addColumn<QStringList>("propiedad");
        const QStringList nuestras{"In my collection", "Borrowed", "Not in my collection"};
        for (const char* mo : {"sqlite", "postgres"}) {
            QTest::addRow("%s vacia", mo) << mo << "" << nuestras;
            QTest::addRow("%s minusculas", mo) << mo << "in my collection" << QStringList{"in my collection", "Mia"};
            QTest::addRow("%s otro nombre", mo) << mo << "Otra cosa" << nuestras;
        }
    }
    void primer_uso() {
        QFETCH(QString, fila1);
        QFETCH(QStringList, propiedad);
        MODULO_CON(p, kOpcionesModulo);
        if (!fila1.isEmpty()) {
            m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdPropiedad (Id, sNombre) VALUES (1, ?)"), {fila1});
            m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdPropiedad (Id, sNombre) VALUES (2, 'Mia')"));
        }
        for (int vez = 0; vez < 2; ++vez) {
            m.Escribir_Registros_Primer_Uso();
            QCOMPARE(Nombres(m, QStringLiteral("SELECT sNombre FROM BdPropiedad ORDER BY Id")), propiedad);
            QCOMPARE(Nombres(m, QStringLiteral("SELECT sNombre FROM BdFunciones ORDER BY Id")),
                     (QStringList{"Books", "Magazines", "Movies", "Music", "Programs"}));
            const QStringList meses = Nombres(m, QStringLiteral("SELECT sNombre FROM BdMeses ORDER BY Id"));
            QCOMPARE(meses.size(), 12);
            QCOMPARE(meses.first(), QStringLiteral("January"));
            QCOMPARE(meses.last(), QStringLiteral("December"));
        }
        // The engine numbers the next month after the twelve written with their keys.
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdMeses (sNombre) VALUES ('Mes 13')"));
        QCOMPARE(Cuenta(m, QStringLiteral("SELECT Id FROM BdMeses WHERE sNombre = 'Mes 13'")), 13);
    }

    // The rows of 1.70: a second run adds nothing; a storage type already there under another
    // case is not added again; a music list the user has started is left alone.
    void version_170_data() { Motores(); }
    void version_170() {
        MODULO_CON(p, kOpcionesModulo);
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdTipoSoporte (sNombre) VALUES ('cd audio')"));
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdGrupos (pFuncion, sNombre) VALUES (44, 'Mis tipos')"));
        for (int vez = 0; vez < 2; ++vez) {
            m.Actualizar_Datos_Version_170();
            QCOMPARE(Cuenta(m, QStringLiteral("SELECT count(*) FROM BdTipoSoporte")), 8);
            QCOMPARE(Cuenta(m, QStringLiteral("SELECT count(*) FROM BdTipoSoporte WHERE sNombre = 'Vinyl'")), 1);
            QCOMPARE(Nombres(m, QStringLiteral("SELECT sNombre FROM BdGrupos WHERE pFuncion = 22 ORDER BY Id")),
                     (QStringList{"Classical music", "Easy listening", "Relaxing music", "My favorite music"}));
            QCOMPARE(Nombres(m, QStringLiteral("SELECT sNombre FROM BdGrupos WHERE pFuncion = 44")), QStringList{"Mis tipos"});
            const QStringList estilos = Nombres(m, QStringLiteral("SELECT sNombre FROM BdGrupos WHERE pFuncion = 45 ORDER BY Id"));
            QCOMPARE(estilos.size(), 148);
            QCOMPARE(estilos.first(), QStringLiteral("Acapella"));
            QCOMPARE(estilos.last(), QStringLiteral("Vocal"));
            QVERIFY(estilos.contains(QStringLiteral("Jpop")) && estilos.contains(QStringLiteral("Trash Metal")));
        }
        QVERIFY(!m.TblTipoSoporte->Active());
    }

    // An album's songs: counted, detached (kept without album) or deleted; another album's songs
    // and a missing album are never touched.
    void canciones_album_data() { Motores(); }
    void canciones_album() {
        MODULO_CON(p, kOpcionesModulo);
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdMusica (sTitulo, NumCanciones) VALUES ('A', 0), ('B', 0)"));
        const qint64 a = Cuenta(m, QStringLiteral("SELECT Id FROM BdMusica WHERE sTitulo = 'A'"));
        const qint64 b = Cuenta(m, QStringLiteral("SELECT Id FROM BdMusica WHERE sTitulo = 'B'"));
        for (int i = 0; i < 3; ++i)
            m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdMusicaCanciones (pAlbum, Pista, sTitulo) VALUES (?, ?, ?)"),
                                  {a, i, QStringLiteral("A%1").arg(i)});
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdMusicaCanciones (pAlbum, Pista, sTitulo) VALUES (?, 1, 'B1')"), {b});
        m.Actualizar_Num_Canciones(0);
        m.Actualizar_Num_Canciones(a + b + 10);
        QCOMPARE(Cuenta(m, QStringLiteral("SELECT sum(NumCanciones) FROM BdMusica")), 0);
        m.Actualizar_Num_Canciones(a);
        QCOMPARE(Cuenta(m, QStringLiteral("SELECT NumCanciones FROM BdMusica WHERE sTitulo = 'A'")), 3);

        m.TblMusicaCancionesAlbum->SetFilter(QStringLiteral("pAlbum = %1").arg(b));
        m.TblMusicaCancionesAlbum->SetFiltered(true);
        m.TblMusicaCancionesAlbum->Open();
        m.Desvincular_Canciones_Album(a);
        QCOMPARE(Cuenta(m, QStringLiteral("SELECT count(*) FROM BdMusicaCanciones WHERE pAlbum IS NULL")), 3);
        // The editor's list is back on its own album.
        QCOMPARE(m.TblMusicaCancionesAlbum->Filter(), QStringLiteral("pAlbum = %1").arg(b));
        QCOMPARE(m.TblMusicaCancionesAlbum->RecordCount(), 1);
        m.Borrar_Canciones_Album(b);
        QCOMPARE(Nombres(m, QStringLiteral("SELECT sTitulo FROM BdMusicaCanciones ORDER BY sTitulo")),
                 (QStringList{"A0", "A1", "A2"}));
        m.Borrar_Canciones_Album(0);
        QCOMPARE(Cuenta(m, QStringLiteral("SELECT count(*) FROM BdMusicaCanciones")), 3);
    }

    // The genre list as the music styles offer it.
    void generos() {
        const QStringList& g = TFormModuloDatos::Generos_Musica();
        QCOMPARE(g.size(), 148);
        QStringList ordenada = g;
        std::sort(ordenada.begin(), ordenada.end(),
                  [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) < 0; });
        QCOMPARE(g, ordenada);
    }
};

QTEST_MAIN(tst_OperacionesRegistros)
#include "tst_OperacionesRegistros.moc"
