// The administration program's restore window.
#include "servertool/RestaurarBackup.h"

#include "base/Avisos.h"
#include "base/Cursores.h"
#include "base/PreguntaPassword.h"
#include "data/BackupFile.h"
#include "data/BackupServidorRed.h"
#include "platform/db/ExcepcionBd.h"
#include "servertool/ComunAdmin.h"
#include "servertool/HacerBackup.h"
#include "servertool/OpcionesAdmin.h"
#include "shell/HacerBackup.h"
#include "shell/UtilSistemaEstilo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace Admin {

namespace {
// The date an archive was written: its own file time (the title holds only its first name).
QDate Fecha_Archivo(const QString& Archivo) { return QFileInfo(Archivo).lastModified().date(); }
}  // namespace

// Builds the window and connects its buttons; nothing is read from the options until FormShow.
// BtnAceptarClick then checks the chosen file, asks for confirmation, restores with these
// connection details and closes the window.
TFormRestaurarBackup::TFormRestaurarBackup(const tDatosConexionPostgres& Datos, QWidget* Padre)
    : tFormTrabajoDatos(Padre), m_datos(Datos) {
    setObjectName(QStringLiteral("FormRestaurarBackup"));
    setWindowTitle(QStringLiteral("Restaurar copia de seguridad"));
    iContextoAyuda = AYUDA;
    auto* raiz = new QVBoxLayout(this);
    PanelInfo = new QFrame(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    LblInfo = new QLabel(PanelInfo);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setWordWrap(true);
    (new QVBoxLayout(PanelInfo))->addWidget(LblInfo);
    Colorear_Panel(PanelInfo, 1);
    raiz->addWidget(PanelInfo);
    GroupBox1 = Nueva_Caja_Ultimo_Backup(this, raiz, LblFechaUltBackup);
    QFont f = LblFechaUltBackup->font();
    f.setBold(true);
    LblFechaUltBackup->setFont(f);
    GroupBox2 = Nueva_Caja_Ruta_Backup(
        this, raiz, "GroupBox2", QStringLiteral(" Copia de seguridad a restaurar "),
        QStringLiteral("Seleccione el fichero que contiene la copia de seguridad con los datos que desea restaurar:"),
        "edFichBackup", Label1, edFichBackup, BtnDirBackup);
    BtnDirBackup->setObjectName(QStringLiteral("BtnDirBackup"));
    BtnDirBackup->setToolTip(QStringLiteral("Find the backup"));
    BtnAceptar = new QPushButton(QStringLiteral("&Restaurar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setToolTip(QStringLiteral("Restore the backup"));
    BtnAceptar->setEnabled(false);
    Crear_Pie(raiz, BtnAceptar, true);
    resize(540, 360);
    Conectar_Ruta(edFichBackup, BtnDirBackup, [this] { BtnDirBackupClick(); }, [this] { Habilitar_Aceptar(); });
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    // During a restore this only raises the flag that the progress callback was given; the work
    // isn't interrupted here. With no work running the flag stays false.
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { m_cancelado = Ocupado(); });
    Preparar_Formulario();
}

void TFormRestaurarBackup::FormShow() {
    const double ultimo = double(Opciones_Admin().UltimoBackup);
    LblFechaUltBackup->setText(Texto_Ultimo_Backup(ultimo));
    edFichBackup->clear();
    // Zero means that no backup is recorded. Otherwise the file name is rebuilt from the last
    // backup's date and the running version, and proposed only if that file exists; if not, the
    // field stays empty.
    if (ultimo != 0.0) {
        const QString propuesto =
            QDir(Carpeta_Valida(Opciones_Admin().CarpetaBackup.Texto(), QString()))
                .filePath(Nombre_Backup_Servidor(false, Fecha_Opciones(ultimo).date(), Version_Programa()));
        if (QFileInfo::exists(propuesto)) edFichBackup->setText(propuesto);
    }
    LblInfo->setText(QStringLiteral("Warning: if you restore a backup, the current information of the program will be "
                                    "replaced by the information contained in the backup file.\n\nBe sure to restore "
                                    "the more recent data."));
    // Called directly because clearing a field that is already empty emits no change signal.
    Habilitar_Aceptar();
    edFichBackup->setFocus();
}

// A path of spaces counts as empty. Whether the file exists is left to BtnAceptarClick, so a path
// being typed doesn't touch the disk here.
void TFormRestaurarBackup::Habilitar_Aceptar() {
    BtnAceptar->setEnabled(!Ocupado() && !edFichBackup->text().trimmed().isEmpty());
}

void TFormRestaurarBackup::BtnDirBackupClick() {
    const QString actual = edFichBackup->text().trimmed();
    // The dialog opens in the folder of the path already written, or in the configured backup
    // folder when there is none.
    const QString inicio = actual.isEmpty() ? Carpeta_Valida(Opciones_Admin().CarpetaBackup.Texto(), QString())
                                            : QFileInfo(actual).absolutePath();
    QFileDialog d(this, QStringLiteral("Select the backup file to restore"), inicio,
                  QStringLiteral("Backup (*.bck)"));
    d.setFileMode(QFileDialog::ExistingFile);
    d.setDefaultSuffix(QStringLiteral("bck"));
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) edFichBackup->setText(d.selectedFiles().first());
    edFichBackup->setFocus();
}

// Sorts the file by its type: a server backup passes at once, a Personal one passes only if the
// user agrees, and answering no there returns false without the warning below. Only a foreign file
// reaches that warning.
bool TFormRestaurarBackup::Es_Backup_Del_Programa() {
    switch (Tipo_Backup_Servidor(edFichBackup->text().trimmed())) {
        case tTipoBackupServidor::Servidor: return true;
        case tTipoBackupServidor::Personal:
            return Confirmar(QString(),
                             QStringLiteral("Warning: the selected backup file belongs to the Personal version of this "
                                            "program.\r\rDo you want to restore it in the Multiuser version?"),
                             true, taConfirmacion, tbSiNo);
        case tTipoBackupServidor::Ajeno: break;
    }
    Avisar(QString(), QStringLiteral("The selected file is not a backup of this program"), taAdvertencia);
    return false;
}

bool TFormRestaurarBackup::Acceso_Permitido() {
    const QString archivo = edFichBackup->text().trimmed();
    // A password typed for an earlier file must not be used for this one, so it is overwritten and
    // emptied before each check.
    m_password_backup.fill(QChar(0));
    m_password_backup.clear();
    if (Acceso_Permitido_Backup_Servidor(archivo)) {
        // An enciphered archive opens with this administrator's password without a question;
        // otherwise the password it was made with is typed.
        if (Password_Backup_Servidor(archivo, m_datos.Password)) return true;
        QString tecleado;
        // The callback tries the typed text against the archive. If the question ends without a
        // valid password, control falls through to the warning.
        if (Preguntar_Password(
                tecleado, QStringLiteral("Password the backup was made with"),
                [&](const QString& t) { return Password_Backup_Servidor(archivo, t); }, 0, 2)) {
            m_password_backup = tecleado;
            // The assignment above shares the text between both strings; fill detaches this one
            // first, so the member keeps the password.
            tecleado.fill(QChar(0));
            return true;
        }
    }
    Avisar(QString(), QStringLiteral("Access to the selected backup is not granted"), taAdvertencia);
    return false;
}

void TFormRestaurarBackup::BtnAceptarClick() {
    if (Ocupado()) return;
    const QString archivo = edFichBackup->text().trimmed();
    if (!QFileInfo::exists(archivo)) {
        Avisar(QStringLiteral("Warning"), QStringLiteral("The backup file does not exist"), taAdvertencia);
        return;
    }
    // The order matters: a file refused by its type never leads to a password question. Both
    // checks show their own messages, so nothing is added here.
    if (!Es_Backup_Del_Programa() || !Acceso_Permitido()) return;
    const double ultimo = double(Opciones_Admin().UltimoBackup);
    const QDate fecha = Fecha_Archivo(archivo);
    const QString texto_fecha = QLocale(QLocale::English).toString(fecha, QLocale::ShortFormat);
    // Whole days are compared. With a last backup on 10 March, a file dated 9 March needs two
    // confirmations, while one dated 10 March needs just one.
    if (ultimo != 0.0 && Fecha_Opciones(ultimo).date() > fecha) {
        const QString texto_ultimo = QLocale(QLocale::English).toString(Fecha_Opciones(ultimo).date(), QLocale::ShortFormat);
        // Refusing the first question skips the second. Both values go in a single arg call, so a
        // "%2" inside the path isn't replaced.
        if (!Confirmar(QString(),
                       QStringLiteral("This backup is going to be restored\r%1\r\rThe last backup was done on %2, do you "
                                      "still want to start restoring now?")
                           .arg(archivo, texto_ultimo),
                       true, taConfirmacion, tbSiNo) ||
            !Confirmar(QString(),
                       QStringLiteral("Do you still want to restore the backup dated %1 although the last backup was done "
                                      "on %2?")
                           .arg(texto_fecha, texto_ultimo),
                       true, taAdvertencia, tbSiNo))
            return;
    } else if (!Confirmar(QString(),
                          QStringLiteral("This backup is going to be restored\r%1\r\rDo you want to start restoring now?")
                              .arg(archivo),
                          true, taConfirmacion, tbSiNo)) {
        return;
    }
    Empezar_Trabajo(BtnAceptar);
    // Must follow Empezar_Trabajo, so that the restore can be cancelled while it runs.
    BtnCancelar->setEnabled(true);
    m_cancelado = false;
    // Set before the work, so a failed attempt also counts as run; m_hecho alone records success.
    m_ejecutado = true;
    ProgressBar->setValue(0);
    Poner_Cursor(Qt::WaitCursor);
    QString error;
    QStringList sin_login;
    try {
        // The Personal restore fills the list of users without a login; the server restore takes
        // the typed password, empty when the administrator's own opened the archive.
        if (Tipo_Backup_Servidor(archivo) == tTipoBackupServidor::Personal)
            Restaurar_Backup_Personal_Red(m_datos, archivo, Version_Programa(), &sin_login,
                                          Progreso_Cancelable(ProgressBar, m_cancelado));
        else
            Restaurar_Backup_Red(m_datos, archivo, Version_Programa(), Progreso_Cancelable(ProgressBar, m_cancelado),
                                 m_password_backup);
        m_hecho = true;
    } catch (const std::exception& e) {
        // Database exceptions carry their message as a QString; for others, what() is read as
        // UTF-8.
        const auto* bd = dynamic_cast<const tExcepcionBd*>(&e);
        error = bd ? bd->Mensaje() : QString::fromUtf8(e.what());
    }
    // Reached after success and after a caught failure alike, so the password is wiped before any
    // message box waits for the user.
    m_password_backup.fill(QChar(0));
    m_password_backup.clear();
    Restaurar_Cursor();
    Terminar_Trabajo();
    if (m_hecho) {
        Avisar(QStringLiteral("Warning"), QStringLiteral("The restore operation has finished successfully"), taInformacion);
        if (!sin_login.isEmpty())
            Avisar(QStringLiteral("Warning"),
                   QStringLiteral("These users have no login on the server and need a new password:\r\r%1")
                       .arg(sin_login.join(QLatin1Char('\r'))),
                   taAdvertencia);
    } else {
        Avisar(QStringLiteral("Warning"),
               QStringLiteral("An error has been found while restoring the backup:\r\r%1").arg(error), taAdvertencia);
    }
    // The window closes after a failed restore too; only the refusals before the work leave it
    // open for another choice.
    accept();
}

bool Restaurar_Backup_Servidor(const tDatosConexionPostgres& Datos, QWidget* Padre, bool* Hecho) {
    TFormRestaurarBackup f(Datos, Padre);
    f.exec();
    // The outcome comes from the form's own state, since exec() gives the same result for a failed
    // restore as for a good one. Hecho may be null when the caller only needs to know whether a
    // restore was attempted.
    if (Hecho) *Hecho = f.Hecho();
    return f.Ejecutado();
}

}  // namespace Admin
