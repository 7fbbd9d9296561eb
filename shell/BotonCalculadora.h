// The button that opens the desk calculator. It creates the calculator window on its first
// click and keeps it, so memory, constant and display survive closing and reopening; the main
// window holds one, hidden, for its calculator command.
#pragma once

#include "shell/Calculadora.h"

#include <QPointer>
#include <QString>
#include <QToolButton>

class tBotonCalculadora : public QToolButton {
    Q_OBJECT
   public:
    explicit tBotonCalculadora(QWidget* Padre = nullptr);

    QString Titulo;        // the calculator's caption when not empty
    bool fScaled = false;  // kept for the window; Qt scales windows by itself

    // The calculator window; null until the first click.
    TFmCalculadora* Calculadora() const { return m_calculadora; }
    // The click: creates the window when it does not exist yet, and shows it.
    void Abrir_Calculadora();

   private:
    QPointer<TFmCalculadora> m_calculadora;
};
