// The thirteen lookup tables as named windows.
#include "catalogues/reference/MiembrosReferencia.h"


#include "catalogues/reference/Agenda.h"
#include "catalogues/reference/EditarAgenda.h"
#include "catalogues/reference/EditarGrupo.h"
#include "catalogues/reference/TablasCompartidas.h"
#include "catalogues/reference/TiposFichero.h"
#include "shell/CrearDesdeLookup.h"

#include <map>
#include <memory>

// Gives the shared edit dialog and list window one named pair of classes per lookup table, and
// joins them by function number. An edit dialog fixes its number in its constructor; a list window
// receives it from the factory registered in Registrar_Tablas_Referencia. A list later gets its
// dialog from Crear_Editor_Referencia, and so does a combo creating a record. The same number
// therefore has to agree in the dialog's constructor, the switch, the registration and the
// header's Crear_Desde_Combo; a new member needs all four.
TFormEditarMateria::TFormEditarMateria(QWidget* Padre) : TFormEditarReferencia(10, Padre) { Preparar(); }
TFormMaterias::TFormMaterias(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    // Called from this body and not from the base constructor: while TFormListaReferencia is still
    // being constructed, metaObject() reports that base class, and a translation looked up by
    // class would miss TFormMaterias. The other members follow the same pattern.
    Preparar();
}

// Topics (11) and collections (8) are the two members whose Crear_Desde_Combo also takes a
// parent's name; the rest pass only the typed text.
TFormEditarTema::TFormEditarTema(QWidget* Padre) : TFormEditarReferencia(11, Padre) { Preparar(); }
TFormTemas::TFormTemas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    Preparar();
}

TFormEditarColeccion::TFormEditarColeccion(QWidget* Padre) : TFormEditarReferencia(8, Padre) { Preparar(); }
TFormColecciones::TFormColecciones(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    Preparar();
}

TFormEditarFormato::TFormEditarFormato(QWidget* Padre) : TFormEditarReferencia(7, Padre) { Preparar(); }
TFormFormatos::TFormFormatos(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    Preparar();
}

TFormEditarNivel::TFormEditarNivel(QWidget* Padre) : TFormEditarReferencia(13, Padre) { Preparar(); }
TFormNiveles::TFormNiveles(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    Preparar();
}

TFormEditarValoracion::TFormEditarValoracion(QWidget* Padre) : TFormEditarReferencia(14, Padre) { Preparar(); }
TFormValoraciones::TFormValoraciones(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    Preparar();
}

TFormEditarIdioma::TFormEditarIdioma(QWidget* Padre) : TFormEditarReferencia(12, Padre) { Preparar(); }
TFormIdiomas::TFormIdiomas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    Preparar();
}

TFormEditarTipoSoporte::TFormEditarTipoSoporte(QWidget* Padre) : TFormEditarReferencia(17, Padre) { Preparar(); }
TFormTipoSoporte::TFormTipoSoporte(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    Preparar();
}

TFormEditarEncuadernacion::TFormEditarEncuadernacion(QWidget* Padre) : TFormEditarReferencia(24, Padre) { Preparar(); }
TFormEncuadernacion::TFormEncuadernacion(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    Preparar();
}

TFormEditarPais::TFormEditarPais(QWidget* Padre) : TFormEditarReferencia(26, Padre) { Preparar(); }
TFormPaises::TFormPaises(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    Preparar();
}

TFormEditarPlataforma::TFormEditarPlataforma(QWidget* Padre) : TFormEditarReferencia(33, Padre) { Preparar(); }
TFormPlataformas::TFormPlataformas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    Preparar();
}

TFormEditarTipoPrograma::TFormEditarTipoPrograma(QWidget* Padre) : TFormEditarReferencia(34, Padre) { Preparar(); }
TFormTipoPrograma::TFormTipoPrograma(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    Preparar();
}

// One number traced through: 36 is registered with a factory for TFormTipoLicencia; when that
// window is shown it asks Crear_Editor_Referencia for its descriptor's number, and case 36 returns
// a TFormEditarTipoLicencia, which passes 36 to its own base.
TFormEditarTipoLicencia::TFormEditarTipoLicencia(QWidget* Padre) : TFormEditarReferencia(36, Padre) { Preparar(); }
TFormTipoLicencia::TFormTipoLicencia(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    Preparar();
}

namespace {
// The map lives inside the function so that it is built on first use. Another catalogue may then
// register from a static initialiser, whatever order the files are initialised in.
std::map<quint8, std::function<TFormEditarReferencia*(QWidget*)>>& Editores_Registrados() {
    static std::map<quint8, std::function<TFormEditarReferencia*(QWidget*)>> editores;
    return editores;
}
}  // namespace

void Registrar_Editor_Referencia(quint8 Funcion, std::function<TFormEditarReferencia*(QWidget*)> Crear) {
    // The top bit is dropped from the key, as it is in the lookup: 0x8A and 0x0A both become 10.
    // Registering a number again replaces the earlier function.
    Editores_Registrados()[quint8(Funcion & 0x7F)] = std::move(Crear);
}

