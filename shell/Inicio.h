// The collection manager's start-up: the program entry and the preparation before any window.
#pragma once

// The whole run of the program; returns the process exit code.
int Programa_Principal(int argc, char** argv);

// Single-user mode: the data folder holds data, or the user picks one that does (the database
// is then reopened there). False: the start-up may not go on.
bool Comprobar_Datos_Locales();

// Prepares the program before any window exists: working folder, configuration record.
void Inicializar_Programa();
