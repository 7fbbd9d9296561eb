// The crash-safe swap of the data folder's database files.
#include "data/IntercambioDatos.h"

#include "data/EstructuraBd.h"
#include "platform/db/ConexionSqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcIntercambio, "tevo.data.swap", QtWarningMsg)

namespace {
const QString kPreparacion = QStringLiteral(".tevo-nuevos");
const QString kAnteriores = QStringLiteral(".tevo-anteriores");
// Written once the prepared set has been checked: from then on the swap goes forward.
const QString kListo = QStringLiteral("tevo-listo");
// Written once every old file has been moved aside: the data folder holds only new files.
const QString kFaseNuevos = QStringLiteral("tevo-fase-nuevos");

bool Escribir_Marca(const QString& Ruta, const QByteArray& Contenido) {
    QFile f(Ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Contenido) != Contenido.size()) return false;
    f.close();
    return Sincronizar_Fichero(Ruta) && Sincronizar_Carpeta(QFileInfo(Ruta).absolutePath());
}

// rename(2) replaces an existing target in one step, which QFile::rename does not.
bool Mover(const QString& Origen, const QString& Destino) {
    return std::rename(QFile::encodeName(Origen).constData(), QFile::encodeName(Destino).constData()) == 0;
}

bool Completar_Intercambio(const QString& Datos, QString* Error) {
    const QString prep = Carpeta_Preparacion(Datos);
    const QString ant = Carpeta_Anteriores(Datos);
    QFile marca(QDir(prep).filePath(kListo));
    QString borrar;
    if (marca.open(QIODevice::ReadOnly)) borrar = QString::fromUtf8(marca.readAll()).trimmed();
    marca.close();
    const auto fallo = [&](const QString& Texto) {
        if (Error) *Error = Texto;
        qCWarning(lcIntercambio) << Texto;
        return false;
    };
    if (!QDir().mkpath(ant)) return fallo(QStringLiteral("The folder %1 cannot be created").arg(ant));
    QDir d(Datos);
    if (!QFileInfo::exists(QDir(prep).filePath(kFaseNuevos))) {
        // The old files go aside whole, companions included: an old journal beside the new
        // database would be applied to it.
        for (const QString& n : Ficheros_Datos(Datos, borrar)) {
            // A damaged copy a repair kept is never a live database: it stays unless the new set
            // brings one of its name, which then takes its place. Nothing it holds is lost to a
            // restore or an unpack that does not carry it.
            if (Es_Copia_Danada(n)) continue;
            if (!Mover(d.filePath(n), QDir(ant).filePath(n)))
                return fallo(QStringLiteral("The file %1 cannot be moved aside").arg(d.filePath(n)));
            Punto_Prueba_Interrupcion("intercambio-anteriores");
        }
        Sincronizar_Carpeta(ant);
        Sincronizar_Carpeta(Datos);
        if (!Escribir_Marca(QDir(prep).filePath(kFaseNuevos), QByteArray()))
            return fallo(QStringLiteral("The swap of the data files cannot be recorded"));
    }
    for (const QString& n : Ficheros_Datos(prep)) {
        // The new file takes the place of the old one with its permissions (a shared or a
        // private data folder stays as its owner made it).
        const QFileInfo anterior(QDir(ant).filePath(n));
        if (anterior.exists()) QFile::setPermissions(QDir(prep).filePath(n), anterior.permissions());
        if (!Mover(QDir(prep).filePath(n), d.filePath(n)))
            return fallo(QStringLiteral("The file %1 cannot be put in place").arg(d.filePath(n)));
        Punto_Prueba_Interrupcion("intercambio-nuevos");
    }
    Sincronizar_Carpeta(Datos);
    if (!borrar.isEmpty() && QFileInfo::exists(d.filePath(borrar))) {
        if (!QFile::remove(d.filePath(borrar)))
            qCWarning(lcIntercambio) << "The file" << d.filePath(borrar) << "could not be deleted after the swap";
        Sincronizar_Carpeta(Datos);
    }
    // The markers go with the preparation folder; only then the old set.
    QDir(prep).removeRecursively();
    Sincronizar_Carpeta(Datos);
    QDir(ant).removeRecursively();
    return true;
}
}  // namespace

bool Es_Copia_Danada(const QString& Nombre) {
    return Nombre.startsWith(QLatin1String(NOMBRE_FICHERO_BD), Qt::CaseInsensitive) &&
           Nombre.mid(int(qstrlen(NOMBRE_FICHERO_BD))).startsWith(QLatin1String(SUFIJO_BD_DANADA));
}

bool Es_Fichero_Datos(const QString& Nombre) {
    if (Nombre.startsWith(QLatin1String(NOMBRE_FICHERO_BD), Qt::CaseInsensitive)) {
        const QString resto = Nombre.mid(int(qstrlen(NOMBRE_FICHERO_BD)));
        // A repair keeps the damaged database (and its journal) beside the new one under this
        // name: it holds the user's records as much as the database, so it is packed, encrypted and
        // backed up with the rest of the data, never left behind in the clear.
        return resto.isEmpty() || resto == QLatin1String("-journal") || resto == QLatin1String("-wal") ||
               resto == QLatin1String("-shm") || Es_Copia_Danada(Nombre);
    }
    return Nombre.size() > 2 && Nombre.startsWith(QLatin1String("BD"), Qt::CaseInsensitive);
}

