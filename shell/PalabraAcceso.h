// Setting the program's password: typed twice, at least 4 and at most 15 characters. The caller
// creates the dialog, shows it modally and, on OK, reads EditPassword's text and stores it
// as a verifier (Guardar_Password).
#pragma once

#include "shell/FormBase.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormPalabraAcceso : public tFormBaseDialogo {
    Q_OBJECT
   public:
    static constexpr int MINIMO_PASSWORD = 4;
    static constexpr int MAXIMO_PASSWORD = 15;

    explicit TFormPalabraAcceso(QWidget* Padre = nullptr);
    ~TFormPalabraAcceso() override;

    QFrame* PanelInfo;
    QLabel* LblInfo;
    QCheckBox* chbEnmascarar;
    QLabel* LblPassword;
    QLineEdit* EditPassword;
    QLabel* LblConfirmar;
    QLineEdit* EditConfirmar;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

   protected:
    void showEvent(QShowEvent* Evento) override;

   private:
    void Aplicar_Enmascarado();
    void Habilitar_Aceptar();
    void BtnAceptarClick();
};
