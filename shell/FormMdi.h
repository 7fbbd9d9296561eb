// The list-window base: a window on the dataset of one function number, with its data source
// "Ds" and the components it finds by name (the grid "cxGrid", the toolbars, the record-count
// panel, the filter buttons...), wired to the grid framework and the shared commands. It keeps
// FormMdiActivo, the target of the shared commands, pointing at the list the user works in:
// a list sets itself active when shown and gives the place back to the one before it when it
// closes, so the commands go to a modal list while it is open and to the module after it.
//
// The main window and the shared commands create list windows only through the registry by
// function number, so the catalogue windows plug themselves in without the main window knowing
// their classes. Until a catalogue's own window is registered, each of the five module
// functions gets tFormMdiProvisional: a list window showing the module's browse query in a grid.
#pragma once

#include "data/ParamBd.h"
#include "shell/FormBase.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QMenu;
class tDataset;
class tFuenteDatos;
class tGrid;
class tEventoMensaje;

// The rights set of a server user on a dataset, one bit per right.
enum tDerechoUsuario : quint8 {
    drAdministrador = 0x01,
    drTablasAuxiliares = 0x02,
    drCrear = 0x04,
    drModificar = 0x08,
    drEliminar = 0x10,
    drImprimir = 0x80,
};

// Which record actions a list enables.
struct tAccionesLista {
    bool Ver = false, Crear = false, Copiar = false, Editar = false, Eliminar = false, Informes = false,
         Localizar = false, Buscar = false, RepBuscar = false, Prestamos = false;
    bool operator==(const tAccionesLista& O) const;
};
// The actions by whether the list has records, the mode and the user's rights: in single-user
// mode every right is held; in multi-user mode the rights count only while connected (none while
// the connection is lost). Texto_Busqueda: the find window has a text to find again.
tAccionesLista Acciones_Lista(bool Hay_Registros, bool Multiusuario, bool Conectado, quint8 Derechos,
                              bool Texto_Busqueda);

// A catalogue's item editor as its list window drives it. The editors live in the catalogue
// layer; a list reaches the one of its function through the registry below.
class tEditorItem {
   public:
    virtual ~tEditorItem() = default;
    // One record operation: Modo 0 view, 1 edit, 2 new (a copy of the current record with
    // Copiar), 3 delete. True when a change was saved or the record deleted.
    virtual bool Editar_Registro(int Modo, bool Copiar) = 0;
};

class tFormMdi : public QDialog, public tFormBase {
    Q_OBJECT
   public:
    using tCreador = std::function<tFormMdi*(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)>;

