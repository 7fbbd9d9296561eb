// The word processor's measuring unit (centimetres or inches), in which its dialogs and rulers
// show lengths; lengths themselves are twips. A centimetre is 566.929 twips.
#pragma once

#include <QDoubleSpinBox>

constexpr double Twips_Por_Cm = 566.929;

void Fijar_Unidad_Centimetros_Rtf(bool Centimetros);
bool Unidad_Centimetros_Rtf();
// Twips in the unit, and back (rounded to a whole twip).
double Twips_A_Unidad(int Twips);
int Unidad_A_Twips(double Valor);
// A length of a paper measure: tenths of a millimetre to twips, rounded.
int Decimas_Mm_A_Twips(int Decimas);

// A box for a length, shown in the unit, kept in twips.
class tMedidaRtf : public QDoubleSpinBox {
    Q_OBJECT
   public:
    explicit tMedidaRtf(QWidget* Padre = nullptr, int Minimo = 0, int Maximo = 31680);
    int Twips() const { return Unidad_A_Twips(value()); }
    void Fijar_Twips(int Twips) { setValue(Twips_A_Unidad(Twips)); }
};
