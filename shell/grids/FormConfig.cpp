// The layout list window.
#include "shell/UtilSistemaEstilo.h"
#include "shell/grids/FormConfig.h"
#include "shell/grids/MenucxGrid.h"

#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "shell/FormComun.h"
#include "shell/MensajesVentana.h"
#include "shell/Principal.h"
#include "base/UtilFechas.h"
#include "shell/grids/Config.h"
#include "shell/grids/EditarConfig.h"
#include "shell/grids/InfocxGrid.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {
// Shows the saved table layouts in a grid and closes with accept once the user confirms restoring
// the current row. The constructor creates the table, which the window owns, then the actions, and
// last the toolbar, menu, button and double click that all work through those actions. Edit,
// delete and report travel as record-operation messages, and Operacion_Registro does the editing
// and deleting. Habilitar_Acciones keeps this window's commands and the shared ones in step with
// the number of rows. The pointer below is set by the constructor and cleared by the destructor,
// so other code can find the open window.
TFormConfig* g_activo = nullptr;
}

TFormConfig* TFormConfig::Activo() { return g_activo; }

TFormConfig::TFormConfig(QWidget* Propietario, int Usuario) : tFormMdi(Propietario, 0, 0, true), m_usuario(Usuario) {
    setObjectName(QStringLiteral("FormConfig"));
    // setWindowFlags replaces the whole set, so the title bar gets maximize and close buttons but
    // no minimize button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    fCentradoPantalla = true;
    m_tabla = Crear_Tabla_Config();
    // m_tabla owns the table; TblConfig is a plain pointer to the same object and is valid only
    // while this window lives.
    TblConfig = m_tabla.get();
    TblConfig->IndexFieldNames = QStringLiteral("sNombre");
    TblConfig->Etiqueta_Campo(QStringLiteral("sForm"), QStringLiteral("Form"));
    TblConfig->Etiqueta_Campo(QStringLiteral("sComponente"), QStringLiteral("Component"));
    TblConfig->Etiqueta_Campo(QStringLiteral("sNombre"), QStringLiteral("Name"));
    TblConfig->Etiqueta_Campo(QStringLiteral("mNotas"), QStringLiteral("Notes"));
    TblConfig->Etiqueta_Campo(QStringLiteral("FechaModif"), QStringLiteral("Modified"));
    TblConfig->Etiqueta_Campo(QStringLiteral("FechaCreacion"), QStringLiteral("Created"));
    // The dates are set here only: rows the program writes while the window is closed keep none.
    TblConfig->BeforePost = [](tDataset& D) {
        // The time is read once, so a new row gets the same instant as its created and modified
        // dates. An edited row keeps its created date, and a date field the table lacks is passed
        // over.
        const QDateTime ahora = Ahora_Sin_Milisegundos();
        if (D.State() == dsInsert && D.FindField(QStringLiteral("FechaCreacion")))
            D.FieldByName(QStringLiteral("FechaCreacion")).SetValue(ahora);
        if (D.FindField(QStringLiteral("FechaModif"))) D.FieldByName(QStringLiteral("FechaModif")).SetValue(ahora);
    };
    Ds->SetDataSet(TblConfig);
    Ds->AutoEdit = false;
    g_activo = this;
    // Its own grid's layout is kept for the user it was opened for.
    setProperty("tevoUsuarioConfig", Usuario);

    // The window is the parent of each action, so they go when it goes. Adding them to the window
    // as well makes a shortcut work even when no visible button carries the action.
    auto accion = [this](const char* Nombre, const QString& Texto, QStyle::StandardPixmap Icono) {
        auto* a = new QAction(style()->standardIcon(Icono), Texto, this);
        a->setObjectName(QString::fromLatin1(Nombre));
        addAction(a);
        return a;
    };
    AccRestaurarConfig = accion("AccRestaurarConfig", QStringLiteral("&Restaurar la configuración seleccionada"),
                                QStyle::SP_DialogApplyButton);
    connect(AccRestaurarConfig, &QAction::triggered, this, &TFormConfig::AccRestaurarConfigExecute);
    AccEditar = accion("AccEditar", QStringLiteral("&Editar registro"), QStyle::SP_FileDialogDetailedView);
    // Edit, delete and report are sent as messages rather than by calling Operacion_Registro,
    // because the base window takes part too: the report is its work.
    connect(AccEditar, &QAction::triggered, this, [this] { Enviar_Mensaje(this, WM_OPERACION_REGISTRO, orEditar); });
    AccEliminar = accion("AccEliminar", QStringLiteral("E&liminar registro"), QStyle::SP_TrashIcon);
    connect(AccEliminar, &QAction::triggered, this, [this] { Enviar_Mensaje(this, WM_OPERACION_REGISTRO, orEliminar); });
    AccInformes = accion("AccInformes", QStringLiteral("&Informes"), QStyle::SP_FileDialogContentsView);
    connect(AccInformes, &QAction::triggered, this, [this] { Enviar_Mensaje(this, WM_OPERACION_REGISTRO, orInformes); });
    AccCerrar = accion("AccCerrar", QStringLiteral("Cerrar la ventana"), QStyle::SP_DialogCloseButton);
    // Escape closes through reject, so the caller sees a result different from a confirmed
    // restore.
    AccCerrar->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(AccCerrar, &QAction::triggered, this, &QDialog::reject);

    tbPpal = new QToolBar(this);
    tbPpal->setObjectName(QStringLiteral("tbPpal"));
    tbPpal->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Asignar_Degradado_Toolbar(tbPpal, false);
    auto* num = new QLabel(this);
    // Habilitar_Acciones finds this label by its object name to write the row count; the two names
    // must stay equal.
    num->setObjectName(QStringLiteral("PanelNumReg"));
    num->setStyleSheet(QStringLiteral("background-color: #FFFFE3; font-weight: bold"));
    tbPpal->addWidget(num);
    // The drop-down of the grid's menu, as on every list's toolbar; the grid's preparation gives
    // it its menu.
    auto* menu_grid = new QToolButton(this);
    menu_grid->setObjectName(QStringLiteral("BtnMenucxGrid"));
    menu_grid->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    tbPpal->addWidget(menu_grid);
    for (QAction* a : {AccEditar, AccEliminar, AccInformes}) tbPpal->addAction(a);
    tbPpal->addSeparator();
    // These actions belong to the main window. The toolbar only shows them, and they are left out
    // when there is no main window or an action is not there.
    if (FormPrincipal)
        for (QAction* a : {FormPrincipal->AccBuscar, FormPrincipal->AccRepBuscar, FormPrincipal->AccLocalizar})
            if (a) tbPpal->addAction(a);
    tbPpal->addAction(AccCerrar);

    auto* grid = new tGrid(this);
    grid->setObjectName(QStringLiteral("cxGrid"));
    auto* vista = static_cast<tVistaTablaGrid*>(grid->CreateView(tTipoVista::Tabla, QStringLiteral("gvTable")));
    vista->SetDataSource(Ds);
    vista->SetGroupByBox(false);
    vista->SetFooter(false);
    // This list and titulos are read by the same index, in the order the columns appear. The loop
    // counts by this list, so a column added here needs its title at the same position.
    const std::pair<const char*, int> columnas[] = {
        {"sNombre", 264}, {"mNotas", 210}, {"FechaModif", 141}, {"FechaCreacion", 141}};
    const char* titulos[] = {"Name", "Notes", "Modified", "Created"};
    for (size_t i = 0; i < std::size(columnas); ++i)
        vista->CreateColumn(QString::fromLatin1(columnas[i].first), QString::fromLatin1(titulos[i]))
            ->SetWidth(columnas[i].second);
    grid->SetTabsVisible(false);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("MenuGrid"));
    // Restore is offered here and on the button below the grid, but not on the toolbar.
    menu->addActions({AccRestaurarConfig, AccEditar, AccEliminar, AccInformes});
    menu->addSeparator();
    menu->addAction(AccCerrar);

    PanelRestaurar = new QFrame(this);
    PanelRestaurar->setObjectName(QStringLiteral("PanelRestaurar"));
    PanelRestaurar->setFixedHeight(40);
    BtnRestaurar = new QPushButton(PanelRestaurar);
    BtnRestaurar->setObjectName(QStringLiteral("BtnRestaurar"));
    // The button has no logic of its own: a click triggers the action, and the action's changed
    // signal brings the enabled state back to the button.
    connect(BtnRestaurar, &QPushButton::clicked, AccRestaurarConfig, &QAction::trigger);
    connect(AccRestaurarConfig, &QAction::changed, BtnRestaurar,
            [this] { BtnRestaurar->setEnabled(AccRestaurarConfig->isEnabled()); });

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(2, 2, 2, 2);
    disposicion->setSpacing(0);
    disposicion->addWidget(tbPpal);
    // The stretch of 1 gives the grid all the spare height; the toolbar keeps its own and the
    // restore panel its fixed 40 pixels.
    disposicion->addWidget(grid, 1);
    disposicion->addWidget(PanelRestaurar);
    resize(643, 417);
    setMinimumSize(300, 200);
    Preparar_Lista();
    if (tInfocxGrid* info = Info_Grid(grid)) info->Caption = QStringLiteral("Table configuration");
    // Over the rows the list's own commands open; elsewhere the grid's configuration menu.
    if (TFormMenucxGrid* m = Menu_cxGrid(grid)) m->Poner_Menu_Propio(menu);
    // Double-clicking a row edits it, as the shared edit command does.
    vista->OnCellDblClick = [this](tVistaGrid&, int, tColumnaGrid*) {
        if (AccEditar->isEnabled()) AccEditar->trigger();
    };
    // The row commands start disabled. A later call with the real count, or with -1 to have the
    // rows counted, enables them.
    Habilitar_Acciones(0);
}

