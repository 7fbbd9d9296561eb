// The address book's list window.
#include "catalogues/reference/Agenda.h"

#include "catalogues/reference/EditarAgenda.h"

#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/grid/VistaGrid.h"
#include "shell/AbrirDocumento.h"
#include "shell/Comun.h"
#include "shell/ComunImagenes.h"
#include "base/Configuracion.h"
#include "shell/FormComun.h"
#include "shell/IconosPrograma.h"
#include "shell/MensajesVentana.h"
#include "shell/PartesLista.h"
#include "base/ListasFunciones.h"
#include "shell/grids/PrepararControles.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Puts an information pane under a list and keeps its page and height in step with the current
// record. Page changes from the button, the menu and FormShow go through Seleccionar_Pagina_Info;
// the tab's signal then runs pcInfoChange, which binds the vertical grid to Ds or releases it.
// Record moves arrive through Al_Desplazar. Two heights are shared by the methods:
// m_altura_pedida, the last one asked for, and m_altura_info, the one a collapsed pane gets back.
// FormShow restores page and height from the options and FormClose stores them.
constexpr int kAlturaMinima = 120;  // the splitter's minimum: a shown pane is never lower
}

TFormAgenda::TFormAgenda(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal, bool Preparar_Ya)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    // Position and grid layouts are kept under the window's name: one name per kind.
    setObjectName(objectName() + QString::number(Funcion & 0x7F));

    auto* grid = findChild<tGrid*>(QStringLiteral("cxGrid"));
    // The columns the user seldom needs start hidden; the column chooser brings them back.
    for (int i = 0; grid && i < grid->LevelCount(); ++i)
        if (tVistaGrid* v = grid->Levels(i)->GridView())
            for (const char* c : {"sWeb", "sId", "mDireccion", "sCodigo", "sPoblacion", "sProvincia", "sPais"})
                if (tColumnaGrid* col = v->GetColumnByFieldName(QLatin1String(c))) col->SetVisible(false);

    PanelInfo = new QWidget(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    pcInfo = new QTabWidget(PanelInfo);
    pcInfo->setObjectName(QStringLiteral("pcInfo"));
    pcInfo->setDocumentMode(true);
    tsTodos = new QWidget(pcInfo);
    tsTodos->setObjectName(QStringLiteral("tsTodos"));
    // Needs tsTodos, which becomes the parent of the vertical grid. The grid starts without a data
    // source; pcInfoChange gives it one.
    Crear_Vertical_Grid();
        tsNotas = new QWidget(pcInfo);
    tsNotas->setObjectName(QStringLiteral("tsNotas"));
    mNotasInfo = new tDBMemo(tsNotas);
    mNotasInfo->setObjectName(QStringLiteral("mNotas"));
    mNotasInfo->SetDataSource(Ds);
    mNotasInfo->SetDataField(QStringLiteral("mNotas"));
    mNotasInfo->SetReadOnly(true);
    // The window's set-up gives the memo the information fields' font and colour.
    auto* en_notas = new QVBoxLayout(tsNotas);
    en_notas->setContentsMargins(0, 0, 0, 0);
    en_notas->addWidget(mNotasInfo);
    tsNinguna = new QWidget(pcInfo);
    tsNinguna->setObjectName(QStringLiteral("tsNinguna"));
    pcInfo->addTab(tsTodos, QStringLiteral("Información completa"));
        pcInfo->addTab(tsNotas, QStringLiteral("Notas"));
    // The "none" page has to stay the last one: Seleccionar_Pagina_Info collapses the pane at
    // index count - 1, here 2.
    pcInfo->addTab(tsNinguna, QStringLiteral("Ninguna"));
    // "None" is chosen from the menu, never as a tab.
    pcInfo->setTabVisible(pcInfo->indexOf(tsNinguna), false);
    auto* en_panel = new QVBoxLayout(PanelInfo);
    en_panel->setContentsMargins(0, 0, 0, 0);
    en_panel->addWidget(pcInfo);

    MenuInfo = new QMenu(this);
    MenuInfo->setObjectName(QStringLiteral("MenuInfo"));
    auto opcion = [this](const char* Nombre, const QString& Texto) {
        auto* a = new QAction(Texto, MenuInfo);
        a->setObjectName(QString::fromLatin1(Nombre));
        a->setCheckable(true);
        MenuInfo->addAction(a);
        // The position is looked up at the click and counts the separator too: the entries are 0,
        // 1 and 3. The 3 of "Ninguna" is past the last page, and Seleccionar_Pagina_Info brings it
        // down to 2.
        connect(a, &QAction::triggered, this, [this, a] { OnClick_MenuInfo(int(MenuInfo->actions().indexOf(a))); });
    };
    opcion("OpcInfoTodos", QStringLiteral("Información completa"));
        opcion("OpcInfoNotas", QStringLiteral("Notas"));
    MenuInfo->addSeparator();
    opcion("OpcInfoNinguna", QStringLiteral("&Ninguna"));
    AccVentanaInfo = new QAction(style()->standardIcon(QStyle::SP_FileDialogInfoView),
                                 QStringLiteral("Ventana de In&formación"), this);
    AccVentanaInfo->setObjectName(QStringLiteral("AccVentanaInfo"));
    AccVentanaInfo->setToolTip(QStringLiteral("Seleccionar la siguiente ventana de información"));
    // The -1 asks for the page after the current one, so repeated clicks go round: full
    // information, notes, none, full information.
    connect(AccVentanaInfo, &QAction::triggered, this, [this] { Seleccionar_Pagina_Info(-1); });
    BtnVentanaInfo = new QToolButton(this);
    BtnVentanaInfo->setObjectName(QStringLiteral("BtnVentanaInfo"));
    BtnVentanaInfo->setDefaultAction(AccVentanaInfo);
    BtnVentanaInfo->setMenu(MenuInfo);
    BtnVentanaInfo->setPopupMode(QToolButton::MenuButtonPopup);
    BtnVentanaInfo->setAutoRaise(true);
    // The report after the record buttons; the list's report message prints the grid, and the
    // list's actions enable it with the records. A picture alone (its text in its tip): this bar
    // holds more buttons than the other lists', and with one more text a screen 800 points wide
    // would take every button's text away.
    AccInformes = Nueva_Accion_Registro(this, orInformes);
    if (tbPpal)
        if (auto* eliminar = tbPpal->findChild<QToolButton*>(QStringLiteral("BtnEliminar"))) {
            // The toolbar holds its widgets as actions, so the delete button's action is searched
            // for and the one after it becomes the insertion point. If the delete button is the
            // last, value(k + 1) gives null and insertWidget appends at the end.
            const QList<QAction*> acciones = tbPpal->actions();
            QAction* siguiente = nullptr;
            for (int k = 0; k < acciones.size(); ++k)
                if (tbPpal->widgetForAction(acciones[k]) == eliminar) siguiente = acciones.value(k + 1);
            auto* b = new QToolButton(tbPpal);
            b->setObjectName(QStringLiteral("BtnInformes"));
            b->setDefaultAction(AccInformes);
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setAutoRaise(true);
            tbPpal->insertWidget(siguiente, b);
        }
    // Beside the close button, at the toolbar's end.
    if (tbPpal) {
        QAction* antes = tbPpal->actions().isEmpty() ? nullptr : tbPpal->actions().last();
        tbPpal->insertWidget(antes, BtnVentanaInfo);
    }
    pcInfo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pcInfo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& P) { MenuInfo->popup(pcInfo->mapToGlobal(P)); });

    // The grid above, the pane below, the splitter between them.
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    // Dragging cannot squeeze a pane to nothing. Collapsing is done by hiding PanelInfo, which
    // Altura_Panel recognises.
    Splitter->setChildrenCollapsible(false);
    if (auto* disposicion = qobject_cast<QVBoxLayout*>(layout()); disposicion && grid) {
        disposicion->removeWidget(grid);
        // The order of the two addWidget calls fixes the indexes: 0 is the grid, 1 the pane.
        // Altura_Panel and Poner_Altura_Panel rely on it.
        Splitter->addWidget(grid);
        Splitter->addWidget(PanelInfo);
        // When the window is resized the grid takes the difference and the pane keeps its height.
        Splitter->setStretchFactor(0, 1);
        Splitter->setStretchFactor(1, 0);
        disposicion->addWidget(Splitter, 1);
    }
    connect(Splitter, &QSplitter::splitterMoved, this, &TFormAgenda::SplitterMoved);
    // Connected after the tabs, the menu and the vertical grid exist: adding the first tab already
    // emits currentChanged, and pcInfoChange uses all three.
    connect(pcInfo, &QTabWidget::currentChanged, this, &TFormAgenda::pcInfoChange);
    connect(Ds, &tFuenteDatos::Desplazado, this, &TFormAgenda::Al_Desplazar);
    if (Preparar_Ya) Preparar();
}

