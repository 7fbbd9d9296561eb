// Fuzz harness of the backup archive reader. The first byte picks how the archive is read
// (bit 0: with the password the seeds were written under, bit 1: restoring full paths, bit 2:
// from a file, the way a user's archive is read, rather than from a stream); the rest is the
// archive. Reading the header and restoring either work or report an error; a
// restore never writes outside its target folder.
#include "data/BackupFile.h"
#include "fuzz/Fuzz.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
const QByteArray kPassword("fuzz-k9");
QTemporaryDir* g_raiz = nullptr;
QTemporaryDir* g_archivos = nullptr;  // the archives read from a file, away from the target

void Preparar(TBackupFile& B, QBuffer& Entrada, quint8 Modo) {
    B.BackupPassword = (Modo & 1) ? kPassword : QByteArray();
    B.RestoreFullPath = (Modo & 2) != 0;
    B.InputStream = &Entrada;
    B.OnNeedDisk = [](TBackupFile*, uint16_t, bool& Seguir) { Seguir = false; };
    B.OnError = [](TBackupFile*, int, const QString&) {};
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Preparar_Qt_Fuzz(argc, argv);
    g_raiz = new QTemporaryDir();
    g_archivos = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano) {
    if (Tamano == 0) return 0;
    const quint8 modo = Datos[0];
    QBuffer entrada;
    entrada.setData(reinterpret_cast<const char*>(Datos + 1), qsizetype(Tamano - 1));
    entrada.open(QIODevice::ReadOnly);
    const QString destino = g_raiz->filePath(QStringLiteral("destino"));
    QString archivo = TBackupFile::NOMBRE_STREAM;
    if (modo & 4) {
        archivo = g_archivos->filePath(QStringLiteral("archivo.bck"));
        QFile f(archivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(entrada.data()) != entrada.size()) Fallo_Fuzz("cannot write the archive");
    }
    try {
        TBackupFile cabecera;
        Preparar(cabecera, entrada, modo);
        QStringList lista;
        QByteArray titulo;
        cabecera.ReadHeader(archivo, &lista, titulo);
        entrada.seek(0);
        TBackupFile b;
        Preparar(b, entrada, modo);
        b.Restore(archivo, destino);
    } catch (const tErrorBackup&) {
        // An unreadable header is the reader's answer, not a failure.
    }
    if (QDir(g_raiz->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) != QStringList{"destino"} &&
        QDir(g_raiz->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) != QStringList())
        Fallo_Fuzz("the restore wrote outside its target folder");
    QDir(destino).removeRecursively();
    return 0;
}

std::vector<std::pair<std::string, std::string>> Semillas_Fuzz() {
    std::vector<std::pair<std::string, std::string>> r;
    QTemporaryDir fuente;
    const std::pair<const char*, QByteArray> ficheros[] = {
        {"bdlibros.dat", QByteArray(40000, 'L') + QByteArray("end")},
        {"bdvacio.dat", QByteArray()},
        {"sub/bdhondo.dat", QByteArray("deep file \xe9\x80", 12).repeated(50)}};
    for (const auto& [nombre, datos] : ficheros) {
        const QString ruta = fuente.filePath(QString::fromLatin1(nombre));
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size()) Fallo_Fuzz("cannot lay out the seed files");
    }
    // Plain; enciphered with the file list; stored; and the first two read from a file.
    const struct {
        const char* Nombre;
        quint8 Modo;
        bool Lista;
        TCompressionLevel Nivel;
    } casos[] = {{"plain.bck", 0, false, clMax},
                 {"password-list.bck", 1, true, clDefault},
                 {"stored.bck", 2, false, clNone},
                 {"file.bck", 4, false, clMax},
                 {"file-password-list.bck", 5, true, clDefault}};
    for (const auto& c : casos) {
        QBuffer salida;
        salida.open(QIODevice::ReadWrite);
        TBackupFile b;
        b.BackupTitle = "fuzz seed";
        b.BackupPassword = (c.Modo & 1) ? kPassword : QByteArray();
        b.SaveFileID = c.Lista;
        b.CompressionLevel = c.Nivel;
        b.OutputStream = &salida;
        if (!b.Backup({fuente.filePath(QStringLiteral("bd*.dat /s"))}, TBackupFile::NOMBRE_STREAM))
            Fallo_Fuzz("the seed archive was not written");
        r.emplace_back(c.Nombre, QByteArray(QByteArray(1, char(c.Modo)) + salida.data()).toStdString());
    }
    return r;
}
