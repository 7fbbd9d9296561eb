// The style of a list window's coloured bars (its title bar and its command bar): the bar's own
// background in the function's colour, with no frame around its buttons, while the buttons, labels
// and boxes on it keep the application's style. A style sheet on the bar would do the same, but it
// sends every widget on the bar through Qt's style sheet machinery (their polish, size and paint).
#pragma once

#include <QBrush>

class QToolBar;

// Paints Bar with Fondo from now on: a flat colour, or a gradient in object-bounding coordinates
// (0..1 across the bar). The bar's layout loses the frame the style keeps around a toolbar's
// buttons, as a bar with no border has none.
void Pintar_Fondo_Barra(QToolBar* Barra, const QBrush& Fondo);
// The bar back in the application's style, when Pintar_Fondo_Barra painted it.
void Quitar_Fondo_Barra(QToolBar* Barra);
// Whether Pintar_Fondo_Barra paints the bar.
bool Fondo_Barra_Pintado(const QToolBar* Barra);
