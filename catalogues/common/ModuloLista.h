// The frame the five module windows (books, magazines, movies, music, software) share: the title
// and command bars, the filter bar with its lookup filters, year, state and title filters, the
// grid with its table and card views, the information pane under it with its pages, the
// module's menu merged into the main window, the loan colours of the return date and the
// window's settings block in the configuration record. A module window gives its own filters,
// columns, pages and texts in a tDefinicionModulo; everything else lives here.
#pragma once

#include "catalogues/common/VigilanteListas.h"
#include "shell/FormMdi.h"

#include <QDate>
#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class tCargaHojaInfo;
class tDataset;
struct tFilaReplicada;
class tVistaHoja;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class TImgComboBox;
class tComboFiltroLookup;
class tComboUpDn;
class tConsultaAparte;
class tSumarioVista;
class tDBMemo;
class tDBRichEdit;
class tEstiloGrid;
class tImagen;
class tVerticalGrid;
class tVistaGrid;

// One lookup filter of the filter bar.
struct tFiltroLookupModulo {
    QString Nombre;          // "Autor": combo luAutor, stepper UdAutor, remove button BtnSupFiltroAutor, label LblAutor
    QString Campo;           // the key field it filters on ("pAutor")
    quint8 Funcion_Lista;    // the function whose data source lists the choices (authors: 9)
    QString Etiqueta;        // design texts: the label, the combo's hint and the remove button's hint
    QString Hint;
    QString Hint_Suprimir;
    int Barra = 1;           // 1: ToolBarFiltros1, 2: ToolBarFiltros2
    int Offset_Bloque = 5;   // where the settings block keeps its key
    // A text match instead of the key: the name shown is looked for inside this field (a genre
    // inside the movie's list of genres).
    QString Campo_Texto;
    // A people slot: a role combo ("cbActividad" + Nombre, "All activities" then Roles) before
    // the person list, which is the slot's own table on Tabla_Personas ("Tbl" + Nombre, data
    // source "Ds" + Nombre) narrowed to the chosen role. Role k (1..n) matches the person's name
    // inside Campos_Rol[k - 1]; "All activities" inside any of them. Rol_Defecto is the role the
    // window opens with and Backspace or "." in the role combo goes back to.
    QStringList Roles, Campos_Rol;
    int Rol_Defecto = 1;
    QString Tabla_Personas;
    int Offset_Rol = -1;     // where the settings block keeps the role's index
    // The condition that narrows the person table to role k (1..n).
    std::function<QString(int Rol)> Condicion_Rol;
    bool Es_Personas() const { return !Campos_Rol.isEmpty(); }
};

// A flag column shown with one of the shared picture lists and a text for each value.
struct tColumnaBooleanaModulo {
    QString Campo;
    int Lista;               // a tListaComun
    QString Falso, Verdadero;
};

// A category of the information pane's vertical grid and its rows.
struct tCategoriaModulo {
    QString Titulo;
    QStringList Campos;
};

