// The administration program's main window: the tool bar, the pages shown while connected (the
// server's state, its configuration and the users), the status bar with the connection's and
// the server's lights, the menus, and the connection to the server with what runs after it.
#pragma once

#include "base/trConexionServidor.h"
#include "data/FicheroConfigPostgres.h"
#include "servertool/ConfigServidor.h"
#include "data/GestionUsuariosRed.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/Sesion.h"
#include "servertool/ModeloUsuarios.h"
#include "servertool/OpcionesAdmin.h"
#include "shell/FormBase.h"

#include <QMainWindow>
#include <QStyle>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QSplitter;
class QTabWidget;
class QTableView;
class QTextEdit;
class QToolBar;
class QToolButton;
class tConexionPostgres;

namespace Admin {

// An action of the main window: its name, text, hint ("short|long": tool tip and status text)
// and standard icon.
QAction* Accion(QObject* Padre, const char* Nombre, const QString& Texto, const QString& Hint, QStyle::StandardPixmap Icono);
// A server's refusal or failure, as the administrator reads it (the error reporter).
void Informar(const std::exception& e);

class TFormPrincipal : public QMainWindow, public tFormBase {
    Q_OBJECT
   public:
    static constexpr int ANCHO_CLIENTE = 785, ALTO_CLIENTE = 470;
    // Help contexts.
    static constexpr int AYUDA_PRINCIPAL = 210, AYUDA_ESTADO = 4100, AYUDA_CONFIG = 4200, AYUDA_USUARIOS = 4300;

    explicit TFormPrincipal(QWidget* parent = nullptr);
    ~TFormPrincipal() override;

    // The administration session (the administrator's connection) and the data session, opened
    // around each use of the users' rows.
    tSesion SesionAdmin{QStringLiteral("SesionAdmin")};
    tBaseDatos DBaseAdmin{SesionAdmin, QStringLiteral("DBaseAdmin")};
    tSesion SesionBd{QStringLiteral("SesionBd")};
    tBaseDatos DBaseRemota{SesionBd, QStringLiteral("DBaseRemota")};
    trConexionServidor Conexion{};
    trParamSesionRemota Param_Sesion;
    QString Carpeta_Aplicacion;
    bool fPrimerPintado = false, fCerrando = false, fBackupPendiente = false;
    // Questions answered without a box: set by the suites (the message seam's recorder answers
    // the rest).
    bool fSinPreguntarPassword = false;

    QToolBar* ToolBar1;
    QTabWidget* MainPageControl;
    QWidget *tsStatus, *tsServer, *tsUsuarios;
    QLabel *StatusPanel, *ImgLedConexion, *ImgLedEstadoServidor;
    // The status page.
    QToolBar* ToolBar2;
    QLabel* PanelNumConexiones;
    QAction *AccEliminarConexion, *AccRefrescarEstado, *AccActivar, *AccDesactivar;
    QTreeWidget* SessionsListView;
    QMenu* PopupEstado;
    QLineEdit *EngineVersionEdit, *ServerMemoryEdit, *MainAddressEdit, *MainPortEdit, *AdminAddressEdit, *AdminPortEdit,
        *UpTimeEdit, *DataSizeEdit, *TransactionsEdit;
    QTimer* TimerEstado;
    int Conexiones_Activas = 0;
    // The configuration page.
    QToolBar* ToolBar3;
    QAction *AccEditarConfig, *AccSalvarConfig, *AccCancelarConfig;
    QWidget* PanelConfigServidor;
    QLineEdit *TimeoutEdit, *DeadSessionExpiresEdit, *DeadSessionIntervalEdit, *MaxDeadSessionsEdit, *TempDirectoryEdit;
    QPushButton* SelectTempFilesDirButton;
    QPlainTextEdit *AuthorizedAddressesMemo, *BlockedAddressesMemo;
    bool fDenegarAccesos = false, fEdicionConfig = false;
    int MaxConexiones = 0;
    QWidget* PaginaAnterior = nullptr;
    // Server processes of this program's data sessions already closed (the server may list them
    // a moment longer).
    QList<int> Pids_Cerrados;
    // The local server's address and port, and the files they were read from (empty names when
    // this computer has no local server).
    tDireccionesServidor Direcciones;
    tConfigCluster Cluster;
    QAction *AccConectar, *AccDesconectar, *AccConfigServidor, *AccCerrar, *AccBackup, *AccRestore, *AccAyuda,
        *AccAcercaDe;
    // The databases kept by restores: listed and dropped; enabled while connected and one exists.
    QAction* AccBasesAnteriores;
    bool fBasesAnteriores = false;
    QAction *AccAnadirUsr, *AccEditarUsr, *AccEliminarUsr, *AccLimpiarUsr;
    QAction *AccPrimero, *AccAnterior, *AccSiguiente, *AccUltimo;
    QToolBar* tbPrincipal;
    QLabel* PanelNumUsuarios;
    QComboBox* luUsuario;
    QTableView* DBGrid;
    TModeloUsuarios* ModeloUsuarios;
    QSplitter* Splitter;
    QTextEdit* mNotas;
    // The users' rows as last read, in the grid's order.
    const std::vector<tFilaUsuarioRed>& Usuarios() const { return ModeloUsuarios->Filas(); }

