// The parts of the lookup and loan list windows: main toolbar and grid.
#include "shell/PartesLista.h"

#include "platform/grid/Grid.h"
#include "platform/system/vista/IconoEstandar.h"
#include "platform/grid/VistaGrid.h"
#include "shell/MensajesVentana.h"
#include "shell/Principal.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <iterator>

namespace {
struct tAccionRegistro {
    int Operacion;
    const char* Nombre;
    const char* Texto;
    QStyle::StandardPixmap Icono;
};
const tAccionRegistro kAccionesRegistro[] = {
    {orNuevo, "AccCrear", "&Añadir registro", QStyle::SP_FileDialogNewFolder},
    {orEditar, "AccEditar", "&Editar registro", QStyle::SP_FileDialogDetailedView},
    {orCopiar, "AccCopiar", "&Copiar registro", QStyle::SP_FileLinkIcon},
    {orEliminar, "AccEliminar", "E&liminar registro", QStyle::SP_TrashIcon},
    {orInformes, "AccInformes", "&Presentar informe", QStyle::SP_FileIcon},
};

// A list's toolbar asks its window for room for every button: the window cannot be made narrower
// than the buttons need in the font in use, so none of them goes behind the overflow arrow. Where
// the screen is too narrow for the buttons with their texts, they show their pictures alone (the
// text stays in the tooltip). Decided when the bar is shown and when its font changes.
class tBarraLista : public QToolBar {
   public:
    using QToolBar::QToolBar;
    QSize minimumSizeHint() const override {
        QSize s = QToolBar::minimumSizeHint();
        s.setWidth(std::max(s.width(), std::min(sizeHint().width(), Ancho_Maximo())));
        return s;
    }

   protected:
    bool event(QEvent* E) override {
        const bool r = QToolBar::event(E);
        if (E->type() == QEvent::FontChange) m_fuente_cambiada = true;
        // Once the buttons have their new font too.
        if (E->type() == QEvent::Show || E->type() == QEvent::FontChange)
            QMetaObject::invokeMethod(this, [this] { Ajustar_Textos(); }, Qt::QueuedConnection);
        return r;
    }

   private:
    int Ancho_Maximo() const {
        const QScreen* pantalla = screen();
        return pantalla ? pantalla->availableGeometry().width() * 9 / 10 : QWIDGETSIZE_MAX;
    }
    void Ajustar_Textos() {
        QList<QToolButton*> con_texto;
        for (QToolButton* b : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!b->property("tevoTextoBarra").isValid())
                b->setProperty("tevoTextoBarra", b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon);
            if (b->property("tevoTextoBarra").toBool()) con_texto << b;
        }
        // A style change drops a button's remembered size, which a font change alone may not.
        // With the font as it was, a button showing its text keeps the size it has.
        for (QToolButton* b : con_texto) {
            if (m_fuente_cambiada || b->toolButtonStyle() != Qt::ToolButtonTextBesideIcon)
                b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        m_fuente_cambiada = false;
        if (sizeHint().width() > Ancho_Maximo())
            for (QToolButton* b : con_texto) b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Laid out now: the overflow arrow goes with the room the buttons no longer need.
        if (layout()) layout()->activate();
    }
    // A font change since the buttons' texts were last measured.
    bool m_fuente_cambiada = false;
};
}  // namespace

QAction* Nueva_Accion_Registro(QWidget* Ventana, int Operacion, const QIcon& Icono) {
    const auto* d = std::find_if(std::begin(kAccionesRegistro), std::end(kAccionesRegistro),
                                 [Operacion](const tAccionRegistro& A) { return A.Operacion == Operacion; });
    if (d == std::end(kAccionesRegistro)) qFatal("no record command for operation %d", Operacion);
    auto* a = new QAction(Icono.isNull() ? Icono_Estandar(Ventana, d->Icono) : Icono,
                          QString::fromUtf8(d->Texto), Ventana);
    a->setObjectName(QString::fromLatin1(d->Nombre));
    QObject::connect(a, &QAction::triggered, Ventana,
                     [Ventana, Operacion] { Enviar_Mensaje(Ventana, WM_OPERACION_REGISTRO, Operacion); });
    return a;
}

QAction* Nueva_Accion_Registro(QWidget* Ventana, int Operacion) { return Nueva_Accion_Registro(Ventana, Operacion, QIcon()); }

