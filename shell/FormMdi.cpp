// The list-window base and its registry by function number.
#include "shell/FormMdi.h"
#include "shell/MenuTeclas.h"

#include "data/ModuloDatos.h"
#include "data/RefrescoBd.h"
#include "data/RegistrosBd.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "base/TablaIdioma.h"
#include "base/Avisos.h"
#include "shell/Comun.h"
#include "shell/ComunDocumentos.h"
#include "shell/ComunHojaCalculo.h"
#include "shell/grids/HojaCalculoGrid.h"
#include "platform/sheet/vista/VistaHoja.h"
#include "shell/ComunImagenes.h"
#include "platform/dbctrls/Imagen.h"
#include "base/Excepciones.h"
#include "base/Configuracion.h"
#include "shell/GestorBarras.h"
#include "shell/grids/Config.h"
#include "shell/grids/EntradasConfig.h"
#include "shell/EstiloBarraLista.h"
#include "shell/FormComun.h"
#include "base/ListasFunciones.h"
#include "shell/MensajesVentana.h"
#include "shell/Principal.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "shell/UtilSistema.h"
#include "shell/grids/ConsultasSqlGrid.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/InformesGrid.h"
#include "shell/grids/PrepararGrid.h"
#include "platform/grid/TreeList.h"
#include "platform/grid/VerticalGrid.h"
#include "shell/grids/PrepararControles.h"

#include <QAction>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QSplitter>
#include <QTabWidget>
#include <QBoxLayout>
#include <QTimer>
#include <iterator>
#include <vector>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

Q_LOGGING_CATEGORY(lcFormMdi, "tevo.shell.lists", QtWarningMsg)

namespace {
std::map<quint8, tFormMdi::tCreador>& Registro() {
    static std::map<quint8, tFormMdi::tCreador> r;
    return r;
}

std::map<quint8, tFormMdi::tCreadorEditor>& Registro_Editores() {
    static std::map<quint8, tFormMdi::tCreadorEditor> r;
    return r;
}

QColor Color_Windows(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

uint32_t Color_Funcion(quint8 Funcion) {
    const size_t f = size_t(Funcion & 0x7F);
    return f < Colores_Funciones.size() ? Colores_Funciones[f] : 0xF4F4F4;
}

template <class T>
T* Componente(QObject* Ventana, const char* Nombre) {
    return Ventana->findChild<T*>(QLatin1String(Nombre));
}

// The named parts of a window, found in one walk of its tree for a run of look-ups between which
// no part is made: most names a list asks for are not in a given window, and each such look-up
// alone walks the whole window (its grid's views, headers and scroll bars included). A part found
// is the one findChild would find: the first of its name and class in findChild's order.
class tPartes {
   public:
    explicit tPartes(const QObject* Ventana) {
        m_nombradas.reserve(256);
        Recorrer(Ventana);
    }
    template <class T>
    T* Buscar(const char* Nombre) const {
        const QLatin1String nombre(Nombre);
        for (QObject* o : m_nombradas)
            if (o->objectName() == nombre && T::staticMetaObject.cast(o)) return static_cast<T*>(o);
        return nullptr;
    }

   private:
    // findChild's order: the children of a level, then each child's own, in turn.
    void Recorrer(const QObject* Padre) {
        const QObjectList& hijos = Padre->children();
        for (QObject* h : hijos)
            if (!h->objectName().isEmpty()) m_nombradas.push_back(h);
        for (QObject* h : hijos)
            if (!h->children().isEmpty()) Recorrer(h);
    }
    // The parts with a name, in findChild's order.
    std::vector<QObject*> m_nombradas;
};
}  // namespace

bool tAccionesLista::operator==(const tAccionesLista& O) const {
    return Ver == O.Ver && Crear == O.Crear && Copiar == O.Copiar && Editar == O.Editar && Eliminar == O.Eliminar &&
           Informes == O.Informes && Localizar == O.Localizar && Buscar == O.Buscar && RepBuscar == O.RepBuscar &&
           Prestamos == O.Prestamos;
}

tAccionesLista Acciones_Lista(bool Hay_Registros, bool Multiusuario, bool Conectado, quint8 Derechos,
                              bool Texto_Busqueda) {
    const quint8 d = !Multiusuario ? quint8(0xFF) : (Conectado ? Derechos : quint8(0));
    const bool crear = d & drCrear, modificar = d & drModificar, eliminar = d & drEliminar, imprimir = d & drImprimir;
    tAccionesLista a;
    a.Ver = Hay_Registros;
    a.Crear = crear;
    a.Copiar = Hay_Registros && crear;
    a.Editar = Hay_Registros && modificar;
    a.Eliminar = Hay_Registros && eliminar;
    a.Informes = Hay_Registros && imprimir;
    a.Localizar = a.Buscar = Hay_Registros;
    a.RepBuscar = Hay_Registros && Texto_Busqueda;
    a.Prestamos = Hay_Registros;
    return a;
}

tDataset* Dataset_Funcion(quint8 Funcion) {
    return FormModuloDatos ? FormModuloDatos->Dataset_De_Funcion(Funcion) : nullptr;
}

namespace {
// The user whose layouts a list stores: the current one, unless the window was given its own
// (the layout list window).
int Usuario_Config(const QWidget* Form) {
    const QVariant u = Form->property("tevoUsuarioConfig");
    return u.isValid() ? u.toInt() : Id_Usuario_Actual;
}
}  // namespace

// Runs the show hook before the base form's (which shows the window's own work), so that the
// window is already the active list when its own show work runs.
class tFiltroFormMdi : public QObject {
   public:
    explicit tFiltroFormMdi(tFormMdi* Form) : QObject(Form), m_form(Form) {}
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        // A table that cannot be opened goes to the error reporter, never through Qt's event delivery.
        const bool mostrar = Evento->type() == QEvent::Show, ocultar = Evento->type() == QEvent::Hide;
        if (Objeto != m_form || (!mostrar && !ocultar) || Evento->spontaneous()) return false;
        // The show restores the grid's, the vertical grid's and (after this hook) the toolbars'
        // layouts, the hide stores them: the window's rows of the layouts table are read once
        // for them all, the reading kept until the event's work is done.
        if (!m_lectura) {
            m_lectura = std::make_unique<tLecturaConfig>(Usuario_Config(m_form), m_form->objectName());
            QTimer::singleShot(0, this, [this] { m_lectura.reset(); });
        }
        if (mostrar) Ejecutar_Protegido([this] { m_form->Al_Mostrar_Lista(); });
        return false;
    }