TFormConfig::~TFormConfig() {
    // If another window of this class was created later, the pointer is already that one's and
    // must stay.
    if (g_activo == this) g_activo = nullptr;
    // The grid's information object gives the table its handlers back: before the table goes.
    for (tInfocxGrid* i : findChildren<tInfocxGrid*>(QString(), Qt::FindDirectChildrenOnly)) delete i;
    // m_tabla is destroyed right after this body, while Ds belongs to the base window and lives
    // longer, so it has to let go of the table here.
    Ds->SetDataSet(nullptr);
}

void TFormConfig::resizeEvent(QResizeEvent* E) {
    tFormMdi::resizeEvent(E);
    // The button is sized to the action's caption before it is centred, since no layout places it.
    // In a panel 640 wide a button of 240 goes to x = 200; in one 200 wide the sum gives -20, and
    // the minimum of 5 keeps the start of the caption in view.
    BtnRestaurar->setText(AccRestaurarConfig->text());
    BtnRestaurar->adjustSize();
    BtnRestaurar->move(std::max(5, (PanelRestaurar->width() - BtnRestaurar->width()) / 2),
                       (PanelRestaurar->height() - BtnRestaurar->height()) / 2);
}

void TFormConfig::Habilitar_Acciones(int Num_Registros) {
    const bool abierta = TblConfig && TblConfig->Active();
    // A negative number asks for a count of the table itself, and a closed table counts as 0.
    if (Num_Registros < 0) Num_Registros = abierta ? int(TblConfig->RecordCount()) : 0;
    if (auto* l = findChild<QLabel*>(QStringLiteral("PanelNumReg"))) l->setText(QString::number(Num_Registros));
    // A closed table disables the commands even if the caller passes a positive count.
    const bool hay = abierta && Num_Registros > 0;
    for (QAction* a : {AccRestaurarConfig, AccEditar, AccEliminar, AccInformes}) a->setEnabled(hay);
    BtnRestaurar->setEnabled(hay);
    if (FormComun) {
        FormComun->AccEditar->setEnabled(hay);
        FormComun->AccEliminar->setEnabled(hay);
        // Create and copy stay disabled whatever the count, since this window handles neither
        // operation.
        FormComun->AccCrear->setEnabled(false);
        FormComun->AccCopiar->setEnabled(false);
        FormComun->AccInformes->setEnabled(hay);
        FormComun->AccBuscar->setEnabled(hay);
        FormComun->AccLocalizar->setEnabled(hay);
        // Repeating a search needs rows and an earlier search text. Texto_Buscar is a callback
        // that may be unset, so it is tested before it is called.
        FormComun->AccRepBuscar->setEnabled(hay && Texto_Buscar && !Texto_Buscar().isEmpty());
    }
    // This toolbar shows the main window's find and locate commands, which follow the shared ones.
    if (FormPrincipal) FormPrincipal->Habilitar_Acciones_Busqueda();
}

