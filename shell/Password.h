// The password question: a small modal dialog that checks the typed password (against a
// verifier, through the check it is given), with a limited number of attempts.
#pragma once

#include "base/PreguntaPassword.h"
#include "shell/FormBase.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Upper-case mode: typed letters become capitals.
constexpr uint8_t MODO_MAYUSCULAS = 1;

class TFormPassword : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormPassword(QWidget* Padre = nullptr);
    ~TFormPassword() override;

    // The check of the typed text; an empty one accepts any non-empty text.
    void Establecer_Comprobacion(tComprobarPassword Comprobar) { m_comprobar = std::move(Comprobar); }
    // MODO_MAYUSCULAS: typed letters become capitals; any other value: as typed.
    void Establecer_Modo_Mayusculas(uint8_t Modo);
    // 0: unlimited attempts.
    void Establecer_Limite(int Limite) { m_limite = Limite; }
    int Intentos() const { return m_intentos; }
    QString Texto() const;

    QLabel* LblTexto;
    QLineEdit* EditPassword;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

   protected:
    void showEvent(QShowEvent* Evento) override;

   private:
    void BtnAceptarClick();

    tComprobarPassword m_comprobar;
    int m_limite = 0;
    int m_intentos = 0;
};

// Asks for the password with Titulo as caption. True when the dialog ended with OK.
bool Pedir_Password(const QString& Titulo, const tComprobarPassword& Comprobar, uint8_t Modo_Mayusculas, int Limite);
// The same, and Tecleado receives the text as typed when True, else it is empty.
bool Pedir_Password_Texto(QString& Tecleado, const QString& Titulo, const tComprobarPassword& Comprobar,
                          uint8_t Modo_Mayusculas, int Limite);
