// The music contacts.
#include "catalogues/music/AgendaMusica.h"

#include "data/ModuloDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "base/Configuracion.h"
#include "base/ListasFunciones.h"
#include "shell/FormMdi.h"

// Supplies the shared activity address book with what is particular to the music contacts: one
// definition, built on the first call and handed by reference to both the editor and the list
// window. Its dataset entries are functions, so each use looks at FormModuloDatos afresh and gets
// null while there is no data module. The activity titles follow the numbering of
// Actividad_Seleccion, from 0 for artists to 3 for record labels, so their order must not change
// alone.
const tDefAgendaActividades& Def_Agenda_Musica() {
    static const tDefAgendaActividades d = {
        46,
        &Lista_Actividades_Musica,
        QStringLiteral("Artists;Composers;Conductors;Record labels").split(QLatin1Char(';')),
        &TFormAgendaMusica::Actividad_Seleccion,
        &Opciones.VentanaAgendaMusica,
        [] { return FormModuloDatos ? FormModuloDatos->QryAgendaMusica : nullptr; },
        [] { return FormModuloDatos ? FormModuloDatos->QryAgendaMusicaVivo : nullptr; },
        [] { return FormModuloDatos ? FormModuloDatos->TblLuAgendaMusica : nullptr; },
        [] { return FormModuloDatos ? FormModuloDatos->TblAgendaMusica : nullptr; },
        &TFormModuloDatos::Grid_Agenda_Musica,
        []() -> TFormEditarAgendaActividades* { return new TFormEditarAgendaMusica(nullptr); },
    };
    return d;
}

TFormEditarAgendaMusica::TFormEditarAgendaMusica(QWidget* Propietario)
    : TFormEditarAgendaActividades(Propietario, Def_Agenda_Musica()) {
    Preparar();
}

void TFormEditarAgendaMusica::Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
    TFormEditarAgendaActividades::Crear_Desde_Combo(Def_Agenda_Musica(), Combo, Texto);
}

TFormAgendaMusica::TFormAgendaMusica(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormAgendaActividades(Propietario, Def_Agenda_Musica(), Imagen, Modal) {
    Q_UNUSED(Funcion);
    Preparar();
}

void Registrar_Agenda_Musica() {
    // 46 is also the first value of the definition above; keep the two equal.
    tFormMdi::Registrar(46, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormAgendaMusica(P, F, I, M); });
}
