// The administration program's main window.
#include "servertool/Principal.h"

#include <QMenuBar>
#include <QStatusBar>

namespace Admin {

TFormPrincipal::TFormPrincipal(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormPrincipal"));
    setWindowTitle(QStringLiteral("AdminColeccionesTevo"));
    auto* menu = menuBar()->addMenu(QStringLiteral("&File"));
    menu->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    setCentralWidget(new QWidget(this));
    statusBar();
    resize(800, 560);
}

}  // namespace Admin