// What makes one module window: its function, filters, columns, pages and texts.
struct tDefinicionModulo {
    QString Clase;            // the window's class name: translation rows, saved layouts
    quint8 Funcion = 0;
    int Contexto_Ayuda = 0;
    QString Accion_Modulo;    // the main window's command whose picture heads the window ("AccLibros")
    QString Menu;             // the merged menu's caption ("Libros")
    // Captions and hints of the record commands (design texts).
    QString Ver, Ver_Hint, Editar, Editar_Hint, Crear, Crear_Hint, Copiar, Copiar_Hint, Eliminar, Eliminar_Hint,
        Informes_Hint;
    // In the order their conditions are joined.
    std::vector<tFiltroLookupModulo> Filtros;
    QString Campo_Anio;       // "AnioEdicion"
    QString Etiqueta_Titulo;  // "Título "
    // The catalogue's own states before the six common ones: entry and condition.
    std::vector<std::pair<QString, QString>> Estados_Propios;
    // The settings block inside the configuration record, and the places of its fields.
    unsigned char* Bloque = nullptr;
    int Offset_Estado = 17, Offset_Anio = 21, Offset_Titulo = 25;
    // Table view columns in order, those shown by default, those the card view hides, the
    // number columns shown centred.
    QStringList Columnas, Columnas_Visibles, Ocultas_Tarjetas, Columnas_Centradas;
    // The card view's order when it differs from the table's: these fields first, those of
    // Ultimas_Tarjetas last, the others between them in the table's order.
    QStringList Primeras_Tarjetas, Ultimas_Tarjetas;
    std::vector<tCategoriaModulo> Categorias;
    // The summary page: label and field of each read-only edit (the description memo follows).
    std::vector<std::pair<QString, QString>> Campos_Info;
    // The description page's field and caption (and its menu item's).
    QString Campo_Descripcion = QStringLiteral("mDescripcion");
    QString Titulo_Descripcion = QStringLiteral("Descripción");
    // The record's web address: a button beside it on the summary page and in its information row.
    QString Campo_Web;
    QString Hint_Web;
    std::vector<tColumnaBooleanaModulo> Columnas_Booleanas;
    // A catalogue without a description: its own page in the description's place (object
    // name and design title; the window fills it), the summary without the description memo.
    QString Pagina_Propia, Titulo_Pagina_Propia;
};

// The values the filter bar holds, for building its condition.
struct tValoresFiltro {
    std::vector<qint64> Claves;  // one per lookup filter, in the definition's order; < 0: none
    std::vector<QString> Nombres;  // the name each one shows (text matches, people slots)
    std::vector<int> Roles;        // people slots: the role's index (0 all), others -1
    QString Anio;                // the year entry's text ("2011 "), empty: none
    int Estado = -1;             // index in the state list, -1: none
    QString Titulo;              // the title filter's text, empty: none
    // The window's own filters' conditions, joined after the lookup filters and before the year.
    QStringList Propias;
    // The database keeps the items' name links: a person is looked for through them.
    bool Enlaces_Nombres = false;
};

// The window's settings block, as read and written.
struct tAjustesModulo {
    bool Guardado = false;  // the window has written the block at least once
    bool Barra_Filtros = true;
    int Pagina_Info = 0;
    int Altura_Info = 0;
    std::vector<qint32> Claves;  // per lookup filter, -1 none
    std::vector<qint32> Roles;   // per lookup filter: people slots' role index, -1 none
    qint32 Estado = -1, Anio = -1;
    QString Titulo;
};

class TFormModuloLista : public tFormMdi {
    Q_OBJECT
   public:
    TFormModuloLista(QWidget* Propietario, const tDefinicionModulo& Definicion, int Imagen, bool Modal);
    ~TFormModuloLista() override;

    const tDefinicionModulo& Definicion() const { return m_def; }

