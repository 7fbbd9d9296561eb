// The list window of the locations.
#include "catalogues/reference/Ubicaciones.h"

#include "catalogues/reference/EditarUbicacion.h"
#include "catalogues/reference/OperacionLista.h"
#include "data/ArbolUbicaciones.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/TreeList.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "shell/FormComun.h"
#include "base/ListasFunciones.h"
#include "shell/MensajesVentana.h"
#include "shell/PartesLista.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Shows the locations as a tree and runs the record commands on it. The constructor builds the
// actions, the toolbar, the pop-up menu and the tree, all sharing the same QAction objects, so
// enabling or disabling one shows in the bar and the menu alike. Commands from the frame arrive
// through Operacion_Registro and "add child" through its own slot; both end in Ejecutar, which
// runs the edit dialog and then refreshes the count and the focus. The dialog is created when the
// window shows or at the first command, and freed when it closes.
TFormUbicaciones::TFormUbicaciones(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : tFormMdi(Propietario, Funcion, Imagen, Modal) {
    setObjectName(QStringLiteral("FormUbicaciones"));
    resize(870, 640);

    AccEditar = Nueva_Accion_Registro(this, orEditar);
    AccCrear = Nueva_Accion_Registro(this, orNuevo);
    AccCrearHijo = new QAction(style()->standardIcon(QStyle::SP_FileDialogToParent), QStringLiteral("Añadir registro hijo"),
                               this);
    AccCrearHijo->setObjectName(QStringLiteral("AccCrearHijo"));
    AccCrearHijo->setToolTip(QStringLiteral("Crear un nuevo registro debajo del registro seleccionado"));
    AccCrearHijo->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    AccCrearHijo->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the window itself ties Shift+Insert to the window and not just to the
    // bar and the menu that display the command.
    addAction(AccCrearHijo);
    connect(AccCrearHijo, &QAction::triggered, this, &TFormUbicaciones::AccCrearHijoExecute);
    AccCopiar = Nueva_Accion_Registro(this, orCopiar);
    AccEliminar = Nueva_Accion_Registro(this, orEliminar);
    AccCerrarFuncion = Nueva_Accion_Cerrar(this);

    tbPpal = Nueva_Barra_Comandos(this,
                                  {{"BtnEditar", AccEditar},
                                   {"BtnCrear", AccCrear},
                                   {"BtnCrearHijo", AccCrearHijo},
                                   {"BtnCopiar", AccCopiar},
                                   {"BtnEliminar", AccEliminar}},
                                  AccCerrarFuncion);

    // The tree's pop-up menu: the record commands, "add child" just before "copy".
    MenucxGrid = new QMenu(this);
    MenucxGrid->setObjectName(QStringLiteral("MenucxGrid"));
    for (QAction* a : {AccEditar, AccCrear, AccCrearHijo, AccCopiar, AccEliminar}) MenucxGrid->addAction(a);

    cxTreeList = new tTreeList(this);
    cxTreeList->setObjectName(QStringLiteral("cxTreeList"));
    cxTreeList->SetDataSource(Ds);
    // These two fields make the tree: a row hangs under the row whose Id equals its pPadre.
    cxTreeList->SetKeyField(QStringLiteral("Id"));
    cxTreeList->SetParentField(QStringLiteral("pPadre"));
    struct tCol {
        const char* Campo;
        const char* Titulo;
        int Ancho;
        bool Visible;
    };
    for (const tCol& c : {tCol{"sNombre", "Location", 250, true}, tCol{"sCodigo", "Code", 150, true},
                          tCol{"FechaModif", "Modified", 130, true}, tCol{"FechaCreacion", "Created", 130, true},
                          tCol{"sNombreCompleto", "Full location", 250, false}, tCol{"mNotas", "Notes", 200, false}}) {
        tColumnaTreeList* col = cxTreeList->CreateColumn(QString::fromLatin1(c.Campo), QString::fromLatin1(c.Titulo));
        col->SetWidth(c.Ancho);
        col->SetVisible(c.Visible);
    }
    // Each level in name order, as the picker shows it.
    cxTreeList->Columns(0)->SetSortOrder(Qt::AscendingOrder);
    cxTreeList->IncSearch = true;
    cxTreeList->IncSearchItem = cxTreeList->Columns(0);
    cxTreeList->DragDrop = true;
    // A move the data refuses (another user changed the tree meanwhile) is reported, not lost.
    cxTreeList->OnMoveError = [](const std::exception& E) {
        Control_Excepciones().Tratar_Excepcion(E, QString());
    };
    // A double click edits the location (it never only opens the node): the list windows' tree
    // set-up gives it the edit command.
    cxTreeList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxTreeList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& P) { MenucxGrid->popup(cxTreeList->mapToGlobal(P)); });
    // The button is looked up by name and used at once, so the bar built above has to contain a
    // QToolButton called BtnMenucxGrid.
    auto* menu = tbPpal->findChild<QToolButton*>(QStringLiteral("BtnMenucxGrid"));
    menu->setMenu(MenucxGrid);
    menu->setPopupMode(QToolButton::InstantPopup);
    // The count follows every reread of the tree (a command, a move, another window's change).
    connect(cxTreeList, &tTreeList::NodoMovido, this, [this] { Habilitar_Acciones(-1); });

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(2, 2, 2, 2);
    disposicion->setSpacing(0);
    disposicion->addWidget(tbPpal);
    disposicion->addWidget(cxTreeList, 1);
    Preparar_Lista();
}

