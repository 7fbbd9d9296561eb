// The movie people's list window.
#include "catalogues/movies/AgendaPeliculas.h"

#include "catalogues/movies/EditarAgendaPeliculas.h"
#include "data/ModuloDatos.h"
#include "base/Configuracion.h"
#include "base/ListasFunciones.h"
#include "shell/FormMdi.h"

// Ties the movie people's window to the shared window for people with activities. One static
// definition carries the roles, the settings and the ways to reach the datasets, and the window
// hands it to its base class; the registration makes the window obtainable under function 39. The
// role being picked is a single global, which starts at -1.
int Actividad_Seleccion = -1;

// Built once, on the first call, and shared afterwards. The datasets are given as functions, so
// FormModuloDatos is looked up at each use and a missing data module gives null. A name's place in
// the list is its role number: Directors is 0, Distributors is 11.
const tDefAgendaActividades& Def_Agenda_Peliculas() {
    static const tDefAgendaActividades d = {
        39,
        &Lista_Actividades_Peliculas,
        QStringLiteral("Directors;Actors;Producers;Screenwriters;Musicians;Photographer;Costumes;Film editors;"
                       "Art directors;Special effects;Studios;Distributors")
            .split(QLatin1Char(';')),
        &Actividad_Seleccion,
        &Opciones.VentanaAgendaPeliculas,
        [] { return FormModuloDatos ? FormModuloDatos->QryAgendaPeliculas : nullptr; },
        [] { return FormModuloDatos ? FormModuloDatos->QryAgendaPeliculasVivo : nullptr; },
        [] { return FormModuloDatos ? FormModuloDatos->TblLuAgendaPeliculas : nullptr; },
        [] { return FormModuloDatos ? FormModuloDatos->TblAgendaPeliculas : nullptr; },
        &TFormModuloDatos::Grid_Agenda_Peliculas,
        []() -> TFormEditarAgendaActividades* { return new TFormEditarAgendaPeliculas(nullptr); },
    };
    return d;
}

TFormAgendaPeliculas::TFormAgendaPeliculas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormAgendaActividades(Propietario, Def_Agenda_Peliculas(), Imagen, Modal) {
    Q_UNUSED(Funcion);
    Preparar();
}

void Registrar_Agenda_Peliculas() {
    tFormMdi::Registrar(39, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* {
        return new TFormAgendaPeliculas(P, F, I, M);
    });
}
