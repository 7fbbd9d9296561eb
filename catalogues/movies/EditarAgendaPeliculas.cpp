// The movie people's edit dialog.
#include "catalogues/movies/EditarAgendaPeliculas.h"

#include "catalogues/movies/AgendaPeliculas.h"

// Binds the shared people dialog to the movie people's definition, both when it is opened directly
// and when it starts from a name typed into a combo; the behaviour comes from the base class.
TFormEditarAgendaPeliculas::TFormEditarAgendaPeliculas(QWidget* Propietario, quint8 Funcion)
    : TFormEditarAgendaActividades(Propietario, Def_Agenda_Peliculas()) {
    Q_UNUSED(Funcion);
    Preparar();
}

void TFormEditarAgendaPeliculas::Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto,
                                                   const QString& Nombre_Padre) {
    Q_UNUSED(Nombre_Padre);
    TFormEditarAgendaActividades::Crear_Desde_Combo(Def_Agenda_Peliculas(), Combo, Texto);
}
