// The movie people's edit dialog (function 39): the dialog of the address books of people with
// activities (AgendaActividades.h) with the twelve movie roles ticked in its check combo. While a
// movie editor picks people for one role (Actividad_Seleccion), a person opened here gains that
// role and a new one starts with it.
#pragma once

#include "catalogues/reference/AgendaActividades.h"

class TFormEditarAgendaPeliculas : public TFormEditarAgendaActividades {
    Q_OBJECT
   public:
    explicit TFormEditarAgendaPeliculas(QWidget* Propietario, quint8 Funcion = 39);

    // A name typed into a combo (the value picker's): an existing person of that name is opened
    // for editing, so that in role-picker mode it gains the role; otherwise a new person is made
    // with the name. Nombre_Padre is not used.
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto, const QString& Nombre_Padre = {});
};
