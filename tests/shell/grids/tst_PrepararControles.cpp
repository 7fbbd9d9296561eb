// The set-up of tree lists and information panels, and the hiding of the panel's empty rows:
// which rows a record leaves visible (empty texts and memos, a flag shown only by its picture
// while false, categories left empty, an empty list, a closed dataset, a bulk operation that
// leaves the panel alone), the picture button that follows its value, the tree list's search
// column, added sort and double-click conflict, and the reports of a tree and of a record.
#include "data/EstructuraBd.h"
#include "platform/db/Tabla.h"
#include "platform/grid/ModeloTreeList.h"
#include "platform/grid/TreeList.h"
#include "platform/report/Informe.h"
#include "shell/FormBase.h"
#include "shell/grids/Config.h"
#include "shell/grids/EntradasConfig.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/InformesGrid.h"
#include "shell/grids/MenucxGrid.h"
#include "shell/grids/MenucxVerticalGrid.h"
#include "shell/grids/PrepararControles.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/shell/grids/PanelLibros.h"

#include <QHeaderView>
#include <QTreeView>
#include <QtTest>

namespace {
// The text of every page of a report, as its text export writes it.
QString Texto_Informe(tInforme& I) {
    QTemporaryDir d;
    const QString f = d.filePath(QStringLiteral("informe.txt"));
    I.Generar(1000);
    I.Exportar_Texto(f);
    QFile fichero(f);
    fichero.open(QIODevice::ReadOnly);
    return QString::fromUtf8(fichero.readAll());
}
}  // namespace

