// The local server settings: the address and the port the PostgreSQL cluster of this computer
// listens on, read from and written to its own configuration files (the one place the server
// takes them from at its next start). One address and one port serve the users and the
// administrators alike. Reachable only while not connected.
#pragma once

#include "shell/FormBase.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Admin {

// The settings as the main window keeps them (Direcciones): an empty address is every address.
struct tDireccionesServidor {
    QString Direccion;  // three digits per part, or empty
    int Puerto = 5432;
};

// Empty address, port 5432.
void Config_Servidor_Por_Defecto(tDireccionesServidor& D);

class TFormConfigServidor : public tFormBaseDialogo {
    Q_OBJECT
   public:
    static constexpr int AYUDA = 510;
    explicit TFormConfigServidor(QWidget* Padre = nullptr);

    QLabel* PanelInfo;
    QLineEdit *edIPAdmin, *edPuertoAdmin;
    QPushButton *BtnAceptar, *BtnCancelar;
    // Set when a value is in an included file: shown, not edited.
    void Solo_Lectura(bool Direccion, bool Puerto);

    void Actualizar_Boton_Aceptar();
    void BtnAceptarClick();

   protected:
    void FormShow() override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// The dialog over D; True and the new values in D when closed with OK. Solo_* lock a value that
// comes from an included file.
bool Configurar_Servidor(QWidget* Padre, tDireccionesServidor& D, bool Solo_Direccion = false, bool Solo_Puerto = false);

}  // namespace Admin
