// The magazines module window.
#include "catalogues/magazines/Revistas.h"

#include "catalogues/common/DefinicionModulo.h"
#include "catalogues/magazines/Articulos.h"
#include "catalogues/magazines/EditarArticulo.h"
#include "catalogues/magazines/EditarRevista.h"
#include "catalogues/magazines/TipoRevista.h"
#include "data/ModuloDatos.h"
#include "data/ParamBd.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "base/ListasFunciones.h"
#include "base/UsuarioActual.h"
#include "base/TevoSoft.h"
#include "shell/Comun.h"
#include "shell/FormBase.h"
#include "shell/FormComun.h"
#include "shell/Principal.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QScopeGuard>
#include <memory>

namespace {
// Function numbers of the types' and the articles' list windows. Registrar_Revistas registers the
// windows under them, and the image lookup, the enabling checks and the type filter use the same
// values.
constexpr quint8 kTiposRevista = 30, kArticulos = 31;

// The main window's command of that name, when there is a main window.
QAction* Accion_Principal(const char* Nombre) {
    // Gives null when there is no main window, so callers test the result before using it.
    return FormPrincipal ? FormPrincipal->Accion(QLatin1String(Nombre)) : nullptr;
}

// The image index of the main window's command that opens a list window.
int Imagen_Lista(quint8 Funcion) {
    // The first entry with the function number wins; a function without an entry gets image 0.
    for (const tAbridorLista& l : Abridores_Listas())
        if (l.Funcion == Funcion) return l.Imagen;
    return 0;
}

// A list window of the function shown modally and freed, as the main window's commands open them.
void Abrir_Lista(quint8 Funcion) {
    // The list has no parent, so the unique_ptr is its only owner here and frees it even when exec
    // throws. When no window could be made, nothing is shown.
    std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, Funcion, Imagen_Lista(Funcion), true));
    if (lista) lista->exec();
}
}  // namespace

// Static because the constructor hands it to the base class before the window itself exists; it
// may not depend on any member of the window.
tDefinicionModulo TFormRevistas::Definicion_Revistas() {
    tDefinicionModulo d;
    d.Clase = QStringLiteral("TFormRevistas");
    d.Funcion = 2;
    d.Contexto_Ayuda = 33010;
    d.Accion_Modulo = QStringLiteral("AccRevistas");
    d.Menu = QStringLiteral("R&evistas");
    Textos_Acciones_Modulo(d, QStringLiteral("revista"), QStringLiteral("revistas"), true);
    // Joined in this order: type, group, subject; the settings block keeps the type at 7920, the
    // subject at 7924 and the group at 7928.
    d.Filtros = {
        Filtro_Lookup_Modulo(QStringLiteral("TipoRevista"), kTiposRevista, QStringLiteral("Revista "),
                             QStringLiteral("tipo de revista"), 1, 5),
        Filtro_Lookup_Modulo(QStringLiteral("Grupo"), 20, QStringLiteral("Grupo "), QStringLiteral("grupo"), 1, 13),
        Filtro_Lookup_Modulo(QStringLiteral("Materia"), 10, QStringLiteral("Materia "), QStringLiteral("materia"), 2, 9),
    };
    d.Campo_Anio = QStringLiteral("IdAnio");
    d.Etiqueta_Titulo = QStringLiteral("Título ");
    // The three states exclude each other and together cover every issue. One with a start date
    // and no end date is "Reading started"; one with an end date is "Read" even if it has no start
    // date; one with neither is "Not read".
    d.Estados_Propios = {
        {QStringLiteral("Reading started"), QStringLiteral("FechaInicioLectura <> NULL and FechaFinLectura = NULL")},
        {QStringLiteral("Read"), QStringLiteral("FechaFinLectura <> NULL")},
        {QStringLiteral("Not read"), QStringLiteral("FechaInicioLectura = NULL and FechaFinLectura = NULL")},
    };
    // A pointer into the global Opciones, not a copy: what is written through it changes the
    // settings directly. The block is seen as plain bytes, so the layout of VentanaRevistas has to
    // keep the positions given above for the filters.
    d.Bloque = reinterpret_cast<unsigned char*>(&Opciones.VentanaRevistas);
    d.Columnas = Columnas_Modulo_Items(QStringList{
        "Imagen", "sTipoRevista", "sISSN", "IdNumero", "sMes", "IdAnio", "sIdRevista", "pPropiedad", "sCodigo",
        "sTitulo", "sSubtitulo", "sMateria", "sTema", "sGrupo", "sFormato", "sNivel", "sIdioma", "NumPaginas",
        "NumEjemplares", "sPropietario", "sCentroCompra", "FechaCompra", "PrecioCompra", "ValoracionNum",
        "sValoracion", "FechaInicioLectura", "FechaFinLectura"});
    d.Columnas_Visibles = QStringList{"Imagen",    "sTipoRevista", "sIdRevista",   "sTitulo",       "sMateria", "sTema",
                                      "NumPaginas", "FechaCompra",  "PrecioCompra", "ValoracionNum", "fPrestado"};
    d.Columnas_Centradas =
        QStringList{"IdNumero", "IdAnio", "NumEjemplares", "NumPaginas", "ValoracionNum", "VecesPrestado"};
    d.Primeras_Tarjetas = QStringList{"sTitulo", "sSubtitulo", "sTipoRevista"};
    d.Ultimas_Tarjetas = QStringList{"Imagen", "FechaModif", "FechaCreacion"};
    d.Categorias = {
        {QStringLiteral("Magazine"),
         {"sTipoRevista", "sTitulo", "sSubtitulo", "sISSN", "sIdRevista", "IdNumero", "sMes", "IdAnio", "sCodigo",
          "pPropiedad", "sMateria", "sTema", "sGrupo", "sFormato", "sNivel"}},
        {QStringLiteral("Additional"),
         {"NumPaginas", "NumEjemplares", "sIdioma", "ValoracionNum", "sValoracion", "FechaInicioLectura",
          "FechaFinLectura"}},
        {QStringLiteral("Purchase"), {"FechaCompra", "PrecioCompra", "sCentroCompra", "sPropietario"}},
    };
    d.Campos_Info = {
        {QStringLiteral("Tipo revista"), "sTipoRevista"},
        {QStringLiteral("Título"), "sTitulo"},
        {QStringLiteral("Subtítulo"), "sSubtitulo"},
        {QStringLiteral("Número completo"), "sIdRevista"},
        {QStringLiteral("Código"), "sCodigo"},
        {QStringLiteral("Materia"), "sMateria"},
        {QStringLiteral("Tema"), "sTema"},
        {QStringLiteral("Grupo"), "sGrupo"},
        {QStringLiteral("Formato"), "sFormato"},
        {QStringLiteral("Nivel"), "sNivel"},
        {QStringLiteral("Número de páginas"), "NumPaginas"},
        {QStringLiteral("Idioma"), "sIdioma"},
    };
    // Called last, when the magazines' own lists are already filled in.
    Completar_Definicion_Items(d);
    return d;
}

