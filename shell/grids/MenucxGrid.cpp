// The configuration menu of the grids.
#include "shell/grids/MenucxGrid.h"

#include "platform/db/Dataset.h"
#include "platform/grid/Grid.h"
#include "platform/system/vista/IconoEstandar.h"
#include "platform/grid/ModeloTreeList.h"
#include "platform/grid/PersonalizacionColumnas.h"
#include "platform/grid/TreeList.h"
#include "platform/grid/VistaTablaGrid.h"
#include "platform/grid/VistaTarjetasGrid.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "shell/FormComun.h"
#include "shell/UtilSistema.h"
#include "shell/grids/EntradasConfig.h"
#include "shell/grids/EstilosGrid.h"
#include "shell/grids/ExportarGrid.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <QToolButton>

namespace {
// The line limits of the row-height and preview sub-items, by tag (tag 0 of the row height is "off").
constexpr int kLimites[] = {0, 0, 5, 10, 15, 20};
// The index is the tag that Crear_Items gives the item, so both name arrays run parallel to
// kLimites: index 3 is the ten-line item in each. A new limit has to go into kLimites, both
// arrays, the tags, and the loops and clamps that stop at 5.
const char* const kAltos[] = {"OpcAutoheightNoActiva", "OpcAutoHeightAuto", "OpcAutoHeight5",
                              "OpcAutoHeight10",       "OpcAutoHeight15",   "OpcAutoHeight20"};
const char* const kPrevias[] = {"OpcPreviewNoVisible", "OpcPreviewVisibleAuto", "OpcPreviewVisible5",
                                "OpcPreviewVisible10", "OpcPreviewVisible15",   "OpcPreviewVisible20"};
// Sub-items by tag.
const char* const kLineas[] = {"OpcGridsAmbas", "OpcGridsNinguna", "OpcGridsVert", "OpcGridsHoriz"};
// Indexed by the table view's filter box visibility as an integer: 0 hidden, 1 shown while a
// filter is set, 2 shown permanently. The menu lists the items in another order, so the tag counts
// here, not the position in the menu.
const char* const kFiltros[] = {"OpcFiltrosNunca", "OpcFiltrosActivo", "OpcFiltrosSiempre"};
// Indexed by the group footer mode: 0 none, 1 when groups are expanded, 2 permanent. Describir
// casts the view's mode to this index and Ejecutar casts the tag back to the mode, so the three
// orders must agree.
const char* const kPies[] = {"OpcPieGruposNunca", "OpcPieGruposExpandir", "OpcPieGruposSiempre"};

// The tag of a line limit: 1 for none, 2-5 for 5-20; 0 when the limit is none of them.
int Tag_Limite(int Limite) {
    // The search starts at 1 because tags 0 and 1 both hold a limit of 0: tag 0 means the feature
    // is off, tag 1 means it is on with no limit. A limit of 0 therefore gives 1, and a limit of
    // 10 gives 3.
    for (int t = 1; t < 6; ++t)
        if (kLimites[t] == Limite) return t;
    // A limit set by other means, such as 7, matches no sub-item. Estado_MenucxGrid tests for this
    // 0 so that it does not mark the "off" item by mistake.
    return 0;
}

// A picture for each image number of the menu.
QIcon Icono_Menu(int Imagen) {
    // Pictures come from the application's current style. A number without a case, such as 6,
    // gives an empty icon; the two item makers skip this call for negative numbers, which stand
    // for an item without a picture.
    QStyle* s = QApplication::style();
    switch (Imagen) {
        case 0: return Icono_Estandar(s, QStyle::SP_FileDialogDetailedView);
        case 1: return Icono_Estandar(s, QStyle::SP_DesktopIcon);
        case 2: return Icono_Estandar(s, QStyle::SP_FileDialogListView);
        case 3: return Icono_Estandar(s, QStyle::SP_FileDialogInfoView);
        case 4: return Icono_Estandar(s, QStyle::SP_ArrowUp);
        case 5: return Icono_Estandar(s, QStyle::SP_ArrowDown);
        case 7: return Icono_Estandar(s, QStyle::SP_FileDialogContentsView);
        case 8: return Icono_Estandar(s, QStyle::SP_BrowserReload);
        case 9: return Icono_Estandar(s, QStyle::SP_DialogOpenButton);
        case 10: return Icono_Estandar(s, QStyle::SP_DialogSaveButton);
        // The four export formats share one file picture, although each has its own number in
        // Crear_Items.
        case 11:
        case 12:
        case 13:
        case 14: return Icono_Estandar(s, QStyle::SP_FileIcon);
        case 15: return Icono_Estandar(s, QStyle::SP_DriveFDIcon);
        default: return {};
    }
}
}  // namespace

// The names that get a computed state at every opening. Estado_MenucxGrid makes one entry per name
// and MenucxGridPopup looks up the item of that name, so a new item whose state depends on the
// view must be added here as well as in Crear_Items. The list is built once, on the first call,
// and shared by the menus of grids and tree lists.
const QStringList& Items_MenucxGrid() {
    static const QStringList items = {
        "OpcColumnaSeleccionada", "OpcAgruparColumna", "OpcEliminarAgrupacionColumna", "OpcOrdenAscendente",
        "OpcOrdenDescendente", "OpcEliminarOrden", "OpcAlinearColumna", "OpcAlinearIzquierda", "OpcAlinearDerecha",
        "OpcAlinearCentro", "OpcAjustarAnchoColumna", "OpcOcultarColumna", "Elementosvisuales1", "OpcBandaAgrupacion",
        "OpcFiltros", "OpcFiltrosNunca", "OpcFiltrosSiempre", "OpcFiltrosActivo", "OpcNavegador", "OpcCabecera",
        "OpcPie", "OpcPieGrupos", "OpcPieGruposNunca", "OpcPieGruposSiempre", "OpcPieGruposExpandir", "OpcPreview",
        "OpcPreviewNoVisible", "OpcPreviewVisibleAuto", "OpcPreviewVisible5", "OpcPreviewVisible10",
        "OpcPreviewVisible15", "OpcPreviewVisible20", "OpcBandas", "Aspectovisualdelatabla1", "OpcAutoheight",
        "OpcAutoheightNoActiva", "OpcAutoHeightAuto", "OpcAutoHeight5", "OpcAutoHeight10", "OpcAutoHeight15",
        "OpcAutoHeight20", "OpcAutowidth", "OpcAjustarAnchoColumnas", "OpcHeaderAutoHeight", "OpcFiltroColumna",
        "OpcOcultarCamposAgrupados", "OpcGruposExpandidos", "OpcSumariosNoNulos", "OpcEmptyRows", "OpcLineas",
        "OpcGridsNinguna", "OpcGridsHoriz", "OpcGridsVert", "OpcGridsAmbas", "OpcIndicador", "OpcSelecColumna",
        "OpcInvertirSeleccion", "OpcCellHints", "OpcElipsis", "OpcConfigColumnas", "OpcConfigFiltros", "OpcExpandir",
        "OpcContraer", "OpcGrabarConfiguracion", "OpcRestaurarConfigGrabada", "OpcRestaurarConfigDefecto",
        "SepExportar", "OpcExportar", "OpcExportarTexto", "OpcExportarHtml", "OpcExportarXml", "OpcExportarExcel"};
    return items;
}

