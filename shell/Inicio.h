// The collection manager's start-up: the program entry and the preparation before any window.
#pragma once

// The whole run of the program; returns the process exit code.
int Programa_Principal(int argc, char** argv);

// Prepares the program before any window exists: working folder, configuration record.
void Inicializar_Programa();
