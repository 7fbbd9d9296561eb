// The folder dialogs of the program and the start-up check of the data folder.
#include "shell/ElegirCarpeta.h"

#include "base/Avisos.h"
#include "base/CarpetaDatos.h"
#include "base/Configuracion.h"
#include "base/Version.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

namespace {
// The folder dialog of the program. Hidden folders are listed, because data folders are often
// kept in one.
QString Dialogo_Carpeta(QWidget* Padre, const QString& Titulo, const QString& Etiqueta, const QString& Inicial) {
    QFileDialog dlg(Padre, Titulo, Inicial);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    dlg.setFilter(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::Drives);
    if (!Etiqueta.isEmpty()) dlg.setLabelText(QFileDialog::LookIn, Etiqueta);
    // Cancelling gives an empty text, and the callers take an empty text as "no folder chosen".
    if (dlg.exec() != QDialog::Accepted) return QString();
    const QStringList elegidas = dlg.selectedFiles();
    return elegidas.isEmpty() ? QString() : QDir::toNativeSeparators(elegidas.first());
}
}  // namespace

// Asks for a folder until one holds data or the user cancels. The result is true only when data
// was found, and only then is the configuration saved; after a cancel it is false and nothing is
// written to the settings here.
bool Comprobar_Carpeta_Datos() {
    bool encontrado = Hay_Datos_En_Carpeta(Directorio_Datos());
    try {
        bool aceptado = true;
        bool avisar = true;
        while (!encontrado && aceptado) {
            if (avisar)
                Avisar(QString(),
                       QStringLiteral("%1 cannot find databases in this directory:\r\r%2")
                           .arg(Titulo_Con_Version(), Directorio_Datos()),
                       taError);
            const QString elegida =
                Elegir_Directorio(QStringLiteral("Select the directory for the program data"), Carpeta_Datos());
            aceptado = !elegida.isEmpty();
            if (!aceptado) break;
            // A path the record cannot hold is refused by its own message; the folder dialog
            // comes back at once, the missing-data message would only repeat the old folder.
            avisar = Asignar_Directorio_Datos(elegida);
            // A refused folder isn't searched for data, so the loop goes round again without the
            // message. An accepted folder without data leaves avisar true, and the message comes
            // before the next dialog.
            encontrado = avisar && Hay_Datos_En_Carpeta(elegida);
        }
    } catch (...) {
        if (encontrado) Guardar_Configuracion();
        throw;
    }
    if (encontrado) Guardar_Configuracion();
    return encontrado;
}

// True only when the data folder was switched to this copy's own and saved. False covers the other
// cases: no other copy's data is named, the user answered No, or the folder could not be assigned.
bool Comprobar_Datos_Otra_Copia() {
    const QString otra = Datos_De_Otra_Copia();
    if (otra.isEmpty()) return false;
    const QString propia = Carpeta_Datos();
    // The question is put only when the other copy's folder really holds data; otherwise there is
    // nothing to choose between and the switch is made without asking.
    if (Hay_Datos_En_Carpeta(otra) &&
        !Confirmar(QString(),
                   QStringLiteral("This copy of the program carries its own data in:\r\r%1\r\rbut its options name "
                                  "the data of another copy of the program:\r\r%2\r\rDo you want to work on this "
                                  "copy's own data? Answer No to go on working on the other copy's data.")
                       .arg(propia, otra),
                   false, taConfirmacion, tbSiNo))
        return false;
    // Assigned before saving, so that a refused folder never leads to a write of the
    // configuration.
    if (!Asignar_Directorio_Datos(propia)) return false;
    Guardar_Configuracion();
    return true;
}

// Cancelling leaves the edit's text as it was, and the focus returns to the edit either way.
// Without an edit the dialog still opens, over the active window, but the choice is dropped.
void Seleccionar_Directorio_Edit(const QString& Etiqueta, const QString& Inicial, QLineEdit* Edit) {
    QWidget* padre = Edit ? Edit->window() : QApplication::activeWindow();
    // QDir turns a relative start folder into a full path, and an empty one into the current
    // directory.
    const QString elegida = Dialogo_Carpeta(padre, QStringLiteral("Directory selection"), Etiqueta,
                                            QDir(Inicial).absolutePath());
    if (!Edit) return;
    if (!elegida.isEmpty()) Edit->setText(elegida);
    Edit->setFocus();
}

// Returns the chosen folder with native separators, or an empty text on cancel. Storing it is left
// to the caller, as Comprobar_Carpeta_Datos does.
QString Elegir_Directorio(const QString& Titulo, const QString& Inicial) {
    return Dialogo_Carpeta(QApplication::activeWindow(), Titulo, QString(), Inicial);
}
