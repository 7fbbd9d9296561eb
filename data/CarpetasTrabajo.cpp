// The work folders under the program folder.
#include "data/CarpetasTrabajo.h"

#include "shell/CarpetaPrograma.h"
#include "shell/UtilFicheros.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTrabajo, "tevo.data.workfolders", QtWarningMsg)

namespace {
void Vaciar(const QString& carpeta) {
    QDir dir(carpeta);
    if (!dir.exists()) return;
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!dir.remove(f)) qCWarning(lcTrabajo) << "Could not delete" << dir.filePath(f);
}
void Crear(const QString& carpeta) {
    if (QDir(carpeta).exists())
        Vaciar(carpeta);
    else if (!QDir().mkpath(carpeta))
        qCWarning(lcTrabajo) << "Could not create" << carpeta;
}
void Borrar(const QString& carpeta) {
    if (!QDir(carpeta).exists()) return;
    Vaciar(carpeta);
    QDir().rmdir(carpeta);
}
}  // namespace

QString Carpeta_Temp() { return Componer_Ruta(Carpeta_Ejecutable(), QStringLiteral("Temp")); }
void Crear_Dir_Temp() { Crear(Carpeta_Temp()); }
void Vaciar_Dir_Temp() { Vaciar(Carpeta_Temp()); }
void Borrar_Dir_Temp() { Borrar(Carpeta_Temp()); }

QString Carpeta_Datos_Temp() { return Componer_Ruta(Carpeta_Ejecutable(), QStringLiteral("DatosTemp")); }
void Crear_Dir_Datos_Temp() { Crear(Carpeta_Datos_Temp()); }
void Vaciar_Dir_Datos_Temp() { Vaciar(Carpeta_Datos_Temp()); }
void Borrar_Dir_Datos_Temp() { Borrar(Carpeta_Datos_Temp()); }
