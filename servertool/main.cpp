// Program entry of the administration program.
#include "servertool/Principal.h"
#include "shell/CarpetaPrograma.h"
#include "shell/AvisoClaves.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("AdminColeccionesTevo"));
    QApplication::setOrganizationName(QStringLiteral("TevoSoft"));
    Preparar_Carpeta_Programa();
    if (!Preparar_Claves()) return 1;
    Admin::TFormPrincipal principal;
    principal.show();
    return app.exec();
}