void TFormConfig::AccRestaurarConfigExecute() {
    if (!TblConfig->Active() || TblConfig->IsEmpty()) return;
    // The table's current row is the choice, and its name goes into the question. With any answer
    // but yes the window stays open.
    if (Confirmar(QString(),
                  QStringLiteral("Do you want to restore this table configuration?\r\r\"%1\"")
                      .arg(TblConfig->FieldByName(QStringLiteral("sNombre")).AsString()),
                  true, taConfirmacion, tbSiNo))
        accept();
}

void TFormConfig::Operacion_Registro(int Operacion) {
    if (Operacion != orEditar && Operacion != orEliminar && Operacion != orInformes) return;
    if (!TblConfig->Active() || TblConfig->IsEmpty()) return;
    // The list's grid report itself is the base window's, run after this handler.
    if (Operacion == orInformes) return;
    Ejecutar_Protegido([&] {
        TFormEditarConfig dialogo(this);
        // The dialog works on this window's own table, so it edits or deletes the row the grid is
        // on.
        dialogo.Ds->SetDataSet(TblConfig);
        dialogo.Editar_Config(Operacion == orEditar ? TFormEditarConfig::mcEditar : TFormEditarConfig::mcBorrar,
                              QString(), QString(), -1);
    });
    // A deletion may have removed the last row, so the rows are counted again; at 0 the row
    // commands go off.
    Habilitar_Acciones(-1);
    if (cxGrid) cxGrid->setFocus();
}
