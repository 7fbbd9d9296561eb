// Drives and volumes from the Linux block-device tree.
#include "shell/Unidades.h"

#include "base/UtilTexto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace {
// Classifies drives and reads their labels and serials by following links under /dev/disk and
// /sys. Functions taking a Ruta first ask QStorageInfo for the mounted device, then pass it to the
// functions taking a Dispositivo, which do the lookups. This root is shared by those lookups
// through En_Raiz; the QStorageInfo step ignores it and still sees the real mounts.
QString g_raiz;  // empty: the real system

// Plain concatenation, so Ruta has to start with a slash: root "/tmp/t" and "/dev/sdb1" give
// "/tmp/t/dev/sdb1".
QString En_Raiz(const QString& Ruta) { return g_raiz.isEmpty() ? Ruta : g_raiz + Ruta; }

// A file that cannot be opened gives an empty string, the same as a blank one, so callers cannot
// tell a missing attribute from an empty value.
QString Leer_Linea(const QString& Ruta) {
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readLine(4096)).trimmed();
}

// udev escapes unusual characters of link names as \xHH.
QString Decodificar_Nombre_Udev(const QString& Nombre) {
    // Bytes are collected first and decoded as UTF-8 at the end, because one character may be
    // escaped as several bytes: "\xc3\xb1" is a single "ñ".
    QByteArray r;
    const QByteArray b = Nombre.toUtf8();
    for (int i = 0; i < b.size(); ++i) {
        if (b[i] == '\\' && i + 3 < b.size() && b[i + 1] == 'x') {
            bool ok = false;
            const int c = b.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                r.append(char(c));
                // With the loop's own increment this skips the four characters of the escape; a
                // malformed one falls through and is copied literally.
                i += 3;
                continue;
            }
        }
        r.append(b[i]);
    }
    return QString::fromUtf8(r);
}

// The name of the by-uuid or by-label link that points at Dispositivo, empty when none does.
QString Enlace_De_Dispositivo(const QString& Carpeta, const QString& Dispositivo) {
    const QString destino = QFileInfo(En_Raiz(Dispositivo)).canonicalFilePath();
    // A dangling link also has an empty canonical path, so without this exit a missing device
    // would match it.
    if (destino.isEmpty()) return QString();
    const QDir dir(En_Raiz(Carpeta));
    // QDir::System is needed because links to block devices are not regular files. Entries come
    // sorted by name, so the first name wins when several links reach the device.
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        if (fi.canonicalFilePath() == destino) return fi.fileName();
    return QString();
}

// The sysfs folder of the whole disk that holds Dispositivo ("…/block/sdb").
QString Carpeta_Disco(const QString& Dispositivo) {
    const QString nombre = QFileInfo(QFileInfo(En_Raiz(Dispositivo)).canonicalFilePath()).fileName();
    if (nombre.isEmpty()) return QString();
    const QString clase = QFileInfo(En_Raiz(QStringLiteral("/sys/class/block/")) + nombre).canonicalFilePath();
    if (clase.isEmpty()) return QString();
    // A partition's folder lies inside its disk's: "sdb1" resolves to ".../block/sdb/sdb1", which
    // has a "partition" file, so the parent ".../block/sdb" is returned.
    if (QFileInfo::exists(clase + QStringLiteral("/partition"))) return QFileInfo(clase).absolutePath();
    return clase;
}
}  // namespace

void Usar_Raiz_Sistema(const QString& Raiz) { g_raiz = Raiz; }

QString Dispositivo_De_Ruta(const QString& Ruta) {
    if (Ruta.trimmed().isEmpty()) return QString();
    const QStorageInfo info(Ruta);
    if (!info.isValid()) return QString();
    return QString::fromLocal8Bit(info.device());
}

// When no disk is found only Error is set and the other outputs keep their previous values, so
// callers initialise them beforehand. A missing vendor, model or serial is not an error and comes
// back empty.
void Consultar_Unidad(const QString& Dispositivo, QString& Fabricante, QString& Producto, QString& Numero_Serie,
                      int& Tipo_Bus, bool& Extraible, QString& Error) {
    Error.clear();
    const QString disco = Carpeta_Disco(Dispositivo);
    if (disco.isEmpty()) {
        Error = QStringLiteral("The device %1 is not a disk").arg(Dispositivo);
        return;
    }
    Fabricante = Leer_Linea(disco + QStringLiteral("/device/vendor"));
    Producto = Leer_Linea(disco + QStringLiteral("/device/model"));
    Numero_Serie = Leer_Linea(disco + QStringLiteral("/device/serial"));
    Extraible = Leer_Linea(disco + QStringLiteral("/removable")) == QLatin1String("1");
    const QString camino = disco + QLatin1Char('/');
    // The order matters: the sysfs path of a USB or SATA disk usually contains "/host" as well, as
    // in ".../usb2/.../host6/...", so the general SCSI test has to come last.
    if (camino.contains(QLatin1String("/usb")))
        Tipo_Bus = BUS_USB;
    else if (camino.contains(QLatin1String("/nvme")))
        Tipo_Bus = 17;
    else if (camino.contains(QLatin1String("/ata")))
        Tipo_Bus = 11;
    else if (camino.contains(QLatin1String("/mmc")))
        Tipo_Bus = 12;
    else if (camino.contains(QLatin1String("/host")))
        Tipo_Bus = 1;
    else
        Tipo_Bus = 0;
}

