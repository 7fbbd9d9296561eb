// Fuzz harness of the backup archive reader. The first byte picks how the archive is read
// (bit 0: with the password the seeds were written under, bit 1: restoring full paths, bit 2:
// from a file, the way a user's archive is read, rather than from a stream; bit 3: as the
// collection manager restores its data folder); the rest is the archive. Reading the header and
// restoring either work or report an error; a restore never writes outside its target folder.
// The data folder's restore runs from the program folder, which holds a witness file that names
// from the working folder could reach: nothing outside the data folder changes, and the data
// folder ends holding data files only.
#include "data/BackupFile.h"
#include "data/IntercambioDatos.h"
#include "base/CarpetaDatos.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "fuzz/Fuzz.h"
#include "fuzz/TestigoPrograma.h"
#include "shell/RestaurarBackup.h"
#include "tests/common/ClavesPrueba.h"
#include "tests/common/DiarioSqlitePrueba.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {
const QByteArray kPassword("fuzz-k9");
QDir g_raiz;
QDir g_archivos;  // the archives read from a file, away from the target
QDir g_programa;  // the program folder of the data folder's restore
QString g_datos;
tTestigoPrograma g_testigo;



void Preparar(TBackupFile& B, QBuffer& Entrada, quint8 Modo) {
    B.BackupPassword = (Modo & 1) ? kPassword : QByteArray();
    B.RestoreFullPath = (Modo & 2) != 0;
    B.InputStream = &Entrada;
    B.OnNeedDisk = [](TBackupFile*, uint16_t, bool& Seguir) { Seguir = false; };
    B.OnError = [](TBackupFile*, int, const QString&) {};
}

void Restaurar_Carpeta_Datos(QBuffer& Entrada, const QString& Archivo, quint8 Modo) {
    QDir(g_datos).removeRecursively();
    QDir().mkpath(g_datos);
    TBackupFile b;
    Preparar(b, Entrada, Modo);
    QString error;
    const QString antes = QDir::currentPath();
    QDir::setCurrent(g_programa.path());
    Restaurar_Datos(b, Archivo, g_datos, &error);
    QDir::setCurrent(antes);
    // A refused restore writes its reason to the program's errors file.
    QFile::remove(Fichero_Errores());
    g_testigo.Comprobar();
    for (const QFileInfo& f : QDir(g_datos).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (f.isSymLink() || !f.isFile() || !Es_Fichero_Datos(f.fileName())) Fallo_Fuzz("the data folder holds more than data files");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Preparar_Qt_Fuzz(argc, argv);
    g_raiz.setPath(Carpeta_Temporal_Fuzz());
    g_archivos.setPath(Carpeta_Temporal_Fuzz());
    g_programa.setPath(Carpeta_Temporal_Fuzz());
    Usar_Carpeta_Programa(g_programa.path(), QStringLiteral("ColeccionesTevo"));
    Crear_Fichero_Claves_Prueba(g_programa.path());
    Inicializar_Comun();
    g_datos = QDir(g_programa.path()).filePath(QStringLiteral("Datos"));
    QDir().mkpath(g_datos);
    g_testigo.Plantar(g_programa.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano) {
    if (Tamano == 0) return 0;
    const quint8 modo = Datos[0];
    QBuffer entrada;
    entrada.setData(reinterpret_cast<const char*>(Datos + 1), qsizetype(Tamano - 1));
    entrada.open(QIODevice::ReadOnly);
    const QString destino = g_raiz.filePath(QStringLiteral("destino"));
    QString archivo = TBackupFile::NOMBRE_STREAM;
    if (modo & 4) {
        archivo = g_archivos.filePath(QStringLiteral("archivo.bck"));
        QFile f(archivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(entrada.data()) != entrada.size()) Fallo_Fuzz("cannot write the archive");
    }
    if (modo & 8) {
        Restaurar_Carpeta_Datos(entrada, archivo, modo);
        return 0;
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
    if (QDir(g_raiz.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) != QStringList{"destino"} &&
        QDir(g_raiz.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) != QStringList())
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
    // Data folders as the backup window archives them (every data file of the folder), restored
    // as the collection manager restores them: a sound database alone, and one with a hot
    // journal beside it that names the witness, from the working folder, as its super-journal
    // (rolled back, the engine would delete the witness).
    for (const bool diario : {false, true}) {
        QTemporaryDir datos;
        const QString bd = datos.filePath(QLatin1String(NOMBRE_FICHERO_BD));
        sqlite3* db = nullptr;
        if (sqlite3_open(QFile::encodeName(bd).constData(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "CREATE TABLE BdLibros(Id INTEGER PRIMARY KEY, sTitulo TEXT); INSERT INTO BdLibros VALUES(1, 'seed')",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            Fallo_Fuzz("cannot make the seed database");
        sqlite3_close(db);
        if (diario && !Escribir_Diario_Con_Super(bd, QFile::encodeName(tTestigoPrograma::Nombre()))) Fallo_Fuzz("cannot write the seed's journal");
        QStringList lista;
        for (const QString& n : Ficheros_Datos(datos.path())) lista << datos.filePath(n);
        QBuffer salida;
        salida.open(QIODevice::ReadWrite);
        TBackupFile b;
        b.BackupTitle = "fuzz seed";
        b.OutputStream = &salida;
        if (!b.Backup(lista, TBackupFile::NOMBRE_STREAM)) Fallo_Fuzz("the seed archive was not written");
        r.emplace_back(diario ? "data-journal-naming-outside.bck" : "data.bck",
                       QByteArray(QByteArray(1, char(8)) + salida.data()).toStdString());
    }
    return r;
}
