// The backup window.
#include "shell/HacerBackup.h"

#include "data/BackupFile.h"
#include "data/BackupFilePassword.h"
#include "base/ClavesPrograma.h"
#include "data/IntercambioDatos.h"
#include "data/MantenimientoBd.h"
#include "base/Seguridad.h"
#include "base/Avisos.h"
#include "base/CarpetaDatos.h"
#include "shell/ElegirCarpeta.h"
#include "base/Configuracion.h"
#include "base/PasswordDatos.h"
#include "base/UtilFechas.h"
#include "shell/UtilSistema.h"
#include "base/Version.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the backup window and runs the backup, along with the date, path and box helpers declared
// for sharing. FormShow fills the controls from Opciones, and the signals wired in the constructor
// keep the file name and the accept button in step with the user's choices. BtnAceptarClick
// settles every question first, then marks the window busy, holds the databases closed and gives
// MiBackup the list of files, repeating a failed run for as long as the user agrees. Opciones is
// shared with the rest of the program, and the last backup's date and folder change there only
// after a successful run.
QString Nombre_Fichero_Backup(bool Sin_Fecha, const QDate& Fecha) {
    QString r = QStringLiteral("Backup %1 %2").arg(Titulo_Programa(), Texto_Version().left(4));
    // Month and day are padded with zeros so that names sort by date: 5 March 2024 adds "
    // 2024-03-05".
    if (!Sin_Fecha) r += QString::asprintf(" %.4d-%.2d-%.2d", Fecha.year(), Fecha.month(), Fecha.day());
    return r + QStringLiteral(".bck");
}

namespace {
// Day zero for both conversions below, built on first use. They must share it, or a date would not
// survive being stored and read back.
const QDateTime& Origen_Fechas() {
    static const QDateTime o(QDate(1899, 12, 30), QTime(0, 0));
    return o;
}

// The padlock pictures: closed (protected) or open.
QPixmap Candado(bool Cerrado, const QColor& Fondo) {
    QPixmap p(32, 32);
    p.fill(Fondo);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(90, 90, 90), 3));
    g.setBrush(Qt::NoBrush);
    // QPainter counts angles in sixteenths of a degree, so 180 * 16 is the upper half circle.
    g.drawArc(QRectF(9, Cerrado ? 3 : 0, 14, 16), 0, 180 * 16);
    // In the open padlock the left leg stops at 10, short of the body that starts at 14, so the
    // shackle looks lifted. The right leg reaches 15 in both pictures, and the body, drawn last,
    // covers its end.
    g.drawLine(QPointF(9, Cerrado ? 11 : 8), QPointF(9, Cerrado ? 15 : 10));
    g.drawLine(QPointF(23, Cerrado ? 11 : 8), QPointF(23, 15));
    g.setPen(QPen(QColor(120, 80, 0), 1));
    g.setBrush(Cerrado ? QColor(220, 170, 30) : QColor(160, 200, 120));
    g.drawRoundedRect(QRectF(5, 14, 22, 15), 3, 3);
    return p;
}
}  // namespace

// A value of 0 gives an invalid date, not day zero. Otherwise the fraction is the part of the day:
// 1.5 becomes 129600000 ms, which is 31 December 1899 at 12:00. Rounding to a whole millisecond
// absorbs the inexactness of the double.
QDateTime Fecha_Opciones(double Valor) {
    if (Valor == 0.0) return QDateTime();
    return Origen_Fechas().addMSecs(qRound64(Valor * 86400000.0));
}

// The inverse of Fecha_Opciones. An invalid date gives 0, because msecsTo returns 0 for it, so
// "never" survives the round trip.
double Valor_Fecha_Opciones(const QDateTime& Fecha) {
    return double(Origen_Fechas().msecsTo(Fecha)) / 86400000.0;
}

QString Texto_Ultimo_Backup(double Valor) {
    if (Valor == 0.0) return QStringLiteral("No backup available");
    const QDateTime f = Fecha_Opciones(Valor);
    return Fecha_Hora_Texto(f) + QStringLiteral(" (%1)").arg(Texto_Dias_Relativo(false, f, QDateTime::currentDateTime()).toLower());
}

// Blanks around the path and the letter's case do not matter: " b:/x" becomes "B:/X" and counts.
// The size test comes first so that an empty or one-letter path is not indexed past its end.
bool Es_Carpeta_Disquete(const QString& Carpeta) {
    const QString c = Carpeta.trimmed().toUpper();
    return c.size() >= 2 && (c[0] == QLatin1Char('A') || c[0] == QLatin1Char('B')) && c[1] == QLatin1Char(':');
}

