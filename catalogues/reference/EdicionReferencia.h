// How a lookup table's record editor (names, locations, storage media) runs one command: the
// table opened, a command that needs a record refused on an empty table, the window titled
// after the mode, the dataset put in the mode's state, a deletion done at once when the user
// does not look at the record first, and the window shown modally. The editors differ only in
// the steps below.
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QPushButton;
class tDataset;
class tFormBaseDialogo;

struct tPasosEdicion {
    // After the table is open and holds a record where the command needs one.
    std::function<void()> Antes;
    // The controls for the mode: 1 editable (edit, new, copy), 2 shown read-only (delete).
    std::function<void(int Modo_Color)> Preparar_Controles;
    // Appends the new record (a copy starts as the current one) and gives it its first values.
    std::function<void()> Nuevo;
    // Deletes the current record, asking first.
    std::function<bool()> Borrar;
};

// Modo: 1 edit, 2 new or copy (the dataset's CopyOnAppend), 3 delete, as the editors number
// them. The modal result; a failure cancels the edit and is reported.
int Ejecutar_Edicion_Referencia(tFormBaseDialogo& Ventana, tDataset& Datos, int Modo, const QString& Singular,
                                QPushButton* Aceptar, const tPasosEdicion& Pasos);

// Deletes Datos's current record once the user confirms deleting Nombre; false when declined or
// failed (the failure reported).
bool Borrar_Registro_Referencia(tDataset* Datos, const QString& Nombre);
// Whether the shown editor Ventana may close with Resultado: anything but OK with unsaved
// changes (Datos modified, unless Sin_Cambios says the user has not touched a prepared record)
// first asks the user, the focus on Cancelar.
bool Puede_Cerrar_Edicion(const QDialog& Ventana, QPushButton* Cancelar, tDataset* Datos, int Resultado,
                          bool Sin_Cambios = false);
// An unposted insert or edit of Datos goes: the table is left browsing after every run.
void Cancelar_Edicion(tDataset* Datos);
