// The data folder and the folder dialogs.
#include "shell/CarpetaDatos.h"

#include "data/EstructuraBd.h"
#include "platform/system/TiposBinarios.h"
#include "shell/Avisos.h"
#include "shell/CarpetaPrograma.h"
#include "shell/Configuracion.h"
#include "shell/UtilFicheros.h"
#include "shell/Version.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {
// Finds, checks and stores the data folder, and asks for folders through one shared dialog.
// Comprobar_Carpeta_Datos tests the stored folder and, until data is found or the user cancels,
// asks for another with Elegir_Directorio and stores it through Asignar_Directorio_Datos. The
// shared state is Opciones.sDirectorioDatos: a pick that fits replaces it before its contents are
// checked, but the configuration is saved only once data is found. The length limit comes from
// that field's own type, so it follows the record.
constexpr int kMaximoRuta = decltype(Opciones.sDirectorioDatos)::Capacidad;

// The folder dialog of the program. Hidden folders are listed, because data folders are often
// kept in one.
QString Dialogo_Carpeta(QWidget* Padre, const QString& Titulo, const QString& Etiqueta, const QString& Inicial) {
    QFileDialog dlg(Padre, Titulo, Inicial);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    dlg.setFilter(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::Drives);
    if (!Etiqueta.isEmpty()) dlg.setLabelText(QFileDialog::LookIn, Etiqueta);
    // An empty result means cancelled; the callers below depend on that.
    if (dlg.exec() != QDialog::Accepted) return QString();
    const QStringList elegidas = dlg.selectedFiles();
    return elegidas.isEmpty() ? QString() : QDir::toNativeSeparators(elegidas.first());
}
}  // namespace

QString Directorio_Datos() { return Opciones.sDirectorioDatos.Texto(); }

QString Carpeta_Datos() { return QDir::toNativeSeparators(Componer_Ruta(Carpeta_Programa(), QStringLiteral("Datos"))); }

bool Directorio_Datos_Almacenable(const QString& Carpeta, QString* Motivo) {
    bool sin_perdida = true;
    // The limit applies to the converted bytes, the form whose size is compared below; a path of
    // exactly kMaximoRuta bytes still fits.
    const QByteArray ansi = Texto_A_Ansi(Carpeta, &sin_perdida);
    QString motivo;
    if (!sin_perdida)
        motivo = QStringLiteral("The path of the folder has characters that the program can not store "
                                "(only Western European characters are allowed).");
    else if (ansi.size() > kMaximoRuta)
        motivo = QStringLiteral("The path of the folder is too long: it has %1 characters and the program can "
                                "store at most %2.")
                     .arg(ansi.size())
                     .arg(kMaximoRuta);
    // Motivo may be null when only the answer matters; for an accepted folder it is set to an
    // empty text.
    if (Motivo) *Motivo = motivo;
    return motivo.isEmpty();
}

bool Asignar_Directorio_Datos(const QString& Carpeta) {
    QString motivo;
    if (!Directorio_Datos_Almacenable(Carpeta, &motivo)) {
        Avisar(QString(),
               QStringLiteral("This folder can not be used for the program data:\r\r%1\r\r%2\r\rPlease choose "
                              "a folder with a shorter path.")
                   .arg(Carpeta, motivo),
               taError);
        return false;
    }
    // This changes only the record in memory; saving is left to the caller.
    Opciones.sDirectorioDatos.Asignar(Carpeta);
    return true;
}

bool Hay_Datos_En_Carpeta(const QString& Carpeta) {
    // QDir takes an empty path as the current directory, so without this test data lying there
    // would count as found.
    if (Carpeta.trimmed().isEmpty()) return false;
    const QDir dir(Carpeta);
    return QFileInfo(dir.filePath(Nombre_Paquete_Datos)).isFile() || QFileInfo(dir.filePath(QLatin1String(NOMBRE_FICHERO_BD))).isFile();
}

bool Comprobar_Carpeta_Datos() {
    bool encontrado = Hay_Datos_En_Carpeta(Directorio_Datos());
    try {
        bool aceptado = true;
        bool avisar = true;
        while (!encontrado && aceptado) {
            if (avisar)
                Avisar(QString(),
                       QStringLiteral("%1 can not find databases in this directory:\r\r%2")
                           .arg(Titulo_Con_Version(), Directorio_Datos()),
                       taError);
            const QString elegida =
                Elegir_Directorio(QStringLiteral("Select the directory for the program data"), Carpeta_Datos());
            aceptado = !elegida.isEmpty();
            // After a cancel the last folder that fitted stays in Opciones, unsaved, and the
            // result is false.
            if (!aceptado) break;
            // A path the record cannot hold is refused by its own message; the folder dialog
            // comes back at once, the missing-data message would only repeat the old folder.
            avisar = Asignar_Directorio_Datos(elegida);
            // A folder that was stored but holds no data leaves avisar true, so the next message
            // names this new folder.
            encontrado = avisar && Hay_Datos_En_Carpeta(elegida);
        }
    } catch (...) {
        if (encontrado) Guardar_Configuracion();
        throw;
    }
    // A folder that was right from the start skips the loop and is saved too.
    if (encontrado) Guardar_Configuracion();
    return encontrado;
}

QString Directorio_Inicial(const QString& Primero, const QString& Segundo) {
    // Linux has no critical-error boxes for empty removable drives: an unreachable path simply
    // does not exist here, and the next candidate is tried.
    QString r;
    for (const QString& candidato : {Primero, Segundo}) {
        QString c = candidato.trimmed();
        if (c.isEmpty()) continue;
        const QFileInfo fi(c);
        // A candidate may name a file, in which case its folder is used: /a/b.txt becomes /a.
        if (fi.isFile()) c = fi.absolutePath();
        if (!c.isEmpty() && QFileInfo(c).isDir()) {
            r = c;
            break;
        }
    }
    // The last resort when neither candidate leads to an existing folder.
    if (r.isEmpty()) r = Carpeta_Programa();
    r = QDir::toNativeSeparators(r);
    // The result ends in one separator, so callers can append a file name; a root such as "/" is
    // not doubled.
    if (!r.endsWith(QDir::separator())) r += QDir::separator();
    return r;
}

void Seleccionar_Directorio_Edit(const QString& Etiqueta, const QString& Inicial, QLineEdit* Edit) {
    QWidget* padre = Edit ? Edit->window() : QApplication::activeWindow();
    const QString elegida = Dialogo_Carpeta(padre, QStringLiteral("Directory selection"), Etiqueta,
                                            QDir(Inicial).absolutePath());
    if (!Edit) return;
    // Cancelling keeps the text of the field; the focus goes back to it either way.
    if (!elegida.isEmpty()) Edit->setText(elegida);
    Edit->setFocus();
}

// The empty label leaves the dialog's standard wording in place.
QString Elegir_Directorio(const QString& Titulo, const QString& Inicial) {
    return Dialogo_Carpeta(QApplication::activeWindow(), Titulo, QString(), Inicial);
}
