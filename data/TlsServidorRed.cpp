// The TLS settings of the multi-user server's connection.
#include "data/TlsServidorRed.h"

#include "base/CarpetaPrograma.h"
#include "base/Excepciones.h"
#include "platform/db/ConexionPostgres.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStringList>

namespace {
// Decides which TLS mode the client asks the server for and keeps the setup's finding in the same
// ini file. Leer_Ssl_Configurado passes the stored values through Modo_Ssl_Efectivo, while
// Anotar_Tls_Obligatorio edits the text by lines instead of through QSettings. Both sides share
// the group and key names below, so a name changed here changes reading and writing together.
const char* const kFichero = "ColeccionesTevo_fabricante.ini";
const char* const kGrupo = "Servidor";
const char* const kClaveObligatorio = "TlsObligatorio";

QString Ruta_Fichero(const QString& Carpeta) { return Carpeta + QLatin1Char('/') + QLatin1String(kFichero); }
}  // namespace

QString Fichero_Tls_Servidor() { return Ruta_Fichero(Carpeta_Programa()); }

// The order of the tests matters: an unknown word leaves first, trimmed and lower-cased, and only
// a known or default mode can be raised. With " Prefer " and Tls_Obligatorio set, m is "prefer"
// and ends as "require"; "verify-full" stays.
QString Modo_Ssl_Efectivo(const QString& Modo, const QString& Certificado_Raiz, bool Tls_Obligatorio) {
    QString m = Modo.trimmed().toLower();
    if (!m.isEmpty() && !Modo_Ssl_Valido(m)) return m;
    if (m.isEmpty())
        m = Certificado_Raiz.trimmed().isEmpty() ? QStringLiteral("prefer") : QStringLiteral("verify-full");
    if (Tls_Obligatorio && !Exige_Tls(m)) m = QStringLiteral("require");
    return m;
}

// Both results are set before the file is looked for, so the early return leaves no old value in
// them.
void Leer_Ssl_Configurado(QString& Modo, QString& Certificado_Raiz) {
    Modo = QStringLiteral("prefer");
    Certificado_Raiz.clear();
    const QString ruta = Fichero_Tls_Servidor();
    if (!QFileInfo::exists(ruta)) return;
    QSettings ini(ruta, QSettings::IniFormat);
    ini.beginGroup(QLatin1String(kGrupo));
    // Read before the mode, whose default depends on it.
    Certificado_Raiz = ini.value(QStringLiteral("CertificadoRaiz")).toString().trimmed();
    Modo = Modo_Ssl_Efectivo(ini.value(QStringLiteral("ModoSsl")).toString(), Certificado_Raiz,
                             ini.value(QLatin1String(kClaveObligatorio)).toBool());
}

void Anotar_Tls_Obligatorio(const QString& Carpeta, bool Obligatorio) {
    const QString ruta = Ruta_Fichero(Carpeta);
    const QString linea = QStringLiteral("%1=%2").arg(QLatin1String(kClaveObligatorio),
                                                       Obligatorio ? QStringLiteral("true") : QStringLiteral("false"));
    QByteArray antes;
    QFile f(ruta);
    if (f.exists()) {
        // A file that exists but cannot be read stops here, or it would be replaced by one holding
        // this setting alone.
        if (!f.open(QIODevice::ReadOnly))
            throw EErrorEntradaSalida(QStringLiteral("%1 cannot be read").arg(ruta).toStdString());
        antes = f.readAll();
        f.close();
    }
    // Line by line, so that the file's comments and its other settings stay as they are.
    QStringList l = QString::fromUtf8(antes).split(QLatin1Char('\n'));
    // The split leaves an empty last piece after a final line break; the join below adds that
    // break again.
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    const QString seccion = QLatin1Char('[') + QLatin1String(kGrupo) + QLatin1Char(']');
    int inicio = -1, fin = int(l.size()), escrita = -1;
    for (int i = 0; i < l.size(); ++i) {
        const QString t = l[i].trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            if (inicio >= 0) {
                fin = i;
                break;
            }
            if (t == seccion) inicio = i;
            continue;
        }
        if (inicio >= 0 && t.section(QLatin1Char('='), 0, 0).trimmed() == QLatin1String(kClaveObligatorio)) {
            if (escrita < 0) {
                l[i] = linea;
                escrita = i;
            } else {
                // A repeated key is dropped, and i steps back so that the line moving into its
                // place is looked at too.
                l.removeAt(i--);
                --fin;
            }
        }
    }
    if (inicio < 0) {
        if (!l.isEmpty() && !l.last().trimmed().isEmpty()) l << QString();
        l << QStringLiteral("; Whether the multi-user server takes its users' connections with TLS only: written by "
                            "its setup.")
          << seccion << linea;
    } else if (escrita < 0) {
        // After the group's last setting, before the blank lines that part it from the next.
        int donde = fin;
        while (donde > inicio + 1 && l[donde - 1].trimmed().isEmpty()) --donde;
        l.insert(donde, linea);
    }
    const QByteArray nuevo = (l.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // Nothing to change means nothing written, so a read-only file is no error then.
    if (nuevo == antes) return;
    // The old file stays whole until commit succeeds.
    QSaveFile s(ruta);
    const QFileDevice::Permissions permisos = f.exists() ? QFile::permissions(ruta) : QFileDevice::Permissions();
    if (!s.open(QIODevice::WriteOnly) || s.write(nuevo) != nuevo.size() ||
        (permisos && !s.setPermissions(permisos)) || !s.commit())
        throw EErrorEntradaSalida(QStringLiteral("%1 cannot be written").arg(ruta).toStdString());
}
