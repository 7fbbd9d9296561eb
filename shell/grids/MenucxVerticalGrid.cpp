// The information panel's pop-up menu.
#include "shell/grids/MenucxVerticalGrid.h"

#include "platform/system/vista/IconoEstandar.h"
#include "platform/grid/VerticalGrid.h"
#include "base/Excepciones.h"
#include "base/UtilTexto.h"
#include "shell/grids/InformesGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStyle>
#include <QTreeView>

// Gives one vertical grid its right-click menu through a hidden widget that owns the menu and
// filters the events of the grid's viewport. Asignar_Menu_cxVerticalGrid replaces any earlier
// holder of that grid, builds a new one and then fills in its settings. On a right-click,
// eventFilter opens the external menu if there is one; otherwise it refreshes the items, captures
// the value under the mouse and opens its own. The copy command works later from that captured
// text and field, first asking leave for fields named in a ";"-separated list.
bool Copia_Necesita_Permiso(const QString& Campo, const QString& Campos_Copia) {
    // An empty name would search for ";;", which an empty list also turns into, so it would match
    // by accident.
    if (Campo.isEmpty()) return false;
    // Separators at both ends let the first and last entries match like the others: "Coste;Precio"
    // becomes ";COSTE;PRECIO;", which contains ";PRECIO;". Spaces are not trimmed, so "Coste;
    // Precio" would not match "Precio".
    const QString lista = QLatin1Char(';') + Mayusculas(Campos_Copia) + QLatin1Char(';');
    return lista.contains(QLatin1Char(';') + Mayusculas(Campo) + QLatin1Char(';'));
}

TFormMenucxVerticalGrid::TFormMenucxVerticalGrid(QWidget* Ventana, tVerticalGrid* Grid)
    : QWidget(Ventana), tFormBase(this), m_grid(Grid) {
    // An invisible holder of the menu: it never shows.
    setObjectName(QStringLiteral("FormMenucxVerticalGrid_") + (Grid ? Grid->objectName() : QString()));
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();
    fSinPosicionGuardada = true;
    MenucxVerticalGrid = new QMenu(this);
    MenucxVerticalGrid->setObjectName(QStringLiteral("MenucxVerticalGrid"));
    QStyle* s = QApplication::style();
    // Each action starts without a caption; FormCreate gives it one.
    auto item = [this, s](const char* Nombre, QStyle::StandardPixmap Imagen, void (TFormMenucxVerticalGrid::*Accion)()) {
        auto* a = new QAction(Icono_Estandar(s, Imagen), QString(), this);
        a->setObjectName(QLatin1String(Nombre));
        connect(a, &QAction::triggered, this, [this, Accion] { Ejecutar_Protegido([this, Accion] { (this->*Accion)(); }); });
        MenucxVerticalGrid->addAction(a);
        return a;
    };
    OpcInforme = item("OpcInforme", QStyle::SP_FileDialogDetailedView, &TFormMenucxVerticalGrid::OpcInformeClick);
    MenucxVerticalGrid->addSeparator();
    OpcExpandir = item("OpcExpandir", QStyle::SP_ArrowDown, &TFormMenucxVerticalGrid::OpcExpandirClick);
    OpcContraer = item("OpcContraer", QStyle::SP_ArrowUp, &TFormMenucxVerticalGrid::OpcContraerClick);
    MenucxVerticalGrid->addSeparator();
    OpcCopiar = item("OpcCopiar", QStyle::SP_FileIcon, &TFormMenucxVerticalGrid::OpcCopiarClick);
    // Must follow the creation of the four actions, since FormCreate uses their pointers
    // unchecked.
    FormCreate();
    Preparar_Formulario();
    // Context menu events of a scroll area reach its viewport, so the filter goes there and not on
    // the grid.
    if (m_grid) m_grid->Vista()->viewport()->installEventFilter(this);
}

void TFormMenucxVerticalGrid::FormCreate() {
    Texto_Valor.clear();
    Nombre_Campo.clear();
    OpcExpandir->setText(QStringLiteral("Expand all groups"));
    OpcContraer->setText(QStringLiteral("Collapse all groups"));
    OpcInforme->setText(QStringLiteral("Report of current record"));
    OpcInforme->setStatusTip(QStringLiteral("Show a report with the information of current record"));
    OpcInforme->setToolTip(OpcInforme->statusTip());
    OpcCopiar->setText(QStringLiteral("Copy ").trimmed());
    // The captions are the program's own English texts, not design texts to translate.
    for (QAction* a : {OpcExpandir, OpcContraer, OpcInforme, OpcCopiar}) Marcar_Texto_Programa(a);
}

