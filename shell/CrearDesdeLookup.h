// Creating a reference record from a name typed into a lookup combo, and the set-up of the
// location combos. The lookup editors hand their opening routine (mode, text[, parent name])
// to these; the combo then shows the record the editor added.
#pragma once

#include <QString>
#include <functional>

class tDBLookupComboBox;

// An editor's opening routine: mode, typed name.
using tAbridorLookup = std::function<void(int Modo, const QString& Texto)>;
// The same for editors whose records hang from a parent: mode, name, parent name, reserved.
using tAbridorLookupPadre =
    std::function<void(int Modo, const QString& Texto, const QString& Nombre_Padre, int Reservado)>;

// Whether the current user may add records to the combo's list: always in single-user mode;
// in multi-user mode only while connected and with the rights to change auxiliary tables and
// to create records on that list (an administrator has every right).
bool Puede_Crear_Desde_Lookup(tDBLookupComboBox& Combo);

// Opens the editor in mode new with Texto as the name; when a record was added the combo shows
// it and its field holds the record's key; when nothing was added the combo gets the focus back.
// Nothing happens for an empty text or without the right to create (Puede_Crear_Desde_Lookup).
// Errors after the editor was asked for are not reported: the combo stays as the editor left it.
void Crear_Desde_Lookup(tDBLookupComboBox& Combo, const QString& Texto, const tAbridorLookup& Abridor);
// The same for a record with a parent (a topic within its subject): the editor gets the parent's
// name to preselect, and 0.
void Crear_Desde_Lookup_Padre(tDBLookupComboBox& Combo, const QString& Texto, const QString& Nombre_Padre,
                              const tAbridorLookupPadre& Abridor);

// A location combo: a 500-pixel drop-down sorted without regard to case on its first column,
// listing by code ("sCodigo;sNombre") or by name ("sNombre;sCodigo"); the code column takes a
// third of the width.
void Preparar_Lookup_Ubicacion(tDBLookupComboBox& Combo, bool Por_Codigo);