QAction* Nueva_Accion_Cerrar(QDialog* Ventana) {
    auto* a = new QAction(Icono_Estandar(Ventana, QStyle::SP_DialogCloseButton), QStringLiteral("Ce&rrar"),
                          Ventana);
    a->setObjectName(QStringLiteral("AccCerrarFuncion"));
    QObject::connect(a, &QAction::triggered, Ventana, &QDialog::close);
    return a;
}

QToolBar* Nueva_Barra_Lista(QWidget* Ventana) {
    auto* barra = new tBarraLista(Ventana);
    barra->setObjectName(QStringLiteral("tbPpal"));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* num = new QLabel(Ventana);
    num->setObjectName(QStringLiteral("PanelNumReg"));
    barra->addWidget(num);
    auto* menu = new QToolButton(Ventana);
    menu->setObjectName(QStringLiteral("BtnMenucxGrid"));
    menu->setIcon(Icono_Estandar(Ventana, QStyle::SP_FileDialogListView));
    barra->addWidget(menu);
    return barra;
}

QToolButton* Anadir_Boton_Barra(QToolBar* Barra, const char* Nombre, QAction* A) {
    auto* b = new QToolButton(Barra);
    b->setObjectName(QString::fromLatin1(Nombre));
    b->setDefaultAction(A);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    Barra->addWidget(b);
    return b;
}

void Anadir_Botones_Buscar(QToolBar* Barra) {
    if (!FormPrincipal) return;
    for (QAction* a : {FormPrincipal->AccBuscar, FormPrincipal->AccRepBuscar, FormPrincipal->AccLocalizar}) {
        if (!a) continue;
        auto* b = new QToolButton(Barra);
        b->setObjectName(QStringLiteral("Btn") + a->objectName().mid(3));
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        Barra->addWidget(b);
    }
}

QToolBar* Nueva_Barra_Comandos(QWidget* Ventana, std::initializer_list<std::pair<const char*, QAction*>> Botones,
                               QAction* Cerrar) {
    QToolBar* barra = Nueva_Barra_Lista(Ventana);
    for (const auto& [nombre, accion] : Botones)
        if (accion) Anadir_Boton_Barra(barra, nombre, accion);
    barra->addSeparator();
    Anadir_Botones_Buscar(barra);
    Anadir_Boton_Barra(barra, "BtnCerrar", Cerrar);
    return barra;
}

QToolBar* Nueva_Barra_Registros(QDialog* Ventana, QAction*& Editar, QAction*& Crear, QAction*& Copiar,
                                QAction*& Eliminar, QAction*& Cerrar) {
    // The keys (Ins, Alt+Ins, Enter, Del) are the shared commands', which reach the window as
    // the same message: the window's own actions carry none, or a key would be bound twice.
    Editar = Nueva_Accion_Registro(Ventana, orEditar);
    Crear = Nueva_Accion_Registro(Ventana, orNuevo);
    Copiar = Nueva_Accion_Registro(Ventana, orCopiar);
    Eliminar = Nueva_Accion_Registro(Ventana, orEliminar);
    Cerrar = Nueva_Accion_Cerrar(Ventana);
    return Nueva_Barra_Comandos(
        Ventana, {{"BtnEditar", Editar}, {"BtnCrear", Crear}, {"BtnCopiar", Copiar}, {"BtnEliminar", Eliminar}},
        Cerrar);
}

tGrid* Nuevo_Grid_Tabla_Fichas(QWidget* Ventana, tFuenteDatos* Fuente) {
    auto* grid = new tGrid(Ventana);
    grid->setObjectName(QStringLiteral("cxGrid"));
    tVistaGrid* tabla = grid->CreateView(tTipoVista::Tabla, QStringLiteral("gvTable"));
    tVistaGrid* fichas = grid->CreateView(tTipoVista::Tarjetas, QStringLiteral("gvCards"));
    grid->Levels(0)->setObjectName(QStringLiteral("glBand"));
    grid->Levels(1)->setObjectName(QStringLiteral("glCards"));
    grid->Levels(0)->SetCaption(QStringLiteral("Table"));
    grid->Levels(1)->SetCaption(QStringLiteral("Cards"));
    tabla->SetDataSource(Fuente);
    fichas->SetDataSource(Fuente);
    return grid;
}
