// The calculator's currency conversion settings.
#include "shell/InfoCalculadora.h"

trInfoCalculadora Info_Calculadora;

void Reiniciar_Info_Calculadora() { Info_Calculadora = trInfoCalculadora{}; }
