// Setting the program's password: typed twice, at least 4 and at most 15 characters. The caller
// creates the dialog, shows it modally and, on OK, reads EditPassword's text and stores it in
// its enciphered form (Guardar_Password).
#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormPalabraAcceso : public QDialog {
    Q_OBJECT
   public:
    static constexpr int MINIMO_PASSWORD = 4;
    static constexpr int MAXIMO_PASSWORD = 15;
    // Design texts, kept for the translation table (the window shows the English ones).
    static constexpr const char* TITULO_DISENIO = "Clave de acceso al programa";
    static constexpr const char* ENMASCARAR_DISENIO = "&Enmascarar la clave de acceso";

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