    bool Conectado() const { return DBaseAdmin.Connected(); }
    tConexionPostgres* Conexion_Admin();
    tConexionPostgres* Conexion_Datos();

    void AccConectarExecute();
    void Conectar_Servidor_Admin();
    void AccDesconectarExecute();
    void Desconectar_Servidor_Admin();
    bool Servidor_Activo();
    bool Abrir_Sesion_Datos();
    void Cerrar_Sesion_Datos();
    void Comprobar_Tras_Conectar();
    void Actualizar_Version_Datos();
    bool Revisar_Estructura_Datos();
    // Backup and restore of the server's data: the administrator's connection details, and the
    // condition both need (connected, no other session on the collection database), warned about.
    tDatosConexionPostgres Datos_Conexion_Admin() const;
    bool Precondicion_Backup();
    void AccBackupExecute();
    void AccRestoreExecute();
    void AccBasesAnterioresExecute();
    // Whether a kept database exists, read again from the server (and the action's state).
    void Comprobar_Bases_Anteriores();
    // The backup offered at the first start of a new version, made before the structure upgrade.
    bool Backup_Antes_Actualizar();

    void Actualizar_Interfaz();
    void Actualizar_Titulo();
    void Actualizar_Contexto_Ayuda();
    void Refrescar_Navegadores();
    void Mostrar_Hint(const QString& Hint);
    // The status page.
    void Actualizar_Estado_Servidor();
    void Habilitar_Eliminar_Conexion();
    void AccActivarExecute();
    void AccDesactivarExecute();
    void AccEliminarConexionExecute();
    void TimerEstadoTimer();
    // Activate or deactivate, the page refreshed after.
    void Cambiar_Actividad(bool Activo);
    // The timer runs exactly while connected with the status page shown.
    void Actualizar_Timer_Estado();
    // The configuration page.
    void Leer_Config_Servidor();
    void Editar_Config_Servidor();
    void Bloquear_Config_Servidor();
    bool Confirmar_Cancelar_Edicion();
    void AccEditarConfigExecute();
    // True when the configuration was written.
    bool AccSalvarConfigExecute();
    void AccCancelarConfigExecute();
    void SelectTempFilesDirButtonClick();
    // The local server settings.
    void Leer_Ini_Servidor();
    void Escribir_Ini_Servidor(const tDireccionesServidor& D);
    void AccConfigServidorExecute();
    // The server processes of this program's own sessions.
    QList<int> Sesiones_Propias();
    void MainPageControlChange(int Pagina);

    void Abrir_Usuarios();
    void Cerrar_Usuarios();
    // Reads the rows again and puts the grid on the user with that key (the first when none).
    void Recargar_Usuarios(qint64 Id = -1);
    void Mostrar_Num_Usuarios();
    void Actualizar_Busqueda_Usuarios();
    void luUsuarioClick();
    void AccLimpiarUsrExecute();
    void SplitterMoved();
    // The current row, or null.
    const tFilaUsuarioRed* Usuario_Actual() const;
    // Mode 1 edit, 2 create, 3 delete; True when the dialog closed with OK.
    bool Editar_Usuario(int Modo);
    void Sincronizar_Usuarios_Servidor();

    // What the closing asks; False keeps the window open.
    bool FormCloseQuery();

   protected:
    void FormShow() override;
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

   private:
    void Crear_Acciones();
    void Crear_Pagina_Usuarios();
    void Crear_Pagina_Estado();
    void Crear_Pagina_Config();
    bool Validar_Direcciones_Autorizadas();
    bool Validar_Direcciones_Bloqueadas();
    void FormPaint();
    void Mover_Usuario(int Fila);
};

}  // namespace Admin