// Works out the visible, enabled and checked state of the items from the description alone,
// without touching a control, so the rules can be followed apart from the menu. The steps run in
// order: defaults, availability by kind of control, check marks, then clearing the marks of
// disabled items. A later step relies on the earlier ones, so a new check mark belongs before the
// clearing loop.
QHash<QString, tEstadoItemMenu> Estado_MenucxGrid(const tDescripcionVistaMenu& D) {
    QHash<QString, tEstadoItemMenu> e;
    for (const QString& n : Items_MenucxGrid()) e.insert(n, {});
    // These three helpers write through the hash's index operator, which adds an entry for a name
    // it does not know. A mistyped name thus raises no error: it makes a state that
    // MenucxGridPopup skips for lack of an item.
    auto on = [&e](const char* N, bool V) { e[QLatin1String(N)].Enabled = V; };
    auto ver = [&e](const char* N, bool V) { e[QLatin1String(N)].Visible = V; };
    auto marca = [&e](const char* N, bool V) { e[QLatin1String(N)].Checked = V; };
    const bool tree = D.Tipo == tTipoControlMenu::TreeList;
    const bool tarjetas = D.Tipo == tTipoControlMenu::Tarjetas;
    const bool col = D.Hay_Columna;

    ver("OpcColumnaSeleccionada", col);
    // A tree list has no grouping, filter bar, navigator or bands here, so those items are hidden
    // rather than disabled. For grids the items stay visible and are greyed out when they do not
    // apply.
    if (tree) {
        on("OpcOrdenAscendente", col && D.Columna_Ordenable);
        on("OpcOrdenDescendente", col && D.Columna_Ordenable);
        for (const char* n : {"OpcAgruparColumna", "OpcEliminarAgrupacionColumna", "OpcConfigFiltros", "OpcBandaAgrupacion",
                              "OpcOcultarCamposAgrupados", "OpcNavegador", "OpcGruposExpandidos", "OpcBandas",
                              "OpcEmptyRows", "OpcFiltroColumna", "OpcPieGrupos", "OpcPieGruposNunca",
                              "OpcPieGruposSiempre", "OpcPieGruposExpandir", "OpcFiltros", "OpcFiltrosNunca",
                              "OpcFiltrosSiempre", "OpcFiltrosActivo"})
            ver(n, false);
        // Hiding a column is enabled even without a column under the mouse. That does no harm
        // because the whole column submenu is hidden then, and Ejecutar_Tree tests the column
        // again.
        for (const char* n : {"OpcOcultarColumna", "OpcAutoheight", "OpcAutowidth", "OpcAjustarAnchoColumna", "OpcLineas",
                              "OpcCabecera", "OpcPie", "OpcIndicador", "OpcSumariosNoNulos"})
            on(n, true);
        on("OpcExpandir", !D.Siempre_Expandidos);
        on("OpcContraer", !D.Siempre_Expandidos);
        on("OpcPreview", D.Hay_Campo_Notas);
        on("OpcInvertirSeleccion", D.Celdas);
    } else {
        // The column items act on a header's column.
        const bool ordena = col && D.Columna_Ordenable && D.Vista_Ordena;
        on("OpcOrdenAscendente", ordena);
        on("OpcOrdenDescendente", ordena);
        on("OpcEliminarOrden", D.Vista_Ordena);
        // Grouping needs three things at once: a column under the mouse, a view that can group,
        // and a column that allows it. The two items below split this case by whether the column
        // is grouped already, so at most one is enabled. That matters because both run
        // Agrupar_Columna, which simply toggles.
        const bool agrupa = col && D.Vista_Agrupa && D.Columna_Agrupable;
        on("OpcAgruparColumna", agrupa && !D.Columna_Agrupada);
        on("OpcEliminarAgrupacionColumna", agrupa && D.Columna_Agrupada);
        // A grouped column cannot be hidden from here. It has to leave the grouping first, which
        // also makes it visible again.
        on("OpcOcultarColumna", col && !D.Columna_Agrupada);
        // Expanding and collapsing make sense when there are groups and they are not held open by
        // the "always expanded" option.
        on("OpcExpandir", !tarjetas && D.Agrupada && !D.Siempre_Expandidos);
        on("OpcContraer", !tarjetas && D.Agrupada && !D.Siempre_Expandidos);
        // The grouping box can be switched while no column is grouped. Once one is, the item is
        // disabled, and the last clearing loop also takes its check mark away.
        on("OpcBandaAgrupacion", !tarjetas && !D.Agrupada && D.Vista_Agrupa);
        for (const char* n : {"OpcOcultarCamposAgrupados", "OpcPieGrupos", "OpcAutowidth", "OpcAjustarAnchoColumna",
                              "OpcLineas", "OpcCabecera", "OpcPie", "OpcIndicador", "OpcGruposExpandidos",
                              "OpcSumariosNoNulos"})
            on(n, !tarjetas);
        on("OpcAutoheight", D.Tipo != tTipoControlMenu::Bandas);
        on("OpcHeaderAutoHeight", D.Tipo == tTipoControlMenu::Tabla);
        on("OpcNavegador", true);
        on("OpcPreview", !tarjetas && D.Hay_Campo_Notas);
        on("OpcBandas", D.Tipo == tTipoControlMenu::Bandas);
        on("OpcInvertirSeleccion", !tarjetas && D.Celdas);
        // The reverse of the table items: hiding empty fields is offered for card views, where
        // Ejecutar writes the view's EmptyRows option.
        on("OpcEmptyRows", tarjetas);
    }
    // The sub-items of a disabled submenu go with it.
    for (const char* n : {"OpcAlinearIzquierda", "OpcAlinearDerecha", "OpcAlinearCentro"})
        if (!col) on(n, false);
    on("OpcAlinearColumna", col);

    // Check marks.
    if (!tree) {
        marca("OpcBandaAgrupacion", D.Caja_Agrupacion);
        marca("OpcOcultarCamposAgrupados", D.Ocultar_Agrupadas);
        marca("OpcFiltroColumna", D.Filtro_Columnas);
        marca("OpcNavegador", D.Navegador);
        // The submenu's own entry is marked for any mode other than "never", while the next line
        // marks the sub-item of the exact mode. The range test guards the array against a mode the
        // menu does not know.
        marca("OpcPieGrupos", D.Pie_Grupos != 0);
        if (D.Pie_Grupos >= 0 && D.Pie_Grupos < 3) marca(kPies[D.Pie_Grupos], true);
        marca("OpcFiltros", D.Barra_Filtro != 0);
        if (D.Barra_Filtro >= 0 && D.Barra_Filtro < 3) marca(kFiltros[D.Barra_Filtro], true);
        marca("OpcGruposExpandidos", D.Siempre_Expandidos);
        marca("OpcBandas", D.Titulos_Bandas);
        marca("OpcEmptyRows", D.Ocultar_Vacios);
        marca("OpcHeaderAutoHeight", D.Alto_Cabecera_Auto);
    }
    marca("OpcAutoheight", D.Alto_Auto);
    // With automatic height and a limit of 10, the tag is 3 and "OpcAutoHeight10" is marked.
    // Switched off, index 0 is marked. Switched on with an unlisted limit such as 7, the index is
    // also 0 but the mark is false, so no sub-item claims a setting that is not in force.
    marca(kAltos[D.Alto_Auto ? Tag_Limite(D.Lineas_Alto) : 0], !D.Alto_Auto || Tag_Limite(D.Lineas_Alto) > 0);
    marca("OpcAutowidth", D.Ancho_Auto);
    // The item offers full-row selection, the opposite of selecting single cells, hence the
    // negation. Ejecutar negates again when it writes the option back.
    marca("OpcSelecColumna", !D.Celdas);
    // Value 1 means no lines, so the submenu is marked for any of the other three. With value 3
    // the submenu and "OpcGridsHoriz" are both marked.
    marca("OpcLineas", D.Lineas != 1);
    if (D.Lineas >= 0 && D.Lineas < 4) marca(kLineas[D.Lineas], true);
    marca("OpcCabecera", D.Cabecera);
    marca("OpcPie", D.Pie);
    marca("OpcElipsis", D.Elipsis);
    marca("OpcCellHints", D.Pistas);
    marca("OpcIndicador", D.Indicador);
    marca("OpcPreview", D.Previa);
    // The same rule as for the row height: the "not visible" item is marked when the preview is
    // off, and nothing is marked for a limit that the menu does not offer.
    marca(kPrevias[D.Previa ? Tag_Limite(D.Lineas_Previa) : 0], !D.Previa || Tag_Limite(D.Lineas_Previa) > 0);
    marca("OpcSumariosNoNulos", D.Sumarios_No_Nulos);
    marca("OpcInvertirSeleccion", D.Invertir_Seleccion);
    // An item that is disabled is unchecked.
    for (auto it = e.begin(); it != e.end(); ++it)
        if (!it->Enabled) it->Checked = false;

    // Inside the configuration window the named configurations can be neither saved nor loaded
    // from this menu. Restoring the default one stays available there.
    ver("OpcGrabarConfiguracion", !D.Ventana_Config);
    ver("OpcRestaurarConfigGrabada", !D.Ventana_Config);
    // Export: grids only, with records.
    ver("OpcExportar", !tree);
    ver("SepExportar", !tree);
    // The count is that of the filtered records, so a filter that leaves nothing also disables the
    // export. Describir reports zero when the count fails, with the same effect.
    on("OpcExportar", !tree && D.Hay_Vista && D.Registros > 0);
    return e;
}

// Decides which menu answers a right-click on a part of the grid. The mask AREAS_MENU_GRID holds
// one bit per hit code, so code 3 is tested at bit 3, and an area without its bit gets no menu. Of
// the remaining areas, records and empty space belong to the window's own menu, and get nothing
// when there is none; the others open the configuration menu.
tDestinoMenu Destino_Menu_Grid(tCodigoHitTest Area, bool Hay_Menu_Propio) {
    if (!((AREAS_MENU_GRID >> int(Area)) & 1u)) return tDestinoMenu::Ninguno;
    switch (Area) {
        case htGridNone:
        case htNone:
        case htRecord:
        case htCell:
        case htPreview: return Hay_Menu_Propio ? tDestinoMenu::Propio : tDestinoMenu::Ninguno;
        default: return tDestinoMenu::Configuracion;
    }
}

