// The password question: a small modal dialog that checks the typed password against a stored
// (enciphered) form, with a limited number of attempts.
#pragma once

#include "shell/FormBase.h"

#include <QByteArray>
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

    // Stored form expected; empty accepts any non-empty text.
    void Establecer_Esperado(const QByteArray& Esperado) { m_esperado = Esperado; }
    // Key the typed text is enciphered with before the comparison; empty compares it as typed.
    void Establecer_Clave(const QByteArray& Clave) { m_clave = Clave; }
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

    QByteArray m_esperado;
    QByteArray m_clave;
    int m_limite = 0;
    int m_intentos = 0;
};

// Asks for the password with Titulo as caption. True when the dialog ended with OK.
bool Pedir_Password(const QString& Titulo, const QByteArray& Esperado, const QByteArray& Clave, uint8_t Modo_Mayusculas,
                    int Limite);
// The same, and Tecleado receives the text as typed (not enciphered) when True, else it is empty.
bool Pedir_Password_Texto(QString& Tecleado, const QString& Titulo, const QByteArray& Esperado, const QByteArray& Clave,
                          uint8_t Modo_Mayusculas, int Limite);
