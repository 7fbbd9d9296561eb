// The administration program's backup window.
#include "servertool/HacerBackup.h"

#include "base/Avisos.h"
#include "base/Cursores.h"
#include "data/BackupServidorRed.h"
#include "platform/db/ExcepcionBd.h"
#include "servertool/ComunAdmin.h"
#include "servertool/OpcionesAdmin.h"
#include "shell/HacerBackup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace Admin {

// The returned function keeps the pointer Barra and a reference to the caller's flag, so both must
// outlive the task it is handed to. BtnAceptarClick passes its own ProgressBar and m_cancelado,
// which live as long as the window.
std::function<bool(int)> Progreso_Cancelable(QProgressBar* Barra, const bool& Cancelado) {
    return [Barra, &Cancelado](int Porcentaje) {
        Barra->setValue(Porcentaje);
        // The cancel button stays live while the server works.
        QApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        // Read after the pending events have run: a click on cancel handled in that call already
        // gives false for this same step.
        return !Cancelado;
    };
}

TFormHacerBackup::TFormHacerBackup(const tDatosConexionPostgres& Datos, QWidget* Padre)
    : tFormTrabajoDatos(Padre), m_datos(Datos) {
    setObjectName(QStringLiteral("FormHacerBackup"));
    setWindowTitle(QStringLiteral("Realizar una copia de seguridad"));
    iContextoAyuda = AYUDA;
    auto* raiz = new QVBoxLayout(this);
    // This call and the next one fill the member pointers passed to them, which are null until
    // then, so both must come before the lines that use those widgets.
    GroupBox1 = Nueva_Caja_Ultimo_Backup(this, raiz, LblFechaUltBackup);
    GroupBox2 = Nueva_Caja_Ruta_Backup(
        this, raiz, "GroupBox2", QStringLiteral(" Directorio destino "),
        QStringLiteral("&Seleccione el directorio donde desea guardar una copia de seguridad de los datos del programa:"),
        "edDirBackup", Label1, edDirBackup, BtnDirBackup);
    BtnDirBackup->setObjectName(QStringLiteral("BtnDirBackup"));
    BtnDirBackup->setToolTip(QStringLiteral("Select a folder"));
    Label1->setBuddy(edDirBackup);
    LblNombreFich = new QLabel(this);
    LblNombreFich->setObjectName(QStringLiteral("LblNombreFich"));
    QFont f = LblNombreFich->font();
    f.setBold(true);
    LblNombreFich->setFont(f);
    LblFechaUltBackup->setFont(f);
    raiz->addWidget(LblNombreFich);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setToolTip(QStringLiteral("Make the backup of the data"));
    BtnAceptar->setEnabled(false);
    Crear_Pie(raiz, BtnAceptar, true);
    resize(520, 300);
    Conectar_Ruta(edDirBackup, BtnDirBackup, [this] { BtnDirBackupClick(); }, [this] { Habilitar_Aceptar(); });
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    // A click while Ocupado() holds sets the flag, and the next progress call returns false to the
    // backup routine; a click at any other time leaves it false.
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { m_cancelado = Ocupado(); });
    Preparar_Formulario();
}

void TFormHacerBackup::FormShow() {
    // A stored folder that no longer exists gives way to the executable's folder. The box must be
    // filled before the next two calls, since both read it.
    edDirBackup->setText(Carpeta_Valida(Opciones_Admin().CarpetaBackup.Texto(), QString()));
    Actualizar_Nombre_Fichero();
    Habilitar_Aceptar();
    LblFechaUltBackup->setText(Texto_Ultimo_Backup(double(Opciones_Admin().UltimoBackup)));
    if (edDirBackup->text().isEmpty())
        edDirBackup->setFocus();
    else
        BtnAceptar->setFocus();
}

void TFormHacerBackup::Actualizar_Nombre_Fichero() {
    LblNombreFich->setText(Nombre_Backup_Servidor(false, QDate::currentDate(), Version_Programa()));
    // filePath adds a separator only where the folder lacks one: "/srv/copias" and "/srv/copias/"
    // give the same path.
    Fichero_Backup = QDir(edDirBackup->text().trimmed()).filePath(LblNombreFich->text());
}

