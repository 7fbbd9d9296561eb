// The base of every window of the program but the splash: translation of its Spanish design
// texts into English from the translation table, fitting to its monitor, the configured
// appearance, and a saved position and size in the program's ".ini" file.
//
// tFormBase is not a widget class of its own: a window derives from the Qt class it needs
// (QDialog for dialogs, QMainWindow for the main window) and from tFormBase, which watches the
// window's show and hide through an event filter. That way dialogs keep QDialog's modal result,
// default button and Escape, and the main window keeps QMainWindow's menus, bars and docks,
// while both get the same services. tFormBaseDialogo is the usual base of a dialog.
#pragma once

#include "platform/system/TiposBinarios.h"
#include "shell/AspectoFormBase.h"

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QObject;
class QWidget;

class tFormBase {
   public:
    explicit tFormBase(QWidget* Ventana);
    virtual ~tFormBase();
    tFormBase(const tFormBase&) = delete;
    tFormBase& operator=(const tFormBase&) = delete;

    QWidget* Ventana() const { return m_ventana; }

    // The configured appearance, applied at every show (and by the options dialog and the
    // message box); a list window adds its grids.
    virtual void Aplicar_Aspecto_Visual();
    // The common look-and-feel of every component.
    virtual void Aplicar_LookAndFeel();

    // Keep the design texts: windows that show the user's own documents set it in their
    // constructor before Preparar_Formulario.
    bool fIgnorarIdioma = false;
    // Never read or write a saved position (message box, main window, picture viewer, value picker).
    bool fSinPosicionGuardada = false;
    // Designed centred on the screen: with a fixed size such a window keeps no saved position.
    bool fCentradoPantalla = false;
    // The window's help context (10 when the design gives none).
    int iContextoAyuda = 0;

    bool Traducido() const { return m_traducido; }
    bool Mostrado_Una_Vez() const { return m_mostrado_una_vez; }
    // The saved-position conditions: saved positions on, not switched off for this window, a
    // top-level window, and not a fixed-size window centred on the screen.
    bool Posicion_Guardable() const;

    // The hide hook: the position and size into the ".ini" file (errors ignored), then FormClose.
    void Guardar_Posicion_Ventana();
    // The show hook: appearance, FormShow, the saved position when the option says so.
    void Restaurar_Posicion_Ventana();

    void Marcar_Traducido() { m_traducido = true; }

   protected:
    // The steps after the window's design is built: look-and-feel, help context, translation
    // and the show and hide hooks. Each window calls it at the end of its constructor (a C++ base
    // constructor runs before the design exists); a window that forgets gets it at its first
    // show. The fitting to the monitor is the first show's (Ajustar_Al_Monitor).
    void Preparar_Formulario();
    // Before the first show (the window's show calls it): the window grown to what its layout
    // needs, so that the show lays it out once at the size it appears with, instead of laying it
    // out at its designed size and again when the show's fitting widens it. The show's fitting
    // still runs from the designed size: what it gives is unchanged.
    void Crecer_Antes_De_Mostrar();
    // The window's own show and close work, run by the hooks.
    virtual void FormShow() {}
    virtual void FormClose() {}

   private:
    friend class tFiltroFormBase;
    // The first show's fitting of a window (not one inside another) to the monitor of the main
    // window, before a saved position is put back.
    void Ajustar_Al_Monitor();
    QWidget* m_ventana;
    QObject* m_filtro = nullptr;
    bool m_preparado = false;
    bool m_traducido = false;
    bool m_mostrado_una_vez = false;
    // The size before Crecer_Antes_De_Mostrar and the one it gave, until the first show.
    QSize m_tamano_previo, m_tamano_crecido;
};

// The usual base of a dialog.
class tFormBaseDialogo : public QDialog, public tFormBase {
    Q_OBJECT
   public:
    explicit tFormBaseDialogo(QWidget* parent = nullptr);
};

// The tFormBase of a widget, or null when it is not one.
tFormBase* Form_Base(QWidget* Ventana);

// Translates the texts of Componente's window (or of a data-module object) from the rows of its
// class name (sForm). A window is translated once; an object without a tFormBase at every call.
// A component named in a row that the window lacks is ignored, except for the key "FormCaption",
// which sets the window's caption; a row without a translation warns and the rest go on; a
// closed table warns and stops.
void Leer_Idioma(QObject* Componente);
// Translates the components inside Parte, a part of Ventana built after the window was
// translated (a page built at its first show), from the rows of Ventana's class, as Leer_Idioma
// would have at the window's creation.
void Leer_Idioma_Parte(QWidget* Ventana, QWidget* Parte);
// Where the translation warnings go: a log warning (category tevo.shell.formbase) and, when set,
// this handler (tests collect them).
void Usar_Aviso_Idioma(std::function<void(const QString&)> Aviso);

// A text the program builds at run time (already English) rather than a design text; the check
// that every visible text has its translation row passes over it.
void Marcar_Texto_Programa(QObject* Componente);
// Every text inside Raiz (Raiz's own and those of whatever it holds, now or later) is the program's.
void Marcar_Textos_Programa_Dentro(QObject* Raiz);
bool Es_Texto_Programa(const QObject* Componente);

// Settings handed over by the start-up: saved positions on, and the options and values behind
// them (remember positions, remember window settings, run counter, current user id).
void Usar_Posiciones_Guardadas(bool Activar, const tFlag* Recordar_Posiciones, const tFlag* Recordar_Parametros,
                               const tEntero* Num_Ejecuciones, const int* Id_Usuario);
bool Posiciones_Guardadas_Activas();
// The window-positions file: the program file's name with ".ini", in the program folder.
QString Fichero_Posiciones();

// The size a window of Ventana pixels takes on a monitor of Monitor pixels: on a monitor at
// least 700 wide a side larger than the monitor's becomes 90 % of it; on a narrower one a window
// that exceeds it is scaled down by the share it exceeds by (the main window is left alone).
QSize Ajustar_Tamanio_Monitor(const QSize& Ventana, const QSize& Monitor, bool Ventana_Principal);
// Applies Ajustar_Tamanio_Monitor to Ventana on the monitor area Monitor.
void Ajustar_Ventana_Monitor(QWidget* Ventana, const QRect& Monitor);
