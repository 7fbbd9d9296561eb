// Program entry of the collection manager.
#include "app/RegistrarVentanas.h"
#include "shell/Inicio.h"

int main(int argc, char** argv) {
    Registrar_Ventanas_Programa();
    return Programa_Principal(argc, argv);
}
