// The set-up of tree lists and information panels, and the hiding of the panel's empty rows:
// which rows a record leaves visible (empty texts and memos, a flag shown only by its picture
// while false, categories left empty, an empty list, a closed dataset, a bulk operation that
// leaves the panel alone), the picture button that follows its value, the tree list's search
// column, added sort and double-click conflict, and the reports of a tree and of a record; the
// print styles those reports and a grid's are laid out in (the first style when the option to
// remember the parameters is off), and a style picked while the report is shown keeping its
// page header and footer.
#include "data/EstructuraBd.h"
#include "platform/db/Tabla.h"
#include "platform/grid/Grid.h"
#include "platform/grid/ModeloTreeList.h"
#include "platform/grid/TreeList.h"
#include "platform/report/Informe.h"
#include "platform/grid/VistaTablaGrid.h"
#include "platform/report/RenderizadorBandas.h"
#include "shell/EstilosImpresion.h"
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

// The three printable controls of a list on the eight books, sharing the window's printer,
// prepared with the program's print styles in the framework's state.
struct tTresInformes {
    tPanelLibros P;
    tTreeList* Tree;
    tGrid* Grid;
    tImpresoraInforme Impresora{&P.Ventana};
    tEstilosImpresion Estilos;
    quint8 Recordar = 1;
    tTresInformes() {
        Reiniciar_UtilDevExpress();
        EstadoGrids.Estilos_Impresion = &Estilos;
        EstadoGrids.Recordar_Parametros = &Recordar;
        const auto cabecera = [] { return QStringLiteral("My header"); };
        const auto pie = [] { return QStringLiteral("My footer"); };
        Tree = new tTreeList(&P.Ventana);
        Tree->SetParentField(QStringLiteral("pPropiedad"));
        Tree->CreateColumn(QStringLiteral("sTitulo"), QStringLiteral("Title"));
        Tree->SetDataSource(&P.Ds);
        // What every control of the window is prepared with.
        const auto comunes = [&](auto& Param, const QString& Caption) {
            Param.Form = &P.Ventana;
            Param.Caption = Caption;
            Param.Impresora = &Impresora;
            Param.Texto_Cabecera = cabecera;
            Param.Texto_Pie = pie;
        };
        tParamPrepararTreeList pt;
        comunes(pt, QStringLiteral("Places"));
        Preparar_cxTreeList(Tree, pt);
        tParamPrepararVerticalGrid pv;
        comunes(pv, QStringLiteral("Book"));
        Preparar_cxVerticalGrid(P.Grid, pv);
        Grid = new tGrid(&P.Ventana);
        Grid->setObjectName(QStringLiteral("cxGrid"));
        tVistaGrid* v = Grid->CreateView(tTipoVista::Tabla);
        v->SetDataSource(&P.Ds);
        v->CreateAllItems();
        auto* info = new tInfocxGrid(&P.Ventana, Grid);
        info->Grid = Grid;
        info->Caption = QStringLiteral("Books");
        info->Texto_Cabecera = cabecera;
        info->Texto_Pie = pie;
        info->Impresora = &Impresora;
        Asignar_Estilos_Impresora(&Impresora);
    }
    ~tTresInformes() {
        Registrar_Previsualizador(nullptr);
        Reiniciar_UtilDevExpress();
    }
    void Informe(const QString& Control) {
        if (Control == QLatin1String("grid"))
            Informe_cxGrid(Grid, nullptr, QString(), false);
        else if (Control == QLatin1String("tree"))
            Informe_cxTreeList(Tree, nullptr, false);
        else
            Informe_Registro_cxVerticalGrid(P.Grid, nullptr, QStringLiteral("La Galatea"), false);
    }
};