   private:
    tFormMdi* m_form;
    std::unique_ptr<tLecturaConfig> m_lectura;
};

namespace {
// A list's tree list or vertical grid, when the window has one that stores its layout.
tControlConfig* Control_Config(QWidget* Form, const char* Nombre) {
    return dynamic_cast<tControlConfig*>(Form->findChild<QWidget*>(QLatin1String(Nombre)));
}
}  // namespace

tFormMdi::tFormMdi(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : QDialog(Propietario), tFormBase(this), pFuncion(Funcion), iImagen(Imagen), fModal(Modal) {
    m_dataset = Dataset_Funcion(Funcion);
    // A modal list borrows the dataset that a module window may be showing: it gets it back as it was.
    if (Modal && m_dataset) Guardar_Param_Bd(m_dataset, m_param_modal);
    Ds = new tFuenteDatos(this);
    Ds->setObjectName(QStringLiteral("Ds"));
    Ds->SetDataSet(m_dataset);
    m_filtro = new tFiltroFormMdi(this);
    installEventFilter(m_filtro);
    // The toolbars of the list take part in the saved layouts.
    new tGestorBarras(this);
}

tFormMdi::~tFormMdi() {
    removeEventFilter(m_filtro);
    // Nobody may go on addressing the shared commands to a window that is gone.
    if (FormMdiActivo == this) FormMdiActivo = m_anterior.data();
    // The grid information objects give the dataset its handlers back before it is restored.
    for (tInfocxGrid* i : findChildren<tInfocxGrid*>(QString(), Qt::FindDirectChildrenOnly)) delete i;
    if (fModal && m_dataset && m_param_modal.Dataset == m_dataset) {
        try {
            Restaurar_Param_Bd(*m_dataset, m_param_modal);
        } catch (const std::exception& e) {
            qWarning("the list's dataset could not be put back: %s", e.what());
        }
    }
}

void tFormMdi::Preparar_Lista() {
    if (m_lista_preparada) return;
    m_lista_preparada = true;
    Conectar_Componentes();
    Asignar_Teclas_Busqueda(this, true);
    if (iContextoAyuda == 0 || iContextoAyuda == 10) iContextoAyuda = 510;
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (minimumWidth() == 0) setMinimumWidth(300);
    if (minimumHeight() == 0) setMinimumHeight(200);
    if (FormComun) {
        const QIcon icono = FormComun->ilMenuPpal->Icono(iImagen);
        if (!icono.isNull()) setWindowIcon(icono);
    }
    setWindowTitle(Lista_Funciones.value(pFuncion & 0x7F));
    Marcar_Texto_Programa(this);
    Preparar_Formulario();
}

namespace {
// The list's bars painted in its function's colour. True when it warned of one (a message
// shown: the window's parts may have changed meanwhile).
bool Pintar_Barras(quint8 Funcion, const tPartes& Partes) {
    const uint32_t color = Color_Funcion(Funcion);
    const bool degradado = Opciones.fBarrasDegradado != 0;
    const char* const nombres[] = {"tbTitulo", "tbPpal", "tbFiltros"};
    QToolBar* barras[std::size(nombres)];
    for (size_t i = 0; i < std::size(nombres); ++i) barras[i] = Partes.Buscar<QToolBar>(nombres[i]);
    bool avisado = false;
    for (size_t i = 0; i < std::size(nombres); ++i) {
        const char* n = nombres[i];
        QToolBar* b = barras[i];
        if (!b) continue;
        // A bar that the window paints its own way keeps its painting.
        if (!b->styleSheet().isEmpty() && !b->property("tevoFondoLista").toBool()) {
            Avisar(QString(), Texto_Mensaje(QStringLiteral("DibujoAsignado"), QStringLiteral("Error: %1.OnCustomDraw ya está asignado")).arg(b->objectName()),
                   taAdvertencia);
            avisado = true;
            continue;
        }
        b->setProperty("tevoFondoLista", true);
        const bool titulo = qstrcmp(n, "tbTitulo") == 0;
        if (color == 0 || (!degradado && !titulo)) {
            Quitar_Fondo_Barra(b);
            continue;
        }
        const QColor c = Color_Windows(color);
        if (!degradado) {
            Pintar_Fondo_Barra(b, c);
            continue;
        }
        // Across the bar's thickness: top to bottom for a horizontal bar, left to right for a vertical one.
        const bool horizontal = b->orientation() == Qt::Horizontal;
        // 20 % darker: each component at 80 %.
        const QColor oscuro(c.red() * 80 / 100, c.green() * 80 / 100, c.blue() * 80 / 100);
        QLinearGradient gradiente(0, 0, horizontal ? 0 : 1, horizontal ? 1 : 0);
        gradiente.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradiente.setColorAt(0, c);
        gradiente.setColorAt(1, oscuro);
        Pintar_Fondo_Barra(b, gradiente);
    }
    return avisado;
}
}  // namespace

void tFormMdi::Conectar_Componentes() {
    const QString nombre = Lista_Funciones.value(pFuncion & 0x7F);
    // Looked up again after each preparation below that makes parts of its own (menus, printer).
    auto partes = std::make_unique<tPartes>(this);
    if (auto* ds = partes->Buscar<tFuenteDatos>("Ds"); ds && ds != Ds) ds->SetDataSet(m_dataset);
    for (const char* n : {"tbPpal", "tbTitulo", "tbFiltros"})
        if (auto* b = partes->Buscar<QToolBar>(n)) b->setContentsMargins(0, 0, 0, 0);
    if (Pintar_Barras(pFuncion, *partes)) partes = std::make_unique<tPartes>(this);
    if (auto* l = partes->Buscar<QLabel>("cxLblTitulo")) {
        l->setText(QLatin1Char(' ') + nombre);
        Marcar_Texto_Programa(l);
    }
    if (auto* l = partes->Buscar<QLabel>("ImgTitulo")) {
        l->setFixedWidth(28);
        l->setAlignment(Qt::AlignCenter);
        l->setScaledContents(false);
    }
    if (auto* g = partes->Buscar<tGrid>("cxGrid")) {
        cxGrid = g;
        tParamPrepararGrid p;
        p.Form = this;
        p.Id_Usuario = Id_Usuario_Actual;
        p.Caption = nombre;
        p.Doble_Clic = [this](tVistaGrid&, int, tColumnaGrid*) {
            // The shared edit command, as its key and menu item run it: only while it is allowed.
            if (FormComun)
                FormComun->AccEditar->trigger();
            else
                Enviar_Mensaje(this, WM_OPERACION_REGISTRO, orEditar);
        };
        p.Num_Registros = [this](int n) { Mostrar_Num_Registros(n); };
        p.Boton_Menu = partes->Buscar<QToolButton>("BtnMenucxGrid");
        p.Menu = partes->Buscar<QMenu>("MenucxGrid");
        if (!p.Menu && FormComun) p.Menu = FormComun->MenuEdicion;
        p.Campos_Busqueda = TFormModuloDatos::Campo_Titulo(pFuncion);
        p.Lista_Orden = TFormModuloDatos::Orden_Defecto(pFuncion);
        p.Campo_Notas = QStringLiteral("mNotas");
        p.Sin_Modo_Grid = false;
        p.Tabla_Paginada = Tabla_Paginada;
        p.Texto_Cabecera = &Texto_Cabecera_Informe;
        p.Texto_Pie = &Texto_Pie_Informe;
        tInfocxGrid* info = Preparar_cxGrid(g, p);
        partes = std::make_unique<tPartes>(this);
        if (info) {
            auto* impresora = partes->Buscar<tImpresoraInforme>("dxPrinter");
            info->Impresora = impresora ? impresora : new tImpresoraInforme(this);
            Asignar_Estilos_Impresora(info->Impresora);
        }
        // The grid-menu button drops down a menu; without one it would be a button that does nothing.
        if (p.Boton_Menu && !p.Boton_Menu->menu() && !p.Boton_Menu->defaultAction()) p.Boton_Menu->setEnabled(false);
        partes = std::make_unique<tPartes>(this);
    }
    // The tree list and the information panel, prepared with the grid's arguments.
    auto impresora = [this, &partes]() {
        auto* i = partes->Buscar<tImpresoraInforme>("dxPrinter");
        return i ? i : new tImpresoraInforme(this);
    };
    if (auto* t = partes->Buscar<tTreeList>("cxTreeList")) {
        tParamPrepararTreeList p;
        p.Form = this;
        p.Id_Usuario = Id_Usuario_Actual;
        p.Caption = nombre;
        p.Doble_Clic = [this](tTreeList&) {
            if (FormComun)
                FormComun->AccEditar->trigger();
            else
                Enviar_Mensaje(this, WM_OPERACION_REGISTRO, orEditar);
        };
        p.Num_Registros = [this](int n) { Mostrar_Num_Registros(n); };
        p.Boton_Menu = partes->Buscar<QToolButton>("BtnMenucxGrid");
        p.Menu = partes->Buscar<QMenu>("MenucxGrid");
        if (!p.Menu && FormComun) p.Menu = FormComun->MenuEdicion;
        p.Impresora = impresora();
        p.Texto_Cabecera = &Texto_Cabecera_Informe;
        p.Texto_Pie = &Texto_Pie_Informe;
        p.Campos_Busqueda = TFormModuloDatos::Campo_Titulo(pFuncion);
        p.Lista_Orden = TFormModuloDatos::Orden_Defecto(pFuncion);
        p.Campo_Notas = QStringLiteral("mNotas");
        Preparar_cxTreeList(t, p);
        partes = std::make_unique<tPartes>(this);
    }
    if (auto* v = partes->Buscar<tVerticalGrid>("cxVerticalGrid")) {
        tParamPrepararVerticalGrid p;
        p.Form = this;
        p.Id_Usuario = Id_Usuario_Actual;
        p.Caption = nombre;
        p.Impresora = impresora();
        p.Texto_Cabecera = &Texto_Cabecera_Informe;
        p.Texto_Pie = &Texto_Pie_Informe;
        p.Titulo_Informe = [this] { return Titulo_Registro(); };
        p.Campos_Titulo = TFormModuloDatos::Campo_Titulo(pFuncion);
        p.Panel_Solo_Lectura = true;
        Preparar_cxVerticalGrid(v, p);
        partes = std::make_unique<tPartes>(this);
    }
    // The record's spreadsheet on the information pane.
    if (auto* h = partes->Buscar<tVistaHoja>("cxSSBook")) {
        Preparar_cxSpreadSheet(h, this, Id_Usuario_Actual, nombre, nullptr, impresora(), &Texto_Cabecera_Informe,
                               &Texto_Pie_Informe);
        partes = std::make_unique<tPartes>(this);
    }
    if (auto* l = partes->Buscar<QLabel>("PanelNumReg")) {
        l->setFixedWidth(55);
        l->setToolTip(QStringLiteral("Number of available records"));
        l->setAlignment(Qt::AlignCenter);
        Marcar_Texto_Programa(l);
    }
    if (auto* w = partes->Buscar<QWidget>("PanelInfo")) w->setFixedHeight(320);
    if (auto* s = partes->Buscar<QSplitter>("Splitter")) {
        // Each new width has the splitter measure the minimum size of all it holds: a window that
        // set it while building its splitter is not measured again here.
        if (s->handleWidth() != 2) s->setHandleWidth(2);
        s->setChildrenCollapsible(false);
        // Neither side can be dragged below 100 pixels.
        for (int i = 0; i < s->count(); ++i) {
            QWidget* w = s->widget(i);
            if (s->orientation() == Qt::Vertical)
                w->setMinimumHeight(qMax(w->minimumHeight(), 100));
            else
                w->setMinimumWidth(qMax(w->minimumWidth(), 100));
        }
    }
    if (auto* a = partes->Buscar<QAction>("AccCopiar")) a->setShortcut(QKeySequence(QStringLiteral("Alt+Ins")));
    const QString etiqueta = [&]() {
        if (!m_dataset) return TFormModuloDatos::Campo_Titulo(pFuncion);
        tCampo* c = m_dataset->FindField(TFormModuloDatos::Campo_Titulo(pFuncion));
        return c && !c->DisplayLabel.isEmpty() ? c->DisplayLabel : TFormModuloDatos::Campo_Titulo(pFuncion);
    }();
    if (auto* w = partes->Buscar<QWidget>("edFiltroTitulo"))
        w->setToolTip(QStringLiteral("Filter records by the content of field %1").arg(etiqueta));
    if (auto* w = partes->Buscar<QWidget>("BtnSupFiltroTitulo"))
        w->setToolTip(QStringLiteral("Cancel the filter of field %1").arg(etiqueta));
    if (auto* w = partes->Buscar<QWidget>("cbFiltroAnio")) w->setToolTip(QStringLiteral("Filter records by year"));
    if (auto* w = partes->Buscar<QWidget>("BtnSupFiltroAnio")) w->setToolTip(QStringLiteral("Cancel the year filter"));
    for (const char* n : {"edFiltroTitulo", "BtnSupFiltroTitulo", "cbFiltroAnio", "BtnSupFiltroAnio"})
        if (auto* w = partes->Buscar<QWidget>(n)) Marcar_Texto_Programa(w);
    if (auto* t = partes->Buscar<QTimer>("TimerAfterScroll")) t->setInterval(250);
    if (auto* l = partes->Buscar<QLabel>("Imagen")) {
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setScaledContents(false);
    }
    Preparar_DocRtf_Info(this);  // the information page's document control, "mDocRtf", when there is one
    Preparar_Imagen_Info(this);  // and its picture, "Imagen"
    Preparar_HojaCalc_Info(this);  // and its spreadsheet, "cxSSBook"
    Conectar_Comunes();
}

void tFormMdi::Conectar_Comunes() {
    if (!FormComun) return;
    // The record keys work wherever the list is shown, as its own window or docked in the main one.
    const QList<QAction*> comunes = FormComun->Acciones_Registro();
    addActions(comunes);
    // A window's own command on one of those keys would make the key ambiguous, and Qt then runs
    // neither: the shared command (which reaches this window just the same) keeps the key.
    QList<QKeySequence> teclas;
    for (QAction* c : comunes) teclas += c->shortcuts();
    for (QAction* a : findChildren<QAction*>()) {
        if (comunes.contains(a) || a->shortcuts().isEmpty()) continue;
        QList<QKeySequence> propias = a->shortcuts();
        propias.removeIf([&teclas](const QKeySequence& k) { return teclas.contains(k); });
        if (propias.size() == a->shortcuts().size()) continue;
        // The key still runs the command (through the shared one): the window's menus show it.
        QList<QKeySequence> cedidas = a->shortcuts();
        cedidas.removeIf([&propias](const QKeySequence& k) { return propias.contains(k); });
        Poner_Teclas_Mostradas(a, cedidas);
        a->setShortcuts(propias);
    }
    // Looked up before any is changed: copying a menu below deletes the items it held.
    const tPartes partes(this);
    QToolButton* eliminar = partes.Buscar<QToolButton>("BtnEliminar");
    QToolButton* prestamos = partes.Buscar<QToolButton>("BtnPrestamos");
    QWidget* notas = partes.Buscar<QWidget>("mNotas");
    if (auto* a = partes.Buscar<QAction>("AccInformes")) {
        a->setText(FormComun->AccInformes->text());
        a->setToolTip(FormComun->AccInformes->toolTip());
        a->setStatusTip(FormComun->AccInformes->statusTip());
        Marcar_Texto_Programa(a);
    }
    if (auto* b = eliminar) {
        b->setMenu(FormComun->MenuBorrarDisponibles);
        b->setPopupMode(QToolButton::MenuButtonPopup);
    }
    bool copiado = false;
    for (const char* n : {"OpcPrestamos", "OpcPrestamosGrid"}) {
        // After a copy the window's parts are not those looked up: the next is found afresh.
        if (auto* m = copiado ? Componente<QMenu>(this, n) : partes.Buscar<QMenu>(n)) {
            Copiar_Menu(FormComun->MenuPrestamos, m);
            connect(m, &QMenu::aboutToShow, FormComun, &TFormComun::MenuPrestamosPopup);
            copiado = true;
        }
    }
    if (auto* b = prestamos) {
        b->setDefaultAction(FormComun->AccPrestamos);
        b->setMenu(FormComun->MenuPrestamos);
        b->setPopupMode(QToolButton::MenuButtonPopup);
    }
    if (notas) FormComun->Asignar_Memo(notas);
}

void tFormMdi::Aplicar_Aspecto_Visual() {
    tFormBase::Aplicar_Aspecto_Visual();
    // Every part looked up before any changes.
    const tPartes partes(this);
    QLabel* num_reg = partes.Buscar<QLabel>("PanelNumReg");
    QToolBar* barra_titulo = partes.Buscar<QToolBar>("tbTitulo");
    QLabel* titulo = partes.Buscar<QLabel>("cxLblTitulo");
    QTabWidget* paginas = partes.Buscar<QTabWidget>("pcInfo");
    QMenu* menu_info = partes.Buscar<QMenu>("MenuInfo");
    if (auto* l = num_reg) {
        QFont f = l->font();
        f.setBold(Resaltar_Texto());
        l->setFont(f);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Color_Windows(0xE3FFFF));
        p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText).lightness() > 128
                                             ? p.color(QPalette::Highlight)
                                             : p.color(QPalette::HighlightedText));
        l->setPalette(p);
    }
    if (auto* b = barra_titulo) {
        b->setMinimumHeight(24);
        b->setVisible(Opciones.fPanelTitulo != 0);
        // Shown, it heads the window whatever the order the window built its bars in.
        if (b->isVisibleTo(this) && b->parentWidget() && b->parentWidget()->layout()) {
            if (auto* l = qobject_cast<QBoxLayout*>(b->parentWidget()->layout()); l && l->indexOf(b) > 0) {
                l->removeWidget(b);
                l->insertWidget(0, b);
            }
        }
    }
    if (auto* l = titulo) {
        QFont f = font();
        f.setPointSize(11);
        f.setBold(false);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 128));
        l->setPalette(p);
    }
    // The information pages are a read-only display; their page menu also names the tabs.
    if (auto* pc = paginas) {
        QMenu* menu = menu_info;
        Preparar_Paneles_Info(pc, menu);
        if (menu) {
            pc->setContextMenuPolicy(Qt::CustomContextMenu);
            if (!pc->property("tevoMenuInfo").toBool()) {
                pc->setProperty("tevoMenuInfo", true);
                connect(pc, &QWidget::customContextMenuRequested, menu,
                        [pc, menu](const QPoint& Punto) { menu->popup(pc->mapToGlobal(Punto)); });
            }
        }
        Preparar_PageControl_Info(pc, true);
    }
    for (QToolBar* b : findChildren<QToolBar*>()) {
        b->updateGeometry();
    }
}

