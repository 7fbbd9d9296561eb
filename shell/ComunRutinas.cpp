// The volume identity of a path, which storage-media and file-location records keep.
#include "shell/FormComun.h"

#include "shell/Unidades.h"
#include "shell/Volumenes.h"

#include <QRegularExpression>
#include <QStorageInfo>

QString Unidad_De_Ruta(const QString& Ruta) {
    const QString r = Ruta.trimmed();
    // A drive letter ("D:"), as paths written on Windows keep it.
    static const QRegularExpression letra(QStringLiteral("^([A-Za-z]:)"));
    if (const auto m = letra.match(r); m.hasMatch()) return m.captured(1) + QLatin1Char('\\');
    // A network share: "\\server\share" (or with forward slashes).
    static const QRegularExpression recurso(QStringLiteral("^([\\\\/]{2}[^\\\\/]+[\\\\/][^\\\\/]+)"));
    if (const auto m = recurso.match(r); m.hasMatch()) return m.captured(1) + QLatin1Char('\\');
    // Here a volume is where it is mounted.
    if (!r.startsWith(QLatin1Char('/'))) return QString();
    const QStorageInfo info(r);
    if (!info.isValid()) return QString();
    QString raiz = info.rootPath();
    if (!raiz.endsWith(QLatin1Char('/'))) raiz += QLatin1Char('/');
    return raiz;
}

QString Componer_Identificador_Volumen(const QString& Unidad, const QString& Nombre, const QString& Serie) {
    const QString nombre = Nombre.trimmed();
    return (nombre.isEmpty() ? Unidad.trimmed() : nombre) + QLatin1Char('-') + Serie.trimmed();
}

QString Identificador_Volumen(const QString& Ruta) {
    // The same text the storage-media dialog stores for the volume picked in its drive combo.
    tVolumen v;
    v.Raiz = Unidad_De_Ruta(Ruta);
    v.Tipo = Tipo_Unidad(Ruta);
    v.Dispositivo = Dispositivo_De_Ruta(Ruta);
    if (v.Dispositivo.startsWith(QLatin1Char('/')) && v.Tipo != tuRemota) {
        v.Etiqueta = Etiqueta_Dispositivo(v.Dispositivo);
        v.Uuid = Uuid_Dispositivo(v.Dispositivo);
    }
    return Identificacion_Volumen(v);
}
