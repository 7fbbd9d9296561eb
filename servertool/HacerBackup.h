// The administration program's backup window: the server's collection database written into one
// archive in the folder the administrator chooses, with progress and a cancel button while it
// runs. The last-backup time is recorded only once an archive was written complete.
#pragma once

#include "platform/db/ConexionPostgres.h"
#include "shell/FormTrabajoDatos.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Admin {

// Shows the progress of a long server task in Barra and lets BtnCancelar stop it: the function to
// hand to the data routines.
std::function<bool(int)> Progreso_Cancelable(QProgressBar* Barra, const bool& Cancelado);

class TFormHacerBackup : public tFormTrabajoDatos {
    Q_OBJECT
   public:
    static constexpr int AYUDA = 530;
    TFormHacerBackup(const tDatosConexionPostgres& Datos, QWidget* Padre = nullptr);

    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr;
    QLabel *LblFechaUltBackup = nullptr, *Label1 = nullptr, *LblNombreFich = nullptr;
    QLineEdit* edDirBackup = nullptr;
    QPushButton *BtnDirBackup = nullptr, *BtnAceptar = nullptr;
    // The archive's path, from the folder box and today's name.
    QString Fichero_Backup;

    void Habilitar_Aceptar();
    void Actualizar_Nombre_Fichero();
    void BtnAceptarClick();
    // Whether the archive was written.
    bool Hecho() const { return m_hecho; }

   protected:
    void FormShow() override;

   private:
    void BtnDirBackupClick();
    tDatosConexionPostgres m_datos;
    bool m_hecho = false, m_cancelado = false;
};

// Shows the window modally on the administrator's connection; True when an archive was written.
bool Hacer_Backup_Servidor(const tDatosConexionPostgres& Datos, QWidget* Padre);

}  // namespace Admin
