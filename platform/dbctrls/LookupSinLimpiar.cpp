// A lookup combo without its own clear button.
#include "platform/dbctrls/LookupSinLimpiar.h"

#include "platform/dbctrls/DBLookupComboBox.h"

#include <QAction>

void Quitar_Boton_Limpiar(tDBLookupComboBox* Combo) {
    if (!Combo) return;
    // The combo reads the property whenever it shows or hides the button by its field's state.
    Combo->setProperty(kPropiedadSinLimpiar, true);
    if (auto* limpiar = Combo->findChild<QAction*>(QStringLiteral("AccLimpiarCombo"))) limpiar->setVisible(false);
}