// isHidden() tells whether the pane itself is hidden, not whether the window is on screen, so a
// pane waiting for its window to appear does not count as collapsed.
int TFormAgenda::Altura_Panel() const {
    if (PanelInfo->isHidden()) return 0;
    // Until the window is laid out the pane has the height asked for.
    if (!Splitter->isVisible()) return m_altura_pedida;
    // The live size, which includes what the user dragged; value(1) gives 0 if the splitter has no
    // second pane.
    return Splitter->sizes().value(1);
}

// Hiding leaves m_altura_pedida as it was. Callers that need the height back later store it in
// m_altura_info before they pass 0.
void TFormAgenda::Poner_Altura_Panel(int Altura) {
    // A collapsed pane is hidden, and the splitter's handle with it.
    if (Altura <= 0) {
        PanelInfo->hide();
        return;
    }
    m_altura_pedida = Altura;
    PanelInfo->show();
    // Before the layout is done the splitter's own height can be too small, so the window's height
    // is used when it is larger. With a total of 600 and a height of 313 the sizes are 287 and
    // 313; the grid's share never goes below 1.
    const int total = std::max(Splitter->height(), height());
    Splitter->setSizes({std::max(1, total - Altura), Altura});
}

// With three pages, -1 on page 2 gives (2 + 1) % 3 = 0, an index of 3 or more gives 2, and another
// negative index gives 0. A page number from the options is therefore brought into range here as
// well.
void TFormAgenda::Seleccionar_Pagina_Info(int Indice) {
    const int n = pcInfo->count();
    if (n == 0) return;
    int i;
    if (Indice == -1)
        i = (pcInfo->currentIndex() + 1) % n;
    else if (Indice >= n)
        i = n - 1;
    else
        i = std::max(0, Indice);
    // Compared before setCurrentIndex, which would make both sides equal. If the page changes, the
    // tab's signal runs pcInfoChange; if not, no signal comes and it is called by hand below.
    const bool cambia = i != pcInfo->currentIndex();
    pcInfo->setCurrentIndex(i);
    if (i == n - 1) {
        const int altura = Altura_Panel();
        // An already collapsed pane reports 0, and that must not overwrite the height remembered
        // for its return.
        if (altura > 0) {
            m_altura_info = altura;
            Poner_Altura_Panel(0);
        }
    } else if (Altura_Panel() == 0) {
        Poner_Altura_Panel(m_altura_info);
    }
    // The change handler runs also when the page stays (the menu's check follows).
    if (!cambia) pcInfoChange();
    if (cxGrid && cxGrid->isVisible()) cxGrid->setFocus();
}

