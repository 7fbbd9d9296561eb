// The movie people's list window (function 39): the address books of people with activities
// (AgendaActividades.h) for the twelve movie roles, with the roles as a column and a filter by
// role kept at 11118/11120. Opened from a movie editor's value picker while people are picked for
// one role (role-picker mode), it lists only the people with that role, has no filter bar, and
// names the role in its caption.
#pragma once

#include "catalogues/reference/AgendaActividades.h"

// The role being picked by a movie editor (the bit number of Lista_Actividades_Peliculas), or -1
// when no role is being picked. Set by the editor around the value picker, reset afterwards.
extern int Actividad_Seleccion;

// The movie people's kind: their roles, datasets and settings.
const tDefAgendaActividades& Def_Agenda_Peliculas();

class TFormAgendaPeliculas : public TFormAgendaActividades {
    Q_OBJECT
   public:
    TFormAgendaPeliculas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};

void Registrar_Agenda_Peliculas();