    // ---- What a module window is made of (object names as the design names them).
    QToolBar *tbTitulo = nullptr, *tbPpal = nullptr, *ToolBarFiltros1 = nullptr, *ToolBarFiltros2 = nullptr;
    QLabel *ImgTitulo = nullptr, *cxLblTitulo = nullptr, *PanelNumReg = nullptr;
    QWidget* PanelFiltros = nullptr;
    std::vector<tComboFiltroLookup*> Combos_Filtro;  // in the definition's order
    std::vector<tComboUpDn*> Steppers_Filtro;
    std::vector<QToolButton*> Botones_Filtro;
    // People slots: their role combos and person tables (null for the other filters).
    std::vector<QComboBox*> Combos_Rol;
    std::vector<tDataset*> Tablas_Personas;
    QToolButton* BtnWeb = nullptr;
    TImgComboBox* cbEstado = nullptr;
    QComboBox* cbFiltroAnio = nullptr;
    QLineEdit* edFiltroTitulo = nullptr;
    QToolButton *BtnSupFiltroEstado = nullptr, *BtnSupFiltroAnio = nullptr, *BtnSupFiltroTitulo = nullptr;
    tVistaGrid *gvTable = nullptr, *gvCards = nullptr;
    QSplitter* Splitter = nullptr;
    QWidget* PanelInfo = nullptr;
    QTabWidget* pcInfo = nullptr;
    QWidget *tsTodos = nullptr, *tsInfo = nullptr, *tsDescripcion = nullptr, *tsNotas = nullptr, *tsDocRtf = nullptr,
            *tsHojaCalc = nullptr, *tsImagen = nullptr, *tsNinguna = nullptr;
    tVerticalGrid* cxVerticalGrid = nullptr;
    tImagen *ImgInfo = nullptr, *Imagen = nullptr;
    QLabel* LblTamanoImgInfo = nullptr;
    tDBMemo *mDescripcion = nullptr, *mNotas = nullptr;
    // The memos among the information page's fields (a movie's cast).
    QList<tDBMemo*> m_memos_info;
    tDBRichEdit* mDocRtf = nullptr;
    tVistaHoja* cxSSBook = nullptr;
    tCargaHojaInfo* CargaHojaInfo = nullptr;
    QMenu *MainMenu = nullptr, *MenucxGrid = nullptr, *MenuInfo = nullptr, *OpcMenuVentanaInfo = nullptr;
    QAction *AccVer = nullptr, *AccEditar = nullptr, *AccCrear = nullptr, *AccCopiar = nullptr, *AccEliminar = nullptr,
            *AccInformes = nullptr, *AccAbrirDoc = nullptr, *AccVentanaInfo = nullptr,
            *AccSupFiltrosCategorias = nullptr, *AccVerBarraFiltros = nullptr;
    QTimer *TimerFiltro = nullptr, *TimerAfterScroll = nullptr;

    // While False a filter change does not rebuild the query (all filters removed in one step).
    bool Filtrar_Al_Cambiar = true;
    // The pane's height kept while it is collapsed.
    int Altura_Info = 320;
    // How many times this window rebuilt its browse query.
    int Num_Construcciones = 0;

    // ---- The filter bar.
    tValoresFiltro Valores_Filtro() const;
    // The condition of the values, parts in the definition's order joined by " and ", each in
    // parentheses. Every value typed by the user reaches the text through Comillas_Sql: the
    // title's own "%", "_" and "\" match only themselves, its quotes are doubled.
    static QString Condicion_Filtros(const tDefinicionModulo& Definicion, const tValoresFiltro& Valores,
                                     const QDate& Hoy);
    // The state entries: the catalogue's own, then the six common ones.
    static QStringList Estados(const tDefinicionModulo& Definicion);
    static QString Condicion_Estado(const tDefinicionModulo& Definicion, int Indice, const QDate& Hoy);
    // Builds the condition and rebuilds the browse query when it changed (only while Filtrar_Al_Cambiar).
    void Aplicar_Filtros();
    // The title filter at once, without waiting for the timer.
    void Aplicar_Filtro_Titulo();
    // Every filter removed, asking once, with one rebuild.
    void Suprimir_Filtros();
    QVariant Clave_Filtro(const QString& Campo) const override;
    // Sets a lookup filter as the user choosing it would (a key < 0 removes it).
    void Elegir_Filtro(int Indice, qint64 Clave);
    // Chooses a people slot's role (0 all) as the user would: its person list narrowed, the
    // filter rebuilt when a person is shown, or removed when the person lacks the role.
    void Elegir_Rol(int Indice, int Rol);

    // ---- The information pane.
    // Its pages other than the first (the record card) are built when first shown (their
    // controls, the spreadsheet viewer among them, are null until then); this builds every one
    // still to be built, for whoever needs all of the window's controls at once.
    void Construir_Paginas_Info();
    // -1: the next page; past the last: the last; the last collapses the pane.
    void Mostrar_Pagina_Info(int Indice);
    int Pagina_Info() const;
    bool Panel_Info_Plegado() const;
    int Altura_Panel_Info() const;
    // Refreshes the pages for the current record (the dataset's after-scroll handler).
    void Al_Desplazar_Registro();

