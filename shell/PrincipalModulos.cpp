// The main window's module tabs: opening, switching and closing the five module windows, the
// open-modules bar, the enabling of the find and close commands, and the list openers.
#include "shell/Principal.h"

#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/Grid.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/FormComun.h"
#include "shell/FormMdi.h"
#include "shell/UtilSistema.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

// Scans from the last page down and returns the first page of the last unbroken run of open ones.
// With pages 0, 3 and 4 open it meets 4, then 3, and the closed page 2 ends the scan, so the
// answer is 3 and page 0 is never looked at. -1 means that no page is open.
int Pagina_Modulo_Siguiente(const std::array<bool, NUM_MODULOS>& Abiertas) {
    int encontrada = -1;
    for (int i = NUM_MODULOS - 1; i >= 0; --i) {
        if (Abiertas[size_t(i)])
            encontrada = i;
        else if (encontrada >= 0)
            break;
    }
    return encontrada;
}

// The range check lets callers pass the -1 that Pagina_Activa gives when there is no current page.
// Null means the page has no window, and the rest of the code uses that as its test for a closed
// module.
tFormMdi* TFormPrincipal::Ventana_Modulo(int Pagina) const {
    if (Pagina < 0 || Pagina >= NUM_MODULOS) return nullptr;
    return m_modulos[size_t(Pagina)].data();
}

int TFormPrincipal::Pagina_Activa() const { return PageControl->currentIndex(); }

void TFormPrincipal::Abrir_Modulo(int Indice) {
    if (Indice >= 0 && Indice < NUM_MODULOS) {
        // The button and the page change before the window exists, so a failed creation leaves the
        // page showing without a window. The two refreshes after the protected block still run
        // then and bring the commands and the bar into line.
        Ejecutar_Protegido([this, Indice]() {
            tCursorEspera cursor(Qt::BusyCursor);
            const size_t i = size_t(Indice);
            AccModulos[i]->setChecked(true);
            PageControl->setCurrentIndex(Indice);
            if (!m_modulos[i]) {
                // Function numbers are one higher than page indexes: page 0 creates function 1.
                // Actualizar_PageControl_Modulos relies on the same offset to get back from
                // pFuncion to a tab.
                tFormMdi* ventana = tFormMdi::Crear(nullptr, quint8(Indice + 1), 0, false);
                if (ventana) {
                    // Stored before the window is docked, so that if a later step throws,
                    // Cerrar_Modulo can still find the window and delete it.
                    m_modulos[i] = ventana;
                    Vigilar_Lista_Inicio(ventana);
                    // Docked: a page of the main window, no window of its own.
                    ventana->setParent(tsModulos[i], Qt::Widget);
                    tsModulos[i]->layout()->addWidget(ventana);
                    ventana->show();
                }
            } else if (tDataset* d = m_modulos[i]->Ds->DataSet(); d && !d->Active()) {
                // Closed by a restore or a disconnection while the window stayed open.
                d->Open();
            }
            // Called directly, so the active window, menu and title are refreshed even when the
            // page was already the current one.
            PageControlChange();
        });
    }
    Habilitar_Acciones_Busqueda();
    Actualizar_PageControl_Modulos();
}

void TFormPrincipal::Fusionar_Menu_Modulo(QMenu* Menu) {
    if (m_menu_modulo == Menu) return;
    if (m_menu_modulo) menuBar()->removeAction(m_menu_modulo->menuAction());
    m_menu_modulo = Menu;
    // Qt menus have no group indexes: the module's menu goes right after the Files menu.
    if (Menu) {
        const QList<QAction*> menus = menuBar()->actions();
        const int despues = int(menus.indexOf(MenuFicheros->menuAction()));
        // Null when Files is the last menu, and insertAction then appends. With Files at index 0
        // of four menus, the new one goes in front of index 1.
        QAction* antes = despues + 1 < menus.size() ? menus.at(despues + 1) : nullptr;
        menuBar()->insertAction(antes, Menu->menuAction());
    }
}