void tFormMdi::setVisible(bool Visible) {
    if (Visible && !isVisible()) Crecer_Antes_De_Mostrar();
    QDialog::setVisible(Visible);
}

void tFormMdi::Al_Mostrar_Lista() {
    Preparar_Lista();
    if (m_activa) return;
    // Whatever fails below, the window is the active list from now until it closes.
    m_anterior = FormMdiActivo;
    FormMdiActivo = this;
    m_activa = true;
    // The saved layouts: the last ones when the option says so, the defaults renewed where needed.
    const bool ultima = Restaurar_Ultimas_Configuraciones(), primera = Primera_Ejecucion();
    Restaurar_Config_cxGrid(cxGrid, ultima, primera, Usuario_Config(this));
    const tPartes partes(this);
    QWidget* arbol = partes.Buscar<QWidget>("cxTreeList");
    QWidget* vertical = partes.Buscar<QWidget>("cxVerticalGrid");
    Restaurar_Config_cxTreeList(dynamic_cast<tControlConfig*>(arbol), ultima, primera, Usuario_Config(this));
    Restaurar_Config_cxVerticalGrid(dynamic_cast<tControlConfig*>(vertical), ultima, primera, Usuario_Config(this));
    Ocultar_Filas_Vacias(vertical);
    if (cxGrid) {
        for (int i = 0; i < cxGrid->ViewCount(); ++i) {
            tVistaGrid* v = cxGrid->Views(i);
            if (v->Kind() != tTipoVista::Tarjetas && v->GroupedColumnCount() > 0 && !v->DataController()->GridMode())
                v->DataController()->FullExpand(true);
        }
    }
    // Plain tables open here; the browse queries are opened by the data module's builders.
    if (auto* t = dynamic_cast<tTabla*>(Ds->DataSet()); t && !t->Active()) t->Open();
}

