// The calculator's currency conversion settings.
#pragma once

#include <QString>

struct trInfoCalculadora {
    QString Moneda_Local;
    QString Moneda_Extranjera;
    QString Simbolo_Local;
    QString Simbolo_Extranjero;
    double Cambio = 1.0;
};

extern trInfoCalculadora Info_Calculadora;
// All texts empty and the rate 1.0 (at start and whenever the view options are applied).
void Reiniciar_Info_Calculadora();
