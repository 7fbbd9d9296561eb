// Install folders and the program mode.
#pragma once

// True when the multi-user marker (the program's file name with the extension ".mu") lies in
// the program's folder. Looked for anew at every call.
bool Es_Multiusuario();
