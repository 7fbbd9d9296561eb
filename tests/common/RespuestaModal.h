// Answers modal windows from a timer, so a test can drive a box that blocks in exec().
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

// Waits (polling from the event loop) for the next visible modal window and calls
// Accion with it once. Give up after Limite_Ms, so a box that never comes cannot hang a test;
// generous, because a loaded machine (a parallel test run) can take seconds to show a file dialog.
void Responder_Modal(std::function<void(QWidget*)> Accion, int Limite_Ms = 60000);
// The same for the next modal window Es accepts: while a modal window is open, the box it opens
// later (or a dialog after a box closes) would otherwise race with the window below it.
void Responder_Modal_Si(std::function<bool(QWidget*)> Es, std::function<void(QWidget*)> Accion,
                        int Limite_Ms = 60000);
// The next modal window of class T.
template <class T>
void Responder_Modal_De(std::function<void(T*)> Accion, int Limite_Ms = 60000) {
    Responder_Modal_Si([](QWidget* W) { return qobject_cast<T*>(W) != nullptr; },
                       [Accion](QWidget* W) { Accion(qobject_cast<T*>(W)); }, Limite_Ms);
}

// Answers the next message box of the program: Si presses its first button (Yes, OK), otherwise
// the second; its text goes to Texto when given.
void Responder_Aviso(bool Si = true, QString* Texto = nullptr);