class tst_PrepararControles : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        m_programa = Nueva_Carpeta_Programa_Prueba();
    }

    void Ocultar_Filas_Vacias_data() {
        QTest::addColumn<int>("Libro");
        QTest::addColumn<QStringList>("Visibles");
        QTest::addColumn<bool>("Boton");
        const QStringList todas = {"General", "Title", "Author", "Year / Price", "Search", "Notes", "State", "Lent", "Purchase", "Bought"};
        QTest::newRow("every value") << 1 << todas << true;
        QTest::newRow("flag false, memo empty: their rows and the flag's category go")
            << 2 << QStringList{"General", "Title", "Author", "Year / Price", "Search", "Purchase", "Bought"} << true;
        QTest::newRow("empty author text; its picture button off")
            << 3 << QStringList{"General", "Title", "Year / Price", "Notes", "Purchase", "Bought"} << false;
        QTest::newRow("flag true shows; no date: its category goes; a year without price keeps the row")
            << 4 << QStringList{"General", "Title", "Author", "Year / Price", "Search", "State", "Lent"} << true;
        QTest::newRow("null flag") << 6 << QStringList{"General", "Title", "Author", "Year / Price", "Search", "Notes", "Purchase", "Bought"} << true;
        QTest::newRow("null author") << 7 << QStringList{"General", "Title", "Year / Price", "Purchase", "Bought"} << false;
    }

    void Ocultar_Filas_Vacias() {
        QFETCH(int, Libro);
        QFETCH(QStringList, Visibles);
        QFETCH(bool, Boton);
        tPanelLibros p;
        QVERIFY(p.Tabla.Locate(QStringLiteral("Id"), {Libro}));
        ::Ocultar_Filas_Vacias(p.Grid);
        QCOMPARE(p.Filas_Visibles(), Visibles);
        QCOMPARE(p.Web->Editors(0).Buttons.front().Enabled, Boton);
        // The view hides exactly those rows.
        for (int i = 0; i < p.Grid->RowCount(); ++i) {
            tFilaVerticalGrid* f = p.Grid->Rows(i);
            const QModelIndex ix = p.Grid->Modelo()->Indice(f);
            QCOMPARE(p.Grid->Vista()->isRowHidden(ix.row(), ix.parent()), !f->Visible());
        }
    }

    void Ocultar_Sin_Registro() {
        tPanelLibros p;
        // An empty list hides everything; moving to a record brings its rows back.
        p.Tabla.SetFilter(QStringLiteral("Id < 0"));
        p.Tabla.SetFiltered(true);
        ::Ocultar_Filas_Vacias(p.Grid);
        QCOMPARE(p.Filas_Visibles(), QStringList());
        p.Tabla.SetFiltered(false);
        QVERIFY(p.Tabla.Locate(QStringLiteral("Id"), {1}));
        ::Ocultar_Filas_Vacias(p.Grid);
        QCOMPARE(p.Filas_Visibles().size(), 10);
        // During bulk work the panel stays as it is.
        p.Tabla.DisableControls();
        QVERIFY(p.Tabla.Locate(QStringLiteral("Id"), {2}));
        ::Ocultar_Filas_Vacias(p.Grid);
        QCOMPARE(p.Filas_Visibles().size(), 10);
        p.Tabla.EnableControls();
        ::Ocultar_Filas_Vacias(p.Grid);
        QVERIFY(!p.Notas->Visible());
        // A closed dataset, or none: nothing to show.
        p.Tabla.Close();
        ::Ocultar_Filas_Vacias(p.Grid);
        QCOMPARE(p.Filas_Visibles(), QStringList());
        // Anything else is left alone.
        QWidget otro;
        ::Ocultar_Filas_Vacias(&otro);
        ::Ocultar_Filas_Vacias(nullptr);
    }

    void Preparar_VerticalGrid() {
        tPanelLibros p;
        tImpresoraInforme impresora(&p.Ventana);
        tParamPrepararVerticalGrid par;
        par.Form = &p.Ventana;
        par.Caption = QStringLiteral("Books");
        par.Impresora = &impresora;
        par.Campos_Titulo = QStringLiteral("STITULO");
        tInfocxGrid* info = Preparar_cxVerticalGrid(p.Grid, par);
        QVERIFY(info);
        QCOMPARE(info->objectName(), QStringLiteral("InfoVerticalGridcxVerticalGrid"));
        QCOMPARE(Info_Grid(p.Grid, QStringLiteral("InfoVerticalGrid")), info);
        QCOMPARE(info->Dataset, &p.Tabla);
        QVERIFY(!info->Num_Registros);
        QCOMPARE(p.Titulo->Tag, 1);
        QCOMPARE(p.Autor->Tag, 0);
        QCOMPARE(p.Grid->RowHeaderWidth(), 150);
        QCOMPARE(p.Grid->ValueWidth(), 250);
        TFormMenucxVerticalGrid* menu = Menu_cxVerticalGrid(p.Grid);
        QVERIFY(menu);
        QCOMPARE(menu->Impresora.data(), &impresora);
        // Prepared again: still one menu.
        Preparar_cxVerticalGrid(p.Grid, par);
        QCOMPARE(p.Ventana.findChildren<TFormMenucxVerticalGrid*>().size(), 1);
    }

    void Preparar_TreeList() {
        tPanelLibros p;
        auto* tree = new tTreeList(&p.Ventana);
        tree->SetKeyField(QStringLiteral("Id"));
        tree->SetParentField(QStringLiteral("pPropiedad"));
        tree->CreateColumn(QStringLiteral("sAutor"), QStringLiteral("Author"));
        tree->CreateColumn(QStringLiteral("sTitulo"), QStringLiteral("Title"));
        // The designed sort stays first; the list only adds to it.
        tree->GetColumnByFieldName(QStringLiteral("sAutor"))->SetSortOrder(Qt::DescendingOrder);
        tree->SetDataSource(&p.Ds);
        bool propio = false;
        tree->OnDblClick = [&propio](tTreeList&) { propio = true; };
        tGrabadorAvisos avisos;
        int contados = -1;
        tParamPrepararTreeList par;
        par.Form = &p.Ventana;
        par.Caption = QStringLiteral("Books");
        par.Campos_Busqueda = QStringLiteral("sTitulo");
        par.Lista_Orden = QStringLiteral("nada;sTitulo");
        par.Doble_Clic = [](tTreeList&) {};
        par.Num_Registros = [&contados](int n) { contados = n; };
        tInfocxGrid* info = Preparar_cxTreeList(tree, par);
        QVERIFY(info);
        QCOMPARE(info->objectName(), QStringLiteral("InfocxGridcxTreeList"));
        QCOMPARE(tree->IncSearchItem, tree->GetColumnByFieldName(QStringLiteral("sTitulo")));
        QCOMPARE(tree->IncSearchItem->Tag, 1);
        QCOMPARE(tree->GetColumnByFieldName(QStringLiteral("sAutor"))->SortIndex(), 0);
        QCOMPARE(tree->GetColumnByFieldName(QStringLiteral("sTitulo"))->SortIndex(), 1);
        QCOMPARE(tree->GetColumnByFieldName(QStringLiteral("sTitulo"))->SortOrder(), Qt::DescendingOrder);
        QVERIFY(tree->Columns(0)->FooterCount);
        QCOMPARE(tree->Texto_Pie(tree->Columns(0)), QStringLiteral("Count = 8"));
        // Its own double click stays, and the conflict is reported.
        QCOMPARE(avisos.Avisos.size(), 1);
        QCOMPARE(avisos.Avisos.value(0).Titulo, QStringLiteral("Error"));
        QCOMPARE(avisos.Avisos.value(0).Mensaje, QStringLiteral("cxTreeList.OnDblClick asignada por código"));
        tree->OnDblClick(*tree);
        QVERIFY(propio);
        // The dataset's handlers now keep the window's count.
        p.Tabla.Refresh();
        QCOMPARE(contados, 8);
    }

    // The tree's configuration menu outside its nodes, the window's own menu over them, and the
    // tree's own commands.
    void Menu_TreeList() {
        tPanelLibros p;
        auto* tree = new tTreeList(&p.Ventana);
        tree->setGeometry(0, 0, 400, 300);
        tree->SetParentField(QStringLiteral("pPropiedad"));
        tree->CreateColumn(QStringLiteral("sTitulo"), QStringLiteral("Title"));
        tree->CreateColumn(QStringLiteral("sAutor"), QStringLiteral("Author"));
        tree->SetDataSource(&p.Ds);
        tree->show();
        QMenu propio;
        tParamPrepararTreeList par;
        par.Form = &p.Ventana;
        par.Menu = &propio;
        par.Campo_Notas = QStringLiteral("mNotas");
        Preparar_cxTreeList(tree, par);
        TFormMenucxGrid* m = Menu_cxTreeList(tree);
        QVERIFY(m);
        QTreeView* v = tree->Vista();
        const QPoint cabecera(v->header()->sectionViewportPosition(1) + 5, 5);
        QCOMPARE(m->Mostrar_Menu_Tree(cabecera, true, false), tDestinoMenu::Configuracion);
        QCOMPARE(m->Columna_Tree(), tree->Columns(1));
        for (const char* oculto : {"OpcAgruparColumna", "OpcConfigFiltros", "OpcConfigColumnas", "OpcNavegador"})
            QVERIFY2(!m->Item(QLatin1String(oculto))->isVisible(), oculto);
        QVERIFY(m->Item(QStringLiteral("OpcOrdenDescendente"))->isEnabled());
        QVERIFY(m->Item(QStringLiteral("OpcPreview"))->isEnabled());
        m->Item(QStringLiteral("OpcOrdenDescendente"))->trigger();
        QVERIFY(tree->Columns(1)->Sorted());
        QCOMPARE(tree->Columns(1)->SortOrder(), Qt::DescendingOrder);
        m->Item(QStringLiteral("OpcGridsHoriz"))->trigger();
        QCOMPARE(tree->Opciones().GridLines, 1);
        m->Item(QStringLiteral("OpcPreviewVisible5"))->trigger();
        QCOMPARE(tree->Opciones().PreviewField, QStringLiteral("mNotas"));
        QCOMPARE(tree->Modelo()->data(tree->Modelo()->Indice(1)).toString(), QStringLiteral("El Quijote\nPrimera parte"));
        m->Item(QStringLiteral("OpcPreviewNoVisible"))->trigger();
        QCOMPARE(tree->Modelo()->data(tree->Modelo()->Indice(1)).toString(), QStringLiteral("El Quijote"));
        // The menu shows the options' state.
        m->Mostrar_Menu_Tree(cabecera, true, false);
        QVERIFY(m->Item(QStringLiteral("OpcGridsHoriz"))->isChecked());
        QVERIFY(m->Item(QStringLiteral("OpcPie"))->isChecked());
        m->Item(QStringLiteral("OpcPie"))->trigger();  // toggles the footer off
        QVERIFY(!tree->Opciones().Footer);
        // Over a node: the window's own menu; below the nodes: the configuration menu.
        QCOMPARE(m->Mostrar_Menu_Tree(v->visualRect(tree->Modelo()->Indice(1)).center(), false, false), tDestinoMenu::Propio);
        QCOMPARE(m->Mostrar_Menu_Tree(QPoint(10, v->viewport()->height() - 3), false, false), tDestinoMenu::Configuracion);
        QVERIFY(!m->Columna_Tree());
    }

    // The windows' layout entry points store and restore both controls in BdConfig.
    void Configuracion_Guardada() {
        tPanelLibros p;
        for (const QString& sql : Sentencias_Crear_Tabla(*Buscar_Tabla_Bd(QStringLiteral("BdConfig")), MotorBd::SQLite))
            p.Libros.Bd().Ejecutar_Sql(sql);
        Usar_Base_Datos_Config(&p.Libros.Bd());
        tFormBaseDialogo form;
        form.setObjectName(QStringLiteral("FormLugares"));
        auto* tree = new tTreeList(&form);
        tree->SetParentField(QStringLiteral("pPropiedad"));
        tree->CreateColumn(QStringLiteral("sTitulo"), QStringLiteral("Title"));
        tree->CreateColumn(QStringLiteral("sAutor"), QStringLiteral("Author"));
        tree->SetDataSource(&p.Ds);
        p.Grid->setParent(&form);
        const QString diseno_tree = tree->Guardar_Layout(), diseno_panel = p.Grid->Guardar_Layout();
        const tOpcionesTreeList opciones_diseno = tree->Opciones();
        // First show: the defaults are stored.
        Restaurar_Config_cxTreeList(tree, true, false, 7);
        Restaurar_Config_cxVerticalGrid(p.Grid, true, false, 7);
        // The user's arrangement, stored at the close.
        tree->MoveColumn(tree->GetColumnByFieldName(QStringLiteral("sAutor")), 0);
        tree->GetColumnByFieldName(QStringLiteral("sAutor"))->SetSortOrder(Qt::DescendingOrder);
        tOpcionesTreeList o = tree->Opciones();
        o.GridLines = 1;
        o.CellSelect = false;
        tree->SetOpciones(o);
        p.Grid->SetRowHeaderWidth(200);
        p.Estado->SetExpanded(false);
        const QString usuario_tree = tree->Guardar_Layout(), usuario_panel = p.Grid->Guardar_Layout();
        Guardar_Config_cxTreeList(tree, 7);
        Guardar_Config_cxVerticalGrid(p.Grid, 7);
        // Back to the design, then the next show brings the user's layout back.
        QVERIFY(tree->Restaurar_Layout(diseno_tree));
        tree->SetOpciones(opciones_diseno);
        QVERIFY(p.Grid->Restaurar_Layout(diseno_panel));
        Restaurar_Config_cxTreeList(tree, true, false, 7);
        Restaurar_Config_cxVerticalGrid(p.Grid, true, false, 7);
        QCOMPARE(tree->Guardar_Layout(), usuario_tree);
        QCOMPARE(tree->Opciones().GridLines, 1);
        QVERIFY(!tree->Opciones().CellSelect);
        QCOMPARE(p.Grid->Guardar_Layout(), usuario_panel);
        QVERIFY(tree->FocusedKey().isValid());
        // Without the remember option the design's default comes back.
        Restaurar_Config_cxTreeList(tree, false, false, 7);
        Restaurar_Config_Defecto_cxGrid(tree, 7);
        QCOMPARE(tree->Guardar_Layout(), diseno_tree);
        QVERIFY(tree->Opciones() == opciones_diseno);
        p.Grid->setParent(&p.Ventana);
        Usar_Base_Datos_Config(nullptr);
    }

    void Informes() {
        tPanelLibros p;
        auto* tree = new tTreeList(&p.Ventana);
        tree->SetParentField(QStringLiteral("pPropiedad"));
        tree->CreateColumn(QStringLiteral("sTitulo"), QStringLiteral("Title"));
        tree->SetDataSource(&p.Ds);
        tImpresoraInforme impresora(&p.Ventana);
        tParamPrepararTreeList pt;
        pt.Form = &p.Ventana;
        pt.Caption = QStringLiteral("Places");
        pt.Impresora = &impresora;
        Preparar_cxTreeList(tree, pt);
        tParamPrepararVerticalGrid pv;
        pv.Form = &p.Ventana;
        pv.Caption = QStringLiteral("Books");
        pv.Impresora = &impresora;
        Preparar_cxVerticalGrid(p.Grid, pv);
        // The preview reads the pages while it is open: the text is taken then.
        std::shared_ptr<tInforme> visto;
        QString t;
        Registrar_Previsualizador([&visto, &t](std::shared_ptr<tInforme> I, bool) {
            t = Texto_Informe(*I);
            visto = std::move(I);
        });
        // The tree's report shows its caption and the nodes as shown (none below a collapsed one).
        tree->FullCollapse();
        Informe_cxTreeList(tree, nullptr, false);
        QVERIFY(visto);
        QCOMPARE(visto->Titulo, QStringLiteral("Places"));
        QVERIFY2(t.contains(QStringLiteral("Count = 8")), qPrintable(t));
        visto.reset();
        // The record's report: the rows the panel shows, with the given title.
        QVERIFY(p.Tabla.Locate(QStringLiteral("Id"), {2}));
        ::Ocultar_Filas_Vacias(p.Grid);
        Informe_Registro_cxVerticalGrid(p.Grid, nullptr, QStringLiteral("La Galatea"), false);
        QVERIFY(visto);
        QCOMPARE(visto->Titulo, QStringLiteral("La Galatea"));
        for (const char* s : {"General", "Title", "La Galatea", "Cervantes", "Purchase"}) QVERIFY2(t.contains(QLatin1String(s)), s);
        QVERIFY2(!t.contains(QStringLiteral("Notes")) && !t.contains(QStringLiteral("Lent")), qPrintable(t));
        Registrar_Previsualizador(nullptr);
    }
};

QTEST_MAIN(tst_PrepararControles)
#include "tst_PrepararControles.moc"
