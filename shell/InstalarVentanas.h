// The windows that the layers below the shell ask for through their seams: the message box, the
// password question, the progress windows, and what the data module asks of the grids. The
// application object installs them as it is made; a test program does it at its start.
#pragma once

void Instalar_Ventanas_Programa();