void TFormMenucxVerticalGrid::MenucxVerticalGridPopup(const QPoint& Punto) {
    // Decided at each opening because Impresora is assigned after construction, and its QPointer
    // becomes null if the object is destroyed.
    OpcInforme->setVisible(Impresora != nullptr);
    try {
        OpcInforme->setEnabled(m_grid && m_grid->Hay_Registro());
    } catch (...) {
        OpcInforme->setEnabled(false);
    }
    // Emptied before the hit test, so a click away from any value disables copying and does not
    // offer the previous one.
    Texto_Valor.clear();
    Nombre_Campo.clear();
    try {
        if (m_grid) {
            const tInfoHitTestVG h = m_grid->HitTest(Punto);
            if ((h.Zona == tInfoHitTestVG::Valor || h.Zona == tInfoHitTestVG::Boton) && h.Row) {
                // A negative editor index falls back to the first editor: -1 becomes 0. A row with
                // no editors then fails the next test, as 0 < 0 is false.
                const int e = h.Editor >= 0 ? h.Editor : 0;
                if (e < h.Row->EditorCount() && !m_grid->Valor(h.Row, e).isNull()) {
                    Nombre_Campo = h.Row->Editors(e).FieldName;
                    Texto_Valor = m_grid->Texto(h.Row, e);
                }
            }
        }
    } catch (...) {
        // The field name may already be set if reading the text failed; the empty text alone is
        // enough to block the copy.
        Texto_Valor.clear();
    }
    OpcCopiar->setEnabled(!Texto_Valor.isEmpty());
}

void TFormMenucxVerticalGrid::OpcInformeClick() {
    try {
        // The title is asked for when the command runs, so it can follow the current record.
        const QString titulo = Titulo_Informe ? Titulo_Informe() : QString();
        Informe_Registro_cxVerticalGrid(m_grid, Impresora, titulo, false);
    } catch (...) {
        // The report reports its own failures; nothing else may escape a menu command.
    }
}

void TFormMenucxVerticalGrid::OpcExpandirClick() {
    if (m_grid) m_grid->FullExpand();
}

void TFormMenucxVerticalGrid::OpcContraerClick() {
    if (m_grid) m_grid->FullCollapse();
}

void TFormMenucxVerticalGrid::OpcCopiarClick() {
    if (Texto_Valor.isEmpty()) return;
    // The function is called only for a listed field; with no function set, the copy goes ahead
    // without asking.
    if (Funcion_Copia && Copia_Necesita_Permiso(Nombre_Campo, Campos_Copia) && !Funcion_Copia()) return;
    QApplication::clipboard()->setText(Texto_Valor);
}

bool TFormMenucxVerticalGrid::eventFilter(QObject* O, QEvent* E) {
    // The event's kind first: the grid's own destruction still sends events here, and reading
    // the grid through its guard then would treat a half-destroyed object as a grid.
    if (E->type() == QEvent::ContextMenu && m_grid && O == m_grid->Vista()->viewport()) {
        auto* c = static_cast<QContextMenuEvent*>(E);
        // The event's position is relative to the viewport, while the hit test takes grid
        // coordinates. With the viewport at (0, 20) in the grid, (5, 10) becomes (5, 30).
        const QPoint punto = m_grid->Vista()->viewport()->mapTo(m_grid, c->pos());
        if (Popup_Externo) {
            Popup_Externo->popup(c->globalPos());
        } else {
            // Runs before popup, which returns at once: the commands fire later and rely on the
            // state stored here.
            Ejecutar_Protegido([&] { MenucxVerticalGridPopup(punto); });
            MenucxVerticalGrid->popup(c->globalPos());
        }
        return true;
    }
    return QWidget::eventFilter(O, E);
}

TFormMenucxVerticalGrid* Asignar_Menu_cxVerticalGrid(QWidget* Ventana, tVerticalGrid* Grid, tImpresoraInforme* Impresora,
                                                     QMenu* Menu, int Usuario, std::function<QString()> Titulo_Informe,
                                                     const QString& Campos_Copia, std::function<bool()> Funcion_Copia) {
    if (!Grid) return nullptr;
    // A panel prepared again keeps one menu: two would both answer its right-clicks.
    delete Menu_cxVerticalGrid(Grid);
    // The window, or the grid when there is none, becomes the Qt parent and deletes the form. The
    // constructor cannot use the settings below, which are assigned after it.
    auto* f = new TFormMenucxVerticalGrid(Ventana ? Ventana : Grid, Grid);
    f->Impresora = Impresora;
    f->Popup_Externo = Menu;
    f->Id_Usuario = Usuario;
    f->Titulo_Informe = std::move(Titulo_Informe);
    f->Campos_Copia = Campos_Copia;
    f->Funcion_Copia = std::move(Funcion_Copia);
    return f;
}

TFormMenucxVerticalGrid* Menu_cxVerticalGrid(tVerticalGrid* Grid) {
    if (!Grid) return nullptr;
    // The form may hang from the grid or from a window above it, so the search climbs through the
    // parents. It relies on the grid keeping the object name it had when the form was built.
    for (QWidget* w = Grid; w; w = w->parentWidget())
        if (auto* m = w->findChild<TFormMenucxVerticalGrid*>(QStringLiteral("FormMenucxVerticalGrid_") + Grid->objectName()))
            if (m->cxVerticalGrid() == Grid) return m;
    return nullptr;
}
