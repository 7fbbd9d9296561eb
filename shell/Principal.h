// The collection manager's main window: its life from creation through the first showing and
// the post-start message to the close and destruction of the program (Principal.cpp), the five
// module tabs, the open-modules bar and the openers of the list windows (PrincipalModulos.cpp),
// and its menu tree and toolbar (PrincipalMenus.cpp).
#pragma once

#include "shell/FormBase.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QTimer;
class tNotifyIcon;
class QToolBar;
class QToolButton;
class tFormMdi;
class tFuenteDatos;
class tBotonCalculadora;
class TFmCalculadora;

constexpr int NUM_MODULOS = 5;

// One row of the list openers: the menu action, its design caption, the function number and the
// image index the window gets.
struct tAbridorLista {
    const char* Accion;
    const char* Caption;
    quint8 Funcion;
    int Imagen;
};
// The 41 list openers of the main menu, in the design's order.
const std::vector<tAbridorLista>& Abridores_Listas();

// The page Activar_Modulo_Siguiente shows when Abiertas[i] says which pages hold a module
// window: the lowest page of the highest run of consecutive open pages; -1 when none is open.
int Pagina_Modulo_Siguiente(const std::array<bool, NUM_MODULOS>& Abiertas);

// What the close query knows when it decides.
struct tEstadoCierre {
    bool Fin_Sesion = false;          // the desktop session is ending
    bool Cierre_Forzado = false;      // close without questions
    bool Multiusuario = false;
    bool Conectado = false;           // connected to the server
    bool Encriptar_Al_Cerrar = false; // the data files are encrypted at close
    bool Avisar_Datos_Inseguros = false;
};
struct tDecisionCierre {
    bool Cerrar = false;
    // Show the data-protection help afterwards (the user asked for it from the warning).
    bool Ayuda_Seguridad = false;
};
// The close query's decision. Aviso_Datos_Inseguros shows the unprotected-data warning and
// returns True when the user closed it with OK (asking for help on protecting the data); empty
// while that window does not exist, and then the exit question is asked instead, so the program
// never closes unasked on that path. Confirmar_Salida asks "Do you want to exit the program?".
tDecisionCierre Decidir_Cierre(const tEstadoCierre& Estado, const std::function<bool()>& Aviso_Datos_Inseguros,
                               const std::function<bool()>& Confirmar_Salida);

// The start-up's backup reminder is due: on, a last backup recorded, and at least Dias whole
// days from it to Ahora.
bool Toca_Recordar_Backup(bool Recordar, double Ultimo, int Dias, const QDateTime& Ahora);

class TFormPrincipal : public QMainWindow, public tFormBase {
    Q_OBJECT
   public:
    explicit TFormPrincipal(QWidget* parent = nullptr);
    ~TFormPrincipal() override;

    // ---- Start-up and shut-down.
    // The shut-down steps; runs at most once.
    void Terminar_Programa();
    // Copies the window's normal-state bounds into the configuration.
    void Guardar_Posicion();

    bool Mostrado() const { return fMostrado; }
    bool Listo() const { return fListo; }
    bool Cerrando() const { return fCerrando; }

    // Closes without any question (forced close, end of the desktop session).
    bool fCierreForzado = false;
    bool fFinSesion = false;
    // The start-up table-format step converted tables.
    bool fFormatoConvertido = false;
    bool fPosicionConocida = false;
    bool fCalculadoraIniciada = false;
    bool fBlocNotasIniciado = false;
    // The tray menu is offered only while this is 0.
    int iBandejaOcupada = 1;
    // The unprotected-data warning at close (tests replace it).
    std::function<bool()> Aviso_Datos_Inseguros;

    // ---- Module tabs and list openers.
    // Runs the opener of module Indice (0 books .. 4 software); any other index opens nothing.
    void Abrir_Modulo(int Indice);
    void Abrir_Libros() { Abrir_Modulo(0); }
    void Abrir_Revistas() { Abrir_Modulo(1); }
    void Abrir_Peliculas() { Abrir_Modulo(2); }
    void Abrir_Musica() { Abrir_Modulo(3); }
    void Abrir_Programas() { Abrir_Modulo(4); }
    void Cerrar_Modulo(int Pagina, bool Mostrar_Siguiente);
    // Closes every module window; a failure stops the loop, the bar and actions are refreshed.
    void Cerrar_Modulos();
    // The module windows open now and the page shown (-1 none): what a command that has to
    // close them opens again when it is done.
    struct tModulosAbiertos {
        std::array<bool, NUM_MODULOS> Abiertos{};
        int Activo = -1;
        bool Alguno() const;
    };
    tModulosAbiertos Modulos_Abiertos() const;
    // Opens again the modules of Modulos that are not open, the one that was shown last, so that
    // it is shown again; nothing while the program is closing.
    void Reabrir_Modulos(const tModulosAbiertos& Modulos);
    void Activar_Modulo_Siguiente();
    // Safe at any time; changes nothing before the window has been shown.
    void Habilitar_Acciones_Busqueda();
    // The grid of the active tab's module window, or null.
    QWidget* Grid_Modulo_Activo() const;
    void Enfocar_Grid_Modulo();
    void Actualizar_PageControl_Modulos();
    // The page control's change handler: the active module, its data source, actions, menu.
    void PageControlChange();
    // The module window of a page, or null.
    tFormMdi* Ventana_Modulo(int Pagina) const;
    int Pagina_Activa() const;
    QString Caption_Modulo_Activo() const { return m_caption_modulo; }
    // Opens the list window of a function from the opener table; nothing when it does not exist.
    void Abrir_Lista(quint8 Funcion, int Imagen);

