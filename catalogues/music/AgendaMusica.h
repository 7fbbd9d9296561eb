// The music contacts (function 46): artists, composers, conductors and record labels in one
// address book, each with the activities it has; the address books of people with activities
// (AgendaActividades.h) for the four music activities.
#pragma once

#include "catalogues/reference/AgendaActividades.h"

// The music contacts' kind: its activities, datasets and settings at 12148/12150.
const tDefAgendaActividades& Def_Agenda_Musica();

class TFormEditarAgendaMusica : public TFormEditarAgendaActividades {
    Q_OBJECT
   public:
    explicit TFormEditarAgendaMusica(QWidget* Propietario = nullptr);
    // A contact from a name typed into a picker while picking an activity.
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto);
};

class TFormAgendaMusica : public TFormAgendaActividades {
    Q_OBJECT
   public:
    TFormAgendaMusica(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    // The activity being picked for by an album, song or collection editor (0 artist, 1
    // composer, 2 conductor, 3 record label), -1 when none: new and edited contacts then get it.
    static inline int Actividad_Seleccion = -1;
};

// The main window opens TFormAgendaMusica for the music contacts.
void Registrar_Agenda_Musica();