void tFormMdi::Al_Cerrar_Lista() {
    if (!m_activa) return;
    const tLecturaConfig lectura(Usuario_Config(this), objectName());
    // The last layouts, whatever the option says: they come back once it is switched on.
    Guardar_Config_cxGrid(cxGrid, Usuario_Config(this));
    Guardar_Config_cxTreeList(Control_Config(this, "cxTreeList"), Usuario_Config(this));
    Guardar_Config_cxVerticalGrid(Control_Config(this, "cxVerticalGrid"), Usuario_Config(this));
    m_activa = false;
    tFormMdi* anterior = m_anterior.data();
    FormMdiActivo = anterior;
    m_anterior = nullptr;
    // The shared commands act on the earlier list again: they must allow what it allows, not
    // what the list that closed allowed.
    if (anterior && anterior->Activa()) {
        try {
            anterior->Habilitar_Acciones(-1);
        } catch (const std::exception& e) {
            qCWarning(lcFormMdi, "the commands of the list %s could not be enabled: %s",
                      qPrintable(anterior->objectName()), e.what());
        }
    } else if (!anterior && FormComun) {
        for (QAction* a : {FormComun->AccCrear, FormComun->AccEditar, FormComun->AccCopiar, FormComun->AccEliminar,
                           FormComun->AccInformes, FormComun->AccBuscar, FormComun->AccRepBuscar,
                           FormComun->AccLocalizar, FormComun->AccPrestamos, FormComun->AccBorrarDisponibles})
            a->setEnabled(false);
    }
}

