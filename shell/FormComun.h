// The shared commands: an invisible window, made once at start-up right after the main window,
// that owns the record and navigation actions every list window, the main window's menus and
// the grid pop-up menus point to, the pop-up menus of memo fields, loans and the delete button,
// the image lists and the print styles. Its record actions do no work of their own: they relay
// a message to the active list window (FormMdiActivo), so one set of menu items, toolbar
// buttons and keys serves whichever list the user works in.
#pragma once

#include "shell/FormBase.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTabWidget;
class tEstilosImpresion;

// A list of same-sized images reached by index, as the list windows and dialogs take their
// icons and glyphs. An index without an image draws nothing.
class tListaImagenes : public QObject {
    Q_OBJECT
   public:
    tListaImagenes(int Ancho, int Alto, QObject* Padre);
    int Ancho() const { return m_ancho; }
    int Alto() const { return m_alto; }
    int Count() const { return int(m_imagenes.size()); }
    // Puts Imagen at Indice (the list grows with empty places up to it).
    void Poner(int Indice, const QPixmap& Imagen);
    // The image at Indice; a null pixmap when there is none.
    QPixmap Imagen(int Indice) const;
    QIcon Icono(int Indice) const;
    // Draws the image at Indice into Destino at its top left; False when there is no image there.
    bool Dibujar(int Indice, QPixmap& Destino) const;

   private:
    int m_ancho, m_alto;
    std::vector<QPixmap> m_imagenes;
};

class TFormComun : public QWidget, public tFormBase {
    Q_OBJECT
   public:
    explicit TFormComun(QWidget* Padre = nullptr);
    ~TFormComun() override;

    // ---- Relayed to the active list window.
    QAction *AccCrear = nullptr, *AccEditar = nullptr, *AccCopiar = nullptr, *AccEliminar = nullptr,
            *AccInformes = nullptr, *AccBuscar = nullptr, *AccRepBuscar = nullptr, *AccLocalizar = nullptr,
            *AccBorrarDisponibles = nullptr, *AccPrestamos = nullptr, *AccCerrarFuncion = nullptr;
    // ---- The loan menu's commands.
    QAction *AccCrearPrestamo = nullptr, *AccModificarPrestamo = nullptr, *AccDevolverPrestamo = nullptr,
            *AccPrestamosObjeto = nullptr, *AccPrestamosTodos = nullptr;
    // The record actions a list window carries, so that their keys work wherever it is shown.
    QList<QAction*> Acciones_Registro() const;

    // ---- Pop-up menus.
    QMenu *MenuEdicion = nullptr, *MenuBorrarDisponibles = nullptr, *MenuMemo = nullptr, *MenuPrestamos = nullptr;
    // The memo menu's items.
    QMenu* OpcOrtografia = nullptr;
    QAction *OpcRevisarOrtografia = nullptr, *OpcOpcionesOrtografia = nullptr, *OpcMaximizar = nullptr,
            *OpcDeshacer = nullptr, *OpcCortar = nullptr, *OpcCopiar = nullptr, *OpcPegar = nullptr,
            *OpcEliminar = nullptr, *OpcSeleccionarTodo = nullptr;

    // ---- Image lists.
    tListaImagenes *ilEdicion = nullptr, *ilMenuPpal = nullptr, *il16x16 = nullptr;
    // The size grip, the transparent base of button glyphs (24 x 18) and the grip's hint.
    QPixmap ImgGripEd, ImgTransp;
    QString Hint_Grip;

    // ---- Print styles: eight page styles, kept in the program folder.
    tEstilosImpresion* dxPrintStyleManager() const { return m_estilos.get(); }

    // Gives a memo or rich-text control the memo menu: its pop-up menu becomes MenuMemo and it
    // shows the arrow cursor while it cannot be edited.
    void Asignar_Memo(QWidget* Control);
    // The loan menu's pop-up handler: enables its commands for the active list's record.
    void MenuPrestamosPopup();
    // The memo menu's pop-up handler for Control (what it may do on that control).
    void MenuMemoPopup(QWidget* Control);
    // The control the memo menu works on while it is open (or runs a command by its key).
    QWidget* Control_Memo() const { return m_control_memo.data(); }

