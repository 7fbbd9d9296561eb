// The warning the main window shows at close in single-user mode when the data files stay
// unencrypted: it offers the data-protection help or closing the program, and can be turned off.
#pragma once

#include "shell/FormBase.h"

class QCheckBox;
class QLabel;
class QPushButton;

class TFormAvisoDatosInseguros : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormAvisoDatosInseguros(QWidget* Padre = nullptr);
    QLabel* Imagen = nullptr;
    QLabel* LblMensaje = nullptr;
    QPushButton* BtnAyuda = nullptr;
    QPushButton* BtnCerrar = nullptr;
    QCheckBox* cbNoMostrar = nullptr;

   protected:
    void done(int Resultado) override;
};

// Shows the warning modally; True when the user asked for the help (the program stays open).
// Closing it records whether it is to be shown again (option 704).
bool Mostrar_Aviso_Datos_Inseguros();