    void Actualizar_Titulo_Ventana();
    // The status bar's user: the program's user on a server, the system's user on local data.
    void Poner_Panel_Usuario();
    void Aplicar_Opciones_Vista();
    // The options command: the password when option 8 asks for it, the dialog, then the view
    // options again whatever the dialog's result.
    void Abrir_Opciones();

    // ---- Maintenance and help commands.
    // Deletes every sample record (fPrueba set) after asking, with the window disabled meanwhile.
    void Borrar_Registros_Prueba();
    // The data-protection help asked for from the unprotected-data warning at close.
    void Mensaje_Ayuda_Seguridad();

    // ---- Tool and help commands (PrincipalHerramientas.cpp).
    // The calculator command: the program's calculator, made on first use and kept for the run.
    void Abrir_Calculadora();
    // The calculator window, or null before the first calculator command.
    TFmCalculadora* Calculadora() const;
    // Mostrar False hides an open calculator while the program goes out of sight (minimised, in
    // the tray); True shows it again when it was hidden that way.
    void Situar_Calculadora(bool Mostrar);

    // ---- Server session, idle work, status bar and tray (PrincipalServidor.cpp).
    // Connected by the program: set after a complete connection, cleared by the disconnection.
    bool fConectadoPrograma = false;
    // A lost connection waits for a safe moment to switch to the local data.
    bool fCambioPendiente = false;
    bool fCambioEnCurso = false;
    // The server database the connection opens (tests and set-ups name another).
    QString BaseDatosServidor;
    // The connect and disconnect commands.
    void Conectar_Red();
    void Desconectar_Red();
    // The connect procedure: the dialog, then the checks; Rechazado when the server refused this
    // program or this computer (the dialog comes back).
    void Abrir_Conexion_Servidor(bool Conexion_Automatica, bool Mostrar_Password_Guardado, bool& Rechazado);
    void Desconectar_Servidor();
    void Cerrar_Conexion_Datos();
    void Habilitar_Mantenimiento();
    // The error reporter's filter: claims the lost server connection (True: nothing shown).
    bool Filtrar_Excepcion(const std::exception& E);
    void Pasar_A_Datos_Locales();
    // Work done whenever the program has nothing else to do.
    void Aplicacion_Inactiva();
    void Mostrar_Fecha_Hora();
    // The status bar's padlock: in single-user mode whether the data is encrypted at close
    // (option 5); connected to a server, whether the connection is encrypted.
    void Actualizar_Candado();
    void Minimizar_A_Bandeja();
    void Restaurar_De_Bandeja();
    // Shows a widget's hint for as long as its text asks; False when it has none.
    bool Mostrar_Hint(QObject* Objeto, QEvent* Evento);
    QToolButton* BtnConexionRed = nullptr;
    QLabel *PanelCandado = nullptr, *PanelFecha = nullptr, *PanelHora = nullptr;
    QTimer *TimerHora = nullptr, *TimerInactivo = nullptr;
    tNotifyIcon* NotifyIcon = nullptr;
    QMenu* PopupBarraTareas = nullptr;

    // ---- Components (names as designed).
    QStackedWidget* PageControl = nullptr;
    std::array<QWidget*, NUM_MODULOS> tsModulos{};
    QTabBar* cxPCModulos = nullptr;
    QToolBar* tbPrincipal = nullptr;
    std::array<QToolButton*, NUM_MODULOS> BtnModulos{};
    QToolButton* BtnBdAux = nullptr;
    QMenu* PopupMenuBdAux = nullptr;
    tFuenteDatos* Ds = nullptr;
    QLabel* PanelHint = nullptr;
    QLabel* PanelUsuario = nullptr;

