// The shared actions and their relays to the active list window, the shared pop-up menus and
// the find keys of the windows.
#include "data/ModuloDatos.h"
#include "data/ParamBd.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "base/Avisos.h"
#include "shell/Comun.h"
#include "base/Excepciones.h"
#include "base/ListasFunciones.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "shell/FormComun.h"
#include "shell/FormMdi.h"
#include "shell/MensajesVentana.h"
#include "shell/Principal.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {
void Poner_Hint(QAction* A, const QString& Hint) {
    const int barra = Hint.indexOf(QLatin1Char('|'));
    A->setToolTip(barra < 0 ? Hint : Hint.left(barra));
    A->setStatusTip(barra < 0 ? Hint : Hint.mid(barra + 1));
}

// The standard close of the active list: a window of its own closes; a module docked in the
// main window is closed by the main window, after the command that asked has finished.
void Cerrar_Lista_Activa() {
    tFormMdi* lista = FormMdiActivo;
    if (!lista) return;
    if (lista->isWindow())
        lista->close();
    else
        Enviar_Mensaje_Diferido(lista->window(), WM_CERRAR_MODULO_ACTIVO);
}

// Escape belongs to an open drop-down (a combo's list, a completer, a pop-up menu): the key
// closes it and goes no further. Without this the shortcut of "close the window" can take the
// key first (Qt offers it to the window's shortcuts before the pop-up sees it), and Escape in a
// filter's list closes the whole module. In the main window, with a module docked in it,
// Escape is no shortcut either: it reaches the control that has the focus (an edit ending its
// edit, a grid its in-place editor) and never closes the module.
class tEscapeDesplegable : public QObject {
   public:
    explicit tEscapeDesplegable(QObject* Padre) : QObject(Padre) {
        setObjectName(QStringLiteral("EscapeDesplegable"));
        qApp->installEventFilter(this);
    }
    ~tEscapeDesplegable() override {
        if (qApp) qApp->removeEventFilter(this);
    }
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() != QEvent::ShortcutOverride) return false;
        auto* tecla = static_cast<QKeyEvent*>(Evento);
        if (tecla->key() != Qt::Key_Escape || (tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QWidget* desplegable = QApplication::activePopupWidget();
        if (!desplegable) {
            auto* w = qobject_cast<QWidget*>(Objeto);
            tFormMdi* modulo = FormMdiActivo;
            if (!w || !modulo || modulo->isWindow() || w->window() != modulo->window()) return false;
        }
        // Accepted here, the key is no shortcut: it reaches the pop-up as a key press.
        tecla->accept();
        return true;
    }
};

// The find keys of one window: a key released anywhere in it that matches the shortcut of the
// find, find-again or locate action runs that action.
class tTeclasBusqueda : public QObject {
   public:
    explicit tTeclasBusqueda(QWidget* Form) : QObject(Form), m_form(Form) {
        setObjectName(QStringLiteral("TeclasBusqueda"));
        // The window sees its controls' keys first, as a form previewing keys does.
        qApp->installEventFilter(this);
    }
    ~tTeclasBusqueda() override {
        if (qApp) qApp->removeEventFilter(this);
    }

    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() != QEvent::KeyRelease || !FormComun) return false;
        auto* w = qobject_cast<QWidget*>(Objeto);
        // Only the window's own keys: a window docked in another is served by that one's menu.
        if (!w || w->window() != m_form) return false;
        auto* tecla = static_cast<QKeyEvent*>(Evento);
        if (tecla->isAutoRepeat()) return false;
        const QKeySequence pulsada(QKeyCombination(tecla->modifiers() & ~Qt::KeypadModifier, Qt::Key(tecla->key())));
        for (QAction* a : {FormComun->AccBuscar, FormComun->AccRepBuscar, FormComun->AccLocalizar}) {
            if (!a->shortcut().isEmpty() && a->shortcut() == pulsada) {
                a->trigger();
                return true;
            }
        }
        return false;
    }

   private:
    QWidget* m_form;
};
}  // namespace

QAction* TFormComun::Nueva_Accion(const char* Nombre, const QString& Caption, const QKeySequence& Atajo, int Imagen) {
    auto* a = new QAction(Caption, this);
    a->setObjectName(QString::fromLatin1(Nombre));
    a->setShortcut(Atajo);
    // The same action serves every list window: its keys belong to whichever window shows it.
    a->setShortcutContext(Qt::WindowShortcut);
    if (Imagen >= 0) a->setIcon(ilEdicion->Icono(Imagen));
    return a;
}

