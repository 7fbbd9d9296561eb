// Program entry of the administration program.
#include "servertool/Principal.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("AdminColeccionesTevo"));
    QApplication::setOrganizationName(QStringLiteral("TevoSoft"));
    Admin::TFormPrincipal principal;
    principal.show();
    return app.exec();
}
