// Program entry of the administration program.
#include "base/CarpetaPrograma.h"
#include "base/Excepciones.h"
#include "base/TablaIdioma.h"
#include "platform/system/MemoriaCompartida.h"
#include "servertool/ComunAdmin.h"
#include "servertool/Principal.h"
#include "shell/Aplicacion.h"
#include "shell/AvisoClaves.h"
#include "shell/InstalarVentanas.h"

#include <QDir>
#include <memory>

int main(int argc, char** argv) {
    tAplicacion app(argc, argv);
    Instalar_Control_Excepciones(true, nullptr);
    QApplication::setApplicationName(QStringLiteral("AdminColeccionesTevo"));
    QApplication::setOrganizationName(QStringLiteral("TevoSoft"));
    Preparar_Carpeta_Programa();
    // One instance per user: a later start ends at once and says nothing; a lock left by a
    // crashed first instance is taken over.
    auto instancia = std::make_unique<tSharedMem>(&app, Admin::Nombre_Corto_Programa());
    if (instancia->Existia) return 0;
    QDir::setCurrent(Carpeta_Ejecutable());
    if (!Preparar_Claves()) return 1;
    Instalar_Ventanas_Programa();
    Admin::Inicializar_Comun(QCoreApplication::arguments());
    try {
        Abrir_Tabla_Idioma(Fichero_Tabla_Idioma());
    } catch (const tErrorIdioma&) {
        // Without the table the windows keep their design texts; the program still works.
    }
    Admin::TFormPrincipal principal;
    principal.show();
    return app.exec();
}
