// Fuzz harness of the encrypted data package reader: a damaged or hostile package is unpacked
// completely or refused; a refusal leaves the package and the data folder as they were, and
// nothing outside the data folder is ever written or deleted (the unpack runs from the program
// folder, which holds a witness file that names from the working folder could reach).
#include "data/EstructuraBd.h"
#include "data/PaqueteDatos.h"
#include "fuzz/Fuzz.h"
#include "fuzz/TestigoPrograma.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "tests/common/ClavesPrueba.h"
#include "tests/common/DiarioSqlitePrueba.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>
#include <tuple>

namespace {
const QByteArray kClave("k9$Tz!q2");
QDir g_programa;
QString g_datos;
tTestigoPrograma g_testigo;


}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Preparar_Qt_Fuzz(argc, argv);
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
    const QByteArray paquete(reinterpret_cast<const char*>(Datos), qsizetype(Tamano));
    QDir(g_datos).removeRecursively();
    QDir().mkpath(g_datos);
    Escribir_Fichero_Fuzz(Fichero_Paquete(g_datos), paquete);
    Escribir_Fichero_Fuzz(QDir(g_datos).filePath(QStringLiteral("BdTestigo.dat")), "witness");
    QString error;
    tCabeceraPaquete cabecera = cpDanada;
    const QString antes = QDir::currentPath();
    QDir::setCurrent(g_programa.path());
    const bool desempaquetado = Desencriptar_Datos(g_datos, kClave, &error, &cabecera);
    QDir::setCurrent(antes);
    if (!desempaquetado) {
        if (error.isEmpty()) Fallo_Fuzz("refused without a reason");
        QFile f(Fichero_Paquete(g_datos));
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != paquete) Fallo_Fuzz("a refused package was changed");
        if (Entradas_Carpeta_Fuzz(g_datos) != QStringList({QStringLiteral("BdTestigo.dat"), Nombre_Paquete_Datos}))
            Fallo_Fuzz("a refused package changed the data folder");
    }
    g_testigo.Comprobar();
    return 0;
}

std::vector<std::pair<std::string, std::string>> Semillas_Fuzz() {
    std::vector<std::pair<std::string, std::string>> r;
    // The last one: the database with a hot journal beside it that names the witness, from the
    // working folder, as its super-journal (rolled back, the engine would delete the witness).
    const std::tuple<const char*, int, bool> casos[] = {
        {"small.pak", 0, false}, {"two-chunks.pak", 300000, false}, {"journal-naming-outside.pak", 0, true}};
    for (const auto& [nombre, relleno, diario] : casos) {
        QDir(g_datos).removeRecursively();
        QDir().mkpath(g_datos);
        const QByteArray ruta = QFile::encodeName(QDir(g_datos).filePath(QLatin1String(NOMBRE_FICHERO_BD)));
        sqlite3* db = nullptr;
        if (sqlite3_open(ruta.constData(), &db) != SQLITE_OK) Fallo_Fuzz("cannot create the seed database");
        const QByteArray sql = "CREATE TABLE BdLibros(Id INTEGER PRIMARY KEY, sTitulo TEXT, Relleno BLOB);"
                               "INSERT INTO BdLibros(sTitulo, Relleno) VALUES('seed', zeroblob(" +
                               QByteArray::number(relleno) + "));";
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) Fallo_Fuzz("cannot fill the seed database");
        sqlite3_close(db);
        if (diario && !Escribir_Diario_Con_Super(QFile::decodeName(ruta), QFile::encodeName(tTestigoPrograma::Nombre())))
            Fallo_Fuzz("cannot write the seed's journal");
        QString error;
        if (!Encriptar_Datos(g_datos, kClave, &error)) Fallo_Fuzz(qPrintable(error));
        QFile f(Fichero_Paquete(g_datos));
        if (!f.open(QIODevice::ReadOnly)) Fallo_Fuzz("the seed package is missing");
        r.emplace_back(nombre, f.readAll().toStdString());
    }
    QDir(g_datos).removeRecursively();
    return r;
}
