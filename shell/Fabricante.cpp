// The maker's data from the program folder's settings.
#include "shell/Fabricante.h"

#include "base/CarpetaPrograma.h"
#include "base/UtilFicheros.h"

#include <QFileInfo>
#include <QSettings>

// Chooses the maker's settings file by which one exists and reads its texts into a new
// tFabricante. A program "Admin.exe" looks first for "Admin_fabricante.ini". The shared path is
// returned without a check, so Datos_Fabricante tests for the file itself before opening it.
QString Fichero_Fabricante() {
    const QString propio = Componer_Ruta(
        Carpeta_Programa(), QFileInfo(Nombre_Ejecutable()).completeBaseName() + QStringLiteral("_fabricante.ini"));
    if (QFileInfo::exists(propio)) return propio;
    // The administration program lives in the collection manager's folder and shares its file.
    return Componer_Ruta(Carpeta_Programa(), QStringLiteral("ColeccionesTevo_fabricante.ini"));
}

tFabricante Datos_Fabricante() {
    tFabricante f;
    const QString ruta = Fichero_Fabricante();
    if (!QFileInfo::exists(ruta)) return f;
    QSettings ini(ruta, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Fabricante"));
    // Each text is trimmed, so a setting of blanks alone counts as empty, like a missing one.
    f.Nombre = ini.value(QStringLiteral("Nombre")).toString().trimmed();
    f.Web = ini.value(QStringLiteral("Web")).toString().trimmed();
    f.Email = ini.value(QStringLiteral("Email")).toString().trimmed();
    f.Noticias = ini.value(QStringLiteral("Noticias")).toString().trimmed();
    f.Descargas = ini.value(QStringLiteral("Descargas")).toString().trimmed();
    return f;
}
