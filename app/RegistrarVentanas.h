// The windows of the layers above the shell, handed to the shell's registries: what the program
// registers before its start-up (and what a test of the whole program registers the same way).
#pragma once

void Registrar_Ventanas_Programa();