void TFormPrincipal::PageControlChange() {
    // Cleared first, so a page without a window leaves no active module or caption behind from the
    // page shown before.
    FormMdiActivo = nullptr;
    m_caption_modulo.clear();
    const int pagina = Pagina_Activa();
    tFormMdi* ventana = Ventana_Modulo(pagina);
    if (ventana) {
        FormMdiActivo = ventana;
        Ds->SetDataSet(ventana->Ds->DataSet());
        ventana->Habilitar_Acciones(-1);
        Fusionar_Menu_Modulo(ventana->Fusionar_Menu());
        AccModulos[size_t(pagina)]->setChecked(true);
        m_caption_modulo = BtnModulos[size_t(pagina)]->text().remove(QLatin1Char('&'));
        // Fills the module's detail pane for its current record.
        if (tDataset* d = Ds->DataSet(); d && d->Active() && d->AfterScroll) d->AfterScroll(*d);
        Enfocar_Grid_Modulo();
    } else {
        Fusionar_Menu_Modulo(nullptr);
    }
    Actualizar_Titulo_Ventana();
}

void TFormPrincipal::Actualizar_PageControl_Modulos() {
    if (fCerrando) return;
    // The flag goes back to its earlier value, not simply to true: Cerrar_Modulos has already
    // lowered it when it gets here through Cerrar_Modulo, and it must stay lowered until that
    // whole loop is over.
    const bool antes = m_cambios_barra;
    m_cambios_barra = false;
    bool alguna = false;
    for (int i = 0; i < NUM_MODULOS; ++i) {
        const bool existe = Ventana_Modulo(i) != nullptr;
        cxPCModulos->setTabVisible(i, existe);
        alguna = alguna || existe;
    }
    cxPCModulos->setVisible(Opciones.fBarraModulos != 0 && alguna);
    if (alguna && FormMdiActivo) {
        const int funcion = FormMdiActivo->pFuncion;
        // Functions 1 to NUM_MODULOS match tabs 0 to NUM_MODULOS - 1. An active window with any
        // other function number has no tab, so the current one is left alone.
        if (funcion >= 1 && funcion <= NUM_MODULOS) cxPCModulos->setCurrentIndex(funcion - 1);
    }
    m_cambios_barra = antes;
}

void TFormPrincipal::Cerrar_Modulo(int Pagina, bool Mostrar_Siguiente) {
    if (Pagina >= 0 && Pagina < NUM_MODULOS) {
        const size_t i = size_t(Pagina);
        if (tFormMdi* ventana = m_modulos[i].data()) {
            // The window's own close work may fail; it then stays open and the caller hears of it.
            ventana->close();
            // The slot is emptied before the delete, so code that runs during the destruction
            // already sees the module as closed.
            m_modulos[i] = nullptr;
            delete ventana;
            // Needed only when the page on screen loses its window and nothing takes its place;
            // otherwise Activar_Modulo_Siguiente refreshes the title.
            if (Pagina == Pagina_Activa() && !Mostrar_Siguiente) {
                m_caption_modulo.clear();
                Actualizar_Titulo_Ventana();
            }
        }
        AccModulos[i]->setChecked(false);
    }
    if (Mostrar_Siguiente) Activar_Modulo_Siguiente();
    Habilitar_Acciones_Busqueda();
    Actualizar_PageControl_Modulos();
}

void TFormPrincipal::Cerrar_Modulos() {
    const bool antes = m_cambios_barra;
    m_cambios_barra = false;
    // One window that cannot close must not keep the others open: each is tried, and each
    // failure goes to the error reporter.
    for (int i = 0; i < NUM_MODULOS; ++i)
        Ejecutar_Protegido([this, i]() { Cerrar_Modulo(i, false); });
    m_cambios_barra = antes;
    // Repeated after the loop because a Cerrar_Modulo that throws never reaches its own refresh.
    Habilitar_Acciones_Busqueda();
    Actualizar_PageControl_Modulos();
}

bool TFormPrincipal::tModulosAbiertos::Alguno() const {
    for (bool a : Abiertos)
        if (a) return true;
    return false;
}

TFormPrincipal::tModulosAbiertos TFormPrincipal::Modulos_Abiertos() const {
    tModulosAbiertos r;
    for (int i = 0; i < NUM_MODULOS; ++i) r.Abiertos[size_t(i)] = Ventana_Modulo(i) != nullptr;
    const int activa = Pagina_Activa();
    // -1 when the current page has no window, even if other modules are open; Reabrir_Modulos then
    // picks one itself.
    r.Activo = Ventana_Modulo(activa) ? activa : -1;
    return r;
}

