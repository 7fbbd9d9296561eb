// The mounted volumes and their identification text.
#include "shell/Volumenes.h"

#include "shell/Unidades.h"
#include "base/UtilTexto.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <zlib.h>

namespace {
// Eight hexadecimal digits and the hyphen between their two halves.
constexpr int LONGITUD_SERIE = 9;  // "1A2B-3C4D"
// The extra 1 is the hyphen that joins name and serial: 40 - 9 - 1 leaves 30 characters for the
// name.
constexpr int LONGITUD_NOMBRE = LONGITUD_IDENTIFICACION - LONGITUD_SERIE - 1;

// The kernel's and the packaging systems' own mounts: nothing a user keeps files on.
bool Es_Sistema_Interno(const QString& Tipo, const QString& Raiz) {
    static const QSet<QString> internos = {
        QStringLiteral("proc"),       QStringLiteral("sysfs"),      QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),     QStringLiteral("securityfs"), QStringLiteral("cgroup"),
        QStringLiteral("cgroup2"),    QStringLiteral("pstore"),     QStringLiteral("bpf"),
        QStringLiteral("debugfs"),    QStringLiteral("tracefs"),    QStringLiteral("configfs"),
        QStringLiteral("fusectl"),    QStringLiteral("mqueue"),     QStringLiteral("hugetlbfs"),
        QStringLiteral("autofs"),     QStringLiteral("binfmt_misc"), QStringLiteral("rpc_pipefs"),
        QStringLiteral("nsfs"),       QStringLiteral("overlay"),    QStringLiteral("squashfs"),
        QStringLiteral("efivarfs"),   QStringLiteral("rootfs"),     QStringLiteral("selinuxfs"),
        QStringLiteral("fuse.portal"), QStringLiteral("fuse.gvfsd-fuse"), QStringLiteral("fuse.snapfuse")};
    // These types are dropped wherever they are mounted; the tests below also need the mount
    // point.
    if (internos.contains(Tipo)) return true;
    if (Tipo == QLatin1String("tmpfs") || Tipo == QLatin1String("ramfs"))
        return !Raiz.startsWith(QLatin1String("/media/")) && !Raiz.startsWith(QLatin1String("/mnt/"));
    // The closing slash keeps a folder such as "/devices" from matching "/dev/"; the bare mount
    // points are compared whole below.
    for (const char* p : {"/proc/", "/sys/", "/dev/", "/snap/", "/var/lib/docker/"})
        if (Raiz.startsWith(QLatin1String(p))) return true;
    return Raiz == QLatin1String("/proc") || Raiz == QLatin1String("/sys") || Raiz == QLatin1String("/dev");
}

// The mount table writes blanks, tabs, line breaks and backslashes in names as octal escapes.
QString Desescapar(const QByteArray& Campo) {
    // Collected as bytes and decoded once at the end, because an escape yields one byte, which may
    // be part of a longer UTF-8 character.
    QByteArray r;
    for (int i = 0; i < Campo.size(); ++i) {
        // Three characters must follow the backslash: "MY\040DISK" gives octal 040, that is 32,
        // and so "MY DISK". A group that is not octal keeps its backslash as it stands.
        if (Campo[i] == '\\' && i + 3 < Campo.size()) {
            bool ok = false;
            const int c = Campo.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                r.append(char(c));
                i += 3;
                continue;
            }
        }
        r.append(Campo[i]);
    }
    return QString::fromUtf8(r);
}
}  // namespace

uint32_t Serie_Volumen(const tVolumen& V) {
    // A UUID wins whatever the drive type; the remote source is used only when there is none.
    if (!V.Uuid.trimmed().isEmpty()) return Serie_Desde_Uuid(V.Uuid.trimmed());
    if (V.Tipo == tuRemota && !V.Dispositivo.isEmpty()) {
        // The source is hashed exactly as mounted, so "nas:/export" and "nas:/export/" give
        // different serials.
        const QByteArray b = V.Dispositivo.toUtf8();
        return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size())));
    }
    return 0;
}