void TFormComun::Crear_Acciones() {
    AccCrear = Nueva_Accion("AccCrear", QStringLiteral("Añadir registro"), QKeySequence(Qt::Key_Insert), 3);
    AccEditar = Nueva_Accion("AccEditar", QStringLiteral("Editar registro"), QKeySequence(Qt::Key_Return), 2);
    // The keypad's Enter too, as the one Windows key stands for both.
    AccEditar->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    AccCopiar = Nueva_Accion("AccCopiar", QStringLiteral("Copiar registro"),
                             QKeySequence(Qt::AltModifier | Qt::Key_Insert), 4);
    AccEliminar = Nueva_Accion("AccEliminar", QStringLiteral("Eliminar registro"), QKeySequence(Qt::Key_Delete), 5);
    AccInformes = Nueva_Accion("AccInformes", QStringLiteral("Presentar informe"),
                               QKeySequence(Qt::ControlModifier | Qt::Key_P), 6);
    AccBuscar = Nueva_Accion("AccBuscar", QString(), QKeySequence(Qt::ControlModifier | Qt::Key_F), 7);
    Poner_Hint(AccBuscar, QStringLiteral("Buscar texto|Buscar registros con un texto concreto"));
    AccRepBuscar = Nueva_Accion("AccRepBuscar", QString(), QKeySequence(Qt::ControlModifier | Qt::Key_R), 8);
    Poner_Hint(AccRepBuscar, QStringLiteral("Repetir búsqueda|Repetir la última búsqueda"));
    AccLocalizar = Nueva_Accion("AccLocalizar", QStringLiteral("&Locate a record"),
                                QKeySequence(Qt::ControlModifier | Qt::Key_L), 9);
    AccBorrarDisponibles = Nueva_Accion("AccBorrarDisponibles", QStringLiteral("Eliminar registros disponibles"),
                                        QKeySequence(), 10);
    AccPrestamos = Nueva_Accion("AccPrestamos", QStringLiteral("Préstamos"), QKeySequence(), 74);
    AccCerrarFuncion =
        Nueva_Accion("AccCerrarFuncion", QStringLiteral("Cerrar la ventana"), QKeySequence(Qt::Key_Escape), 11);

    const std::pair<QAction*, int> operaciones[] = {{AccCrear, orNuevo},
                                                    {AccEditar, orEditar},
                                                    {AccCopiar, orCopiar},
                                                    {AccEliminar, orEliminar},
                                                    {AccInformes, orInformes}};
    for (const auto& [accion, operacion] : operaciones) {
        const int o = operacion;
        connect(accion, &QAction::triggered, this, [o]() { Enviar_Mensaje_Lista_Activa(WM_OPERACION_REGISTRO, o); });
    }
    connect(AccBuscar, &QAction::triggered, this, []() { Enviar_Mensaje_Lista_Activa(WM_BUSCAR, 0); });
    connect(AccRepBuscar, &QAction::triggered, this, []() { Enviar_Mensaje_Lista_Activa(WM_BUSCAR, 1); });
    connect(AccLocalizar, &QAction::triggered, this, []() { Enviar_Mensaje_Lista_Activa(WM_LOCALIZAR); });
    connect(AccBorrarDisponibles, &QAction::triggered, this,
            []() { Enviar_Mensaje_Lista_Activa(WM_BORRAR_DISPONIBLES); });
    connect(AccPrestamos, &QAction::triggered, this, []() { Enviar_Mensaje_Lista_Activa(WM_MENU_PRESTAMOS); });
    connect(AccCerrarFuncion, &QAction::triggered, this, &Cerrar_Lista_Activa);
    new tEscapeDesplegable(this);

    // Which of them a list allows is the active list's decision (tFormMdi::Habilitar_Acciones);
    // until a list is shown none is.
    for (QAction* a : {AccCrear, AccEditar, AccCopiar, AccEliminar, AccInformes, AccBuscar, AccRepBuscar,
                       AccLocalizar, AccPrestamos, AccBorrarDisponibles})
        a->setEnabled(false);

    // The loan commands; the loan menu's pop-up handler enables them for the active list's record.
    AccCrearPrestamo = Nueva_Accion("AccCrearPrestamo", QStringLiteral("Prestar objeto"), QKeySequence(), 3);
    Poner_Hint(AccCrearPrestamo, QStringLiteral("Prestar el objeto actual"));
    AccModificarPrestamo =
        Nueva_Accion("AccModificarPrestamo", QStringLiteral("Modificar préstamo"), QKeySequence(), 2);
    Poner_Hint(AccModificarPrestamo, QStringLiteral("Modificar los datos del préstamo"));
    AccDevolverPrestamo =
        Nueva_Accion("AccDevolverPrestamo", QStringLiteral("Devolver préstamo"), QKeySequence(), 73);
    Poner_Hint(AccDevolverPrestamo, QStringLiteral("Devolver el objeto prestado"));
    AccPrestamosObjeto =
        Nueva_Accion("AccPrestamosObjeto", QStringLiteral("Editar préstamos del objeto"), QKeySequence(), 74);
    Poner_Hint(AccPrestamosObjeto, QStringLiteral("Editar los préstamos del registro seleccionado"));
    AccPrestamosTodos = Nueva_Accion("AccPrestamosTodos", QStringLiteral("Editar préstamos"), QKeySequence(), 74);
    for (QAction* a : {AccCrearPrestamo, AccModificarPrestamo, AccDevolverPrestamo, AccPrestamosObjeto})
        a->setEnabled(false);
    connect(AccCrearPrestamo, &QAction::triggered, this, [] { Ejecutar_Editor_Prestamo(2, false); });
    connect(AccModificarPrestamo, &QAction::triggered, this, [] { Ejecutar_Editor_Prestamo(1, false); });
    connect(AccDevolverPrestamo, &QAction::triggered, this, &Devolver_Prestamo);
    connect(AccPrestamosObjeto, &QAction::triggered, this, &Prestamos_Objeto);
    // Every loan: the main window's loans list, when that list can be opened.
    QAction* lista = FormPrincipal ? FormPrincipal->AccPrestamos : nullptr;
    AccPrestamosTodos->setEnabled(lista && lista->isEnabled());
    if (lista) {
        connect(lista, &QAction::changed, AccPrestamosTodos, [this, lista]() {
            AccPrestamosTodos->setEnabled(lista->isEnabled());
        });
        connect(AccPrestamosTodos, &QAction::triggered, lista, &QAction::trigger);
    }
}

