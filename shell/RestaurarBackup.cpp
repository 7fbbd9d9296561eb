// The restore window.
#include "shell/RestaurarBackup.h"

#include "data/BackupFile.h"
#include "data/BackupFilePassword.h"
#include "base/ClavesPrograma.h"
#include "data/IntercambioDatos.h"
#include "base/Seguridad.h"
#include "platform/system/TiposBinarios.h"
#include "base/Avisos.h"
#include "base/CarpetaDatos.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/HacerBackup.h"
#include "shell/Password.h"
#include "base/PasswordDatos.h"
#include "base/UtilFechas.h"
#include "base/Version.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

// Replaces the data folder's files with those of a backup archive, and holds the window that asks
// for it. The window proposes the last backup, checks that the chosen file belongs to this
// program, obtains its password and asks for confirmation. It then closes the data and calls
// Restaurar_Datos, which extracts, checks, upgrades and swaps in that order. Acceso_Permitido has
// to run before the restore because it leaves the archive's key in MiBackup, the object both parts
// share.
Q_LOGGING_CATEGORY(lcRestaurar, "tevo.shell.restore", QtWarningMsg)

namespace {
QString Fecha_Corta(const QDate& Fecha) {
    return Fecha.toString(Formato_Fecha_Corta.isEmpty() ? QStringLiteral("dd/MM/yyyy") : Formato_Fecha_Corta);
}
}  // namespace

// A replaceable step: returning false stops Restaurar_Datos before the swap, and the prepared
// files are deleted.
std::function<bool(const QString&)> Actualizar_Estructura_Restaurada = [](const QString&) { return true; };

// Each step runs only if the one before it succeeded, and a false result or an exception ends in
// the same clean-up. Error may come back empty on failure: extraction and the structure upgrade
// give no text when they merely return false.
bool Restaurar_Datos(TBackupFile& Backup, const QString& Archivo, const QString& Datos, QString* Error) {
    bool ok = false;
    QString error;
    Backup.RestoreMode = rmAll;
    Backup.RestoreFullPath = false;
    // Only the data files themselves come out of the archive, never the engine's companions of
    // the database (see Es_Companero_Bd); the caller's own choice is kept for the others.
    const TRestoreFileEvent elegir = Backup.OnRestoreFile;
    // The caller's handler is captured by copy, since this assignment overwrites the member it
    // came from. Only the file name is tested, so a folder stored with it makes no difference.
    Backup.OnRestoreFile = [elegir](TBackupFile* B, QString& Fichero, int FA, bool& Restaurar) {
        if (Es_Companero_Bd(QFileInfo(Fichero).fileName())) {
            Restaurar = false;
            return;
        }
        if (elegir) elegir(B, Fichero, FA, Restaurar);
    };
    // Puts the caller's handler back on every way out; otherwise a second restore with the same
    // object would wrap this filter in another one.
    const auto devolver = qScopeGuard([&Backup, elegir] { Backup.OnRestoreFile = elegir; });
    try {
        // Into the preparation folder: the live data is not touched until the restored set has
        // been checked and brought up to date.
        ok = Nueva_Preparacion(Datos) && Backup.Restore(Archivo, Carpeta_Preparacion(Datos));
        Punto_Prueba_Interrupcion("restaurar-extraido");
        if (ok) ok = Comprobar_Preparacion(Datos, &error);
        if (ok) ok = Actualizar_Estructura_Restaurada(Carpeta_Preparacion(Datos));
        // The swap comes last because it is the step that replaces the live files; a failure in an
        // earlier step never reaches it.
        if (ok) ok = Intercambiar_Datos(Datos, QString(), &error);
    } catch (const std::exception& e) {
        // Needed because ok may already be true: if the extraction succeeds and the check then
        // throws, ok still holds the extraction's result.
        ok = false;
        error = QString::fromUtf8(e.what());
    }
    if (!ok) {
        // Removes a partly extracted or rejected set, so a failed restore does not leave it lying
        // beside the data.
        QDir(Carpeta_Preparacion(Datos)).removeRecursively();
        if (!error.isEmpty()) {
            qCWarning(lcRestaurar) << "Restore failed:" << error;
            Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Restaurando copia de seguridad: ") + error);
        }
    }
    if (Error) *Error = error;
    return ok;
}