    // ---- The footer.
    // Whether the footer shows the totals of the list's present condition (not blank while they
    // are counted, nor those of an earlier condition); a sum of no values is known and blank.
    bool Pie_Al_Dia() const;
    // The list read anew from the database (its refresh): other sessions' changes may be in it,
    // so the footer is counted again even under the same condition.
    void Pie_Leido_De_Nuevo();

    // ---- Return-date colours: 0 none, 1 due soon (maroon), 2 due today or overdue (red).
    static int Estilo_Prestamo(const QDate& Limite, const QDate& Hoy, int Dias_Aviso);

    // ---- The settings block.
    static tAjustesModulo Leer_Ajustes(const tDefinicionModulo& Definicion);
    static void Escribir_Ajustes(const tDefinicionModulo& Definicion, const tAjustesModulo& Ajustes);

    void Habilitar_Acciones(int Num_Registros) override;
    QMenu* Fusionar_Menu() override;

   protected:
    // The wiring of the base list window and the frame's own settings on top of it. A module
    // window calls it at the end of its constructor (its texts are translated by its own class
    // name, which is only known there); a window that does not gets it at its first show.
    void Preparar_Modulo();
    void Operacion_Registro(int Operacion) override;
    void showEvent(QShowEvent* E) override;
    void closeEvent(QCloseEvent* E) override;
    void resizeEvent(QResizeEvent* E) override;
    // Whether Objeto is one of the filter bar's controls (or inside one).
    bool Es_Control_Filtro(const QObject* Objeto) const;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    // The record commands through the item editor (Modo as tEditorItem::Editar_Registro).
    void Ejecutar_Editor(int Modo, bool Copiar);
    // A window's own filters. Their conditions, in the order they are joined (after the lookup
    // filters, before the year).
    virtual QStringList Condiciones_Propias() const { return {}; }
    // Their remove buttons, clicked first when every filter is removed.
    virtual std::vector<QToolButton*> Botones_Filtro_Propios() const { return {}; }
    // At the show step, before the frame's filters are restored and the list built once:
    // Recordar says whether the saved settings apply.
    virtual void Restaurar_Filtros_Propios(bool Recordar) { Q_UNUSED(Recordar); }
    // At the close, before the settings block is marked saved.
    virtual void Guardar_Filtros_Propios() {}
    // After the information pane followed a move or a page change.
    virtual void Al_Desplazar_Propio() {}
    // Where a module's own commands go in the toolbar (tbPpal), the grid's menu (MenucxGrid) and
    // the module's menu (MainMenu): between the copy command and the loans. The action to insert
    // before (the separator after the copy command).
    QAction* Tras_Copiar(QWidget* Barra_O_Menu) const;
    // The keyboard focus is somewhere other than the grid, whose keys Enter and Delete are.
    bool Foco_Fuera_Grid() const;

    // The filter combos and their drop-down lists, heard once there (a window adds its own).
    tVigilanteListas m_listas_filtro{this};

