// The administration program's restore window: an archive of the server's collection database
// chosen, checked (this program's, not protected by the collection manager, opened by this
// administrator's password or the one typed for it, the dates asked about) and restored in place of
// the current database, which stays untouched when anything fails.
#pragma once

#include "platform/db/ConexionPostgres.h"
#include "shell/FormTrabajoDatos.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Admin {

class TFormRestaurarBackup : public tFormTrabajoDatos {
    Q_OBJECT
   public:
    static constexpr int AYUDA = 540;
    TFormRestaurarBackup(const tDatosConexionPostgres& Datos, QWidget* Padre = nullptr);

    QFrame* PanelInfo = nullptr;
    QLabel *LblInfo = nullptr, *LblFechaUltBackup = nullptr, *Label1 = nullptr;
    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr;
    QLineEdit* edFichBackup = nullptr;
    QPushButton *BtnDirBackup = nullptr, *BtnAceptar = nullptr;

    void Habilitar_Aceptar();
    bool Es_Backup_Del_Programa();
    bool Acceso_Permitido();
    void BtnAceptarClick();
    // Whether the restore ran (whatever its end) and whether it put the archive in place.
    bool Ejecutado() const { return m_ejecutado; }
    bool Hecho() const { return m_hecho; }

   protected:
    void FormShow() override;

   private:
    void BtnDirBackupClick();
    tDatosConexionPostgres m_datos;
    // The password an enciphered archive was made with, when it is not this connection's.
    QString m_password_backup;
    bool m_ejecutado = false, m_hecho = false, m_cancelado = false;
};

// Shows the window modally. No session may be connected to the collection database, this
// program's included: the caller closes its own first. True when the restore ran.
bool Restaurar_Backup_Servidor(const tDatosConexionPostgres& Datos, QWidget* Padre, bool* Hecho = nullptr);

}  // namespace Admin
