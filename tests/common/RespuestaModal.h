// Answers modal windows from a timer, so a test can drive a box that blocks in exec().
#pragma once

#include <functional>

class QWidget;

// Waits (polling from the event loop) for the next visible modal window and calls
// Accion with it once. Give up after Limite_Ms, so a box that never comes cannot hang a test;
// generous, because a loaded machine (a parallel test run) can take seconds to show a file dialog.
void Responder_Modal(std::function<void(QWidget*)> Accion, int Limite_Ms = 60000);
