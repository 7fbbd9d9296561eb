// The configuration menu of every data grid and tree list: sort, grouping, alignment,
// widths and visibility of columns, the parts of the table, row heights, lines, selection, the
// notes preview, expand and collapse, the column chooser and filter builder, saved layouts and
// export. It opens with the right mouse button over the parts of a grid that are not records
// (headers, group-by box, indicator...) and from the window's toolbar button; over records the
// window's own pop-up menu opens instead.
//
// What the menu shows is computed from a plain description of the view by Estado_MenucxGrid,
// so the rules for table, banded and card views and for tree lists can be read (and tested)
// apart from any widget.
#pragma once
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/HitTestGrid.h"
#include "shell/FormBase.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QToolButton;
class tGrid;
class tVistaGrid;
class tTreeList;
class tColumnaTreeList;

enum class tTipoControlMenu { Tabla, Bandas, Tarjetas, TreeList };

// Everything the menu's state depends on. Grid lines use the grid's values (0 both, 1 none,
// 2 vertical, 3 horizontal) for tree lists too; line limits 0 mean no limit.
struct tDescripcionVistaMenu {
    tTipoControlMenu Tipo = tTipoControlMenu::Tabla;
    bool Hay_Vista = true;  // a grid with an active view (tree lists always)
    bool Hay_Columna = false;
    QString Titulo_Columna;
    bool Columna_Ordenable = true;  // the column allows sorting and its editor sorts
    bool Vista_Ordena = true;
    bool Vista_Agrupa = true;  // not in grid mode, which does not group
    bool Columna_Agrupable = true;
    bool Columna_Agrupada = false;
    bool Agrupada = false;  // at least one grouping column
    bool Siempre_Expandidos = false;
    bool Hay_Campo_Notas = false;
    bool Celdas = false;  // single cells selected rather than whole rows
    bool Ventana_Config = false;  // the grid of the layout list window
    qint64 Registros = 0;
    // The options behind the check marks.
    bool Caja_Agrupacion = false, Ocultar_Agrupadas = false, Filtro_Columnas = true;
    bool Alto_Auto = false;
    int Lineas_Alto = 0;
    bool Ancho_Auto = false, Alto_Cabecera_Auto = false;
    int Lineas = 0;
    bool Navegador = false, Cabecera = true, Pie = false;
    int Pie_Grupos = 0;    // 0 never, 1 when expanded, 2 always
    int Barra_Filtro = 1;  // 0 never, 1 while there is a filter, 2 always
    bool Elipsis = false, Pistas = true, Indicador = true;
    bool Previa = false;  // visible, with a column
    int Lineas_Previa = 0;
    bool Sumarios_No_Nulos = false, Titulos_Bandas = false, Invertir_Seleccion = true, Ocultar_Vacios = false;
};

struct tEstadoItemMenu {
    bool Visible = true;
    bool Enabled = true;
    bool Checked = false;
    bool operator==(const tEstadoItemMenu& O) const {
        return Visible == O.Visible && Enabled == O.Enabled && Checked == O.Checked;
    }
};

// The state of every item of the menu, by item name (the items the rules leave alone are
// visible and enabled). The column item's caption is "Column: <caption>".
QHash<QString, tEstadoItemMenu> Estado_MenucxGrid(const tDescripcionVistaMenu& D);
// The names of the menu's items, in menu order.
const QStringList& Items_MenucxGrid();

// Which menu a right-click opens.
enum class tDestinoMenu { Ninguno, Propio, Configuracion };
// The areas of a grid the menu is registered for: all but footer cells, group-footer cells and
// group summaries (bit N = area N).
constexpr quint32 AREAS_MENU_GRID = 0xFF5FFF;
tDestinoMenu Destino_Menu_Grid(tCodigoHitTest Area, bool Hay_Menu_Propio);
// Tree lists: where the click fell.
enum class tZonaTreeList { CabeceraBanda, CabeceraColumna, PieColumna, FueraColumnas, Celda };
tDestinoMenu Destino_Menu_TreeList(tZonaTreeList Zona, bool Menu_Propio_Simple);

