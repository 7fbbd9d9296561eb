// The administration program's main window.
#pragma once

#include <QMainWindow>

namespace Admin {

class TFormPrincipal : public QMainWindow {
    Q_OBJECT
   public:
    explicit TFormPrincipal(QWidget* parent = nullptr);
};

}  // namespace Admin
