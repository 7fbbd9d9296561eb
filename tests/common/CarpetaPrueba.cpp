// A fresh temporary program folder for a test.
#include "tests/common/CarpetaPrueba.h"

#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "tests/common/ClavesPrueba.h"

#include <QTest>

std::unique_ptr<QTemporaryDir> Nueva_Carpeta_Programa_Prueba() {
    qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    auto carpeta = std::make_unique<QTemporaryDir>();
    if (!carpeta->isValid()) {
        // qFail records the failure but does not leave the function, so the caller gets a non-null
        // pointer to a folder whose isValid() is false.
        QTest::qFail("cannot create a temporary program folder", __FILE__, __LINE__);
        return carpeta;
    }
    Usar_Carpeta_Programa_Prueba(carpeta->path());
    return carpeta;
}

void Usar_Carpeta_Programa_Prueba(const QString& Carpeta) {
    Usar_Carpeta_Programa(Carpeta, QStringLiteral("ColeccionesTevo"));
    // The keys file is written into the folder before Inicializar_Comun() starts on it.
    Crear_Fichero_Claves_Prueba(Carpeta);
    Inicializar_Comun();
}