// Makes a new dialog at every call; with a null Padre the caller must delete it, which is why both
// callers in these windows hold it in a unique_ptr. Registered dialogs are looked up first, so a
// registration for a number listed in the switch takes its place.
TFormEditarReferencia* Crear_Editor_Referencia(quint8 Funcion, QWidget* Padre) {
    const auto registrado = Editores_Registrados().find(quint8(Funcion & 0x7F));
    if (registrado != Editores_Registrados().end()) return registrado->second(Padre);
    switch (Funcion & 0x7F) {
        case 10: return new TFormEditarMateria(Padre);
        case 11: return new TFormEditarTema(Padre);
        case 8: return new TFormEditarColeccion(Padre);
        case 7: return new TFormEditarFormato(Padre);
        case 13: return new TFormEditarNivel(Padre);
        case 14: return new TFormEditarValoracion(Padre);
        case 12: return new TFormEditarIdioma(Padre);
        case 17: return new TFormEditarTipoSoporte(Padre);
        case 24: return new TFormEditarEncuadernacion(Padre);
        case 26: return new TFormEditarPais(Padre);
        case 33: return new TFormEditarPlataforma(Padre);
        case 34: return new TFormEditarTipoPrograma(Padre);
        case 36: return new TFormEditarTipoLicencia(Padre);
        case 16: return new TFormEditarTipoFichero(Padre);
        default:
            // One class serves several numbers here, so the dialog is also given Funcion to know
            // its kind. It is passed as it arrived, without the mask.
            if (Es_Funcion_Grupo(Funcion)) return new TFormEditarGrupo(Padre, Funcion);
            if (Es_Funcion_Agenda(Funcion)) return new TFormEditarAgenda(Padre, Funcion);
            return nullptr;
    }
}

void Crear_Desde_Combo_Referencia(quint8 Funcion, tDBLookupComboBox& Combo, const QString& Texto,
                                  const QString& Nombre_Padre) {
    // File types are never created from a combo: an item's type comes from its file's extension.
    if ((Funcion & 0x7F) == 16) return;
    // Created without a parent and owned here, so the dialog is freed on a normal return and also
    // if the creation throws. The callbacks below hold only the plain pointer and must not be kept
    // beyond this call.
    std::unique_ptr<TFormEditarReferencia> editor(Crear_Editor_Referencia(Funcion, nullptr));
    if (!editor) return;
    TFormEditarReferencia* e = editor.get();
    // The descriptor decides the route, not the function number. Tables that hang from a topic or
    // publisher also hand the parent's name to the dialog; for the others Nombre_Padre is ignored.
    if (e->Descriptor().Extra == tExtraReferencia::Materia || e->Descriptor().Extra == tExtraReferencia::Editorial)
        Crear_Desde_Lookup_Padre(Combo, Texto, Nombre_Padre,
                                 [e](int Modo, const QString& T, const QString& P, int Reservado) {
                                     e->Editar_Registro(Modo, T, P, Reservado != 0);
                                 });
    else
        Crear_Desde_Lookup(Combo, Texto, [e](int Modo, const QString& T) { e->Editar_Registro(Modo, T); });
}

void Registrar_Tablas_Referencia() {
    // The factory passes on the function number it is called with, and the list window finds its
    // descriptor by it. The number given to Registrar must therefore be one Tabla_Referencia
    // knows.
    tFormMdi::Registrar(10, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormMaterias(P, F, I, M); });
    tFormMdi::Registrar(11, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormTemas(P, F, I, M); });
    tFormMdi::Registrar(8, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormColecciones(P, F, I, M); });
    tFormMdi::Registrar(7, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormFormatos(P, F, I, M); });
    tFormMdi::Registrar(13, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormNiveles(P, F, I, M); });
    tFormMdi::Registrar(14, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormValoraciones(P, F, I, M); });
    tFormMdi::Registrar(12, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormIdiomas(P, F, I, M); });
    tFormMdi::Registrar(17, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormTipoSoporte(P, F, I, M); });
    tFormMdi::Registrar(24, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormEncuadernacion(P, F, I, M); });
    tFormMdi::Registrar(26, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormPaises(P, F, I, M); });
    tFormMdi::Registrar(33, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormPlataformas(P, F, I, M); });
    tFormMdi::Registrar(34, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormTipoPrograma(P, F, I, M); });
    tFormMdi::Registrar(36, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormTipoLicencia(P, F, I, M); });
    // The groups, the address book and the file types.
    for (const tDescTablaReferencia& d : Tablas_Compartidas()) {
        // All groups share TFormGrupos and all address-book kinds share TFormAgenda. The factories
        // capture nothing, so a window learns its kind only from the number it is opened with. An
        // entry of the shared tables that is neither is passed over.
        if (Es_Funcion_Grupo(d.Funcion))
            tFormMdi::Registrar(d.Funcion, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* {
                return new TFormGrupos(P, F, I, M);
            });
        else if (Es_Funcion_Agenda(d.Funcion))
            tFormMdi::Registrar(d.Funcion, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* {
                return new TFormAgenda(P, F, I, M);
            });
    }
    // The file types are registered by hand, as the loop covers only groups and address-book
    // kinds. They have a window and a dialog like the rest, but Crear_Desde_Combo_Referencia turns
    // number 16 away.
    tFormMdi::Registrar(16, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormTiposFichero(P, F, I, M); });
}