bool tFormMdi::event(QEvent* E) {
    switch (int(E->type())) {
        case QEvent::Hide: {
            // Hidden itself (closed, or a modal list ended), not a page of the main window leaving.
            const bool r = QDialog::event(E);
            if (isHidden()) Al_Cerrar_Lista();
            return r;
        }
        case WM_OPERACION_REGISTRO:
            Operacion_Registro(int(static_cast<tEventoMensaje*>(E)->wParam));
            // Every list reports its grid the same way, after its own handler has seen the operation.
            if (int(static_cast<tEventoMensaje*>(E)->wParam) == orInformes) Mensaje_Informes();
            return true;
        case WM_BUSCAR:
            Mensaje_Buscar(static_cast<tEventoMensaje*>(E)->wParam != 0);
            return true;
        case WM_LOCALIZAR:
            Mensaje_Localizar();
            return true;
        case WM_BORRAR_DISPONIBLES:
            Mensaje_Borrar_Disponibles();
            return true;
        case WM_MENU_PRESTAMOS:
            Mensaje_Menu_Prestamos();
            return true;
        default:
            return QDialog::event(E);
    }
}

void tFormMdi::keyPressEvent(QKeyEvent* E) {
    // Escape never closes a module docked in the main window: a key meant for a box or dialog
    // that has just closed must not throw the whole module away. It closes with its command.
    if (!isWindow() && E->matches(QKeySequence::Cancel)) {
        E->accept();
        return;
    }
    QDialog::keyPressEvent(E);
}

