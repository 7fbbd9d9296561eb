// Install folders and the program mode.
#include "base/TevoSoft.h"

#include "base/CarpetaPrograma.h"
#include "base/UtilFicheros.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The maker's folder under the install folder.
const QString kCarpetaFabricante = QStringLiteral("TevoSoft");

// The empty path is ruled out first; a plain file of that name does not count either.
bool Existe_Carpeta(const QString& Ruta) { return !Ruta.isEmpty() && QFileInfo(Ruta).isDir(); }
// Makes the path absolute and resolves ".." in the text alone: "/opt/x/bin/../Shared" becomes
// "/opt/x/Shared".
QString Completa(const QString& Ruta) { return QDir::cleanPath(QFileInfo(Ruta).absoluteFilePath()); }
}  // namespace

bool Es_Multiusuario() { return Existe_Fichero(Fichero_Programa(QStringLiteral(".mu"), false)); }

QString Dir_Program_Files() {
#ifdef Q_OS_WIN
    return QDir::fromNativeSeparators(qEnvironmentVariable("ProgramFiles"));
#else
    return QStringLiteral("/opt");
#endif
}

// The candidates are tried in order and the first existing folder wins; the current folder is the
// last resort, so the result is never empty for want of a "Shared" folder.
QString Dir_Shared(bool Fijo) {
    const QString instalada = Completa(Componer_Ruta(Componer_Ruta(Dir_Program_Files(), kCarpetaFabricante),
                                                     QStringLiteral("Shared")));
    if (Fijo) return instalada;
    const QString junto = Completa(Carpeta_Ejecutable() + QStringLiteral("/../Shared"));
    if (Existe_Carpeta(junto)) return junto;
    if (Existe_Carpeta(instalada)) return instalada;
    return Completa(QDir::currentPath());
}

QString Dir_Spell(bool Fijo) {
    // The fixed form returns before any check of the disk, so the folder may not exist.
    if (Fijo) return Componer_Ruta(Dir_Shared(true), QStringLiteral("Spell"));
    const QString propia = Completa(Componer_Ruta(Carpeta_Ejecutable(), QStringLiteral("Spell")));
    if (Existe_Carpeta(propia)) return propia;
    // Dir_Shared(false) may itself have fallen back to the current folder, in which case a "Spell"
    // folder there is used.
    const QString compartida = Componer_Ruta(Dir_Shared(false), QStringLiteral("Spell"));
    if (Existe_Carpeta(compartida)) return compartida;
    return Completa(Carpeta_Ejecutable());
}

