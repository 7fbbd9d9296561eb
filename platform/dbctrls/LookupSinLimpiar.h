// A lookup combo whose form puts a clear button of its own beside it shows no clear button in its
// edit: one clear button a field, never two.
#pragma once

class tDBLookupComboBox;

// The property a lookup combo reads to leave its own clear button out.
inline constexpr char kPropiedadSinLimpiar[] = "tevoSinBotonLimpiar";

// The combo's own clear button goes, now and whatever state its field goes through.
void Quitar_Boton_Limpiar(tDBLookupComboBox* Combo);
