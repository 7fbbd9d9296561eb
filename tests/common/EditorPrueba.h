// Drives the modal document editor from a test.
#pragma once

#include <functional>

class TFormEditarDocRtf;

// Runs Paso on the editor once it is shown and active, from the event loop, while the editor's
// exec() blocks the test; a step that failed half-way does not leave the editor open.
void Con_Editor(std::function<void(TFormEditarDocRtf*)> Paso);
// What every editor test starts from: the default settings block, an A4 page whatever printer
// the machine has, and a created PDF never handed to the desktop.
void Editor_Prueba_Por_Defecto();
