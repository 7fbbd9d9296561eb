// Build step: the default data folder's database, created from the table structures and the
// sample records. Usage: GeneradorDatos <database file> <fingerprint file>
//
// The build may run again over a program folder where the user has been working, so the file is
// written to a temporary name first and only replaces the destination when the destination is
// missing or is still, byte for byte, the one this tool wrote last time (its SHA-256 kept in the
// fingerprint file, outside the data folder). A database the user has changed is left alone.
#include "data/EstructuraBd.h"
#include "tools/CrearBd.h"
#include "tools/DatosMuestra.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>

namespace {

QByteArray Huella(const QString& Ruta) {
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

QByteArray Leer(const QString& Ruta) {
    QFile f(Ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

bool Generar(const QString& Ruta, QString* Error) {
    QFile::remove(Ruta);
    sqlite3* bd = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(Ruta).constData(), &bd, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        *Error = QString::fromUtf8(sqlite3_errmsg(bd));
        sqlite3_close(bd);
        return false;
    }
    const bool ok = Crear_Esquema_Sqlite(bd, Error) && Insertar_Datos_Muestra(bd, Error);
    sqlite3_close(bd);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <database file> <fingerprint file>\n", argv[0]);
        return 2;
    }
    const QString Destino = QFile::decodeName(argv[1]);
    const QString Fichero_Huella = QFile::decodeName(argv[2]);
    const QString Temporal = Destino + QLatin1String(".generando");
    QDir().mkpath(QFileInfo(Destino).absolutePath());

    QString Error;
    if (!Generar(Temporal, &Error)) {
        QFile::remove(Temporal);
        std::fprintf(stderr, "GeneradorDatos: %s\n", qPrintable(Error));
        return 1;
    }
    // An empty file holds nothing of the user's: it is what an open that never wrote (or a
    // generation cut short) leaves behind, and keeping it would leave the program without data.
    if (QFileInfo::exists(Destino) && QFileInfo(Destino).size() > 0) {
        const QByteArray Anterior = Leer(Fichero_Huella);
        if (Anterior.isEmpty() || Huella(Destino) != Anterior) {
            QFile::remove(Temporal);
            std::fprintf(stderr, "GeneradorDatos: %s holds changes of its own; left as it is\n", qPrintable(Destino));
            return 0;
        }
    }
    const QByteArray Nueva = Huella(Temporal);
    if (std::rename(QFile::encodeName(Temporal).constData(), QFile::encodeName(Destino).constData()) != 0) {
        QFile::remove(Temporal);
        std::fprintf(stderr, "GeneradorDatos: cannot replace %s\n", qPrintable(Destino));
        return 1;
    }
    QFile f(Fichero_Huella);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Nueva + '\n') < 0) {
        std::fprintf(stderr, "GeneradorDatos: cannot write %s\n", qPrintable(Fichero_Huella));
        return 1;
    }
    return 0;
}