bool Es_Unidad_USB(const QString& Ruta) {
    const QString dispositivo = Dispositivo_De_Ruta(Ruta);
    if (dispositivo.isEmpty()) return false;
    QString f, p, s, e;
    int bus = 0;
    bool extraible = false;
    Consultar_Unidad(dispositivo, f, p, s, bus, extraible, e);
    // An unknown device or a failed query counts as not USB.
    return e.isEmpty() && bus == BUS_USB;
}

int Tipo_Unidad_Dispositivo(const QString& Tipo_Sistema_Ficheros, const QString& Dispositivo) {
    const QString t = Tipo_Sistema_Ficheros.toLower();
    static const QRegularExpression remotos(
        QStringLiteral("^(nfs4?|cifs|smb3?|smbfs|sshfs|fuse\\.sshfs|9p|afs|ncpfs|davfs|fuse\\.rclone|glusterfs|ceph)$"));
    // Tested before the leading-slash check below, since a share such as "//server/docs" also
    // starts with a slash.
    if (remotos.match(t).hasMatch() || Dispositivo.startsWith(QLatin1String("//"))) return tuRemota;
    // Decided by file system before the disk is queried; otherwise a disc in a drive marked
    // removable would be reported as tuExtraible.
    if (t == QLatin1String("iso9660") || t == QLatin1String("udf")) return tuCdRom;
    // These mounts usually have no device path, so they must be recognised before the next test
    // turns them into tuDesconocida.
    if (t == QLatin1String("tmpfs") || t == QLatin1String("ramfs")) return tuRam;
    if (!Dispositivo.startsWith(QLatin1Char('/'))) return tuDesconocida;  // overlay, proc and the like
    QString f, p, s, e;
    int bus = 0;
    bool extraible = false;
    Consultar_Unidad(Dispositivo, f, p, s, bus, extraible, e);
    if (!e.isEmpty()) return tuFija;  // a mapper or loop device without a disk of its own
    // Many USB hard disks report removable as 0, so the bus is enough by itself.
    return extraible || bus == BUS_USB ? tuExtraible : tuFija;
}

int Tipo_Unidad(const QString& Ruta) {
    if (Ruta.trimmed().isEmpty()) return tuDesconocida;
    const QStorageInfo info(Ruta);
    if (!info.isValid()) return tuDesconocida;
    return Tipo_Unidad_Dispositivo(QString::fromLatin1(info.fileSystemType()), QString::fromLocal8Bit(info.device()));
}

// Returns 0 for text with fewer than 8 digits or with anything but hexadecimal digits and dashes.
uint32_t Serie_Desde_Uuid(const QString& Uuid) {
    QString hex = Uuid;
    hex.remove(QLatin1Char('-'));
    static const QRegularExpression solo_hex(QStringLiteral("^[0-9A-Fa-f]+$"));
    if (hex.size() < 8 || !solo_hex.match(hex).hasMatch()) return 0;
    // The length is counted without dashes. "1A2B-3C4D" gives 0x1A2B3C4D, while the 16 digits
    // "01D3A5B2C4E6F708" give their last eight, 0xC4E6F708.
    const QString parte = hex.size() == 16 ? hex.right(8) : hex.left(8);
    return parte.toUInt(nullptr, 16);
}

// Each 16-bit half is padded to four digits: 0x1A2B000F becomes "1A2B-000F", and 0, the value for
// an unreadable serial, becomes "0000-0000".
QString Texto_Numero_Serie(uint32_t Serie) {
    return QStringLiteral("%1-%2")
        .arg(Serie >> 16, 4, 16, QLatin1Char('0'))
        .arg(Serie & 0xFFFF, 4, 16, QLatin1Char('0'))
        .toUpper();
}

uint32_t Numero_Serie_Dispositivo(const QString& Dispositivo) {
    return Serie_Desde_Uuid(Enlace_De_Dispositivo(QStringLiteral("/dev/disk/by-uuid"), Dispositivo));
}

QString Uuid_Dispositivo(const QString& Dispositivo) {
    return Enlace_De_Dispositivo(QStringLiteral("/dev/disk/by-uuid"), Dispositivo);
}

QString Ruta_Sistema(const QString& Ruta) { return En_Raiz(Ruta); }

QString Etiqueta_Dispositivo(const QString& Dispositivo) {
    return Decodificar_Nombre_Udev(Enlace_De_Dispositivo(QStringLiteral("/dev/disk/by-label"), Dispositivo));
}

uint32_t Numero_Serie_Volumen(const QString& Ruta) {
    const QString d = Dispositivo_De_Ruta(Ruta);
    return d.isEmpty() ? 0 : Numero_Serie_Dispositivo(d);
}

QString Numero_Serie_Volumen_Texto(const QString& Ruta) { return Texto_Numero_Serie(Numero_Serie_Volumen(Ruta)); }

QString Etiqueta_Volumen(const QString& Ruta) {
    const QString d = Dispositivo_De_Ruta(Ruta);
    const QString etiqueta = d.isEmpty() ? QString() : Etiqueta_Dispositivo(d);
    // The backquote is the character just before "a", so "e:" selects lower case, while a path
    // starting with "/" selects upper case.
    const bool minuscula = !Ruta.isEmpty() && Ruta.at(0).unicode() > '`';
    return minuscula ? Minusculas_Con_Acentos(etiqueta) : Mayusculas_Con_Acentos(etiqueta);
}

QString Nombre_Volumen(const QString& Ruta) {
    // The type is settled first, so no label is looked up for network or unknown drives.
    switch (Tipo_Unidad(Ruta)) {
        case tuExtraible:
        case tuFija:
        case tuCdRom:
        case tuRam: return Etiqueta_Volumen(Ruta);
        default: return QString();
    }
}