// The article commands are created before the module is prepared because Habilitar_Acciones,
// overridden here, uses the actions and both sub-menus without checking them for null. The base
// constructor must already have made the toolbar and the menus they go into.
TFormRevistas::TFormRevistas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormModuloLista(Propietario, Definicion_Con_Funcion(Definicion_Revistas, Funcion), Imagen, Modal) {
    Crear_Comandos_Articulos();
    Preparar_Modulo();
}

// The kept list is released explicitly: left to its unique_ptr, it would put the articles table
// back to the state it had when the list was made. The error is caught and logged because an
// exception leaving a destructor ends the program.
TFormRevistas::~TFormRevistas() {
    try {
        Liberar_Lista_Articulos();
    } catch (const std::exception& e) {
        qWarning("the articles table could not be put back: %s", e.what());
    }
}

// Builds the actions first, then the drop-down menu, then the toolbar buttons and the two
// sub-menus that reuse its actions. Texts and hints come from the main window's commands where
// these exist, otherwise from the literals given here.
void TFormRevistas::Crear_Comandos_Articulos() {
    // The window is the parent of each action and so frees it; addAction also lets the action work
    // from the window itself, not just from a menu or button.
    const auto accion = [this](const char* Nombre, const QString& Texto, const QString& Hint) {
        auto* a = new QAction(Texto, this);
        a->setObjectName(QLatin1String(Nombre));
        a->setToolTip(Hint);
        a->setStatusTip(Hint);
        addAction(a);
        return a;
    };
    // The magazine types' list, as the main window's "Tipos de revistas" opens it.
    QAction* tipos = Accion_Principal("AccTipoRevista");
    AccTipoRevista = accion("AccTipoRevista", tipos ? tipos->text() : QStringLiteral("Tipos de revistas"),
                            tipos ? tipos->toolTip() : QString());
    QAction* articulos = Accion_Principal("AccArticulos");
    AccArticulos = accion("AccArticulos", articulos ? articulos->text() : QStringLiteral("Artículos"),
                          articulos ? articulos->toolTip() : QString());
    AccCrearArticulo = accion("AccCrearArticulo", QStringLiteral("Añadir artículo"),
                              QStringLiteral("Añadir un nuevo artículo a la revista seleccionada"));
    AccEditarArticulosRevista = accion("AccEditarArticulosRevista", QStringLiteral("Editar artículos de la revista"),
                                       QStringLiteral("Editar los artículos de la revista seleccionada"));
    AccEditarArticulos = accion("AccEditarArticulos", QStringLiteral("Editar artículos"),
                                articulos ? articulos->toolTip() : QString());
    // The main window's texts are already English.
    if (tipos) Marcar_Texto_Programa(AccTipoRevista);
    if (articulos) {
        Marcar_Texto_Programa(AccArticulos);
        if (!articulos->toolTip().isEmpty()) Marcar_Texto_Programa(AccEditarArticulos);
    }
    if (FormComun) {
        AccTipoRevista->setIcon(FormComun->ilEdicion->Icono(76));
        AccArticulos->setIcon(FormComun->ilMenuPpal->Icono(Imagen_Lista(kArticulos)));
    }
    // Only an icon that is still null is replaced, so the order of these steps is the order of
    // preference: for the types, the edit image, then the main window's icon, then the list's
    // image.
    if (tipos && !tipos->icon().isNull() && AccTipoRevista->icon().isNull()) AccTipoRevista->setIcon(tipos->icon());
    // Without a picture of its own in the edit images, the types' list's own picture.
    if (FormComun && AccTipoRevista->icon().isNull())
        AccTipoRevista->setIcon(FormComun->ilMenuPpal->Icono(Imagen_Lista(kTiposRevista)));
    if (articulos && !articulos->icon().isNull() && AccArticulos->icon().isNull()) AccArticulos->setIcon(articulos->icon());
    // These two states are set once, here, and Habilitar_Articulos does not touch them. The list
    // windows must therefore be registered before this window is built, or the commands stay
    // disabled.
    AccTipoRevista->setEnabled(tFormMdi::Registrado(kTiposRevista));
    AccEditarArticulos->setEnabled(tFormMdi::Registrado(kArticulos));

    connect(AccTipoRevista, &QAction::triggered, this, [this] {
        Ejecutar_Protegido([this] {
            // The main window's own command is preferred; the list is opened directly when that
            // command is absent or disabled. The list is modal, so the refresh that follows runs
            // after it has closed and sees the changes made in it.
            if (QAction* a = Accion_Principal("AccTipoRevista"); a && a->isEnabled()) a->trigger();
            else Abrir_Lista(kTiposRevista);
            Tras_Lista_Tipos();
        });
    });
    connect(AccCrearArticulo, &QAction::triggered, this, [this] { Ejecutar_Protegido([this] { AccCrearArticuloExecute(); }); });
    connect(AccEditarArticulosRevista, &QAction::triggered, this,
            [this] { Ejecutar_Protegido([this] { AccEditarArticulosRevistaExecute(); }); });
    connect(AccEditarArticulos, &QAction::triggered, this, [this] { Ejecutar_Protegido([this] { AccEditarArticulosExecute(); }); });

    MenuArticulos = new QMenu(this);
    MenuArticulos->setObjectName(QStringLiteral("MenuArticulos"));
    MenuArticulos->addAction(AccCrearArticulo);
    MenuArticulos->addSeparator();
    MenuArticulos->addAction(AccEditarArticulosRevista);
    MenuArticulos->addSeparator();
    MenuArticulos->addAction(AccEditarArticulos);
    // The state is worked out again just before the menu opens, so it follows the current record
    // set and rights even if nothing refreshed the commands since.
    connect(MenuArticulos, &QMenu::aboutToShow, this, [this] { Habilitar_Articulos(); });
    AccArticulos->setMenu(MenuArticulos);
    // A click on the button opens its menu without triggering the action, as InstantPopup does.
    // This serves the action when it is triggered some other way; a hidden button has no place to
    // show the menu.
    connect(AccArticulos, &QAction::triggered, this, [this] {
        if (BtnArticulos && BtnArticulos->isVisible()) BtnArticulos->showMenu();
    });

    // The toolbar: the types' button and the articles' drop-down after the copy command.
    BtnTipoRevista = new QToolButton(tbPpal);
    BtnTipoRevista->setObjectName(QStringLiteral("BtnTipoRevista"));
    BtnTipoRevista->setDefaultAction(AccTipoRevista);
    BtnArticulos = new QToolButton(tbPpal);
    BtnArticulos->setObjectName(QStringLiteral("BtnArticulos"));
    BtnArticulos->setDefaultAction(AccArticulos);
    // Has to come after setDefaultAction, which switches a button whose action has a menu to the
    // split MenuButtonPopup mode and would undo this setting.
    BtnArticulos->setPopupMode(QToolButton::InstantPopup);
    // Named beside their pictures, as the record commands are.
    for (QToolButton* b : {BtnTipoRevista, BtnArticulos}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
    }
    // Everything is inserted before the same anchor, so the pieces end up in the order they are
    // written: separator, types, articles.
    QAction* ancla = Tras_Copiar(tbPpal);
    tbPpal->insertSeparator(ancla);
    tbPpal->insertWidget(ancla, BtnTipoRevista);
    tbPpal->insertWidget(ancla, BtnArticulos);

    // The grid's menu and the module's menu: the same, the articles' commands as a sub-menu.
    const auto menu = [this](QMenu* Menu, const char* Nombre) {
        QAction* ancla = Tras_Copiar(Menu);
        Menu->insertSeparator(ancla);
        Menu->insertAction(ancla, AccTipoRevista);
        auto* sub = new QMenu(AccArticulos->text(), Menu);
        sub->setObjectName(QLatin1String(Nombre));
        sub->setIcon(AccArticulos->icon());
        // The sub-menu shares the actions of MenuArticulos rather than copying them, so enabling
        // one changes it everywhere. MenuArticulos must be complete by now: an action added to it
        // later would not appear here.
        sub->addActions(MenuArticulos->actions());
        // Each sub-menu needs its own connection, since the signal of MenuArticulos is sent only
        // when that menu itself opens.
        connect(sub, &QMenu::aboutToShow, this, [this] { Habilitar_Articulos(); });
        Menu->insertMenu(ancla, sub);
        if (Es_Texto_Programa(AccArticulos)) Marcar_Texto_Programa(sub);
        return sub;
    };
    OpcMenuGridArticulos = menu(MenucxGrid, "OpcMenuGridArticulos");
    OpcMenuArticulos = menu(MainMenu, "OpcMenuArticulos");
}

