// Program entry of the administration program.
#include "servertool/Principal.h"
#include "base/CarpetaPrograma.h"
#include "shell/AvisoClaves.h"

#include "shell/Aplicacion.h"
#include "base/Excepciones.h"

int main(int argc, char** argv) {
    tAplicacion app(argc, argv);
    Instalar_Control_Excepciones(true, nullptr);
    QApplication::setApplicationName(QStringLiteral("AdminColeccionesTevo"));
    QApplication::setOrganizationName(QStringLiteral("TevoSoft"));
    Preparar_Carpeta_Programa();
    if (!Preparar_Claves()) return 1;
    Admin::TFormPrincipal principal;
    principal.show();
    return app.exec();
}
