// The song's file on disk.
#include "catalogues/music/FicheroCancion.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "base/Avisos.h"
#include "base/UtilFicheros.h"
#include "shell/AbrirDocumento.h"

#include <QAction>

// Both functions work on the dataset's current record and build the path from sPath and sFichero;
// the first tests it on disk to set the action, the second goes straight to opening it and reports
// a failure.
void Actualizar_Accion_Fichero_Cancion(QAction& Accion, tDataset* D) {
    // With no dataset or a closed one, the action keeps its previous state and hint.
    if (!D || !D->Active()) return;
    const bool hay = !D->IsEmpty();
    const QString fichero = hay ? D->FieldByName(QStringLiteral("sFichero")).AsString() : QString();
    // The order matters: without a record or a file name, the disk is not consulted.
    const bool existe = hay && !fichero.isEmpty() &&
                        Existe_Fichero(Componer_Ruta(D->FieldByName(QStringLiteral("sPath")).AsString(), fichero));
    Accion.setEnabled(existe);
    if (existe)
        Accion.setToolTip(QStringLiteral("Open this file: %1").arg(fichero));
    else if (!hay || D->FieldByName(QStringLiteral("sFichero")).IsNull())
        Accion.setToolTip(QStringLiteral("Open the file with the associated program"));
    else
        Accion.setToolTip(QStringLiteral("This file does not exist: %1").arg(fichero));
}

void Abrir_Fichero_Cancion(tDataset* D) {
    if (!D || !D->Active() || D->IsEmpty()) return;
    // Shown by the desktop as a document; a program is never run from a record.
    const QString ruta = Componer_Ruta(D->FieldByName(QStringLiteral("sPath")).AsString(),
                                       D->FieldByName(QStringLiteral("sFichero")).AsString());
    // The file may have vanished since the action was enabled, so failure is handled here too.
    if (!Abrir_Documento(ruta, QString(), QString(), 1))
        Avisar(QString(), QStringLiteral("This file cannot be opened: %1").arg(ruta), taAdvertencia);
}