TFormRestaurarBackup::TFormRestaurarBackup(QWidget* Padre) : tFormTrabajoDatos(Padre) {
    setObjectName(QStringLiteral("FormRestaurarBackup"));
    setWindowTitle(QStringLiteral("Restaurar una copia de seguridad"));
    iContextoAyuda = 430;
    MiBackup = new TBackupFile(this);
    MiBackup->setObjectName(QStringLiteral("MiBackup"));
    MiBackup->RestoreMode = rmAll;

    auto* raiz = new QVBoxLayout(this);
    PanelInfo = new QFrame(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setFrameStyle(QFrame::Panel | QFrame::Raised);
    LblInfo = new QLabel(PanelInfo);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setWordWrap(true);
    Marcar_Texto_Programa(LblInfo);
    (new QVBoxLayout(PanelInfo))->addWidget(LblInfo);
    raiz->addWidget(PanelInfo);

    GroupBox1 = Nueva_Caja_Ultimo_Backup(this, raiz, LblFechaUltBackup);
    GroupBox2 = Nueva_Caja_Ruta_Backup(
        this, raiz, "GroupBox2", QStringLiteral(" Copia de seguridad a restaurar "),
        QStringLiteral("Seleccione el fichero que contiene la copia de seguridad con los datos que desea restaurar:"),
        "edFichBackup", Label1, edFichBackup, BtnBuscar);

    BtnRestaurar = new QPushButton(QStringLiteral("&Restaurar"), this);
    BtnRestaurar->setObjectName(QStringLiteral("BtnRestaurar"));
    Crear_Pie(raiz, BtnRestaurar, true);
    resize(520, 360);

    Progreso_En_Barra(*MiBackup, ProgressBar);
    Conectar_Ruta(edFichBackup, BtnBuscar, [this]() { BtnBuscarClick(); }, [this]() { Habilitar_Aceptar(); });
    connect(BtnRestaurar, &QPushButton::clicked, this, [this]() { BtnRestaurarClick(); });
    Preparar_Formulario();
}

TFormRestaurarBackup::~TFormRestaurarBackup() = default;

// Proposes the last backup as the file to restore, but only when its date is not 0.0 and the file
// is still there; otherwise the path field is left as it was.
void TFormRestaurarBackup::FormShow() {
    QFont f = LblFechaUltBackup->font();
    f.setBold(true);
    LblFechaUltBackup->setFont(f);
    LblFechaUltBackup->setText(Texto_Ultimo_Backup(Opciones.dUltimoBackup));
    if (Opciones.dUltimoBackup != 0.0) {
        // The name is not stored anywhere here: it is rebuilt from the backup folder, the naming
        // option and the date, so changing either option since then can make the file go unfound.
        const QString ultimo = QDir(QString(Opciones.sDirBackup))
                                   .filePath(Nombre_Fichero_Backup(Opciones.bNombreBackup == 1,
                                                                   Fecha_Opciones(Opciones.dUltimoBackup).date()));
        if (QFileInfo(ultimo).isFile()) edFichBackup->setText(ultimo);
    }
    LblInfo->setText(QStringLiteral(
        "Warning: if you restore a backup, the current information of the program will be replaced by the information "
        "contained in the backup file.\n\nBe sure to restore the more recent data."));
    Habilitar_Aceptar();
    edFichBackup->setFocus();
    edFichBackup->end(false);
}

// Asks only for some text and no work in progress; whether the file exists is checked on the
// click.
void TFormRestaurarBackup::Habilitar_Aceptar() {
    BtnRestaurar->setEnabled(!Ocupado() && !edFichBackup->text().isEmpty());
}

void TFormRestaurarBackup::BtnBuscarClick() {
    // Browsing starts in the folder of the path already typed, or in the configured backup folder
    // when the field is empty. Cancelling the dialog returns an empty name and keeps the current
    // path.
    const QString inicio = edFichBackup->text().isEmpty() ? Directorio_Inicial(QString(Opciones.sDirBackup), QString())
                                                          : QFileInfo(edFichBackup->text()).absolutePath();
    const QString tipo = QStringLiteral("Backup %1").arg(Titulo_Programa());
    const QString elegido =
        QFileDialog::getOpenFileName(this, QStringLiteral("Select the backup file to restore"), inicio,
                                     QStringLiteral("%1 (*%2)").arg(tipo, QStringLiteral(".bck")));
    if (!elegido.isEmpty()) {
        edFichBackup->setText(QDir::toNativeSeparators(elegido));
        edFichBackup->end(false);
    }
    edFichBackup->setFocus();
}

// Deciphers the archive's header and looks for either of two titles in it. An empty header gives
// an empty m_titulo, which matches neither, so the file is refused.
bool TFormRestaurarBackup::Es_Backup_Del_Programa() {
    QByteArray crudo;
    MiBackup->ReadHeader(edFichBackup->text(), nullptr, crudo);
    m_titulo = crudo.isEmpty() ? QByteArray() : Desencripta(crudo, Clave_Password());
    return m_titulo.contains(QStringLiteral("Backup %1").arg(Titulo_Programa()).toLatin1()) ||
           m_titulo.contains("Backup Colecciones");
}

bool TFormRestaurarBackup::Acceso_Permitido() {
    QByteArray crudo;
    MiBackup->ReadHeader(edFichBackup->text(), nullptr, crudo);
    const QByteArray claro = crudo.isEmpty() ? QByteArray() : Desencripta(crudo, Clave_Password());
    const int p = claro.indexOf(".bck");
    if (p < 0) return false;
    // The position is found in the deciphered header but the cut is made in the raw one, so both
    // must line up byte for byte. With the marker at 20, the password part is the raw bytes from
    // 24 on.
    const QByteArray parte = crudo.mid(p + 4);
    // Drops the key left by an archive tried earlier; one without a password part is then opened
    // with no key.
    MiBackup->BackupPassword.clear();
    if (parte.isEmpty()) return true;
    // The session's password opens it without a question.
    const QByteArray actual = Password_Datos();
    if (!actual.isEmpty() && Password_Backup_Admitida(parte, actual)) {
        MiBackup->BackupPassword = actual;
        return true;
    }
    // Otherwise the user types the password the archive was made with. New archives carry only a
    // verifier of it; those of earlier versions the password's stored form itself.
    for (int intento = 0; intento < 2; ++intento) {
        QString tecleado;
        // Leaving the prompt refuses access at once. A wrong password allows one more try, two in
        // all.
        if (!Pedir_Password_Texto(tecleado, QStringLiteral("Access to a backup"), {}, 0, 1))
            return false;
        const QByteArray guardado = Password_Datos_De(tecleado);
        // The typed text is overwritten as soon as guardado has been derived from it, as nothing
        // below needs it.
        tecleado.fill(QChar(0));
        if (Password_Backup_Admitida(parte, guardado)) {
            // The archive's key is the derived form, not the text the user typed.
            MiBackup->BackupPassword = guardado;
            return true;
        }
        Avisar(QStringLiteral("Access to a backup"), QStringLiteral("The password is not correct."), taAdvertencia);
    }
    return false;
}

// The checks go from file to title to password, and each failure returns with the window still
// open so that another file can be chosen.
void TFormRestaurarBackup::BtnRestaurarClick() {
    if (Ocupado()) return;
    const QString archivo = edFichBackup->text().trimmed();
    if (!QFileInfo(archivo).isFile()) {
        Avisar(QStringLiteral("Warning"), QStringLiteral("The backup file does no exist"), taAdvertencia);
        return;
    }
    if (!Es_Backup_Del_Programa()) {
        Avisar(QStringLiteral("Warning"), QStringLiteral("The selected file is not a backup of this program"), taAdvertencia);
        return;
    }
    if (!Acceso_Permitido()) {
        Avisar(QStringLiteral("Warning"), QStringLiteral("Access to the selected backup is not granted"), taAdvertencia);
        return;
    }
    const QDate dia_archivo = QFileInfo(archivo).lastModified().date();
    const QDateTime ultimo = Fecha_Opciones(Opciones.dUltimoBackup);
    // Compares whole days, taking the file's modification date as the backup's. With a last backup
    // on 10 May and a file of 3 May, two questions follow and a no to either stops; on equal days,
    // or with no valid last date, there is one question.
    if (ultimo.isValid() && ultimo.date() > dia_archivo) {
        if (!Confirmar(QString(),
                       QStringLiteral("This backup is going to be restored\r%1\r\rThe last backup was done on %2, do you still "
                                      "want to start restoring now?")
                           .arg(archivo, Fecha_Corta(ultimo.date())),
                       true, taConfirmacion, tbSiNo) ||
            !Confirmar(QString(),
                       QStringLiteral("Do you still want to restore the backup dated %1 although the last backup was done on %2?")
                           .arg(Fecha_Corta(dia_archivo), Fecha_Corta(ultimo.date())),
                       true, taAdvertencia, tbSiNo))
            return;
    } else if (!Confirmar(QString(),
                          QStringLiteral("This backup is going to be restored\r%1\r\rDo you want to start restoring now?").arg(archivo),
                          true, taConfirmacion, tbSiNo)) {
        return;
    }

    setResult(QDialog::Accepted);
    Empezar_Trabajo(BtnRestaurar);
    bool ok = false;
    QString error;
    {
        // Keeps the data closed until the end of this block, so the result box below appears once
        // it has been released.
        tDatosCerrados cerrados;
        ProgressBar->setValue(0);
        const QString datos = Directorio_Datos();
        MiBackup->RestoreMode = rmAll;
        MiBackup->RestoreFullPath = false;
        ok = Restaurar_Datos(*MiBackup, archivo, datos, &error);
        Terminar_Trabajo();
    }
    // A success is news, not a warning: its box wears the program's name, as the backup's does.
    if (ok)
        Avisar(QString(), QStringLiteral("The restore operation has finished successfully"), taInformacion);
    else
        Avisar(QStringLiteral("Warning"), QStringLiteral("An error has been found while restoring the backup"), taAdvertencia);
    // Closes with Accepted after a failed restore as well; only the message box tells the two
    // cases apart.
    done(QDialog::Accepted);
}
