// The restore window: puts a backup archive back in place of the data folder's files. The
// archive is restored into a preparation folder, checked there, brought to the current table
// structure and only then swapped in; the previous data stays until the swap has succeeded.
#pragma once

#include "shell/FormTrabajoDatos.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TBackupFile;

// The structure upgrade of a restored set of data files, given the folder that holds them
// before they are put in place. True when they can be used. Until the upgrade exists this takes
// the files as they are.
extern std::function<bool(const QString& Carpeta)> Actualizar_Estructura_Restaurada;

// Restores Archivo (its block key already set in Backup) in place of Datos's data files through a
// checked preparation and the swap; the engine's companions of the database (a journal, a WAL
// file) stay in the archive. False leaves Datos as it was.
bool Restaurar_Datos(TBackupFile& Backup, const QString& Archivo, const QString& Datos, QString* Error);

class TFormRestaurarBackup : public tFormTrabajoDatos {
    Q_OBJECT
   public:
    explicit TFormRestaurarBackup(QWidget* Padre = nullptr);
    ~TFormRestaurarBackup() override;

    TBackupFile* MiBackup = nullptr;
    QFrame* PanelInfo = nullptr;
    QLabel* LblInfo = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* LblFechaUltBackup = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* edFichBackup = nullptr;
    QPushButton* BtnBuscar = nullptr;
    QPushButton* BtnRestaurar = nullptr;

    void Habilitar_Aceptar();
    // The archive's title names a backup of this program.
    bool Es_Backup_Del_Programa();
    // The archive may be opened: no password, the current one, or one the user types; sets the
    // archive's block key.
    bool Acceso_Permitido();

   protected:
    void FormShow() override;

   private:
    void BtnBuscarClick();
    void BtnRestaurarClick();
    QByteArray m_titulo;  // the deciphered title
};