// Works in two steps: first the type filter is dropped if its type is gone, then the issues are
// reread. The dataset is tested again before the refresh because changing the filter may have
// altered its state.
void TFormRevistas::Tras_Lista_Tipos() {
    tDataset* d = Ds->DataSet();
    if (!FormModuloDatos || !d || !d->Active()) return;
    // A type the filter names that was deleted in the list filters no more.
    const QVariant tipo = Clave_Filtro(QStringLiteral("pTipoRevista"));
    // With type 7 chosen and row 7 deleted, the count is 0 and the filter is dropped; a type
    // merely renamed still counts 1 and keeps it. With no type chosen the key is not valid and no
    // query is run.
    if (tipo.isValid() &&
        FormModuloDatos->DbBds->Conexion()
                .Valor(QStringLiteral("SELECT COUNT(*) FROM BdTipoRevista WHERE Id = ?"), {tipo})
                .toLongLong() == 0) {
        // Position 0 is the type filter, the first one in d.Filtros of Definicion_Revistas;
        // reordering that list means changing this number too.
        Elegir_Filtro(0, -1);
    }
    // The issues show the types' names as they stand now (a type renamed or deleted).
    if (d->Active()) d->Refresh();
}

// The record count serves only the base class; Habilitar_Articulos looks at the dataset itself.
void TFormRevistas::Habilitar_Acciones(int Num_Registros) {
    TFormModuloLista::Habilitar_Acciones(Num_Registros);
    Habilitar_Articulos();
    if (FormPrincipal) FormPrincipal->Habilitar_Acciones_Busqueda();
}