bool Es_Companero_Bd(const QString& Nombre) {
    if (!Nombre.startsWith(QLatin1String(NOMBRE_FICHERO_BD), Qt::CaseInsensitive)) return false;
    const QString resto = Nombre.mid(int(qstrlen(NOMBRE_FICHERO_BD)));
    return resto.compare(QLatin1String("-journal"), Qt::CaseInsensitive) == 0 ||
           resto.compare(QLatin1String("-wal"), Qt::CaseInsensitive) == 0 ||
           resto.compare(QLatin1String("-shm"), Qt::CaseInsensitive) == 0;
}

QStringList Ficheros_Datos(const QString& Carpeta, const QString& Excluir) {
    QStringList r;
    const QFileInfoList l = QDir(Carpeta).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& f : l)
        if (Es_Fichero_Datos(f.fileName()) && f.fileName().compare(Excluir, Qt::CaseInsensitive) != 0)
            r << f.fileName();
    return r;
}

QString Carpeta_Preparacion(const QString& Datos) { return QDir(Datos).filePath(kPreparacion); }
QString Carpeta_Anteriores(const QString& Datos) { return QDir(Datos).filePath(kAnteriores); }

bool Nueva_Preparacion(const QString& Datos) {
    const QString prep = Carpeta_Preparacion(Datos);
    QDir(prep).removeRecursively();
    return QDir().mkpath(prep);
}

bool Comprobar_Preparacion(const QString& Datos, QString* Error) {
    const QDir prep(Carpeta_Preparacion(Datos));
    const auto fallo = [&](const QString& Texto) {
        if (Error) *Error = Texto;
        return false;
    };
    for (const QFileInfo& f : prep.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (f.isSymLink() || !f.isFile() || !Es_Fichero_Datos(f.fileName()) || Es_Companero_Bd(f.fileName()))
            return fallo(QStringLiteral("Unexpected entry %1 among the data files").arg(f.fileName()));
    const QString bd = prep.filePath(QLatin1String(NOMBRE_FICHERO_BD));
    if (!QFileInfo(bd).isFile()) return fallo(QStringLiteral("The database file is missing"));
    sqlite3* db = nullptr;
    QString error;
    // Read-only: the set holds no journal, and should one appear after the look above, a read-only
    // connection refuses it instead of rolling it back (a roll-back can delete a file it names).
    if (sqlite3_open_v2(QFile::encodeName(bd).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = QStringLiteral("The database cannot be opened");
    } else {
        // The indexes use the program's collation: the check must compare with it.
        Registrar_Funciones_Texto(db);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK ||
            sqlite3_step(st) != SQLITE_ROW)
            error = QStringLiteral("The database cannot be read: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        else if (qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") != 0)
            error = QStringLiteral("The database is damaged: %1")
                        .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    if (!error.isEmpty()) return fallo(error);
    Sincronizar_Fichero(bd);
    return true;
}

bool Intercambiar_Datos(const QString& Datos, const QString& Borrar_Al_Final, QString* Error) {
    if (!Escribir_Marca(QDir(Carpeta_Preparacion(Datos)).filePath(kListo), Borrar_Al_Final.toUtf8())) {
        if (Error) *Error = QStringLiteral("The swap of the data files cannot be recorded");
        return false;
    }
    Punto_Prueba_Interrupcion("intercambio-listo");
    return Completar_Intercambio(Datos, Error);
}

bool Recuperar_Intercambio(const QString& Datos) {
    const QString prep = Carpeta_Preparacion(Datos);
    const QString ant = Carpeta_Anteriores(Datos);
    if (QFileInfo(prep).isDir()) {
        if (QFileInfo::exists(QDir(prep).filePath(kListo))) {
            qCWarning(lcIntercambio) << "Finishing the swap of the data files interrupted in" << Datos;
            QString error;
            if (!Completar_Intercambio(Datos, &error)) qCWarning(lcIntercambio) << error;
        } else {
            // Never committed: the data folder still holds the whole old set.
            QDir(prep).removeRecursively();
            QDir(ant).removeRecursively();
        }
        return true;
    }
    if (QFileInfo(ant).isDir()) {
        QDir(ant).removeRecursively();
        return true;
    }
    return false;
}

bool Sincronizar_Fichero(const QString& Ruta) {
    const int fd = ::open(QFile::encodeName(Ruta).constData(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool Sincronizar_Carpeta(const QString& Carpeta) {
    const int fd = ::open(QFile::encodeName(Carpeta).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    ::fsync(fd);
    ::close(fd);
    return true;
}

void Punto_Prueba_Interrupcion(const char* Paso) {
    // Read at every step (a forked test child sets it after the parent started).
    const char* paso = std::getenv("TEVO_PRUEBA_MATAR_EN");
    if (paso && *paso && qstrcmp(paso, Paso) == 0) ::raise(SIGKILL);
}