QList<QAction*> TFormComun::Acciones_Registro() const {
    return {AccCrear, AccEditar, AccCopiar, AccEliminar, AccInformes, AccCerrarFuncion};
}

void TFormComun::Crear_Menus() {
    MenuEdicion = new QMenu(this);
    MenuEdicion->setObjectName(QStringLiteral("MenuEdicion"));
    MenuEdicion->addActions({AccEditar, AccCrear, AccCopiar});
    MenuEdicion->addSeparator();
    MenuEdicion->addAction(AccEliminar);
    MenuEdicion->addSeparator();
    MenuEdicion->addAction(AccInformes);
    MenuEdicion->addSeparator();
    MenuEdicion->addAction(AccCerrarFuncion);

    MenuBorrarDisponibles = new QMenu(this);
    MenuBorrarDisponibles->setObjectName(QStringLiteral("MenuBorrarDisponibles"));
    MenuBorrarDisponibles->addAction(AccBorrarDisponibles);

    MenuPrestamos = new QMenu(this);
    MenuPrestamos->setObjectName(QStringLiteral("MenuPrestamos"));
    MenuPrestamos->addActions({AccCrearPrestamo, AccModificarPrestamo});
    MenuPrestamos->addSeparator();
    MenuPrestamos->addAction(AccDevolverPrestamo);
    MenuPrestamos->addSeparator();
    MenuPrestamos->addAction(AccPrestamosObjeto);
    MenuPrestamos->addSeparator();
    MenuPrestamos->addAction(AccPrestamosTodos);
    connect(MenuPrestamos, &QMenu::aboutToShow, this, &TFormComun::MenuPrestamosPopup);

    MenuMemo = new QMenu(this);
    MenuMemo->setObjectName(QStringLiteral("MenuMemo"));
    OpcOrtografia = new QMenu(QStringLiteral("Ortografía"), MenuMemo);
    OpcOrtografia->setObjectName(QStringLiteral("OpcOrtografia"));
    auto opcion = [this](const char* Nombre, const QString& Caption, const QKeySequence& Atajo = {}) {
        auto* a = new QAction(Caption, this);
        a->setObjectName(QString::fromLatin1(Nombre));
        a->setShortcut(Atajo);
        // The keys work while the menu is open; the control keeps its own otherwise.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [this, a]() { Comando_Memo(a); });
        return a;
    };
    OpcRevisarOrtografia = opcion("OpcRevisarOrtografia", QStringLiteral("Revisar ortografía"));
    OpcOpcionesOrtografia = opcion("OpcOpcionesOrtografia", QStringLiteral("Opciones"));
    OpcMaximizar = opcion("OpcMaximizar", QStringLiteral("&Maximizar"), QKeySequence(Qt::AltModifier | Qt::Key_Return));
    OpcDeshacer = opcion("OpcDeshacer", QStringLiteral("&Deshacer"));
    OpcCortar = opcion("OpcCortar", QStringLiteral("C&ortar"));
    OpcCopiar = opcion("OpcCopiar", QStringLiteral("&Copiar"));
    OpcPegar = opcion("OpcPegar", QStringLiteral("&Pegar"));
    OpcEliminar = opcion("OpcEliminar", QStringLiteral("&Eliminar"));
    OpcSeleccionarTodo =
        opcion("OpcSeleccionarTodo", QStringLiteral("Seleccionar &todo"), QKeySequence(Qt::ControlModifier | Qt::Key_E));
    OpcOrtografia->addAction(OpcRevisarOrtografia);
    OpcOrtografia->addSeparator();
    OpcOrtografia->addAction(OpcOpcionesOrtografia);
    MenuMemo->addMenu(OpcOrtografia);
    MenuMemo->addSeparator();
    MenuMemo->addAction(OpcMaximizar);
    MenuMemo->setDefaultAction(OpcMaximizar);
    MenuMemo->addSeparator();
    MenuMemo->addAction(OpcDeshacer);
    MenuMemo->addSeparator();
    MenuMemo->addActions({OpcCortar, OpcCopiar, OpcPegar, OpcEliminar});
    MenuMemo->addSeparator();
    MenuMemo->addAction(OpcSeleccionarTodo);
    // The command is over when the menu closes: the target is forgotten then.
    connect(MenuMemo, &QMenu::aboutToHide, this, [this]() {
        QMetaObject::invokeMethod(this, [this]() { m_control_memo = nullptr; }, Qt::QueuedConnection);
    });
}

