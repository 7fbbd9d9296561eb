// The data folder: where it is and whether it holds data.
#include "base/CarpetaDatos.h"

#include "platform/system/TiposBinarios.h"
#include "base/Avisos.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "base/UtilFicheros.h"
#include "base/Version.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr int kMaximoRuta = decltype(Opciones.sDirectorioDatos)::Capacidad;
}  // namespace

namespace {
// The folder a stored data folder names: a relative one lies in the program folder.
QString Ruta_Absoluta_Datos(const QString& Guardada) {
    if (Guardada.trimmed().isEmpty() || QDir::isAbsolutePath(Guardada)) return Guardada;
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(Carpeta_Programa()).filePath(QDir::fromNativeSeparators(Guardada))));
}
}  // namespace

QString Directorio_Datos() { return Ruta_Absoluta_Datos(Opciones.sDirectorioDatos.Texto()); }

QString Forma_Guardada_Directorio_Datos(const QString& Carpeta) {
    if (Carpeta.trimmed().isEmpty()) return Carpeta;
    const QString programa = QDir::cleanPath(QFileInfo(Carpeta_Programa()).absoluteFilePath());
    const QString carpeta = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(Carpeta)).absoluteFilePath());
    const QString relativa = QDir(programa).relativeFilePath(carpeta);
    if (relativa == QLatin1String("..") || relativa.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relativa))
        return QDir::toNativeSeparators(carpeta);
    return QDir::toNativeSeparators(relativa.isEmpty() ? QStringLiteral(".") : relativa);
}

void Normalizar_Directorio_Datos() {
    const QString guardada = Opciones.sDirectorioDatos.Texto();
    if (!QDir::isAbsolutePath(guardada)) return;
    const QString forma = Forma_Guardada_Directorio_Datos(guardada);
    if (forma != guardada) Opciones.sDirectorioDatos.Asignar(forma);
}

QString Datos_De_Otra_Copia() {
    const QString guardada = QDir::fromNativeSeparators(Opciones.sDirectorioDatos.Texto());
    if (!QDir::isAbsolutePath(guardada)) return QString();
    const QFileInfo carpeta(QDir::cleanPath(guardada));
    // The default data folder of another program folder: "Datos" beside that folder's options.
    if (carpeta.fileName().compare(QLatin1String("Datos"), Qt::CaseInsensitive) != 0) return QString();
    const QDir otra(carpeta.absolutePath());
    if (QDir::cleanPath(otra.absolutePath()) == QDir::cleanPath(QFileInfo(Carpeta_Programa()).absoluteFilePath()))
        return QString();
    if (!Hay_Datos_En_Carpeta(Carpeta_Datos())) return QString();
    // A folder with data that no program folder holds is one the user chose: it stays. One
    // without data (the other copy moved or deleted) is no use to anybody.
    if (Hay_Datos_En_Carpeta(carpeta.absoluteFilePath()) &&
        !QFileInfo(otra.filePath(QFileInfo(Fichero_Opciones).fileName())).isFile())
        return QString();
    return QDir::toNativeSeparators(carpeta.absoluteFilePath());
}

QString Carpeta_Datos() { return QDir::toNativeSeparators(Componer_Ruta(Carpeta_Programa(), QStringLiteral("Datos"))); }

bool Directorio_Datos_Almacenable(const QString& Carpeta, QString* Motivo) {
    bool sin_perdida = true;
    const QByteArray ansi = Texto_A_Ansi(Carpeta, &sin_perdida);
    QString motivo;
    if (!sin_perdida)
        motivo = QStringLiteral("The path of the folder has characters that the program cannot store "
                                "(only Western European characters are allowed).");
    else if (ansi.size() > kMaximoRuta)
        motivo = QStringLiteral("The path of the folder is too long: it has %1 characters and the program can "
                                "store at most %2.")
                     .arg(ansi.size())
                     .arg(kMaximoRuta);
    if (Motivo) *Motivo = motivo;
    return motivo.isEmpty();
}

bool Asignar_Directorio_Datos(const QString& Carpeta) {
    QString motivo;
    // A folder inside the program folder is kept relative to it: a copy of the program folder
    // works on the data it carries.
    const QString guardada = Forma_Guardada_Directorio_Datos(Carpeta);
    if (!Directorio_Datos_Almacenable(guardada, &motivo)) {
        Avisar(QString(),
               QStringLiteral("This folder cannot be used for the program data:\r\r%1\r\r%2\r\rPlease choose "
                              "a folder with a shorter path.")
                   .arg(Carpeta, motivo),
               taError);
        return false;
    }
    Opciones.sDirectorioDatos.Asignar(guardada);
    return true;
}

bool Hay_Datos_En_Carpeta(const QString& Carpeta) {
    if (Carpeta.trimmed().isEmpty()) return false;
    const QDir dir(Carpeta);
    return QFileInfo(dir.filePath(Nombre_Paquete_Datos)).isFile() || QFileInfo(dir.filePath(QLatin1String(NOMBRE_FICHERO_BD))).isFile();
}

QString Directorio_Inicial(const QString& Primero, const QString& Segundo) {
    // Linux has no critical-error boxes for empty removable drives: an unreachable path simply
    // does not exist here, and the next candidate is tried.
    QString r;
    for (const QString& candidato : {Primero, Segundo}) {
        QString c = candidato.trimmed();
        if (c.isEmpty()) continue;
        const QFileInfo fi(c);
        if (fi.isFile()) c = fi.absolutePath();
        if (!c.isEmpty() && QFileInfo(c).isDir()) {
            r = c;
            break;
        }
    }
    if (r.isEmpty()) r = Carpeta_Programa();
    r = QDir::toNativeSeparators(r);
    if (!r.endsWith(QDir::separator())) r += QDir::separator();
    return r;
}
