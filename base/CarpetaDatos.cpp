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

QString Directorio_Datos() { return Opciones.sDirectorioDatos.Texto(); }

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
    if (!Directorio_Datos_Almacenable(Carpeta, &motivo)) {
        Avisar(QString(),
               QStringLiteral("This folder cannot be used for the program data:\r\r%1\r\r%2\r\rPlease choose "
                              "a folder with a shorter path.")
                   .arg(Carpeta, motivo),
               taError);
        return false;
    }
    Opciones.sDirectorioDatos.Asignar(Carpeta);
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