void TFormPrincipal::Reabrir_Modulos(const tModulosAbiertos& Modulos) {
    if (fCerrando || fTerminado) return;
    // The active module is skipped here and opened last, because each Abrir_Modulo brings its page
    // to the front. With 0, 2 and 4 open and 2 active, the order is 0, 4, 2.
    for (int i = 0; i < NUM_MODULOS; ++i)
        if (Modulos.Abiertos[size_t(i)] && i != Modulos.Activo && !Ventana_Modulo(i)) Abrir_Modulo(i);
    if (Modulos.Activo >= 0 && Modulos.Activo < NUM_MODULOS)
        Abrir_Modulo(Modulos.Activo);
    else if (Modulos.Alguno())
        Activar_Modulo_Siguiente();
}

tModulosCerrados::tModulosCerrados(TFormPrincipal* Principal) : m_principal(Principal) {
    if (!Principal) return;
    // Recorded before closing, since afterwards there would be nothing left to record. The
    // destructor hands this same record to Reabrir_Modulos.
    m_abiertos = Principal->Modulos_Abiertos();
    Principal->Cerrar_Modulos();
}

tModulosCerrados::~tModulosCerrados() {
    if (!m_principal || !m_reabrir) return;
    // Reported by the windows' own openers; nothing may leave a destructor.
    try {
        m_principal->Reabrir_Modulos(m_abiertos);
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
    }
}

void TFormPrincipal::Activar_Modulo_Siguiente() {
    FormMdiActivo = nullptr;
    m_caption_modulo.clear();
    std::array<bool, NUM_MODULOS> abiertas{};
    for (int i = 0; i < NUM_MODULOS; ++i) abiertas[size_t(i)] = Ventana_Modulo(i) != nullptr;
    const int pagina = Pagina_Modulo_Siguiente(abiertas);
    if (pagina >= 0) Abrir_Modulo(pagina);
    // Abrir_Modulo refreshes the title by itself; this call matters when no module is left and the
    // old caption has to go.
    Actualizar_Titulo_Ventana();
}

void TFormPrincipal::Habilitar_Acciones_Busqueda() {
    if (!fMostrado) return;
    // Find, find again and locate follow the shared commands (disabled while there are none).
    const std::pair<QAction*, QAction*> busqueda[] = {
        {AccBuscar, FormComun ? FormComun->AccBuscar : nullptr},
        {AccRepBuscar, FormComun ? FormComun->AccRepBuscar : nullptr},
        {AccLocalizar, FormComun ? FormComun->AccLocalizar : nullptr}};
    for (const auto& [propia, comun] : busqueda) propia->setEnabled(comun && comun->isEnabled());
    const bool activo = FormMdiActivo != nullptr;
    // The close commands depend on FormMdiActivo, so it must be up to date before this method is
    // called.
    for (QAction* a : {AccCerrarFuncionActiva, AccCerrarFuncion, AccCerrarFunciones}) a->setEnabled(activo);
}

QWidget* TFormPrincipal::Grid_Modulo_Activo() const {
    tFormMdi* ventana = Ventana_Modulo(Pagina_Activa());
    return ventana ? ventana->cxGrid : nullptr;
}

void TFormPrincipal::Enfocar_Grid_Modulo() {
    QWidget* grid = Grid_Modulo_Activo();
    if (grid && grid->isVisible() && grid->isEnabled()) grid->setFocus();
}

void TFormPrincipal::Abrir_Lista(quint8 Funcion, int Imagen) {
    // A list window shown over a module sets itself active; the module is active again after it.
    const QPointer<tFormMdi> anterior = FormMdiActivo;
    Ejecutar_Protegido([this, Funcion, Imagen]() {
        // The list belongs to this block: exec returns when the user closes it, and the window is
        // deleted on leaving, also when something throws.
        std::unique_ptr<tFormMdi> ventana(tFormMdi::Crear(this, Funcion, Imagen, Funcion != 48));
        if (!ventana) return;
        ventana->setWindowFlag(Qt::Dialog);
        ventana->exec();
    });
    // The module may have been destroyed while the list was open. The guarded pointer is null in
    // that case, so no dead window becomes active again.
    FormMdiActivo = anterior.data();
    Habilitar_Acciones_Busqueda();
}
