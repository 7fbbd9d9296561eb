// A tool button that, with repetition on, keeps clicking while it is held down: the first
// repeat InitRepeatPause ms after the press, then one every RepeatPause ms; releasing it over
// the button gives the ordinary click as well. No hint pops up while it is held.
#pragma once

#include <QToolButton>
#include <functional>
#include <memory>

// The timer behind the repetition; tests put a clock of their own in its place.
class tRelojRepeticion {
   public:
    virtual ~tRelojRepeticion() = default;
    virtual void Iniciar(int Intervalo_Ms) = 0;
    virtual void Cambiar_Intervalo(int Intervalo_Ms) = 0;
    virtual void Parar() = 0;
    virtual bool Activo() const = 0;
    virtual int Intervalo() const = 0;
    std::function<void()> AlVencer;
};

class tRepButton : public QToolButton {
    Q_OBJECT
   public:
    explicit tRepButton(QWidget* Padre = nullptr);
    ~tRepButton() override;

    bool fRepeticion = false;
    int InitRepeatPause = 400;
    int RepeatPause = 50;

    // The timer, made on first use unless one was given.
    void Usar_Reloj(std::unique_ptr<tRelojRepeticion> Reloj);
    tRelojRepeticion* Reloj() const { return m_reloj.get(); }

   protected:
    void mousePressEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;

   private:
    void Vencido();
    std::unique_ptr<tRelojRepeticion> m_reloj;
    QString m_hint;
};