bool tFormMdi::Hay_Registros_Aviso() {
    tDataset* d = Ds->DataSet();
    if (d && d->Active() && d->RecordCount() > 0) return true;
    Avisar(QString(), QStringLiteral("This list has no records"), taAdvertencia);
    return false;
}

void tFormMdi::Mensaje_Buscar(bool Repetir) {
    tDataset* d = Ds->DataSet();
    if (!d) return;
    if (Conectado_Servidor() && d->Active()) Refrescar_Bd(*d, QStringLiteral("Id"));
    if (!Hay_Registros_Aviso()) return;
    if (Comando_Buscar) Comando_Buscar(*this, Repetir);
    const bool texto = Comando_Buscar && Texto_Buscar && !Texto_Buscar().isEmpty();
    if (FormComun) FormComun->AccRepBuscar->setEnabled(texto);
    if (FormPrincipal && FormPrincipal->AccRepBuscar) FormPrincipal->AccRepBuscar->setEnabled(texto);
    if (d->AfterScroll) d->AfterScroll(*d);
}

void tFormMdi::Mensaje_Informes() {
    if (!cxGrid || !Hay_Registros_Aviso()) return;
    Informe_cxGrid(cxGrid, nullptr, QString(), false);
}

void tFormMdi::Mensaje_Localizar() {
    tDataset* d = Ds->DataSet();
    if (!d) return;
    if (Conectado_Servidor() && d->Active()) Refrescar_Bd(*d, QStringLiteral("Id"));
    if (!Hay_Registros_Aviso() || !Comando_Localizar) return;
    const qint64 clave = Comando_Localizar(*this);
    if (clave <= 0) return;
    // One move, one refresh of the detail panes: not one per record passed on the way.
    tDataset::tEvento al_desplazar = d->AfterScroll;
    d->AfterScroll = nullptr;
    d->DisableControls();
    try {
        d->Locate(QStringLiteral("Id"), {clave});
    } catch (...) {
        d->EnableControls();
        d->AfterScroll = al_desplazar;
        throw;
    }
    d->EnableControls();
    d->AfterScroll = al_desplazar;
    if (d->AfterScroll) d->AfterScroll(*d);
}

void tFormMdi::Mensaje_Borrar_Disponibles() {
    if (Comando_Borrar_Disponibles && Comando_Borrar_Disponibles(*this)) Habilitar_Acciones(0);
}

void tFormMdi::Mensaje_Menu_Prestamos() {
    if (auto* b = Componente<QToolButton>(this, "BtnPrestamos"); b && b->menu()) b->showMenu();
}

void tFormMdi::Habilitar_Acciones(int Num_Registros) {
    tDataset* d = Ds->DataSet();
    const bool abierto = d && d->Active();
    bool hay = false;
    if (Num_Registros == -1) {
        if (abierto) {
            if (cxGrid)
                hay = Num_Registros_Disponibles(cxGrid->ActiveView()) > 0;
            else
                hay = d->RecordCount() > 0;
        }
    } else {
        hay = abierto && Num_Registros > 0;
    }
    // Single-user mode (the mode is a file's presence) is never connected: one look at the disk.
    const bool multiusuario = Es_Multiusuario();
    const bool conectado = multiusuario && Conectado_Servidor();
    quint8 derechos = 0;
    if (multiusuario && conectado && d && Derechos_Usuario_Dataset)
        derechos = Derechos_Usuario_Dataset(Nombre_Usuario_Actual, *d);
    const bool texto = Texto_Buscar && !Texto_Buscar().isEmpty();
    const tAccionesLista a = Acciones_Lista(hay, multiusuario, conectado, derechos, texto);
    const std::pair<const char*, bool> propias[] = {{"AccVer", a.Ver},           {"AccCrear", a.Crear},
                                                    {"AccCopiar", a.Copiar},     {"AccEditar", a.Editar},
                                                    {"AccEliminar", a.Eliminar}, {"AccInformes", a.Informes}};
    // Every part looked up before any command changes.
    const tPartes partes(this);
    QAction* acciones[std::size(propias)];
    for (size_t i = 0; i < std::size(propias); ++i) acciones[i] = partes.Buscar<QAction>(propias[i].first);
    const bool con_prestamos = partes.Buscar<QToolButton>("BtnPrestamos") != nullptr;
    for (size_t i = 0; i < std::size(propias); ++i)
        if (acciones[i]) acciones[i]->setEnabled(propias[i].second);
    if (FormComun) {
        FormComun->AccCrear->setEnabled(a.Crear);
        FormComun->AccCopiar->setEnabled(a.Copiar);
        FormComun->AccEditar->setEnabled(a.Editar);
        FormComun->AccEliminar->setEnabled(a.Eliminar);
        FormComun->AccInformes->setEnabled(a.Informes);
        FormComun->AccBorrarDisponibles->setEnabled(a.Eliminar && Comando_Borrar_Disponibles);
        // A command whose window is not there yet stays disabled rather than doing nothing.
        FormComun->AccLocalizar->setEnabled(a.Localizar && Comando_Localizar);
        FormComun->AccBuscar->setEnabled(a.Buscar && Comando_Buscar);
        FormComun->AccRepBuscar->setEnabled(a.RepBuscar && Comando_Buscar);
        if (con_prestamos) FormComun->AccPrestamos->setEnabled(a.Prestamos);
    }
    // The main window's find commands follow the shared ones.
    if (FormPrincipal) FormPrincipal->Habilitar_Acciones_Busqueda();
}

void tFormMdi::Mostrar_Num_Registros(int Num_Registros) {
    if (auto* l = Componente<QLabel>(this, "PanelNumReg")) l->setText(QString::number(Num_Registros));
    Habilitar_Acciones(Num_Registros);
}

