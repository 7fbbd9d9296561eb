/*
 * Gives a test its own writable copy of the generated database, so that its changes never reach
 * the original. The program folder is made first, the file copied into it, and only then are the
 * options pointed at the copy.
 */
#include "tests/common/DatosPrueba.h"

#include "data/EstructuraBd.h"
#include "base/Configuracion.h"
#include "base/UsuarioActual.h"
#include "tests/common/CarpetaPrueba.h"

#include <QDir>
#include <QFile>
#include <QTest>

QString Fichero_Datos_Defecto() {
    return qEnvironmentVariable("TEVO_PROGRAM_DIR") + QLatin1String("/Datos/") + QLatin1String(NOMBRE_FICHERO_BD);
}

bool Hay_Datos_Defecto() { return QFile::exists(Fichero_Datos_Defecto()); }

std::unique_ptr<QTemporaryDir> Carpeta_Con_Datos_Defecto() {
    auto programa = Nueva_Carpeta_Programa_Prueba();
    const QString datos = programa->filePath(QStringLiteral("Datos"));
    const QString fichero = QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD));
    if (!QDir().mkpath(datos) || !QFile::copy(Fichero_Datos_Defecto(), fichero)) {
        QTest::qFail("cannot copy the default data", __FILE__, __LINE__);
        // The template's parent folder does not exist, so isValid() is false.
        return std::make_unique<QTemporaryDir>(QStringLiteral("/nonexistent/XXXXXX"));
    }
    // QFile::copy keeps the source's permissions, which may be read-only.
    QFile(fichero).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Opciones.sDirectorioDatos = datos;
    Servidor_Conectado = false;
    return programa;
}
