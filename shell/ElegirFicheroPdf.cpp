// The choice of a PDF export's file.
#include "shell/ElegirFicheroPdf.h"

#include "base/Avisos.h"
#include "base/Configuracion.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

// Runs a modal save dialog starting in the configured PDF folder, stores the folder of the
// accepted file in Opciones, and then asks before an existing file is taken. The folder is stored
// before the overwrite question, so an answer of Rechazado still moves the start folder of the
// next export. Fichero is written only on Hecho and may be null.
tResultadoPdf Elegir_Fichero_Pdf(QWidget* Padre, QString* Fichero) {
    const QString carpeta = Opciones.sDirPdf.Texto();
    QFileDialog dlg(Padre, QStringLiteral("Select a PDF file"));
    dlg.setObjectName(QStringLiteral("SaveDlgPdf"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(QStringLiteral("*.pdf"));
    // Added to a name typed without a suffix: "informe" comes back as "informe.pdf", so the
    // existence check below sees the final name.
    dlg.setDefaultSuffix(QStringLiteral("pdf"));
    // The overwrite question is ours (below), with the program's own box.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!carpeta.isEmpty() && QFileInfo(carpeta).isDir()) dlg.setDirectory(carpeta);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return tResultadoPdf::Cancelado;
    const QString fichero = dlg.selectedFiles().constFirst();
    // The folder is remembered only whole: a folder the configuration cannot hold is not cut.
    const QString nueva = QDir::toNativeSeparators(QFileInfo(fichero).absolutePath());
    // The path is tried on a copy of the option's type: if Asignar refuses it, the option keeps
    // its former folder and the export goes on.
    decltype(Opciones.sDirPdf) prueba{};
    if (!prueba.Asignar(nueva))
        Avisar(QString(),
               QStringLiteral("The folder of this file cannot be remembered for the next PDF file because its name is "
                              "too long:\r%1")
                   .arg(nueva),
               taAdvertencia);
    else
        Opciones.sDirPdf = prueba;
    if (QFileInfo::exists(fichero) &&
        !Confirmar(QString(),
                   QStringLiteral("The selected PDF file already exists:\r%1\r\rDo you want to save the report in this PDF "
                                  "file?")
                       .arg(QDir::toNativeSeparators(fichero)),
                   true, taConfirmacion, tbSiNo))
        return tResultadoPdf::Rechazado;
    if (Fichero) *Fichero = fichero;
    return tResultadoPdf::Hecho;
}