void TFormHacerBackup::Habilitar_Aceptar() {
    // Blanks alone count as no folder. Whether the folder exists is not tested here, because
    // BtnAceptarClick offers to create it.
    BtnAceptar->setEnabled(!Ocupado() && !edDirBackup->text().trimmed().isEmpty());
}

void TFormHacerBackup::BtnDirBackupClick() {
    Seleccionar_Carpeta(QStringLiteral("Select the destination folder for the backup file"),
                        Carpeta_Valida(edDirBackup->text(), QString()), edDirBackup);
}

void TFormHacerBackup::BtnAceptarClick() {
    // The progress function runs the event loop during the backup, so a second click could enter
    // here while the first is still working.
    if (Ocupado()) return;
    const QString carpeta = edDirBackup->text().trimmed();
    if (!QFileInfo(carpeta).isDir()) {
        if (!Confirmar(QStringLiteral("Warning"),
                       QStringLiteral("The following folder does not exist:\r%1\r\rDo you want to create it?").arg(carpeta),
                       true, taConfirmacion, tbSiNo))
            return;
        // mkpath also creates missing parent folders. It fails when a file already has that name,
        // and the window then stays open for another choice.
        if (!QDir().mkpath(carpeta)) {
            Avisar(QStringLiteral("Error"), QStringLiteral("The following folder cannot be created:\r\r%1").arg(carpeta),
                   taAdvertencia);
            return;
        }
    }
    // An edit of the folder box refreshes just the button, so the path is built again from the
    // present text, and from today's date if the window stayed open past midnight.
    Actualizar_Nombre_Fichero();
    if (QFileInfo::exists(Fichero_Backup) &&
        !Confirmar(QStringLiteral("Warning"),
                   QStringLiteral("The following backup file already exists:\r%1\r\rDo you want to overwrite it?")
                       .arg(Fichero_Backup),
                   true, taConfirmacion, tbSiNo))
        return;
    // Stored as an absolute path, and before the work starts, so the chosen folder is kept even if
    // the backup fails or is cancelled.
    Opciones_Admin().CarpetaBackup = QFileInfo(Fichero_Backup).absolutePath();
    Grabar_Opciones_Admin();
    Empezar_Trabajo(BtnAceptar);
    // Cancel stops the work instead of closing the window.
    BtnCancelar->setEnabled(true);
    // A true left by an earlier run would stop this one at its first progress call.
    m_cancelado = false;
    Poner_Cursor(Qt::WaitCursor);
    // Three ways out: the archive is written, the work is cancelled, or the administrator declines
    // another try. Each new try writes to the same Fichero_Backup.
    for (;;) {
        ProgressBar->setValue(0);
        try {
            Hacer_Backup_Red(m_datos, Fichero_Backup, Progreso_Cancelable(ProgressBar, m_cancelado));
            m_hecho = true;
            break;
        } catch (const std::exception& e) {
            // Tested first, so that stopping on request is not reported as a failure with an offer
            // to repeat.
            if (m_cancelado) break;
            Restaurar_Cursor();
            const auto* bd = dynamic_cast<const tExcepcionBd*>(&e);
            const bool otra = Confirmar(QString(),
                                        QStringLiteral("The backup has not been completed.\r\r%1\r\rDo you want to make "
                                                       "the backup again?")
                                            .arg(bd ? bd->Mensaje() : QString::fromUtf8(e.what())),
                                        true, taConfirmacion, tbSiNo);
            // Set again even when the answer is no, because the Restaurar_Cursor after the loop
            // undoes one Poner_Cursor on every way out.
            Poner_Cursor(Qt::WaitCursor);
            if (!otra) break;
        }
    }
    Restaurar_Cursor();
    Terminar_Trabajo();
    // m_hecho goes first: if cancel is pressed too late to stop the routine and it returns
    // normally, the backup counts as done. After a declined retry neither message appears, as the
    // question already showed the error.
    if (m_hecho) Avisar(QString(), QStringLiteral("The backup operation has finished successfully"), taInformacion);
    else if (m_cancelado) Avisar(QString(), QStringLiteral("The backup was cancelled; no file was written."), taInformacion);
    // Only a complete archive counts as the last backup.
    if (m_hecho) accept();
    else reject();
}

bool Hacer_Backup_Servidor(const tDatosConexionPostgres& Datos, QWidget* Padre) {
    TFormHacerBackup f(Datos, Padre);
    f.exec();
    return f.Hecho();
}

}  // namespace Admin