// On a cell the window's own menu is used if there is one, and otherwise nothing opens. Column
// headers and the space outside the columns lead to the configuration menu, unlike in a grid,
// where empty space goes to the window's own menu.
tDestinoMenu Destino_Menu_TreeList(tZonaTreeList Zona, bool Menu_Propio_Simple) {
    if (Zona == tZonaTreeList::Celda) return Menu_Propio_Simple ? tDestinoMenu::Propio : tDestinoMenu::Ninguno;
    return tDestinoMenu::Configuracion;
}

// The window owns this holder as its parent. The object name, a prefix plus the grid's name, is
// the key by which Menu_cxGrid finds it later, so the grid must have its final name before this
// runs: renamed afterwards, its menu would no longer be found and a second one could be attached.
TFormMenucxGrid::TFormMenucxGrid(QWidget* Ventana, tGrid* Grid, QMenu* Menu_Propio, int Usuario,
                                 const QString& Campo_Notas)
    : QWidget(Ventana), tFormBase(this), m_grid(Grid), m_menu_propio(Menu_Propio), m_usuario(Usuario),
      m_campo_notas(Campo_Notas) {
    // An invisible holder of the menu: it never shows.
    setObjectName(QStringLiteral("FormMenucxGrid_") + (Grid ? Grid->objectName() : QString()));
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();
    fSinPosicionGuardada = true;
    // The menu's items are made when first needed (the menu opened, an item asked for): a list
    // window makes this menu at every opening, and seventy items cost it two percent of that.
    MenucxGrid = new QMenu(this);
    MenucxGrid->setObjectName(QStringLiteral("MenucxGrid"));
    Preparar_Formulario();
    // Both ways of opening the menu end here. A right-click first stores the column and raises
    // m_desde_clic, so the column survives; the toolbar button does neither, so a column left from
    // an earlier right-click is forgotten. The flag is lowered again at once, ready for the next
    // opening, and then the states are refreshed.
    connect(MenucxGrid, &QMenu::aboutToShow, this, [this] {
        if (!m_desde_clic) {  // from the toolbar button: no column under the mouse
            m_columna = nullptr;
            m_columna_tree = nullptr;
        }
        m_desde_clic = false;
        Ejecutar_Protegido([this] { MenucxGridPopup(); });
    });
    // Right-clicks on the grid reach eventFilter through this. Without it the menu would open from
    // the toolbar button alone.
    if (m_grid) m_grid->installEventFilter(this);
}

// Builds the holder through the grid constructor with a null grid, then attaches the tree. The
// object name is set a second time because the first pass had no control to take a name from.
// Since m_grid stays null, the methods tell the two kinds of holder apart by m_tree.
TFormMenucxGrid::TFormMenucxGrid(QWidget* Ventana, tTreeList* Tree, QMenu* Menu_Propio, int Usuario,
                                 const QString& Campo_Notas)
    : TFormMenucxGrid(Ventana, static_cast<tGrid*>(nullptr), Menu_Propio, Usuario, Campo_Notas) {
    m_tree = Tree;
    setObjectName(QStringLiteral("FormMenucxGrid_") + (Tree ? Tree->objectName() : QString()));
    if (Tree) {
        // Cells and column headers are separate widgets in a tree view, so both need the filter.
        // eventFilter tells by the receiver which one was clicked.
        Tree->Vista()->viewport()->installEventFilter(this);
        Tree->Vista()->header()->installEventFilter(this);
    }
}

// Gives the item of that name, making the items first if need be, or null for a name that does not
// exist. For a submenu it is the entry that opens it, not the QMenu.
QAction* TFormMenucxGrid::Item(const QString& Nombre) const {
    Asegurar_Items();
    return m_items.value(Nombre);
}

// Makes the items once, on first need. It is const so that Item can be const too, hence the cast.
// The flag is raised before the work starts, so a nested call returns at once instead of adding
// the items twice; for the same reason a failure half way is not tried again.
void TFormMenucxGrid::Asegurar_Items() const {
    if (m_items_hechos) return;
    auto* yo = const_cast<TFormMenucxGrid*>(this);
    yo->m_items_hechos = true;
    yo->Crear_Items();
    // Translated from the holder's rows, as its texts were when it was made.
    Leer_Idioma_Parte(yo, yo);
    // The export captions are the program's own English texts.
    for (const char* n : {"OpcExportar", "OpcExportarTexto", "OpcExportarHtml", "OpcExportarXml", "OpcExportarExcel"})
        if (QAction* a = m_items.value(QLatin1String(n))) Marcar_Texto_Programa(a);
    // The submenu's title belongs to the QMenu, which carries the plain name, while the entry in
    // m_items is its action. Both are therefore marked.
    if (QMenu* m = findChild<QMenu*>(QStringLiteral("OpcExportar"))) Marcar_Texto_Programa(m);
}

// Adds a submenu and records its entry under the plain name. The QMenu takes the plain object name
// and the entry the same name with "_Item", so a search by name does not confuse them. Hiding or
// disabling the recorded entry does the same to the whole submenu. The entry is not connected to
// Ejecutar.
QMenu* TFormMenucxGrid::Nuevo_Submenu(QMenu* Menu, const char* Nombre, const QString& Texto, int Imagen) {
    auto* m = new QMenu(Texto, Menu);
    m->setObjectName(QLatin1String(Nombre));
    if (Imagen >= 0) m->setIcon(Icono_Menu(Imagen));
    QAction* a = Menu->addMenu(m);
    a->setObjectName(QLatin1String(Nombre) + QStringLiteral("_Item"));
    a->setProperty("ImageIndex", Imagen);
    m_items.insert(QLatin1String(Nombre), a);
    return m;
}

// Adds a clickable item, owned by the holder, and connects it to Ejecutar with its name and tag.
// The name chooses the action and the tag the variant, such as the line limit. An image below zero
// means no picture, and a negative tag is stored as 0.
QAction* TFormMenucxGrid::Nuevo_Item(QMenu* Menu, const char* Nombre, const QString& Texto, int Imagen, int Tag) {
    auto* a = new QAction(Texto, this);
    a->setObjectName(QLatin1String(Nombre));
    if (Imagen >= 0) a->setIcon(Icono_Menu(Imagen));
    a->setProperty("ImageIndex", Imagen);
    a->setProperty("Tag", Tag < 0 ? 0 : Tag);
    Menu->addAction(a);
    m_items.insert(QLatin1String(Nombre), a);
    const QString nombre = QLatin1String(Nombre);
    // The tag is read from the property at the click, not copied now, so a later change of the
    // property takes effect. The name is captured as a copy, since the handler outlives this call.
    connect(a, &QAction::triggered, this, [this, nombre, a] {
        const int tag = a->property("Tag").toInt();
        Ejecutar_Protegido([&] { Ejecutar(nombre, tag); });
    });
    return a;
}