   private:
    void Crear_Acciones();
    void Crear_Barras();
    void Crear_Barra_Filtros();
    void Crear_Grid();
    void Crear_Panel_Info();
    // A page's controls, built once; after the window's set-up, translated and prepared as the
    // set-up would have.
    void Construir_Pagina_Info(QWidget* Pagina);
    QSet<QWidget*> m_paginas_hechas;
    void Crear_Menus();
    void Paso_Mostrar();
    void Paso_Cerrar();
    void Quitar_Filtro(QToolButton* Boton);
    void Filtrar_Personas(size_t Indice);
    std::vector<std::unique_ptr<tDataset>> m_tablas_personas;
    void Filtro_Cambiado(QWidget* Control);
    void Barra_Filtros(bool Visible);
    void pcInfoChange();
    void Mostrar_Imagen_Info();
    void Actualizar_Accion_Fichero();
    void Marcar_Paginas();
    void Colocar_Panel_Info();
    // The list's least height over the information pane: its header, footer and a few rows.
    int Minimo_Lista() const;
    // The table's footer sum: a full pass over the list's rows, so it runs once per condition
    // (cached by the query's text without its order), after the rows are on screen, on a
    // connection of its own in a worker thread (the window takes keys meanwhile, the footer is
    // blank until the value comes), and again only where a post cannot be followed by its row.
    // Under a condition the list's own count of its rows has mostly worked it out already, in
    // the same pass: it is then shown after the paint without any statement.
    void Pedir_Pie(tSumarioVista& Sumario);
    void Calcular_Pie();
    // A post carried into the list (Antes: the row as it was there; Despues: as it is now): the
    // footer's known totals follow that row, or are counted again when they cannot.
    void Seguir_Pie(const tFilaReplicada& Antes, const tFilaReplicada& Despues);
    QString Clave_Pie() const;
    // The sum's answer from its own connection (the request's number and its row), or its
    // failure, which has the footer counted here as before.
    void Pie_Calculado(quint64 Peticion, const QVariantList& Fila);
    void Pie_Fallido(quint64 Peticion);
    // The footer counted on the list's own connection, on this thread.
    void Calcular_Pie_Aqui(const QString& Clave);
    // The footer's values kept as the totals of that condition.
    void Recordar_Pie(const QString& Clave);
    // The table view's row area, whose paint lets the footer sum run.
    QWidget* Zona_Filas_Tabla() const;
    static constexpr int PIE_SIN_PINTAR_MS = 300;
    tEstiloGrid* Estilo_Fecha_Limite(tVistaGrid& Vista, qint64 Registro, const QString& Campo);

    tDefinicionModulo m_def;
    std::unique_ptr<tEditorItem> m_editor;
    QPointer<QMenu> m_menu_principal_info;
    tEstiloGrid *m_rojo = nullptr, *m_granate = nullptr;
    QTimer* m_timer_pie = nullptr;
    bool m_pie_tras_pintar = false;
    // The dialog that held the information pane back, watched until it closes.
    QPointer<QWidget> m_modal_info;
    // A move made while the list's controls were off (the grid reading the rows it shows, a
    // search) waits to be followed until the events run again, once for the record it ends on.
    bool m_desplazado_pendiente = false;
    // Where the pane last followed the list: the dataset, its data's version and the record.
    // A move with the controls off that came back there (the grid's first paint of a list just
    // filtered reads its rows so) leaves the pane as it is, already showing that record.
    const tDataset* m_info_dataset = nullptr;
    quint64 m_info_version = 0;
    qint64 m_info_registro = -1;
    QString m_clave_pie;
    QVariantList m_valores_pie;
    // The sum runs on a connection of its own in a thread of its own (the list's own connection
    // is this thread's): made at the first sum, for the database it was made for (where it is:
    // file, server, database and user), made again should that change.
    std::unique_ptr<tConsultaAparte> m_suma_aparte;
    QString m_base_suma;
    quint64 m_peticion_pie = 0;    // the request whose answer the footer waits for, 0: none
    QString m_clave_pedida;        // the condition it was asked for
    quint64 m_version_pedida = 0;  // m_version_pie when it was asked
    quint64 m_version_pie = 0;     // counts up at every post or change the footer must follow
    std::vector<size_t> m_items_pedidos;
    QStringList m_sql_pedido;
    quint64 m_replicas_pie = 0;  // posts carried into the list so far
    tDataset* m_lista_pie = nullptr;  // the list whose posts the footer follows
    int m_altura = 320;
    bool m_plegado = false;
    bool m_mostrada = false;
    bool m_cerrada = false;
    bool m_construida = false;
    bool m_modulo_preparado = false;
    bool m_abierta_campos = false;
    // When Enter last settled a filter control.
    QElapsedTimer m_intro_filtro;
};
