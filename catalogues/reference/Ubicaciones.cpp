// The list window of the locations.
#include "catalogues/reference/Ubicaciones.h"

#include "catalogues/reference/EditarUbicacion.h"
#include "data/ArbolUbicaciones.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/TreeList.h"
#include "shell/Avisos.h"
#include "shell/Excepciones.h"
#include "shell/FormComun.h"
#include "shell/ListasFunciones.h"
#include "shell/MensajesVentana.h"
#include "shell/Principal.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TFormUbicaciones::TFormUbicaciones(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : tFormMdi(Propietario, Funcion, Imagen, Modal) {
    setObjectName(QStringLiteral("FormUbicaciones"));
    resize(870, 640);

    // The record commands come back to the window as the shared commands' message, so the
    // toolbar, the keys and the shared commands all go the same way.
    auto accion = [this](const char* Nombre, const QString& Texto, QStyle::StandardPixmap Icono, int Operacion) {
        auto* a = new QAction(style()->standardIcon(Icono), Texto, this);
        a->setObjectName(QString::fromLatin1(Nombre));
        connect(a, &QAction::triggered, this, [this, Operacion] {
            Enviar_Mensaje(this, WM_OPERACION_REGISTRO, Operacion);
        });
        return a;
    };
    AccEditar = accion("AccEditar", QStringLiteral("&Editar registro"), QStyle::SP_FileDialogDetailedView, orEditar);
    AccCrear = accion("AccCrear", QStringLiteral("&Añadir registro"), QStyle::SP_FileDialogNewFolder, orNuevo);
    AccCrearHijo = new QAction(style()->standardIcon(QStyle::SP_FileDialogToParent), QStringLiteral("Añadir registro hijo"),
                               this);
    AccCrearHijo->setObjectName(QStringLiteral("AccCrearHijo"));
    AccCrearHijo->setToolTip(QStringLiteral("Crear un nuevo registro debajo del registro seleccionado"));
    AccCrearHijo->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    AccCrearHijo->setShortcutContext(Qt::WindowShortcut);
    addAction(AccCrearHijo);
    connect(AccCrearHijo, &QAction::triggered, this, &TFormUbicaciones::AccCrearHijoExecute);
    AccCopiar = accion("AccCopiar", QStringLiteral("&Copiar registro"), QStyle::SP_FileLinkIcon, orCopiar);
    AccEliminar = accion("AccEliminar", QStringLiteral("E&liminar registro"), QStyle::SP_TrashIcon, orEliminar);
    AccCerrarFuncion = new QAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Ce&rrar"),
                                   this);
    AccCerrarFuncion->setObjectName(QStringLiteral("AccCerrarFuncion"));
    connect(AccCerrarFuncion, &QAction::triggered, this, &QDialog::close);

    tbPpal = new QToolBar(this);
    tbPpal->setObjectName(QStringLiteral("tbPpal"));
    tbPpal->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* num = new QLabel(this);
    num->setObjectName(QStringLiteral("PanelNumReg"));
    tbPpal->addWidget(num);
    auto* menu = new QToolButton(this);
    menu->setObjectName(QStringLiteral("BtnMenucxGrid"));
    menu->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    tbPpal->addWidget(menu);
    auto boton = [this](const char* Nombre, QAction* A) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(Nombre));
        b->setDefaultAction(A);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        tbPpal->addWidget(b);
    };
    boton("BtnEditar", AccEditar);
    boton("BtnCrear", AccCrear);
    boton("BtnCrearHijo", AccCrearHijo);
    boton("BtnCopiar", AccCopiar);
    boton("BtnEliminar", AccEliminar);
    tbPpal->addSeparator();
    if (FormPrincipal) {
        for (QAction* a : {FormPrincipal->AccBuscar, FormPrincipal->AccRepBuscar, FormPrincipal->AccLocalizar})
            if (a) {
                auto* b = new QToolButton(this);
                b->setObjectName(QStringLiteral("Btn") + a->objectName().mid(3));
                b->setDefaultAction(a);
                b->setAutoRaise(true);
                tbPpal->addWidget(b);
            }
    }
    boton("BtnCerrar", AccCerrarFuncion);

    // The tree's pop-up menu: the record commands, "add child" just before "copy".
    MenucxGrid = new QMenu(this);
    MenucxGrid->setObjectName(QStringLiteral("MenucxGrid"));
    for (QAction* a : {AccEditar, AccCrear, AccCrearHijo, AccCopiar, AccEliminar}) MenucxGrid->addAction(a);

    cxTreeList = new tTreeList(this);
    cxTreeList->setObjectName(QStringLiteral("cxTreeList"));
    cxTreeList->SetDataSource(Ds);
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

TFormUbicaciones::~TFormUbicaciones() = default;

void TFormUbicaciones::FormShow() {
    if (!m_editor) m_editor = std::make_unique<TFormEditarUbicacion>();
    // The whole tree shows at first.
    if (!m_expandido) {
        cxTreeList->FullExpand();
        m_expandido = true;
    }
    if (cxTreeList->FocusedKey().isNull()) cxTreeList->FocusFirst();
    Habilitar_Acciones(-1);
}

void TFormUbicaciones::FormClose() { m_editor.reset(); }

void TFormUbicaciones::Habilitar_Acciones(int Num_Registros) {
    if (Num_Registros == -1) {
        // The count goes to the panel, which comes back here with it.
        Mostrar_Num_Registros(cxTreeList->NodeCount());
        return;
    }
    tFormMdi::Habilitar_Acciones(Num_Registros);
    AccCrearHijo->setEnabled(FormComun ? FormComun->AccCrear->isEnabled() : AccCrear->isEnabled());
}

bool TFormUbicaciones::Hay_Registros() {
    tDataset* d = Ds->DataSet();
    if (d && d->Active() && !d->IsEmpty()) return true;
    Avisar(QString(), QStringLiteral("The database has not available records"), taAdvertencia);
    return false;
}

bool TFormUbicaciones::cxTreeListDragOver(const QVariant& Clave, const QVariant& Destino) const {
    return !Destino.isNull() && cxTreeList->Puede_Mover(Clave, Destino);
}

void TFormUbicaciones::Ejecutar(int Modo, bool Hijo) {
    Ejecutar_Protegido([&] {
        if (!m_editor) m_editor = std::make_unique<TFormEditarUbicacion>();
        m_editor->fCrearHijo = Hijo;
        m_editor->Editar_Registro(Modo);
    });
    // The tree rereads the table after each command; the new or changed location stays in view.
    Habilitar_Acciones(-1);
    if (cxTreeList->isVisible()) cxTreeList->setFocus();
}

void TFormUbicaciones::AccCrearHijoExecute() { Ejecutar(TFormEditarUbicacion::meNuevo, true); }

void TFormUbicaciones::Operacion_Registro(int Operacion) {
    tDataset* d = Ds->DataSet();
    if (!d) return;
    switch (Operacion) {
        case orNuevo: Ejecutar(TFormEditarUbicacion::meNuevo, false); break;
        case orEditar:
            if (Hay_Registros()) Ejecutar(TFormEditarUbicacion::meEditar, false);
            break;
        case orCopiar:
            if (!Hay_Registros()) break;
            d->CopyOnAppend = true;
            Ejecutar(TFormEditarUbicacion::meNuevo, false);
            d->CopyOnAppend = false;
            break;
        case orEliminar:
            if (Hay_Registros()) Ejecutar(TFormEditarUbicacion::meBorrar, false);
            break;
        default: break;
    }
}