// Builds the whole menu tree in display order. The names must match those that Items_MenucxGrid,
// Ejecutar and Ejecutar_Tree use, and the tags must match the arrays and enumerations they index.
// Neither is checked by the compiler, so a renamed item would show but do nothing.
void TFormMenucxGrid::Crear_Items() {
    QMenu* m = MenucxGrid;
    // The column submenu: the column's caption becomes its title at every opening.
    QMenu* col = Nuevo_Submenu(m, "OpcColumnaSeleccionada", QStringLiteral("Columna seleccionada"), 3);
    Nuevo_Item(col, "OpcAgruparColumna", QStringLiteral("Agrupar por esta columna"));
    Nuevo_Item(col, "OpcEliminarAgrupacionColumna", QStringLiteral("Eliminar agrupación por esta columna"));
    col->addSeparator();
    Nuevo_Item(col, "OpcOrdenAscendente", QStringLiteral("Orden ascendente"));
    Nuevo_Item(col, "OpcOrdenDescendente", QStringLiteral("Orden descendente"));
    Nuevo_Item(col, "OpcEliminarOrden", QStringLiteral("Eliminar orden en todas las columnas"));
    col->addSeparator();
    QMenu* alinear = Nuevo_Submenu(col, "OpcAlinearColumna", QStringLiteral("Alinear columna"));
    // The alignment tags are 0 left, 1 right and 2 centre, and both Ejecutar and Ejecutar_Tree
    // decode them that way.
    Nuevo_Item(alinear, "OpcAlinearIzquierda", QStringLiteral("Alinear a la izquierda"), -1, 0);
    Nuevo_Item(alinear, "OpcAlinearDerecha", QStringLiteral("Alinear a la derecha"), -1, 1);
    Nuevo_Item(alinear, "OpcAlinearCentro", QStringLiteral("Alinear al centro"), -1, 2);
    Nuevo_Item(col, "OpcAjustarAnchoColumna", QStringLiteral("Ajustar anchura de esta columna"));
    Nuevo_Item(col, "OpcOcultarColumna", QStringLiteral("Ocultar columna"));

    QMenu* elementos = Nuevo_Submenu(m, "Elementosvisuales1", QStringLiteral("Elementos de la tabla"), 2);
    Nuevo_Item(elementos, "OpcBandaAgrupacion", QStringLiteral("Barra de agrupación por columnas"));
    QMenu* filtros = Nuevo_Submenu(elementos, "OpcFiltros", QStringLiteral("Barra de filtros"));
    // The tags follow the visibility values, not the order on screen: "Siempre" stands second but
    // carries 2, and the last item carries 1.
    Nuevo_Item(filtros, "OpcFiltrosNunca", QStringLiteral("Nunca"), -1, 0);
    Nuevo_Item(filtros, "OpcFiltrosSiempre", QStringLiteral("Siempre"), -1, 2);
    Nuevo_Item(filtros, "OpcFiltrosActivo", QStringLiteral("Cuando haya filtro"), -1, 1);
    Nuevo_Item(elementos, "OpcNavegador", QStringLiteral("Navegador"));
    Nuevo_Item(elementos, "OpcCabecera", QStringLiteral("Cabecera"));
    Nuevo_Item(elementos, "OpcPie", QStringLiteral("Pie"));
    QMenu* pies = Nuevo_Submenu(elementos, "OpcPieGrupos", QStringLiteral("Pie de grupos"));
    Nuevo_Item(pies, "OpcPieGruposNunca", QStringLiteral("Nunca"), -1, 0);
    Nuevo_Item(pies, "OpcPieGruposSiempre", QStringLiteral("Siempre"), -1, 2);
    Nuevo_Item(pies, "OpcPieGruposExpandir", QStringLiteral("Al expandir grupos"), -1, 1);
    QMenu* previa = Nuevo_Submenu(elementos, "OpcPreview", QStringLiteral("Campo Notas en horizontal"));
    // The tags of this submenu and of the row-height one are indexes into kLimites: 0 switches
    // off, 1 is unlimited, and 2 to 5 stand for 5 to 20 lines.
    Nuevo_Item(previa, "OpcPreviewNoVisible", QStringLiteral("No visible"), -1, 0);
    Nuevo_Item(previa, "OpcPreviewVisibleAuto", QStringLiteral("Visible de altura completa"), -1, 1);
    Nuevo_Item(previa, "OpcPreviewVisible5", QStringLiteral("Visible hasta 5 líneas"), -1, 2);
    Nuevo_Item(previa, "OpcPreviewVisible10", QStringLiteral("Visible hasta 10 líneas"), -1, 3);
    Nuevo_Item(previa, "OpcPreviewVisible15", QStringLiteral("Visible hasta 15 líneas"), -1, 4);
    Nuevo_Item(previa, "OpcPreviewVisible20", QStringLiteral("Visible hasta 20 líneas"), -1, 5);
    Nuevo_Item(elementos, "OpcBandas", QStringLiteral("Título de las bandas"));

    QMenu* aspecto = Nuevo_Submenu(m, "Aspectovisualdelatabla1", QStringLiteral("Aspecto visual de la tabla"), 1);
    QMenu* alto = Nuevo_Submenu(aspecto, "OpcAutoheight", QStringLiteral("Altura de filas automática"));
    Nuevo_Item(alto, "OpcAutoheightNoActiva", QStringLiteral("Desactivada"), -1, 0);
    Nuevo_Item(alto, "OpcAutoHeightAuto", QStringLiteral("Activada con altura completa"), -1, 1);
    Nuevo_Item(alto, "OpcAutoHeight5", QStringLiteral("Activada hasta 5 líneas"), -1, 2);
    Nuevo_Item(alto, "OpcAutoHeight10", QStringLiteral("Activada hasta 10 líneas"), -1, 3);
    Nuevo_Item(alto, "OpcAutoHeight15", QStringLiteral("Activada hasta 15 líneas"), -1, 4);
    Nuevo_Item(alto, "OpcAutoHeight20", QStringLiteral("Activada hasta 20 líneas"), -1, 5);
    Nuevo_Item(aspecto, "OpcAutowidth", QStringLiteral("Anchura de columnas automática"));
    Nuevo_Item(aspecto, "OpcAjustarAnchoColumnas", QStringLiteral("Ajustar anchura de todas las columnas"));
    Nuevo_Item(aspecto, "OpcHeaderAutoHeight", QStringLiteral("Altura de cabecera automática"));
    aspecto->addSeparator();
    Nuevo_Item(aspecto, "OpcFiltroColumna", QStringLiteral("Filtro por columna"));
    Nuevo_Item(aspecto, "OpcOcultarCamposAgrupados", QStringLiteral("Ocultar campos agrupados"));
    Nuevo_Item(aspecto, "OpcGruposExpandidos", QStringLiteral("Grupos siempre expandidos"));
    Nuevo_Item(aspecto, "OpcSumariosNoNulos", QStringLiteral("Ignorar campos vacíos en los sumarios "));
    Nuevo_Item(aspecto, "OpcEmptyRows", QStringLiteral("Ocultar campos vacíos"));
    aspecto->addSeparator();
    QMenu* lineas = Nuevo_Submenu(aspecto, "OpcLineas", QStringLiteral("Líneas de separación"));
    // The tags are the grid's line values: 0 both, 1 none, 2 vertical, 3 horizontal. For a tree
    // list they are translated by Lineas_Grid_A_Tree.
    Nuevo_Item(lineas, "OpcGridsNinguna", QStringLiteral("Ninguna"), -1, 1);
    Nuevo_Item(lineas, "OpcGridsHoriz", QStringLiteral("Horizontales"), -1, 3);
    Nuevo_Item(lineas, "OpcGridsVert", QStringLiteral("Verticales"), -1, 2);
    Nuevo_Item(lineas, "OpcGridsAmbas", QStringLiteral("Ambas"), -1, 0);
    Nuevo_Item(aspecto, "OpcIndicador", QStringLiteral("Indicador de fila activa"));
    Nuevo_Item(aspecto, "OpcSelecColumna", QStringLiteral("Seleccionar fila completa"));
    Nuevo_Item(aspecto, "OpcInvertirSeleccion", QStringLiteral("Invertir selección"));
    Nuevo_Item(aspecto, "OpcCellHints", QStringLiteral("Información del ratón en columnas incompletas"));
    Nuevo_Item(aspecto, "OpcElipsis", QStringLiteral("Puntos suspensivos en columnas incompletas"));

    m->addSeparator();
    Nuevo_Item(m, "OpcConfigColumnas", QStringLiteral("Diálogo de selección de columnas"), 0);
    Nuevo_Item(m, "OpcConfigFiltros", QStringLiteral("Diálogo constructor de filtros"), 7);
    m->addSeparator();
    Nuevo_Item(m, "OpcExpandir", QStringLiteral("Expandir todos los grupos"), 5);
    Nuevo_Item(m, "OpcContraer", QStringLiteral("Contraer todos los grupos"), 4);
    m->addSeparator();
    Nuevo_Item(m, "OpcGrabarConfiguracion", QStringLiteral("Guardar la configuración actual de la tabla"), 10);
    Nuevo_Item(m, "OpcRestaurarConfigGrabada", QStringLiteral("Restaurar una configuración de tabla grabada"), 9);
    Nuevo_Item(m, "OpcRestaurarConfigDefecto", QStringLiteral("Restaurar la configuración por defecto de la tabla"), 8);
    QAction* sep = m->addSeparator();
    // This separator is named and recorded, unlike the others, so that it can be hidden together
    // with the export submenu for tree lists.
    sep->setObjectName(QStringLiteral("SepExportar"));
    m_items.insert(QStringLiteral("SepExportar"), sep);
    QMenu* exportar = Nuevo_Submenu(m, "OpcExportar", QStringLiteral("Export table data"), 15);
    Nuevo_Item(exportar, "OpcExportarTexto", QStringLiteral("Export data in Text format"), 13, 0);
    Nuevo_Item(exportar, "OpcExportarHtml", QStringLiteral("Export data in Html format"), 12, 1);
    Nuevo_Item(exportar, "OpcExportarXml", QStringLiteral("Export data in XML format"), 14, 2);
    Nuevo_Item(exportar, "OpcExportarExcel", QStringLiteral("Export data in Excel format"), 11, 3);

    // Items that show a state carry a check mark.
    for (const char* n : {"OpcBandaAgrupacion", "OpcFiltros", "OpcNavegador", "OpcCabecera", "OpcPie", "OpcPieGrupos",
                          "OpcPreview", "OpcBandas", "OpcAutoheight", "OpcAutowidth", "OpcHeaderAutoHeight",
                          "OpcFiltroColumna", "OpcOcultarCamposAgrupados", "OpcGruposExpandidos", "OpcSumariosNoNulos",
                          "OpcEmptyRows", "OpcLineas", "OpcIndicador", "OpcSelecColumna", "OpcInvertirSeleccion",
                          "OpcCellHints", "OpcElipsis"})
        m_items.value(QLatin1String(n))->setCheckable(true);
    // The lookups are used without a null test, so a name in these arrays without an item created
    // above would crash on the first opening of the menu.
    for (const char* const* grupo : {kAltos, kPrevias})
        for (int i = 0; i < 6; ++i) m_items.value(QLatin1String(grupo[i]))->setCheckable(true);
    for (int i = 0; i < 4; ++i) m_items.value(QLatin1String(kLineas[i]))->setCheckable(true);
    for (int i = 0; i < 3; ++i) {
        m_items.value(QLatin1String(kFiltros[i]))->setCheckable(true);
        m_items.value(QLatin1String(kPies[i]))->setCheckable(true);
    }
}

