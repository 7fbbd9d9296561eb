// The style of a list window's information pane tab bar: low tabs (18 pixels) with 8 pixels of
// room each side of their text, drawn as the tab bars of the classic Windows look draw theirs,
// while the tab bar's text, icons and scroll buttons keep the application's style. A style sheet
// on the bar would look the same, but it sends the bar through Qt's style sheet machinery at every
// measure and paint of its tabs (each window's set-up and first paint paid for it).
#pragma once

class QTabBar;

// Draws Barra's tabs in that look from now on.
void Estilo_Pestanas_Panel(QTabBar* Barra);
