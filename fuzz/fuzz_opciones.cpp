// Fuzz harness of the options file: any bytes in the file are read (over the defaults, from an
// older shorter layout, or refused with the defaults), and the record can then be written.
#include "fuzz/Fuzz.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "tests/common/ClavesPrueba.h"

#include <QFile>
#include <QDir>

namespace {
QDir g_programa;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Preparar_Qt_Fuzz(argc, argv);
    g_programa.setPath(Carpeta_Temporal_Fuzz());
    Usar_Carpeta_Programa(g_programa.path(), QStringLiteral("ColeccionesTevo"));
    Crear_Fichero_Claves_Prueba(g_programa.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano) {
    Inicializar_Comun();
    {
        QFile f(Fichero_Opciones);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(reinterpret_cast<const char*>(Datos), qint64(Tamano)) != qint64(Tamano))
            Fallo_Fuzz("cannot write the options file");
    }
    bool actualizado = false;
    Leer_Configuracion(actualizado);
    Password_Guardado_Anterior();
    Verificador_Password_Guardado();
    Guardar_Configuracion();
    if (QFile(Fichero_Opciones).size() != TAMANIO_OPCIONES) Fallo_Fuzz("the record was written with another size");
    return 0;
}

std::vector<std::pair<std::string, std::string>> Semillas_Fuzz() {
    std::vector<std::pair<std::string, std::string>> r;
    const auto Fichero = [] {
        QFile f(Fichero_Opciones);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    // A first run's file, a file with a start-up password, and an older, shorter layout.
    Inicializar_Comun();
    QFile::remove(Fichero_Opciones);
    bool actualizado = false;
    Leer_Configuracion(actualizado);
    const QByteArray nuevo = Fichero();
    r.emplace_back("first-run.opc", nuevo.toStdString());
    Guardar_Password(QStringLiteral("fuzz"));
    Guardar_Configuracion();
    r.emplace_back("password.opc", Fichero().toStdString());
    r.emplace_back("older-layout.opc", nuevo.left(7394).toStdString());
    return r;
}
