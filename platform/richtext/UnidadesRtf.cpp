/*
 * Converts lengths between twips and the measuring unit, a single setting for the whole program
 * that the conversions and new length boxes read.
 */
#include "platform/richtext/UnidadesRtf.h"

#include <cmath>

namespace {
bool g_cm = false;
}

void Fijar_Unidad_Centimetros_Rtf(bool Centimetros) { g_cm = Centimetros; }
bool Unidad_Centimetros_Rtf() { return g_cm; }

double Twips_A_Unidad(int Twips) { return g_cm ? Twips / Twips_Por_Cm : Twips / 1440.0; }

int Unidad_A_Twips(double Valor) { return int(std::lround(g_cm ? Valor * Twips_Por_Cm : Valor * 1440.0)); }

// A hundred tenths of a millimetre make a centimetre: 2100 is 21 cm, or 11905.5 twips, rounded to
// 11906.
int Decimas_Mm_A_Twips(int Decimas) { return int(std::lround(Decimas / 100.0 * Twips_Por_Cm)); }

// Suffix, step and range are set once from the current unit, so the unit has to be chosen before
// the box is made.
tMedidaRtf::tMedidaRtf(QWidget* Padre, int Minimo, int Maximo) : QDoubleSpinBox(Padre) {
    setDecimals(2);
    setSingleStep(g_cm ? 0.1 : 0.05);
    setSuffix(g_cm ? QStringLiteral(" cm") : QStringLiteral(" in"));
    setRange(Twips_A_Unidad(Minimo), Twips_A_Unidad(Maximo));
}