bool tFormMdi::Confirmar_Quitar_Filtros(bool Sin_Pregunta, bool Todos_Filtros) {
    if (Sin_Pregunta) return true;
    if (!Todos_Filtros) {
        // Asked only when this is the last filter left: the title filter plus one more.
        int activos = 0;
        for (QWidget* w : findChildren<QWidget*>())
            if (w->isEnabled() && w->objectName().toUpper().startsWith(QLatin1String("BTNSUPFILTRO"))) ++activos;
        if (activos != 2) return true;
    }
    tDataset* d = Ds->DataSet();
    if (!d) return true;
    const qint64 n = Num_Registros_Fisicos_Bd(*d);
    if (n < 2000) return true;
    return Confirmar(QString(),
                     QStringLiteral("The database contains %1 records.\r\rIf all the global filters are cancelled, the "
                                    "performance of the program will be affected.\r\rDo you want to cancel all the "
                                    "global filters now?")
                         .arg(n),
                     true, taConfirmacion, tbSiNo);
}

QString tFormMdi::Titulo_Registro() const {
    try {
        tDataset* d = Ds->DataSet();
        if (!d || !d->Active() || d->RecordCount() == 0) return QString();
        tCampo* c = d->FindField(TFormModuloDatos::Campo_Titulo(pFuncion));
        return c ? c->AsString() : QString();
    } catch (...) {
        return QString();
    }
}

QMenu* tFormMdi::Fusionar_Menu() { return nullptr; }

QVariant tFormMdi::Clave_Filtro(const QString& Campo) const {
    Q_UNUSED(Campo);
    return QVariant();
}

void tFormMdi::Registrar_Editor(quint8 Funcion, tCreadorEditor Creador) {
    Registro_Editores()[quint8(Funcion & 0x7F)] = std::move(Creador);
}

bool tFormMdi::Editor_Registrado(quint8 Funcion) { return Registro_Editores().count(quint8(Funcion & 0x7F)) != 0; }

std::unique_ptr<tEditorItem> tFormMdi::Crear_Editor(tFormMdi& Lista) {
    const auto i = Registro_Editores().find(quint8(Lista.pFuncion & 0x7F));
    if (i == Registro_Editores().end()) return nullptr;
    return i->second(Lista);
}

void tFormMdi::Registrar(quint8 Funcion, tCreador Creador) { Registro()[Funcion] = std::move(Creador); }

bool tFormMdi::Registrado(quint8 Funcion) { return Registro().count(Funcion) != 0; }

tFormMdi* tFormMdi::Crear(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal) {
    const auto i = Registro().find(Funcion);
    if (i == Registro().end()) return nullptr;
    return i->second(Propietario, Funcion, Imagen, Modal);
}

tFormMdiProvisional::tFormMdiProvisional(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : tFormMdi(Propietario, Funcion, Imagen, Modal) {
    // One name per module: the name keys the window's saved position and its grid layouts.
    setObjectName(QStringLiteral("FormMdiProvisional%1").arg(Funcion & 0x7F));
    const QString nombre = Lista_Funciones.value(Funcion & 0x7F);

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbTitulo"));
    auto* titulo = new QLabel(this);
    titulo->setObjectName(QStringLiteral("cxLblTitulo"));
    barra->addWidget(titulo);
    auto* ppal = new QToolBar(this);
    ppal->setObjectName(QStringLiteral("tbPpal"));
    // The shared record commands: the edits shown disabled (this window has no editor to run them);
    // the report works on the grid as it stands.
    if (Editor_Registrado(Funcion)) {
        // Viewing a record has no shared command: the window carries its own, with its key.
        AccVer = new QAction(QStringLiteral("View record"), this);
        AccVer->setObjectName(QStringLiteral("AccVer"));
        AccVer->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_J));
        AccVer->setShortcutContext(Qt::WindowShortcut);
        if (FormComun) AccVer->setIcon(FormComun->ilEdicion->Icono(1));
        Marcar_Texto_Programa(AccVer);
        connect(AccVer, &QAction::triggered, this, [this] { Ejecutar_Protegido([this] { Ejecutar_Editor(0, false); }); });
        addAction(AccVer);
    }
    if (FormComun) {
        ppal->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        if (AccVer) ppal->addAction(AccVer);
        ppal->addActions({FormComun->AccCrear, FormComun->AccEditar, FormComun->AccCopiar});
        ppal->addSeparator();
        ppal->addAction(FormComun->AccEliminar);
        ppal->addSeparator();
        ppal->addAction(FormComun->AccInformes);
    }
    auto* hueco = new QWidget(this);
    hueco->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ppal->addWidget(hueco);
    auto* num = new QLabel(this);
    num->setObjectName(QStringLiteral("PanelNumReg"));
    ppal->addWidget(num);

    // The module's browse query in grid mode: only the rows in sight are read, however many there are.
    auto* grid = new tGrid(this);
    grid->setObjectName(QStringLiteral("cxGrid"));
    tVistaGrid* vista = grid->CreateView(tTipoVista::Tabla, QStringLiteral("cxGridDBTableView"));
    // Started in grid mode, so that binding it never reads the whole query before the set-up decides.
    vista->DataController()->SetGridMode(true);
    vista->SetDataSource(Ds);
    if (tDataset* d = Ds->DataSet()) {
        // Opened for its fields; the set-up below rebuilds it with the grid's sort.
        if (!d->Active()) d->Open();
        vista->CreateAllItems();
        // The catalogue's own window lays out its columns; until then the title and the first
        // readable ones show: no keys, links to other tables, memos or pictures.
        const QString titulo = TFormModuloDatos::Campo_Titulo(Funcion);
        int legibles = 0;
        for (int i = 0; i < vista->ColumnCount(); ++i) {
            tColumnaGrid* c = vista->Columns(i);
            const QString n = c->FieldName();
            const tCampo* f = d->FindField(n);
            const bool enlace = n.size() > 1 && n.at(0) == QLatin1Char('p') && n.at(1).isUpper();
            const bool memo = f && (f->DataType == tTipoCampo::Memo || f->DataType == tTipoCampo::Blob);
            const bool legible = !(TFormModuloDatos::Campo_Interno(d, 3, n) || enlace || memo);
            const bool es_titulo = n.compare(titulo, Qt::CaseInsensitive) == 0;
            c->SetVisible(es_titulo || (legible && legibles < 9));
            if (legible && !es_titulo) ++legibles;
        }
    }

    // The record's picture beside the grid, with the picture commands on its pop-up menu, until
    // the catalogue's own information pages take its place.
    auto* panel_imagen = new QWidget(this);
    panel_imagen->setObjectName(QStringLiteral("PanelImagen"));
    panel_imagen->setFixedWidth(220);
    auto* imagen = new tImagen(panel_imagen);
    imagen->setObjectName(QStringLiteral("Imagen"));
    imagen->setMinimumHeight(160);
    auto* tamano = new QLabel(panel_imagen);
    tamano->setObjectName(QStringLiteral("LblTamanoImagen"));
    Marcar_Texto_Programa(tamano);
    auto* en_panel = new QVBoxLayout(panel_imagen);
    en_panel->setContentsMargins(4, 4, 4, 4);
    en_panel->addWidget(imagen, 1);
    en_panel->addWidget(tamano);
    // The data source itself, not the window: it also speaks from its own destructor, when the
    // window around it is already gone.
    tFuenteDatos* fuente = Ds;
    const auto mostrar = [fuente, imagen, tamano]() { Mostrar_Imagen_Registro(fuente->DataSet(), imagen, tamano, true); };
    m_mostrar_imagen = mostrar;
    connect(Ds, &tFuenteDatos::Desplazado, imagen, mostrar);
    connect(Ds, &tFuenteDatos::DatosCambiados, imagen, mostrar);
    connect(Ds, &tFuenteDatos::RegistroCambiado, imagen, mostrar);

    auto* centro = new QHBoxLayout;
    centro->setSpacing(2);
    centro->addWidget(grid, 1);
    centro->addWidget(panel_imagen);
    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(2, 2, 2, 2);
    disposicion->setSpacing(0);
    disposicion->addWidget(barra);
    disposicion->addWidget(ppal);
    disposicion->addLayout(centro, 1);

    m_menu = new QMenu(nombre, this);
    m_menu->setObjectName(QStringLiteral("MenuModulo"));
    Marcar_Texto_Programa(m_menu);
    // The one module command that exists before the catalogue's own: closing this window.
    if (FormPrincipal && FormPrincipal->AccCerrarFuncion) m_menu->addAction(FormPrincipal->AccCerrarFuncion);
    // The record's picture commands, as its pop-up menu offers them.
    if (tComandosImagen* c = tComandosImagen::Instancia()) {
        m_menu->addSeparator();
        m_menu->addActions(c->MenuImagen->actions());
        connect(m_menu, &QMenu::aboutToShow, c, &tComandosImagen::Habilitar_Acciones);
    }

    Preparar_Lista();
    mostrar();
    // The grid's initial sort and filter are the query's: it is rebuilt with this grid once set up.
    if (tDataset* d = Ds->DataSet(); d && FormModuloDatos) FormModuloDatos->Construir_Query_Browse(*d, grid);
}