// Defined here, where TFormEditarUbicacion is complete, because the unique_ptr needs the full type
// to delete it.
TFormUbicaciones::~TFormUbicaciones() = default;

void TFormUbicaciones::FormShow() {
    if (!m_editor) m_editor = std::make_unique<TFormEditarUbicacion>();
    // The whole tree shows at first.
    if (!m_expandido) {
        // m_expandido limits this to the first show, so branches the user has closed since then
        // are not opened again when the window is shown once more.
        cxTreeList->FullExpand();
        m_expandido = true;
    }
    // A focused location is left alone; the first one is chosen just when there is none.
    if (cxTreeList->FocusedKey().isNull()) cxTreeList->FocusFirst();
    Habilitar_Acciones(-1);
}

void TFormUbicaciones::FormClose() { m_editor.reset(); }

void TFormUbicaciones::Habilitar_Acciones(int Num_Registros) {
    // -1 asks for a recount. With 12 nodes, the call with -1 passes 12 to Mostrar_Num_Registros,
    // which calls this method again with 12, and that second pass sets the actions. Returning here
    // keeps -1 from reaching the base class as if it were a count.
    if (Num_Registros == -1) {
        // The count goes to the panel, which comes back here with it.
        Mostrar_Num_Registros(cxTreeList->NodeCount());
        return;
    }
    tFormMdi::Habilitar_Acciones(Num_Registros);
    // Must follow the base call, since it copies the state of the create command: from FormComun
    // when that exists, otherwise from this window's own action.
    AccCrearHijo->setEnabled(FormComun ? FormComun->AccCrear->isEnabled() : AccCrear->isEnabled());
}

// A null target gives false without asking the tree; for a real one Puede_Mover decides.
bool TFormUbicaciones::cxTreeListDragOver(const QVariant& Clave, const QVariant& Destino) const {
    return !Destino.isNull() && cxTreeList->Puede_Mover(Clave, Destino);
}

void TFormUbicaciones::Ejecutar(int Modo, bool Hijo) {
    Ejecutar_Protegido([&] {
        // Commands can arrive before the window has been shown or after it was closed, when there
        // is no dialog yet.
        if (!m_editor) m_editor = std::make_unique<TFormEditarUbicacion>();
        // Set on each run, because the dialog is reused: a true left by "add child" would
        // otherwise carry over to the next ordinary command.
        m_editor->fCrearHijo = Hijo;
        m_editor->Editar_Registro(Modo);
    });
    // The tree rereads the table after each command; the new or changed location stays in view.
    Habilitar_Acciones(-1);
    // Focus goes back to the tree so the keyboard works there after the dialog, but not while the
    // tree is hidden.
    if (cxTreeList->isVisible()) cxTreeList->setFocus();
}

void TFormUbicaciones::AccCrearHijoExecute() { Ejecutar(TFormEditarUbicacion::meNuevo, true); }

void TFormUbicaciones::Operacion_Registro(int Operacion) {
    tDataset* d = Ds->DataSet();
    if (!d) return;
    // Operacion_Registro_Lista turns the operation into a dialog mode and calls back with it.
    // These commands pass false, so a new record made here is not asked for as a child.
    Operacion_Registro_Lista(*d, Operacion, [this](int Modo) { Ejecutar(Modo, false); });
}
