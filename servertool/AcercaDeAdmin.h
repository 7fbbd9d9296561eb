// The administration program's about box: the shell's about box with this program's title, its
// version lines and the maker's links.
#pragma once

#include "shell/AcercaDe.h"

class QLabel;
class QTextEdit;

namespace Admin {

class TAboutBox : public TFormAcercade {
    Q_OBJECT
   public:
    explicit TAboutBox(QWidget* Padre = nullptr);
    QLabel* ProductLabel = nullptr;
    // The long title, "Version 3.00" and the build date, one a line.
    QTextEdit* VersionMemo = nullptr;

   protected:
    void FormShow() override;
};

// Shows the box modally and frees it.
void Mostrar_About_Admin(QWidget* Padre);

}  // namespace Admin
