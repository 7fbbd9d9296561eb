// Translating a window built through a frame class under its own class.
#pragma once

class QWidget;

// Applies the rows of the window's final class. A window built through a frame class is
// prepared (and translated) inside the frame's constructor, while it still is the frame: the
// rows looked up then were the frame's. Its own constructor calls this once it is complete.
void Traducir_Clase_Final(QWidget* Ventana);