// Takes a snapshot of the active view for Estado_MenucxGrid. It is read afresh at every opening,
// so changes made elsewhere in the program show in the menu. Values that the kind of view does not
// have keep the description's defaults.
tDescripcionVistaMenu TFormMenucxGrid::Describir() const {
    if (m_tree) return Describir_Tree();
    tDescripcionVistaMenu d;
    QWidget* ventana = parentWidget();
    d.Ventana_Config = ventana && ventana->objectName() == QLatin1String("FormConfig");
    tVistaGrid* v = m_grid ? m_grid->ActiveView() : nullptr;
    // The column is used only if it still belongs to the active view. The remembered one may be
    // gone, or the grid may have switched views since the click, and in both cases the menu acts
    // as if no column had been clicked.
    tColumnaGrid* c = m_columna && v && m_columna->GridView() == v ? m_columna.data() : nullptr;
    d.Hay_Columna = c != nullptr;
    if (c) d.Titulo_Columna = c->Caption();
    d.Hay_Vista = v != nullptr;
    if (!v) return d;
    auto* t = qobject_cast<tVistaTablaGrid*>(v);
    auto* k = qobject_cast<tVistaTarjetasGrid*>(v);
    // Cards are tested first; a table counts as banded when its bands are in use, and anything
    // else is treated as a plain table.
    d.Tipo = k ? tTipoControlMenu::Tarjetas : (t && t->Banded() ? tTipoControlMenu::Bandas : tTipoControlMenu::Tabla);
    tControladorDatos* dc = v->DataController();
    if (c) {
        // A column edited as an image cannot be sorted, whatever its own Sorting option says.
        d.Columna_Ordenable = c->Sorting && !(c->Properties() && c->Properties()->Tipo == tTipoEditor::Imagen);
        d.Columna_Agrupable = c->Grouping;
        d.Columna_Agrupada = c->GroupIndex() >= 0;
    }
    // Neither a card view nor a data controller in grid mode can group, so the grouping items are
    // disabled for them.
    d.Vista_Agrupa = !k && !dc->GridMode();
    d.Agrupada = v->GroupedColumnCount() > 0;
    d.Siempre_Expandidos = dc->GroupsAlwaysExpanded();
    d.Hay_Campo_Notas = dc->DataSet() && !m_campo_notas.isEmpty() && dc->DataSet()->FindField(m_campo_notas);
    d.Celdas = v->CellSelect();
    // A count that fails must not keep the menu from opening. It is taken as no records, which
    // disables the export and nothing else.
    try {
        d.Registros = dc->FilteredRecordCount();
    } catch (const std::exception&) {
        d.Registros = 0;
    }
    d.Filtro_Columnas = v->ColumnFiltering();
    d.Navegador = v->NavigatorVisible();
    d.Pistas = v->CellHints;
    d.Invertir_Seleccion = v->InvertSelect;
    d.Sumarios_No_Nulos = dc->Summary().IgnoreNullValues;
    // The view's option says whether empty rows are shown, while the menu item says they are
    // hidden, hence the negation here and again in Ejecutar.
    if (k) d.Ocultar_Vacios = !k->EmptyRows;
    if (t) {
        d.Caja_Agrupacion = t->GroupByBox();
        d.Ocultar_Agrupadas = t->ColumnHidingOnGrouping();
        d.Alto_Auto = t->CellAutoHeight();
        d.Lineas_Alto = t->CellTextMaxLineCount();
        d.Ancho_Auto = t->ColumnAutoWidth();
        d.Alto_Cabecera_Auto = t->HeaderAutoHeight();
        d.Lineas = int(t->GridLines());
        d.Cabecera = t->Header();
        d.Pie = t->Footer();
        d.Pie_Grupos = int(t->GroupFooters());
        d.Barra_Filtro = int(t->FilterBoxVisibility());
        d.Elipsis = t->CellEndEllipsis();
        d.Indicador = t->Indicator();
        // The preview counts as on only when it also has a column to show. A view with the option
        // set but no column appears in the menu as "not visible".
        d.Previa = t->PreviewVisible() && t->PreviewColumn();
        d.Lineas_Previa = t->PreviewMaxLineCount;
        d.Titulos_Bandas = t->BandHeaders();
    }
    return d;
}

namespace {
// A tree list's lines (0 none, 1 horizontal, 2 vertical, 3 both) as the menu counts the grid's
// (0 both, 1 none, 2 vertical, 3 horizontal), and back.
int Lineas_Tree_A_Grid(int L) {
    // The tree's 1 (horizontal) becomes the grid's 3, and its 0 (none) becomes 1. Values out of
    // range are clamped first, so 7 is read as 3 and gives 0, both lines.
    static const int a[] = {1, 3, 2, 0};
    return a[std::clamp(L, 0, 3)];
}
int Lineas_Grid_A_Tree(int L) {
    // The exact inverse of the table above: the grid's 3 gives back 1, and its 1 gives back 0. A
    // change in one table needs the matching change in the other.
    static const int a[] = {3, 0, 2, 1};
    return a[std::clamp(L, 0, 3)];
}
}  // namespace

tTreeList* TFormMenucxGrid::TreeList() const { return m_tree; }
tColumnaTreeList* TFormMenucxGrid::Columna_Tree() const { return m_columna_tree; }

// The tree list's counterpart of Describir, which calls it once it has found m_tree set. The
// options are read in one copy, so the values belong together. The tree has no switch for the
// preview: a preview field that is not empty means it is on.
tDescripcionVistaMenu TFormMenucxGrid::Describir_Tree() const {
    tDescripcionVistaMenu d;
    d.Tipo = tTipoControlMenu::TreeList;
    QWidget* ventana = parentWidget();
    d.Ventana_Config = ventana && ventana->objectName() == QLatin1String("FormConfig");
    tColumnaTreeList* c = m_columna_tree;
    d.Hay_Columna = c != nullptr;
    if (c) d.Titulo_Columna = c->Caption();
    const tOpcionesTreeList o = m_tree->Opciones();
    tDataset* ds = m_tree->DataSet();
    d.Hay_Campo_Notas = ds && !m_campo_notas.isEmpty() && ds->FindField(m_campo_notas);
    d.Celdas = o.CellSelect;
    d.Registros = m_tree->NodeCount();
    d.Alto_Auto = o.CellAutoHeight;
    d.Lineas_Alto = o.CellTextMaxLineCount;
    d.Ancho_Auto = o.ColumnAutoWidth;
    d.Lineas = Lineas_Tree_A_Grid(o.GridLines);
    d.Cabecera = o.Headers;
    d.Pie = o.Footer;
    d.Elipsis = o.CellEndEllipsis;
    d.Indicador = o.Indicator;
    d.Pistas = o.CellHints;
    d.Previa = !o.PreviewField.isEmpty();
    d.Lineas_Previa = o.PreviewMaxLineCount;
    d.Sumarios_No_Nulos = o.SummaryIgnoreNulls;
    d.Invertir_Seleccion = o.InvertSelect;
    return d;
}