// The label is handed back through Fecha so that the caller can fill it in later. Ventana owns the
// box and the box owns the label, so the caller deletes neither.
QGroupBox* Nueva_Caja_Ultimo_Backup(QWidget* Ventana, QVBoxLayout* Raiz, QLabel*& Fecha) {
    auto* caja = new QGroupBox(QStringLiteral(" Última copia de seguridad "), Ventana);
    caja->setObjectName(QStringLiteral("GroupBox1"));
    Fecha = new QLabel(caja);
    Fecha->setObjectName(QStringLiteral("LblFechaUltBackup"));
    Marcar_Texto_Programa(Fecha);
    (new QVBoxLayout(caja))->addWidget(Fecha);
    Raiz->addWidget(caja);
    return caja;
}

// Etiqueta, Edit and Buscar are outputs, owned by the box through Qt's parent chain. Nothing is
// connected here; the caller wires the edit and the button, as the constructor below does with
// Conectar_Ruta.
QGroupBox* Nueva_Caja_Ruta_Backup(QWidget* Ventana, QVBoxLayout* Raiz, const char* Nombre, const QString& Titulo,
                                  const QString& Texto, const char* Nombre_Edit, QLabel*& Etiqueta, QLineEdit*& Edit,
                                  QPushButton*& Buscar) {
    auto* caja = new QGroupBox(Titulo, Ventana);
    caja->setObjectName(QString::fromLatin1(Nombre));
    Etiqueta = new QLabel(Texto, caja);
    Etiqueta->setObjectName(QStringLiteral("Label1"));
    Etiqueta->setWordWrap(true);
    Edit = new QLineEdit(caja);
    Edit->setObjectName(QString::fromLatin1(Nombre_Edit));
    Buscar = new QPushButton(QStringLiteral("&Buscar"), caja);
    Buscar->setObjectName(QStringLiteral("BtnBuscar"));
    auto* v = new QVBoxLayout(caja);
    v->addWidget(Etiqueta);
    auto* h = new QHBoxLayout;
    h->addWidget(Edit, 1);
    h->addWidget(Buscar);
    v->addLayout(h);
    Raiz->addWidget(caja);
    return caja;
}

// The callback keeps the bare pointer, so Barra must outlive every later run of Backup. The
// callback's bool argument is left as it arrives. Setting OnProgress replaces any earlier handler.
void Progreso_En_Barra(TBackupFile& Backup, QProgressBar* Barra) {
    Backup.OnProgress = [Barra](TBackupFile*, const QString&, TPercentage Porcentaje, bool&) {
        Barra->setValue(Porcentaje);
    };
}