// A label "Backup01" with serial 1A2B-3C4D gives "BACKUP01-1A2B-3C4D". A blank label falls through
// to the root, as a network volume does.
QString Identificacion_Volumen(const tVolumen& V) {
    const QString serie = Texto_Numero_Serie(Serie_Volumen(V));
    // Network volumes were always stored by their root, never by a label.
    const bool con_etiqueta = V.Tipo == tuExtraible || V.Tipo == tuFija || V.Tipo == tuCdRom || V.Tipo == tuRam;
    const QString nombre = con_etiqueta ? Mayusculas_Con_Acentos(V.Etiqueta.trimmed()) : QString();
    if (!nombre.isEmpty()) return nombre.left(LONGITUD_NOMBRE) + QLatin1Char('-') + serie;
    // The slash is added before the cut, so it counts among the 30 characters kept; the root "/"
    // already has it and is not doubled.
    QString raiz = V.Raiz.trimmed();
    if (!raiz.isEmpty() && !raiz.endsWith(QLatin1Char('/')) && !raiz.endsWith(QLatin1Char('\\')))
        raiz += QLatin1Char('/');
    // The end of a long mount point tells volumes apart better than its start.
    return raiz.right(LONGITUD_NOMBRE) + QLatin1Char('-') + serie;
}

std::vector<tVolumen> Analizar_Tabla_Montaje(const QByteArray& Texto) {
    std::vector<tVolumen> r;
    QSet<QString> raices;
    for (const QByteArray& linea : Texto.split('\n')) {
        // Split before unescaping: a blank inside a name is still "\040" here and cannot break the
        // field in two. The empty piece after the last line break has too few fields and is
        // skipped.
        const QList<QByteArray> campos = linea.simplified().split(' ');
        if (campos.size() < 3) continue;
        tVolumen v;
        v.Dispositivo = Desescapar(campos.at(0));
        v.Raiz = Desescapar(campos.at(1));
        v.Sistema_Ficheros = QString::fromLatin1(campos.at(2));
        if (!v.Raiz.startsWith(QLatin1Char('/')) || Es_Sistema_Interno(v.Sistema_Ficheros, v.Raiz)) continue;
        // A folder mounted over twice shows what was mounted last.
        if (raices.contains(v.Raiz)) {
            // Replaced in place, so the volume keeps the position of the first mount in the list.
            for (tVolumen& w : r)
                if (w.Raiz == v.Raiz) w = v;
            continue;
        }
        raices.insert(v.Raiz);
        r.push_back(v);
    }
    return r;
}

std::vector<tVolumen> Volumenes_Montados() {
    QFile f(Ruta_Sistema(QStringLiteral("/proc/self/mounts")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    std::vector<tVolumen> r;
    // The tests' root has no real mount points.
    const bool real = Ruta_Sistema(QStringLiteral("/")) == QLatin1String("/");
    for (tVolumen& v : Analizar_Tabla_Montaje(f.readAll())) {
        // Checked before the device look-ups, so a file bound as a mount point costs none of them.
        if (real && !QFileInfo(v.Raiz).isDir()) continue;
        v.Tipo = Tipo_Unidad_Dispositivo(v.Sistema_Ficheros, v.Dispositivo);
        if (v.Tipo == tuDesconocida) continue;
        // Remote sources such as "//nas/photos" also begin with a slash, so the type must be known
        // first. Sources that are no path, such as "tmpfs", keep label and UUID empty.
        if (v.Dispositivo.startsWith(QLatin1Char('/')) && v.Tipo != tuRemota) {
            v.Etiqueta = Etiqueta_Dispositivo(v.Dispositivo);
            v.Uuid = Uuid_Dispositivo(v.Dispositivo);
        }
        r.push_back(v);
    }
    return r;
}