void TFormAgenda::OnClick_MenuInfo(int Indice) { Seleccionar_Pagina_Info(Indice); }

// A drag that leaves the pane at 80 puts it back to 120. setSizes does not emit splitterMoved, so
// the correction does not call this method again. Other drags store nothing here: the height is
// read from the splitter when the pane collapses or the window closes.
void TFormAgenda::SplitterMoved() {
    const int n = pcInfo->count();
    if (Altura_Panel() < kAlturaMinima && pcInfo->currentIndex() != n - 1) Poner_Altura_Panel(kAlturaMinima);
}

void TFormAgenda::pcInfoChange() {
    Marcar_Menu_Pagina_Activa(MenuInfo, nullptr, pcInfo);
    // The vertical grid follows the list only while its page is shown.
    if (pcInfo->currentWidget() == tsTodos) {
        // Binding comes before hiding the empty rows, because Ocultar_Filas_Vacias does nothing on
        // an unbound grid. The comparison avoids binding again to the same source.
        if (cxVerticalGrid->DataSource() != Ds) cxVerticalGrid->SetDataSource(Ds);
        Ocultar_Filas_Vacias();
    } else if (cxVerticalGrid->DataSource()) {
        cxVerticalGrid->SetDataSource(nullptr);
    }
}

void TFormAgenda::Crear_Vertical_Grid() {
    cxVerticalGrid = new tVerticalGrid(tsTodos);
    cxVerticalGrid->setObjectName(QStringLiteral("cxVerticalGrid"));
    cxVerticalGrid->SetRowHeaderWidth(150);
    cxVerticalGrid->SetValueWidth(200);
    auto* en_todos = new QVBoxLayout(tsTodos);
    en_todos->setContentsMargins(0, 0, 0, 0);
    en_todos->addWidget(cxVerticalGrid);
    // The rows' captions, as the list's columns read.
    static const std::map<QString, QString> kTitulos = {
        {"sNombre", "Name"},        {"sCodigoCliente", "Code"}, {"sId", "Tax ID"},         {"sContacto", "Contact person"},
        {"sTelefono", "Telephone"}, {"sMovil", "Mobile"},       {"sFax", "Fax"},           {"sEmail", "Email"},
        {"sWeb", "Web"},            {"mDireccion", "Address"},  {"sCodigo", "Postcode"},   {"sPoblacion", "Town"},
        {"sProvincia", "Province"}, {"sPais", "Country"},       {"mNotas", "Notes"},       {"FechaModif", "Modified"},
        {"FechaCreacion", "Created"}};
    // at() throws std::out_of_range for a name without a caption, so a field added to a category
    // below needs its entry in kTitulos too.
    auto titulo = [](const char* Campo) { return kTitulos.at(QString::fromLatin1(Campo)); };
    struct tCategoria {
        const char* Nombre;
        QString Titulo;
        std::vector<const char*> Campos;
    };
    // The first category is titled with the kind's singular name. The mask drops the top bit of
    // the function number: 0x86 gives 6, the same number that ends the window's name.
    const tCategoria categorias[] = {
        {"cxVerticalGridCategoryContacto", Lista_Funciones_Singular.value(pFuncion & 0x7F),
         {"sNombre", "sCodigoCliente", "sId", "sContacto"}},
        {"cxVerticalGridCategoryComunicacion", QStringLiteral("Communication"),
         {"sTelefono", "sMovil", "sFax", "sEmail", "sWeb"}},
        {"cxVerticalGridCategoryDireccion", QStringLiteral("Address"),
         {"mDireccion", "sCodigo", "sPoblacion", "sProvincia", "sPais"}},
        {"cxVerticalGridCategoryVarios", QStringLiteral("Miscellaneous"), {"mNotas", "FechaModif", "FechaCreacion"}},
    };
    // The buttons of the telephone, e-mail and web rows.
    const std::map<QString, std::pair<QString, QString>> botones = {
        {QStringLiteral("sTelefono"), {QStringLiteral("call-start"), QStringLiteral("Make a phone call to the phone number")}},
        {QStringLiteral("sMovil"), {QStringLiteral("pda"), QStringLiteral("Make a phone call to the mobile phone number")}},
        {QStringLiteral("sFax"), {QStringLiteral("modem"), QStringLiteral("Make a phone call to the fax number")}},
        {QStringLiteral("sEmail"), {QStringLiteral("mail-message-new"), QStringLiteral("Send an eMail to the electronic mail address")}},
        {QStringLiteral("sWeb"), {QStringLiteral("web-browser"), QStringLiteral("Visit the web page")}},
    };
    for (const tCategoria& c : categorias) {
        tFilaVerticalGrid* categoria = cxVerticalGrid->AddCategory(c.Titulo);
        categoria->setObjectName(QString::fromLatin1(c.Nombre));
        for (const char* campo : c.Campos) {
            tFilaVerticalGrid* fila = cxVerticalGrid->AddEditorRow(QString::fromLatin1(campo), titulo(campo), categoria);
            fila->setObjectName(QStringLiteral("cxVerticalGrid") + QString::fromLatin1(campo));
            const auto b = botones.find(QString::fromLatin1(campo));
            // Fields without an entry in botones stay plain rows.
            if (b == botones.end()) continue;
            tEditorVG& editor = fila->Editors(0);
            editor.Buttons.push_back({Icono_Programa(b->second.first), QString(), b->second.second, true});
            // The handler ignores the two numbers, since these rows get one button each;
            // Boton_Fila decides by the row's field what to do.
            editor.OnButtonClick = [this](tFilaVerticalGrid& F, int, int) { Boton_Fila(F); };
            // Called once the button and its handler are in place, because both were written
            // straight into the row's editor.
            fila->Changed();
        }
    }
}