void TFormComun::MenuPrestamosPopup() {
    tFormMdi* lista = FormMdiActivo;
    tDataset* d = lista ? lista->Dataset() : nullptr;
    tEstadoPrestamos e;
    if (d && d->Active()) {
        try {
            e.Hay_Registros = !d->IsEmpty();
            if (tCampo* c = d->FindField(QStringLiteral("fPrestado")); c && !c->IsNull()) e.Prestado = c->AsBoolean();
            const tCampo* propiedad = d->FindField(QStringLiteral("pPropiedad"));
            e.Prestable = !propiedad || propiedad->IsNull() || propiedad->AsInteger() < 3;
            e.Multiusuario = Es_Multiusuario();
            if (e.Multiusuario && Conectado_Servidor() && tFormMdi::Derechos_Usuario_Dataset)
                e.Derechos = tFormMdi::Derechos_Usuario_Dataset(Nombre_Usuario_Actual, *d);
        } catch (const std::exception& Error) {
            Control_Excepciones().Tratar_Excepcion(Error, QString());
        }
    }
    e.Editor = bool(Editor_Prestamo);
    e.Lista_Prestamos = tFormMdi::Registrado(FUNCION_PRESTAMOS);
    const tAccionesPrestamos a = Acciones_Prestamos(e);
    AccCrearPrestamo->setEnabled(a.Crear);
    AccModificarPrestamo->setEnabled(a.Modificar);
    AccDevolverPrestamo->setEnabled(a.Devolver);
    AccPrestamosObjeto->setEnabled(a.Prestamos_Objeto);
}

tAccionesPrestamos Acciones_Prestamos(const tEstadoPrestamos& E) {
    tAccionesPrestamos a;
    // In multi-user mode changing a loan changes the item: the modify right on its list.
    const bool modificar = !E.Multiusuario || (E.Derechos & drModificar) != 0;
    a.Crear = E.Editor && E.Hay_Registros && !E.Prestado && E.Prestable && modificar;
    a.Modificar = E.Editor && E.Hay_Registros && E.Prestado && modificar;
    a.Devolver = a.Modificar;
    // The loan history of the record, in the loans list.
    a.Prestamos_Objeto = E.Lista_Prestamos && E.Hay_Registros;
    return a;
}

void Ejecutar_Editor_Prestamo(int Modo, bool Devolucion) {
    tFormMdi* lista = FormMdiActivo;
    if (!lista || !TFormComun::Editor_Prestamo) return;
    const quint8 funcion = lista->pFuncion;
    Ejecutar_Protegido([&] { TFormComun::Editor_Prestamo(Modo, Devolucion, funcion); });
}

