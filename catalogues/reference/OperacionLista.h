// The record commands of the lookup, storage-medium and location lists, the same in each: new
// always; edit, copy and delete only while the list has records (else the notice); a copy is a
// new record that starts from the current one's values.
#pragma once

#include <functional>

class tDataset;

// True when D is open and has records; otherwise the notice that there are none, and False.
bool Hay_Registros_Lista(tDataset* D);
// Runs Operacion (orNuevo, orEditar, orCopiar, orEliminar; any other is ignored) on D through
// Editar, which opens the list's editor in one of the lookup editors' modes (meEditar, meNuevo,
// meBorrar: the same numbers in each of them).
void Operacion_Registro_Lista(tDataset& D, int Operacion, const std::function<void(int Modo)>& Editar);