// The leading :: calls the shared function of the same name; without it the name would mean this
// method, which takes no argument.
void TFormAgenda::Ocultar_Filas_Vacias() {
    // Only while the panel follows the list: a page not shown leaves it unbound.
    if (cxVerticalGrid->DataSource()) ::Ocultar_Filas_Vacias(cxVerticalGrid);
}

// The telephone, mobile and fax rows share the last branch, where a blank number is not dialled.
// The entry's name goes along with the number, or an empty text if there is no sNombre field.
void TFormAgenda::Boton_Fila(tFilaVerticalGrid& Fila) {
    const QString campo = Fila.FieldName();
    const QString valor = cxVerticalGrid->Texto(&Fila);
    if (campo == QLatin1String("sEmail")) {
        Abrir_Correo(valor);
    } else if (campo == QLatin1String("sWeb")) {
        Abrir_Web(valor);
    } else if (!valor.trimmed().isEmpty()) {
        tDataset* d = Ds->DataSet();
        const tCampo* nombre = d ? d->FindField(QStringLiteral("sNombre")) : nullptr;
        Marcar_Telefono(nombre ? nombre->AsString() : QString(), valor);
    }
}

void TFormAgenda::Al_Desplazar() {
    tDataset* d = Ds->DataSet();
    // While a record is being edited or inserted the tabs stay as they are, so the page does not
    // change under the user.
    if (!d || !d->Active() || d->State() != dsBrowse) return;
    // Only for the list the user works in (or its grid's filter dialog).
    QWidget* activa = QApplication::activeWindow();
    // An MDI child is not the application's active window, hence the second test with
    // FormMdiActivo.
    const bool propia = activa == this || FormMdiActivo == this ||
                        (activa && activa->objectName() == QLatin1String("fmFilterControlDialog"));
    if (!propia) return;
    Marcar_Pestana_Datos(d, pcInfo, tsNotas, QStringLiteral("mNotas"));
    Activar_Pestana_Con_Datos(d, pcInfo);
    // Last, because the call before it may switch the page and so bind the vertical grid. It is
    // also needed when the page stays: which rows are empty depends on the record.
    Ocultar_Filas_Vacias();
}

