// The server connection dialog: user, password and the server's name, address, port and
// connection kind; Connect opens the given database on the server as that user and the dialog
// closes only on a connection that stands. Shared by both programs (the administration program
// asks for an administrator's connection).
#pragma once

#include "base/trConexionServidor.h"
#include "shell/FormBase.h"

#include <QDialog>

class QCheckBox;
class tConexionPostgres;
class QEvent;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class tBaseDatos;

// The Connect button's rule: a user and a password, a host name or an address, and a port.
bool Conectar_Habilitado(const QString& Usuario, const QString& Password, const QString& Host, const QString& Ip,
                         const QString& Puerto);
// Whether the address edit takes a key at the caret position: digits and backspace anywhere, a
// "." except at the start of a part (positions 0, 4, 8, 12); nothing else.
bool Tecla_Ip_Aceptada(QChar Tecla, int Posicion);
// True when Evento is a character typed into the address edit that the edit refuses; the
// owner's event filter swallows it.
bool Tecla_Ip_Rechazada(const QLineEdit* edIP, const QEvent* Evento);

// The server's address, as this dialog and the options dialog's server page both ask for it:
// the host name, the address (masked, its keys sent to Filtro_Ip, which refuses them with
// Tecla_Ip_Rechazada) and the port, each with its labelled row in Formulario.
struct tEditsServidor {
    QLineEdit *edHost, *edIP, *edPuerto;
};
tEditsServidor Crear_Edits_Servidor(QWidget* Padre, QFormLayout* Formulario, QObject* Filtro_Ip);
// The connection type group (rgTipoConexion) with its two buttons, local network first.
QGroupBox* Crear_Tipo_Conexion(QWidget* Padre, QRadioButton*& Red_Local, QRadioButton*& Internet);

class TFormConexionServidor : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormConexionServidor(QWidget* Padre = nullptr);

    // What the dialog connects: this database's session gets the typed details.
    tBaseDatos* BaseDatos = nullptr;
    bool Conexion_Automatica = false;
    bool Mostrar_Password_Guardado = false;
    bool Modo_Administrador = false;
    bool Primera_Conexion = false;
    // The record's password field is not used: a password the user asked to keep is in the
    // secret store (base/PasswordServidor.h), filled in when the same connection is shown again.
    trConexionServidor Conexion{};

    QWidget* PanelInfo;
    QLabel* LblInfo;
    // Null until made: the event filter sees events while the dialog is built.
    QLineEdit *edUsuario = nullptr, *edPassword = nullptr, *edHost = nullptr, *edIP = nullptr, *edPuerto = nullptr;
    // Keep the password for the next connection, and where it is kept (one of the two is shown).
    QCheckBox* cbGuardarPassword = nullptr;
    QLabel *LblLugarEscritorio = nullptr, *LblLugarEquipo = nullptr;
    QGroupBox *gbUsuario, *gbServidor, *rgTipoConexion;
    QRadioButton *rbRedLocal, *rbInternet;
    QPushButton *BtnAceptar, *BtnCancelar, *BtnConfig;

    void Colapsar();
    void Expandir();
    void Habilitar_Conectar();
    // The Connect button's work; the dialog closes with OK when the connection stands.
    void BtnAceptarClick();

   protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

   private:
    void Primer_Pintado();
    bool m_pintado = false;
};

// The longest password the dialog takes: the server itself sets no limit that matters, and takes
// any characters (SCRAM passwords are Unicode text).
constexpr int LONGITUD_MAXIMA_PASSWORD_SERVIDOR = 1024;

// Help context of the dialog, handed over at start-up (0 until then).
extern int Contexto_Ayuda_Conexion_Servidor;

// A user whose password is provisional chooses its own (asked twice through the password
// question, and different from Anterior) and the server takes it (Cambiar_Password_Propia);
// Nueva receives it. False when the user cancelled: nothing changed. Throws tExcepcionBd when the
// server refuses.
bool Elegir_Password_Propia(tConexionPostgres& C, const QString& Anterior, QString& Nueva);

// Shows the dialog on Bd's session with Conexion filled in; True when it closed connected, and
// then Conexion holds what was typed (never the password). A user whose password is provisional
// chooses its own before the dialog closes connected.
bool Conectar_Servidor(tBaseDatos& Bd, bool Conexion_Automatica, bool Mostrar_Password_Guardado, bool Modo_Administrador,
                       bool Primera_Conexion, trConexionServidor& Conexion);
