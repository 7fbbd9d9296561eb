// The grid set-up on the sample data's datasets: the sort list, the information object's
// handler chaining and what it gives back when it goes, the level tabs rebinding the data to the
// active view only, and the column editors and cell styles.
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/EstiloGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "base/Configuracion.h"
#include "base/UsuarioActual.h"
#include "shell/grids/EstilosGrid.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/PrepararGrid.h"
#include "tests/common/CarpetaPrueba.h"

#include <QStandardPaths>
#include <QtTest>
#include <array>
#include <memory>

namespace {
// The sample database under TEVO_PROGRAM_DIR. With the variable unset the path starts at
// "/Datos/", so Con_Datos normally finds nothing and the tests that need data skip themselves.
QString Fichero_Defecto() {
    return qEnvironmentVariable("TEVO_PROGRAM_DIR") + QLatin1String("/Datos/") + QLatin1String(NOMBRE_FICHERO_BD);
}
using tOrden = QList<QPair<QString, bool>>;  // field, ascending
}  // namespace

// Qt Test runs init and cleanup around each test and each of its data rows. Tests that ask m_datos
// for a dataset work on a fresh copy of the sample database; the others build a grid in memory and
// run without any data.
class tst_PrepararGrid : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    // Declared after m_programa so that, even without cleanup, it is destroyed before the folder
    // that holds its database.
    std::unique_ptr<TFormModuloDatos> m_datos;

    // A test that uses m_datos must check this first and skip: when it is false, init has left the
    // pointer null.
    bool Con_Datos() const { return QFile::exists(Fichero_Defecto()); }

   private Q_SLOTS:
    // Runs once, before the first init, and sends Qt's standard paths to test locations instead of
    // the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // A failed QVERIFY in here keeps the test that follows from running. The early return without
    // data is not a failure, so the tests that need only a grid still run.
    void init() {
        Reiniciar_UtilDevExpress();
        if (!Con_Datos()) return;
        m_programa = Nueva_Carpeta_Programa_Prueba();
        QVERIFY(m_programa->isValid());
        qputenv("TEVO_AVISOS_DESATENDIDOS", "1");
        const QString datos = m_programa->filePath(QStringLiteral("Datos"));
        QVERIFY(QDir().mkpath(datos));
        const QString bd = QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD));
        // QFile::copy does not overwrite, so the target folder must not hold the file yet; the new
        // folder of each run ensures that.
        QVERIFY(QFile::copy(Fichero_Defecto(), bd));
        // The copy takes over the permissions of its source. A sample installed read-only would
        // give a database that cannot be written, so the owner gets both rights back.
        QFile(bd).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // This and Servidor_Conectado are globals, set before the data module is built so that it
        // starts on the copied file. cleanup does not restore them; the next init that has data
        // sets them again.
        Opciones.sDirectorioDatos = datos;
        Servidor_Conectado = false;
        m_datos = std::make_unique<TFormModuloDatos>();
    }
    // The order matters: the module goes while its database still exists, and only then does
    // QTemporaryDir delete the folder. On Windows a file that is still open could not be removed.
    void cleanup() {
        m_datos.reset();
        m_programa.reset();
        // cambio_de_pestana registers a callback that refers to its own local variables, so the
        // shared grid state is reset after each test as well as before it.
        Reiniciar_UtilDevExpress();
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }

    // ---- The sort list.
    void orden_ascendente_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("ascendente");
        // The first character alone gives the direction. A plain literal is stored as a QString,
        // which is the type QFETCH asks for.
        QTest::newRow("mayuscula") << "STitulo" << true;
        QTest::newRow("minuscula") << "sTitulo" << false;
        QTest::newRow("A") << "Anio" << true;
        QTest::newRow("Z") << "Zona" << true;
        // Ñ counts as a capital next to A to Z, while the accented capital two rows below does not
        // and so reads as descending.
        QTest::newRow("enie mayuscula") << QStringLiteral("\u00D1ombre") << true;
        QTest::newRow("enie minuscula") << QStringLiteral("\u00F1ombre") << false;
        QTest::newRow("acento mayuscula") << QStringLiteral("\u00C1rea") << false;
        QTest::newRow("cifra") << "1Campo" << false;
        QTest::newRow("subrayado") << "_Campo" << false;
        // An empty item has no first character to look at and must give false.
        QTest::newRow("vacio") << "" << false;
    }
    void orden_ascendente() {
        QFETCH(QString, item);
        QFETCH(bool, ascendente);
        QCOMPARE(Orden_Ascendente(item), ascendente);
    }

    void orden_inicial_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<tOrden>("esperado");
        // The capital only carries the direction: "SEditorial" still finds the column sEditorial,
        // so columns are matched without regard to case.
        QTest::newRow("dos ascendentes") << "SEditorial;STitulo"
                                         << tOrden{{"sEditorial", true}, {"sTitulo", true}};
        QTest::newRow("una descendente") << "sEditorial" << tOrden{{"sEditorial", false}};
        QTest::newRow("mezcla") << "NAnio;sTitulo" << tOrden{{"nAnio", true}, {"sTitulo", false}};
        // SNada matches none of the three columns and takes up no sort position, so STitulo
        // becomes the first sort.
        QTest::newRow("sin columna se salta") << "SNada;STitulo" << tOrden{{"sTitulo", true}};
        QTest::newRow("blancos y separadores") << " ; ;;" << tOrden{};
        // Blanks are trimmed before the first letter is read; otherwise "  STitulo " would start
        // with a space and sort descending.
        QTest::newRow("con blancos") << "  STitulo ; nAnio " << tOrden{{"sTitulo", true}, {"nAnio", false}};
    }
    void orden_inicial() {
        QFETCH(QString, lista);
        QFETCH(tOrden, esperado);
        tGrid grid;
        tVistaGrid* v = grid.CreateView(tTipoVista::Tabla);
        for (const char* c : {"sEditorial", "sTitulo", "nAnio"}) v->CreateColumn(QLatin1String(c));
        // The row with only blanks and separators expects an empty result, so even a list that
        // names no column must remove this sort.
        v->GetColumnByFieldName(QStringLiteral("nAnio"))->SetSortOrder(Qt::AscendingOrder);  // cleared first
        Aplicar_Orden_Vista(v, lista);
        tOrden real;
        // Reading the columns by sort position makes the comparison cover their priority as well
        // as their direction.
        for (int i = 0; i < v->SortedItemCount(); ++i)
            real << qMakePair(v->SortedColumns(i)->FieldName(), v->SortedColumns(i)->SortOrder() == Qt::AscendingOrder);
        QCOMPARE(real, esperado);
    }

    // ---- The information object's handlers.
    void manejadores_encadenados_y_devueltos() {
        if (!Con_Datos()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        tDataset* d = m_datos->Dataset_De_Funcion(12);  // languages: a plain table
        QVERIFY(d);
        int abrir = 0, post = 0, borrar = 0, refresco = 0, cuentas = 0;
        // The dataset's own handlers are set before the grid is prepared, because the information
        // object chains to those it finds at that moment.
        d->AfterOpen = [&](tDataset&) { ++abrir; };
        d->AfterPost = [&](tDataset&) { ++post; };
        d->AfterDelete = [&](tDataset&) { ++borrar; };
        d->AfterRefresh = [&](tDataset&) { ++refresco; };
        {
            // The block is the window's lifetime: at its end ds goes first, then form, which
            // deletes its child grid.
            QWidget form;
            tFuenteDatos ds;
            ds.SetDataSet(d);
            auto* grid = new tGrid(&form);
            // The name ends up in the information object's: "InfocxGrid" followed by "cxGrid"
            // gives the InfocxGridcxGrid checked below.
            grid->setObjectName(QStringLiteral("cxGrid"));
            grid->CreateView(tTipoVista::Tabla)->SetDataSource(&ds);
            tParamPrepararGrid p;
            p.Form = &form;
            p.Caption = QStringLiteral("Languages");
            p.Num_Registros = [&](int) { ++cuentas; };
            tInfocxGrid* info = Preparar_cxGrid(grid, p);
            QCOMPARE(Info_Grid(grid), info);
            QCOMPARE(info->objectName(), QStringLiteral("InfocxGridcxGrid"));
            QCOMPARE(Titulo_Info_Grid(grid), QStringLiteral("Languages"));
            QCOMPARE(info->Dataset, d);
            // Counts made while preparing are dropped, so the numbers below start from the Open.
            cuentas = 0;
            d->Open();
            QCOMPARE(abrir, 1);
            QCOMPARE(cuentas, 1);
            d->Refresh();
            // A refresh only recounts: the handler found there is kept for later, not called.
            QCOMPARE(refresco, 0);
            QCOMPARE(cuentas, 2);
            // The handlers are called directly, so no record is changed. Each runs the dataset's
            // own handler and counts once, taking cuentas from 2 to 4.
            d->AfterPost(*d);
            d->AfterDelete(*d);
            QCOMPARE(post, 1);
            QCOMPARE(borrar, 1);
            QCOMPARE(cuentas, 4);
        }
        // The window gone, the dataset has its own handlers again and calls nothing of it.
        d->Close();
        d->Open();
        d->Refresh();
        d->AfterPost(*d);
        d->AfterDelete(*d);
        QCOMPARE(abrir, 2);
        // The first call of the dataset's own refresh handler: it was set aside while the window
        // lived and is back in place now.
        QCOMPARE(refresco, 1);
        QCOMPARE(post, 2);
        QCOMPARE(borrar, 2);
        // Still 4 after an open, a refresh, a post and a delete, so none of them reached the
        // window's counter any more.
        QCOMPARE(cuentas, 4);
    }

    // Two windows listing the same dataset, gone in either order: while one is there its count
    // follows the dataset, and once both have gone the dataset has its own handlers again and
    // calls nothing of either (never a handler of the window that went first).
    void dos_ventanas_en_cualquier_orden_data() {
        QTest::addColumn<bool>("primera_antes");
        QTest::newRow("the first window goes first") << true;
        QTest::newRow("the second window goes first") << false;
    }
    void dos_ventanas_en_cualquier_orden() {
        if (!Con_Datos()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        QFETCH(bool, primera_antes);
        tDataset* d = m_datos->Dataset_De_Funcion(12);
        QVERIFY(d);
        int abrir = 0;
        // Declared before the windows, so the counters outlive the callbacks that write to them.
        std::array<int, 2> cuentas{};
        d->AfterOpen = [&](tDataset&) { ++abrir; };
        std::array<std::unique_ptr<QWidget>, 2> ventanas;
        tFuenteDatos ds;
        ds.SetDataSet(d);
        // The second window finds the first one's handlers on the dataset, not the original ones.
        // That is why the order of leaving matters: the first may go while the second is still
        // chained to it.
        for (size_t i = 0; i < 2; ++i) {
            ventanas[i] = std::make_unique<QWidget>();
            auto* grid = new tGrid(ventanas[i].get());
            grid->setObjectName(QStringLiteral("cxGrid"));
            grid->CreateView(tTipoVista::Tabla)->SetDataSource(&ds);
            tParamPrepararGrid p;
            p.Form = ventanas[i].get();
            // i is captured by value because the callback runs after the loop has ended; the
            // counters are captured by reference.
            p.Num_Registros = [&cuentas, i](int) { ++cuentas[i]; };
            QVERIFY(Preparar_cxGrid(grid, p));
        }
        // The index of the window that stays. With primera_antes true it is 1, so window 0 is
        // destroyed first.
        const size_t queda = primera_antes ? 1 : 0;
        ventanas[1 - queda].reset();
        cuentas = {};
        d->Close();
        d->Open();
        // One open gives one call of the dataset's own handler, although two windows had chained
        // to it.
        QCOMPARE(abrir, 1);
        QCOMPARE(cuentas[queda], 1);
        ventanas[queda].reset();
        d->Close();
        d->Open();
        QCOMPARE(abrir, 2);
        // The count stays at 1 after the second open, since the window it belonged to has gone.
        QCOMPARE(cuentas[queda], 1);
    }

    // ---- Level tabs: only the active view is bound; a view in grid mode has its query rebuilt.
    void cambio_de_pestana() {
        if (!Con_Datos()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        tDataset* d = m_datos->Dataset_De_Funcion(1);  // the books browse query
        QVERIFY(d);
        int reconstrucciones = 0, desplazamientos = 0;
        // The callback stands for the query's rebuilding: it checks that it receives the tab's
        // dataset and counts the calls.
        Inicializar_UtilDevExpress(m_datos->QryAux, nullptr, [&](tDataset& D) { QCOMPARE(&D, d); ++reconstrucciones; },
                                   nullptr, nullptr, nullptr);
        QWidget form;
        tFuenteDatos ds;
        ds.SetDataSet(d);
        auto* grid = new tGrid(&form);
        grid->setObjectName(QStringLiteral("cxGrid"));
        tVistaGrid* tabla = grid->CreateView(tTipoVista::Tabla);
        tVistaGrid* tarjetas = grid->CreateView(tTipoVista::Tarjetas);
        // Only the second level has a designed caption, which must survive. The first one has none
        // and gets "Books (table)", made from the window's caption and the kind of view.
        grid->Levels(1)->SetCaption(QStringLiteral("Fichas"));
        // Grid mode and the data source are set on the table view only; the cards view must
        // receive both from the tab change.
        tabla->DataController()->SetGridMode(true);
        tabla->SetDataSource(&ds);
        d->Open();
        tParamPrepararGrid p;
        p.Form = &form;
        p.Caption = QStringLiteral("Books");
        Preparar_cxGrid(grid, p);
        QVERIFY(grid->TabsVisible());
        QCOMPARE(grid->Levels(0)->Caption(), QStringLiteral("Books (table)"));
        QCOMPARE(grid->Levels(1)->Caption(), QStringLiteral("Fichas"));
        QVERIFY(tabla->DataController()->GridMode());
        // Set after the preparation and the Open, so it counts only what the tab change causes.
        d->AfterScroll = [&](tDataset&) { ++desplazamientos; };
        // The change takes ds away from the table view, gives it to the cards view together with
        // grid mode, rebuilds the query once and calls AfterScroll once.
        grid->SetActiveLevel(grid->Levels(1));
        QCOMPARE(tabla->DataController()->DataSource(), nullptr);
        QCOMPARE(tarjetas->DataController()->DataSource(), &ds);
        QVERIFY(tarjetas->DataController()->GridMode());
        QCOMPARE(reconstrucciones, 1);
        QCOMPARE(desplazamientos, 1);
        // The dataset lives in m_datos until cleanup, longer than the counter this handler refers
        // to, so the handler is removed here.
        d->AfterScroll = nullptr;
    }

    void una_sola_vista_sin_pestanas() {
        tGrid grid;
        QWidget form;
        grid.setParent(&form);
        grid.CreateView(tTipoVista::Tabla);
        tParamPrepararGrid p;
        p.Form = &form;
        p.Caption = QStringLiteral("Books");
        Preparar_cxGrid(&grid, p);
        QVERIFY(!grid.TabsVisible());
        // form is declared after grid and so is destroyed first. As its child, the grid would be
        // deleted with it although it lives on the stack, so it is detached before that.
        grid.setParent(nullptr);
    }

    // ---- Styles and editors.
    void crear_estilo_data() {
        // The first three columns are what Crear_Estilo is given, the last three what the style
        // must hold.
        QTest::addColumn<quint32>("texto");
        QTest::addColumn<bool>("negrita");
        QTest::addColumn<quint32>("fondo");
        QTest::addColumn<QColor>("color_texto");
        QTest::addColumn<bool>("negrita_final");
        QTest::addColumn<QColor>("color_fondo");
        const QColor texto_contenido(Qt::darkBlue), fondo_contenido(Qt::lightGray);
        // COLOR_NINGUNO means no colour of its own: the style keeps the one of the view's content.
        QTest::newRow("copia del contenido") << COLOR_NINGUNO << false << COLOR_NINGUNO << texto_contenido << false
                                             << fondo_contenido;
        // Colours have red in the lowest byte, so 0xFF is red and 0xFF0000 in the next row is
        // blue. The casts are needed because the column holds quint32 and a bare literal is an
        // int.
        QTest::newRow("rojo y negrita") << quint32(0xFF) << true << COLOR_NINGUNO << QColor(255, 0, 0) << true
                                        << fondo_contenido;
        QTest::newRow("fondo azul") << COLOR_NINGUNO << false << quint32(0xFF0000) << texto_contenido << false
                                    << QColor(0, 0, 255);
    }
    void crear_estilo() {
        QFETCH(quint32, texto);
        QFETCH(bool, negrita);
        QFETCH(quint32, fondo);
        QFETCH(QColor, color_texto);
        QFETCH(bool, negrita_final);
        QFETCH(QColor, color_fondo);
        tGrid grid;
        tVistaGrid* v = grid.CreateView(tTipoVista::Tabla);
        // These must be the same two colours that crear_estilo_data expects as the content's.
        v->Styles().Content.TextColor = QColor(Qt::darkBlue);
        v->Styles().Content.Color = QColor(Qt::lightGray);
        // With no style passed in, a new one is created as a child of the view, which then owns
        // it.
        tEstiloGrid* e = Crear_Estilo(nullptr, v, texto, negrita, fondo);
        QCOMPARE(e->parent(), v);
        QCOMPARE(e->TextColor, color_texto);
        QCOMPARE(e->Color, color_fondo);
        // The font is optional, and a style without one counts as not bold.
        QCOMPARE(e->Font.has_value() && e->Font->bold(), negrita_final);
        // Reused for the next cell: the same style, started again from the content.
        QCOMPARE(Crear_Estilo(e, v, COLOR_NINGUNO, false, COLOR_NINGUNO), e);
        QCOMPARE(e->TextColor, QColor(Qt::darkBlue));
    }

    // The first editor given to a column stays. The currency call and the second boolean call find
    // one already there and change nothing, so the type and the texts are still those of the first
    // call.
    void editor_de_diseno_gana() {
        tGrid grid;
        tVistaGrid* v = grid.CreateView(tTipoVista::Tabla);
        tColumnaGrid* c = v->CreateColumn(QStringLiteral("fPrestado"));
        Preparar_Columna_Booleana(c, {}, true, QStringLiteral("Not on loan"), QStringLiteral("On loan"));
        Preparar_Columna_Moneda(c, Qt::AlignRight);
        Preparar_Columna_Booleana(c, {}, true, QStringLiteral("x"), QStringLiteral("y"));
        QVERIFY(c->Properties());
        QCOMPARE(c->Properties()->Tipo, tTipoEditor::ImagenLookup);
        QCOMPARE(int(c->Properties()->Items.size()), 2);
        QCOMPARE(c->Properties()->Items[1].Description, QStringLiteral("On loan"));
        QCOMPARE(c->Properties()->Items[1].Value, QVariant(true));
    }

    // A flag never set (NULL) reads as off only where the column asks for it (the loan flag).
    void booleana_nula_data() {
        QTest::addColumn<bool>("nulo_falso");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("null as false") << true << QVariant() << QStringLiteral("Not on loan");
        QTest::newRow("null left empty") << false << QVariant() << QString();
        QTest::newRow("false") << true << QVariant(false) << QStringLiteral("Not on loan");
        QTest::newRow("true") << true << QVariant(true) << QStringLiteral("On loan");
    }
    void booleana_nula() {
        QFETCH(bool, nulo_falso);
        QFETCH(QVariant, valor);
        QFETCH(QString, texto);
        tGrid grid;
        tColumnaGrid* c = grid.CreateView(tTipoVista::Tabla)->CreateColumn(QStringLiteral("fPrestado"));
        Preparar_Columna_Booleana(c, {}, true, QStringLiteral("Not on loan"), QStringLiteral("On loan"), nulo_falso);
        // Item gives null when no entry matches the value, as for a null flag with nulo_falso off;
        // the cell's text is then empty.
        const tItemImagen* it = c->Properties()->Item(valor);
        QCOMPARE(it ? it->Description : QString(), texto);
    }

    void imagen_lookup_deja_la_tabla_data() {
        QTest::addColumn<bool>("abierta");
        QTest::newRow("abierta") << true;
        QTest::newRow("cerrada") << false;
    }
    void imagen_lookup_deja_la_tabla() {
        if (!Con_Datos()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        QFETCH(bool, abierta);
        tDataset* t = m_datos->Dataset(QStringLiteral("TblPropiedad"));
        QVERIFY(t);
        qint64 clave = 0;
        if (abierta) {
            t->Open();
            // With at least two records the last is not the first, so a lookup that read the table
            // and left it on another record would be noticed.
            QVERIFY(t->RecordCount() >= 2);
            t->Last();
            clave = t->FieldByName(QStringLiteral("Id")).AsInteger();
        }
        tGrid grid;
        tColumnaGrid* c = grid.CreateView(tTipoVista::Tabla)->CreateColumn(QStringLiteral("pPropiedad"));
        // The entries come from the table's records, and the final -1 is added to the key to get
        // the picture: Id 1 shows image 0.
        Preparar_Columna_Imagen_Lookup(c, {}, *t, QStringLiteral("Id"), QStringLiteral("Id"), QStringLiteral("sNombre"), -1);
        QVERIFY(c->Properties());
        QVERIFY(!c->Properties()->Items.empty());
        QCOMPARE(c->Properties()->Items[0].ImageIndex, int(c->Properties()->Items[0].Value.toLongLong()) - 1);
        // A table that was closed must be closed again after its records are read, and one that
        // was open must stay open on the same record.
        QCOMPARE(t->Active(), abierta);
        if (abierta) QCOMPARE(t->FieldByName(QStringLiteral("Id")).AsInteger(), clave);
    }

    // Turning the preview off only removes its column; PreviewVisible stays true, so code that
    // wants to know whether a preview is shown must look at PreviewColumn.
    void vista_previa_sin_columna_sigue_visible() {
        tGrid grid;
        // The cast relies on CreateView making a tVistaTablaGrid for tTipoVista::Tabla.
        auto* v = static_cast<tVistaTablaGrid*>(grid.CreateView(tTipoVista::Tabla));
        v->CreateColumn(QStringLiteral("mNotas"));
        Asignar_Vista_Previa_cxGrid(v, QStringLiteral("mNotas"), true);
        QVERIFY(v->PreviewVisible());
        QCOMPARE(v->PreviewColumn()->FieldName(), QStringLiteral("mNotas"));
        Asignar_Vista_Previa_cxGrid(v, QStringLiteral("mNotas"), false);
        QVERIFY(v->PreviewVisible());
        QCOMPARE(v->PreviewColumn(), nullptr);
    }
};

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it.
QTEST_MAIN(tst_PrepararGrid)
#include "tst_PrepararGrid.moc"