void Devolver_Prestamo() {
    tFormMdi* lista = FormMdiActivo;
    if (!lista || !FormModuloDatos || !TFormComun::Editor_Prestamo) return;
    const quint8 funcion = lista->pFuncion;
    bool abrir = true;
    Ejecutar_Protegido([&] {
        tDataset* prestamos = FormModuloDatos->TblPrestamos;
        if (!prestamos->Active()) prestamos->Open();
        tDataset* objetos = FormModuloDatos->Dataset_De_Funcion(funcion);
        if (!objetos || objetos == prestamos) return;
        auto* vivo = dynamic_cast<tQuery*>(FormModuloDatos->Dataset(objetos->Name() + QStringLiteral("Vivo")));
        if (!vivo) return;
        const tCampo* id = objetos->Active() ? objetos->FindField(QStringLiteral("Id")) : nullptr;
        if (!id || id->IsNull()) {
            abrir = false;
            return;
        }
        struct tCerrar {
            tQuery* V;
            ~tCerrar() {
                try {
                    if (V->State() == dsEdit || V->State() == dsInsert) V->Cancel();
                    V->Close();
                } catch (...) {
                }
            }
        } cerrar{vivo};
        FormModuloDatos->Asignar_Sql_Vivo(funcion, TFormModuloDatos::meEditar, *vivo);
        vivo->Open();
        if (!vivo->Locate(QStringLiteral("Id"), {id->Value()})) {
            abrir = false;
            return;
        }
        const tCampo& p = vivo->FieldByName(QStringLiteral("pPrestamo"));
        if (!p.IsNull() && prestamos->Locate(QStringLiteral("Id"), {p.Value()})) return;
        // The loan row has gone: the item is freed and the user told.
        abrir = false;
        vivo->Edit();
        vivo->FieldByName(QStringLiteral("fPrestado")).SetValue(false);
        for (const char* c : {"pPrestamo", "pPrestadoA", "FechaPrestamo", "FechaLimiteDevolucion"})
            vivo->FieldByName(QLatin1String(c)).Clear();
        vivo->Post();
        Avisar(QString(),
               QStringLiteral("The loan has been returned, but no annotation has been made in the Loans database "
                              "because the lent object has been deleted."),
               taAdvertencia);
    });
    if (abrir) Ejecutar_Protegido([&] { TFormComun::Editor_Prestamo(1, true, funcion); });
}

void Prestamos_Objeto() {
    tFormMdi* lista = FormMdiActivo;
    if (!lista || !FormModuloDatos) return;
    tDataset* d = lista->Dataset();
    const tCampo* id = d && d->Active() && !d->IsEmpty() ? d->FindField(QStringLiteral("Id")) : nullptr;
    if (!id || id->IsNull()) return;
    const quint8 funcion = lista->pFuncion;
    const qint64 registro = id->AsInteger();
    const QString titulo = d->FieldByName(TFormModuloDatos::Campo_Titulo(funcion)).AsString();
    Ejecutar_Protegido([&] {
        tDataset* prestamos = FormModuloDatos->TblPrestamos;
        // The table's filter, position and handlers are back afterwards, whatever happens.
        tParamBd estado(*prestamos);
        // Both numbers are integers of the program's own: nothing typed reaches the filter.
        prestamos->SetFilter(QStringLiteral("pFuncion = %1 and pRegistro = %2").arg(int(funcion & 0x7F)).arg(registro));
        prestamos->SetFiltered(true);
        std::unique_ptr<tFormMdi> ventana(
            tFormMdi::Crear(nullptr, FUNCION_PRESTAMOS, FormComun ? 74 : 0, true));
        if (!ventana) return;
        ventana->setWindowTitle(ventana->windowTitle() + QStringLiteral(" - %1: %2")
                                                           .arg(Lista_Funciones_Singular.value(funcion & 0x7F), titulo));
        Marcar_Texto_Programa(ventana.get());
        ventana->exec();
        QCoreApplication::processEvents();
        ventana.reset();
        estado.Restaurar();
    });
}

void Asignar_Teclas_Busqueda(QWidget* Form, bool Activar) {
    if (!Form) return;
    auto* actual = Form->findChild<tTeclasBusqueda*>(QStringLiteral("TeclasBusqueda"), Qt::FindDirectChildrenOnly);
    if (!Activar) {
        delete actual;
        return;
    }
    if (actual) {
        Avisar(QStringLiteral("Error"), QStringLiteral("Form.OnKeyUp asignado"), taAdvertencia);
        return;
    }
    new tTeclasBusqueda(Form);
}