void TFormAgenda::FormShow() {
    TFormListaReferencia::FormShow();
    // One state for the five kinds: the page and the pane's height of the last one closed.
    if (Opciones.fRecordarParametros && Opciones.bAgendaMarcador != 0) {
        // A stored 0 means no height: the default of 313 stays.
        const int altura = int(quint16(Opciones.wAgendaPanel));
        if (altura != 0) {
            m_altura_info = altura;
            Poner_Altura_Panel(altura);
        }
        // After the height, so that a saved "none" page has one to remember. With 250 and page 2
        // stored, the pane is first given 250, then m_altura_info takes 250 and the pane is
        // hidden; the next click brings it back at 250.
        Seleccionar_Pagina_Info(Opciones.bAgendaPagina);
    } else {
        Poner_Altura_Panel(m_altura_pedida);
        Seleccionar_Pagina_Info(0);
    }
    pcInfoChange();
    // The splitter has its real height once the window is laid out.
    QTimer::singleShot(0, this, [this] {
        // A pane restored as collapsed must stay so: Poner_Altura_Panel would show it again.
        if (!PanelInfo->isHidden()) Poner_Altura_Panel(m_altura_pedida);
        Al_Desplazar();
    });
}

void TFormAgenda::FormClose() {
    Opciones.bAgendaPagina = quint8(std::max(0, pcInfo->currentIndex()));
    const int altura = Altura_Panel();
    // A collapsed pane stores its remembered height instead of 0. The limit keeps the value within
    // 16 bits: 70000 is stored as 65535, where a bare cast would give 4464.
    Opciones.wAgendaPanel = quint16(std::clamp(altura > 0 ? altura : m_altura_info, 0, 0xFFFF));
    // Any value other than 0 tells FormShow that page and height have been stored.
    Opciones.bAgendaMarcador = 255;
    TFormListaReferencia::FormClose();
}

void TFormAgenda::Operacion_Registro(int Operacion) {
    TFormListaReferencia::Operacion_Registro(Operacion);
    // An edit can fill or empty fields without moving to another record, so the notes mark and the
    // hidden rows are worked out again.
    Al_Desplazar();
}
