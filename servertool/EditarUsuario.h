// The user editor of the administration program: a user's name, password, full name, notes, its
// rights and the computer it must connect from, in one modal dialog that creates, edits or
// deletes the user on the server (role, rights, row and access rules at once).
#pragma once

#include "data/GestionUsuariosRed.h"
#include "data/PerfilesRed.h"
#include "shell/FormBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class tConexionPostgres;

namespace Admin {

class TFormEditarUsuario : public tFormBaseDialogo {
    Q_OBJECT
   public:
    static constexpr int AYUDA = 4310;
    explicit TFormEditarUsuario(QWidget* Padre = nullptr);
    ~TFormEditarUsuario() override;

    // Mode 1 edit, 2 create, 3 delete.
    int Modo = 1;
    int Num_Admins = 0;
    bool fEraAdmin = false;
    bool fMostrado = false;
    bool fActualizando = false;
    bool fModificado = false;
    // The administrator's own user, the names already there, and the data session.
    QString Conectado;
    QStringList Existentes;
    tConexionPostgres* Conexion = nullptr;
    // The row edited; its key is set once a new user is stored.
    tFilaUsuarioRed Fila;
    // The server's rights profiles, set before Preparar.
    std::vector<tPerfilRed> Perfiles;

    QLineEdit *edUsuario, *edPassword, *edNombre, *edIp;
    QCheckBox *chbMostrarPassword, *chbAdmin, *chbCrear, *chbModificar, *chbEliminar, *chbBdsAux, *chbImprimir,
        *chbConexionFija;
    QTextEdit* mNotas;
    QComboBox* luPrivilegios;
    QGroupBox *gbDerechos, *gbIP;
    QWidget* Panel;
    QPushButton *BtnAceptar, *BtnCancelar;

    // Fills the controls for the mode (Editar_Usuario's steps).
    void Preparar(int Modo, const tFilaUsuarioRed& F);
    // The user as the controls hold it.
    tUsuarioRed Usuario_Editado() const;

    void Actualizar_Boton_Aceptar();
    void Actualizar_Derechos();
    void Control_Privilegio_Modificado();
    void luPrivilegiosClick();
    // The key of the profile the look-up shows, or 0 for none.
    qint64 Asignar_Perfil() const;
    void chbMostrarPasswordClick();
    void chbConexionFijaClick();
    bool Comprobar_Ip();
    void BtnAceptarClick();
    bool Eliminar_Usuario();

    void done(int r) override;

   protected:
    void FormShow() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

   private:
    bool FormCloseQuery();
};

}  // namespace Admin
