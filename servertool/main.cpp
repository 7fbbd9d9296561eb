// Program entry of the administration program.
#include "data/ClavesPrograma.h"
#include "servertool/Principal.h"
#include "shell/Avisos.h"
#include "shell/CarpetaPrograma.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("AdminColeccionesTevo"));
    QApplication::setOrganizationName(QStringLiteral("TevoSoft"));
    Preparar_Carpeta_Programa();
    try {
        Comprobar_Fichero_Claves();
    } catch (const std::exception& e) {
        Avisar(QString(), QString::fromUtf8(e.what()), taError);
        return 1;
    }
    Admin::TFormPrincipal principal;
    principal.show();
    return app.exec();
}
