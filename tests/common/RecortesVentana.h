// Windows checked for cut texts and kept as pictures to look at: what the suites of a larger font
// use on real windows offscreen.
#pragma once

#include <QString>

class QWidget;

// Every visible button and label of Ventana lies inside the window and is as large as its text
// needs: a button its minimum size hint, a label its text (a wrapped one at its width). The first
// fault found, or an empty text.
QString Recorte_Ventana(QWidget* Ventana);
// With TEVO_CAPTURAS naming a folder, the window as drawn is kept there, named after the current
// test row and Sufijo, to be looked at.
void Capturar_Ventana(QWidget* Ventana, const QString& Sufijo = QString());
