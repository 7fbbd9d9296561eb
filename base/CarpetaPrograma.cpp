// The program folder and its portable or per-user layout.
#include "base/CarpetaPrograma.h"

#include "base/ClavesPrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryFile>

Q_LOGGING_CATEGORY(lcCarpeta, "tevo.shell.folder", QtWarningMsg)

namespace {
QString g_carpeta;
QString g_nombre;

bool Carpeta_Escribible(const QString& carpeta) {
    QTemporaryFile prueba(carpeta + QStringLiteral("/.tevo-write-test-XXXXXX"));
    return prueba.open();
}

// Copies what is missing of the installed companion files: the data folder and every file
// named after the program (translation table, keys, ...), never overwriting the user's copy.
void Copiar_Valores_Instalados(const QString& origen, const QString& destino, const QString& nombre_programa) {
    const QDir dir_origen(origen);
    const QString base = QFileInfo(nombre_programa).completeBaseName();
    for (const QFileInfo& fi : dir_origen.entryInfoList(QDir::Files)) {
        if (fi.fileName() == nombre_programa || !fi.fileName().startsWith(base + QLatin1Char('_'))) continue;
        const QString d = destino + QLatin1Char('/') + fi.fileName();
        if (QFileInfo::exists(d)) continue;
        if (!QFile::copy(fi.filePath(), d))
            qCWarning(lcCarpeta) << "Could not copy" << fi.filePath() << "to" << d;
        // The user's own copies (the keys file among them) are for its owner only.
        else if (!QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            qCWarning(lcCarpeta) << "Could not make" << d << "private";
    }
    const QString datos_origen = origen + QStringLiteral("/Datos");
    const QString datos_destino = destino + QStringLiteral("/Datos");
    if (QFileInfo(datos_origen).isDir() && !QFileInfo::exists(datos_destino)) {
        QDir().mkpath(datos_destino);
        QDirIterator it(datos_origen, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QString rel = QDir(datos_origen).relativeFilePath(it.filePath());
            const QString d = datos_destino + QLatin1Char('/') + rel;
            if (it.fileInfo().isDir())
                QDir().mkpath(d);
            else if (!QFile::copy(it.filePath(), d))
                qCWarning(lcCarpeta) << "Could not copy" << it.filePath() << "to" << d;
        }
    }
}
// The keys file is its owner's alone wherever the folder came from: a folder copied or unpacked
// by hand, or laid out by the build, may bring it readable by everyone. A link is left as it is
// (it is not this folder's file to change).
void Proteger_Fichero_Claves(const QString& Carpeta) {
    const QString f = Carpeta + QLatin1Char('/') + Nombre_Fichero_Claves();
    const QFileInfo fi(f);
    if (!fi.exists() || fi.isSymLink()) return;
    const QFileDevice::Permissions abiertos = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if ((fi.permissions() & abiertos) && !QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        qCWarning(lcCarpeta) << "Could not make" << f << "private";
}
}  // namespace

void Usar_Carpeta_Programa(const QString& Carpeta, const QString& Nombre_Ejecutable) {
    g_carpeta = QDir::cleanPath(QFileInfo(Carpeta).absoluteFilePath());
    g_nombre = Nombre_Ejecutable;
}

void Preparar_Carpeta_Programa() {
    Preparar_Carpeta_Programa(QCoreApplication::applicationFilePath(),
                              QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

void Preparar_Carpeta_Programa(const QString& Programa, const QString& Carpeta_Usuario) {
    const QFileInfo fi(Programa);
    const QString exe_dir = QDir::cleanPath(fi.absolutePath());
    const QString nombre = fi.fileName();
    if (Carpeta_Escribible(exe_dir)) {
        Usar_Carpeta_Programa(exe_dir, nombre);
    } else {
        qCInfo(lcCarpeta) << "Program folder" << exe_dir << "is not writable; using" << Carpeta_Usuario;
        Usar_Carpeta_Usuario(exe_dir, nombre, Carpeta_Usuario);
    }
    Proteger_Fichero_Claves(g_carpeta);
    QDir().mkpath(g_carpeta + QStringLiteral("/Datos"));
}

void Usar_Carpeta_Usuario(const QString& Carpeta_Instalada, const QString& Nombre_Ejecutable,
                          const QString& Carpeta_Usuario) {
    QDir().mkpath(Carpeta_Usuario);
    Copiar_Valores_Instalados(Carpeta_Instalada, Carpeta_Usuario, Nombre_Ejecutable);
    Usar_Carpeta_Programa(Carpeta_Usuario, Nombre_Ejecutable);
    QDir().mkpath(g_carpeta + QStringLiteral("/Datos"));
}

QString Carpeta_Ejecutable() {
    if (g_carpeta.isEmpty()) return QDir::cleanPath(QCoreApplication::applicationDirPath());
    return g_carpeta;
}

QString Carpeta_Programa() { return QDir::cleanPath(QFileInfo(Carpeta_Ejecutable()).absoluteFilePath()); }

QString Nombre_Ejecutable() {
    if (g_nombre.isEmpty()) return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return g_nombre;
}

QString Ruta_Ejecutable() { return Carpeta_Programa() + QLatin1Char('/') + Nombre_Ejecutable(); }