TFormHacerBackup::TFormHacerBackup(QWidget* Padre) : tFormTrabajoDatos(Padre) {
    setObjectName(QStringLiteral("FormHacerBackup"));
    setWindowTitle(QStringLiteral("Realizar una copia de seguridad"));
    iContextoAyuda = 420;
    // The window is the parent and deletes the object, which therefore keeps its settings between
    // runs in the same window.
    MiBackup = new TBackupFile(this);
    MiBackup->setObjectName(QStringLiteral("MiBackup"));
    MiBackup->SetBackupMode(bmAll);
    MiBackup->CompressionLevel = clMax;
    MiBackup->RestoreMode = rmAll;
    MiBackup->MaxSize = 0;

    auto* raiz = new QVBoxLayout(this);
    GroupBox1 = Nueva_Caja_Ultimo_Backup(this, raiz, LblFechaUltBackup);

    GroupBox2 = new QGroupBox(QStringLiteral(" Seguridad de los datos "), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    ImgCandado = new QLabel(GroupBox2);
    ImgCandado->setObjectName(QStringLiteral("ImgCandado"));
    ImgCandado->setFixedSize(32, 32);
    LblCandado = new QLabel(GroupBox2);
    LblCandado->setObjectName(QStringLiteral("LblCandado"));
    Marcar_Texto_Programa(LblCandado);
    auto* h2 = new QHBoxLayout(GroupBox2);
    h2->addWidget(ImgCandado);
    h2->addWidget(LblCandado, 1);
    raiz->addWidget(GroupBox2);

    GroupBox3 = Nueva_Caja_Ruta_Backup(
        this, raiz, "GroupBox3", QStringLiteral(" Directorio destino "),
        QStringLiteral("&Seleccione el directorio donde desea guardar una copia de seguridad de los datos del programa:"),
        "edDirBackup", Label1, edDirBackup, BtnBuscar);
    Label1->setBuddy(edDirBackup);
    BtnBuscar->setToolTip(QStringLiteral("Select a directory"));

    rgNombreFich = new QGroupBox(QStringLiteral(" El nombre del fichero "), this);
    rgNombreFich->setObjectName(QStringLiteral("rgNombreFich"));
    rbConFecha = new QRadioButton(QStringLiteral("C&ontiene la fecha de hoy"), rgNombreFich);
    rbConFecha->setObjectName(QStringLiteral("rbConFecha"));
    rbSinFecha = new QRadioButton(QStringLiteral("&No contiene la fecha de hoy"), rgNombreFich);
    rbSinFecha->setObjectName(QStringLiteral("rbSinFecha"));
    LblNombreFich = new QLabel(rgNombreFich);
    LblNombreFich->setObjectName(QStringLiteral("LblNombreFich"));
    Marcar_Texto_Programa(LblNombreFich);
    auto* v4 = new QVBoxLayout(rgNombreFich);
    v4->addWidget(rbConFecha);
    v4->addWidget(rbSinFecha);
    v4->addWidget(LblNombreFich);
    raiz->addWidget(rgNombreFich);

    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    // Crear_Pie creates ProgressBar, which is null until then, so it must come before
    // Progreso_En_Barra. It also adds the bottom row to the layout, so the boxes above have to be
    // in place already.
    Crear_Pie(raiz, BtnAceptar, true);
    resize(520, 420);

    Progreso_En_Barra(*MiBackup, ProgressBar);
    // Each change of the path runs Habilitar_Aceptar, which uses BtnAceptar, so the button must
    // exist before this connection.
    Conectar_Ruta(edDirBackup, BtnBuscar, [this]() { BtnBuscarClick(); }, [this]() { Habilitar_Aceptar(); });
    // The clicked signal answers the user alone; setChecked does not emit it, which is why
    // FormShow calls Calcular_Nombre itself.
    connect(rbConFecha, &QRadioButton::clicked, this, [this]() { Calcular_Nombre(); });
    connect(rbSinFecha, &QRadioButton::clicked, this, [this]() { Calcular_Nombre(); });
    connect(BtnAceptar, &QPushButton::clicked, this, [this]() { BtnAceptarClick(); });
    Preparar_Formulario();
}

TFormHacerBackup::~TFormHacerBackup() = default;

void TFormHacerBackup::FormShow() {
    edDirBackup->setText(QString(Opciones.sDirBackup));
    // The stored choice counts only when the user has asked for parameters to be remembered. Any
    // value other than 1 selects the name with the date.
    const int eleccion = Opciones.fRecordarParametros ? Opciones.bNombreBackup : 0;
    (eleccion == 1 ? rbSinFecha : rbConFecha)->setChecked(true);
    Calcular_Nombre();
    // Setting the path above signals only if the text changes. With an empty stored folder nothing
    // would fire, and the button would stay enabled without this call.
    Habilitar_Aceptar();
    for (QLabel* l : {LblFechaUltBackup, LblCandado, LblNombreFich}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    const bool protegido = Opciones.fPasswordGuardado != 0;
    ImgCandado->setPixmap(Candado(protegido, GroupBox2->palette().color(QPalette::Window)));
    LblCandado->setText(protegido ? QStringLiteral("The backup will be protected with the current password")
                                  : QStringLiteral("The backup will be unprotected"));
    LblFechaUltBackup->setText(Texto_Ultimo_Backup(Opciones.dUltimoBackup));
    // With no folder the user has to type one first; otherwise the focus goes to the button, ready
    // to start.
    if (edDirBackup->text().isEmpty())
        edDirBackup->setFocus();
    else
        BtnAceptar->setFocus();
}

// The busy test keeps a change of the path during the work from enabling the button that
// Empezar_Trabajo has disabled.
void TFormHacerBackup::Habilitar_Aceptar() { BtnAceptar->setEnabled(!Ocupado() && !edDirBackup->text().isEmpty()); }

void TFormHacerBackup::Calcular_Nombre() {
    LblNombreFich->setText(Nombre_Fichero_Backup(rbSinFecha->isChecked(), QDate::currentDate()));
}

// The date is taken at the moment of the call, not from the label, so the path follows today's
// date.
QString TFormHacerBackup::Fichero_Backup() const {
    return QDir(edDirBackup->text().trimmed()).filePath(Nombre_Fichero_Backup(rbSinFecha->isChecked(), QDate::currentDate()));
}

// Browsing starts from the folder in the edit, or from the stored one when the edit is empty.
void TFormHacerBackup::BtnBuscarClick() {
    Seleccionar_Directorio_Edit(QStringLiteral("Select the destination directory for the backup file"),
                                Directorio_Inicial(edDirBackup->text().isEmpty() ? QString(Opciones.sDirBackup)
                                                                                 : edDirBackup->text(),
                                                   QString()),
                                edDirBackup);
}

// Everything that can make the user give up is settled before Empezar_Trabajo, so an early return
// leaves the databases open and the window usable.
void TFormHacerBackup::BtnAceptarClick() {
    if (Ocupado()) return;
    const quint8 eleccion = rbSinFecha->isChecked() ? 1 : 0;
    // The naming choice is saved only when it differs, and before the other questions, so it is
    // kept even if the backup is then abandoned.
    if (eleccion != Opciones.bNombreBackup) {
        Opciones.bNombreBackup = eleccion;
        Guardar_Configuracion();
    }
    const QString carpeta = edDirBackup->text().trimmed();
    // A path that names a plain file also fails this test. mkpath creates missing parent folders
    // too.
    if (!QFileInfo(carpeta).isDir()) {
        if (!Confirmar(QStringLiteral("Warning"),
                       QStringLiteral("The following directory does not exist:\r%1\r\rDo you want to create it?").arg(carpeta),
                       true, taConfirmacion, tbSiNo))
            return;
        if (!QDir().mkpath(carpeta)) {
            Avisar(QStringLiteral("Error"), QStringLiteral("The following directory cannot be created:\r\r%1").arg(carpeta),
                   taAdvertencia);
            return;
        }
    }
    // The window may have stayed open past midnight, so the label is brought up to date before the
    // path is built.
    Calcular_Nombre();
    const QString archivo = Fichero_Backup();
    if (QFileInfo::exists(archivo) &&
        !Confirmar(QStringLiteral("Warning"),
                   QStringLiteral("This backup file already exists:\r%1\r\rDo you want overwrite it?").arg(archivo), true,
                   taConfirmacion, tbSiNo))
        return;
    // The block key comes from the password as typed; the start-up may not have asked it.
    if (Opciones.fPasswordGuardado && !Hay_Password_Sesion() &&
        !Pedir_Password_Programa(QStringLiteral("Backup of the data")))
        return;

    setResult(QDialog::Accepted);
    Empezar_Trabajo(BtnAceptar);
    {
        // The lifetime of this object spans the whole work: the databases reopen at the end of the
        // block, while the window still exists and before done closes it.
        tDatosCerrados cerrados;
        const QString datos = Directorio_Datos();
        Borrar_Ficheros_Obsoletos_Bd(datos, QStringLiteral("Bd*"), false);
        // The title: the archive's name enciphered under the internal key, and, when a password
        // is stored, a verifier of the block key (never the key itself, which would let anyone
        // holding the archive decipher it).
        MiBackup->BackupTitle = Encripta(QFileInfo(archivo).fileName().toLatin1(), Clave_Password());
        // MiBackup outlives this call, so the password is cleared first and set only when one is
        // stored. The verifier is computed from it, so the assignment has to come before the
        // addition to the title.
        MiBackup->BackupPassword.clear();
        if (Opciones.fPasswordGuardado) {
            MiBackup->BackupPassword = Password_Datos();
            MiBackup->BackupTitle += Verificador_Password_Backup(MiBackup->BackupPassword);
        }
        ProgressBar->setValue(0);
        // Set on every run, since the folder may have changed: "A:/copias" gives 1440000 and
        // "C:/copias" gives 0.
        MiBackup->MaxSize = Es_Carpeta_Disquete(carpeta) ? 1440000 : 0;
        QStringList lista;
        // The folder is listed after the clean-up call above, so the list reflects what that
        // leaves there.
        for (const QString& n : Ficheros_Datos(datos)) lista << QDir(datos).filePath(n);
        // The loop ends on a successful run or when the user declines to try again; in the second
        // case the recorded date and folder stay as they were.
        for (;;) {
            // Backup returns True only for an archive written, closed and read back complete;
            // a failed run leaves no file behind.
            if (MiBackup->Backup(lista, archivo)) {
                Opciones.dUltimoBackup = Valor_Fecha_Opciones(QDateTime::currentDateTime());
                // The folder is kept too, so that the restore window finds this archive.
                Opciones.sDirBackup = carpeta;
                // The archive is already written here, so a failure to save the configuration is
                // shown and the success is still announced. Letting the exception out would skip
                // Terminar_Trabajo and leave the window busy.
                try {
                    Guardar_Configuracion();
                } catch (const std::exception& e) {
                    Avisar(QString(), QString::fromUtf8(e.what()), taError);
                }
                Avisar(QString(), QStringLiteral("The backup operation has finished successfully"), taInformacion);
                break;
            }
            if (!Confirmar(QString(), QStringLiteral("The backup has not been completed.\r\rDo you want to make the backup again?"),
                           true, taConfirmacion, tbSiNo))
                break;
        }
        Terminar_Trabajo();
    }
    // The result is Accepted even when a retry was declined. Hacer_Backup ignores it, so it must
    // not be read as proof that an archive exists.
    done(QDialog::Accepted);
}

void Hacer_Backup() {
    TFormHacerBackup f(QApplication::activeWindow());
    f.exec();
}
