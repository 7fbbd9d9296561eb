// A tab bar's drawing kept for the states it comes back to.
#pragma once

class QTabBar;

// From now on Barra paints from a kept picture of itself when it shows as it showed when the
// picture was taken (its size, tabs, texts, marks, current tab, palette, font, focus and style):
// a list window's information pane shows its tabs in a few such states only (a page's mark shown
// or hidden as the records are stepped through), and drawing every tab's shape and text and
// the bar's base again cost near a tenth of a step. The bar is drawn as always while the mouse
// is over it or a button is down (hovered and pressed tabs), and for each new state once.
void Guardar_Dibujo_Pestanas(QTabBar* Barra);
