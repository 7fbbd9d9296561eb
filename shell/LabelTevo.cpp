// A label that enables its control with itself.
#include "shell/LabelTevo.h"

void tLabelTevo::Habilitar(bool Habilitado) {
    setEnabled(Habilitado);
    if (QWidget* control = buddy()) {
        control->setEnabled(Habilitado);
        control->update();
    }
}