// Brings the items up to date just before the menu shows: the control is described, the states are
// worked out, and they are applied by name. Mostrar_Menu_Tree and Mostrar_Menu_Vista also call it
// directly when they are asked not to open the menu.
void TFormMenucxGrid::MenucxGridPopup() {
    Asegurar_Items();
    const tDescripcionVistaMenu d = Describir();
    const QHash<QString, tEstadoItemMenu> e = Estado_MenucxGrid(d);
    for (auto it = e.constBegin(); it != e.constEnd(); ++it) {
        QAction* a = m_items.value(it.key());
        if (!a) continue;
        // Without an active view the items keep their state; only the export needs the view.
        if (!d.Hay_Vista && it.key() != QLatin1String("OpcExportar")) continue;
        a->setVisible(it->Visible);
        a->setEnabled(it->Enabled);
        // Setting the check mark from code does not emit the triggered signal, so refreshing the
        // menu does not run the items' actions.
        if (a->isCheckable()) a->setChecked(it->Checked);
    }
    if (QAction* a = m_items.value(QStringLiteral("OpcColumnaSeleccionada"))) {
        // The caption is replaced at each opening. Without a column it ends up with an empty
        // title, which is not seen because the submenu is hidden then.
        a->setText(QStringLiteral("Column: %1").arg(d.Titulo_Columna));
        Marcar_Texto_Programa(a);
    }
    // The tree list has no column chooser of its own: the item would do nothing.
    if (m_tree)
        if (QAction* a = m_items.value(QStringLiteral("OpcConfigColumnas"))) a->setVisible(false);
}

// Finds out what was clicked, chooses the menu and opens it. With Abrir false nothing opens, but
// the column is remembered and the states are refreshed as if it had, so the result can be
// inspected through Item. The point is relative to the header or to the viewport, according to
// Cabecera.
tDestinoMenu TFormMenucxGrid::Mostrar_Menu_Tree(const QPoint& Punto, bool Cabecera, bool Abrir) {
    if (!m_tree) return tDestinoMenu::Ninguno;
    QTreeView* v = m_tree->Vista();
    tZonaTreeList zona = tZonaTreeList::FueraColumnas;
    tColumnaTreeList* col = nullptr;
    if (Cabecera) {
        // The header gives -1 for a point beyond the last column. The configuration menu still
        // opens there, but without a column and so without the column submenu.
        const int i = v->header()->logicalIndexAt(Punto);
        zona = i >= 0 ? tZonaTreeList::CabeceraColumna : tZonaTreeList::FueraColumnas;
        if (i >= 0 && i < m_tree->ColumnCount()) col = m_tree->Columns(i);
    } else if (v->indexAt(Punto).isValid()) {
        zona = tZonaTreeList::Celda;
    }
    const tDestinoMenu destino = Destino_Menu_TreeList(zona, m_menu_propio != nullptr);
    // The menus open at screen coordinates, and the header and the viewport each have their own
    // origin, so the point must be converted by the widget it came from.
    const QPoint global = Cabecera ? v->header()->mapToGlobal(Punto) : v->viewport()->mapToGlobal(Punto);
    if (destino == tDestinoMenu::Propio) {
        if (Abrir) m_menu_propio->popup(global);
    } else if (destino == tDestinoMenu::Configuracion) {
        m_columna_tree = col;
        // The flag is raised only if the menu really opens, since showing it is what lowers the
        // flag. Left raised without an opening, it would make the next click on the toolbar button
        // keep this column.
        m_desde_clic = Abrir;
        if (Abrir)
            MenucxGrid->popup(global);
        else
            Ejecutar_Protegido([this] { MenucxGridPopup(); });
    }
    return destino;
}

// The grid's counterpart of Mostrar_Menu_Tree, with the same meaning of Abrir. The hit test tells
// both the area and the column. The result names the menu chosen, even when nothing was opened.
tDestinoMenu TFormMenucxGrid::Mostrar_Menu_Vista(const QPoint& Punto, bool Abrir) {
    if (!m_grid) return tDestinoMenu::Ninguno;
    const tInfoHitTest h = m_grid->HitTest(Punto);
    const tDestinoMenu destino = Destino_Menu_Grid(h.HitTestCode, m_menu_propio != nullptr);
    const QPoint global = m_grid->mapToGlobal(Punto);
    if (destino == tDestinoMenu::Propio) {
        if (Abrir) m_menu_propio->popup(global);
    } else if (destino == tDestinoMenu::Configuracion) {
        // Only a header, or the filter button on it, selects a column. On other areas the
        // remembered column is cleared, so the column items cannot act on one from an earlier
        // click.
        const bool de_columna = h.HitTestCode == htColumnHeader || h.HitTestCode == htColumnHeaderFilterButton;
        m_columna = de_columna ? h.Column : nullptr;
        m_desde_clic = Abrir;
        if (Abrir)
            MenucxGrid->popup(global);
        else
            Ejecutar_Protegido([this] { MenucxGridPopup(); });
    }
    return destino;
}

bool TFormMenucxGrid::eventFilter(QObject* O, QEvent* E) {
    // The event's kind first: the tree's own destruction still sends events here, and reading
    // the tree through its guard then would treat a half-destroyed object as a tree.
    if (E->type() == QEvent::ContextMenu && m_tree &&
        (O == m_tree->Vista()->viewport() || O == m_tree->Vista()->header())) {
        Mostrar_Menu_Tree(static_cast<QContextMenuEvent*>(E)->pos(), O == m_tree->Vista()->header());
        // The event is consumed even when no menu was chosen, so the view's own handling of the
        // right-click does not follow.
        return true;
    }
    if (E->type() == QEvent::ContextMenu && O == m_grid) {
        auto* c = static_cast<QContextMenuEvent*>(E);
        Mostrar_Menu_Vista(c->pos());
        return true;
    }
    return QWidget::eventFilter(O, E);
}

// Toggles the grouping of the clicked column, and serves both the grouping and the ungrouping
// item. Estado_MenucxGrid enables just the one that fits the column's state, which keeps the
// captions true.
void TFormMenucxGrid::Agrupar_Columna() {
    tColumnaGrid* c = m_columna;
    if (!c) return;
    QCoreApplication::processEvents();
    tCursorEspera cursor(Qt::BusyCursor);
    tVistaGrid* v = c->GridView();
    auto* t = qobject_cast<tVistaTablaGrid*>(v);
    // The grouping box is shown in both directions, so the user sees the remaining grouped columns
    // after an ungrouping too.
    if (t) t->SetGroupByBox(true);
    if (c->GroupIndex() < 0) {
        // A view that hides grouped columns hides it through that option, not its visibility.
        c->SetGroupIndex(v->GroupedColumnCount());
        c->SetVisible(true);
    } else {
        // A negative index takes the column out of the grouping. It is then made visible, so that
        // it comes back as a normal column.
        c->SetGroupIndex(-1);
        c->SetVisible(true);
    }
}