// Requires the actions and both sub-menus to exist. An inactive or empty dataset disables every
// command set here, since they all act on the current issue.
void TFormRevistas::Habilitar_Articulos() {
    tDataset* d = Ds->DataSet();
    const bool hay = d && d->Active() && !d->IsEmpty();
    AccArticulos->setEnabled(hay);
    OpcMenuArticulos->menuAction()->setEnabled(hay);
    OpcMenuGridArticulos->menuAction()->setEnabled(hay);
    AccEditarArticulosRevista->setEnabled(hay && tFormMdi::Registrado(kArticulos));
    // Adding an article writes to the articles table: the rights the server holds on it decide,
    // not those on the issues.
    bool crear = hay;
    if (crear && Es_Multiusuario() && FormModuloDatos) {
        // Starts with no rights, so in multiuser mode a missing server connection or an
        // uninstalled rights function leaves adding disabled. Either the administrator or the
        // create bit is enough. In single-user mode a current issue suffices.
        quint8 derechos = 0;
        if (Conectado_Servidor() && tFormMdi::Derechos_Usuario_Dataset)
            derechos = tFormMdi::Derechos_Usuario_Dataset(Nombre_Usuario_Actual, *FormModuloDatos->TblArticulos);
        crear = (derechos & drAdministrador) || (derechos & drCrear);
    }
    AccCrearArticulo->setEnabled(crear);
}

