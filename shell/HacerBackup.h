// The backup window: writes the data folder's files into one backup archive, with the user's
// choice of folder and file name, and records the date of the last backup once the archive has
// been written and read back complete. Also the shared routines of both backup windows.
#pragma once

#include "shell/FormTrabajoDatos.h"

#include <QDateTime>
#include <QString>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class TBackupFile;

// "Backup <program title> <4 version characters>[ yyyy-mm-dd].bck".
QString Nombre_Fichero_Backup(bool Sin_Fecha, const QDate& Fecha);
// The configuration's dates (days since 30 December 1899, local time; 0 = never) and back.
QDateTime Fecha_Opciones(double Valor);
double Valor_Fecha_Opciones(const QDateTime& Fecha);
// "Tuesday, 5 March 2024 at 14:05  (3 days ago)", or "No backup available" for 0.
QString Texto_Ultimo_Backup(double Valor);
// A floppy drive's folder ("A:" or "B:"): the archive is then cut into volumes of a diskette's
// size. Only the drive-letter form counts, so an ordinary folder named "Backups" is one file.
bool Es_Carpeta_Disquete(const QString& Carpeta);

// The parts both backup windows are built from, each added to Raiz: the box " Última copia de
// seguridad " (GroupBox1) with the date label LblFechaUltBackup; and a box with the
// word-wrapped text Label1 over the path edit and its "&Buscar" button (BtnBuscar).
QGroupBox* Nueva_Caja_Ultimo_Backup(QWidget* Ventana, QVBoxLayout* Raiz, QLabel*& Fecha);
QGroupBox* Nueva_Caja_Ruta_Backup(QWidget* Ventana, QVBoxLayout* Raiz, const char* Nombre, const QString& Titulo,
                                  const QString& Texto, const char* Nombre_Edit, QLabel*& Etiqueta, QLineEdit*& Edit,
                                  QPushButton*& Buscar);
// The archive's progress shown in Barra.
void Progreso_En_Barra(TBackupFile& Backup, QProgressBar* Barra);

class TFormHacerBackup : public tFormTrabajoDatos {
    Q_OBJECT
   public:
    explicit TFormHacerBackup(QWidget* Padre = nullptr);
    ~TFormHacerBackup() override;

    TBackupFile* MiBackup = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* LblFechaUltBackup = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* ImgCandado = nullptr;
    QLabel* LblCandado = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* edDirBackup = nullptr;
    QPushButton* BtnBuscar = nullptr;
    QGroupBox* rgNombreFich = nullptr;
    QRadioButton* rbConFecha = nullptr;
    QRadioButton* rbSinFecha = nullptr;
    QLabel* LblNombreFich = nullptr;
    QPushButton* BtnAceptar = nullptr;

    void Habilitar_Aceptar();
    // The archive's full path from the folder edit and the naming choice.
    QString Fichero_Backup() const;

   protected:
    void FormShow() override;

   private:
    void Calcular_Nombre();
    void BtnBuscarClick();
    void BtnAceptarClick();
};

// Shows the backup window modally.
void Hacer_Backup();
