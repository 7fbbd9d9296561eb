// Program entry of the collection manager.
#include "shell/Inicio.h"

int main(int argc, char** argv) { return Programa_Principal(argc, argv); }