// Carries out an item on the tree list. Most branches change one field of a copy of the options
// and hand the copy back with SetOpciones; without that call the change would be lost. Items that
// do not apply to a tree list have no branch and do nothing.
void TFormMenucxGrid::Ejecutar_Tree(const QString& Nombre, int Tag) {
    tTreeList* tree = m_tree;
    tColumnaTreeList* c = m_columna_tree;
    auto es = [&Nombre](const char* N) { return Nombre == QLatin1String(N); };
    const bool marcado = m_items.value(Nombre) && m_items.value(Nombre)->isChecked();
    tOpcionesTreeList o = tree->Opciones();
    QTreeView* vista = tree->Vista();
    if (es("OpcOrdenAscendente") || es("OpcOrdenDescendente")) {
        const Qt::SortOrder orden = es("OpcOrdenAscendente") ? Qt::AscendingOrder : Qt::DescendingOrder;
        // Choosing the order the column already has does nothing, which spares a needless sort.
        if (c && !(c->Sorted() && c->SortOrder() == orden)) c->SetSortOrder(orden);
    } else if (es("OpcEliminarOrden")) {
        tree->ClearSorting();
    } else if (Nombre.startsWith(QLatin1String("OpcAlinear"))) {
        if (!c) return;
        const Qt::Alignment a = Tag == 1 ? Qt::AlignRight : Tag == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
        // A column without editor properties has nowhere to keep an alignment, so a plain set is
        // created for it first. Existing properties are kept and only their alignment changes.
        tPropiedadesEditor* p = c->Properties() ? c->Properties() : &c->Crear_Propiedades(tTipoEditor::Mascara);
        p->Alignment = a | Qt::AlignVCenter;
        vista->viewport()->update();
    } else if (es("OpcAjustarAnchoColumna") || es("OpcAjustarAnchoColumnas")) {
        // Widths only hold without automatic width: fitting a column turns it off.
        o.ColumnAutoWidth = false;
        tree->SetOpciones(o);
        for (int i = 0; i < tree->ColumnCount(); ++i) {
            tColumnaTreeList* col = tree->Columns(i);
            // Both fitting items share the loop: the single one skips all columns but the clicked
            // one, and hidden columns are skipped in either case. Without a clicked column the
            // single item fits nothing.
            if ((es("OpcAjustarAnchoColumna") && col != c) || !col->Visible()) continue;
            // The cast is needed because QTreeView narrows sizeHintForColumn to protected, while
            // it is public in the base class. The call still reaches the tree's own version.
            const int ancho = std::max(static_cast<QAbstractItemView*>(vista)->sizeHintForColumn(i), vista->header()->sectionSizeHint(i));
            // The wider of contents and header wins, with a floor of 20: a column needing 12 for
            // its cells and 16 for its header gets 20, so it stays wide enough to grab.
            col->SetWidth(std::max(ancho, 20));
        }
    } else if (es("OpcOcultarColumna")) {
        if (c) c->SetVisible(false);
    } else if (es("OpcCabecera")) {
        o.Headers = marcado;
        tree->SetOpciones(o);
    } else if (es("OpcPie")) {
        o.Footer = marcado;
        tree->SetOpciones(o);
    } else if (Nombre.startsWith(QLatin1String("OpcPreview"))) {
        // Switching off empties the preview field, which is how the tree knows there is no
        // preview. The line limit is left as it was. Tag 1 stores 0, for no limit, and tag 4
        // stores 15.
        if (Tag == 0) {
            o.PreviewField.clear();
        } else {
            o.PreviewField = m_campo_notas;
            o.PreviewMaxLineCount = kLimites[std::clamp(Tag, 1, 5)];
        }
        tree->SetOpciones(o);
    } else if (Nombre.startsWith(QLatin1String("OpcAutoheight")) || Nombre.startsWith(QLatin1String("OpcAutoHeight"))) {
        // Two spellings are tested because the item names differ in the case of one letter and the
        // comparison is case-sensitive. Tag 0 switches off and keeps the last limit.
        o.CellAutoHeight = Tag != 0;
        if (Tag != 0) o.CellTextMaxLineCount = kLimites[std::clamp(Tag, 1, 5)];
        tree->SetOpciones(o);
    } else if (es("OpcAutowidth")) {
        o.ColumnAutoWidth = marcado;
        tree->SetOpciones(o);
    } else if (es("OpcSumariosNoNulos")) {
        o.SummaryIgnoreNulls = marcado;
        tree->SetOpciones(o);
    } else if (Nombre.startsWith(QLatin1String("OpcGrids"))) {
        o.GridLines = Lineas_Grid_A_Tree(Tag);
        tree->SetOpciones(o);
    } else if (es("OpcIndicador")) {
        o.Indicator = marcado;
        tree->SetOpciones(o);
    } else if (es("OpcSelecColumna")) {
        o.CellSelect = !marcado;
        tree->SetOpciones(o);
    } else if (es("OpcInvertirSeleccion")) {
        o.InvertSelect = marcado;
        tree->SetOpciones(o);
    } else if (es("OpcCellHints")) {
        o.CellHints = marcado;
        tree->SetOpciones(o);
    } else if (es("OpcElipsis")) {
        o.CellEndEllipsis = marcado;
        tree->SetOpciones(o);
    } else if (es("OpcExpandir")) {
        tree->FullExpand();
    } else if (es("OpcContraer")) {
        tree->FullCollapse();
    } else if (es("OpcGrabarConfiguracion")) {
        Guardar_Config_Nombre_cxGrid(tree, m_usuario);
    } else if (es("OpcRestaurarConfigGrabada")) {
        Restaurar_Config_Grabada_cxGrid(tree, m_usuario);
    } else if (es("OpcRestaurarConfigDefecto")) {
        if (Confirmar(QString(), QStringLiteral("Do you want to restore the default configuration of this table?"), true,
                      taConfirmacion, tbSiNo))
            Restaurar_Config_Defecto_cxGrid(tree, m_usuario);
    }
}

// Carries out an item on the grid's active view, or hands over to Ejecutar_Tree for a tree list.
// Without a view nothing happens. Options that exist only in tables or only in cards are guarded
// by the two casts below, one of which is null for any given view, so an item that does not fit
// the view is ignored.
void TFormMenucxGrid::Ejecutar(const QString& Nombre, int Tag) {
    if (m_tree) {
        Ejecutar_Tree(Nombre, Tag);
        return;
    }
    tVistaGrid* v = m_grid ? m_grid->ActiveView() : nullptr;
    if (!v) return;
    auto* t = qobject_cast<tVistaTablaGrid*>(v);
    auto* k = qobject_cast<tVistaTarjetasGrid*>(v);
    tColumnaGrid* c = m_columna;
    tControladorDatos* dc = v->DataController();
    auto es = [&Nombre](const char* N) { return Nombre == QLatin1String(N); };
    // A checkable action changes its mark before it reports the click, so this is the state the
    // user has just asked for, not the previous one.
    const bool marcado = m_items.value(Nombre) && m_items.value(Nombre)->isChecked();

    if (es("OpcAgruparColumna") || es("OpcEliminarAgrupacionColumna")) {
        Agrupar_Columna();
    } else if (es("OpcOrdenAscendente") || es("OpcOrdenDescendente")) {
        const Qt::SortOrder o = es("OpcOrdenAscendente") ? Qt::AscendingOrder : Qt::DescendingOrder;
        if (c && !(c->Sorted() && c->SortOrder() == o)) c->SetSortOrder(o, true);
    } else if (es("OpcEliminarOrden")) {
        // Grouped columns keep their order: their groups are sorted by it.
        for (int i = 0; i < v->ColumnCount(); ++i)
            if (v->Columns(i)->GroupIndex() < 0 && v->Columns(i)->Sorted()) v->Columns(i)->ClearSort();
    } else if (Nombre.startsWith(QLatin1String("OpcAlinear"))) {
        if (!c) return;
        const Qt::Alignment a = Tag == 1 ? Qt::AlignRight : Tag == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
        tPropiedadesEditor* p = c->Properties() ? c->Properties() : &c->Crear_Propiedades(tTipoEditor::Mascara);
        p->Alignment = a | Qt::AlignVCenter;
        // The column's footer follows the alignment of its cells, so a total stays lined up with
        // the figures above it.
        c->FooterAlignmentHorz = a;
        v->Repintar();
    } else if (es("OpcAjustarAnchoColumna") || es("OpcAjustarAnchoColumnas")) {
        if (!t) return;
        QTableView* tabla = t->Tabla();
        for (int i = 0; i < v->ColumnCount(); ++i) {
            tColumnaGrid* col = v->Columns(i);
            // The index serves both as the view's column and as the table's, so the two must stay
            // in the same order.
            if ((es("OpcAjustarAnchoColumna") && col != c) || tabla->isColumnHidden(i)) continue;
            const int ancho = std::max(static_cast<QAbstractItemView*>(tabla)->sizeHintForColumn(i), tabla->horizontalHeader()->sectionSizeHint(i));
            col->SetWidth(std::max(ancho, 20));
        }
    } else if (es("OpcOcultarColumna")) {
        if (c) c->SetVisible(false);
    } else if (es("OpcBandaAgrupacion")) {
        if (t) t->SetGroupByBox(marcado);
    } else if (Nombre.startsWith(QLatin1String("OpcFiltros"))) {
        if (t) t->SetFilterBoxVisibility(tVistaTablaGrid::tVisibilidadCajaFiltro(std::clamp(Tag, 0, 2)));
    } else if (es("OpcNavegador")) {
        v->SetNavigatorVisible(marcado);
    } else if (es("OpcCabecera")) {
        if (t) t->SetHeader(marcado);
    } else if (es("OpcPie")) {
        if (t) t->SetFooter(marcado);
    } else if (Nombre.startsWith(QLatin1String("OpcPieGrupos"))) {
        // The plain footer item above is compared by its whole name; a prefix test there would
        // also catch these group footer items.
        if (t) t->SetGroupFooters(tModoPieGrupo(std::clamp(Tag, 0, 2)));
    } else if (Nombre.startsWith(QLatin1String("OpcPreview"))) {
        if (!t) return;
        if (Tag == 0) {
            Asignar_Vista_Previa_cxGrid(t, m_campo_notas, false);
            t->SetPreviewVisible(false);
        } else {
            Asignar_Vista_Previa_cxGrid(t, m_campo_notas, true);
            // Tag 3 gives a limit of 10 and a preview ten lines high. Tag 1 gives a limit of 0,
            // which cannot serve as a height, so the preview gets 20 lines.
            const int limite = kLimites[std::clamp(Tag, 1, 5)];
            t->PreviewMaxLineCount = limite;
            // Rows share one height: "full height" gives the preview the most lines offered.
            t->SetPreviewLineCount(limite > 0 ? limite : 20);
        }
    } else if (es("OpcBandas")) {
        if (t) t->SetBandHeaders(marcado);
    } else if (Nombre.startsWith(QLatin1String("OpcAutoheight")) || Nombre.startsWith(QLatin1String("OpcAutoHeight"))) {
        if (!t) return;
        if (Tag == 0) {
            t->SetCellAutoHeight(false);
        } else {
            // The limit is set before the automatic height is switched on, so the rows are not
            // first measured with the old limit.
            t->SetCellTextMaxLineCount(kLimites[std::clamp(Tag, 1, 5)]);
            t->SetCellAutoHeight(true);
        }
    } else if (es("OpcAutowidth")) {
        if (t) t->SetColumnAutoWidth(marcado);
    } else if (es("OpcHeaderAutoHeight")) {
        if (t) t->SetHeaderAutoHeight(marcado);
    } else if (es("OpcFiltroColumna")) {
        v->SetColumnFiltering(marcado);
    } else if (es("OpcOcultarCamposAgrupados")) {
        if (t) t->SetColumnHidingOnGrouping(marcado);
    } else if (es("OpcGruposExpandidos")) {
        dc->SetGroupsAlwaysExpanded(marcado);
    } else if (es("OpcSumariosNoNulos")) {
        // The option is written straight into the summary settings, so the refresh after it is
        // what brings the shown totals in line.
        dc->Summary().IgnoreNullValues = marcado;
        dc->Refrescar();
    } else if (es("OpcEmptyRows")) {
        if (k) {
            k->EmptyRows = !marcado;
            k->Repintar();
        }
    } else if (Nombre.startsWith(QLatin1String("OpcGrids"))) {
        // The tag is cast straight to the view's line setting, the reverse of the cast in
        // Describir. The clamp keeps the cast within the four known values.
        if (t) t->SetGridLines(tVistaTablaGrid::tLineas(std::clamp(Tag, 0, 3)));
    } else if (es("OpcIndicador")) {
        if (t) t->SetIndicator(marcado);
    } else if (es("OpcSelecColumna")) {
        v->SetCellSelect(!marcado);
    } else if (es("OpcInvertirSeleccion")) {
        v->InvertSelect = marcado;
        v->Repintar();
    } else if (es("OpcCellHints")) {
        v->CellHints = marcado;
        if (t) v->HeaderHints = marcado;
    } else if (es("OpcElipsis")) {
        if (t) t->SetCellEndEllipsis(marcado);
    } else if (es("OpcConfigColumnas")) {
        Mostrar_Personalizacion_Columnas(*v);
    } else if (es("OpcConfigFiltros")) {
        // The list's after-scroll handler is called once the filter builder returns, whether or
        // not the filter was changed, because the current record may be another one now. A dataset
        // without a handler is left alone.
        v->Constructor_Filtro();
        if (tDataset* d = dc->DataSet(); d && d->AfterScroll) {
            try {
                d->AfterScroll(*d);
            } catch (...) {
                // The list's own follow-up of the new position; the filter is in place anyway.
            }
        }
    } else if (es("OpcExpandir") || es("OpcContraer")) {
        // One call serves both items: true expands the groups, false collapses them.
        dc->FullExpand(es("OpcExpandir"));
    } else if (es("OpcGrabarConfiguracion")) {
        Guardar_Config_Nombre_cxGrid(m_grid, m_usuario);
    } else if (es("OpcRestaurarConfigGrabada")) {
        Restaurar_Config_Grabada_cxGrid(m_grid, m_usuario);
    } else if (es("OpcRestaurarConfigDefecto")) {
        if (Confirmar(QString(), QStringLiteral("Do you want to restore the default configuration of this table?"), true,
                      taConfirmacion, tbSiNo))
            Restaurar_Config_Defecto_cxGrid(m_grid, m_usuario);
    } else if (Nombre.startsWith(QLatin1String("OpcExportar"))) {
        // The tag selects the format: 0 text, 1 Html, 2 XML, 3 Excel. The whole grid is handed
        // over, not the view.
        Exportar_Datos_cxGrid(m_grid, Tag);
    }
}

