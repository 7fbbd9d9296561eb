// The keys file at start-up, shared by both programs.
#pragma once

// Checks the keys file beside the program and hands the cipher its warning box; an unusable
// keys file is reported and gives false (the program must end). Both programs call it first.
bool Preparar_Claves();
