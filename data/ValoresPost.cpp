// The values of the before-post rules.
#include "data/ValoresPost.h"

#include "data/ModuloDatos.h"
#include "platform/db/Conexion.h"
#include "base/UtilFechas.h"
#include "base/UtilTexto.h"

#include <QRegularExpression>

namespace {
// The entries of an extension list: one per line, any case, blanks and dots around ignored.
QStringList Extensiones(const QString& Lista) {
    QStringList r;
    for (QString e : Lista.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        e = Minusculas(e.trimmed());
        while (e.startsWith(QLatin1Char('.'))) e.remove(0, 1);
        if (!e.isEmpty()) r << e;
    }
    return r;
}
}  // namespace

QDateTime Hora_Registro(const TFormModuloDatos& Modulo) {
    const QDateTime t = Modulo.Reloj ? Modulo.Reloj() : Ahora_Sin_Milisegundos();
    return t.addMSecs(-t.time().msec());
}

QString Extension_Fichero(const QString& Nombre) {
    const qsizetype punto = Nombre.lastIndexOf(QLatin1Char('.'));
    return punto >= 0 ? Minusculas(Nombre.mid(punto).trimmed().remove(QLatin1Char('.'))) : QString();
}

QVariant Tipo_Fichero_Extension(tConexion& Conexion, const QString& Extension) {
    if (Extension.isEmpty()) return QVariant();
    // The value is compared here, never pasted into SQL.
    for (const tFila& f : Conexion.Consultar(QStringLiteral("SELECT Id, mExtensiones FROM BdTiposFichero ORDER BY sNombre, Id")))
        if (Extensiones(f[1].toString()).contains(Extension)) return f[0];
    return QVariant();
}