// Gives a grid its configuration menu, opened by right-click and, when a button is given, from the
// button as well. The holder returned belongs to the window, or to the grid itself when there is
// no window, so the caller must not keep it beyond that owner. A null grid gives null.
TFormMenucxGrid* Asignar_Menu_cxGrid(QWidget* Ventana, tGrid* Grid, QToolButton* Boton, int Imagen, QMenu* Menu_Propio,
                                     int Usuario, const QString& Campo_Notas) {
    if (!Grid) return nullptr;
    // A grid prepared again keeps one menu: two would both answer its right-clicks.
    delete Menu_cxGrid(Grid);
    auto* form = new TFormMenucxGrid(Ventana ? Ventana : Grid, Grid, Menu_Propio, Usuario, Campo_Notas);
    if (Boton) {
        // The button does not take over the menu, which stays with the holder and goes away with
        // it.
        Boton->setMenu(form->MenucxGrid);
        // A click on the button itself opens the menu, not only its arrow.
        Boton->setPopupMode(QToolButton::InstantPopup);
        Boton->setToolTip(QStringLiteral("Table configuration menu"));
        Boton->setStatusTip(QStringLiteral("Table configuration menu"));
        Marcar_Texto_Programa(Boton);
        // The button keeps the icon it has when the image number is negative, when the shared
        // image list is not there, or when the list has no such picture.
        if (Imagen >= 0 && FormComun && FormComun->ilMenuPpal) {
            const QIcon icono = FormComun->ilMenuPpal->Icono(Imagen);
            if (!icono.isNull()) Boton->setIcon(icono);
        }
        Boton->setEnabled(true);
    }
    return form;
}

// Finds the holder made for a grid by going up from the grid through its parents and searching
// below each by name. It starts at the grid because a holder made without a window is its child.
// The name alone is not enough, since windows may reuse grid names, so the holder's own grid is
// compared as well. Null when the grid has no menu.
TFormMenucxGrid* Menu_cxGrid(tGrid* Grid) {
    if (!Grid) return nullptr;
    QWidget* w = Grid;
    // The holder sits beside the grid, under the window the grid was given.
    while (w) {
        if (auto* m = w->findChild<TFormMenucxGrid*>(QStringLiteral("FormMenucxGrid_") + Grid->objectName()))
            if (m->Grid() == Grid) return m;
        w = w->parentWidget();
    }
    return nullptr;
}

// The same service for a tree list, with the same ownership: the window holds the menu, or the
// tree itself when no window is given.
TFormMenucxGrid* Asignar_Menu_cxTreeList(QWidget* Ventana, tTreeList* Tree, QToolButton* Boton, int Imagen,
                                         QMenu* Menu_Propio, int Usuario, const QString& Campo_Notas) {
    if (!Tree) return nullptr;
    // Preparing a tree again replaces its menu, so that two event filters do not answer one
    // right-click. Deleting null, when there was none, does nothing.
    delete Menu_cxTreeList(Tree);
    auto* form = new TFormMenucxGrid(Ventana ? Ventana : Tree, Tree, Menu_Propio, Usuario, Campo_Notas);
    if (Boton) {
        Boton->setMenu(form->MenucxGrid);
        Boton->setPopupMode(QToolButton::InstantPopup);
        Boton->setToolTip(QStringLiteral("Table configuration menu"));
        Boton->setStatusTip(QStringLiteral("Table configuration menu"));
        Marcar_Texto_Programa(Boton);
        if (Imagen >= 0 && FormComun && FormComun->ilMenuPpal) {
            const QIcon icono = FormComun->ilMenuPpal->Icono(Imagen);
            if (!icono.isNull()) Boton->setIcon(icono);
        }
        Boton->setEnabled(true);
    }
    return form;
}

// Searches like Menu_cxGrid, from the tree up to the top window. Comparing the holder's tree also
// rules out a grid of the same name, whose holder has no tree.
TFormMenucxGrid* Menu_cxTreeList(tTreeList* Tree) {
    if (!Tree) return nullptr;
    for (QWidget* w = Tree; w; w = w->parentWidget())
        if (auto* m = w->findChild<TFormMenucxGrid*>(QStringLiteral("FormMenucxGrid_") + Tree->objectName()))
            if (m->TreeList() == Tree) return m;
    return nullptr;
}