tFormMdiProvisional::~tFormMdiProvisional() = default;

void tFormMdiProvisional::Habilitar_Acciones(int Num_Registros) {
    tFormMdi::Habilitar_Acciones(Num_Registros);
    if (AccVer) {
        tDataset* d = Ds->DataSet();
        bool hay = d && d->Active();
        if (hay) hay = Num_Registros == -1 ? (cxGrid ? Num_Registros_Disponibles(cxGrid->ActiveView()) > 0
                                                     : d->RecordCount() > 0)
                                           : Num_Registros > 0;
        AccVer->setEnabled(hay);
    }
    // Without an item editor nothing here would perform a record operation: those commands are
    // not offered rather than doing nothing.
    if (FormComun && !Editor_Registrado(pFuncion))
        for (QAction* a : {FormComun->AccCrear, FormComun->AccEditar, FormComun->AccCopiar, FormComun->AccEliminar})
            a->setEnabled(false);
    if (FormPrincipal) FormPrincipal->Habilitar_Acciones_Busqueda();
}

void tFormMdiProvisional::Operacion_Registro(int Operacion) {
    switch (Operacion) {
        case orNuevo:
            Ejecutar_Editor(2, false);
            break;
        case orEditar:
            Ejecutar_Editor(1, false);
            break;
        case orCopiar:
            Ejecutar_Editor(2, true);
            break;
        case orEliminar:
            Ejecutar_Editor(3, false);
            break;
        default:
            break;
    }
}

void tFormMdiProvisional::Ejecutar_Editor(int Modo, bool Copiar) {
    if (!Editor_Registrado(pFuncion)) return;
    tDataset* d = Ds->DataSet();
    if (!d) return;
    // Every command but "new" works on the record the list is on.
    if (Modo != 2 || Copiar) {
        if (!d->Active() || d->IsEmpty()) {
            Avisar(QString(), QStringLiteral("This list has no records"), taAdvertencia);
            return;
        }
    }
    Ejecutar_Protegido([&] {
        // Made once, on first use, and kept for every later command of this window.
        if (!m_editor) m_editor = Crear_Editor(*this);
        if (m_editor) m_editor->Editar_Registro(Modo, Copiar);
    });
    // Whatever the result, the count, the commands and the picture follow the list as it is now.
    if (auto* l = Componente<QLabel>(this, "PanelNumReg"); l && cxGrid)
        l->setText(QString::number(Num_Registros_Disponibles(cxGrid->ActiveView())));
    Habilitar_Acciones(-1);
    if (m_mostrar_imagen) m_mostrar_imagen();
    if (cxGrid && cxGrid->isVisible()) cxGrid->setFocus();
}

QMenu* tFormMdiProvisional::Fusionar_Menu() { return m_menu; }

void Registrar_Modulos_Provisionales() {
    for (quint8 f = 1; f <= 5; ++f) {
        if (tFormMdi::Registrado(f)) continue;
        tFormMdi::Registrar(f, [](QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal) -> tFormMdi* {
            return new tFormMdiProvisional(Propietario, Funcion, Imagen, Modal);
        });
    }
}
