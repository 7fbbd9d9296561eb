// Controls that show a font setting of the configuration record: an edit, label or button
// showing " name, size" in the font's style and colour.
#pragma once

#include "base/InfoFuente.h"

class QWidget;

// The control shows " name, size" and takes Info's size, style and colour (not its name).
void Mostrar_Info_Fuente(const trInfoFuente& Info, QWidget* Control);
// The reverse: name and size read from the control's text (size 8 when unreadable), style and
// colour from its font.
void Info_Fuente_De_Control(const QWidget* Control, trInfoFuente& Info);