    std::array<QAction*, NUM_MODULOS> AccModulos{};
    QActionGroup* GrupoModulos = nullptr;
    QAction *AccPrestamos = nullptr, *AccSalir = nullptr, *AccBuscar = nullptr, *AccRepBuscar = nullptr,
            *AccLocalizar = nullptr, *AccCerrarFuncionActiva = nullptr, *AccCerrarFuncion = nullptr,
            *AccCerrarFunciones = nullptr, *AccAcercaDe = nullptr, *AccBdAux = nullptr;
    QMenu *MenuFicheros = nullptr, *OpcEditarBDAux = nullptr, *MenuEditar = nullptr, *MenuVer = nullptr,
          *MenuHerramientas = nullptr, *MenuMantenimiento = nullptr, *MenuVentanas = nullptr,
          *MenuInternet = nullptr, *MenuAyuda = nullptr;
    QAction *OpcVerBotonera = nullptr, *OpcVerBarraModulos = nullptr, *OpcVerBarraEstado = nullptr;
    // Every action of the menu tree by its name.
    QAction* Accion(const QString& Nombre) const;

   protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

   private:
    void Crear_Componentes_Servidor();
    void Poner_Boton_Conexion(bool Conectado);
    void Crear_Componentes();
    void Crear_Menus();
    QAction* Nueva_Accion(const char* Nombre, const QString& Caption, const QString& Atajo = QString());
    void Habilitar_Comandos_Listo();
    bool Cerrar_Consulta();
    void Cerrar_Formulario();
    // Writes the options at the close; a failure is told once per close.
    void Guardar_Opciones_Cierre();
    bool m_error_opciones_dicho = false;
    // The window's bounds and maximised state into the options.
    void Guardar_Estado_Ventana();
    void Mensaje_Inicio_Programa();
    void Mensaje_Activar_Instancia();
    void Colocar_Ventana();
    // A move or resize by the window system has settled: the bookkeeping of the normal bounds.
    void Posicion_Asentada();
    void Abrir_Modulo_Inicio();
    // With the start-up timing logged: watches the start module's list for its first rows on the
    // screen (set only while the start module opens).
    void Vigilar_Lista_Inicio(tFormMdi* Ventana);
    bool m_vigilar_inicio = false;
    void Recordar_Backup();
    void Fusionar_Menu_Modulo(QMenu* Menu);
    void Cambiar_Opcion_Vista(QAction* Opcion);
    void Crear_Comandos_Herramientas();
    // The help contexts of the commands, the locate window and the calculator.
    void Asignar_Contextos_Ayuda();
    // At shut-down: the calculator window goes, the desktop programs started from here are ended.
    void Cerrar_Herramientas();
    QPointer<tBotonCalculadora> m_boton_calculadora;

    bool fPrimeraVez = false;
    bool fMostrado = false;
    bool fListo = false;
    bool fCerrando = false;
    bool fTerminado = false;
    bool fMaximizarPendiente = false;
    // The window left the maximised or minimised state and has not settled since.
    bool fRestauracionPendiente = false;
    // Waits for the end of a move or resize: the window system reports each step of a drag.
    QTimer* m_timer_posicion = nullptr;
    // While off, a change of the open-modules bar's tab opens nothing.
    bool m_cambios_barra = true;
    std::array<QPointer<tFormMdi>, NUM_MODULOS> m_modulos{};
    QString m_caption_modulo;
    QPointer<QMenu> m_menu_modulo;
    std::map<QString, QAction*> m_acciones;
    // Commands that work only once the program is ready.
    std::vector<QAction*> m_acciones_listo;
};

// Closes every module window for its lifetime (a maintenance command's work on the data) and
// opens again those the user had open when it ends, the same one shown.
class tModulosCerrados {
   public:
    explicit tModulosCerrados(TFormPrincipal* Principal);
    ~tModulosCerrados();
    tModulosCerrados(const tModulosCerrados&) = delete;
    tModulosCerrados& operator=(const tModulosCerrados&) = delete;
    // Leaves them closed after all (the data they showed is no longer there).
    void No_Reabrir() { m_reabrir = false; }

   private:
    QPointer<TFormPrincipal> m_principal;
    TFormPrincipal::tModulosAbiertos m_abiertos;
    bool m_reabrir = true;
};

extern TFormPrincipal* FormPrincipal;

// Version texts compared part by part as whole numbers ("3.20" is above "3.9"; a missing part
// counts 0): negative, 0 or positive.
int Comparar_Versiones(const QString& A, const QString& B);
// The server's control record allows this program: its minimum program version and the
// administration program's version. Tells the user and gives False otherwise.
bool Comprobar_Version_Servidor();
// A hint's text as shown and how long it stays: 90 s when it holds the marker "{<90>}" (which is
// dropped when it ends the text), else 3 s.
QString Texto_Hint(const QString& Texto, int& Duracion_Ms);