class TFormMenucxGrid : public QWidget, public tFormBase {
    Q_OBJECT
   public:
    TFormMenucxGrid(QWidget* Ventana, tGrid* Grid, QMenu* Menu_Propio, int Usuario, const QString& Campo_Notas);
    // The menu of a tree list: the same items, the tree's own rules and commands.
    TFormMenucxGrid(QWidget* Ventana, tTreeList* Tree, QMenu* Menu_Propio, int Usuario, const QString& Campo_Notas);
    tTreeList* TreeList() const;
    // The tree-list column the column items act on (a header right-clicked), or none.
    tColumnaTreeList* Columna_Tree() const;
    // A right-click at a point of the tree's view (viewport coordinates; Cabecera: the point is
    // on the header, in its coordinates): the configuration menu outside the nodes, the own
    // menu over them. Returns the menu chosen; the menus open only when Abrir.
    tDestinoMenu Mostrar_Menu_Tree(const QPoint& Punto, bool Cabecera, bool Abrir = true);

    QMenu* MenucxGrid = nullptr;
    // An item by name (the items are made at the first such question or opening of the menu).
    QAction* Item(const QString& Nombre) const;
    // Makes the items now, when they are not made yet (the menu's first opening does it).
    void Asegurar_Items() const;
    tGrid* Grid() const { return m_grid; }
    QMenu* Menu_Propio() const { return m_menu_propio; }
    void Poner_Menu_Propio(QMenu* M) { m_menu_propio = M; }
    // The column the column items act on (a header right-clicked), or none.
    tColumnaGrid* Columna() const { return m_columna; }

    // The view as the state rules see it (active view, column under the last click).
    tDescripcionVistaMenu Describir() const;
    // Recomputes every item from the control (the menu's opening does it).
    void MenucxGridPopup();
    // A right-click at a point of the grid (grid coordinates): routes it to the menus. Returns the
    // menu chosen; the menus open only when Abrir.
    tDestinoMenu Mostrar_Menu_Vista(const QPoint& Punto, bool Abrir = true);

   protected:
    bool eventFilter(QObject* O, QEvent* E) override;

   private:
    void Crear_Items();
    QAction* Nuevo_Item(QMenu* Menu, const char* Nombre, const QString& Texto, int Imagen = -1, int Tag = -1);
    QMenu* Nuevo_Submenu(QMenu* Menu, const char* Nombre, const QString& Texto, int Imagen = -1);
    void Ejecutar(const QString& Nombre, int Tag);
    void Agrupar_Columna();
    tDescripcionVistaMenu Describir_Tree() const;
    void Ejecutar_Tree(const QString& Nombre, int Tag);
    tGrid* m_grid;
    QPointer<tTreeList> m_tree;
    QPointer<tColumnaTreeList> m_columna_tree;
    QPointer<QMenu> m_menu_propio;
    int m_usuario;
    QString m_campo_notas;
    QHash<QString, QAction*> m_items;
    QPointer<tColumnaGrid> m_columna;
    bool m_desde_clic = false;
    bool m_items_hechos = false;
};

// Gives the control its configuration menu (owned by the window) and the toolbar button its
// drop-down. Imagen >= 0 sets the button's picture from the main menu's images.
TFormMenucxGrid* Asignar_Menu_cxGrid(QWidget* Ventana, tGrid* Grid, QToolButton* Boton, int Imagen, QMenu* Menu_Propio,
                                     int Usuario, const QString& Campo_Notas);
// The configuration menu of a grid, or null.
TFormMenucxGrid* Menu_cxGrid(tGrid* Grid);
// The same for a tree list.
TFormMenucxGrid* Asignar_Menu_cxTreeList(QWidget* Ventana, tTreeList* Tree, QToolButton* Boton, int Imagen,
                                         QMenu* Menu_Propio, int Usuario, const QString& Campo_Notas);
TFormMenucxGrid* Menu_cxTreeList(tTreeList* Tree);