void TFormRevistas::AccCrearArticuloExecute() {
    tDataset* d = Ds->DataSet();
    if (!d || !d->Active() || d->IsEmpty()) return;
    // The key is read before the editor is built, so the new article belongs to the issue that was
    // current when the command started.
    const qint64 revista = d->FieldByName(QStringLiteral("Id")).AsInteger();
    auto editor = std::make_unique<TFormEditarArticulo>();
    editor->Editar_Registro(TFormEditarArticulo::meNuevo, revista);
}

void TFormRevistas::AccEditarArticulosRevistaExecute() {
    tDataset* d = Ds->DataSet();
    if (!d || !d->Active() || d->IsEmpty() || !FormModuloDatos) return;
    Editar_Articulos_Revista(d->FieldByName(QStringLiteral("Id")).AsInteger(),
                             d->FieldByName(QStringLiteral("sTitulo")).AsString());
}

// The order matters: save the table's state, make the list if needed, narrow the table, show the
// list, restore the table. If no list can be made, the table is narrowed and restored with nothing
// shown.
void TFormRevistas::Editar_Articulos_Revista(qint64 Id, const QString& Titulo) {
    if (!FormModuloDatos) return;
    tTabla* articulos = FormModuloDatos->TblArticulos;
    // The articles table is given back as it was found when the window closes, or fails.
    tParamBd estado(*articulos);
    // A list that failed is not used again: the next use builds a new one.
    auto fallo = qScopeGuard([this] { Liberar_Lista_Articulos(); });
    // Made before the table is narrowed: a modal list gives its table back, when it is freed, as
    // it found it when it was made, and this one outlives any single issue.
    if (!m_lista_articulos) {
        m_lista_articulos.reset(tFormMdi::Crear(nullptr, kArticulos, Imagen_Lista(kArticulos), true));
        // The plain caption is kept once, at creation. Building each title from the window's
        // current one would pile them up: after issue A, issue B would show both names.
        if (m_lista_articulos) m_titulo_articulos = m_lista_articulos->windowTitle();
    }
    // For the issue with key 12 the filter reads "pRevista = 12". It is set on each use, since the
    // kept list may last have served another issue.
    articulos->SetFilter(QStringLiteral("pRevista = %1").arg(Id));
    articulos->SetFiltered(true);
    if (tFormMdi* lista = m_lista_articulos.get()) {
        if (auto* a = dynamic_cast<TFormArticulos*>(lista)) a->Id_Revista = Id;
        // Both values go in through a single arg call, so a magazine title that happens to contain
        // "%1" is shown as it is and not replaced.
        lista->setWindowTitle(m_titulo_articulos +
                              QStringLiteral(" - %1: %2").arg(Lista_Funciones_Singular.value(2), Titulo));
        lista->exec();
    }
    // The window closed normally, so the list is kept for the next issue. From here on a failure
    // while restoring the table no longer frees it.
    fallo.dismiss();
    estado.Restaurar();
}

// Called by the destructor and by the guard in Editar_Articulos_Revista. Without a list or without
// the data module there is no table state to protect, and the pointer is simply reset.
void TFormRevistas::Liberar_Lista_Articulos() {
    if (!m_lista_articulos || !FormModuloDatos) {
        m_lista_articulos.reset();
        return;
    }
    // Freed, a modal list puts its table back as it was when the list was made: the table stays
    // as it stands now instead.
    tParamBd estado(*FormModuloDatos->TblArticulos);
    m_lista_articulos.reset();
    estado.Restaurar();
}

// Opens a list of its own through the main window's command or Abrir_Lista; the one kept in
// m_lista_articulos is not used, as its caption and issue belong to a single magazine.
void TFormRevistas::AccEditarArticulosExecute() {
    if (QAction* a = Accion_Principal("AccArticulos"); a && a->isEnabled()) a->trigger();
    else Abrir_Lista(kArticulos);
}

// Has to run before a TFormRevistas is built, because the constructor reads the registrations of
// both lists to enable its commands. The factories receive parent, function, image and modal flag
// in the order tFormMdi::Crear is given them.
void Registrar_Revistas() {
    Registrar_Ventana_Modulo<TFormRevistas>(2);
    Registrar_Editor_Revistas();
    tFormMdi::Registrar(kTiposRevista,
                        [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormTipoRevista(P, F, I, M); });
    tFormMdi::Registrar(kArticulos,
                        [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormArticulos(P, F, I, M); });
}
