// The spell checker's options: checking as you type on or off, and where the dictionaries it
// uses live. The choice is kept in the checker's settings file.
#pragma once

#include "shell/FormBase.h"

class QCheckBox;
class QLabel;
class QPushButton;

class TFormOpcionesOrtografia : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormOpcionesOrtografia(QWidget* Padre = nullptr);

    QCheckBox* ChkRevisarAlEscribir = nullptr;
    QLabel *LblTituloDiccionario = nullptr, *LblDiccionario = nullptr, *LblTituloUsuario = nullptr,
           *LblUsuario = nullptr;
    QPushButton *BtnAceptar = nullptr, *BtnCancelar = nullptr;

   private:
    void Aceptar();
};

// The Tools menu's command: the dialog, modal; the choice applies when it is closed with OK.
void Opciones_Ortografia(QWidget* Padre);