    // A 16 x 16 size grip at the bottom right corner of Panel, anchored there when the panel
    // grows. Resizable dialogs call it once at creation.
    void Poner_Grip(QWidget* Panel);
    // Glyph of a button: the transparent base, then the list's image at Indice drawn on it;
    // False when the list has no image there.
    bool Glyph_De_Lista(const tListaImagenes* Lista, int Indice, QPixmap& Glyph) const;

    // The memo viewer (a window of the documents layer); empty until that layer hands it over.
    // The memo menu's maximise command opens it on the control.
    static inline std::function<void(QWidget* Control)> Ver_Memo;
    // Set only while the maximise command runs: the memo viewer opens whatever the option says.
    static inline bool fMaximizandoMemo = false;
    // The loan editor (a window of the catalogues), handed over at start-up: Modo 1 edit, 2 lend,
    // 3 delete; Devolucion for a return; Funcion the list's function. True when it saved. The
    // lend, modify and return commands stay disabled while it is empty.
    static inline std::function<bool(int Modo, bool Devolucion, quint8 Funcion)> Editor_Prestamo;

   private:
    void Crear_Acciones();
    void Crear_Menus();
    void Crear_Imagenes();
    void Comando_Memo(QAction* Opcion);
    QAction* Nueva_Accion(const char* Nombre, const QString& Caption, const QKeySequence& Atajo, int Imagen);
    std::unique_ptr<tEstilosImpresion> m_estilos;
    QPointer<QWidget> m_control_memo;
};

// The one instance, from its creation at start-up to the end of the program; null before.
extern TFormComun* FormComun;

// ---- The loan commands (the loan menu's), on the active list window.
constexpr quint8 FUNCION_PRESTAMOS = 28;
// What the loan menu knows of the active list's current record.
struct tEstadoPrestamos {
    bool Hay_Registros = false, Prestado = false, Prestable = true;
    bool Multiusuario = false;
    quint8 Derechos = 0;     // the user's rights on the list (multi-user mode, while connected)
    bool Editor = false;     // the loan editor is there
    bool Lista_Prestamos = false;  // the loans list is there
};
struct tAccionesPrestamos {
    bool Crear = false, Modificar = false, Devolver = false, Prestamos_Objeto = false;
};
// Lend when the record is not lent and may be (its ownership is not "not in the collection");
// modify and return when it is lent; the three only with the modify right in multi-user mode.
tAccionesPrestamos Acciones_Prestamos(const tEstadoPrestamos& E);
// Lend (2) or modify (1) the active list's current item.
void Ejecutar_Editor_Prestamo(int Modo, bool Devolucion);
// Returns the current item's loan; a loan row that has gone is repaired on the item instead.
void Devolver_Prestamo();
// The loans of the current item, in the loans list.
void Prestamos_Objeto();

// Sets up a page control of information or editor pages as the options say: multi-line tabs
// (Qt's tab bar has one row: with the option on, every tab is squeezed into the width, its text
// cut, instead of scrolling), and, with Nombres_Pestanas, the tab row shown only while the
// option to show the names of the information pages is on, and a last page without controls
// (the empty page shown for a record without content) never offered as a tab. The active page
// and the focus stay where they were.
void Preparar_PageControl_Info(QTabWidget* Paginas, bool Nombres_Pestanas);

// Gives Form the find, find-again and locate keys of the shared commands: a key released in
// the window (any of its controls) that matches one of those actions' shortcuts runs it.
// Off removes them. A window that already has them gets the warning box and keeps them.
void Asignar_Teclas_Busqueda(QWidget* Form, bool Activar);

// The identity of the volume holding Ruta, as storage-media and file-location records keep it
// to recognise a disc or drive again: "label-serial", or "drive-serial" for a volume without a
// label ("1A2B-3C4D" serial text).
QString Identificador_Volumen(const QString& Ruta);
// The drive part of a path with its separator: "D:\" for a drive letter, "\\server\share\" for
// a network share, the mount point ("/media/disc/") for an absolute path here; empty otherwise.
QString Unidad_De_Ruta(const QString& Ruta);
// Composes the identifier from its parts (each trimmed).
QString Componer_Identificador_Volumen(const QString& Unidad, const QString& Nombre, const QString& Serie);