// The first page's paper and where its leftmost item begins.
QSize Papel(const tInforme& I) {
    auto p = I.Pagina(0);
    return p ? QSize(p->Ancho, p->Alto) : QSize();
}
int Izquierda(const tInforme& I) {
    int x = INT_MAX;
    if (auto p = I.Pagina(0))
        for (const tElementoInforme& e : p->Elementos) x = qMin(x, qMin(e.Rect.left(), e.Rect.right()));
    return x;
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

    void Estilos_Informes_data() {
        QTest::addColumn<QString>("Control");
        QTest::addColumn<QString>("Cabecera");
        QTest::newRow("grid") << "grid" << "Books";
        QTest::newRow("tree list") << "tree" << "Places";
        QTest::newRow("record") << "record" << "Book";
    }
    // Each control prints on the current style's paper and margins; picking another style while
    // the report is shown lays it out again on that style's page with the header and footer
    // put back, and that style becomes the current one.
    void Estilos_Informes() {
        QFETCH(QString, Control);
        QFETCH(QString, Cabecera);
        tTresInformes t;
        QCOMPARE(t.Impresora.Estilos, &t.Estilos);
        QVERIFY(bool(t.Estilos.Al_Cambiar_Estilo));
        t.Estilos.Poner_Actual(1);  // A4 landscape
        tEstiloImpresion a5 = t.Estilos.Estilos()[2];  // A5 portrait, 30 mm on the left
        a5.Izquierdo = 30000;
        t.Estilos.Modificar(2, a5);
        QSize antes, despues;
        int izquierda_antes = 0, izquierda_despues = 0;
        QVector<QStringList> lineas;
        bool cambiado = false;
        Registrar_Previsualizador([&](std::shared_ptr<tInforme> I, bool Modal) {
            QVERIFY(Modal);
            I->Generar(1);
            antes = Papel(*I);
            izquierda_antes = Izquierda(*I);
            QCOMPARE(I->Estilos().size(), 8);
            QCOMPARE(I->Estilo_Actual(), 1);
            cambiado = I->Cambiar_Estilo(2);
            I->Generar_Todo();
            despues = Papel(*I);
            izquierda_despues = Izquierda(*I);
            lineas = I->Pagina(0)->Lineas_Texto(1, I->Paginas());
        });
        t.Informe(Control);
        QCOMPARE(antes, QSize(2970, 2100));
        QCOMPARE(izquierda_antes, 127);
        QVERIFY(cambiado);
        QCOMPARE(despues, QSize(1480, 2100));
        QCOMPARE(izquierda_despues, 300);
        QCOMPARE(t.Estilos.Actual(), 2);
        QVERIFY(t.Estilos.Modificado());
        // Header on the first line, footer on the last.
        QVERIFY(lineas.size() >= 3);
        QCOMPARE(lineas.first(), (QStringList{Cabecera, QStringLiteral("My header")}));
        QCOMPARE(lineas.last().value(0), QStringLiteral("My footer"));
        QVERIFY2(lineas.last().value(1).startsWith(QStringLiteral("Page 1 of ")), qPrintable(lineas.last().join('|')));
        QVERIFY(!lineas.last().value(2).isEmpty());
        // Once the call is over no report is being built.
        QVERIFY(!EstadoGrids.Grid_Informe);
    }

    void Estilo_Inicial_data() {
        QTest::addColumn<bool>("Recordar");
        QTest::addColumn<QSize>("Papel");
        QTest::addColumn<int>("Actual");
        QTest::newRow("remembered") << true << QSize(2100, 1480) << 3;
        QTest::newRow("not remembered: the first style") << false << QSize(2100, 2970) << 0;
    }
    void Estilo_Inicial() {
        QFETCH(bool, Recordar);
        QFETCH(QSize, Papel);
        QFETCH(int, Actual);
        tTresInformes t;
        t.Recordar = Recordar;
        t.Estilos.Poner_Actual(3);  // A5 landscape
        QSize visto;
        Registrar_Previsualizador([&](std::shared_ptr<tInforme> I, bool) {
            I->Generar(1);
            visto = ::Papel(*I);
        });
        t.Informe(QStringLiteral("grid"));
        QCOMPARE(visto, Papel);
        QCOMPARE(t.Estilos.Actual(), Actual);
    }
};

QTEST_MAIN(tst_PrepararControles)
#include "tst_PrepararControles.moc"