    tFormMdi(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    ~tFormMdi() override;

    // The function number the window lists (bit 0x80 included as given).
    quint8 pFuncion;
    // The image index of the command that opened it.
    int iImagen;
    // Shown modally (a lookup or list window) or docked in the main window (a module window).
    bool fModal;
    // On the dataset of the function number.
    tFuenteDatos* Ds = nullptr;
    // The list's grid (the component named "cxGrid"); null while the window has none.
    tGrid* cxGrid = nullptr;
    // The function's dataset, taken at creation.
    tDataset* Dataset() const { return m_dataset; }
    // Shown and not closed since.
    bool Activa() const { return m_activa; }
    // The list that was active when this one became active.
    tFormMdi* Anterior() const { return m_anterior.data(); }

    // Enables the window's commands; -1 asks to count the records now.
    virtual void Habilitar_Acciones(int Num_Registros);
    // The record-count callback of the grid framework: the count into PanelNumReg, then the actions.
    void Mostrar_Num_Registros(int Num_Registros);
    // The window's own top-level menu of module commands, which the main window places between
    // its Files menu and the rest while the window is the active module; null: none.
    virtual QMenu* Fusionar_Menu();
    // Asked before a global filter is removed: True when it may go. See the .cpp for when it asks.
    bool Confirmar_Quitar_Filtros(bool Sin_Pregunta, bool Todos_Filtros);
    // The title field's text of the current record (the information panel's report title).
    QString Titulo_Registro() const;

    void Aplicar_Aspecto_Visual() override;
    // The first show lays the window out once, at the size it appears with.
    void setVisible(bool Visible) override;

    // The key a filter combo of the window's filter bar shows for Campo ("pAutor"), or an
    // invalid value when that filter shows no choice (or the window has no such filter). A new
    // item starts with the keys of the filters the list shows.
    virtual QVariant Clave_Filtro(const QString& Campo) const;

    // The item editor of a function (books 1...), made for the list that drives it.
    using tCreadorEditor = std::function<std::unique_ptr<tEditorItem>(tFormMdi& Lista)>;
    static void Registrar_Editor(quint8 Funcion, tCreadorEditor Creador);
    static bool Editor_Registrado(quint8 Funcion);
    static std::unique_ptr<tEditorItem> Crear_Editor(tFormMdi& Lista);

    // The window that Crear builds for Funcion from now on (replaces an earlier one).
    static void Registrar(quint8 Funcion, tCreador Creador);
    static bool Registrado(quint8 Funcion);
    // A new window for Funcion from its registered creator; null when none is registered.
    static tFormMdi* Crear(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);

    // What the message handlers hand over to the commands that do the work. Each is empty until
    // the unit of that command fills it; a handler with nothing to call stops after its checks.
    // The find window: searches the list's dataset (Repetir: find again).
    static inline std::function<void(tFormMdi&, bool Repetir)> Comando_Buscar;
    // The find window's current text (the find-again command needs one).
    static inline std::function<QString()> Texto_Buscar;
    // The locate window: the key of the record chosen, 0 or less when none.
    static inline std::function<qint64(tFormMdi&)> Comando_Localizar;
    // Deletes every record the list shows; True when it did.
    static inline std::function<bool(tFormMdi&)> Comando_Borrar_Disponibles;
    // The rights of a server user on a dataset (the data layer's answer); empty: no right.
    static inline std::function<quint8(const QString& Usuario, tDataset&)> Derechos_Usuario_Dataset;

   protected:
    // Set before Preparar_Lista by a list of a plain table that may hold too many rows to read
    // whole: its grid reads the table page by page, sorted and filtered by SQL.
    bool Tabla_Paginada = false;
    // The wiring of the components by name, the window's settings and the base form's
    // preparation. A list window calls it at the end of its constructor, once its components
    // exist; a window that does not gets it at its first show.
    void Preparar_Lista();
    bool event(QEvent* E) override;
    // Escape reaching a list docked in the main window closes it by the shared close command,
    // instead of hiding it as a dismissed dialog; a window of its own is dismissed as usual.
    void keyPressEvent(QKeyEvent* E) override;
    // The record operation of the shared commands (WM_OPERACION_REGISTRO): each list does its own.
    virtual void Operacion_Registro(int Operacion) { Q_UNUSED(Operacion); }
    // The other messages of the shared commands, overridable by the lists that do it their way.
    virtual void Mensaje_Buscar(bool Repetir);
    // The report command: the grid's report in the preview.
    virtual void Mensaje_Informes();
    virtual void Mensaje_Localizar();
    virtual void Mensaje_Borrar_Disponibles();
    virtual void Mensaje_Menu_Prestamos();

   private:
    friend class tFiltroFormMdi;
    void Al_Mostrar_Lista();
    void Al_Cerrar_Lista();
    void Conectar_Componentes();
    // The components wired to the shared commands (FormComun), when they exist.
    void Conectar_Comunes();
    bool Hay_Registros_Aviso();
    tDataset* m_dataset = nullptr;
    QPointer<tFormMdi> m_anterior;
    bool m_activa = false;
    bool m_lista_preparada = false;
    trParamBd m_param_modal;
    QObject* m_filtro = nullptr;
};

// A list window of a catalogue whose own window is not there yet: its browse query in a grid.
class tFormMdiProvisional : public tFormMdi {
    Q_OBJECT
   public:
    tFormMdiProvisional(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    ~tFormMdiProvisional() override;
    void Habilitar_Acciones(int Num_Registros) override;
    QMenu* Fusionar_Menu() override;
    // The view command (Ctrl+J), offered when the function has an item editor.
    QAction* AccVer = nullptr;

   protected:
    // The record commands run the function's item editor, when it has one.
    void Operacion_Registro(int Operacion) override;

   private:
    void Ejecutar_Editor(int Modo, bool Copiar);
    QMenu* m_menu = nullptr;
    std::unique_ptr<tEditorItem> m_editor;
    std::function<void()> m_mostrar_imagen;
};

// Registers tFormMdiProvisional for each of the five module functions that has no window yet.
void Registrar_Modulos_Provisionales();

// The data module's dataset of a function number (bit 0x80 ignored), or null.
tDataset* Dataset_Funcion(quint8 Funcion);
